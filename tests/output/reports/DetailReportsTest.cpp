// The matchup, visit detail and case detail reports on a small household of every engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <vector>

#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/Date.h"
#include "foundation/Settings.h"
#include "foundation/Toolbox.h"
#include "output/reports/CaseDetailReport.h"
#include "output/reports/MatchupReport.h"
#include "output/reports/ReportRoad.h"
#include "output/reports/VisitDetailReport.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/SystemLocale.h"
#include "schemas/household/CasesSchema.h"
#include "schemas/household/CorrespondenceSchema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/providers/ExplanationOfBenefitsDetailsSchema.h"
#include "schemas/providers/ExplanationOfBenefitsSchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalBillDetailsSchema.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "schemas/providers/MedicalVisitSchema.h"
#include "schemas/providers/PaymentDetailsSchema.h"
#include "schemas/providers/PaymentSchema.h"
#include "shell/SettingsGateway.h"
#include "shell/TableWindows.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/web/Browser.h"

namespace detail_reports_test {

using namespace quillory::test;

namespace {

// Holds a tag, an ampersand and double quotes, so that text stored with it betrays both mistakes
// on a page: without encoding the raw "<b>A&B</b>" shows up, with encoding done twice "&amp;amp;"
// does.
const QString kHostile = QStringLiteral("<b>A&B</b> \"Q\"");

// Gives an empty string when the file cannot be opened, so a lost page or expected page shows up
// as a failed comparison or emptiness check in the caller, not as an error here.
QString readPage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The serial counts days, and this one stands at midnight; a test that needs a time of day adds a
// fraction, such as 10.0 / 24.0 for ten o'clock.
TDateTime day(int y, int m, int d)
{
    return toDateTimeSerial(QDate(y, m, d));
}

}  // namespace

// Fixture for the report tests: it points the reports at a temporary folder, freezes clock and
// locale, and stores one small household whose identifiers the tests read from the members. The
// numbers expected in the tests come from the amounts and dates in build(), so a change there has
// to be followed through the tests and the expected pages.
class DetailReportsTest : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so without this
        // check the household would be built on a database that failed to open or fill.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        TCustomControllerManager::instance().useDataController(nullptr);
        // Ten o'clock on May 6, 2024 lies after the dates stored by build(). A moving clock would
        // let page content that depends on the current time differ from the expected pages from
        // run to run.
        TClock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        // Expected texts such as "Mar 1, 2024" and "$50.00" are fixed in the tests, so the formats
        // must come from a default locale object and not from the settings of the machine.
        TSystemLocale::setOverride(TSystemLocale{});
        // Sends the pages to the temporary folder, where the dialog test counts the files by name
        // pattern. It has to happen before a report runs.
        ASSERT_TRUE(TSettingsGateway().setPermanentValue(QStringLiteral("ReportFolder"), folder.path()));
        // Dialog values stored at OK outlast a dialog, so those left by an earlier test would
        // otherwise be the starting values of the next one.
        forgetDialogValues();
        build();
    }

    // Undoes SetUp() in reverse: the windows go first, then the clock and locale overrides, and
    // the database of the base class last.
    void TearDown() override
    {
        // topLevelWidgets() returns a list of its own, so deleting a browser inside the loop does
        // not upset the iteration.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
                delete browser;
        // Objects released with deleteLater() normally wait for the event loop; this call destroys
        // them now, while the database and the overrides are still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TCustomControllerManager::instance().useDataController(nullptr);
        TClock::setFixed(std::nullopt);
        TSystemLocale::setOverride(std::nullopt);
        HouseholdDatabaseTest::TearDown();
    }

    // The record helpers check with EXPECT_TRUE because the ASSERT macros need a function
    // returning void. A failed store is therefore reported but the helper still returns an
    // identifier. That identifier is read after store(), once the record has been saved.
    int provider(const QString& company, const QString& doctorLast)
    {
        THealthcareProviderSchema p;
        p.reset();
        p.setCompanyName(company);
        p.setDescription(company);
        p.setDoctorFirstName(QStringLiteral("Ann"));
        p.setDoctorLastName(doctorLast);
        EXPECT_TRUE(p.store());
        return p.getIdentifier();
    }

    // Uses the policyID member, so the policy must already be stored; bills, EOBs and payments
    // then reach their provider through this account.
    int account(int providerID)
    {
        THealthcareProviderAccountSchema a;
        a.reset();
        a.setHealthcareProviderID(providerID);
        a.setPolicyID(policyID);
        a.setAccountNumber(QStringLiteral("AC"));
        a.setDescription(QStringLiteral("Account"));
        EXPECT_TRUE(a.store());
        return a.getIdentifier();
    }

    // A visitCase of 0 leaves the visit outside any case. The reason for the visit is always the
    // text with markup, so the remarks of a visit page have something to encode.
    int visit(int providerID, TDateTime date, int visitCase, const QString& description)
    {
        TMedicalVisitSchema v;
        v.reset();
        v.setDescription(description);
        v.setCaseID(visitCase);
        v.setPersonID(personID);
        v.setProviderID(providerID);
        v.setPolicyID(policyID);
        v.setBenefitClassID(1);
        v.setNetworkClassID(1);
        // A date of 0 is not written, so the field keeps what reset() gave it; this is how visit3
        // becomes a visit without a date.
        if (date > 0)
            v.setDateOfVisit(date);
        v.setReasonForVisit(kHostile);
        EXPECT_TRUE(v.store());
        return v.getIdentifier();
    }

    // One date serves as statement date and service date, and the patient's share is half the
    // total, for example 100 of 200. With a visitID of 0 the bill belongs to an account but to no
    // visit.
    int bill(int accountID, int visitID, const QString& invoice, double total, TDateTime service)
    {
        TMedicalBillSchema b;
        b.reset();
        b.setProviderAccountID(accountID);
        b.setPolicyID(policyID);
        b.setPersonID(personID);
        b.setMedicalVisitID(visitID);
        b.setStatus(1);
        b.setInvoiceNumber(invoice);
        b.setStatementDate(service);
        b.setServiceDate(service);
        b.setTotalAmount(total);
        b.setPatientAmount(total / 2);
        b.setDescription(invoice);
        EXPECT_TRUE(b.store());
        return b.getIdentifier();
    }

    // The amounts are the same for every EOB: of 200 billed, 120 are approved and 30 fall to the
    // patient, which leaves 50. That is the figure the visit page shows as insurance reductions.
    int eob(int accountID, int visitID, const QString& claim, TDateTime service)
    {
        TExplanationOfBenefitsSchema e;
        e.reset();
        e.setClaimNumber(claim);
        e.setMedicalVisitID(visitID);
        e.setProviderAccountID(accountID);
        e.setPersonID(personID);
        e.setPolicyID(policyID);
        e.setBenefitClassID(1);
        e.setNetworkClassID(1);
        e.setDateOfService(service);
        e.setTotalBilled(200.0);
        e.setTotalBenefitsApproved(120.0);
        e.setTotalPatientResponsibility(30.0);
        e.setDescription(claim);
        EXPECT_TRUE(e.store());
        return e.getIdentifier();
    }

    // The payment is tied to an account and perhaps a visit, but to no bill, so a report cannot
    // find it by way of a bill. Unlike visit(), a date of 0 is written as it is.
    int payment(int accountID, int visitID, double amount, TDateTime paid)
    {
        TPaymentSchema p;
        p.reset();
        p.setProviderAccountID(accountID);
        p.setMedicalVisitID(visitID);
        p.setMedicalBillID(0);
        p.setPaymentTypeID(1);
        p.setAmount(amount);
        p.setDatePaid(paid);
        p.setDescription(QStringLiteral("Payment"));
        EXPECT_TRUE(p.store());
        return p.getIdentifier();
    }

    // Two providers (one without accounts), a case of two visits and one more visit.
    void build()
    {
        // The order matters, since each step uses identifiers from the ones before: person,
        // policy, case, providers, account, visits, and then the bills, EOBs and payments with
        // their lines.
        TPersonSchema person;
        person.reset();
        person.setLastName(QStringLiteral("Lee"));
        person.setFirstName(QStringLiteral("Kim"));
        person.setDescription(QStringLiteral("Lee, Kim"));
        ASSERT_TRUE(person.store());
        personID = person.getIdentifier();
        TPolicySchema policy;
        policy.reset();
        policy.setCarrier(QStringLiteral("Acme"));
        policy.setTypeID(1);
        policy.setPrimaryInsuredID(personID);
        policy.setDescription(QStringLiteral("Acme - PPO"));
        ASSERT_TRUE(policy.store());
        policyID = policy.getIdentifier();
        TCasesSchema c;
        c.reset();
        c.setPersonID(personID);
        c.setDescription(QStringLiteral("Knee ") + kHostile);
        ASSERT_TRUE(c.store());
        caseID = c.getIdentifier();

        clinic = provider(QStringLiteral("Clinic ") + kHostile, QStringLiteral("Hart"));
        // No account is made for this provider, so no bill, EOB or payment can belong to it; the
        // matchup test expects no rows when the report is limited to it.
        lonely = provider(QStringLiteral("No Accounts"), QStringLiteral("Solo"));
        clinicAccount = account(clinic);
        visit1 = visit(clinic, day(2024, 3, 1), caseID, QStringLiteral("Visit one ") + kHostile);
        visit2 = visit(clinic, day(2024, 3, 20), caseID, QStringLiteral("Visit two"));
        // Without a date and without a case: the case pages must leave it out, and the plain visit
        // page has to cope with both gaps.
        visit3 = visit(clinic, 0.0, 0, QStringLiteral("Visit undated"));
        bill1 = bill(clinicAccount, visit1, QStringLiteral("INV<1>"), 200.0, day(2024, 3, 1));
        bill(clinicAccount, visit2, QStringLiteral("INV-2"), 80.0, day(2024, 3, 20));
        // A bill with an account but no visit. In the matchup it can only stand in a row of its
        // own, and the totals of the case report must not include its 10.00.
        bill(clinicAccount, 0, QStringLiteral("ORPHAN"), 10.0, day(2024, 3, 5));
        eob1 = eob(clinicAccount, visit1, QStringLiteral("CL&1"), day(2024, 3, 1));
        eob(clinicAccount, visit2, QStringLiteral("CL-2"), day(2024, 3, 20));
        payment1 = payment(clinicAccount, visit1, 50.0, day(2024, 4, 2));
        payment(clinicAccount, visit2, 5.0, day(2024, 4, 3));
        payment(clinicAccount, 0, 7.5, 0.0);  // no visit, no date

        TMedicalBillDetailsSchema billLine;
        billLine.reset();
        billLine.setMedicalBillID(bill1);
        billLine.setServiceDescription(QStringLiteral("X-ray <left> & right"));
        // Deliberately unlike the bill's total of 200: the case test expects 200 + 80 = 280
        // billed, so a report that summed the lines instead of the bills would be noticed. It also
        // needs a thousands separator and a filled-up second decimal when written as money.
        billLine.setCost(1234.5);
        billLine.setBenefitClassID(1);
        billLine.setStatus(1);
        ASSERT_TRUE(billLine.store());
        TExplanationOfBenefitsDetailsSchema eobLine;
        eobLine.reset();
        eobLine.setExplanationOfBenefitsID(eob1);
        eobLine.setServiceDescription(QStringLiteral("Office visit"));
        eobLine.setAmountBilled(200.0);
        eobLine.setAmountApproved(120.0);
        eobLine.setAmountNotCovered(50.0);
        eobLine.setAmountPatientResponsibility(30.0);
        eobLine.setEOBReasonID(9999);  // not listed: the line's own words
        eobLine.setReasonDescription(QStringLiteral("Not \"covered\" <sic>"));
        ASSERT_TRUE(eobLine.store());
        // The single part covers the whole payment of 50, so the parts and the payment agree.
        TPaymentDetailsSchema part;
        part.reset();
        part.setPaymentID(payment1);
        part.setAmount(50.0);
        part.setPaymentTypeID(1);
        ASSERT_TRUE(part.store());
        // An open letter about the first visit, with markup in its remarks, so correspondence goes
        // through the same encoding as the other stored texts.
        TCorrespondenceSchema letter;
        letter.reset();
        letter.setDateSent(day(2024, 4, 10));
        letter.setLetterType(1);
        letter.setMedicalVisitID(visit1);
        letter.setIsOpen(true);
        letter.setRemarksOpen(QStringLiteral("Asked <why> & how"));
        letter.setRemarksClosing(QString());
        ASSERT_TRUE(letter.store());
        TCustomControllerManager::instance().useDataController(nullptr);
    }

    // The dialogs start as designed.
    static void forgetDialogValues()
    {
        TSettings& settings = TQLRSettings::instance();
        // The settings object is shared, and this switches it to the section of the dialogs;
        // closeAlternateKey() below has to follow, or later reads and writes would still go to
        // that section.
        settings.useAlternateKey(TReportRoad::kDialogsSection);
        // Only names with the prefixes of these three dialogs are deleted; other values in the
        // section stay.
        for (const QString& name : settings.getValueNames())
            if (name.startsWith(QStringLiteral("frmAskVisitDetailReport.")) ||
                name.startsWith(QStringLiteral("frmAskCaseDetailReport.")) ||
                name.startsWith(QStringLiteral("frmAskDataMatchReport.")))
                settings.deleteValue(name);
        settings.closeAlternateKey();
    }

    // Every record link of the page names a table window and a row of that table.
    void expectLinksOpenTheirRecords(const QString& page, int atLeast)
    {
        // Captures everything from "data:" up to the closing quote, for example
        // data:MedicalBill/12, and passes over links of other kinds.
        static const QRegularExpression linkPattern(QStringLiteral("href=\"(data:[^\"]*)\""));
        int links = 0;
        for (auto match = linkPattern.globalMatch(page); match.hasNext();) {
            const QString link = match.next().captured(1);
            QString table;
            int id = -1;
            parseDataLink(link, table, id);
            ++links;
            // The windows are looked up by the table name in capitals, while the link carries the
            // mixed-case name that the query below uses.
            EXPECT_NE(TTableWindows::find(table.toUpper()), nullptr) << link.toStdString();
            EXPECT_EQ(
                db->value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Identifier = %2").arg(table).arg(id)).toInt(),
                1)
                << link.toStdString();
        }
        // Without a minimum, a page that had lost its links would pass, because the loop would
        // have nothing to check.
        EXPECT_GE(links, atLeast);
    }

    static QList<TfrmBrowser*> browsers()
    {
        QList<TfrmBrowser*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
                found.append(browser);
        return found;
    }

    // GoogleTest makes a new fixture object for each test, so every test starts with an empty
    // folder of its own, which is removed together with the object.
    QTemporaryDir folder;
    int personID = 0, policyID = 0, caseID = 0, clinic = 0, lonely = 0, clinicAccount = 0;
    int visit1 = 0, visit2 = 0, visit3 = 0, bill1 = 0, eob1 = 0, payment1 = 0;
};

