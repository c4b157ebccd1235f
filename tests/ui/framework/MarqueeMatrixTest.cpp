// The marquee's dot matrix without a widget: the font, the cell layout, the placing of
// captions, progress bars, and the animation styles step by step.
#include <gtest/gtest.h>

#include <array>

#include "support/TestHelpers.h"
#include "ui/framework/MarqueeFont.h"
#include "ui/framework/MarqueeMatrix.h"

using namespace marquee;

namespace {

std::array<int, 10> rowsOf(QChar ch, int codePage)
{
    const quint8* glyph = glyphOf(ch, codePage);
    std::array<int, 10> rows{};
    for (int r = 0; r < 10; ++r)
        rows[size_t(r)] = glyph[r];
    return rows;
}

// A canvas that only counts what is drawn.
class CountingCanvas final : public IDotCanvas {
public:
    void fillBackground() override { ++fills; }
    void drawDot(int, int, bool lit, bool white) override
    {
        ++dots;
        if (lit && white)
            ++whiteDots;
    }
    int fills = 0;
    int dots = 0;
    int whiteDots = 0;
};

// A matrix of `cells` cells showing `shown`, with `next` as its target.
TDotMatrix matrixShowing(int cells, const QString& shown, const QString& next, IDotCanvas& canvas)
{
    TDotMatrix m;
    m.setCells(cells);
    m.target = renderText(shown, 1252);
    m.begin(dmNormal, {}, canvas, [](int) { return 0; });
    m.target = renderText(next, 1252);
    return m;
}

// The columns of one cell of a plane, all rows, as text.
QString cellText(const TDotPlane& plane, int cell)
{
    QString text;
    for (int r = 0; r < kRows; ++r)
        text += plane.rowText(r, kMaxColumns).mid(kCellWidth * cell, kCellWidth) + QLatin1Char('/');
    return text;
}

}  // namespace

TEST(MarqueeFont, GlyphsOfTheDesignAndTheirBlocks)
{
    EXPECT_EQ(rowsOf('A', 1252), (std::array<int, 10>{0x00, 0x00, 0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11, 0x00}));
    EXPECT_EQ(rowsOf('0', 1252), (std::array<int, 10>{0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00}));
    EXPECT_EQ(rowsOf('$', 1252), (std::array<int, 10>{0x00, 0x00, 0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04, 0x00}));
    EXPECT_EQ(rowsOf('.', 1252), (std::array<int, 10>{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x00}));
    EXPECT_EQ(rowsOf('%', 1252), (std::array<int, 10>{0x00, 0x00, 0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03, 0x00}));
    EXPECT_EQ(rowsOf('g', 1252), (std::array<int, 10>{0x00, 0x00, 0x00, 0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}));
    EXPECT_EQ(rowsOf(QChar(0xE9), 1252),
              (std::array<int, 10>{0x00, 0x02, 0x04, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0F, 0x00}));
    EXPECT_EQ(rowsOf(' ', 1252), (std::array<int, 10>{}));

    EXPECT_EQ(fontBlockOf(1250), 1);
    EXPECT_EQ(fontBlockOf(1252), 2);
    EXPECT_EQ(fontBlockOf(0), 2);
    EXPECT_EQ(fontBlockOf(1253), 3);
    // Greek letters come from block 3 only; a code page without them shows "?".
    EXPECT_EQ(glyphOf(QChar(0x03A9), 1253), kFont[3][0xD9 - 128]);
    EXPECT_EQ(glyphOf(QChar(0x03A9), 1252), glyphOf('?', 1252));
    EXPECT_EQ(glyphOf(QChar(0x0160), 1250), kFont[1][0x8A - 128]);  // Š
    EXPECT_NE(rowsOf(QChar(0x0160), 1250), (std::array<int, 10>{}));
    EXPECT_EQ(glyphOf(QChar(0x20AC), 1252), kFont[2][0x80 - 128]);  // €
}

TEST(MarqueeMatrix, LayoutOfTheCells)
{
    struct Case {
        int width, height, pip, maxChars;
        int cells, left, top;
    };
    const Case cases[] = {
        {125, 24, 2, 0, 10, 3, 3},  // (125 − 120) div 2 + 1
        {512, 40, 3, 0, 28, 5, 6},  // the please-wait form
        {512, 40, 3, 10, 10, 167, 6},  // MaxChars keeps 10 cells centred
        {2000, 40, 3, 0, 40, 641, 6},  // never more than 40 cells
        {10, 10, 3, 0, 0, 6, 0},  // no room: no cells, margins never negative
        {100, 40, 1, 0, 8, 3, 11},  // a pitch below 2 counts as 2
        {100, 40, 3, 60, 40, 0, 6},  // MaxChars above 40 is held at 40
    };
    for (const Case& c : cases) {
        const TLayout layout = layoutFor(c.width, c.height, c.pip, c.maxChars);
        EXPECT_EQ(layout.cells, c.cells) << c.width << " " << c.pip << " " << c.maxChars;
        EXPECT_EQ(layout.columns, 6 * c.cells);
        EXPECT_EQ(layout.left, c.left) << c.width << " " << c.pip << " " << c.maxChars;
        EXPECT_EQ(layout.top, c.top) << c.height << " " << c.pip;
    }
}

