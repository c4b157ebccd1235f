#pragma once
// The benefits history graph: month by month, how the amounts of the explanations of
// benefits divide into what the insurance paid, what it discounted and what the patient
// owed, as stacked bars in a one-page PDF file in the report folder that the user's PDF
// reader opens. The user narrows the EOBs by provider, family member, benefit class,
// network class and a range of service dates.
#include <QString>
#include <QStringList>

#include <memory>

#include "output/graphs/BenefitsGraph.h"

class TDataController;
class TGraph;
class TLiteQuery;

class TBenefitsHistoryGraph {
public:
    static const QString kTitle;  // "Benefits History"
    static const QString kBaseName;  // "BenefitsHistoryGraph"
    static constexpr int kSeriesCount = 6;

    // Works through the given controller; nullptr: the program's.
    explicit TBenefitsHistoryGraph(TDataController* controller = nullptr);
    ~TBenefitsHistoryGraph();
    TBenefitsHistoryGraph(const TBenefitsHistoryGraph&) = delete;
    TBenefitsHistoryGraph& operator=(const TBenefitsHistoryGraph&) = delete;

    // The main window's command: the dialog, then the graph when it was closed with OK.
    static void run();
    // Shows the filter dialog; true (with its answers taken) when closed with OK.
    bool ask();
    // Reads the months and the sums, writes the PDF file and hands it to the user's PDF
    // reader. Answers the file written; empty when nothing was written (no data, or a
    // range of months too long to draw, each told in a message box).
    QString execute();

    void setFilters(const TBenefitsGraphFilter& filters) { m_filters = filters; }
    const TBenefitsGraphFilter& filters() const { return m_filters; }

    // The FROM list (after "FROM ") and WHERE text of the EOB queries. EOBs without a date
    // of service belong to no month: they are left out of the range and of the sums.
    QString filterSql() const;
    // The range query and the six series queries, in the order they run.
    QString rangeStatement() const;
    QString seriesStatement(int seriesIndex) const;

    // Reads the months and the sums into a new chart; answers whether there is something
    // to draw, and why not. Shows no message itself.
    enum class TLoadResult { Loaded, NoData, TooManyMonths };
    TLoadResult load();
    TGraph* graph() const { return m_graph.get(); }
    // After load: the months drawn, the first one's serial, and, when refused, the range.
    int monthCount() const { return m_monthCount; }
    TDateTime firstDate() const { return m_firstDate; }
    TDateTime lastDate() const { return m_lastDate; }

    // "mmm yy" of the month of the date (the locale's short month name).
    static QString monthLabel(TDateTime date);
    // The series' names, columns and colours, in id order (ids 1 to 6). A series' value
    // in a row is its first column less the others, NULL counting as 0.
    static QString seriesName(int seriesIndex);
    static QStringList seriesColumns(int seriesIndex);
    // The value of a series query's row (the columns after the date).
    static double seriesValue(const TLiteQuery& row, int columnCount);
    static int seriesColour(int seriesIndex);
    // The text told when the months of the EOBs are too many to draw.
    static QString tooManyMonthsText(TDateTime first, TDateTime last, int months);

private:
    TDataController* controller() const;

    TDataController* m_controller;
    TBenefitsGraphFilter m_filters;
    std::unique_ptr<TGraph> m_graph;
    int m_monthCount = 0;
    TDateTime m_firstDate = 0;
    TDateTime m_lastDate = 0;
};
