#pragma once
// The stack of cursor requests. Every push is paired with a pop; the cursor shown is the
// most important request held: SQL-wait over hourglass over application-starting over
// arrow over the default, whatever the order of the requests.
#include <QList>

// The cursor numbers that the stack ranks; any other number counts as no request.
enum TCursorNumber : int { crDefault = 0, crArrow = -2, crHourGlass = -11, crSQLWait = -17, crAppStart = -19 };

class TMousePointer {
public:
    static TMousePointer& instance();
    TMousePointer() = default;
    ~TMousePointer();
    TMousePointer(const TMousePointer&) = delete;
    TMousePointer& operator=(const TMousePointer&) = delete;

    // Adds a request (every one is kept, so each pop undoes its own push) and shows the
    // effective cursor: when it changes, the pending events run (TEventPump).
    void push(int cursor);
    // Drops the newest request, when there is one, and shows the effective cursor.
    void pop();

    // While at least one hold is kept, a change of the cursor shows without letting the
    // pending events run (no repaint, no timer in the middle of a short piece of work;
    // the event loop paints once when the work is done). Every hold is released.
    void holdEvents() { ++m_eventHolds; }
    void releaseEvents()
    {
        if (m_eventHolds > 0)
            --m_eventHolds;
    }
    bool eventsHeld() const { return m_eventHolds > 0; }

    int count() const { return int(m_requests.size()); }
    // The cursor last set on the screen (-999 before the first).
    int applied() const { return m_applied; }
    // The effective cursor of a list of requests, oldest first.
    static int effectiveCursor(const QList<int>& requests);

private:
    void apply();

    QList<int> m_requests;
    int m_applied = -999;
    bool m_overrideSet = false;
    int m_eventHolds = 0;
};

// Holds back the pending events for the life of the guard (TMousePointer::holdEvents): a
// piece of work that asks for the busy cursor, or refills a list, is painted once, by the
// event loop, when it is done. release() lets the events run earlier.
class THeldEvents {
public:
    THeldEvents() { TMousePointer::instance().holdEvents(); }
    ~THeldEvents() { release(); }
    THeldEvents(const THeldEvents&) = delete;
    THeldEvents& operator=(const THeldEvents&) = delete;
    void release()
    {
        if (m_held)
            TMousePointer::instance().releaseEvents();
        m_held = false;
    }

private:
    bool m_held = true;
};
