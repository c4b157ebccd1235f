#pragma once
// The report writer: a query result, or cells filled in by hand, as one HTML table with
// a title, subtitles, a header row and body rows whose look comes from named styles
// (CSS classes T, S, H, A, B, X, Y, Z and per column B<n>, X<n>, Y<n>, Z<n>, A<n>). The
// report hands getStyleSheet to its page writer before the page opens and emits
// asHTMLString into the page's body. The writer names no table: it reads whatever the
// query's SELECT returns.
//
// Texts are encoded where they are written: title, subtitles, captions, hand-filled
// cells and the query's text values. Display texts set by prepareRow and the lines of
// putLine are the caller's markup and are written as they stand.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "foundation/VantrellException.h"
#include "platform/Color.h"
#include "platform/DateTime.h"

class TLiteQuery;
class THTTP;
namespace css {
class FamilyDeclarations;
}

QUILLORY_UNIT_ERROR(EHTMLReportError, "THTMLReport::");

// One look of a kind of cell. The "take from the next style" values: typeface code 0,
// an empty family, points -1, style flags 0, background clDefault, colour -1,
// alignments 0.
struct THTMLReportAttribute {
    bool defined = false;
    int typefaceCode = 0;  // 1..15 the family lists, 16 the family text
    QString family;
    int points = -1;
    int styleFlags = 0;  // 1 plain, 2 bold, 4 italic
    TColor background = clDefault;
    TColor color = -1;
    int horizontal = 0;  // 1 left, 2 center, 3 right (integer), 4 right (money)
    int vertical = 0;  // 1 top, 2 middle, 3 bottom, 4 baseline

    bool operator==(const THTMLReportAttribute&) const = default;
};

struct THTMLReportColumn {
    QString linkTable;
    int linkIdColumn = -1;
    bool hidden = false;
    QString caption;
    std::array<THTMLReportAttribute, 4> levels;
    QString lastUniqueValue;
};

class THTMLReport {
public:
    static constexpr int MaxSubtitles = 11;

    // A report written into the page, or (without a page) one filled by hand.
    explicit THTMLReport(THTTP* page = nullptr);
    virtual ~THTMLReport();
    THTMLReport(const THTMLReport&) = delete;
    THTMLReport& operator=(const THTMLReport&) = delete;

    // --- Source and columns ---
    // The query's columns, one per result field (caption: the field's name; right
    // aligned for integer and money fields, left for the others).
    void setQuery(TLiteQuery* query);
    int addColumn(const QString& caption);
    // The next cell of the hand-filled rows; a row counts once its last cell is filled.
    void addCell(const QString& text);
    int getColumnCount() const { return static_cast<int>(m_columns.size()); }
    const THTMLReportColumn& column(int index) const { return m_columns.at(index); }

    // --- Title and subtitles ---
    void setTitle(const QString& title) { m_title = title; }
    QString getTitle() const { return m_title; }
    // The twelfth raises 4200 and keeps the eleven.
    void addSubtitle(const QString& text);
    // Caption + the phrase of the range (named when the date-range picker names it);
    // nothing when neither date is set.
    void addDateRangeSubtitle(const QString& caption, TDateTime from, TDateTime to);
    const QStringList& subtitles() const { return m_subtitles; }

    // --- Styles ---
    void setTitleStyle(int typeface, int points, int flags, TColor background, TColor color, int vertical,
                       int horizontal);
    void setSubtitleStyle(int typeface, int points, int flags, TColor background, TColor color, int vertical,
                          int horizontal);
    void setHeaderStyle(int typeface, int points, int flags, TColor background, TColor color, int vertical,
                        int horizontal);
    void setBodyStyle(int level, int typeface, int points, int flags, TColor background, TColor color, int vertical,
                      int horizontal);
    void setAlternateRowStyle(int typeface, int points, int flags, TColor background, TColor color, int vertical,
                              int horizontal);
    void setTypefaces(const QString& titlesFamily, const QString& bodyFamily);
    void setTypefaceCodes(int titlesCode, int bodyCode);
    void setRelativeTextSize(int step);
    static int relativeFontSize(int base, int step);
    // Before the page opens: the spreadsheet-compatible form.
    void setExcelCompatible(bool on);
    bool isExcelCompatible() const { return m_excel; }
    void setAlternateColumnColor(TColor color) { m_alternateColumnColor = color; }
    void setAlternateRowCount(int count) { m_alternateRowCount = count; }
    int getAlternateRowCount() const { return m_alternateRowCount; }
    void setCompareLowerCase(bool on) { m_compareLowerCase = on; }
    // Off: groupChanged and valueChanged are not called for the rows (only at the end of
    // the rows, for every column), so no row's values are compared with the last; for a
    // report that has neither hook.
    void setWatchChanges(bool on) { m_watchChanges = on; }
    // T, S, H, B, X, Y, Z or A.
    const THTMLReportAttribute& style(char letter) const;

