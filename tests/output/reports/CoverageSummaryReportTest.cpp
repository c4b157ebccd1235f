// The insurance coverage summary on a small fixed household of every engine: the page
// as designed, the choices of policies and periods, hostile stored texts, the dialog.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpression>

#include "output/reports/CoverageSummaryReport.h"
#include "support/BrowserPages.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/web/Browser.h"
#include "ui/web/HTTP.h"
#include "ui/web/Printer.h"

#include "output/reports/CoverageBalanceFixture.h"

namespace coverage_summary_report_test {

using namespace quillory::test;

namespace {

// Most tests here follow one path: household() or a few rows of their own, then runReport(), which
// returns the whole page as text. The page is then compared line by line through bodyLines(), or
// only by its record links through links(), which is enough to see which rows were picked and in
// what order.
class CoverageSummaryReportTest : public CoverageBalanceFixture {
protected:
    // Ann Lee; policies 10 (current, three periods), 11 (past, one current period) and
    // 12 (current, no period); the current period 20 of policy 10 has two categories,
    // the first with a contact that has only a telephone.
    void household()
    {
        // The person comes first because the policies refer to identifier 2; a policy whose person
        // cannot be found does not reach the page.
        insert("Person", {{"Identifier", "2"}, {"FirstName", text("Ann")}, {"LastName", text("Lee")}});
        // Policy 10 fills every address field, so the address rows can be checked in full. Its
        // AnnualLimit is NULL on purpose: the page leaves that cell empty, while an amount of zero
        // is written as " - 0 - ".
        insert("Policy",
               {{"Identifier", "10"},
                {"Description", text("Acme Gold")},
                {"PrimaryInsuredID", "2"},
                {"TypeID", "1"},
                {"Carrier", text("Acme Health")},
                {"GroupNumber", text("G-1")},
                {"IDNumber", text("ID-9")},
                {"Address1", text("1 Plaza")},
                {"Address2", text("Suite 5")},
                {"City", text("Hartford")},
                {"State", text("CT")},
                {"PostalCode", text("06101")},
                {"EMailAddress", text("help@acme.test")},
                {"Telephone", text("800-555-0100")},
                {"IsCurrent", yes(true)},
                {"LifetimeLimit", number(1000000)},
                {"AnnualLimit", null()}});
        // The policy is past but its period 23 is current. It shows that the two choices are
        // independent: "all policies" with "current periods" has to list both.
        insert("Policy",
               {{"Identifier", "11"},
                {"Description", text("Old Plan")},
                {"PrimaryInsuredID", "2"},
                {"TypeID", "2"},
                {"IsCurrent", yes(false)}});
        // A current policy with no period at all: its table has to be closed without the rows that
        // a period would add.
        insert("Policy",
               {{"Identifier", "12"},
                {"Description", text("Dental Plus")},
                {"PrimaryInsuredID", "2"},
                {"TypeID", "2"},
                {"IsCurrent", yes(true)}});
        // A policy without its primary insured is left out.
        insert("Policy",
               {{"Identifier", "13"},
                {"Description", text("Orphan")},
                {"PrimaryInsuredID", "99"},
                {"TypeID", "1"},
                {"IsCurrent", yes(true)}});
        // Every default amount is filled and differs from the others, so a value that landed under
        // the wrong label would show.
        insert("BenefitsPeriod",
               {{"Identifier", "20"},
                {"PolicyID", "10"},
                {"StartDate", date(2024, 1, 1)},
                {"EndDate", date(2024, 12, 31)},
                {"IsCurrent", yes(true)},
                {"DefaultDeductible", number(500)},
                {"DefaultCopayRate", number(20)},
                {"DefaultCopayLimit", number(2000)},
                {"DefaultMaxOutOfPocket", number(5000)},
                {"DefaultEncounterFee", number(25)},
                {"DefaultCarryoverPeriod", "3"},
                {"AnnualLimit", number(50000)}});
        // A past period with one category, 32. Both appear only when all periods are asked for.
        insert("BenefitsPeriod",
               {{"Identifier", "21"}, {"PolicyID", "10"}, {"StartDate", date(2023, 1, 1)}, {"IsCurrent", yes(false)}});
        // No start date: the last of the descending order on every engine.
        insert("BenefitsPeriod", {{"Identifier", "22"}, {"PolicyID", "10"}, {"IsCurrent", yes(false)}});
        insert("BenefitsPeriod",
               {{"Identifier", "23"}, {"PolicyID", "11"}, {"StartDate", date(2022, 1, 1)}, {"IsCurrent", yes(true)}});
        // With the other columns unset, the category cell gets a single contact line, "Telephone:
        // 800-555-0199".
        insert("BenefitContact", {{"Identifier", "40"}, {"Telephone", text("800-555-0199")}});
        // Mixes the cases of a category cell: a fee of zero gives " - 0 - ", the rate 20 gives
        // "20%", the carryover 3 gives "3 mos.", and the limit of 12 visits stays a bare number.
        // SeparateLifetimeLimit is left out and gives an empty cell.
        insert("BenefitsPeriodDetails",
               {{"Identifier", "30"},
                {"BenefitsPeriodID", "20"},
                {"BenefitClassID", "1"},
                {"NetworkClassID", "1"},
                {"Deductible", number(250)},
                {"CopayRate", "20"},
                {"CopayLimit", number(1000)},
                {"MaxOutOfPocket", number(3000)},
                {"EncounterFee", number(0)},
                {"SeparateDeductible", yes(true)},
                {"CarryoverDeductiblePeriod", "3"},
                {"SeparateAnnualLimit", number(10000)},
                {"AnnualVisitLimit", "12"},
                {"BenefitContactID", "40"}});
        // Only the deductible is set, and to zero, so one row holds " - 0 - " next to empty cells.
        // It has no contact, so its first cell holds just the link.
        insert("BenefitsPeriodDetails",
               {{"Identifier", "31"},
                {"BenefitsPeriodID", "20"},
                {"BenefitClassID", "2"},
                {"NetworkClassID", "2"},
                {"Deductible", number(0)}});
        // Belongs to the past period 21, so it must not turn up among the categories of period 20.
        insert("BenefitsPeriodDetails",
               {{"Identifier", "32"}, {"BenefitsPeriodID", "21"}, {"BenefitClassID", "1"}, {"NetworkClassID", "1"}});
    }

