/*
 * A click by mouse, keyboard or code arrives at handleClick, which takes the focus from the
 * focused control, emits OnClick and then passes on the modal result. Dialog keys go another way:
 * answersDialogKey tells whether the button wants the key, and dialogKey either ends the form or
 * emits OnClick, not both. The Default, Cancel and Help flags that decide this exclude each other,
 * and setting the modal result changes them too.
 */
#include "ui/controls/LiteSpeedButton.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

TLiteSpeedButton::TLiteSpeedButton(QWidget* parent) : QToolButton(parent)
{
    failure::guarded<ELiteSpeedButtonError>(5502, "ctor", [&] {
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        connect(this, &QToolButton::clicked, this, &TLiteSpeedButton::handleClick);
    });
}

void TLiteSpeedButton::setDefault(bool value)
{
    if (value == m_default)
        return;
    m_default = value;
    if (value)
        m_cancel = m_help = false;
}

void TLiteSpeedButton::setCancel(bool value)
{
    if (value == m_cancel)
        return;
    m_cancel = value;
    if (value)
        m_default = m_help = false;
}

void TLiteSpeedButton::setHelp(bool value)
{
    if (value == m_help)
        return;
    m_help = value;
    if (value)
        m_default = m_cancel = false;
}

void TLiteSpeedButton::setModalResult(int value)
{
    m_modalResult = value;
    if (value == mrOk) {
        m_default = true;
        m_cancel = m_help = false;
    } else if (value == mrCancel) {
        m_default = false;
        m_cancel = true;
        m_help = false;
    } else {
        // Help stays as it was, so a help button given mrNone still answers F1.
        m_default = m_cancel = false;
    }
}

void TLiteSpeedButton::takeFocus()
{
    // A button that has the keyboard itself keeps it: the control it came from was left
    // when it got it.
    if (!m_unfocus || hasFocus())
        return;
    if (QWidget* focused = window()->focusWidget())
        focused->clearFocus();
}

void TLiteSpeedButton::endForm()
{
    if (m_modalResult == mrNone)
        return;
    // An enclosing view is asked first; only without one is the window's dialog closed directly,
    // and its exec() then returns this number.
    if (TView* view = TView::enclosing(this))
        view->setModalResult(m_modalResult);
    else if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->done(m_modalResult);
}

void TLiteSpeedButton::mousePressEvent(QMouseEvent* event)
{
    // The focused edit leaves before anything of the button happens.
    takeFocus();
    QToolButton::mousePressEvent(event);
}

void TLiteSpeedButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries the keypad modifier and still presses the button; Ctrl+Return goes to
    // the base class.
    if (enter && hasFocus() && isEnabled() && !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void TLiteSpeedButton::handleClick()
{
    failure::guarded<ELiteSpeedButtonError>(5501, "click", [&] {
        takeFocus();
        // A handler of OnClick may delete the button, and endForm would then read members of a
        // freed object.
        QPointer<TLiteSpeedButton> self(this);
        emit OnClick();
        if (!self || QCoreApplication::closingDown())
            return;
        endForm();
    });
}

bool TLiteSpeedButton::answersDialogKey(int key) const
{
    if (!isEnabled() || !isVisible())
        return false;
    return (key == Qt::Key_Escape && m_cancel) || (key == Qt::Key_Return && m_default) || (key == Qt::Key_F1 && m_help);
}

void TLiteSpeedButton::dialogKey(int)
{
    failure::guarded<ELiteSpeedButtonError>(5500, "CMDialogKey", [&] {
        if (!isEnabled() || !isVisible())
            return;
        // With a modal result the key ends the form without OnClick, whereas a click does both.
        if (m_modalResult != mrNone)
            endForm();
        else
            emit OnClick();
    });
}
