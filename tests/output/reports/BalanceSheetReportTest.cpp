// The balance sheet of a provider on a small fixed household of every engine: the page
// as designed with and without line items, the sums and the balance rows, hostile
// stored texts, its style sheet, the dialog and a record link of the page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include "data/LiteQuery.h"
#include "output/reports/BalanceSheetReport.h"
#include "platform/SystemLocale.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/web/HTMLStyleSheet.h"

#include "output/reports/CoverageBalanceFixture.h"

namespace balance_sheet_report_test {

using namespace quillory::test;

namespace {

// Gives the tests a stored household and a way to run a report on it. household() fills the tables
// for two providers, and runReport() executes a report and hands back the HTML it wrote. Tests
// that need other amounts skip household() and insert rows of their own, so the sums below hold
// just where household() was called.
class BalanceSheetReportTest : public CoverageBalanceFixture {
protected:
    // Provider 50 (account 60) with two bills (one without a statement date), one payment
    // of two parts and two EOBs (one reduces the bill, one would reduce below 0); provider
    // 51 (account 61) has a bill of its own.
    void household()
    {
        // Description and CompanyName get the same text, so the expected subtitle and the
        // drop-down order do not depend on which of the two columns is read.
        insert(
            "HealthcareProvider",
            {{"Identifier", "50"}, {"Description", text("Lakeside Clinic")}, {"CompanyName", text("Lakeside Clinic")}});
        insert("HealthcareProvider",
               {{"Identifier", "51"}, {"Description", text("Other Lab")}, {"CompanyName", text("Other Lab")}});
        // Bills, payments and EOBs refer to an account, not to a provider. Without this row
        // nothing inserted under account 60 could be traced back to provider 50.
        insert("HealthcareProviderAccount", {{"Identifier", "60"}, {"HealthcareProviderID", "50"}});
        insert("HealthcareProviderAccount", {{"Identifier", "61"}, {"HealthcareProviderID", "51"}});
        // The total of 1300 equals its two line items below, 1200 + 100, so the page shows the
        // same sum with and without details.
        insert("MedicalBill",
               {{"Identifier", "70"},
                {"ProviderAccountID", "60"},
                {"InvoiceNumber", text("INV-1")},
                {"StatementDate", date(2024, 3, 1)},
                {"TotalAmount", number(1300)}});
        // StatementDate is left out and stays NULL. The expected page lists this bill ahead of
        // INV-1 with an empty date. It has no line items either, so it adds no detail rows when
        // details are on.
        insert("MedicalBill",
               {{"Identifier", "71"},
                {"ProviderAccountID", "60"},
                {"InvoiceNumber", text("INV-2")},
                {"TotalAmount", number(200)}});
        // Belongs to the other provider's account. If the report failed to filter by provider,
        // this 99 would raise the bill total of provider 50 from 1,500.00 to 1,599.00.
        insert("MedicalBill",
               {{"Identifier", "72"},
                {"ProviderAccountID", "61"},
                {"InvoiceNumber", text("LAB-1")},
                {"StatementDate", date(2024, 2, 1)},
                {"TotalAmount", number(99)}});
        insert("MedicalBillDetails",
               {{"Identifier", "1"},
                {"MedicalBillID", "70"},
                {"ServiceDescription", text("Office visit")},
                {"Cost", number(1200)}});
        insert(
            "MedicalBillDetails",
            {{"Identifier", "2"}, {"MedicalBillID", "70"}, {"ServiceDescription", text("Lab")}, {"Cost", number(100)}});
        // The payment has type 1 and an amount of 100 of its own. Its parts below, 60 of type 1
        // and 40 of type 5, are that same money split up, so counting both would double the
        // credit.
        insert("Payment",
               {{"Identifier", "80"},
                {"ProviderAccountID", "60"},
                {"PaymentTypeID", "1"},
                {"DatePaid", date(2024, 3, 10)},
                {"Amount", number(100)}});
        insert("PaymentDetails",
               {{"Identifier", "90"}, {"PaymentID", "80"}, {"PaymentTypeID", "1"}, {"Amount", number(60)}});
        insert("PaymentDetails",
               {{"Identifier", "91"}, {"PaymentID", "80"}, {"PaymentTypeID", "5"}, {"Amount", number(40)}});
        // Reduction: 500 billed - 150 patient's part - 300 approved = 50. This EOB therefore
        // appears twice on the page, under the insurance payments with 300.00 and under the
        // reductions with 50.00.
        insert("ExplanationOfBenefits",
               {{"Identifier", "100"},
                {"ProviderAccountID", "60"},
                {"ClaimNumber", text("CL-1")},
                {"DateReceived", date(2024, 3, 15)},
                {"TotalBilled", number(500)},
                {"TotalBenefitsApproved", number(300)},
                {"TotalPatientResponsibility", number(150)}});
        // Line item of EOB 100. EOB 101 gets none, so with details on the page must still show
        // CL-2 as a plain row with nothing above it.
        insert("ExplanationOfBenefitsDetails",
               {{"Identifier", "110"},
                {"ExplanationOfBenefitsID", "100"},
                {"ServiceDescription", text("Office visit")},
                {"AmountApproved", number(300)}});
        // Here 100 - 30 - 80 = -10. A reduction may not go below 0, so this EOB counts 80 as a
        // payment and is absent from the reductions; letting the -10 through would lower the total
        // credits from 530 to 520.
        insert("ExplanationOfBenefits",
               {{"Identifier", "101"},
                {"ProviderAccountID", "60"},
                {"ClaimNumber", text("CL-2")},
                {"DateReceived", date(2024, 3, 20)},
                {"TotalBilled", number(100)},
                {"TotalBenefitsApproved", number(80)},
                {"TotalPatientResponsibility", number(30)}});
    }

