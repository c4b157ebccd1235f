/*
 * Collects the columns, rows, subtitles and styles of a tabular report and writes its style sheet.
 * Columns come from a query or one by one, and cells fill the rows from left to right, so the
 * columns have to stand before the first cell. Eight named styles (T, S, H, A, B, X, Y, Z) hold
 * the general look, and each column has four levels of its own that can override it.
 * makeStyleSheet turns both into CSS rules through rule, which fills unset fields from fallback
 * styles, while getStyleSheet first looks to the sheet made last on the thread.
 */
#include "ui/web/HTMLReport.h"

#include <vector>

#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/FileBuffer.h"
#include "foundation/MadeFrom.h"
#include "foundation/Toolbox.h"
#include "ui/web/Css.h"
#include "ui/web/HTTP.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Takes horizontal before vertical, the other way round from setStyle and the public style
// setters. Swapping them compiles without complaint.
THTMLReportAttribute attribute(int typeface, int points, int flags, TColor background, TColor color, int horizontal,
                               int vertical)
{
    THTMLReportAttribute a;
    a.typefaceCode = typeface;
    a.points = points;
    a.styleFlags = flags;
    a.background = background;
    a.color = color;
    a.horizontal = horizontal;
    a.vertical = vertical;
    return a;
}

// A number as a spreadsheet reads it: digits with at most one leading sign and one ".".

}  // namespace

THTMLReport::THTMLReport(THTTP* page) : m_page(page)
{
    const TColor white = clWhite;
    const TColor black = clBlack;
    // By the codes that rule reads, the title is bold 18 pt, the subtitle italic 15 pt, the header
    // bold 12 pt and the body plain 10 pt, all centred both ways.
    m_T = attribute(10, 18, 2, white, black, 2, 2);
    m_S = attribute(10, 15, 4, white, black, 2, 2);
    m_H = attribute(10, 12, 2, white, black, 2, 2);
    m_B = attribute(10, 10, 0, white, black, 2, 2);
    m_X = m_B;
    m_Y = m_B;
    m_Z = m_B;
    // Until a caller sets it, an alternate row looks like a body row.
    m_A = THTMLReportAttribute();
}

THTMLReport::~THTMLReport() = default;

void THTMLReport::valueChanged(int, TLiteQuery&) {}
void THTMLReport::groupChanged(int, TLiteQuery&) {}
void THTMLReport::endOfRows(TLiteQuery&) {}
void THTMLReport::endOfReport(TLiteQuery&) {}
void THTMLReport::prepareRow(TLiteQuery&) {}
void THTMLReport::finishRow(TLiteQuery&) {}

// --- Source and columns ---

void THTMLReport::setQuery(TLiteQuery* query)
{
    // Null only detaches the query; the columns stay. A second query appends its columns to those
    // already there.
    m_query = query;
    if (!query)
        return;
    const int count = query->getFieldCount();
    for (int field = 0; field < count; ++field) {
        const int column = addColumn(query->getFieldName(field));
        int horizontal = 1;
        // Codes 3 and 4 both come out as right-aligned in rule; other types stay at 1, left.
        switch (query->getFieldType(field).id()) {
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: horizontal = 3; break;
        case QMetaType::Float:
        case QMetaType::Double: horizontal = 4; break;
        default: break;
        }
        // Typeface 0, points -1 and the default background leave those fields to the named body
        // styles. Flags 1 is not unset: it has neither the bold nor the italic bit, so the column
        // stays plain even where its level's named style is bold. The call also marks all four
        // levels as defined, which gives the column rules of its own.
        setColumnStyle(column, -1, 0, -1, 1, clDefault, clDefault, 2, horizontal);
    }
}

int THTMLReport::addColumn(const QString& caption)
{
    THTMLReportColumn column;
    column.caption = caption;
    m_columns.append(column);
    return static_cast<int>(m_columns.size()) - 1;
}

