// The bill-to-EOB matching window on the ten-year household book, a SQLite file written
// for the run: opening the window and filling its step-1 list first with the bills, then
// with the EOBs (as a press on each pick button does), shown and painted, against the
// time of the window's own two SELECTs run alone with every row read. Measured twice:
// with the unmatched records the window lists as it opens, and with the show-matched box
// checked, so that every bill and EOB of the book is listed. Prints the median ratio of
// each with its spread.
//
// QUILLORY_BENCH_BOOKS=<folder> keeps the written book there and takes it again on the
// next run (it is written with a fixed seed and last day); without it the book is written
// into a temporary folder and removed afterwards. QUILLORY_BENCH_PHASES=1 writes, for every
// opening, the time of each of its phases (built, shown, each list filled and painted).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/MatchBillToEOB.h"
#include "foundation/VantrellException.h"
#include "platform/SystemLocale.h"
#include "support/BenchDatabase.h"
#include "support/HouseholdBook.h"
#include "support/RatioBenchmark.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteCheckBox.h"

using namespace quillory::bench;

namespace {

// What the window lists of the book, and the SELECTs it runs for that.
struct Listing {
    bool showMatched = false;
    int bills = 0;
    int eobs = 0;
    QString billSelect;
    QString eobSelect;
};

bool writeBook(const QString& file)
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
    options.scale = 1;
    options.lastDay = QDate(2026, 6, 30);
    try {
        std::fprintf(stderr, "writing the household book into %s\n", qPrintable(file));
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

void drain()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the window as the menu does, presses "Pick a Medical Bill" and then "Pick an
// Explanation of Benefits", letting it paint after each; then closes it.
bool openWindow(const Listing& listing)
{
    // QUILLORY_BENCH_PHASES=1 writes where the time of each opening goes.
    static const bool phases = qEnvironmentVariableIsSet("QUILLORY_BENCH_PHASES");
    QElapsedTimer clock;
    clock.start();
    QStringList spent;
    const auto lap = [&](const char* what) {
        if (phases)
            spent << QStringLiteral("%1 %2 ms")
                         .arg(QLatin1String(what))
                         .arg(double(clock.nsecsElapsed()) / 1e6, 0, 'f', 2);
        clock.restart();
    };
    bool filled = false;
    {
        TfrmMatchBillToEOB window;
        lap("built");
        window.initialize();
        window.showMatched(1)->setChecked(listing.showMatched);
        lap("initialized");
        window.show();
        QApplication::processEvents();
        lap("shown");
        window.setPickMode(TfrmMatchBillToEOB::kBill);
        lap("bills listed");
        QApplication::processEvents();
        lap("bills painted");
        filled = window.list(1)->itemCount() == listing.bills;
        window.setPickMode(TfrmMatchBillToEOB::kEOB);
        lap("EOBs listed");
        QApplication::processEvents();
        lap("EOBs painted");
        filled = filled && window.list(1)->itemCount() == listing.eobs;
        window.hide();
    }
    lap("closed");
    if (phases)
        std::fprintf(stderr, "%s\n", qPrintable(spent.join(QStringLiteral(", "))));
    return filled;
}

// The baseline: the same two SELECTs, every field of every row read.
int readAll(const QString& select)
{
    TLiteQuery rows(select);
    int count = 0;
    for (; rows.isOpen() && !rows.eof(); rows.next()) {
        for (int column = 0; column < 5; ++column)
            benchmark::DoNotOptimize(rows.getField(column));
        ++count;
    }
    return count;
}

bool selectsAlone(const Listing& listing)
{
    return readAll(listing.billSelect) == listing.bills && readAll(listing.eobSelect) == listing.eobs;
}

bool prepare(Listing& listing, bool showMatched)
{
    listing.showMatched = showMatched;
    TfrmMatchBillToEOB window;
    window.initialize();
    window.showMatched(1)->setChecked(showMatched);
    window.setPickMode(TfrmMatchBillToEOB::kBill);
    listing.billSelect = window.step1Select();
    window.setPickMode(TfrmMatchBillToEOB::kEOB);
    listing.eobSelect = window.step1Select();
    listing.bills = TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM ( ") + listing.billSelect +
                                           QStringLiteral(" ) listed"));
    listing.eobs = TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM ( ") + listing.eobSelect +
                                          QStringLiteral(" ) listed"));
    return listing.bills > 0 && listing.eobs > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});  // month/day/year dates

    QTemporaryDir temporary;
    QString folder = qEnvironmentVariable("QUILLORY_BENCH_BOOKS");
    if (folder.isEmpty())
        folder = temporary.path();
    else if (!QDir().mkpath(folder))
        return 1;
    const QString file = QDir(folder).filePath(QStringLiteral("household-book-x1.db"));
    TDataController* dc = TDataController::instance();
    if (!writeBook(file) || !openSqlite(*dc, file)) {
        std::fprintf(stderr, "the book cannot be used\n");
        return 1;
    }
    TCustomControllerManager::instance().useDataController(nullptr);

    Listing unmatched;
    Listing everything;
    if (!prepare(unmatched, false) || !prepare(everything, true)) {
        std::fprintf(stderr, "the book has no bills or EOBs to list\n");
        return 1;
    }
    const auto rows = [](const Listing& l) {
        return std::to_string(l.bills) + " bills, " + std::to_string(l.eobs) + " EOBs";
    };
    registerRatio(
        "Matching window open, unmatched listed (" + rows(unmatched) + "), 10-year book / its SELECTs alone",
        [&unmatched] { return openWindow(unmatched); }, [&unmatched] { return selectsAlone(unmatched); }, 15, 1.5);
    registerRatio(
        "Matching window open, all listed (" + rows(everything) + "), 10-year book / its SELECTs alone",
        [&everything] { return openWindow(everything); }, [&everything] { return selectsAlone(everything); }, 15, 1.5);
    const int exitCode = runRatios(argc, argv);
    drain();
    TCustomControllerManager::instance().useDataController(nullptr);
    dc->close();
    return exitCode;
}
