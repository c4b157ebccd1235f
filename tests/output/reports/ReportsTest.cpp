// The providers, payments, reimbursements and correspondence reports on a small fixed
// household of every engine: the exact pages at a fixed clock, hostile texts, the
// options that change the statements, the parameter dialogs and the report files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <functional>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/Date.h"
#include "foundation/MousePointer.h"
#include "foundation/Settings.h"
#include "foundation/Toolbox.h"
#include "output/reports/CorrespondenceHistoryReport.h"
#include "output/reports/HealthcareProvidersReport.h"
#include "output/reports/PaymentsReport.h"
#include "output/reports/ReimbursementsReport.h"
#include "output/reports/ReportCommands.h"
#include "output/reports/ReportRoad.h"
#include "platform/Clock.h"
#include "platform/SystemLocale.h"
#include "schemas/household/ClaimSchema.h"
#include "schemas/household/CorrespondenceSchema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "schemas/providers/MedicalVisitSchema.h"
#include "schemas/providers/PaymentSchema.h"
#include "shell/Main.h"
#include "shell/SettingsGateway.h"
#include "shell/TableWindows.h"
#include "support/BrowserPages.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "support/TestHelpers.h"
#include "support/WidgetPictures.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/web/Browser.h"
#include "ui/web/Css.h"
#include "ui/web/Printer.h"

