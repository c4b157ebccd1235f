/*
 * Paints three adjoining lines in shades of the palette, or nothing in the blank style. The
 * setters store a value and ask for a repaint; paintEvent then takes the positions from lines and
 * pairs them by index with a row of three colors.
 */
#include "ui/controls/Spacer.h"

#include <QPainter>

TSpacer::TSpacer(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(9);
}

void TSpacer::setStyle(TSliderStyle style)
{
    m_style = style;
    update();
}

void TSpacer::setHorizontal(bool value)
{
    m_horizontal = value;
    update();
}

QList<QLine> TSpacer::lines(const QSize& size, bool horizontal)
{
    QList<QLine> result;
    // The lines lie around the middle: at the width of 9 set in the constructor, the vertical ones
    // are at x = 3, 4 and 5.
    for (int offset = -1; offset <= 1; ++offset) {
        if (horizontal) {
            const int y = size.height() / 2 + offset;
            result.append(QLine(2, y, size.width() - 2, y));
        } else {
            const int x = size.width() / 2 + offset;
            result.append(QLine(x, 2, x, size.height() - 2));
        }
    }
    return result;
}

void TSpacer::paintEvent(QPaintEvent*)
{
    failure::guarded<ESpacerError>(6900, "Paint", [&] {
        if (m_style == ssBlank)
            return;
        const QPalette& p = palette();
        const QColor inset[] = {p.color(QPalette::Dark), p.color(QPalette::Button), p.color(QPalette::Light)};
        const QColor raised[] = {p.color(QPalette::Light), p.color(QPalette::Button), p.color(QPalette::Dark)};
        // Swapping the dark and light edges turns the sunken look into the raised one; the middle
        // line is the same in both.
        const QColor* colors = m_style == ssInset ? inset : raised;
        QPainter painter(this);
        const QList<QLine> three = lines(size(), m_horizontal);
        for (int i = 0; i < 3; ++i) {
            painter.setPen(colors[i]);
            painter.drawLine(three.at(i));
        }
    });
}
