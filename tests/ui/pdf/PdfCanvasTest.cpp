// The canvas: the exact operator lines each drawing call writes.
#include <gtest/gtest.h>

#include <QLocale>

#include "support/TestHelpers.h"
#include "ui/pdf/PdfCanvas.h"
#include "ui/pdf/PdfDoc.h"

// Byte texts in test failures, readable.
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

namespace {

// Each test gets a started document with one page, the canvas that draws on it and the page's
// content stream. written() returns just the bytes appended since its last call, so one drawing
// call can be checked at a time.
class PdfCanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The comment lines format numbers with the default locale, which is global to the
        // process. Setting it here keeps the German locale of one test out of the next.
        QLocale::setDefault(QLocale::c());
        doc.StartDocument();
        doc.AddPage();
        canvas = doc.GetCanvas();
        // The canvas and the stream belong to the document; these pointers are only borrowed from
        // it.
        stream = dynamic_cast<TPdfStream*>(canvas->GetPage()->ValueByName("Contents"));
        ASSERT_NE(stream, nullptr);
    }
    // What was written since the last call.
    QByteArray written()
    {
        const QByteArray all = stream->Data().data();
        const QByteArray fresh = all.mid(m_seen);
        m_seen = all.size();
        return fresh;
    }

    TPdfDoc doc;
    TPdfCanvas* canvas = nullptr;
    TPdfStream* stream = nullptr;

private:
    // The number of bytes already handed out. It starts at 0, so the first written() also returns
    // the font line that AddPage wrote.
    qsizetype m_seen = 0;
};

}  // namespace

TEST_F(PdfCanvasTest, ANewPageSelectsArialAndFontsAreWrittenOnlyWhenTheyChange)
{
    EXPECT_EQ(written(), QByteArray("/F0 10 Tf\n"));
    canvas->SetFont("Arial", 10);
    EXPECT_EQ(written(), QByteArray());
    canvas->SetFont("Arial", 22);
    EXPECT_EQ(written(), QByteArray("/F0 22 Tf\n"));
    canvas->SetFont("Arial-Bold", 22);
    EXPECT_EQ(written(), QByteArray("/F1 22 Tf\n"));
    // Two entries, F0 and F1: a new size reuses the font, a new name registers another.
    TPdfDictionary* fonts = dynamic_cast<TPdfDictionary*>(getResource(canvas->GetPage(), "Font"));
    EXPECT_EQ(fonts->ItemCount(), 2);
    // An invalid size is refused before anything reaches the stream.
    EXPECT_THROW(canvas->SetFont("Arial", 301), EPdfInvalidValue);
    EXPECT_EQ(written(), QByteArray());
}

TEST_F(PdfCanvasTest, LinesRectanglesAndColours)
{
    // Discards the font line of the new page, so the next check starts empty.
    written();
    canvas->moveTo(36, 135.36f);
    canvas->lineTo(72.5f, 0.125f);
    // Comments always show two decimals here, while operators drop trailing zeros. moveTo writes
    // no pen state; lineTo writes colour and width before its line.
    EXPECT_EQ(written(),
              QByteArray("% moveTo( 36.00, 135.36 )\n\n36 135.36 m\n"
                         "% lineTo( 72.50, 0.13 )\n\n0 0 0 RG\n1 w\n72.5 0.13 l\nS\n\n"));
    // Red sits in the low byte: 0x0000FF becomes "1 0 0 RG". Style 1 adds the dash line.
    canvas->pen = TPdfPen{0x0000FF, 2, 1};
    canvas->lineTo(1, 2);
    EXPECT_EQ(written(), QByteArray("% lineTo( 1.00, 2.00 )\n\n1 0 0 RG\n2 w\n[3] 0 d\n1 2 l\nS\n\n"));
    canvas->pen.style = 1;
    canvas->lineTo(1, 2);
    EXPECT_FALSE(written().contains(" d\n"));  // the dash stays as it is

    canvas->brush.color = 0x808080;
    // 0x80 is 128 / 255 = 0.502, written as 0.5; a channel of 1 is 0.0039 and rounds to 0.
    canvas->pen = TPdfPen{0x000001, 1, 0};
    canvas->rectangle(10, 20, 30, -4);
    EXPECT_EQ(written(),
              QByteArray("% rectangle( 10.00, 20.00, 30.00, -4.00 )\n\n0.5 0.5 0.5 rg\n0 0 0 RG\n1 w\n"
                         "10 20 30 -3.99 re\nB\n\n"));  // negatives truncate from the half
    // The bits are 0xFF00000F. A red of 15 would give 0.06, so the expected black shows that a
    // negative colour is not split into channels.
    EXPECT_EQ(TPdfCanvas::colorText(-16777201), QByteArray("0 0 0"));
}

TEST_F(PdfCanvasTest, ArcsAreSegmentsEveryOneAndAHalfDegrees)
{
    written();
    // Angle 0 points up and 90 to the right. The 61 lines are one from the centre to the rim and
    // 90 / 1.5 = 60 along it.
    canvas->arc(100, 100, 50, 0, 90);
    QByteArray bytes = written();
    EXPECT_TRUE(
        bytes.startsWith("% arc( 100.00, 100.00, 50.00, 0.00, 90.00 )\n\n1 1 1 rg\n0 0 0 RG\n1 w\n"
                         "% moveTo( 100.00, 100.00 )\n\n100 100 m\n100 150 l\n"));
    EXPECT_EQ(bytes.count(" l\n"), 61);
    EXPECT_TRUE(bytes.endsWith("150 100 l\nb\n\n"));

    // An arc without extent still writes its start and its end point, here the same one.
    canvas->arc(100, 100, 50, 90, 90);
    bytes = written();
    EXPECT_EQ(bytes.count(" l\n"), 2);
    EXPECT_TRUE(bytes.endsWith("100 100 m\n150 100 l\n150 100 l\nb\n\n"));
    EXPECT_THROW(canvas->arc(0, 0, 1, 0, std::nanf("")), EPdfInvalidValue);
}

