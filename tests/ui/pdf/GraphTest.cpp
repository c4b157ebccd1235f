// The chart model: values, limits, colours, ordering and folding; and the drawing's
// positions and refusals.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QLocale>
#include <QTemporaryDir>

#include "foundation/Toolbox.h"
#include "support/TestHelpers.h"
#include "ui/pdf/Graph.h"
#include "ui/pdf/PdfCanvas.h"
#include "ui/pdf/PdfDoc.h"

namespace {

// Takes the current page's content as it stands, so a page must have been added first. Tests
// search it for the % comment lines that drawing calls leave, such as "% textOut( M0 )", and for
// the operators after them. The result is returned by value, so an earlier copy can be compared
// with a later one.
QByteArray content(TPdfDoc& doc)
{
    auto* stream = dynamic_cast<TPdfStream*>(doc.GetCanvas()->GetPage()->ValueByName("Contents"));
    return stream->Data().data();
}

// The orientation is set before the document starts and gets its page. Afterwards there is a page
// for content() to read.
void landscapePage(TPdfDoc& doc)
{
    doc.landscape = true;
    doc.StartDocument();
    doc.AddPage();
}

}  // namespace

TEST(Graph, ValuesAccumulateAndTheTablesGrowWithTheMonths)
{
    TGraph graph;
    graph.addSeries("Paid", 0xFF00FF, 1);
    // The X-number 7 is not a position: this first point sits at position 0, where value(0) finds
    // the sum 10 + 5 = 15.
    graph.addXValue(7, "July", -1, 0);
    graph.setValue(1, 7, 10);
    graph.setValue(1, 7, 5);
    EXPECT_EQ(graph.getSeries(1).value(0), 15);

    // 513 months, far more than 257, each holding its own value.
    for (int m = 1; m < TGraph::MaxXPoints; ++m)
        graph.addXLabel(-1, QString::number(m), 0);
    // The table is full by now, yet this call succeeds because the label exists and nothing is
    // added. It returns the position: "July" holds 0, so the label "400" is at 400.
    EXPECT_EQ(graph.addXLabel(-1, "400", 2), 400);  // matched by label
    graph.setValueByLabel(1, "512", 3.5);
    graph.setValueByLabel(1, "400", 2);
    EXPECT_EQ(graph.getSeries(1).value(512), 3.5);
    EXPECT_EQ(graph.getSeries(1).value(400), 2);
    EXPECT_EQ(graph.getSeries(1).count(), 513);
    // 15 for July, 3.5 and 2 make 20.5.
    EXPECT_EQ(graph.getSeries(1).total(), 20.5);
    // Reading past the last point gives 0 and raises nothing, unlike setting a value at an unknown
    // X-number. In the cases below, 99 is refused although position 99 is filled, since points
    // added with -1 do not take their position as X-number.
    EXPECT_EQ(graph.getSeries(1).value(900), 0);

    const struct {
        std::function<void()> call;
        int code;
        const char* message;
    } cases[] = {
        {[&] { graph.addXLabel(-1, "one too many", 0); }, 3710, "TGraph::addXValue - too many X-values"},
        {[&] { graph.getSeries(9); }, 3708, "TGraph::getSeries - no such series: 9"},
        {[&] { graph.setValueByLabel(1, "Dec 99", 1); }, 3709, "TGraph::getXPointByLabel - No such X-label: Dec 99"},
        {[&] { graph.setValue(1, 99, 1); }, 3707, "TGraph::setValue - no such X-number: 99"},
    };
    for (const auto& c : cases) {
        const auto e = quillory::test::raised<EGraphError>(c.call);
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
    }
    // The refused calls have added no point.
    EXPECT_EQ(graph.xPointCount(), 513);

    // One series is there already, so this loop fills the table exactly and the next one is
    // refused.
    for (int i = 1; i < TGraph::MaxSeries; ++i)
        graph.addSeries(QString::number(i), 0, 100 + i);
    const auto e = quillory::test::raised<EGraphError>([&] { graph.addSeries("32nd", 0, 999); });
    EXPECT_EQ(e.code(), 3706);
    EXPECT_EQ(e.message(), QStringLiteral("TGraph::addSeries -- too many serieses."));
}

