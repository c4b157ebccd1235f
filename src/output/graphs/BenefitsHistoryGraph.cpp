/*
 * Sums the amounts of the selected explanations of benefits by month into stacked series and has
 * the chart written as a PDF file and opened. run() takes the filter from the dialog through ask()
 * and passes on to execute(), which calls load() and goes on to write and open only when that
 * reports Loaded. load() first asks for the earliest and latest date of service, which fix the
 * months on the X axis, and then runs one query per series. All these queries share the FROM and
 * WHERE text of filterSql(), so m_filters must be set before load().
 */
#include "output/graphs/BenefitsHistoryGraph.h"

#include <QDate>

#include <array>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "output/graphs/BenefitsHistoryGraphDialog.h"
#include "shell/Main.h"
#include "ui/pdf/Graph.h"

namespace {

const QString kEOB = QStringLiteral("ExplanationOfBenefits");

// A series value is its first column less the others, each column's NULL (an amount the
// EOB left empty) counting as 0, so that one empty amount loses none of the others: the
// disposition pie sums the same columns the same way.
struct TSeriesDefinition {
    const char* name;
    TColor colour;
    std::array<const char*, 4> columns;  // unused places are null
};

// The series split TotalBilled without overlap, so a bar's parts add up to the amount billed. With
// 200 billed, 120 approved and 30 owed by the patient, of which 10 is fee, 5 deductible and 5
// copayment, they are 120, 50, 10, 5, 5 and 10, together 200. A changed column list must keep that
// sum. The position also gives the series id, which is the index plus 1.
const TSeriesDefinition kSeries[TBenefitsHistoryGraph::kSeriesCount] = {
    {"Insurance Paid", 0xFF00FF, {"ExplanationOfBenefits.TotalBenefitsApproved"}},
    {"Insurance Discounted",
     0xD800D8,
     {"ExplanationOfBenefits.TotalBilled", "ExplanationOfBenefits.TotalBenefitsApproved",
      "ExplanationOfBenefits.TotalPatientResponsibility"}},
    {"Patient Encounter Fees", 0x0000FF, {"ExplanationOfBenefits.PatientEncounterFee"}},
    {"Patient Deductible", 0x0000D8, {"ExplanationOfBenefits.PatientDeductible"}},
    {"Patient Copayment", 0x0000B2, {"ExplanationOfBenefits.PatientCoPayment"}},
    {"Patient Otherwise Responsible",
     0x00008C,
     {"ExplanationOfBenefits.TotalPatientResponsibility", "ExplanationOfBenefits.PatientEncounterFee",
      "ExplanationOfBenefits.PatientDeductible", "ExplanationOfBenefits.PatientCoPayment"}},
};

// Months counted from the year 0, so that consecutive months differ by one.
int monthNumber(const QDate& date)
{
    // December 2023 gives 24287 and January 2024 gives 24288, so a difference of two numbers is a
    // distance in months across year ends.
    return date.year() * 12 + date.month() - 1;
}

}  // namespace

const QString TBenefitsHistoryGraph::kTitle = QStringLiteral("Benefits History");
const QString TBenefitsHistoryGraph::kBaseName = QStringLiteral("BenefitsHistoryGraph");

TBenefitsHistoryGraph::TBenefitsHistoryGraph(TDataController* controller) : m_controller(controller) {}

// Defined here, where TGraph is a complete type: the header only declares it, and the unique_ptr
// needs the full class to delete the chart.
TBenefitsHistoryGraph::~TBenefitsHistoryGraph() = default;

// Looked up at each call instead of being stored, so a null m_controller keeps meaning the
// program's current instance.
TDataController* TBenefitsHistoryGraph::controller() const
{
    return m_controller ? m_controller : TDataController::instance();
}

void TBenefitsHistoryGraph::run()
{
    TBenefitsHistoryGraph graph;
    if (graph.ask())
        graph.execute();
}

// A cancelled dialog leaves m_filters untouched.
bool TBenefitsHistoryGraph::ask()
{
    TfrmAskBenefitsHistoryGraph dialog(TfrmMain::instance(), m_controller);
    if (!dialog.showDialog())
        return false;
    m_filters = dialog.filter();
    return true;
}

