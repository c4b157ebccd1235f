// The benefits disposition graph: its filter SQL and sums on a small household of every
// engine, the PDF it writes (checked by qpdf and rendered by pdftoppm), the box shown
// when there is nothing to draw, hostile texts, and its filter dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "foundation/Settings.h"
#include "output/graphs/BenefitsDispositionGraph.h"
#include "output/graphs/BenefitsDispositionGraphDialog.h"
#include "output/graphs/GraphDialogs.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/ShellOpen.h"
#include "platform/SystemLocale.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/providers/ExplanationOfBenefitsSchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "schemas/providers/MedicalVisitSchema.h"
#include "shell/SettingsGateway.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/DateRangePicker.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"

namespace benefits_disposition_graph_test {

using namespace quillory::test;

namespace {

// Stands in for the desktop's file opener while it lives: each URL that would be opened is put
// into `opened`, and the answer given at construction is returned. Declare it before the call to
// execute() or run(), since both open the finished PDF themselves.
class RecordingOpener {
public:
    explicit RecordingOpener(TDesktopAnswer answer = true)
    {
        // The lambda keeps `this`, so the recorder must stay at its address until the destructor
        // has taken the lambda out again. The answer is copied into it.
        TShellOpen::setOpener([this, answer](const QUrl& url) {
            opened.append(url);
            return answer;
        });
    }
    // An empty opener replaces the lambda before `opened` is destroyed, so no later call can reach
    // a dead recorder.
    ~RecordingOpener() { TShellOpen::setOpener({}); }
    // A copy would take the opener away as soon as it was destroyed, while the installed lambda
    // still wrote to the first object.
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;
    QList<QUrl> opened;
};

TDateTime day(int year, int month, int dayOfMonth)
{
    return toDateTimeSerial(QDate(year, month, dayOfMonth));
}

// A file that cannot be opened gives an empty array, so a test looking for a text in it fails at
// that check instead of crashing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a checking tool; its exit code, -1 when it did not run.
int runTool(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    // Error output is merged with standard output, so warnings a tool prints on either channel
    // reach the caller's text.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that cannot start, one still running after 60 seconds and one that crashed all end
    // here. Callers compare with 0, so -1 counts as a failure.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    // The text is handed over only when the tool finished; on -1 the caller's string keeps what it
    // held before.
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitCode();
}

}  // namespace

// Fixture for the graph tests: a temporary folder serves as the report folder, the clock and the
// system locale are pinned, and small helpers store rows through the schemas. The tests add their
// own rows, so a test that needs the standard two-person data must call household() first.
class BenefitsDispositionGraphTest : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        TCustomControllerManager::instance().useDataController(nullptr);
        // "Now" is pinned after both service dates of household() (10 February and 1 June 2024),
        // so nothing that reads this clock varies with the day of the run.
        TClock::setFixed(QDateTime(QDate(2024, 7, 1), QTime(9, 30)));
        // A default locale replaces the machine's own, so that shares such as 60.00% are looked up
        // with a decimal point everywhere. The decimal comma test overrides it again.
        TSystemLocale::setOverride(TSystemLocale{});
        set("ReportFolder", folder.path());
        set("FirstName", QStringLiteral("Ann"));
        set("LastName", QStringLiteral("Lee"));
        // Dialog answers outlive a dialog, so those of an earlier run are deleted here; the dialog
        // test relies on it when it expects no provider to be chosen at first. The keys are the
        // form's name, a dot and the control's name.
        TSettings& settings = TQLRSettings::instance();
        settings.useAlternateKey(QStringLiteral("Dialogs"));
        for (const char* control : {"listProviders", "listFamilyMembers", "listBenefitsCategory", "listNetworkCategory",
                                    "txtFirstServiceDate", "txtLastServiceDate"})
            settings.deleteValue(QStringLiteral("frmAskBenefitsDispositionGraph.") + QString::fromLatin1(control));
        // The settings object is a shared instance, so the alternate key chosen above is closed
        // again before the test uses the settings.
        settings.closeAlternateKey();
    }

    void TearDown() override
    {
        // The process-wide overrides are taken back before the base class tears down, so the next
        // test does not inherit a fixed clock or a changed locale.
        TCustomControllerManager::instance().useDataController(nullptr);
        TClock::setFixed(std::nullopt);
        TSystemLocale::setOverride(std::nullopt);
        HouseholdDatabaseTest::TearDown();
    }

    // The assertion is fatal only for this function: when a setting cannot be stored, the test is
    // marked as failed but its body goes on.
    static void set(const char* key, const QString& value)
    {
        ASSERT_TRUE(TSettingsGateway().setPermanentValue(QString::fromLatin1(key), value));
    }

    // Stores a family member and returns the Identifier, which is read after store(). How many
    // persons exist matters: a filter's description names the person only when there is a choice
    // between several.
    int person(const QString& first, const QString& last)
    {
        TPersonSchema row;
        row.reset();
        row.setFirstName(first);
        row.setLastName(last);
        row.setDescription(first + QStringLiteral(" ") + last);
        EXPECT_TRUE(row.store());
        return row.getIdentifier();
    }

    // A provider with one account; the provider's and the account's Identifiers.
    std::pair<int, int> provider(const QString& name)
    {
        THealthcareProviderSchema row;
        row.reset();
        row.setCompanyName(name);
        row.setDescription(name);
        EXPECT_TRUE(row.store());
        // The account comes second because it carries the provider's Identifier. Bills and EOBs
        // point to the account, not to the provider, which is why a provider filter has to join
        // the account table.
        THealthcareProviderAccountSchema account;
        account.reset();
        account.setHealthcareProviderID(row.getIdentifier());
        account.setPolicyID(1);
        account.setAccountNumber(QStringLiteral("AC-") + QString::number(row.getIdentifier()));
        account.setDescription(QStringLiteral("Account"));
        EXPECT_TRUE(account.store());
        return {row.getIdentifier(), account.getIdentifier()};
    }

    // Benefit and network class are kept on the visit for the sake of bills: a bill has no class
    // of its own, so a class filter reaches it through its visit.
    int visit(int personID, int providerID, int benefitClass, int networkClass, TDateTime date)
    {
        TMedicalVisitSchema row;
        row.reset();
        row.setPersonID(personID);
        row.setProviderID(providerID);
        row.setBenefitClassID(benefitClass);
        row.setNetworkClassID(networkClass);
        row.setDateOfVisit(date);
        row.setDescription(QStringLiteral("Visit"));
        EXPECT_TRUE(row.store());
        return row.getIdentifier();
    }

    void bill(int account, int personID, int visitID, TDateTime date, double total)
    {
        TMedicalBillSchema row;
        row.reset();
        row.setProviderAccountID(account);
        row.setPersonID(personID);
        // This link is what a class filter follows. A bill whose visit does not exist still counts
        // without such a filter but drops out of the join with one.
        row.setMedicalVisitID(visitID);
        row.setServiceDate(date);
        row.setTotalAmount(total);
        row.setStatus(1);
        row.setDescription(QStringLiteral("Bill"));
        EXPECT_TRUE(row.store());
    }

    // Callers fill this by position, so the order of the fields matters. `patient` is the whole of
    // the patient's share, and the three after it are parts of it: {200, 120, 50, 10, 20, 15}
    // leaves 50 - 10 - 20 - 15 = 5 otherwise responsible.
    struct EobAmounts {
        double billed, approved, patient, encounter, deductible, copayment;
    };
    // The classes are stored on the EOB itself, and its filter reads them there without joining
    // the visit. They must agree with the visit's classes, or a class filter would pick a bill
    // without its EOB.
    void eob(int account, int personID, int visitID, int benefitClass, int networkClass, TDateTime date,
             const EobAmounts& a)
    {
        TExplanationOfBenefitsSchema row;
        row.reset();
        row.setProviderAccountID(account);
        row.setPersonID(personID);
        row.setMedicalVisitID(visitID);
        row.setBenefitClassID(benefitClass);
        row.setNetworkClassID(networkClass);
        row.setDateOfService(date);
        row.setTotalBilled(a.billed);
        row.setTotalBenefitsApproved(a.approved);
        row.setTotalPatientResponsibility(a.patient);
        row.setPatientEncounterFee(a.encounter);
        row.setPatientDeductible(a.deductible);
        row.setPatientCopayment(a.copayment);
        row.setDescription(QStringLiteral("EOB"));
        EXPECT_TRUE(row.store());
    }

    // Two family members at two providers: a bill and an EOB each.
    //   Ann at Lakeside, 10 Feb 2024, benefit class 1, in network:
    //     billed 200, approved 120, patient 50 (fee 10, deductible 20, co-pay 15)
    //   Bo at Hillcrest, 1 Jun 2024, benefit class 2, out of network:
    //     billed 100, approved 60, patient 40 (deductible 25, co-pay 10)
    void household()
    {
        ann = person(QStringLiteral("Ann"), QStringLiteral("Lee"));
        bo = person(QStringLiteral("Bo"), QStringLiteral("Lee"));
        const auto [lake, lakeAccount] = provider(QStringLiteral("Lakeside Clinic"));
        const auto [hill, hillAccount] = provider(QStringLiteral("Hillcrest Labs"));
        // Structured bindings are local names, so the provider Identifiers are copied into members
        // for the tests to filter by.
        lakeside = lake;
        hillcrest = hill;
        // The two visits differ in person, provider, both classes and date, so any single
        // criterion can pick out exactly one of them. The dates lie on either side of 1 March for
        // the same reason.
        const int v1 = visit(ann, lake, 1, 1, day(2024, 2, 10));
        const int v2 = visit(bo, hill, 2, 2, day(2024, 6, 1));
        bill(lakeAccount, ann, v1, day(2024, 2, 10), 200);
        bill(hillAccount, bo, v2, day(2024, 6, 1), 100);
        // What is billed and neither approved nor left to the patient is the discount: 200 - 120 -
        // 50 = 30 here, and 100 - 60 - 40 = 0 for the EOB below.
        eob(lakeAccount, ann, v1, 1, 1, day(2024, 2, 10), {200, 120, 50, 10, 20, 15});
        eob(hillAccount, bo, v2, 2, 2, day(2024, 6, 1), {100, 60, 40, 0, 25, 10});
    }

    QStringList pdfFiles() const
    {
        // Takes every file, hidden ones too, so that a leftover temporary file shows up whatever
        // its name. Sorting by name keeps comparisons with a whole list stable.
        return QDir(folder.path()).entryList({QStringLiteral("*")}, QDir::Files | QDir::Hidden, QDir::Name);
    }

    // qpdf's verdict and a picture of the page; skipped without the tools.
    // With a golden name, the page is also compared with its golden picture (a small
    // tolerance: the renderer's anti-aliasing of text may differ a little).
    void checkPdf(const QString& path, const QString& pictureName, const QString& golden = QString())
    {
        // GTEST_SKIP returns from this helper only but marks the whole test as skipped. The tests
        // therefore call checkPdf last, when their own checks have already run.
        if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "qpdf or pdftoppm is not installed";
        QString output;
        EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &output), 0)
            << output.toStdString();
        // Looks at the text as well as the exit code; the merged channels of runTool() bring the
        // warnings into it.
        EXPECT_FALSE(output.contains(QStringLiteral("WARNING"))) << output.toStdString();
        const QString base = folder.filePath(QStringLiteral("page"));
        // With -singlefile the picture is named exactly base.png, without a page number. At 40 dpi
        // the page of 792 by 612 points (11 by 8.5 inches) becomes 440 by 340 pixels.
        ASSERT_EQ(runTool(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                           QStringLiteral("-singlefile"), path, base},
                          &output),
                  0)
            << output.toStdString();
        const QImage page(base + QStringLiteral(".png"));
        // Fatal, because the size and golden comparisons below need a picture.
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(page.width(), page.height()) << "landscape";
        if (!golden.isEmpty()) {
            // The pixel count passed is a hundredth of the page: 440 * 340 / 100 = 1496.
            EXPECT_TRUE(matchesGolden(page, golden, 64, page.width() * page.height() / 100,
                                      QStringLiteral("output/graphs/golden")));
        }
        // Only when this variable names a folder is a second picture rendered, at twice the
        // resolution, and kept there for people to look at. A failure here does not fail the test.
        const QByteArray screens = qgetenv("QUILLORY_SCREENS");
        if (!screens.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(screens));
            QImage large;
            if (runTool(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                         QStringLiteral("-singlefile"), path, base + QStringLiteral("80")}) == 0)
                large.load(base + QStringLiteral("80.png"));
            large.save(QString::fromLocal8Bit(screens) + QLatin1Char('/') + pictureName + QStringLiteral(".png"));
        }
        // The pictures lie in the report folder, so they are removed to keep pdfFiles() to what
        // the graph wrote. Removing one that was never made does nothing.
        QFile::remove(base + QStringLiteral(".png"));
        QFile::remove(base + QStringLiteral("80.png"));
    }

    // Created with the fixture and deleted with all its contents when the fixture is destroyed,
    // which is after TearDown().
    QTemporaryDir folder;
    // Identifiers set by household(). Until then they are -1, which in a filter means "not
    // chosen", so a test that forgot household() would filter by nothing.
    int ann = -1, bo = -1, lakeside = -1, hillcrest = -1;
};