    // The report is taken by reference because callers go on to ask it for its balance, sums and
    // file name after the run.
    QString runReport(TBalanceSheetReport& report)
    {
        // Must come first: the run writes the page that pageFile() then names.
        report.execute();
        return readPage(report.pageFile());
    }
};

// Builds the expected HTML of one bill, payment or EOB row. The text goes in as given, so callers
// encode it beforehand where needed. An empty date leaves just the four non-breaking spaces of the
// indent, which is how an undated record looks.
QString row(const char* labelClass, const char* valueClass, const QString& date, const QString& text,
            const QString& amount)
{
    const QString l = QString::fromLatin1(labelClass);
    const QString v = QString::fromLatin1(valueClass);
    // One arg() call with all five values fills the placeholders in a single pass, so a percent
    // sign with a digit inside a text would not be replaced again. The label class serves both the
    // date and the text cell.
    return QStringLiteral(
               "<tr>\n<td><p class=\"%1\">&nbsp;&nbsp;&nbsp;&nbsp;%3</p></td>\n<td colspan=\"2\"><p "
               "class=\"%1\">%4</p></td>\n<td><p class=\"%2\">%5</p></td>\n</tr>")
        .arg(l, v, date, text, amount);
}

// Builds the expected HTML of one line item. Its amount sits in the third column and the fourth
// stays blank, which keeps the parts out of the column that adds up to the section total. The date
// column is blank too.
QString detail(const char* labelClass, const char* valueClass, const QString& text, const QString& amount)
{
    const QString l = QString::fromLatin1(labelClass);
    const QString v = QString::fromLatin1(valueClass);
    return QStringLiteral(
               "<tr>\n<td><p class=\"%1\">&nbsp;</p></td>\n<td><p class=\"%1\">%3</p></td>\n<td><p "
               "class=\"%2\">%4</p></td>\n<td><p class=\"%2\">&nbsp;</p></td>\n</tr>")
        .arg(l, v, text, amount);
}

// The caption spans the four columns of a section's table and is inserted without encoding, so it
// must be plain text with no markup characters.
QString heading(const char* cls, const char* text)
{
    return QStringLiteral("<tr><td colspan=\"4\"><p class=\"%1\">%2</p></td></tr>")
        .arg(QString::fromLatin1(cls), QString::fromLatin1(text));
}

// Spans the first three columns so that the amount lands in the fourth, under the amounts of the
// rows it sums up.
QString total(const char* labelClass, const char* valueClass, const char* caption, const char* amount)
{
    return QStringLiteral("<tr><td colspan=\"3\"><p class=\"%1\">%3</p></td>\n<td><p class=\"%2\">%4</p></td>\n</tr>")
        .arg(QString::fromLatin1(labelClass), QString::fromLatin1(valueClass), QString::fromLatin1(caption),
             QString::fromLatin1(amount));
}

// Builds a row of the small two-column tables at the foot of each side. The dollar sign is part of
// the amount passed in, because the balance rows are expected without one while totals and
// subtotals carry it.
QString summary(const char* caption, const char* amount)
{
    return QStringLiteral(
               "<tr><td><p class=\"ffLabelSummary\">%1</p></td>\n<td><p "
               "class=\"ffValueSummary\">%2</p></td>\n</tr>")
        .arg(QString::fromLatin1(caption), QString::fromLatin1(amount));
}

// A block may hold several lines, for example a whole row with its cells. Joining and splitting
// again gives one entry per line, the same form as bodyLines(), so a mismatch can be reported line
// by line.
QStringList lines(const QStringList& blocks)
{
    return blocks.join(QLatin1Char('\n')).split(QLatin1Char('\n'));
}

}  // namespace

// Compares the complete body of the page rather than fragments, so a changed order, a missing row
// or an extra one fails here. Credits are 100 + 380 + 50 = 530 and debits 1300 + 200 = 1500.
TEST_P(BalanceSheetReportTest, PagesWithAndWithoutLineItems)
{
    household();
    // The expected texts pass through the encoder too, so the comparison does not depend on how it
    // writes spaces, hyphens or other characters.
    const QString h = TToolbox::HTMLEncode(QStringLiteral("Lakeside Clinic"));
    const QString officeVisit = TToolbox::HTMLEncode(QStringLiteral("Office visit"));
    const QString copay = TToolbox::HTMLEncode(QStringLiteral("Co-payment"));
    const QString fee = TToolbox::HTMLEncode(QStringLiteral("Encounter Fee"));
    for (bool details : {false, true}) {
        TBalanceSheetReport report;
        report.providerID = 50;
        // The three switches move together here. With them off the page must have the same sums
        // and main rows and just lack the line items.
        report.showBillDetails = report.showEOBDetails = report.showPaymentDetails = details;
        const QString page = runReport(report);
        // Yields an empty string when details are off; removeAll() below takes these out. Detail
        // blocks stand before the row they belong to, since the page lists the parts first and
        // then the record with its full amount.
        auto when = [&](const QString& text) { return details ? text : QString(); };
        QStringList blocks = {
            "<table align=\"center\" width=\"100%\">",
            "<tr><td colspan=\"2\"><p class=\"ffTitle\">Healthcare Provider Balance Sheet</p></td></tr>",
            "<tr><td colspan=\"2\"><p class=\"ffSubtitle\">" + h + "</p></td></tr>",
            "<tr>",
            "<td width=\"50%\"><p class=\"ffHeading\">CREDIT to Patient</p></td>",
            "<td width=\"50%\"><p class=\"ffHeading\">DEBIT from Patient</p></td>",
            "</tr>",
            "<tr>",
            "<td valign=\"top\">",
            "<table width=\"100%\">",
            heading("ffPaymentLabelSummary", "PATIENT PAYMENTS"),
            when(detail("ffPaymentLabelDetail", "ffPaymentValueDetail", copay, "60.00") + "\n" +
                 detail("ffPaymentLabelDetail", "ffPaymentValueDetail", fee, "40.00")),
            row("ffPaymentLabel", "ffPaymentValue", "Mar 10, 2024", copay, "100.00"),
            total("ffPaymentLabelSummary", "ffPaymentValueSummary", "TOTAL PATIENT PAYMENTS", "100.00"),
            heading("ffEOBLabelSummary", "INSURANCE PAYMENTS"),
            when(detail("ffEOBLabelDetail", "ffEOBValueDetail", officeVisit, "300.00")),
            row("ffEOBLabel", "ffEOBValue", "Mar 15, 2024", "CL-1", "300.00"),
            row("ffEOBLabel", "ffEOBValue", "Mar 20, 2024", "CL-2", "80.00"),
            total("ffEOBLabelSummary", "ffEOBValueSummary", "TOTAL INSURANCE PAYMENTS", "380.00"),
            heading("ffEOBLabelSummary", "INSURANCE REDUCTIONS"),
            row("ffEOBLabel", "ffEOBValue", "Mar 15, 2024", "CL-1", "50.00"),
            total("ffEOBLabelSummary", "ffEOBValueSummary", "TOTAL INSURANCE REDUCTIONS", "50.00"),
            "</table>",
            "</td>",
            "<td valign=\"top\">",
            "<table width=\"100%\">",
            heading("ffBillLabelSummary", "MEDICAL BILLS"),
            // No statement date: first on every engine, shown empty.
            row("ffBillLabel", "ffBillValue", "", "INV-2", "200.00"),
            when(detail("ffBillLabelDetail", "ffBillValueDetail", officeVisit, "1,200.00") + "\n" +
                 detail("ffBillLabelDetail", "ffBillValueDetail", "Lab", "100.00")),
            row("ffBillLabel", "ffBillValue", "Mar 1, 2024", "INV-1", "1,300.00"),
            total("ffBillLabelSummary", "ffBillValueSummary", "TOTAL MEDICAL BILLS", "1,500.00"),
            "</table>",
            "</td>",
            "</tr>",
            "<tr>",
            "<td valign=\"bottom\">",
            "<table width=\"100%\">",
            summary("TOTAL CREDITS", "$530.00"),
            "</table>",
            "</td>",
            "<td valign=\"bottom\">",
            "<table width=\"100%\">",
            summary("SUBTOTAL DEBITS", "$1,500.00"),
            summary("DEBIT BALANCE DUE PROVIDER", "970.00"),
            summary("TOTAL DEBITS", "$530.00"),
            "</table>",
            "</td>",
            "</tr>",
            "</table>",
        };
        // Without this, each skipped detail block would leave an empty line in the expected text
        // that the page does not have. Rows with an empty date survive, because their blocks still
        // contain markup.
        blocks.removeAll(QString());
        const QStringList expected = lines(blocks);
        const QStringList body = bodyLines(page);
        EXPECT_EQ(body, expected) << "details " << details << "\n" << diff(body, expected);
        // The balance is credits minus debits, 530 - 1500 = -970, so it is negative when the
        // patient owes. The page shows the same figure without a sign in its DEBIT BALANCE row.
        EXPECT_DOUBLE_EQ(report.balance(), -970.0);
        // Running a report also opens a browser window. Closing it here keeps the second pass from
        // starting with the window of the first.
        closeBrowsers();
    }
}

// Checks the foot of the page over a range of amounts. When the sides differ, the larger one gets
// a subtotal and a balance row, and both end on the smaller sum; when they agree, each side shows
// just its total.
TEST_P(BalanceSheetReportTest, BalanceRowsAndSums)
{
    // One provider's amounts and what the page must say about them. An amount of 0 for bill,
    // payment or billed means that the record is not inserted at all, which differs from a stored
    // zero.
    struct Case {
        const char* name;
        double bill, payment, billed, approved, responsibility;
        QStringList credit;  // the summary rows of each side
        QStringList debit;
        bool reductionListed;
        bool paymentTyped = true;  // false: entered with a breakdown, no type of its own
    };
    // In "debit balance" the credits are 100 + 300 + (500 - 150 - 300) = 450 against 500, so 50 is
    // due. "No reduction below 0" has 100 - 30 - 80 = -10, which counts as 0, leaving 80 against
    // 200. The 0.004 reduction brings the credits to 100.004, equal to the bill, yet is too small
    // to be listed. In "balanced to the cent" 0.1 + 0.2 is not exactly 0.3 in binary, and this
    // tiny difference must not produce a balance row.
    const Case cases[] = {
        {"nothing recorded", 0, 0, 0, 0, 0, {"TOTAL CREDITS $0.00"}, {"TOTAL DEBITS $0.00"}, false},
        {"debit balance",
         500,
         100,
         500,
         300,
         150,
         {"TOTAL CREDITS $450.00"},
         {"SUBTOTAL DEBITS $500.00", "DEBIT BALANCE DUE PROVIDER 50.00", "TOTAL DEBITS $450.00"},
         true},
        {"credit balance",
         100,
         150,
         0,
         0,
         0,
         {"SUBTOTAL CREDITS $150.00", "CREDIT BALANCE DUE PATIENT 50.00", "TOTAL CREDITS $100.00"},
         {"TOTAL DEBITS $100.00"},
         false},
        {"no reduction below 0",
         200,
         0,
         100,
         80,
         30,
         {"TOTAL CREDITS $80.00"},
         {"SUBTOTAL DEBITS $200.00", "DEBIT BALANCE DUE PROVIDER 120.00", "TOTAL DEBITS $80.00"},
         false},
        {"a reduction of 0.004 counts, unlisted",
         100.004,
         0,
         100.004,
         100,
         0,
         {"TOTAL CREDITS $100.00"},
         {"TOTAL DEBITS $100.00"},
         false},
        {"balanced to the cent", 0.3, 0.1, 0.2, 0.2, 0, {"TOTAL CREDITS $0.30"}, {"TOTAL DEBITS $0.30"}, false},
        {"a payment with a breakdown",
         100,
         150,
         0,
         0,
         0,
         {"SUBTOTAL CREDITS $150.00", "CREDIT BALANCE DUE PATIENT 50.00", "TOTAL CREDITS $100.00"},
         {"TOTAL DEBITS $100.00"},
         false,
         false},
    };
    // Amounts as stored, to the fourth decimal.
    auto exact = [](double value) { return QString::number(value, 'f', 4); };
    // Each case gets a provider of its own, from 201 upwards, because the rows of earlier cases
    // stay in the database. The same number serves as identifier in each table, so one string
    // links the provider, its account and its records.
    int provider = 200;
    for (const Case& c : cases) {
        ++provider;
        const QString p = QString::number(provider);
        insert("HealthcareProvider", {{"Identifier", p}, {"Description", text(QString::fromLatin1(c.name))}});
        insert("HealthcareProviderAccount", {{"Identifier", p}, {"HealthcareProviderID", p}});
        if (c.bill > 0)
            insert("MedicalBill", {{"Identifier", p}, {"ProviderAccountID", p}, {"TotalAmount", exact(c.bill)}});
        // The untyped variant below leaves PaymentTypeID NULL. Such a payment must count like a
        // typed one: the last case expects the same 150.00 credit as "credit balance", and a query
        // that required a matching type would lose it.
        if (c.payment > 0 && c.paymentTyped)
            insert("Payment",
                   {{"Identifier", p}, {"ProviderAccountID", p}, {"PaymentTypeID", "7"}, {"Amount", exact(c.payment)}});
        else if (c.payment > 0)
            insert("Payment", {{"Identifier", p}, {"ProviderAccountID", p}, {"Amount", exact(c.payment)}});
        // The claim number and the date are left out, so these EOBs also show that rows with
        // neither are listed and summed.
        if (c.billed > 0)
            insert("ExplanationOfBenefits",
                   {{"Identifier", p},
                    {"ProviderAccountID", p},
                    {"TotalBilled", exact(c.billed)},
                    {"TotalBenefitsApproved", exact(c.approved)},
                    {"TotalPatientResponsibility", exact(c.responsibility)}});
        // A fresh report for each case, so that no sums or rows can carry over from the one
        // before.
        TBalanceSheetReport report;
        report.providerID = provider;
        const QString page = runReport(report);
        // The summary rows as "CAPTION amount".
        QStringList summaries;
        // Captures the caption and the amount of a summary row across the line break between its
        // two cells. The amount runs up to the next tag, so the dollar sign is captured where
        // there is one.
        static const QRegularExpression rule(QStringLiteral(
            "<p class=\"ffLabelSummary\">([A-Z ]+)</p></td>\\s*<td><p class=\"ffValueSummary\">([^<]*)<"));
        for (const QRegularExpressionMatch& m : rule.globalMatch(page))
            summaries << m.captured(1) + QLatin1Char(' ') + m.captured(2);
        // The credit side stands before the debit side on the page, so matches in page order equal
        // the two lists put end to end. A balance row on the wrong side fails as surely as a wrong
        // amount.
        EXPECT_EQ(summaries, c.credit + c.debit) << c.name << ": " << summaries.join(" | ").toStdString();
        // The listed EOB rows: its payment, and its reduction when above half a cent.
        EXPECT_EQ(page.count(QStringLiteral("<p class=\"ffEOBLabel\">&nbsp;")),
                  (c.billed > 0 ? 1 : 0) + (c.reductionListed ? 1 : 0))
            << c.name;
        // The section for patient payments is left out altogether when there are none, instead of
        // being shown with a total of 0.00.
        EXPECT_EQ(page.contains(QStringLiteral("PATIENT PAYMENTS</p>")), c.payment > 0) << c.name;
        closeBrowsers();
    }
}

// Puts markup into each kind of stored text the page shows, and into a typeface name that ends up
// in its style sheet. Each must come out as visible text, encoded exactly once.
TEST_P(BalanceSheetReportTest, HostileTextsAreEncodedOnceAndTheFileIsItsOwn)
{
    // Holds angle brackets, an ampersand and quotes, the characters that need encoding in HTML.
    const QString evil = QStringLiteral("<script>x()</script> & \"Sons\"");
    insert("HealthcareProvider", {{"Identifier", "50"}, {"Description", text(evil)}});
    insert("HealthcareProviderAccount", {{"Identifier", "60"}, {"HealthcareProviderID", "50"}});
    insert("MedicalBill",
           {{"Identifier", "70"},
            {"ProviderAccountID", "60"},
            {"InvoiceNumber", text("<b>1</b>")},
            {"TotalAmount", number(10)}});
    // Would close the cell and the row and open a new one if written raw. It reaches the page just
    // because showBillDetails is switched on below.
    insert("MedicalBillDetails",
           {{"Identifier", "1"},
            {"MedicalBillID", "70"},
            {"ServiceDescription", text("</td></tr><tr>")},
            {"Cost", number(10)}});
    // Its reduction is 10 - 1 - 5 = 4, so the claim number is written in two sections and both
    // places have to encode it.
    insert("ExplanationOfBenefits",
           {{"Identifier", "100"},
            {"ProviderAccountID", "60"},
            {"ClaimNumber", text("A&B")},
            {"TotalBilled", number(10)},
            {"TotalBenefitsApproved", number(5)},
            {"TotalPatientResponsibility", number(1)}});
    set("ReportTitlesTypeface.Name", QStringLiteral("Evil\"; } </style><script>y()</script>"));

    TBalanceSheetReport report;
    report.providerID = 50;
    report.showBillDetails = true;
    const QString page = runReport(report);
    // The page breaks the line between its own rows, so the run of closing and opening tags
    // without a break can come just from the stored text. The same goes for a style end tag
    // directly followed by another tag.
    for (const char* raw : {"<script>", "<b>1", "</td></tr><tr>", "A&B", "</style><"})
        EXPECT_FALSE(page.contains(QString::fromUtf8(raw))) << raw;
    // Encoding an already encoded text turns the ampersand of an entity into one more entity,
    // which a browser would show as literal code. These two patterns are the traces of that.
    EXPECT_FALSE(page.contains(QStringLiteral("&amp;lt;"))) << "encoded twice";
    EXPECT_FALSE(page.contains(QStringLiteral("&amp;amp;"))) << "encoded twice";
    EXPECT_TRUE(page.contains(QStringLiteral("<p class=\"ffSubtitle\">") + html(evil) + QStringLiteral("</p>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<p class=\"ffEOBLabel\">A&amp;B</p>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<p class=\"ffBillLabel\">&lt;b&gt;1&lt;/b&gt;</p>")));
    // One closing tag means that the typeface name did not end the style block early. The equal
    // table counts that follow show that no stored text broke the nesting.
    EXPECT_EQ(page.count(QStringLiteral("</style>")), 1);
    EXPECT_EQ(page.count(QStringLiteral("<table")), page.count(QStringLiteral("</table>")));

    // A file of its own, never the visit detail's, private to the user; a second run
    // writes another.
    const QFileInfo file(report.pageFile());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^HealthcareProviderBalanceSheet_[0-9A-F]{4}\\.html$"))
                    .match(file.fileName())
                    .hasMatch())
        << file.fileName().toStdString();
    // The page holds medical and billing data, so neither the group nor other users may have read
    // or write access. The mask leaves the owner's own bits out of the check.
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    TBalanceSheetReport again;
    again.providerID = 50;
    again.execute();
    EXPECT_NE(again.pageFile(), report.pageFile());
    // The first page must be unchanged after the second run, since a browser window may still be
    // showing it.
    EXPECT_EQ(readPage(report.pageFile()), page);
}

