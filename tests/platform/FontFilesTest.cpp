#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontDatabase>

#include "platform/FontFiles.h"

// The DejaVu faces come with the program's build packages, the Liberation faces with the
// test packages; the test run sees only those (the private font configuration of the tests).
TEST(TFontFiles, FamilyAndStyleGiveTheFontsFile)
{
    struct Case {
        const char* family;
        const char* style;
        const char* file;
    };
    const Case cases[] = {
        {"DejaVu Sans", "Regular", "DejaVuSans.ttf"},
        {"dejavu sans", "Regular", "DejaVuSans.ttf"},
        {"DejaVu Sans", "Bold", "DejaVuSans-Bold.ttf"},
        {"DejaVu Serif", "Bold", "DejaVuSerif-Bold.ttf"},
        {"Liberation Serif", "Bold Italic", "LiberationSerif-BoldItalic.ttf"},
        {"liberation mono", "Italic", "LiberationMono-Italic.ttf"},
        {"DejaVu Sans Mono", "Regular", "DejaVuSansMono.ttf"},
    };
    for (const Case& c : cases) {
        const QString file = TFontFiles::fileOf(QString::fromLatin1(c.family), QString::fromLatin1(c.style), true);
        EXPECT_EQ(QFileInfo(file).fileName(), c.file) << c.family << " " << c.style;
        EXPECT_TRUE(QFileInfo(file).isAbsolute());
    }
}

TEST(TFontFiles, ASubstituteIsNoMatch)
{
    // fontconfig answers every request with some font; only the family itself counts.
    EXPECT_EQ(TFontFiles::fileOf(QStringLiteral("Quillory Missing Face")), "");
    EXPECT_EQ(TFontFiles::fileOf(QStringLiteral("")), "");
    // ... but as a stand-in for display it gives an installed family.
    const QString family = TFontFiles::resolveFamily(QStringLiteral("Quillory Missing Face"));
    EXPECT_FALSE(family.isEmpty());
    EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
    EXPECT_EQ(TFontFiles::resolveFamily(QStringLiteral("DejaVu Serif")), "DejaVu Serif");
}

TEST(TFontFiles, FontFoldersHoldTheFiles)
{
    const QStringList folders = TFontFiles::fontFolders();
    ASSERT_FALSE(folders.isEmpty());
    const QString file = TFontFiles::fileOf(QStringLiteral("DejaVu Sans"));
    bool inside = false;
    for (const QString& folder : folders)
        inside = inside || file.startsWith(folder + "/");
    EXPECT_TRUE(inside) << file.toStdString();
}
