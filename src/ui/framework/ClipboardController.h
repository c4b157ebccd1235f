#pragma once
// The one owner of the Edit commands Cut, Copy, Paste and Delete: it looks at the
// focused control, tells the main form when the answers change, and carries the
// commands out. Only an editable, enabled editor can be cut from, pasted into or
// deleted from; a password edit gives nothing to cut or copy.
#include <QObject>
#include <QString>

#include "foundation/VantrellException.h"

class QWidget;

QUILLORY_UNIT_ERROR(EClipboardControllerError, "TClipboardController::");

class TClipboardController : public QObject {
    Q_OBJECT
public:
    static TClipboardController& instance();

    bool canCut() const;
    bool canCopy() const;
    bool canPaste() const;
    bool canDelete() const;
    // Re-computes the four answers; when one changed, posts TClipboardChangedEvent to
    // the main form. Nothing while the main form is missing or hidden.
    bool checkState();

    void cut();
    void copy();
    void copyText(const QString& text);
    void paste();
    void deleteSelection();

    bool lastCanCut() const { return m_canCut; }
    bool lastCanCopy() const { return m_canCopy; }
    bool lastCanPaste() const { return m_canPaste; }
    bool lastCanDelete() const { return m_canDelete; }

private:
    TClipboardController();
    static QWidget* focused();

    bool m_canCut = false;
    bool m_canCopy = false;
    bool m_canPaste = false;
    bool m_canDelete = false;
};
