/*
 * Writes an HTML balance sheet for one healthcare provider, with patient payments, insurance
 * payments and insurance reductions as credits on the left and medical bills as debits on the
 * right. The dialog collects the provider and the detail options, ask copies them into the report,
 * and writePage runs the queries and writes the page. Each section adds its rows to a running
 * total in the report object, and the two summaries at the foot depend on these totals, so both
 * columns must be written first. Lines go out through writeLine, which needs the page that
 * writePage sets for the duration of the writing.
 */
#include "output/reports/BalanceSheetReport.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/Toolbox.h"
#include "output/reports/ReportRoad.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"
#include "ui/web/HTMLStyleSheet.h"

namespace {

// Used only when the page is opened. The heading printed on the page is a separate literal in
// writePage, so a change of title has to be made in both places.
const QString kBalanceTitle = QStringLiteral("Healthcare Provider Balance Sheet");
const QString kBalanceFileBase = QStringLiteral("HealthcareProviderBalanceSheet");
constexpr int kBalanceHelpTopic = 27;

// An amount of a row; NULL counts as nothing.
double balanceAmountOf(const QVariant& field)
{
    return field.isNull() || !field.isValid() ? 0.0 : fieldAsDouble(field);
}

// Rounds to whole cents, halves away from zero: 12.346 becomes 1234.6, then 1235, then 12.35. A
// small negative such as -0.004 rounds to negative zero, which the last line turns into plain
// zero.
double balanceCents(double value)
{
    const double rounded = std::round(value * 100.0) / 100.0;
    return rounded == 0.0 ? 0.0 : rounded;  // no "-0.00"
}

// Opens the paragraph only; the caller has to write the closing tag.
QString balanceClass(const QString& name)
{
    return QStringLiteral("<p class=\"") + name + QStringLiteral("\">");
}

// One section's classes: summary label and value, label and value, detail label and value.
struct TBalanceSectionClasses {
    // Filled by position in the constants below. Each name must match a rule of buildStyleSheet
    // without its "p." prefix, otherwise the cell loses its font and background. The classes of
    // the detail lines are not here; the three detail writers pass them to writeDetails
    // themselves.
    QString summaryLabel, summaryValue, label, value;
};

const TBalanceSectionClasses kBalancePaymentClasses = {
    QStringLiteral("ffPaymentLabelSummary"), QStringLiteral("ffPaymentValueSummary"), QStringLiteral("ffPaymentLabel"),
    QStringLiteral("ffPaymentValue")};
// Serves both the insurance payments and the insurance reductions, which come from the same EOB
// records.
const TBalanceSectionClasses kBalanceEOBClasses = {QStringLiteral("ffEOBLabelSummary"),
                                                   QStringLiteral("ffEOBValueSummary"), QStringLiteral("ffEOBLabel"),
                                                   QStringLiteral("ffEOBValue")};
const TBalanceSectionClasses kBalanceBillClasses = {QStringLiteral("ffBillLabelSummary"),
                                                    QStringLiteral("ffBillValueSummary"), QStringLiteral("ffBillLabel"),
                                                    QStringLiteral("ffBillValue")};

// One listed row of a section: date, text (both not yet encoded), amount, record.
struct TBalanceRow {
    QString date;
    QString text;
    double amount = 0.0;
    // A row with false here still counts in the section's total but gets no line of its own.
    bool listed = true;
    int id = -1;
};

// The figures of one EOB, gathered so that a single read can yield both its payment row and its
// reduction row.
struct TBalanceEOBRow {
    QString date;
    QString claimNumber;
    double approved = 0.0;
    double patientResponsibility = 0.0;
    double billed = 0.0;
    int id = -1;
};

}  // namespace

// --- The report ---

void TBalanceSheetReport::run()
{
    // When the dialog is cancelled the report object is dropped and no page is made.
    auto report = std::make_unique<TBalanceSheetReport>();
    if (report->ask())
        report->execute();
}