// The SQL is compared letter by letter, brackets and spaces included, so any change to how
// filterSql() puts its conditions together shows here. Without criteria it is the bare table name,
// with no WHERE.
TEST_P(BenefitsDispositionGraphTest, FilterSqlJoinsTheChosenTablesAndConditionsInOrder)
{
    const TDataController& controller = *TDataController::instance();
    TBenefitsGraphFilter none;
    EXPECT_EQ(TBenefitsGraph::filterSql(QStringLiteral("MedicalBill"), none, controller), "MedicalBill");
    EXPECT_EQ(TBenefitsGraph::filterSql(QStringLiteral("ExplanationOfBenefits"), none, controller),
              "ExplanationOfBenefits");

    // For bills, the account join and the provider condition share one pair of brackets; for EOBs,
    // below, each has its own. The class condition brings in MedicalVisit, which an EOB filter
    // does not need.
    TBenefitsGraphFilter providerAndClass;
    providerAndClass.providerID = 3;
    providerAndClass.benefitClassID = 2;
    EXPECT_EQ(TBenefitsGraph::filterSql(QStringLiteral("MedicalBill"), providerAndClass, controller),
              "MedicalBill, HealthcareProviderAccount, MedicalVisit WHERE ( ( MedicalBill.ProviderAccountID = "
              "HealthcareProviderAccount.Identifier AND HealthcareProviderAccount.HealthcareProviderID = 3 ) AND ( "
              "MedicalBill.MedicalVisitID = MedicalVisit.Identifier ) AND ( MedicalVisit.BenefitClassID = 2 ) )");

    TBenefitsGraphFilter all;
    all.providerID = 3;
    all.personID = 4;
    all.benefitClassID = 5;
    all.networkClassID = 6;
    all.firstServiceDate = day(2024, 1, 1);
    all.lastServiceDate = day(2024, 12, 31);
    // The date literals are taken from the controller because their spelling may differ between
    // the engines this test runs on.
    const QString from = controller.QDate(all.firstServiceDate);
    const QString to = controller.QDate(all.lastServiceDate);
    EXPECT_EQ(
        TBenefitsGraph::filterSql(QStringLiteral("ExplanationOfBenefits"), all, controller),
        QStringLiteral("ExplanationOfBenefits, HealthcareProviderAccount WHERE ( ( "
                       "ExplanationOfBenefits.DateOfService >= %1 ) AND ( ExplanationOfBenefits.DateOfService <= "
                       "%2 ) AND ( ExplanationOfBenefits.ProviderAccountID = HealthcareProviderAccount.Identifier "
                       ") AND ( HealthcareProviderAccount.HealthcareProviderID = 3 ) AND ( "
                       "ExplanationOfBenefits.PersonID = 4 ) AND ( ExplanationOfBenefits.BenefitClassID = 5 ) AND "
                       "( ExplanationOfBenefits.NetworkClassID = 6 ) )")
            .arg(from, to));
    // The network class is set first, yet the benefit class comes first in the SQL: the order is
    // filterSql's, not the caller's. Each class adds its own visit join condition, while
    // MedicalVisit is listed as a table only once.
    TBenefitsGraphFilter network;
    network.networkClassID = 6;
    network.benefitClassID = 5;
    EXPECT_EQ(TBenefitsGraph::filterSql(QStringLiteral("MedicalBill"), network, controller),
              "MedicalBill, MedicalVisit WHERE ( ( MedicalBill.MedicalVisitID = MedicalVisit.Identifier ) AND ( "
              "MedicalVisit.BenefitClassID = 5 ) AND ( MedicalBill.MedicalVisitID = MedicalVisit.Identifier ) AND ( "
              "MedicalVisit.NetworkClassID = 6 ) )");
    // The table name becomes part of the SQL text, so a name that is not one of the known tables
    // must be refused, even with an empty filter.
    EXPECT_THROW(TBenefitsGraph::filterSql(QStringLiteral("Payment; DROP TABLE Person"), none, controller),
                 EBenefitsGraphError);
}

