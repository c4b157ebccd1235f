// The document layer: file layout byte for byte, fonts, misuse, and safe saving.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "foundation/Random.h"
#include "platform/Clock.h"
#include "platform/InOutError.h"
#include "support/TestHelpers.h"
#include "ui/pdf/PdfCanvas.h"
#include "ui/pdf/PdfDoc.h"
#include "ui/pdf/PdfFonts.h"
#include "ui/pdf/PdfOutline.h"
#include "ui/pdf/TrueTypeFont.h"

// Byte texts in test failures, readable.
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

namespace {

// Writes the whole document into memory. Each call stamps ModDate from the clock, so two results
// are equal only while the clock stands still.
QByteArray saved(TPdfDoc& doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    doc.SaveToStream(buffer);
    return bytes;
}

// Frames a body as an indirect object of generation 0, with the line ends and the blank line that
// the writer puts after it. The numbers in the offset table depend on each of these bytes.
QByteArray object(int number, const QByteArray& body)
{
    return QByteArray::number(number) + " 0 obj\r\n" + body + "\r\nendobj\r\n\r\n";
}

// A file that cannot be opened also gives an empty array, so an empty result alone does not prove
// that the file exists.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(PdfDoc, AOnePageDocumentIsWrittenExactlyAsDesigned)
{
    // CreationDate is taken at this time. The clock moves on by one second before saving, which
    // shows that ModDate comes from the save.
    TClock::setFixed(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2)));
    TPdfDoc doc;
    doc.StartDocument();
    doc.GetInfo()->SetTitle("Plain");
    doc.AddPage();
    TClock::setFixed(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3)));

    QByteArray expected = "%PDF-1.3 \r\n";
    QList<qint64> offsets;
    // Notes where the object starts before appending it, because the cross-reference table lists
    // that position. The calls must come in the order of the object numbers, as the table has no
    // numbers of its own.
    const auto add = [&](int n, const QByteArray& body) {
        offsets << expected.size();
        expected += object(n, body);
    };
    // Numbers follow creation: catalog 1, information 2, page tree 3, then page 4, its contents 5
    // and the font 6 that the new page selects.
    add(1, "<<\r\n/Type /Catalog\r\n/Pages 3 0 R\r\n>>");
    // Keys keep the order in which they were added: Title was set after the start, and ModDate
    // came last, on saving.
    add(2,
        "<<\r\n/Producer (Quillory PDF Writer 1.0 by Vantrell Software)\r\n/CreationDate (D:20240307090502)\r\n"
        "/Title (Plain)\r\n/ModDate (D:20240307090503)\r\n>>");
    add(3, "<<\r\n/Type /Pages\r\n/Kids [4 0 R]\r\n/Count 1\r\n>>");
    add(4,
        "<<\r\n/Type /Page\r\n/Parent 3 0 R\r\n/MediaBox [0 0 612 792]\r\n/Resources <<\r\n/Font <<\r\n"
        "/F0 6 0 R\r\n>>\r\n/XObject <<\r\n>>\r\n/ProcSet [/PDF /Text /ImageC]\r\n>>\r\n/Contents 5 0 R\r\n>>");
    // The length counts the ten bytes of "/F0 10 Tf\n". The line feed before endstream is not part
    // of the data.
    add(5, "<<\r\n/Length 10\r\n/Filter []\r\n>>\r\nstream\r\n/F0 10 Tf\n\nendstream");
    add(6,
        "<<\r\n/Type /Font\r\n/Subtype /Type1\r\n/Encoding /WinAnsiEncoding\r\n/FirstChar 32\r\n/LastChar 255\r\n"
        "/BaseFont /Helvetica\r\n/Name /F0\r\n>>");
    const qint64 xref = expected.size();
    // Seven entries: the free entry 0 and the six objects. Each takes exactly 20 bytes including
    // its line end, which lets a reader jump straight to an entry.
    expected += "xref\r\n0 7\r\n0000000000 65535 f\r\n";
    for (qint64 offset : offsets)
        expected += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n\r\n";
    expected += "trailer\r\n<<\r\n/Size 7\r\n/Root 1 0 R\r\n/Info 2 0 R\r\n>>\r\nstartxref\r\n" +
        QByteArray::number(xref) + "\r\n%%EOF\r\n";

    EXPECT_EQ(saved(doc), expected);
    // Saving again writes the same objects with a new ModDate.
    TClock::setFixed(QDateTime(QDate(2024, 3, 7), QTime(9, 6, 0)));
    // The new date has the same length as the old one, so no offset changes and a plain
    // replacement gives the expected file. A second ModDate key would show up here as a
    // difference.
    QByteArray again = expected;
    again.replace("D:20240307090503", "D:20240307090600");
    EXPECT_EQ(saved(doc), again);
}

