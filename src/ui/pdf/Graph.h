#pragma once
// The data of one chart: named series of values over a common list of X-points, the
// titles, typefaces, colour scheme and page area; emitPDF draws it onto the current
// page of a PDF document as stacked bars (mode 0) or pies (mode 4).
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "foundation/VantrellException.h"
#include "platform/Color.h"

class TPdfDoc;
class TPdfCanvas;

QUILLORY_UNIT_ERROR(EGraphError, "TGraph::");

// Values by index; an index never set reads 0. The table grows with the index set.
class TDoubleArray {
public:
    // The largest index a value may have: far beyond the months of any household's
    // history, and small enough that a stray index cannot exhaust the memory.
    static constexpr int MaxIndex = 65535;

    explicit TDoubleArray(int sizeHint = 0);
    double get(int index) const;
    // Raises EGraphError (3707) for an index outside 0..MaxIndex.
    void set(int index, double value);
    int count() const { return int(m_values.size()); }

private:
    std::vector<double> m_values;
};

struct TXPoint {
    double total = 0;
    int number = 0;
    QString label;
    TColor colour = -1;

    void Assign(const TXPoint& other) { *this = other; }
};

class TGraph;

class TGraphSeries {
public:
    TGraphSeries(TGraph* graph, int id, const QString& name, TColor colour)
        : m_graph(graph), m_id(id), m_name(name), m_colour(colour)
    {
    }

    int id() const { return m_id; }
    const QString& name() const { return m_name; }
    TColor colour() const { return m_colour; }
    TDoubleArray& values() { return m_values; }
    int count() const { return m_values.count(); }
    double value(int j) const { return m_values.get(j); }
    double total() const;
    // The values 0 to j (0 for j below 0).
    double sumUpTo(int j) const;
    // In fill mode 2 the X-point's own colour when it has one, else the scheme's.
    TColor itemColor(int j) const;
    int foldedCount() const { return m_foldedCount; }
    double foldedSum() const { return m_foldedSum; }

private:
    friend class TGraph;
    TGraph* m_graph;
    int m_id;
    QString m_name;
    TColor m_colour;
    TDoubleArray m_values;
    int m_foldedCount = 0;
    double m_foldedSum = 0;
};

class TGraph {
public:
    static constexpr int MaxSeries = 31;
    static constexpr int MaxXPoints = 513;
    static constexpr int MaxSubtitles = 5;

    TGraph();
    ~TGraph();
    TGraph(const TGraph&) = delete;
    TGraph& operator=(const TGraph&) = delete;

    void setFillMode(int mode) { m_fillMode = mode; }
    int fillMode() const { return m_fillMode; }
    void setExplode(int points) { m_explode = points; }
    int explode() const { return m_explode; }
    void setTitle(const QString& text) { m_title = text; }
    const QString& title() const { return m_title; }
    // Adds a subtitle; past the fifth, further ones are not kept.
    void addTitle(const QString& text);
    const QStringList& subtitles() const { return m_subtitles; }
    void setPageLayout(double verticalMargin, double leftMargin, double width, double height);
    // A typeface (the font file, when given and there, else looked up by the name) for the
    // titles (drawn bold and italic) or the legend (upright). One the PDF writer cannot
    // find, such as a setting naming a font of another system, leaves the standard fonts.
    void setTitlesTypeface(const QString& name, const QString& fileName);
    void setLegendTypeface(const QString& name, const QString& fileName);
    void setFoldFraction(double fraction) { m_foldFraction = fraction; }

    int addSeries(const QString& name, TColor colour, int id);
    TGraphSeries& getSeries(int id);
    int seriesCount() const { return int(m_series.size()); }
    TGraphSeries& series(int index) { return *m_series.at(size_t(index)); }

    int addXValue(int number, const QString& label, TColor colour, int matchMode);
    int addXLabel(int number, const QString& label, int matchMode) { return addXValue(number, label, -1, matchMode); }
    int indexOfXNumber(int number) const;
    int getXPointByLabel(const QString& label) const;
    int xPointCount() const { return int(m_xPoints.size()); }
    const TXPoint& xPoint(int index) const { return m_xPoints.at(size_t(index)); }

    void setValue(int seriesId, int xNumber, double value);
    void setValueByLabel(int seriesId, const QString& xLabel, double value);

    TColor seriesColor(int i, int n) const;
    TColor nextSeriesColor() const { return seriesColor(seriesCount(), -1); }
    static TColor grayColor(int level) { return TColor(level * 0x010101); }

    void sortXPointsByTotal();
    void foldSmallValues();
    double sumAt(int lastSeries, int j) const;
    double largestStack() const;
    static double niceBound(bool up, double x);
    static double decade(double x);

    // Draws the chart on the document's current page: mode 0 stacked bars, mode 4 pies.
    void emitPDF(TPdfDoc& document, int mode);

private:
    void accumulate(TGraphSeries& series, int index, double value);
    void drawTitles(TPdfCanvas& canvas);
    void drawBars(TPdfCanvas& canvas, float pageHeight);
    void drawPie(TPdfCanvas& canvas, TGraphSeries& series);

    std::vector<std::unique_ptr<TGraphSeries>> m_series;
    std::vector<TXPoint> m_xPoints;
    QString m_title;
    QStringList m_subtitles;
    int m_fillMode = 0;
    int m_explode = 0;
    QString m_titlesTypeface, m_titlesFile, m_legendTypeface, m_legendFile;
    double m_foldFraction = 0.0065;
    double m_verticalMargin = 0.5, m_leftMargin = 0.5, m_width = 10, m_height = 7.5;
    TColor m_valueAxisColour = 0xFF0000;
    double m_valueAxisWidth = 3;
    TColor m_categoryAxisColour = 0xFF0000;
    double m_categoryAxisWidth = 3;
    // The plot height of the current drawing (inches).
    double m_plotHeight = 0;
};
