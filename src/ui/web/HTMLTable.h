#pragma once
// A centred table of a hand-built report with per-column header and body styles
// (classes H<n> and B<n>). Captions and cells are the report's texts and are encoded
// here.
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Color.h"

#include <functional>
#include <string>

class THTTP;

// A font as the table's styles use it.
struct THTMLFontFace {
    QString name = QStringLiteral("MS Sans Serif");
    int size = 8;
    bool bold = false;
    bool italic = false;
    TColor color = clBlack;
};

// One style of a table: a class name, a font and a background.
class THTMLFont {
public:
    THTMLFont() = default;
    THTMLFont(const QString& className, const THTMLFontFace& font, TColor background)
        : m_className(className), m_font(font), m_background(background)
    {
    }
    QString className() const { return m_className; }
    const THTMLFontFace& font() const { return m_font; }
    TColor background() const { return m_background; }
    // "  p.<class>{ font-family: ...; line-height: 120%; ... vertical-align: middle; }"
    QString rule() const;

private:
    QString m_className;
    THTMLFontFace m_font;
    TColor m_background = clWhite;
};

struct THTMLTableColumn {
    QString caption;
    QStringList cells;
    THTMLFont header;
    THTMLFont body;
};

class THTMLTable {
public:
    THTMLTable();

    void addColumn(const QString& caption, const THTMLFontFace& headerFont, const THTMLFontFace& bodyFont,
                   TColor headerBackground, TColor bodyBackground);
    // The cell of the column whose turn it is; after the last column the first again.
    void addCell(const QString& text);
    int getColumnCount() const { return static_cast<int>(m_columns.size()); }

    QString getStyleSheet() const;
    QString asHTML() const;
    // The same text written into the page as one line, as page.emitLine(asHTML()) writes
    // it, but handed over in pieces while it is made.
    void writeHTML(THTTP& page) const;

private:
    // The table's text into `text`; `handOver` (when given) takes what has gathered
    // after a row and may empty it.
    void writeTable(std::u16string& text, const std::function<void(std::u16string&)>& handOver) const;

    QList<THTMLTableColumn> m_columns;
    int m_nextColumn = 0;
    THTMLFont m_header;
    THTMLFont m_body;
};
