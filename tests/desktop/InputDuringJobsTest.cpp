// What a person does while the program works (a record window loading its long lists, a
// page printing) on the desktop: keys, clicks, an exit and a close from the window frame
// that arrive during the job wait for it and then reach their windows whole, in the order
// they came; a question the program asks during a job is answered by keyboard.
#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "desktop/XDesktop.h"
#include "support/BrowserPages.h"
#include "ui/controls/Calculator.h"
#include "ui/controls/LiteEdit.h"
#include "ui/framework/MessageDlgWindow.h"
#include "ui/framework/PleaseWaitForm.h"
#include "ui/framework/RealMessageBox.h"
#include "ui/web/Printer.h"

using namespace quillory::test;
using namespace quillory::test::x11;

namespace {

// Ends the test program with a failure when the test has not finished in time: a program
// that spins for good is a failure to see, not a run that never ends.
class Watchdog {
public:
    Watchdog(int seconds, const char* what)
        : m_thread([this, seconds, what] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
                  std::fprintf(stderr, "Failure: the program still works after %d s: %s\n", seconds, what);
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// After input sent inside a job: the X server has made its events and handed them to the
// program's connection (a round trip), and Qt has had the time to take them into its
// queue, before the job goes on.
void inputSentFromInsideTheJob()
{
    xcb_connection_t* c = connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    QThread::msleep(50);
}

// Inside a job the test lets no events run: it waits for the window manager by reading the
// window's state straight from the X server. True once the window manager has handled the
// requests sent so far about the window (it answers one more, harmless, request last).
bool windowManagerHandledInsideTheJob(const QWidget* widget)
{
    const uint32_t marker = atom("_NET_WM_STATE_SKIP_PAGER");
    const bool had = property(windowOf(widget), "_NET_WM_STATE").contains(marker);
    askWindowManager(widget, "_NET_WM_STATE", {2 /* toggle */, marker, 0, kUserRequest});
    QElapsedTimer waited;
    waited.start();
    while (property(windowOf(widget), "_NET_WM_STATE").contains(marker) == had) {
        if (waited.elapsed() > 5000)
            return false;
        QThread::msleep(5);
    }
    inputSentFromInsideTheJob();
    return true;
}

}  // namespace

class X11InputDuringJobsTest : public XMainWindowTest {
protected:
    void SetUp() override
    {
        XMainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pleaseWaitBefore = TfrmPleaseWait::install();  // as the program installs it
        lengthenTheBillsLists();
        markLaterStart();
    }
    void TearDown() override
    {
        TfrmPleaseWait::setClock({});
        TPleaseWait::setForm(m_pleaseWaitBefore);
        XMainWindowTest::TearDown();
    }

    // The program started and shown, the keyboard in its main window: the to-do list that
    // opens with it is closed and gone from the desktop first, so that no change of the
    // keyboard comes late.
    void startWithTheKeyboard()
    {
        ASSERT_TRUE(startShown());
        if (QWidget* toDo = window->toDoController() ? window->toDoController()->view() : nullptr) {
            ASSERT_TRUE(waitForFrame(toDo));
            const xcb_window_t listWindow = windowOf(toDo);
            toDo->close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !stacking().contains(listWindow); }));
        }
        clickAt(window->mdiArea()->mapToGlobal(window->mdiArea()->rect().center()));
        ASSERT_TRUE(waitUntilItHasTheKeyboard(window.get()));
        ASSERT_TRUE(waitForWindowManager(window.get()));
    }

    // The person opens Medical Bills from the View menu by keyboard; `inside` runs inside
    // each of the window's jobs, at their start, with the job's number (0 the first).
    // Returns once the please-wait window has come and gone three times.
    void openBillsWhile(const std::function<void(int job)>& inside)
    {
        forgetTheBillsLists();
        TfrmPleaseWait& pleaseWait = TfrmPleaseWait::instance();
        int jobs = 0;
        int lastCount = -1;
        QElapsedTimer clock;
        clock.start();
        // The window reads its clock when a job starts and at the job's steps.
        TfrmPleaseWait::setClock([&] {
            // A job starts at step 0.
            const int count = pleaseWait.stepCount();
            const bool started = pleaseWait.running() && count == 0 && lastCount != 0;
            lastCount = count;
            if (started) {
                const int job = jobs++;
                if (inside)
                    inside(job);
            }
            return clock.elapsed();
        });
        pressKeys({kAltKey, 'v'});
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
        pressKeys({'m'});
        EXPECT_TRUE(QTest::qWaitFor([&] { return jobs == 3 && !pleaseWait.running(); })) << jobs << " jobs seen";
        TfrmPleaseWait::setClock({});
    }

