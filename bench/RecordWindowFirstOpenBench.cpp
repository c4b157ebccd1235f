// The first opening of the record windows that read large code lists (Medical Bills,
// Payments, Explanations of Benefits, Correspondence) on the ten-year household book and
// on its tenfold variant, as a person meets it in a newly started program: every cache
// the program keeps across windows is empty (the record windows' code lists, the table
// copies of the data-entry side, and with the code lists the widths measured of them),
// and the "Please Wait" window is the program's own, installed as the program installs
// it. An opening is what the View menu command does (the window made, its typeface set,
// its menu item given, the window built and shown) up to the window shown and the event
// loop idle; closing it again is not timed. It is timed on the wall clock against every
// SELECT that opening runs (its list, the counts and rows of every code list, whatever
// else it reads), caught from the data controller's statement trace during an opening
// and read straight through the sqlite3 C API on the same file. Prints the median ratio
// of each with its spread, and the opening's own time in milliseconds. As the floor under
// a first opening, the same windows are opened on a database whose tables hold only their
// delivered rows, and that time is printed too.
//
// With --x-display the same openings run on the X display of DISPLAY (a real window
// system: started with scripts/x-session.sh, Xvfb with the openbox window manager), so
// that what the painting costs on a display stays visible; each window is opened
// QUILLORY_BENCH_X_RUNS times (default 3), interleaved with the raw read, and its times
// and ratios are printed without a target. Without DISPLAY each such line says
// "skipped: no X display".
//
// QUILLORY_BENCH_BOOKS=<folder> keeps the written books there and takes them again on
// the next run; QUILLORY_BENCH_SCALES=1,10 (the default) names the books' scales.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/DataController.h"
#include "data/LookupSchema.h"
#include "data/RecordLockManager.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "foundation/MessageDlg.h"
#include "shell/SettingsGateway.h"
#include "shell/TableWindows.h"
#include "support/BenchDatabase.h"
#include "support/BenchHome.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "support/RawSqlite.h"
#include "ui/controls/GridListBox.h"
#include "ui/framework/PleaseWaitForm.h"

using namespace quillory::bench;