namespace reports_test {

using namespace quillory::test;

namespace {

// One value holding markup, both kinds of quotes, an ampersand and two letters beyond ASCII, so a
// single field tries the encoder on all of these. The leading blank parts it from the text that
// t() puts before it.
const QString kHostile = QStringLiteral(" <script>alert(\"x\")</script> & 'q' \u00c5\u03a9");

// A serial for the start of the day. The date range tests rely on this: a record stored at 10:00
// lies after day() of its own date, so a plain "not later than" test would miss it.
TDateTime day(int year, int month, int dayOfMonth)
{
    return toDateTimeSerial(QDate(year, month, dayOfMonth));
}

// Gives the text as stored: without QIODevice::Text the "\r\n" line ends survive, and expectPage
// splits on them. A file that cannot be opened and an empty one both come back as an empty text,
// so callers test for emptiness before they trust the content.
QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The folder in the source tree, not the build tree, so pages written anew with
// QUILLORY_UPDATE_GOLDEN land beside the test. The closing slash is needed because callers append
// the bare file name.
QString pagesFolder()
{
    return QStringLiteral(QUILLORY_SOURCE_DIR "/tests/output/reports/pages/");
}

// The page as text: encoded blanks read as blanks.
QString plain(const QString& page)
{
    // replace() works in place, so the constant page is copied first.
    QString text = page;
    return text.replace(QStringLiteral("&#x20;"), QStringLiteral(" "));
}

// The rows of a page's table body: the texts between <tr> and </tr>, tags removed.
QStringList rowTexts(const QString& page)
{
    QStringList rows;
    // The lazy group stops at the nearest </tr>; a greedy one would take everything from the first
    // row to the last as one match. The dot must match line ends too, because a row may span
    // several lines of the page.
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (auto it = row.globalMatch(page); it.hasNext();) {
        QString text = it.next().captured(1);
        // Tags go before the encoded blanks are read, and simplified() then folds runs of white
        // space into one blank. So "<td>A&nbsp;</td>\r\n<td>B</td>" becomes "A B". Other encoded
        // characters stay encoded, which is enough for comparing rows with rows.
        text.remove(tag);
        text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        text.replace(QStringLiteral("&#x20;"), QStringLiteral(" "));
        rows << text.simplified();
    }
    return rows;
}

}  // namespace

// The fixture of the report tests: a database of the engine under test, a fixed clock and locale,
// and a temporary folder as the report folder. A test calls household() first when it needs the
// identifiers below, which are 0 until then; the tests that count a single record skip it and
// store their own.
class ReportsTest : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so it is asked for here;
        // otherwise the settings below would be written without a working database.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        TCustomControllerManager::instance().useDataController(nullptr);
        // The months of the providers report count back from this moment. Six months before 6 May
        // 2024 is 6 November 2023, so a visit of 15 February 2024 is recent and one of 1 January
        // 2023 is not.
        TClock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        // A default locale in place of the machine's, so dates and amounts on the pages read the
        // same everywhere, such as 04/01/2024 and 80.00.
        TSystemLocale::setOverride(TSystemLocale{});
        set("ReportFolder", folder.path());
        set("ReportSameWindow", QStringLiteral("NO"));
        // Values accepted in a dialog are kept in the settings and would otherwise be offered in
        // the next test, where the dialogs are expected to start empty.
        forgetDialogValues();
    }

    // Every run of a dialog starts as designed.
    static void forgetDialogValues()
    {
        TQLRSettings& settings = TQLRSettings::instance();
        // The dialog values lie under a section of their own. The section is opened for the
        // deletes and closed after them, so that later reads of the settings do not go on looking
        // in it.
        settings.useAlternateKey(TReportRoad::kDialogsSection);
        for (const QString& name : settings.getValueNames())
            if (name.startsWith(QStringLiteral("frmAsk")))
                settings.deleteValue(name);
        settings.closeAlternateKey();
    }

    void TearDown() override
    {
        // The browser windows and overrides go before the base class takes its part down, the
        // reverse of SetUp. The clock and locale are shared by the whole process, so leaving them
        // fixed would reach into other tests.
        closeBrowsers();
        TCustomControllerManager::instance().useDataController(nullptr);
        TClock::setFixed(std::nullopt);
        TSystemLocale::setOverride(std::nullopt);
        HouseholdDatabaseTest::TearDown();
    }

    // Deletes the browsers that are windows of their own. A browser shown inside the main window's
    // MDI area is a child widget and is not found here; it goes with the main window.
    static void closeBrowsers()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
                delete browser;
        // Objects that were handed to deleteLater() go now, instead of whenever an event loop next
        // runs, perhaps in the middle of another test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void set(const char* key, const QString& value)
    {
        // An ASSERT leaves this helper but not the test that called it: a setting that could not
        // be stored marks the test as failed, and the test still runs on.
        ASSERT_TRUE(TSettingsGateway().setPermanentValue(QString::fromLatin1(key), value));
    }

    // Appends the hostile text when household(true) was asked for. Fields that tests search by,
    // such as descriptions of providers and accounts, are set without it.
    QString t(const QString& text) const { return m_hostile ? text + kHostile : text; }

    // Stores a provider and returns its identifier. An empty last name makes a provider without a
    // doctor, known by its company alone.
    int provider(const QString& last, const QString& first, const QString& company, bool active)
    {
        THealthcareProviderSchema p;
        p.reset();
        // The description stays plain in the hostile household too; the company name is the one
        // that gets the hostile text.
        p.setDescription(company);
        p.setCompanyName(t(company));
        // An empty name stays empty in the hostile household as well; with the text appended, the
        // provider would turn into one with a doctor.
        p.setDoctorLastName(last.isEmpty() ? QString() : t(last));
        p.setDoctorFirstName(first);
        p.setAddress1(t(QStringLiteral("12 Elm Street")));
        p.setCity(t(QStringLiteral("Springfield")));
        p.setState(QStringLiteral("IL"));
        p.setPostalCode(QStringLiteral("62701"));
        p.setDoctorTelephone(t(QStringLiteral("217-555-0100")));
        p.setEmergencyTelephone(t(QStringLiteral("217-555-0199")));
        p.setIsActive(active);
        // EXPECT instead of ASSERT here and in the helpers below, because an ASSERT can stand only
        // in a function that returns nothing and these return the identifier.
        EXPECT_TRUE(p.store());
        return p.getIdentifier();
    }

    // Stores a visit of the household's person, so household() must have stored that person
    // before; m_person is 0 until then.
    int visit(int providerId, TDateTime date, const QString& description)
    {
        TMedicalVisitSchema v;
        v.reset();
        v.setProviderID(providerId);
        v.setPersonID(m_person);
        v.setDateOfVisit(date);
        v.setDescription(t(description));
        EXPECT_TRUE(v.store());
        return v.getIdentifier();
    }

    // Stores an account with a provider. The policy is the household's, or 0 in a test that did
    // not call household().
    int account(int providerId, const QString& number)
    {
        THealthcareProviderAccountSchema a;
        a.reset();
        a.setHealthcareProviderID(providerId);
        a.setPolicyID(m_policy);
        a.setAccountNumber(t(number));
        // Plain on purpose of lookup: a test finds the account again by the description 'AC-1'.
        a.setDescription(number);
        EXPECT_TRUE(a.store());
        return a.getIdentifier();
    }

    // Stores a payment. A date of 0.0 leaves the date paid unset, a bill of 0 leaves the payment
    // without a bill, and a type of -1 stands for a payment with no type of its own.
    int payment(int accountId, int type, TDateTime date, double amount, int bill)
    {
        TPaymentSchema p;
        p.reset();
        p.setProviderAccountID(accountId);
        p.setPaymentTypeID(type);
        // The setter is skipped, not called with 0.0, so that the field keeps the state reset()
        // gave it.
        if (date != 0.0)
            p.setDatePaid(date);
        p.setAmount(amount);
        if (bill > 0)
            p.setMedicalBillID(bill);
        p.setDescription(t(QStringLiteral("Payment %1").arg(amount, 0, 'f', 2)));
        EXPECT_TRUE(p.store());
        return p.getIdentifier();
    }

    // Stores a claim. A submission date of 0.0 leaves that date unset, and without a reimbursement
    // date the amount is not stored either, whatever was passed.
    int claim(TDateTime submitted, const QString& description, double expected, TDateTime reimbursed, double amount,
              int status)
    {
        TClaimSchema c;
        c.reset();
        if (submitted != 0.0)
            c.setClaimSubmitDate(submitted);
        c.setDescription(t(description));
        c.setExpectedAmount(expected);
        // Date and amount are set together or not at all, so no claim carries a reimbursed amount
        // without its day.
        if (reimbursed != 0.0) {
            c.setReimbursementDate(reimbursed);
            c.setReimbursementAmount(amount);
        }
        c.setClaimStatus(status);
        EXPECT_TRUE(c.store());
        return c.getIdentifier();
    }

    // The household every page test runs on.
    void household(bool hostile = false)
    {
        // Set before the first record, because t() reads it for each text stored below.
        m_hostile = hostile;
        TPersonSchema person;
        person.reset();
        person.setFirstName(QStringLiteral("Ann"));
        person.setLastName(QStringLiteral("Lee"));
        person.setDescription(t(QStringLiteral("Ann Lee")));
        ASSERT_TRUE(person.store());
        m_person = person.getIdentifier();

        TPolicySchema policy;
        policy.reset();
        policy.setCarrier(QStringLiteral("Acme Health"));
        policy.setTypeID(1);
        policy.setDescription(QStringLiteral("Acme Health"));
        ASSERT_TRUE(policy.store());
        m_policy = policy.getIdentifier();

        // The four differ so that each filter drops another one: Bloom is not active, and City
        // Lab's single visit is too old for six months. Both filters together leave Hart and Metro
        // Imaging. City Lab and Metro Imaging have no doctor, which tests that two empty names are
        // not taken for one provider.
        m_hart = provider(QStringLiteral("Hart"), QStringLiteral("Anna"), QStringLiteral("Lakeside Clinic"), true);
        m_bloom = provider(QStringLiteral("Bloom"), QStringLiteral("Carl"), QStringLiteral("Northside Lab"), false);
        m_cityLab = provider(QString(), QString(), QStringLiteral("City Lab"), true);
        m_imaging = provider(QString(), QString(), QStringLiteral("Metro Imaging"), true);

        // Hart's two visits both lie within six months of the fixed clock, so a report that listed
        // visits instead of providers would show Hart twice. This newer one is kept for the letter
        // below.
        m_visit = visit(m_hart, day(2024, 4, 1), QStringLiteral("Checkup"));
        visit(m_hart, day(2023, 12, 1), QStringLiteral("Flu"));
        visit(m_bloom, day(2024, 3, 1), QStringLiteral("Blood test"));
        visit(m_cityLab, day(2023, 1, 1), QStringLiteral("X-ray"));
        visit(m_imaging, day(2024, 2, 15), QStringLiteral("MRI"));

        // Payments reach their provider through an account, so just Hart and City Lab can appear
        // on the payments pages.
        const int hartAccount = account(m_hart, QStringLiteral("AC-1"));
        const int labAccount = account(m_cityLab, QStringLiteral("AC-2"));

        TMedicalBillSchema bill;
        bill.reset();
        bill.setProviderAccountID(hartAccount);
        bill.setPolicyID(m_policy);
        bill.setPersonID(m_person);
        bill.setInvoiceNumber(t(QStringLiteral("INV-1")));
        bill.setStatementDate(day(2024, 4, 2));
        // The service date differs from the statement date and from the date of the payment, so a
        // filter that tested the wrong one of them would choose other rows: a service range of
        // March 2024 takes this bill in, though it was paid in April.
        bill.setServiceDate(day(2024, 3, 28));
        bill.setTotalAmount(250.5);
        bill.setDescription(t(QStringLiteral("Lakeside Clinic - INV-1")));
        ASSERT_TRUE(bill.store());
        m_bill = bill.getIdentifier();

        // The one payment with a bill. Patient and service date are known through the bill, so a
        // filter on either can keep no other payment of the household.
        m_payment = payment(hartAccount, 1, day(2024, 4, 10), 25.0, m_bill);
        payment(labAccount, 2, 0.0, 40.5, 0);  // no date: first by date paid
        payment(hartAccount, 3, day(2024, 1, 5), 12.34, 0);

        // One claim is reimbursed and the rest are not. The submission dates of 1 February and 1
        // April 2024 lie on either side of 1 March, so a range that starts there takes in the
        // glasses and leaves out the therapy.
        claim(day(2024, 2, 1), QStringLiteral("Physical therapy"), 100.0, day(2024, 3, 1), 80.0, 3);
        claim(day(2024, 4, 1), QStringLiteral("Glasses"), 50.0, 0.0, 0.0, 1);
        claim(0.0, QStringLiteral("Undated claim"), 20.0, 0.0, 0.0, 2);
        claim(day(2024, 4, 20), QStringLiteral("Lost status"), 10.0, 0.0, 0.0, 99);  // never listed

        TCorrespondenceSchema letter;
        letter.reset();
        letter.setDateSent(day(2024, 4, 3));
        letter.setLetterType(1);
        letter.setMedicalVisitID(m_visit);
        letter.setMedicalBillID(m_bill);
        letter.setReasonID(2);
        letter.setIsOpen(true);
        letter.setStatus(1);
        letter.setRemarksOpen(t(QStringLiteral("The bill counts the visit twice.")));
        ASSERT_TRUE(letter.store());
        // The same object serves for the next letter. Without the reset the visit, the bill and
        // the reason of the first letter would stay in the second.
        letter.reset();
        letter.setDateSent(day(2024, 1, 10));
        letter.setLetterType(2);
        letter.setPaymentID(m_payment);
        letter.setReasonID(1);
        letter.setIsOpen(false);
        letter.setDateClosed(day(2024, 2, 1));
        letter.setStatus(4);
        letter.setRemarksOpen(t(QStringLiteral("Paid the co-payment.")));
        // A remark of two lines, so the pages with remarks also show how a line break within a
        // text is written.
        letter.setRemarksOngoing(t(QStringLiteral("Line one\nline two")));
        letter.setRemarksClosing(t(QStringLiteral("Settled.")));
        ASSERT_TRUE(letter.store());
        letter.reset();
        letter.setDateSent(day(2024, 3, 15));
        // This letter has no reason, status or remarks, so fields that were left empty reach the
        // page as well.
        letter.setLetterType(5);
        letter.setMedicalBillID(999);  // a bill that is gone
        letter.setIsOpen(true);
        ASSERT_TRUE(letter.store());
    }

    QStringList pageFiles() const
    {
        // Limited to pages, so that other files a test puts in the folder, such as a printed PDF,
        // are not counted. Sorted by name, which says nothing of the order in which they were
        // written.
        return QDir(folder.path()).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    }

    // The page against its expected file of the engine's kind (written anew with
    // QUILLORY_UPDATE_GOLDEN=1); its rows also against those of the SQLite page, so every
    // engine lists the same rows in the same order.
    void expectPage(const QString& file, const QString& name)
    {
        const QString page = readFile(file);
        // An unreadable page comes back empty from readFile(); without this check it would be
        // written out as the expected page in an update run.
        ASSERT_FALSE(page.isEmpty()) << name.toStdString();
        const bool postgres = isPostgres(engine());
        const QString expectedPath =
            pagesFolder() + name + (postgres ? QStringLiteral(".postgresql") : QString()) + QStringLiteral(".html");
        // Several engines can share one kind and so one expected file. Just SQLite and PostgreSQL
        // themselves may write it; any other engine is compared with what they wrote.
        const bool native = engine() == Engine::SQLite || engine() == Engine::PostgreSQL;
        if (qEnvironmentVariableIsSet("QUILLORY_UPDATE_GOLDEN") && native) {
            QDir().mkpath(pagesFolder());
            QFile out(expectedPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(page.toUtf8());
        }
        // Read after the writing above, so in an update run a native engine is compared with its
        // own new page and the line check passes. The comparison of rows below still means
        // something then for PostgreSQL.
        const QString expected = readFile(expectedPath);
        ASSERT_FALSE(expected.isEmpty()) << "no expected page " << expectedPath.toStdString();
        const QStringList lines = page.split(QStringLiteral("\r\n"));
        const QStringList expectedLines = expected.split(QStringLiteral("\r\n"));
        // value() gives an empty text beyond the end of the shorter list, so a surplus line with
        // text shows up as a difference and no index runs out of range.
        for (qsizetype i = 0; i < std::max(lines.size(), expectedLines.size()); ++i)
            if (lines.value(i) != expectedLines.value(i)) {
                ADD_FAILURE() << name.toStdString() << " line " << i + 1 << ":\n  got      "
                              << lines.value(i).toStdString() << "\n  expected "
                              << expectedLines.value(i).toStdString();
                // One shifted line would make all lines after it differ, so just the first
                // difference is reported.
                break;
            }
        // For an engine of the SQLite kind this is the same expected page again. For one of the
        // PostgreSQL kind it ties the rows to SQLite's, while the rest of the page may differ.
        const QString sqlitePage = readFile(pagesFolder() + name + QStringLiteral(".html"));
        EXPECT_EQ(rowTexts(page).join(QLatin1Char('\n')).toStdString(),
                  rowTexts(sqlitePage).join(QLatin1Char('\n')).toStdString())
            << name.toStdString();
    }

    // Removed with all its files when the fixture object is destroyed, which is after TearDown has
    // closed the browsers. GoogleTest makes a new fixture for each test, so each starts with an
    // empty folder.
    QTemporaryDir folder;
    bool m_hostile = false;
    int m_person = 0;
    int m_policy = 0;
    int m_hart = 0;
    int m_bloom = 0;
    int m_cityLab = 0;
    int m_imaging = 0;
    int m_visit = 0;
    int m_bill = 0;
    int m_payment = 0;
};

