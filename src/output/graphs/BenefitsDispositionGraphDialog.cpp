#include "output/graphs/BenefitsDispositionGraphDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/HtmlHelp.h"
#include "foundation/Settings.h"
#include "foundation/Toolbox.h"
#include "shell/Main.h"
#include "ui/controls/DateRangePicker.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"

namespace {

const QString kDispositionDialogsSection = QStringLiteral("Dialogs");

TDateTime dispositionDateOf(const TDateTimeEdit* edit)
{
    return TToolbox::toDateTime(edit->text().trimmed());
}

}  // namespace

TfrmAskBenefitsDispositionGraph::TfrmAskBenefitsDispositionGraph(QWidget* owner)
    : TViewDialog(owner, QStringLiteral("frmAskBenefitsDispositionGraph"))
{
    setWindowTitle(QStringLiteral("Benefits Disposition Graph"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(6);
    const TDialogToolbar toolbar = addDialogToolbar(this, column);
    m_cmdOK = toolbar.ok;
    m_cmdOK->setDefault(true);
    m_cmdCancel = toolbar.cancel;
    m_cmdCancel->setCancel(true);
    m_cmdHelp = toolbar.help;
    connect(m_cmdHelp, &TLiteSpeedButton::OnClick, this, [] {
        if (TfrmMain* main = TfrmMain::instance())
            main->helpContext(kHelpTopic);
    });

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    body->setSpacing(4);
    column->addLayout(body);
    auto* lists = new QWidget(this);
    auto* listRows = new QVBoxLayout(lists);
    listRows->setContentsMargins(0, 0, 0, 0);
    listRows->setSpacing(2);
    body->addWidget(lists);
    m_listProviders =
        addList(lists, QStringLiteral("listProviders"), QStringLiteral("Graph this specific &Provider"), 1);
    m_listFamilyMembers =
        addList(lists, QStringLiteral("listFamilyMembers"), QStringLiteral("Graph this &Family Member"), 2);
    m_listBenefitsCategory =
        addList(lists, QStringLiteral("listBenefitsCategory"), QStringLiteral("Graph this &Benefits Category"), 3);
    m_listNetworkCategory =
        addList(lists, QStringLiteral("listNetworkCategory"), QStringLiteral("Graph this &Network Category"), 4);

    m_boxServiceDates =
        new QGroupBox(QStringLiteral("Graph Payments made based on the date Services were Received"), this);
    m_boxServiceDates->setObjectName(QStringLiteral("boxServiceDates"));
    auto* dates = new QGridLayout(m_boxServiceDates);
    dates->setContentsMargins(8, 6, 8, 8);
    dates->setHorizontalSpacing(6);
    dates->setVerticalSpacing(2);
    auto* firstLabel = new TLiteLabel(QStringLiteral("&Earliest Date:"), m_boxServiceDates);
    auto* lastLabel = new TLiteLabel(QStringLiteral("&Most Recent Date:"), m_boxServiceDates);
    m_txtFirstServiceDate = new TDateTimeEdit(m_boxServiceDates);
    m_txtFirstServiceDate->setObjectName(QStringLiteral("txtFirstServiceDate"));
    m_txtLastServiceDate = new TDateTimeEdit(m_boxServiceDates);
    m_txtLastServiceDate->setObjectName(QStringLiteral("txtLastServiceDate"));
    for (TDateTimeEdit* edit : {m_txtFirstServiceDate, m_txtLastServiceDate}) {
        edit->setDateTimeStyle(dtDateOnly);
        edit->setMinimumWidth(130);
    }
    firstLabel->setBuddy(m_txtFirstServiceDate);
    lastLabel->setBuddy(m_txtLastServiceDate);
    m_cmdServiceDateRange =
        makeToolButton(m_boxServiceDates, QStringLiteral("cmdServiceDateRange"), QStringLiteral("Pick a date range"),
                       style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    connect(m_cmdServiceDateRange, &TLiteSpeedButton::OnClick, this, [this] { cmdServiceDateRangeClick(); });
    dates->addWidget(firstLabel, 0, 0);
    dates->addWidget(lastLabel, 0, 1);
    dates->addWidget(m_txtFirstServiceDate, 1, 0);
    dates->addWidget(m_txtLastServiceDate, 1, 1);
    dates->addWidget(m_cmdServiceDateRange, 1, 2);
    dates->setColumnStretch(0, 1);
    dates->setColumnStretch(1, 1);
    body->addSpacing(6);
    body->addWidget(m_boxServiceDates);

    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

TLiteComboBox* TfrmAskBenefitsDispositionGraph::addList(QWidget* parent, const QString& name, const QString& caption,
                                                        int buttonNumber)
{
    auto* rows = static_cast<QVBoxLayout*>(parent->layout());
    auto* label = new TLiteLabel(caption, parent);
    rows->addWidget(label);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    auto* list = new TLiteComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    label->setBuddy(list);
    row->addWidget(list, 1);
    auto* clear = new TLiteSpeedButton(parent);
    clear->setObjectName(QStringLiteral("LiteSpeedButton") + QString::number(buttonNumber));
    clear->setToolTip(QStringLiteral("No selection"));
    clear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    clear->setIconSize(QSize(14, 14));
    clear->setFixedSize(22, 22);
    connect(clear, &TLiteSpeedButton::OnClick, list, [list] { list->setCurrentIndex(-1); });
    m_clear[buttonNumber - 1] = clear;
    row->addWidget(clear);
    rows->addLayout(row);
    rows->addSpacing(4);
    return list;
}

TLiteSpeedButton* TfrmAskBenefitsDispositionGraph::clearButton(int index) const
{
    return index >= 1 && index <= 4 ? m_clear[index - 1] : nullptr;
}

void TfrmAskBenefitsDispositionGraph::fillLists()
{
    const std::pair<TLiteComboBox*, const char*> lists[] = {{m_listProviders, "HealthcareProvider"},
                                                            {m_listFamilyMembers, "Person"},
                                                            {m_listBenefitsCategory, "BenefitClassList"},
                                                            {m_listNetworkCategory, "NetworkClassList"}};
    for (const auto& [list, table] : lists) {
        list->clear();
        list->setLookupTable(QString::fromLatin1(table));
        list->setCurrentIndex(-1);
    }
}

bool TfrmAskBenefitsDispositionGraph::showDialog()
{
    fillLists();
    m_cmdHelp->setEnabled(helpAvailable());
    TSettings& settings = TQLRSettings::instance();
    settings.useAlternateKey(kDispositionDialogsSection);
    restoreControlValues(settings);
    settings.closeAlternateKey();
    enableControls();

    QWidget* owner = parentWidget();
    const QRect area = owner               ? owner->frameGeometry()
        : QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                           : QRect();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
    if (IModalRunner::current().run(*this) != mrOk)
        return false;
    settings.useAlternateKey(kDispositionDialogsSection);
    storeControlValues(settings);
    settings.closeAlternateKey();
    return true;
}

int TfrmAskBenefitsDispositionGraph::getProviderID() const
{
    return m_listProviders->getCurrentItemData();
}

int TfrmAskBenefitsDispositionGraph::getPersonID() const
{
    return m_listFamilyMembers->getCurrentItemData();
}

int TfrmAskBenefitsDispositionGraph::getBenefitClassID() const
{
    return m_listBenefitsCategory->getCurrentItemData();
}

int TfrmAskBenefitsDispositionGraph::getNetworkClassID() const
{
    return m_listNetworkCategory->getCurrentItemData();
}

TDateTime TfrmAskBenefitsDispositionGraph::getFirstServiceDate() const
{
    return dispositionDateOf(m_txtFirstServiceDate);
}

TDateTime TfrmAskBenefitsDispositionGraph::getLastServiceDate() const
{
    return dispositionDateOf(m_txtLastServiceDate);
}

void TfrmAskBenefitsDispositionGraph::cmdServiceDateRangeClick()
{
    TfrmDateRangePicker picker(this);
    picker.setWindowTitle(QStringLiteral("Select Date Range"));
    if (!picker.execute())
        return;
    m_txtFirstServiceDate->setDate(picker.getFromDate());
    m_txtLastServiceDate->setDate(picker.getToDate());
}