TEST(PdfDoc, LandscapePagesAndFontChoice)
{
    TPdfDoc doc;
    // Must be set before AddPage, which takes the page size from it: 612 by 792 becomes 792 by
    // 612.
    doc.landscape = true;
    doc.StartDocument();
    doc.AddPage();
    const TPdfArray* box = doc.GetCanvas()->GetPage()->PdfArrayByName("MediaBox");
    EXPECT_EQ(dynamic_cast<TPdfNumber*>(box->Items(2))->Value(), 792);
    EXPECT_EQ(doc.GetCanvas()->GetPageHeight(), 612.0f);

    TPdfFont* first = doc.GetFont("Arial");
    // Asking again for the same spelling returns the same font. The count is 1 because the new
    // page had already selected Arial.
    EXPECT_EQ(doc.GetFont("Arial"), first);
    EXPECT_EQ(doc.FontCount(), 1);
    TPdfFont* lower = doc.GetFont("arial");  // the standard class, but a font of its own
    EXPECT_NE(lower, first);
    EXPECT_EQ(lower->Name(), QStringLiteral("arial"));
    EXPECT_EQ(lower->Data()->PdfNameByName("BaseFont")->Value(), QStringLiteral("Helvetica"));
    EXPECT_EQ(lower->Data()->PdfNameByName("Name")->Value(), QStringLiteral("F1"));
    // The standard names are matched without regard to case.
    EXPECT_EQ(doc.GetFont("FIXEDWIDTH-BOLD")->Data()->PdfNameByName("BaseFont")->Value(),
              QStringLiteral("Courier-Bold"));
    EXPECT_EQ(doc.GetFont("Times-Roman")->GetCharWidth("A", 1), 722);
    // The second argument is a position counted from 1, and widths are thousandths of the font
    // size. In " Aa" the blank is 278, "A" is 667 and "a" is 556.
    EXPECT_EQ(first->GetCharWidth(" Aa", 1), 278);
    EXPECT_EQ(first->GetCharWidth(" Aa", 2), 667);
    EXPECT_EQ(first->GetCharWidth(" Aa", 3), 556);
    // Position 2 is the byte A0, which has no width in the standard table. A tab, lying below the
    // first character 32, and a position past the end of the text give 0 as well.
    EXPECT_EQ(first->GetCharWidth("\x7f\xa0\xad", 2), 0);
    EXPECT_EQ(first->GetCharWidth("\t", 1), 0);
    EXPECT_EQ(first->GetCharWidth("A", 5), 0);
    // The standard fonts' widths are kept for measuring and never written.
    QByteArray bytes = saved(doc);
    EXPECT_FALSE(bytes.contains("/Widths"));
}

