/*
 * Builds the font dictionaries of the document and the 256-entry width tables that texts are
 * measured with. Both font constructors register a dictionary with the cross-reference table, fill
 * it and hand it to SetData as their last step. SetData reads the character range and the widths
 * back out of that dictionary, so these entries must be in place before it runs. From then on
 * GetCharWidth answers from the table alone and never looks at the dictionary again.
 */
#include "ui/pdf/PdfFonts.h"

#include <QRawFont>

#include "ui/pdf/AnsiText.h"
#include "ui/pdf/TrueTypeFont.h"

namespace {

// definitionOf and definitions return pointers into this table, which lives as long as the
// program, so callers never free a row.
const TPdfStandardFontDef kStandardFonts[] = {
    {"FixedWidth", "Courier", nullptr},
    {"FixedWidth-Bold", "Courier-Bold", nullptr},
    {"FixedWidth-Italic", "Courier-Oblique", nullptr},
    {"FixedWidth-BoldItalic", "Courier-BoldOblique", nullptr},
    {"Arial", "Helvetica", pdfwidths::helvetica},
    {"Arial-Bold", "Helvetica-Bold", pdfwidths::helveticaBold},
    {"Arial-Italic", "Helvetica-Oblique", pdfwidths::helveticaOblique},
    {"Arial-BoldItalic", "Helvetica-BoldOblique", pdfwidths::helveticaBoldOblique},
    {"Times-Roman", "Times-Roman", pdfwidths::timesRoman},
    {"Times-Bold", "Times-Bold", pdfwidths::timesBold},
    {"Times-Italic", "Times-Italic", pdfwidths::timesItalic},
    {"Times-BoldItalic", "Times-BoldItalic", pdfwidths::timesBoldItalic},
};

// Both kinds are declared with WinAnsiEncoding: the texts are written as Windows-1252
// bytes, so a TrueType font must read them the same way.
const TPDF_STR_TBL kType1Strings[] = {{"Type", "Font"}, {"Subtype", "Type1"}, {"Encoding", "WinAnsiEncoding"}};
const TPDF_STR_TBL kTrueTypeStrings[] = {{"Type", "Font"}, {"Subtype", "TrueType"}, {"Encoding", "WinAnsiEncoding"}};
// Codes 32 to 255 are 224 codes, and both constructors supply exactly that many widths in the same
// order. A change of this range must change their loops too.
const TPDF_INT_TBL kCharRange[] = {{"FirstChar", 32}, {"LastChar", 255}};

}  // namespace

// ---------------------------------------------------------------------------------------
// Width tables

void TPdfWidthTableFont::SetData(TPdfDictionary* data)
{
    TPdfFont::SetData(data);
    const TPdfNumber* missing = data->PdfNumberByName(QStringLiteral("MissingWidth"));
    // Filling the whole table first also clears the widths of an earlier call. Without
    // "MissingWidth", codes outside the range, such as a tab, measure 0.
    m_widths.fill(missing ? quint16(missing->Value()) : quint16(0));
    const TPdfNumber* first = data->PdfNumberByName(QStringLiteral("FirstChar"));
    const TPdfNumber* last = data->PdfNumberByName(QStringLiteral("LastChar"));
    m_firstChar = first ? first->Value() : 0;
    m_lastChar = last ? last->Value() : 0;
    if (const TPdfArray* widths = data->PdfArrayByName(QStringLiteral("Widths"))) {
        for (int i = 0; i < widths->ItemCount(); ++i) {
            // With "FirstChar" 32, item 33 lands on code 65, the letter A. Items beyond code 255,
            // or of a kind other than an integer, are skipped and leave the missing width in
            // place.
            const int code = m_firstChar + i;
            const auto* width = dynamic_cast<const TPdfNumber*>(widths->Items(i));
            if (code >= 0 && code < 256 && width)
                m_widths[size_t(code)] = quint16(width->Value());
        }
    }
}

int TPdfWidthTableFont::GetCharWidth(const QByteArray& text, int position) const
{
    // Positions count from 1, so position 1 reads the first byte; a position outside the text
    // measures 0.
    if (position < 1 || position > text.size())
        return 0;
    // The cast keeps the index in 0 to 255: where char is signed, the byte 0xE4 would otherwise
    // become the index -28.
    return m_widths[static_cast<unsigned char>(text[position - 1])];
}

// ---------------------------------------------------------------------------------------
// Standard fonts

const TPdfStandardFontDef* TPdfType1Font::definitions(int& count)
{
    count = int(std::size(kStandardFonts));
    return kStandardFonts;
}

