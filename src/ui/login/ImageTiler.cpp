/*
 * Draws a picture repeatedly over a panel by filtering the panel's events. setPanel() moves the
 * filter from the old panel to the new one, and paint() only asks for an update; the tiles are
 * drawn in eventFilter() when the paint event arrives.
 */
#include "ui/login/ImageTiler.h"

#include <QEvent>
#include <QPainter>

TImageTiler::TImageTiler(QObject* owner) : QObject(owner) {}

void TImageTiler::setPanel(QWidget* panel)
{
    if (m_panel)
        m_panel->removeEventFilter(this);
    m_panel = panel;
    if (m_panel)
        m_panel->installEventFilter(this);
}

int TImageTiler::tileCount(int length, int pictureLength)
{
    if (pictureLength <= 0 || length <= 0)
        return 0;
    // With a picture 48 wide, a length of 97 gives 2 tiles (1 pixel left over) and 98 gives 3.
    return length / pictureLength + (length % pictureLength >= 2 ? 1 : 0);
}

QList<QPoint> TImageTiler::tilePositions(int width, int height, int pictureWidth, int pictureHeight)
{
    QList<QPoint> positions;
    const int columns = tileCount(width, pictureWidth);
    const int rows = tileCount(height, pictureHeight);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            positions.append(QPoint(c * pictureWidth, r * pictureHeight + (c % 2 == 1 ? pictureHeight / 2 : 0)));
    return positions;
}

QList<QPoint> TImageTiler::tilePositions() const
{
    if (!m_panel || m_picture.isNull())
        return {};
    return tilePositions(m_panel->width(), m_panel->height(), m_picture.width(), m_picture.height());
}

void TImageTiler::paint()
{
    failure::guarded<TImageTilerError>(4501, "paint", [&] {
        if (m_panel)
            m_panel->update();
    });
}

bool TImageTiler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel && event->type() == QEvent::Paint && !m_picture.isNull()) {
        QPainter painter(m_panel);
        for (const QPoint& at : tilePositions())
            painter.drawPixmap(at, m_picture);
    }
    // The event is passed on after the tiles are drawn, so the panel's own painting lands on top
    // of them.
    return QObject::eventFilter(watched, event);
}