// --- the queries -------------------------------------------------------------------------

QString TBenefitsHistoryGraph::filterSql() const
{
    // An EOB without a date of service has no month to go into.
    return TBenefitsGraph::filterSql(kEOB, m_filters, *controller(),
                                     {QStringLiteral("ExplanationOfBenefits.DateOfService IS NOT NULL")});
}

// MIN and MAX return one row even when no EOB matches, with NULL in both columns; load() therefore
// tests for NULL and not just for an empty result.
QString TBenefitsHistoryGraph::rangeStatement() const
{
    return QStringLiteral(
               "SELECT MIN( ExplanationOfBenefits.DateOfService ), MAX( "
               "ExplanationOfBenefits.DateOfService ) FROM ") +
        filterSql();
}

// The date must stay the first column: load() reads it as field 0, and seriesValue() takes the
// amounts from field 1 on. load() places each row by its date and does not rely on the sort order.
QString TBenefitsHistoryGraph::seriesStatement(int seriesIndex) const
{
    return QStringLiteral("SELECT ExplanationOfBenefits.DateOfService, ") +
        seriesColumns(seriesIndex).join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + filterSql() +
        QStringLiteral(" ORDER BY ExplanationOfBenefits.DateOfService");
}

// The index is not checked here or in the other series functions; callers must keep it from 0 to
// kSeriesCount - 1.
QString TBenefitsHistoryGraph::seriesName(int seriesIndex)
{
    return QString::fromLatin1(kSeries[seriesIndex].name);
}

QStringList TBenefitsHistoryGraph::seriesColumns(int seriesIndex)
{
    QStringList columns;
    for (const char* column : kSeries[seriesIndex].columns)
        if (column)
            columns << QString::fromLatin1(column);
    return columns;
}

// For "Insurance Discounted", a row of 200, 120 and 30 gives 200 - 120 - 30 = 50; were the 120
// NULL, it would give 170. The result is negative when the later columns exceed the first.
double TBenefitsHistoryGraph::seriesValue(const TLiteQuery& row, int columnCount)
{
    double value = 0;
    for (int c = 0; c < columnCount; ++c) {
        const QVariant amount = row.getField(c + 1);
        const double part = amount.isNull() ? 0.0 : fieldAsDouble(amount);
        value += c == 0 ? part : -part;
    }
    return value;
}

int TBenefitsHistoryGraph::seriesColour(int seriesIndex)
{
    return kSeries[seriesIndex].colour;
}

QString TBenefitsHistoryGraph::monthLabel(TDateTime date)
{
    const QDate day = dateOfSerial(date);
    return TDate(toDateTimeSerial(QDate(day.year(), day.month(), 1))).asFormattedString(QStringLiteral("mmm yy"));
}

QString TBenefitsHistoryGraph::tooManyMonthsText(TDateTime first, TDateTime last, int months)
{
    const QString format = QStringLiteral("mmmm d, yyyy");
    // The two dates go in with one call, so text inside the first is not taken for a placeholder;
    // the calls after it fill %3 and then %4, the lowest number left each time.
    return QStringLiteral(
               "The explanations of benefits you selected were received between %1 and %2, over %3 "
               "months; a history graph can show at most %4 months.\r\rPlease choose a shorter range "
               "of service dates, or correct the date of service of an EOB that was typed wrongly.")
        .arg(TDate(first).asFormattedString(format), TDate(last).asFormattedString(format))
        .arg(months)
        .arg(TGraph::MaxXPoints);
}

// --- the data ----------------------------------------------------------------------------