private:
    IPleaseWaitForm* m_pleaseWaitBefore = nullptr;
};

TEST_P(X11InputDuringJobsTest, KeysTypedWhileARecordWindowLoadsLandWholeInItsFindBox)
{
    startWithTheKeyboard();
    // "smith", typed over the window's three jobs.
    const char* typed[] = {"sm", "i", "th"};
    openBillsWhile([&](int job) {
        if (job < 3) {
            typeText(typed[job]);
            inputSentFromInsideTheJob();
        }
    });
    TfrmDataEntryView* bills = recordWindow(QStringLiteral("Medical Bills"));
    ASSERT_NE(bills, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bills->findEdit()->text() == QStringLiteral("smith"); }))
        << "the find box reads '" << bills->findEdit()->text().toStdString() << "'";
    EXPECT_TRUE(bills->findEdit()->hasFocus());
}

TEST_P(X11InputDuringJobsTest, AClickDuringALoadReachesItsTargetAfterIt)
{
    startWithTheKeyboard();
    QWidget* calculatorButton = nullptr;
    for (QWidget* widget : window->findChildren<QWidget*>(QStringLiteral("cmdCalculator")))
        if (widget->isVisible())
            calculatorButton = widget;
    ASSERT_NE(calculatorButton, nullptr);
    bool openDuringTheJobs = false;
    openBillsWhile([&](int job) {
        openDuringTheJobs = openDuringTheJobs || TfrmCalculator::freeCalculator();
        if (job == 1) {
            clickAt(calculatorButton->mapToGlobal(calculatorButton->rect().center()));
            inputSentFromInsideTheJob();
        }
    });
    EXPECT_FALSE(openDuringTheJobs);
    EXPECT_TRUE(QTest::qWaitFor([] { return TfrmCalculator::freeCalculator() != nullptr; }))
        << "the toolbar's calculator button was not clicked";
    EXPECT_NE(recordWindow(QStringLiteral("Medical Bills")), nullptr);
    if (TfrmCalculator* calculator = TfrmCalculator::freeCalculator())
        calculator->close();
}

// Alt+X or the main window's close button while a record window loads: the window is built
// whole and the program is alive until the job ends; then the program ends, asking first
// about unsaved edits in another window (Cancel keeps them and the program).
TEST_P(X11InputDuringJobsTest, AnExitAskedForDuringALoadHappensAfterItWithItsQuestion)
{
    struct Case {
        const char* name;
        bool byFrame;
        int answer;  // to the question about unsaved edits; 0: nothing is unsaved
        bool ends;
    };
    const Case cases[] = {
        {"Alt+X", false, 0, true},
        {"close button", true, 0, true},
        {"Alt+X, edits kept on Cancel", false, mrCancel, false},
        {"close button, edits dropped on No", true, mrNo, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messageBox().reset();
        window.reset();
        startWithTheKeyboard();
        if (HasFatalFailure())
            return;
        QPointer<TfrmDataEntryView> providers;
        if (c.answer) {
            window->action(QStringLiteral("HealthcareProviders1"))->trigger();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return (providers = recordWindow(QStringLiteral("Healthcare Providers"))); }));
            auto* company = providers->findChild<QLineEdit*>(QStringLiteral("txtField6"));
            ASSERT_NE(company, nullptr);
            clickAt(company->mapToGlobal(QPoint(5, company->height() / 2)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return company->hasFocus(); }));
            typeText("acme");
            ASSERT_TRUE(QTest::qWaitFor([&] { return company->text() == QStringLiteral("acme"); }));
            messageBox().answer(c.answer);
        }
        // The bills' window shows whole before anything closes.
        QStringList shown;
        QObject::connect(window->mdiArea(), &QMdiArea::subWindowActivated, window.get(), [&](QMdiSubWindow* frame) {
            if (frame)
                shown << frame->windowTitle();
        });
        bool aliveThroughout = true;
        openBillsWhile([&](int job) {
            aliveThroughout = aliveThroughout && window->isVisible() && !window->terminateRequested();
            if (job != 0)
                return;
            if (c.byFrame) {
                askWindowManager(window.get(), "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, kUserRequest});
                EXPECT_TRUE(windowManagerHandledInsideTheJob(window.get()));
            } else {
                pressKeys({kAltKey, 'x'});
                inputSentFromInsideTheJob();
            }
        });
        EXPECT_TRUE(aliveThroughout) << "the program closed inside the job";
        EXPECT_TRUE(shown.contains(QStringLiteral("Medical Bills"))) << shown.join(", ").toStdString();
        const bool ended =
            QTest::qWaitFor([&] { return window->terminateRequested() && !window->isVisible(); }, c.ends ? 5000 : 500);
        EXPECT_EQ(ended, c.ends);
        if (c.answer) {
            ASSERT_EQ(messageBox().requests().size(), 1);
            EXPECT_EQ(messageBox().requests().first().text, QStringLiteral("You have unsaved edits. Save them first?"));
        } else {
            EXPECT_TRUE(messageBox().requests().isEmpty());
        }
        if (!c.ends) {
            ASSERT_NE(providers, nullptr);
            EXPECT_EQ(providers->findChild<QLineEdit*>(QStringLiteral("txtField6"))->text(), QStringLiteral("acme"));
            EXPECT_NE(recordWindow(QStringLiteral("Medical Bills")), nullptr);
        }
        EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM HealthcareProvider")).toInt(), 0);
    }
}