// A row is stored only once it is full: with three columns, seven cells make two rows and leave
// one cell pending. Cells that arrive before there is a column are dropped.
void THTMLReport::addCell(const QString& text)
{
    if (m_columns.isEmpty())
        return;
    m_pendingRow.append(text);
    if (m_pendingRow.size() >= m_columns.size()) {
        m_rows.append(m_pendingRow);
        m_pendingRow.clear();
    }
}

// --- Title and subtitles ---

void THTMLReport::addSubtitle(const QString& text)
{
    if (m_subtitles.size() >= MaxSubtitles)
        throw EHTMLReportError(QStringLiteral("addSubtitle -- too many subtitles defined!"), 4200);
    m_subtitles.append(text);
}

// An empty phrase adds no subtitle. Otherwise the limit of addSubtitle holds here too, with its
// exception.
void THTMLReport::addDateRangeSubtitle(const QString& caption, TDateTime from, TDateTime to)
{
    const QString subtitle = TToolbox::dateRangePhrase(caption, from, to);
    if (!subtitle.isEmpty())
        addSubtitle(subtitle);
}

// --- Styles ---

THTMLReportAttribute& THTMLReport::styleRef(char letter)
{
    // The letters are case-sensitive, and any letter not listed here answers the body style.
    switch (letter) {
    case 'T': return m_T;
    case 'S': return m_S;
    case 'H': return m_H;
    case 'X': return m_X;
    case 'Y': return m_Y;
    case 'Z': return m_Z;
    case 'A': return m_A;
    default: return m_B;
    }
}

const THTMLReportAttribute& THTMLReport::style(char letter) const
{
    // The cast only lets both versions share one switch: styleRef changes nothing, and the caller
    // gets a const reference.
    return const_cast<THTMLReport*>(this)->styleRef(letter);
}

void THTMLReport::setStyle(THTMLReportAttribute& style, int typeface, int points, int flags, TColor background,
                           TColor color, int vertical, int horizontal)
{
    // Marks the style as defined, which makeStyleSheet asks of column levels before it writes a
    // rule. The family text is not touched; it counts only with typeface code 16.
    style.defined = true;
    style.typefaceCode = typeface;
    style.points = points;
    style.styleFlags = flags;
    style.background = background;
    style.color = color;
    style.vertical = vertical;
    style.horizontal = horizontal;
}

void THTMLReport::setTitleStyle(int typeface, int points, int flags, TColor background, TColor color, int vertical,
                                int horizontal)
{
    setStyle(m_T, typeface, points, flags, background, color, vertical, horizontal);
}

void THTMLReport::setSubtitleStyle(int typeface, int points, int flags, TColor background, TColor color, int vertical,
                                   int horizontal)
{
    setStyle(m_S, typeface, points, flags, background, color, vertical, horizontal);
}

void THTMLReport::setHeaderStyle(int typeface, int points, int flags, TColor background, TColor color, int vertical,
                                 int horizontal)
{
    setStyle(m_H, typeface, points, flags, background, color, vertical, horizontal);
}

void THTMLReport::setBodyStyle(int level, int typeface, int points, int flags, TColor background, TColor color,
                               int vertical, int horizontal)
{
    // Flags 1 asks for the level's usual look: plain for level 0, bold (2) for the group levels. A
    // level other than 1, 2 or 3 writes the body style.
    if (flags == 1)
        flags = level == 0 ? 0 : 2;
    THTMLReportAttribute& target = level == 1 ? m_X : level == 2 ? m_Y : level == 3 ? m_Z : m_B;
    setStyle(target, typeface, points, flags, background, color, vertical, horizontal);
}

void THTMLReport::setAlternateRowStyle(int typeface, int points, int flags, TColor background, TColor color,
                                       int vertical, int horizontal)
{
    // Flags 1 becomes 0, which rule reads as unset, so alternate rows then take the flags of the
    // column or the body.
    setStyle(m_A, typeface, points, flags == 1 ? 0 : flags, background, color, vertical, horizontal);
    // Setting the style also switches alternate rows on; a larger count set before is kept.
    if (m_alternateRowCount < 1)
        m_alternateRowCount = 1;
}

