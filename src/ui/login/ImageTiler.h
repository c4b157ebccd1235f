#pragma once
// Tiles a picture over a panel in a brick pattern (odd columns half a picture lower),
// painted behind the panel's controls.
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(TImageTilerError, "TImageTiler::");

class TImageTiler : public QObject {
    Q_OBJECT
public:
    explicit TImageTiler(QObject* owner = nullptr);

    void setGraphic(const QPixmap& picture) { m_picture = picture; }
    // Paints on the panel from now on (behind its controls).
    void setPanel(QWidget* panel);
    // The top-left corners of the tiles for the panel's size.
    QList<QPoint> tilePositions() const;
    // Repaints the panel with the tiles.
    void paint();

    // Tiles across a length: one per whole picture, one more when at least 2 pixels remain.
    static int tileCount(int length, int pictureLength);
    static QList<QPoint> tilePositions(int width, int height, int pictureWidth, int pictureHeight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPixmap m_picture;
    QPointer<QWidget> m_panel;
};
