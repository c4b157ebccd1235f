/*
 * Asks for a range of submission dates and a paid or unpaid state, then writes the matching claims
 * as an HTML page. run() calls ask(), which copies the accepted dialog's values into the report's
 * fields, and then execute(), which builds the statement and the subtitles from them. While
 * execute() runs, the report field points to the local HTML writer, and it is reset on the way
 * out.
 */
#include "output/reports/ReimbursementsReport.h"

#include <QGridLayout>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "ui/controls/DateRangePicker.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"

// --- The dialog ---

TfrmAskReimbursementsReport::TfrmAskReimbursementsReport(QWidget* owner)
    : TReportDialog(owner, QStringLiteral("frmAskReimbursementsReport"), QStringLiteral("Reimbursements Report"), 0)
{
    body()->addWidget(makeHeading(QStringLiteral("Payment Dates")));
    m_txtOldestDate = makeDateEdit(QStringLiteral("txtOldestDate"));
    m_txtNewestDate = makeDateEdit(QStringLiteral("txtNewestDate"));
    auto* grid = new QGridLayout;
    grid->addWidget(makeLabel(QStringLiteral("&Oldest Date:"), m_txtOldestDate), 0, 0);
    grid->addWidget(m_txtOldestDate, 0, 1);
    grid->addWidget(makeLabel(QStringLiteral("Most &Recent Date:"), m_txtNewestDate), 1, 0);
    grid->addWidget(m_txtNewestDate, 1, 1);
    m_cmdServiceDateRange =
        makeToolButton(this, QStringLiteral("cmdServiceDateRange"), QStringLiteral("Select Date Range"),
                       style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_cmdServiceDateRange->setFixedSize(48, 48);
    m_cmdServiceDateRange->setIconSize(QSize(32, 32));
    grid->addWidget(m_cmdServiceDateRange, 0, 2, 2, 1);
    grid->setColumnStretch(3, 1);
    body()->addLayout(grid);
    // Both ends change together on acceptance; a cancelled picker leaves the editors as they were.
    connect(m_cmdServiceDateRange, &QAbstractButton::clicked, this, [this] {
        TfrmDateRangePicker picker(this);
        if (!picker.execute())
            return;
        m_txtOldestDate->setDate(picker.getFromDate());
        m_txtNewestDate->setDate(picker.getToDate());
    });

    body()->addWidget(makeHeading(QStringLiteral("Claim Statuses")));
    m_chkShowUnpaid = new QRadioButton(QStringLiteral("Show &Unpaid Claims only"), this);
    m_chkShowUnpaid->setObjectName(QStringLiteral("chkShowUnpaid"));
    m_chkShowPaid = new QRadioButton(QStringLiteral("Show &Paid Claims only"), this);
    m_chkShowPaid->setObjectName(QStringLiteral("chkShowPaid"));
    m_chkShowBoth = new QRadioButton(QStringLiteral("Show &Both Unpaid and Paid Claims"), this);
    m_chkShowBoth->setObjectName(QStringLiteral("chkShowBoth"));
    for (QRadioButton* button : {m_chkShowUnpaid, m_chkShowPaid, m_chkShowBoth})
        body()->addWidget(button);
    // The three buttons share one parent, so Qt keeps them exclusive by itself, and checking one
    // here gives the group a selection from the start.
    m_chkShowBoth->setChecked(true);
}

int TfrmAskReimbursementsReport::claimState() const
{
    // "Both" is the fallback, so a state with no button checked also gives 3 and filters nothing.
    return m_chkShowPaid->isChecked() ? 1 : m_chkShowUnpaid->isChecked() ? 2 : 3;
}

// --- The report ---

void TReimbursementsReport::run()
{
    TReimbursementsReport report;
    if (report.ask())
        report.execute();
}

bool TReimbursementsReport::ask()
{
    TfrmAskReimbursementsReport dialog(TReportRoad::dialogOwner());
    if (!dialog.showDialog())
        return false;
    // Reached only after acceptance, so cancelling leaves the report's fields unchanged.
    exportFormat = dialog.exportFormatBox()->isChecked();
    oldestDate = dialog.oldestDate()->getDate();
    newestDate = dialog.newestDate()->getDate();
    claimState = dialog.claimState();
    return true;
}

QString TReimbursementsReport::selectText() const
{
    TDataController* dc = TDataController::instance();
    QString conditions;
    auto add = [&conditions](const QString& condition) {
        conditions += (conditions.isEmpty() ? QStringLiteral("( ") : QStringLiteral("AND ( ")) + condition +
            QStringLiteral(" ) ");
    };
    // This join condition is added unconditionally and first, so the WHERE parentheses are never
    // empty, even without filters. With no dates and claimState 2 the text becomes "(
    // ClaimStatusList.Identifier = Claim.ClaimStatus ) AND ( Claim.ReimbursementDate IS NULL ) ".
    // A claim whose status has no match in ClaimStatusList is not listed.
    add(QStringLiteral("ClaimStatusList.Identifier = Claim.ClaimStatus"));
    if (TDate::isDateSet(oldestDate))
        add(QStringLiteral("Claim.ClaimSubmitDate >= ") + dc->QDate(oldestDate));
    // The range's last day is taken in whole, also a claim stored with a time of day.
    if (TDate::isDateSet(newestDate))
        add(TReportRoad::upToDay(QStringLiteral("Claim.ClaimSubmitDate"), newestDate));
    // Paid or unpaid is decided by the presence of a reimbursement date, not by the claim's status
    // or amount. State 3 adds no condition.
    if (claimState == 1)
        add(QStringLiteral("Claim.ReimbursementDate IS NOT NULL"));
    else if (claimState == 2)
        add(QStringLiteral("Claim.ReimbursementDate IS NULL"));
    // Claims submitted on the same date come with the highest identifier first. For PostgreSQL,
    // Oracle and DB2, orderBy() adds NULLS LAST, so claims without a submission date end up at the
    // bottom there. execute() addresses these columns by index.
    return QStringLiteral(
               "SELECT Claim.ClaimSubmitDate, Claim.Description, Claim.ExpectedAmount, "
               "Claim.ReimbursementDate, Claim.ReimbursementAmount, ClaimStatusList.Description, "
               "Claim.Identifier FROM Claim, ClaimStatusList WHERE ( ") +
        conditions + QStringLiteral(") ORDER BY ") +
        TReportRoad::orderBy(QStringLiteral("Claim.ClaimSubmitDate"), true) + QStringLiteral(", Claim.Identifier DESC");
}

QString TReimbursementsReport::stateSubtitle() const
{
    // State 3 gives an empty text, which execute() takes as a sign to add no subtitle.
    return claimState == 1 ? QStringLiteral("Paid Claims")
        : claimState == 2  ? QStringLiteral("Unpaid Claims")
                           : QString();
}

void TReimbursementsReport::execute()
{
    const QString sql = selectText();
    TReportPage page(-1);
    TReimbursementsHTMLReport writer(&page.writer(), this);
    report = &writer;
    // Clears the report field on every way out, including an exception from the query or the page.
    // Declared after the writer, this object is destroyed before it, so the field does not outlast
    // what it points to.
    struct Forget {
        TReimbursementsHTMLReport*& report;
        ~Forget() { report = nullptr; }
    } forget{report};
    TReportPage::applySettings(writer, exportFormat, &page);
    // No group or value hooks: the writer need not compare each row's values with the last.
    writer.setWatchChanges(false);
    writer.setTitle(QStringLiteral("Insurance Reimbursement Claims"));
    if (!stateSubtitle().isEmpty())
        writer.addSubtitle(stateSubtitle());
    writer.addDateRangeSubtitle(QStringLiteral("Submission Dates "), oldestDate, newestDate);

    // The writer holds the query's address, so the query has to stay alive until page.write() is
    // done.
    TLiteQuery query(sql);
    writer.setQuery(&query);
    writer.setColumnCaption(0, QStringLiteral("Date Submitted"));
    // Index 6 is Claim.Identifier, the last selected column, which has no caption of its own.
    writer.setColumnLink(0, QStringLiteral("Claim"), 6);
    writer.setColumnCaption(1, QStringLiteral("Description"));
    writer.setColumnCaption(2, QStringLiteral("Amt. Paid"));
    writer.setColumnCaption(3, QStringLiteral("Reimbursement Date"));
    writer.setColumnCaption(4, QStringLiteral("Reimbursement Amt."));
    writer.setColumnCaption(5, QStringLiteral("Status"));
    fileName =
        page.write(writer, QStringLiteral("Insurance Reimbursement Claims"), QStringLiteral("ReimbursementClaims"));
}