    QString runReport(TInsuranceCoverageSummaryReport& report)
    {
        // execute() also shows the page in a browser window; a test that runs several reports
        // closes it with closeBrowsers(). An unreadable page file comes back as an empty text.
        report.execute();
        return readPage(report.pageFile());
    }

    // The record links of a page, in order.
    static QStringList links(const QString& page)
    {
        QStringList found;
        // The group starts after "data:", so a link reads "Policy/10". Mail links have no such
        // prefix and are passed over.
        static const QRegularExpression link(QStringLiteral("href=\"data:([A-Za-z]+/[0-9]+)\""));
        for (const QRegularExpressionMatch& m : link.globalMatch(page))
            found << m.captured(1);
        return found;
    }
};

// A cell as the page writes it: row shading, value column, font size.
QString cell(bool shaded, bool value, int size, const QString& content)
{
    // The colour settings keep red in the lowest byte, while HTML writes it first: $FFFFC0 becomes
    // #C0FFFF. A shaded value cell gets the combined colour 0xF0F0B1, written #B1F0F0. A plain
    // label cell has no colour attribute at all.
    QString td = shaded && value ? QStringLiteral("<td bgcolor=\"#B1F0F0\">")
        : shaded                 ? QStringLiteral("<td bgcolor=\"#F0F0F0\">")
        : value                  ? QStringLiteral("<td bgcolor=\"#C0FFFF\">")
                                 : QStringLiteral("<td>");
    // The size is filled in before the content is appended, so a percent sign in a content such as
    // "20%" is never taken for a place marker. The content goes in as it is and must already be
    // encoded.
    td += QStringLiteral("<font face=\"Verdana\" size=\"%1\">").arg(size);
    return value ? td + QStringLiteral("<b>") + content + QStringLiteral("</b></font></td>")
                 : td + content + QStringLiteral("</font></td>");
}

// One row of two label and value pairs, in size 3. The caller passes the shading, which alternates
// down the table and goes on into the period's rows: a policy has six rows, so its period starts
// unshaded again.
QString facts(bool shaded, const QString& l1, const QString& v1, const QString& l2, const QString& v2)
{
    return QStringLiteral("<tr>") + cell(shaded, false, 3, l1) + cell(shaded, true, 3, v1) +
        cell(shaded, false, 3, l2) + cell(shaded, true, 3, v2) + QStringLiteral("</tr>");
}

// One row of the category table, in size 2. Cells at odd positions take the value colour and bold
// type, so Deductible at index 1 is tinted and Copay Rate at index 2 is not. The heading row uses
// the same pattern and is shaded, so the first category is not.
QString categoryRow(bool shaded, const QStringList& cells)
{
    QString row = QStringLiteral("<tr>");
    for (int i = 0; i < cells.size(); ++i)
        row += cell(shaded, i % 2 == 1, 2, cells.at(i));
    return row + QStringLiteral("</tr>");
}

// The encoder also writes a space as a character reference, so a stored text with spaces, such as
// "Ann Lee", must pass through here. Spaces that the report puts between fields stay plain, as in
// "Hartford, CT 06101".
QString enc(const char* text)
{
    return TToolbox::HTMLEncode(QString::fromUtf8(text));
}

}  // namespace

// Compares the whole body in order, so it pins the markup, the row shading, the number formats and
// the place where each table opens and closes. A change of the page's design has to be repeated in
// the expected lines.
TEST_P(CoverageSummaryReportTest, DefaultChoicesWriteTheDesignedPage)
{
    household();
    TInsuranceCoverageSummaryReport report;  // active policies, current periods
    const QString page = runReport(report);

    // Stands before each policy table and each category table, but not before a period, whose rows
    // continue the table of its policy.
    const QString spacer = QStringLiteral("<table><tr><td>&nbsp;</td></tr></table>");
    // Room inside the cells (not between them): neighbouring texts never run together.
    const QString open = QStringLiteral("<table border=\"0\" cellpadding=\"3\" cellspacing=\"0\">");
    // Empty fields keep the joining characters of the report: policy 12 has no address, so its
    // street cell is the single space between two empty parts, and its city cell is a comma and
    // two spaces, from ", " after the city and " " before the postal code. Past policy 11 and
    // orphan 13 must not appear.
    const QStringList expected = {
        QStringLiteral("<table align=\"center\"><tr><td><font face=\"Arial\" size=\"5\"><b>Insurance Coverage "
                       "Summary</b></font></td></tr></table>"),
        // Policy 10.
        spacer,
        open,
        QStringLiteral("<tr><td align=\"center\" colspan=\"4\"><a title=\"View or Edit this Policy\" "
                       "href=\"data:Policy/10\"><font face=\"Arial\" size=\"4\">") +
            enc("Acme Gold") + QStringLiteral("</font></a></td></tr>"),
        facts(false, "Carrier:", enc("Acme Health"), "Current?", "Yes"),
        facts(true, "Primary Insured:", enc("Ann Lee"), "Policy Type:", enc("Medical Insurance")),
        facts(false, "Group Number:", "G-1", "Identification Number:", "ID-9"),
        facts(true, "Mailing Address:", enc("1 Plaza") + " " + enc("Suite 5"), "EMail Address:", "help@acme.test"),
        facts(false, "&nbsp;", "Hartford, CT 06101", "Telephone Nr.:", "800-555-0100"),
        facts(true, "Lifetime Limit:", " 1,000,000.00 ", "Annual Limit:", ""),
        // Its current period continues the policy's table.
        facts(false, "Start Date:",
              "<a title=\"View or Edit this Benefits Period\" href=\"data:BenefitsPeriod/20\">Jan 1, 2024</a>",
              "End Date:", "Dec 31, 2024"),
        facts(true, "Current?", "Yes", "Plan Deductible:", " 500.00 "),
        facts(false, "Copayment Rate:", "20%", "Copayment Limit:", " 2,000.00 "),
        facts(true, "Max. Out of Pocket:", " 5,000.00 ", "Encounter Fee:", " 25.00 "),
        facts(false, "Decuctible Carryover (mos.):", "3", "Annual Benefit Limit:", " 50,000.00 "),
        QStringLiteral("</table>"),
        // Its categories.
        spacer,
        open,
        categoryRow(true,
                    {"Benefit Class", "Deductible", "Copay Rate", "Copay Limit", "Max Out of Pkt", "Encounter Fee",
                     "Limited # of Visits?", "Sep Deductible?", "Sep Copayment?", "Sep Max out of Pkt?",
                     "Carryover Deductible", "Sep Lifetime Limit", "Sep Annual Limit"}),
        categoryRow(false,
                    {"<table cellpadding=\"0\" cellspacing=\"0\"><tr><td><a title=\"View or Edit this "
                     "Benefits Period Detail\" href=\"data:BenefitPeriodDetails/30\">" +
                         enc("General Medical Care") + "/" + enc("In Network") +
                         "</a></td></tr><tr><td>Telephone: 800-555-0199</td></tr></table>",
                     " 250.00 ", "20%", " 1,000.00 ", " 3,000.00 ", " - 0 - ", "12", "Yes", "No", "No", "3 mos.", "",
                     " 10,000.00 "}),
        categoryRow(true,
                    {"<table cellpadding=\"0\" cellspacing=\"0\"><tr><td><a title=\"View or Edit this "
                     "Benefits Period Detail\" href=\"data:BenefitPeriodDetails/31\">" +
                         enc("Preventive Care") + "/" + enc("Out of Network") + "</a></td></tr></table>",
                     " - 0 - ", "", "", "", "", "", "No", "No", "No", "", "", ""}),
        QStringLiteral("</table>"),
        // Policy 12: no period, its table is closed.
        spacer,
        open,
        QStringLiteral("<tr><td align=\"center\" colspan=\"4\"><a title=\"View or Edit this Policy\" "
                       "href=\"data:Policy/12\"><font face=\"Arial\" size=\"4\">") +
            enc("Dental Plus") + QStringLiteral("</font></a></td></tr>"),
        facts(false, "Carrier:", "", "Current?", "Yes"),
        facts(true, "Primary Insured:", enc("Ann Lee"), "Policy Type:", enc("Dental Insurance")),
        facts(false, "Group Number:", "", "Identification Number:", ""),
        facts(true, "Mailing Address:", " ", "EMail Address:", ""),
        facts(false, "&nbsp;", ",  ", "Telephone Nr.:", ""),
        facts(true, "Lifetime Limit:", "", "Annual Limit:", ""),
        QStringLiteral("</table>"),
    };
    // The head of the page is cut off here; its title is checked separately below.
    const QStringList body = bodyLines(page);
    EXPECT_EQ(body, expected) << diff(body, expected);

    // The page's file: its own name, private to the user.
    const QFileInfo file(report.pageFile());
    // The name ends in four hexadecimal digits that vary, so only its pattern can be compared.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^InsuranceCoverageSummary_[0-9A-F]{4}\\.html$"))
                    .match(file.fileName())
                    .hasMatch())
        << file.fileName().toStdString();
    // The mask keeps the read and write bits of group and others; none of them may be set.
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_TRUE(page.contains(QStringLiteral("<title>") + html(QStringLiteral("Insurance Coverage Summary")) +
                              QStringLiteral("</title>")));
}