// Runs querySums() against figures worked out by hand. Without a filter the discount is 30 + 0 =
// 30, the patient's total 50 + 40 = 90, and otherwise responsible 90 - 10 - 45 - 25 = 10.
TEST_P(BenefitsDispositionGraphTest, SumsMatchTheHandWorkedFiguresUnderEachFilter)
{
    household();
    struct Case {
        const char* name;
        TBenefitsGraphFilter filter;
        // bills, paid, discounted, fees, deductible, co-pay, patient, otherwise
        double expected[8];
    };
    // Each filter sets only what it is named for; members left at their defaults restrict nothing.
    TBenefitsGraphFilter byProvider;
    byProvider.providerID = lakeside;
    TBenefitsGraphFilter byPerson;
    byPerson.personID = bo;
    TBenefitsGraphFilter fromMarch;
    fromMarch.firstServiceDate = day(2024, 3, 1);
    TBenefitsGraphFilter untilFebruary10;
    // The bound is the very day of Ann's visit, so this case fails if the last date were treated
    // as exclusive.
    untilFebruary10.lastServiceDate = day(2024, 2, 10);
    TBenefitsGraphFilter byClass;
    byClass.benefitClassID = 1;
    TBenefitsGraphFilter outOfNetwork;
    outOfNetwork.networkClassID = 2;
    // Ann was never at Hillcrest, so no row matches. SQL's SUM over no rows is NULL, and the sums
    // must still come out as 0.
    TBenefitsGraphFilter nobody;
    nobody.providerID = hillcrest;
    nobody.personID = ann;
    const Case cases[] = {
        {"all", {}, {300, 180, 30, 10, 45, 25, 90, 10}},
        {"provider", byProvider, {200, 120, 30, 10, 20, 15, 50, 5}},
        {"person", byPerson, {100, 60, 0, 0, 25, 10, 40, 5}},
        {"from March", fromMarch, {100, 60, 0, 0, 25, 10, 40, 5}},
        {"until 10 Feb (inclusive)", untilFebruary10, {200, 120, 30, 10, 20, 15, 50, 5}},
        {"benefit class", byClass, {200, 120, 30, 10, 20, 15, 50, 5}},
        {"network class", outOfNetwork, {100, 60, 0, 0, 25, 10, 40, 5}},
        {"nothing matches", nobody, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TBenefitsDispositionGraph graph;
        graph.setFilter(c.filter);
        const TBenefitsDispositionSums s = graph.querySums();
        // The order here must match that of `expected` in Case; a failure message gives the
        // position as "sum i".
        const double got[8] = {s.billTotal,  s.insurancePaid, s.insuranceDiscounted, s.encounterFees,
                               s.deductible, s.coPayment,     s.patientTotal,        s.otherwiseResponsible()};
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-9) << c.name << " sum " << i;
    }
}