const TPdfStandardFontDef* TPdfType1Font::definitionOf(const QString& name)
{
    for (const TPdfStandardFontDef& def : kStandardFonts) {
        if (name.compare(QLatin1String(def.name), Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

TPdfType1Font::TPdfType1Font(TPdfXref* xref, const QString& name) : TPdfWidthTableFont(name, 0)
{
    const TPdfStandardFontDef* def = definitionOf(name);
    // An unknown name is refused before the dictionary exists, so a failed call adds nothing to
    // the document.
    if (!def)
        throw std::runtime_error(("CreateFont - Invalid Font Name:" + name).toStdString());
    auto* dictionary = new TPdfDictionary(xref);
    xref->AddObject(dictionary);
    AddStrElements(*dictionary, kType1Strings, int(std::size(kType1Strings)));
    AddIntElements(*dictionary, kCharRange, int(std::size(kCharRange)));
    dictionary->AddNameItem(QStringLiteral("BaseFont"), QString::fromLatin1(def->baseFont));
    auto* widths = new TPdfArray(xref);
    for (int i = 0; i < 224; ++i)
        widths->AddItem(new TPdfNumber(def->widths ? def->widths[i] : 600));
    // An internal element is found by SetData but skipped when the dictionary is written, so the
    // widths of a standard font serve for measuring only.
    dictionary->AddInternalItem(QStringLiteral("Widths"), widths);
    SetData(dictionary);
}

// ---------------------------------------------------------------------------------------
// TrueType fonts

QString TPdfTrueTypeFont::postScriptName(const QString& name, int style)
{
    QString result = name;
    result.remove(QLatin1Char(' '));
    // Bit 1 is bold and bit 2 is italic. Both together must be tested first, or the bold branch
    // would take them: "Courier New" with style 3 gives "CourierNew,BoldItalic".
    if ((style & 3) == 3)
        result += QStringLiteral(",BoldItalic");
    else if (style & 1)
        result += QStringLiteral(",Bold");
    else if (style & 2)
        result += QStringLiteral(",Italic");
    return result;
}

TPdfTrueTypeFont::TPdfTrueTypeFont(TPdfXref* xref, const QString& fileName, int style, const QString& name)
    : TPdfWidthTableFont(name, style)
{
    // Everything that can fail comes before any object is numbered.
    TTruetypeFont metrics(name, style);
    metrics.setFileName(fileName);
    metrics.loadMetrics();
    // Read back only after loadMetrics, because an empty file name is looked up there; QRawFont
    // below needs the resulting name.
    m_fileName = metrics.fileName();

    // The advance widths of the Windows-1252 characters in thousandths of the em.
    QRawFont raw(m_fileName, 1000, QFont::PreferNoHinting);
    if (!raw.isValid())
        throw ETrueTypeFontError(QStringLiteral("loadMetrics - The font file ") + m_fileName +
                                 QStringLiteral(" cannot be measured."));
    QList<int> measured;
    for (int code = 32; code < 256; ++code) {
        const char16_t c = TAnsiText::charOf(static_cast<unsigned char>(code));
        int width = 0;
        if (c != 0) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(c)));
            if (!glyphs.isEmpty()) {
                const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
                if (!advances.isEmpty())
                    width = qRound(advances.first().x());
            }
        }
        // A width is appended even when no character or glyph was found, since the position in the
        // list stands for the code: entry 33 must belong to code 65.
        measured << width;
    }

    const QString baseFont = postScriptName(name, style);
    auto* dictionary = new TPdfDictionary(xref);
    xref->AddObject(dictionary);
    AddStrElements(*dictionary, kTrueTypeStrings, int(std::size(kTrueTypeStrings)));
    AddIntElements(*dictionary, kCharRange, int(std::size(kCharRange)));
    dictionary->AddNameItem(QStringLiteral("BaseFont"), baseFont);

    auto* descriptor = new TPdfDictionary(xref);
    // The descriptor is registered before it is put into the font dictionary. AddItem then stores
    // a reference to it; an unnumbered descriptor would be written inline and owned by the font
    // dictionary.
    xref->AddObject(descriptor);
    descriptor->AddNameItem(QStringLiteral("Type"), QStringLiteral("FontDescriptor"));
    descriptor->AddNameItem(QStringLiteral("FontName"), baseFont);
    // 33 is 32 with the lowest bit added, which marks a fixed-pitch font.
    descriptor->AddNumberItem(QStringLiteral("Flags"), metrics.isFixedPitch() != 0 ? 33 : 32);
    descriptor->AddItem(
        QStringLiteral("FontBBox"),
        TPdfArray::CreateNumArray(xref, {metrics.xMin(), metrics.yMin(), metrics.xMax(), metrics.yMax()}).release());
    // The angle is a fixed-point number with 16 fraction bits, and the fraction is dropped:
    // -819200 stands for -12.5 degrees and is written as -12.
    descriptor->AddNumberItem(QStringLiteral("ItalicAngle"), metrics.italicAngle() / 65536);
    descriptor->AddNumberItem(QStringLiteral("Ascent"), metrics.ascender());
    descriptor->AddNumberItem(QStringLiteral("Descent"), metrics.descender());
    dictionary->AddItem(QStringLiteral("FontDescriptor"), descriptor);

    // Unlike those of the standard fonts, these widths are an ordinary element and so are written
    // to the file.
    dictionary->AddItem(QStringLiteral("Widths"), TPdfArray::CreateNumArray(xref, measured).release());
    SetData(dictionary);
}