// --- The pages ---

namespace {

// A named run of a report with fixed answers. The name is also the base name of its expected file,
// so it must be unique, and renaming a case means renaming its files.
struct PageCase {
    const char* name;
    // Runs the report and returns the path of its page. The file outlives the report object, which
    // is gone when this returns.
    std::function<QString()> run;
};

// Runs the providers report without its dialog. Months of 0 or less mean no filter by visits.
QString providers(bool active, int months, bool excel = false)
{
    THealthcareProvidersReport r;
    r.activeOnly = active;
    r.recentMonths = months;
    r.exportFormat = excel;
    r.execute();
    return r.fileName;
}

// Lets the caller set the fields that the dialog would have filled; what it leaves alone keeps the
// report's defaults, which sort by date paid and filter nothing.
QString payments(std::function<void(TPaymentsReport&)> answers)
{
    TPaymentsReport r;
    answers(r);
    r.execute();
    return r.fileName;
}

// State 1 lists paid claims, 2 unpaid ones and 3 both. A date of 0.0 leaves that end of the range
// open.
QString reimbursements(int state, TDateTime oldest, TDateTime newest)
{
    TReimbursementsReport r;
    r.claimState = state;
    r.oldestDate = oldest;
    r.newestDate = newest;
    r.execute();
    return r.fileName;
}

QString correspondence(std::function<void(TCorrespondenceHistoryReport&)> answers)
{
    TCorrespondenceHistoryReport r;
    answers(r);
    r.execute();
    return r.fileName;
}

// The cases hold identifiers of the current database, so the list is built after household(). They
// are captured by value because the cases run after this function has returned.
std::vector<PageCase> pageCases(int person, int hart)
{
    return {
        {"providers_all", [] { return providers(false, -1); }},
        {"providers_active", [] { return providers(true, 0); }},
        {"providers_visited_6", [] { return providers(false, 6); }},
        {"providers_active_visited_6", [] { return providers(true, 6); }},
        {"providers_export", [] { return providers(false, -1, true); }},
        {"payments_by_date", [] { return payments([](TPaymentsReport&) {}); }},
        {"payments_by_provider", [] { return payments([](TPaymentsReport& r) { r.sortOrder = 2; }); }},
        {"payments_database_order", [] { return payments([](TPaymentsReport& r) { r.sortOrder = -1; }); }},
        {"payments_provider_person_type",
         [person, hart] {
             return payments([person, hart](TPaymentsReport& r) {
                 // Hart has two payments, of 25.00 and 12.34. Type 1 and a bill made out to Ann
                 // Lee hold for the first alone, so one row is left.
                 r.providerID = hart;
                 r.personID = person;
                 r.paymentTypeID = 1;
             });
         }},
        {"payments_dates",
         [] {
             return payments([](TPaymentsReport& r) {
                 // Three payments, one row: the undated one fails the payment date, and the one of
                 // 5 January 2024 passes it but has no bill to take a service date from. The
                 // payment of 10 April stays, since its bill was for a service on 28 March.
                 r.firstPaymentDate = day(2024, 1, 1);
                 r.firstServiceDate = day(2024, 3, 1);
                 r.lastServiceDate = day(2024, 3, 31);
             });
         }},
        {"reimbursements_all", [] { return reimbursements(3, 0.0, 0.0); }},
        {"reimbursements_paid", [] { return reimbursements(1, 0.0, 0.0); }},
        {"reimbursements_unpaid_range", [] { return reimbursements(2, day(2024, 3, 1), day(2024, 4, 30)); }},
        {"correspondence_all", [] { return correspondence([](TCorrespondenceHistoryReport&) {}); }},
        {"correspondence_remarks",
         [] {
             return correspondence([](TCorrespondenceHistoryReport& r) {
                 // Turns on the three kinds of remarks together; the closed letter of the
                 // household has all three, the open ones at most the opening remark.
                 r.openingRemarks = r.ongoingRemarks = r.closingRemarks = true;
             });
         }},
        {"correspondence_open",
         [] { return correspondence([](TCorrespondenceHistoryReport& r) { r.openState = 2; }); }},
        {"correspondence_closed_dates",
         [] {
             return correspondence([](TCorrespondenceHistoryReport& r) {
                 // The one closed letter, sent on 10 January and closed on 1 February 2024, meets
                 // both ranges, so the page shows a letter under the combined conditions and not
                 // an empty table.
                 r.openState = 3;
                 r.oldestSentDate = day(2024, 1, 1);
                 r.oldestClosedDate = day(2024, 1, 15);
                 r.newestClosedDate = day(2024, 2, 15);
                 r.closingRemarks = true;
             });
         }},
    };
}

}  // namespace

TEST_P(ReportsTest, EachReportWritesItsExpectedPage)
{
    // Before pageCases() below, which needs the identifiers that household() stores.
    household();
    set("ReportAlternateRowCount", QStringLiteral("1"));
    set("ReportAlternateRowColor", QStringLiteral("15790320"));
    for (const PageCase& c : pageCases(m_person, m_hart)) {
        // Names the case in failures that are reported from inside expectPage().
        SCOPED_TRACE(c.name);
        const QString file = c.run();
        expectPage(file, QString::fromLatin1(c.name));
        // Each run opens a window of its own under the fixture's settings; they are closed case by
        // case so that they do not pile up.
        closeBrowsers();
    }
}