TEST(MarqueeMatrix, CaptionsArePlacedByTheirAlignment)
{
    EXPECT_EQ(padCaption("12.50", 10, taRightJustify), "     12.50");
    EXPECT_EQ(padCaption("12.50", 10, taCenter), "  12.50");
    EXPECT_EQ(padCaption("12.50", 10, taLeftJustify), "12.50");
    // Too long for the cells: the first C characters, whatever the alignment.
    EXPECT_EQ(padCaption("1234567890AB", 10, taRightJustify), "1234567890");
    EXPECT_EQ(padCaption("1234567890AB", 10, taCenter), "1234567890");
    EXPECT_EQ(padCaption("123456789", 10, taRightJustify), " 123456789");
    EXPECT_EQ(padCaption("123456789", 10, taCenter), "123456789");  // (10 − 9) div 2 = 0 blanks
    EXPECT_EQ(padCaption("abc", 0, taRightJustify), "");
}

TEST(MarqueeMatrix, TextIsRenderedCellByCell)
{
    const TDotPlane plane = renderText(" A", 1252);
    EXPECT_EQ(plane.rowText(2, 12), ".......###..");
    EXPECT_EQ(plane.rowText(5, 12), "......#####.");
    EXPECT_EQ(plane.rowText(0, 12), "............");
}

TEST(MarqueeMatrix, ProgressBarLightsItsColumnsAndWritesItsPercentage)
{
    struct Case {
        int value;
        int lastLit;  // -1: none
        int percent;
    };
    const Case cases[] = {{0, 0, 0}, {100, 30, 50}, {200, 59, 100}, {300, 59, 100}, {-1, 0, 0}};
    for (const Case& c : cases) {
        const TDotPlane bar = renderProgress(c.value, 200, 60, false, 1252);
        for (int col = 0; col < 60; ++col)
            EXPECT_EQ(bar.at(0, col), col <= c.lastLit) << "value " << c.value << " column " << col;
        EXPECT_EQ(progressPercent(c.value, 200), c.percent);
    }
    // "50%" is three cells wide, centred from column (60 − 18) div 2 = 21, each glyph two
    // columns into its cell and inverted over the bar.
    const TDotPlane plain = renderProgress(100, 200, 60, false, 1252);
    const TDotPlane written = renderProgress(100, 200, 60, true, 1252);
    const quint8* five = glyphOf('5', 1252);
    for (int r = 0; r < kRows; ++r) {
        for (int bit = 0; bit < 5; ++bit) {
            const int col = 21 + 2 + bit;
            const bool inverted = (five[r] >> (4 - bit)) & 1;
            EXPECT_EQ(written.at(r, col), inverted ? !plain.at(r, col) : plain.at(r, col)) << r << " " << col;
        }
    }
    EXPECT_EQ(written.rowText(2, 21), plain.rowText(2, 21));  // nothing left of the text
    // A bar too narrow for "100%" keeps what fits and writes nothing outside it.
    const TDotPlane narrow = renderProgress(1, 1, 12, true, 1252);
    EXPECT_EQ(narrow.rowText(0, kMaxColumns).mid(12), QString(kMaxColumns - 12, QLatin1Char('.')));
}

