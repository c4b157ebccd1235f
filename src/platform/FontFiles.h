#pragma once
// The installed fonts, through fontconfig: which file holds a family in a style, which
// installed family stands in for a typeface name, and where the font folders are.
#include <QString>
#include <QStringList>

class TFontFiles {
public:
    // The file of the font whose family is the given one (compared without regard to
    // case) in the given style ("Regular", "Bold", "Italic", "Bold Italic"); an empty
    // text when no installed font has that family. fontconfig always answers with some
    // font, so its answer is accepted only when the family really matched. With
    // trueTypeOnly, only a font with TrueType outlines counts.
    static QString fileOf(const QString& family, const QString& style = QStringLiteral("Regular"),
                          bool trueTypeOnly = false);
    // The installed family that fontconfig picks for a typeface name: the family itself
    // when it is installed, else its configured substitute or the default face.
    static QString resolveFamily(const QString& family);
    // The font folders that fontconfig scans, the existing ones, in its order.
    static QStringList fontFolders();
};