// Runs the report without its dialog on the visit that has every kind of record attached, then
// checks encoding, order, links and sums on the written file.
TEST_P(DetailReportsTest, VisitDetailPageEncodesStoredTextsOnceAndLinksEveryRecord)
{
    TVisitDetailReport report;
    report.visitID = visit1;
    report.options.showRemarks = true;
    report.execute();
    const QString path = report.pageFile();
    ASSERT_FALSE(path.isEmpty());
    // The page holds medical data, so neither the group nor other users may read or write it; the
    // mask leaves the owner's bits out of the comparison.
    EXPECT_EQ(
        QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
    const QString page = readPage(path);
    const QString encoded = TToolbox::HTMLEncode(kHostile);
    EXPECT_FALSE(page.contains(QStringLiteral("<b>A&B</b>")));
    EXPECT_FALSE(page.contains(QStringLiteral("&amp;amp;")));
    EXPECT_EQ(page.count(QStringLiteral("<style")), 1);
    // The pieces stand in the order the page must show them: heading, visit, bill, EOB, payment
    // and sums. The last one, -$20.00, is the patient's 30 from the EOB less the 50 already paid.
    const QStringList lines = {
        QStringLiteral("<tr><td><p class=\"ffTitle\">Healthcare Provider Visit Detail</p></td></tr>"),
        QStringLiteral("<tr><td><p class=\"ffSubtitle\">") +
            TToolbox::HTMLEncode(QStringLiteral("Visit one ") + kHostile) + QStringLiteral("</p></td></tr>"),
        QStringLiteral("href=\"data:MedicalVisit/%1\"").arg(visit1),
        QStringLiteral("<td width=\"20%\"><p class=\"ffVisitValue\">Mar 1, 2024</p></td>"),
        QStringLiteral("<p class=\"ffVisitValue\">") + TToolbox::HTMLEncode(QStringLiteral("Clinic ") + kHostile) +
            QStringLiteral("</p></td>"),
        QStringLiteral("<tr><td><p class=\"ffVisitLabel\">Case</p></td><td><p class=\"ffVisitValue\">") +
            TToolbox::HTMLEncode(QStringLiteral("Knee ") + kHostile) + QStringLiteral("</p></td>"),
        QStringLiteral("<tr><td colspan=\"4\"><p class=\"ffVisitValueDetail\">") + encoded +
            QStringLiteral("</p></td></tr>"),
        QStringLiteral("href=\"data:MedicalBill/%1\"><p class=\"ffBillCenteredLabelAnchored\">Provider Statement "
                       "Number INV&lt;1&gt;</p></a></td></tr>")
            .arg(bill1),
        QStringLiteral("href=\"data:ExplanationOfBenefits/%1\"><p class=\"ffEOBCenteredLabelAnchored\">Explanation of "
                       "Benefits Number CL&amp;1</p></a></td></tr>")
            .arg(eob1),
        QStringLiteral("href=\"data:Payment/%1\"").arg(payment1),
        QStringLiteral("<td width=\"25%\"><p class=\"ffPaymentValue\">$50.00</p></td></tr>"),
        QStringLiteral("<p class=\"ffBillValueSummary\">$200.00</p></td></tr>"),
        QStringLiteral("Total Insurance Reductions</p></td><td><p class=\"ffEOBValueSummary\">50.00</p>"),
        QStringLiteral("Balance Due Provider</p></td><td><p class=\"ffPaymentValueSummary\">-$20.00</p>"),
    };
    // Each search starts where the last piece was found, which turns a list of searches into a
    // check of their order. A missing piece leaves the position alone, so one gap does not make
    // the pieces after it fail too.
    qsizetype at = 0;
    for (const QString& expected : lines) {
        const qsizetype found = page.indexOf(expected, at);
        EXPECT_GE(found, 0) << "missing or out of order: " << expected.toStdString();
        if (found >= 0)
            at = found;
    }
    // The whole page goes to the error stream only after a failure, since a missing piece is hard
    // to place without its surroundings.
    if (HasFailure())
        std::cerr << page.toStdString();
    // The style block holds CSS only.
    const QString style =
        page.section(QStringLiteral("<style type=\"text/css\">"), 1).section(QStringLiteral("</style>"), 0, 0);
    EXPECT_TRUE(style.contains(QStringLiteral("p.ffEOBCenteredLabelAnchored {")));
    // Cuts out the text between the opening and closing style tags; a "<" in there would mean that
    // page markup had slipped into the style sheet.
    EXPECT_FALSE(style.contains(QLatin1Char('<')));
}

TEST_P(DetailReportsTest, VisitDetailStyleFollowsTheReportSettingsOfEachRun)
{
    // Makes a new report for each call and returns only its style block, so the comparisons below
    // do not depend on the rest of the page.
    const auto styleOfRun = [this] {
        TVisitDetailReport report;
        report.visitID = visit1;
        report.execute();
        return readPage(report.pageFile())
            .section(QStringLiteral("<style type=\"text/css\">"), 1)
            .section(QStringLiteral("</style>"), 0, 0);
    };
    const QString first = styleOfRun();
    ASSERT_FALSE(first.isEmpty());
    // Two runs under the same settings must give the same text, which shows that the differences
    // found below come from the changed settings. Any style kept between runs has to be renewed
    // when a setting changes.
    EXPECT_EQ(styleOfRun(), first);

    TSettingsGateway settings;
    ASSERT_TRUE(settings.setPermanentValue(QStringLiteral("ReportBodyTypeface.Name"), QStringLiteral("Bodoni")));
    const QString body = styleOfRun();
    EXPECT_NE(body, first);
    EXPECT_TRUE(body.contains(QStringLiteral("p.ffValue { font-family: \"Bodoni\"")));

    ASSERT_TRUE(settings.setPermanentValue(QStringLiteral("ReportTitlesTypeface.Name"), QStringLiteral("Futura")));
    EXPECT_TRUE(styleOfRun().contains(QStringLiteral("p.ffTitle { font-family: \"Futura\"")));

    ASSERT_TRUE(settings.setPermanentValue(QStringLiteral("ReportAlternateColumnColor"), QStringLiteral("255")));
    // The stored number keeps red in its lowest byte, as Windows colours do, so 255 means full
    // red; read the other way round it would come out as blue.
    EXPECT_TRUE(styleOfRun().contains(QStringLiteral("background-color: rgb( 255, 0, 0 )")));
}

// Runs the same case in both groupings: the arrangement of the page may differ, the totals may
// not.
TEST_P(DetailReportsTest, CaseDetailGroupingsShareOneSummary)
{
    TCaseDetailReport byVisit;
    byVisit.caseID = caseID;
    byVisit.execute();
    TCaseDetailReport byType;
    byType.caseID = caseID;
    byType.grouping = TCaseDetailReport::GroupByDataType;
    byType.execute();
    // 280 is 200 for the first visit plus 80 for the second. The bill without a visit is not part
    // of the case, and likewise the payments add up to 50 + 5 = 55 without the 7.50.
    EXPECT_DOUBLE_EQ(byVisit.totals().billed, 280.0);
    EXPECT_DOUBLE_EQ(byType.totals().billed, 280.0);
    EXPECT_DOUBLE_EQ(byType.totals().patientPayments, 55.0);
    const QString page = readPage(byType.pageFile());
    // Both headers first, then the bills of both visits in the same order.
    const qsizetype header1 = page.indexOf(QStringLiteral("data:MedicalVisit/%1\"").arg(visit1));
    const qsizetype header2 = page.indexOf(QStringLiteral("data:MedicalVisit/%1\"").arg(visit2));
    const qsizetype bill2 = page.indexOf(QStringLiteral("Provider Statement Number INV-2"));
    const qsizetype firstBill = page.indexOf(QStringLiteral("Provider Statement Number INV&lt;1&gt;"));
    const qsizetype firstEOB = page.indexOf(QStringLiteral("Explanation of Benefits Number"));
    // The comparisons form one chain: both visit headers, both bills, then the first EOB. Grouped
    // by visit, the first bill would come before the second header.
    EXPECT_LT(header1, header2);
    EXPECT_LT(header2, firstBill);
    EXPECT_LT(firstBill, bill2);
    EXPECT_LT(bill2, firstEOB);
    EXPECT_FALSE(page.contains(QStringLiteral("Visit undated")));
    // Two visits share the page, but the title may appear just once.
    EXPECT_EQ(page.count(QStringLiteral("<p class=\"ffTitle\">")), 1);
}

TEST_P(DetailReportsTest, MatchupRowsAndFilters)
{
    struct Case {
        const char* name;
        int provider;  // 0 none, 1 clinic, 2 the provider without accounts
        // 0 keeps bills without a visit as rows, 1 drops those rows, and 2 keeps only rows that
        // have no bill, as the expected lists below show.
        int billMode;
        TDateTime first;
        QStringList bills;  // bill texts of the shown rows, in order
        int rows;
    };
    // An empty text stands for a shown row without a bill. ORPHAN appears only under mode 0. A
    // first date of March 10 removes INV<1> of March 1 and also the row without a bill, and leaves
    // INV-2 of March 20.
    const Case cases[] = {
        {"all", 0, 0, 0.0, {QString(), QStringLiteral("INV<1>"), QStringLiteral("INV-2"), QStringLiteral("ORPHAN")}, 4},
        {"only present", 0, 1, 0.0, {QString(), QStringLiteral("INV<1>"), QStringLiteral("INV-2")}, 3},
        {"only absent", 0, 2, 0.0, {QString()}, 1},
        {"clinic",
         1,
         0,
         0.0,
         {QString(), QStringLiteral("INV<1>"), QStringLiteral("INV-2"), QStringLiteral("ORPHAN")},
         4},
        {"no accounts", 2, 1, 0.0, {}, 0},
        {"from March 10", 0, 1, day(2024, 3, 10), {QStringLiteral("INV-2")}, 1},
    };
    for (const Case& c : cases) {
        TDataMatchReport report;
        // The table names providers by a small code, turned here into a stored identifier; -1 puts
        // no limit on the provider.
        report.providerID = c.provider == 1 ? clinic : c.provider == 2 ? lonely : -1;
        report.billMode = c.billMode;
        report.eobMode = TDataMatchReport::OnlyIfPresent;
        report.paymentMode = TDataMatchReport::OnlyIfPresent;
        report.firstServiceDate = c.first;
        report.execute();
        QStringList bills;
        int shown = 0;
        // rows() also holds rows that the filters have hidden, so the flag has to be looked at
        // before counting.
        for (const TMatchRow& row : report.rows())
            if (row.shown) {
                ++shown;
                // The bill text starts with the invoice number, and the part before the first
                // space is enough to tell the bills apart.
                bills << row.bill.section(QLatin1Char(' '), 0, 0);
            }
        EXPECT_EQ(shown, c.rows) << c.name;
        EXPECT_EQ(bills, c.bills) << c.name;
        const QString page = readPage(report.pageFile());
        // The rows carry the stored text as it is, while the page must carry it encoded, so the
        // raw form may not appear there.
        EXPECT_FALSE(page.contains(QStringLiteral("INV<1>"))) << c.name;
        EXPECT_EQ(page.count(QStringLiteral("<style")), 1) << c.name;
    }
}

TEST_P(DetailReportsTest, MatchupFindsTheRecordsOfAVisitWithAFarIdentifier)
{
    // A visit whose Identifier lies far beyond the others still takes its own bill.
    const int far = visit(clinic, day(2024, 3, 25), 0, QStringLiteral("Visit far"));
    // store() assigns the identifier itself, so the visit is stored first and renumbered by SQL.
    // The bill is made afterwards, because it must refer to the new number.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE MedicalVisit SET Identifier = 90000001 WHERE Identifier = ") +
                         QString::number(far)));
    bill(clinicAccount, 90000001, QStringLiteral("INV-FAR"), 30.0, day(2024, 3, 25));
    TDataMatchReport report;
    report.eobMode = TDataMatchReport::OnlyIfPresent;
    report.paymentMode = TDataMatchReport::OnlyIfPresent;
    report.execute();
    // The number just below the far one belongs to no visit; a lookup that settled for the nearest
    // row would fail here.
    EXPECT_EQ(report.findRow(90000000), -1);
    // Tests a far and a near identifier in the same report, so a lookup that handles just one of
    // the two ranges is caught.
    for (const int id : {90000001, visit2}) {
        const int r = report.findRow(id);
        ASSERT_GE(r, 0) << id;
        EXPECT_EQ(report.rows().at(r).visitID, id);
        EXPECT_EQ(report.rows().at(r).bill.section(QLatin1Char(' '), 0, 0),
                  id == visit2 ? QStringLiteral("INV-2") : QStringLiteral("INV-FAR"));
    }
    // No row of its own for the far visit's bill.
    EXPECT_EQ(report.rows().size(), 5);
}

