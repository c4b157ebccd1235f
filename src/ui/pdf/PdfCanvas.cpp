/*
 * Turns drawing calls into PDF content operators appended to the stream of the current page.
 * SetPage must come first: it picks the stream and selects a starting font, and without a stream
 * WriteString drops the output. Callers set pen, brush and textOutline beforehand; the shape and
 * text methods write these out with each call, after a readable comment line. The font in use is
 * kept twice, as an object for measuring and as the name and size repeated in each text block.
 */
#include "ui/pdf/PdfCanvas.h"

#include <QLocale>

#include <cmath>

#include "ui/pdf/AnsiText.h"
#include "ui/pdf/PdfDoc.h"

namespace {

constexpr double kDegree = 0.0174532925;

QByteArray N(double value)
{
    return formatPdfNumber(value);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TPdfCanvasAttribute

void TPdfCanvasAttribute::SetWordSpace(float value)
{
    // The negated comparison also refuses NaN, which fails every comparison; the setters below use
    // the same form.
    if (!(value >= 0))
        throw EPdfInvalidValue(QStringLiteral("SetWordSpace --invalid word space"));
    m_wordSpace = value;
}

void TPdfCanvasAttribute::SetCharSpace(float value)
{
    if (!(value >= -30 && value <= 300))
        throw EPdfInvalidValue(QStringLiteral("SetCharSpace --invalid char space"));
    m_charSpace = value;
}

void TPdfCanvasAttribute::SetFontSize(float value)
{
    if (!(value >= 0 && value <= 300))
        throw EPdfInvalidValue(QStringLiteral("SetCharSpace --invalid font size"));
    m_fontSize = value;
}

void TPdfCanvasAttribute::SetHorizontalScaling(int value)
{
    if (!(value >= 10 && value <= 300))
        throw EPdfInvalidValue(QStringLiteral("SetHorizontalScaling --invalid font size"));
    m_horizontalScaling = value;
}

void TPdfCanvasAttribute::SetLeading(float value)
{
    if (!(value >= 0 && value <= 300))
        throw EPdfInvalidValue(QStringLiteral("SetLeading --invalid font size"));
    m_leading = value;
}

// Adds up glyph widths, given in thousandths of the font size, with spacing between them. Three
// glyphs of 500 at size 10 with a char space of 1 give 3 * (5 + 1) - 1 = 17. Without a font the
// width is 0. Positions passed to GetCharWidth start at 1.
float TPdfCanvasAttribute::TextWidth(const QString& text) const
{
    if (!m_font)
        return 0;
    const QByteArray bytes = TAnsiText::encode(text);
    float result = 0;
    for (int i = 1; i <= bytes.size(); ++i) {
        float w = float(m_font->GetCharWidth(bytes, i)) * m_fontSize / 1000;
        if (m_horizontalScaling != 100)
            w = float(m_horizontalScaling) * w / 100;
        // A position without a width of its own adds no char space either.
        if (w > 0)
            result += m_charSpace + w;
        // Word space counts only between characters, so a blank at the end adds none.
        if (bytes[i - 1] == ' ' && i < bytes.size() && m_wordSpace > 0)
            result += m_wordSpace;
    }
    // The loop added char space after the last glyph too; it is taken off here.
    return result - m_charSpace;
}

// ---------------------------------------------------------------------------------------
// TPdfCanvas: page and fonts

TPdfCanvas::TPdfCanvas(TPdfDoc* document) : m_document(document) {}

// Forgets the old font first, so that SetFont does not take its shortcut and the new page gets its
// own font resource and operator. A null page leaves the canvas detached, and GetPage then throws.
void TPdfCanvas::SetPage(TPdfDictionary* page)
{
    m_page = page;
    m_stream = nullptr;
    m_attribute.SetFont(nullptr);
    m_fontName.clear();
    m_fontSize = -99.9f;
    if (!page)
        return;
    TPdfObject* contents = page->ValueByName(QStringLiteral("Contents"));
    // Anything but a stream under Contents gives null here, and drawing then writes nothing.
    m_stream = dynamic_cast<TPdfStream*>(contents);
    SetFont(QStringLiteral("Arial"), 10);
    m_attribute.SetCharSpace(0);
    m_attribute.SetWordSpace(0);
    m_attribute.SetHorizontalScaling(100);
    m_attribute.SetLeading(0);
}

TPdfDictionary* TPdfCanvas::GetPage() const
{
    if (!m_page)
        throw EPdfInvalidOperation(QStringLiteral("GetPage --the Page is nil"));
    return m_page;
}

float TPdfCanvas::GetPageHeight() const
{
    // MediaBox lists left, bottom, right and top, so item 3 is the top edge, which is the height
    // when the bottom is 0. The document's default stands in when the entry is not a number.
    const TPdfArray* box = GetPage()->PdfArrayByName(QStringLiteral("MediaBox"));
    const auto* height = box ? dynamic_cast<const TPdfNumber*>(box->Items(3)) : nullptr;
    return height ? float(height->Value()) : float(m_document->defaultPageHeight);
}

void TPdfCanvas::SetFont(const QString& name, float size)
{
    SetFont(name, 0, QString(), size);
}

void TPdfCanvas::SetFont(const QString& name, const QString& fileName, float size)
{
    SetFont(name, 0, fileName, size);
}

void TPdfCanvas::SetFont(const QString& name, int style, const QString& fileName, float size)
{
    TPdfFont* font = m_document->GetFont(name, style, fileName);
    // An unchanged font and size are already in force on this page, so nothing is written.
    if (font == m_attribute.Font() && size == m_attribute.FontSize())
        return;
    // Checked before the stream, the resources or the attributes are touched, so a bad size leaves
    // them as they were.
    if (!(size >= 0 && size <= 300))
        throw EPdfInvalidValue(QStringLiteral("SetCharSpace --invalid font size"));
    const TPdfName* fontName = font->Data()->PdfNameByName(QStringLiteral("Name"));
    const QString resourceName = fontName ? fontName->Value() : QString();
    // A font operator can only name a font listed in the page's resources; it is added at its
    // first use on the page.
    if (auto* fonts = dynamic_cast<TPdfDictionary*>(getResource(GetPage(), QStringLiteral("Font")))) {
        if (!fonts->ValueByName(resourceName))
            fonts->AddItem(resourceName, font->Data());
    }
    if (hasStream())
        SetFontAndSize('/' + escapeName(resourceName.toLatin1()), size);
    m_attribute.SetFont(font);
    m_attribute.SetFontSize(size);
}

// ---------------------------------------------------------------------------------------
// Drawing operations

QString TPdfCanvas::commentNumber(float value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(value), 'f', 2);
}

// Only opens a path at the point; nothing shows until a later call paints it.
void TPdfCanvas::moveTo(float x, float y)
{
    WriteComment(QStringLiteral("moveTo( %1, %2 )").arg(commentNumber(x), commentNumber(y)));
    WriteString(N(x) + ' ' + N(y) + " m\n");
}

// Strokes at once, which ends the path. A further line therefore needs its own moveTo, even from
// the same point, as drawPie does for its level part.
void TPdfCanvas::lineTo(float x, float y)
{
    WriteComment(QStringLiteral("lineTo( %1, %2 )").arg(commentNumber(x), commentNumber(y)));
    SetRGBStrokeColor(pen.color);
    SetLineWidth(pen.width);
    SetDash(pen.style);
    WriteString(N(x) + ' ' + N(y) + " l\n");
    Stroke();
}

// With positive sizes x and y are the lower left corner, as PDF coordinates grow upwards. The
// interior takes the brush colour and the border the pen's.
void TPdfCanvas::rectangle(float x, float y, float width, float height)
{
    WriteComment(QStringLiteral("rectangle( %1, %2, %3, %4 )")
                     .arg(commentNumber(x), commentNumber(y), commentNumber(width), commentNumber(height)));
    SetRGBFillColor(brush.color);
    SetRGBStrokeColor(pen.color);
    SetLineWidth(pen.width);
    WriteString(N(x) + ' ' + N(y) + ' ' + N(width) + ' ' + N(height) + " re\n");
    FillStroke();
}

// Draws a filled sector whose rim is made of straight chords. Angles are in degrees clockwise from
// the top, hence sine for x and cosine for y.
void TPdfCanvas::arc(float centreX, float centreY, float radius, float startAngle, float endAngle)
{
    // Angles that are not numbers, or a sweep of many turns, would never end the loop.
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle) || endAngle - startAngle > 3600)
        throw EPdfInvalidValue(QStringLiteral("arc --invalid angle"));
    WriteComment(QStringLiteral("arc( %1, %2, %3, %4, %5 )")
                     .arg(commentNumber(centreX), commentNumber(centreY), commentNumber(radius),
                          commentNumber(startAngle), commentNumber(endAngle)));
    SetRGBFillColor(brush.color);
    SetRGBStrokeColor(pen.color);
    SetLineWidth(pen.width);
    moveTo(centreX, centreY);
    // Uses LineSegment because lineTo would stroke after the first chord and break up the path.
    const auto point = [&](float t) {
        LineSegment(float(centreX + radius * std::sin(t * kDegree)), float(centreY + radius * std::cos(t * kDegree)));
    };
    point(startAngle);
    float t = startAngle;
    // Steps by 1.5 degrees and cuts the last step to end exactly on endAngle: from 0 to 4 the
    // points are 0, 1.5, 3 and 4.
    do {
        t = t + 1.5f;
        if (t > endAngle)
            t = endAngle;
        point(t);
    } while (t < endAngle);
    // Closing the path draws the edge back to the centre.
    ClosePathFillStroke();
}

