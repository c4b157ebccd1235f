/*
 * Stores edit texts with their controls up to a fixed capacity and posts an event to the window
 * after each add, recorded or not.
 */
#include "foundation/UndoStack.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

TUndoStack::TUndoStack(QObject* form)
{
    failure::guarded<EUndoStackError>(7606, "create", [&] {
        m_form = form;
        m_entries.reserve(Capacity);
    });
}

TUndoStack& TUndoStack::instance()
{
    // Runs once, at the first call: without a main window then, this stack never notifies
    // anything.
    static TUndoStack stack([]() -> QObject* {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(widget))
                return widget;
        return nullptr;
    }());
    return stack;
}

void TUndoStack::add(QObject* edit, const QString& text)
{
    failure::guarded<EUndoStackError>(7600, "add", [&] {
        if (m_count < Capacity) {
            m_entries.append(Entry{edit, text});
            ++m_count;
            // Position equal to count makes canRedo answer false.
            m_position = m_count;
        }
        if (m_form)
            QCoreApplication::postEvent(m_form, new TUndoChangedEvent);
    });
}
