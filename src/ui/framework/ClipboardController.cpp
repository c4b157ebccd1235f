/*
 * Carries out cut, copy, paste and delete on whichever widget has the keyboard focus, and tracks
 * which of them are possible. Each command looks up the focused widget afresh and wraps it in an
 * Editor, which hides the differences between the three text widget classes. checkState compares
 * the four answers with those of its last run and posts one event to the main window when any
 * differs. It runs at every change of focus and after a cut or copy made here.
 */
#include "ui/framework/ClipboardController.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ui/framework/ViewCommands.h"

namespace {

// The editor kinds the commands act on.
struct Editor {
    // At most one of the three is set, as no widget is of two of these classes. All are null for
    // another kind of widget or when nothing has the focus.
    QLineEdit* line = nullptr;
    QPlainTextEdit* plain = nullptr;
    QTextEdit* rich = nullptr;

    explicit Editor(QWidget* w)
        : line(qobject_cast<QLineEdit*>(w)), plain(qobject_cast<QPlainTextEdit*>(w)), rich(qobject_cast<QTextEdit*>(w))
    {
    }
    bool isEditor() const { return line || plain || rich; }
    QWidget* widget() const
    {
        return line ? static_cast<QWidget*>(line) : plain ? static_cast<QWidget*>(plain) : static_cast<QWidget*>(rich);
    }
    bool readOnly() const { return line ? line->isReadOnly() : plain ? plain->isReadOnly() : rich->isReadOnly(); }
    // isEditor has to come first: the other two fall through to `rich`, which is null when the
    // widget is no editor.
    bool editable() const { return isEditor() && !readOnly() && widget()->isEnabled(); }
    // Every echo mode but the normal one counts, so a field that shows nothing while typing is
    // covered too. The multi-line editors have no such mode.
    bool password() const { return line && line->echoMode() != QLineEdit::Normal; }
    // An edit whose typing is switched off (a button edit with EditorEnabled off) takes
    // no cut and no paste; its text changes through its button only.
    bool refusesCutAndPaste() const
    {
        // A widget without this property gives an invalid value and counts as accepting both
        // commands.
        const QVariant enabled = widget()->property("EditorEnabled");
        return enabled.isValid() && !enabled.toBool();
    }
    bool hasSelection() const
    {
        return line ? line->hasSelectedText()
            : plain ? plain->textCursor().hasSelection()
                    : rich->textCursor().hasSelection();
    }
    QString selected() const
    {
        if (line)
            return line->selectedText();
        QString text = plain ? plain->textCursor().selectedText() : rich->textCursor().selectedText();
        // Qt puts U+2029 between the paragraphs of a cursor's selection, which other programs
        // would not take as a line break.
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return text;
    }
    QString all() const { return line ? line->text() : plain ? plain->toPlainText() : rich->toPlainText(); }
    // Removes the selection, or everything when nothing is selected (undoable).
    void removeSelectionOrAll()
    {
        if (line) {
            if (!line->hasSelectedText())
                line->selectAll();
            // Without a selection this would remove a single character, hence selectAll before it.
            line->del();
            return;
        }
        QTextCursor cursor = plain ? plain->textCursor() : rich->textCursor();
        if (!cursor.hasSelection())
            cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        // textCursor returns a copy: the removal changes the document, but the editor's own cursor
        // moves only when the copy is set back.
        if (plain)
            plain->setTextCursor(cursor);
        else
            rich->setTextCursor(cursor);
    }
    // Replaces the selection if there is one. The rich editor gets plain text as well, so no
    // formatting comes along.
    void insert(const QString& text)
    {
        if (line)
            line->insert(text);
        else if (plain)
            plain->insertPlainText(text);
        else
            rich->insertPlainText(text);
    }
};

bool clipboardHoldsText()
{
    // Qt may give no data object at all, so the pointer is tested before use.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

}  // namespace

TClipboardController::TClipboardController()
{
    connect(qApp, &QApplication::focusChanged, this, [this] { checkState(); });
}

TClipboardController& TClipboardController::instance()
{
    // The lambda names its return type because it would otherwise return by value, and a QObject
    // cannot be copied.
    return failure::guarded<EClipboardControllerError>(2600, "instance", []() -> TClipboardController& {
        // Made at the first call, which must come after the application object exists, as the
        // constructor connects to it. Nothing here deletes it.
        static TClipboardController* controller = new TClipboardController;
        return *controller;
    });
}

QWidget* TClipboardController::focused()
{
    return QApplication::focusWidget();
}

bool TClipboardController::canCut() const
{
    return failure::guarded<EClipboardControllerError>(2601, "canCut", [] {
        const Editor editor(focused());
        return editor.editable() && !editor.password();
    });
}

bool TClipboardController::canCopy() const
{
    return failure::guarded<EClipboardControllerError>(2602, "canCopy", [] {
        QWidget* w = focused();
        const Editor editor(w);
        if (editor.isEditor())
            return !editor.password();
        // A combo box can be copied from, though it is no Editor; copy has a branch of its own for
        // it.
        return qobject_cast<QComboBox*>(w) != nullptr;
    });
}

bool TClipboardController::canPaste() const
{
    return failure::guarded<EClipboardControllerError>(
        2603, "canPaste", [] { return Editor(focused()).editable() && clipboardHoldsText(); });
}

bool TClipboardController::canDelete() const
{
    // Password fields are included: deleting puts none of their text on the clipboard.
    return failure::guarded<EClipboardControllerError>(2604, "canDelete", [] { return Editor(focused()).editable(); });
}

bool TClipboardController::checkState()
{
    QWidget* main = applicationMainForm();
    // The stored answers stay as they are while the main window is missing or hidden, so a
    // difference is still found by a later call.
    if (!main || !main->isVisible())
        return false;
    bool changed = false;
    auto update = [&changed](bool& last, bool now) {
        if (last != now) {
            last = now;
            changed = true;
        }
    };
    // All four are brought up to date even after the first difference, so a single event stands
    // for all the changes.
    update(m_canCut, canCut());
    update(m_canCopy, canCopy());
    update(m_canPaste, canPaste());
    update(m_canDelete, canDelete());
    if (changed)
        QCoreApplication::postEvent(main, new TClipboardChangedEvent);
    return changed;
}

void TClipboardController::cut()
{
    failure::guarded<EClipboardControllerError>(2605, "cut", [&] {
        Editor editor(focused());
        // editable goes first, as the last test reads a property of the widget and needs one to be
        // there.
        if (!editor.editable() || editor.password() || editor.refusesCutAndPaste())
            return;
        // The text is taken before it is removed. With "abc" in the field and nothing selected,
        // the clipboard gets "abc" and the field ends up empty.
        QGuiApplication::clipboard()->setText(editor.hasSelection() ? editor.selected() : editor.all());
        editor.removeSelectionOrAll();
        // The focus has not moved, so no signal would report that the clipboard's new text may now
        // allow a paste.
        checkState();
    });
}

void TClipboardController::copyText(const QString& text)
{
    failure::guarded<EClipboardControllerError>(2606, "copyText", [&] { QGuiApplication::clipboard()->setText(text); });
}

void TClipboardController::copy()
{
    failure::guarded<EClipboardControllerError>(2607, "copy", [&] {
        QWidget* w = focused();
        const Editor editor(w);
        if (editor.isEditor()) {
            if (editor.password())
                return;
            QGuiApplication::clipboard()->setText(editor.hasSelection() ? editor.selected() : editor.all());
            checkState();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // A drop-down list has no selected text to give.
            QGuiApplication::clipboard()->setText(combo->lineEdit() ? combo->lineEdit()->selectedText() : QString());
            checkState();
        }
    });
}

void TClipboardController::paste()
{
    failure::guarded<EClipboardControllerError>(2608, "paste", [&] {
        // Also makes sure that the focused widget is an editor, which the lines below rely on.
        if (!canPaste())
            return;
        Editor editor(focused());
        if (editor.refusesCutAndPaste())
            return;
        editor.insert(QGuiApplication::clipboard()->text());
    });
}

void TClipboardController::deleteSelection()
{
    failure::guarded<EClipboardControllerError>(2609, "delete", [&] {
        Editor editor(focused());
        // Takes the whole text when nothing is selected, as cut does, but leaves the clipboard
        // alone.
        if (editor.editable())
            editor.removeSelectionOrAll();
    });
}
