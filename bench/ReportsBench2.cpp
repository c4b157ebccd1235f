// The matchup, visit detail and case detail reports on the ten-year household book and
// on its tenfold variant, each a SQLite file written for the run, against the time of
// their own SELECTs run alone with every value of every row read. Each report is timed
// with its page written (query, page file), and also against its SELECTs read through the
// sqlite3 C API. The user waits for the page: the wall clock times it. Prints the median
// ratio of each with its spread. The browser window loads a page after the report has
// handed it over, so the pages shown are timed to the whole page loaded by
// bench_ShownPagesBench.
//
// QUILLORY_BENCH_BOOKS=<folder> keeps the written books there and takes them again on
// the next run; QUILLORY_BENCH_SCALES=1,10 (the default) names the books' scales. The
// program's settings and report pages go into a temporary folder of the run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "output/reports/CaseDetailReport.h"
#include "output/reports/MatchupReport.h"
#include "output/reports/ReportRoad.h"
#include "output/reports/VisitDetailReport.h"
#include "platform/SystemLocale.h"
#include "support/BenchHome.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "support/RawSqlite.h"
#include "support/ReportRuns.h"
#include "ui/web/HTTP.h"

using namespace quillory::bench;

namespace {

struct Book {
    int scale = 1;
    QString file;
    TDataController* dc = nullptr;  // the program's controller, open on this book while it is used
    BookRecords records;  // the visit with the most bills, the case with the most visits
};

// The reports read their settings and cached tables through the program's controller:
// it is opened on the book in use, whose settings send the pages into `pages` and show
// them in the shared browser window.
QString pagesFolder;

bool useBook(const Book& book)
{
    return useProgramBook(
        book.file,
        {{QStringLiteral("ReportFolder"), pagesFolder}, {QStringLiteral("ReportSameWindow"), QStringLiteral("YES")}});
}

bool openBook(Book& book)
{
    if (!useBook(book))
        return false;
    book.dc = TDataController::instance();
    return findBookRecords(book.records);
}

// The page file of the last written report. It is removed after the run,
// untimed: removing it is no part of writing the report.
QString lastPage;

bool tidyPage()
{
    const QString file = std::exchange(lastPage, QString());
    if (!file.isEmpty())
        QFile::remove(file);
    return true;
}

// Runs the SELECT and reads every value of every row; the Identifiers of the column
// `keep` (when 0 or more) into `ids`.
bool readAll(TDataController* dc, const QString& select, int keep = -1, std::vector<int>* ids = nullptr)
{
    TLiteQuery query(dc, select);
    return readEveryField(query, [&](const TLiteQuery& row) {
               if (ids && keep >= 0)
                   ids->push_back(row.asInteger(keep));
           }) >= 0;
}

using SectionSelect = QString (*)(TDataController&, int);

// A section's SELECT for the visit, then the detail SELECT of each of its rows (whose
// Identifier is the first column).
bool readSection(TDataController* dc, SectionSelect rows, SectionSelect details, int visitID)
{
    std::vector<int> ids;
    if (!readAll(dc, rows(*dc, visitID), 0, &ids))
        return false;
    for (const int id : ids)
        if (!readAll(dc, details(*dc, id)))
            return false;
    return true;
}

// The SELECTs of one visit's sections, details included.
bool visitSelects(TDataController* dc, int visitID)
{
    using Sections = TVisitDetailSections;
    return readSection(dc, Sections::billsSelect, Sections::billDetailsSelect, visitID) &&
        readSection(dc, Sections::eobsSelect, Sections::eobDetailsSelect, visitID) &&
        readSection(dc, Sections::paymentsSelect, Sections::paymentDetailsSelect, visitID) &&
        readAll(dc, Sections::correspondenceSelect(*dc, visitID));
}

const TVisitDetailOptions kAllDetails{false, true, true, true, true};

bool visitReport(const Book& book)
{
    TReportPage::setShowModeOverride(THTTP::smNone);
    if (!useBook(book))
        return false;
    TVisitDetailReport report;
    report.controller = book.dc;
    report.visitID = book.records.visitID;
    report.options = kAllDetails;
    report.execute();
    lastPage = report.pageFile();
    return !report.pageFile().isEmpty();
}

bool visitBaseline(const Book& book)
{
    TDataController* dc = book.dc;
    return readAll(dc,
                   TVisitDetailSections::visitSelect(
                       QStringLiteral("MedicalVisit.Identifier = ") + dc->QInt(book.records.visitID), false)) &&
        visitSelects(dc, book.records.visitID);
}

bool caseReport(const Book& book, int grouping)
{
    TReportPage::setShowModeOverride(THTTP::smNone);
    if (!useBook(book))
        return false;
    TCaseDetailReport report;
    report.controller = book.dc;
    report.caseID = book.records.caseID;
    report.grouping = grouping;
    report.options = kAllDetails;
    report.execute();
    lastPage = report.pageFile();
    return !report.pageFile().isEmpty();
}

bool caseBaseline(const Book& book)
{
    TDataController* dc = book.dc;
    std::vector<int> visits;
    if (!readAll(
            dc,
            TVisitDetailSections::visitSelect(QStringLiteral("MedicalVisit.CaseID = ") + dc->QInt(book.records.caseID), true),
            11, &visits))
        return false;
    for (int id : visits)
        if (!visitSelects(dc, id))
            return false;
    return true;
}

bool matchupReport(const Book& book)
{
    TReportPage::setShowModeOverride(THTTP::smNone);
    if (!useBook(book))
        return false;
    TDataMatchReport report;
    report.controller = book.dc;
    report.execute();
    lastPage = report.pageFile();
    return static_cast<int>(report.rows().size()) >= book.records.visits - 1;
}

bool matchupBaseline(const Book& book)
{
    TDataController* dc = book.dc;
    TDataMatchReport report;
    return readAll(dc, report.visitSelect(*dc, 2)) && readAll(dc, report.billSelect(*dc)) &&
        readAll(dc, report.eobSelect(*dc)) && readAll(dc, report.paymentSelect(*dc));
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    if (!home.isValid())
        return 1;
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});

    pagesFolder = home.folder(QStringLiteral("pages"));

    const BenchBooks files;
    if (!files.isValid())
        return 1;

    std::vector<std::unique_ptr<Book>> books;
    for (const int scale : BenchBooks::scales()) {
        auto book = std::make_unique<Book>();
        book->scale = scale;
        book->file = files.book(scale);
        if (book->file.isEmpty() || !openBook(*book)) {
            std::fprintf(stderr, "the book of scale %d cannot be used\n", scale);
            return 1;
        }
        books.push_back(std::move(book));
    }
    for (const auto& book : books) {
        const Book* b = book.get();
        const int scale = b->scale;
        const std::string label = BenchBooks::label(scale);
        const std::string how = " written";
        struct Line {
            std::string name;
            BenchWork report;
            BenchWork selects;
        };
        const Line lines[] = {
            {"Matchup report" + how + ", " + label + " (" + std::to_string(b->records.visits) + " visits)",
             [b] { return matchupReport(*b); }, [b] { return matchupBaseline(*b); }},
            {"Visit detail report" + how + ", all details, " + label, [b] { return visitReport(*b); },
             [b] { return visitBaseline(*b); }},
            {"Case detail report by visit" + how + ", all details, " + label + " (" +
                 std::to_string(b->records.caseVisits) + " visits)",
             [b] { return caseReport(*b, TCaseDetailReport::GroupByVisit); }, [b] { return caseBaseline(*b); }},
            {"Case detail report by data type" + how + ", all details, " + label,
             [b] { return caseReport(*b, TCaseDetailReport::GroupByDataType); }, [b] { return caseBaseline(*b); }},
        };
        for (const Line& line : lines) {
            registerRatio(line.name + " / its SELECTs", line.report, line.selects, 15, 1.5, RatioClock::Wall,
                          tidyPage);
            if (!registerRawRatio(line.name, *b->dc, b->file, line.report, 15, 2.5, RatioClock::Wall, tidyPage))
                return 1;
        }
    }
    const int exitCode = runRatios(argc, argv);
    closeBrowserWindows();
    closeProgramBook();
    return exitCode;
}
