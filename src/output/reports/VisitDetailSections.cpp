// The sections of the visit detail page, shared by the visit and the case detail reports.
#include <QHash>
#include <QVariant>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/Date.h"
#include "foundation/Toolbox.h"
#include "output/reports/ReportRoad.h"
#include "output/reports/VisitDetailReport.h"
#include "platform/Color.h"
#include "ui/controls/RealEdit.h"
#include "ui/web/HTMLStyleSheet.h"
#include "ui/web/HTTP.h"

namespace {

// Markup that opens and closes each section table. Whoever emits T must emit E on the same path,
// so sections that may have nothing to show test for rows first and return before writing T.
const QString T = QStringLiteral("<table align=\"center\" width=\"100%\">");
const QString E = QStringLiteral("</table>");

// Encodes a stored text for use inside the markup. Apply it exactly once, to database texts and
// looked-up names only: passing a whole line through it would turn the tags into visible text, and
// a second pass would show the entities. Formatted dates, amounts and numeric ids go into the page
// without it.
QString h(const QString& text)
{
    return TToolbox::HTMLEncode(text);
}

// Turns a foreign key into its description. It asks the shared controller manager rather than
// running a query on m_dc, so the section SELECTs can carry plain ids and need no join for these
// lists.
QString lookup(const char* table, int id)
{
    return TCustomControllerManager::instance().getDescriptionById(QString::fromLatin1(table), id);
}

// A money column; NULL counts as 0.
double money(const TLiteQuery& query, int column)
{
    // The NULL test comes before the read, so an amount that was not entered adds 0 to the totals
    // and prints as a zero amount.
    return query.getField(column).isNull() ? 0.0 : query.asDouble(column);
}

// Writes a record number as plain digits, without group separators, as the links need: 1234
// becomes "1234" and never "1,234".
QString id(int value)
{
    return QString::asprintf("%d", value);
}

// One rule of a coloured group: alignment, style bits, size, label or value colour, link colour.
struct TGroupRule {
    // The last part of the CSS class name. styleSheet joins "p.ff", the group name and this name,
    // so "Payment" with "LabelDetail" gives p.ffPaymentLabelDetail. The write methods spell these
    // classes out in their markup, so a renamed rule must be changed there too.
    const char* name;
    int alignment;  // 0 left, 1 right, 2 centre
    int styleBits;  // 1 bold
    int points;
    // True takes the group's label colour, false its value colour, which in each group is a
    // different shade from the label's.
    bool onLabel;
    // True for texts that stand inside a link; these get their own text colour, while the others
    // are black.
    bool anchored;
};

// The rules are shared building blocks: a change to one reaches every group that lists it below.
// The third number is the point size, so the Detail variants are 8, the normal ones 10 and the
// Summary ones 12.
const TGroupRule kCenteredLabel{"CenteredLabel", 2, 1, 10, true, false};
const TGroupRule kCenteredLabelAnchored{"CenteredLabelAnchored", 2, 1, 10, true, true};
const TGroupRule kLabel{"Label", 1, 1, 10, true, false};
const TGroupRule kLabelAnchored{"LabelAnchored", 1, 1, 10, true, true};
const TGroupRule kValue{"Value", 0, 0, 10, false, false};
const TGroupRule kValueAnchored{"ValueAnchored", 0, 1, 10, false, true};
const TGroupRule kLabelDetail{"LabelDetail", 1, 1, 8, true, false};
const TGroupRule kLabelDetailAnchored{"LabelDetailAnchored", 1, 1, 8, true, true};
const TGroupRule kValueDetail{"ValueDetail", 0, 0, 8, false, false};
const TGroupRule kLabelSummary{"LabelSummary", 1, 1, 12, true, false};
const TGroupRule kValueSummary{"ValueSummary", 0, 0, 12, false, false};

// One family of styles for one kind of record. The two colours belong to the group and the rules
// only choose between them, so a rule can be reused in several groups.
struct TRuleGroup {
    const char* name;
    TColor label;
    TColor value;
    QList<TGroupRule> rules;
};

// Lists, for each kind of record, the rules its markup uses. The list is built on the first call
// and kept for the life of the program. A class used in a write method needs its rule here, or the
// paragraph appears unstyled. The EOB group has no LabelDetailAnchored rule; the EOB detail rows
// take the Payment group's detail classes instead.
const QList<TRuleGroup>& ruleGroups()
{
    static const QList<TRuleGroup> groups = {
        {"Payment",
         0x8080FF,
         0xC0C0FF,
         {kCenteredLabel, kLabel, kLabelAnchored, kValue, kLabelDetail, kLabelDetailAnchored, kValueDetail,
          kLabelSummary, kValueSummary}},
        {"Bill",
         0xFF8080,
         0xFFC0C0,
         {kCenteredLabel, kCenteredLabelAnchored, kLabel, kValue, kLabelDetail, kLabelDetailAnchored, kValueDetail,
          kLabelSummary, kValueSummary}},
        {"Visit", 0x80FF80, 0xC0FFC0, {kCenteredLabel, kLabel, kLabelAnchored, kValue, kValueDetail}},
        {"EOB",
         0xFF80FF,
         0xFFC0FF,
         {kCenteredLabel, kCenteredLabelAnchored, kLabel, kValue, kLabelDetail, kValueDetail, kLabelSummary,
          kValueSummary}},
        {"Corr", 0xFFFF80, 0xFFFFC0, {kCenteredLabel, kLabel, kValue, kValueAnchored, kLabelDetail, kValueDetail}},
    };
    return groups;
}

}  // namespace