void THTMLReport::setTypefaces(const QString& titlesFamily, const QString& bodyFamily)
{
    for (THTMLReportAttribute* s : {&m_T, &m_S, &m_H})
        s->family = titlesFamily;
    for (THTMLReportAttribute* s : {&m_B, &m_X, &m_Y, &m_Z, &m_A})
        s->family = bodyFamily;
    // Code 16 makes rule use the family texts stored above. A later style setter with another
    // non-zero code puts them out of use for that style.
    setTypefaceCodes(16, 16);
}

void THTMLReport::setTypefaceCodes(int titlesCode, int bodyCode)
{
    for (THTMLReportAttribute* s : {&m_T, &m_S, &m_H})
        s->typefaceCode = titlesCode;
    for (THTMLReportAttribute* s : {&m_B, &m_X, &m_Y, &m_Z, &m_A})
        s->typefaceCode = bodyCode == 0 ? titlesCode : bodyCode;
}

// The sum of base and step picks the size. A sum of 0, or one outside -6 to 8, gives 10 points; it
// is not held at the nearest end of the table.
int THTMLReport::relativeFontSize(int base, int step)
{
    switch (base + step) {
    case -6: return 4;
    case -5: return 5;
    case -4: return 6;
    case -3: return 7;
    case -2: return 8;
    case -1: return 9;
    case 1: return 12;
    case 2: return 14;
    case 3: return 16;
    case 4: return 18;
    case 5: return 20;
    case 6: return 24;
    case 7: return 28;
    case 8: return 32;
    default: return 10;
    }
}

// Step 0 gives 18, 14 and 10 points for title, subtitle and the rest; step 2 gives 24, 18 and 14.
// Steps from -6 to 4 keep all three sums inside the table. Column levels with points of their own
// keep them.
void THTMLReport::setRelativeTextSize(int step)
{
    m_relativeStep = step;
    m_T.points = relativeFontSize(4, step);
    m_S.points = relativeFontSize(2, step);
    for (THTMLReportAttribute* s : {&m_H, &m_A, &m_B, &m_X, &m_Y, &m_Z})
        s->points = relativeFontSize(0, step);
}

void THTMLReport::setExcelCompatible(bool on)
{
    m_excel = on;
    // Switching off changes the flag alone: the filler stays cleared, and the attributes already
    // given to the page are not taken back.
    if (!on)
        return;
    m_filler.clear();
    if (m_page) {
        m_page->addHtmlAttribute(QStringLiteral("xmlns:o=\"urn:schemas-microsoft-com:office:office\""));
        m_page->addHtmlAttribute(QStringLiteral("xmlns:x=\"urn:schemas-microsoft-com:office:excel\""));
        m_page->addHtmlAttribute(QStringLiteral("xmlns=\"http://www.w3.org/TR/REC-html40\""));
    }
}

// --- Columns ---

void THTMLReport::setColumnCaption(int column, const QString& caption)
{
    // The column number is not checked, here or in the other column setters: it must be one that
    // addColumn has answered.
    m_columns[column].caption = caption;
}

void THTMLReport::hideColumn(int column)
{
    m_columns[column].hidden = true;
}

void THTMLReport::setColumnLink(int column, const QString& table, int idColumn)
{
    m_columns[column].linkTable = table;
    m_columns[column].linkIdColumn = idColumn;
    // The column holding the ids serves only the link, so it is hidden. An idColumn outside the
    // columns, such as -1, hides nothing.
    if (idColumn >= 0 && idColumn < m_columns.size())
        hideColumn(idColumn);
}

