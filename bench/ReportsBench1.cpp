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
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "foundation/VantrellException.h"
#include "output/reports/CorrespondenceHistoryReport.h"
#include "output/reports/HealthcareProvidersReport.h"
#include "output/reports/PaymentsReport.h"
#include "output/reports/ReimbursementsReport.h"
#include "output/reports/ReportRoad.h"
#include "platform/SystemLocale.h"
#include "shell/SettingsGateway.h"
#include "support/BenchDatabase.h"
#include "support/HouseholdBook.h"
#include "support/RatioBenchmark.h"
#include "ui/web/HTTP.h"

using namespace quillory::bench;

namespace {

// Writes the book of that scale into `file` unless a book is there already.
bool writeBook(const QString& file, int scale)
{
    if (QFileInfo::exists(file))
        return true;
    DatabaseTarget target;
    target.sqliteFile = file;
    QString why;
    if (!createProgramTables(target, &why)) {
        std::fprintf(stderr, "cannot create the tables in %s: %s\n", qPrintable(file), qPrintable(why));
        return false;
    }
    TDataController dc;
    if (!openSqlite(dc, file))
        return false;
    BookOptions options;
    options.scale = scale;
    options.lastDay = QDate(2026, 6, 30);
    try {
        std::fprintf(stderr, "writing the household book, scale %d, into %s\n", scale, qPrintable(file));
        const BookResult result = writeHouseholdBook(&dc, options);
        std::fprintf(stderr, "  %d rows in %.1f s\n", result.total(), result.seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot write the book: %s\n", qPrintable(exceptionMessage(e)));
        dc.close();
        QFile::remove(file);
        return false;
    }
    dc.close();
    return true;
}

// The program's controller on that book (the reports read through it).
// Opened again only when another book is asked for.
bool useBook(const QString& file)
{
    static QString open;
    TDataController* dc = TDataController::instance();
    if (open == file && dc->getStatus() != csClosed)
        return true;
    if (dc->getStatus() != csClosed)
        dc->close();
    TCustomControllerManager::instance().useDataController(nullptr);
    open.clear();
    if (!openSqlite(*dc, file))
        return false;
    open = file;
    return true;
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
    if (!query.isOpen())
        return false;
    const int fields = query.getFieldCount();
    size_t touched = 0;
    for (; !query.eof(); query.next())
        for (int f = 0; f < fields; ++f)
            touched += query.getField(f).isNull() ? 0u : 1u;
    benchmark::DoNotOptimize(touched);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});  // month/day/year dates
    TReportPage::setShowModeOverride(THTTP::smNone);

    QTemporaryDir temporary;
    QTemporaryDir pages;
    QString folder = qEnvironmentVariable("QUILLORY_BENCH_BOOKS");
    if (folder.isEmpty())
        folder = temporary.path();
    else if (!QDir().mkpath(folder))
        return 1;

    std::vector<int> scales{1, 10};
    if (const QString only = qEnvironmentVariable("QUILLORY_BENCH_SCALES"); !only.isEmpty()) {
        scales.clear();
        for (const QString& part : only.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const int scale = part.trimmed().toInt(); scale >= 1 && scale <= 100)
                scales.push_back(scale);
    }
    for (const int scale : scales) {
        const QString file = QDir(folder).filePath(QStringLiteral("household-book-x%1.db").arg(scale));
        if (!writeBook(file, scale) || !useBook(file)) {
            std::fprintf(stderr, "the book of scale %d cannot be used\n", scale);
            return 1;
        }
        // The pages go into a folder of the run.
        if (!TSettingsGateway().setPermanentValue(QStringLiteral("ReportFolder"), pages.path()))
            return 1;
        const std::string label = scale == 1 ? "10-year book" : "10-year book x" + std::to_string(scale);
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
    TDataController::instance()->close();
    TCustomControllerManager::instance().useDataController(nullptr);
    return exitCode;
}
