/*
 * Passes each call to Qt's event processing with the same base flags, so waiting and nested loops
 * hold back user input alike.
 */
#include "foundation/EventPump.h"

#include <QCoreApplication>

void TEventPump::runPending()
{
    QCoreApplication::processEvents(kFlags);
}

void TEventPump::runPending(int maxMilliseconds)
{
    QCoreApplication::processEvents(kFlags, maxMilliseconds);
}

void TEventPump::waitForMore()
{
    QCoreApplication::processEvents(kFlags | QEventLoop::WaitForMoreEvents);
}

int TEventPump::run(QEventLoop& loop)
{
    return loop.exec(kFlags);
}
