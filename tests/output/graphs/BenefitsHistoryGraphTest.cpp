// The benefits history graph on a fresh household database of every engine: the monthly
// sums, the refusals (no data, a range of months too long to draw), undated EOBs, the
// written PDF (checked by qpdf, pictured by pdftoppm) and the filter dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/Date.h"
#include "foundation/Settings.h"
#include "output/graphs/BenefitsDispositionGraph.h"
#include "output/graphs/BenefitsHistoryGraph.h"
#include "output/graphs/BenefitsHistoryGraphDialog.h"
#include "output/graphs/GraphDialogs.h"
#include "platform/Clock.h"
#include "platform/ShellOpen.h"
#include "platform/SystemLocale.h"
#include "shell/SettingsGateway.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/MessageDlgWindow.h"
#include "ui/pdf/Graph.h"

namespace benefits_history_graph_test {

using namespace quillory::test;

namespace {

// One EOB's amounts; std::nullopt is NULL.
struct Eob {
    // The tests fill this struct by position, so the order of the fields is part of every call:
    // service date, billed, approved, responsible, encounter, deductible, co-payment, then person
    // and account.
    std::optional<QDate> service;
    std::optional<double> billed, approved, responsible, encounter, deductible, copay;
    // The defaults apply when a braced list stops early. Person 2 is the usual patient, and
    // account -1 ties the EOB to no account that these tests insert.
    int person = 2;
    int account = -1;
};

// Gives the full path of a program on the search path, or an empty string when it is not
// installed. checkPdf() relies on the empty result to decide whether it can run.
QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

}  // namespace

class BenefitsHistoryGraphTest : public HouseholdDatabaseTest {
protected:
    // Points the process-wide services at known values after the base class has opened the
    // database. Whatever is set here has to be undone in TearDown(), because these statics outlive
    // the fixture.
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        // An ASSERT that fails in the base SetUp() returns from that function only, so the failure
        // has to be looked for here before the database is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        TCustomControllerManager::instance().useDataController(nullptr);
        // A fixed clock and a default-made locale keep the results from depending on the day and
        // the machine of the run. The expected texts such as "Jan 24" and "March 1, 1944" are
        // written out literally.
        TClock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        TSystemLocale::setOverride(TSystemLocale{});
        // Graphs are written to this temporary folder, so pdfFiles() can count exactly what one
        // test produced.
        ASSERT_TRUE(TSettingsGateway().setPermanentValue(QStringLiteral("ReportFolder"), folder.path()));
        // Stands in for starting the PDF reader: it records the path and reports success. The
        // lambda holds the fixture's address, so it must be taken out again before the fixture is
        // destroyed.
        TShellOpen::setOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
    }

    // Undoes SetUp() in the static services first and leaves the database to the base class last.
    void TearDown() override
    {
        TShellOpen::setOpener({});
        TCustomControllerManager::instance().useDataController(nullptr);
        TClock::setFixed(std::nullopt);
        TSystemLocale::setOverride(std::nullopt);
        HouseholdDatabaseTest::TearDown();
    }

    TDataController* global() { return TDataController::instance(); }

    // Turns an amount into SQL text: the controller's literal for a number, or the bare word NULL,
    // so an empty amount reaches the table as a real NULL and not as 0.
    QString number(const std::optional<double>& v) { return v ? global()->QDbl(*v) : QStringLiteral("NULL"); }

    // Inserts one EOB row. It must return void, because ASSERT_TRUE leaves the function with a
    // plain return.
    void addEob(const Eob& e)
    {
        // Counting up before the insert makes the identifiers 1001, 1002 and so on, unique within
        // a test.
        ++m_eobs;
        const QString date = e.service ? global()->QDate(toDateTimeSerial(*e.service)) : QStringLiteral("NULL");
        // The first three arg() calls use up %1 to %3. The last call fills the seven places %4 to
        // %10 in one pass, so its seven strings must stay in column order.
        const QString sql = QStringLiteral(
                                "INSERT INTO ExplanationOfBenefits ( Identifier, PersonID, ProviderAccountID, "
                                "DateOfService, TotalBilled, TotalBenefitsApproved, TotalPatientResponsibility, "
                                "PatientEncounterFee, PatientDeductible, PatientCoPayment ) VALUES ( %1, %2, %3, %4, "
                                "%5, %6, %7, %8, %9, %10 )")
                                .arg(1000 + m_eobs)
                                .arg(e.person)
                                .arg(e.account)
                                .arg(date, number(e.billed), number(e.approved), number(e.responsible),
                                     number(e.encounter), number(e.deductible), number(e.copay));
        ASSERT_TRUE(db->exec(sql)) << sql.toStdString();
    }

