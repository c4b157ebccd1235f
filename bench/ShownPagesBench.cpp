// The reports shown in the browser window on the ten-year household book, by the wall
// clock: each report from its command (the report run after its dialog) to its whole page
// loaded in the shared browser window, against the two pieces of work it is made of,
// each done alone: the report's page written into its file (not shown), and the browser
// engine loading that file into a bare view. Prints the median ratio of each with its
// spread, target 1.5.
//
// A second line per report gives the longest stall of the main thread's event loop while
// the shown page loads (a 5 ms timer records the largest gap between its ticks): the
// window must answer input meanwhile, target 100 ms. The page writing itself runs on the
// main thread before the load and is timed by the first line.
//
// QUILLORY_BENCH_BOOKS=<folder> keeps the written book there and takes it again on the
// next run. Build and run in a Release build:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_ShownPagesBench
//   ./build-rel/bench/bench_ShownPagesBench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "output/reports/BalanceSheetReport.h"
#include "output/reports/CaseDetailReport.h"
#include "output/reports/CorrespondenceHistoryReport.h"
#include "output/reports/CoverageSummaryReport.h"
#include "output/reports/HealthcareProvidersReport.h"
#include "output/reports/MatchupReport.h"
#include "output/reports/PaymentsReport.h"
#include "output/reports/ReimbursementsReport.h"
#include "output/reports/ReportRoad.h"
#include "output/reports/VisitDetailReport.h"
#include "platform/SystemLocale.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "ui/web/Browser.h"
#include "ui/web/HTTP.h"
#include "ui/web/PageFiles.h"

using namespace quillory::bench;