// Runs the same cases on a household whose texts carry markup. The checks look for three things:
// raw markup, text encoded twice, and a typeface name that ends its rule or the style block early.
TEST_P(ReportsTest, HostileTextsAreEncodedExactlyOnceAndTheCssStaysValid)
{
    household(true);
    set("ReportBodyTypeface.Name", QStringLiteral("Evil\"; } </style><script>x()</script>"));
    set("ReportTitlesTypeface.Name", QStringLiteral("Georgia"));
    for (const PageCase& c : pageCases(m_person, m_hart)) {
        SCOPED_TRACE(c.name);
        const QString page = readFile(c.run());
        ASSERT_FALSE(page.isEmpty());
        EXPECT_FALSE(page.contains(QStringLiteral("<script>"))) << c.name;
        // Encoding "<" once gives "&lt;"; encoding that again turns its ampersand into "&amp;" and
        // gives "&amp;lt;". The next two checks look for the same trace left by an ampersand and
        // by numeric references.
        EXPECT_FALSE(page.contains(QStringLiteral("&amp;lt;"))) << c.name;  // never twice
        EXPECT_FALSE(page.contains(QStringLiteral("&amp;amp;"))) << c.name;
        EXPECT_FALSE(page.contains(QStringLiteral("&amp;#x"))) << c.name;
        // The checks above would also pass on a page that left the texts out, so the properly
        // encoded text has to be there.
        EXPECT_TRUE(page.contains(TToolbox::HTMLEncode(kHostile))) << c.name;
        // One style block, closed once, with no markup and no quoted values in it.
        const qsizetype open = page.indexOf(QStringLiteral("<style"));
        // The typeface name itself contains a closing style tag. Were it written raw, the block
        // would end there and the count below would be 2.
        const qsizetype close = page.indexOf(QStringLiteral("</style>"));
        ASSERT_GE(open, 0);
        ASSERT_GT(close, open);
        EXPECT_EQ(page.count(QStringLiteral("</style>")), 1);
        QString css = page.mid(open, close - open);
        // Drops the opening tag with its attributes, so that its own angle brackets do not count
        // in the checks that follow.
        css = css.mid(css.indexOf(QLatin1Char('>')) + 1);
        // The spreadsheet form hides its rules from old readers in a comment.
        css.remove(QStringLiteral("<!--")).remove(QStringLiteral("-->"));
        // No "<" may be left at all, inside quotes either: HTML ends a style block at the closing
        // tag whether or not CSS would regard it as quoted.
        EXPECT_FALSE(css.contains(QLatin1Char('<'))) << c.name;
        // Outside its quoted family names every rule opens and closes once.
        css.remove(QRegularExpression(QStringLiteral("\"(?:\\\\.|[^\"\\\\])*\"")));
        // The quoted names are gone by now. A "script" still found here means that the typeface
        // name got out of its quotes, and its brace would then upset the count below as well.
        EXPECT_FALSE(css.contains(QStringLiteral("script"))) << c.name;
        EXPECT_EQ(css.count(QLatin1Char('{')), css.count(QLatin1Char('}'))) << c.name;
        closeBrowsers();
    }
}

// --- The statements ---

TEST_P(ReportsTest, ProvidersOptionsChooseRowsAndEachProviderIsListedOnce)
{
    household();
    struct Case {
        bool active;
        int months;
        QStringList doctors;  // first cell of each row, in order
        QString subtitle;
    };
    // Months of -1, 0 and -5 are three ways to ask for no visit filter. The rows come in order of
    // the doctor's name; a provider without one shows the bare comma first, so ", City Lab" stands
    // before "Bloom, Carl".
    const QList<Case> cases = {
        // No visit filter: every provider, the two without doctor names both kept.
        {false, -1, {", City Lab", ", Metro Imaging", "Bloom, Carl", "Hart, Anna"}, QString()},
        {false, 0, {", City Lab", ", Metro Imaging", "Bloom, Carl", "Hart, Anna"}, QString()},
        {true, -5, {", City Lab", ", Metro Imaging", "Hart, Anna"}, "Current Healthcare Providers Only"},
        {false, 6, {", Metro Imaging", "Bloom, Carl", "Hart, Anna"}, "Providers Visited within the past 6 months"},
        {true, 6, {", Metro Imaging", "Hart, Anna"}, "Active Providers Visited within the past 6 months"},
    };
    for (const Case& c : cases) {
        THealthcareProvidersReport r;
        r.activeOnly = c.active;
        r.recentMonths = c.months;
        // Taken before the report runs: the subtitle depends on the chosen options and not on the
        // rows found.
        EXPECT_EQ(r.subtitle(), c.subtitle);
        const QString sql = r.selectText();
        // The visits take part in the statement just when they are filtered on. Otherwise a
        // provider without visits might drop out, or one with several be repeated.
        EXPECT_EQ(sql.contains(QStringLiteral("MedicalVisit")), c.months > 0) << sql.toStdString();
        r.execute();
        const QString page = plain(readFile(r.fileName));
        EXPECT_EQ(page.contains(QStringLiteral("Last Visit")), c.months > 0);
        QStringList firsts;
        // Keeps the provider rows and leaves out the title and header rows, by the ways in which a
        // provider's row can begin in this household.
        for (const QString& row : rowTexts(page))
            if (row.startsWith(QLatin1Char(',')) || row.startsWith(QStringLiteral("Bloom")) ||
                row.startsWith(QStringLiteral("Hart")))
                firsts << row;
        const QStringList& expected = c.doctors;
        // An ASSERT, because the loop below uses one index for both lists.
        ASSERT_EQ(firsts.size(), expected.size()) << firsts.join(QStringLiteral(" | ")).toStdString();
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(firsts.at(i).startsWith(expected.at(i))) << firsts.at(i).toStdString();
        if (c.months > 0) {  // Hart is listed once, on the newest visit
            EXPECT_TRUE(page.contains(QStringLiteral("04/01/2024")));
            EXPECT_FALSE(page.contains(QStringLiteral("12/01/2023")));
        }
        closeBrowsers();
    }
}

// Undated records count as the earliest on each engine, so they come first in the ascending
// payments and last in the descending claims.
TEST_P(ReportsTest, DateOrdersPutEmptyDatesFirstAscendingOnEveryEngine)
{
    household();
    TPaymentsReport byDate;
    byDate.execute();
    const QStringList rows = rowTexts(readFile(byDate.fileName));
    // Title, header, then the payments: the undated one first, its date cell empty.
    const int first = static_cast<int>(rows.indexOf(QRegularExpression(QStringLiteral("^Date Paid.*"))));
    ASSERT_GE(first, 0);
    // The header row and three payments must follow, which makes the indexes up to first + 3 valid
    // below.
    ASSERT_GE(rows.size(), first + 4);
    // The empty date cell leaves nothing in the row's text, so the row begins with its next cell,
    // the provider.
    EXPECT_TRUE(rows.at(first + 1).startsWith(QStringLiteral("City Lab"))) << rows.at(first + 1).toStdString();
    EXPECT_TRUE(rows.at(first + 2).startsWith(QStringLiteral("01/05/2024"))) << rows.at(first + 2).toStdString();
    EXPECT_TRUE(rows.at(first + 3).startsWith(QStringLiteral("04/10/2024"))) << rows.at(first + 3).toStdString();

    TReimbursementsReport claims;
    claims.execute();
    const QStringList claimRows = rowTexts(readFile(claims.fileName));
    ASSERT_FALSE(claimRows.isEmpty());
    // Newest first, the undated claim last; the claim without a known status never.
    const QString body = claimRows.join(QLatin1Char('\n'));
    EXPECT_LT(body.indexOf(QStringLiteral("Glasses")), body.indexOf(QStringLiteral("Physical therapy")));
    EXPECT_LT(body.indexOf(QStringLiteral("Physical therapy")), body.indexOf(QStringLiteral("Undated claim")));
    EXPECT_FALSE(body.contains(QStringLiteral("Lost status")));

    // PostgreSQL takes NULL as greater than any value and SQLite as smaller. Without these clauses
    // an undated payment would come last on PostgreSQL and first on SQLite.
    if (isPostgres(engine())) {
        EXPECT_TRUE(byDate.selectText().contains(QStringLiteral("Payment.DatePaid NULLS FIRST")));
        EXPECT_TRUE(claims.selectText().contains(QStringLiteral("Claim.ClaimSubmitDate DESC NULLS LAST")));
    }
}

