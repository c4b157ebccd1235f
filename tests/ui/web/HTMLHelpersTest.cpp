// The small builders of hand-built pages: style sheet, table and titles.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/TestHelpers.h"
#include "ui/web/Css.h"
#include "ui/web/HTMLStyleSheet.h"
#include "ui/web/HTMLTable.h"
#include "ui/web/HTMLTitles.h"
#include "ui/web/HTTP.h"

namespace {

// Pins the exact text that the page builders produce, so a change to spacing, declaration order or
// line ends fails here even if a browser would show the same page. Each builder is filled through
// its add and set calls and then asked for its markup or style sheet, which is compared with a
// literal. Colours go in as numbers with red in the lowest byte and come out as rgb() or #RRGGBB.
// The long-table test goes one step further: it writes through a THTTP page and compares the bytes
// of the resulting files.
TEST(Css, FamilyListsEndWithAGenericFamily)
{
    // A page whose named faces are all missing keeps its look through the generic one.
    const struct {
        const char* list;
        const char* css;
    } cases[] = {
        {"Arial", "\"Arial\", sans-serif"},
        {"MS Sans Serif", "\"MS Sans Serif\", sans-serif"},
        {"Times New Roman", "\"Times New Roman\", serif"},
        {"Garamond, Bodoni", "\"Garamond\", \"Bodoni\", serif"},
        {"Courier New, Courier", "\"Courier New\", \"Courier\", monospace"},
        {"OCR-A Extended, OCR-A BT", "\"OCR-A Extended\", \"OCR-A BT\", monospace"},
        {"Tahoma, Trebuchet, sans-serif", "\"Tahoma\", \"Trebuchet\", sans-serif"},
        {"Courier New, SERIF", "\"Courier New\", serif"},  // a generic family given stays the only one
        {" , ", ""},
    };
    // The list " , " holds only blank names. They are dropped, and no generic family is added to a
    // list left empty, so the result is empty rather than a lone "sans-serif".
    for (const auto& c : cases)
        EXPECT_EQ(css::fontFamily(QString::fromUtf8(c.list)), QString::fromUtf8(c.css)) << c.list;
    // With no family there is no declaration at all, which lets a rule leave the face to whatever
    // it inherits.
    EXPECT_EQ(css::fontFamilyDeclaration(QString()), QString());
}

TEST(HTMLStyleSheet, RulesInTheOrderAdded)
{
    THTMLStyleSheet sheet;
    // The add calls return the index of the new rule, counted from 0; the later colour calls use
    // that index to find their rule.
    EXPECT_EQ(sheet.addStyle(QStringLiteral("p.ffTitle"), QStringLiteral("Arial"), 2, 1, 16), 0);
    const int plain =
        sheet.addLeftStyle(QStringLiteral("p.ffBody"), QStringLiteral("Tahoma, Trebuchet, sans-serif"), 2, 9);
    // A white background adds no background-color to this sheet: the expected p.ffBody rule has
    // none. THTMLTitles does write its white background out.
    sheet.setBackground(plain, clWhite);
    // The empty family leaves font-family out of the rule, and a left style writes no text-align.
    const int shaded = sheet.addLeftStyle(QStringLiteral("td.ffShade"), QString(), 0, 8);
    // The lowest byte is red: 0xF0E0D0 gives D0, E0, F0, that is rgb( 208, 224, 240 ). Reading it
    // as RRGGBB would swap red and blue.
    sheet.setColors(shaded, clRed, 0xF0E0D0);
    EXPECT_EQ(
        sheet.asString(),
        QStringLiteral(
            "  p.ffTitle { font-family: \"Arial\", sans-serif; line-height: 120%; font-size: 16pt; color: rgb( 0, 0, "
            "0 ); font-weight: bold; text-align: center; }\r\n"
            "  p.ffBody { font-family: \"Tahoma\", \"Trebuchet\", sans-serif; line-height: 120%; "
            "font-size: 9pt; color: rgb( 0, 0, 0 ); font-style: italic; }\r\n"
            "  td.ffShade { line-height: 120%; font-size: 8pt; color: rgb( 255, 0, 0 ); "
            "background-color: rgb( 208, 224, 240 ); }\r\n"));
}

TEST(HTMLTable, RowsOfEncodedCells)
{
    THTMLTable table;
    THTMLFontFace bold;
    bold.bold = true;
    bold.name = QStringLiteral("Verdana");
    table.addColumn(QStringLiteral("Name & Co"), bold, THTMLFontFace(), 0xC0C0C0, clWhite);
    // The two colours are for the heading and the body cells. 0xD0FFFF comes out as #FFFFD0, its
    // bytes reversed.
    table.addColumn(QStringLiteral("Paid"), bold, THTMLFontFace(), 0xC0C0C0, 0xD0FFFF);
    // Rows are not started explicitly: with two columns, every second cell completes a row, so
    // these four cells make two rows. The empty last one becomes a bare &nbsp; cell without colour
    // or class.
    for (const char* cell : {"<script>x</script>", "12.50", "Zoë", ""})
        table.addCell(QString::fromUtf8(cell));
    EXPECT_EQ(
        table.asHTML(),
        QStringLiteral("<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\">\r\n"
                       "<tr><th align=\"center\" bgcolor=\"#C0C0C0\"><p class=\"H0\">&nbsp;Name&#x20;&amp;&#x20;"
                       "Co&nbsp;</p></th><th align=\"center\" bgcolor=\"#C0C0C0\"><p class=\"H1\">&nbsp;Paid&nbsp;"
                       "</p></th></tr>\r\n"
                       "<tr><td bgcolor=\"#FFFFFF\"><p class=\"B0\">&lt;script&gt;x&lt;/script&gt;&nbsp;</p></td>"
                       "<td bgcolor=\"#FFFFD0\"><p class=\"B1\">12.50&nbsp;</p></td></tr>\r\n"
                       "<tr><td bgcolor=\"#FFFFFF\"><p class=\"B0\">Zoë&nbsp;</p></td><td>&nbsp;</td></tr>\r\n"
                       "</table>\r\n"));
    const QString css = table.getStyleSheet();
    EXPECT_TRUE(css.startsWith(
        QStringLiteral("<style type=\"text/css\">\r\n  p.H{ font-family: \"MS Sans Serif\", sans-serif; ")));
    // The heading face set for column 0 shows up in its own p.H0 rule, after the general p.H rule;
    // 0xC0C0C0 is 192 for each colour.
    EXPECT_TRUE(css.contains(
        QStringLiteral("  p.H0{ font-family: \"Verdana\", sans-serif; line-height: 120%; font-weight: bold; "
                       "font-size: 8pt; background-color: rgb( 192, 192, 192 ); color: rgb( 0, 0, "
                       "0 ); vertical-align: middle; }\r\n")));
    EXPECT_TRUE(css.endsWith(QStringLiteral("</style>\r\n")));
}

// A long table handed to the page in pieces gives the bytes of the whole table emitted
// as one line, four-byte characters and encoded texts included.
TEST(HTMLTable, PageWrittenInPiecesIsTheWholeTableWrittenAtOnce)
{
    THTMLTable table;
    for (const char* caption : {"Date", "Visit", "Bill"})
        table.addColumn(QString::fromLatin1(caption), THTMLFontFace(), THTMLFontFace(), clWhite, 0xC0FFC0);
    for (int row = 0; row < 4000; ++row) {
        table.addCell(QStringLiteral("03 Jan 24"));
        // The emoji is two UTF-16 units and four UTF-8 bytes, so a piece cut in the middle of it
        // would change the output. Rows 0, 7, 14 and so on get an empty cell, which takes the
        // other cell form.
        table.addCell(row % 7 ? QStringLiteral("Dr \U0001F600 Zoë <%1> & co").arg(row) : QString());
        table.addCell(QStringLiteral("INV-%1  (12.50)").arg(row));
    }
    QTemporaryDir dir;
    // Both runs use the same title and differ only in the output name and in how the table is
    // written, so a difference in the bytes comes from the writing.
    const auto pageBytes = [&](bool inPieces) {
        THTTP page;
        EXPECT_TRUE(page.init(QStringLiteral("Matchup"), QString(),
                              dir.filePath(inPieces ? QStringLiteral("pieces") : QStringLiteral("whole"))));
        if (inPieces)
            table.writeHTML(page);
        else
            page.emitLine(table.asHTML());
        // The page is finished before its file is read back.
        page.done(THTTP::smNone);
        QFile file(page.getOutputFileName());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray whole = pageBytes(false);
    // Guards the comparison below: a table that fitted into one piece would prove nothing about
    // the joins. 196608 bytes over 4000 rows needs only about 50 bytes a row.
    EXPECT_GT(whole.size(), 3 * 65536);  // several pieces
    EXPECT_EQ(pageBytes(true), whole);
}

TEST(HTMLTitles, TitleBlockAndRules)
{
    THTMLTitles titles;
    titles.setTitle(QStringLiteral("Matchup \"2024\""));
    titles.addSubtitle(QStringLiteral("Smith & Jones"));
    titles.setTypefaceCodes(9, 0);
    EXPECT_EQ(
        titles.getStyleSheet(),
        QStringLiteral("<style type=\"text/css\">\r\n"
                       "  p.Title{ font-family: \"Tahoma\", \"Trebuchet\", \"Arial\", sans-serif; line-height: 120%; "
                       "font-weight: bold; font-size: 18pt; background-color: rgb( 255, 255, 255 ); color: rgb( "
                       "0, 0, 0 ); vertical-align: middle; }\r\n"
                       "  p.Subtitle{ line-height: 120%; font-style: italic; font-size: 14pt; background-color: "
                       "rgb( 255, 255, 255 ); color: rgb( 0, 0, 0 ); vertical-align: middle; }\r\n"
                       "</style>\r\n"));
    // Quotes and spaces are encoded too, and unlike THTMLTable's markup this block ends without a
    // line break.
    EXPECT_EQ(
        titles.asHTML(),
        QStringLiteral("<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\">\r\n"
                       "<tr><td align=\"center\"><p class=\"Title\">Matchup&#x20;&quot;2024&quot;</p></td></tr>\r\n"
                       "<tr><td align=\"center\"><p class=\"Subtitle\">Smith&#x20;&amp;&#x20;Jones</p></td></tr>\r\n"
                       "</table>"));
    // Ten more after "Smith & Jones" make eleven subtitles, all accepted; the twelfth raises the
    // error.
    for (int i = 1; i < 11; ++i)
        titles.addSubtitle(QString::number(i));
    const auto error = quillory::test::raised<EHTMLTitlesError>([&] { titles.addSubtitle(QStringLiteral("x")); });
    EXPECT_EQ(error.code(), 4300);
    EXPECT_EQ(error.message(), QStringLiteral("THTMLTitles::addSubtitle -- too many subtitles defined!"));
}

}  // namespace
