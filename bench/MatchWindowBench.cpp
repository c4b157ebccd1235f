// The bill-to-EOB matching window on the ten-year household book, a SQLite file written
// for the run: opening the window and filling its step-1 list first with the bills, then
// with the EOBs (as a press on each pick button does), shown and painted. Measured twice:
// with the unmatched records the window lists as it opens, and with the show-matched box
// checked, so that every bill and EOB of the book is listed. Each opening is timed against
// its floor, what the window must read and show done the least way: the window built and
// shown with nothing listed, the rows of its two SELECTs read through the sqlite3 C API
// and their texts, as sqlite3 gives them, put into its list in one batch and painted, the
// window closed. Each opening is also timed against its SELECTs run alone through the
// program and read through the sqlite3 C API. And the match itself: MATCH! pressed on the
// "Confirm" page of a bill and an EOB of the same provider, timed until the pair is
// stored, the window closed and the change announced to the other windows, against the
// same reads and writes run through the sqlite3 C API in one transaction. Prints the
// median ratio of each with its spread. All on the wall clock: the user waits for the
// window.
//
// The measurements work on a copy of the book, so the match's writes never reach it.
// QUILLORY_BENCH_BOOKS=<folder> keeps the written book there and takes it again on the
// next run (it is written with a fixed seed and last day); without it the book is written
// into a temporary folder and removed afterwards. QUILLORY_BENCH_PHASES=1 writes, for every
// opening, the time of each of its phases (built, shown, each list filled and painted).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/wizards/MatchBillToEOB.h"
#include "platform/SystemLocale.h"
#include "support/BenchHome.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "support/RawSqlite.h"
#include "support/RawSqliteWrite.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteSpeedButton.h"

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

// The floor under an opening: what the window must read and show, done the least way. The
// window built, shown and painted with nothing listed; then, as each pick button would,
// the rows of its SELECT read through the sqlite3 C API and their texts, as sqlite3 gives
// them, put into the step-1 list in one batch and painted; then the window closed. The
// window's own list shows them: a stock table view paints the same rows more slowly.
bool openFloor(const Listing& listing, const RawSqliteReplay& raw)
{
    TfrmMatchBillToEOB window;
    window.initialize();
    window.show();
    QApplication::processEvents();
    TGridListBox* list = window.list(1);
    bool filled = list->itemCount() == 0;
    // As a pick button enables it.
    list->setEnabled(true);
    for (const auto& [select, expected] :
         {std::pair{&listing.billSelect, listing.bills}, std::pair{&listing.eobSelect, listing.eobs}}) {
        list->clear();
        list->beginUpdate();
        const long rows =
            raw.readRows(*select, [list](const QStringList& row) { list->add(row.mid(1), row.front().toInt()); });
        list->endUpdate();
        list->resetTopRow();
        QApplication::processEvents();
        filled = filled && rows == expected && list->itemCount() == expected;
    }
    window.hide();
    return filled;
}

// The window built, shown and closed with nothing listed, and the rows it would list read
// beside it: the part of the floor that is not the lists.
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

// A match as the user makes it, over and over on the same book: a bill chosen in step 1,
// the EOB of its provider in step 2, and the window on its "Confirm" page, where MATCH! is
// pressed. Between two presses (untimed) the pair and both stamps are taken away again, and
// a new window is brought to the same page. The raw baseline stores another pair, so that
// the two never meet; its rows go with the same tidying.
struct MatchRun {
    int bill = 0;
    int eob = 0;
    int otherBill = 0;
    int otherEOB = 0;
    int highestPair = 0;  // the pair table's highest Identifier before the first match
    QStringList statements;  // what a match reads and writes, for the raw baseline
    long rowsRead = 0;  // the rows its SELECTs read
    std::unique_ptr<TfrmMatchBillToEOB> window;

    // Two pairs of an unmatched bill and an unmatched EOB of the same provider, the
    // statements a match runs (caught on the other pair, which is then taken back), and
    // the window ready for the first press.
    bool prepare(const RawSqliteReplay& raw)
    {
        highestPair = TLiteQuery::singleLong(QStringLiteral("SELECT MAX( Identifier ) FROM MedicalBillToEOB"));
        {
            TLiteQuery pairs(QStringLiteral(
                "SELECT MedicalBill.Identifier, ExplanationOfBenefits.Identifier FROM MedicalBill, "
                "ExplanationOfBenefits, HealthcareProviderAccount BillAccount, HealthcareProviderAccount EOBAccount "
                "WHERE ( BillAccount.Identifier = MedicalBill.ProviderAccountID ) AND ( EOBAccount.Identifier = "
                "ExplanationOfBenefits.ProviderAccountID ) AND ( BillAccount.HealthcareProviderID = "
                "EOBAccount.HealthcareProviderID ) AND ( MedicalBill.DateMatched IS NULL ) AND "
                "( ExplanationOfBenefits.DateMatched IS NULL ) ORDER BY ExplanationOfBenefits.Identifier, "
                "MedicalBill.Identifier"));
            for (; pairs.isOpen() && !pairs.eof() && otherEOB == 0; pairs.next()) {
                const int b = pairs.asInteger(0);
                const int e = pairs.asInteger(1);
                if (bill == 0) {
                    bill = b;
                    eob = e;
                } else if (b != bill && e != eob) {
                    otherBill = b;
                    otherEOB = e;
                }
            }
        }
        if (otherEOB == 0 || !open(otherBill, otherEOB))
            return false;
        bool pressed = false;
        statements = catchStatements(
            *TDataController::instance(), [this] { return press(); }, &pressed);
        if (!pressed || statements.isEmpty() || !takeBack())
            return false;
        // The rows its SELECTs read, counted on one run of the statements, taken back again.
        rowsRead = raw.run(statements);
        return rowsRead > 0 && takeBack() && open(bill, eob);
    }

