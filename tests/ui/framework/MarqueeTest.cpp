// The marquee widget: its pictures (golden), animations that run on a timer and never
// let other events run inside a property writer, and a new value arriving mid-animation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "support/TestHelpers.h"
#include "support/WidgetPictures.h"
#include "ui/framework/Marquee.h"

using namespace marquee;
using quillory::test::matchesGolden;

namespace {

// A marquee in a window of its own, shown: 200 × 36 with 3-pixel dots holds 11 cells.
struct ShownMarquee {
    // The window owns the marquee as its parent, so the raw pointer stays valid as long as this
    // struct lives. With 3-pixel dots a cell is 6 × 3 = 18 pixels wide, and 200 div 18 gives the
    // 11 cells the tests count on.
    ShownMarquee(int width = 200, int height = 36)
    {
        // Qt treats the window as visible without putting it on the screen. The marquee needs
        // that, because while hidden it starts no animation.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        marquee = new TMarquee(&window);
        marquee->setFixedSize(width, height);
        marquee->setCodePage(1252);
        layout->addWidget(marquee);
        window.show();
        // Delivers the events that showing the window has queued, so each test starts from a
        // settled widget.
        QCoreApplication::processEvents();
    }
    QWidget window;
    TMarquee* marquee = nullptr;
};

}  // namespace

TEST(TMarquee, LayoutFollowsTheSize)
{
    // The same numbers as in the matrix layout test: at pitch 2 a cell is 12 pixels, 10 cells take
    // 120 of the 125, and the left margin is 5 div 2 + 1 = 3.
    ShownMarquee shown(125, 24);
    shown.marquee->setPipSize(2);
    shown.marquee->setCaption("12.50");
    EXPECT_EQ(shown.marquee->layout().cells, 10);
    EXPECT_EQ(shown.marquee->layout().columns, 60);
    EXPECT_EQ(shown.marquee->layout().left, 3);
    // No alignment has been set yet, so this also fixes the default: right-justified, with 10 − 5
    // = 5 blanks in front. Centring then leaves (10 − 5) div 2 = 2.
    EXPECT_EQ(shown.marquee->paddedCaption(), "     12.50");
    shown.marquee->setAlignment(taCenter);
    EXPECT_EQ(shown.marquee->paddedCaption(), "  12.50");

    shown.marquee->setAutoHeight(true);
    EXPECT_EQ(shown.marquee->height(), 22);  // PipSize × 10 + 2
}

TEST(TMarquee, GoldenPicturesOfCaptionsStylesAndProgress)
{
    // Every style ends on the same picture as dmNormal (dmRunLeft and dmRunRight too).
    for (const int style : {int(dmNormal), int(dmWipe), int(dmSlide), int(dmNewWhite), int(dmPopUpNew), int(dmRunLeft),
                            int(dmPaintRandom)}) {
        // A new marquee for each style, so no picture depends on the style tried before it. The
        // first caption only supplies an old image to animate away from.
        ShownMarquee shown;
        shown.marquee->setAnimationStyle(style);
        shown.marquee->setAnimationSpeed(anSlow);
        shown.marquee->setCaption("OLD");
        shown.marquee->finishAnimation();
        shown.marquee->setCaption("$12.50 Mg");
        shown.marquee->finishAnimation();
        EXPECT_TRUE(matchesGolden(shown.marquee->grab().toImage(), "marquee_caption")) << "style " << style;
    }

    // Half way through dmVerticalSlide's second phase.
    ShownMarquee vertical;
    vertical.marquee->setAnimationSpeed(anSlow);
    vertical.marquee->setCaption("OLD");
    // Set after the old caption, so that only the second change runs in this style.
    vertical.marquee->setAnimationStyle(dmVerticalSlide);
    vertical.marquee->setCaption("$12.50 Mg");
    ASSERT_TRUE(vertical.marquee->animating());
    // The slide has 20 steps in two phases and the matrix is empty after the tenth. Fifteen steps
    // therefore bring in five of the ten rows. Stepping by hand keeps the picture independent of
    // the timer.
    for (int i = 0; i < 15; ++i)
        vertical.marquee->advanceAnimation();
    EXPECT_TRUE(matchesGolden(vertical.marquee->grab().toImage(), "marquee_vertical_slide_mid"));
    quillory::test::saveScreen(vertical.marquee, "marquee_vertical_slide_mid");

    // 75 of 200: the bar and "37%" over it.
    ShownMarquee bar;
    // The full value has to come first, since a progress without one is ignored. 75 of 200 is 37.5
    // percent, and the fraction is cut off rather than rounded.
    bar.marquee->setProgressMax(200);
    bar.marquee->setProgress(75);
    EXPECT_TRUE(matchesGolden(bar.marquee->grab().toImage(), "marquee_progress"));
    quillory::test::saveScreen(bar.marquee, "marquee_progress");

    // Without a full value a progress changes nothing.
    ShownMarquee none;
    none.marquee->setCaption("$12.50 Mg");
    none.marquee->setProgress(75);
    EXPECT_TRUE(matchesGolden(none.marquee->grab().toImage(), "marquee_caption"));
}