    // A dated EOB whose patient total of 20 is fully split into 5 fee, 10 deductible and 5
    // co-payment, so nothing is left as otherwise responsible. With the default amounts the
    // discount is 100 - 60 - 20 = 20.
    void addDated(int y, int m, int d, double billed = 100, double approved = 60)
    {
        addEob({QDate(y, m, d), billed, approved, 20.0, 5.0, 10.0, 5.0});
    }

    // The values of a series (0 to 5) month by month.
    static QList<double> values(TGraph& graph, int series)
    {
        // The loop runs over the months on the axis, not over the values held by the series, so
        // the result has one entry per label.
        QList<double> result;
        for (int j = 0; j < graph.xPointCount(); ++j)
            result << graph.series(series).value(j);
        return result;
    }

    static QStringList labels(TGraph& graph)
    {
        QStringList result;
        for (int j = 0; j < graph.xPointCount(); ++j)
            result << graph.xPoint(j).label;
        return result;
    }

    // qpdf's check and a pdftoppm picture of the page (shown with QUILLORY_SCREENS).
    void checkPdf(const QString& path, const QString& pictureName)
    {
        // GTEST_SKIP returns from this helper only and marks the running test as skipped. The
        // tests therefore call checkPdf() as their last step, after their own expectations.
        if (tool("qpdf").isEmpty() || tool("pdftoppm").isEmpty())
            GTEST_SKIP() << "qpdf and pdftoppm (packages qpdf, poppler-utils) are needed to check the PDF";
        QProcess check;
        check.start(tool("qpdf"), {QStringLiteral("--check"), path});
        // The wait gives false both when the program did not start and when it ran past 30
        // seconds. The exit code means something only after it has succeeded.
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                       << check.readAllStandardError().toStdString();
        const QString screens = qEnvironmentVariable("QUILLORY_SCREENS");
        // The base name carries no extension, because pdftoppm with -singlefile adds ".png" itself
        // and leaves out the page number. Without QUILLORY_SCREENS the picture goes to the
        // temporary folder and disappears with it.
        const QString base = (screens.isEmpty() ? folder.path() : screens) + QLatin1Char('/') + pictureName;
        QProcess render;
        render.start(tool("pdftoppm"),
                     {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"),
                      path, base});
        ASSERT_TRUE(render.waitForFinished(30000));
        // The text after << is evaluated only when the check fails. On success the error output is
        // still unread, and the last check below can find it empty.
        EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        // A file that does not exist has size 0, so this also proves that the picture was written.
        EXPECT_GT(QFileInfo(base + QStringLiteral(".png")).size(), 1000);
        EXPECT_TRUE(render.readAllStandardError().isEmpty());
    }

    // Hidden files are listed too, so a leftover whose name begins with a dot is counted as well.
    QStringList pdfFiles() const
    {
        return QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden);
    }

    // Removes itself and its contents when the fixture is destroyed, so PDFs do not carry over
    // from one test to the next.
    QTemporaryDir folder;
    // Local paths handed to the opener, in order. It stays empty when a run was refused before the
    // reader was called.
    QStringList opened;
    int m_eobs = 0;
};