TEST_P(BenefitsDispositionGraphTest, WritesAPrivateLandscapePdfOfTheSlicesAndOpensIt)
{
    household();
    set("GraphFill", QStringLiteral("Color.Programmed"));
    set("GraphExploded", QStringLiteral("YES"));
    // Installed before execute(), which opens the file it has written.
    RecordingOpener opener;
    TBenefitsDispositionGraph graph;
    const QString path = graph.execute();
    EXPECT_TRUE(messageBox().requests().isEmpty());
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo file(path);
    EXPECT_EQ(file.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    // The name ends in four upper-case hex digits, which differ between runs, so only its pattern
    // can be checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^BenefitsDispositionGraph_[0-9A-F]{4}\\.pdf$"))
                    .match(file.fileName())
                    .hasMatch())
        << file.fileName().toStdString();
    // Masks out the owner's bits: the graph holds medical data, so neither group nor others may
    // have read or write access.
    EXPECT_EQ(file.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(pdfFiles(), QStringList{file.fileName()}) << "no temporary file is left beside it";
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.first().toLocalFile(), file.absoluteFilePath());

    // The texts are searched in the raw bytes of the file, which works only as long as the page's
    // content and the document information are written uncompressed.
    const QByteArray pdf = readFile(path);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // 180 + 30 + 10 + 45 + 25 + 10 = 300: the slices' shares.
    for (const char* text :
         {"(Benefits Disposition)", "Insurance Paid", "60.00%", "Insurance Discounted", "10.00%", "Pat. Deductible",
          "15.00%", "Pat. Copayment", "8.33%", "Pat. Encounter Fees", "3.33%", "Pat. Otherwise Responsible",
          "/Author (Ann Lee)", "/Title (Benefits Disposition)", "/MediaBox [0 0 792 612]"})
        EXPECT_TRUE(pdf.contains(text)) << text;
    EXPECT_FALSE(pdf.contains("based on services rendered")) << "no filter, no subtitle";
    checkPdf(path, QStringLiteral("BenefitsDispositionGraph_all"), QStringLiteral("BenefitsDispositionGraph"));
}