// A payment entered with a breakdown by payment type has no type of its own; it is listed
// all the same.
TEST_P(ReportsTest, APaymentWithABreakdownIsListed)
{
    household();
    // A new report for each call, so both lists come from a fresh reading of the database.
    const auto listed = [] {
        TPaymentsReport r;
        r.execute();
        return plain(readFile(r.fileName));
    };
    const QString before = listed();
    // household() keeps the account's identifier to itself, so it is looked up by the description,
    // which is plain text in either household.
    const int account = TLiteQuery::singleLong(
        QStringLiteral("SELECT Identifier FROM HealthcareProviderAccount WHERE Description = 'AC-1'"));
    ASSERT_GT(account, 0);
    payment(account, -1, day(2024, 5, 2), 80.0, 0);
    const QString after = listed();
    EXPECT_FALSE(before.contains(QStringLiteral("05/02/2024")));
    EXPECT_TRUE(after.contains(QStringLiteral("05/02/2024")));
    EXPECT_TRUE(after.contains(QStringLiteral("80.00")));
    // Exactly one row more: the payment is neither left out for want of a type nor repeated.
    EXPECT_EQ(rowTexts(after).size(), rowTexts(before).size() + 1);
}

TEST_P(ReportsTest, PaymentAndCorrespondenceFiltersChangeTheStatements)
{
    household();
    // A family member or a service date tests the bill: payments without one drop out.
    TPaymentsReport person;
    // Of the three payments just the one of 25.00 has a bill for this person, hence the row count
    // of 1 below.
    person.personID = m_person;
    person.execute();
    QString page = plain(readFile(person.fileName));
    EXPECT_TRUE(page.contains(QStringLiteral("on behalf of patient Ann Lee")));
    EXPECT_FALSE(page.contains(QStringLiteral("City Lab")));
    EXPECT_TRUE(page.contains(QStringLiteral("value=\"1\"")));  // the row count
    TPaymentsReport cleared;
    cleared.sortOrder = -1;
    // With no sort order chosen the rows still get a fixed order, by identifier; otherwise the
    // database would be free to choose one and the expected page could not be compared.
    EXPECT_TRUE(cleared.selectText().endsWith(QStringLiteral(" ORDER BY Payment.Identifier")));
    TPaymentsReport onlyFirst;
    onlyFirst.firstPaymentDate = day(2024, 2, 1);
    // A single condition must open the WHERE clause by itself, without relying on another filter
    // to have done so.
    EXPECT_EQ(onlyFirst.selectText().count(QStringLiteral(" WHERE ")), 1);
    onlyFirst.execute();
    EXPECT_TRUE(plain(readFile(onlyFirst.fileName)).contains(QStringLiteral("Payment Dates ")));

    TCorrespondenceHistoryReport open;
    open.openState = 2;
    // Open letters are asked for as "not false", with the engine's own way of writing a boolean,
    // which the data controller supplies.
    EXPECT_TRUE(open.selectText().contains(QStringLiteral("( Correspondence.IsOpen <> ") +
                                           TDataController::instance()->QBool(false) + QStringLiteral(" )")));
    open.execute();
    page = plain(readFile(open.fileName));
    // The letter of 10 January is closed and that of 15 March open, so the filter shows in both
    // directions.
    EXPECT_FALSE(page.contains(QStringLiteral("01/10/2024")));
    EXPECT_TRUE(page.contains(QStringLiteral("03/15/2024")));
    EXPECT_TRUE(page.contains(QStringLiteral(">LetterType<")) || page.contains(QStringLiteral("LetterType&nbsp;")));
}

// A letter is filed with the moment it was written (10:00 on the fixed clock): a range
// of sent or closing dates takes in the whole of its last day.
TEST_P(ReportsTest, CorrespondenceDateRangesTakeInTheWholeLastDay)
{
    // No household here: this letter is alone in the database, so a row count of 1 or 0 says
    // directly whether the range took it in.
    TCorrespondenceSchema letter;
    letter.reset();
    letter.setDateSent(toDateTimeSerial(TClock::now()));
    letter.setIsOpen(false);
    // A quarter of a day later, at 16:00 on the same date. The closing date thus has a time of day
    // too, and both ranges are tried on their last day.
    letter.setDateClosed(toDateTimeSerial(TClock::now()) + 0.25);
    ASSERT_TRUE(letter.store());

    const TDateTime none = TDate::nullDate();
    // The newest date is given as the start of its day. With 6 May as the last day, a letter of 6
    // May 10:00 must count (1 row), while 5 May as the last day or 7 May as the first must leave
    // it out (0 rows).
    const struct {
        TDateTime oldestSent, newestSent, oldestClosed, newestClosed;
        int rows;
    } cases[] = {
        {day(2024, 5, 6), day(2024, 5, 6), none, none, 1},
        {none, day(2024, 5, 6), none, none, 1},
        {none, day(2024, 5, 5), none, none, 0},
        {day(2024, 5, 7), none, none, none, 0},
        {none, none, day(2024, 5, 6), day(2024, 5, 6), 1},
        {none, none, none, day(2024, 5, 5), 0},
        {none, day(9999, 12, 31), none, day(9999, 12, 31), 1},  // no day after the calendar's last
    };
    for (const auto& c : cases) {
        TCorrespondenceHistoryReport r;
        r.oldestSentDate = c.oldestSent;
        r.newestSentDate = c.newestSent;
        r.oldestClosedDate = c.oldestClosed;
        r.newestClosedDate = c.newestClosed;
        r.execute();
        // CheckCount is the field in which the page carries its number of rows; the closing quote
        // after the number keeps 1 from matching 10.
        EXPECT_TRUE(readFile(r.fileName).contains(QStringLiteral("name=\"CheckCount\" value=\"%1\"").arg(c.rows)))
            << r.selectText().toStdString();
    }
}