TEST_P(BenefitsHistoryGraphTest, MonthlySumsOfASmallHousehold)
{
    // January: two EOBs; February: one with NULL patient amounts; March: one; an undated one.
    addEob({QDate(2024, 1, 15), 200.0, 120.0, 50.0, 10.0, 20.0, 5.0});
    // Billed 100 is used up by 60 approved and 40 from the patient, so this EOB adds 0 to
    // January's discount; the 30 comes from the first one, 200 - 120 - 50.
    addEob({QDate(2024, 1, 28), 100.0, 60.0, 40.0, 0.0, 25.0, 10.0});
    // The last value makes this person 3's EOB, the one the family member filter below has to
    // find.
    addEob({QDate(2024, 2, 10), 50.0, 50.0, 0.0, std::nullopt, std::nullopt, std::nullopt, 3});
    addEob({QDate(2024, 3, 3), 300.0, 250.0, 20.0, 5.0, 0.0, 15.0});
    // The amounts of 999 would stand out in any month if an undated EOB were added to the sums.
    addEob({std::nullopt, 999.0, 999.0, 999.0, 999.0, 999.0, 999.0});

    TBenefitsHistoryGraph graph;
    ASSERT_EQ(graph.load(), TBenefitsHistoryGraph::TLoadResult::Loaded);
    TGraph& chart = *graph.graph();
    EXPECT_EQ(labels(chart), (QStringList{"Jan 24", "Feb 24", "Mar 24"}));
    ASSERT_EQ(chart.seriesCount(), 6);
    // One row per series, one column per month. January's last row is (50 - 10 - 20 - 5) + (40 - 0
    // - 25 - 10) = 15 + 5 = 20; March gives 20 - 5 - 0 - 15 = 0.
    const QList<QList<double>> expected = {
        {180, 50, 250},  // paid
        {30, 0, 30},  // discounted: billed - approved - responsible
        {10, 0, 5},  // encounter fees
        {45, 0, 0},  // deductible
        {15, 0, 15},  // co-payment
        {20, 0, 0},  // otherwise responsible (NULL parts give NULL, read as 0)
    };
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(values(chart, s), expected[s]) << chart.series(s).name().toStdString();
    EXPECT_EQ(chart.series(1).colour(), 0xD800D8);
    EXPECT_EQ(chart.series(5).colour(), 0x00008C);

    // One family member only.
    TBenefitsGraphFilter filters;
    // Person 3 has a single EOB, in February. The axis spans the matching EOBs and not the whole
    // table, so one label remains.
    filters.personID = 3;
    graph.setFilters(filters);
    ASSERT_EQ(graph.load(), TBenefitsHistoryGraph::TLoadResult::Loaded);
    EXPECT_EQ(labels(*graph.graph()), QStringList{"Feb 24"});
    EXPECT_EQ(values(*graph.graph(), 0), QList<double>{50});

    // A service-date range that leaves February and March.
    filters = {};
    // The limit is the first day of February, so both January EOBs fall before it and the axis
    // starts a month later.
    filters.firstServiceDate = toDateTimeSerial(QDate(2024, 2, 1));
    graph.setFilters(filters);
    ASSERT_EQ(graph.load(), TBenefitsHistoryGraph::TLoadResult::Loaded);
    EXPECT_EQ(labels(*graph.graph()), (QStringList{"Feb 24", "Mar 24"}));

    // The whole run: a new file of its own, private, handed to the reader.
    graph.setFilters({});
    // execute() queries again with the filters just reset, so no load() is needed in between. The
    // search for "Mar 24" below would also fail on a graph left over from a narrower filter.
    const QString path = graph.execute();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(messageBox().requests().isEmpty());
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_TRUE(QFileInfo(path).fileName().contains(
        QRegularExpression(QStringLiteral("^BenefitsHistoryGraph_[0-9A-F]{4}\\.pdf$"))));
    // Masks out the owner's bits. Any right for group or others would leave a value other than
    // zero.
    EXPECT_EQ(
        QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
    EXPECT_EQ(pdfFiles().size(), 1);  // no temporary file left behind
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-1.3"));
    // Tj is the PDF operator that shows a string. Searching the raw bytes works because the page
    // content is written uncompressed and these texts stand in it as plain literals.
    EXPECT_TRUE(bytes.contains("(Benefits History) Tj"));
    EXPECT_TRUE(bytes.contains("(Patient Otherwise Responsible) Tj"));
    EXPECT_TRUE(bytes.contains("(Mar 24) Tj"));

    // A second run writes a second file; the first stays as it was.
    const QString second = graph.execute();
    // The names differ in their four hexadecimal digits, so the earlier file is not overwritten.
    EXPECT_NE(second, path);
    EXPECT_EQ(pdfFiles().size(), 2);
    checkPdf(path, QStringLiteral("BenefitsHistoryGraph_small"));
}

TEST_P(BenefitsHistoryGraphTest, AnAmountLeftEmptyLosesNoOtherAndAgreesWithThePie)
{
    // EOBs whose optional steps were left empty: no fee, no co-payment, no patient total.
    addEob({QDate(2024, 1, 10), 200.0, 120.0, 50.0, std::nullopt, 20.0, std::nullopt});
    // Without a patient total this EOB contributes 0 - 5 - 10 - 5 = -20 to the last series, and
    // 100 - 60 - 0 = 40 to the discount.
    addEob({QDate(2024, 1, 20), 100.0, 60.0, std::nullopt, 5.0, 10.0, 5.0});
    addEob({QDate(2024, 2, 5), 80.0, 50.0, 30.0, 10.0, std::nullopt, std::nullopt});
    // With no billed amount the discount is 0 - 40 - 10 = -50. Negative sums are kept as they are
    // and not cut off at 0.
    addEob({QDate(2024, 2, 6), std::nullopt, 40.0, 10.0, std::nullopt, std::nullopt, std::nullopt});

    TBenefitsHistoryGraph history;
    ASSERT_EQ(history.load(), TBenefitsHistoryGraph::TLoadResult::Loaded);
    TGraph& chart = *history.graph();
    ASSERT_EQ(labels(chart), (QStringList{"Jan 24", "Feb 24"}));
    // January's discount is (200 - 120 - 50) + (100 - 60 - 0) = 30 + 40 = 70. An empty amount
    // counts as 0 in its own place and leaves the other amounts of that EOB in the sum.
    const QList<QList<double>> expected = {
        {180, 90},  // paid
        {70, -50},  // discounted: billed - paid - patient total, each empty one as 0
        {5, 10},  // encounter fees
        {30, 0},  // deductible
        {5, 0},  // co-payment
        {30 - 20, 20 + 10},  // otherwise: patient total - fees - deductible - co-payment
    };
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(values(chart, s), expected[s]) << chart.series(s).name().toStdString();

    // The pie of the same EOBs shows the same amounts.
    TBenefitsDispositionGraph pie;
    const TBenefitsDispositionSums sums = pie.querySums();
    // The order must follow the series of the history graph, because the loop below pairs the two
    // by index.
    const double pieValues[6] = {sums.insurancePaid, sums.insuranceDiscounted, sums.encounterFees,
                                 sums.deductible,    sums.coPayment,           sums.otherwiseResponsible()};
    // The pie has no months, so the two months are added up first: paid is 180 + 90 = 270. The
    // tolerance allows for rounding in floating-point sums.
    for (int s = 0; s < 6; ++s)
        EXPECT_NEAR(expected[s][0] + expected[s][1], pieValues[s], 1e-9) << chart.series(s).name().toStdString();
}

TEST_P(BenefitsHistoryGraphTest, NothingToGraphIsToldAndWritesNothing)
{
    // An empty household, then one whose only EOBs have no date of service.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            addEob({std::nullopt, 100.0, 80.0, 20.0, 0.0, 0.0, 0.0});
            addEob({std::nullopt, 50.0, 50.0, 0.0, 0.0, 0.0, 0.0});
        }
        // Clears the request of the round before, so that the count of 1 below belongs to this
        // round. The answer has to be scripted before execute() shows its message.
        messageBox().reset();
        messageBox().answer(mrOk);
        TBenefitsHistoryGraph graph;
        EXPECT_TRUE(graph.execute().isEmpty());
        ASSERT_EQ(messageBox().requests().size(), 1);
        EXPECT_EQ(messageBox().requests()[0].caption, QStringLiteral("No Data To Graph"));
        EXPECT_EQ(messageBox().requests()[0].text,
                  QStringLiteral("Your selections resulted in a graph with nothing to display!"));
        EXPECT_EQ(messageBox().requests()[0].kind, mkInformation);
        EXPECT_TRUE(pdfFiles().isEmpty());
        EXPECT_TRUE(opened.isEmpty());
    }
    // Filters that match no EOB.
    addDated(2024, 2, 2);
    messageBox().reset();
    messageBox().answer(mrOk);
    TBenefitsHistoryGraph graph;
    TBenefitsGraphFilter filters;
    filters.personID = 77;
    graph.setFilters(filters);
    EXPECT_TRUE(graph.execute().isEmpty());
    EXPECT_EQ(messageBox().requests().size(), 1);
}

