#include "ui/framework/ProgramStyle.h"

#include <QApplication>
#include <QBackingStore>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace panelpictures {

// Pictures kept at most; past that they are all dropped and drawn again as needed.
constexpr int kMostPictures = 256;

// Everything the pixels inside a panel's frame may depend on but the pixels beneath it.
struct PanelKey {
    QSize size;
    unsigned state = 0;
    int direction = 0;
    int lineWidth = 0;
    int midLineWidth = 0;
    unsigned features = 0;
    unsigned hints = 0;
    int format = 0;
    qint64 palette = 0;
    QRgb pen = 0;
    qreal penWidth = 0;
    int brushStyle = 0;
    QRgb brush = 0;
    const QMetaObject* widgetClass = nullptr;
    const QMetaObject* parentClass = nullptr;

    bool operator==(const PanelKey& o) const
    {
        return size == o.size && state == o.state && direction == o.direction && lineWidth == o.lineWidth &&
            midLineWidth == o.midLineWidth && features == o.features && hints == o.hints && format == o.format &&
            palette == o.palette && pen == o.pen && penWidth == o.penWidth && brushStyle == o.brushStyle &&
            brush == o.brush && widgetClass == o.widgetClass && parentClass == o.parentClass;
    }
};

size_t qHash(const PanelKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.size.width(), k.size.height(), k.state, k.direction, k.lineWidth, k.features,
                      k.hints, k.format, k.palette, k.pen, k.brush, k.widgetClass);
}

}  // namespace panelpictures

using namespace panelpictures;

struct TProgramStyle::Pictures {
    // A null picture: the inside of such a panel depends on more than the key holds, so
    // it is always drawn.
    QHash<PanelKey, QImage> panels;
    int copied = 0;
    int pictured = 0;
};

TProgramStyle::TProgramStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_pictures(std::make_unique<Pictures>())
{
}

TProgramStyle::~TProgramStyle() = default;

void TProgramStyle::install()
{
    QApplication::setStyle(new TProgramStyle);
}

int TProgramStyle::panelsCopied() const
{
    return m_pictures->copied;
}

int TProgramStyle::panelsPictured() const
{
    return m_pictures->pictured;
}

void TProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    if (element == PE_PanelLineEdit && copyLineEditPanel(option, painter, widget))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int TProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

bool TProgramStyle::copyLineEditPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // Only an edit painting into its window's backing store, where the painter's clip is
    // the region being painted, in the device's pixels.
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (!frame || !painter || !qobject_cast<const QLineEdit*>(widget) || !painter->isActive())
        return false;
    QPaintEngine* engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return false;
    QBackingStore* store = widget->window() ? widget->window()->backingStore() : nullptr;
    if (!store || store->paintDevice() != engine->paintDevice())
        return false;
    const QImage& device = *static_cast<const QImage*>(engine->paintDevice());
    if (device.format() != QImage::Format_RGB32 && device.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0)
        return false;
    const QTransform& toDevice = painter->deviceTransform();
    if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::floor(toDevice.dx()) ||
        toDevice.dy() != std::floor(toDevice.dy()))
        return false;
    const QRect rect = frame->rect;
    if (rect.width() < 4 || rect.height() < 4)
        return false;
    const QPoint offset(static_cast<int>(toDevice.dx()), static_cast<int>(toDevice.dy()));
    const QRect outer = rect.translated(offset);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    if (!device.rect().contains(outer))
        return false;
    // What is painted must lie inside the frame: the frame's outer line is drawn over the
    // parent's pixels all along, and those are not kept.
    const QRegion clip = engine->systemClip();
    if (clip.isEmpty())
        return false;
    const QRegion painted = clip.intersected(outer);
    if (painted.isEmpty() || !painted.subtracted(inner).isEmpty())
        return false;

    PanelKey key;
    key.size = rect.size();
    key.state = frame->state.toInt();
    key.direction = frame->direction;
    key.lineWidth = frame->lineWidth;
    key.midLineWidth = frame->midLineWidth;
    key.features = frame->features.toInt();
    key.hints = painter->renderHints().toInt();
    key.format = device.format();
    key.palette = frame->palette.cacheKey();
    key.pen = painter->pen().color().rgba();
    key.penWidth = painter->pen().widthF();
    key.brushStyle = painter->brush().style();
    key.brush = painter->brush().color().rgba();
    key.widgetClass = widget->metaObject();
    key.parentClass = widget->parentWidget() ? widget->parentWidget()->metaObject() : nullptr;

    Pictures& pictures = *m_pictures;
    auto found = pictures.panels.constFind(key);
    if (found == pictures.panels.cend()) {
        // The panel drawn by the style twice, over pixels as different as can be: a
        // picture is kept only when the inside of the frame comes out the same both times,
        // so that it cannot depend on what lies beneath.
        const auto draw = [&](QRgb beneath) {
            QImage image(rect.size(), device.format());
            image.fill(beneath);
            QPainter p(&image);
            p.setRenderHints(painter->renderHints());
            p.setPen(painter->pen());
            p.setBrush(painter->brush());
            p.setFont(painter->font());
            p.setLayoutDirection(painter->layoutDirection());
            p.translate(-rect.topLeft());
            p.setBrushOrigin(painter->brushOrigin());
            QProxyStyle::drawPrimitive(PE_PanelLineEdit, option, &p, widget);
            p.end();
            return image;
        };
        QImage picture = draw(qRgba(0, 0, 0, 255));
        const QImage other = draw(qRgba(255, 255, 255, 255));
        const QRect inside = QRect(QPoint(0, 0), rect.size()).adjusted(1, 1, -1, -1);
        bool same = true;
        for (int y = inside.top(); same && y <= inside.bottom(); ++y) {
            const QRgb* a = reinterpret_cast<const QRgb*>(picture.constScanLine(y)) + inside.left();
            const QRgb* b = reinterpret_cast<const QRgb*>(other.constScanLine(y)) + inside.left();
            same = std::equal(a, a + inside.width(), b);
        }
        if (pictures.panels.size() >= kMostPictures)
            pictures.panels.clear();
        found = pictures.panels.insert(key, same ? picture : QImage());
        ++pictures.pictured;
    }
    if (found->isNull())
        return false;
    // The inside of the frame copied as it is; the clip keeps the copy to what is painted.
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(rect.topLeft() + QPoint(1, 1), *found, QRect(1, 1, rect.width() - 2, rect.height() - 2));
    painter->restore();
    ++pictures.copied;
    return true;
}