// Without a controller the program's own one is used; the object keeps the pointer but does not
// own it, so the controller must outlive the sections. The options are copied, so later changes to
// the caller's struct have no effect. The totals start at zero and only grow, so use a new object
// for each summary that should start afresh.
TVisitDetailSections::TVisitDetailSections(TDataController* controller, const TVisitDetailOptions& options)
    : m_dc(controller ? controller : TDataController::instance()), m_options(options)
{
}

// Builds the query whose columns writeVisitHeader reads by position, 0 (Description) to 10
// (PolicyID), so the order here must not change. Provider, person and both class lists are inner
// joins: a visit without a match in one of them returns no row. CaseID and PolicyID come back as
// bare ids and cannot drop a visit.
QString TVisitDetailSections::visitSelect(const QString& condition, bool withIdentifier)
{
    QString select = QStringLiteral(
        "SELECT MedicalVisit.Description, MedicalVisit.DateOfVisit, MedicalVisit.ReasonForVisit, Person.Description "
        "AS PatientName, HealthcareProvider.CompanyName, HealthcareProvider.DoctorFirstName, "
        "HealthcareProvider.DoctorLastName, BenefitClassList.Description AS BenefitClass, "
        "NetworkClassList.Description AS NetworkClass, MedicalVisit.CaseID, MedicalVisit.PolicyID");
    // Appended after PolicyID, as column 11, so the positions of the other columns are the same
    // with and without it.
    if (withIdentifier)
        select += QStringLiteral(", MedicalVisit.Identifier");
    // The condition gets parentheses of its own. An OR inside it therefore stays apart from the
    // join conditions that follow with AND; without them, part of the condition could match rows
    // that are not joined.
    select += QStringLiteral(
                  " FROM MedicalVisit, HealthcareProvider, BenefitClassList, NetworkClassList, Person WHERE ( ( ") +
        condition +
        QStringLiteral(
                  " ) AND ( MedicalVisit.ProviderID = HealthcareProvider.Identifier ) "
                  "AND ( MedicalVisit.BenefitClassID = BenefitClassList.Identifier ) "
                  "AND ( MedicalVisit.NetworkClassID = NetworkClassList.Identifier ) "
                  "AND ( MedicalVisit.PersonID = Person.Identifier ) )");
    if (withIdentifier)
        select += QStringLiteral(" ORDER BY MedicalVisit.Identifier");
    return select;
}

// Reads the settings on every call, because they decide whether the kept sheet still applies; only
// the building of the sheet is saved. A changed typeface or colour therefore shows in the next
// page without any notice to this method.
QString TVisitDetailSections::styleSheet(QString* reportFolder)
{
    // The three settings (and the report folder) with one statement.
    const QString titlesKey = QStringLiteral("ReportTitlesTypeface.Name");
    const QString bodyKey = QStringLiteral("ReportBodyTypeface.Name");
    const QString alternateKey = QStringLiteral("ReportAlternateColumnColor");
    const QString folderKey = QStringLiteral("ReportFolder");
    QStringList keys{titlesKey, bodyKey, alternateKey};
    // The folder is asked for only when the caller wants it, and it is left out of the comparison
    // below because no style depends on it.
    if (reportFolder)
        keys << folderKey;
    const QHash<QString, QString> settings = TReportRoad::settings(keys);
    // Must stay ahead of the early return below, or the caller would get no folder whenever the
    // kept sheet is used again.
    if (reportFolder)
        *reportFolder = settings.value(folderKey);
    const QString titles = settings.value(titlesKey);
    const QString body = settings.value(bodyKey);
    const TColor alternate = static_cast<TColor>(TToolbox::toInteger(settings.value(alternateKey)));

    // The rules follow from these three settings alone: the last sheet is kept and
    // written again while they stay the same.
    struct Made {
        // Tells a cache that was never filled from one made with empty settings. Without it, two
        // empty typeface names and colour 0 would match the initial values, and the empty text
        // would be returned as the style sheet.
        bool made = false;
        QString titles;
        QString body;
        TColor alternate = 0;
        QString text;
    };
    static Made last;
    if (last.made && last.titles == titles && last.body == body && last.alternate == alternate)
        return last.text;

    // The numbers after the typeface are alignment, style bits and point size, in the meaning
    // given at TGroupRule. The five fixed rules come first, and the label ones among them take the
    // alternate colour from the settings.
    THTMLStyleSheet sheet;
    sheet.addStyle(QStringLiteral("p.ffTitle"), titles, 2, 1, 16);
    sheet.addStyle(QStringLiteral("p.ffSubtitle"), titles, 2, 2, 14);
    sheet.setBackground(sheet.addStyle(QStringLiteral("p.ffCenteredLabel"), body, 2, 1, 10), alternate);
    sheet.setBackground(sheet.addStyle(QStringLiteral("p.ffLabel"), body, 1, 1, 10), alternate);
    sheet.addStyle(QStringLiteral("p.ffValue"), body, 0, 0, 10);
    // Adds one rule for each entry of each group: 9 for Payment, 9 for Bill, 5 for Visit, 8 for
    // EOB and 6 for Corr. These 37 and the 5 fixed rules above make the 42 of the page; a new
    // entry raises that number.
    for (const TRuleGroup& group : ruleGroups())
        for (const TGroupRule& rule : group.rules) {
            // addStyle returns the position of the new rule, which setColors needs to colour that
            // same rule.
            const int index = sheet.addStyle(
                QStringLiteral("p.ff") + QString::fromLatin1(group.name) + QString::fromLatin1(rule.name), body,
                rule.alignment, rule.styleBits, rule.points);
            sheet.setColors(index, rule.anchored ? TColor(0xFF0000) : TColor(clBlack),
                            rule.onLabel ? group.label : group.value);
        }
    // All inputs are stored with the text, so the next call can compare them one by one. A setting
    // that comes to influence the sheet must be added to Made and to the comparison too, or an
    // outdated sheet would be returned.
    last = Made{true, titles, body, alternate, sheet.asString()};
    return last.text;
}

