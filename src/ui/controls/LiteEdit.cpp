#include "ui/controls/LiteEdit.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>

#include "foundation/Random.h"
#include "foundation/Toolbox.h"
#include "foundation/UndoStack.h"
#include "ui/framework/ClipboardController.h"
#include "ui/framework/View.h"

namespace {

// The characters a one-line edit shows as a blank: control characters (a tab as a wide
// blank), line and paragraph separators and the object replacement character.
bool shownAsBlank(QChar c)
{
    return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
        c == QChar::ObjectReplacementCharacter;
}

// Holds each of them as the blank it is shown as, whichever way the text came in (typed,
// pasted, dropped, set), so that what the edit gives is what it shows.
class TOneLineText final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        if (std::any_of(input.cbegin(), input.cend(), shownAsBlank))
            std::replace_if(input.begin(), input.end(), shownAsBlank, QChar(QChar::Space));
        return Acceptable;
    }
};

}  // namespace

TLiteEdit::TLiteEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new TOneLineText(this));
    setFrame(true);
    setCursor(Qt::IBeamCursor);
    showColor(clWindow);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_rewriting)
            emit OnChange();
    });
}

void TLiteEdit::rewriteText(const std::function<void()>& write)
{
    const QScopedValueRollback<bool> rewriting(m_rewriting, true);
    write();
}

void TLiteEdit::showColor(TColor color)
{
    m_shownColor = color;
    const QColor base = toQColor(isEnabled() ? color : m_disabledColor);
    const QColor windowText = toQColor(clWindowText);
    const struct {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QColor color;
    } wanted[] = {{QPalette::Active, QPalette::Base, base},
                  {QPalette::Inactive, QPalette::Base, base},
                  {QPalette::Disabled, QPalette::Base, toQColor(m_disabledColor)},
                  {QPalette::Disabled, QPalette::Text, toQColor(clGrayText)},
                  {QPalette::Active, QPalette::Text, windowText},
                  {QPalette::Inactive, QPalette::Text, windowText}};
    // An edit whose own palette holds these colours already keeps it: setting it again
    // would change nothing, yet resolve it against its parent's palette first.
    const QPalette& shown = palette();
    bool holds = testAttribute(Qt::WA_SetPalette);
    for (const auto& entry : wanted)
        holds = holds && shown.isBrushSet(entry.group, entry.role) &&
            shown.brush(entry.group, entry.role) == QBrush(entry.color);
    if (holds)
        return;
    QPalette p = shown;
    for (const auto& entry : wanted)
        p.setColor(entry.group, entry.role, entry.color);
    setPalette(p);
}

void TLiteEdit::setFocusColor(TColor color)
{
    failure::guarded<ELiteEditError>(5100, "setFocusColor", [&] {
        m_focusColor = color;
        if (hasFocus() && isEnabled())
            showColor(color);
        update();
    });
}

void TLiteEdit::setDisabledColor(TColor color)
{
    failure::guarded<ELiteEditError>(5101, "setDisabledColor", [&] {
        m_disabledColor = color;
        showColor(isEnabled() ? m_shownColor : color);
        update();
    });
}

void TLiteEdit::setEnabled(bool value)
{
    failure::guarded<ELiteEditError>(5117, "setEnabled", [&] {
        QLineEdit::setEnabled(value);
        showColor(value ? clWindow : m_disabledColor);
    });
}

void TLiteEdit::replaceText(const QString& text, int cursor)
{
    // A read-only edit reports no undo even when it holds some: it is always set.
    const bool unchanged = !isReadOnly() && inputMask().isEmpty() && !isUndoAvailable() && !isRedoAvailable() &&
        !isModified() && !hasSelectedText() && text.size() <= maxLength() && this->text() == text;
    const int position = cursor < 0 ? static_cast<int>(text.size()) : cursor;
    if (unchanged) {
        if (cursorPosition() != position)
            setCursorPosition(position);
        return;
    }
    // The frame does not depend on the text: unless something else about the edit changes
    // on the way (its colours, state, size or place), only the text area is painted again.
    // The edit asks for a whole-widget paint on every text change; those requests are held
    // back while the text is set.
    const bool narrow = isVisible() && updatesEnabled() && !m_settingText && actions().isEmpty();
    if (!narrow) {
        setText(text);
        if (cursorPosition() != position)
            setCursorPosition(position);
        return;
    }
    const QRect before = geometry();
    const bool framed = hasFrame();
    m_settingText = true;
    m_wholePaint = false;
    setAttribute(Qt::WA_UpdatesDisabled, true);
    struct Release {
        TLiteEdit& edit;
        ~Release()
        {
            edit.setAttribute(Qt::WA_UpdatesDisabled, false);
            edit.m_settingText = false;
        }
    };
    {
        const Release release{*this};
        setText(text);
        if (cursorPosition() != position)
            setCursorPosition(position);
    }
    if (m_wholePaint || geometry() != before || hasFrame() != framed || !isVisible())
        update();
    else
        update(textArea());
}

QRect TLiteEdit::textArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // The text margins (buttons at an end of the edit) lie outside it: the text is clipped
    // to what is left.
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
}

int TLiteEdit::getLongint() const
{
    return failure::guarded<ELiteEditError>(5110, "getLongint",
                                            [&] { return text().isEmpty() ? -1 : TToolbox::toInteger(text()); });
}

void TLiteEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    failure::guarded<ELiteEditError>(5106, "doEnter", [&] {
        postChildMessage(this, cm::ChildEnabled);
        TClipboardController::instance().checkState();
        showColor(isEnabled() ? m_focusColor : m_disabledColor);
        if (TView* view = TView::enclosing(parentWidget()); view && view->undoStack())
            view->undoStack()->add(this, text());
        if (m_undoStack)
            m_undoStack->add(this, text());
    });
}

void TLiteEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    failure::guarded<ELiteEditError>(5107, "doExit", [&] {
        postChildMessage(this, cm::ChildDisabled);
        TClipboardController::instance().checkState();
        showColor(isEnabled() ? clWindow : m_disabledColor);
    });
}

void TLiteEdit::keyPressEvent(QKeyEvent* event)
{
    failure::guarded<ELiteEditError>(5109, "keyDown", [&] {
        postChildMessage(this, cm::ChildKeyDown);
        TRand32::instance().stir();
    });
    // The lock swallows typed characters; keys without a character (arrows, Delete,
    // Tab, Enter, Escape) still work.
    const QString typed = event->text();
    const bool character = !typed.isEmpty() && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter &&
        event->key() != Qt::Key_Escape && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab;
    if (m_keyPressLock && character) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TLiteEdit::keyReleaseEvent(QKeyEvent* event)
{
    failure::guarded<ELiteEditError>(5104, "keyUp", [&] { postChildMessage(this, cm::ChildKeyUp); });
    QLineEdit::keyReleaseEvent(event);
}

void TLiteEdit::changeEvent(QEvent* event)
{
    // A change of colours, font, style or state while a text is set needs the whole edit
    // painted, not only its text area.
    if (m_settingText)
        m_wholePaint = true;
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        failure::guarded<ELiteEditError>(5116, "WMEnable", [&] {
            showColor(isEnabled() ? (hasFocus() ? m_focusColor : clWindow) : m_disabledColor);
            update();
        });
}