bool TBalanceSheetReport::ask()
{
    TfrmAskBalanceSheetReport dialog(TReportRoad::dialogOwner());
    if (!dialog.showDialog())
        return false;
    // The options are copied only after the dialog was confirmed. enableControls keeps OK disabled
    // until a provider with a non-negative Identifier is chosen, so providerID is usable in the
    // selects below.
    exportFormat = dialog.chkExportFormat->isChecked();
    providerID = dialog.listProviders->getCurrentItemData();
    showBillDetails = dialog.chkShowMedicalBillDetails->isChecked();
    showEOBDetails = dialog.chkShowEOBDetails->isChecked();
    showPaymentDetails = dialog.chkShowPaymentDetails->isChecked();
    return true;
}

// A payment entered with a breakdown by payment type has no type of its own: it counts
// all the same, listed with an empty type.
QString TBalanceSheetReport::paymentsSelect() const
{
    // Payments are found through the accounts, so those on all accounts of the provider come
    // together. writeCredits reads the fields by position: date, type, amount, Identifier. The
    // Identifier at the end of the ordering keeps payments of the same day in a fixed order.
    return QStringLiteral(
               "SELECT Payment.DatePaid, PaymentTypeList.Description, Payment.Amount, Payment.Identifier "
               "FROM ( Payment LEFT JOIN PaymentTypeList ON Payment.PaymentTypeID = PaymentTypeList.Identifier ), "
               "HealthcareProviderAccount, HealthcareProvider WHERE ( ( "
               "Payment.ProviderAccountID = HealthcareProviderAccount.Identifier ) AND ( "
               "HealthcareProviderAccount.HealthcareProviderID = HealthcareProvider.Identifier ) AND ( "
               "HealthcareProvider.Identifier = ") +
        TDataController::instance()->QInt(providerID) + QStringLiteral(" ) ) ORDER BY ") +
        TReportRoad::orderBy(QStringLiteral("Payment.DatePaid"), false) + QStringLiteral(", Payment.Identifier");
}

QString TBalanceSheetReport::eobsSelect() const
{
    // Fields 2, 3 and 4 are approved, patient responsibility and billed, in that order.
    // writeCredits reads them by number, and swapping two of them would give wrong reductions
    // without any error.
    return QStringLiteral(
               "SELECT ExplanationOfBenefits.DateReceived, ExplanationOfBenefits.ClaimNumber, "
               "ExplanationOfBenefits.TotalBenefitsApproved, ExplanationOfBenefits.TotalPatientResponsibility, "
               "ExplanationOfBenefits.TotalBilled, ExplanationOfBenefits.Identifier FROM ExplanationOfBenefits, "
               "HealthcareProviderAccount, HealthcareProvider WHERE ( ( ExplanationOfBenefits.ProviderAccountID = "
               "HealthcareProviderAccount.Identifier ) AND ( HealthcareProviderAccount.HealthcareProviderID = "
               "HealthcareProvider.Identifier ) AND ( HealthcareProvider.Identifier = ") +
        TDataController::instance()->QInt(providerID) + QStringLiteral(" ) ) ORDER BY ") +
        TReportRoad::orderBy(QStringLiteral("ExplanationOfBenefits.DateReceived"), false) +
        QStringLiteral(", ExplanationOfBenefits.Identifier");
}

QString TBalanceSheetReport::billsSelect() const
{
    // Unlike in the other two selects the text comes before the date here, so writeDebits takes
    // the date from field 1 and the invoice number from field 0.
    return QStringLiteral(
               "SELECT MedicalBill.InvoiceNumber, MedicalBill.StatementDate, MedicalBill.TotalAmount, "
               "MedicalBill.Identifier FROM MedicalBill, HealthcareProviderAccount, HealthcareProvider "
               "WHERE ( ( MedicalBill.ProviderAccountID = HealthcareProviderAccount.Identifier ) AND ( "
               "HealthcareProviderAccount.HealthcareProviderID = HealthcareProvider.Identifier ) AND ( "
               "HealthcareProvider.Identifier = ") +
        TDataController::instance()->QInt(providerID) + QStringLiteral(" ) ) ORDER BY ") +
        TReportRoad::orderBy(QStringLiteral("MedicalBill.StatementDate"), false) +
        QStringLiteral(", MedicalBill.Identifier");
}