QString TVisitDetailSections::dateText(const QVariant& value)
{
    return TReportRoad::dateText(value);
}

// Differs from amount only in the third argument, which adds the dollar sign: 1234.5 gives
// "$1,234.50" here and "1,234.50" there.
QString TVisitDetailSections::dollars(double value)
{
    return TRealEdit::formatValue(value, true, true, 2);
}

QString TVisitDetailSections::amount(double value)
{
    return TRealEdit::formatValue(value, true, false, 2);
}

// writeBills reads the result by position: 0 for the link and the detail rows, 2 the statement
// number, 3 and 5 the dates, 6 and 7 the amounts. Add new columns at the end. The order by
// Identifier keeps the bills in the same sequence on every run.
QString TVisitDetailSections::billsSelect(TDataController& dc, int visitID)
{
    return QStringLiteral(
               "SELECT MedicalBill.Identifier, MedicalBill.Description, "
               "MedicalBill.InvoiceNumber, MedicalBill.StatementDate, "
               "MedicalBill.ServiceDate, MedicalBill.DateReceived, "
               "MedicalBill.TotalAmount, MedicalBill.PatientAmount FROM MedicalBill "
               "WHERE ( MedicalBill.MedicalVisitID = ") +
        dc.QInt(visitID) + QStringLiteral(" ) ORDER BY MedicalBill.Identifier");
}

// Column 0 feeds the link, 1 and 2 are shown as they are, and 3 and 4 are ids that
// writeBillDetails turns into text.
QString TVisitDetailSections::billDetailsSelect(TDataController& dc, int billID)
{
    return QStringLiteral(
               "SELECT MedicalBillDetails.Identifier, "
               "MedicalBillDetails.ServiceDescription, MedicalBillDetails.Cost, "
               "MedicalBillDetails.BenefitClassID, MedicalBillDetails.Status FROM "
               "MedicalBillDetails WHERE ( MedicalBillDetails.MedicalBillID = ") +
        dc.QInt(billID) + QStringLiteral(" ) ORDER BY MedicalBillDetails.Identifier");
}

// writeEOBs takes columns 4, 6 and 7 (billed, approved, patient responsibility) for both the page
// and the totals; a shift in the order would silently put wrong figures into the summary.
QString TVisitDetailSections::eobsSelect(TDataController& dc, int visitID)
{
    return QStringLiteral(
               "SELECT ExplanationOfBenefits.Identifier, "
               "ExplanationOfBenefits.Description, ExplanationOfBenefits.ClaimNumber, "
               "ExplanationOfBenefits.DateReceived, ExplanationOfBenefits.TotalBilled, "
               "ExplanationOfBenefits.TotalNotCovered, "
               "ExplanationOfBenefits.TotalBenefitsApproved, "
               "ExplanationOfBenefits.TotalPatientResponsibility, "
               "ExplanationOfBenefits.PatientDeductible, "
               "ExplanationOfBenefits.PatientCoPayment, "
               "ExplanationOfBenefits.PatientEncounterFee FROM ExplanationOfBenefits "
               "WHERE ( ExplanationOfBenefits.MedicalVisitID = ") +
        dc.QInt(visitID) + QStringLiteral(" ) ORDER BY ExplanationOfBenefits.Identifier");
}