TEST(TMarquee, SameCaptionAnimatesOnceUnlessAskedToRedraw)
{
    ShownMarquee shown;
    shown.marquee->setAnimationStyle(dmWipe);
    shown.marquee->setAnimationSpeed(anSlow);
    shown.marquee->setCaption("1.00");
    EXPECT_TRUE(shown.marquee->animating());
    // Ended here so that an animation seen after the next setter could only have been started by
    // that setter.
    shown.marquee->finishAnimation();
    shown.marquee->setCaption("1.00");
    EXPECT_FALSE(shown.marquee->animating());
    shown.marquee->setRedrawIfUnchanged(true);
    shown.marquee->setCaption("1.00");
    EXPECT_TRUE(shown.marquee->animating());
}

TEST(TMarquee, AnimationsWaitOnATimerAndLetNoEventRunInside)
{
    for (const TAnimationSpeed speed : {anSlow, anMedium, anFast}) {
        ShownMarquee shown;
        shown.marquee->setAnimationStyle(dmSlide);
        shown.marquee->setAnimationSpeed(speed);
        // The posted event stays queued until an event loop runs. A setter that processed events
        // while waiting between steps would deliver it and raise the count before returning.
        quillory::test::EventCounter counter;
        QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
        shown.marquee->setCaption("12.50");
        EXPECT_TRUE(shown.marquee->animating());
        EXPECT_EQ(counter.delivered, 0) << "speed " << speed;  // nothing ran inside the writer
        // This wait runs the event loop, which delivers both the timer's steps and the posted
        // event.
        QTRY_VERIFY_WITH_TIMEOUT(!shown.marquee->animating(), 10000);
        EXPECT_EQ(counter.delivered, 1);
        EXPECT_TRUE(shown.marquee->matrix().frame == shown.marquee->matrix().target);
    }
    // Instantaneous: every step at once.
    ShownMarquee instant;
    instant.marquee->setAnimationStyle(dmSlide);
    instant.marquee->setAnimationSpeed(anInstantaneous);
    instant.marquee->setCaption("12.50");
    // No event loop runs between the setter and these checks, so all the steps must have been made
    // inside setCaption.
    EXPECT_FALSE(instant.marquee->animating());
    EXPECT_TRUE(instant.marquee->matrix().screen == instant.marquee->matrix().target);
}

TEST(TMarquee, ClosingTheWindowDuringAnAnimationFreesItSafely)
{
    // Allocated on the heap because WA_DeleteOnClose deletes the window. The QPointer turns null
    // when the marquee goes with it, which is how the test sees the deletion.
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(window);
    QPointer<TMarquee> marquee = new TMarquee(window);
    marquee->setFixedSize(200, 36);
    layout->addWidget(marquee);
    window->show();
    marquee->setAnimationStyle(dmVerticalSlide);
    marquee->setAnimationSpeed(anMedium);
    marquee->setCaption("12.50");
    ASSERT_TRUE(marquee->animating());
    // Closes the window from the event loop about 20 ms after the animation has begun, while steps
    // should still be due.
    QTimer::singleShot(20, window, &QWidget::close);
    QTRY_VERIFY_WITH_TIMEOUT(marquee.isNull(), 5000);
    QTest::qWait(100);  // the timer of the freed marquee is gone with it
}