TEST_P(BenefitsDispositionGraphTest, FiltersBecomeSubtitles)
{
    household();
    TBenefitsGraphFilter filter;
    filter.providerID = lakeside;
    filter.personID = ann;
    filter.benefitClassID = 1;
    filter.networkClassID = 1;
    filter.firstServiceDate = day(2024, 1, 1);
    filter.lastServiceDate = day(2024, 3, 31);
    TBenefitsDispositionGraph graph;
    graph.setFilter(filter);
    // One entry for each group of criteria that is set: provider and person, then the two classes,
    // then the dates. The trailing spaces in the expected lines belong to the text.
    const QStringList lines = TBenefitsGraph::describeFilter(graph.filter());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Healthcare Provider Lakeside Clinic for Ann Lee ");
    EXPECT_EQ(lines[1], "General Medical Care In Network ");
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("based on services rendered "))) << lines[2].toStdString();

    RecordingOpener opener;
    const QString path = graph.execute();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray pdf = readFile(path);
    EXPECT_TRUE(pdf.contains("(Healthcare Provider Lakeside Clinic for Ann Lee )"));
    checkPdf(path, QStringLiteral("BenefitsDispositionGraph_filtered"));
}

// With a single person in the table, naming them would say nothing, so the filter's person gives
// no line at all. household() has two persons, which is why the subtitle test sees "for Ann Lee".
TEST_P(BenefitsDispositionGraphTest, OneFamilyMemberGetsNoForPart)
{
    const int only = person(QStringLiteral("Cy"), QStringLiteral("Moss"));
    TBenefitsGraphFilter filter;
    filter.personID = only;
    TBenefitsDispositionGraph graph;
    graph.setFilter(filter);
    EXPECT_TRUE(TBenefitsGraph::describeFilter(graph.filter()).isEmpty());
}