// Here Identifier comes last, at position 7, unlike in the bill details. Columns 1 to 4 must stay
// the four amounts in the order of the table headings, since writeEOBDetails walks over them in a
// loop.
QString TVisitDetailSections::eobDetailsSelect(TDataController& dc, int eobID)
{
    return QStringLiteral(
               "SELECT ServiceDescription, AmountBilled, AmountApproved, "
               "AmountNotCovered, AmountPatientResponsibility, ReasonDescription, "
               "EOBReasonID, Identifier FROM ExplanationOfBenefitsDetails WHERE "
               "ExplanationOfBenefitsID = ") +
        dc.QInt(eobID) + QStringLiteral(" ORDER BY Identifier");
}

QString TVisitDetailSections::paymentsSelect(TDataController& dc, int visitID)
{
    return QStringLiteral(
               "SELECT Payment.Identifier, Payment.DatePaid, Payment.Amount, "
               "Payment.PaymentTypeID FROM Payment WHERE ( Payment.MedicalVisitID = ") +
        dc.QInt(visitID) + QStringLiteral(" ) ORDER BY Payment.Identifier");
}

// Identifier is column 2 here, after the amount and the type, and writePaymentDetails builds its
// link from that position.
QString TVisitDetailSections::paymentDetailsSelect(TDataController& dc, int paymentID)
{
    return QStringLiteral(
               "SELECT Amount, PaymentTypeID, Identifier FROM PaymentDetails WHERE "
               "PaymentID = ") +
        dc.QInt(paymentID) + QStringLiteral(" ORDER BY Identifier");
}

// The letter type comes from an inner join, so a letter whose type is not in LetterTypeList does
// not appear on the page. Columns 5 to 7 are the three remarks that writeCorrespondence picks by
// number.
QString TVisitDetailSections::correspondenceSelect(TDataController& dc, int visitID)
{
    return QStringLiteral(
               "SELECT Correspondence.Identifier, Correspondence.DateSent, "
               "LetterTypeList.Description, Correspondence.IsOpen, "
               "Correspondence.DateClosed, Correspondence.RemarksOpen, "
               "Correspondence.RemarksOngoing, Correspondence.RemarksClosing FROM "
               "Correspondence, LetterTypeList WHERE ( ( Correspondence.MedicalVisitID "
               "= ") +
        dc.QInt(visitID) +
        QStringLiteral(
               " ) AND ( Correspondence.LetterType = LetterTypeList.Identifier ) ) "
               "ORDER BY Correspondence.Identifier");
}

// Reads the row the query stands on and does not move it, so the caller must have opened a query
// from visitSelect and checked that it has a row. The visit number comes as a parameter because
// the query carries it only when asked to.
void TVisitDetailSections::writeVisitHeader(THTTP& page, const TLiteQuery& visit, int visitID, bool withTitle)
{
    page.emitLine(T);
    if (withTitle)
        page.emitLine(QStringLiteral("<tr><td><p class=\"ffTitle\">") + pageTitle() + QStringLiteral("</p></td></tr>"));
    page.emitLine(QStringLiteral("<tr><td><p class=\"ffSubtitle\">") + h(visit.asString(0)) +
                  QStringLiteral("</p></td></tr>"));
    page.emitLine(E);
    page.emitLine(T);
    // The links have the form "data:", table name, slash, record number, as in
    // data:MedicalVisit/7. The table name must be that of the record the number belongs to.
    page.emitLine(QStringLiteral("<tr><td width=\"30%\"><a title=\"View or Edit this Medical Visit\" "
                                 "href=\"data:MedicalVisit/") +
                  id(visitID) + QStringLiteral("\"><p class=\"ffVisitLabelAnchored\">Visit Date</p></a></td>"));
    page.emitLine(QStringLiteral("<td width=\"20%\"><p class=\"ffVisitValue\">") + dateText(visit.getField(1)) +
                  QStringLiteral("</p></td>"));
    page.emitLine(QStringLiteral("<td width=\"30%\"><p class=\"ffVisitLabel\">Patient</p></td><td width=\"20%\"><p "
                                 "class=\"ffVisitValue\">") +
                  h(visit.asString(3)) + QStringLiteral("</p></td></tr>"));
    page.emitLine(QStringLiteral("<tr><td><p class=\"ffVisitLabel\">Healthcare Provider</p></td><td><p "
                                 "class=\"ffVisitValue\">") +
                  h(visit.asString(4)) + QStringLiteral("</p></td>"));
    // The names are joined first and then encoded together, so the text passes through the
    // encoding once.
    page.emitLine(QStringLiteral("<td><p class=\"ffVisitLabel\">Physician</p></td><td><p class=\"ffVisitValue\">") +
                  h(visit.asString(5) + QStringLiteral(" ") + visit.asString(6)) + QStringLiteral("</p></td></tr>"));
    page.emitLine(QStringLiteral("<tr><td><p class=\"ffVisitLabel\">Benefit Class</p></td><td><p "
                                 "class=\"ffVisitValue\">") +
                  h(visit.asString(7)) + QStringLiteral("</p></td>"));
    page.emitLine(QStringLiteral("<td><p class=\"ffVisitLabel\">Network Class</p></td><td><p class=\"ffVisitValue\">") +
                  h(visit.asString(8)) + QStringLiteral("</p></td></tr>"));
    // Both ids are resolved before anything is written, because the two descriptions share one
    // table row.
    const QString caseText = lookup("Cases", visit.asInteger(9));
    const QString policyText = lookup("Policy", visit.asInteger(10));
    // The row is written when at least one of the two has a text; the other cell then stays empty,
    // which keeps the four columns complete. With neither, the whole row is left out.
    if (!caseText.isEmpty() || !policyText.isEmpty()) {
        page.emitLine(QStringLiteral("<tr><td><p class=\"ffVisitLabel\">Case</p></td><td><p class=\"ffVisitValue\">") +
                      h(caseText) + QStringLiteral("</p></td>"));
        page.emitLine(QStringLiteral("<td><p class=\"ffVisitLabel\">Policy</p></td><td><p class=\"ffVisitValue\">") +
                      h(policyText) + QStringLiteral("</p></td></tr>"));
    }
    // The test is for NULL, not for an empty text, so a reason stored as an empty string still
    // gets its heading and a blank row.
    if (!visit.getField(2).isNull()) {
        page.emitLine(
            QStringLiteral("<tr><td colspan=\"4\"><p class=\"ffVisitCenteredLabel\">Reason for Visit</p></td></tr>"));
        page.emitLine(QStringLiteral("<tr><td colspan=\"4\"><p class=\"ffVisitValueDetail\">") + h(visit.asString(2)) +
                      QStringLiteral("</p></td></tr>"));
    }
    page.emitLine(E);
}