TBenefitsHistoryGraph::TLoadResult TBenefitsHistoryGraph::load()
{
    // Each load starts with a new chart, so nothing is added to earlier sums; a pointer taken from
    // graph() before this call is no longer valid.
    m_graph = std::make_unique<TGraph>();
    for (int i = 0; i < kSeriesCount; ++i)
        m_graph->addSeries(seriesName(i), kSeries[i].colour, i + 1);
    m_monthCount = 0;

    QDate firstDay, lastDay;
    {
        // The inner block ends the range query before the series queries start.
        TLiteQuery range(controller(), rangeStatement());
        if (!range.isOpen() || range.eof() || range.getField(0).isNull() || range.getField(1).isNull())
            return TLoadResult::NoData;
        m_firstDate = range.asDateTime(0);
        m_lastDate = range.asDateTime(1);
        firstDay = dateOfSerial(m_firstDate);
        lastDay = dateOfSerial(m_lastDate);
    }
    if (!firstDay.isValid() || !lastDay.isValid())
        return TLoadResult::TooManyMonths;
    const int firstMonth = monthNumber(firstDay);
    // Both end months count, hence the + 1: November 2023 (24286) to February 2024 (24289) makes 4
    // months.
    const qint64 months = qint64(monthNumber(lastDay)) - firstMonth + 1;
    if (months > TGraph::MaxXPoints || months < 1) {
        m_monthCount = int(months);
        return TLoadResult::TooManyMonths;
    }
    m_monthCount = int(months);

    const QDate start(firstDay.year(), firstDay.month(), 1);
    // Label m stands for the month m months after the first, the same offset under which the sums
    // are stored below.
    for (int m = 0; m < m_monthCount; ++m)
        m_graph->addXLabel(m, monthLabel(toDateTimeSerial(start.addMonths(m))), 0);
    // Every month has a value in every series: a month without an EOB is a bar of height 0.
    for (int i = 0; i < kSeriesCount; ++i)
        m_graph->series(i).values().set(m_monthCount - 1, 0);

    // The first series alone decides whether there is data, as every series query selects the same
    // EOBs. A row counts even when its amounts are NULL or 0.
    bool hasData = false;
    for (int i = 0; i < kSeriesCount; ++i) {
        TDoubleArray& values = m_graph->series(i).values();
        TLiteQuery rows(controller(), seriesStatement(i));
        if (!rows.isOpen())
            return TLoadResult::NoData;
        const int columnCount = int(seriesColumns(i).size());
        for (; !rows.eof(); rows.next()) {
            const TDateTime date = rows.asDateTime(0);
            const QDate day = dateOfSerial(date);
            // The offset from the first month is the bar's index: with a range starting in
            // November 2023 (24286), a service in January 2024 (24288) goes to index 2. An invalid
            // date gets -1 and is refused by the check below.
            const int index = day.isValid() ? monthNumber(day) - firstMonth : -1;
            // A row written after the range was read can fall outside it.
            if (index < 0 || index >= m_monthCount)
                throw EGraphError(QStringLiteral("getXPointByLabel - No such X-label: ") + monthLabel(date), 3709);
            // Adds to what is there, since several EOBs can fall into one month.
            values.set(index, values.get(index) + seriesValue(rows, columnCount));
            if (i == 0)
                hasData = true;
        }
        // Stops after the first query when it found no rows, which spares the remaining ones.
        if (i == 0 && !hasData)
            return TLoadResult::NoData;
    }
    return TLoadResult::Loaded;
}

// load() creates m_graph before any of its returns, so the chart exists when it is written. There
// is no catch here: an EGraphError from load() goes on to the caller, and the reader is started
// only after write() has returned a path.
QString TBenefitsHistoryGraph::execute()
{
    const TLoadResult loaded = load();
    if (loaded == TLoadResult::NoData) {
        TBenefitsGraph::tellNoData();
        return {};
    }
    if (loaded == TLoadResult::TooManyMonths) {
        TfrmMessageDlg::showMessageWithCaption(QStringLiteral("Benefits History Graph"),
                                               tooManyMonthsText(m_firstDate, m_lastDate, m_monthCount), mkWarning,
                                               mbOK, 0);
        return {};
    }
    const QString path =
        TBenefitsGraph::write(*m_graph, kTitle, QStringLiteral("Quillory"), kBaseName, m_filters, 0, m_controller);
    TBenefitsGraph::open(path);
    return path;
}
