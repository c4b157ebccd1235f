// The drawing of a chart on a PDF page: titles, legend, axes, stacked bars and pies.
// Every position follows from the page area and a handful of fixed distances (inches).
#include <QLocale>

#include <algorithm>
#include <cmath>

#include "foundation/Toolbox.h"
#include "ui/pdf/Graph.h"
#include "ui/pdf/PdfCanvas.h"
#include "ui/pdf/PdfDoc.h"

namespace {

constexpr double kDegree = 0.0174532925;
// Used twice in drawBars: the depth kept free under the category axis for its labels, and the
// height of the legend above the page's bottom edge.
constexpr double kLabelBand = 0.7;  // D

float pt(double inches)
{
    return float(inches * 72);
}

// "%1.0n": rounded to a whole number, with the locale's thousands separators.
QString wholeNumber(double value)
{
    // The default options bring back the thousands separators even where the program's default
    // locale has been told to omit them.
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(std::round(value), 'f', 0);
}

// Below 10000 a level is written out in full, so 9000 keeps its four digits while 20000 becomes
// 20K. The largest unit is tested first, because a billion also passes the smaller tests.
QString levelLabel(double level)
{
    if (level >= 1e9)
        return wholeNumber(level / 1e9) + QStringLiteral("MD");
    if (level >= 1e6)
        return wholeNumber(level / 1e6) + QStringLiteral("M");
    if (level >= 10000)
        return wholeNumber(level / 1000) + QStringLiteral("K");
    return wholeNumber(level);
}

// "%5.2f%%" with the locale's decimal separator.
QString percentText(double percent)
{
    // asprintf writes a point whatever the locale, so the replacement finds exactly one. The width
    // of 5 pads small shares: 7.5 gives a leading blank and then 7.50.
    QString text = QString::asprintf("%5.2f", percent);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text + QLatin1Char('%');
}

}  // namespace

// Checks the data, works out the plot height and then draws titles before chart. That order
// matters: drawTitles leaves the legend font selected, and drawBars and drawPie write and measure
// their labels with it. A mode other than 0 or 4 gets titles only.
void TGraph::emitPDF(TPdfDoc& document, int mode)
{
    if (xPointCount() == 0)
        throw EGraphError(QStringLiteral("emitPDF -- no points defined."), 3703);
    if (mode == 4) {
        // A pie is a share of its total: without a positive total there is nothing to
        // share, and the angles could not be computed. Refused before the data changes.
        for (const auto& s : m_series) {
            const double total = s->total();
            // Written as a negated comparison so that a NaN total is refused as well; the second
            // test catches infinity.
            if (!(total > 0) || !std::isfinite(total))
                throw EGraphError(QStringLiteral("emitPDF -- the pie has no positive total to draw."), 3704);
        }
        // Both calls change the chart's own data, not a copy. drawPie takes the folded values to
        // be the tail of each series, so the order of the points must be settled before folding.
        sortXPointsByTotal();
        foldSmallValues();
    }
    TPdfCanvas& canvas = *document.GetCanvas();
    const double H = m_height;
    const int s = seriesCount();
    // The legend has four entries to a row: 4 series need one row, 5 need two. With no series the
    // division truncates to 0 and one row is still reserved.
    const int rows = (s - 1) / 4 + 1;

    // Only bars give up height for a legend. With height 7.5, three series, a title and one
    // subtitle: 7.5 - 0.15 - 0.2 = 7.15, less 0.33 is 6.82, less 0.2 is 6.62.
    double A = mode == 4 ? H : H - 0.15 - 0.2 * rows;
    if (!m_title.isEmpty())
        A -= 0.33;
    A -= 0.2 * double(m_subtitles.size());
    m_plotHeight = A;

    drawTitles(canvas);
    if (mode == 0)
        drawBars(canvas, canvas.GetPageHeight());
    else if (mode == 4) {
        for (const auto& series : m_series)
            drawPie(canvas, *series);
    }
}

