/*
 * Lets the user narrow a benefits graph by four optional lookup lists and two service dates. The
 * constructor lays out the controls but leaves the lists empty; showDialog fills them through the
 * controller and runs the dialog, and filter() then gathers the answers straight from the
 * controls. An index from 0 to 3 ties together a row of kGraphLists, its list, its clear button
 * and its getter, so these must stay in step.
 */
#include "output/graphs/BenefitsGraphDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/HtmlHelp.h"
#include "foundation/Toolbox.h"
#include "output/reports/ReportRoad.h"
#include "ui/controls/DateRangePicker.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"

namespace {

// One lookup list: the object name of its combo box, its label text, where "&" marks the shortcut
// letter, and the table whose Identifier and Description columns fill it.
struct TGraphListDefinition {
    const char* name;
    const char* caption;
    const char* table;
};

// The order is fixed by the getters and the header's accessors, which use bare indexes: swapping
// two rows here would, for instance, return a person's Identifier as the provider's.
const TGraphListDefinition kGraphLists[4] = {
    {"listProviders", "Graph this specific &Provider", "HealthcareProvider"},
    {"listFamilyMembers", "Graph this &Family Member", "Person"},
    {"listBenefitsCategory", "Graph this &Benefits Category", "BenefitClassList"},
    {"listNetworkCategory", "Graph this &Network Category", "NetworkClassList"},
};

// Works on the text as typed, trimmed first so that stray blanks around a date do not matter.
TDateTime graphDateOf(const TDateTimeEdit* edit)
{
    return TToolbox::toDateTime(edit->text().trimmed());
}

}  // namespace

