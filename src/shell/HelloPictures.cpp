/*
 * Paints small pictures with QPainter into pixmaps. An activity icon starts in activityIcon, which
 * clears a pixmap and picks the ink set, and goes on to drawActivity, which chooses a drawing by
 * number and composes it from helpers for people, pages, text lines, crosses and dollar signs. The
 * helpers share one painter and leave its pen, brush or font changed, so a drawing step must not
 * count on the state it finds. Coordinates in drawActivity are pixels of the 36 by 36 icon, and
 * later shapes cover earlier ones. The banner picture and the caption glyphs use painters of their
 * own and none of these helpers.
 */
#include "shell/HelloPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace hello_pictures {

namespace {

// The colours an icon is drawn with: its own, or the greys of an unavailable activity.
struct TInk {
    QColor main;
    QColor accent;
    QColor line;
    QColor paper;
    QColor skin;
};

// The values fill TInk by position: main, accent, line, paper, skin. Reordering the fields would
// shift the colours without an error.
TInk inkFor(bool enabled)
{
    if (enabled)
        return {QColor(30, 90, 200), QColor(200, 30, 40), QColor(40, 40, 60), QColor(255, 255, 250),
                QColor(240, 200, 160)};
    return {QColor(150, 150, 150), QColor(120, 120, 120), QColor(110, 110, 110), QColor(225, 225, 225),
            QColor(200, 200, 200)};
}

// Builds a bust round the centre of the head. The curve gets only three quarters of the way to its
// control points, so the shoulders peak 9.25 × scale below that centre, clear of the head's radius
// of 5.5 × scale. With head (18, 10) and scale 1.3 they span x 3.7 to 32.3 and end at y 34.7, just
// inside the icon.
void person(QPainter& p, const TInk& ink, const QPointF& head, qreal scale, const QColor& body)
{
    p.setPen(QPen(ink.line, 1));
    p.setBrush(body);
    QPainterPath shoulders;
    const qreal w = 11 * scale;
    const qreal top = head.y() + 6 * scale;
    shoulders.moveTo(head.x() - w, top + 13 * scale);
    shoulders.cubicTo(head.x() - w, top, head.x() + w, top, head.x() + w, top + 13 * scale);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setBrush(ink.skin);
    p.drawEllipse(head, 5.5 * scale, 5.5 * scale);
}

// The sheet is a rectangle with its top right corner cut off 7 pixels in, and the two lines
// complete the fold. The 7 stands in the polygon and in both lines and has to change in all of
// them together.
void page(QPainter& p, const TInk& ink, const QRectF& r)
{
    p.setPen(QPen(ink.line, 1));
    p.setBrush(ink.paper);
    QPolygonF sheet;
    sheet << r.topLeft() << QPointF(r.right() - 7, r.top()) << QPointF(r.right(), r.top() + 7) << r.bottomRight()
          << r.bottomLeft();
    p.drawPolygon(sheet);
    p.drawLine(QPointF(r.right() - 7, r.top()), QPointF(r.right() - 7, r.top() + 7));
    p.drawLine(QPointF(r.right() - 7, r.top() + 7), QPointF(r.right(), r.top() + 7));
}

// The lines lie 4 pixels apart and the first is at top itself: count 5 from top 9 gives y 9, 13,
// 17, 21 and 25.
void textLines(QPainter& p, const TInk& ink, qreal left, qreal right, qreal top, int count)
{
    p.setPen(QPen(ink.line, 1));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * 4), QPointF(right, top + i * 4));
}

// arm is half a bar's length, so arm 7 with thickness 5 gives two bars of 14 by 5. An outline
// would widen them, hence no pen.
void cross(QPainter& p, const QColor& colour, const QPointF& centre, qreal arm, qreal thickness)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(centre.x() - thickness / 2, centre.y() - arm, thickness, 2 * arm));
    p.drawRect(QRectF(centre.x() - arm, centre.y() - thickness / 2, 2 * arm, thickness));
}

// Text takes its colour from the pen, not from the brush.
void dollar(QPainter& p, const QColor& colour, const QRectF& box, int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, QStringLiteral("$"));
}