void TGraph::drawTitles(TPdfCanvas& canvas)
{
    const double M = m_verticalMargin, L = m_leftMargin, W = m_width, H = m_height;
    // The canvas fills text with the brush colour, so this makes the titles black.
    canvas.brush.color = 0x000000;
    if (!m_title.isEmpty()) {
        if (!m_titlesTypeface.isEmpty())
            canvas.SetFont(m_titlesTypeface, 1, m_titlesFile, 22);
        else
            canvas.SetFont(QStringLiteral("Arial-Bold"), 22);
        canvas.textRect(m_title, 2, pt(L), pt(M + H), pt(W), pt(0.33));
    }
    for (int i = 0; i < m_subtitles.size(); ++i) {
        // A blank subtitle draws nothing but keeps its line, since the position below depends on
        // i.
        if (m_subtitles[i].isEmpty())
            continue;
        if (!m_titlesTypeface.isEmpty())
            canvas.SetFont(m_titlesTypeface, 2, m_titlesFile, 14);
        else
            canvas.SetFont(QStringLiteral("Arial-Italic"), 14);
        canvas.textRect(m_subtitles[i], 2, pt(L), pt(M + H - 0.33 - 0.2 * i), pt(W), pt(0.2));
    }
    // Must come last: this is the font the chart's labels are drawn in.
    if (!m_legendTypeface.isEmpty())
        canvas.SetFont(m_legendTypeface, 0, m_legendFile, 10);
    else
        canvas.SetFont(QStringLiteral("Arial"), 10);
}

// Heights in the plot are reckoned in inches down from the top of the page and turned into PDF
// coordinates, which grow upwards, by P - pt(...). The legend alone is placed directly from the
// bottom edge.
void TGraph::drawBars(TPdfCanvas& canvas, float pageHeight)
{
    const double M = m_verticalMargin, L = m_leftMargin, W = m_width, A = m_plotHeight;
    const double P = pageHeight;
    const int n = xPointCount();
    const int s = seriesCount();
    const int rows = (s - 1) / 4 + 1;
    const double pw = (W - 1) / n;
    // Allows about 1.2 inches for a label and staggers labels over k rows, at most three; beyond
    // that only every g-th point is labelled. With W = 10 and 24 points, pw is 0.375 and k is 4,
    // so g becomes 2 and k becomes 2: every second label, on two rows.
    int k = int(std::ceil(1.2 / pw));
    int g = 1;
    if (k > 3) {
        g = (k - 1) / 3 + 1;
        k = k / g;
    }
    const double D = kLabelBand;
    const double V = niceBound(true, largestStack());
    const double q = decade(V);
    // Equals the length of the value axis drawn below, from M + 0.5 + S to Ya, so a stack of
    // height V reaches exactly its top end.
    const double Y = A - (D + 0.5);
    const double f = Y / V;
    const auto altitude = [&](double v) { return v * f; };
    const double X0 = L + 0.5;
    // The plot stands below the subtitles: the height they take from it is taken from
    // its top, so the bars and the level labels never run into them. Without subtitles
    // nothing moves.
    const double S = 0.2 * double(m_subtitles.size());
    const double Ya = M + A - D + S;
    // Up to four series share the full width; from five on each column is a quarter of it. The max
    // avoids dividing by zero when there are no series.
    const double C = s < 5 ? W / std::max(s, 1) : W / 4;

    // Legend.
    canvas.brush.color = 0xFFFFFF;
    canvas.rectangle(pt(L), pt(D), pt(W), pt(0.2 * rows + 0.04));
    for (int i = 0; i < s; ++i) {
        const int c = i % 4, r = i / 4;
        canvas.brush.color = m_series[size_t(i)]->colour();
        // Rows are counted from the top while y grows upwards, hence rows - 1 - r. The fifth
        // series (i = 4) starts the second row at column 0.
        canvas.rectangle(pt(X0 + c * C - 0.45), pt(D + (rows - 1 - r) * 0.2 + 0.05), pt(0.15), pt(0.15));
        canvas.textOut(m_series[size_t(i)]->name(), pt(X0 + c * C - 0.2), pt((rows - 1 - r) * 0.2 + D + 0.07));
    }

    // Axes.
    canvas.pen.color = m_categoryAxisColour;
    canvas.pen.width = m_categoryAxisWidth;
    canvas.moveTo(pt(X0), float(P - pt(Ya)));
    canvas.lineTo(pt(X0 + W - 0.5), float(P - pt(Ya)));
    // The brush still holds the last legend colour; the axis labels need black.
    canvas.brush.color = 0x000000;
    canvas.pen.color = m_valueAxisColour;
    canvas.pen.width = m_valueAxisWidth;
    canvas.moveTo(pt(X0), float(P - pt(M + 0.5 + S)));
    canvas.lineTo(pt(X0), float(P - pt(Ya)));

    // Category ticks and labels.
    canvas.pen.color = m_categoryAxisColour;
    canvas.pen.width = 2;
    for (int i = 0; i < n; ++i) {
        const double x = (i + 0.5) * pw + X0;
        canvas.moveTo(pt(x), float(P - pt(Ya)));
        canvas.lineTo(pt(x), float(P - pt(Ya + 0.1)));
        // Each point gets a tick, but only each g-th a label, and successive labels step down
        // through the k rows.
        if (i % g == 0) {
            const int r = (i / g) % k;
            const QString& label = m_xPoints[size_t(i)].label;
            const float width = canvas.textWidth(label);
            canvas.textOut(label, pt(x) - width / 2, float(P - pt(Ya + 0.22 + 0.2 * r)));
        }
    }

    // Value levels.
    double level = 0, step = q;
    // Draws the zero line, then climbs by step until the level passes V; a level equal to V is
    // still drawn. The step is taken anew from the level reached at i = 0, 9, 18 and so on, so the
    // spacing can widen as values grow. The pass limit ends the loop even if the level stops
    // rising.
    for (int i = 0; i < 10000; ++i) {
        if (i == 0 || level > 0) {
            canvas.pen.color = m_valueAxisColour;
            canvas.pen.width = 2;
            const double t = Ya - altitude(level);
            canvas.moveTo(pt(X0 - 0.1), float(P - pt(t)));
            canvas.lineTo(pt(X0), float(P - pt(t)));
            const QString label = levelLabel(level);
            canvas.textOut(label, pt(X0 - 0.12) - canvas.textWidth(label), float(P - pt(t + 0.05)));
        }
        level = i == 0 ? step : level + step;
        if (i % 9 == 0)
            step = niceBound(false, level);
        if (level > V)
            break;
    }

    // Stacked bars.
    for (int i = 0; i < s; ++i) {
        TGraphSeries& series = *m_series[size_t(i)];
        // A series holds values only up to the highest index set in it, so a short one simply adds
        // nothing to the later bars.
        for (int j = 0; j < series.count(); ++j) {
            // The bar stands on the sum of the series before it: with 100 in the first and 50 in
            // the second, the second starts at altitude(100) and is altitude(50) high.
            const double base = sumAt(i - 1, j);
            canvas.brush.color = series.colour();
            canvas.pen.color = 0x000000;
            canvas.pen.width = 1;
            canvas.rectangle(pt(j * pw + X0), float(P - pt(Ya - altitude(base))), pt(pw),
                             pt(altitude(series.value(j))));
        }
    }
}