void THTMLReport::setColumnStyle(int column, int level, int typeface, int points, int flags, TColor background,
                                 TColor color, int vertical, int horizontal)
{
    // Level -1 writes all four levels, 0 to 3 a single one, and any other value none. Levels 0 to
    // 3 belong to the rules B, X, Y and Z.
    for (int l = 0; l < 4; ++l) {
        if (level == -1 || level == l)
            setStyle(m_columns[column].levels[static_cast<size_t>(l)], typeface, points, flags, background, color,
                     vertical, horizontal);
    }
}

void THTMLReport::setColumnFontStyle(int column, int flags)
{
    // Column -1 stands for the named body styles. Column levels with non-zero flags of their own
    // still win over them in rule.
    if (column == -1) {
        for (THTMLReportAttribute* s : {&m_B, &m_X, &m_Y, &m_Z, &m_A})
            s->styleFlags = flags;
    } else {
        // Only level 0 changes, and it is not marked as defined: a column without a defined level
        // 0 gets no rule from this alone.
        m_columns[column].levels[0].styleFlags = flags;
    }
}

void THTMLReport::setColumnTextAlignment(int column, int horizontal)
{
    // Works like setColumnFontStyle: -1 reaches the named styles only, so columns made by setQuery
    // keep the alignment they got there.
    if (column == -1) {
        for (THTMLReportAttribute* s : {&m_B, &m_X, &m_Y, &m_Z, &m_A})
            s->horizontal = horizontal;
    } else {
        m_columns[column].levels[0].horizontal = horizontal;
    }
}

// --- Style sheet ---

TColor THTMLReport::columnShade(int column) const
{
    // Columns count from 0, so the second, fourth and so on take the alternate colour. White
    // stands for no shade.
    return column % 2 == 1 ? m_alternateColumnColor : clWhite;
}

// Writes one rule for paragraphs of the class name. Each field is resolved on its own: the first
// style that has it set wins, and the third is taken as it is. A column level can thus bring its
// alignment and still get its points from the body style.
QString THTMLReport::rule(const QString& name, const THTMLReportAttribute& first, const THTMLReportAttribute& second,
                          const THTMLReportAttribute& third, std::optional<TColor> shift,
                          css::FamilyDeclarations& families) const
{
    auto pick = [&](auto member, auto takesNext) {
        if (!takesNext(first.*member))
            return first.*member;
        if (!takesNext(second.*member))
            return second.*member;
        return third.*member;
    };
    const int typeface = pick(&THTMLReportAttribute::typefaceCode, [](int v) { return v == 0; });
    const QString family = pick(&THTMLReportAttribute::family, [](const QString& v) { return v.isEmpty(); });
    const int points = pick(&THTMLReportAttribute::points, [](int v) { return v < 1; });
    // Flags are bits, 2 for bold and 4 for italic, and 0 means unset. A style that must stay plain
    // over a bold fallback therefore carries 1.
    const int flags = pick(&THTMLReportAttribute::styleFlags, [](int v) { return v == 0; });
    TColor background = pick(&THTMLReportAttribute::background, [](TColor v) { return v == clDefault; });
    const TColor color = pick(&THTMLReportAttribute::color, [](TColor v) { return v == -1; });
    const int horizontal = pick(&THTMLReportAttribute::horizontal, [](int v) { return v == 0; });
    const int vertical = pick(&THTMLReportAttribute::vertical, [](int v) { return v == 0; });
    // Lays the shade over the background by adding both and taking white away. A white shade
    // changes nothing, and a white background becomes the shade: 0xFFFFFF + 0xE0E0E0 - 0xFFFFFF =
    // 0xE0E0E0. This works channel by channel while each pair of channels adds up to at least 255;
    // a smaller sum borrows from the next channel. Unsigned arithmetic keeps the intermediate sum
    // well defined.
    if (shift)
        background = static_cast<TColor>(static_cast<quint32>(background) + static_cast<quint32>(*shift) - 0xFFFFFFu);

    QString text;
    text.reserve(256);
    text += QLatin1String("  P.");
    text += name;
    text += QLatin1String(" { ");
    // A code outside 1 to 16 gives an empty list, and the rule then has no font-family at all.
    text += families.of(typeface == 16                        ? family
                            : typeface >= 1 && typeface <= 15 ? TToolbox::fontFamilyList(typeface)
                                                              : QString());
    text += QLatin1String("line-height: 120%; font-size: ");
    text += QString::number(points);
    text += QLatin1String("pt; ");
    if (flags & 2)
        text += QLatin1String("font-weight: bold; ");
    if (flags & 4)
        text += QLatin1String("font-style: italic; ");
    text += QLatin1String("background-color: ");
    text += css::rgb(background);
    text += QLatin1String("; color: ");
    text += css::rgb(color);
    text += QLatin1String("; ");
    static const char* const horizontals[] = {"", "left", "center", "right", "right"};
    static const char* const verticals[] = {"", "top", "middle", "bottom", "baseline"};
    // The range test also keeps the index inside the five entries of the table; 0 writes no
    // alignment.
    if (horizontal >= 1 && horizontal <= 4) {
        text += QLatin1String("text-align: ");
        text += QLatin1String(horizontals[horizontal]);
        text += QLatin1String("; ");
    }
    if (vertical >= 1 && vertical <= 4) {
        text += QLatin1String("vertical-align: ");
        text += QLatin1String(verticals[vertical]);
        text += QLatin1String("; ");
    }
    text += QLatin1String("}\r\n");
    return text;
}