// A visit, its bill and its EOB stored with a time of day: a range of service dates
// takes in the whole of its last day, for the visit and for the records that belong to it.
TEST_P(DetailReportsTest, MatchupServiceDatesTakeInTheWholeLastDay)
{
    // Serial days plus 10/24 of a day. A range that ended at midnight of April 15 would miss this
    // visit, although it took place on that day.
    const TDateTime tenOClock = day(2024, 4, 15) + 10.0 / 24.0;
    const int timed = visit(clinic, tenOClock, 0, QStringLiteral("Visit at ten"));
    bill(clinicAccount, timed, QStringLiteral("INV-TEN"), 40.0, tenOClock);
    eob(clinicAccount, timed, QStringLiteral("CL-TEN"), tenOClock);
    // As the last date this leaves the range open at the end.
    const TDateTime none = TDate::nullDate();
    // The visit of April 15 must be found when the range is that single day or ends on it, and not
    // when the range ends on April 14 or begins on April 16. The last row has an end date for
    // which a limit of "before the next day" cannot be formed within four-digit years.
    const struct {
        TDateTime first, last;
        int rows;
    } cases[] = {
        {day(2024, 4, 15), day(2024, 4, 15), 1}, {day(2024, 4, 1), day(2024, 4, 15), 1},
        {day(2024, 4, 1), day(2024, 4, 14), 0},  {day(2024, 4, 16), none, 0},
        {day(2024, 4, 1), day(9999, 12, 31), 1},  // no day after the calendar's last
    };
    for (const auto& c : cases) {
        TDataMatchReport report;
        report.firstServiceDate = c.first;
        report.lastServiceDate = c.last;
        report.billMode = TDataMatchReport::OnlyIfPresent;
        report.eobMode = TDataMatchReport::OnlyIfPresent;
        report.paymentMode = TDataMatchReport::OnlyIfPresent;
        report.execute();
        QStringList shown;
        for (const TMatchRow& row : report.rows())
            if (row.shown)
                shown << row.visit + QStringLiteral(" | ") + row.bill.section(QLatin1Char(' '), 0, 0) +
                        QStringLiteral(" | ") + row.eob.section(QLatin1Char(' '), 0, 0);
        // Fatal on purpose: shown.first() below must not be called on an empty list.
        ASSERT_EQ(shown.size(), c.rows) << shown.join(QLatin1Char('\n')).toStdString();
        if (c.rows > 0) {
            EXPECT_EQ(shown.first(), QStringLiteral("Ann Hart FOR Kim Lee | INV-TEN | CL-TEN"));
            // On the page the date stands without its time of day, and its spaces are written as
            // character references.
            EXPECT_TRUE(readPage(report.pageFile()).contains(QStringLiteral("15&#x20;Apr&#x20;24")));
        }
    }
}