namespace {

constexpr int kLoadWaitMs = 300000;

QString pagesFolder;
QString bookFile;
int visitID = 0;  // the visit with the most bills
int caseID = 0;  // the case with the most visits
int providerID = 0;  // the provider with the most bills

bool useBook()
{
    return useProgramBook(
        bookFile,
        {{QStringLiteral("ReportFolder"), pagesFolder}, {QStringLiteral("ReportSameWindow"), QStringLiteral("YES")}});
}

int firstOf(const QString& select)
{
    TLiteQuery query(TDataController::instance(), select);
    return query.isOpen() && !query.eof() ? query.asInteger(0) : 0;
}

bool findRecords()
{
    if (!useBook())
        return false;
    visitID =
        firstOf(QStringLiteral("SELECT MedicalVisitID, COUNT(*) FROM MedicalBill WHERE MedicalVisitID > 1 "
                               "GROUP BY MedicalVisitID ORDER BY 2 DESC, 1 LIMIT 1"));
    caseID = firstOf(QStringLiteral(
        "SELECT CaseID, COUNT(*) FROM MedicalVisit WHERE CaseID > 0 GROUP BY CaseID ORDER BY 2 DESC, 1 LIMIT 1"));
    providerID = firstOf(QStringLiteral(
        "SELECT HealthcareProviderAccount.HealthcareProviderID, COUNT(*) FROM MedicalBill, HealthcareProviderAccount "
        "WHERE MedicalBill.ProviderAccountID = HealthcareProviderAccount.Identifier GROUP BY "
        "HealthcareProviderAccount.HealthcareProviderID ORDER BY 2 DESC, 1 LIMIT 1"));
    return visitID > 0 && caseID > 0 && providerID > 0;
}

// One report: its run after the dialog (the page file it wrote).
struct Report {
    std::string name;
    std::function<QString()> run;
};

std::vector<Report> reports()
{
    const TVisitDetailOptions all{false, true, true, true, true};
    return {
        {"providers (all)",
         [] {
             THealthcareProvidersReport r;
             r.execute();
             return r.fileName;
         }},
        {"payments (by date paid)",
         [] {
             TPaymentsReport r;
             r.execute();
             return r.fileName;
         }},
        {"reimbursements (all claims)",
         [] {
             TReimbursementsReport r;
             r.execute();
             return r.fileName;
         }},
        {"correspondence history (all remarks)",
         [] {
             TCorrespondenceHistoryReport r;
             r.openingRemarks = r.ongoingRemarks = r.closingRemarks = true;
             r.execute();
             return r.fileName;
         }},
        {"matchup",
         [] {
             TDataMatchReport r;
             r.controller = TDataController::instance();
             r.execute();
             return r.pageFile();
         }},
        {"visit detail (all details)",
         [all] {
             TVisitDetailReport r;
             r.controller = TDataController::instance();
             r.visitID = visitID;
             r.options = all;
             r.execute();
             return r.pageFile();
         }},
        {"case detail by visit (all details)",
         [all] {
             TCaseDetailReport r;
             r.controller = TDataController::instance();
             r.caseID = caseID;
             r.grouping = TCaseDetailReport::GroupByVisit;
             r.options = all;
             r.execute();
             return r.pageFile();
         }},
        {"insurance coverage summary (all policies and periods)",
         [] {
             TInsuranceCoverageSummaryReport r;
             r.policyChoice = TInsuranceCoverageSummaryReport::pcAll;
             r.allPeriods = true;
             r.execute();
             return r.pageFile();
         }},
        {"balance sheet (provider with the most bills, all details)",
         [] {
             TBalanceSheetReport r;
             r.providerID = providerID;
             r.showBillDetails = r.showEOBDetails = r.showPaymentDetails = true;
             r.execute();
             return r.pageFile();
         }},
    };
}

// Runs the event loop until the condition holds (false after the wait is up).
bool loopUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > kLoadWaitMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The largest gap between the ticks of a 5 ms timer since the last reset.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_largest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double stop()
    {
        tick();
        m_timer.stop();
        return static_cast<double>(m_largest) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_largest = std::max(m_largest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_largest = 0;
};

std::map<std::string, std::vector<double>> stalls;
QStringList written;  // page files to remove, untimed

// Measured: the report run with its page shown in the shared browser window, until the
// whole page is loaded. The stall is watched from the end of the page writing on.
bool shown(const Report& report, StallWatch& watch)
{
    TReportPage::setShowModeOverride(-1);
    if (!useBook())
        return false;
    const QString file = report.run();
    watch.start();
    TfrmBrowser* browser = TfrmBrowser::browserInstance();
    const bool loaded = loopUntil([browser] { return !browser->isLoading(); });
    stalls[report.name].push_back(watch.stop());
    return loaded && !file.isEmpty() && browser->getLocation() == file;
}

// Baseline: the page written alone, then the engine's load of that file alone.
bool writtenThenLoaded(const Report& report, QWebEngineView& view)
{
    TReportPage::setShowModeOverride(THTTP::smNone);
    if (!useBook())
        return false;
    const QString file = report.run();
    if (file.isEmpty())
        return false;
    written << file;
    bool finished = false;
    bool ok = false;
    const auto connection = QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool success) {
        finished = true;
        ok = success;
    });
    view.load(QUrl::fromLocalFile(file));
    const bool loaded = loopUntil([&] { return finished; });
    QObject::disconnect(connection);
    return loaded && ok;
}

bool tidy()
{
    for (const QString& file : std::as_const(written)) {
        QFile::remove(file);
        TPageFiles::remove(file);
    }
    written.clear();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    setenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});

    pagesFolder = QDir(home.path()).filePath(QStringLiteral("pages"));
    QDir().mkpath(pagesFolder);
    const BenchBooks files;
    if (!files.isValid())
        return 1;
    bookFile = files.book(1);
    if (bookFile.isEmpty() || !findRecords()) {
        std::fprintf(stderr, "the ten-year book cannot be used\n");
        return 1;
    }

    auto view = std::make_shared<QWebEngineView>();
    view->resize(787, 440);
    view->show();
    auto watch = std::make_shared<StallWatch>();
    for (const Report& report : reports()) {
        registerRatio(
            "Shown report " + report.name + ", 10-year book / its page written + the engine's load of it",
            [report, watch] { return shown(report, *watch); },
            [report, view] { return writtenThenLoaded(report, *view); }, 10, 1.5, RatioClock::Wall, tidy);
    }
    const int exitCode = runRatios(argc, argv);

    for (const auto& [name, gaps] : stalls) {
        if (gaps.empty())
            continue;
        const auto [low, high] = std::minmax_element(gaps.begin(), gaps.end());
        std::printf(
            "Shown report %s: longest event-loop stall while the page loads, median %.1f ms (min %.1f - max "
            "%.1f), target 100 ms\n",
            name.c_str(), median(gaps), *low, *high);
    }
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
            delete browser;
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    closeProgramBook();
    return exitCode;
}