TEST_P(BenefitsDispositionGraphTest, NothingToDrawShowsTheBoxAndMakesNoFile)
{
    // An empty household; bills without EOBs (data, but every slice is 0); an EOB of a
    // credit (billed -80, nothing else: a negative discount and no other slice).
    const char* const cases[] = {"empty household", "bills without EOBs", "a credit alone"};
    // The rows add up from one turn to the next: the bill of the second case is still there in the
    // third. An EOB with real amounts in an earlier case would spoil those after it.
    for (const char* name : cases) {
        // Turned into a std::string so that == compares the text and not two pointers.
        const std::string c = name;
        if (c == "bills without EOBs")
            bill(provider(QStringLiteral("Lakeside Clinic")).second, 1, 1, day(2024, 2, 10), 250);
        if (c == "a credit alone")
            eob(provider(QStringLiteral("Hillcrest Labs")).second, 1, 1, 1, 1, day(2024, 2, 10), {-80, 0, 0, 0, 0, 0});
        RecordingOpener opener;
        // Forgets the box of the turn before, so that exactly one request is counted per case. The
        // answer is prepared before execute(), which waits for it.
        messageBox().reset();
        messageBox().answer(mrOk);
        TBenefitsDispositionGraph graph;
        EXPECT_TRUE(graph.execute().isEmpty()) << name;
        ASSERT_EQ(messageBox().requests().size(), 1) << name;
        const TMessageRequest& box = messageBox().requests().first();
        EXPECT_EQ(box.caption, "No Data To Graph");
        EXPECT_EQ(box.text, "Your selections resulted in a graph with nothing to display!");
        EXPECT_EQ(box.kind, mkInformation);
        EXPECT_EQ(box.buttons, mbOK);
        EXPECT_EQ(box.topic, 0);
        EXPECT_TRUE(pdfFiles().isEmpty()) << name;
        EXPECT_TRUE(opener.opened.isEmpty()) << name;
    }
}

TEST_P(BenefitsDispositionGraphTest, HostileTextsStillGiveAValidPdf)
{
    // Unbalanced brackets and backslashes would end or distort a PDF string if written unescaped;
    // the line break and the letters outside Latin-1 test the encoding.
    const QString hostile = QStringLiteral("A(b) \\) c\\ (( \r\nΕλλάδα 漢字 ) %% ");
    const int someone = person(QStringLiteral("Zoë (\\"), QStringLiteral("Łukasz)\r\n"));
    // A second person is needed for the hostile name to get into the subtitle; with one alone it
    // would be left out.
    person(QStringLiteral("Other"), QStringLiteral("Member"));
    const auto [id, account] = provider(hostile);
    eob(account, someone, 1, 1, 1, day(2024, 2, 10), {100, 70, 30, 5, 10, 15});
    set("FirstName", QStringLiteral("Ann ) ("));
    set("LastName", QStringLiteral("\\Lee\r\n日本"));
    TBenefitsGraphFilter filter;
    filter.providerID = id;
    filter.personID = someone;
    RecordingOpener opener;
    TBenefitsDispositionGraph graph;
    graph.setFilter(filter);
    // The line break inside the provider's name must not split the description: one group of
    // criteria stays one entry.
    ASSERT_EQ(TBenefitsGraph::describeFilter(graph.filter()).size(), 1);
    const QString path = graph.execute();
    ASSERT_FALSE(path.isEmpty());
    checkPdf(path, QStringLiteral("BenefitsDispositionGraph_hostile"));
}