// Runs the same household through each combination of choices and compares only the record links.
// They show at once which policies, periods and categories were taken and in which order.
TEST_P(CoverageSummaryReportTest, ChoicesOfPoliciesAndPeriodsPickTheRowsInOneOrder)
{
    household();
    struct Case {
        const char* name;
        // Goes into policyChoice: 1 takes the active policies, 2 all of them, 3 those named in
        // ids.
        int choice;
        bool allPeriods;
        // Read for choice 3 only; the other cases leave it empty.
        QList<int> ids;
        QStringList links;
    };
    // A period is followed at once by its own categories, before the next period begins.
    const QStringList policy10 = {"Policy/10", "BenefitsPeriod/20", "BenefitPeriodDetails/30",
                                  "BenefitPeriodDetails/31"};
    // Periods run from the latest start date down: 20 (2024), 21 (2023), then 22 without a date.
    // Policies come as 10, 11, 12, which is not the order of their descriptions, as "Dental Plus"
    // would then precede "Old Plan". Ticking 12 before 11 does not change this. Policy 13 is
    // absent even from "all policies", because its insured person does not exist.
    const Case cases[] = {
        {"active, current", 1, false, {}, policy10 + QStringList{"Policy/12"}},
        {"active, all periods",
         1,
         true,
         {},
         policy10 + QStringList{"BenefitsPeriod/21", "BenefitPeriodDetails/32", "BenefitsPeriod/22", "Policy/12"}},
        {"all policies", 2, false, {}, policy10 + QStringList{"Policy/11", "BenefitsPeriod/23", "Policy/12"}},
        {"ticked, list order", 3, false, {12, 11}, {"Policy/11", "BenefitsPeriod/23", "Policy/12"}},
        {"one ticked", 3, false, {11}, {"Policy/11", "BenefitsPeriod/23"}},
        {"none ticked", 3, false, {}, {}},
    };
    for (const Case& c : cases) {
        // A new report for each case, so no choice is carried over from the case before.
        TInsuranceCoverageSummaryReport report;
        report.policyChoice = c.choice;
        report.allPeriods = c.allPeriods;
        report.policyIDs = c.ids;
        const QString page = runReport(report);
        EXPECT_EQ(links(page), c.links) << c.name << "\n" << links(page).join(QStringLiteral(" ")).toStdString();
        // Tables are opened and closed at different points, depending on whether a policy has
        // periods and a period has categories; equal counts show that every path closes what it
        // opened.
        EXPECT_EQ(page.count(QStringLiteral("<table")), page.count(QStringLiteral("</table>"))) << c.name;
        EXPECT_TRUE(page.contains(QStringLiteral("Insurance Coverage Summary</b>"))) << c.name;
        // Each execute() shows a browser window, and without this they would pile up over the six
        // cases.
        closeBrowsers();
    }

    // The statement of a ticked choice names the policies; without one it names none and
    // still runs.
    TInsuranceCoverageSummaryReport report;
    report.policyChoice = TInsuranceCoverageSummaryReport::pcSelected;
    report.policyIDs = {12, 11};
    // The identifiers stand in the order they were ticked, so the page order seen above must come
    // from the ordering of the statement and not from this list.
    EXPECT_TRUE(report.policiesSelect().contains(QStringLiteral("AND ( Policy.Identifier IN ( 12, 11 ) ) ")));
    report.policyIDs.clear();
    // An empty list in brackets after IN is not standard SQL, so the condition has to leave the
    // word out altogether.
    EXPECT_FALSE(report.policiesSelect().contains(QStringLiteral("IN (")));
    EXPECT_FALSE(report.periodsSelect(10).isEmpty());
}