    // --- Columns ---
    void setColumnCaption(int column, const QString& caption);
    void hideColumn(int column);
    // The column's cells become links "data:" + table + "/" + the id column's value; the
    // id column is hidden.
    void setColumnLink(int column, const QString& table, int idColumn);
    void setUniqueColumn(int column) { m_uniqueColumn = column; }
    // level 0..3, or -1 for all four.
    void setColumnStyle(int column, int level, int typeface, int points, int flags, TColor background, TColor color,
                        int vertical, int horizontal);
    void setColumnFontStyle(int column, int flags);
    void setColumnTextAlignment(int column, int horizontal);

    // The rules of the styles and columns as they are now. The text last made is kept
    // (per thread) with what it was made from, and given again while those are equal.
    QString getStyleSheet() const;

    // --- Table text ---
    QString asHTMLString(int mode = 0);
    // The same text written into the page as one line, as page.emitLine(asHTMLString())
    // writes it, but handed over in pieces while it is made: a long report is never held
    // whole in memory.
    void writeHTML(THTTP& page);
    void putLine(const QString& text);
    // The line putLine(opening + HTMLEncode(text) + closing) writes, the text encoded
    // straight into the table's text.
    void putEncodedLine(QStringView opening, const QString& text, QStringView closing);
    // The current row's value of a query column as the writer read it, the value the
    // query's own reads give: for prepareRow, finishRow and the change hooks. Outside a
    // row being written the query is read (and raises as its reads raise); without a
    // query the value is NULL.
    const QVariant& field(int column) const;
    // A text written in that column of the current row instead of the query's value
    // (markup of the caller's, written as it stands); prepareRow sets it.
    void setDisplayText(int column, const QString& text);
    QString displayText(int column) const { return m_displayText.value(column); }

protected:
    virtual void valueChanged(int column, TLiteQuery& query);
    virtual void groupChanged(int column, TLiteQuery& query);
    virtual void endOfRows(TLiteQuery& query);
    virtual void endOfReport(TLiteQuery& query);
    virtual void prepareRow(TLiteQuery& query);
    virtual void finishRow(TLiteQuery& query);

    THTTP* page() const { return m_page; }
    TLiteQuery* query() const { return m_query; }

private:
    THTMLReportAttribute& styleRef(char letter);
    void setStyle(THTMLReportAttribute& style, int typeface, int points, int flags, TColor background, TColor color,
                  int vertical, int horizontal);
    QString rule(const QString& name, const THTMLReportAttribute& first, const THTMLReportAttribute& second,
                 const THTMLReportAttribute& third, std::optional<TColor> shift,
                 css::FamilyDeclarations& families) const;
    TColor columnShade(int column) const;
    QString makeStyleSheet() const;
    // A cell is written as its opening (up to the paragraph's class), its content and its
    // closing; a body cell's text tells the spreadsheet form whether it is a number.
    void openCell(std::string& to, char kind, int column, int span, const QString& numberText) const;
    static void closeCell(std::string& to, char kind);
    // The table's text as it is written, line by line.
    struct TableText;
    void writeTable(TableText& buffer);
    void writeQueryRows(TableText& buffer);
    void writeHandRows(TableText& buffer);
    char rowKind(int row) const;

    THTTP* m_page;
    TLiteQuery* m_query = nullptr;
    QList<THTMLReportColumn> m_columns;
    QList<QStringList> m_rows;
    QStringList m_pendingRow;
    QString m_title = QStringLiteral("Query Report");
    QStringList m_subtitles;
    bool m_excel = false;
    QString m_filler = QStringLiteral("&nbsp;");
    TColor m_alternateColumnColor = clWhite;
    int m_alternateRowCount = 0;
    int m_relativeStep = 0;
    bool m_compareLowerCase = true;
    bool m_watchChanges = true;
    int m_uniqueColumn = -1;
    QStringList m_displayText;
    THTMLReportAttribute m_T, m_S, m_H, m_B, m_X, m_Y, m_Z, m_A;
    TableText* m_buffer = nullptr;
    const std::vector<QVariant>* m_rowValues = nullptr;  // the current row's, while one is written
    mutable QVariant m_fieldRead;  // a value field read from the query itself
};
