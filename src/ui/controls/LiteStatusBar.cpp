/*
 * Each panel is a pair of sibling widgets, a painted frame and a transparent label above it.
 * Adding a panel or resizing the bar runs layoutPanels, which has arrange compute the left edges
 * and widths and then places both widgets of each pair. Colours are kept in the bar and handed to
 * the frames, so panels added later get the current ones.
 */
#include "ui/controls/LiteStatusBar.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

// A panel's frame: a one-pixel border around a filled face, painted by itself (a style
// sheet per panel would cost each status bar a style of its own to build and consult).
class TStatusPanelShape : public QFrame {
public:
    explicit TStatusPanelShape(QWidget* parent) : QFrame(parent) {}

    void setColors(const QColor& border, const QColor& fill)
    {
        m_border = border;
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
        painter.setPen(m_border);
        // A one-pixel pen draws a rectangle one pixel beyond its width and height, so without the
        // adjustment the right and bottom edges would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_border;
    QColor m_fill;
};

TLiteStatusBar::TLiteStatusBar(QWidget* parent) : QFrame(parent)
{
    failure::guarded<ELiteStatusBarError>(8406, "ctor", [&] { setFixedHeight(22); });
}

TLiteStatusBar::~TLiteStatusBar() = default;

// Two pixels are kept at the left and four after each panel. With a bar of 300 and widths 100, -1
// and 50, used is 2 + 104 + 4 + 54 = 164, the automatic panel gets 136, and the panels start at 2,
// 106 and 246. The share is negative when the fixed panels need more than the bar has.
QList<QPair<int, int>> TLiteStatusBar::arrange(int barWidth, const QList<int>& widths)
{
    int used = 2;
    int automatic = 0;
    for (int w : widths) {
        if (w == -1) {
            used += 4;
            ++automatic;
        } else {
            used += w + 4;
        }
    }
    const int share = automatic > 0 ? (barWidth - used) / automatic : -1;
    QList<QPair<int, int>> result;
    int x = 2;
    for (int w : widths) {
        const int width = w == -1 ? share : w;
        result.append({x, width});
        x += width + 4;
    }
    return result;
}

void TLiteStatusBar::paintPanel(const Panel& panel)
{
    panel.shape->setColors(toQColor(m_borderColor), toQColor(m_fillColor));
}

int TLiteStatusBar::addPanel(int width)
{
    return failure::guarded<ELiteStatusBarError>(8404, "addPanel", [&] {
        Panel panel{new TStatusPanelShape(this), nullptr, width};
        panel.label = new QLabel(this);
        // The alignment is taken when the panel is made; a later setAlignment reaches only panels
        // added after it.
        panel.label->setAlignment(m_alignment);
        panel.label->setFont(font());
        panel.label->setAttribute(Qt::WA_TranslucentBackground);
        paintPanel(panel);
        // Children added to a bar that is already visible stay hidden until they are shown.
        panel.shape->show();
        panel.label->show();
        panel.label->raise();
        m_panels.append(panel);
        // The panel must be in the list by now, and the whole bar is laid out again because a new
        // panel shrinks the share of the automatic ones.
        layoutPanels();
        return panelCount() - 1;
    });
}

void TLiteStatusBar::layoutPanels()
{
    QList<int> widths;
    for (const Panel& p : m_panels)
        widths.append(p.width);
    const auto placed = arrange(width(), widths);
    for (int i = 0; i < m_panels.size(); ++i) {
        const auto [x, w] = placed.at(i);
        // Widths are cut at zero here, since arrange may give a negative share. A panel of 100 at
        // 2 has its text at 6, 92 wide.
        m_panels[i].shape->setGeometry(x, 1, qMax(0, w), qMax(0, height() - 2));
        m_panels[i].label->setGeometry(x + 4, 2, qMax(0, w - 8), qMax(0, height() - 4));
    }
}

void TLiteStatusBar::resizeEvent(QResizeEvent* event)
{
    failure::guarded<ELiteStatusBarError>(8405, "resize", [&] {
        layoutPanels();
        QFrame::resizeEvent(event);
    });
}

void TLiteStatusBar::setPanelText(int index, const QString& text)
{
    if (index >= 0 && index < panelCount())
        m_panels[index].label->setText(text);
}

void TLiteStatusBar::setPanelTextAligned(int index, const QString& text, Qt::Alignment alignment)
{
    if (index >= 0 && index < panelCount()) {
        m_panels[index].label->setText(text);
        // The new alignment stays for later setPanelText calls.
        m_panels[index].label->setAlignment(alignment);
    }
}

QString TLiteStatusBar::getPanelText(int index) const
{
    return index >= 0 && index < panelCount() ? m_panels.at(index).label->text() : QString();
}

QFont TLiteStatusBar::getPanelFont(int index) const
{
    return index >= 0 && index < panelCount() ? m_panels.at(index).label->font() : font();
}

QRect TLiteStatusBar::panelRect(int index) const
{
    // The index must be that of an existing panel: it is not checked here, nor in panelTextRect.
    return m_panels.at(index).shape->geometry();
}

QRect TLiteStatusBar::panelTextRect(int index) const
{
    return m_panels.at(index).label->geometry();
}

void TLiteStatusBar::setPanelBorderColor(TColor color)
{
    failure::guarded<ELiteStatusBarError>(8402, "setPanelBorderColor", [&] {
        m_borderColor = color;
        for (const Panel& p : m_panels)
            paintPanel(p);
    });
}

void TLiteStatusBar::setPanelFillColor(TColor color)
{
    failure::guarded<ELiteStatusBarError>(8403, "setPanelFillColor", [&] {
        m_fillColor = color;
        for (const Panel& p : m_panels)
            paintPanel(p);
    });
}