// Puts markup, quotes and ampersands into stored texts and typeface names, then checks that each
// reaches the page as text, encoded exactly one time, both between tags and inside attributes.
TEST_P(CoverageSummaryReportTest, HostileTextsAreEncodedOnce)
{
    const QString evil = QStringLiteral("<script>alert('x')</script> & \"Co\"");
    // The markup is spread over both names, so the joined name is tested across the seam.
    insert("Person", {{"Identifier", "2"}, {"FirstName", text(evil)}, {"LastName", text("</td>")}});
    insert("Policy",
           {{"Identifier", "10"},
            {"Description", text(evil)},
            {"PrimaryInsuredID", "2"},
            {"TypeID", "1"},
            {"Carrier", text("<b>Bold</b>")},
            {"City", text("A&B")},
            {"IsCurrent", yes(true)}});
    // The contact is printed inside a category cell, so a current period and a category are needed
    // to bring it onto the page.
    insert("BenefitsPeriod",
           {{"Identifier", "20"}, {"PolicyID", "10"}, {"StartDate", date(2024, 1, 1)}, {"IsCurrent", yes(true)}});
    // Each filled field takes a different way into the cell: a plain line, the city line, a mail
    // link and a labelled telephone line.
    insert("BenefitContact",
           {{"Identifier", "40"},
            {"Address1", text("<i>street</i>")},
            {"City", text("X\"Y")},
            {"EMailAddress", text("a\"onmouseover=\"x()@b.test")},
            {"EmergencyTelephone", text("<911>")}});
    insert("BenefitsPeriodDetails",
           {{"Identifier", "30"},
            {"BenefitsPeriodID", "20"},
            {"BenefitClassID", "1"},
            {"NetworkClassID", "1"},
            {"BenefitContactID", "40"}});
    set("ReportTitlesTypeface.Name", QStringLiteral("Evil\" onload=\"x()"));
    set("ReportBodyTypeface.Name", QStringLiteral("<Body>"));

    TInsuranceCoverageSummaryReport report;
    const QString page = runReport(report);
    // Each piece can occur only if its text was written unencoded. The attribute names are
    // searched with their quote, since the bare words may well remain as harmless text.
    for (const char* raw :
         {"<script>", "<b>Bold", "<i>street", "<911>", "onload=\"", "onmouseover=\"", "</td>\"", "<Body>"})
        EXPECT_FALSE(page.contains(QString::fromUtf8(raw))) << raw;
    // A second pass would turn the ampersand of an encoded "less than" into another reference,
    // which is the sequence searched for here.
    EXPECT_FALSE(page.contains(QStringLiteral("&amp;lt;"))) << "encoded twice";
    EXPECT_FALSE(page.contains(QStringLiteral("&amp;amp;"))) << "encoded twice";
    EXPECT_TRUE(page.contains(QStringLiteral("size=\"4\">") + html(evil) + QStringLiteral("</font>")));
    // The space between the names is encoded too, so first and last name are joined before the
    // encoder runs.
    EXPECT_TRUE(page.contains(QStringLiteral("<b>") + html(evil) + QStringLiteral("&#x20;&lt;/td&gt;</b>")));
    // The typeface name sits inside an attribute, where an unencoded quote would end the value
    // early.
    EXPECT_TRUE(page.contains(QStringLiteral("<font face=\"") + html(QStringLiteral("Evil\" onload=\"x()")) +
                              QStringLiteral("\" size=\"5\">")));
    EXPECT_TRUE(page.contains(QStringLiteral("<tr><td>") + html(QStringLiteral("<i>street</i>")) +
                              QStringLiteral("</td></tr>")));
    // The address appears twice, as the link target and as the visible text, and both must be
    // encoded.
    const QString mail = html(QStringLiteral("a\"onmouseover=\"x()@b.test"));
    EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"mailto:") + mail + QStringLiteral("\">") + mail +
                              QStringLiteral("</a>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<tr><td>Emergency: &lt;911&gt;</td></tr>")));
    EXPECT_EQ(page.count(QStringLiteral("<table")), page.count(QStringLiteral("</table>")));
}

