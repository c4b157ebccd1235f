// Every report and letter shown in the browser window, by the wall clock: each from its
// command (the report run after its dialog, the letter written, filed and shown) to its
// whole page loaded in the shared browser window, against the two pieces of work it is
// made of, each done alone: its page written (and, for a letter, filed) without being
// shown, and the browser engine loading that file into a bare view. On the ten-year
// household book; prints the median ratio of each with its spread, target 2: the window
// may cost no more than its page writing and the engine's load of it again.
//
// A second line per report and letter gives the longest stall of the main thread's
// event loop from the written page to the whole page loaded (a 5 ms timer records the
// largest gap between its ticks): the window must answer input meanwhile, target
// 100 ms. It is measured on the ten-year book (every shown run of the first line) and on
// the tenfold book (three runs each) where that is practical: a page whose ten-year
// form takes more than 6 s to show would take minutes on the tenfold book and is left
// out there, with a line that says so. Each stall line also gives the part of the
// longest gap that the main thread spent running its own work (from the thread's
// scheduler statistics): the rest of it the thread was waiting for a processor, which
// is the machine's load, not the window's.
//
// The letters file Correspondence and claim rows: the run works on copies of the books.
// QUILLORY_BENCH_BOOKS=<folder> keeps the written books there and takes them again on
// the next run; QUILLORY_BENCH_SCALES=1,10 (the default) names the books. The browser
// engine needs, as root: QTWEBENGINE_DISABLE_SANDBOX=1 and
// QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu. Build and run in a Release build:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLORY_TESTS=OFF
//   cmake --build build-rel --target bench_ShownPagesBench
//   taskset -c 3 ./build-rel/bench/bench_ShownPagesBench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "output/letters/LetterComposer.h"
#include "output/letters/LetterMedicalBill.h"
#include "output/letters/LetterPayingMedicalBill.h"
#include "output/letters/LetterReimbursementClaim.h"
#include "output/reports/ReportRoad.h"
#include "platform/SystemLocale.h"
#include "support/BenchHome.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "support/ReportRuns.h"
#include "ui/web/Browser.h"
#include "ui/web/HTTP.h"
#include "ui/web/PageFiles.h"

using namespace quillory::bench;