TEST(PdfDoc, TrueTypeFontsAreDeclaredWithTheWindowsEncodingOfTheirTexts)
{
    TPdfDoc doc;
    doc.StartDocument();
    doc.AddPage();
    // Style 3 combines bold (1) and italic (2). It shows in the suffix of BaseFont, where the
    // blank of the typeface name is dropped.
    TPdfFont* font = doc.GetFont("Liberation Sans", 3);
    TPdfDictionary* dict = font->Data();
    EXPECT_EQ(dict->PdfNameByName("Subtype")->Value(), QStringLiteral("TrueType"));
    EXPECT_EQ(dict->PdfNameByName("Encoding")->Value(), QStringLiteral("WinAnsiEncoding"));
    EXPECT_EQ(dict->PdfNameByName("BaseFont")->Value(), QStringLiteral("LiberationSans,BoldItalic"));
    // F0 is already taken by the Arial of the new page.
    EXPECT_EQ(dict->PdfNameByName("Name")->Value(), QStringLiteral("F1"));
    TPdfDictionary* descriptor = dict->PdfDictionaryByName("FontDescriptor");
    ASSERT_NE(descriptor, nullptr);
    // The descriptor is an indirect object of its own, numbered right after the font that refers
    // to it.
    EXPECT_EQ(descriptor->ObjectNumber(), dict->ObjectNumber() + 1);
    // 32 marks a nonsymbolic font; the monospaced font below adds 1 for fixed pitch and has 33.
    EXPECT_EQ(descriptor->PdfNumberByName("Flags")->Value(), 32);
    EXPECT_EQ(descriptor->PdfNumberByName("ItalicAngle")->Value(), -12);
    EXPECT_EQ(descriptor->PdfNumberByName("Ascent")->Value(), 1854);
    EXPECT_EQ(descriptor->PdfNumberByName("Descent")->Value(), -434);
    // One width for each character from 32 to 255: 255 - 32 + 1 = 224.
    EXPECT_EQ(dict->PdfArrayByName("Widths")->ItemCount(), 224);
    EXPECT_EQ(font->GetCharWidth("A", 1), 722);  // 1479 of 2048 units
    EXPECT_EQ(font->GetCharWidth(" ", 1), 278);
    EXPECT_EQ(font->GetCharWidth("\xe9", 1), 556);  // é, as in Windows-1252

    TPdfFont* mono = doc.GetFont("Liberation Mono");
    EXPECT_EQ(mono->Data()->PdfDictionaryByName("FontDescriptor")->PdfNumberByName("Flags")->Value(), 33);
    EXPECT_EQ(mono->GetCharWidth("W", 1), 600);
    EXPECT_EQ(mono->Data()->PdfNameByName("BaseFont")->Value(), QStringLiteral("LiberationMono"));

    const QByteArray bytes = saved(doc);
    // The array begins with the width of the blank, character 32. These widths are written to the
    // file, unlike those of the standard fonts.
    EXPECT_TRUE(bytes.contains("/Widths [278 "));
    EXPECT_FALSE(bytes.contains("MacRomanEncoding"));

    // A font that cannot be found adds nothing to the document.
    const int objects = doc.Xref()->ItemCount();
    // The font file has to be found before any object is created; otherwise a failed call would
    // leave an unused font dictionary in the table.
    EXPECT_THROW(doc.GetFont("No Such Typeface Anywhere"), ETrueTypeFontError);
    EXPECT_EQ(doc.Xref()->ItemCount(), objects);
    // Arial from the new page, Liberation Sans and Liberation Mono.
    EXPECT_EQ(doc.FontCount(), 3);
}

TEST(PdfDoc, MisuseIsReportedWithTheDesignedTexts)
{
    TPdfDoc doc;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // The order matters, as the calls share one document: the first five need it unstarted, and
    // the last one starts it but adds no page.
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { doc.SaveToStream(buffer); }, "SaveToStream --there is no document to save."},
        {[&] { doc.GetInfo(); }, "GetInfo --this method can not use this state.."},
        {[&] { doc.GetCanvas(); }, "GetCanvas --Document is null"},
        {[&] { doc.GetFont("Arial"); }, "GetFont - document is null."},
        {[&] { doc.AddPage(); }, "AddPage --current pages null."},
        {[&] {
             doc.StartDocument();
             doc.SaveToStream(buffer);
         },
         "GetPage --the Page is nil"},
    };
    for (const auto& c : cases) {
        const auto e = quillory::test::raised<EPdfInvalidOperation>(c.call);
        EXPECT_STREQ(e.what(), c.message);
    }
    // Even the started document failed before its header was written, so the refused saves left no
    // bytes behind.
    EXPECT_EQ(buffer.size(), 0);
}