// A plain TEST, because these static helpers need no household and so no engine. The expected
// colours follow a + b - FF for each channel, with zero as the floor: F0 and C0 give B1, and F0
// with FF stays F0.
TEST(CoverageSummaryCells, ColoursAndFieldTexts)
{
    // Where a shaded row meets a value column the colours lie over each other, channel by
    // channel, and never wrap below black.
    EXPECT_EQ(TInsuranceCoverageSummaryReport::combinedColor(0xF0F0F0, 0xFFFFC0), TColor(0xF0F0B1));
    // White is neutral: FF + FF - FF is FF again.
    EXPECT_EQ(TInsuranceCoverageSummaryReport::combinedColor(0xFFFFFF, 0xFFFFFF), TColor(0xFFFFFF));
    // Black on black would be -FF in each channel and has to stop at 0.
    EXPECT_EQ(TInsuranceCoverageSummaryReport::combinedColor(0x000000, 0x000000), TColor(0x000000));
    // Takes a different course in each channel: 40 with FF stays 40, 00 with FF stays 0, and 80
    // with 40 would be -63 in decimal and becomes 0. Kept to its low byte instead, it would read
    // C1.
    EXPECT_EQ(TInsuranceCoverageSummaryReport::combinedColor(0x408000, 0xFF40FF), TColor(0x400000));

    // NULL and negative numbers give an empty text, but zero is a value and is written as "0".
    EXPECT_EQ(TInsuranceCoverageSummaryReport::integerText(QVariant()), QString());
    EXPECT_EQ(TInsuranceCoverageSummaryReport::integerText(QVariant(-3)), QString());
    EXPECT_EQ(TInsuranceCoverageSummaryReport::integerText(QVariant(0)), QStringLiteral("0"));
    // A NULL flag is neither yes nor no and stays empty. A number is accepted as well as a bool,
    // so 1 reads "Yes".
    EXPECT_EQ(TInsuranceCoverageSummaryReport::yesNoText(QVariant()), QString());
    EXPECT_EQ(TInsuranceCoverageSummaryReport::yesNoText(QVariant(1)), QStringLiteral("Yes"));
    EXPECT_EQ(TInsuranceCoverageSummaryReport::yesNoText(QVariant(false)), QStringLiteral("No"));
    EXPECT_EQ(TInsuranceCoverageSummaryReport::dateText(QVariant()), QString());
}