// Writes one table per bill and adds each bill to the billed total on the way, so it has to run
// before writeSummary. If the query does not open or finds no bills, nothing is written and the
// total stays as it was.
void TVisitDetailSections::writeBills(THTTP& page, int visitID)
{
    TLiteQuery bills(m_dc, billsSelect(*m_dc, visitID));
    for (; bills.isOpen() && !bills.eof(); bills.next()) {
        // Read once and used for both the total and the page, so the two cannot differ.
        const double total = money(bills, 6);
        m_totals.billed += total;
        page.emitLine(T);
        page.emitLine(QStringLiteral("<tr><td colspan=\"4\"><a title=\"View or Edit this Medical Bill\" "
                                     "href=\"data:MedicalBill/") +
                      id(bills.asInteger(0)) +
                      QStringLiteral("\"><p class=\"ffBillCenteredLabelAnchored\">Provider Statement Number ") +
                      h(bills.asString(2)) + QStringLiteral("</p></a></td></tr>"));
        page.emitLine(QStringLiteral("<tr><td width=\"30%\"><p class=\"ffBillLabel\">Statement Date</p></td><td "
                                     "width=\"20%\"><p class=\"ffBillValue\">") +
                      dateText(bills.getField(3)) + QStringLiteral("</p></td>"));
        page.emitLine(QStringLiteral("<td width=\"30%\"><p class=\"ffBillLabel\">Total Amount</p></td><td "
                                     "width=\"20%\"><p class=\"ffBillValue\">") +
                      dollars(total) + QStringLiteral("</p></td></tr>"));
        page.emitLine(QStringLiteral("<tr><td><p class=\"ffBillLabel\">Date Received</p></td><td><p "
                                     "class=\"ffBillValue\">") +
                      dateText(bills.getField(5)) + QStringLiteral("</p></td>"));
        page.emitLine(QStringLiteral("<td><p class=\"ffBillLabel\">Patient Responsibility</p></td><td><p "
                                     "class=\"ffBillValue\">") +
                      dollars(money(bills, 7)) + QStringLiteral("</p></td></tr>"));
        // The detail rows belong inside the bill's table, so they must be written before the
        // closing tag below.
        if (m_options.showBillDetails)
            writeBillDetails(page, bills.asInteger(0));
        page.emitLine(E);
    }
}

// Writes bare rows without a table of its own; call it only while the bill's table is open. Each
// row has four cells (description, cost, benefit class, status) to fill the four columns of that
// table. The costs are shown only and are not added to the totals, which use the bill's own
// amount.
void TVisitDetailSections::writeBillDetails(THTTP& page, int billID)
{
    TLiteQuery lines(m_dc, billDetailsSelect(*m_dc, billID));
    const QString cell = QStringLiteral("<td><p class=\"ffBillValueDetail\">");
    for (; lines.isOpen() && !lines.eof(); lines.next()) {
        page.emitLine(QStringLiteral("<tr><td><a title=\"View or Edit this Medical Bill Detail\" "
                                     "href=\"data:MedicalBillDetails/") +
                      id(lines.asInteger(0)) + QStringLiteral("\"><p class=\"ffBillLabelDetailAnchored\">") +
                      h(lines.asString(1)) + QStringLiteral("</p></a></td>"));
        page.emitLine(cell + amount(money(lines, 2)) + QStringLiteral("</p></td>"));
        page.emitLine(cell + h(lookup("BenefitClassList", lines.asInteger(3))) + QStringLiteral("</p></td>"));
        page.emitLine(cell + h(lookup("MedicalBillStatusList", lines.asInteger(4))) + QStringLiteral("</p></td></tr>"));
    }
}