TEST(PdfDoc, SavingToAFileIsAllOrNothingAndNeverReplacesAFile)
{
    QTemporaryDir dir;
    // With the clock fixed, the file and a later saved() carry the same ModDate and can be
    // compared byte for byte.
    TClock::setFixed(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2)));
    TPdfDoc doc;
    doc.StartDocument();
    doc.AddPage();

    const QString path = dir.filePath("Graph.pdf");
    doc.SaveToFile(path);
    EXPECT_EQ(fileBytes(path), saved(doc));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // Only the owner may read and write the new file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // An existing file is left as it is, and no temporary file stays behind.
    QFile older(dir.filePath("Older.pdf"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older graph");
    older.close();
    // The error carries the system's own code, so a caller can tell a taken name from other
    // failures.
    const auto e = quillory::test::raised<EInOutError>([&] { doc.SaveToFile(older.fileName()); });
    EXPECT_EQ(e.errorCode(), EEXIST);
    EXPECT_EQ(fileBytes(older.fileName()), QByteArray("older graph"));
    // Missing folders are not created.
    EXPECT_THROW(doc.SaveToFile(dir.filePath("missing/folder/Graph.pdf")), EInOutError);
    // Just Graph.pdf and Older.pdf. Hidden files are listed too, so a leftover temporary file with
    // a leading dot would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // A new name is drawn again while the first one is taken.
    TRand32::instance().setSeed(4242);
    const int a = TRand32::instance().nextValue() % 256;
    const int b = TRand32::instance().nextValue() % 256;
    const QString taken = dir.filePath(QString::asprintf("BenefitsHistoryGraph_%2.2X%2.2X.pdf", a, b));
    // Creates the file empty; the temporary QFile closes it at the end of the statement.
    QFile(taken).open(QIODevice::WriteOnly);
    // The same seed repeats the sequence, so the first name drawn is the taken one and the call
    // has to draw again.
    TRand32::instance().setSeed(4242);
    const QString written = doc.SaveToNewFile(dir.path(), "BenefitsHistoryGraph");
    EXPECT_NE(written, taken);
    EXPECT_TRUE(written.startsWith(dir.filePath("BenefitsHistoryGraph_")));
    EXPECT_TRUE(written.endsWith(".pdf"));
    EXPECT_EQ(fileBytes(taken), QByteArray());
    EXPECT_EQ(fileBytes(written), saved(doc));
}

TEST(PdfDoc, OutlinesAndTheOpenActionLeadToPages)
{
    TClock::setFixed(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2)));
    TPdfDoc doc;
    // Must be set before StartDocument, which creates the outline root along with the catalog.
    doc.useOutlines = true;
    doc.StartDocument();
    // The root comes right after the catalog; information and pages move one on.
    ASSERT_NE(doc.OutlineRoot(), nullptr);
    EXPECT_EQ(doc.OutlineRoot()->Data()->ObjectNumber(), 2);
    EXPECT_EQ(doc.CurrentPages()->ObjectNumber(), 4);
    doc.AddPage();  // page 5, contents 6, font 7
    TPdfDictionary* first = doc.GetCanvas()->GetPage();
    doc.AddPage();  // page 8, contents 9
    TPdfDictionary* second = doc.GetCanvas()->GetPage();

    TPdfOutlineEntry* chapter = doc.OutlineRoot()->AddChild();  // 10
    chapter->SetTitle("Summary");
    chapter->SetOpened(true);
    // The entry takes the destination over through the moved pointer. FitH uses just the top, so
    // no other number needs setting.
    auto fitWidth = std::make_unique<TPdfDestination>(&doc, first);
    fitWidth->SetDestinationType(dtFitH);
    fitWidth->SetTop(500);
    chapter->SetDest(std::move(fitWidth));
    TPdfOutlineEntry* detail = chapter->AddChild();  // 11
    detail->SetTitle("Months");
    auto view = std::make_unique<TPdfDestination>(&doc, second);
    // The negative left becomes null and the zoom of -1 becomes 0, which tells a reader to keep
    // its current value.
    view->SetLeft(-200);  // no left: the reader keeps its own
    view->SetTop(300);
    view->SetZoom(-1);
    detail->SetDest(std::move(view));
    TPdfOutlineEntry* closed = doc.OutlineRoot()->AddChild();  // 12
    closed->SetTitle("Notes");
    closed->AddChild()->SetTitle("Hidden");  // 13
    auto open = std::make_unique<TPdfDestination>(&doc, second);
    open->SetDestinationType(dtFit);
    doc.Catalog()->SetOpenAction(std::move(open));

    const QByteArray bytes = saved(doc);
    // The open action is written as a direct array in the catalog and takes no object number.
    EXPECT_TRUE(bytes.contains(object(1,
                                      "<<\r\n/Type /Catalog\r\n/Outlines 2 0 R\r\n/Pages 4 0 R\r\n"
                                      "/OpenAction [8 0 R /Fit]\r\n>>")));
    // Visible: Summary, Months and Notes; Hidden lies under the closed Notes.
    EXPECT_TRUE(bytes.contains(object(2, "<<\r\n/Type /Outlines\r\n/Count 3\r\n/First 10 0 R\r\n/Last 12 0 R\r\n>>")));
    // Summary is open, so its count is the one entry visible below it. As the first child of the
    // root it has a Next but no Prev.
    EXPECT_TRUE(bytes.contains(object(10,
                                      "<<\r\n/Count 1\r\n/Title (Summary)\r\n/Dest [5 0 R /FitH 500]\r\n"
                                      "/Parent 2 0 R\r\n/First 11 0 R\r\n/Last 11 0 R\r\n/Next 12 0 R\r\n>>")));
    EXPECT_TRUE(bytes.contains(object(11,
                                      "<<\r\n/Count 0\r\n/Title (Months)\r\n/Dest [8 0 R /XYZ null 300 0]\r\n"
                                      "/Parent 10 0 R\r\n>>")));
    // A closed entry has a negative count: its size is the number of entries that would appear on
    // opening it.
    EXPECT_TRUE(bytes.contains(object(12,
                                      "<<\r\n/Count -1\r\n/Title (Notes)\r\n/Parent 2 0 R\r\n/First 13 0 R\r\n"
                                      "/Last 13 0 R\r\n/Prev 10 0 R\r\n>>")));
    // Thirteen objects and the free entry 0.
    EXPECT_TRUE(bytes.contains("xref\r\n0 14\r\n"));

    // Without an open action the entry goes again.
    doc.Catalog()->SetOpenAction(nullptr);
    EXPECT_FALSE(saved(doc).contains("/OpenAction"));
    // An entry cannot exist without a parent.
    EXPECT_THROW(TPdfOutlineEntry::CreateEntry(nullptr), std::runtime_error);
    // Gives the clock back, so that later tests see the real time.
    TClock::setFixed(std::nullopt);
}