QString TBalanceSheetReport::paymentDetailsSelect(int paymentID)
{
    // Returns a text and an amount, the shape writeDetails expects of all three detail selects.
    // The inner join leaves out a breakdown line without a matching payment type; the section's
    // total does not suffer, since it is built from Payment.Amount.
    return QStringLiteral(
               "SELECT PaymentTypeList.Description, PaymentDetails.Amount FROM PaymentDetails, "
               "PaymentTypeList WHERE ( ( PaymentDetails.PaymentTypeID = PaymentTypeList.Identifier ) AND "
               "( PaymentDetails.PaymentID = ") +
        TDataController::instance()->QInt(paymentID) + QStringLiteral(" ) ) ORDER BY PaymentDetails.Identifier");
}

QString TBalanceSheetReport::eobDetailsSelect(int eobID)
{
    // Lists the approved amount of each service, in line with the approved total that the
    // insurance payments section shows for the EOB.
    return QStringLiteral(
               "SELECT ExplanationOfBenefitsDetails.ServiceDescription, "
               "ExplanationOfBenefitsDetails.AmountApproved FROM ExplanationOfBenefitsDetails WHERE ( "
               "ExplanationOfBenefitsDetails.ExplanationOfBenefitsID = ") +
        TDataController::instance()->QInt(eobID) +
        QStringLiteral(" ) ORDER BY ExplanationOfBenefitsDetails.Identifier");
}

QString TBalanceSheetReport::billDetailsSelect(int billID)
{
    return QStringLiteral(
               "SELECT MedicalBillDetails.ServiceDescription, MedicalBillDetails.Cost FROM "
               "MedicalBillDetails WHERE ( MedicalBillDetails.MedicalBillID = ") +
        TDataController::instance()->QInt(billID) + QStringLiteral(" ) ORDER BY MedicalBillDetails.Identifier");
}

// Registers a rule for every paragraph class the page uses: six general ones, then six for each of
// the three groups. Names are put together from parts, so "p.ff", "EOB" and "LabelDetail" give
// "p.ffEOBLabelDetail". A renamed part must be changed in the class names used by the writers too.
void TBalanceSheetReport::buildStyleSheet(THTMLStyleSheet& sheet, const QString& titles, const QString& body)
{
    // Colours hold blue in the high byte and red in the low one, so 0x800000 is navy. In the same
    // way 0x8080FF is a light red for payments and 0xFF8080 a light blue for bills, matching the
    // caption colours of the check boxes in the dialog.
    constexpr TColor navy = 0x800000;
    sheet.addStyle(QStringLiteral("p.ffTitle"), titles, 2, 1, 16);
    sheet.addStyle(QStringLiteral("p.ffSubtitle"), titles, 2, 2, 14);
    sheet.setColors(sheet.addStyle(QStringLiteral("p.ffHeading"), titles, 2, 1, 12), navy, 0xFFC0FF);
    sheet.setColors(sheet.addStyle(QStringLiteral("p.ffSubHeading"), titles, 0, 1, 10), navy, 0xFFC0FF);
    sheet.addStyle(QStringLiteral("p.ffLabelSummary"), body, 0, 1, 12);
    sheet.addStyle(QStringLiteral("p.ffValueSummary"), body, 1, 1, 12);
    const struct {
        const char* group;
        TColor label;
        TColor value;
    } groups[3] = {{"Payment", 0x8080FF, 0xC0C0FF}, {"EOB", 0xFF80FF, 0xFFC0FF}, {"Bill", 0xFF8080, 0xFFC0C0}};
    for (const auto& g : groups) {
        const QString prefix = QStringLiteral("p.ff") + QString::fromLatin1(g.group);
        const struct {
            const char* rule;
            int alignment;
            int style;
            int points;
        } rules[6] = {{"Label", 0, 0, 10},      {"Value", 1, 0, 10},        {"LabelDetail", 0, 0, 8},
                      {"ValueDetail", 1, 0, 8}, {"LabelSummary", 0, 1, 12}, {"ValueSummary", 1, 1, 12}};
        for (const auto& r : rules) {
            const int index =
                sheet.addStyle(prefix + QString::fromLatin1(r.rule), body, r.alignment, r.style, r.points);
            // The alignment doubles as the mark of the cell's kind: 0 is a label and gets the
            // stronger tint, 1 is a value and gets the paler one.
            sheet.setBackground(index, r.alignment == 0 ? g.label : g.value);
        }
    }
}