TEST_P(BenefitsDispositionGraphTest, AReaderThatCannotStartIsReportedAndTheFileStays)
{
    household();
    // The box names what this system said: the opener's own words.
    const QString said = QStringLiteral("xdg-open: no method available for opening 'graph.pdf'");
    // The opener refuses and gives a reason, which must reach the box word for word.
    RecordingOpener opener(TDesktopAnswer(false, said));
    messageBox().answer(mrOk);
    TBenefitsDispositionGraph graph;
    // The path is returned even though the reader did not start, since the PDF itself was written.
    const QString path = graph.execute();
    ASSERT_EQ(messageBox().requests().size(), 1);
    const TMessageRequest& box = messageBox().requests().first();
    EXPECT_EQ(box.caption, "Error Starting PDF Reader");
    EXPECT_EQ(box.kind, mkError);
    EXPECT_EQ(box.buttons, mbOK);
    // Compared with the function that builds the text, then with literal pieces, so that a change
    // in that function cannot go unnoticed.
    EXPECT_EQ(box.text, TBenefitsGraph::readerErrorText(said, path));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("The system returned this error message: ") + said +
                                    QStringLiteral("\r\rUsually, this is caused be a missing")))
        << box.text.toStdString();
    // The box says where the graph is, so that it can be opened by hand.
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("\r\rThe graph was saved as:\r") + path)) << box.text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_P(BenefitsDispositionGraphTest, DialogAnswersAreStoredOnOkAndRunDrawsTheChoice)
{
    household();
    RecordingOpener opener;
    // The lambda plays the user: it is called in place of each modal dialog, and its return value
    // becomes the dialog's result. The cast below holds because run() shows only this form before
    // drawing.
    ScriptedModalRunner runner([&](QDialog& dialog) {
        auto& form = static_cast<TfrmAskBenefitsDispositionGraph&>(dialog);
        EXPECT_EQ(form.windowTitle(), "Benefits Disposition Graph");
        EXPECT_TRUE(form.windowFlags() & Qt::WindowSystemMenuHint);
        EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_EQ(listCaptions(form),
                  (QStringList{"Graph this specific &Provider", "Graph this &Family Member",
                               "Graph this &Benefits Category", "Graph this &Network Category"}));
        EXPECT_EQ(form.listProviders()->currentIndex(), -1);
        EXPECT_EQ(form.listProviders()->count(), 2);
        form.listProviders()->setCurrentIndex(form.listProviders()->findText(QStringLiteral("Lakeside Clinic")));
        form.listNetworkCategory()->setCurrentIndex(0);
        // Button 3 belongs to the network category and button 0, used further down, to the
        // provider. An entry is chosen first, so the -1 shows that the click really cleared it.
        QTest::mouseClick(form.clearButton(3), Qt::LeftButton);
        EXPECT_EQ(form.getNetworkClassID(), -1);
        form.txtFirstServiceDate()->setDate(day(2024, 1, 1));
        saveScreen(&form, QStringLiteral("BenefitsDispositionGraph_dialog"));
        // OK stores the answers, which the second half of this test reads back.
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        return mrOk;
    });
    TBenefitsDispositionGraph::run();
    // Fatal, because first() below needs an entry.
    ASSERT_EQ(opener.opened.size(), 1);
    const QByteArray pdf = readFile(opener.opened.first().toLocalFile());
    EXPECT_TRUE(pdf.contains("(Healthcare Provider Lakeside Clinic )"));
    EXPECT_TRUE(pdf.contains("based on services rendered"));
    // Lakeside's 200: 120 paid, 30 discounted, 20 deductible, 15 co-pay, 10 fee, 5 otherwise.
    for (const char* share : {"60.00%", "15.00%", "10.00%", "7.50%", "5.00%", "2.50%"})
        EXPECT_TRUE(pdf.contains(share)) << share;

    // The values come back next time; Cancel keeps them as they were and draws nothing.
    TfrmAskBenefitsDispositionGraph again;
    TDateTime pickedFrom = 0, pickedTo = 0;
    // Plays the user for the rest of the test. The range picker is opened from inside the form, so
    // this lambda is entered again while its first call is still at the click; the cast tells the
    // two dialogs apart.
    ScriptedModalRunner cancel([&](QDialog& dialog) {
        if (auto* picker = qobject_cast<TfrmDateRangePicker*>(&dialog)) {
            EXPECT_EQ(picker->windowTitle(), "Select Date Range");
            picker->list()->setCurrentRow(picker->list()->count() - 1);
            // The dates are noted before OK closes the picker, to be compared with what the form
            // then shows.
            pickedFrom = picker->getFromDate();
            pickedTo = picker->getToDate();
            QTest::mouseClick(picker->okButton(), Qt::LeftButton);
            return int(mrOk);
        }
        auto& form = static_cast<TfrmAskBenefitsDispositionGraph&>(dialog);
        EXPECT_EQ(form.getProviderID(), lakeside);
        EXPECT_EQ(form.getNetworkClassID(), -1);
        EXPECT_EQ(form.getFirstServiceDate(), day(2024, 1, 1));
        EXPECT_FALSE(TDate::isDateSet(form.getLastServiceDate()));
        QTest::mouseClick(form.clearButton(0), Qt::LeftButton);
        EXPECT_EQ(form.getProviderID(), -1);
        // The range picker fills both dates.
        QTest::mouseClick(form.cmdServiceDateRange(), Qt::LeftButton);
        // A range may be open at one end, so one set date is enough.
        EXPECT_TRUE(TDate::isDateSet(pickedFrom) || TDate::isDateSet(pickedTo));
        EXPECT_EQ(form.getFirstServiceDate(), TDate(pickedFrom).asDateTime());
        EXPECT_EQ(form.getLastServiceDate(), TDate(pickedTo).asDateTime());
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        return int(mrCancel);
    });
    EXPECT_FALSE(again.showDialog());
    TBenefitsDispositionGraph graph;
    // A second dialog runs through the same lambda. Its check for Lakeside passes only if the
    // provider cleared in the first, cancelled dialog was not stored.
    EXPECT_FALSE(graph.ask());
    EXPECT_EQ(graph.filter().providerID, -1);
    // Still the one file from run(): a cancelled dialog opens nothing.
    EXPECT_EQ(opener.opened.size(), 1);
}