// Writes one table per EOB and collects three of the summary's totals: insurance payments,
// reductions and patient responsibility. It must therefore run before writeSummary.
void TVisitDetailSections::writeEOBs(THTTP& page, int visitID)
{
    TLiteQuery eobs(m_dc, eobsSelect(*m_dc, visitID));
    for (; eobs.isOpen() && !eobs.eof(); eobs.next()) {
        const double billed = money(eobs, 4);
        const double approved = money(eobs, 6);
        const double responsibility = money(eobs, 7);
        m_totals.insurancePayments += approved;
        // The reduction is what remains of the billed amount after the insurance's and the
        // patient's shares. With 200 billed, 120 approved and 30 left to the patient, 50 is added.
        // It is calculated from these three and not taken from the Amount Not Covered column,
        // which is only displayed.
        m_totals.insuranceReductions += billed - approved - responsibility;
        m_totals.patientResponsibility += responsibility;
        page.emitLine(T);
        page.emitLine(QStringLiteral("<tr><td colspan=\"4\"><a title=\"View or Edit this EOB\" "
                                     "href=\"data:ExplanationOfBenefits/") +
                      id(eobs.asInteger(0)) +
                      QStringLiteral("\"><p class=\"ffEOBCenteredLabelAnchored\">Explanation of Benefits Number ") +
                      h(eobs.asString(2)) + QStringLiteral("</p></a></td></tr>"));
        // One table row with two label and value pairs. The first markup opens the row and the
        // loop below closes it after the second value. The values are formatted dates and amounts;
        // a stored text put here would need h() first.
        struct Pair {
            const char* first;
            QString firstValue;
            const char* second;
            QString secondValue;
        };
        // Built anew for each EOB, since the values are read from the query's current row.
        const Pair rows[] = {
            {"<tr><td width=\"30%\"><p class=\"ffEOBLabel\">Date Received</p></td><td width=\"20%\"><p "
             "class=\"ffEOBValue\">",
             dateText(eobs.getField(3)),
             "<td width=\"30%\"><p class=\"ffEOBLabel\">Total Amount Billed</p></td><td width=\"20%\"><p "
             "class=\"ffEOBValue\">",
             dollars(billed)},
            {"<tr><td><p class=\"ffEOBLabel\">Amount Not Covered</p></td><td><p class=\"ffEOBValue\">",
             dollars(money(eobs, 5)),
             "<td><p class=\"ffEOBLabel\">Total Benefits Approved</p></td><td><p class=\"ffEOBValue\">",
             dollars(approved)},
            {"<tr><td><p class=\"ffEOBLabel\">Total Patient Responsibility</p></td><td><p class=\"ffEOBValue\">",
             dollars(responsibility),
             "<td><p class=\"ffEOBLabel\">Policy Decuctible</p></td><td><p class=\"ffEOBValue\">",
             dollars(money(eobs, 8))},
            {"<tr><td><p class=\"ffEOBLabel\">Patient Copayment</p></td><td><p class=\"ffEOBValue\">",
             dollars(money(eobs, 9)), "<td><p class=\"ffEOBLabel\">Encounter Fee</p></td><td><p class=\"ffEOBValue\">",
             dollars(money(eobs, 10))},
        };
        for (const Pair& row : rows) {
            page.emitLine(QString::fromLatin1(row.first) + row.firstValue + QStringLiteral("</p></td>"));
            page.emitLine(QString::fromLatin1(row.second) + row.secondValue + QStringLiteral("</p></td></tr>"));
        }
        // The EOB's table is closed before the details, the other way round than for bills and
        // payments: the details have six columns and open a table of their own.
        page.emitLine(E);
        if (m_options.showEOBDetails)
            writeEOBDetails(page, eobs.asInteger(0));
    }
}