// The part of a bill that neither the patient owes nor the insurance pays. Billed 200, patient
// responsibility 30 and approved 120 leave 50. With 180 approved the result would be -10, which is
// cut to 0 so that it cannot lower the total.
double TBalanceSheetReport::reduction(double billed, double patientResponsibility, double approved)
{
    const double r = (billed - patientResponsibility) - approved;
    return r < 0.0 ? 0.0 : r;
}

QString TBalanceSheetReport::amountText(double value)
{
    // Rounding comes first, so a tiny negative amount is not formatted with a minus sign in front
    // of zero.
    return TRealEdit::formatValue(balanceCents(value), true, false, 2);
}

QString TBalanceSheetReport::dollarText(double value)
{
    const double c = balanceCents(value);
    return (c < 0.0 ? QStringLiteral("-$") : QStringLiteral("$")) + amountText(std::fabs(c));
}

void TBalanceSheetReport::writeLine(const QString& line)
{
    // The page is a local object of execute or writeFile, and m_page points to it only from its
    // opening to the end of writePage. A call at another time has no page to write to.
    m_page->emitLine(line);
}

void TBalanceSheetReport::execute()
{
    TReportPage page;
    writePage(page);
    page.show();
}

// Produces the same page as execute, but closes it and returns its file name instead of showing
// it.
QString TBalanceSheetReport::writeFile()
{
    TReportPage page;
    writePage(page);
    page.close();
    return page.fileName();
}

void TBalanceSheetReport::writePage(TReportPage& page)
{
    // The sections add to these totals and do not reset them, so a second page written by the same
    // report would otherwise start with the sums of the first.
    m_patientPayments = m_insurancePayments = m_insuranceReductions = m_medicalBills = 0.0;
    THTMLStyleSheet sheet;
    buildStyleSheet(sheet, TReportRoad::setting(QStringLiteral("ReportTitlesTypeface.Name")),
                    TReportRoad::setting(QStringLiteral("ReportBodyTypeface.Name")));
    page.writer().appendStyle(sheet.asString());
    // The provider is read before the page opens: a provider that is gone leaves no page.
    const QString provider = TLiteQuery::singleStringRequired(
        QStringLiteral("SELECT Description FROM HealthcareProvider WHERE Identifier = ") +
        TDataController::instance()->QInt(providerID));
    page.open(kBalanceTitle, kBalanceFileBase);
    m_pageFile = page.fileName();
    m_page = &page;
    writeLine(QStringLiteral("<table align=\"center\" width=\"100%\">"));
    writeLine(
        QStringLiteral("<tr><td colspan=\"2\"><p class=\"ffTitle\">Healthcare Provider Balance Sheet</p></td></tr>"));
    // The provider's description is data and has to be encoded for HTML; the headings around it
    // are literals and are written as they stand.
    writeLine(QStringLiteral("<tr><td colspan=\"2\"><p class=\"ffSubtitle\">") + TReportRoad::html(provider) +
              QStringLiteral("</p></td></tr>"));
    writeLine(QStringLiteral("<tr>"));
    writeLine(QStringLiteral("<td width=\"50%\"><p class=\"ffHeading\">CREDIT to Patient</p></td>"));
    writeLine(QStringLiteral("<td width=\"50%\"><p class=\"ffHeading\">DEBIT from Patient</p></td>"));
    writeLine(QStringLiteral("</tr>"));
    writeLine(QStringLiteral("<tr>"));
    writeLine(QStringLiteral("<td valign=\"top\">"));
    writeCredits();
    writeLine(QStringLiteral("</td>"));
    writeLine(QStringLiteral("<td valign=\"top\">"));
    writeDebits();
    writeLine(QStringLiteral("</td>"));
    writeLine(QStringLiteral("</tr>"));
    // The summaries have a table row of their own, aligned to the bottom, so that both totals
    // stand level however much longer one column is. They also have to come after writeCredits and
    // writeDebits, which fill the totals they show.
    writeLine(QStringLiteral("<tr>"));
    writeLine(QStringLiteral("<td valign=\"bottom\">"));
    writeCreditSummary();
    writeLine(QStringLiteral("</td>"));
    writeLine(QStringLiteral("<td valign=\"bottom\">"));
    writeDebitSummary();
    writeLine(QStringLiteral("</td>"));
    writeLine(QStringLiteral("</tr>"));
    writeLine(QStringLiteral("</table>"));
    // The page belongs to the caller and goes away soon after, so the pointer must not outlive
    // this call.
    m_page = nullptr;
}

