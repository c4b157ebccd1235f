/*
 * Lists letters as an HTML table, with the records they refer to shown as text and the chosen
 * remarks in rows of their own below each letter. The dialog's answers become fields of the
 * report; selectText turns them into one SELECT, and execute hands the query to the HTML writer,
 * whose prepareRow and finishRow shape each row. All of these address columns by position, so the
 * select list, the look-up table, the captions and the remark columns must change together.
 * Columns 0 to 9 are captioned, 10 is the Identifier, 11 to 13 hold the remarks and 14 to 20 the
 * look-up texts.
 */
#include "output/reports/CorrespondenceHistoryReport.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHash>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "platform/Color.h"
#include "platform/DateTime.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/web/HTMLStyleSheet.h"

namespace {

constexpr int kCorrespondenceHelpTopic = 26;

// The referenced tables, in the order of the look-up columns, with the row column that
// holds each one's Identifier.
struct TCorrespondenceLookup {
    const char* table;
    const char* idColumn;
    // Position in the select list of selectText, which is also the table column whose display text
    // prepareRow replaces.
    int column;
};
// An entry's place fixes both its alias and its text column: LetterTypeList, the first, is joined
// as L1 and read from column 14; CorrespondenceStatusList, the seventh, is L7 in column 20. An
// added entry needs kLookupCount raised too, or the static_assert in prepareRow stops the build.
constexpr TCorrespondenceLookup kLookups[] = {
    {"LetterTypeList", "LetterType", 1},
    {"MedicalVisit", "MedicalVisitID", 2},
    {"MedicalBill", "MedicalBillID", 3},
    {"ExplanationOfBenefits", "ExplanationOfBenefitsID", 4},
    {"Payment", "PaymentID", 5},
    {"CorrespondenceReasonList", "ReasonID", 6},
    {"CorrespondenceStatusList", "Status", 9},
};

}  // namespace

// --- The report writer ---

void TCorrespondenceHistoryHTMLReport::prepareRow(TLiteQuery&)
{
    // The row's values are read as the writer read them.
    static_assert(std::size(kLookups) == kLookupCount);
    const QString blank = QStringLiteral(" ");
    // Runs in step with n, since selectText appends the Description columns in the order of
    // kLookups. For a payment, n is 4: the Identifier comes from column 5, its text from column
    // 18.
    int lookup = kFirstLookupColumn;
    for (size_t n = 0; n < std::size(kLookups); ++n, ++lookup) {
        const int column = kLookups[n].column;
        const int id = fieldAsInteger(field(column));
        // Zero or a negative Identifier means that the letter names no such record; neither cache
        // nor text column is consulted.
        if (id <= 0) {
            setDisplayText(column, blank);
            continue;
        }
        // Letters name the same few records again and again: each one's text is encoded once.
        QHash<int, QString>& known = m_lookupTexts[n];
        // Each look-up has its own cache because Identifiers are unique only within their table:
        // visit 3 and bill 3 are different records. The caches live as long as the writer, which
        // is one execute.
        auto found = known.constFind(id);
        if (found == known.cend()) {
            const QString text = fieldAsString(field(lookup));
            // A record that is gone shows as nothing, as a letter that names none.
            found = known.insert(id, text.isEmpty() ? blank : TReportRoad::html(text));
        }
        setDisplayText(column, *found);
    }
    setDisplayText(7, fieldAsBoolean(field(7)) ? QStringLiteral("YES") : QStringLiteral("NO"));
}

// Adds up to three full-width table rows below the letter, in the fixed order opening, ongoing,
// closing. The remark columns themselves are hidden in the table, so this is where their text
// reaches the page.
void TCorrespondenceHistoryHTMLReport::finishRow(TLiteQuery&)
{
    const struct {
        bool on;
        int column;
        QStringView opening;
    } remarks[] = {
        {m_owner->openingRemarks, 11, u"<tr><td colspan=\"8\"><p class=\"ffRemarks\"><b>Opening Remarks: </b>"},
        {m_owner->ongoingRemarks, 12, u"<tr><td colspan=\"8\"><p class=\"ffRemarks\"><b>Ongoing Remarks: </b>"},
        {m_owner->closingRemarks, 13, u"<tr><td colspan=\"8\"><p class=\"ffRemarks\"><b>Closing Remarks: </b>"},
    };
    for (const auto& r : remarks) {
        if (!r.on)
            continue;
        const QString text = fieldAsString(field(r.column));
        // A letter without this remark gets no row, rather than a heading with nothing after it.
        if (text.isEmpty())
            continue;
        // Remarks are the user's text, encoded whole by the writer as TReportRoad::html
        // encodes (line breaks and other control characters become character references).
        putEncodedLine(r.opening, text, u"</p></td></tr>");
    }
}

