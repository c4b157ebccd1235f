#pragma once
// The fonts of the PDF writer: the twelve standard fonts that every PDF reader supplies
// (under the program's names FixedWidth, Arial and Times), and TrueType fonts of the
// system for any other typeface. Each writes its font dictionary into the document and
// answers the width of each character for measuring texts.
#include <QString>

#include <array>

#include "ui/pdf/PdfDocParts.h"

// One row of the standard fonts: the program's name, the name written as "BaseFont",
// and the width table of the codes 32 to 255 (none: 600 for every code).
struct TPdfStandardFontDef {
    const char* name;
    const char* baseFont;
    const quint16* widths;
};

// The base of the fonts measured from a table of 256 widths.
class TPdfWidthTableFont : public TPdfFont {
public:
    using TPdfFont::TPdfFont;
    // The table: every entry "MissingWidth" (else 0), then "Widths" from "FirstChar".
    void SetData(TPdfDictionary* data) override;
    int GetCharWidth(const QByteArray& text, int position) const override;
    int FirstChar() const { return m_firstChar; }
    int LastChar() const { return m_lastChar; }

private:
    std::array<quint16, 256> m_widths{};
    int m_firstChar = 0;
    int m_lastChar = 0;
};

// A standard font; the name chooses the row, ignoring case, and stays as given.
class TPdfType1Font : public TPdfWidthTableFont {
public:
    TPdfType1Font(TPdfXref* xref, const QString& name);
    // The row of a standard name (ignoring case), or nullptr.
    static const TPdfStandardFontDef* definitionOf(const QString& name);
    static const TPdfStandardFontDef* definitions(int& count);
};

// A TrueType font of the system: font dictionary, descriptor and measured widths.
class TPdfTrueTypeFont : public TPdfWidthTableFont {
public:
    // An empty file name: the file is looked up by the typeface name. Errors of the
    // font file pass through and nothing is added to the document.
    TPdfTrueTypeFont(TPdfXref* xref, const QString& fileName, int style, const QString& name);
    // The typeface without blanks, then ",BoldItalic", ",Bold" or ",Italic".
    static QString postScriptName(const QString& name, int style);
    const QString& FileName() const { return m_fileName; }

private:
    QString m_fileName;
};

namespace pdfwidths {
extern const quint16 helvetica[224];
extern const quint16 helveticaBold[224];
extern const quint16 helveticaOblique[224];
extern const quint16 helveticaBoldOblique[224];
extern const quint16 timesRoman[224];
extern const quint16 timesBold[224];
extern const quint16 timesItalic[224];
extern const quint16 timesBoldItalic[224];
}  // namespace pdfwidths
