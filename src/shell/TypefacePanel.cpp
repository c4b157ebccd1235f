/*
 * Keeps the chosen typeface and colour apart from the font the label draws with. Each setter
 * changes the stored value and then calls showTypeface, which derives the drawn font and palette
 * from it. Reading a size back therefore gives the chosen one, not the drawn one.
 */
#include "shell/TypefacePanel.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

TTypefacePanel::TTypefacePanel(QWidget* parent, const QString& name) : QLabel(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    setMinimumHeight(26);
    m_typeface = font();
    showTypeface();
}

void TTypefacePanel::setTypeface(const QFont& typeface)
{
    m_typeface = typeface;
    showTypeface();
}

void TTypefacePanel::setTypefaceName(const QString& name)
{
    m_typeface.setFamily(name);
    showTypeface();
}

int TTypefacePanel::typefaceSize() const
{
    return m_typeface.pointSize();
}

void TTypefacePanel::setTypefaceSize(int points)
{
    // Zero or a negative size leaves the stored size as it was.
    if (points > 0)
        m_typeface.setPointSize(points);
    showTypeface();
}

void TTypefacePanel::setTypefaceColor(TColor color)
{
    m_color = color;
    showTypeface();
}

void TTypefacePanel::setStyle(bool bold, bool italic)
{
    m_typeface.setBold(bold);
    m_typeface.setItalic(italic);
    showTypeface();
}

void TTypefacePanel::showTypeface()
{
    QFont shown = m_typeface;
    // Large sizes are described, not shown at full size: the panel keeps its height.
    shown.setPointSize(std::clamp(m_typeface.pointSize(), 6, 11));
    // A 24 point typeface is drawn at 11 while typefaceSize still answers 24.
    setFont(shown);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, toQColor(m_color));
    setPalette(p);
}

void TTypefacePanel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Releasing the button outside the panel cancels the click, and an unset OnClick must not be
    // called.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled() && OnClick)
        OnClick();
}

void TTypefacePanel::keyPressEvent(QKeyEvent* event)
{
    // Without a handler the space bar goes on to the label like other keys.
    if (event->key() == Qt::Key_Space && OnClick) {
        OnClick();
        return;
    }
    QLabel::keyPressEvent(event);
}