void TPdfCanvas::writeText(const QString& text, float x, float y)
{
    BeginText();
    RepeatFont();
    MoveTextPoint(x, y);
    SetRGBFillColor(brush.color);
    // The rendering mode outlasts the text block, so plain text must set 0 again after outlined
    // text. Mode 2 fills and strokes, with a line of a fifth of a point for each unit of
    // textOutline.
    if (textOutline <= 0) {
        SetTextRenderingMode(0);
    } else {
        SetRGBStrokeColor(pen.color);
        SetTextRenderingMode(2);
        SetLineWidth(double(textOutline) / 5);
    }
    ShowText(text);
    EndText();
}

void TPdfCanvas::textOut(const QString& text, float x, float y)
{
    WriteComment(QStringLiteral("textOut( ") + text + QStringLiteral(" )"));
    writeText(text, x, y);
}

void TPdfCanvas::textRect(const TPdfRect& rect, const QString& text, int alignment)
{
    WriteComment(QStringLiteral("textRect( ") + text + QStringLiteral(" )"));
    const float width = textWidth(text);
    float d = 0;
    // 1 aligns right and 2 centres, rounded to whole points; other values align left. Centred text
    // wider than the area sticks out on both sides.
    if (alignment == 1)
        d = (rect.Right - rect.Left) - float(std::nearbyint(width));
    else if (alignment == 2)
        d = float(std::nearbyint((rect.Right - rect.Left - width) / 2));
    // Puts the baseline 0.85 of the font size below Top, 18.7 points for size 22.
    writeText(text, rect.Left + d, rect.Top - 0.85f * m_attribute.FontSize());
}

