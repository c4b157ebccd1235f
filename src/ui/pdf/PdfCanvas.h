#pragma once
// The drawing surface of a PDF document: page-description operators written into the
// content stream of the current page. Every drawing operation writes a fixed sequence
// of lines, with a comment line naming the operation, so a page's content follows
// exactly from the calls made.
#include <QByteArray>
#include <QString>

#include "platform/Color.h"
#include "ui/pdf/PdfObject.h"

class TPdfCanvasOwner;
class TPdfFont;

// Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 clear, 6 inside frame.
struct TPdfPen {
    TColor color = 0x000000;
    double width = 1;
    int style = 0;
};

struct TPdfBrush {
    TColor color = 0xFFFFFF;
};

// The text state, kept for measuring; only font and size are ever written.
class TPdfCanvasAttribute {
public:
    void SetWordSpace(float value);
    void SetCharSpace(float value);
    void SetFontSize(float value);
    void SetHorizontalScaling(int value);
    void SetLeading(float value);
    void SetFont(TPdfFont* font) { m_font = font; }

    float WordSpace() const { return m_wordSpace; }
    float CharSpace() const { return m_charSpace; }
    float FontSize() const { return m_fontSize; }
    int HorizontalScaling() const { return m_horizontalScaling; }
    float Leading() const { return m_leading; }
    TPdfFont* Font() const { return m_font; }

    // The width of the text in points at the current font and size.
    float TextWidth(const QString& text) const;

private:
    float m_wordSpace = 0;
    float m_charSpace = 0;
    float m_fontSize = 0;
    int m_horizontalScaling = 100;
    float m_leading = 0;
    TPdfFont* m_font = nullptr;
};

class TPdfCanvas {
public:
    explicit TPdfCanvas(TPdfCanvasOwner* document);

    // Makes the page current (nullptr: none) and selects "Arial" at 10.
    void SetPage(TPdfDictionary* page);
    TPdfDictionary* GetPage() const;
    float GetPageHeight() const;

    void SetFont(const QString& name, float size);
    void SetFont(const QString& name, const QString& fileName, float size);
    void SetFont(const QString& name, int style, const QString& fileName, float size);
    float textWidth(const QString& text) const { return m_attribute.TextWidth(text); }
    TPdfCanvasAttribute& Attribute() { return m_attribute; }

    // Drawing operations.
    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void rectangle(float x, float y, float width, float height);
    // A filled and outlined pie slice of straight segments every 1.5 degrees; angles in
    // degrees clockwise from twelve o'clock.
    void arc(float centreX, float centreY, float radius, float startAngle, float endAngle);
    void textOut(const QString& text, float x, float y);
    // Alignment 1 right, 2 centre, else left; the baseline hangs 0.85 of the font size
    // below the rectangle's top.
    void textRect(const TPdfRect& rect, const QString& text, int alignment);
    void textRect(const QString& text, int alignment, float x, float y, float width, float height);

    // Operator writers.
    void WriteString(const QByteArray& bytes);
    // "% " + the text + LF LF; control characters in the text are made blanks, so the
    // comment stays one line.
    void WriteComment(const QString& text);
    void GSave();
    void GRestore();
    void SetDash(int style);
    void SetLineWidth(double width);
    void LineSegment(float x, float y);
    void ClosePath();
    void EndPath();
    void Stroke();
    void FillStroke();
    void ClosePathFillStroke();
    void Clip();
    void SetFontAndSize(const QByteArray& name, float size);
    void RepeatFont();
    void SetTextRenderingMode(int mode);
    void BeginText();
    void EndText();
    void MoveTextPoint(float x, float y);
    void ShowText(const QString& text);
    void SetRGBFillColor(TColor color);
    void SetRGBStrokeColor(TColor color);

    TPdfBrush brush;
    TPdfPen pen;
    int textOutline = 0;

    // "%f" of a comment: two decimals in the user's number format, no grouping.
    static QString commentNumber(float value);
    // The colour as three components from 0 to 1.
    static QByteArray colorText(TColor color);

private:
    bool hasStream() const { return m_stream != nullptr; }
    void writeText(const QString& text, float x, float y);

    TPdfCanvasOwner* m_document;
    TPdfDictionary* m_page = nullptr;
    TPdfStream* m_stream = nullptr;
    QByteArray m_fontName;
    float m_fontSize = -99.9f;
    int m_dashStyle = 0;
    TPdfCanvasAttribute m_attribute;
};