TEST_F(PdfCanvasTest, TextIsPlacedMeasuredAndEscaped)
{
    written();
    canvas->brush.color = 0x0000FF;
    // The comment carries the text unescaped; only the string operand needs backslashes.
    canvas->textOut("a(b)\\c", 36, 500);
    EXPECT_EQ(written(),
              QByteArray("% textOut( a(b)\\c )\n\nBT\n/F0 10 Tf\n36 500 Td\n1 0 0 rg\n0 Tr\n"
                         "(a\\(b\\)\\\\c) Tj\nET\n"));
    // An outline switches from fill (0 Tr) to fill and stroke (2 Tr), which also needs a stroke
    // colour and a line width.
    canvas->textOutline = 1;
    canvas->textOut("x", 1, 2);
    EXPECT_TRUE(written().contains("1 0 0 rg\n0 0 0 RG\n2 Tr\n0.2 w\n(x) Tj\n"));
    canvas->textOutline = 0;

    // 18 "a" of Helvetica at 10 points are 100.08 points wide: centred in 36..756 at 346.
    const QString text(18, QLatin1Char('a'));
    EXPECT_FLOAT_EQ(canvas->textWidth(text), 100.08f);
    // The left edge is 36 + (720 - 100.08) / 2 = 345.96, placed at 346. Alignment 1 ends at the
    // right edge: 756 - 100.08 = 655.92, placed at 656.
    canvas->textRect(pdfRect(36, 600, 756, 620), text, 2);
    EXPECT_TRUE(written().contains("\n346 591.5 Td\n"));
    canvas->textRect(pdfRect(36, 600, 756, 620), text, 1);
    EXPECT_TRUE(written().contains("\n656 591.5 Td\n"));
    canvas->textRect(text, 0, 36, 600, 720, 20);
    EXPECT_TRUE(written().contains("\n36 591.5 Td\n"));
}

TEST_F(PdfCanvasTest, HostileTextsCannotLeaveTheCommentOrTheString)
{
    written();
    // A line break would end the comment and turn the rest into operators, so it becomes a blank
    // there and an escape in the string.
    canvas->textOut(QString::fromUtf8("x\r0 0 m\n1 1 l S) Tj (Ω"), 1, 2);
    const QByteArray bytes = written();
    EXPECT_TRUE(bytes.startsWith("% textOut( x 0 0 m 1 1 l S) Tj (? )\n\n"));
    EXPECT_TRUE(bytes.contains("(x\\r0 0 m\\n1 1 l S\\) Tj \\(?) Tj\n"));
}

TEST_F(PdfCanvasTest, CommentsUseTheUsersNumberFormat)
{
    // Only the comment may follow this locale; a decimal comma in an operator line would break the
    // page content.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    written();
    canvas->moveTo(1234.5f, -2);
    EXPECT_EQ(written(), QByteArray("% moveTo( 1234,50, -2,00 )\n\n1234.5 -1.99 m\n"));
}

TEST_F(PdfCanvasTest, TextStateLimits)
{
    TPdfCanvasAttribute& a = canvas->Attribute();
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { a.SetWordSpace(-1); }, "SetWordSpace --invalid word space"},
        {[&] { a.SetCharSpace(-31); }, "SetCharSpace --invalid char space"},
        {[&] { a.SetCharSpace(301); }, "SetCharSpace --invalid char space"},
        {[&] { a.SetFontSize(-0.5f); }, "SetCharSpace --invalid font size"},
        {[&] { a.SetHorizontalScaling(9); }, "SetHorizontalScaling --invalid font size"},
        {[&] { a.SetLeading(301); }, "SetLeading --invalid font size"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(quillory::test::raised<EPdfInvalidValue>(c.call).what(), c.message);
    EXPECT_EQ(a.FontSize(), 10.0f);

    // Spacing and scaling change the measure as designed.
    a.SetCharSpace(1);
    a.SetWordSpace(2);
    a.SetHorizontalScaling(50);
    // At 10 points and 50 percent, "a" measures 2.78 and the blank 1.39. The spacings are not
    // scaled: 1 follows each character but the last, and 2 more follow the blank.
    EXPECT_FLOAT_EQ(a.TextWidth("a a"), (2.78f + 1) + (1.39f + 1) + 2 + 2.78f);
}

TEST(PdfCanvas, WithoutAPageNothingIsWritten)
{
    TPdfDoc doc;
    doc.StartDocument();
    TPdfCanvas* canvas = doc.GetCanvas();
    EXPECT_STREQ(quillory::test::raised<EPdfInvalidOperation>([&] { canvas->GetPage(); }).what(),
                 "GetPage --the Page is nil");
    // Unlike GetPage, the drawing calls return quietly without a page; an exception here would
    // fail the test.
    canvas->moveTo(1, 1);
    canvas->WriteComment("nothing");
}
