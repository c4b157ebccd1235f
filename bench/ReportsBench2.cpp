// The matchup, visit detail and case detail reports on the ten-year household book and
// on its tenfold variant, each a SQLite file written for the run, against the time of
// their own SELECTs run alone with every value of every row read. Each report is timed
// with its page written (query, page file) and, on the ten-year book, with the page also
// shown in the shared browser window, whose layout of the page is the browser's own work.
// Prints the median ratio of each with its spread.
//
// QUILLORY_BENCH_BOOKS=<folder> keeps the written books there and takes them again on
// the next run; QUILLORY_BENCH_SCALES=1,10 (the default) names the books' scales. The
// program's settings and report pages go into a temporary folder of the run.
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
#include <memory>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "foundation/VantrellException.h"
#include "output/reports/CaseDetailReport.h"
#include "output/reports/MatchupReport.h"
#include "output/reports/ReportRoad.h"
#include "output/reports/VisitDetailReport.h"
#include "platform/SystemLocale.h"
#include "shell/SettingsGateway.h"
#include "support/BenchDatabase.h"
#include "support/HouseholdBook.h"
#include "support/RatioBenchmark.h"
#include "ui/web/Browser.h"
#include "ui/web/HTTP.h"

using namespace quillory::bench;

namespace {

struct Book {
    int scale = 1;
    QString file;
    TDataController* dc = nullptr;  // the program's controller, open on this book while it is used
    int visitID = 0;  // the visit with the most bills
    int caseID = 0;  // the case with the most visits
    int caseVisits = 0;
    int visits = 0;
};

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

// The reports read their settings and cached tables through the program's controller:
// it is opened on the book in use, whose settings send the pages into `pages` and show
// them in the shared browser window.
const Book* currentBook = nullptr;
QString pagesFolder;

bool useBook(const Book& book)
{
    if (currentBook == &book)
        return true;
    TDataController* global = TDataController::instance();
    if (global->getStatus() != csClosed)
        global->close();
    currentBook = nullptr;
    TCustomControllerManager::instance().useDataController(nullptr);
    if (!openSqlite(*global, book.file))
        return false;
    TSettingsGateway settings;
    if (!settings.setPermanentValue(QStringLiteral("ReportFolder"), pagesFolder) ||
        !settings.setPermanentValue(QStringLiteral("ReportSameWindow"), QStringLiteral("YES")))
        return false;
    currentBook = &book;
    return true;
}

bool openBook(Book& book)
{
    if (!useBook(book))
        return false;
    book.dc = TDataController::instance();
    TLiteQuery visit(book.dc,
                     QStringLiteral("SELECT MedicalVisitID, COUNT(*) FROM MedicalBill WHERE "
                                    "MedicalVisitID > 1 GROUP BY MedicalVisitID ORDER BY 2 DESC, 1 "
                                    "LIMIT 1"));
    if (!visit.isOpen() || visit.eof())
        return false;
    book.visitID = visit.asInteger(0);
    TLiteQuery kase(book.dc,
                    QStringLiteral("SELECT CaseID, COUNT(*) FROM MedicalVisit WHERE CaseID > 0 GROUP "
                                   "BY CaseID ORDER BY 2 DESC, 1 LIMIT 1"));
    if (!kase.isOpen() || kase.eof())
        return false;
    book.caseID = kase.asInteger(0);
    book.caseVisits = kase.asInteger(1);
    book.visits = TLiteQuery::singleLongDC(book.dc, QStringLiteral("SELECT COUNT(*) FROM MedicalVisit"));
    return true;
}

// Runs the SELECT and reads every value of every row; the Identifiers of the column
// `keep` (when 0 or more) into `ids`.
bool readAll(TDataController* dc, const QString& select, int keep = -1, std::vector<int>* ids = nullptr)
{
    TLiteQuery query(dc, select);
    if (!query.isOpen())
        return false;
    const int columns = query.getFieldCount();
    for (; !query.eof(); query.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(query.getField(c));
        if (ids && keep >= 0)
            ids->push_back(query.asInteger(keep));
    }
    return true;
}

// The SELECTs of one visit's sections, details included.
bool visitSelects(TDataController* dc, int visitID)
{
    std::vector<int> bills, eobs, payments;
    return readAll(dc, TVisitDetailSections::billsSelect(*dc, visitID), 0, &bills) &&
        [&] {
            for (int id : bills)
                if (!readAll(dc, TVisitDetailSections::billDetailsSelect(*dc, id)))
                    return false;
            return true;
        }() &&
        readAll(dc, TVisitDetailSections::eobsSelect(*dc, visitID), 0, &eobs) &&
        [&] {
            for (int id : eobs)
                if (!readAll(dc, TVisitDetailSections::eobDetailsSelect(*dc, id)))
                    return false;
            return true;
        }() &&
        readAll(dc, TVisitDetailSections::paymentsSelect(*dc, visitID), 0, &payments) &&
        [&] {
            for (int id : payments)
                if (!readAll(dc, TVisitDetailSections::paymentDetailsSelect(*dc, id)))
                    return false;
            return true;
        }() &&
        readAll(dc, TVisitDetailSections::correspondenceSelect(*dc, visitID));
}

const TVisitDetailOptions kAllDetails{false, true, true, true, true};

bool visitReport(const Book& book, bool shown)
{
    TReportPage::setShowModeOverride(shown ? -1 : THTTP::smNone);
    if (!useBook(book))
        return false;
    TVisitDetailReport report;
    report.controller = book.dc;
    report.visitID = book.visitID;
    report.options = kAllDetails;
    report.execute();
    return !report.pageFile().isEmpty();
}

bool visitBaseline(const Book& book)
{
    TDataController* dc = book.dc;
    return readAll(dc,
                   TVisitDetailSections::visitSelect(
                       QStringLiteral("MedicalVisit.Identifier = ") + dc->QInt(book.visitID), false)) &&
        visitSelects(dc, book.visitID);
}

bool caseReport(const Book& book, int grouping, bool shown)
{
    TReportPage::setShowModeOverride(shown ? -1 : THTTP::smNone);
    if (!useBook(book))
        return false;
    TCaseDetailReport report;
    report.controller = book.dc;
    report.caseID = book.caseID;
    report.grouping = grouping;
    report.options = kAllDetails;
    report.execute();
    return !report.pageFile().isEmpty();
}

bool caseBaseline(const Book& book)
{
    TDataController* dc = book.dc;
    std::vector<int> visits;
    if (!readAll(
            dc,
            TVisitDetailSections::visitSelect(QStringLiteral("MedicalVisit.CaseID = ") + dc->QInt(book.caseID), true),
            11, &visits))
        return false;
    for (int id : visits)
        if (!visitSelects(dc, id))
            return false;
    return true;
}

bool matchupReport(const Book& book, bool shown)
{
    TReportPage::setShowModeOverride(shown ? -1 : THTTP::smNone);
    if (!useBook(book))
        return false;
    TDataMatchReport report;
    report.controller = book.dc;
    report.execute();
    return static_cast<int>(report.rows().size()) >= book.visits - 1;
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
    // The program's settings of this run stay in its own folder.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    setenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});

    const QString pages = QDir(home.path()).filePath(QStringLiteral("pages"));
    QDir().mkpath(pages);
    pagesFolder = pages;

    QTemporaryDir temporary;
    QString folder = qEnvironmentVariable("QUILLORY_BENCH_BOOKS");
    if (folder.isEmpty())
        folder = temporary.path();
    else if (!QDir().mkpath(folder))
        return 1;

    std::vector<std::unique_ptr<Book>> books;
    std::vector<int> scales{1, 10};
    if (const QString only = qEnvironmentVariable("QUILLORY_BENCH_SCALES"); !only.isEmpty()) {
        scales.clear();
        for (const QString& part : only.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const int scale = part.trimmed().toInt(); scale >= 1 && scale <= 100)
                scales.push_back(scale);
    }
    for (const int scale : scales) {
        auto book = std::make_unique<Book>();
        book->scale = scale;
        book->file = QDir(folder).filePath(QStringLiteral("household-book-x%1.db").arg(scale));
        if (!writeBook(book->file, scale) || !openBook(*book)) {
            std::fprintf(stderr, "the book of scale %d cannot be used\n", scale);
            return 1;
        }
        books.push_back(std::move(book));
    }
    for (const auto& book : books) {
        const Book* b = book.get();
        const int scale = b->scale;
        const std::string label = scale == 1 ? "10-year book" : "10-year book x" + std::to_string(scale);
        for (const bool shown : {false, true}) {
            // The browser window lays out every row of a page: on the tenfold book that
            // alone takes many seconds a page, so the shown pages are timed on the book.
            if (shown && scale > 1)
                continue;
            const std::string how = shown ? " shown in the browser window" : " written";
            registerRatio(
                "Matchup report" + how + ", " + label + " (" + std::to_string(b->visits) + " visits) / its SELECTs",
                [b, shown] { return matchupReport(*b, shown); }, [b] { return matchupBaseline(*b); }, 15, 1.5);
            registerRatio(
                "Visit detail report" + how + ", all details, " + label + " / its SELECTs",
                [b, shown] { return visitReport(*b, shown); }, [b] { return visitBaseline(*b); }, 15, 1.5);
            registerRatio(
                "Case detail report by visit" + how + ", all details, " + label + " (" + std::to_string(b->caseVisits) +
                    " visits) / its SELECTs",
                [b, shown] { return caseReport(*b, TCaseDetailReport::GroupByVisit, shown); },
                [b] { return caseBaseline(*b); }, 15, 1.5);
            registerRatio(
                "Case detail report by data type" + how + ", all details, " + label + " / its SELECTs",
                [b, shown] { return caseReport(*b, TCaseDetailReport::GroupByDataType, shown); },
                [b] { return caseBaseline(*b); }, 15, 1.5);
        }
    }
    const int exitCode = runRatios(argc, argv);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
            delete browser;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TCustomControllerManager::instance().useDataController(nullptr);
    if (TDataController::instance()->getStatus() != csClosed)
        TDataController::instance()->close();
    return exitCode;
}