TEST_P(DetailReportsTest, DialogsStartTheReportsAndTheLinksNameTheirRecords)
{
    // The visit detail dialog: OK only with a visit; the page in a browser window.
    {
        // The runner calls this function in place of a user when the report opens its dialog. The
        // cast to a reference throws if a different dialog turns up.
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto& ask = dynamic_cast<TfrmAskVisitDetailReport&>(dialog);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Details of a Single Provider Visit"));
            EXPECT_FALSE(ask.okButton()->isEnabled());
            ask.listVisits()->setCurrentIndex(ask.listVisits()->findData(visit1));
            EXPECT_TRUE(ask.okButton()->isEnabled());
            ask.billDetailsBox()->setChecked(true);
            ask.remarksBox()->setChecked(true);
            saveScreen(&dialog, QStringLiteral("Report_AskVisitDetail"));
            QTest::mouseClick(ask.okButton(), Qt::LeftButton);
            return 2;
        });
        TVisitDetailReport::run();
        EXPECT_EQ(runner.runs(), 1);
    }
    // Kept for later: the window of the first report is told apart from the one of the case report
    // by this pointer.
    QList<TfrmBrowser*> shown = browsers();
    ASSERT_EQ(shown.size(), 1);
    shown.first()->resize(900, 700);
    saveScreen(shown.first(), QStringLiteral("Report_VisitDetail_Page"));
    const QStringList pages = QDir(folder.path()).entryList({QStringLiteral("HealthcareProviderVisitDetail_*.html")});
    ASSERT_EQ(pages.size(), 1);
    // The page has to link at least the visit, its bill, its EOB and its payment, which makes
    // four.
    expectLinksOpenTheirRecords(readPage(folder.filePath(pages.first())), 4);

    // The dialog comes back with the values stored at OK; Cancel writes nothing.
    {
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto& ask = dynamic_cast<TfrmAskVisitDetailReport&>(dialog);
            EXPECT_EQ(ask.listVisits()->getCurrentItemData(), visit1);
            EXPECT_TRUE(ask.billDetailsBox()->isChecked());
            // This box was left alone in the first run, so it shows that the values were stored
            // one by one and not all set alike.
            EXPECT_FALSE(ask.eobDetailsBox()->isChecked());
            return 2;
        });
        TVisitDetailReport::run();
    }
    // The second dialog ended without a click on OK, so there must still be only the page from the
    // first run.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.html")}).size(), 1);

    // The case detail dialog with its grouping.
    {
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto& ask = dynamic_cast<TfrmAskCaseDetailReport&>(dialog);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Details of a Single Healthcare Case"));
            EXPECT_TRUE(ask.groupByVisitButton()->isChecked());
            ask.listCases()->setCurrentIndex(ask.listCases()->findData(caseID));
            ask.groupByTypeButton()->setChecked(true);
            saveScreen(&dialog, QStringLiteral("Report_AskCaseDetail"));
            QTest::mouseClick(ask.okButton(), Qt::LeftButton);
            return 2;
        });
        TCaseDetailReport::run();
    }
    const QStringList casePages =
        QDir(folder.path()).entryList({QStringLiteral("HealthcareProviderVisitDetail_*.html")});
    // Case pages are saved under the same name pattern as visit pages, so the count is the earlier
    // visit page plus the new one.
    ASSERT_EQ(casePages.size(), 2);
    for (TfrmBrowser* browser : browsers())
        if (browser != shown.first()) {
            browser->resize(900, 700);
            saveScreen(browser, QStringLiteral("Report_CaseDetail_Page"));
        }

    // The matchup dialog: one provider and a first date.
    {
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto& ask = dynamic_cast<TfrmAskDataMatchReport&>(dialog);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Match Visits, Bills, EOB's and Payments"));
            EXPECT_TRUE(ask.billButton(0)->isChecked());
            // The note on the options, with its picture beside it.
            const QLabel* picture = dialog.findChild<QLabel*>(QStringLiteral("Image1"));
            EXPECT_TRUE(picture && !picture->pixmap().isNull());
            EXPECT_NE(dialog.findChild<QLabel*>(QStringLiteral("Label10")), nullptr);
            ask.listHealthcareProvider()->setCurrentIndex(ask.listHealthcareProvider()->findData(clinic));
            ask.firstServiceDate()->setDate(day(2024, 3, 10));
            // With rows from March 10 on and the second bill option, INV-2 should remain and
            // INV<1> of March 1 should be gone, as in the last case of MatchupRowsAndFilters.
            ask.billButton(1)->setChecked(true);
            saveScreen(&dialog, QStringLiteral("Report_AskMatchup"));
            QTest::mouseClick(ask.okButton(), Qt::LeftButton);
            return 2;
        });
        TDataMatchReport::run();
    }
    const QStringList matchups = QDir(folder.path()).entryList({QStringLiteral("Matchup_*.html")});
    ASSERT_EQ(matchups.size(), 1);
    const QString matchup = readPage(folder.filePath(matchups.first()));
    EXPECT_TRUE(matchup.contains(QStringLiteral("INV-2"))) << matchup.toStdString();
    // Looks for the encoded form, because that is how the number would stand on the page if its
    // row were shown.
    EXPECT_FALSE(matchup.contains(QStringLiteral("INV&lt;1&gt;")));
    for (TfrmBrowser* browser : browsers())
        if (browser->windowTitle().contains(QStringLiteral("Matchup")) || browsers().size() == 3) {
            browser->resize(900, 500);
            saveScreen(browser, QStringLiteral("Report_Matchup_Page"));
        }
}

