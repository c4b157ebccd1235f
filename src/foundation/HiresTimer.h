#pragma once
// A wait of some milliseconds on the monotonic clock that keeps delivering events (timers
// and posted events run inside it, the person's input waits for its end: TEventPump) and
// sleeps between them instead of spinning.
#include <QtGlobal>

#include <functional>

#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(EHiresTimer, "THiresTimer::");

class THiresTimer {
public:
    THiresTimer();
    static THiresTimer& instance();

    // Counts per second of the counter (the monotonic clock in nanoseconds).
    static qint64 frequency();
    // The counter now.
    static qint64 counter();

    void setDelay(int milliseconds);
    // Waits until the deadline, delivering events meanwhile; then calls the handler.
    void sleepUntil();

    qint64 deadline() const { return m_deadline; }
    // Called with the timer when a wait ends.
    std::function<void(THiresTimer*)> onTimer;

private:
    static void readFrequency();

    qint64 m_deadline = 0;
};
