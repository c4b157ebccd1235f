/*
 * Paints the dot matrix into an off-screen image and drives its animation. A new caption or
 * progress value becomes the matrix's target; animate starts the change, each timer shot shows one
 * step, and the matrix draws through Canvas into m_image, which paintEvent copies to the widget.
 * While the control is disabled or hidden the target goes straight into the frame, and paintAll
 * draws it when the control is shown or enabled again.
 */
#include "ui/framework/Marquee.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>

using namespace marquee;

// Lets the matrix reach the widget's private drawing methods. It holds only a reference to the
// widget, so it is made on the stack for a single call into the matrix.
class TMarquee::Canvas final : public IDotCanvas {
public:
    explicit Canvas(TMarquee& owner) : m_owner(owner) {}
    void fillBackground() override { m_owner.fillBackground(); }
    void drawDot(int row, int column, bool lit, bool white) override { m_owner.drawDot(row, column, lit, white); }

private:
    TMarquee& m_owner;
};

TMarquee::TMarquee(QWidget* parent) : QWidget(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TMarquee::frameTimeout);
    // An empty function selects the default generator; m_random must never stay empty, because the
    // matrix calls it unchecked.
    setRandomSource({});
    m_matrix.setFullRepaint();
}

TMarquee::~TMarquee()
{
    m_timer.stop();
}

void TMarquee::setRandomSource(std::function<int(int)> random)
{
    if (random)
        m_random = std::move(random);
    else
        m_random = [](int n) { return n > 0 ? int(QRandomGenerator::global()->bounded(n)) : 0; };
}

void TMarquee::loaded()
{
    if (m_codePage == 0)
        m_codePage = 1252;
    if (m_autoHeight)
        setFixedHeight(m_pipSize * kRows + 2);
}

// Nothing is animated or drawn while the control is switched off or hidden.
bool TMarquee::live() const
{
    return isEnabled() && !isHidden();
}

void TMarquee::layoutCells()
{
    if (m_maxChars == 0 && m_pipSize < 2) {
        m_pipSize = 2;
        m_dotSize = 1;
    }
    const TLayout layout = layoutFor(width(), height(), m_pipSize, m_maxChars);
    if (layout.cells != m_layout.cells || layout.left != m_layout.left || layout.top != m_layout.top)
        m_matrix.setFullRepaint();  // the dots move: draw them all anew
    m_layout = layout;
    m_matrix.setCells(layout.cells);
}

void TMarquee::setCaption(const QString& caption)
{
    // The cells must be known first, since the padding depends on them.
    layoutCells();
    m_caption = caption.left(kMaxCells);
    m_padded = padCaption(m_caption, m_layout.cells, m_alignment);
    if (m_redrawIfUnchanged || m_padded != m_lastDrawn) {
        m_matrix.target = renderText(m_padded, m_codePage);
        // m_lastDrawn is updated only afterwards, because animate compares it with m_padded to
        // find the changed cells.
        animate();
        m_lastDrawn = m_padded;
    }
}

void TMarquee::setProgress(int value)
{
    if (value == m_progress)
        return;
    m_progress = value;
    // Without a full value the display keeps what it shows.
    if (m_progressMax > 0) {
        m_matrix.target = renderProgress(value, m_progressMax, m_layout.columns, m_showPercent, m_codePage);
        animate();
    }
}

void TMarquee::setProgressMax(int value)
{
    // With -1 here the same value counts as new: after 50 of 100 and a new full value of 200,
    // setProgress(50) draws again, as 25 %.
    m_progress = -1;
    m_progressMax = value;
}

void TMarquee::setAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    setCaption(m_caption);
}

void TMarquee::setAutoHeight(bool autoHeight)
{
    m_autoHeight = autoHeight;
    // Fitted, the height holds in a layout too.
    if (autoHeight)
        setFixedHeight(m_pipSize * kRows + 2);
    else
        resize(width(), m_pipSize * kRows + 2);
}

void TMarquee::setBrightColor(TColor color)
{
    m_brightColor = color;
    m_matrix.setBrightChanged();
    normalStep();
}

void TMarquee::setDimColor(TColor color)
{
    m_dimColor = color;
    m_matrix.setFullRepaint();
    normalStep();
}

void TMarquee::setColor(TColor color)
{
    m_color = color;
    m_matrix.setFullRepaint();
    normalStep();
}

void TMarquee::setMaxChars(int maxChars)
{
    m_maxChars = std::clamp(maxChars, 0, kMaxCells);
    if (m_pipSize < 2) {
        m_pipSize = 2;
        m_dotSize = 1;
    }
    layoutCells();
    m_matrix.abandon();
    m_matrix.target.clear();
    m_matrix.frame.clear();
    m_matrix.screen.clear();
    m_matrix.setFullRepaint();
    normalStep();
    // The caption is placed anew in the new cells.
    m_lastDrawn.clear();
    if (!m_caption.isEmpty())
        setCaption(m_caption);
}