TEST(Graph, ColourSchemes)
{
    TGraph graph;
    // Six colours have five steps between them, 100 / 5 = 20 percent each, so the first and the
    // last are the pure end colours.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(graph.seriesColor(i, 6), TToolbox::blendColors(0xFF0000, 0x0000FF, 20.0 * i)) << i;
    EXPECT_EQ(graph.seriesColor(0, 6), 0xFF0000);
    EXPECT_EQ(graph.seriesColor(5, 6), 0x0000FF);
    // With a count of 1, 0 or -1 there is no range to divide, and the index alone moves through a
    // fixed cycle: 16 gives 0x0000FF, 24 the half-way 0x008080, and 40 gives 0x808000.
    EXPECT_EQ(graph.seriesColor(1, 1), 0xF00010);
    EXPECT_EQ(graph.seriesColor(24, -1), 0x008080);
    EXPECT_EQ(graph.seriesColor(40, -1), 0x808000);
    EXPECT_EQ(graph.seriesColor(16, 0), 0x0000FF);
    EXPECT_EQ(graph.nextSeriesColor(), 0xFF0000);
    graph.setFillMode(1);
    EXPECT_EQ(graph.seriesColor(28, 3), 0xFF0000);
    graph.setFillMode(3);
    // The same division applied to greys: the second of three lies 1 / 2 of the way, 50 percent,
    // from white to black.
    EXPECT_EQ(graph.seriesColor(1, 3), TToolbox::blendColors(0xFFFFFF, 0, 50));
    EXPECT_EQ(graph.seriesColor(2, 1), 0x101010);
    graph.setFillMode(4);
    EXPECT_EQ(graph.seriesColor(2, 9), 0x808080);
    EXPECT_EQ(graph.seriesColor(34, 9), 0x000000);
    graph.setFillMode(5);
    EXPECT_EQ(graph.seriesColor(3, 9), 0xFFFFFF);

    graph.setFillMode(2);
    graph.addSeries("Benefits", graph.nextSeriesColor(), 1);
    graph.addXValue(1, "Own", 0xFF00FF, 0);
    // A colour of -1 leaves the choice to the scheme, so the second of two points gets
    // seriesColor(1, 2), while the first keeps the colour it was given.
    graph.addXValue(2, "None", -1, 0);
    EXPECT_EQ(graph.getSeries(1).itemColor(0), 0xFF00FF);
    EXPECT_EQ(graph.getSeries(1).itemColor(1), graph.seriesColor(1, 2));
}

TEST(Graph, SortingAndFoldingOfPieValues)
{
    // The values of each case total 100 and can be read as percentages. In the first, 0.5 + 0.3 +
    // 0.2 = 1.0 is folded and the 9 stays.
    const struct {
        std::vector<double> values;
        int foldedCount;
        double foldedSum;
    } cases[] = {
        {{90, 9, 0.5, 0.3, 0.2}, 3, 1.0},
        {{90, 9, 0.5, 0.5}, 2, 1.0},
        {{90, 9.6, 0.4}, 0, 0},  // a tail of one value stays
        {{50, 50}, 0, 0},
    };
    for (const auto& c : cases) {
        TGraph graph;
        graph.addSeries("s", 0, 1);
        for (size_t i = 0; i < c.values.size(); ++i) {
            graph.addXValue(int(i), QString::number(i), -1, 0);
            graph.setValue(1, int(i), c.values[i]);
        }
        // Nothing sorts the points before this call, so the cases list their values from largest
        // to smallest.
        graph.foldSmallValues();
        EXPECT_EQ(graph.getSeries(1).foldedCount(), c.foldedCount) << c.values.size();
        EXPECT_NEAR(graph.getSeries(1).foldedSum(), c.foldedSum, 1e-9);
    }

    TGraph graph;
    graph.addSeries("a", 0, 1);
    graph.addSeries("b", 0, 2);
    const double a[] = {1, 5, 2, 5}, b[] = {0, 1, 4, 1};
    // The colour equals the original index, which lets the checks below see whether a point's
    // colour travels with its label.
    for (int i = 0; i < 4; ++i) {
        graph.addXValue(i, QString("x%1").arg(i), i, 0);
        graph.setValue(1, i, a[i]);
        graph.setValue(2, i, b[i]);
    }
    graph.sortXPointsByTotal();  // totals 1, 6, 6, 6: equal totals keep their order
    EXPECT_EQ(graph.xPoint(0).label, QStringLiteral("x1"));
    EXPECT_EQ(graph.xPoint(1).label, QStringLiteral("x2"));
    EXPECT_EQ(graph.xPoint(2).label, QStringLiteral("x3"));
    EXPECT_EQ(graph.xPoint(3).label, QStringLiteral("x0"));
    EXPECT_EQ(graph.xPoint(1).colour, 2);
    // Position 1 now holds the former x2, with 2 in the first series and 4 in the second: the
    // values of both series must move with the points, or bars would stand under the wrong label.
    EXPECT_EQ(graph.getSeries(1).value(1), 2);
    EXPECT_EQ(graph.getSeries(2).value(1), 4);
    EXPECT_EQ(graph.largestStack(), 6);
    // The first argument is the position of the last series to add up. At point 1 series 0 alone
    // gives 2, and -1 includes no series and gives 0.
    EXPECT_EQ(graph.sumAt(0, 1), 2);
    EXPECT_EQ(graph.sumAt(-1, 1), 0);

    // Rounds to a whole multiple of the decade: 2345 has the decade 1000, so it goes up to 3000 or
    // down to 2000. Upper bounds for values below 1, negative ones included, come out as 1.
    EXPECT_EQ(TGraph::niceBound(true, 2345), 3000);
    EXPECT_EQ(TGraph::niceBound(false, 2345), 2000);
    EXPECT_EQ(TGraph::niceBound(true, 0.4), 1);
    EXPECT_EQ(TGraph::niceBound(true, -5), 1);
    EXPECT_EQ(TGraph::decade(3000), 1000);
}

