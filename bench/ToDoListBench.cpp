// The to-do list on the ten-year household book and on the book ten times over, against
// the same on an empty database, measured two ways:
//  - the main window's start-up in this process up to the filled to-do list: the window
//    made, its start-up run (environment check, automatic login to the database, settings),
//    then shown, which loads the to-do list; then the program closed again;
//  - the to-do controller alone, made as the main window makes it: its window shown, every
//    check run and the list filled, then the window closed. Both forms of the
//    benefit-definition check are measured (the full form, from today on, and the quick
//    one, from the earliest start of a current benefit period on).
// "Today" is the book's last day. The user waits for the list: the wall clock times it.
// Each controller load on a book is also timed against its SELECTs read through the
// sqlite3 C API. Prints the median ratio of each with its spread.
// Settings files go to a temporary folder; no message box waits for an answer.
//
// QUILLORY_BENCH_BOOKS=<folder> keeps the written books there and takes them again on the
// next run; without it they are written into a temporary folder and removed afterwards.
// QUILLORY_BENCH_SCALES picks the scales (default 1 and 10).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/DataController.h"
#include "foundation/MessageDlg.h"
#include "platform/Clock.h"
#include "platform/SecretStore.h"
#include "platform/SystemLocale.h"
#include "shell/EnvironmentChecker.h"
#include "shell/Main.h"
#include "shell/SettingsGateway.h"
#include "shell/ToDoList.h"
#include "support/BenchDatabase.h"
#include "support/BenchHome.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "support/RawSqlite.h"
#include "ui/controls/LiteListBox.h"
#include "ui/login/LoginStore.h"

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

// The start-up needs no real desktop.
class BenchProbe final : public IEnvironmentProbe {
public:
    int screenWidth() const override { return 1280; }
    bool hasDatabaseDriver() const override { return true; }
    bool hasDocumentOpener() const override { return true; }
    int qtMajorVersion() const override { return 6; }
};

class BenchSecrets final : public ISecretStore {
public:
    bool isAvailable() override { return true; }
    bool writeSecret(const QString& key, const QString& secret) override
    {
        m_secrets.insert(key, secret);
        return true;
    }
    std::optional<QString> readSecret(const QString& key) override
    {
        if (!m_secrets.contains(key))
            return std::nullopt;
        return m_secrets.value(key);
    }
    bool deleteSecret(const QString& key) override
    {
        m_secrets.remove(key);
        return true;
    }

private:
    QHash<QString, QString> m_secrets;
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

// One start of the program on the SQLite file, as the automatic login reaches it, up to
// the filled to-do list; then the program closes. False when the start did not get that
// far or a message box showed.
bool startOnce(const QString& file, BenchSecrets& secrets)
{
    const int messagesBefore = benchMessages().shown;
    TAutoLoginValues values;
    values.datasource = file;
    values.provider = QStringLiteral("OLE: SQLite Embedded Database");
    if (!TLoginStore::saveAutoLogin(TfrmMain::kRegistryKey, values, secrets))
        return false;
    bool listed = false;
    {
        TfrmMain window;
        window.setSecretStore(&secrets);
        if (!window.FormCreate())
            return false;
        window.show();  // the first showing loads the to-do list
        listed = window.toDoController() && window.toDoController()->view() && !window.toDoController()->loadFailed();
        window.close();
    }
    drain();
    return listed && benchMessages().shown == messagesBefore;
}

// The settings of a later start: no welcome page, no welcome center.
BookSettings laterStart()
{
    return {{QStringLiteral("LastBoot.Count"), QStringLiteral("4")},
            {QStringLiteral("LastBoot.ProgramVersion"), QString::asprintf("%4.2f", TfrmMain::programVersion())},
            {QStringLiteral("ShowHelloDialog"), QStringLiteral("NO")}};
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    if (!home.isValid())
        return 1;
    QApplication app(argc, argv);
    TfrmMessageDlg::setPresenter(&benchMessages());
    TEnvironmentChecker::instance().setProbe(std::make_unique<BenchProbe>());
    TSystemLocale::setOverride(TSystemLocale{});  // month/day/year dates
    // The household last worked on its book on the book's last day.
    TClock::setFixed(QDateTime(QDate(2026, 6, 30), QTime(9, 0)));

    const EmptyDatabase empty;
    if (!empty.isValid())
        return 1;
    TDataController emptyDC;
    if (!openSqlite(emptyDC, empty.file()))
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

    // The start-ups: the program's controller is the main window's own, opened by its
    // automatic login; the settings of a later start are written first.
    BenchSecrets secrets;
    {
        TDataController settingsDC;
        if (!openBook(settingsDC, empty.file(), laterStart()))
            return 1;
        settingsDC.close();
    }
    for (const Book& book : books) {
        TDataController settingsDC;
        if (!openBook(settingsDC, book.file, laterStart()))
            return 1;
        settingsDC.close();
    }
    closeProgramBook();
    for (const Book& book : books) {
        const QString file = book.file;
        const QString emptyFile = empty.file();
        registerRatio(
            "Start-up to the filled to-do list, " + BenchBooks::label(book.scale) + " / empty database",
            [file, &secrets] { return startOnce(file, secrets); },
            [emptyFile, &secrets] { return startOnce(emptyFile, secrets); }, 15, 1.5, RatioClock::Wall);
    }

    // The controllers alone, each book on a controller of its own (the program's is the
    // main window's); the hosts and controllers live as long as the ratios.
    std::vector<std::unique_ptr<BenchToDoHost>> hosts;
    std::vector<std::unique_ptr<TDataController>> bookDCs;
    for (const Book& book : books) {
        bookDCs.push_back(std::make_unique<TDataController>());
        TDataController* bookDC = bookDCs.back().get();
        if (!openBook(*bookDC, book.file))
            return 1;
        for (const bool quick : {false, true}) {
            hosts.push_back(std::make_unique<BenchToDoHost>(bookDC, quick));
            BenchToDoHost* onBook = hosts.back().get();
            hosts.push_back(std::make_unique<BenchToDoHost>(&emptyDC, quick));
            BenchToDoHost* onEmpty = hosts.back().get();
            int listed = 0;
            int listedEmpty = 0;
            if (!loadOnce(*onBook, bookDC, &listed) || !loadOnce(*onEmpty, &emptyDC, &listedEmpty)) {
                std::fprintf(stderr, "the to-do list cannot be loaded\n");
                return 1;
            }
            const std::string name = std::string("To-do load, ") + (quick ? "quick" : "full") + " benefit check (" +
                std::to_string(listed) + " items), " + BenchBooks::label(book.scale);
            // The quick check on the tenfold book is printed only: the statements its rules
            // require take most of what 1.5 times the empty database leaves.
            const double target = quick && book.scale >= 10 ? kNoTarget : 1.5;
            registerRatio(
                name + " / empty database (" + std::to_string(listedEmpty) + " items)",
                [onBook, bookDC] { return loadOnce(*onBook, bookDC); },
                [onEmpty, &emptyDC] { return loadOnce(*onEmpty, &emptyDC); }, 15, target, RatioClock::Wall);
            if (!registerRawRatio(
                    name, *bookDC, book.file, [onBook, bookDC] { return loadOnce(*onBook, bookDC); }, 15, kNoTarget))
                return 1;
        }
    }
    const int exitCode = runRatios(argc, argv);
    drain();
    for (const auto& dc : bookDCs)
        dc->close();
    closeProgramBook();
    emptyDC.close();
    return exitCode;
}
