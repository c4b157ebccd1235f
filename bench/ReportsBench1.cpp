// The providers, payments, reimbursements and correspondence history reports on the
// ten-year household book and on its tenfold variant, each a SQLite file written for the
// run: each report written into its page file (statement, report writer, file; the page
// is not shown, so the browser's layout is not timed) against its own SELECT alone, run
// and read to the last field of the last row. Prints the median ratio of each pair.
//
// QUILLORY_BENCH_BOOKS=<folder> keeps the written books there and takes them again on
// the next run; without it they are written into a temporary folder and removed
// afterwards. QUILLORY_BENCH_SCALES=1,10 (the default) names the books' scales.
//
// Build and run in a Release build:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLORY_BENCH=ON
//   cmake --build build-release --target bench_ReportsBench1
//   ./build-release/bench/bench_ReportsBench1
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "output/reports/CorrespondenceHistoryReport.h"
#include "output/reports/HealthcareProvidersReport.h"
#include "output/reports/PaymentsReport.h"
#include "output/reports/ReimbursementsReport.h"
#include "output/reports/ReportRoad.h"
#include "platform/SystemLocale.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "ui/web/HTTP.h"

using namespace quillory::bench;

namespace {

// The folder of the run that the report pages go into.
QString pagesFolder;

// The program's controller on that book (the reports read through it), its pages sent
// into the run's folder. Opened again only when another book is asked for.
bool useBook(const QString& file)
{
    return useProgramBook(file, {{QStringLiteral("ReportFolder"), pagesFolder}});
}

// One report of the run: its run (the page file's path) and its SELECT.
struct Report {
    std::string name;
    std::function<QString()> run;
    std::function<QString()> select;
};

std::vector<Report> reports()
{
    return {
        {"providers (all)",
         [] {
             THealthcareProvidersReport r;
             r.execute();
             return r.fileName;
         },
         [] { return THealthcareProvidersReport().selectText(); }},
        {"payments (by date paid)",
         [] {
             TPaymentsReport r;
             r.execute();
             return r.fileName;
         },
         [] { return TPaymentsReport().selectText(); }},
        {"reimbursements (all claims)",
         [] {
             TReimbursementsReport r;
             r.execute();
             return r.fileName;
         },
         [] { return TReimbursementsReport().selectText(); }},
        {"correspondence history (all remarks)",
         [] {
             TCorrespondenceHistoryReport r;
             r.openingRemarks = r.ongoingRemarks = r.closingRemarks = true;
             r.execute();
             return r.fileName;
         },
         [] { return TCorrespondenceHistoryReport().selectText(); }},
    };
}

// The report written; the page file goes again.
bool writeReport(const QString& book, const Report& report)
{
    if (!useBook(book))
        return false;
    const QString file = report.run();
    const bool written = !file.isEmpty() && QFileInfo(file).size() > 0;
    QFile::remove(file);
    return written;
}

// The baseline: the report's SELECT, every field of every row read.
bool selectOnly(const QString& book, const Report& report)
{
    if (!useBook(book))
        return false;
    TLiteQuery query(report.select());
    return readEveryField(query) >= 0;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});  // month/day/year dates
    TReportPage::setShowModeOverride(THTTP::smNone);

    QTemporaryDir pages;
    pagesFolder = pages.path();
    const BenchBooks files;
    if (!pages.isValid() || !files.isValid())
        return 1;

    for (const int scale : BenchBooks::scales()) {
        const QString file = files.book(scale);
        if (file.isEmpty() || !useBook(file)) {
            std::fprintf(stderr, "the book of scale %d cannot be used\n", scale);
            return 1;
        }
        const std::string label = BenchBooks::label(scale);
        for (const Report& report : reports()) {
            TLiteQuery count(QStringLiteral("SELECT COUNT(*) FROM ( ") + report.select() +
                             QStringLiteral(" ) counted"));
            const std::string rows = std::to_string(count.isOpen() && !count.eof() ? count.asInteger(0) : 0) + " rows";
            registerRatio(
                "report " + report.name + ", " + label + " (" + rows + ") / its SELECT",
                [file, report] { return writeReport(file, report); },
                [file, report] { return selectOnly(file, report); }, 15, 1.5);
        }
    }
    const int exitCode = runRatios(argc, argv);
    closeProgramBook();
    return exitCode;
}