// A message box that the program opens while a job runs (here from a timer that fires in
// the job) is answered by keyboard, and the job then ends.
TEST_P(X11InputDuringJobsTest, AQuestionAskedDuringAJobIsAnsweredByKeyboard)
{
    startWithTheKeyboard();
    const Watchdog watchdog(60, "a message box opened during a job");
    RealMessageBox real;  // closes a box left open for three seconds with -99
    bool hadTheKeyboard = false;
    real.act = [&](TfrmMessageDlgWindow* box) {
        hadTheKeyboard = waitUntilItHasTheKeyboard(box);
        pressKeys({kReturnKey});
    };
    int answer = mrNone;
    bool askedInsideTheJob = false;
    openBillsWhile([&](int job) {
        if (job == 0)
            QTimer::singleShot(0, [&] {
                askedInsideTheJob = TfrmPleaseWait::instance().running();
                answer = TfrmMessageDlg::showMessage(QStringLiteral("Something the program tells in a job."),
                                                     mkInformation, mbOK, 0);
            });
    });
    EXPECT_TRUE(askedInsideTheJob);
    EXPECT_TRUE(hadTheKeyboard);
    EXPECT_EQ(answer, mrOk) << "-99: nobody could answer the box";
    EXPECT_NE(recordWindow(QStringLiteral("Medical Bills")), nullptr);
}

// Alt+V, M and at once a name typed fast: the letters wait for the window's build and land
// in its find box; the program neither hangs nor loses a letter. Also on a slow machine,
// where the window system gave the first letters to the menu, which had closed (and let go
// of its window) by the time they were handled: they reach the find box too, and run none
// of the closed menu's commands.
TEST_P(X11InputDuringJobsTest, TypingAtOnceAfterOpeningAWindowNeitherHangsNorLosesALetter)
{
    // The program stalls as a slow machine does: as the menu takes the key M, or until the
    // whole name has been typed.
    struct StallAtM final : QObject {
        StallAtM() { qApp->installEventFilter(this); }
        ~StallAtM() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* receiver, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_M &&
                qobject_cast<QMenu*>(receiver) && !stalled) {
                stalled = true;
                QThread::msleep(100);
            }
            return false;
        }
        bool stalled = false;
    };
    enum Pace { AtOnce, SlowToTakeM, BusyUntilTyped };
    startWithTheKeyboard();
    for (const Pace pace : {AtOnce, SlowToTakeM, BusyUntilTyped}) {
        SCOPED_TRACE(pace == AtOnce ? "at once" : pace == SlowToTakeM ? "slow to take M" : "busy until typed");
        if (TfrmDataEntryView* open = recordWindow(QStringLiteral("Medical Bills")))
            open->parentWidget()->close();
        forgetTheBillsLists();
        const Watchdog watchdog(60, "typing at once after Alt+V, M");
        pressKeys({kAltKey, 'v'});
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
        std::optional<StallAtM> stall;
        if (pace == SlowToTakeM)
            stall.emplace();
        Typist person;
        person.type("medmonton", 30);  // M opens Medical Bills; "edmonton" follows 30 ms a key
        if (pace == BusyUntilTyped)
            person.waitUntilTyped();
        QPointer<TfrmDataEntryView> bills;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (bills = recordWindow(QStringLiteral("Medical Bills"))); }));
        ASSERT_NE(bills, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return bills && bills->findEdit()->text() == QStringLiteral("edmonton"); }))
            << "the find box reads '" << (bills ? bills->findEdit()->text().toStdString() : "(window gone)") << "'";
        EXPECT_FALSE(TfrmPleaseWait::instance().isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1) << "a menu command ran";
        EXPECT_TRUE(window->isVisible());
    }
}

