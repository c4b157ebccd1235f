// The information finder on the household books: a search with no constraint (every
// visit of the book listed with its bill, EOB and payment, the grid filled and painted)
// against the time of the finder's own four SELECTs run alone with every row read, and
// against those SELECTs read through the sqlite3 C API, on the wall clock. Prints the median ratio of each book with its spread.
//
// QUILLORY_BENCH_BOOKS=<folder> keeps the written books there and takes them again on the
// next run; QUILLORY_BENCH_SCALES=<list> names the books' scales (1 and 10 by default).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "platform/SystemLocale.h"
#include "shell/InformationFinder.h"
#include "support/BenchHome.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "support/RawSqlite.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteSpeedButton.h"

using namespace quillory::bench;

namespace {

// The SELECTs of a search, as the finder runs them.
const char* const kBillSelect =
    "SELECT Identifier, MedicalVisitID, TotalAmount, PatientAmount, InvoiceNumber, StatementDate FROM MedicalBill "
    "ORDER BY Identifier";
const char* const kEOBSelect =
    "SELECT Identifier, MedicalVisitID, TotalBenefitsApproved, TotalPatientResponsibility, ClaimNumber FROM "
    "ExplanationofBenefits ORDER BY Identifier";
const char* const kPaymentSelect =
    "SELECT Identifier, MedicalVisitID, DatePaid, Amount FROM Payment ORDER BY Identifier";

struct Book {
    int scale = 1;
    QString file;
    QString visitSelect;
    int visits = 0;
};

void drain()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TInformationFinderController* finderOn(Book& book)
{
    if (!useProgramBook(book.file))
        return nullptr;
    if (TInformationFinderController* old = TInformationFinderController::existing()) {
        old->view()->close();
        drain();
    }
    TInformationFinderController* finder = TInformationFinderController::instance();
    finder->view()->resize(870, 628);
    finder->show();
    drain();
    book.visitSelect = finder->visitSelect();
    book.visits = TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM ( ") +
                                         book.visitSelect.section(QStringLiteral(" ORDER BY"), 0, 0) +
                                         QStringLiteral(" ) listed"));
    return finder;
}

// The search as the Refresh button runs it, painted.
bool search(const Book& book)
{
    TInformationFinderController* finder = TInformationFinderController::existing();
    if (!finder)
        return false;
    finder->view()->cmdDoItClick();
    QApplication::processEvents();
    return finder->rowCount() == book.visits && finder->view()->list()->itemCount() == book.visits;
}

int readAll(const QString& select)
{
    TLiteQuery rows(select);
    return readEveryField(rows);
}

bool selectsAlone(const Book& book)
{
    return readAll(book.visitSelect) == book.visits && readAll(QString::fromLatin1(kBillSelect)) >= 0 &&
        readAll(QString::fromLatin1(kEOBSelect)) >= 0 && readAll(QString::fromLatin1(kPaymentSelect)) >= 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});  // month/day/year dates

    const BenchBooks files;
    if (!files.isValid())
        return 1;
    std::vector<std::unique_ptr<Book>> books;
    for (const int scale : BenchBooks::scales()) {
        auto book = std::make_unique<Book>();
        book->scale = scale;
        book->file = files.book(scale);
        if (book->file.isEmpty()) {
            std::fprintf(stderr, "the book of scale %d cannot be used\n", scale);
            return 1;
        }
        books.push_back(std::move(book));
    }
    for (const auto& owned : books) {
        Book* book = owned.get();
        // Each book's ratio puts the finder on its book first (not timed). The user waits
        // for the grid: the wall clock times it.
        const std::string name = "Finder search, no constraint, " + BenchBooks::label(book->scale);
        const BenchWork searchOnBook = [book] {
            static Book* current = nullptr;
            if (current != book) {
                if (!finderOn(*book) || book->visits <= 0)
                    return false;
                current = book;
            }
            return search(*book);
        };
        registerRatio(
            name + " / its SELECTs alone", searchOnBook, [book] { return selectsAlone(*book); }, 15, 1.5,
            RatioClock::Wall);
        // The finder is put on the book first, so that only a search's SELECTs are caught.
        if (!searchOnBook() ||
            !registerRawRatio(name, *TDataController::instance(), book->file, searchOnBook, 15, kNoTarget))
            return 1;
    }
    const int exitCode = runRatios(argc, argv);
    for (const auto& book : books)
        std::fprintf(stdout, "%s: %d visits listed\n", BenchBooks::label(book->scale).c_str(), book->visits);
    if (TInformationFinderController* finder = TInformationFinderController::existing())
        finder->view()->close();
    drain();
    closeProgramBook();
    return exitCode;
}