// The pages at a fixed clock against the expected pages in tests/output/reports/expected
// (rewritten with QUILLORY_UPDATE_GOLDEN=1); every engine writes the same page.
TEST_P(DetailReportsTest, PagesAreTheExpectedPagesOnEveryEngine)
{
    struct Case {
        const char* name;
        std::function<QString()> run;
    };
    // Each entry builds its report only when the loop calls it. The name is also the file name of
    // the expected page, so renaming an entry means renaming its file.
    const Case cases[] = {
        {"visit_all_details",
         [&] {
             TVisitDetailReport r;
             r.visitID = visit1;
             r.options = {true, true, true, true, true};
             r.execute();
             return r.pageFile();
         }},
        {"visit_plain",
         [&] {
             TVisitDetailReport r;
             // The visit without date, case, bill, EOB or payment shows how the page looks when
             // these are lacking.
             r.visitID = visit3;
             r.execute();
             return r.pageFile();
         }},
        {"case_by_visit",
         [&] {
             TCaseDetailReport r;
             r.caseID = caseID;
             r.options.showRemarks = true;
             r.execute();
             return r.pageFile();
         }},
        {"case_by_type",
         [&] {
             TCaseDetailReport r;
             r.caseID = caseID;
             r.grouping = TCaseDetailReport::GroupByDataType;
             r.execute();
             return r.pageFile();
         }},
        {"case_without_visits",
         [&] {
             TCaseDetailReport r;
             // No case has this identifier; the report must still write a page, because an empty
             // one stops the test below.
             r.caseID = 9999;
             r.execute();
             return r.pageFile();
         }},
        {"matchup_always",
         [&] {
             TDataMatchReport r;
             r.execute();
             return r.pageFile();
         }},
        {"matchup_clinic_present_absent",
         [&] {
             TDataMatchReport r;
             r.providerID = clinic;
             r.personID = personID;
             r.policyID = policyID;
             // Combines filters on provider, person, policy, end date and two different modes, so
             // that their joint effect is pinned down in one page.
             r.billMode = TDataMatchReport::OnlyIfPresent;
             r.eobMode = TDataMatchReport::OnlyIfAbsent;
             r.lastServiceDate = day(2024, 3, 31);
             r.execute();
             return r.pageFile();
         }},
        {"matchup_provider_without_accounts",
         [&] {
             TDataMatchReport r;
             r.providerID = lonely;
             r.execute();
             return r.pageFile();
         }},
    };
    const QDir expected(QStringLiteral(QUILLORY_SOURCE_DIR "/tests/output/reports/expected"));
    const bool update = qEnvironmentVariableIntValue("QUILLORY_UPDATE_GOLDEN") == 1;
    for (const Case& c : cases) {
        const QString page = readPage(c.run());
        ASSERT_FALSE(page.isEmpty()) << c.name;
        const QString file = expected.filePath(QString::fromLatin1(c.name) + QStringLiteral(".html"));
        // Only the SQLite run rewrites the files, which gives the pages a single source; the other
        // engines go on comparing even during an update.
        if (update && engine() == Engine::SQLite) {
            QDir().mkpath(expected.path());
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(page.toUtf8());
            continue;
        }
        // A missing expected file reads as an empty string and so fails here, since the page was
        // found not to be empty.
        EXPECT_EQ(page, readPage(file)) << c.name;
    }
}

