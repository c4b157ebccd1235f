/*
 * Turns a position within a range into a slice of a disc and paints it. One pure function works
 * out the angles, line ends and drawing flags from the size and settings, and keeps no state. The
 * widget holds those settings and its colours; its setters store a value and ask for a repaint
 * when the picture may change. Each paint computes the geometry afresh, then draws disc, slice,
 * outline and edge lines in that order, since later steps cover earlier ones.
 */
#include "ui/framework/ProgressPie.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "foundation/Toolbox.h"

namespace {

// The pie's own value of pi, which places its edge lines.
constexpr double kPi = 3.1416;

// v rounded to the nearest integer, halves to the even neighbour.
int roundHalfEven(double v)
{
    // Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

}  // namespace

TPieGeometry pieGeometry(int width, int height, const TPieSettings& s)
{
    TPieGeometry g;
    g.cx = width / 2;
    g.cy = height / 2;
    // An empty range would divide by zero, so the fraction keeps its initial 0.
    if (s.max != s.min)
        g.fraction = std::clamp(double(s.position - s.min) / double(s.max - s.min), 0.0, 1.0);
    g.a = s.startAngle * 2 * kPi / 360;
    const double sweep = g.fraction * 2 * kPi;
    g.b = s.direction == dirAntiClockwise ? g.a + sweep : g.a - sweep;
    const double m = (g.a + g.b) / 2;

    // The flags are tested against the exact ends, not the clamped fraction: with Max 100, a
    // position of 120 fills the disc but still gets its lines when showLineIf100Percent is off.
    g.drawLines = !((!s.showLineIf0Percent && s.position == s.min) || (!s.showLineIf100Percent && s.position == s.max));
    const double reach = 1.03 * g.cx;
    g.lineA = QPoint(g.cx + roundHalfEven(reach * std::cos(g.a)), g.cy + roundHalfEven(reach * std::sin(g.a)));
    g.lineB = QPoint(g.cx + roundHalfEven(reach * std::cos(g.b)), g.cy + roundHalfEven(reach * std::sin(g.b)));

    // With Max below Min the fraction can be positive while the position is under Min; the first
    // test leaves such a disc unfilled.
    g.fill = s.position > s.min && g.fraction > 0.0;
    const int half = g.cx / 2;
    g.fillPoint = QPoint(g.cx + roundHalfEven(half * std::cos(m)), g.cy + roundHalfEven(half * std::sin(m)));

    // QPainter turns anticlockwise on the screen: the signs flip.
    const double sweepDegrees = g.fraction * 360.0;
    // At start angle 90, dirClockwise and 25 of 0 to 100, the start is -1440 and the span 1440: a
    // quarter from the bottom to the right, matching a = pi/2 and b = 0.
    g.qtStart = roundHalfEven(-s.startAngle * 16.0);
    g.qtSpan = roundHalfEven((s.direction == dirAntiClockwise ? -sweepDegrees : sweepDegrees) * 16.0);
    return g;
}

TProgressPie::TProgressPie(QWidget* parent) : QWidget(parent) {}

template <class T>
void TProgressPie::change(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    update();
}

void TProgressPie::setBackgroundColor(TColor color)
{
    change(m_backgroundColor, color);
}
void TProgressPie::setCompleteSliceColor(TColor color)
{
    change(m_completeColor, color);
}
void TProgressPie::setDirection(TDirection direction)
{
    change(m_settings.direction, direction);
}
void TProgressPie::setIncompleteSliceColor(TColor color)
{
    change(m_incompleteColor, color);
}
void TProgressPie::setAlternateSliceColor(TColor color)
{
    change(m_alternateColor, color);
}
void TProgressPie::setPerimeterColor(TColor color)
{
    change(m_perimeterColor, color);
}
void TProgressPie::setPieSliceBorderColor(TColor color)
{
    change(m_sliceBorderColor, color);
}
void TProgressPie::setPosition(int position)
{
    change(m_settings.position, position);
}
void TProgressPie::setStartAngle(int degrees)
{
    change(m_settings.startAngle, degrees);
}

// The flag affects the picture only while the position equals Min, so other positions need no
// repaint.
void TProgressPie::setShowLineIf0Percent(bool show)
{
    if (m_settings.showLineIf0Percent == show)
        return;
    m_settings.showLineIf0Percent = show;
    if (m_settings.position == m_settings.min)
        update();
}

void TProgressPie::setShowLineIf100Percent(bool show)
{
    if (m_settings.showLineIf100Percent == show)
        return;
    m_settings.showLineIf100Percent = show;
    if (m_settings.position == m_settings.max)
        update();
}

// Both colours are resolved before comparing, because a system colour and a plain one may differ
// as values yet look alike, which would hide the slice.
TColor TProgressPie::discColor() const
{
    if (TToolbox::sysColorToRGB(m_incompleteColor) == TToolbox::sysColorToRGB(m_completeColor))
        return m_alternateColor;
    return m_incompleteColor;
}

void TProgressPie::paintEvent(QPaintEvent*)
{
    const TPieGeometry g = pieGeometry(width(), height(), m_settings);
    // One pixel short each way, as the outline's pen reaches one pixel past the rectangle at the
    // right and bottom.
    const QRect disc(0, 0, width() - 1, height() - 1);
    QPainter painter(this);
    const QPen perimeter(toQColor(m_perimeterColor), 1, Qt::SolidLine);
    painter.setPen(perimeter);
    painter.setBrush(toQColor(discColor()));
    painter.drawEllipse(disc);
    if (g.fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(m_completeColor));
        if (g.fraction >= 1.0)
            painter.drawEllipse(disc);
        else
            painter.drawPie(disc, g.qtStart, g.qtSpan);
        // The slice has painted over part of the outline, so it is drawn again without a brush to
        // keep the slice. Restoring the pen also matters for the edge lines below, which NoPen
        // would make invisible.
        painter.setPen(perimeter);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(disc);
    }
    if (g.drawLines) {
        painter.drawLine(QPoint(g.cx, g.cy), g.lineA);
        painter.drawLine(QPoint(g.cx, g.cy), g.lineB);
    }
}
