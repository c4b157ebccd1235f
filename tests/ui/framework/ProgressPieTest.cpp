// The progress pie's geometry against hand-worked values, its pictures at 0, 37 and 100 %,
// and the system icon's placement.
#include <gtest/gtest.h>

#include <QPainter>

#include "support/WidgetPictures.h"
#include "ui/framework/ProgressPie.h"
#include "ui/framework/SystemIcon.h"

#include "foundation/IsXxx.h"

using quillory::test::matchesGolden;

TEST(ProgressPieGeometry, HandWorkedSlices)
{
    // The wizard's pie, step 1 of 4: the quarter from 12 to 3 o'clock. a = −90° = −1.5708,
    // b = a + 1.5708 = 0; the lines reach 1.03 × 50 = 51.5 (to the even 52 at 3 o'clock,
    // and to 51.49999… at 12); the fill starts at 25 × (cos, sin)(−0.7854) ≈ (17.7, −17.7).
    TPieSettings wizard;
    wizard.max = 4;
    wizard.position = 1;
    wizard.startAngle = -90;
    wizard.direction = dirAntiClockwise;
    wizard.showLineIf0Percent = false;
    wizard.showLineIf100Percent = false;
    TPieGeometry g = pieGeometry(100, 100, wizard);
    EXPECT_EQ(g.cx, 50);
    EXPECT_EQ(g.cy, 50);
    EXPECT_DOUBLE_EQ(g.fraction, 0.25);
    EXPECT_NEAR(g.a, -1.5708, 1e-12);
    EXPECT_NEAR(g.b, 0.0, 1e-12);
    EXPECT_TRUE(g.drawLines);
    EXPECT_EQ(g.lineA, QPoint(50, -1));
    EXPECT_EQ(g.lineB, QPoint(102, 50));
    EXPECT_TRUE(g.fill);
    EXPECT_EQ(g.fillPoint, QPoint(68, 32));
    EXPECT_EQ(g.qtStart, 1440);  // 12 o'clock, anticlockwise from 3 o'clock
    EXPECT_EQ(g.qtSpan, -1440);  // a quarter turning clockwise on the screen

    // Step 4 of 4: the whole disc, no lines.
    wizard.position = 4;
    g = pieGeometry(100, 100, wizard);
    EXPECT_DOUBLE_EQ(g.fraction, 1.0);
    EXPECT_FALSE(g.drawLines);
    EXPECT_TRUE(g.fill);

    // Min 10, Max 20, Position 15: half the disc; the default start (90°, 6 o'clock)
    // turning with dirClockwise to 270°.
    TPieSettings half;
    half.min = 10;
    half.max = 20;
    half.position = 15;
    g = pieGeometry(60, 40, half);
    EXPECT_EQ(g.cx, 30);
    EXPECT_EQ(g.cy, 20);
    EXPECT_DOUBLE_EQ(g.fraction, 0.5);
    EXPECT_NEAR(g.b, 1.5708 - 3.1416, 1e-12);
    EXPECT_EQ(g.lineA, QPoint(30, 51));  // 20 + [30.9]
    EXPECT_EQ(g.lineB, QPoint(30, -11));
    EXPECT_EQ(g.fillPoint, QPoint(45, 20));  // middle angle 0: 15 to the right
    EXPECT_EQ(g.qtSpan, 2880);

    // Position = Min: the disc and the lines, no fill; the lines go when asked.
    TPieSettings empty;
    g = pieGeometry(50, 50, empty);
    EXPECT_FALSE(g.fill);
    EXPECT_TRUE(g.drawLines);
    empty.showLineIf0Percent = false;
    EXPECT_FALSE(pieGeometry(50, 50, empty).drawLines);

    // Equal Min and Max: an empty disc, never a division by zero; beyond Max: full.
    TPieSettings flat;
    flat.min = 5;
    flat.max = 5;
    flat.position = 5;
    EXPECT_DOUBLE_EQ(pieGeometry(50, 50, flat).fraction, 0.0);
    TPieSettings over;
    over.position = 250;
    EXPECT_DOUBLE_EQ(pieGeometry(50, 50, over).fraction, 1.0);
}

TEST(TProgressPie, PicturesAtNoneAFewAndAll)
{
    struct Case {
        int position;
        const char* golden;
    };
    for (const Case& c : {Case{0, "pie_0"}, Case{37, "pie_37"}, Case{100, "pie_100"}}) {
        TProgressPie pie;
        pie.resize(64, 64);
        pie.setCompleteSliceColor(clBlue);
        pie.setIncompleteSliceColor(clWhite);
        pie.setPosition(c.position);
        EXPECT_TRUE(matchesGolden(pie.grab().toImage(), c.golden)) << c.position;
        quillory::test::saveScreen(&pie, c.golden);
    }
}

TEST(TProgressPie, EqualSliceColoursGiveTheDiscTheAlternateColour)
{
    TProgressPie pie;
    // The defaults differ unless the style's palette makes them one colour.
    EXPECT_EQ(pie.discColor(),
              resolveColor(clInactiveCaption) == resolveColor(clHighlight) ? clInactiveBorder : clInactiveCaption);
    pie.setIncompleteSliceColor(clRed);
    pie.setCompleteSliceColor(clRed);
    EXPECT_EQ(pie.discColor(), clInactiveBorder);
    // The same colour once system colours are resolved.
    pie.setCompleteSliceColor(clHighlight);
    pie.setIncompleteSliceColor(resolveColor(clHighlight));
    EXPECT_EQ(pie.discColor(), clInactiveBorder);
}

TEST(TSystemIcon, CentredAndMappedToTheSystemIcons)
{
    EXPECT_EQ(systemIconOrigin(49, 44), QPoint(8, 6));
    EXPECT_EQ(systemIconOrigin(20, 31), QPoint(-6, 0));  // truncated toward zero
    EXPECT_EQ(systemIconIdOf(siApplication), IDI_APPLICATION);
    EXPECT_EQ(systemIconIdOf(siError), IDI_ERROR);
    EXPECT_EQ(systemIconIdOf(siQuestion), IDI_QUESTION);
    EXPECT_EQ(systemIconIdOf(siWarning), IDI_WARNING);
    EXPECT_EQ(systemIconIdOf(siInformation), IDI_INFORMATION);
    EXPECT_EQ(systemIconIdOf(siWindowsLogo), IDI_WINLOGO);

    TSystemIcon icon;
    icon.resize(49, 44);
    icon.setWhichIcon(siWarning);
    const QImage picture = icon.grab().toImage();
    QImage expected(49, 44, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    drawSystemIcon(&painter, 8, 6, IDI_WARNING);
    painter.end();
    // The icon and nothing else lies at (8, 6).
    bool drawn = false;
    for (int y = 6; y < 38 && !drawn; ++y)
        for (int x = 8; x < 40 && !drawn; ++x)
            drawn = qAlpha(expected.pixel(x, y)) > 0;
    EXPECT_TRUE(drawn);
    for (int y = 0; y < 44; ++y) {
        for (int x = 0; x < 49; ++x) {
            if (qAlpha(expected.pixel(x, y)) == 255) {
                ASSERT_EQ(picture.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
            }
        }
    }
}
