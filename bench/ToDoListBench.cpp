// The to-do list on the ten-year household book and on the book ten times over, against
// the same on an empty database: the controller made as the main window makes it at
// start-up, its window shown, every check run and the list filled, then the window closed.
// Both forms of the benefit-definition check are measured (the full form, from today on,
// and the quick one, from the earliest start of a current benefit period on); "today" is
// the book's last day. Prints the median ratio of each with its spread.
//
// QUILLORY_BENCH_BOOKS=<folder> keeps the written books there and takes them again on the
// next run; without it they are written into a temporary folder and removed afterwards.
// QUILLORY_BENCH_SCALES picks the scales (default 1 and 10).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/DataController.h"
#include "platform/Clock.h"
#include "platform/SystemLocale.h"
#include "shell/SettingsGateway.h"
#include "shell/ToDoList.h"
#include "support/BenchDatabase.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "ui/controls/LiteListBox.h"

using namespace quillory::bench;

namespace {

// The main window's side, as far as a load asks for it: the settings of the controller's
// database, the benefit check's form chosen by the benchmark.
class BenchToDoHost final : public IToDoHost {
public:
    BenchToDoHost(TDataController* dc, bool quick) : m_settings(dc), m_quick(quick) {}
    QString getPermanentValue(const QString& key) const override
    {
        if (key == QLatin1String("QuickCheckDefinedBenefits"))
            return m_quick ? QStringLiteral("YES") : QStringLiteral("NO");
        return m_settings.getPermanentValue(key);
    }
    void helpContext(int) override {}
    void showPreferences() override {}
    void addFamilyMember(bool) override {}
    void showFamilyMembers() override {}
    void addInsurancePolicy() override {}
    void matchBillToEOB() override {}
    void manageOpenLetters() override {}

private:
    TSettingsGateway m_settings;
    bool m_quick;
};

void drain()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One load as at start-up: the controller with its window, then the window closed.
// False when a check failed. `items` receives the count listed.
bool loadOnce(IToDoHost& host, TDataController* dc, int* items = nullptr)
{
    QPointer<TToDoController> controller = new TToDoController(&host, dc);
    const bool ok = controller && !controller->loadFailed();
    if (items)
        *items = controller && controller->view() ? controller->view()->list()->count() : 0;
    delete controller.data();
    drain();
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});  // month/day/year dates
    // The household last worked on its book on the book's last day.
    TClock::setFixed(QDateTime(QDate(2026, 6, 30), QTime(9, 0)));

    // The empty database: the program's tables with their delivered rows only.
    QTemporaryDir folder;
    DatabaseTarget empty;
    empty.sqliteFile = folder.filePath(QStringLiteral("empty.db"));
    QString why;
    if (!folder.isValid() || !createProgramTables(empty, &why)) {
        std::fprintf(stderr, "the empty database cannot be made: %s\n", qPrintable(why));
        return 1;
    }
    TDataController emptyDC;
    if (!openSqlite(emptyDC, empty.sqliteFile))
        return 1;

    const BenchBooks files;
    struct Book {
        int scale;
        QString file;
    };
    QList<Book> books;
    for (int scale : BenchBooks::scales()) {
        const QString file = files.book(scale);
        if (file.isEmpty()) {
            std::fprintf(stderr, "the book of scale %d cannot be written\n", scale);
            return 1;
        }
        books.append({scale, file});
    }

    // The hosts live as long as the ratios.
    std::vector<std::unique_ptr<BenchToDoHost>> hosts;
    TDataController* bookDC = TDataController::instance();
    for (const Book& book : books) {
        for (const bool quick : {false, true}) {
            hosts.push_back(std::make_unique<BenchToDoHost>(bookDC, quick));
            BenchToDoHost* onBook = hosts.back().get();
            hosts.push_back(std::make_unique<BenchToDoHost>(&emptyDC, quick));
            BenchToDoHost* onEmpty = hosts.back().get();
            const QString file = book.file;
            int listed = 0;
            int listedEmpty = 0;
            if (!useProgramBook(file) || !loadOnce(*onBook, bookDC, &listed) ||
                !loadOnce(*onEmpty, &emptyDC, &listedEmpty)) {
                std::fprintf(stderr, "the to-do list cannot be loaded\n");
                return 1;
            }
            registerRatio(
                std::string("To-do load, ") + (quick ? "quick" : "full") + " benefit check (" + std::to_string(listed) +
                    " items), " + BenchBooks::label(book.scale) + " / empty database (" + std::to_string(listedEmpty) +
                    " items)",
                [onBook, bookDC, file] { return useProgramBook(file) && loadOnce(*onBook, bookDC); },
                [onEmpty, &emptyDC] { return loadOnce(*onEmpty, &emptyDC); }, 15, 1.5);
        }
    }
    const int exitCode = runRatios(argc, argv);
    drain();
    closeProgramBook();
    emptyDC.close();
    return exitCode;
}
