/*
 * Checks the eight built-in text styles and the way they are looked up by number. The style sheet
 * is one shared object whose styles can be changed in place, so both tests call reset before they
 * read it.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>

#include "foundation/StyleSheet.h"

TEST(TStyleSheet, EightStylesInInstalledFonts)
{
    struct Case {
        int number;
        const char* name;
        const char* typeface;
        int size;
        bool bold;
        QPalette::ColorRole color;
    };
    const Case cases[] = {
        {1, "Display Normal", "MS Sans Serif", 8, false, QPalette::WindowText},
        {2, "Display Small", "Small Fonts", 6, false, QPalette::WindowText},
        {3, "Display Highlight", "MS Sans Serif", 8, false, QPalette::Highlight},
        {4, "Display Large", "MS Sans Serif", 8, true, QPalette::Highlight},
        {5, "Print Normal", "Arial", 10, false, QPalette::WindowText},
        {6, "Print Small", "Arial", 8, false, QPalette::WindowText},
        {7, "Print Highlight", "Arial", 10, false, QPalette::Highlight},
        {8, "Print Large", "Arial", 14, true, QPalette::Highlight},
    };
    TStyleSheet& sheet = TStyleSheet::instance();
    sheet.reset();
    ASSERT_EQ(sheet.count(), 8);
    const QStringList installed = QFontDatabase::families();
    for (const Case& c : cases) {
        const TStyle* style = sheet.getStyle(c.number);
        ASSERT_NE(style, nullptr) << c.number;
        EXPECT_EQ(style->number, c.number);
        EXPECT_EQ(style->name, c.name);
        // The style holds the installed family that stands in for the named typeface, so the test
        // passes on machines without MS Sans Serif or Arial.
        EXPECT_EQ(style->font.family(), TStyleSheet::installedFamily(c.typeface)) << c.name;
        EXPECT_TRUE(installed.contains(style->font.family())) << style->font.family().toStdString();
        // QFontInfo reports the font really used, which differs from the requested one when Qt has
        // to substitute.
        EXPECT_EQ(QFontInfo(style->font).family(), style->font.family()) << "shown in that very family";
        EXPECT_EQ(style->font.pointSize(), c.size) << c.name;
        EXPECT_EQ(style->font.bold(), c.bold) << c.name;
        EXPECT_EQ(style->color, QGuiApplication::palette().color(QPalette::Active, c.color)) << c.name;
        EXPECT_EQ(style->backgroundColor, QColor(Qt::white));
    }
}

TEST(TStyleSheet, SlotsAndReset)
{
    TStyleSheet& sheet = TStyleSheet::instance();
    sheet.reset();
    // 129 is 128 + 1 and finds the very same style as 1, while 128 finds none, just like 0.
    EXPECT_EQ(sheet.getStyle(129), sheet.getStyle(1));
    EXPECT_EQ(sheet.getStyle(5)->name, "Print Normal");
    EXPECT_EQ(sheet.getStyle(0), nullptr);
    EXPECT_EQ(sheet.getStyle(9), nullptr);
    EXPECT_EQ(sheet.getStyle(128), nullptr);

    // getStyle returns the stored style itself, so this change lasts until reset restores the
    // family, size and weight.
    sheet.getStyle(1)->font = QFont("DejaVu Serif", 20, QFont::Bold);
    sheet.reset();
    EXPECT_EQ(sheet.getStyle(1)->font.family(), TStyleSheet::installedFamily("MS Sans Serif"));
    EXPECT_EQ(sheet.getStyle(1)->font.pointSize(), 8);
    EXPECT_FALSE(sheet.getStyle(1)->font.bold());
}
