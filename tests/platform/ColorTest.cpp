/*
 * Checks the colour conversions in two parts: fixed values with known byte order, and system
 * colours that are looked up in the application palette. The palette tests run through a fixture
 * that installs a known palette before the body and puts the old one back afterwards. That palette
 * is application-wide state, so a test that resolves system colours needs the fixture to get
 * predictable results.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "platform/Color.h"

namespace {

TEST(Color, StoredValuesKeepRedInTheLowByte)
{
    EXPECT_EQ(rgbColor(255, 0, 0), clRed);
    EXPECT_EQ(rgbColor(0, 0, 255), clBlue);
    // Red 1 lands in the low byte, green 2 in the middle and blue 3 on top, giving 0x030201.
    EXPECT_EQ(fromQColor(QColor(1, 2, 3)), 0x030201);
    EXPECT_EQ(toQColor(0x030201), QColor(1, 2, 3));
    EXPECT_EQ(toQColor(clNavy), QColor(0, 0, 128));
    EXPECT_EQ(resolveColor(clTeal), clTeal);
    EXPECT_EQ(toQColor(clNone).alpha(), 0);
}

// A palette with a distinct colour in every role the system colours use.
class SystemColor : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = QGuiApplication::palette();
        QPalette p;
        int shade = 10;
        for (QPalette::ColorRole role :
             {QPalette::Button, QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText,
              QPalette::ToolTipBase, QPalette::ButtonText, QPalette::Dark, QPalette::Window, QPalette::WindowText}) {
            // Button gets (10, 11, 12), Base (20, 21, 22) and so on; unequal channels also expose
            // swapped red and blue.
            p.setColor(QPalette::Active, role, QColor(shade, shade + 1, shade + 2));
            shade += 10;
        }
        // Differs from the active Text colour (30, 31, 32), so a lookup in the wrong group fails.
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(200, 201, 202));
        QGuiApplication::setPalette(p);
    }
    void TearDown() override { QGuiApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

TEST_F(SystemColor, ResolvesThroughThePalette)
{
    const QPalette p = QGuiApplication::palette();
    const struct {
        TColor color;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    } cases[] = {
        {clBtnFace, QPalette::Active, QPalette::Button},
        {clWindow, QPalette::Active, QPalette::Base},
        {clWindowText, QPalette::Active, QPalette::Text},
        {clHighlight, QPalette::Active, QPalette::Highlight},
        {clHighlightText, QPalette::Active, QPalette::HighlightedText},
        {clGrayText, QPalette::Disabled, QPalette::Text},
        {clBtnText, QPalette::Active, QPalette::ButtonText},
        {clBtnShadow, QPalette::Active, QPalette::Dark},
        {clInfoBk, QPalette::Active, QPalette::ToolTipBase},
        {clMenu, QPalette::Active, QPalette::Window},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        const QColor expected = p.color(c.group, c.role);
        EXPECT_EQ(toQColor(c.color), expected);
        EXPECT_EQ(resolveColor(c.color), rgbColor(expected.red(), expected.green(), expected.blue()));
    }
    // A literal value, independent of the palette lookup that supplies the expectations in the
    // loop.
    EXPECT_EQ(toQColor(clGrayText), QColor(200, 201, 202));
    // An index the system colour table does not have reads as black.
    EXPECT_EQ(resolveColor(clSystemColor | 99), clBlack);
}

}  // namespace
