/*
 * Checks a timer whose setDelay fixes a deadline and whose sleepUntil waits for it, delivering Qt
 * events meanwhile and calling onTimer at the end. Wall time is measured separately with
 * QElapsedTimer and has only lower bounds, since a busy machine may wake the thread late.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <ctime>

#include "foundation/HiresTimer.h"
#include "support/TestHelpers.h"

namespace {

using Receiver = quillory::test::EventCounter;

}  // namespace

TEST(THiresTimer, WaitsTheDelayWhileEventsAreDelivered)
{
    THiresTimer timer;
    EXPECT_EQ(THiresTimer::frequency(), 1'000'000'000);
    Receiver receiver;
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
    ticking.start(5);

    // A posted event stays queued until an event loop runs, so a delivery count of 1 shows that
    // the wait itself processed it. Qt owns and deletes the event.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QElapsedTimer elapsed;
    elapsed.start();
    timer.setDelay(16);
    timer.sleepUntil();
    // The delay is in milliseconds and this clock in nanoseconds: 16 becomes 16'000'000.
    EXPECT_GE(elapsed.nsecsElapsed(), 16'000'000);
    EXPECT_GE(THiresTimer::counter(), timer.deadline());
    EXPECT_EQ(receiver.delivered, 1);
    EXPECT_GE(ticks, 1) << "timers run inside the wait";
}

TEST(THiresTimer, WaitingDoesNotSpinTheProcessor)
{
    THiresTimer timer;
    // Processor time hardly grows while a thread sleeps. For a wait of 0.3 s the limit below is
    // 0.075 s.
    const std::clock_t cpuBefore = std::clock();
    QElapsedTimer elapsed;
    elapsed.start();
    timer.setDelay(300);
    timer.sleepUntil();
    const double wallSeconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
    const double cpuSeconds = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    EXPECT_GE(wallSeconds, 0.3);
    EXPECT_LT(cpuSeconds, wallSeconds / 4) << "a busy wait would use the whole time";
}

TEST(THiresTimer, HandlerRunsWhenTheWaitEnds)
{
    THiresTimer timer;
    THiresTimer* sender = nullptr;
    timer.onTimer = [&](THiresTimer* t) { sender = t; };
    // Even a wait of zero length has to call the handler.
    timer.setDelay(0);
    timer.sleepUntil();
    EXPECT_EQ(sender, &timer);
}