namespace {

// The rows of a section, one at a time; false when there is none left.
using TBalanceRowSource = std::function<bool(TBalanceRow&)>;

// The rows of a query that is read while the section is written: it stays open meanwhile,
// so the line items' statements run inside the same read of the database.
template <class Make>
TBalanceRowSource balanceQueryRows(TLiteQuery& query, Make make)
{
    // The query is held by reference and has to outlive the returned source. The row is built
    // before next() is called, because that moves the query on to the following record.
    return [&query, make](TBalanceRow& row) {
        if (query.eof())
            return false;
        row = make(query);
        query.next();
        return true;
    };
}

// Writes one section: heading, each listed row (its details first), total row; nothing
// without rows.
void writeBalanceSection(const std::function<void(const QString&)>& out, const TBalanceRowSource& next,
                         const TBalanceSectionClasses& c, const QString& heading, const QString& totalCaption,
                         double& sum, const std::function<void(int)>& details)
{
    TBalanceRow row;
    // The first row is fetched before anything is written, so an empty section leaves neither a
    // heading nor a total, and its sum stays at zero.
    if (!next(row))
        return;
    out(QStringLiteral("<tr><td colspan=\"4\">") + balanceClass(c.summaryLabel) + heading +
        QStringLiteral("</p></td></tr>"));
    do {
        // Adds the unrounded amount, and does so before the test below, so rows that are not
        // listed count as well. The sum is a member of the report passed by reference, which is
        // how the summaries get it later.
        sum += row.amount;
        // In a do loop, continue goes on to the condition, so the next row is still fetched.
        if (!row.listed)
            continue;
        details(row.id);
        out(QStringLiteral("<tr>"));
        out(QStringLiteral("<td>") + balanceClass(c.label) + QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;") + row.date +
            QStringLiteral("</p></td>"));
        // A section's table has four columns. The text spans the middle two, which a detail line
        // uses for its own text and amount, so the last column holds only the amounts that make up
        // the total.
        out(QStringLiteral("<td colspan=\"2\">") + balanceClass(c.label) + TReportRoad::html(row.text) +
            QStringLiteral("</p></td>"));
        out(QStringLiteral("<td>") + balanceClass(c.value) + TBalanceSheetReport::amountText(row.amount) +
            QStringLiteral("</p></td>"));
        out(QStringLiteral("</tr>"));
    } while (next(row));
    // Written even when no row was listed: a section whose rows are all hidden shows its heading
    // and this total.
    out(QStringLiteral("<tr><td colspan=\"3\">") + balanceClass(c.summaryLabel) + totalCaption +
        QStringLiteral("</p></td>"));
    out(QStringLiteral("<td>") + balanceClass(c.summaryValue) + TBalanceSheetReport::amountText(sum) +
        QStringLiteral("</p></td>"));
    out(QStringLiteral("</tr>"));
}

}  // namespace