// Missing amounts are NULL in the database and must count as 0 without spoiling the sums around
// them. For EOB 103 nothing is approved, so its reduction is 100 - 20 - 0 = 80; against the bill
// of 100 this leaves 20 due.
TEST_P(BalanceSheetReportTest, AmountsNotRecordedCountAsNothing)
{
    // A bill, its line, a payment and an EOB without amounts next to a bill of 100 and an
    // EOB that states only its billed amount and the patient's part.
    insert("HealthcareProvider", {{"Identifier", "52"}, {"Description", text("Blank Amounts")}});
    insert("HealthcareProviderAccount", {{"Identifier", "62"}, {"HealthcareProviderID", "52"}});
    insert("MedicalBill", {{"Identifier", "73"}, {"ProviderAccountID", "62"}, {"InvoiceNumber", text("NONE")}});
    insert("MedicalBill",
           {{"Identifier", "74"},
            {"ProviderAccountID", "62"},
            {"InvoiceNumber", text("FULL")},
            {"TotalAmount", number(100)}});
    insert("MedicalBillDetails",
           {{"Identifier", "3"}, {"MedicalBillID", "73"}, {"ServiceDescription", text("Unpriced")}});
    insert("Payment", {{"Identifier", "82"}, {"ProviderAccountID", "62"}, {"PaymentTypeID", "1"}});
    insert("ExplanationOfBenefits", {{"Identifier", "102"}, {"ProviderAccountID", "62"}, {"ClaimNumber", text("E-0")}});
    insert("ExplanationOfBenefits",
           {{"Identifier", "103"},
            {"ProviderAccountID", "62"},
            {"ClaimNumber", text("E-1")},
            {"TotalBilled", number(100)},
            {"TotalPatientResponsibility", number(20)}});
    TBalanceSheetReport report;
    report.providerID = 52;
    report.showBillDetails = true;
    // Joined back into one text because the expected parts span several lines and are searched for
    // as a whole.
    const QString body = bodyLines(runReport(report)).join(QLatin1Char('\n'));
    const QString expected[] = {
        total("ffPaymentLabelSummary", "ffPaymentValueSummary", "TOTAL PATIENT PAYMENTS", "0.00"),
        total("ffEOBLabelSummary", "ffEOBValueSummary", "TOTAL INSURANCE PAYMENTS", "0.00"),
        total("ffEOBLabelSummary", "ffEOBValueSummary", "TOTAL INSURANCE REDUCTIONS", "80.00"),
        total("ffBillLabelSummary", "ffBillValueSummary", "TOTAL MEDICAL BILLS", "100.00"),
        // The rows without amounts are listed at 0.00.
        row("ffPaymentLabel", "ffPaymentValue", "", TToolbox::HTMLEncode(QStringLiteral("Co-payment")), "0.00"),
        row("ffEOBLabel", "ffEOBValue", "", "E-0", "0.00"),
        detail("ffBillLabelDetail", "ffBillValueDetail", "Unpriced", "0.00"),
        row("ffBillLabel", "ffBillValue", "", "NONE", "0.00"),
        summary("TOTAL CREDITS", "$80.00"),
        summary("DEBIT BALANCE DUE PROVIDER", "20.00"),
        summary("TOTAL DEBITS", "$80.00"),
    };
    for (const QString& part : expected)
        EXPECT_TRUE(body.contains(part)) << part.toStdString() << "\n" << body.toStdString();
    // Two insurance payment rows and the one reduction of the EOB that states its amounts.
    EXPECT_EQ(body.count(QStringLiteral("<td colspan=\"2\"><p class=\"ffEOBLabel\">")), 3);
    EXPECT_DOUBLE_EQ(report.credits(), 80.0);
    EXPECT_DOUBLE_EQ(report.debits(), 100.0);
}

