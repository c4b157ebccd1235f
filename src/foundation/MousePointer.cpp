/*
 * Turns a stack of cursor requests into at most one Qt override cursor. push and pop change the
 * list, and apply then works out the winning request and calls Qt only when that differs from the
 * one last applied. Each push needs its own pop, since pop removes the newest request whatever it
 * was.
 */
#include "foundation/MousePointer.h"

#include <QCursor>
#include <QGuiApplication>

#include "foundation/EventPump.h"

namespace {

Qt::CursorShape shapeOf(int cursor)
{
    switch (cursor) {
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crAppStart: return Qt::BusyCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

TMousePointer& TMousePointer::instance()
{
    static TMousePointer pointer;
    return pointer;
}

TMousePointer::~TMousePointer()
{
    if (m_overrideSet && QGuiApplication::instance())
        QGuiApplication::restoreOverrideCursor();
}

int TMousePointer::effectiveCursor(const QList<int>& requests)
{
    // Rank decides, not order: crSQLWait beats crHourGlass, then crAppStart, then crArrow. An
    // hourglass followed by crAppStart stays an hourglass.
    int effective = crDefault;
    for (const int request : requests) {
        switch (request) {
        case crSQLWait: return crSQLWait;
        case crHourGlass:
            if (effective == crDefault || effective == crAppStart || effective == crArrow)
                effective = crHourGlass;
            break;
        case crAppStart:
            if (effective == crDefault || effective == crArrow)
                effective = crAppStart;
            break;
        case crArrow:
            if (effective == crDefault)
                effective = crArrow;
            break;
        default: break;
        }
    }
    return effective;
}

void TMousePointer::push(int cursor)
{
    m_requests.append(cursor);
    apply();
}

void TMousePointer::pop()
{
    if (!m_requests.isEmpty())
        m_requests.removeLast();
    apply();
}

void TMousePointer::apply()
{
    const int effective = effectiveCursor(m_requests);
    if (effective == m_applied)
        return;
    // Stored before the events run below, because a handler there may push or pop and enter apply
    // again.
    m_applied = effective;
    // The stack keeps one override cursor of its own: none for the default.
    if (effective == crDefault) {
        if (m_overrideSet)
            QGuiApplication::restoreOverrideCursor();
        m_overrideSet = false;
    } else if (m_overrideSet) {
        // setOverrideCursor would add a second entry to Qt's own stack, which the single restore
        // would leave behind.
        QGuiApplication::changeOverrideCursor(QCursor(shapeOf(effective)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shapeOf(effective)));
        m_overrideSet = true;
    }
    // The new cursor shows at once: the pending events run (the person's input waits).
    if (m_eventHolds == 0)
        TEventPump::runPending();
}