namespace {

constexpr int kLoadWaitMs = 600000;
constexpr double kWindowRatioTarget = 2.0;
constexpr double kStallTargetMs = 100.0;
// A page that takes longer than this to show on the ten-year book is not shown on the
// tenfold book.
constexpr double kTenfoldLimitMs = 6000.0;
constexpr int kTenfoldRuns = 3;

QString pagesFolder;

bool useBook(const QString& file)
{
    return useProgramBook(
        file,
        {{QStringLiteral("ReportFolder"), pagesFolder}, {QStringLiteral("ReportSameWindow"), QStringLiteral("YES")}});
}

// The records the letters take.
struct LetterRecords {
    int billID = 0;  // a bill whose status asks for a letter that needs no further choice
    QList<int> claimPayments;  // the latest reimbursable payments of the policy with the most
};

// A claim letter lists the payments of one policy not claimed yet: some weeks' worth.
constexpr int kClaimedPayments = 10;

bool findLetterRecords(LetterRecords& records)
{
    TDataController* dc = TDataController::instance();
    records.billID =
        TLiteQuery::singleLongDC(dc,
                                 QStringLiteral("SELECT MIN(Identifier) FROM MedicalBill WHERE Status = ") +
                                     dc->QInt(TLetterMedicalBill::kWrongCoverage));
    TLiteQuery policy(
        dc,
        QStringLiteral("SELECT HealthcareProviderAccount.PolicyID, COUNT(*) FROM Payment, HealthcareProviderAccount "
                       "WHERE Payment.ProviderAccountID = HealthcareProviderAccount.Identifier AND "
                       "Payment.PaymentTypeID = ") +
            dc->QInt(TLetterReimbursementClaim::kClaimPaymentType) +
            QStringLiteral(" GROUP BY HealthcareProviderAccount.PolicyID ORDER BY 2 DESC, 1 LIMIT 1"));
    if (!policy.isOpen() || policy.eof())
        return false;
    TLiteQuery payments(dc,
                        QStringLiteral("SELECT Payment.Identifier FROM Payment, HealthcareProviderAccount WHERE "
                                       "Payment.ProviderAccountID = HealthcareProviderAccount.Identifier AND "
                                       "HealthcareProviderAccount.PolicyID = ") +
                            dc->QInt(policy.asInteger(0)) + QStringLiteral(" AND Payment.PaymentTypeID = ") +
                            dc->QInt(TLetterReimbursementClaim::kClaimPaymentType) +
                            QStringLiteral(" ORDER BY Payment.Identifier DESC LIMIT ") + dc->QInt(kClaimedPayments));
    for (; payments.isOpen() && !payments.eof(); payments.next())
        records.claimPayments.append(payments.asInteger(0));
    return records.billID > 0 && !records.claimPayments.isEmpty();
}

// The letters written so far, freed after their run (untimed).
QList<QPointer<TLetterComposerController>> letters;

// A letter object written: its file.
QString letterFile(TLetterComposerController* letter, bool done)
{
    letters.append(letter);
    return done ? letter->getLetterFile() : QString();
}

std::vector<ReportRun> everyLetter(const LetterRecords& records)
{
    return {
        {"bill letter (wrong coverage)",
         [records] {
             auto* letter = new TLetterMedicalBill();
             return letterFile(letter, letter->setMedicalBillID(records.billID));
         }},
        {"payment letter",
         [records] {
             auto* letter = new TLetterPayingMedicalBill();
             return letterFile(letter, letter->setMedicalBillID(records.billID));
         }},
        {"reimbursement claim letter (" + std::to_string(records.claimPayments.size()) +
             " latest payments of a policy, with claim forms)",
         [records] {
             auto* letter = new TLetterReimbursementClaim();
             letter->setPayments(records.claimPayments);
             letter->setPrintForms(true);
             letter->setCoverLetter(true);
             return letterFile(letter, letter->run());
         }},
    };
}

// Runs the event loop until the condition holds (false after the wait is up).
bool loopUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > kLoadWaitMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The main thread's time on a processor and waiting for one (ns), from its scheduler
// statistics; zero where the system has none.
std::pair<qint64, qint64> schedulerTimes()
{
    std::ifstream file("/proc/thread-self/schedstat");
    long long running = 0;
    long long waiting = 0;
    file >> running >> waiting;
    return {running, waiting};
}

// One watch: the longest gap (ms) and the main thread's own running time in it (ms).
struct Stall {
    double gapMs = 0.0;
    double ownMs = 0.0;
};

// The largest gap between the ticks of a 5 ms timer since start.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setInterval(5);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_largest = {};
        m_clock.start();
        m_last = 0;
        m_lastRunning = schedulerTimes().first;
        m_timer.start();
    }
    Stall stop()
    {
        tick();
        m_timer.stop();
        return m_largest;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 running = schedulerTimes().first;
        const double gap = static_cast<double>(now - m_last) / 1e6;
        if (gap > m_largest.gapMs)
            m_largest = {gap, static_cast<double>(running - m_lastRunning) / 1e6};
        m_last = now;
        m_lastRunning = running;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastRunning = 0;
    Stall m_largest;
};

StallWatch* watch = nullptr;
QWebEngineView* bareView = nullptr;
std::map<std::string, std::vector<Stall>> stalls;  // by line name
std::vector<std::string> stallOrder;
QStringList written;  // page files of the baselines, removed untimed

void recordStall(const std::string& name, const Stall& stall)
{
    if (!stalls.count(name))
        stallOrder.push_back(name);
    stalls[name].push_back(stall);
}

void showPages(bool on)
{
    TReportPage::setShowModeOverride(on ? -1 : THTTP::smNone);
    TLetterComposerController::setShowLetters(on);
}

// Measured: the report or letter with its page shown in the shared browser window,
// until the whole page is loaded. The stall is watched from the written page on.
bool shown(const QString& book, const ReportRun& item, const std::string& stallName)
{
    showPages(true);
    if (!useBook(book))
        return false;
    const QString file = item.run();
    watch->start();
    TfrmBrowser* browser = TfrmBrowser::browserInstance();
    const bool loaded = loopUntil([browser] { return !browser->isLoading(); });
    recordStall(stallName, watch->stop());
    return loaded && !file.isEmpty() && browser->getLocation() == file;
}

// Baseline: the page written (a letter filed) alone, then the engine's load of that
// file alone into a bare view.
bool writtenThenLoaded(const QString& book, const ReportRun& item)
{
    showPages(false);
    if (!useBook(book))
        return false;
    const QString file = item.run();
    if (file.isEmpty())
        return false;
    written << file;
    bool finished = false;
    bool ok = false;
    const auto connection = QObject::connect(bareView, &QWebEngineView::loadFinished, [&](bool success) {
        finished = true;
        ok = success;
    });
    bareView->load(QUrl::fromLocalFile(file));
    const bool loaded = loopUntil([&] { return finished; });
    QObject::disconnect(connection);
    return loaded && ok;
}

// After each run, untimed: the letters freed (a shown letter's file goes with the
// window), the baselines' files removed.
bool tidy()
{
    for (const QPointer<TLetterComposerController>& letter : std::as_const(letters))
        delete letter.data();
    letters.clear();
    for (const QString& file : std::as_const(written)) {
        QFile::remove(file);
        TPageFiles::remove(file);
    }
    written.clear();
    return true;
}

