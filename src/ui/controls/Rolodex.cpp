/*
 * Builds a row of 27 small buttons when constructed and keeps it against the right edge at every
 * resize. A button's index in the shared list decides its caption, its width and its place, so the
 * order of the list must not change. A click passes through buttonClick, which emits the caption
 * as the signal's text.
 */
#include "ui/controls/Rolodex.h"

#include <QEvent>

#include <algorithm>

#include "ui/controls/LiteSpeedButton.h"

TRolodex::TRolodex(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("rolodex"));
    createButtons();
    // Needs the buttons to exist, since it sets the look of those in the list.
    setFlat(m_flat);
}

// A deleted child leaves its parent's list of children, so the base class does not delete the
// buttons a second time.
TRolodex::~TRolodex()
{
    // The buttons go first, then the strip.
    qDeleteAll(m_buttons);
}

QString TRolodex::captionOf(int index)
{
    return index == 0 ? QStringLiteral("#") : QString(QChar(64 + index));
}

TLiteSpeedButton* TRolodex::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void TRolodex::createButtons()
{
    if (m_created)
        return;
    try {
        setFixedHeight(22);
        m_flat = true;
        for (int i = 0; i < buttonCount; ++i) {
            auto* b = new TLiteSpeedButton(this);
            b->setObjectName(QStringLiteral("cmdRolodex") + (i == 0 ? QStringLiteral("Number") : captionOf(i)));
            b->setText(captionOf(i));
            // Just a starting size; arrangeButtons sets it again after the loop.
            b->setFixedSize(i == 0 || i == 13 || i == 23 ? 11 : 10, height() + 2);
            b->setCursor(Qt::ArrowCursor);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setContentsMargins(0, 0, 0, 0);
            connect(b, &TLiteSpeedButton::OnClick, this, [this, b] { buttonClick(b); });
            m_buttons.append(b);
        }
        arrangeButtons();
        // Set last, so a failed attempt can be repeated.
        m_created = true;
    } catch (const TVantrellException& e) {
        // Drops the buttons made so far and their pointers, so neither the destructor nor another
        // attempt meets deleted ones.
        qDeleteAll(m_buttons);
        m_buttons.clear();
        throw ERolodexError(e.trace(), 6500, QStringLiteral("create"));
    } catch (const std::exception& e) {
        qDeleteAll(m_buttons);
        m_buttons.clear();
        throw ERolodexError(QStringLiteral("create - ") + exceptionMessage(e), 6501);
    }
}

void TRolodex::arrangeButtons()
{
    int a = 3;
    for (int i = 0; i < m_buttons.size(); ++i) {
        TLiteSpeedButton* b = m_buttons.at(i);
        if (m_flat) {
            const int w = i == 0 || i == 13 || i == 23 ? 11 : 10;
            b->setFixedSize(w, std::max(0, height() - 2));
            // Three buttons are a pixel wider, and `a` shrinks after each to make room. In a width
            // of 300, button 0 is at 0 and 11 wide, button 1 at 12, and button 26 at 289, which
            // leaves one pixel between neighbours.
            b->move(width() - a - 11 - (26 - i) * 11, 1);
            if (i == 0 || i == 13 || i == 23)
                --a;
        } else {
            b->setFixedSize(10, std::max(0, height() - 3));
            // Steps of 13 with buttons 10 wide leave gaps of three pixels; the whole row takes 27
            // * 13 = 351.
            b->move(width() - 13 - (26 - i) * 13, 0);
        }
    }
}

void TRolodex::setFlat(bool value)
{
    m_flat = value;
    for (TLiteSpeedButton* b : m_buttons)
        b->setAutoRaise(value);
    arrangeButtons();
}

void TRolodex::buttonClick(TLiteSpeedButton* button)
{
    emit OnButtonClick(this, button->text());
}

void TRolodex::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    arrangeButtons();
}

void TRolodex::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        for (TLiteSpeedButton* b : m_buttons)
            if (!b->isHidden())
                b->setEnabled(isEnabled());
}
