/*
 * Builds an HTML table and its CSS rules from columns that each keep their own list of cell texts.
 * Columns are added first; cells are then dealt out one by one in row order, and the output walks
 * the columns again for every row. Style sheet and table meet only through class names, H or B
 * followed by the column's index. One routine makes the table's text both for the string form and
 * for the form written into a page piece by piece.
 */
#include "ui/web/HTMLTable.h"

#include "foundation/Toolbox.h"
#include "ui/web/Css.h"
#include "ui/web/HTTP.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Cuts the colour to 24 bits and pads it to six upper-case hex digits, so a value of 255 becomes
// 0000FF. The callers put the # in front.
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
    // The index is taken before the append, so the first column gets H0 and B0, the numbers
    // writeTable prints from its loop counters.
    const QString number = QString::number(m_columns.size());
    m_columns.append(THTMLTableColumn{caption,
                                      {},
                                      THTMLFont(QStringLiteral("H") + number, headerFont, headerBackground),
                                      THTMLFont(QStringLiteral("B") + number, bodyFont, bodyBackground)});
}

void THTMLTable::addCell(const QString& text)
{
    // With no column the text is dropped; the modulo below would otherwise divide by zero.
    if (m_columns.isEmpty())
        return;
    m_columns[m_nextColumn].cells.append(text);
    // With three columns the turn runs 0, 1, 2, 0. A column added after cells starts with an empty
    // list, so its first cell lands in the top row.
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

namespace {

void add(std::u16string& to, QStringView text)
{
    to.append(reinterpret_cast<const char16_t*>(text.data()), static_cast<size_t>(text.size()));
}

// Characters gathered before they are handed to the page.
constexpr size_t kPiece = 65536;

}  // namespace

void THTMLTable::writeTable(std::u16string& text, const std::function<void(std::u16string&)>& handOver) const
{
    add(text, u"<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\">\r\n");
    add(text, u"<tr>");
    for (int i = 0; i < m_columns.size(); ++i) {
        const THTMLTableColumn& c = m_columns.at(i);
        add(text,
            QStringLiteral("<th align=\"center\" bgcolor=\"#") + bgcolor(c.header.background()) +
                QStringLiteral("\"><p class=\"H%1\">&nbsp;").arg(i));
        TToolbox::appendHTMLEncoded(text, c.caption);
        add(text, u"&nbsp;</p></th>");
    }
    add(text, u"</tr>\r\n");
    // Each pass of addCell starts at column 0, so no other column is longer. Five cells over two
    // columns make three rows, the last one short.
    const qsizetype rows = m_columns.isEmpty() ? 0 : m_columns.first().cells.size();
    // Each column's cell opening, made once for all its rows.
    QStringList openings;
    for (int k = 0; k < m_columns.size(); ++k)
        openings << QStringLiteral("<td bgcolor=\"#") + bgcolor(m_columns.at(k).body.background()) +
                QStringLiteral("\"><p class=\"B%1\">").arg(k);
    for (qsizetype j = 0; j < rows; ++j) {
        add(text, u"<tr>");
        for (int k = 0; k < m_columns.size(); ++k) {
            const QStringList& cells = m_columns.at(k).cells;
            // A cell that is absent or empty becomes a plain blank cell without the column's
            // background and class.
            if (j >= cells.size() || cells.at(j).isEmpty()) {
                add(text, u"<td>&nbsp;</td>");
                continue;
            }
            add(text, openings.at(k));
            TToolbox::appendHTMLEncoded(text, cells.at(j));
            add(text, u"&nbsp;</p></td>");
        }
        add(text, u"</tr>\r\n");
        if (handOver)
            handOver(text);
    }
    add(text, u"</table>\r\n");
}

QString THTMLTable::asHTML() const
{
    std::u16string text;
    // With an empty function nothing is handed over, so the whole table gathers in the buffer.
    writeTable(text, {});
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

void THTMLTable::writeHTML(THTTP& page) const
{
    std::u16string text;
    // The extra room is for the row that crosses the limit; a longer row just makes the buffer
    // grow.
    text.reserve(kPiece + 8192);
    bool first = true;
    // A piece ends after a row: no character is split.
    writeTable(text, [&](std::u16string& gathered) {
        if (gathered.size() < kPiece)
            return;
        page.emitLinePart(QStringView(gathered.data(), static_cast<qsizetype>(gathered.size())), first, false);
        first = false;
        gathered.clear();
    });
    // The closing tag is still in the buffer, so this piece is never empty. For a small table it
    // is the only piece, and first is still true.
    page.emitLinePart(QStringView(text.data(), static_cast<qsizetype>(text.size())), first, true);
}
