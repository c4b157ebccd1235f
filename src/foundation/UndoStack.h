#pragma once
// The texts that a window's edit controls held when the user entered them. The stack
// records and tells the window whether undo or redo is possible; after each record it
// posts TUndoChangedEvent to the window.
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(EUndoStackError, "TUndoStack::");

// Posted to the stack's window after every add (the user message 406, parameters 1, 0).
class TUndoChangedEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = QEvent::Type(QEvent::User + 406);
    TUndoChangedEvent() : QEvent(EventType) {}
    int wParam() const { return 1; }
    int lParam() const { return 0; }
};

class TUndoStack {
public:
    static constexpr int Capacity = 127;

    // An empty stack that notifies the window.
    explicit TUndoStack(QObject* form);
    // The program-wide stack of the main window (the first top-level main window at
    // its creation), created on first use.
    static TUndoStack& instance();

    // Records the control and its text (a full stack records nothing) and notifies the
    // window either way.
    void add(QObject* edit, const QString& text);
    bool canUndo() const { return m_position >= 1 && m_count >= 1; }
    bool canRedo() const { return m_position > 0 && m_count < m_position; }

    int count() const { return m_count; }
    int position() const { return m_position; }
    QObject* form() const { return m_form; }

private:
    struct Entry {
        QPointer<QObject> edit;
        QString text;
    };

    QPointer<QObject> m_form;
    QList<Entry> m_entries;
    int m_position = 0;
    int m_count = 0;
};