void TPdfCanvas::textRect(const QString& text, int alignment, float x, float y, float width, float height)
{
    textRect(pdfRect(x, y, x + width, y + height), text, alignment);
}

// ---------------------------------------------------------------------------------------
// Operator writers

void TPdfCanvas::WriteString(const QByteArray& bytes)
{
    if (hasStream())
        writeString(bytes, m_stream->Data());
}

void TPdfCanvas::WriteComment(const QString& text)
{
    // A line break within the text would end the comment and leave the rest to be read as
    // operators, so control characters are taken out first.
    WriteString("% " + TAnsiText::encode(TAnsiText::withoutControls(text)) + "\n\n");
}

void TPdfCanvas::GSave()
{
    WriteString("q\n");
}
void TPdfCanvas::GRestore()
{
    WriteString("Q\n");
}
void TPdfCanvas::ClosePath()
{
    WriteString("h\n");
}
void TPdfCanvas::EndPath()
{
    WriteString("n\n");
}
// The new clip takes effect only with the next painting operator, such as the n of EndPath.
void TPdfCanvas::Clip()
{
    WriteString("W\n");
}
void TPdfCanvas::Stroke()
{
    WriteString("S\n\n");
}
void TPdfCanvas::FillStroke()
{
    WriteString("B\n\n");
}
void TPdfCanvas::ClosePathFillStroke()
{
    WriteString("b\n\n");
}
void TPdfCanvas::BeginText()
{
    WriteString("BT\n");
}
void TPdfCanvas::EndText()
{
    WriteString("ET\n");
}

