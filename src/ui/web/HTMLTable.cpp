#include "ui/web/HTMLTable.h"

#include "foundation/Toolbox.h"
#include "ui/web/Css.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString bgcolor(TColor color)
{
    return QStringLiteral("%1").arg(TToolbox::colorToRGB(color) & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QString THTMLFont::rule() const
{
    QString text = QStringLiteral("  p.") + m_className + QStringLiteral("{ ");
    text += css::fontFamilyDeclaration(m_font.name);
    text += QStringLiteral("line-height: 120%; ");
    if (m_font.bold)
        text += QStringLiteral("font-weight: bold; ");
    if (m_font.italic)
        text += QStringLiteral("font-style: italic; ");
    text += QStringLiteral("font-size: %1pt; ").arg(m_font.size);
    text += QStringLiteral("background-color: ") + css::rgb(m_background) + QStringLiteral("; ");
    text += QStringLiteral("color: ") + css::rgb(m_font.color) + QStringLiteral("; ");
    return text + QStringLiteral("vertical-align: middle; }");
}

THTMLTable::THTMLTable()
    : m_header(QStringLiteral("H"), THTMLFontFace(), clWhite), m_body(QStringLiteral("B"), THTMLFontFace(), clWhite)
{
}

void THTMLTable::addColumn(const QString& caption, const THTMLFontFace& headerFont, const THTMLFontFace& bodyFont,
                           TColor headerBackground, TColor bodyBackground)
{
    const QString number = QString::number(m_columns.size());
    m_columns.append(THTMLTableColumn{caption,
                                      {},
                                      THTMLFont(QStringLiteral("H") + number, headerFont, headerBackground),
                                      THTMLFont(QStringLiteral("B") + number, bodyFont, bodyBackground)});
}

void THTMLTable::addCell(const QString& text)
{
    if (m_columns.isEmpty())
        return;
    m_columns[m_nextColumn].cells.append(text);
    m_nextColumn = (m_nextColumn + 1) % static_cast<int>(m_columns.size());
}

QString THTMLTable::getStyleSheet() const
{
    QString text = QStringLiteral("<style type=\"text/css\">") + kCrLf;
    text += m_header.rule() + kCrLf + m_body.rule() + kCrLf;
    for (const THTMLTableColumn& c : m_columns)
        text += c.header.rule() + kCrLf + c.body.rule() + kCrLf;
    return text + QStringLiteral("</style>") + kCrLf;
}

QString THTMLTable::asHTML() const
{
    QString text = QStringLiteral("<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\">") + kCrLf;
    text += QStringLiteral("<tr>");
    for (int i = 0; i < m_columns.size(); ++i) {
        const THTMLTableColumn& c = m_columns.at(i);
        text += QStringLiteral("<th align=\"center\" bgcolor=\"#") + bgcolor(c.header.background()) +
            QStringLiteral("\"><p class=\"H%1\">&nbsp;").arg(i) + TToolbox::HTMLEncode(c.caption) +
            QStringLiteral("&nbsp;</p></th>");
    }
    text += QStringLiteral("</tr>") + kCrLf;
    const qsizetype rows = m_columns.isEmpty() ? 0 : m_columns.first().cells.size();
    // Each column's cell opening, made once for all its rows.
    QStringList openings;
    for (int k = 0; k < m_columns.size(); ++k)
        openings << QStringLiteral("<td bgcolor=\"#") + bgcolor(m_columns.at(k).body.background()) +
                QStringLiteral("\"><p class=\"B%1\">").arg(k);
    for (qsizetype j = 0; j < rows; ++j) {
        text += QLatin1String("<tr>");
        for (int k = 0; k < m_columns.size(); ++k) {
            const QStringList& cells = m_columns.at(k).cells;
            if (j >= cells.size() || cells.at(j).isEmpty()) {
                text += QLatin1String("<td>&nbsp;</td>");
                continue;
            }
            text += openings.at(k);
            text += TToolbox::HTMLEncode(cells.at(j));
            text += QLatin1String("&nbsp;</p></td>");
        }
        text += QLatin1String("</tr>\r\n");
    }
    // Appended, not added: the table is not copied once more at the end.
    text += QLatin1String("</table>\r\n");
    return text;
}