// Payments, bills and claims stored with a time of day (10:00 on the fixed clock, as a
// shared database's other programs may write them): a range of payment, service or
// submission dates takes in the whole of its last day.
TEST_P(ReportsTest, PaymentAndClaimDateRangesTakeInTheWholeLastDay)
{
    const TDateTime tenOClock = toDateTimeSerial(TClock::now());
    // Stored here and not through household(), so that the database holds one payment and one
    // claim and each count is 1 or 0.
    const int hart = provider(QStringLiteral("Hart"), QStringLiteral("Anna"), QStringLiteral("Lakeside Clinic"), true);
    const int hartAccount = account(hart, QStringLiteral("AC-1"));
    TMedicalBillSchema bill;
    bill.reset();
    bill.setProviderAccountID(hartAccount);
    bill.setInvoiceNumber(QStringLiteral("INV-1"));
    bill.setServiceDate(tenOClock);
    ASSERT_TRUE(bill.store());
    // Tied to the bill, because the service date is the bill's: the same payment can then be found
    // by payment date and by service date.
    payment(hartAccount, 1, tenOClock, 25.0, bill.getIdentifier());
    claim(tenOClock, QStringLiteral("Glasses"), 50.0, 0.0, 0.0, 1);

    const TDateTime none = TDate::nullDate();
    // One table of ranges serves three reports, since payment, service and submission all fall on
    // the same moment.
    const struct {
        TDateTime first, last;
        int rows;
    } cases[] = {
        {day(2024, 5, 6), day(2024, 5, 6), 1},
        {none, day(2024, 5, 6), 1},
        {none, day(2024, 5, 5), 0},
        {day(2024, 5, 7), none, 0},
        {none, day(9999, 12, 31), 1},  // no day after the calendar's last
    };
    // Reads the page's row count. A page without the field, or one that cannot be read, gives -1
    // and not 0, so a report that failed is not mistaken for one that found nothing.
    const auto rows = [](const QString& file) {
        static const QRegularExpression count(QStringLiteral("name=\"CheckCount\" value=\"(\\d+)\""));
        const QRegularExpressionMatch match = count.match(readFile(file));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    for (const auto& c : cases) {
        TPaymentsReport paid;
        paid.firstPaymentDate = c.first;
        paid.lastPaymentDate = c.last;
        paid.execute();
        EXPECT_EQ(rows(paid.fileName), c.rows) << paid.selectText().toStdString();
        // A separate report object, so the range of payment dates set above does not also apply
        // and the service dates are tested alone.
        TPaymentsReport served;
        served.firstServiceDate = c.first;
        served.lastServiceDate = c.last;
        served.execute();
        EXPECT_EQ(rows(served.fileName), c.rows) << served.selectText().toStdString();
        TReimbursementsReport claims;
        claims.oldestDate = c.first;
        claims.newestDate = c.last;
        claims.execute();
        EXPECT_EQ(rows(claims.fileName), c.rows) << claims.selectText().toStdString();
        closeBrowsers();
    }
}

// --- The files ---

TEST_P(ReportsTest, EachRunWritesANewPrivateFileAndLeavesTheOldOnes)
{
    household();
    THealthcareProvidersReport first;
    first.execute();
    // Read before the second run, so that a change to the first file would be noticed below.
    const QString before = readFile(first.fileName);
    THealthcareProvidersReport second;
    second.execute();
    EXPECT_NE(first.fileName, second.fileName);
    EXPECT_EQ(readFile(first.fileName), before);
    EXPECT_EQ(pageFiles().size(), 2);
    for (const QString& name : pageFiles()) {
        // The name is the report's own, then an underscore and four hexadecimal digits in
        // capitals; what may follow before the extension is left open.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^HealthcareProviders_[0-9A-F]{4}.*\\.html$")).match(name).hasMatch())
            << name.toStdString();
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
            QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        const QFileDevice::Permissions mode = QFileInfo(folder.filePath(name)).permissions();
        EXPECT_TRUE(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) << name.toStdString();
        // A single bit for the group or for others is enough to fail. A report holds medical and
        // payment details, so nobody but the owner gets to read the file.
        EXPECT_FALSE(mode & others) << name.toStdString();
    }
}

// The busy cursor is asked for once for the whole run: every statement of the report
// finds it already standing, and it is gone when the report is done.
TEST_P(ReportsTest, TheBusyCursorStandsForTheWholeRun)
{
    household();
    TMousePointer& pointer = TMousePointer::instance();
    const int before = pointer.count();
    QList<int> held;
    // The connection ends with this object. It is declared after the list, so it is destroyed
    // first and no late signal can reach a list that is gone.
    QObject scope;
    QObject::connect(TDataController::instance(), &TDataController::OnSQLActive, &scope,
                     [&](const QString&, TConnection*, bool active) {
                         // Counted when a statement starts, not when it ends. What was standing
                         // before the run is subtracted, so the figures are the requests made by
                         // the run itself.
                         if (active)
                             held << pointer.count() - before;
                     });
    TReimbursementsReport report;
    report.execute();
    EXPECT_FALSE(readFile(report.fileName).isEmpty());
    // The settings, the report's own statement and the browser setting read while the
    // statement is still open: each found the run's request standing beneath its own.
    ASSERT_GE(held.size(), 2);
    for (const int requests : std::as_const(held))
        EXPECT_GE(requests, 2);
    EXPECT_EQ(pointer.count(), before);
}

TEST_P(ReportsTest, SameWindowSettingChoosesTheSharedOrANewBrowser)
{
    household();
    // Hidden browsers are not counted: the question is how many windows the user sees.
    auto browsers = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmBrowser*>(widget) && widget->isVisible())
                ++count;
        return count;
    };
    THealthcareProvidersReport r;
    r.execute();
    // The same report object runs twice; under the fixture's "NO" each run still gets its own
    // window.
    r.execute();
    EXPECT_EQ(browsers(), 2);
    closeBrowsers();
    set("ReportSameWindow", QStringLiteral("YES"));
    r.execute();
    TfrmBrowser* shared = TfrmBrowser::browserInstance();
    r.execute();
    EXPECT_EQ(TfrmBrowser::browserInstance(), shared);
    // The shared window must have moved on to the page of the second run, since fileName is that
    // of the latest run. File names are compared, so it does not matter in which form the browser
    // gives the folder.
    EXPECT_EQ(QFileInfo(shared->getLocation()).fileName(), QFileInfo(r.fileName).fileName());
    saveScreen(shared, QStringLiteral("report_providers_browser"));
}

// The settings of a run are those stored when it runs, also when the program keeps them
// from the run before: changed by this program, or by another program's connection that
// the program's own connections have not yet seen write.
TEST_P(ReportsTest, EachRunTakesTheSettingsStoredWhenItRuns)
{
    household();
    QTemporaryDir otherFolder;
    ASSERT_TRUE(otherFolder.isValid());
    // Cuts the style rule of the alternate rows out of the page, without its closing brace. If the
    // page has no such rule the result is empty, and the checks for a colour fail.
    const auto alternateRowRule = [](const QString& file) {
        const QString page = readFile(file);
        const qsizetype at = page.indexOf(QStringLiteral("P.A {"));
        return at < 0 ? QString() : page.mid(at, page.indexOf(QLatin1Char('}'), at) - at);
    };
    THealthcareProvidersReport r;
    r.execute();
    // A second run before anything is changed, so that the settings have had the chance to be kept
    // from the run before.
    r.execute();
    EXPECT_EQ(QFileInfo(r.fileName).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());

    set("ReportAlternateRowColor", QStringLiteral("255"));
    r.execute();
    EXPECT_TRUE(alternateRowRule(r.fileName).contains(css::rgb(255))) << alternateRowRule(r.fileName).toStdString();
    // Run again without a change, to show that the new value lasts and the old one does not come
    // back.
    r.execute();
    EXPECT_TRUE(alternateRowRule(r.fileName).contains(css::rgb(255))) << alternateRowRule(r.fileName).toStdString();

    // Written straight to the table through the fixture's connection and not through the settings
    // gateway, so the program gets no notice of the change.
    ASSERT_TRUE(
        db->exec(QStringLiteral("UPDATE PermanentValues SET Description = '65280' "
                                "WHERE Identifier = 'ReportAlternateRowColor'")));
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE PermanentValues SET Description = '") + otherFolder.path() +
                         QStringLiteral("' WHERE Identifier = 'ReportFolder'")));
    r.execute();
    EXPECT_EQ(QFileInfo(r.fileName).absolutePath(), QFileInfo(otherFolder.path()).absoluteFilePath());
    EXPECT_TRUE(alternateRowRule(r.fileName).contains(css::rgb(65280))) << alternateRowRule(r.fileName).toStdString();
    r.execute();
    EXPECT_EQ(QFileInfo(r.fileName).absolutePath(), QFileInfo(otherFolder.path()).absoluteFilePath());
    // Here, before otherFolder goes out of scope and takes the pages shown in these windows with
    // it.
    closeBrowsers();
}

// --- The dialogs ---

TEST_P(ReportsTest, DialogValuesAreStoredOnOkOnlyAndComeBack)
{
    household();
    {
        // The runner answers the dialog with this function in place of a user, and its return
        // value is the dialog's result. Each stands for one block, so the next dialog meets its
        // own script.
        ScriptedModalRunner runner([](QDialog& dialog) {
            // A cast to a reference throws when another dialog comes up, so a wrong dialog fails
            // the test at once.
            auto& ask = dynamic_cast<TfrmAskHealthcareProvidersReport&>(dialog);
            EXPECT_TRUE(ask.recentMonthsEdit()->text().isEmpty());
            ask.recentMonthsEdit()->setText(QStringLiteral("12"));
            QTest::mouseClick(ask.cancelButton(), Qt::LeftButton);
            return mrCancel;
        });
        THealthcareProvidersReport r;
        EXPECT_FALSE(r.ask());
    }
    // Neither the dialog nor its Cancel writes a page; that is left to execute().
    EXPECT_TRUE(pageFiles().isEmpty());
    {
        ScriptedModalRunner runner([](QDialog& dialog) {
            auto& ask = dynamic_cast<TfrmAskHealthcareProvidersReport&>(dialog);
            EXPECT_TRUE(ask.recentMonthsEdit()->text().isEmpty());  // Cancel stored nothing
            ask.recentMonthsEdit()->setText(QStringLiteral("6"));
            ask.activeOnlyBox()->setChecked(true);
            saveScreen(&dialog, QStringLiteral("report_providers_dialog"));
            QTest::mouseClick(ask.okButton(), Qt::LeftButton);
            return mrOk;
        });
        // Goes the whole way that the menu goes, dialog and then report, where the other blocks
        // call ask() alone.
        THealthcareProvidersReport::run();
    }
    ASSERT_EQ(pageFiles().size(), 1);
    EXPECT_TRUE(plain(readFile(folder.filePath(pageFiles().first())))
                    .contains(QStringLiteral("Active Providers Visited within the past 6 months")));
    {
        ScriptedModalRunner runner([](QDialog& dialog) {
            auto& ask = dynamic_cast<TfrmAskHealthcareProvidersReport&>(dialog);
            // Taken from the settings that OK stored: the report object and the dialog are both
            // new.
            EXPECT_EQ(ask.recentMonthsEdit()->text(), QStringLiteral("6"));
            EXPECT_TRUE(ask.activeOnlyBox()->isChecked());
            return mrCancel;
        });
        THealthcareProvidersReport r;
        EXPECT_FALSE(r.ask());
        // The checks above stand inside the script. Without this one the test would pass even if
        // no dialog had come up.
        EXPECT_EQ(runner.runs(), 1);
    }
}

