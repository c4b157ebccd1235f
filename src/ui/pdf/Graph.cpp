/*
 * Holds a chart's data and works out what is derived from it: colours by fill mode, sums, the sort
 * order, the folded tail and rounded bounds. The series share one list of X-points, and the value
 * at index j of each series belongs to X-point j, so whatever reorders one must reorder the other.
 * An X-point and a series must be added before setValue can find them. Folding reads the values in
 * their present order, so sorting has to come before it.
 */
#include "ui/pdf/Graph.h"

#include <cmath>
#include <utility>

#include "foundation/Toolbox.h"
#include "ui/pdf/TrueTypeFont.h"

namespace {

const TColor kRandomColours[27] = {
    0x0000FF, 0xFF0000, 0x00FF00, 0xFF00FF, 0x808000, 0x000080, 0xC0C0C0, 0x00FFFF, 0xFFFF00,
    0x800080, 0x800000, 0x808080, 0x00FFFF, 0x008080, 0x008000, 0xEEEEFF, 0xFFEEFF, 0xA7FFFF,
    0xFFC0FF, 0xFF0080, 0xFFFFA7, 0xFFB0B0, 0xB0FFB0, 0xC0C0FF, 0x0080FF, 0x004080, 0xFF0080,
};

const int kGrayLevels[33] = {255, 0,   128, 192, 64,  224, 160, 96,  32,  240, 208, 176, 144, 112, 80, 48, 16,
                             248, 232, 216, 200, 184, 168, 152, 136, 120, 104, 88,  72,  56,  40,  24, 8};

// The colour wheel: blue to red to green and back in 48 steps.
TColor wheelColour(int i)
{
    // The double remainder brings negative numbers into 0 to 47 as well: -1 gives 47. Steps 0, 16
    // and 32 are pure colours and handled apart, because 0x100 would not fit into one 8-bit
    // channel. Step 8 gives 0x800080, half blue and half red.
    const int k = ((i % 48) + 48) % 48;
    if (k == 0)
        return 0xFF0000;
    if (k < 16)
        return TColor(((0x100 - 16 * k) << 16) | (16 * k));
    if (k == 16)
        return 0x0000FF;
    if (k < 32)
        return TColor(((16 * (k - 16)) << 8) | (0x100 - 16 * (k - 16)));
    if (k == 32)
        return 0x00FF00;
    return TColor(((16 * (k - 32)) << 16) | ((0x100 - 16 * (k - 32)) << 8));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TDoubleArray

TDoubleArray::TDoubleArray(int) {}

double TDoubleArray::get(int index) const
{
    // Reading past the end gives 0, so a series may be shorter than the list of X-points.
    if (index < 0 || index >= count())
        return 0;
    return m_values[size_t(index)];
}

void TDoubleArray::set(int index, double value)
{
    if (index < 0 || index > MaxIndex)
        throw EGraphError(QStringLiteral("setValue - no such X-point: ") + QString::number(index), 3707);
    // Gaps are filled with zeros: setting index 4 in an array of two values makes the count 5,
    // with 0 at 2 and 3.
    if (index >= count())
        m_values.resize(size_t(index) + 1, 0.0);
    m_values[size_t(index)] = value;
}

// ---------------------------------------------------------------------------------------
// TGraphSeries

double TGraphSeries::total() const
{
    return sumUpTo(count() - 1);
}

double TGraphSeries::sumUpTo(int j) const
{
    double sum = 0;
    // Index j is included, and j = -1 gives 0; foldSmallValues relies on that when the very first
    // value is small.
    for (int i = 0; i <= j && i < count(); ++i)
        sum += m_values.get(i);
    return sum;
}

TColor TGraphSeries::itemColor(int j) const
{
    // A negative X-point colour means none is set; the item then takes its colour from
    // seriesColor, spread over the number of X-points.
    if (m_graph->fillMode() == 2 && j >= 0 && j < m_graph->xPointCount() && m_graph->xPoint(j).colour >= 0)
        return m_graph->xPoint(j).colour;
    return m_graph->seriesColor(j, m_graph->xPointCount());
}

// ---------------------------------------------------------------------------------------
// TGraph

TGraph::TGraph() = default;
TGraph::~TGraph() = default;

void TGraph::addTitle(const QString& text)
{
    // Titles beyond the limit are dropped silently, unlike extra series or X-points, which raise
    // an error.
    if (m_subtitles.size() < MaxSubtitles)
        m_subtitles << text;
}

void TGraph::setPageLayout(double verticalMargin, double leftMargin, double width, double height)
{
    m_verticalMargin = verticalMargin;
    m_leftMargin = leftMargin;
    m_width = width;
    m_height = height;
}

void TGraph::setTitlesTypeface(const QString& name, const QString& fileName)
{
    const QString bold = typefaceFile(name, fileName, 1);
    // The typeface is taken only when files are found for both style 1 and style 2; otherwise name
    // and file are left empty.
    const bool available = !bold.isEmpty() && !typefaceFile(name, fileName, 2).isEmpty();
    m_titlesTypeface = available ? name : QString();
    // A file given that is gone leaves the typeface to be found by its name.
    m_titlesFile = available && bold == fileName ? fileName : QString();
}

void TGraph::setLegendTypeface(const QString& name, const QString& fileName)
{
    const QString file = typefaceFile(name, fileName, 0);
    m_legendTypeface = file.isEmpty() ? QString() : name;
    m_legendFile = !file.isEmpty() && file == fileName ? fileName : QString();
}

int TGraph::addSeries(const QString& name, TColor colour, int id)
{
    if (seriesCount() >= MaxSeries)
        throw EGraphError(QStringLiteral("addSeries -- too many serieses."), 3706);
    m_series.push_back(std::make_unique<TGraphSeries>(this, id, name, colour));
    // This is the position in the list, not the id that getSeries and setValue look for. Ids are
    // not checked for duplicates; getSeries answers the first match.
    return seriesCount() - 1;
}

TGraphSeries& TGraph::getSeries(int id)
{
    for (const auto& s : m_series) {
        if (s->id() == id)
            return *s;
    }
    throw EGraphError(QStringLiteral("getSeries - no such series: ") + QString::number(id), 3708);
}

int TGraph::addXValue(int number, const QString& label, TColor colour, int matchMode)
{
    // Match mode 1 compares numbers and 2 labels; any other mode adds a new point. A match keeps
    // its old label and colour, and is still found when the list is full.
    for (int i = 0; i < xPointCount(); ++i) {
        if ((matchMode == 1 && m_xPoints[size_t(i)].number == number) ||
            (matchMode == 2 && m_xPoints[size_t(i)].label == label))
            return i;
    }
    if (xPointCount() >= MaxXPoints)
        throw EGraphError(QStringLiteral("addXValue - too many X-values"), 3710);
    TXPoint point;
    point.number = number;
    point.label = label;
    point.colour = colour;
    m_xPoints.push_back(point);
    return xPointCount() - 1;
}

int TGraph::indexOfXNumber(int number) const
{
    for (int i = 0; i < xPointCount(); ++i) {
        if (m_xPoints[size_t(i)].number == number)
            return i;
    }
    return -1;
}

int TGraph::getXPointByLabel(const QString& label) const
{
    for (int i = 0; i < xPointCount(); ++i) {
        if (m_xPoints[size_t(i)].label == label)
            return i;
    }
    throw EGraphError(QStringLiteral("getXPointByLabel - No such X-label: ") + label, 3709);
}

void TGraph::accumulate(TGraphSeries& series, int index, double value)
{
    // Values add up rather than replace: setting 3 and then 4 for the same point gives 7.
    if (index < series.count())
        series.m_values.set(index, series.m_values.get(index) + value);
    else
        series.m_values.set(index, value);
}

void TGraph::setValue(int seriesId, int xNumber, double value)
{
    TGraphSeries& series = getSeries(seriesId);
    const int index = indexOfXNumber(xNumber);
    if (index < 0)
        throw EGraphError(QStringLiteral("setValue - no such X-number: ") + QString::number(xNumber), 3707);
    accumulate(series, index, value);
}

void TGraph::setValueByLabel(int seriesId, const QString& xLabel, double value)
{
    TGraphSeries& series = getSeries(seriesId);
    accumulate(series, getXPointByLabel(xLabel), value);
}

TColor TGraph::seriesColor(int i, int n) const
{
    // Divides by n - 1, so it may be called only when n > 1. The first item gives 0 and the last
    // 100; item 1 of 5 gives 25.
    const auto percent = [&] { return double(float(i) * 100.0f / float(n - 1)); };
    switch (m_fillMode) {
    case 0: return n > 1 ? TToolbox::blendColors(0xFF0000, 0x0000FF, percent()) : wheelColour(i);
    case 1: return kRandomColours[((i % 27) + 27) % 27];
    case 3: return n > 1 ? TToolbox::blendColors(0xFFFFFF, 0x000000, percent()) : grayColor(8 * (((i % 32) + 32) % 32));
    case 4: return grayColor(kGrayLevels[((i % 33) + 33) % 33]);
    case 5: return 0xFFFFFF;
    default:
        // Fill mode 2 takes the X-points' colours; asked directly it answers the wheel.
        return wheelColour(i);
    }
}

void TGraph::sortXPointsByTotal()
{
    const int n = xPointCount();
    for (int i = 0; i < n; ++i) {
        double total = 0;
        for (const auto& s : m_series)
            total += s->value(i);
        m_xPoints[size_t(i)].total = total;
    }
    // A bubble sort, largest total first; the strict comparison leaves points with equal totals in
    // their order. Totals 2, 5, 3 become 5, 2, 3 and then 5, 3, 2.
    for (int m = n - 1; m >= 1; --m) {
        for (int i = 0; i < m; ++i) {
            if (m_xPoints[size_t(i) + 1].total > m_xPoints[size_t(i)].total) {
                std::swap(m_xPoints[size_t(i)], m_xPoints[size_t(i) + 1]);
                // Every series must swap the same two values, or they would end up under the wrong
                // X-points. Setting i + 1 can lengthen a shorter series.
                for (const auto& s : m_series) {
                    const double a = s->value(i);
                    const double b = s->value(i + 1);
                    s->m_values.set(i, b);
                    s->m_values.set(i + 1, a);
                }
            }
        }
    }
}

// The first value below the threshold starts the tail, and everything after it is folded too,
// whatever its size, hence the need for descending values. With 50, 30, 12, 5, 3 and a fraction of
// 0.1 the threshold is 10, so the last two are folded into 8.
void TGraph::foldSmallValues()
{
    for (const auto& s : m_series) {
        s->m_foldedCount = 0;
        s->m_foldedSum = 0;
        const double total = s->total();
        const double threshold = total * m_foldFraction;
        for (int j = 0; j < s->count(); ++j) {
            if (s->value(j) < threshold) {
                const int tail = s->count() - j;
                // A single small value at the end stays as it is, since folding it would save no
                // item.
                if (tail > 1) {
                    s->m_foldedCount = tail;
                    s->m_foldedSum = total - s->sumUpTo(j - 1);
                }
                break;
            }
        }
    }
}

double TGraph::sumAt(int lastSeries, int j) const
{
    double sum = 0;
    for (int i = 0; i <= lastSeries && i < seriesCount(); ++i)
        sum += m_series[size_t(i)]->value(j);
    return sum;
}

double TGraph::largestStack() const
{
    // Starting from 0 means that the result is never negative, even when all stacks are.
    double largest = 0;
    if (m_series.empty())
        return largest;
    for (int j = 0; j < m_series.front()->count(); ++j) {
        const double stack = sumAt(seriesCount() - 1, j);
        if (stack > largest)
            largest = stack;
    }
    return largest;
}

double TGraph::decade(double x)
{
    // The exponent is cut towards zero: 250 gives 100, but 0.05 gives 0.1, which is above x. x
    // must be greater than 0.
    return std::pow(10.0, std::trunc(std::log10(x)));
}

double TGraph::niceBound(bool up, double x)
{
    // Written as a negation so that NaN also ends here, before the logarithm is taken.
    if (!(x > 0))
        return 1;
    const double d = decade(x);
    // 250 gives 300 upwards and 200 downwards. Results below 1 are raised to 1, so 0.05 gives 1
    // either way.
    const double result = up ? d * std::ceil(x / d) : d * std::floor(x / d);
    return result < 1 ? 1 : result;
}