TEST_P(BenefitsHistoryGraphTest, AnEobEightyYearsBackIsRefusedWithAMessage)
{
    addDated(2024, 3, 1);
    addDated(1944, 3, 1);  // a mistyped year
    TBenefitsHistoryGraph graph;
    // load() only reports the refusal through its result. The message comes from execute(), which
    // is why a single request is counted after both calls.
    EXPECT_EQ(graph.load(), TBenefitsHistoryGraph::TLoadResult::TooManyMonths);
    // Both end months count: March 1944 to March 2024 is 80 * 12 + 1 = 961.
    EXPECT_EQ(graph.monthCount(), 961);
    messageBox().answer(mrOk);
    EXPECT_TRUE(graph.execute().isEmpty());
    ASSERT_EQ(messageBox().requests().size(), 1);
    const TMessageRequest& told = messageBox().requests()[0];
    EXPECT_EQ(told.kind, mkWarning);
    // The message names the earliest date of service, which lets the user find the EOB with the
    // wrong year.
    EXPECT_TRUE(told.text.contains(QStringLiteral("March 1, 1944"))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("961 months")));
    EXPECT_TRUE(pdfFiles().isEmpty());

    // The service-date range leaves the mistyped EOB out: the graph is drawn.
    TBenefitsGraphFilter filters;
    filters.firstServiceDate = toDateTimeSerial(QDate(2000, 1, 1));
    graph.setFilters(filters);
    EXPECT_EQ(graph.load(), TBenefitsHistoryGraph::TLoadResult::Loaded);
    EXPECT_EQ(graph.monthCount(), 1);
}