    // The window opened as after a new bill, with the EOB chosen, on "Confirm".
    bool open(int b, int e)
    {
        window.reset();
        drain();
        window = std::make_unique<TfrmMatchBillToEOB>();
        window->initialize();
        window->show();
        QApplication::processEvents();
        window->setPickMode(TfrmMatchBillToEOB::kBill);
        if (!window->preselect(b) || !window->list(2)->setCurrentItemData(e))
            return false;
        // Moving onto the row with the keys chooses it, as a click does.
        QKeyEvent released(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(window->list(2), &released);
        window->nextButton()->click();
        window->nextButton()->click();
        QApplication::processEvents();
        return window->page() == TfrmMatchBillToEOB::pgConfirm && window->step2Identifier() == e &&
            window->matchButton()->isEnabled();
    }

    // MATCH! pressed: stored, closed, and what it announced handled.
    bool press()
    {
        window->matchButton()->click();
        QApplication::processEvents();
        return window->saved() && !window->isVisible();
    }

    // Every pair stored since the start and the stamps of both pairs taken away.
    bool takeBack() const
    {
        TDataController* dc = TDataController::instance();
        const QString bills = dc->QInt(bill) + QStringLiteral(", ") + dc->QInt(otherBill);
        const QString eobs = dc->QInt(eob) + QStringLiteral(", ") + dc->QInt(otherEOB);
        // actionQuery answers true when the statement failed.
        return !dc->actionQuery(QStringLiteral("DELETE FROM MedicalBillToEOB WHERE Identifier > ") +
                                dc->QInt(highestPair)) &&
            !dc->actionQuery(QStringLiteral("UPDATE MedicalBill SET DateMatched = NULL WHERE Identifier IN ( ") +
                             bills + QStringLiteral(" )")) &&
            !dc->actionQuery(
                QStringLiteral("UPDATE ExplanationOfBenefits SET DateMatched = NULL WHERE Identifier IN ( ") + eobs +
                QStringLiteral(" )"));
    }

    // After a press: the pair must be there; then everything taken back and the next
    // window brought to "Confirm".
    bool tidy()
    {
        TDataController* dc = TDataController::instance();
        const bool stored =
            TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM MedicalBillToEOB WHERE MedicalBillID = ") +
                                   dc->QInt(bill) + QStringLiteral(" AND ExplanationOfBenefitsID = ") +
                                   dc->QInt(eob)) == 1;
        return stored && takeBack() && open(bill, eob);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});  // month/day/year dates

    const BenchBooks files;
    const QString book = files.book(1);
    // A copy of the book, which the match writes to.
    const QString file = copyBook(book, home.filePath(QStringLiteral("household-book.db")));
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
    const auto raw = std::make_shared<RawSqliteReplay>(file);
    // The user waits for the window on the wall clock.
    for (const Listing* listing : {&unmatched, &everything}) {
        const std::string opening = std::string("Matching window open, ") +
            (listing->showMatched ? "all listed (" : "unmatched listed (") + rows(*listing) + "), 10-year book";
        registerRatio(
            opening +
                " / its floor (built and shown with nothing listed, its SELECTs read through sqlite3 and their "
                "texts put into its list, closed)",
            [listing] { return openWindow(*listing); }, [listing, raw] { return openFloor(*listing, *raw); }, 15, 1.5,
            RatioClock::Wall);
        registerRatio(
            opening + " / its SELECTs alone", [listing] { return openWindow(*listing); },
            [listing] { return selectsAlone(*listing); }, 15, kNoTarget, RatioClock::Wall);
        registerRawRatio(
            opening, *TDataController::instance(), file, [listing] { return openWindow(*listing); }, 15, kNoTarget);
    }
    registerRatio(
        "Matching window's floor under an opening, unmatched listed, 10-year book / the empty window and the "
        "unmatched SELECTs read through the program (no list filled)",
        [&unmatched, raw] { return openFloor(unmatched, *raw); },
        [&unmatched] { return openEmptyWindowAndSelect(unmatched); }, 15, kNoTarget, RatioClock::Wall);

    // The match itself.
    auto match = std::make_shared<MatchRun>();
    if (!match->prepare(*raw)) {
        std::fprintf(stderr, "the book has no two unmatched bills with an unmatched EOB of their provider\n");
        return 1;
    }
    registerRatio(
        "Match stored (MATCH! pressed: the pair stored, both records stamped, the window closed and the change "
        "announced), 10-year book / raw sqlite3 read and write of what it stores (" +
            std::to_string(match->statements.size()) + " statements in one transaction)",
        [match] { return match->press(); }, [match, raw] { return raw->run(match->statements) == match->rowsRead; }, 15,
        kNoTarget, RatioClock::Wall, [match] { return match->tidy(); });

    const int exitCode = runRatios(argc, argv);
    // The registered works keep the run until the program's end, after the application
    // object: its window goes now, while there is one.
    match->window.reset();
    drain();
    closeProgramBook();
    return exitCode;
}