namespace {

// The windows, by their names in the main window's table-window list.
constexpr const char* kWindows[] = {"MEDICALBILL", "PAYMENT", "EXPLANATIONOFBENEFITS", "CORRESPONDENCE"};

// A window must be shown within this time on a display (the window manager maps it).
constexpr qint64 kShowTimeoutMs = 10000;

// One book, open on a data controller of its own, with the lock manager its windows use.
struct Book {
    int scale = 1;  // 0: the empty database
    QString file;
    std::unique_ptr<TDataController> dc;
    std::unique_ptr<TRecordLockManager> locks;
    QString typeface;  // DisplayNormalTypeface.Name, as the main window gives it
};

// One window on one book, opened again and again as for the first time.
struct Opening {
    Book* book = nullptr;
    QString name;  // the table-window name
    std::string title;  // "Medical Bills"
    QAction item;  // the View menu item the window checks while it is open
    // What the opening under way holds; emptied by closeCold.
    std::unique_ptr<TLookupSchemaCollection> lookups;
    TDataEntryController* controller = nullptr;
    int rows = -1;  // the list's rows, as the first opening found them
};

// Lets the event loop run until the window is shown on its display (at once offscreen)
// and nothing is left to do: its painting done and flushed.
bool settle(QWidget* window)
{
    QApplication::processEvents();
    QElapsedTimer waited;
    waited.start();
    while (!window->windowHandle() || !window->windowHandle()->isExposed()) {
        if (waited.elapsed() > kShowTimeoutMs)
            return false;
        QThread::usleep(200);
        QApplication::processEvents();
    }
    QApplication::processEvents();
    return true;
}

// The first opening in a fresh program: the caches empty (closeCold left them so), the
// code lists read anew into a cache of their own, and the window opened as the View menu
// command opens it. False when the window did not show its list.
bool openCold(Opening& o)
{
    const int messages = benchMessages().shown;
    Book& book = *o.book;
    o.lookups = std::make_unique<TLookupSchemaCollection>(book.dc.get());
    TDataEntryController::setServices({o.lookups.get(), book.locks.get()});
    TCustomControllerManager::instance().useDataController(book.dc.get());
    const TTableWindowRow* row = TTableWindows::find(o.name);
    o.controller = createControllerByName(tableOfWindowName(o.name), book.dc.get());
    if (row && row->typeface)
        o.controller->setTypeface(book.typeface);
    o.controller->setWindowMenuItem(&o.item);
    TfrmDataEntryView* view = o.controller->view();
    if (!view || !settle(view->window()))
        return false;
    const int rows = view->list()->itemCount();
    if (o.rows < 0)
        o.rows = rows;
    return (rows > 0 || book.scale == 0) && rows == o.rows && benchMessages().shown == messages;
}

// Closes the window and empties every cache the opening filled (untimed).
bool closeCold(Opening& o)
{
    delete o.controller;
    o.controller = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    TDataEntryController::setServices({});
    o.lookups.reset();
    TCustomControllerManager::instance().useDataController(nullptr);
    return true;
}

std::string windowTitle(const QString& name)
{
    const TRecordWindowDefinition* definition = findRecordWindow(tableOfWindowName(name));
    return definition ? definition->title : name.toStdString();
}

std::string lineName(const Opening& o, bool onDisplay)
{
    const std::string book = o.book->scale == 0 ? std::string("empty database (the floor under a first opening)")
                                                : BenchBooks::label(o.book->scale);
    return o.title + " window first opening" + (onDisplay ? " on an X display (Xvfb, openbox)" : std::string()) +
        " with a cold lookup cache and the please-wait form, " + book;
}

// "name: median X ms (min A - max B), printed" of the times.
void printTimes(const std::string& name, const std::vector<double>& times)
{
    std::printf("%s\n",
                formatTime(name, median(times), *std::min_element(times.begin(), times.end()),
                           *std::max_element(times.begin(), times.end()))
                    .c_str());
    std::fflush(stdout);
}

// The floor: each window opened on the empty database, once untimed, then `runs` times.
int runFloor(std::vector<std::unique_ptr<Opening>>& openings, bool onDisplay, int runs)
{
    int exitCode = 0;
    for (const auto& o : openings) {
        if (o->book->scale != 0)
            continue;
        const std::string name = lineName(*o, onDisplay);
        std::vector<double> opened;
        for (int run = 0; run <= runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            const bool ok = openCold(*o);
            const double openMs = static_cast<double>(clock.nsecsElapsed()) / 1.0e6;
            closeCold(*o);
            if (!ok) {
                std::printf("%s: no figure (the opening failed)\n", name.c_str());
                exitCode = 1;
                break;
            }
            if (run > 0)
                opened.push_back(openMs);
        }
        if (opened.size() == static_cast<size_t>(runs))
            printTimes(name + ", wall clock, " + std::to_string(runs) + " runs", opened);
    }
    return exitCode;
}

// The openings on a real display: a few of each, interleaved with the raw read, printed.
int runOnDisplay(std::vector<std::unique_ptr<Opening>>& openings, bool hasDisplay)
{
    if (!hasDisplay) {
        for (const auto& o : openings)
            std::printf("%s: skipped: no X display\n", lineName(*o, true).c_str());
        return 0;
    }
    int runs = 3;
    if (const char* asked = std::getenv("QUILLORY_BENCH_X_RUNS"))
        runs = std::clamp(std::atoi(asked), 1, 50);
    int exitCode = 0;
    for (const auto& o : openings) {
        if (o->book->scale == 0)
            continue;
        const std::string name = lineName(*o, true);
        std::vector<double> opened;
        std::vector<double> ratios;
        QStringList selects;
        long rows = -1;
        std::unique_ptr<RawSqlite> raw;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            bool ok = false;
            clock.start();
            // The SELECTs are caught from the first timed opening; catching costs nothing
            // worth counting.
            if (run == 0)
                selects = catchSelects(
                    *o->book->dc, [&o] { return openCold(*o); }, &ok);
            else
                ok = openCold(*o);
            const double openMs = static_cast<double>(clock.nsecsElapsed()) / 1.0e6;
            closeCold(*o);
            if (run == 0 && ok) {
                raw = std::make_unique<RawSqlite>(o->book->file);
                rows = raw->read(selects);
            }
            if (!ok || !raw || rows < 0) {
                std::printf("%s: no figure (the opening failed)\n", name.c_str());
                exitCode = 1;
                break;
            }
            clock.restart();
            const bool read = raw->read(selects) == rows;
            const double rawMs = static_cast<double>(clock.nsecsElapsed()) / 1.0e6;
            if (!read || rawMs <= 0) {
                std::printf("%s: no figure (the raw read failed)\n", name.c_str());
                exitCode = 1;
                break;
            }
            opened.push_back(openMs);
            ratios.push_back(openMs / rawMs);
        }
        if (opened.size() != static_cast<size_t>(runs))
            continue;
        printTimes(name + ", wall clock, " + std::to_string(runs) + " runs", opened);
        std::printf(
            "%s / raw sqlite3 read of its SELECTs (%lld statements, %ld rows), wall clock, %d runs: median %.2f "
            "(min %.2f - max %.2f), printed\n",
            name.c_str(), static_cast<long long>(selects.size()), rows, runs, median(ratios),
            *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
        std::fflush(stdout);
    }
    return runFloor(openings, true, runs) != 0 ? 1 : exitCode;
}

}  // namespace