TEST_P(BenefitsHistoryGraphTest, TheLongestDrawableHistoryFillsEveryMonth)
{
    // 513 months, twice the 257 values a series once held: every month gets its value.
    const QDate first(1981, 1, 20);
    // Adding one month less than the maximum gives exactly the maximum, since the first month
    // counts too: 512 months after January 1981 is September 2023.
    const QDate last = first.addMonths(TGraph::MaxXPoints - 1);
    addDated(first.year(), first.month(), 20, 100, 70);
    // Day 5 lies before day 20 of the first month, so fewer than 512 full months have passed. The
    // graph must count calendar months to arrive at 513.
    addDated(last.year(), last.month(), 5, 300, 200);
    addDated(2000, 6, 6, 50, 40);
    TBenefitsHistoryGraph graph;
    ASSERT_EQ(graph.load(), TBenefitsHistoryGraph::TLoadResult::Loaded);
    TGraph& chart = *graph.graph();
    ASSERT_EQ(chart.xPointCount(), TGraph::MaxXPoints);
    EXPECT_EQ(chart.series(0).count(), TGraph::MaxXPoints);
    EXPECT_EQ(chart.series(0).value(0), 70);
    EXPECT_EQ(chart.series(0).value(TGraph::MaxXPoints - 1), 200);
    // June 2000 is 19 years and 5 months after January 1981, index 19 * 12 + 5 = 233.
    EXPECT_EQ(chart.series(0).value((2000 - 1981) * 12 + 5), 40);
    // The three paid amounts, 70 + 200 + 40, make up the whole total, so the months between them
    // hold 0.
    EXPECT_EQ(chart.series(0).total(), 310);
    EXPECT_EQ(chart.xPoint(TGraph::MaxXPoints - 1).label, QStringLiteral("Sep 23"));

    // Drawn before the next EOB is added, because that one pushes the household over the limit.
    // The file is kept for the check at the end.
    const QString path = graph.execute();
    ASSERT_FALSE(path.isEmpty());

    // One month more is refused.
    addDated(last.addMonths(1).year(), last.addMonths(1).month(), 1);
    TBenefitsHistoryGraph longer;
    EXPECT_EQ(longer.load(), TBenefitsHistoryGraph::TLoadResult::TooManyMonths);
    EXPECT_EQ(longer.monthCount(), TGraph::MaxXPoints + 1);
    // The refusal is told in two paragraphs, as the message box shows them.
    messageBox().reset();
    messageBox().answer(mrOk);
    EXPECT_TRUE(longer.execute().isEmpty());
    ASSERT_EQ(messageBox().requests().size(), 1);
    // Two paragraphs split into three lines, the middle one being the empty line between them.
    const QStringList lines = TfrmMessageDlgWindow::splitLines(messageBox().requests().first().text);
    ASSERT_EQ(lines.size(), 3) << lines.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("months.")));
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Please choose a shorter range")));
    checkPdf(path, QStringLiteral("BenefitsHistoryGraph_longest"));
}