// The script plays the user in two runs of the dialog. The first checks the initial state, tries
// to confirm without a tick, then ticks one policy and confirms; the second checks that those
// answers came back, then cancels.
TEST_P(CoverageSummaryReportTest, DialogOffersOKOnlyForAChoiceThatNamesPolicies)
{
    household();
    bool firstRunChecked = false;
    // The script captures firstRunChecked by reference and is called once per ask(), so the flag
    // tells the first run from the second.
    ScriptedModalRunner runner([&](QDialog& shown) {
        // The cast is unchecked and holds only because ask() of this report is the sole source of
        // dialogs in this test.
        auto& dialog = static_cast<TfrmAskInsuranceCoverageSummaryReport&>(shown);
        if (!firstRunChecked) {
            firstRunChecked = true;
            // As designed at first: active policies, current periods, the list idle.
            EXPECT_TRUE(dialog.chkAllActivePolicies->isChecked());
            // The initial state relies on forgetDialogValues() in SetUp, which removed the answers
            // of earlier tests.
            EXPECT_TRUE(dialog.chkCurrentPeriodOnly->isChecked());
            EXPECT_FALSE(dialog.listPolicies->isEnabled());
            EXPECT_TRUE(dialog.cmdOK->isEnabled());
            // The list includes policy 13, which the report itself leaves out for lack of its
            // insured person.
            EXPECT_EQ(dialog.listPolicies->count(), 4);  // every policy, by Description
            saveScreen(&dialog, QStringLiteral("AskInsuranceCoverageSummaryReport"));
            // The ticked choice without a tick cannot be confirmed.
            QTest::mouseClick(dialog.chkSelectedPolicies, Qt::LeftButton);
            EXPECT_TRUE(dialog.listPolicies->isEnabled());
            EXPECT_FALSE(dialog.cmdOK->isEnabled());
            // A click on a disabled button does nothing, so the dialog must still be open
            // afterwards.
            QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
            EXPECT_TRUE(dialog.isVisible());
            // The row is looked up by its text, as the list is sorted by description and a row
            // number says nothing about the identifier.
            for (int i = 0; i < dialog.listPolicies->count(); ++i)
                if (dialog.listPolicies->item(i)->text() == QStringLiteral("Old Plan"))
                    dialog.listPolicies->setChecked(i, true);
            // The tick was set from code and not by a click, so the state of the OK button is
            // brought up to date by hand.
            dialog.enableControls();
            EXPECT_TRUE(dialog.cmdOK->isEnabled());
            QTest::mouseClick(dialog.chkAllPeriods, Qt::LeftButton);
            saveScreen(&dialog, QStringLiteral("AskInsuranceCoverageSummaryReport_Ticked"));
            QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
            // Handed back as the result of the dialog, for ask() to act on.
            return int(mrOk);
        }
        // The next time it starts with the answers of the last OK.
        EXPECT_TRUE(dialog.chkSelectedPolicies->isChecked());
        EXPECT_TRUE(dialog.chkAllPeriods->isChecked());
        // The remembered tick has to come back as the identifier 11, not as a row of the list.
        EXPECT_EQ(dialog.policyIDs(), QList<int>{11});
        EXPECT_TRUE(dialog.cmdOK->isEnabled());
        return int(mrCancel);
    });

    TInsuranceCoverageSummaryReport report;
    // Fatal, because the choices checked next are filled in only by a confirmed dialog.
    ASSERT_TRUE(report.ask());
    EXPECT_EQ(report.policyChoice, TInsuranceCoverageSummaryReport::pcSelected);
    EXPECT_TRUE(report.allPeriods);
    EXPECT_EQ(report.policyIDs, QList<int>{11});

    // A second report object, so the answers seen in the second run must come from storage and not
    // from the first object.
    TInsuranceCoverageSummaryReport again;
    EXPECT_FALSE(again.ask());  // Cancel: nothing asked for
    // Without this count, a dialog that never opened the second time would also pass as cancelled.
    EXPECT_EQ(runner.runs(), 2);
}

