#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include "foundation/MousePointer.h"
#include "support/TestHelpers.h"

namespace {

Qt::CursorShape shown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::CustomCursor;  // CustomCursor: no override
}

using Receiver = quillory::test::EventCounter;

}  // namespace

TEST(TMousePointer, RankingIgnoresTheOrderOfRequests)
{
    struct Case {
        QList<int> requests;
        int effective;
    };
    const Case cases[] = {
        {{}, crDefault},
        {{crArrow}, crArrow},
        {{crArrow, crAppStart}, crAppStart},
        {{crAppStart, crArrow}, crAppStart},
        {{crAppStart, crHourGlass}, crHourGlass},
        {{crHourGlass, crAppStart, crArrow}, crHourGlass},
        {{crHourGlass, crSQLWait, crArrow}, crSQLWait},
        {{crArrow, crAppStart, crHourGlass, crSQLWait}, crSQLWait},
        {{crSQLWait, crHourGlass}, crSQLWait},
        {{-3, 5, crDefault}, crDefault},
        {{-3, crArrow, 7}, crArrow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMousePointer::effectiveCursor(c.requests), c.effective)
            << ::testing::PrintToString(std::vector<int>(c.requests.begin(), c.requests.end()));
}

TEST(TMousePointer, PopsUndoTheirPushesAndShowTheRankedCursor)
{
    TMousePointer pointer;
    pointer.push(crHourGlass);
    EXPECT_EQ(shown(), Qt::WaitCursor);
    pointer.push(crSQLWait);
    pointer.push(crArrow);
    EXPECT_EQ(pointer.applied(), crSQLWait);
    pointer.pop();
    pointer.pop();
    EXPECT_EQ(pointer.applied(), crHourGlass);
    EXPECT_EQ(shown(), Qt::WaitCursor);
    pointer.push(crAppStart);
    EXPECT_EQ(pointer.applied(), crHourGlass) << "application-starting ranks below the hourglass";
    pointer.pop();
    pointer.pop();
    EXPECT_EQ(pointer.applied(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    pointer.pop();  // one pop too many changes nothing
    EXPECT_EQ(pointer.count(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(TMousePointer, DeepNestingStaysPaired)
{
    // Statements nest far deeper than twenty while a wait form is up: every push is
    // kept, so the 21st request shows and its pop returns to what was there before.
    TMousePointer pointer;
    for (int i = 0; i < 20; ++i)
        pointer.push(crArrow);
    pointer.push(crSQLWait);
    EXPECT_EQ(pointer.applied(), crSQLWait);
    EXPECT_EQ(shown(), Qt::WaitCursor);
    pointer.pop();
    EXPECT_EQ(pointer.applied(), crArrow);
    EXPECT_EQ(shown(), Qt::ArrowCursor);
    for (int i = 0; i < 20; ++i)
        pointer.pop();
    EXPECT_EQ(pointer.count(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(TMousePointer, OnlyAChangeProcessesEvents)
{
    TMousePointer pointer;
    Receiver receiver;
    pointer.push(crAppStart);
    EXPECT_EQ(shown(), Qt::BusyCursor);

    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    pointer.push(crAppStart);  // already shown: nothing set, nothing processed
    pointer.push(crArrow);
    EXPECT_EQ(receiver.delivered, 0);
    pointer.push(crHourGlass);  // a change: the new cursor shows at once
    EXPECT_EQ(receiver.delivered, 1);

    for (int i = 0; i < 4; ++i)
        pointer.pop();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(TMousePointer, HeldEventsWaitForTheEventLoop)
{
    TMousePointer pointer;
    Receiver receiver;
    pointer.holdEvents();
    pointer.holdEvents();
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    pointer.push(crHourGlass);  // the cursor changes, the event waits
    EXPECT_EQ(shown(), Qt::WaitCursor);
    pointer.releaseEvents();
    pointer.push(crSQLWait);
    EXPECT_EQ(receiver.delivered, 0);  // one hold is still kept
    pointer.releaseEvents();
    pointer.releaseEvents();  // one release too many changes nothing
    EXPECT_FALSE(pointer.eventsHeld());
    pointer.pop();  // a change again, with nothing held: the event runs
    EXPECT_EQ(receiver.delivered, 1);
    pointer.pop();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