TEST_P(BenefitsHistoryGraphTest, HostileTextsInTheSubtitlesGiveAValidPdf)
{
    // Brings together characters with a meaning elsewhere: markup, the parentheses and backslash
    // of PDF strings, the percent sign of PDF comments, a double quote, and letters outside
    // Latin-1.
    const QString hostile = QStringLiteral("<script>alert(\"x\")</script> (unbalanced \\ ) & Ærø 漢字 %");
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO HealthcareProvider ( Identifier, Description ) "
                                        "VALUES ( 40, %1 )")
                             .arg(global()->Q(hostile))));
    // The account is the link from an EOB to its provider. The two EOBs below name account 41, and
    // through it the filter for provider 40 finds them.
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO HealthcareProviderAccount ( Identifier, "
                                "HealthcareProviderID, PersonID ) VALUES ( 41, 40, 2 )")));
    addEob({QDate(2024, 1, 15), 200.0, 120.0, 50.0, 10.0, 20.0, 5.0, 2, 41});
    addEob({QDate(2024, 4, 15), 80.0, 20.0, 50.0, 10.0, 20.0, 5.0, 2, 41});
    addDated(2024, 2, 2);  // another provider's

    TBenefitsHistoryGraph graph;
    TBenefitsGraphFilter filters;
    filters.providerID = 40;
    filters.lastServiceDate = toDateTimeSerial(QDate(2024, 12, 31));
    graph.setFilters(filters);
    const QStringList subtitles = TBenefitsGraph::describeFilter(graph.filters());
    // One line for the provider and one for the date limit; criteria left unset add none.
    ASSERT_EQ(subtitles.size(), 2);
    EXPECT_EQ(subtitles[0], QStringLiteral("Healthcare Provider ") + hostile + QLatin1Char(' '));
    const QString path = graph.execute();
    ASSERT_FALSE(path.isEmpty());
    // February and March have no EOB of this provider but lie between its first and last month, so
    // they stay on the axis with 0.
    EXPECT_EQ(values(*graph.graph(), 0), (QList<double>{120, 0, 0, 20}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The value axis starts below the two subtitles (1.4 inches from the page's top), so
    // the bars never run into them.
    EXPECT_TRUE(file.readAll().contains("% moveTo( 72.00, 511.20 )"));
    checkPdf(path, QStringLiteral("BenefitsHistoryGraph_hostile"));
}

TEST_P(BenefitsHistoryGraphTest, TypefacesAndAReaderThatCannotStart)
{
    addDated(2024, 1, 15);
    // The designed default "MS Sans Serif" is not to be had here: the standard fonts stand
    // in. A typeface that is installed is used.
    ASSERT_TRUE(TSettingsGateway().setPermanentValue(QStringLiteral("GraphLegendTypeface.Name"),
                                                     QStringLiteral("DejaVu Sans")));
    // Replaces the recording opener with one that reports failure, which makes execute() show its
    // error message. TearDown() removes this one as well.
    TShellOpen::setOpener([](const QUrl&) { return false; });
    messageBox().answer(mrOk);
    TBenefitsHistoryGraph graph;
    const QString path = graph.execute();
    // A reader that does not start is not a failed run: the path is still returned, after the
    // message.
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));  // the file stays
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests()[0].caption, QStringLiteral("Error Starting PDF Reader"));
    EXPECT_EQ(messageBox().requests()[0].kind, mkError);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Only the legend was given an installed typeface, so both cases appear in one file: the
    // legend's own font and the standard font standing in for the title.
    EXPECT_TRUE(bytes.contains("DejaVu"));
    EXPECT_FALSE(bytes.contains("MS Sans Serif"));
    EXPECT_TRUE(bytes.contains("Helvetica-Bold"));  // the title in the standard bold font
}

