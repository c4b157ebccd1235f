#include "output/graphs/BenefitsHistoryGraphDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/Date.h"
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

constexpr int kHelpTopic = 31;

struct TListDefinition {
    const char* name;
    const char* caption;
    const char* table;
    const char* clearButton;
};

const TListDefinition kLists[4] = {
    {"listProviders", "Graph this specific &Provider:", "HealthcareProvider", "LiteSpeedButton1"},
    {"listFamilyMembers", "Graph this &Family Member:", "Person", "LiteSpeedButton2"},
    {"listBenefitsCategory", "Graph this &Benefits Category:", "BenefitClassList", "LiteSpeedButton3"},
    {"listNetworkCategory", "Graph this &Network Category:", "NetworkClassList", "LiteSpeedButton4"},
};

}  // namespace

TfrmAskBenefitsHistoryGraph::TfrmAskBenefitsHistoryGraph(QWidget* owner, TDataController* controller)
    : TViewDialog(owner, QStringLiteral("frmAskBenefitsHistoryGraph")), m_controller(controller)
{
    setWindowTitle(QStringLiteral("Benefits History Graph"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(6);
    const TDialogToolbar toolbar = addDialogToolbar(this, column);
    m_ok = toolbar.ok;
    m_cancel = toolbar.cancel;
    m_help = toolbar.help;
    connect(m_help, &TLiteSpeedButton::OnClick, this, [] {
        if (TfrmMain* main = TfrmMain::instance())
            main->helpContext(kHelpTopic);
    });

    auto* lists = new QGridLayout;
    lists->setContentsMargins(10, 0, 10, 0);
    lists->setHorizontalSpacing(4);
    lists->setVerticalSpacing(2);
    const QIcon clearIcon = style()->standardIcon(QStyle::SP_DialogResetButton);
    for (int i = 0; i < 4; ++i) {
        auto* label = new TLiteLabel(QString::fromLatin1(kLists[i].caption), this);
        m_lists[i] = new TLiteComboBox(this);
        m_lists[i]->setObjectName(QString::fromLatin1(kLists[i].name));
        m_lists[i]->setMinimumWidth(300);
        label->setBuddy(m_lists[i]);
        m_clear[i] = new TLiteSpeedButton(this);
        m_clear[i]->setObjectName(QString::fromLatin1(kLists[i].clearButton));
        m_clear[i]->setIcon(clearIcon);
        m_clear[i]->setToolTip(QStringLiteral("Clear this choice"));
        m_clear[i]->setFixedSize(22, 22);
        TLiteComboBox* list = m_lists[i];
        connect(m_clear[i], &TLiteSpeedButton::OnClick, this, [list] { list->setCurrentIndex(-1); });
        lists->addWidget(label, 2 * i, 0, 1, 2);
        lists->addWidget(m_lists[i], 2 * i + 1, 0);
        lists->addWidget(m_clear[i], 2 * i + 1, 1);
    }
    column->addLayout(lists);

    auto* box = new QGroupBox(QStringLiteral("Graph Payments made based on the date Services were Received"), this);
    box->setObjectName(QStringLiteral("boxServiceDates"));
    auto* dates = new QGridLayout(box);
    auto* firstLabel = new TLiteLabel(QStringLiteral("&Earliest Date:"), box);
    auto* lastLabel = new TLiteLabel(QStringLiteral("&Most Recent Date:"), box);
    m_first = new TDateTimeEdit(box);
    m_first->setObjectName(QStringLiteral("txtFirstServiceDate"));
    m_first->setDateTimeStyle(dtDateOnly);
    m_last = new TDateTimeEdit(box);
    m_last->setObjectName(QStringLiteral("txtLastServiceDate"));
    m_last->setDateTimeStyle(dtDateOnly);
    firstLabel->setBuddy(m_first);
    lastLabel->setBuddy(m_last);
    m_range = new TLiteSpeedButton(box);
    m_range->setObjectName(QStringLiteral("cmdServiceDateRange"));
    m_range->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_range->setToolTip(QStringLiteral("Pick a range of dates"));
    m_range->setFixedSize(26, 26);
    connect(m_range, &TLiteSpeedButton::OnClick, this, &TfrmAskBenefitsHistoryGraph::cmdServiceDateRangeClick);
    dates->addWidget(firstLabel, 0, 0);
    dates->addWidget(m_first, 0, 1);
    dates->addWidget(m_range, 0, 2, 2, 1, Qt::AlignVCenter);
    dates->addWidget(lastLabel, 1, 0);
    dates->addWidget(m_last, 1, 1);
    dates->setColumnStretch(1, 1);
    auto* boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(10, 4, 10, 0);
    boxRow->addWidget(box);
    column->addLayout(boxRow);

    m_ok->setDefault(true);
    setFixedSize(sizeHint());
}

bool TfrmAskBenefitsHistoryGraph::showDialog()
{
    for (int i = 0; i < 4; ++i) {
        m_lists[i]->clear();
        m_lists[i]->setLookupTableWithDC(m_controller, QString::fromLatin1(kLists[i].table),
                                         QStringLiteral("Identifier"), QStringLiteral("Description"));
        m_lists[i]->setCurrentIndex(-1);
    }
    m_help->setEnabled(helpAvailable());
    TQLRSettings settings;
    settings.useAlternateKey(QStringLiteral("Dialogs"));
    restoreControlValues(settings);
    settings.closeAlternateKey();
    enableControls();
    if (IModalRunner::current().run(*this) != mrOk)
        return false;
    settings.useAlternateKey(QStringLiteral("Dialogs"));
    storeControlValues(settings);
    settings.closeAlternateKey();
    return true;
}

int TfrmAskBenefitsHistoryGraph::getProviderID() const
{
    return m_lists[0]->getCurrentItemData();
}

int TfrmAskBenefitsHistoryGraph::getPersonID() const
{
    return m_lists[1]->getCurrentItemData();
}

int TfrmAskBenefitsHistoryGraph::getBenefitClassID() const
{
    return m_lists[2]->getCurrentItemData();
}

int TfrmAskBenefitsHistoryGraph::getNetworkClassID() const
{
    return m_lists[3]->getCurrentItemData();
}

TDateTime TfrmAskBenefitsHistoryGraph::getFirstServiceDate() const
{
    return TToolbox::toDateTime(m_first->text());
}

TDateTime TfrmAskBenefitsHistoryGraph::getLastServiceDate() const
{
    return TToolbox::toDateTime(m_last->text());
}

void TfrmAskBenefitsHistoryGraph::cmdServiceDateRangeClick()
{
    TfrmDateRangePicker picker(this);
    if (!picker.execute())
        return;
    m_first->setDate(picker.getFromDate());
    m_last->setDate(picker.getToDate());
}