void TMarquee::setPipSize(int pipSize)
{
    m_pipSize = std::max(pipSize, 2);
    m_dotSize = m_pipSize - 1;
    m_matrix.setFullRepaint();
    paintAll();
}

void TMarquee::setTransparent(bool transparent)
{
    m_transparent = transparent;
    // The old background is wiped here, because paintAll in transparent mode draws the dots over
    // whatever an image of unchanged size holds.
    if (!m_image.isNull())
        m_image.fill(Qt::transparent);
    paintAll();
}

// The dmNormal step: the target is shown at once.
void TMarquee::normalStep()
{
    m_timer.stop();
    if (!live()) {
        m_matrix.abandon();
        m_matrix.frame = m_matrix.target;
        return;
    }
    Canvas canvas(*this);
    m_matrix.begin(dmNormal, {}, canvas, m_random);
    update();
}

void TMarquee::animate()
{
    m_timer.stop();
    if (!live()) {
        // Shown later as it is now, with no animation.
        m_matrix.abandon();
        m_matrix.frame = m_matrix.target;
        m_matrix.setFullRepaint();
        return;
    }
    Canvas canvas(*this);
    const std::vector<bool> changed =
        changedCells(m_padded, m_lastDrawn, m_layout.cells, m_matrix.target, m_matrix.frame);
    const int steps = m_matrix.begin(m_style, changed, canvas, m_random);
    const int delay = frameDelayOf(m_speed);
    // isVisible is stricter than live: a child of a window that is not shown yet does not count as
    // hidden, and its steps are all drawn into the image at once.
    if (steps > 0) {
        // Waits are only worth it while somebody can see them.
        if (delay <= 0 || !isVisible())
            m_matrix.finish(canvas);
        else
            m_timer.start(delay);
    }
    update();
}

// Shows the prepared step and tells whether another is pending. The timer is left stopped and only
// frameTimeout restarts it, so another caller has to go on stepping or call finishAnimation.
bool TMarquee::advanceAnimation()
{
    m_timer.stop();
    Canvas canvas(*this);
    const bool more = m_matrix.advance(canvas);
    update();
    return more;
}

void TMarquee::finishAnimation()
{
    m_timer.stop();
    Canvas canvas(*this);
    m_matrix.finish(canvas);
    update();
}

void TMarquee::frameTimeout()
{
    if (advanceAnimation())
        m_timer.start(std::max(frameDelayOf(m_speed), 0));
}

void TMarquee::paintAll()
{
    if (!live())
        return;
    // The image has to fit before setCaption runs, because a caption that is placed differently is
    // drawn into it.
    if (m_image.size() != size()) {
        m_image = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
    }
    // Fits the cells to the current size; when the placed text stays the same, no animation starts
    // and the loop below repeats the frame.
    setCaption(m_caption);
    if (!m_transparent)
        fillBackground();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < m_layout.columns; ++c)
            drawDot(r, c, m_matrix.frame.at(r, c), false);
    }
    update();
}

void TMarquee::fillBackground()
{
    if (!m_image.isNull())
        m_image.fill(toQColor(m_color));
}

void TMarquee::drawDot(int row, int column, bool lit, bool white)
{
    if (m_image.isNull())
        return;
    // All three colours are opaque, so they can be stored unchanged in a premultiplied image.
    const QRgb colour =
        lit ? (white ? qRgb(255, 255, 255) : toQColor(m_brightColor).rgb()) : toQColor(m_dimColor).rgb();
    // With a left margin of 2 and a pitch of 3, column 4 starts at x = 14 and its dot covers
    // pixels 14 and 15.
    const int x = m_layout.left + column * m_pipSize;
    const int y = m_layout.top + row * m_pipSize;
    const int side = m_pipSize == 2 ? 1 : m_dotSize;
    // The dot is clipped by hand, since writing through scanLine has no bounds check and a fixed
    // cell count can make the matrix wider than the image.
    const int right = std::min(x + side, m_image.width());
    const int bottom = std::min(y + side, m_image.height());
    for (int py = std::max(y, 0); py < bottom; ++py) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(py));
        for (int px = std::max(x, 0); px < right; ++px)
            line[px] = colour;
    }
}

void TMarquee::paintEvent(QPaintEvent* event)
{
    if (!isEnabled() || m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), m_image, event->rect());
}

void TMarquee::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_matrix.setFullRepaint();
    paintAll();
}

void TMarquee::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    paintAll();
}

void TMarquee::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && isEnabled())
        paintAll();
}