void TBalanceSheetReport::writeCredits()
{
    const auto out = [this](const QString& line) { writeLine(line); };
    writeLine(QStringLiteral("<table width=\"100%\">"));
    {
        // The surrounding block ends this query before the EOB query is opened.
        TLiteQuery payments(paymentsSelect());
        writeBalanceSection(out,
                            balanceQueryRows(payments,
                                             [](const TLiteQuery& q) {
                                                 return TBalanceRow{TReportRoad::dateText(q.getField(0)), q.asString(1),
                                                                    balanceAmountOf(q.getField(2)), true,
                                                                    q.asInteger(3)};
                                             }),
                            kBalancePaymentClasses, QStringLiteral("PATIENT PAYMENTS"),
                            QStringLiteral("TOTAL PATIENT PAYMENTS"), m_patientPayments, [this](int id) {
                                // Details are only printed, not added, so the section's total is
                                // the same with or without them.
                                if (showPaymentDetails)
                                    writePaymentDetails(id);
                            });
    }
    // The EOBs are read once: their reductions are kept for the section after.
    std::vector<TBalanceRow> reductions;
    {
        TLiteQuery eobs(eobsSelect());
        writeBalanceSection(
            out,
            balanceQueryRows(eobs,
                             [&reductions](const TLiteQuery& q) {
                                 const TBalanceEOBRow eob{
                                     TReportRoad::dateText(q.getField(0)), q.asString(1),
                                     balanceAmountOf(q.getField(2)),       balanceAmountOf(q.getField(3)),
                                     balanceAmountOf(q.getField(4)),       q.asInteger(5)};
                                 const double r = reduction(eob.billed, eob.patientResponsibility, eob.approved);
                                 // The limit of half a cent hides reductions that would print as
                                 // zero, including remainders of floating-point subtraction.
                                 // Billed 100, responsibility 20 and approved 79.996 leave 0.004:
                                 // no line, but the amount still goes into the total. The vector
                                 // grows as a side effect of reading the rows.
                                 reductions.push_back({eob.date, eob.claimNumber, r, r > 0.005, eob.id});
                                 return TBalanceRow{eob.date, eob.claimNumber, eob.approved, true, eob.id};
                             }),
            kBalanceEOBClasses, QStringLiteral("INSURANCE PAYMENTS"), QStringLiteral("TOTAL INSURANCE PAYMENTS"),
            m_insurancePayments, [this](int id) {
                if (showEOBDetails)
                    writeEOBDetails(id);
            });
    }
    // The vector is complete only because the section before has read every EOB, so the two
    // sections cannot change places. This one has no details to write, as the EOB's service lines
    // already belong to the payments section.
    size_t at = 0;
    writeBalanceSection(
        out,
        [&](TBalanceRow& row) {
            if (at >= reductions.size())
                return false;
            row = reductions[at++];
            return true;
        },
        kBalanceEOBClasses, QStringLiteral("INSURANCE REDUCTIONS"), QStringLiteral("TOTAL INSURANCE REDUCTIONS"),
        m_insuranceReductions, [](int) {});
    writeLine(QStringLiteral("</table>"));
}

void TBalanceSheetReport::writeDebits()
{
    writeLine(QStringLiteral("<table width=\"100%\">"));
    // Stays open while the section is written, and writeBillDetails runs its own query for each
    // bill in the meantime.
    TLiteQuery bills(billsSelect());
    writeBalanceSection([this](const QString& line) { writeLine(line); },
                        balanceQueryRows(bills,
                                         [](const TLiteQuery& q) {
                                             return TBalanceRow{TReportRoad::dateText(q.getField(1)), q.asString(0),
                                                                balanceAmountOf(q.getField(2)), true, q.asInteger(3)};
                                         }),
                        kBalanceBillClasses, QStringLiteral("MEDICAL BILLS"), QStringLiteral("TOTAL MEDICAL BILLS"),
                        m_medicalBills,
                        [this](int id) {
                            if (showBillDetails)
                                writeBillDetails(id);
                        });
    writeLine(QStringLiteral("</table>"));
}