TEST(TMarquee, ANewCaptionMidAnimationGoesOnFromTheFrameShown)
{
    ShownMarquee shown;
    shown.marquee->setAnimationSpeed(anSlow);
    // Eleven characters fill all 11 cells, so a shift by one cell can be checked in every column.
    shown.marquee->setCaption("88888888888");
    shown.marquee->setAnimationStyle(dmChaseLeft);
    shown.marquee->setCaption("12345678901");
    shown.marquee->advanceAnimation();
    shown.marquee->advanceAnimation();
    // Two chase steps leave "88888888812" on the screen, while frame already holds the step after
    // it. The next animation must start from what is shown, or the picture would jump by a cell.
    const TDotPlane shownPlane = shown.marquee->matrix().screen;
    ASSERT_FALSE(shown.marquee->matrix().frame == shownPlane);  // a third step is prepared

    shown.marquee->setCaption("ABCDEFGHIJK");
    ASSERT_TRUE(shown.marquee->animating());
    shown.marquee->advanceAnimation();
    // The first step of the new chase: the shown picture a cell to the left, "A" entering.
    const TDotPlane& now = shown.marquee->matrix().screen;
    const TDotPlane next = renderText("ABCDEFGHIJK", 1252);
    const int n = shown.marquee->layout().columns;
    for (int r = 0; r < kRows; ++r) {
        // With 66 columns, the left 60 must equal the old picture from column 6 on, and the last 6
        // the first new cell: "8888888812A".
        EXPECT_EQ(now.rowText(r, n).left(n - 6), shownPlane.rowText(r, n).mid(6)) << r;
        EXPECT_EQ(now.rowText(r, n).mid(n - 6), next.rowText(r, 6)) << r;
    }

    // A progress value arriving mid-animation does the same.
    shown.marquee->setProgressMax(100);
    // dmNormal takes no steps, so the bar replaces the unfinished chase at once.
    shown.marquee->setAnimationStyle(dmNormal);
    shown.marquee->setProgress(40);
    EXPECT_FALSE(shown.marquee->animating());
    EXPECT_TRUE(shown.marquee->matrix().screen == renderProgress(40, 100, n, true, 1252));
}

TEST(TMarquee, HiddenOrSwitchedOffItDrawsNothingButShowsTheLatestValueLater)
{
    ShownMarquee shown;
    shown.marquee->setCaption("1.00");
    shown.marquee->hide();
    shown.marquee->setAnimationStyle(dmWipe);
    shown.marquee->setAnimationSpeed(anSlow);
    shown.marquee->setCaption("2.00");
    EXPECT_FALSE(shown.marquee->animating());
    shown.marquee->show();
    // Nothing was drawn while hidden, so showing the widget has to bring the frame up to the
    // caption set in the meantime.
    EXPECT_TRUE(shown.marquee->matrix().frame == renderText(shown.marquee->paddedCaption(), 1252));

    shown.marquee->setEnabled(false);
    shown.marquee->setCaption("3.00");
    EXPECT_FALSE(shown.marquee->animating());
    // Taken before switching on again, since the test compares the two states for the same
    // caption.
    const QImage off = shown.marquee->grab().toImage();
    shown.marquee->setEnabled(true);
    EXPECT_NE(off, shown.marquee->grab().toImage());
}

TEST(TMarquee, MaxCharsPlacesTheCaptionAnewInItsCells)
{
    ShownMarquee shown(512, 40);
    shown.marquee->setCaption("12.50");
    EXPECT_EQ(shown.marquee->layout().cells, 28);
    // The caption is not set again: changing the limit alone must lay out the cells, pad the text
    // anew and redraw. Ten cells take 180 pixels, so the left margin is (512 − 180) div 2 + 1 =
    // 167.
    shown.marquee->setMaxChars(10);
    EXPECT_EQ(shown.marquee->layout().cells, 10);
    EXPECT_EQ(shown.marquee->layout().left, 167);
    EXPECT_EQ(shown.marquee->paddedCaption(), "     12.50");
    EXPECT_TRUE(shown.marquee->matrix().screen == renderText("     12.50", 1252));
    // 99 is held at 40, the same ceiling that layoutFor puts on the number of cells.
    shown.marquee->setMaxChars(99);
    EXPECT_EQ(shown.marquee->getMaxChars(), 40);
}