TEST(ReportShortDays, WrittenFromTheDaysParts)
{
    // Every day of a few centuries, times of day, the sentinels and the calendar's edges.
    std::vector<TDateTime> dates = {TDate::nullDate(),
                                    TDate::invalidDate(),
                                    TDate::zeroDate(),
                                    -0.5,
                                    1.0,
                                    -1.0,
                                    toDateTimeSerial(QDate(1, 1, 1)),
                                    toDateTimeSerial(QDate(9999, 12, 31)),
                                    toDateTimeSerial(QDate(10000, 1, 1)),
                                    toDateTimeSerial(QDate(-5, 3, 1)),
                                    std::numeric_limits<double>::quiet_NaN(),
                                    1e300,
                                    -1e300};
    // Steps one whole day at a time from 1890 through 2109, about 80,000 days, which takes in leap
    // years and the century years 1900, 2000 and 2100.
    for (TDateTime serial = toDateTimeSerial(QDate(1890, 1, 1)); serial < toDateTimeSerial(QDate(2110, 1, 1));
         serial += 1.0)
        dates.push_back(serial);
    // Moments around a leap day: a quarter into it, just before its end, and three quarters of a
    // day before its midnight, which falls on February 28.
    for (const double time : {0.25, 0.999, -0.75})
        dates.push_back(toDateTimeSerial(QDate(2024, 2, 29)) + time);
    int general = 0;
    for (const TDateTime date : dates) {
        char16_t text[TReportRoad::kShortDayRoom];
        // Writes the characters into the caller's buffer and returns their number. A negative
        // result means that it leaves the date to the general formatter; such dates are counted
        // and not compared.
        const int count = TReportRoad::putShortDay(text, date);
        if (count < 0) {
            ++general;
            continue;
        }
        // What the general formatter writes of the day.
        static const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // A date that is not set gives an invalid QDate and therefore an empty expected text, the
        // same result as for a serial outside the calendar.
        const QDate day = TDate::isDateSet(date) ? dateOfSerial(date) : QDate();
        // Two digits for day and year around an English month name, so February 29, 2024 becomes
        // "29 Feb 24" and a day in 1900 ends in "00".
        const QString expected = day.isValid()
            ? QString::asprintf("%02d %s %02d", day.day(), kMonthNames[day.month() - 1], day.year() % 100)
            : QString();
        // The length is passed along, so the buffer needs no terminating zero. The message prints
        // 17 significant digits, enough to recover the exact double that failed.
        ASSERT_EQ(QString(reinterpret_cast<const QChar*>(text), count), expected)
            << qPrintable(QString::number(date, 'g', 17));
        // The function returning a string has to agree with the one that fills a buffer, including
        // the empty text for unset dates.
        ASSERT_EQ(TReportRoad::shortDay(date), expected);
    }
    EXPECT_LE(general, 2);  // at most the years 10000 and -5
}

// The TEST_P tests run only for the parameters instantiated here, once per engine; ReportShortDays
// is a plain TEST without a database and does not depend on this line.
QUILLORY_INSTANTIATE_OUTPUT_ENGINES(DetailReportsTest);

}  // namespace detail_reports_test