// Works for any select whose field 0 is a text and field 1 an amount; a NULL amount is printed as
// zero. The first and last cells hold only a space, which indents the line and keeps its amount
// out of the column of the section's own amounts. Without detail records nothing is written.
void TBalanceSheetReport::writeDetails(const QString& select, const QString& labelClass, const QString& valueClass)
{
    TLiteQuery details(select);
    for (; !details.eof(); details.next()) {
        writeLine(QStringLiteral("<tr>"));
        writeLine(QStringLiteral("<td>") + balanceClass(labelClass) + QStringLiteral("&nbsp;</p></td>"));
        writeLine(QStringLiteral("<td>") + balanceClass(labelClass) + TReportRoad::html(details.asString(0)) +
                  QStringLiteral("</p></td>"));
        writeLine(QStringLiteral("<td>") + balanceClass(valueClass) + amountText(balanceAmountOf(details.getField(1))) +
                  QStringLiteral("</p></td>"));
        writeLine(QStringLiteral("<td>") + balanceClass(valueClass) + QStringLiteral("&nbsp;</p></td>"));
        writeLine(QStringLiteral("</tr>"));
    }
}

void TBalanceSheetReport::writePaymentDetails(int paymentID)
{
    writeDetails(paymentDetailsSelect(paymentID), QStringLiteral("ffPaymentLabelDetail"),
                 QStringLiteral("ffPaymentValueDetail"));
}

void TBalanceSheetReport::writeEOBDetails(int eobID)
{
    writeDetails(eobDetailsSelect(eobID), QStringLiteral("ffEOBLabelDetail"), QStringLiteral("ffEOBValueDetail"));
}

void TBalanceSheetReport::writeBillDetails(int billID)
{
    writeDetails(billDetailsSelect(billID), QStringLiteral("ffBillLabelDetail"), QStringLiteral("ffBillValueDetail"));
}

void TBalanceSheetReport::writeCreditSummary()
{
    // Rounded before the test, so a difference of less than half a cent counts as balanced and
    // brings up no balance line.
    const double b = balanceCents(balance());
    const double shown = b > 0.0 ? b : 0.0;
    writeLine(QStringLiteral("<table width=\"100%\">"));
    // With credits() at 500 and balance() at 50 the lines read subtotal 500, balance due 50 and
    // total 450: the balance is taken off so that the sheet closes even. Without a positive
    // balance only the total line is written, with the full credits.
    if (shown > 0.0) {
        writeLine(QStringLiteral("<tr><td><p class=\"ffLabelSummary\">SUBTOTAL CREDITS</p></td>"));
        writeLine(QStringLiteral("<td><p class=\"ffValueSummary\">") + dollarText(credits()) +
                  QStringLiteral("</p></td>"));
        writeLine(QStringLiteral("</tr>"));
        writeLine(QStringLiteral("<tr><td><p class=\"ffLabelSummary\">CREDIT BALANCE DUE PATIENT</p></td>"));
        writeLine(QStringLiteral("<td><p class=\"ffValueSummary\">") + amountText(shown) + QStringLiteral("</p></td>"));
        writeLine(QStringLiteral("</tr>"));
    }
    writeLine(QStringLiteral("<tr><td><p class=\"ffLabelSummary\">TOTAL CREDITS</p></td>"));
    writeLine(QStringLiteral("<td><p class=\"ffValueSummary\">") + dollarText(credits() - shown) +
              QStringLiteral("</p></td>"));
    writeLine(QStringLiteral("</tr>"));
    writeLine(QStringLiteral("</table>"));
}