// Keys and a click while a page prints: they wait for the print, then the keys land in the
// page window's find box, which had the keyboard, and the click opens the calculator from
// the tool bar, in that order.
TEST_P(X11InputDuringJobsTest, AClickAndKeysDuringAPrintReachTheirTargetsAfterIt)
{
    ASSERT_TRUE(loadHelp());
    startWithTheKeyboard();
    TfrmBrowser* browser = openHelp();
    ASSERT_NE(browser, nullptr);
    QWidget* print = browser->button(QStringLiteral("cmdPrintNow"));
    ASSERT_TRUE(waitForPage(browser));
    ASSERT_TRUE(QTest::qWaitFor([&] { return print->isVisible(); }));
    // The person opens the page's find box, which takes the keyboard.
    QWidget* findButton = browser->button(QStringLiteral("cmdFind"));
    clickAtAndWait(findButton->mapToGlobal(findButton->rect().center()));
    auto* find = browser->findChild<QLineEdit*>(QStringLiteral("edtFind"));
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find->isVisible() && find->hasFocus(); }));
    QWidget* calculatorButton = nullptr;
    for (QWidget* widget : window->findChildren<QWidget*>(QStringLiteral("cmdCalculator")))
        if (widget->isVisible())
            calculatorButton = widget;
    ASSERT_NE(calculatorButton, nullptr);

    QTemporaryDir dir;
    TDocumentPrinter toFile(dir.filePath(QStringLiteral("page.pdf")));
    IPrinter* before = TDocumentPrinter::setPrinter(&toFile);
    bool duringThePrint = false;
    bool calculatorDuringThePrint = false;
    QString findDuringThePrint;
    TfrmPleaseWait::setClock([&] {
        if (TfrmPleaseWait::instance().running()) {
            calculatorDuringThePrint = calculatorDuringThePrint || TfrmCalculator::freeCalculator();
            if (!duringThePrint) {
                duringThePrint = true;
                typeText("smith");
                inputSentFromInsideTheJob();
                // The click a moment after the keys, as a person clicks (the X server may
                // hand out a click sent together with keys before them).
                clickAt(calculatorButton->mapToGlobal(calculatorButton->rect().center()));
                inputSentFromInsideTheJob();
            }
            findDuringThePrint = find->text();
        }
        return qint64(0);
    });
    // Ctrl+P prints the active window; the find box keeps the keyboard.
    pressKeys({kControlKey, 'p'});
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->isPrinted(); }, 60000));
    TfrmPleaseWait::setClock({});
    TDocumentPrinter::setPrinter(before);
    EXPECT_TRUE(duringThePrint);
    EXPECT_FALSE(calculatorDuringThePrint) << "the click ran inside the print";
    EXPECT_EQ(findDuringThePrint, QString()) << "the keys ran inside the print";
    EXPECT_TRUE(QTest::qWaitFor([&] { return find->text() == QStringLiteral("smith"); }))
        << "the find box reads '" << find->text().toStdString() << "'";
    EXPECT_TRUE(QTest::qWaitFor([] { return TfrmCalculator::freeCalculator() != nullptr; }))
        << "the tool bar's calculator button was not clicked";
    if (TfrmCalculator* calculator = TfrmCalculator::freeCalculator())
        calculator->close();
}

INSTANTIATE_TEST_SUITE_P(Engines, X11InputDuringJobsTest, ::testing::Values(Engine::SQLite), engineParamName);
