// The providers, payments, reimbursements and correspondence history reports on the
// ten-year household book and on its tenfold variant, each a SQLite file written for the
// run: each report written into its page file (statement, report writer, file; the page
// is not shown, so the browser's layout is not timed) against its own SELECT alone, run
// and read to the last field of the last row, and against the SELECTs it runs read
// through the sqlite3 C API. A report written waits on the disk: the wall clock times it.
// Prints the median ratio of each pair.
//
// For the reimbursements report, a further line gives the floor under it: the same
// SELECT read to its last field, the report's settings read, and its page opened, its
// style sheet and its table written from text made beforehand (the same bytes as the
// report's), and the page closed. What a report costs over that is the making of its
// rows' text.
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
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "output/reports/CorrespondenceHistoryReport.h"
#include "output/reports/HealthcareProvidersReport.h"
#include "output/reports/PaymentsReport.h"
#include "output/reports/ReimbursementsReport.h"
#include "output/reports/ReportRoad.h"
#include "platform/SystemLocale.h"
#include "support/BenchHome.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "support/RawSqlite.h"
#include "ui/web/HTMLReport.h"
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

// The page file of the last run, and the length it must have (0: any but empty). The
// file is looked at and removed after the run, untimed: removing it is no part of
// writing the report.
QString lastPage;
qint64 lastPageSize = 0;

bool tidyPage()
{
    const QString file = std::exchange(lastPage, QString());
    const qint64 size = QFileInfo(file).size();
    const bool written = !file.isEmpty() && (lastPageSize > 0 ? size == lastPageSize : size > 0);
    if (!file.isEmpty())
        QFile::remove(file);
    return written;
}

// The report written.
bool writeReport(const QString& book, const Report& report)
{
    if (!useBook(book))
        return false;
    lastPage = report.run();
    lastPageSize = 0;
    return !lastPage.isEmpty();
}

// The baseline: the report's SELECT, every field of every row read.
bool selectOnly(const QString& book, const Report& report)
{
    if (!useBook(book))
        return false;
    TLiteQuery query(report.select());
    return readEveryField(query) >= 0;
}

// The reimbursements report's page on a book, and its table as the report's writer
// made it: from "<table" to the end of "</table>" and its line end, as the page's bytes.
struct MadeTable {
    QByteArray table;  // empty when the page cannot be read
    qint64 pageSize = 0;
};

MadeTable reimbursementsTable(const QString& book)
{
    if (!useBook(book))
        return {};
    TReimbursementsReport report;
    report.execute();
    QFile file(report.fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    QFile::remove(report.fileName);
    const qsizetype from = bytes.indexOf("<table");
    const QByteArray end = "</table>\r\n";
    const qsizetype to = bytes.lastIndexOf(end);
    if (from < 0 || to < from)
        return {};
    return {bytes.mid(from, to + end.size() - from), bytes.size()};
}

// The floor under the reimbursements report: its SELECT read to the last field, then
// its page written as the report writes it, with the table's text already made. The
// page must come out as long as the report's (tidyPage looks).
bool reimbursementsFloor(const QString& book, const MadeTable& made)
{
    const QByteArray& table = made.table;
    if (!useBook(book) || table.isEmpty())
        return false;
    TLiteQuery query(TReimbursementsReport().selectText());
    if (readEveryField(query) < 0)
        return false;
    TReportPage page(-1);
    THTMLReport writer(&page.writer());
    TReportPage::applySettings(writer, false, &page);
    writer.setQuery(&query);
    writer.setColumnLink(0, QStringLiteral("Claim"), 6);
    page.writer().appendStyle(writer.getStyleSheet());
    const QString file = page.write(
        QStringLiteral("Insurance Reimbursement Claims"), QStringLiteral("ReimbursementClaims"), [&table](THTTP& out) {
            // Handed over in pieces of bytes as the report writer hands them.
            constexpr qsizetype kPiece = 65536;
            for (qsizetype at = 0; at < table.size(); at += kPiece)
                out.emitLineBytes(QByteArrayView(table.constData() + at, std::min(kPiece, table.size() - at)), at == 0,
                                  at + kPiece >= table.size());
        });
    lastPage = file;
    lastPageSize = made.pageSize;
    return !file.isEmpty();
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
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
            const std::string name = "report " + report.name + ", " + label + " (" + rows + ")";
            registerRatio(
                name + " / its SELECT", [file, report] { return writeReport(file, report); },
                [file, report] { return selectOnly(file, report); }, 15, 1.5, RatioClock::Wall, tidyPage);
            registerRawRatio(
                name, *TDataController::instance(), file, [file, report] { return writeReport(file, report); }, 15, 2.5,
                RatioClock::Wall, tidyPage);
        }
        const MadeTable table = reimbursementsTable(file);
        const Report reimbursements = reports()[2];
        registerRatio(
            "floor under the reimbursements report (its table's text made beforehand), " + label + " / its SELECT",
            [file, table] { return reimbursementsFloor(file, table); },
            [file, reimbursements] { return selectOnly(file, reimbursements); }, 15, kNoTarget, RatioClock::Wall,
            tidyPage);
    }
    const int exitCode = runRatios(argc, argv);
    closeProgramBook();
    return exitCode;
}