void TBalanceSheetReport::writeDebitSummary()
{
    // The sign is turned, so this side shows a balance only when the credit side shows none. With
    // debits() at 300 and balance() at -40 the lines read subtotal 300, balance due 40 and total
    // 260.
    const double d = balanceCents(-balance());
    const double shown = d > 0.0 ? d : 0.0;
    writeLine(QStringLiteral("<table width=\"100%\">"));
    if (shown > 0.0) {
        writeLine(QStringLiteral("<tr><td><p class=\"ffLabelSummary\">SUBTOTAL DEBITS</p></td>"));
        writeLine(QStringLiteral("<td><p class=\"ffValueSummary\">") + dollarText(debits()) +
                  QStringLiteral("</p></td>"));
        writeLine(QStringLiteral("</tr>"));
        writeLine(QStringLiteral("<tr><td><p class=\"ffLabelSummary\">DEBIT BALANCE DUE PROVIDER</p></td>"));
        writeLine(QStringLiteral("<td><p class=\"ffValueSummary\">") + amountText(shown) + QStringLiteral("</p></td>"));
        writeLine(QStringLiteral("</tr>"));
    }
    writeLine(QStringLiteral("<tr><td><p class=\"ffLabelSummary\">TOTAL DEBITS</p></td>"));
    writeLine(QStringLiteral("<td><p class=\"ffValueSummary\">") + dollarText(debits() - shown) +
              QStringLiteral("</p></td>"));
    writeLine(QStringLiteral("</tr>"));
    writeLine(QStringLiteral("</table>"));
}

// --- The dialog ---

TfrmAskBalanceSheetReport::TfrmAskBalanceSheetReport(QWidget* owner)
    : TReportDialog(owner, QStringLiteral("frmAskBalanceSheetReport"), QStringLiteral("Balance Sheet Report"),
                    kBalanceHelpTopic)
{
    // The base dialog creates these controls; the members are further names for them, used by ask
    // and enableControls.
    cmdOK = okButton();
    cmdCancel = cancelButton();
    cmdHelp = helpButton();
    chkExportFormat = exportFormatBox();
    QVBoxLayout* column = body();

    Label4 = new QLabel(QStringLiteral("Details"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: palette(highlight); font-weight: bold;"));
    column->addWidget(Label4);
    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape2"));
    shape->setFixedHeight(2);
    shape->setStyleSheet(QStringLiteral("background-color: navy;"));
    column->addWidget(shape);

    auto* providerRow = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("&Provider:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    listProviders = new TLiteComboBox(this);
    listProviders->setObjectName(QStringLiteral("listProviders"));
    listProviders->setEditable(false);
    listProviders->setMinimumWidth(260);
    Label1->setBuddy(listProviders);
    // The signal also comes when the index is changed by code, as showDialog does, so the handler
    // has to cope with no provider being selected.
    connect(listProviders, &QComboBox::currentIndexChanged, this, [this](int) { listProvidersClick(); });
    providerRow->addWidget(Label1);
    providerRow->addWidget(listProviders, 1);
    column->addLayout(providerRow);

    // Each entry points to the member that receives the new check box, and the order here is the
    // order on screen. ask reads all three members, so each of them needs its entry.
    const struct {
        QCheckBox** box;
        const char* name;
        const char* caption;
        const char* color;
    } checks[3] = {
        {&chkShowMedicalBillDetails, "chkShowMedicalBillDetails", "Show Medical Bill Details", "blue"},
        {&chkShowEOBDetails, "chkShowEOBDetails", "Show Explanation of Benefit Details", "purple"},
        {&chkShowPaymentDetails, "chkShowPaymentDetails", "Show Payment Details", "red"},
    };
    for (const auto& c : checks) {
        *c.box = new QCheckBox(QString::fromLatin1(c.caption), this);
        (*c.box)->setObjectName(QString::fromLatin1(c.name));
        (*c.box)->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(QString::fromLatin1(c.color)));
        column->addWidget(*c.box);
    }
}

bool TfrmAskBalanceSheetReport::showDialog()
{
    // The list is set up anew for each showing. The index is cleared last, after the table is in
    // place, so that a provider preselected by the filling does not remain.
    listProviders->clear();
    listProviders->setLookupTable(QStringLiteral("HealthcareProvider"));
    listProviders->setCurrentIndex(-1);  // no provider until one is chosen
    return TReportDialog::showDialog();
}

void TfrmAskBalanceSheetReport::enableControls()
{
    // The second test refuses an entry that carries no valid Identifier, since ask passes this
    // value straight on to the selects.
    cmdOK->setEnabled(listProviders->currentIndex() >= 0 && listProviders->getCurrentItemData() >= 0);
}
