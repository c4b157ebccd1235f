/*
 * Collects CSS rules in a list and renders them as style sheet text. Adding a rule returns its
 * position, which the colour setters take to change that rule later; rules are only appended, so
 * positions stay valid. Colours must be set before asString is called to appear in its result.
 */
#include "ui/web/HTMLStyleSheet.h"

#include "ui/web/Css.h"

int THTMLStyleSheet::addStyle(const QString& selector, const QString& family, int alignment, int styleBits, int points)
{
    THTMLStyle style;
    style.selector = selector;
    style.family = family;
    style.alignment = alignment;
    // A styleBits of 3 gives bold and italic; higher bits are ignored.
    style.bold = (styleBits & 1) != 0;
    style.italic = (styleBits & 2) != 0;
    style.points = points;
    m_styles.append(style);
    return static_cast<int>(m_styles.size()) - 1;
}

int THTMLStyleSheet::addLeftStyle(const QString& selector, const QString& family, int styleBits, int points)
{
    return addStyle(selector, family, 0, styleBits, points);
}

void THTMLStyleSheet::setColor(int index, TColor color)
{
    // An index outside the list, such as -1 or the current count, is silently ignored.
    if (index >= 0 && index < m_styles.size())
        m_styles[index].color = color;
}

void THTMLStyleSheet::setBackground(int index, TColor background)
{
    if (index >= 0 && index < m_styles.size())
        m_styles[index].background = background;
}

void THTMLStyleSheet::setColors(int index, TColor color, TColor background)
{
    setColor(index, color);
    setBackground(index, background);
}

QString THTMLStyleSheet::asString() const
{
    QString text;
    for (const THTMLStyle& s : m_styles) {
        QString rule = QStringLiteral("  ") + s.selector + QStringLiteral(" { ");
        rule += css::fontFamilyDeclaration(s.family);
        rule += QStringLiteral("line-height: 120%; ");
        rule += QStringLiteral("font-size: %1pt; ").arg(s.points);
        rule += QStringLiteral("color: ") + css::rgb(s.color) + QStringLiteral("; ");
        // Only the low 24 bits are compared, so white with a nonzero top byte still writes no
        // background.
        if ((s.background & 0xFFFFFF) != clWhite)
            rule += QStringLiteral("background-color: ") + css::rgb(s.background) + QStringLiteral("; ");
        if (s.bold)
            rule += QStringLiteral("font-weight: bold; ");
        if (s.italic)
            rule += QStringLiteral("font-style: italic; ");
        // Values other than 1 and 2 write no text-align, leaving alignment to the cascade.
        if (s.alignment == 1)
            rule += QStringLiteral("text-align: right; ");
        else if (s.alignment == 2)
            rule += QStringLiteral("text-align: center; ");
        text += rule + QStringLiteral("}\r\n");
    }
    return text;
}