TfrmAskBenefitsGraph::TfrmAskBenefitsGraph(QWidget* owner, const QString& name, const QString& caption, int helpTopic,
                                           TLook look, TDataController* controller)
    : TViewDialog(owner, name), m_controller(controller)
{
    setWindowTitle(caption);
    // setWindowFlags replaces the whole set, so the optional minimize button has to be added to
    // the flags before that call.
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (look.minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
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
    // The topic is captured by value because the constructor's argument is gone by the time the
    // button is clicked.
    connect(m_cmdHelp, &TLiteSpeedButton::OnClick, this, [helpTopic] { TReportRoad::showHelp(helpTopic); });

    auto* lists = new QGridLayout;
    lists->setContentsMargins(10, 0, 10, 0);
    lists->setHorizontalSpacing(2);
    lists->setVerticalSpacing(2);
    const QIcon clearIcon = style()->standardIcon(QStyle::SP_LineEditClearButton);
    for (int i = 0; i < 4; ++i) {
        auto* label = new TLiteLabel(
            QString::fromLatin1(kGraphLists[i].caption) + (look.labelColons ? QStringLiteral(":") : QString()), this);
        TLiteComboBox* list = m_lists[i] = new TLiteComboBox(this);
        list->setObjectName(QString::fromLatin1(kGraphLists[i].name));
        list->setEditable(false);
        list->setMinimumWidth(300);
        // With the list as buddy, the label's shortcut letter moves the focus to the list, since a
        // label cannot take input itself.
        label->setBuddy(list);
        TLiteSpeedButton* clear = m_clear[i] = new TLiteSpeedButton(this);
        // The object names count from 1 (LiteSpeedButton1 to LiteSpeedButton4), while
        // clearButton() counts from 0.
        clear->setObjectName(QStringLiteral("LiteSpeedButton") + QString::number(i + 1));
        clear->setToolTip(QStringLiteral("No selection"));
        clear->setIcon(clearIcon);
        clear->setIconSize(QSize(14, 14));
        clear->setFixedSize(22, 22);
        // Index -1 selects no row, which is how a list says "do not filter by this". Each button
        // captures its own list pointer, and with the list as context the connection ends when the
        // list is destroyed.
        connect(clear, &TLiteSpeedButton::OnClick, list, [list] { list->setCurrentIndex(-1); });
        // Each list takes two grid rows: for i = 2 the label spans both columns of row 4, and the
        // list and its clear button share row 5.
        lists->addWidget(label, 2 * i, 0, 1, 2);
        lists->addWidget(list, 2 * i + 1, 0);
        lists->addWidget(clear, 2 * i + 1, 1);
        lists->setRowMinimumHeight(2 * i + 1, 26);
    }
    column->addLayout(lists);

    auto* box = new QGroupBox(QStringLiteral("Graph Payments made based on the date Services were Received"), this);
    box->setObjectName(QStringLiteral("boxServiceDates"));
    auto* dates = new QGridLayout(box);
    dates->setContentsMargins(8, 6, 8, 8);
    dates->setHorizontalSpacing(6);
    dates->setVerticalSpacing(2);
    auto* firstLabel = new TLiteLabel(QStringLiteral("&Earliest Date:"), box);
    auto* lastLabel = new TLiteLabel(QStringLiteral("&Most Recent Date:"), box);
    m_txtFirstServiceDate = new TDateTimeEdit(box);
    m_txtFirstServiceDate->setObjectName(QStringLiteral("txtFirstServiceDate"));
    m_txtLastServiceDate = new TDateTimeEdit(box);
    m_txtLastServiceDate->setObjectName(QStringLiteral("txtLastServiceDate"));
    for (TDateTimeEdit* edit : {m_txtFirstServiceDate, m_txtLastServiceDate}) {
        edit->setDateTimeStyle(dtDateOnly);
        edit->setMinimumWidth(130);
    }
    firstLabel->setBuddy(m_txtFirstServiceDate);
    lastLabel->setBuddy(m_txtLastServiceDate);
    m_cmdServiceDateRange =
        makeToolButton(box, QStringLiteral("cmdServiceDateRange"), QStringLiteral("Pick a date range"),
                       style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    connect(m_cmdServiceDateRange, &TLiteSpeedButton::OnClick, this, [this] { cmdServiceDateRangeClick(); });
    dates->addWidget(firstLabel, 0, 0);
    dates->addWidget(lastLabel, 0, 1);
    dates->addWidget(m_txtFirstServiceDate, 1, 0);
    dates->addWidget(m_txtLastServiceDate, 1, 1);
    dates->addWidget(m_cmdServiceDateRange, 1, 2);
    dates->setColumnStretch(0, 1);
    dates->setColumnStretch(1, 1);
    auto* boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(10, 6, 10, 0);
    boxRow->addWidget(box);
    column->addLayout(boxRow);

    // Has to come last: the size hint covers only what the layouts hold by now, and the fixed size
    // would cut off controls added later.
    setFixedSize(sizeHint());
}

// The lists are emptied and read again on each call, so a repeated call neither doubles the rows
// nor shows old ones. This comes before TReportRoad::showDialog so that the rows exist when stored
// values are put back; without a stored value a list stays at no selection.
bool TfrmAskBenefitsGraph::showDialog()
{
    for (int i = 0; i < 4; ++i) {
        m_lists[i]->clear();
        m_lists[i]->setLookupTableWithDC(m_controller, QString::fromLatin1(kGraphLists[i].table),
                                         QStringLiteral("Identifier"), QStringLiteral("Description"));
        m_lists[i]->setCurrentIndex(-1);
    }
    m_cmdHelp->setEnabled(helpAvailable());
    return TReportRoad::showDialog(*this, *this);
}

int TfrmAskBenefitsGraph::getProviderID() const
{
    return m_lists[0]->getCurrentItemData();
}

int TfrmAskBenefitsGraph::getPersonID() const
{
    return m_lists[1]->getCurrentItemData();
}

int TfrmAskBenefitsGraph::getBenefitClassID() const
{
    return m_lists[2]->getCurrentItemData();
}

int TfrmAskBenefitsGraph::getNetworkClassID() const
{
    return m_lists[3]->getCurrentItemData();
}

TDateTime TfrmAskBenefitsGraph::getFirstServiceDate() const
{
    return graphDateOf(m_txtFirstServiceDate);
}

TDateTime TfrmAskBenefitsGraph::getLastServiceDate() const
{
    return graphDateOf(m_txtLastServiceDate);
}

// The result is a copy of the answers at this moment; later changes in the controls do not reach
// it.
TBenefitsGraphFilter TfrmAskBenefitsGraph::filter() const
{
    TBenefitsGraphFilter answers;
    answers.providerID = getProviderID();
    answers.personID = getPersonID();
    answers.benefitClassID = getBenefitClassID();
    answers.networkClassID = getNetworkClassID();
    answers.firstServiceDate = getFirstServiceDate();
    answers.lastServiceDate = getLastServiceDate();
    return answers;
}

// Cancelling the picker leaves both typed dates as they were; accepting it replaces both, even if
// one was already filled in.
void TfrmAskBenefitsGraph::cmdServiceDateRangeClick()
{
    TfrmDateRangePicker picker(this);
    picker.setWindowTitle(QStringLiteral("Select Date Range"));
    if (!picker.execute())
        return;
    m_txtFirstServiceDate->setDate(picker.getFromDate());
    m_txtLastServiceDate->setDate(picker.getToDate());
}