TEST_P(BenefitsDispositionGraphTest, ANegativeAmountDrawsNoNegativeSlice)
{
    // The second EOB has no amount billed: 40 + 20 past a bill of 0 discounts -60, so the
    // discount sums to 30 - 60 = -30. A pie shows shares of what is there: the slice is
    // left at 0 and the others are shares of 160 + 10 + 20 + 15 + 25 = 230.
    const int account = provider(QStringLiteral("Lakeside Clinic")).second;
    eob(account, 1, 1, 1, 1, day(2024, 2, 10), {200, 120, 50, 10, 20, 15});
    eob(account, 1, 1, 1, 1, day(2024, 2, 10), {0, 40, 20, 0, 0, 0});
    set("GraphFill", QStringLiteral("color.random"));
    RecordingOpener opener;
    TBenefitsDispositionGraph graph;
    // For the first EOB the discount is 200 - 120 - 50 = 30. Paid is 120 + 40 = 160, and otherwise
    // responsible is 70 - 10 - 20 - 15 = 25.
    const TBenefitsDispositionSums sums = graph.querySums();
    EXPECT_NEAR(sums.insuranceDiscounted, -30, 1e-9);
    EXPECT_NEAR(sums.pieTotal(), 230, 1e-9);
    const QString path = graph.execute();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray pdf = readFile(path);
    for (const char* share : {"69.57%", "10.87%", " 8.70%", " 6.52%", " 4.35%"})
        EXPECT_TRUE(pdf.contains(share)) << share;
    // -30 / 230 is -13.04%, the share the discount would show if it were not left at 0.
    EXPECT_FALSE(pdf.contains("-13.04%"));
    checkPdf(path, QStringLiteral("BenefitsDispositionGraph_negative"));
}

TEST_P(BenefitsDispositionGraphTest, ADecimalCommaLocaleChangesOnlyTheShownShares)
{
    household();
    TSystemLocale comma;
    comma.decimalSeparator = QLatin1Char(',');
    comma.groupSeparator = QLatin1Char('.');
    TSystemLocale::setOverride(comma);
    const QLocale before;
    // Qt's default locale is changed along with the program's own, so that a number formatted
    // through either would show a comma. The shares should; the numbers of the PDF syntax must
    // keep the point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    RecordingOpener opener;
    TBenefitsDispositionGraph graph;
    const QString path = graph.execute();
    // Put back before the first fatal assertion, which could otherwise leave the test with the
    // German default still in force.
    QLocale::setDefault(before);
    ASSERT_FALSE(path.isEmpty());
    const QByteArray pdf = readFile(path);
    EXPECT_TRUE(pdf.contains("60,00%"));
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 792 612]"));
    checkPdf(path, QStringLiteral("BenefitsDispositionGraph_comma"));
}

TEST_P(BenefitsDispositionGraphTest, AFailureWhileDrawingLeavesNoFile)
{
    household();
    // A typeface whose font file is not a font: the drawing fails before anything is written.
    const QString notAFont = folder.filePath(QStringLiteral("notafont.ttf"));
    {
        // The inner block closes the file, so its bytes are on disk before the graph tries to load
        // it.
        QFile file(notAFont);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a font");
    }
    set("GraphTitlesTypeface.Name", QStringLiteral("Broken Face"));
    set("GraphTitlesTypeface.Filename", notAFont);
    RecordingOpener opener;
    TBenefitsDispositionGraph graph;
    EXPECT_THROW(graph.execute(), std::exception);
    // The list covers every file, so finding only the font file shows that neither a PDF nor a
    // temporary file was left.
    EXPECT_EQ(pdfFiles(), QStringList{QStringLiteral("notafont.ttf")});
    EXPECT_TRUE(opener.opened.isEmpty());
}

// A TEST_P body runs only through an instantiation; this one repeats the tests above for each
// engine.
QUILLORY_INSTANTIATE_OUTPUT_ENGINES(BenefitsDispositionGraphTest);

}  // namespace benefits_disposition_graph_test
