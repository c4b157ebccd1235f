/*
 * Lays a button over the right end of a line edit and refuses cut and paste while editorAllowed is
 * false, that is, with the editor disabled or the edit read-only. Direct calls, shortcuts, the
 * context menu and drops reach the text by separate ways, so each has its own check. placeButton
 * must run again whenever the size or border style changes.
 */
#include "ui/controls/ButtonEdit.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>

#include "ui/controls/LiteSpeedButton.h"

TButtonEdit::TButtonEdit(QWidget* parent) : TLiteEdit(parent)
{
    m_button = new TLiteSpeedButton(this);
    m_button->setObjectName(QStringLiteral("btnChoose"));
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setAutoRaise(false);
    connect(m_button, &TLiteSpeedButton::OnClick, this, [this] { emit OnButtonClick(this); });
    // The right margin of 22, the button's 20 and a gap of 2, keeps text from running under the
    // button.
    setTextMargins(0, 0, editbuttons::buttonWidth + 2, 0);
    placeButton();
}

void TButtonEdit::setBorderStyle(TBorderStyle style)
{
    failure::guarded<EButtonEditError>(2400, "setBorderStyle", [&] {
        m_borderStyle = style;
        setFrame(style == TBorderStyle::bsSingle);
        m_button->setAutoRaise(style == TBorderStyle::bsNone);
        placeButton();
    });
}

QIcon TButtonEdit::getBitmap() const
{
    return m_button->icon();
}

void TButtonEdit::setBitmap(const QIcon& glyph)
{
    m_button->setIcon(glyph);
}

void TButtonEdit::placeButton()
{
    m_button->setGeometry(editbuttons::lineButtonRect(size(), m_borderStyle));
}

void TButtonEdit::resizeEvent(QResizeEvent* event)
{
    TLiteEdit::resizeEvent(event);
    placeButton();
}

// QLineEdit's cut and paste are not virtual, so calls through a QLineEdit pointer do not come
// here.
void TButtonEdit::cut()
{
    if (editorAllowed())
        QLineEdit::cut();
}

void TButtonEdit::paste()
{
    if (editorAllowed())
        QLineEdit::paste();
}

void TButtonEdit::keyPressEvent(QKeyEvent* event)
{
    if (!editorAllowed() && (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste))) {
        // Accepting the event keeps the refused shortcut from passing to the parent widget.
        event->accept();
        return;
    }
    TLiteEdit::keyPressEvent(event);
}

void TButtonEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!editorAllowed()) {
        for (QAction* action : menu->actions()) {
            // Qt's object names identify the actions because their texts are translated.
            const QString name = action->objectName();
            if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-paste"))
                action->setEnabled(false);
        }
    }
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TButtonEdit::dropEvent(QDropEvent* event)
{
    if (!editorAllowed()) {
        event->ignore();
        return;
    }
    TLiteEdit::dropEvent(event);
}