TEST(MarqueeMatrix, EveryStyleEndsOnTheNewImageInItsNumberOfSteps)
{
    struct Case {
        int style;
        int steps;
    };
    // 10 cells, 60 columns.
    const Case cases[] = {{dmNormal, 0},     {dmSlide, 20},      {dmVerticalSlide, 20}, {dmSlideChase, 10},
                          {dmWipe, 12},      {dmNewWhite, 11},   {dmRunLeft, 60},       {dmRunRight, 60},
                          {dmChaseLeft, 10}, {dmChaseRight, 10}, {dmPopUp, 20},         {dmPaintRandom, 10},
                          {dmPopUpNew, 10},  {dmPopDownNew, 10}, {dmPopDown, 20}};
    int seed = 7;
    const auto random = [&seed](int n) {
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF;
        return seed % n;
    };
    for (const Case& c : cases) {
        CountingCanvas canvas;
        TDotMatrix m = matrixShowing(10, "  Old 1.00", "New $12.50", canvas);
        EXPECT_EQ(m.begin(c.style, changedCells("New $12.50", "  Old 1.00", 10, m.target, m.frame), canvas, random),
                  c.steps)
            << "style " << c.style;
        int steps = 0;
        while (m.running()) {
            m.advance(canvas);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << "style " << c.style;
        EXPECT_TRUE(m.frame == m.target) << "style " << c.style;
        EXPECT_TRUE(m.screen == m.target) << "style " << c.style;
    }
}

TEST(MarqueeMatrix, StepsInTheMiddleOfAnAnimation)
{
    CountingCanvas canvas;
    const TDotPlane oldImage = renderText("8888888888", 1252);
    const TDotPlane newImage = renderText("1234567890", 1252);

    // dmWipe: after three steps columns 0 to 2 of every cell are blank, the rest is old.
    TDotMatrix wipe = matrixShowing(10, "8888888888", "1234567890", canvas);
    wipe.begin(dmWipe, {}, canvas, {});
    for (int i = 0; i < 3; ++i)
        wipe.advance(canvas);
    for (int col = 0; col < 60; ++col)
        EXPECT_EQ(wipe.screen.at(5, col), col % 6 >= 3 && oldImage.at(5, col)) << col;

    // dmChaseLeft: after one step the old image moved a cell left and the first new
    // cell entered at the right.
    TDotMatrix chase = matrixShowing(10, "8888888888", "1234567890", canvas);
    chase.begin(dmChaseLeft, {}, canvas, {});
    chase.advance(canvas);
    EXPECT_EQ(cellText(chase.screen, 9), cellText(newImage, 0));
    EXPECT_EQ(cellText(chase.screen, 0), cellText(oldImage, 1));

    // dmSlide and dmVerticalSlide: empty between their phases.
    for (const int style : {int(dmSlide), int(dmVerticalSlide), int(dmPopUp), int(dmPopDown)}) {
        TDotMatrix m = matrixShowing(10, "8888888888", "1234567890", canvas);
        const int steps = m.begin(style, {}, canvas, {});
        for (int i = 0; i < steps / 2; ++i)
            m.advance(canvas);
        EXPECT_TRUE(m.screen == TDotPlane()) << "style " << style;
    }

    // dmPopUp: after one step the old image dropped by a row.
    TDotMatrix pop = matrixShowing(10, "8888888888", "1234567890", canvas);
    pop.begin(dmPopUp, {}, canvas, {});
    pop.advance(canvas);
    EXPECT_EQ(pop.screen.rowText(0, 60), QString(60, QLatin1Char('.')));
    for (int r = 1; r < kRows; ++r)
        EXPECT_EQ(pop.screen.rowText(r, 60), oldImage.rowText(r - 1, 60)) << r;
}

TEST(MarqueeMatrix, NewWhiteShowsTheNewestCharacterWhite)
{
    CountingCanvas canvas;
    TDotMatrix m = matrixShowing(3, "   ", "AAA", canvas);
    int litPerA = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 6; ++c)
            litPerA += m.target.at(r, c);
    canvas = CountingCanvas();
    EXPECT_EQ(m.begin(dmNewWhite, {}, canvas, {}), 4);
    EXPECT_EQ(canvas.whiteDots, litPerA);  // the first A, white, before the first wait
    m.advance(canvas);
    EXPECT_EQ(canvas.whiteDots, 2 * litPerA);  // the second A, white
    // The first A turns to the bright colour at the next step: redrawn lit, not white.
    const int dotsBefore = canvas.dots;
    const int whiteBefore = canvas.whiteDots;
    m.advance(canvas);
    EXPECT_EQ(canvas.dots - dotsBefore, 2 * litPerA);
    EXPECT_EQ(canvas.whiteDots - whiteBefore, litPerA);
}

TEST(MarqueeMatrix, PopUpNewAnimatesOnlyTheChangedCells)
{
    CountingCanvas canvas;
    TDotMatrix m = matrixShowing(6, " 12.50", " 12.75", canvas);
    const std::vector<bool> changed = changedCells(" 12.75", " 12.50", 6, m.target, m.frame);
    EXPECT_EQ(changed, (std::vector<bool>{false, false, false, false, true, true}));
    m.begin(dmPopUpNew, changed, canvas, {});
    for (int i = 0; i < 5; ++i)
        m.advance(canvas);
    const TDotPlane before = renderText(" 12.50", 1252);
    for (int cell = 0; cell < 4; ++cell)
        EXPECT_EQ(cellText(m.screen, cell), cellText(before, cell));
    EXPECT_NE(cellText(m.screen, 5), cellText(before, 5));

    // A shorter caption: its own cells change by their length, and the cells it no
    // longer covers still change to blank.
    TDotMatrix shorter = matrixShowing(6, "1234", "12", canvas);
    EXPECT_EQ(changedCells("12", "1234", 6, shorter.target, shorter.frame),
              (std::vector<bool>{true, true, true, true, false, false}));
}

TEST(MarqueeMatrix, RandomStyleIsChosenPerChange)
{
    CountingCanvas canvas;
    TDotMatrix m = matrixShowing(10, "old", "new", canvas);
    EXPECT_EQ(m.begin(dmRandom, {}, canvas, [](int n) { return n == 14 ? 4 : 0; }), 12);
    EXPECT_EQ(m.style(), dmWipe);
}

TEST(MarqueeMatrix, AnAbandonedAnimationLeavesTheFrameThatWasShown)
{
    CountingCanvas canvas;
    TDotMatrix m = matrixShowing(10, "8888888888", "1234567890", canvas);
    m.begin(dmSlide, {}, canvas, {});
    m.advance(canvas);
    m.advance(canvas);
    ASSERT_FALSE(m.frame == m.screen);  // the next step is prepared, not yet shown
    const TDotPlane shown = m.screen;
    m.abandon();
    EXPECT_FALSE(m.running());
    EXPECT_TRUE(m.frame == shown);
}
