/*
 * Computes where an edit's embedded button sits and paints the two button glyphs. The rectangles
 * depend only on the size and border style passed in, so an edit has to ask again after either
 * changes.
 */
#include "ui/controls/EditButtons.h"

#include <QPainter>
#include <QPixmap>

namespace editbuttons {

// A 100 x 22 edit gives (79, 1) with 20 x 20 when borderless, and (78, 2) with 20 x 18 when
// bordered.
QRect lineButtonRect(QSize size, TBorderStyle style)
{
    if (style == TBorderStyle::bsNone)
        return QRect(size.width() - 21, 1, buttonWidth, size.height() - 2);
    return QRect(size.width() - 22, 2, buttonWidth, size.height() - 4);
}

QRect memoButtonRect(QSize size, TBorderStyle style)
{
    if (style == TBorderStyle::bsNone)
        return QRect(size.width() - 21, size.height() - 20, buttonWidth, buttonWidth);
    // For a 100 x 60 memo this is (78, 38), leaving two pixels for the frame on both sides.
    return QRect(size.width() - 22, size.height() - 22, buttonWidth, buttonWidth);
}

QIcon calculatorGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(2, 0, 11, 15);
    p.fillRect(4, 2, 8, 3, QColor(0, 96, 0));
    // Nine keys of 2 x 2 pixels in steps of three: columns at x 4, 7 and 10, rows at y 7, 10 and
    // 13.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            p.fillRect(4 + 3 * column, 7 + 3 * row, 2, 2, QColor(32, 32, 32));
    return QIcon(pixmap);
}

QIcon notepadGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(2, 0), QPoint(10, 0), QPoint(13, 3), QPoint(13, 15), QPoint(2, 15)}));
    p.drawLine(10, 0, 10, 3);
    p.drawLine(10, 3, 13, 3);
    p.setPen(QColor(0, 0, 160));
    for (int y = 6; y <= 12; y += 3)
        p.drawLine(4, y, 11, y);
    return QIcon(pixmap);
}

}  // namespace editbuttons