void TPdfCanvas::SetDash(int style)
{
    // Tests for the stream itself: otherwise a style would be remembered as set though its pattern
    // was never written.
    if (style == m_dashStyle || !hasStream())
        return;
    m_dashStyle = style;
    switch (style) {
    case 0:
    case 5: WriteString("[] 0 d\n"); break;
    case 1: WriteString("[3] 0 d\n"); break;
    case 2: WriteString("[1 2] 0 d\n"); break;
    case 3: WriteString("[3 3 1 2] 0 d\n"); break;
    case 4: WriteString("[3 3 1 2 1 2] 0 d\n"); break;
    default: break;
    }
}

void TPdfCanvas::SetLineWidth(double width)
{
    WriteString(N(width) + " w\n");
}

void TPdfCanvas::LineSegment(float x, float y)
{
    WriteString(N(x) + ' ' + N(y) + " l\n");
}

void TPdfCanvas::SetFontAndSize(const QByteArray& name, float size)
{
    // The name comes with its leading slash and is kept, with the size, for RepeatFont.
    WriteString(name + ' ' + N(size) + " Tf\n");
    m_fontName = name;
    m_fontSize = size;
}

void TPdfCanvas::RepeatFont()
{
    WriteString(m_fontName + ' ' + N(m_fontSize) + " Tf\n");
}

void TPdfCanvas::SetTextRenderingMode(int mode)
{
    WriteString(QByteArray::number(mode) + " Tr\n");
}

void TPdfCanvas::MoveTextPoint(float x, float y)
{
    // Td moves relative to the start of the current line. Each writeText opens a new text block,
    // so here x and y are page positions.
    WriteString(N(x) + ' ' + N(y) + " Td\n");
}

void TPdfCanvas::ShowText(const QString& text)
{
    const QByteArray bytes = TAnsiText::encode(text);
    // Multi-byte text goes out in hexadecimal; other text as a literal in parentheses, where
    // characters with a meaning of their own must be escaped.
    if (hasMultiByteCharacter(bytes))
        WriteString('<' + toHex(bytes) + "> Tj\n");
    else
        WriteString('(' + escapeText(bytes) + ") Tj\n");
}

QByteArray TPdfCanvas::colorText(TColor color)
{
    // Negative values, such as the -1 of a point without a colour, come out black.
    if (color < 0)
        color = 0;
    // Red is in the lowest byte and blue in the highest, so 0xFF0000 is pure blue. PDF wants each
    // part between 0 and 1.
    const auto red = double(color & 0xFF);
    const auto green = double((color >> 8) & 0xFF);
    const auto blue = double((color >> 16) & 0xFF);
    return N(red / 255) + ' ' + N(green / 255) + ' ' + N(blue / 255);
}

void TPdfCanvas::SetRGBFillColor(TColor color)
{
    // Lower-case rg sets the fill colour, upper-case RG the stroke colour.
    WriteString(colorText(color) + " rg\n");
}

void TPdfCanvas::SetRGBStrokeColor(TColor color)
{
    WriteString(colorText(color) + " RG\n");
}