// The provider row is required, so a missing one raises an error instead of giving an empty page.
// It must be noticed before the file is created, hence the look into the folder.
TEST_P(BalanceSheetReportTest, AProviderThatIsGoneWritesNoPage)
{
    TBalanceSheetReport report;
    report.providerID = 4711;
    EXPECT_THROW(report.execute(), ELiteQueryError);  // no row where one is required
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// Needs no database, so it is a plain test that runs once and not per engine. The positions
// matter: six general rules come first, then six each for payments, EOBs and bills, starting at 6,
// 12 and 18.
TEST(BalanceSheetStyles, RulesInTheirOrderAsValidCss)
{
    THTMLStyleSheet sheet;
    TBalanceSheetReport::buildStyleSheet(sheet, QStringLiteral("Georgia"), QStringLiteral("Verdana"));
    ASSERT_EQ(sheet.getCount(), 24);
    // Rules end in a carriage return and line feed; skipping empty parts drops the piece after the
    // last one, which would otherwise count as a 25th rule.
    const QStringList rules = sheet.asString().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Has to stop the test on a mismatch, because the checks below read rules by fixed position up
    // to 23.
    ASSERT_EQ(rules.size(), 24);
    const char* const selectors[24] = {"p.ffTitle",
                                       "p.ffSubtitle",
                                       "p.ffHeading",
                                       "p.ffSubHeading",
                                       "p.ffLabelSummary",
                                       "p.ffValueSummary",
                                       "p.ffPaymentLabel",
                                       "p.ffPaymentValue",
                                       "p.ffPaymentLabelDetail",
                                       "p.ffPaymentValueDetail",
                                       "p.ffPaymentLabelSummary",
                                       "p.ffPaymentValueSummary",
                                       "p.ffEOBLabel",
                                       "p.ffEOBValue",
                                       "p.ffEOBLabelDetail",
                                       "p.ffEOBValueDetail",
                                       "p.ffEOBLabelSummary",
                                       "p.ffEOBValueSummary",
                                       "p.ffBillLabel",
                                       "p.ffBillValue",
                                       "p.ffBillLabelDetail",
                                       "p.ffBillValueDetail",
                                       "p.ffBillLabelSummary",
                                       "p.ffBillValueSummary"};
    // The brace is part of the comparison, as p.ffPaymentLabel is also the beginning of
    // p.ffPaymentLabelDetail and would match the wrong rule without it.
    for (int i = 0; i < 24; ++i)
        EXPECT_TRUE(
            rules.at(i).startsWith(QStringLiteral("  ") + QString::fromLatin1(selectors[i]) + QStringLiteral(" { ")))
            << rules.at(i).toStdString();
    // Payments in red tones, EOBs purple, bills blue; the heading navy on its background.
    EXPECT_TRUE(rules.at(2).contains(QStringLiteral("color: rgb( 0, 0, 128 ); background-color: rgb( 255, 192, 255 )")))
        << rules.at(2).toStdString();
    EXPECT_TRUE(rules.at(6).contains(QStringLiteral("background-color: rgb( 255, 128, 128 )")));
    EXPECT_TRUE(rules.at(7).contains(QStringLiteral("background-color: rgb( 255, 192, 192 )")));
    EXPECT_TRUE(rules.at(7).contains(QStringLiteral("text-align: right")));
    EXPECT_TRUE(rules.at(12).contains(QStringLiteral("background-color: rgb( 255, 128, 255 )")));
    EXPECT_TRUE(rules.at(18).contains(QStringLiteral("background-color: rgb( 128, 128, 255 )")));
    EXPECT_TRUE(
        rules.at(23).contains(QStringLiteral("font-size: 12pt; color: rgb( 0, 0, 0 ); background-color: rgb( "
                                             "192, 192, 255 ); font-weight: bold; text-align: right;")))
        << rules.at(23).toStdString();
    // The first font name goes to the titles with a serif fallback, the second to the other texts
    // with a sans-serif one. Both are quoted, so names with spaces remain one value.
    EXPECT_TRUE(rules.at(0).contains(QStringLiteral("font-family: \"Georgia\", serif; ")));
    EXPECT_TRUE(rules.at(4).contains(QStringLiteral("font-family: \"Verdana\", sans-serif; ")));
    for (const QString& rule : rules) {
        // One opening brace per rule and a closed last declaration show that no rule runs into the
        // next.
        EXPECT_EQ(rule.count(QLatin1Char('{')), 1);
        EXPECT_TRUE(rule.endsWith(QStringLiteral("; }"))) << rule.toStdString();
    }

    // Amounts with the separators of the money fields.
    TSystemLocale::setOverride(TSystemLocale{});
    EXPECT_EQ(TBalanceSheetReport::amountText(1234.5), QStringLiteral("1,234.50"));
    // A value that rounds to zero must lose its minus sign, or the page would show -0.00.
    EXPECT_EQ(TBalanceSheetReport::amountText(-0.001), QStringLiteral("0.00"));
    // The sign stands before the currency mark, not between it and the digits. The German check
    // below expects the same order with its own separators.
    EXPECT_EQ(TBalanceSheetReport::dollarText(-12), QStringLiteral("-$12.00"));
    TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QStringLiteral("de_DE"))));
    EXPECT_EQ(TBalanceSheetReport::amountText(1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(TBalanceSheetReport::dollarText(-1234.5), QStringLiteral("-$1.234,50"));
    // The override outlives this test, so it is taken back here; otherwise later tests in the same
    // process would format amounts the German way. The checks above do not abort on failure, so
    // this line is still reached.
    TSystemLocale::setOverride(std::nullopt);
    // The order of arguments is billed, patient's part, approved: 500 - 150 - 300 = 50. The next
    // line gives 100 - 30 - 80 = -10, which is raised to 0.
    EXPECT_DOUBLE_EQ(TBalanceSheetReport::reduction(500, 150, 300), 50.0);
    EXPECT_DOUBLE_EQ(TBalanceSheetReport::reduction(100, 30, 80), 0.0);
}

// Asks twice with two separate report objects. The first answer is confirmed and must preset the
// second dialog, which shows that the answers are kept outside the report object.
TEST_P(BalanceSheetReportTest, DialogOffersOKOnlyWithAProvider)
{
    household();
    // The script below runs once per shown dialog; this flag tells the first showing from the
    // second.
    bool first = true;
    ScriptedModalRunner runner([&](QDialog& shown) {
        auto& dialog = static_cast<TfrmAskBalanceSheetReport&>(shown);
        if (first) {
            first = false;
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Balance Sheet Report"));
            EXPECT_EQ(dialog.listProviders->count(), 2);
            EXPECT_EQ(dialog.listProviders->currentIndex(), -1);
            EXPECT_FALSE(dialog.cmdOK->isEnabled());
            saveScreen(&dialog, QStringLiteral("AskBalanceSheetReport"));
            // A click on the disabled button must do nothing, so the dialog has to be still open
            // afterwards.
            QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
            EXPECT_TRUE(dialog.isVisible());
            dialog.listProviders->setCurrentIndex(0);  // "Lakeside Clinic" before "Other Lab"
            EXPECT_TRUE(dialog.cmdOK->isEnabled());
            QTest::mouseClick(dialog.chkShowEOBDetails, Qt::LeftButton);
            saveScreen(&dialog, QStringLiteral("AskBalanceSheetReport_Chosen"));
            QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
            // Both exits convert to int because the return type of the lambda is deduced and must
            // be the same for each.
            return int(mrOk);
        }
        // The answers of the last OK come back.
        EXPECT_EQ(dialog.listProviders->getCurrentItemData(), 50);
        EXPECT_TRUE(dialog.chkShowEOBDetails->isChecked());
        EXPECT_TRUE(dialog.cmdOK->isEnabled());
        return int(mrCancel);
    });
    TBalanceSheetReport report;
    ASSERT_TRUE(report.ask());
    EXPECT_EQ(report.providerID, 50);
    EXPECT_TRUE(report.showEOBDetails);
    EXPECT_FALSE(report.showBillDetails);
    EXPECT_FALSE(report.showPaymentDetails);
    // A new object, so that a preset provider cannot come from the fields of the first report.
    TBalanceSheetReport again;
    EXPECT_FALSE(again.ask());
    // Confirms that both calls really showed a dialog; if one had not, the checks inside the
    // script would have been skipped silently.
    EXPECT_EQ(runner.runs(), 2);
}

// Alt and the first letter of a provider picks nothing: the letters of this dialog are
// access keys ("&Provider:" alone is owned), never a search in its drop-down.
TEST_P(BalanceSheetReportTest, AnAltLetterNobodyOwnsPicksNoProvider)
{
    household();
    ScriptedModalRunner runner([&](QDialog& shown) {
        auto& dialog = static_cast<TfrmAskBalanceSheetReport&>(shown);
        // Both starting points are needed. With nothing chosen, L could wrongly jump to "Lakeside
        // Clinic"; with that one chosen, such a jump would go unnoticed, but O could still move to
        // "Other Lab". S begins neither name.
        for (const int chosen : {-1, 0}) {
            dialog.listProviders->setCurrentIndex(chosen);
            for (const Qt::Key letter : {Qt::Key_O, Qt::Key_L, Qt::Key_S}) {
                QTest::keyClick(dialog.listProviders, letter, Qt::AltModifier);
                EXPECT_EQ(dialog.listProviders->currentIndex(), chosen) << "Alt+" << char(letter);
            }
        }
        EXPECT_EQ(dialog.listProviders->count(), 2);
        return int(mrCancel);
    });
    TBalanceSheetReport report;
    EXPECT_FALSE(report.ask());
    // The checks sit inside the script, so this makes sure that it ran.
    EXPECT_EQ(runner.runs(), 1);
}

TEST_P(BalanceSheetReportTest, PageInTheBrowserWindow)
{
    household();
    TBalanceSheetReport report;
    report.providerID = 50;
    report.showBillDetails = report.showEOBDetails = report.showPaymentDetails = true;
    report.execute();
    TfrmBrowser* shown = shownBrowser();
    // Stops here when no window was opened, since the lines below use the pointer.
    ASSERT_NE(shown, nullptr);
    // A fixed size keeps the saved pictures comparable from run to run. Pending events are then
    // handled so that the resized window can be laid out and painted before it is captured.
    shown->resize(1000, 700);
    shown->show();
    QCoreApplication::processEvents();
    saveScreen(shown, QStringLiteral("BalanceSheetPage"));
}

// Parameterized tests run just for the values they are instantiated with, so this line is what
// makes the TEST_P cases above run on the engines.
QUILLORY_INSTANTIATE_OUTPUT_ENGINES(BalanceSheetReportTest);

}  // namespace balance_sheet_report_test
