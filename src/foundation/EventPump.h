#pragma once
// The one way the event loop runs inside a piece of work on the main thread (a list
// loading, a print, a wait for a database connection, a window's first painting): what is
// pending runs (painting, timers, posted events, the window system's news) except the
// person's input. Keys, mouse buttons and moves and the window manager's requests to
// close a window stay queued in the window system, in the order they came, and reach
// their windows through the usual path (shortcuts, menus, close questions) once the work
// has returned to the event loop that ran before it. So nothing the person does runs in
// the middle of the work, and nothing is thrown away. A dialog that the program opens
// meanwhile runs its own event loop and is answered as always.
#include <QEventLoop>

class TEventPump {
public:
    TEventPump() = delete;

    // The events a pump lets run.
    static constexpr QEventLoop::ProcessEventsFlags kFlags = QEventLoop::ExcludeUserInputEvents;

    // Runs the pending events once, the person's input left waiting.
    static void runPending();
    // The same, for at most maxMilliseconds while events keep coming.
    static void runPending(int maxMilliseconds);
    // Sleeps until an event comes, then runs the pending ones (a timer due at the end of
    // a wait is such an event).
    static void waitForMore();
    // Runs the loop until it is told to quit; answers its exit code.
    static int run(QEventLoop& loop);
};
