// The please-wait window: its progress line and bar, Cancel, and a real code-list load
// above 500 rows showing it through the seam of the lower layers. (What the person does in
// the program's other windows during a job waits for its end: tests/desktop, where the
// input comes through the window system as a person's does.)
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "data/LookupSchema.h"
#include "foundation/MousePointer.h"
#include "support/DatabaseFixture.h"
#include "support/PaintChecks.h"
#include "support/TestHelpers.h"
#include "support/WidgetPictures.h"
#include "ui/framework/Marquee.h"
#include "ui/framework/PleaseWaitForm.h"

namespace {

// A click as the user makes it: through the window system, where a window that a modal
// one blocks takes no input.
void userClick(QWidget* widget)
{
    QWindow* window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, widget->mapTo(widget->window(), widget->rect().center()));
}

void userKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWindow* window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, key, modifiers);
}

// The clock that paces the window's refreshes, moved on by the test.
struct PaceClock {
    PaceClock()
    {
        TfrmPleaseWait::setClock([this] { return ms; });
    }
    ~PaceClock() { TfrmPleaseWait::setClock({}); }
    qint64 ms = 1000;
};

}  // namespace

TEST(TfrmPleaseWait, ProgressTextFromTheTemplate)
{
    struct Case {
        const char* templ;
        int count;
        const char* text;
    };
    const Case cases[] = {
        {"", 5, ""},
        {"Scanning Font Files", 5, "Scanning Font Files"},
        {"Row %d", 0, "Row 0"},
        {"Row %d", 3, "Row 3"},
        {"%5d|", 7, "    7|"},
        {"%-4d|", 7, "7   |"},
        {"%.3d", 7, "007"},
        {"%x", 255, "ff"},
        {"100%% done", 1, "100% done"},
        {"Row %d", -1, "Row %d"},
        // What cannot take one integer stays as written, never an error.
        {"%s", 3, "%s"},
        {"%d of %d", 3, "%d of %d"},
        {"50%", 3, "50%"},
        {"%9999d", 3, "%9999d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmPleaseWait::progressText(QString::fromUtf8(c.templ), c.count), QString::fromUtf8(c.text))
            << c.templ;
}

TEST(TfrmPleaseWait, StepsMoveTheBarAndTheProgressLine)
{
    PaceClock clock;
    TfrmPleaseWait& form = TfrmPleaseWait::instance();
    const int cursors = TMousePointer::instance().count();

    form.start("Loading Provider", "Row %d", true, 10);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(TMousePointer::instance().count(), cursors + 1);
    EXPECT_EQ(form.messageLabel()->text(), "Loading Provider");
    EXPECT_EQ(form.progressLabel()->text(), "Row 0");
    EXPECT_TRUE(form.marquee()->isVisible());
    EXPECT_TRUE(form.cancelButton()->isVisible());
    EXPECT_TRUE(form.cancelButton()->isEnabled());
    EXPECT_FALSE(form.okButton()->isVisible());
    const int barAtStart = form.marquee()->getProgress();
    EXPECT_FALSE(form.step());
    EXPECT_FALSE(form.step());
    // Steps in quick succession leave the window as it was ...
    EXPECT_EQ(form.progressLabel()->text(), "Row 0");
    EXPECT_EQ(form.marquee()->getProgress(), barAtStart);
    // ... until the time to show them has come.
    clock.ms += TfrmPleaseWait::kRefreshInterval;
    EXPECT_FALSE(form.step());
    EXPECT_EQ(form.progressLabel()->text(), "Row 3");
    EXPECT_EQ(form.marquee()->getProgress(), 3);
    quillory::test::saveScreen(&form, "please_wait_form");
    form.stop();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(TMousePointer::instance().count(), cursors);
    form.stop();  // a stop without a job takes nobody's cursor away
    EXPECT_EQ(TMousePointer::instance().count(), cursors);

    // No maximum: no bar, but the steps still count and the line follows.
    form.start("Scanning", "File %d", false, 0);
    EXPECT_FALSE(form.marquee()->isVisible());
    EXPECT_FALSE(form.cancelButton()->isEnabled());
    form.step();
    clock.ms += TfrmPleaseWait::kRefreshInterval;
    form.step();
    EXPECT_EQ(form.stepCount(), 2);
    EXPECT_EQ(form.progressLabel()->text(), "File 2");
    form.stop();
}

// A job of many short steps: the window is refreshed, and events run, about every
// kRefreshInterval, and always at the start and at the last step.
TEST(TfrmPleaseWait, ManyQuickStepsRefreshTheWindowSeldom)
{
    TfrmPleaseWait& form = TfrmPleaseWait::instance();
    quillory::test::PaintCounter lineCounter;
    form.progressLabel()->installEventFilter(&lineCounter);
    {
        PaceClock clock;
        // Each step posts an event and notes when the events ran.
        QObject receiver;
        QList<int> ranAt;
        const int steps = 3000;
        form.start("Loading", "Row %d", false, steps);
        EXPECT_EQ(form.progressLabel()->text(), "Row 0");
        const int paintsAtStart = lineCounter.paints;
        for (int i = 0; i < steps; ++i) {
            QMetaObject::invokeMethod(
                &receiver,
                [&] {
                    if (ranAt.isEmpty() || ranAt.last() != form.stepCount())
                        ranAt << form.stepCount();
                },
                Qt::QueuedConnection);
            ++clock.ms;  // a step of a millisecond
            form.step();
        }
        // About one refresh per interval: 100 in 3000 ms, the last at the last step.
        EXPECT_GE(ranAt.size(), steps / TfrmPleaseWait::kRefreshInterval - 1);
        EXPECT_LE(ranAt.size(), steps / TfrmPleaseWait::kRefreshInterval + 1);
        EXPECT_LE(lineCounter.paints - paintsAtStart, ranAt.size());
        ASSERT_FALSE(ranAt.isEmpty());
        EXPECT_EQ(ranAt.last(), steps);
        EXPECT_EQ(ranAt.first(), TfrmPleaseWait::kRefreshInterval);
        EXPECT_EQ(form.progressLabel()->text(), "Row 3000");
        EXPECT_EQ(form.marquee()->getProgress(), steps);
        form.stop();

        // Steps that come all at once: the last one still shows the whole count.
        form.start("Loading", "Row %d", false, 700);
        for (int i = 0; i < 699; ++i)
            form.step();
        EXPECT_EQ(form.progressLabel()->text(), "Row 0");
        form.step();
        EXPECT_EQ(form.progressLabel()->text(), "Row 700");
        EXPECT_EQ(form.marquee()->getProgress(), 700);
        form.stop();
    }

    // On the real clock, a job of 100000 quick steps repaints the line about once per
    // interval of the time it takes.
    QElapsedTimer elapsed;
    elapsed.start();
    form.start("Loading", "Row %d", false, 100000);
    const int paintsAtStart = lineCounter.paints;
    for (int i = 0; i < 100000; ++i)
        form.step();
    const qint64 ms = elapsed.elapsed();
    EXPECT_LE(lineCounter.paints - paintsAtStart, ms / TfrmPleaseWait::kRefreshInterval + 2) << ms << " ms";
    EXPECT_EQ(form.progressLabel()->text(), "Row 100000");
    form.stop();

    // On the real clock, a job whose steps take ten intervals together shows its progress
    // along the way, not only at its end.
    form.start("Loading", "Row %d", false, 1000000);
    QStringList shown;
    elapsed.restart();
    while (elapsed.elapsed() < 10 * TfrmPleaseWait::kRefreshInterval) {
        form.step();
        if (shown.isEmpty() || shown.last() != form.progressLabel()->text())
            shown << form.progressLabel()->text();
    }
    EXPECT_GE(shown.size(), 3) << shown.join(", ").toStdString();
    EXPECT_LE(shown.size(), 14) << shown.join(", ").toStdString();
    form.stop();
}

TEST(TfrmPleaseWait, CancelIsAnsweredByTheNextStep)
{
    TfrmPleaseWait& form = TfrmPleaseWait::instance();
    form.start("Scanning", "", true, 5);
    EXPECT_FALSE(form.step());
    userClick(form.cancelButton());
    EXPECT_TRUE(form.step());
    form.stop();

    // A click that waits among the pending events is seen when the steps next let events
    // run: once the interval has passed, or at the last step.
    {
        PaceClock clock;
        form.start("Scanning", "", true, 50);
        for (int i = 0; i < 10; ++i)
            EXPECT_FALSE(form.step());
        QMetaObject::invokeMethod(form.cancelButton(), &QAbstractButton::click, Qt::QueuedConnection);
        EXPECT_FALSE(form.step());
        clock.ms += TfrmPleaseWait::kRefreshInterval;
        EXPECT_TRUE(form.step());
        form.stop();

        form.start("Scanning", "", true, 5);
        QMetaObject::invokeMethod(form.cancelButton(), &QAbstractButton::click, Qt::QueuedConnection);
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(form.step());
        EXPECT_TRUE(form.step());
        form.stop();
    }

    // Not allowed: a click on the disabled button does nothing.
    form.start("Loading", "", false, 5);
    userClick(form.cancelButton());
    userKey(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.step());
    EXPECT_TRUE(form.isVisible());  // Escape never hides the window under its job
    form.stop();
}

class PleaseWaitLookupTest : public quillory::test::DatabaseTest {};

TEST_P(PleaseWaitLookupTest, ALongCodeListLoadsUnderTheWindow)
{
    TfrmPleaseWait& form = TfrmPleaseWait::instance();
    IPleaseWaitForm* before = TfrmPleaseWait::install();
    ASSERT_TRUE(db->exec("CREATE TABLE Providers (Identifier INTEGER NOT NULL PRIMARY KEY, Description " +
                         db->textType() + ", ItemData REAL)"));
    ASSERT_TRUE(
        db->exec("INSERT INTO Providers (Identifier, Description) WITH RECURSIVE n(i) AS "
                 "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) SELECT i, 'Provider ' || i FROM n"));

    TLookupSchema list(dc.get());
    list.setTableName("Providers");
    bool visibleDuringLoad = false;
    QString message;
    int progressSeen = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!form.running())
            return;  // not yet loading
        watch.stop();
        visibleDuringLoad = form.isVisible();
        message = form.messageLabel()->text();
        progressSeen = form.marquee()->getProgressMax();
        quillory::test::saveScreen(&form, "please_wait_loading");
    });
    watch.start(0);

    ASSERT_TRUE(list.restoreVector());
    EXPECT_TRUE(visibleDuringLoad);
    EXPECT_EQ(message, "Loading Providers");
    EXPECT_EQ(progressSeen, 600);
    EXPECT_EQ(list.getCachedCount(), 600);
    EXPECT_EQ(form.stepCount(), 600);
    EXPECT_EQ(form.marquee()->getProgress(), 600);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.cancelButton()->isEnabled());  // a code list cannot be cancelled
    TPleaseWait::setForm(before);
}

QUILLORY_INSTANTIATE_ALL_ENGINES(PleaseWaitLookupTest);
