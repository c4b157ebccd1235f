/*
 * A multi-line edit with a button at its right that opens its text in a notepad window and takes
 * the result back. Gaining or losing the focus posts a message, rechecks the clipboard controller
 * and recolours the memo; gaining it also records the text in the enclosing view's undo stack.
 * Colour changes go through showColor, and the button's place is worked out again whenever the
 * size or border changes.
 */
#include "ui/controls/LiteMemo.h"

#include <QFocusEvent>
#include <QPointer>

#include "foundation/UndoStack.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/Notepad.h"
#include "ui/framework/ClipboardController.h"
#include "ui/framework/View.h"

TLiteMemo::TLiteMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    m_button = new TLiteSpeedButton(this);
    m_button->setObjectName(QStringLiteral("btnNotepad"));
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setToolTip(QStringLiteral("Notepad"));
    m_button->setIcon(editbuttons::notepadGlyph());
    m_button->setAutoRaise(false);
    connect(m_button, &TLiteSpeedButton::OnClick, this, &TLiteMemo::buttonClick);
    // Keeps a strip as wide as the button free at the right, so that text does not run beneath it.
    setViewportMargins(0, 0, editbuttons::buttonWidth, 0);
    showColor(clWindow);
    placeButton();
}

void TLiteMemo::showColor(TColor color)
{
    m_shownColor = color;
    QPalette p = palette();
    // Active and inactive get the same colour, so the memo looks the same when its window is not
    // the active one.
    p.setColor(QPalette::Active, QPalette::Base, toQColor(isEnabled() ? color : m_disabledColor));
    p.setColor(QPalette::Inactive, QPalette::Base, toQColor(isEnabled() ? color : m_disabledColor));
    p.setColor(QPalette::Disabled, QPalette::Base, toQColor(m_disabledColor));
    p.setColor(QPalette::Disabled, QPalette::Text, toQColor(clGrayText));
    setPalette(p);
}

void TLiteMemo::setDisabledColor(TColor color)
{
    // Stored first, because showColor reads it for the disabled palette entries even while the
    // memo is enabled.
    m_disabledColor = color;
    showColor(isEnabled() ? m_shownColor : color);
}

void TLiteMemo::setBorderStyle(TBorderStyle style)
{
    failure::guarded<ELiteMemoError>(5301, "setBorderStyle", [&] {
        m_borderStyle = style;
        setFrameShape(style == TBorderStyle::bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
        m_button->setAutoRaise(style == TBorderStyle::bsNone);
        placeButton();
    });
}

void TLiteMemo::placeButton()
{
    // Depends on m_borderStyle, so setBorderStyle stores the new style before calling this.
    m_button->setGeometry(editbuttons::memoButtonRect(size(), m_borderStyle));
}

void TLiteMemo::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    placeButton();
}

void TLiteMemo::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    failure::guarded<ELiteMemoError>(5302, "doEnter", [&] {
        postChildMessage(this, cm::ChildEnabled);
        TClipboardController::instance().checkState();
        showColor(isEnabled() ? m_focusColor : m_disabledColor);
        // Records the text as it stands on entry, before any typing; without a view or an undo
        // stack nothing is recorded.
        if (TView* view = TView::enclosing(parentWidget()); view && view->undoStack())
            view->undoStack()->add(this, toPlainText());
    });
}

void TLiteMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    failure::guarded<ELiteMemoError>(5303, "doExit", [&] {
        postChildMessage(this, cm::ChildDisabled);
        TClipboardController::instance().checkState();
        showColor(isEnabled() ? clWindow : m_disabledColor);
    });
}

void TLiteMemo::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    // The event arrives after the state has changed, so isEnabled() already gives the new one.
    if (event->type() == QEvent::EnabledChange)
        showColor(isEnabled() ? (hasFocus() ? m_focusColor : clWindow) : m_disabledColor);
}

void TLiteMemo::buttonClick()
{
    failure::guarded<ELiteMemoError>(5300, "buttonClick", [&] {
        const bool editable = isEnabled() && !isReadOnly();
        QPointer<TLiteMemo> self(this);
        TfrmNotepad notepad(window());
        notepad.memo()->setPlainText(toPlainText());
        notepad.memo()->setReadOnly(!editable);
        m_notepad = &notepad;
        // Receivers get the notepad already filled and not yet running.
        emit notepadOpened(&notepad);
        const bool ok = notepad.execute();
        // The memo may be destroyed while the notepad runs; no member may be touched then.
        if (!self)
            return;
        m_notepad = nullptr;
        // Only an editable memo takes the edited text back, and only a changed one: the
        // same text again is no change of it.
        const QString edited = notepad.memo()->toPlainText();
        // The state is checked again because it can change while the notepad is open. Setting the
        // text also resets the memo's own undo history and cursor, another reason to skip equal
        // text.
        if (ok && editable && isEnabled() && !isReadOnly() && edited != toPlainText())
            setPlainText(edited);
    });
}