int main(int argc, char** argv)
{
    bool onDisplay = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--x-display") == 0)
            onDisplay = true;
    const bool hasDisplay = onDisplay && !qEnvironmentVariableIsEmpty("DISPLAY");
    // On the display the window system's own platform; else offscreen (BenchHome's).
    if (hasDisplay)
        qputenv("QT_QPA_PLATFORM", "xcb");
    const BenchHome home;
    if (!home.isValid())
        return 1;
    QApplication app(argc, argv);
    setUpProgramWindows();
    TfrmPleaseWait::install();  // the program's "Please Wait" window, as the program installs it

    const BenchBooks files;
    if (!files.isValid())
        return 1;
    const EmptyDatabase empty;  // the floor's database
    if (!empty.isValid())
        return 1;
    std::vector<int> scales = BenchBooks::scales();
    scales.push_back(0);
    std::vector<std::unique_ptr<Book>> books;
    std::vector<std::unique_ptr<Opening>> openings;
    for (const int scale : scales) {
        auto book = std::make_unique<Book>();
        book->scale = scale;
        book->file = scale == 0 ? empty.file() : files.book(scale);
        book->dc = std::make_unique<TDataController>();
        if (book->file.isEmpty() || !openBook(*book->dc, book->file)) {
            std::fprintf(stderr, "the book of scale %d cannot be used\n", scale);
            return 1;
        }
        book->locks = std::make_unique<TRecordLockManager>(book->dc.get());
        book->locks->login(QStringLiteral("bench"), QStringLiteral("bench-pc"));
        book->typeface =
            TSettingsGateway(book->dc.get()).getPermanentValue(QStringLiteral("DisplayNormalTypeface.Name"));
        for (const char* window : kWindows) {
            auto o = std::make_unique<Opening>();
            o->book = book.get();
            o->name = QString::fromLatin1(window);
            o->title = windowTitle(o->name);
            openings.push_back(std::move(o));
        }
        books.push_back(std::move(book));
    }
    // Nothing cached before the first opening.
    TCustomControllerManager::instance().useDataController(nullptr);

    int exitCode = 0;
    if (onDisplay) {
        exitCode = runOnDisplay(openings, hasDisplay);
    } else {
        for (const auto& o : openings) {
            Opening* opening = o.get();
            if (opening->book->scale == 0)
                continue;
            if (!registerRawRatio(
                    lineName(*opening, false), *opening->book->dc, opening->book->file,
                    [opening] { return openCold(*opening); }, 15, 3.0, RatioClock::Wall,
                    [opening] { return closeCold(*opening); }))
                return 1;
        }
        exitCode = runRatios(argc, argv);
        // The opening's own time, taken from its ratio's measured side.
        for (const auto& o : openings) {
            const std::string name = lineName(*o, false);
            if (const RatioResult* result = ratioResultStartingWith(name + " / "))
                std::printf("%s\n",
                            formatTime(name + ", wall clock", result->measuredMedianMs, result->measuredMinMs,
                                       result->measuredMaxMs)
                                .c_str());
        }
        std::fflush(stdout);
        if (runFloor(openings, false, 10) != 0)
            exitCode = 1;
    }
    for (const auto& book : books) {
        book->locks->logout();
        book->dc->close();
    }
    TCustomControllerManager::instance().useDataController(nullptr);
    TfrmMessageDlg::setPresenter(nullptr);
    return exitCode;
}
