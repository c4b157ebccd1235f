#include "ui/controls/LiteLabel.h"

#include <QEvent>

TLiteLabel::TLiteLabel(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
}

TLiteLabel::TLiteLabel(const QString& caption, QWidget* parent) : TLiteLabel(parent)
{
    setText(caption);
}

void TLiteLabel::paintColor()
{
    // The parent's colour shows through until a colour is written or the label is focused.
    const bool own = m_focused || m_colorSet;
    setAutoFillBackground(own);
    if (own) {
        QPalette p = palette();
        p.setColor(QPalette::Window, toQColor(shownColor()));
        setPalette(p);
    }
    update();
}

void TLiteLabel::setColor(TColor color)
{
    m_color = color;
    m_colorSet = true;
    paintColor();
}

void TLiteLabel::setFocusColor(TColor color)
{
    failure::guarded<ELiteLabelError>(5200, "setFocusColor", [&] {
        m_focusColor = color;
        if (m_focused)
            paintColor();
    });
}

void TLiteLabel::setFocused(bool value)
{
    if (value == m_focused)
        return;
    m_focused = value;
    paintColor();
}

TLiteStaticText::TLiteStaticText(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

TLitePanel::TLitePanel(QWidget* parent) : QFrame(parent)
{
    // Only the panel's own surface lets the mouse through: it ignores the mouse, so the
    // events go on to its parent, while its children are found and get theirs. (Marking
    // the panel transparent for the mouse would hide its children from the mouse too.)
}

TWrappedLabel::TWrappedLabel(const QString& caption, QWidget* parent) : TLiteLabel(caption, parent)
{
    setWordWrap(true);
}

int TWrappedLabel::heightForWidth(int width) const
{
    const TShape shape{text(), margin(), indent(), int(alignment())};
    if (!(shape == m_shape)) {
        m_shape = shape;
        m_heights.clear();
    }
    for (const auto& [asked, height] : m_heights)
        if (asked == width)
            return height;
    const int height = TLiteLabel::heightForWidth(width);
    if (m_heights.size() >= 4)
        m_heights.erase(m_heights.begin());
    m_heights.emplace_back(width, height);
    return height;
}

bool TWrappedLabel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::Polish:
    case QEvent::LayoutDirectionChange: m_heights.clear(); break;
    default: break;
    }
    return TLiteLabel::event(event);
}

QString designedLines(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}