// Makes choices, clears them and chooses again, to show that Clear empties the lists, the dates
// and the sort order, and that the dialog still works afterwards.
TEST_P(ReportsTest, PaymentsDialogFillsItsListsAndClearsEverySelection)
{
    household();
    ScriptedModalRunner runner([this](QDialog& dialog) {
        auto& ask = dynamic_cast<TfrmAskPaymentsReport&>(dialog);
        EXPECT_TRUE(ask.sortByDate()->isChecked());
        // Four are the household's own providers. A lower bound is enough, because the lists may
        // hold more than the test put in.
        EXPECT_GE(ask.providers()->count(), 4);
        EXPECT_GE(ask.paymentTypes()->count(), 7);
        ask.providers()->setCurrentIndex(ask.providers()->findText(QStringLiteral("Lakeside Clinic")));
        ask.firstPaymentDate()->setDate(day(2024, 1, 1));
        saveScreen(&dialog, QStringLiteral("report_payments_dialog"));
        QTest::mouseClick(ask.clearButton(), Qt::LeftButton);
        EXPECT_EQ(ask.providers()->getCurrentItemData(), -1);
        EXPECT_TRUE(ask.firstPaymentDate()->text().isEmpty());
        EXPECT_FALSE(ask.sortByDate()->isChecked());
        EXPECT_FALSE(ask.sortByProvider()->isChecked());
        // After Clear neither radio button is checked and the order is -1, which the report turns
        // into an order by identifier.
        EXPECT_EQ(ask.sortOrder(), -1);
        ask.providers()->setCurrentIndex(ask.providers()->findText(QStringLiteral("Lakeside Clinic")));
        // Aimed near the left edge, at the button's mark. A radio button ignores clicks beyond its
        // mark and label, and the centre of a wide one may lie there.
        QTest::mouseClick(ask.sortByProvider(), Qt::LeftButton, {}, QPoint(8, ask.sortByProvider()->height() / 2));
        EXPECT_EQ(ask.sortOrder(), 2) << ask.sortByProvider()->isChecked() << ask.sortByDate()->isChecked();
        QTest::mouseClick(ask.okButton(), Qt::LeftButton);
        return mrOk;
    });
    TPaymentsReport r;
    ASSERT_TRUE(r.ask());
    // The provider chosen after Clear counts, while the payment date chosen before it must not
    // come back, as the check on the date below shows.
    EXPECT_EQ(r.providerID, m_hart);
    EXPECT_EQ(r.sortOrder, 2);
    EXPECT_FALSE(TDate::isDateSet(r.firstPaymentDate));
    r.execute();
    EXPECT_TRUE(plain(readFile(r.fileName)).contains(QStringLiteral("paid to Healthcare Provider Lakeside Clinic")));
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
            saveScreen(browser, QStringLiteral("report_payments_browser"));
}

// Used for the first time, the payments dialog has no provider, family member or payment
// type chosen: OK at once reports every payment by date paid.
TEST_P(ReportsTest, PaymentsDialogStartsWithNothingChosen)
{
    household();
    ScriptedModalRunner runner([](QDialog& dialog) {
        auto& ask = dynamic_cast<TfrmAskPaymentsReport&>(dialog);
        EXPECT_GE(ask.providers()->count(), 4);
        for (TLiteComboBox* list : {ask.providers(), ask.familyMembers(), ask.paymentTypes()}) {
            // Index -1 is no choice at all. A list that stood on its first entry would quietly
            // limit the report to that provider, person or type.
            EXPECT_EQ(list->currentIndex(), -1) << list->objectName().toStdString();
            EXPECT_TRUE(list->currentText().isEmpty()) << list->objectName().toStdString();
        }
        QTest::mouseClick(ask.okButton(), Qt::LeftButton);
        return mrOk;
    });
    TPaymentsReport r;
    ASSERT_TRUE(r.ask());
    EXPECT_EQ(r.providerID, -1);
    EXPECT_EQ(r.personID, -1);
    EXPECT_EQ(r.paymentTypeID, -1);
    EXPECT_EQ(r.sortOrder, 1);
    r.execute();
    const QString page = plain(readFile(r.fileName));
    // Three are all the payments of the household, so nothing was filtered.
    EXPECT_TRUE(page.contains(QStringLiteral("name=\"CheckCount\" value=\"3\""))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("paid to Healthcare Provider")));
}

TEST_P(ReportsTest, CorrespondenceDialogUsesCloseDatesOnlyForClosedLetters)
{
    household();
    ScriptedModalRunner runner([](QDialog& dialog) {
        auto& ask = dynamic_cast<TfrmAskCorrespondenceHistoryReport&>(dialog);
        EXPECT_TRUE(ask.statusBoth()->isChecked());
        // The closing dates can be entered just while "closed" is chosen; the dialog starts with
        // both states, so they begin disabled.
        EXPECT_FALSE(ask.oldestCloseDate()->isEnabled());
        QTest::mouseClick(ask.statusClosed(), Qt::LeftButton, {}, QPoint(8, ask.statusClosed()->height() / 2));
        EXPECT_TRUE(ask.oldestCloseDate()->isEnabled());
        // Entered while "closed" is chosen, and then the state is switched to "open". The date
        // must not reach the report, although it was typed in.
        ask.oldestCloseDate()->setDate(day(2024, 1, 1));
        QTest::mouseClick(ask.statusOpen(), Qt::LeftButton, {}, QPoint(8, ask.statusOpen()->height() / 2));
        EXPECT_FALSE(ask.oldestCloseDate()->isEnabled());
        ask.openingRemarks()->setChecked(true);
        saveScreen(&dialog, QStringLiteral("report_correspondence_dialog"));
        QTest::mouseClick(ask.okButton(), Qt::LeftButton);
        return mrOk;
    });
    TCorrespondenceHistoryReport r;
    ASSERT_TRUE(r.ask());
    EXPECT_EQ(r.openState, 2);
    // Had the closing date been passed on, the filter would ask for letters that are open and yet
    // closed on some day.
    EXPECT_FALSE(TDate::isDateSet(r.oldestClosedDate));
    EXPECT_TRUE(r.openingRemarks);
    r.execute();
    const QString page = plain(readFile(r.fileName));
    EXPECT_FALSE(page.contains(QStringLiteral("Resolution Dates")));
    EXPECT_TRUE(page.contains(QStringLiteral("<b>Opening Remarks: </b>The bill counts the visit twice.")));
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
            saveScreen(browser, QStringLiteral("report_correspondence_browser"));
}

