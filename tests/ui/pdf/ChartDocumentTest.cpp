// Whole documents with a pie and a bar chart: exact bytes at a fixed clock, accepted by
// qpdf, and rendered by pdftoppm into pictures compared with golden ones. With
// QUILLORY_UPDATE_GOLDEN=1 the golden files are written anew.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/Clock.h"
#include "support/TestHelpers.h"
#include "support/WidgetPictures.h"
#include "ui/pdf/Graph.h"
#include "ui/pdf/PdfCanvas.h"
#include "ui/pdf/PdfDoc.h"

namespace {

using quillory::test::matchesGoldenFile;

// The trailing slash matters, because file names are appended to this directly. The path points
// into the source tree, so an update run changes the files kept there and not copies in a build
// folder.
const QString kGolden = QStringLiteral(QUILLORY_SOURCE_DIR "/tests/ui/pdf/golden/");

bool updatingGolden()
{
    // An unset variable or one that is not a number reads as 0, so a value such as "yes" still
    // compares instead of writing.
    return qEnvironmentVariableIntValue("QUILLORY_UPDATE_GOLDEN") == 1;
}

using quillory::test::runTool;
using quillory::test::ToolRun;

// The six benefit amounts as the benefits graphs give them.
const char* const kKinds[] = {"Insurance Paid",  "Insurance Discounted", "Pat. Encounter Fees",
                              "Pat. Deductible", "Pat. Copayment",       "Pat. Otherwise Responsible"};

// Adds a page of its own to a document that is already started. The labels are matched to the
// amounts by position, and a list shorter than six gives empty labels.
void drawPie(TPdfDoc& doc, const QString& title, const QStringList& subtitles, const QStringList& labels)
{
    doc.AddPage();
    TGraph graph;
    graph.setFillMode(2);
    graph.setExplode(20);
    graph.setTitle(title);
    for (const QString& s : subtitles)
        graph.addTitle(s);
    graph.setPageLayout(0.5, 0.5, 10, 7.5);
    graph.addSeries("Benefits", graph.nextSeriesColor(), 1);
    // The last two amounts make up 0.8 of a total of 2456.45, about 0.03 percent, so the pie ends
    // in a tail of tiny values.
    const double values[] = {1520.40, 610.25, 75, 250, 0.5, 0.3};
    for (int i = 0; i < 6; ++i) {
        graph.addXValue(i + 1, labels.value(i), i < 2 ? 0xFF00FF : 0x0000FF, 0);
        graph.setValue(1, i + 1, values[i]);
    }
    // The second argument picks the kind of chart: 4 draws the pie, 0 in drawBars the bars.
    graph.emitPDF(doc, 4);
}

void drawBars(TPdfDoc& doc, const QString& title, const QStringList& names)
{
    doc.AddPage();
    TGraph graph;
    graph.setTitle(title);
    graph.addTitle("for Alex Sample");
    graph.setPageLayout(0.5, 0.5, 10, 7.5);
    const TColor colours[] = {0xFF00FF, 0xD800D8, 0x0000FF, 0x0000D8, 0x0000B2, 0x00008C};
    for (int s = 0; s < 6; ++s)
        graph.addSeries(names.value(s), colours[s], s + 1);
    const char* months[] = {"Jan 06", "Feb 06", "Mar 06", "Apr 06", "May 06", "Jun 06", "Jul 06", "Aug 06"};
    // With -1 in place of an X-number the months are known by their labels, which is why the
    // values below are set by label.
    for (const char* m : months)
        graph.addXLabel(-1, m, 2);
    for (int m = 0; m < 8; ++m) {
        for (int s = 0; s < 6; ++s) {
            // Leaves 16 of the 48 cells without a value, two in each month: January lacks the
            // first and fourth series. The highest value set is 240 + 213 = 453, for the sixth
            // series in July.
            if ((m + s) % 3 != 0)
                graph.setValueByLabel(s + 1, months[m], 40.0 * (s + 1) + 35.5 * m);
        }
    }
    graph.emitPDF(doc, 0);
}

QByteArray documentBytes(TPdfDoc& doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    doc.SaveToStream(buffer);
    return bytes;
}

// Renders every page into PNGs (prefix-1.png, prefix-2.png ...); also into the folder
// named by QUILLORY_SCREENS, for a look by eye.
QStringList render(const QString& pdf, const QString& prefix)
{
    // At 40 dots per inch the 10 by 7.5 inch chart area comes to 400 by 300 pixels, which keeps
    // the golden pictures small.
    const ToolRun r = runTool("pdftoppm", {"-r", "40", "-png", pdf, prefix});
    // An ASSERT cannot be used in a function that returns a value. After a failed run the list may
    // be short, which the callers notice by counting the pages.
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    QStringList pages;
    // pdftoppm pads the page numbers with zeros from ten pages on, so this search holds for
    // documents of up to nine pages.
    for (int page = 1; QFile::exists(prefix + QString("-%1.png").arg(page)); ++page)
        pages << prefix + QString("-%1.png").arg(page);
    const QString screens = qEnvironmentVariable("QUILLORY_SCREENS");
    if (!screens.isEmpty()) {
        QDir().mkpath(screens);
        for (const QString& p : pages) {
            const QString target = screens + "/" + QFileInfo(p).fileName();
            // QFile::copy does not overwrite, so a picture left by an earlier run has to go first.
            QFile::remove(target);
            QFile::copy(p, target);
        }
    }
    return pages;
}

class ChartDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The locale and the clock are set before a test body creates its document, so neither the
        // machine's number format nor the time of day can alter the bytes.
        QLocale::setDefault(QLocale::c());
        TClock::setFixed(QDateTime(QDate(2006, 9, 14), QTime(16, 45, 30)));
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(ChartDocument, APieAndABarChartAreWrittenExactlyAndRenderAsBefore)
{
    TPdfDoc doc;
    doc.landscape = true;
    doc.StartDocument();
    doc.GetInfo()->SetAuthor("Alex Sample");
    doc.GetInfo()->SetCreator("Quillory");
    doc.GetInfo()->SetTitle("Benefits Disposition");
    QStringList labels;
    for (const char* k : kKinds)
        labels << k;
    drawPie(doc, "Benefits Disposition", {"Healthcare Provider Dr. Grey ", "based on services rendered in 2006"},
            labels);
    drawBars(doc, "Benefits History",
             {"Insurance Paid", "Insurance Discounted", "Patient Encounter Fees", "Patient Deductible",
              "Patient Copayment", "Patient Otherwise Responsible"});
    const QByteArray bytes = documentBytes(doc);

    const QString pdf = dir.filePath("charts.pdf");
    doc.SaveToFile(pdf);
    // qpdf exits with 0 only when it has neither errors nor warnings to report.
    const ToolRun check = runTool("qpdf", {"--check", pdf});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();

    const QStringList pages = render(pdf, dir.filePath("charts"));
    // Stops here on a wrong page count, before an update run could replace the golden files.
    ASSERT_EQ(pages.size(), 2);

    if (updatingGolden()) {
        QFile golden(kGolden + "charts.pdf");
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(bytes);
        for (int p = 0; p < pages.size(); ++p) {
            QFile::remove(kGolden + QString("charts-%1.png").arg(p + 1));
            QFile::copy(pages[p], kGolden + QString("charts-%1.png").arg(p + 1));
        }
        // Ends the test as skipped, so an update run does not count as a passed comparison.
        GTEST_SKIP() << "golden files written";
    }
    QFile golden(kGolden + "charts.pdf");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "no golden file: run with QUILLORY_UPDATE_GOLDEN=1";
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole documents.
    EXPECT_TRUE(golden.readAll() == bytes) << "the document's bytes changed";
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(matchesGoldenFile(QImage(pages[p]), kGolden + QString("charts-%1.png").arg(p + 1), 0.005));
}

TEST_F(ChartDocument, HostileTitlesAndLabelsStillMakeAValidDocument)
{
    // Brackets and the backslash have a meaning in PDF strings, a line break would end a % comment
    // in the page content, and ") Tj ET" would close the text if it were written unescaped.
    const QString hostile = QString::fromUtf8("a(b)c\\d\re\nf) Tj ET %g Ωμέγα Москва 日本");
    TPdfDoc doc;
    doc.landscape = true;
    doc.StartDocument();
    doc.GetInfo()->SetAuthor(hostile);
    doc.GetInfo()->SetTitle(hostile);
    QStringList labels;
    for (const char* k : kKinds)
        labels << hostile + QString::fromLatin1(k);
    drawPie(doc, hostile, {hostile, QStringLiteral("\r\n")}, labels);
    drawBars(doc, hostile, labels);

    const QString pdf = dir.filePath("hostile.pdf");
    doc.SaveToFile(pdf);
    const ToolRun check = runTool("qpdf", {"--check", pdf});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    EXPECT_FALSE(check.output.contains("WARNING")) << check.output.toStdString();
    const QStringList pages = render(pdf, dir.filePath("hostile"));
    EXPECT_EQ(pages.size(), 2);

    // The texts come back out of the pages as they went in, but for the letters that
    // Windows-1252 lacks.
    const ToolRun text = runTool("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    EXPECT_EQ(text.exitCode, 0);
    // Only the part before the carriage return is looked for, since the line breaks need not
    // survive in the extracted text.
    EXPECT_TRUE(text.output.contains(QString::fromUtf8("a(b)c\\d"))) << text.output.toStdString();
    const ToolRun info = runTool("pdfinfo", {"-enc", "UTF-8", pdf});
    // The title and author in the document information keep the letters that the page text cannot
    // show.
    EXPECT_TRUE(info.output.contains(QString::fromUtf8("Ωμέγα Москва 日本"))) << info.output.toStdString();
}