namespace {

// What a report's style sheet is made of: the form, the column shade, the named styles
// and each column's levels (a hidden column makes no rule).
struct StyleSheetSource {
    bool excel = false;
    TColor alternateColumnColor = clWhite;
    std::array<THTMLReportAttribute, 8> styles;
    std::vector<std::array<THTMLReportAttribute, 4>> columns;
    std::vector<bool> hidden;

    // Compares all members. Whatever makeStyleSheet comes to read has to be added to this struct
    // as well, or a change of it could go unnoticed and an old sheet be answered. Captions and
    // links are left out because they do not affect the sheet.
    bool operator==(const StyleSheetSource&) const = default;
};

}  // namespace

QString THTMLReport::getStyleSheet() const
{
    StyleSheetSource source;
    source.excel = m_excel;
    source.alternateColumnColor = m_alternateColumnColor;
    source.styles = {m_T, m_S, m_H, m_A, m_B, m_X, m_Y, m_Z};
    source.columns.reserve(static_cast<size_t>(m_columns.size()));
    source.hidden.reserve(static_cast<size_t>(m_columns.size()));
    for (const THTMLReportColumn& c : m_columns) {
        source.columns.push_back(c.levels);
        source.hidden.push_back(c.hidden);
    }
    // The style sheet made last on this thread and what it was made from.
    thread_local TMadeFrom<StyleSheetSource, QString> last;
    // The kept sheet belongs to the thread, not to one report, so source alone has to tell reports
    // apart.
    return last.get(std::move(source), [this] { return makeStyleSheet(); });
}

