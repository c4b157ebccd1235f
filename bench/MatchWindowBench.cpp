// The bill-to-EOB matching window on the ten-year household book, a SQLite file written
// for the run: opening the window and filling its step-1 list first with the bills, then
// with the EOBs (as a press on each pick button does), shown and painted, against the
// time of the window's own two SELECTs run alone with every row read. Measured twice:
// with the unmatched records the window lists as it opens, and with the show-matched box
// checked, so that every bill and EOB of the book is listed. Prints the median ratio of
// each with its spread. And, as the floor under an opening, the least one does: the window
// built, shown and closed with nothing listed (no pick button pressed) and the unmatched
// SELECTs run beside it, against those SELECTs alone; each opening is also timed against
// that floor and against its SELECTs read through the sqlite3 C API. All on the wall
// clock: the user waits for the window.
//
// QUILLORY_BENCH_BOOKS=<folder> keeps the written book there and takes it again on the
// next run (it is written with a fixed seed and last day); without it the book is written
// into a temporary folder and removed afterwards. QUILLORY_BENCH_PHASES=1 writes, for every
// opening, the time of each of its phases (built, shown, each list filled and painted).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/wizards/MatchBillToEOB.h"
#include "platform/SystemLocale.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "support/RawSqlite.h"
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
    return readEveryField(rows);
}

bool selectsAlone(const Listing& listing)
{
    return readAll(listing.billSelect) == listing.bills && readAll(listing.eobSelect) == listing.eobs;
}

// The floor under an opening: the window built, shown and painted, then closed, with no
// pick button pressed and so nothing listed; and the rows it would list read beside it.
bool openEmptyWindowAndSelect(const Listing& listing)
{
    TfrmMatchBillToEOB window;
    window.initialize();
    window.show();
    QApplication::processEvents();
    const bool empty = window.list(1)->itemCount() == 0;
    window.hide();
    return empty && selectsAlone(listing);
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

    const BenchBooks files;
    const QString file = files.book(1);
    if (file.isEmpty() || !useProgramBook(file)) {
        std::fprintf(stderr, "the book cannot be used\n");
        return 1;
    }

    Listing unmatched;
    Listing everything;
    if (!prepare(unmatched, false) || !prepare(everything, true)) {
        std::fprintf(stderr, "the book has no bills or EOBs to list\n");
        return 1;
    }
    const auto rows = [](const Listing& l) {
        return std::to_string(l.bills) + " bills, " + std::to_string(l.eobs) + " EOBs";
    };
    // The user waits for the window on the wall clock.
    for (const Listing* listing : {&unmatched, &everything}) {
        const std::string opening = std::string("Matching window open, ") +
            (listing->showMatched ? "all listed (" : "unmatched listed (") + rows(*listing) + "), 10-year book";
        registerRatio(
            opening + " / its floor (built, shown and closed with nothing listed, and its SELECTs)",
            [listing] { return openWindow(*listing); }, [listing] { return openEmptyWindowAndSelect(*listing); }, 15,
            1.5, RatioClock::Wall);
        registerRatio(
            opening + " / its SELECTs alone", [listing] { return openWindow(*listing); },
            [listing] { return selectsAlone(*listing); }, 15, kNoTarget, RatioClock::Wall);
        registerRawRatio(
            opening, *TDataController::instance(), file, [listing] { return openWindow(*listing); }, 15, kNoTarget);
    }
    registerRatio(
        "Matching window built, shown and closed with nothing listed, and the unmatched SELECTs "
        "(the floor under an opening), 10-year book / the unmatched SELECTs alone",
        [&unmatched] { return openEmptyWindowAndSelect(unmatched); }, [&unmatched] { return selectsAlone(unmatched); },
        15, kNoTarget, RatioClock::Wall);
    const int exitCode = runRatios(argc, argv);
    drain();
    closeProgramBook();
    return exitCode;
}