TEST_P(ReportsTest, ReimbursementsDialogReadsStatesAndDates)
{
    household();
    ScriptedModalRunner runner([](QDialog& dialog) {
        auto& ask = dynamic_cast<TfrmAskReimbursementsReport&>(dialog);
        EXPECT_TRUE(ask.showBoth()->isChecked());
        EXPECT_EQ(ask.claimState(), 3);
        // Clicked at the mark near the left edge, as the label may end before the middle of the
        // button.
        QTest::mouseClick(ask.showPaid(), Qt::LeftButton, {}, QPoint(8, ask.showPaid()->height() / 2));
        ask.oldestDate()->setDate(day(2024, 1, 1));
        saveScreen(&dialog, QStringLiteral("report_reimbursements_dialog"));
        QTest::mouseClick(ask.okButton(), Qt::LeftButton);
        return mrOk;
    });
    TReimbursementsReport r;
    ASSERT_TRUE(r.ask());
    EXPECT_EQ(r.claimState, 1);
    EXPECT_EQ(r.oldestDate, day(2024, 1, 1));
    // The end that was left empty stays open, so just the oldest date limits the claims.
    EXPECT_FALSE(TDate::isDateSet(r.newestDate));
    r.execute();
    const QString page = plain(readFile(r.fileName));
    EXPECT_TRUE(page.contains(QStringLiteral("Paid Claims")));
    EXPECT_TRUE(page.contains(QStringLiteral("Physical therapy")));
    // The glasses are submitted within the range but not reimbursed, so it is the state that keeps
    // them out.
    EXPECT_FALSE(page.contains(QStringLiteral("Glasses")));
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
            saveScreen(browser, QStringLiteral("report_reimbursements_browser"));
}

// --- The menu command and the record links ---

namespace {

// A record window as the factory would make it: it remembers the records it was sent to.
class RecordWindowProbe final : public TController, public ITableWindow {
public:
    void setTypeface(const QString&) override {}
    void setWindowMenuItem(QAction* item) override { item->setChecked(true); }
    // Keeps the identifiers in the order of the calls, so a test can see both which record was
    // asked for and how often.
    void gotoRecord(int id, QObject*) override { records << id; }
    // The probe is its own controller, which is why it derives from both classes.
    TController* controller() override { return this; }
    void viewListener(TViewCommand, int, int&, QObject*, const QString&) override {}
    QList<int> records;
};

}  // namespace

// Every item of the Reports menu, graphs included, has its work once the reports are
// installed, and none without.
TEST_P(ReportsTest, EveryReportsMenuItemIsEnabledOnceTheReportsAreInstalled)
{
    const char* const items[] = {"ListofHealthcareProviders1",
                                 "InsuranceCoverageSummary1",
                                 "PaymentsYouveMade1",
                                 "MatchVisitsBillsEOBsandPayments1",
                                 "CorrespondenceHistory1",
                                 "BalanceSheetforaProvider1",
                                 "SingleVisitDetail1",
                                 "SingleCaseDetail1",
                                 "Reimbursements1",
                                 "BenefitsDisposition1",
                                 "BenefitsHistory1"};
    // Before the main window is made, so that the window finds work for these items.
    installReports();
    auto main = std::make_unique<TfrmMain>();
    for (const char* item : items) {
        QAction* action = main->action(QString::fromLatin1(item));
        // An ASSERT, since the pointer is used in the next line.
        ASSERT_NE(action, nullptr) << item;
        EXPECT_TRUE(action->isEnabled()) << item;
        EXPECT_TRUE(main->hasCommandHandler(QString::fromLatin1(item))) << item;
    }
}

TEST_P(ReportsTest, MenuCommandRunsTheReportAndItsRecordLinksOpenTheRightWindow)
{
    household();
    installReports();
    auto main = std::make_unique<TfrmMain>();
    QStringList asked;
    QList<RecordWindowProbe*> made;
    // Stands in for the creation of record windows and notes which table was asked for. It refers
    // to variables of this test, so it has to be taken out again before the test ends.
    TTableWindows::instance().setFactory([&](const QString& name) -> ITableWindow* {
        asked << name;
        made << new RecordWindowProbe;
        return made.last();
    });
    {
        ScriptedModalRunner runner([](QDialog& dialog) {
            auto& ask = dynamic_cast<TfrmAskHealthcareProvidersReport&>(dialog);
            QTest::mouseClick(ask.okButton(), Qt::LeftButton);
            return mrOk;
        });
        main->action(QStringLiteral("ListofHealthcareProviders1"))->trigger();
        EXPECT_EQ(runner.runs(), 1);
    }
    TfrmBrowser* shown = nullptr;
    // All widgets and not just top-level ones: opened from the menu, the browser sits inside the
    // main window, where closeBrowsers() and a search of the top level would not see it.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
            shown = browser;
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(pageFiles().size(), 1);
    // Bloom is used because it is not the first provider listed, so a link that always opened the
    // first record would be noticed.
    const QString link = QStringLiteral("data:HealthcareProvider/%1").arg(m_bloom);
    EXPECT_TRUE(readFile(folder.filePath(pageFiles().first())).contains(QStringLiteral("href=\"") + link));
    // The window is shown and given a size so that the page is laid out and the link has a place
    // that can be clicked.
    main->show();
    shown->resize(787, 600);
    ASSERT_TRUE(quillory::test::clickLink(shown, link));
    ASSERT_FALSE(asked.isEmpty());
    // The link names the table as HealthcareProvider, and the factory is asked for it in capitals.
    EXPECT_EQ(asked, QStringList{QStringLiteral("HEALTHCAREPROVIDER")});
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first()->records, QList<int>{m_bloom});

    // The order matters: first the factory goes, as it refers to local variables, then the windows
    // that may still hold the probes, and last the probes, which this test made and owns.
    TTableWindows::instance().setFactory({});
    closeBrowsers();
    main.reset();
    qDeleteAll(made);
}

TEST_P(ReportsTest, TheProvidersReportOpensAtItsSizeAndPrintsWholeAsText)
{
    // From the menu of a shown main window: the report's window opens at the browser
    // window's designed size, and printed to a PDF file the page keeps its text and its
    // last column, the emergency telephone.
    household();
    installReports();
    auto main = std::make_unique<TfrmMain>();
    main->show();
    // The sizes compared below are settled once the window is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    {
        ScriptedModalRunner runner([](QDialog& dialog) {
            QTest::mouseClick(dynamic_cast<TfrmAskHealthcareProvidersReport&>(dialog).okButton(), Qt::LeftButton);
            return mrOk;
        });
        main->action(QStringLiteral("ListofHealthcareProviders1"))->trigger();
    }
    // value(0) gives null when there is no window inside the area, and the next line then ends the
    // test instead of reading past the list.
    QMdiSubWindow* frame = main->mdiArea()->subWindowList().value(0);
    ASSERT_NE(frame, nullptr);
    auto* shown = qobject_cast<TfrmBrowser*>(frame->widget());
    ASSERT_NE(shown, nullptr);
    // The designed size, or as much of it as the area has room for: on a small screen the frame
    // may not reach 787 by 492.
    EXPECT_EQ(frame->size(), QSize(787, 492).boundedTo(main->mdiArea()->viewport()->size()));
    // The page loads after the window has opened; printing or picturing it earlier could catch it
    // empty.
    ASSERT_TRUE(quillory::test::waitForPage(shown));
    saveScreen(main.get(), QStringLiteral("report_providers_window"));

    const QString pdf = folder.filePath(QStringLiteral("providers.pdf"));
    TDocumentPrinter printer(pdf);
    TDocumentPrinter::setPrinter(&printer);
    shown->printPage(false);
    // Taken out before the test ends, because the printer is a local object and the setting would
    // otherwise outlast it.
    TDocumentPrinter::setPrinter(nullptr);
    EXPECT_TRUE(shown->isPrinted());
    // The "-" makes pdftotext write to its standard output, which is what the runner returns.
    const quillory::test::ToolRun text =
        quillory::test::runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.output.contains(QStringLiteral("Emergency Phone"))) << text.output.toStdString();
    EXPECT_TRUE(text.output.contains(QStringLiteral("217-555-0199"))) << text.output.toStdString();
    const quillory::test::ToolRun images =
        quillory::test::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // pdfimages prints two heading lines and then a line for each image. Two lines therefore mean
    // no image: the page was printed as text and not as a picture of itself.
    EXPECT_EQ(images.output.trimmed().split(QLatin1Char('\n')).size(), 2) << images.output.toStdString();
    savePdfPictures(pdf, QStringLiteral("report_providers_print"));
    closeBrowsers();
    // The browser is a child of the main window and goes with it here, while the database and the
    // fixture are still in place.
    main.reset();
}

// Runs each TEST_P above once for each engine that the macro lists; without it none of them would
// run.
QUILLORY_INSTANTIATE_OUTPUT_ENGINES(ReportsTest);

}  // namespace reports_test
