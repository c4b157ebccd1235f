/*
 * Checks the turning busy cursor: the pictures it draws, the cursor numbers it steps through on
 * its ticks, and how pausing and resuming act on the override cursor. The tests call advance()
 * themselves, so none of them waits for the 500 ms timer. The override cursor belongs to the whole
 * application, so one that a test left up would still be there for the next test.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "foundation/BusyCursor.h"

TEST(TYinYang, FramesAreDrawnAndDiffer)
{
    // previous starts out null for each set, so frame 0 is only measured and the comparison begins
    // with frame 1.
    for (const bool background : {false, true}) {
        QImage previous;
        for (int frame = 0; frame < TYinYang::FrameCount; ++frame) {
            const QImage image = TYinYang::drawFrame(frame, background).toImage();
            ASSERT_EQ(image.size(), QSize(32, 32));
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            EXPECT_GT(opaque, 100) << frame;
            EXPECT_LT(opaque, 32 * 32) << "the corners stay transparent";
            if (!previous.isNull()) {
                EXPECT_NE(image, previous) << "frame " << frame << " turns";
            }
            previous = image;
        }
    }
    EXPECT_NE(TYinYang::drawFrame(0, false).toImage(), TYinYang::drawFrame(0, true).toImage());
}

TEST(TYinYang, TicksWalkTheBackgroundSetAndPauseShowsTheDefault)
{
    TYinYang cursor;
    EXPECT_TRUE(cursor.timer().isActive());
    EXPECT_EQ(cursor.timer().interval(), 500);
    EXPECT_EQ(cursor.currentCursor(), 0);

    // Nothing raises the busy level, so the background set turns: 16 ... 23, 16.
    QList<int> shown;
    // Nine ticks for eight cursors: the ninth has to come round to 16, which shows that the walk
    // wraps.
    for (int tick = 0; tick < 9; ++tick) {
        cursor.advance();
        shown.append(cursor.currentCursor());
    }
    EXPECT_EQ(shown, (QList<int>{16, 17, 18, 19, 20, 21, 22, 23, 16}));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);

    cursor.pause();
    EXPECT_TRUE(cursor.isPaused());
    EXPECT_FALSE(cursor.timer().isActive());
    EXPECT_EQ(cursor.currentCursor(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Resuming at busy level 0 leaves the animation off.
    cursor.resume();
    EXPECT_FALSE(cursor.isPaused());
    EXPECT_FALSE(cursor.timer().isActive());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(TYinYang, InstanceIsOneRunningCursor)
{
    TYinYang& cursor = TYinYang::instance();
    EXPECT_EQ(&cursor, &TYinYang::instance());
    cursor.pause();  // as the database-error box does before it shows
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    cursor.resume();
}