// Leaves before opening the table when there are no lines, so an EOB without details gets no lone
// row of headings. The caller must have closed the EOB's table already.
void TVisitDetailSections::writeEOBDetails(THTTP& page, int eobID)
{
    TLiteQuery lines(m_dc, eobDetailsSelect(*m_dc, eobID));
    if (!lines.isOpen() || lines.eof())
        return;
    page.emitLine(T);
    // The order of the headings follows the cells written below: the linked description, the
    // amounts from columns 1 to 4, then the remark.
    for (const char* heading : {"<tr><td><p class=\"ffPaymentLabelDetail\">Service Description</p></td>",
                                "<td><p class=\"ffPaymentLabelDetail\">Amt. Billed</p></td>",
                                "<td><p class=\"ffPaymentLabelDetail\">Amt. Approved</p></td>",
                                "<td><p class=\"ffPaymentLabelDetail\">Amt. Not Covered</p></td>",
                                "<td><p class=\"ffPaymentLabelDetail\">Amt. Patient Responsibility</p></td>",
                                "<td><p class=\"ffPaymentLabelDetail\">Remarks</p></td></tr>"})
        page.emitLine(QString::fromLatin1(heading));
    const QString cell = QStringLiteral("<td><p class=\"ffPaymentValueDetail\">");
    for (; !lines.eof(); lines.next()) {
        page.emitLine(QStringLiteral("<tr><td><a title=\"View or Edit this EOB Detail\" "
                                     "href=\"data:ExplanationOfBenefitsDetails/") +
                      id(lines.asInteger(7)) + QStringLiteral("\"><p class=\"ffPaymentLabelDetailAnchored\">") +
                      h(lines.asString(0)) + QStringLiteral("</p></a></td>"));
        for (int column = 1; column <= 4; ++column)
            page.emitLine(cell + amount(money(lines, column)) + QStringLiteral("</p></td>"));
        TSchema* reasons =
            TCustomControllerManager::instance().getSingletonSchemaByName(QStringLiteral("EOBReasonList"));
        // The reason is looked up by EOBReasonID in column 0 of the reason list, and its text is
        // taken from column 1 of the row found. locate has to succeed first, as getFieldValue
        // reads from the row it found. Without a match the line's own ReasonDescription is shown.
        const QString remark = reasons->locate(0, lines.asInteger(6)) ? reasons->getFieldValue(1) : lines.asString(5);
        page.emitLine(cell + h(remark) + QStringLiteral("</p></td></tr>"));
    }
    page.emitLine(E);
}

// Writes a three-column table per payment and adds its amount to the patient payments, which
// writeSummary subtracts from the balance; call it before the summary.
void TVisitDetailSections::writePayments(THTTP& page, int visitID)
{
    TLiteQuery payments(m_dc, paymentsSelect(*m_dc, visitID));
    for (; payments.isOpen() && !payments.eof(); payments.next()) {
        const double paid = money(payments, 2);
        m_totals.patientPayments += paid;
        page.emitLine(T);
        page.emitLine(QStringLiteral("<tr><td width=\"50%\"><a title=\"View or Edit this Payment\" "
                                     "href=\"data:Payment/") +
                      id(payments.asInteger(0)) + QStringLiteral("\"><p class=\"ffPaymentLabelAnchored\">") +
                      h(lookup("PaymentTypeList", payments.asInteger(3))) + QStringLiteral("</p></a></td>"));
        page.emitLine(QStringLiteral("<td width=\"25%\"><p class=\"ffPaymentValue\">") +
                      dateText(payments.getField(1)) + QStringLiteral("</p></td>"));
        page.emitLine(QStringLiteral("<td width=\"25%\"><p class=\"ffPaymentValue\">") + dollars(paid) +
                      QStringLiteral("</p></td></tr>"));
        // As with the bills, the detail rows go into the table that is still open.
        if (m_options.showPaymentDetails)
            writePaymentDetails(page, payments.asInteger(0));
        page.emitLine(E);
    }
}

// Needs the payment's table to be open. The amount cell spans two columns, so that with the type
// cell each row fills the three columns of the payment. The amounts are left out of the totals,
// because the payment's own amount is already counted there and would otherwise count twice.
void TVisitDetailSections::writePaymentDetails(THTTP& page, int paymentID)
{
    TLiteQuery rows(m_dc, paymentDetailsSelect(*m_dc, paymentID));
    for (; rows.isOpen() && !rows.eof(); rows.next()) {
        page.emitLine(QStringLiteral("<tr><td><a title=\"View or Edit this Payment Detail\" "
                                     "href=\"data:PaymentDetails/") +
                      id(rows.asInteger(2)) + QStringLiteral("\"><p class=\"ffPaymentLabelDetailAnchored\">") +
                      h(lookup("PaymentTypeList", rows.asInteger(1))) + QStringLiteral("</p></a></td>"));
        page.emitLine(QStringLiteral("<td colspan=\"2\"><p class=\"ffPaymentValueDetail\">") + amount(money(rows, 0)) +
                      QStringLiteral("</p></td></tr>"));
    }
}