// --- The dialog ---

TfrmAskCorrespondenceHistoryReport::TfrmAskCorrespondenceHistoryReport(QWidget* owner)
    : TReportDialog(owner, QStringLiteral("frmAskCorrespondenceHistoryReport"),
                    QStringLiteral("Correspondence History Report"), kCorrespondenceHelpTopic)
{
    body()->addWidget(makeHeading(QStringLiteral("Correspondence Dates")));
    m_txtOldestDate = makeDateEdit(QStringLiteral("txtOldestDate"));
    m_txtNewestDate = makeDateEdit(QStringLiteral("txtNewestDate"));
    auto* sent = new QGridLayout;
    sent->addWidget(makeLabel(QStringLiteral("&Oldest Date:"), m_txtOldestDate), 0, 0);
    sent->addWidget(m_txtOldestDate, 0, 1);
    sent->addWidget(makeLabel(QStringLiteral("Most &Recent Date:"), m_txtNewestDate), 1, 0);
    sent->addWidget(m_txtNewestDate, 1, 1);
    sent->setColumnStretch(2, 1);
    body()->addLayout(sent);

    body()->addWidget(makeHeading(QStringLiteral("Status")));
    m_chkStatusBoth = new QRadioButton(QStringLiteral("Don't Restrict"), this);
    m_chkStatusBoth->setObjectName(QStringLiteral("chkStatusBoth"));
    m_chkStatusOpen = new QRadioButton(QStringLiteral("Open Correspondence Only"), this);
    m_chkStatusOpen->setObjectName(QStringLiteral("chkStatusOpen"));
    m_chkStatusClosed = new QRadioButton(QStringLiteral("Closed Correspondence Only"), this);
    m_chkStatusClosed->setObjectName(QStringLiteral("chkStatusClosed"));
    // The buttons share the dialog as parent, so Qt lets only one of them be checked. Changing the
    // choice toggles two buttons and calls enableControls twice; it reads the current state each
    // time, so the order of the calls does not matter.
    for (QRadioButton* button : {m_chkStatusBoth, m_chkStatusOpen, m_chkStatusClosed}) {
        body()->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this] { enableControls(); });
    }

    m_txtOldestCloseDate = makeDateEdit(QStringLiteral("txtOldestCloseDate"));
    m_txtNewestCloseDate = makeDateEdit(QStringLiteral("txtNewestCloseDate"));
    m_lblOldestCloseDate =
        makeLabel(QStringLiteral("&Oldest Date:"), m_txtOldestCloseDate, QStringLiteral("lblOldestCloseDate"));
    m_lblNewestCloseDate =
        makeLabel(QStringLiteral("Most &Recent Date:"), m_txtNewestCloseDate, QStringLiteral("lblNewestCloseDate"));
    auto* closed = new QGridLayout;
    closed->setContentsMargins(24, 0, 0, 0);
    closed->addWidget(m_lblOldestCloseDate, 0, 0);
    closed->addWidget(m_txtOldestCloseDate, 0, 1);
    closed->addWidget(m_lblNewestCloseDate, 1, 0);
    closed->addWidget(m_txtNewestCloseDate, 1, 1);
    closed->setColumnStretch(2, 1);
    body()->addLayout(closed);
    // Has to stay below the creation of the closing date fields and their labels: checking the
    // button fires toggled, and enableControls then uses all four pointers. The call also leaves
    // these fields disabled at the start.
    m_chkStatusBoth->setChecked(true);

    body()->addWidget(makeHeading(QStringLiteral("Remarks")));
    m_chkOpeningRemarks = new QCheckBox(QStringLiteral("Include all Opening Remarks"), this);
    m_chkOpeningRemarks->setObjectName(QStringLiteral("chkOpeningRemarks"));
    m_chkOngoingRemarks = new QCheckBox(QStringLiteral("Include all Ongoing Remarks"), this);
    m_chkOngoingRemarks->setObjectName(QStringLiteral("chkOngoingRemarks"));
    m_chkClosingRemarks = new QCheckBox(QStringLiteral("Include all Closing Remarks"), this);
    m_chkClosingRemarks->setObjectName(QStringLiteral("chkClosingRemarks"));
    for (QCheckBox* box : {m_chkOpeningRemarks, m_chkOngoingRemarks, m_chkClosingRemarks})
        body()->addWidget(box);
}