TEST(PdfDoc, DestinationsWriteTheNumbersOfTheirKind)
{
    TPdfDoc doc;
    doc.StartDocument();
    doc.AddPage();
    TPdfDictionary* page = doc.GetCanvas()->GetPage();
    // Every kind gets the same five values, and the expected text shows which ones it uses and in
    // which order. FitR writes left, bottom, right, top: 10 40 30 20. The page is object 4, after
    // catalog, information and page tree.
    const struct {
        TPdfDestinationType type;
        const char* written;
    } cases[] = {
        {dtXYZ, "[4 0 R /XYZ 10 20 1.5]"},     {dtFit, "[4 0 R /Fit]"},
        {dtFitH, "[4 0 R /FitH 20]"},          {dtFitV, "[4 0 R /FitV 10]"},
        {dtFitR, "[4 0 R /FitR 10 40 30 20]"}, {dtFitB, "[4 0 R /FitB]"},
        {dtFitBH, "[4 0 R /FitBH 20]"},        {dtFitBV, "[4 0 R /FitBV 10]"},
    };
    for (const auto& c : cases) {
        TPdfDestination destination(&doc, page);
        destination.SetDestinationType(c.type);
        destination.SetLeft(10);
        destination.SetTop(20);
        destination.SetRight(30);
        destination.SetBottom(40);
        destination.SetZoom(1.5f);
        // GetValue builds a new array that the caller must delete; the smart pointer does that.
        std::unique_ptr<TPdfArray> value(destination.GetValue());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        value->WriteValue(buffer);
        EXPECT_EQ(bytes, QByteArray(c.written)) << int(c.type);
    }
}
