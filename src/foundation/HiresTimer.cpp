/*
 * Waits by comparing a running counter with a stored deadline: setDelay sets the deadline, and
 * sleepUntil loops until it has passed and then calls the handler. On the application's thread the
 * loop delivers events between sleeps; on other threads it only sleeps in short slices. The
 * counter's frequency is shared by all timers, with 0 for not yet read and -1 for no monotonic
 * clock.
 */
#include "foundation/HiresTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <cmath>

#include "foundation/EventPump.h"

namespace {

qint64 s_frequency = 0;

const QElapsedTimer& monotonicClock()
{
    // Starts on first use, so counter values mean something only relative to each other.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started;
}

}  // namespace

THiresTimer::THiresTimer()
{
    if (s_frequency == 0)
        readFrequency();
}

THiresTimer& THiresTimer::instance()
{
    static THiresTimer timer;
    return timer;
}

void THiresTimer::readFrequency()
{
    // The monotonic clock counts nanoseconds.
    const qint64 value = QElapsedTimer::isMonotonic() ? 1'000'000'000 : -1;
    if (value == -1) {
        s_frequency = -1;
        return;
    }
    if (value < 1)
        throw EHiresTimer(QStringLiteral("create - invalid value for iFrequency"), 4000);
    s_frequency = value;
}

qint64 THiresTimer::frequency()
{
    if (s_frequency == 0)
        readFrequency();
    return s_frequency;
}

qint64 THiresTimer::counter()
{
    return monotonicClock().nsecsElapsed();
}

void THiresTimer::setDelay(int milliseconds)
{
    if (s_frequency <= 0)
        readFrequency();
    const qint64 now = counter();
    if (s_frequency <= 0) {
        m_deadline = now - 1;  // no counter: the wait only delivers pending events once
        return;
    }
    // At 1,000,000,000 counts per second, a delay of 250 ms adds 250,000,000 counts.
    m_deadline = now + std::llround(double(milliseconds) * double(s_frequency) / 1000.0);
}

void THiresTimer::sleepUntil()
{
    failure::guardedShort<EHiresTimer>(4001, "sleepUntil", [&] {
        QCoreApplication* application = QCoreApplication::instance();
        const bool eventLoop = application && QThread::currentThread() == application->thread();
        // A timer due at the deadline wakes the event wait below when nothing else does.
        QTimer wake;
        if (eventLoop) {
            wake.setSingleShot(true);
            wake.setTimerType(Qt::PreciseTimer);
        }
        for (;;) {
            // Runs before the deadline is checked, so even an expired wait delivers pending events
            // once.
            if (eventLoop)
                TEventPump::runPending();
            const qint64 left = m_deadline - counter();
            if (left <= 0 || s_frequency <= 0)
                break;
            // Rounded up, so that a single remaining nanosecond still sleeps 1 ms instead of
            // spinning with 0.
            const qint64 leftMs = (left * 1000 + s_frequency - 1) / s_frequency;
            if (eventLoop) {
                // A longer wait is taken in steps of at most a second, with the timer started
                // again on each pass.
                wake.start(int(qMin<qint64>(leftMs, 1000)));
                TEventPump::waitForMore();
            } else {
                QThread::msleep(static_cast<unsigned long>(qMin<qint64>(leftMs, 10)));
            }
        }
        if (onTimer)
            onTimer(this);
    });
}