TEST(GraphDrawing, NothingToDrawIsRefusedBeforeAnythingIsWritten)
{
    TPdfDoc doc;
    landscapePage(doc);
    const QByteArray before = content(doc);

    TGraph empty;
    const auto e = quillory::test::raised<EGraphError>([&] { empty.emitPDF(doc, 0); });
    EXPECT_EQ(e.code(), 3703);
    EXPECT_EQ(e.message(), QStringLiteral("TGraph::emitPDF -- no points defined."));

    // The second point has no value, so the pie's total is the value of the first. Having points,
    // the pie passes the check for 3703 and is stopped by its total.
    for (double total : {0.0, -3.0}) {
        TGraph pie;
        pie.setTitle("Benefits Disposition");
        pie.addSeries("Benefits", 0, 1);
        pie.addXValue(1, "Insurance Paid", -1, 0);
        pie.addXValue(2, "Insurance Discounted", -1, 0);
        pie.setValue(1, 1, total);
        const auto zero = quillory::test::raised<EGraphError>([&] { pie.emitPDF(doc, 4); });
        EXPECT_EQ(zero.code(), 3704);
        // For -3 a sort by falling total would have put the second point, with 0, in front.
        EXPECT_EQ(pie.xPoint(0).label, QStringLiteral("Insurance Paid"));  // not sorted either
    }
    // Compared after all three refusals, so a mark left by one of them would show here.
    EXPECT_EQ(content(doc), before);
}

TEST(GraphDrawing, AOneValuePieIsAFullCircleLabelledAtTheLeft)
{
    QLocale::setDefault(QLocale::c());
    TPdfDoc doc;
    landscapePage(doc);
    TGraph pie;
    pie.setPageLayout(0.5, 0.5, 10, 7.5);
    pie.addSeries("Benefits", 0, 1);
    pie.addXValue(1, "Insurance Paid", 0x0000FF, 0);
    pie.setValue(1, 1, 250);
    pie.emitPDF(doc, 4);
    const QByteArray bytes = content(doc);
    // The centre is the middle of the layout: 0.5 + 10 / 2 = 5.5 inches is 396 points, and 0.5 +
    // 7.5 / 2 = 4.25 inches is 306. The radius of 229.5 is 85 percent of half the height, 270
    // points.
    EXPECT_TRUE(bytes.contains("% arc( 396.00, 306.00, 229.50, 0.00, 360.00 )"));
    // The leader runs straight down to the lower bound, then left to the margin.
    EXPECT_TRUE(bytes.contains("% moveTo( 396.00, 191.25 )\n\n"));
    EXPECT_TRUE(bytes.contains("% lineTo( 36.00, 62.10 )\n\n"));
    EXPECT_TRUE(bytes.contains("% textOut( Insurance Paid - 100.00% )\n\nBT\n/F0 10 Tf\n44.64 63.54 Td\n"));
}