// Draws one series as slices running clockwise from the top, each with a leader line to a label at
// the left or right margin. Dividing by T relies on the check in emitPDF.
void TGraph::drawPie(TPdfCanvas& canvas, TGraphSeries& series)
{
    const double M = m_verticalMargin, L = m_leftMargin, W = m_width, A = m_plotHeight;
    const double T = series.total();
    const double cx = W / 2 + L, cy = A / 2 + M;
    const double r = 0.85 * std::min(A, W) / 2;
    // The box the leader lines run to, 0.2 inch outside the circle on each side.
    const double left = cx - r - 0.2, right = cx + r + 0.2, bottom = cy - r - 0.2, top = cy + r + 0.2;

    // The slices: the unfolded values, then "Others" when values were folded.
    struct Slice {
        double value;
        double middle;
        QString text;
        bool others;
    };
    std::vector<Slice> slices;
    const int unfolded = series.count() - series.foldedCount();
    double before = 0;
    for (int j = 0; j < unfolded; ++j) {
        const double v = series.value(j);
        // middle is the running sum at the slice's centre, in units of value: 60, 30 and 10 give
        // 30, 75 and 95. A value beyond the list of points gets an empty label.
        slices.push_back({v, before + v / 2, j < xPointCount() ? m_xPoints[size_t(j)].label : QString(), false});
        before += v;
    }
    if (series.foldedCount() > 0) {
        const double v = series.foldedSum();
        slices.push_back({v, before + v / 2, QString::asprintf("%d Others", series.foldedCount()), true});
    }

    // How many labels stand between this slice's and the nearest pie edge (top or
    // bottom), so stacked labels keep apart.
    const auto stackCount = [&](size_t index) {
        if (slices[index].others)
            return 0;
        const double mj = slices[index].middle;
        // The share of a full turn picks the quarter. In the right half's upper quarter and the
        // left half's lower one, earlier slices lie nearer the edge; in the other two, later ones
        // do. With middles 30, 75 and 95 of 100, the slice at 75 counts the one at 95 and gets 1.
        const double h = mj / T;
        int m = 0;
        for (size_t o = 0; o < slices.size(); ++o) {
            if (o == index || (slices[o].others && !(series.foldedSum() > 0)))
                continue;
            const double mo = slices[o].middle;
            bool counts;
            if (h >= 0 && h < 0.25)
                counts = mo >= 0 && mo < mj;
            else if ((h >= 0.25 && h < 0.5) || h < 0)
                counts = mo > mj && mo < T / 2;
            else if (h >= 0.5 && h < 0.75)
                counts = mo >= T / 2 && mo < mj;
            else
                counts = mo > mj && mo < T;
            if (counts)
                ++m;
        }
        return m;
    };

    double cum = 0;
    for (size_t j = 0; j < slices.size(); ++j) {
        const Slice& slice = slices[j];
        const double v = slice.value;
        const TColor colour = series.itemColor(int(j));
        canvas.brush.color = colour;
        const int m = stackCount(j);
        if (v > 0) {
            const double a1 = cum / T * 360, a2 = (cum + v) / T * 360;
            double a = (a1 + a2) / 2;
            if (a > 360)
                a -= 360;
            // The explode distance is given in points; the slice's centre moves outwards by it
            // along the middle angle.
            const double e = double(m_explode) / 72;
            const double sinA = std::sin(a * kDegree), cosA = std::cos(a * kDegree);
            const double sx = cx + e * sinA, sy = cy + e * cosA;
            canvas.pen.color = 0x000000;
            canvas.pen.width = 1;
            canvas.arc(pt(sx), pt(sy), pt(r), float(a1), float(a2));

            // The leader line from the slice to its label.
            const double ax = sx + sinA * r / 2, ay = sy + cosA * r / 2;
            double dx, dy;
            // Follows the slice's middle direction out to the side of the box. Near straight up or
            // down the sine is almost 0, so the line gets a huge vertical length instead, which
            // the limits below cut back.
            if (a > 0.01 && a < 179.9) {
                dx = right - ax;
                dy = dx * cosA / sinA;
            } else if (a >= 179.9 && a <= 180.1) {
                dx = 0;
                dy = -9999.9;
            } else if (a > 180.1 && a < 359.9) {
                dx = left - ax;
                dy = dx * cosA / sinA;
            } else {
                dx = 0;
                dy = 9999.9;
            }
            int side = 0;  // 1 left, 2 right
            if (ay + dy > top - 0.18 * m) {
                dy = top - 0.18 * m - ay;
                dx = dy * sinA / cosA;
                side = a >= 180 ? 1 : 2;
            }
            if (ay + dy < bottom + 0.18 * m) {
                dy = bottom + 0.18 * m - ay;
                dx = dy * sinA / cosA;
                side = a >= 180 ? 1 : 2;
            }
            canvas.pen.color = 0x000000;
            canvas.pen.width = 1;
            canvas.moveTo(pt(ax), pt(ay));
            canvas.lineTo(pt(ax + dx), pt(ay + dy));
            // A line cut short at top or bottom continues level to the margin where its label
            // stands.
            if (side != 0) {
                canvas.moveTo(pt(ax + dx), pt(ay + dy));
                canvas.lineTo(side == 1 ? pt(L) : pt(L + W), pt(ay + dy));
            }

            // Labels are filled with the slice's colour; one close to white gets a black outline
            // to stay readable.
            canvas.textOutline = TToolbox::colorDistance(colour, 0xFFFFFF) > 85 ? 0 : 1;
            const QString percent = percentText(v * 100 / T);
            // In both halves the percentage stands on the side towards the pie; right-hand labels
            // are shifted by their width to end at the margin.
            if (a >= 180) {
                canvas.textOut(slice.text + QStringLiteral(" - ") + percent, pt(L + 0.12), pt(ay + dy + 0.02));
            } else {
                const QString label = percent + QStringLiteral(" - ") + slice.text;
                canvas.textOut(label, pt(L + W - 0.12) - canvas.textWidth(label), pt(ay + dy + 0.02));
            }
        }
        // Undrawn slices count too, which keeps the angles in step with the middles computed
        // above.
        cum += v;
    }
}