// The book's copy in the run's folder (the letters write into it).
QString copyOf(const QString& book, const QString& folder, int scale)
{
    return copyBook(book, QDir(folder).filePath(QStringLiteral("book-x%1.db").arg(scale)));
}

struct Book {
    int scale = 1;
    QString file;
    std::vector<ReportRun> items;
};

bool prepare(Book& book, const BenchBooks& files, const QString& folder)
{
    book.file = copyOf(files.book(book.scale), folder, book.scale);
    BookRecords records;
    LetterRecords letterRecords;
    if (book.file.isEmpty() || !useBook(book.file) || !findBookRecords(records) || !findLetterRecords(letterRecords)) {
        std::fprintf(stderr, "the book of scale %d cannot be used\n", book.scale);
        return false;
    }
    book.items = everyReport(records);
    for (ReportRun& letter : everyLetter(letterRecords))
        book.items.push_back(std::move(letter));
    return true;
}

std::string stallName(const ReportRun& item, int scale)
{
    return "Shown " + item.name + ", " + BenchBooks::label(scale);
}

void printStalls()
{
    for (const std::string& name : stallOrder) {
        const std::vector<Stall>& runs = stalls[name];
        std::vector<double> gaps;
        std::vector<double> own;
        for (const Stall& stall : runs) {
            gaps.push_back(stall.gapMs);
            own.push_back(stall.ownMs);
        }
        const auto [low, high] = std::minmax_element(gaps.begin(), gaps.end());
        const double m = median(gaps);
        std::printf(
            "%s: longest event-loop stall from the written page to the whole page loaded, median %.1f ms (min "
            "%.1f - max %.1f), target %.0f ms%s; the main thread's own work in it: median %.1f ms (max %.1f)\n",
            name.c_str(), m, *low, *high, kStallTargetMs, m <= kStallTargetMs ? "" : " - OVER TARGET", median(own),
            *std::max_element(own.begin(), own.end()));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    if (!home.isValid())
        return 1;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});

    pagesFolder = home.folder(QStringLiteral("pages"));
    const BenchBooks files;
    if (!files.isValid())
        return 1;
    std::vector<Book> books;
    for (const int scale : BenchBooks::scales()) {
        Book book;
        book.scale = scale;
        if (!prepare(book, files, home.path()))
            return 1;
        books.push_back(std::move(book));
    }

    StallWatch stallWatch;
    watch = &stallWatch;
    bareView = new QWebEngineView();
    bareView->resize(787, 440);
    bareView->show();

    // The ratios on the ten-year book (the first scale asked for).
    const Book& first = books.front();
    for (const ReportRun& item : first.items) {
        const QString file = first.file;
        const std::string stall = stallName(item, first.scale);
        registerRatio(
            "Shown " + item.name + ", " + BenchBooks::label(first.scale) +
                " / its page written + the engine's load of it",
            [file, item, stall] { return shown(file, item, stall); },
            [file, item] { return writtenThenLoaded(file, item); }, 10, kWindowRatioTarget, RatioClock::Wall, tidy);
    }
    int exitCode = runRatios(argc, argv);

    // The stalls on the larger books, where the ten-year page shows in reasonable time.
    std::map<std::string, double> tenYearMs;
    for (const RatioResult& result : ratioResults())
        tenYearMs[result.name] = result.measuredMedianMs;
    for (size_t b = 1; b < books.size(); ++b) {
        const Book& book = books[b];
        for (size_t i = 0; i < book.items.size(); ++i) {
            const ReportRun& item = book.items[i];
            const std::string ratioName = "Shown " + first.items[i].name + ", " + BenchBooks::label(first.scale) +
                " / its page written + the engine's load of it";
            // The printed name carries the clock after the registered one.
            auto known = tenYearMs.begin();
            while (known != tenYearMs.end() && known->first.rfind(ratioName, 0) != 0)
                ++known;
            if (known == tenYearMs.end())
                continue;  // filtered out
            if (known->second > kTenfoldLimitMs) {
                std::printf("%s: not shown (its %s page takes %.1f s to show)\n", stallName(item, book.scale).c_str(),
                            BenchBooks::label(first.scale).c_str(), known->second / 1000.0);
                continue;
            }
            for (int run = 0; run < kTenfoldRuns; ++run) {
                if (!shown(book.file, item, stallName(item, book.scale))) {
                    std::printf("%s: the page was not shown\n", stallName(item, book.scale).c_str());
                    exitCode = 1;
                    break;
                }
                tidy();
            }
        }
    }
    printStalls();
    std::fflush(stdout);

    tidy();
    closeBrowserWindows();
    delete bareView;
    bareView = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    closeProgramBook();
    return exitCode;
}