TEST(GraphDrawing, FortyEightMonthsAreLabelledEveryThirdInTwoRows)
{
    QLocale::setDefault(QLocale::c());
    TPdfDoc doc;
    landscapePage(doc);
    TGraph bars;
    bars.setPageLayout(0.5, 0.5, 10, 7.5);
    bars.addSeries("Paid", 0xFF00FF, 1);
    for (int m = 0; m < 48; ++m) {
        bars.addXLabel(-1, QString("M%1").arg(m), 2);
        // The highest value is 100 * 47 = 4700, which the value axis rounds up to 5000.
        bars.setValueByLabel(1, QString("M%1").arg(m), 100.0 * m);
    }
    bars.emitPDF(doc, 0);
    const QByteArray bytes = content(doc);
    // The closing bracket belongs to the search text, otherwise M1 would also be found in M10.
    for (int m = 0; m < 48; ++m)
        EXPECT_EQ(bytes.contains(QString("% textOut( M%1 )").arg(m).toLatin1()), m % 3 == 0) << m;
    // Rows alternate: M0 and M6 on the first row, M3 on the second (0.2 inch lower).
    const auto yOf = [&](const char* label) {
        const qsizetype at = bytes.indexOf(QByteArray("% textOut( ") + label + " )");
        // Counted from the comment line, the parts are the comment, an empty line, BT, the font
        // and then the position, so index 4 holds the coordinates.
        const QByteArray td = bytes.mid(at, 120).split('\n').at(4);  // "x y Td"
        return td.split(' ').at(1).toDouble();
    };
    EXPECT_DOUBLE_EQ(yOf("M0"), yOf("M6"));
    // 0.2 inch is 14.4 points. The small tolerance allows for coordinates written with two
    // decimals.
    EXPECT_NEAR(yOf("M0") - yOf("M3"), 14.4, 0.02);
    // The levels of a top value of 5000: 0 to 5,000 in steps of 1,000.
    for (const char* level : {"0", "1,000", "2,000", "5,000"})
        EXPECT_TRUE(bytes.contains(QByteArray("% textOut( ") + level + " )")) << level;
    // The axis ends at its rounded top value, with no level above it.
    EXPECT_FALSE(bytes.contains("% textOut( 6,000 )"));
}

// A font file named in the settings that is gone (moved by an update since it was chosen,
// or chosen on another computer sharing the data) gives way to the file the typeface's
// name finds, or to the standard fonts when the typeface is not installed: the chart is
// drawn all the same.
TEST(GraphDrawing, AFontFileThatIsGoneGivesWayToTheTypefaceByNameOrTheStandardFonts)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The subfolder is never created, so this path cannot exist on any machine.
    const QString gone = folder.filePath(QStringLiteral("moved/DejaVuSans.ttf"));
    // The \r at the end of the expected names makes them match whole: without it "/Helvetica"
    // would also be found in "/Helvetica-Bold". The first case needs DejaVu Sans to be installed
    // where the test runs.
    const struct {
        const char* name;
        const char* titles;
        const char* legend;
    } cases[] = {
        {"DejaVu Sans", "/BaseFont /DejaVuSans,Bold\r", "/BaseFont /DejaVuSans\r"},
        {"No Such Typeface Anywhere", "/BaseFont /Helvetica-Bold\r", "/BaseFont /Helvetica\r"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // A new document for each case, so that fonts from the first cannot satisfy the checks of
        // the second.
        TPdfDoc doc;
        landscapePage(doc);
        TGraph bars;
        bars.setPageLayout(0.5, 0.5, 10, 7.5);
        bars.setTitle(QStringLiteral("Benefits History"));
        bars.addTitle(QStringLiteral("for Ann Lee"));
        bars.addSeries(QStringLiteral("Paid"), 0xFF00FF, 1);
        bars.addXLabel(-1, QStringLiteral("Jan 24"), 2);
        bars.setValueByLabel(1, QStringLiteral("Jan 24"), 100);
        bars.setTitlesTypeface(name, gone);
        bars.setLegendTypeface(name, gone);
        ASSERT_NO_THROW(bars.emitPDF(doc, 0)) << c.name;
        QBuffer out;
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        // The whole document is saved because page content refers to fonts only by short names
        // such as /F0; the BaseFont entries stand outside it.
        doc.SaveToStream(out);
        EXPECT_TRUE(out.data().contains(c.titles)) << c.name;
        EXPECT_TRUE(out.data().contains(c.legend)) << c.name;
    }
}