TEST_P(BenefitsHistoryGraphTest, DialogAnswersAndKeepsItsValues)
{
    ASSERT_TRUE(db->exec(
        QStringLiteral("INSERT INTO HealthcareProvider ( Identifier, Description ) VALUES ( 40, 'Lakeside Clinic' )")));
    {
        // Nothing stored from an earlier run.
        TQLRSettings settings;
        settings.useAlternateKey(QStringLiteral("Dialogs"));
        // The dialog keeps each control's value under its form name and control name. These six
        // must go first, or the check for an unselected provider list could see an older choice.
        for (const char* name : {"listProviders", "listFamilyMembers", "listBenefitsCategory", "listNetworkCategory",
                                 "txtFirstServiceDate", "txtLastServiceDate"})
            settings.deleteValue(QStringLiteral("frmAskBenefitsHistoryGraph.") + QString::fromLatin1(name));
        settings.closeAlternateKey();
    }
    const auto pick = [](QDialog& dialog) {
        auto& form = static_cast<TfrmAskBenefitsHistoryGraph&>(dialog);
        saveScreen(&form, QStringLiteral("BenefitsHistoryGraphDialog"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Benefits History Graph"));
        EXPECT_TRUE(form.windowFlags() & Qt::WindowSystemMenuHint);
        EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_EQ(listCaptions(form),
                  (QStringList{"Graph this specific &Provider:", "Graph this &Family Member:",
                               "Graph this &Benefits Category:", "Graph this &Network Category:"}));
        EXPECT_EQ(form.listProviders()->currentIndex(), -1);
        // The list is set by its visible text, while getProviderID() later returns the identifier
        // 40 behind that entry.
        form.listProviders()->setCurrentIndex(form.listProviders()->findText(QStringLiteral("Lakeside Clinic")));
        form.txtFirstServiceDate()->setText(QStringLiteral("01/02/2023"));
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        return int(mrOk);
    };
    {
        // The runner has to exist before showDialog(), which hands it the dialog in place of a
        // real modal loop. Its block ends before the next runner is made.
        ScriptedModalRunner runner(pick);
        TfrmAskBenefitsHistoryGraph dialog;
        ASSERT_TRUE(dialog.showDialog());
        EXPECT_EQ(dialog.getProviderID(), 40);
        // -1 stands for a list without a choice.
        EXPECT_EQ(dialog.getPersonID(), -1);
        EXPECT_EQ(dialog.getBenefitClassID(), -1);
        EXPECT_EQ(dialog.getNetworkClassID(), -1);
        // The text 01/02/2023 is read month first, as January 2.
        EXPECT_EQ(dialog.getFirstServiceDate(), toDateTimeSerial(QDate(2023, 1, 2)));
        EXPECT_FALSE(TDate::isDateSet(dialog.getLastServiceDate()));
    }
    {
        // The next showing restores them; the small button clears the provider; Cancel
        // stores nothing.
        ScriptedModalRunner runner([](QDialog& dialog) {
            auto& form = static_cast<TfrmAskBenefitsHistoryGraph&>(dialog);
            EXPECT_EQ(form.getProviderID(), 40);
            EXPECT_EQ(form.txtFirstServiceDate()->text(), QStringLiteral("01/02/2023"));
            // Index 0 is the button beside the provider list, as the change from 40 to -1 shows.
            QTest::mouseClick(form.clearButton(0), Qt::LeftButton);
            EXPECT_EQ(form.getProviderID(), -1);
            QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
            return int(mrCancel);
        });
        TfrmAskBenefitsHistoryGraph dialog;
        EXPECT_FALSE(dialog.showDialog());
    }
    {
        ScriptedModalRunner runner([](QDialog& dialog) {
            // Provider 40 is back although the dialog before was left with an empty list, so
            // Cancel did not store the cleared choice. This time the dialog is opened through the
            // graph's own ask().
            EXPECT_EQ(static_cast<TfrmAskBenefitsHistoryGraph&>(dialog).getProviderID(), 40);
            return int(mrCancel);
        });
        TBenefitsHistoryGraph graph;
        EXPECT_FALSE(graph.ask());
    }
}

// A TEST_P body runs only through an instantiation, which supplies the database engines as
// parameters.
QUILLORY_INSTANTIATE_OUTPUT_ENGINES(BenefitsHistoryGraphTest);

}  // namespace benefits_history_graph_test