// Closing dates can be entered only while closed letters alone are asked for. The enabled state
// matters beyond looks, as ask reads it to decide whether the dates count.
void TfrmAskCorrespondenceHistoryReport::enableControls()
{
    const bool closed = m_chkStatusClosed->isChecked();
    m_lblOldestCloseDate->setEnabled(closed);
    m_lblNewestCloseDate->setEnabled(closed);
    m_txtOldestCloseDate->setEnabled(closed);
    m_txtNewestCloseDate->setEnabled(closed);
}

// The numbers are those selectText tests: 2 and 3 each add a condition on IsOpen, 1 adds none.
int TfrmAskCorrespondenceHistoryReport::openState() const
{
    return m_chkStatusOpen->isChecked() ? 2 : m_chkStatusClosed->isChecked() ? 3 : 1;
}

// --- The report ---

void TCorrespondenceHistoryReport::run()
{
    TCorrespondenceHistoryReport report;
    if (report.ask())
        report.execute();
}

bool TCorrespondenceHistoryReport::ask()
{
    TfrmAskCorrespondenceHistoryReport dialog(TReportRoad::dialogOwner());
    if (!dialog.showDialog())
        return false;
    exportFormat = dialog.exportFormatBox()->isChecked();
    oldestSentDate = dialog.oldestDate()->getDate();
    newestSentDate = dialog.newestDate()->getDate();
    // A disabled field may still hold a date entered before the status was changed. It is replaced
    // by the null date, which selectText takes as no limit.
    oldestClosedDate = dialog.oldestCloseDate()->isEnabled() ? dialog.oldestCloseDate()->getDate() : TDate::nullDate();
    newestClosedDate = dialog.newestCloseDate()->isEnabled() ? dialog.newestCloseDate()->getDate() : TDate::nullDate();
    openState = dialog.openState();
    openingRemarks = dialog.openingRemarks()->isChecked();
    ongoingRemarks = dialog.ongoingRemarks()->isChecked();
    closingRemarks = dialog.closingRemarks()->isChecked();
    return true;
}