QString THTMLReport::makeStyleSheet() const
{
    // One cache serves the whole sheet, since most rules name the same few families.
    css::FamilyDeclarations families;
    QString text;
    if (m_excel) {
        // Long lines of the table are split into adjacent literals on purpose.
        // NOLINTBEGIN(bugprone-suspicious-missing-comma)
        static const char* const excel[] = {
            "<!-- table",
            "\t{ mso-displayed-decimal-separator:\"\\.\";\tmso-displayed-thousand-separator:\"\\,\"; }",
            "@page",
            "\t{ margin:1.0in .75in 1.0in .75in; mso-header-margin:.5in; mso-footer-margin:.5in;}",
            "tr",
            "\t{mso-height-source:auto;}",
            "col",
            "\t{mso-width-source:auto;}",
            "br",
            "\t{mso-data-placement:same-cell;}",
            ".style0",
            "\t{mso-number-format:General;\ttext-align:general;\tvertical-align:bottom;\twhite-space:nowrap;\tmso-"
            "rotate:0;",
            "\tmso-background-source:auto;\tmso-pattern:auto;\tcolor:windowtext;\tfont-size:10.0pt;\tfont-weight:400;",
            "\tfont-style:normal;\ttext-decoration:none;\tfont-family:Arial;\tmso-generic-font-family:auto;\tmso-font-"
            "charset:0;",
            "\tborder:none;\tmso-protection:locked visible;\tmso-style-name:Normal;\tmso-style-id:0; }",
            "td",
            "\t{mso-style-parent:style0;\tpadding-top:1px;\tpadding-right:1px;\tpadding-left:1px;\tmso-ignore:padding;",
            "\tcolor:windowtext;\tfont-size:10.0pt;\tfont-weight:400;\tfont-style:normal;\ttext-decoration:none;",
            "\tfont-family:Arial;\tmso-generic-font-family:auto;\tmso-font-charset:0;\tmso-number-format:General;",
            "\ttext-align:general;\tvertical-align:bottom;\tborder:none;\tmso-background-source:auto;\tmso-pattern:"
            "auto;",
            "\tmso-protection:locked visible;\twhite-space:nowrap;\tmso-rotate:0;}",
            ".xl24",
            "\t{mso-style-parent:style0;\tmso-number-format:0;}",
            "-->"};
        // NOLINTEND(bugprone-suspicious-missing-comma)
        for (const char* line : excel)
            text += QString::fromLatin1(line) + kCrLf;
    }
    // A style passed as its own fallback has nothing to inherit, so its fields are written as they
    // stand. Only A falls back to another style, the body.
    text += rule(QStringLiteral("T"), m_T, m_T, m_T, std::nullopt, families);
    text += rule(QStringLiteral("S"), m_S, m_S, m_S, std::nullopt, families);
    text += rule(QStringLiteral("H"), m_H, m_H, m_H, std::nullopt, families);
    text += rule(QStringLiteral("A"), m_A, m_B, m_B, std::nullopt, families);
    text += rule(QStringLiteral("B"), m_B, m_B, m_B, std::nullopt, families);
    text += rule(QStringLiteral("X"), m_X, m_X, m_X, std::nullopt, families);
    text += rule(QStringLiteral("Y"), m_Y, m_Y, m_Y, std::nullopt, families);
    text += rule(QStringLiteral("Z"), m_Z, m_Z, m_Z, std::nullopt, families);
    // The alternate row's resolved background shades the third level.
    const TColor alternateBackground = m_A.background != clDefault ? m_A.background : m_B.background;
    for (int n = 0; n < m_columns.size(); ++n) {
        const THTMLReportColumn& c = m_columns.at(n);
        if (c.hidden)
            continue;
        // The number is the column's place among all columns, hidden ones included, so hiding a
        // column does not rename the rules of the others.
        const QString number = QString::number(n);
        const TColor shade = columnShade(n);
        if (c.levels[0].defined)
            text += rule(QStringLiteral("B") + number, c.levels[0], m_B, m_B, shade, families);
        if (c.levels[1].defined)
            text += rule(QStringLiteral("X") + number, c.levels[1], m_X, m_X, shade, families);
        // This level is shifted by the alternate row's background instead of the column shade;
        // with a white one its own background stays as it is.
        if (c.levels[2].defined)
            text += rule(QStringLiteral("Y") + number, c.levels[2], m_Y, m_Y, alternateBackground, families);
        if (c.levels[3].defined)
            text += rule(QStringLiteral("Z") + number, c.levels[3], m_Z, m_Z, shade, families);
        // The alternate row's own settings come first, then the column's, then the body's. If A
        // sets only a background, the numbers of a right-aligned column stay at the right in
        // alternate rows.
        if (c.levels[0].defined)
            text += rule(QStringLiteral("A") + number, m_A, c.levels[0], m_B, shade, families);
    }
    return text;
}
