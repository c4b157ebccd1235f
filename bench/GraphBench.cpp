// The benefits history graph on the ten-year household book (a SQLite file written for
// the run): writing the graph over all ten years (its seven queries, the chart, the PDF
// document and its file) against running the same seven SELECTs and reading every row
// they give, and against those SELECTs read through the sqlite3 C API, on the wall clock.
// Prints the median ratio with its spread.
//
// Build it in a Release build folder (cmake -DCMAKE_BUILD_TYPE=Release) and run
// bench_GraphBench. QUILLORY_BENCH_BOOKS=<folder> keeps the written book there and takes
// it again on the next run; without it the book is written into a temporary folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "output/graphs/BenefitsHistoryGraph.h"
#include "platform/ShellOpen.h"
#include "platform/SystemLocale.h"
#include "support/BenchHome.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "support/RawSqlite.h"
#include "ui/pdf/Graph.h"

using namespace quillory::bench;

namespace {

struct Book {
    QString file;
    std::unique_ptr<TDataController> dc;
    QString reports;  // the report folder the graphs are written into
    int months = 0;
};

// The graph over every EOB of the book, written to a new file (removed again, so that
// the folder does not fill up between pairs).
bool writeGraph(Book& book)
{
    TBenefitsHistoryGraph graph(book.dc.get());
    const QString path = graph.execute();
    if (path.isEmpty() || !graph.graph() || graph.graph()->xPointCount() != book.months)
        return false;
    const bool written = QFileInfo(path).size() > 0;
    QFile::remove(path);
    return written;
}

// The baseline: the graph's own seven SELECTs, every row and field read.
bool runSelects(Book& book)
{
    const TBenefitsHistoryGraph graph(book.dc.get());
    double sum = 0;
    int rows = 0;
    {
        TLiteQuery range(book.dc.get(), graph.rangeStatement());
        if (range.eof())
            return false;
        sum += range.asDateTime(0) + range.asDateTime(1);
    }
    for (int i = 0; i < TBenefitsHistoryGraph::kSeriesCount; ++i) {
        TLiteQuery query(book.dc.get(), graph.seriesStatement(i));
        const int columns = query.getFieldCount();
        for (; !query.eof(); query.next()) {
            sum += query.asDateTime(0);
            for (int c = 1; c < columns; ++c)
                if (!query.getField(c).isNull())
                    sum += query.asDouble(c);
            ++rows;
        }
    }
    benchmark::DoNotOptimize(sum);
    return rows > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});
    // The graphs are written, not shown.
    TShellOpen::setOpener([](const QUrl&) { return true; });

    const BenchBooks files;
    static Book book;
    book.file = files.book(1);
    book.reports = home.folder(QStringLiteral("reports"));
    if (book.file.isEmpty() || book.reports.isEmpty())
        return 1;
    book.dc = std::make_unique<TDataController>();
    if (!openBook(*book.dc, book.file, {{QStringLiteral("ReportFolder"), book.reports}}))
        return 1;
    {
        TBenefitsHistoryGraph probe(book.dc.get());
        if (probe.load() != TBenefitsHistoryGraph::TLoadResult::Loaded) {
            std::fprintf(stderr, "the book has no EOB to graph\n");
            return 1;
        }
        book.months = probe.monthCount();
        const int eobs =
            TLiteQuery::singleLongDC(book.dc.get(), QStringLiteral("SELECT COUNT(*) FROM ExplanationOfBenefits"));
        std::fprintf(stderr, "the graph: %d months, %d EOBs\n", book.months, eobs);
    }

    // The graph's file is written: the wall clock times it.
    const std::string name =
        "Benefits history graph over the 10-year book (" + std::to_string(book.months) + " months)";
    registerRatio(
        name + " / its SELECTs", [] { return writeGraph(book); }, [] { return runSelects(book); }, 15, 1.5,
        RatioClock::Wall);
    if (!registerRawRatio(
            name, *book.dc, book.file, [] { return writeGraph(book); }, 15, kNoTarget))
        return 1;
    const int exitCode = runRatios(argc, argv);
    TCustomControllerManager::instance().useDataController(nullptr);
    TShellOpen::setOpener({});
    book.dc->close();
    book.dc.reset();
    return exitCode;
}