// Makes a picture of the page as the browser shows it. Beyond the existence of the window nothing
// is compared, so the layout is left to the eye.
TEST_P(CoverageSummaryReportTest, PageInTheBrowserWindow)
{
    household();
    TInsuranceCoverageSummaryReport report;
    // All periods make the longer page, with the past and the undated period of policy 10
    // included.
    report.allPeriods = true;
    report.execute();
    TfrmBrowser* shown = shownBrowser();
    ASSERT_NE(shown, nullptr);
    shown->resize(1100, 760);
    shown->show();
    // Lets the pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    saveScreen(shown, QStringLiteral("InsuranceCoverageSummaryPage"));
}

// Prints the page to a PDF and reads its words back. If two neighbouring cells touched,
// "13,056.00" and "16,320.00" would come out as one word and the counts below would drop.
TEST_P(CoverageSummaryReportTest, NeighbouringAmountsAndHeadingsStayApartOnThePrintedPage)
{
    // Amounts as wide as their columns, side by side, under headings that wrap.
    insert("Person", {{"Identifier", "2"}, {"FirstName", text("Ann")}, {"LastName", text("Lee")}});
    // Two large limits side by side in the policy's own table, with different values so that each
    // is counted once.
    insert("Policy",
           {{"Identifier", "10"},
            {"Description", text("Acme Gold")},
            {"PrimaryInsuredID", "2"},
            {"TypeID", "1"},
            {"IsCurrent", yes(true)},
            {"LifetimeLimit", number(1000000)},
            {"AnnualLimit", number(250000)}});
    // The month matters: a date in September would be written with "Sep" and add to the count of
    // that heading word.
    insert("BenefitsPeriod",
           {{"Identifier", "20"}, {"PolicyID", "10"}, {"StartDate", date(2024, 1, 1)}, {"IsCurrent", yes(true)}});
    // 13056 and 16320 are used three times each, and from Copay Limit to Encounter Fee, as in the
    // two separate limits, they stand directly next to each other.
    insert("BenefitsPeriodDetails",
           {{"Identifier", "30"},
            {"BenefitsPeriodID", "20"},
            {"BenefitClassID", "1"},
            {"NetworkClassID", "1"},
            {"Deductible", number(13056)},
            {"CopayRate", "20"},
            {"CopayLimit", number(16320)},
            {"MaxOutOfPocket", number(13056)},
            {"EncounterFee", number(16320)},
            {"SeparateLifetimeLimit", number(13056)},
            {"SeparateAnnualLimit", number(16320)}});
    TInsuranceCoverageSummaryReport report;
    report.execute();
    TfrmBrowser* shown = shownBrowser();
    ASSERT_NE(shown, nullptr);
    // Printing has to wait until the page has loaded, or the PDF could be taken from an empty
    // view.
    ASSERT_TRUE(waitForPage(shown));

    const QString pdf = folder.filePath(QStringLiteral("coverage.pdf"));
    TDocumentPrinter printer(pdf);
    // The printer is a local object installed for the whole process, so it must be taken out again
    // before the test ends. No fatal assertion may stand between the two calls, as its early
    // return would leave a dangling pointer.
    TDocumentPrinter::setPrinter(&printer);
    shown->printPage(false);
    TDocumentPrinter::setPrinter(nullptr);
    savePdfPictures(pdf, QStringLiteral("InsuranceCoverageSummary_print"));
    // Each amount and each heading word reads as a word of its own.
    const QStringList words = pdfText(pdf).words;
    // Deductible, Max Out of Pkt and Sep Lifetime Limit.
    EXPECT_EQ(words.count(QStringLiteral("13,056.00")), 3) << words.join(QLatin1Char(' ')).toStdString();
    // Copay Limit, Encounter Fee and Sep Annual Limit.
    EXPECT_EQ(words.count(QStringLiteral("16,320.00")), 3) << words.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(words.count(QStringLiteral("1,000,000.00")), 1) << words.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(words.count(QStringLiteral("250,000.00")), 1) << words.join(QLatin1Char(' ')).toStdString();
    // From "Copay Rate" and "Copay Limit"; "Copayment" is a different word and does not count.
    EXPECT_EQ(words.count(QStringLiteral("Copay")), 2) << words.join(QLatin1Char(' ')).toStdString();
    // One for each of the five headings that start with it: deductible, copayment, maximum out of
    // pocket, lifetime limit and annual limit.
    EXPECT_EQ(words.count(QStringLiteral("Sep")), 5) << words.join(QLatin1Char(' ')).toStdString();
}

// GoogleTest runs a TEST_P only for the parameters it is instantiated with; the plain TEST above
// is not affected.
QUILLORY_INSTANTIATE_OUTPUT_ENGINES(CoverageSummaryReportTest);

}  // namespace coverage_summary_report_test
