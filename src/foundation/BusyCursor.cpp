/*
 * Animates the pointer through Qt's application-wide override cursor. The constructor draws all
 * frames into m_cursors and starts the timer; each tick runs advance, which picks a cursor number,
 * and show, which puts it on screen. m_overrideSet records whether an override of this object is
 * in place, so that show and the destructor take back exactly the one that was set.
 */
#include "foundation/BusyCursor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cstdlib>

#include "foundation/MessageDlg.h"

namespace {

constexpr int CursorSize = 32;

// The yin-yang of a given diameter around a centre, turned by an angle in degrees.
void paintYinYang(QPainter& painter, QPointF centre, qreal diameter, qreal angle)
{
    const qreal r = diameter / 2;
    painter.save();
    painter.translate(centre);
    painter.rotate(angle);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(0, 0), r, r);

    // The dark half: the right half disc, minus the upper small disc, plus the lower one.
    QPainterPath dark;
    dark.moveTo(0, -r);
    // Qt counts arc angles counter-clockwise from three o'clock, so 90 with a sweep of -180 runs
    // from the top down the right edge. The next two arcs climb back, left around the lower small
    // disc and right around the upper one.
    dark.arcTo(QRectF(-r, -r, diameter, diameter), 90, -180);
    dark.arcTo(QRectF(-r / 2, 0, r, r), 270, -180);
    dark.arcTo(QRectF(-r / 2, -r, r, r), 270, 180);
    dark.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(dark);

    // The two eyes.
    const qreal eye = r / 6;
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(0, -r / 2), eye, eye);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(0, r / 2), eye, eye);
    painter.restore();
}

void paintArrow(QPainter& painter)
{
    const QPointF arrow[] = {{0, 0}, {0, 17}, {4, 13}, {7, 20}, {9, 19}, {6, 12}, {12, 12}};
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow, int(std::size(arrow)));
}

}  // namespace

TYinYang& TYinYang::instance()
{
    // The application object deletes the cursor as its child; the QPointer then reads null instead
    // of dangling.
    static QPointer<TYinYang> busy;
    if (!busy)
        busy = new TYinYang(QCoreApplication::instance());
    return *busy;
}

TYinYang::TYinYang(QObject* parent) : QObject(parent)
{
    // The busy set must come first, because frameCursor finds a frame by number less 8: number 8
    // is index 0, number 16 is index 8.
    for (const bool background : {false, true}) {
        for (int frame = 0; frame < FrameCount; ++frame) {
            const QPixmap pixmap = drawFrame(frame, background);
            if (pixmap.isNull()) {
                TfrmMessageDlg::showMessage(QStringLiteral("Windows cannot allocate sufficient resources to this "
                                                           "application. Close other programs then try again."),
                                            mkError, mbOK, 11);
                std::exit(9);
            }
            // The arrow points with its tip at (0, 0); without a hot spot QCursor takes the
            // pixmap's centre.
            m_cursors.append(background ? QCursor(pixmap, 0, 0) : QCursor(pixmap));
        }
    }
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, [this] { advance(); });
    m_timer.start();
}

TYinYang::~TYinYang()
{
    if (m_overrideSet)
        QGuiApplication::restoreOverrideCursor();
}

QPixmap TYinYang::drawFrame(int frame, bool background)
{
    QPixmap pixmap(CursorSize, CursorSize);
    if (pixmap.isNull())
        return pixmap;
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal angle = frame * 45.0;
    if (background) {
        paintArrow(painter);
        paintYinYang(painter, QPointF(22, 22), 17, angle);
    } else {
        paintYinYang(painter, QPointF(CursorSize / 2.0, CursorSize / 2.0), 27, angle);
    }
    return pixmap;
}

QCursor TYinYang::frameCursor(int number) const
{
    const int index = number - FirstBusyFrame;
    return index >= 0 && index < m_cursors.size() ? m_cursors.at(index) : QCursor();
}

void TYinYang::pause()
{
    m_paused = true;
    m_timer.stop();
    show(0);
}

void TYinYang::resume()
{
    m_paused = false;
    if (m_busyLevel > 0) {
        m_timer.start();
        show(FirstBusyFrame);
    }
}

void TYinYang::advance()
{
    const int first = m_busyLevel > 0 ? FirstBusyFrame : FirstBackgroundFrame;
    const int last = first + FrameCount - 1;
    // The last frame wraps: 15 goes to 8, 23 to 16.
    show(m_current < first || m_current >= last ? first : m_current + 1);
}

void TYinYang::show(int number)
{
    m_current = number;
    if (number == 0) {
        if (m_overrideSet)
            QGuiApplication::restoreOverrideCursor();
        m_overrideSet = false;
        return;
    }
    // Qt stacks override cursors. Only the first frame pushes one and later frames replace it, so
    // a single restore uncovers the cursor beneath.
    if (m_overrideSet) {
        QGuiApplication::changeOverrideCursor(frameCursor(number));
    } else {
        QGuiApplication::setOverrideCursor(frameCursor(number));
        m_overrideSet = true;
    }
}