// Puts all letters of the visit into one table, unlike bills, EOBs and payments, which get one
// each. The early return keeps the heading off the page when there are no letters. No total is
// touched, so its place relative to the summary matters only for the layout.
void TVisitDetailSections::writeCorrespondence(THTTP& page, int visitID)
{
    TLiteQuery letters(m_dc, correspondenceSelect(*m_dc, visitID));
    if (!letters.isOpen() || letters.eof())
        return;
    page.emitLine(T);
    page.emitLine(QStringLiteral("<tr><td colspan=\"4\"><p class=\"ffSubtitle\">Correspondence</p></td></tr>"));
    for (const char* line :
         {"<tr>", "<td><p class=\"ffCorrLabel\">Date Written</p></td>",
          "<td><p class=\"ffCorrLabel\">Letter Type</p></td>", "<td><p class=\"ffCorrLabel\">Resolved?</p></td>",
          "<td><p class=\"ffCorrLabel\">Resolve Date</p></td>", "</tr>"})
        page.emitLine(QString::fromLatin1(line));
    const QString cell = QStringLiteral("<td><p class=\"ffCorrValue\">");
    for (; !letters.eof(); letters.next()) {
        page.emitLine(QStringLiteral("<tr>"));
        page.emitLine(QStringLiteral("<td><a title=\"View or Edit this Correspondence Record\" "
                                     "href=\"data:Correspondence/") +
                      id(letters.asInteger(0)) + QStringLiteral("\"><p class=\"ffCorrValueAnchored\">") +
                      dateText(letters.getField(1)) + QStringLiteral("</p></a></td>"));
        page.emitLine(cell + h(letters.asString(2)) + QStringLiteral("</p></td>"));
        // The column asks whether the letter is resolved, while the field says whether it is open,
        // so the answer is reversed: an open letter shows NO.
        page.emitLine(cell + (letters.asBoolean(3) ? QStringLiteral("NO") : QStringLiteral("YES")) +
                      QStringLiteral("</p></td>"));
        page.emitLine(cell + dateText(letters.getField(4)) + QStringLiteral("</p></td>"));
        page.emitLine(QStringLiteral("</tr>"));
        // Skips only the remark rows; the loop still moves on to the next letter.
        if (!m_options.showRemarks)
            continue;
        // Each number is a column of correspondenceSelect, and the order here is the order on the
        // page. An empty remark drops its heading as well, so a letter with only closing remarks
        // adds two rows.
        const std::pair<int, const char*> remarks[] = {
            {5, "Opening Remarks"}, {6, "Ongoing Remarks"}, {7, "Closing Remarks"}};
        for (const auto& [column, label] : remarks) {
            const QString remark = letters.asString(column);
            if (remark.isEmpty())
                continue;
            page.emitLine(QStringLiteral("<tr><td colspan=\"4\"><p class=\"ffCorrCenteredLabel\">") +
                          QString::fromLatin1(label) + QStringLiteral("</p></td></tr>"));
            page.emitLine(QStringLiteral("<tr><td colspan=\"4\"><p class=\"ffCorrValueDetail\">") + h(remark) +
                          QStringLiteral("</p></td></tr>"));
        }
    }
    page.emitLine(E);
}

// Only formats what the other methods have collected and runs no query, so it belongs after the
// bills, EOBs and payments. The totals cover everything written through this object: if several
// visits were written, the summary is for all of them together. They are not reset here.
void TVisitDetailSections::writeSummary(THTTP& page)
{
    page.emitLine(T);
    page.emitLine(QStringLiteral("<tr><td colspan=\"2\"><p class=\"ffSubtitle\">Summary</p></td></tr>"));
    // The first and the last line carry the dollar sign, the ones between do not. The balance is
    // the patient responsibility from the EOBs less the patient's payments: 30 owed and 20 paid
    // leaves 10. The billed total plays no part in it, and payments above the responsibility make
    // the balance negative.
    const std::pair<const char*, QString> rows[] = {
        {"<tr><td><p class=\"ffBillLabelSummary\">Total Amount Billed</p></td><td><p class=\"ffBillValueSummary\">",
         dollars(m_totals.billed)},
        {"<tr><td><p class=\"ffEOBLabelSummary\">Total Insurance Payments</p></td><td><p "
         "class=\"ffEOBValueSummary\">",
         amount(m_totals.insurancePayments)},
        {"<tr><td><p class=\"ffEOBLabelSummary\">Total Insurance Reductions</p></td><td><p "
         "class=\"ffEOBValueSummary\">",
         amount(m_totals.insuranceReductions)},
        {"<tr><td><p class=\"ffEOBLabelSummary\">Total Patient Responsibility</p></td><td><p "
         "class=\"ffEOBValueSummary\">",
         amount(m_totals.patientResponsibility)},
        {"<tr><td><p class=\"ffPaymentLabelSummary\">Total Patient Payments</p></td><td><p "
         "class=\"ffPaymentValueSummary\">",
         amount(m_totals.patientPayments)},
        {"<tr><td><p class=\"ffPaymentLabelSummary\">Balance Due Provider</p></td><td><p "
         "class=\"ffPaymentValueSummary\">",
         dollars(m_totals.patientResponsibility - m_totals.patientPayments)},
    };
    // The labels are the page's own markup and the values formatted numbers, so neither is
    // encoded.
    for (const auto& [label, value] : rows)
        page.emitLine(QString::fromLatin1(label) + value + QStringLiteral("</p></td></tr>"));
    page.emitLine(E);
}