// Builds the statement from the fields alone: the fixed columns, one joined text for each look-up,
// then the conditions that are set. With no date set and openState 1 there is no WHERE at all.
QString TCorrespondenceHistoryReport::selectText() const
{
    TDataController* dc = TDataController::instance();
    // These 14 columns come first so that the look-up texts start at kFirstLookupColumn. A column
    // inserted here shifts every position used by the writer and by execute.
    QString sql = QStringLiteral(
        "SELECT Correspondence.DateSent, Correspondence.LetterType, Correspondence.MedicalVisitID, "
        "Correspondence.MedicalBillID, Correspondence.ExplanationOfBenefitsID, Correspondence.PaymentID, "
        "Correspondence.ReasonID, Correspondence.IsOpen, Correspondence.DateClosed, Correspondence.Status, "
        "Correspondence.Identifier, Correspondence.RemarksOpen, Correspondence.RemarksOngoing, "
        "Correspondence.RemarksClosing");
    QString joins;
    int n = 0;
    for (const TCorrespondenceLookup& l : kLookups) {
        const QString alias = QStringLiteral("L%1").arg(++n);
        sql += QStringLiteral(", ") + alias + QStringLiteral(".Description AS ") + alias + QStringLiteral("Text");
        // LEFT JOIN keeps letters that name no visit, bill or payment, or one that has been
        // deleted; an inner join would drop them. The first pass yields LEFT JOIN LetterTypeList
        // L1 ON L1.Identifier = Correspondence.LetterType. The numbered aliases also keep the
        // seven Description columns apart.
        joins += QStringLiteral(" LEFT JOIN ") + QString::fromLatin1(l.table) + QLatin1Char(' ') + alias +
            QStringLiteral(" ON ") + alias + QStringLiteral(".Identifier = Correspondence.") +
            QString::fromLatin1(l.idColumn);
    }
    sql += QStringLiteral(" FROM Correspondence") + joins;
    bool first = true;
    auto add = [&](const QString& condition) {
        // The first condition opens the WHERE and later ones are joined by AND; the parentheses
        // keep each condition whole whatever operators it contains.
        sql += (first ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QStringLiteral("( ") + condition +
            QStringLiteral(" )");
        first = false;
    };
    if (TDate::isDateSet(oldestSentDate))
        add(QStringLiteral("Correspondence.DateSent >= ") + dc->QDate(oldestSentDate));
    // A letter is filed with the moment it was written: a range's last day is taken in whole.
    if (TDate::isDateSet(newestSentDate))
        add(TReportRoad::upToDay(QStringLiteral("Correspondence.DateSent"), newestSentDate));
    // A letter with no closing date fails this comparison, so setting the date also leaves out
    // letters that were never closed.
    if (TDate::isDateSet(oldestClosedDate))
        add(QStringLiteral("Correspondence.DateClosed >= ") + dc->QDate(oldestClosedDate));
    if (TDate::isDateSet(newestClosedDate))
        add(TReportRoad::upToDay(QStringLiteral("Correspondence.DateClosed"), newestClosedDate));
    // Comparing with false in both branches makes any other stored value count as open. A null
    // IsOpen meets neither test, so such a letter is listed only without a restriction.
    if (openState == 2)
        add(QStringLiteral("Correspondence.IsOpen <> ") + dc->QBool(false));
    else if (openState == 3)
        add(QStringLiteral("Correspondence.IsOpen = ") + dc->QBool(false));
    return sql + TReportRoad::databaseOrder(QStringLiteral("Correspondence.Identifier"));
}

QString TCorrespondenceHistoryReport::remarksStyle()
{
    THTMLStyleSheet sheet;
    // The selector must match the class that finishRow writes on its paragraphs.
    const int rule = sheet.addLeftStyle(QStringLiteral("p.ffRemarks"),
                                        TReportRoad::setting(QStringLiteral("ReportBodyTypeface.Name")), 0, 8);
    sheet.setColor(rule, clNavy);
    return sheet.asString();
}

void TCorrespondenceHistoryReport::execute()
{
    const QString sql = selectText();
    TReportPage page;
    TCorrespondenceHistoryHTMLReport writer(&page.writer(), this);
    report = &writer;
    // report points at a writer on this function's stack. Forget clears it on every way out,
    // exceptions included, and being declared after the writer it is destroyed first, so the
    // pointer never outlives its target.
    struct Forget {
        TCorrespondenceHistoryHTMLReport*& report;
        ~Forget() { report = nullptr; }
    } forget{report};
    TReportPage::applySettings(writer, exportFormat, &page);
    // No group or value hooks: the writer need not compare each row's values with the last.
    writer.setWatchChanges(false);
    writer.setTitle(QStringLiteral("Correspondence History"));
    writer.addDateRangeSubtitle(QStringLiteral("Correspondence Dates "), oldestSentDate, newestSentDate);
    writer.addDateRangeSubtitle(QStringLiteral("Resolution Dates "), oldestClosedDate, newestClosedDate);

    // The remarks' style reads its setting before the query holds the connection.
    const QString remarksCss = remarksStyle();
    TLiteQuery query(sql);
    // The writer is given the address of a local query, so the page has to be written before this
    // function returns.
    writer.setQuery(&query);
    writer.setColumnCaption(0, QStringLiteral("Date Sent"));
    // The date links to the letter itself, through the Identifier in column 10.
    writer.setColumnLink(0, QStringLiteral("Correspondence"), 10);
    writer.setColumnCaption(1, QStringLiteral("LetterType"));
    writer.setColumnCaption(2, QStringLiteral("Healthcare Provider Visit"));
    writer.setColumnCaption(3, QStringLiteral("Medical Bill"));
    writer.setColumnCaption(4, QStringLiteral("Explanation of Benefits"));
    writer.setColumnCaption(5, QStringLiteral("Payment"));
    writer.setColumnCaption(6, QStringLiteral("Reason"));
    writer.setColumnCaption(7, QStringLiteral("Open?"));
    writer.setColumnCaption(8, QStringLiteral("Date Closed"));
    writer.setColumnCaption(9, QStringLiteral("Status"));
    // The texts that stand for Identifiers read as texts, not as numbers.
    for (int column = 1; column <= 9; ++column)
        if (column != 8)
            writer.setColumnTextAlignment(column, 1);
    // Covers the raw remarks and the look-up texts, columns 11 to 20. They remain in the query,
    // where prepareRow and finishRow read them.
    for (int column = 11; column < writer.getColumnCount(); ++column)
        writer.hideColumn(column);
    fileName = page.write(writer, QStringLiteral("Correspondence History"), QStringLiteral("CorrespondenceHistory"),
                          remarksCss);
}