void drawActivity(QPainter& p, int activity, const TInk& ink)
{
    switch (activity) {
    case 1:  // the user
        person(p, ink, QPointF(18, 10), 1.3, ink.main);
        break;
    case 2: {  // the plan: a shield with a cross
        QPainterPath shield;
        shield.moveTo(18, 3);
        shield.lineTo(31, 8);
        shield.cubicTo(31, 22, 25, 29, 18, 33);
        shield.cubicTo(11, 29, 5, 22, 5, 8);
        shield.closeSubpath();
        p.setPen(QPen(ink.line, 1));
        p.setBrush(ink.main);
        p.drawPath(shield);
        cross(p, ink.paper, QPointF(18, 16), 7, 5);
        break;
    }
    case 3:  // other family members
        person(p, ink, QPointF(12, 11), 1.0, ink.accent);
        person(p, ink, QPointF(24, 13), 0.9, ink.main);
        break;
    case 4: {  // further benefits: a heart with a plus
        QPainterPath heart;
        // The last two curves mirror the first two about x = 18, so control points at x 15 and 3
        // come back as 21 and 33. A change on one side needs its twin on the other.
        heart.moveTo(18, 31);
        heart.cubicTo(2, 20, 3, 6, 11, 6);
        heart.cubicTo(15, 6, 18, 10, 18, 12);
        heart.cubicTo(18, 10, 21, 6, 25, 6);
        heart.cubicTo(33, 6, 34, 20, 18, 31);
        p.setPen(QPen(ink.line, 1));
        p.setBrush(ink.accent);
        p.drawPath(heart);
        cross(p, ink.paper, QPointF(18, 16), 5, 3);
        break;
    }
    case 5:  // a provider: the doctor's bag
        // The handle comes first, as a mere outline: its lower end reaches y 14, and the bag,
        // which starts at y 11, hides it.
        p.setPen(QPen(ink.line, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(12, 5, 12, 9), 3, 3);
        p.setPen(QPen(ink.line, 1));
        p.setBrush(ink.main);
        p.drawRoundedRect(QRectF(3, 11, 30, 21), 4, 4);
        cross(p, ink.paper, QPointF(18, 21.5), 6, 4);
        break;
    case 6:  // a visit: the calendar page
        p.setPen(QPen(ink.line, 1));
        p.setBrush(ink.paper);
        p.drawRect(QRectF(4, 7, 28, 25));
        p.setBrush(ink.accent);
        p.drawRect(QRectF(4, 7, 28, 7));
        p.setPen(QPen(ink.line, 2));
        p.drawLine(QPointF(11, 4), QPointF(11, 10));
        p.drawLine(QPointF(25, 4), QPointF(25, 10));
        p.setPen(QPen(ink.line, 1));
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) {
                // One of the twelve days is filled, at x 7 + 2 × 6 = 19 and y 17 + 5 = 22.
                const bool marked = row == 1 && column == 2;
                p.setBrush(marked ? ink.main : ink.paper);
                p.drawRect(QRectF(7 + column * 6, 17 + row * 5, 4, 3));
            }
        break;
    case 7:  // a bill
        page(p, ink, QRectF(6, 3, 24, 30));
        // The two pairs of lines, at y 9 and 13 and at y 25 and 29, leave the space between them
        // for the dollar sign.
        textLines(p, ink, 10, 20, 9, 2);
        textLines(p, ink, 10, 26, 25, 2);
        dollar(p, ink.accent, QRectF(14, 11, 16, 14), 13);
        break;
    case 8: {  // an explanation of benefits: a page with a tick
        page(p, ink, QRectF(6, 3, 24, 30));
        textLines(p, ink, 10, 22, 9, 5);
        QPainterPath tick;
        tick.moveTo(15, 23);
        tick.lineTo(20, 29);
        tick.lineTo(33, 14);
        p.setPen(QPen(ink.main, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // page left its paper brush set, and drawPath would fill even this open path, so the brush
        // is taken off.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    case 9: {  // a payment: a bank note and a coin
        // TInk has no green or gold, so the set for an available activity is recognised by its
        // main colour. The two sets must therefore keep different main colours.
        const QColor note = ink.main == inkFor(true).main ? QColor(60, 150, 70) : ink.main;
        p.setPen(QPen(ink.line, 1));
        p.setBrush(note);
        p.drawRect(QRectF(2, 8, 26, 15));
        p.setBrush(ink.paper);
        p.drawEllipse(QPointF(15, 15.5), 4, 4);
        const QColor coin = ink.main == inkFor(true).main ? QColor(230, 180, 40) : ink.accent;
        p.setBrush(coin);
        p.drawEllipse(QPointF(25, 24), 9, 9);
        // The box is the square round the coin: centre (25, 24) less the radius 9 gives (16, 15).
        dollar(p, ink.line, QRectF(16, 15, 18, 18), 12);
        break;
    }
    default: break;
    }
}

}  // namespace

QPixmap activityIcon(int activity, bool enabled)
{
    QPixmap pixmap(kIconSize, kIconSize);
    // A new pixmap has undefined pixels; after this, whatever no shape covers stays see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawActivity(p, activity, inkFor(enabled));
    return pixmap;
}

// Only the centre line, the staff's length and the coils follow the given size. The wings reach 40
// pixels to either side whatever the width, and the snakes need a height above 34 to run
// downwards.
QPixmap caduceus(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cx = width / 2.0;
    const qreal top = 6;
    const qreal bottom = height - 4;
    const QColor gold(230, 190, 60);
    const QColor silver(210, 220, 230);

    // The wings, a few feathers each side.
    p.setPen(QPen(gold.darker(140), 1));
    p.setBrush(gold);
    for (int side : {-1, 1}) {
        for (int feather = 0; feather < 4; ++feather) {
            QPainterPath wing;
            const qreal y = top + 6 + feather * 4;
            // The feathers shorten on the way down, to 40, 32, 24 and 16 pixels, and the factor
            // side mirrors them to the left.
            const qreal reach = 40 - feather * 8;
            wing.moveTo(cx, y);
            wing.cubicTo(cx + side * reach * 0.4, y - 8, cx + side * reach, y - 6, cx + side * reach, y - 2);
            wing.cubicTo(cx + side * reach * 0.7, y + 2, cx + side * reach * 0.3, y + 4, cx, y + 4);
            p.drawPath(wing);
        }
    }
    // The staff with its knob.
    p.setPen(QPen(silver, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx, top + 4), QPointF(cx, bottom));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawEllipse(QPointF(cx, top + 3), 4, 4);
    // Two snakes winding round it.
    const qreal coilTop = top + 20;
    const qreal coilBottom = bottom - 4;
    for (int side : {-1, 1}) {
        QPainterPath snake;
        const int turns = 3;
        // Each turn has two halves. At height 100 the coils run from y 26 to 92, so each of the
        // six halves is 11 high.
        const qreal step = (coilBottom - coilTop) / (2 * turns);
        snake.moveTo(cx + side * 7, coilTop - 2);
        for (int i = 0; i < 2 * turns; ++i) {
            const qreal y = coilTop + i * step;
            // A snake swings first to the side opposite its head and then alternates, coming back
            // to the staff after each half turn. The other snake is its mirror image, so they
            // cross there.
            const qreal dir = (i % 2 == 0) ? -side : side;
            snake.cubicTo(cx + dir * 11, y + step * 0.3, cx + dir * 11, y + step * 0.7, cx, y + step);
        }
        p.setPen(QPen(side < 0 ? QColor(90, 200, 90) : QColor(60, 160, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(snake);
        p.setPen(Qt::NoPen);
        p.setBrush(side < 0 ? QColor(90, 200, 90) : QColor(60, 160, 60));
        p.drawEllipse(QPointF(cx + side * 7, coilTop - 3), 3, 2.5);
    }
    return pixmap;
}

QIcon captionGlyph(TCaptionGlyph glyph, int width, int height)
{
    QIcon icon;
    // The icon gets a picture for both states, so Qt need not derive a disabled one from the
    // normal picture.
    for (const bool active : {true, false}) {
        QPixmap pixmap(width, height);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = active ? QColor(192, 255, 192) : QColor(110, 110, 110);
        // A 13 pixel square in the middle: width 21 puts its edges at x 4 and 17. The question
        // mark is centred in the whole pixmap instead.
        const QRectF box((width - 13) / 2.0, (height - 13) / 2.0, 13, 13);
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        switch (glyph) {
        case TCaptionGlyph::Help: {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(17);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRectF(0, 0, width, height), Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        case TCaptionGlyph::Minimize: p.drawLine(box.bottomLeft(), box.bottomRight()); break;
        case TCaptionGlyph::Close:
            p.drawLine(box.topLeft(), box.bottomRight());
            p.drawLine(box.topRight(), box.bottomLeft());
            break;
        }
        // The painter must let go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pixmap, active ? QIcon::Normal : QIcon::Disabled);
    }
    return icon;
}

}  // namespace hello_pictures
