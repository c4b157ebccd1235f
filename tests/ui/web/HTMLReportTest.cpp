// The report writer: its style rules, the hand-filled table, and a report over a small
// table on every engine with links, bands, display texts and a total row.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>

#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/Toolbox.h"
#include "platform/SystemLocale.h"
#include "support/DatabaseFixture.h"
#include "support/TestHelpers.h"
#include "ui/web/HTMLReport.h"
#include "ui/web/HTTP.h"

namespace {

// Splits the sheet at CR LF and drops empty lines, so a rule's index is its place in the sheet: 0
// is the P.T rule, 1 the P.S rule. The tests that address rules by index rest on this order and on
// each rule taking exactly one line.
QStringList ruleLines(const QString& css)
{
    return css.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

TEST(HTMLReportStyles, DefaultRulesAreValidCss)
{
    THTMLReport report;
    // The size is asserted rather than expected because the at() calls below need those rules to
    // be there.
    const QStringList rules = ruleLines(report.getStyleSheet());
    ASSERT_EQ(rules.size(), 8);
    EXPECT_EQ(rules.at(0),
              QStringLiteral("  P.T { font-family: \"Times\", \"Times New Roman\", \"Dutch\", serif; "
                             "line-height: 120%; font-size: 18pt; font-weight: bold; background-color: "
                             "rgb( 255, 255, 255 ); color: rgb( 0, 0, 0 ); text-align: center; "
                             "vertical-align: middle; }"));
    EXPECT_EQ(rules.at(1),
              QStringLiteral("  P.S { font-family: \"Times\", \"Times New Roman\", \"Dutch\", serif; "
                             "line-height: 120%; font-size: 15pt; font-style: italic; background-color: "
                             "rgb( 255, 255, 255 ); color: rgb( 0, 0, 0 ); text-align: center; "
                             "vertical-align: middle; }"));
    // An alternate row nobody styled looks like a body row.
    EXPECT_EQ(rules.at(3).mid(6), rules.at(4).mid(6));
    for (const QString& rule : rules)
        EXPECT_FALSE(rule.contains(QStringLiteral("pt\"")) || rule.contains(QStringLiteral("\"bold\"")) ||
                     rule.contains(QStringLiteral("\"italic\"")))
            << rule.toStdString();  // no quoted values

    report.setTypefaceCodes(0, 0);  // no family: the declaration is left out
    // Column -1 stands for no single column: the check below finds text-align gone from the
    // general rule at index 4, so alignment 0 means no declaration rather than a default one.
    report.setColumnTextAlignment(-1, 0);
    const QStringList bare = ruleLines(report.getStyleSheet());
    EXPECT_TRUE(bare.at(0).startsWith(QStringLiteral("  P.T { line-height: 120%; font-size: 18pt;")));
    EXPECT_FALSE(bare.at(4).contains(QStringLiteral("text-align")));

    // The first family has quotes inside it and a generic family after the comma. The name must
    // come out quoted with its inner quotes escaped by backslashes, while cursive stays bare;
    // DejaVu Sans brings no generic family and gets sans-serif added.
    report.setTypefaces(QStringLiteral("Zapf \"Chancery\", cursive"), QStringLiteral("DejaVu Sans"));
    const QStringList families = ruleLines(report.getStyleSheet());
    EXPECT_TRUE(families.at(0).contains(QStringLiteral("font-family: \"Zapf \\\"Chancery\\\"\", cursive; ")));
    EXPECT_TRUE(families.at(4).contains(QStringLiteral("font-family: \"DejaVu Sans\", sans-serif; ")));
}

TEST(HTMLReportStyles, RelativeSizesAndColumnShades)
{
    struct Case {
        int step, title, subtitle, body;
    };
    // Step 0 is a setting of its own and not the untouched state: it puts the subtitle at 14
    // points, where the default sheet in the test above has 15.
    for (const Case& c : {Case{0, 18, 14, 10}, Case{-6, 8, 6, 4}, Case{3, 28, 20, 16}, Case{5, 10, 28, 20}}) {
        // A new report for each case, so that no step starts from the sizes another step has left.
        THTMLReport report;
        report.setRelativeTextSize(c.step);
        EXPECT_EQ(report.style('T').points, c.title) << c.step;
        EXPECT_EQ(report.style('S').points, c.subtitle) << c.step;
        EXPECT_EQ(report.style('B').points, c.body) << c.step;
        // Column headings have no size of their own in the table: they must follow the body size
        // at each step.
        EXPECT_EQ(report.style('H').points, c.body) << c.step;
    }

    THTMLReport report;
    // The color value holds red in its lowest byte: 0xFFFFD0 has D0, or 208, there and 255 in the
    // other two, which gives the rgb( 208, 255, 255 ) expected for column 1 below.
    report.setAlternateColumnColor(0xFFFFD0);
    for (int i = 0; i < 3; ++i)
        report.setColumnStyle(report.addColumn(QStringLiteral("c")), 0, 0, -1, 1, clDefault, clDefault, 2, 3);
    // A hidden column gets no body rule, but the columns before it keep their numbers, so B0 and
    // A1 are still looked for.
    report.hideColumn(2);
    const QString css = report.getStyleSheet();
    EXPECT_TRUE(css.contains(QStringLiteral("  P.B0 { ")));
    EXPECT_TRUE(css.contains(QStringLiteral("  P.A1 { ")));
    EXPECT_FALSE(css.contains(QStringLiteral("P.B2")));
    // The space after B1 keeps a longer number such as B10 from matching. value(0) gives an empty
    // string when no rule matches, so a missing rule fails the checks below instead of reading
    // past the list.
    const QString b1 = ruleLines(css).filter(QStringLiteral("P.B1 ")).value(0);
    EXPECT_TRUE(b1.contains(QStringLiteral("background-color: rgb( 208, 255, 255 );"))) << b1.toStdString();
    EXPECT_TRUE(b1.contains(QStringLiteral("text-align: right;")));
}

// The style sheet made last is given again only to a report whose styles are the same:
// each change below gives its own sheet right after the unchanged report's.
TEST(HTMLReportStyles, EveryStyleChangeGivesItsOwnSheet)
{
    // Gives a report four columns styled alike. The plain and the changed report both go through
    // it, so they have equal styles until one change is applied.
    const auto columns = [](THTMLReport& report) {
        for (int i = 0; i < 4; ++i)
            report.setColumnStyle(report.addColumn(QStringLiteral("c")), -1, 0, -1, 1, clDefault, clDefault, 2, 3);
    };
    // Each entry makes one change to a report that already has the four columns, so a style value
    // left out when sheets are compared shows up as a failure of its own. The index printed with a
    // failure is the position in this array.
    const std::function<void(THTMLReport&)> changes[] = {
        [](THTMLReport& r) { r.setExcelCompatible(true); },
        [](THTMLReport& r) { r.setAlternateColumnColor(0xFFFFD0); },
        [](THTMLReport& r) { r.setTitleStyle(0, 20, 0, clDefault, clDefault, 0, 0); },
        [](THTMLReport& r) { r.setSubtitleStyle(0, -1, 2, clDefault, clDefault, 0, 0); },
        [](THTMLReport& r) { r.setHeaderStyle(0, -1, 0, 0x00FF00, clDefault, 0, 0); },
        [](THTMLReport& r) { r.setAlternateRowStyle(0, -1, 0, 0xF0F0F0, clDefault, 0, 0); },
        [](THTMLReport& r) { r.setBodyStyle(0, 0, -1, 0, clDefault, 0x0000FF, 0, 0); },
        [](THTMLReport& r) { r.setBodyStyle(1, 0, -1, 4, clDefault, clDefault, 0, 0); },
        [](THTMLReport& r) { r.setBodyStyle(2, 0, -1, 0, clDefault, clDefault, 3, 0); },
        [](THTMLReport& r) { r.setBodyStyle(3, 0, -1, 0, clDefault, clDefault, 0, 3); },
        [](THTMLReport& r) { r.setTypefaces(QStringLiteral("Arial"), QStringLiteral("Verdana")); },
        [](THTMLReport& r) { r.setTypefaceCodes(3, 0); },
        [](THTMLReport& r) { r.setRelativeTextSize(2); },
        [](THTMLReport& r) { r.hideColumn(1); },
        [](THTMLReport& r) { r.setColumnStyle(2, 0, 0, 14, 0, clDefault, clDefault, 0, 0); },
        [](THTMLReport& r) { r.setColumnStyle(2, 1, 0, 14, 0, clDefault, clDefault, 0, 0); },
        [](THTMLReport& r) { r.setColumnStyle(2, 2, 0, 14, 0, clDefault, clDefault, 0, 0); },
        [](THTMLReport& r) { r.setColumnStyle(2, 3, 0, 14, 0, clDefault, clDefault, 0, 0); },
        [](THTMLReport& r) {
            // Adds a fifth column, so here the number of column rules changes and not only a value
            // in one of them.
            r.setColumnStyle(r.addColumn(QStringLiteral("more")), 0, 0, -1, 1, clDefault, clDefault, 2, 1);
        },
    };
    THTMLReport plain;
    columns(plain);
    for (size_t i = 0; i < std::size(changes); ++i) {
        THTMLReport changed;
        columns(changed);
        // Taken before the change: the two reports are equal at this point, and the sheet must be
        // equal too although it comes from another object.
        const QString before = changed.getStyleSheet();
        changes[i](changed);
        // The plain report is asked after the change and before the changed report's sheet, so the
        // sheet made last is the plain one when the changed report asks. Without this step a sheet
        // wrongly given again would not be noticed.
        const QString plainSheet = plain.getStyleSheet();
        EXPECT_EQ(before, plainSheet) << i;
        EXPECT_NE(changed.getStyleSheet(), plainSheet) << i;
        // Asks the plain report once more, now that the changed report's sheet is the last one
        // made: it must not be handed that sheet.
        EXPECT_EQ(plain.getStyleSheet(), plainSheet) << i;
    }
}

TEST(HTMLReportText, HandFilledTableIsEncodedExactlyOnce)
{
    THTMLReport report;
    report.setTitle(QStringLiteral("Smith & Jones <script>"));
    report.addSubtitle(QStringLiteral("\"Zoë\" Ωμέγα"));
    report.addColumn(QStringLiteral("A<B"));
    report.addColumn(QStringLiteral("It's"));
    // With a count of 1 the row class alternates on every row: the first row has class B, the
    // second class A.
    report.setAlternateRowCount(1);
    // Five cells for two columns: four of them fill two rows, and the fifth opens a row that is
    // never completed. The expected table has no trace of it, so only full rows are written.
    for (const char* text : {"1 & 2", "<b>", "x", "y", "unfinished"})
        report.addCell(QString::fromUtf8(text));
    // Spaces become &#x20; and apostrophes &apos;, while letters outside ASCII stay as they are.
    // Captions have a filler on both sides, body cells only in front. A spacer row follows the
    // title and another the last subtitle.
    const QString expected = QStringLiteral(
        "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">\r\n"
        "<thead>\r\n"
        "<tr>\r\n"
        "  <th colspan=\"2\"><p class=\"T\">Smith&#x20;&amp;&#x20;Jones&#x20;&lt;script&gt;</p></th>\r\n"
        "</tr>\r\n"
        "<tr>\r\n"
        "<td>&nbsp;</td>\r\n"
        "</tr>\r\n"
        "<tr>\r\n"
        "  <th colspan=\"2\"><p class=\"S\">&quot;Zoë&quot;&#x20;Ωμέγα</p></th>\r\n"
        "</tr>\r\n"
        "<tr>\r\n"
        "<td>&nbsp;</td>\r\n"
        "</tr>\r\n"
        "<tr>\r\n"
        "  <th><p class=\"H\">&nbsp;A&lt;B&nbsp;</p></th>\r\n"
        "  <th><p class=\"H\">&nbsp;It&apos;s&nbsp;</p></th>\r\n"
        "</tr>\r\n"
        "</thead>\r\n"
        "<tbody>\r\n"
        "<tr>\r\n"
        "  <td><p class=\"B\">&nbsp;1&#x20;&amp;&#x20;2</p></td>\r\n"
        "  <td><p class=\"B\">&nbsp;&lt;b&gt;</p></td>\r\n"
        "</tr>\r\n"
        "<tr>\r\n"
        "  <td><p class=\"A\">&nbsp;x</p></td>\r\n"
        "  <td><p class=\"A\">&nbsp;y</p></td>\r\n"
        "</tr>\r\n"
        "</tbody>\r\n"
        "</table>\r\n");
    EXPECT_EQ(report.asHTMLString(0), expected);
}

// The table of a hand-filled report as it was built before the writer put its pieces
// straight into the table's text: each cell a text of its own, each row a line.
QString tableBuiltCellByCell(const THTMLReport& report, const QList<QStringList>& rows)
{
    const QString crLf = QStringLiteral("\r\n");
    // The spreadsheet form puts nothing where the page puts a space.
    const QString filler = report.isExcelCompatible() ? QString() : QStringLiteral("&nbsp;");
    // Builds one cell with its line end. The kind letter picks the element, th for T, S and H and
    // td otherwise, and starts the class name. Titles and subtitles pass column -1, as they belong
    // to no column.
    const auto cell = [&](char kind, int column, int span, const QString& content, const QString& numberText) {
        // Takes plain decimal numbers with an optional sign, and a point that may lead or trail:
        // 12, -3.5, .5, +7. and 0042 match, while 1e3, "4 2" and an empty text do not and stay
        // plain cells. Static, so the pattern is built once for all cells.
        static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
        const bool heading = kind == 'T' || kind == 'S' || kind == 'H';
        QString text = heading ? QStringLiteral("  <th") : QStringLiteral("  <td");
        // A span of 0 or 1 writes no attribute, which the cases with one column and with no
        // columns depend on.
        if (span > 1)
            text += QStringLiteral(" colspan=\"%1\"").arg(span);
        if (!heading && report.isExcelCompatible() && number.match(numberText).hasMatch())
            text += QStringLiteral(" class=xl24 x:num=\"") + numberText + QLatin1Char('"');
        QString className = QString(QLatin1Char(kind));
        // The column number joins the class only for a body cell whose column has a style of its
        // own at level 0: a styled column 1 gives B1 or A1, an unstyled one plain B or A. Headings
        // keep the bare letter.
        if (!heading && column >= 0 && column < report.getColumnCount() && report.column(column).levels[0].defined)
            className += QString::number(column);
        text += QStringLiteral("><p class=\"") + className + QStringLiteral("\">") + content + QStringLiteral("</p>");
        return text + (heading ? QStringLiteral("</th>") : QStringLiteral("</td>")) + crLf;
    };
    QStringList lines;
    // Hidden columns count too, so titles and subtitles span the full number of columns, not just
    // the visible headings.
    const int span = report.getColumnCount();
    lines << QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">") << QStringLiteral("<thead>");
    const QString spacer = QStringLiteral("<tr>\r\n<td>") + filler + QStringLiteral("</td>\r\n</tr>");
    // An empty title leaves out its row and its spacer together.
    if (!report.getTitle().isEmpty())
        lines << QStringLiteral("<tr>") + crLf + cell('T', -1, span, TToolbox::HTMLEncode(report.getTitle()), {}) +
                QStringLiteral("</tr>") + crLf + spacer;
    for (const QString& subtitle : report.subtitles())
        lines << QStringLiteral("<tr>") + crLf + cell('S', -1, span, TToolbox::HTMLEncode(subtitle), {}) +
                QStringLiteral("</tr>");
    // One spacer for all the subtitles, after the last of them; a report without subtitles gets
    // none.
    if (!report.subtitles().isEmpty())
        lines << spacer;
    QString header = QStringLiteral("<tr>") + crLf;
    // Only the heading of a hidden column is left out. The body loop below writes a cell for every
    // column, because cells filled by hand are laid out by the full column count.
    for (int n = 0; n < span; ++n)
        if (!report.column(n).hidden)
            header += cell('H', n, 1, filler + TToolbox::HTMLEncode(report.column(n).caption) + filler, {});
    lines << header + QStringLiteral("</tr>") << QStringLiteral("</thead>\r\n<tbody>");
    for (int r = 0; r < rows.size(); ++r) {
        const int count = report.getAlternateRowCount();
        // The test for a count above 0 comes first and guards the division. With a count of 2,
        // rows 0 and 1 are B, rows 2 and 3 are A, and row 4 is B again.
        const char kind = count > 0 && (r / count) % 2 == 1 ? 'A' : 'B';
        QString line = QStringLiteral("<tr>") + crLf;
        for (int n = 0; n < span; ++n)
            line += cell(kind, n, 1, filler + TToolbox::HTMLEncode(rows.at(r).value(n)), rows.at(r).value(n));
        lines << line + QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</tbody>\r\n</table>");
    // join() puts line ends only between the entries, so the last one has to be added here.
    return lines.join(crLf) + crLf;
}

// Titles, captions and cells that need encoding, hidden and styled columns, one column
// or none, no title, no or many subtitles, and the spreadsheet form's number cells.
TEST(HTMLReportText, TableIsTheOneBuiltCellByCell)
{
    // One text with what the encoder has to deal with: angle brackets, both kinds of quotes, an
    // ampersand, spaces, letters outside ASCII and a character that takes two UTF-16 units.
    const QString awkward = QStringLiteral("<a href='x'>\"Zoë\" & 東京 😀</a>");
    struct Case {
        const char* name;
        QString title;
        QStringList subtitles;
        QStringList captions;
        QList<int> hidden;
        QList<int> styled;
        bool excel;
        int alternate;
        QList<QStringList> rows;
    };
    QStringList many;
    // Goes right up to the limit, so the longest block of subtitles the writer accepts is compared
    // as well.
    for (int i = 0; i < THTMLReport::MaxSubtitles; ++i)
        many << QStringLiteral("Subtitle %1 <%2>").arg(i).arg(awkward);
    // Field order is name, title, subtitles, captions, hidden, styled, excel, alternate, rows. The
    // spreadsheet case mixes texts the number pattern takes with texts it refuses, in styled and
    // unstyled columns.
    const QList<Case> cases = {
        {"encoded texts", awkward, {awkward, QStringLiteral("plain")}, {awkward, QStringLiteral("B"), QStringLiteral("C")},
         {1}, {}, false, 1, {{awkward, QStringLiteral("x"), QStringLiteral("1")}, {QString(), awkward, QStringLiteral("&")}}},
        {"no title, no subtitles, one column", QString(), {}, {QStringLiteral("Only")}, {}, {}, false, 0,
         {{QStringLiteral("a")}, {QStringLiteral("b")}}},
        {"no columns", QStringLiteral("Empty"), {QStringLiteral("none")}, {}, {}, {}, false, 0, {}},
        {"many subtitles", QString(), many, {QStringLiteral("A"), QStringLiteral("B")}, {0}, {1}, false, 2,
         {{QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("3"), QStringLiteral("4")},
          {QStringLiteral("5"), QStringLiteral("6")}}},
        {"spreadsheet form", QStringLiteral("Sheet"), {QStringLiteral("Numbers")},
         {QStringLiteral("N"), QStringLiteral("Text"), QStringLiteral("More")}, {2}, {0, 2}, true, 1,
         {{QStringLiteral("12"), QStringLiteral("-3.5"), QStringLiteral(".5")},
          {QStringLiteral("1e3"), QStringLiteral("+7."), awkward},
          {QString(), QStringLiteral("0042"), QStringLiteral("4 2")}}},
    };
    for (const Case& c : cases) {
        THTMLReport report;
        report.setTitle(c.title);
        for (const QString& subtitle : c.subtitles)
            report.addSubtitle(subtitle);
        for (const QString& caption : c.captions)
            report.addColumn(caption);
        // Hiding and styling address columns by index, so both loops have to come after the
        // columns are added.
        for (const int column : c.hidden)
            report.hideColumn(column);
        // A style at level 0 marks the column as defined, which is what puts its number into the
        // class of its cells.
        for (const int column : c.styled)
            report.setColumnStyle(column, 0, 0, -1, 2, clDefault, -1, 0, 0);
        report.setExcelCompatible(c.excel);
        report.setAlternateRowCount(c.alternate);
        // Cells go in one at a time, row by row; the report itself starts a new row after as many
        // cells as it has columns.
        for (const QStringList& row : c.rows)
            for (const QString& text : row)
                report.addCell(text);
        const QList<QStringList> rows = c.captions.isEmpty() ? QList<QStringList>() : c.rows;
        const QString table = report.asHTMLString(0);
        EXPECT_EQ(table, tableBuiltCellByCell(report, rows)) << c.name;
        // Makes sure the number attribute really appears, since the comparison alone would also
        // pass if both builders left it out. The -3.5 stands in column 1, which has no style, so
        // its class is plain B.
        if (c.excel) {
            EXPECT_TRUE(table.contains(QStringLiteral("  <td class=xl24 x:num=\"-3.5\"><p class=\"B\">")));
        }
        // The same kind of guard for the numbered class: the last styled column must show up as B1
        // or B2 in its case.
        if (!c.styled.isEmpty()) {
            EXPECT_TRUE(table.contains(QStringLiteral("<p class=\"B%1\">").arg(c.styled.last())));
        }
    }
}

TEST(HTMLReportText, SubtitlesStopAtEleven)
{
    THTMLReport report;
    for (int i = 0; i < 11; ++i)
        report.addSubtitle(QString::number(i));
    // The eleven subtitles above are accepted and the twelfth raises. The checks after it pin the
    // error's code and text, and that the refused subtitle was not added.
    const auto error = quillory::test::raised<EHTMLReportError>([&] { report.addSubtitle(QStringLiteral("12")); });
    EXPECT_EQ(error.code(), 4200);
    EXPECT_EQ(error.message(), QStringLiteral("THTMLReport::addSubtitle -- too many subtitles defined!"));
    EXPECT_EQ(report.subtitles().size(), 11);
    report.addDateRangeSubtitle(QStringLiteral("Paid "), TDate::nullDate(), TDate::nullDate());
    EXPECT_EQ(report.subtitles().size(), 11);  // nothing to add, nothing raised
}

// A report as the payments report writes it: a link from the provider's name, a display
// text of its own markup, a total row after the last row.
class PaymentsReport : public THTMLReport {
public:
    using THTMLReport::THTMLReport;
    // The provider names in the order the group changes came, read by the test after the report is
    // built.
    QStringList hooks;

protected:
    void prepareRow(TLiteQuery& query) override
    {
        // The display text goes into the cell as markup, without encoding, so the italic tag
        // survives. For a note that is not NULL an empty text is passed, and the cell shows the
        // stored value, encoded.
        setDisplayText(4, query.getField(4).isNull() ? QStringLiteral("<i>none</i>") : QString());
    }
    void groupChanged(int column, TLiteQuery& query) override
    {
        // Hooks come for other columns as well, so column 1 is picked out. The eof test keeps the
        // read from happening when no row is left.
        if (column == 1 && !query.eof())
            hooks << query.asString(1);
    }
    void finishRow(TLiteQuery& query) override
    {
        // Only amounts above 0 are added: 12.5 + 100 + 1.25 gives the 113.75 of the total row, and
        // the -1 of row 18 is left out.
        if (query.asDouble(2) > 0)
            total += query.asDouble(2);
    }
    void endOfReport(TLiteQuery&) override
    {
        // Written after the last row and, as the expected table shows, before the hidden
        // CheckCount field and the end of the body.
        putLine(QStringLiteral("<tr><td colspan=\"4\"><p class=\"B\">Total %1</p></td></tr>").arg(total, 0, 'f', 2));
    }

private:
    double total = 0;
};

// The fixture brings the database of the engine under test, so each TEST_P below runs once for
// each engine named at the end.
class HTMLReportDatabaseTest : public quillory::test::DatabaseTest {};

TEST_P(HTMLReportDatabaseTest, ReportOverASmallTable)
{
    TSystemLocale locale;
    // Fixes the locale, so dates and decimal marks in the expected text do not depend on the
    // machine: 2024-03-01 has to read 03/01/2024.
    TSystemLocale::setOverride(locale);
    const bool pg = quillory::test::isPostgres(engine());
    ASSERT_TRUE(
        db->exec(QStringLiteral("CREATE TABLE ReportRows ( Identifier INTEGER, Provider %1, Amount %2, "
                                "DatePaid %3, Note %1 )")
                     .arg(db->textType(), pg ? QStringLiteral("NUMERIC(19,4)") : QStringLiteral("NUMERIC(19,4)"),
                          pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("TEXT"))));
    // Each row brings a case of its own: a name with markup and a NULL note, an amount of -1 that
    // must show as nothing, a note with both kinds of quotes, and a NULL date.
    ASSERT_TRUE(db->exec(
        QStringLiteral("INSERT INTO ReportRows VALUES ( 17, 'Smith & Jones <b>', 12.5, '2024-03-01 00:00:00', NULL ), "
                       "( 18, 'Zoë Ωμέγα', -1, '2024-03-02 00:00:00', 'paid' ), "
                       "( 19, 'Smith & Jones <b>', 100, '2024-03-05 00:00:00', 'O''Brien \"Doc\"' ), "
                       "( 20, 'Last', 1.25, NULL, 'x' )")));

    QTemporaryDir dir;
    THTTP page;
    PaymentsReport report(&page);
    TLiteQuery query(dc.get(),
                     QStringLiteral("SELECT Identifier, Provider, Amount, DatePaid, Note FROM ReportRows "
                                    "ORDER BY Identifier"));
    report.setTitle(QStringLiteral("Payments"));
    report.setQuery(&query);
    // Column 1 becomes a link whose target ends in the value of column 0, as in
    // data:HealthcareProvider/17. Column 0 itself then has no heading, no cell and no rule.
    report.setColumnLink(1, QStringLiteral("HealthcareProvider"), 0);
    // PostgreSQL folds the field names to lower case: reports name their columns.
    report.setColumnCaption(1, QStringLiteral("Provider"));
    report.setColumnCaption(2, QStringLiteral("Amount ($)"));
    report.setColumnCaption(3, QStringLiteral("DatePaid"));
    report.setColumnCaption(4, QStringLiteral("Note"));
    report.setAlternateRowStyle(0, 8, 0, 0xF0F0F0, clDefault, 0, 0);
    // Rows alternate in pairs: 17 and 18 get the B classes, 19 and 20 the A classes with the 8
    // point style set above.
    report.setAlternateRowCount(2);
    page.appendStyle(report.getStyleSheet());
    ASSERT_TRUE(page.init(QStringLiteral("Payments"), QString(), dir.filePath(QStringLiteral("Payments_0001"))));
    // The table comes back as a string only; it reaches the page through emitLine, and the file is
    // read back after done().
    const QString table = report.asHTMLString(0);
    page.emitLine(table);
    page.done(THTTP::smNone);

    // The title spans 5 although only four columns show. The -1 amount leaves just the two fillers
    // of its cell, the NULL date just one, and CheckCount holds the number of rows written.
    const QString expected = QStringLiteral(
        "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">\r\n"
        "<thead>\r\n"
        "<tr>\r\n"
        "  <th colspan=\"5\"><p class=\"T\">Payments</p></th>\r\n"
        "</tr>\r\n"
        "<tr>\r\n"
        "<td>&nbsp;</td>\r\n"
        "</tr>\r\n"
        "<tr>\r\n"
        "  <th><p class=\"H\">&nbsp;Provider&nbsp;</p></th>\r\n"
        "  <th><p class=\"H\">&nbsp;Amount&#x20;($)&nbsp;</p></th>\r\n"
        "  <th><p class=\"H\">&nbsp;DatePaid&nbsp;</p></th>\r\n"
        "  <th><p class=\"H\">&nbsp;Note&nbsp;</p></th>\r\n"
        "</tr>\r\n"
        "</thead>\r\n"
        "<tbody>\r\n"
        "<tr>\r\n"
        "  <td><p class=\"B1\"><a href=\"data:HealthcareProvider/17\">&nbsp;&nbsp;Smith&#x20;&amp;&#x20;Jones&#x20;"
        "&lt;b&gt;</a></p></td>\r\n"
        "  <td><p class=\"B2\">&nbsp;12.50&nbsp;</p></td>\r\n"
        "  <td><p class=\"B3\">&nbsp;&nbsp;03/01/2024</p></td>\r\n"
        "  <td><p class=\"B4\">&nbsp;&nbsp;<i>none</i></p></td>\r\n"
        "</tr>\r\n"
        "<tr>\r\n"
        "  <td><p class=\"B1\"><a href=\"data:HealthcareProvider/18\">&nbsp;&nbsp;Zoë&#x20;Ωμέγα</a></p></td>\r\n"
        "  <td><p class=\"B2\">&nbsp;&nbsp;</p></td>\r\n"
        "  <td><p class=\"B3\">&nbsp;&nbsp;03/02/2024</p></td>\r\n"
        "  <td><p class=\"B4\">&nbsp;&nbsp;paid</p></td>\r\n"
        "</tr>\r\n"
        "<tr>\r\n"
        "  <td><p class=\"A1\"><a href=\"data:HealthcareProvider/19\">&nbsp;&nbsp;Smith&#x20;&amp;&#x20;Jones&#x20;"
        "&lt;b&gt;</a></p></td>\r\n"
        "  <td><p class=\"A2\">&nbsp;100.00&nbsp;</p></td>\r\n"
        "  <td><p class=\"A3\">&nbsp;&nbsp;03/05/2024</p></td>\r\n"
        "  <td><p class=\"A4\">&nbsp;&nbsp;O&apos;Brien&#x20;&quot;Doc&quot;</p></td>\r\n"
        "</tr>\r\n"
        "<tr>\r\n"
        "  <td><p class=\"A1\"><a href=\"data:HealthcareProvider/20\">&nbsp;&nbsp;Last</a></p></td>\r\n"
        "  <td><p class=\"A2\">&nbsp;1.25&nbsp;</p></td>\r\n"
        "  <td><p class=\"A3\">&nbsp;</p></td>\r\n"
        "  <td><p class=\"A4\">&nbsp;&nbsp;x</p></td>\r\n"
        "</tr>\r\n"
        "<tr><td colspan=\"4\"><p class=\"B\">Total 113.75</p></td></tr>\r\n"
        "<input type=\"hidden\" name=\"CheckCount\" value=\"4\">\r\n"
        "</tbody>\r\n"
        "</table>\r\n");
    EXPECT_EQ(table, expected);
    // A change is measured against the row before and not against all earlier names, so "Smith &
    // Jones <b>" is reported again for row 19.
    EXPECT_EQ(report.hooks,
              (QStringList{QStringLiteral("Smith & Jones <b>"), QStringLiteral("Zoë Ωμέγα"),
                           QStringLiteral("Smith & Jones <b>"), QStringLiteral("Last")}));

    // The style block carries the query columns' rules: integer and money right, text left.
    const QString css = report.getStyleSheet();
    const QStringList rules = ruleLines(css);
    EXPECT_TRUE(rules.filter(QStringLiteral("P.B2 ")).value(0).contains(QStringLiteral("text-align: right;")));
    EXPECT_TRUE(rules.filter(QStringLiteral("P.B1 ")).value(0).contains(QStringLiteral("text-align: left;")));
    // The 8 points set for alternate rows carry over into the rules of the query's columns.
    EXPECT_TRUE(rules.filter(QStringLiteral("P.A2 ")).value(0).contains(QStringLiteral("font-size: 8pt;")));
    EXPECT_FALSE(css.contains(QStringLiteral("P.B0 ")));  // the hidden id column

    QFile file(page.getOutputFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The start of the sheet is enough to show that the style block reached the file.
    EXPECT_TRUE(html.contains(css.left(40)));
    // An ampersand encoded twice would give this text, and a provider name written without
    // encoding would give the tag looked for next.
    EXPECT_FALSE(html.contains(QStringLiteral("&amp;amp;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    // Drops the override, so the tests that run after this one do not inherit its locale.
    TSystemLocale::setOverride(std::nullopt);
}

TEST_P(HTMLReportDatabaseTest, UniqueColumnSkipsRepeatedRows)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE U ( Identifier INTEGER, Name %1 )").arg(db->textType())));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO U VALUES ( 1, 'a' ), ( 2, 'a' ), ( 3, 'b' )")));
    // Name is selected first, so the unique column 0 is the name and not the identifier.
    TLiteQuery query(dc.get(), QStringLiteral("SELECT Name, Identifier FROM U ORDER BY Identifier"));
    THTMLReport report;
    report.setTitle(QString());
    report.setQuery(&query);
    report.setUniqueColumn(0);
    const QString table = report.asHTMLString(0);
    // Of the rows a, a, b the second is skipped, which leaves two cells in column 0. The hidden
    // count checked next must also be 2, so it counts rows written and not rows read.
    EXPECT_EQ(table.count(QStringLiteral("<p class=\"B0\">")), 2);
    EXPECT_TRUE(table.contains(QStringLiteral("value=\"2\">")));
    EXPECT_FALSE(table.contains(QStringLiteral("<p class=\"T\">")));
}

// Records the group and value changes of the name column, and each row's date cell.
class ChangesReport : public THTMLReport {
public:
    using THTMLReport::THTMLReport;
    // Names at each group change; the list of values beside it is filled by the other hook, so a
    // test can compare the two.
    QStringList groups;
    QStringList values;
    QStringList amounts;
    // Above 0: a line of the report's own before every row whose Identifier this divides,
    // and an encoded one after it.
    int linesEvery = 0;

protected:
    void prepareRow(TLiteQuery& query) override
    {
        // The check for a value above 0 comes first and guards the remainder against a zero
        // divisor. The line is put before the row's own opening tag.
        if (linesEvery > 0 && query.asInteger(0) % linesEvery == 0)
            putLine(QStringLiteral("<tr><td>before ") + query.asString(0) + QStringLiteral("</td></tr>"));
    }
    void finishRow(TLiteQuery& query) override
    {
        // Here only the middle text is encoded and the markup around it is passed as it is: for
        // row 97 the line reads after&#x20;&lt;97&gt; between its cell tags.
        if (linesEvery > 0 && query.asInteger(0) % linesEvery == 0)
            putEncodedLine(u"<tr><td>", QStringLiteral("after <") + query.asString(0) + QStringLiteral(">"),
                           u"</td></tr>");
    }
    void groupChanged(int column, TLiteQuery& query) override
    {
        if (column == 1 && !query.eof())
            groups << query.asString(1);
        if (column == 3 && !query.eof())
            amounts << query.asString(3);
    }
    void valueChanged(int column, TLiteQuery& query) override
    {
        if (column == 1 && !query.eof())
            values << query.asString(1);
    }
};

TEST_P(HTMLReportDatabaseTest, GroupsChangeWithTheTextsAndDatesFollowEachRow)
{
    TSystemLocale::setOverride(TSystemLocale{});
    ASSERT_TRUE(db->exec(
        QStringLiteral("CREATE TABLE G ( Identifier INTEGER, Name %1, Seen %1, Amount %2 )")
            .arg(db->textType(),
                 quillory::test::isPostgres(engine()) ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL"))));
    // Neighboring rows differ in one respect at a time: letter case, also outside ASCII, a
    // trailing blank, NULL against an empty text, and numbers that differ only in their last
    // digits.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO G VALUES ( 1, 'smith', '2024-03-01 00:00:00', 1.5 ), "
        "( 2, 'SMITH', '2024-03-01 00:00:00', 1.5 ), ( 3, 'Smith Jr', '2024-03-01 10:30:00', 0.30000000000000004 ), "
        "( 4, 'ÉCOLE', '2024-03-01 10:30:00', 0.3 ), ( 5, 'école', NULL, NULL ), "
        "( 6, 'ÉCOLE ', '2024-03-01 00:00:00', NULL ), ( 7, 'École', 'soon', 7 ), ( 8, NULL, 'soon', 7 ), "
        "( 9, '', '2024-12-31 00:00:00', 1e300 )")));
    // Builds the report with a new query and returns the name groups. The table is handed out only
    // when the caller asks for it.
    const auto run = [&](bool ignoreCase, QString* table) {
        TLiteQuery query(dc.get(), QStringLiteral("SELECT Identifier, Name, Seen, Amount FROM G ORDER BY Identifier"));
        auto report = std::make_unique<ChangesReport>();
        report->setCompareLowerCase(ignoreCase);
        report->setQuery(&query);
        const QString html = report->asHTMLString(0);
        if (table)
            *table = html;
        // For this data the two hooks must report the same rows, whether or not case is ignored.
        EXPECT_EQ(report->groups, report->values);
        // Amounts change with their numbers: 0.1 + 0.2 is not 0.3, 7 stays 7.
        EXPECT_EQ(report->amounts,
                  (QStringList{QStringLiteral("1.5"), QStringLiteral("0.30000000000000004"), QStringLiteral("0.3"),
                               QString(), QStringLiteral("7"), QStringLiteral("1e+300")}));
        return report->groups;
    };
    QString table;
    // Ignoring case, SMITH joins smith and école joins ÉCOLE, while the trailing blank still makes
    // a group. The NULL name counts as an empty text, so the empty name after it brings no further
    // change and six groups remain.
    EXPECT_EQ(run(true, &table),
              (QStringList{QStringLiteral("smith"), QStringLiteral("Smith Jr"), QStringLiteral("ÉCOLE"),
                           QStringLiteral("ÉCOLE "), QStringLiteral("École"), QString()}));
    // With case kept, SMITH and école become groups of their own, which makes eight.
    EXPECT_EQ(run(false, nullptr),
              (QStringList{QStringLiteral("smith"), QStringLiteral("SMITH"), QStringLiteral("Smith Jr"),
                           QStringLiteral("ÉCOLE"), QStringLiteral("école"), QStringLiteral("ÉCOLE "),
                           QStringLiteral("École"), QString()}));

    // Each row's date cell shows its own stored value, the same text read again or not.
    QStringList dates;
    // Column 2 is the date. The text after the last filler up to the next tag is the shown date,
    // so a NULL date gives an empty entry. A time of midnight is not shown, 10:30 is, and "soon"
    // appears as stored.
    for (const QString& line : table.split(QStringLiteral("\r\n")))
        if (line.contains(QStringLiteral("class=\"B2\"")))
            dates << line.section(QStringLiteral("&nbsp;"), -1).section(QLatin1Char('<'), 0, 0);
    EXPECT_EQ(dates,
              (QStringList{QStringLiteral("03/01/2024"), QStringLiteral("03/01/2024"),
                           QStringLiteral("03/01/2024&#x20;10:30&#x20;AM"),
                           QStringLiteral("03/01/2024&#x20;10:30&#x20;AM"), QString(), QStringLiteral("03/01/2024"),
                           QStringLiteral("soon"), QStringLiteral("soon"), QStringLiteral("12/31/2024")}));
    TSystemLocale::setOverride(std::nullopt);
}

// A negative zero reads "0" as zero does: the amount's group stays as its text stays.
TEST_P(HTMLReportDatabaseTest, NegativeZeroIsTheSameAmountAsZero)
{
    const bool pg = quillory::test::isPostgres(engine());
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE Z ( Identifier INTEGER, Name %1, Seen %1, Amount %2 )")
                             .arg(db->textType(), pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL"))));
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO Z VALUES ( 1, 'a', 'x', 0 ), ( 2, 'a', 'x', 0 ), ( 3, 'a', 'x', 0 ), ( 4, 'a', 'x', 2.5 ), "
        "( 5, 'a', 'x', 2.5 )")));
    // Rows 2 and 5 bring the negative zero (made by the SELECT: a stored one may be kept as
    // a plain zero).
    const QString negativeZero = pg ? QStringLiteral("CAST( '-0' AS DOUBLE PRECISION )") : QStringLiteral("-0.0");
    // Rows 2 and 5 take the negative zero, so the amounts read 0, -0, 0, 2.5, -0.
    const QString select = QStringLiteral("SELECT Identifier, Name, Seen, CASE WHEN Identifier IN ( 2, 5 ) THEN %1 "
                                          "ELSE Amount END AS Amount FROM Z ORDER BY Identifier")
                               .arg(negativeZero);
    {
        // Checks the premise before the report is tested: a new query stands on its first row, so
        // one next() reaches row 2, whose value must be a double with its sign bit set and still
        // read "0".
        TLiteQuery probe(dc.get(), select);
        probe.next();
        const QVariant zero = probe.getField(3);
        ASSERT_EQ(zero.typeId(), QMetaType::Double);
        ASSERT_TRUE(std::signbit(zero.toDouble()));
        ASSERT_EQ(fieldAsString(zero), QStringLiteral("0"));
    }
    TLiteQuery query(dc.get(), select);
    ChangesReport report;
    report.setQuery(&query);
    // The returned table is not needed; building it runs the hooks that fill the amounts.
    report.asHTMLString(0);
    // Rows 2 and 3 bring no change although the sign flips twice, and row 5 changes because the
    // amount before it was 2.5.
    EXPECT_EQ(report.amounts, (QStringList{QStringLiteral("0"), QStringLiteral("2.5"), QStringLiteral("0")}));
}

// Stored days at midnight are written from their digits; each cell shows what the
// date's own text gives (or the stored text, for what is no day), in every date order
// and with separators that are encoded.
TEST_P(HTMLReportDatabaseTest, StoredDaysShowTheDatesOwnShortText)
{
    // The first stored text comes twice in a row and once more at the end, so a text used again is
    // checked too. The rest are limits of the range, leap years (2000 has a February 29, 1900 has
    // none), and texts one character away from a valid day. 1899-12-30 is expected as its stored
    // text, the day after it as a date.
    const struct {
        const char* stored;
        QDate day;  // invalid: the cell shows the stored text
    } cases[] = {
        {"2024-03-01 00:00:00", QDate(2024, 3, 1)},   {"2024-03-01 00:00:00", QDate(2024, 3, 1)},
        {"0001-01-01 00:00:00", QDate(1, 1, 1)},      {"9999-12-31 00:00:00", QDate(9999, 12, 31)},
        {"2000-02-29 00:00:00", QDate(2000, 2, 29)},  {"2024-05-06T00:00:00", QDate(2024, 5, 6)},
        {"1899-12-31 00:00:00", QDate(1899, 12, 31)}, {"0099-11-09 00:00:00", QDate(99, 11, 9)},
        {"1899-12-30 00:00:00", QDate()},             {"0000-01-01 00:00:00", QDate()},
        {"2023-02-29 00:00:00", QDate()},             {"1900-02-29 00:00:00", QDate()},
        {"2024-13-01 00:00:00", QDate()},             {"2024-00-10 00:00:00", QDate()},
        {"2024-01-00 00:00:00", QDate()},             {"2024-04-31 00:00:00", QDate()},
        {"2024/01/01 00:00:00", QDate()},             {"2024-01-01x00:00:00", QDate()},
        {"2024-0a-01 00:00:00", QDate()},             {"+024-01-01 00:00:00", QDate()},
        {"2024-01-01 00:00:00 ", QDate()},            {"2024-01-01 00:00:0a", QDate()},
        {"2024-01-01 24:00:00", QDate()},             {"2024-03-01 00:00:00", QDate(2024, 3, 1)},
    };
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE D ( Identifier INTEGER, Seen %1 )").arg(db->textType())));
    // The array index becomes the Identifier, so ORDER BY returns the rows in the order of the
    // cases.
    for (size_t i = 0; i < std::size(cases); ++i)
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO D VALUES ( %1, '%2' )")
                                 .arg(i)
                                 .arg(QString::fromLatin1(cases[i].stored))));
    // The separators are part of the test: a blank and an ampersand must be encoded inside the
    // date, while a slash and a point are compared in two different orders of day and month.
    for (const auto& [order, separator] :
         {std::pair{TSystemLocale::DateOrder::MDY, u'/'}, std::pair{TSystemLocale::DateOrder::DMY, u'.'},
          std::pair{TSystemLocale::DateOrder::YMD, u' '}, std::pair{TSystemLocale::DateOrder::DMY, u'&'}}) {
        TSystemLocale locale;
        locale.dateOrder = order;
        locale.dateSeparator = QChar(separator);
        TSystemLocale::setOverride(locale);
        TLiteQuery query(dc.get(), QStringLiteral("SELECT Identifier, Seen FROM D ORDER BY Identifier"));
        // Query and report are built anew after the override is set, so no date text made for the
        // locale before can be reused.
        ChangesReport report;
        report.setQuery(&query);
        QStringList shown;
        for (const QString& line : report.asHTMLString(0).split(QStringLiteral("\r\n")))
            if (line.contains(QStringLiteral("class=\"B1\"")))
                shown << line.section(QStringLiteral("<p class=\"B1\">"), 1).section(QStringLiteral("</p>"), 0, 0);
        QStringList expected;
        for (const auto& c : cases) {
            // The expected text comes from TDate itself, so the digits the report writes are held
            // against the class that defines the format and not against a copy of it.
            const QString text = c.day.isValid() ? TDate(toDateTimeSerial(c.day)).asDateString(1)
                                                 : QString::fromLatin1(c.stored);
            expected << QStringLiteral("&nbsp;&nbsp;") + TToolbox::HTMLEncode(text);
        }
        EXPECT_EQ(shown, expected) << "separator " << QString(QChar(separator)).toStdString();
    }
    TSystemLocale::setOverride(std::nullopt);
}

// Integer and amount cells written from their numbers show the texts of the numbers
// (QString::number, two decimals), nothing for -1 and NULL, in the page and in the
// spreadsheet form, which reads the written text.
TEST_P(HTMLReportDatabaseTest, NumberCellsShowTheNumbersTexts)
{
    TSystemLocale::setOverride(TSystemLocale{});
    const bool pg = quillory::test::isPostgres(engine());
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE N ( Identifier INTEGER, Whole %1, Amount %2 )")
                             .arg(pg ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER"),
                                  pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL"))));
    // The 64-bit limits would lose digits if they passed through a double. -2.675 is stored
    // slightly closer to zero than written and so gives -2.67, and -0.004 keeps its sign as -0.00.
    // The 1e300 row has its long text filled in further down.
    const struct {
        const char* whole;
        const char* amount;
        const char* wholeText;  // the cell's text between the fillers; empty: none
        const char* amountText;
    } cases[] = {
        {"0", "0", "0", "0.00"},
        {"-1", "-1", "", ""},
        {"NULL", "NULL", "", ""},
        {"7", "12.5", "7", "12.50"},
        {"-2", "-0.004", "-2", "-0.00"},
        {"1234567890123", "1234567.891", "1234567890123", "1234567.89"},
        {"-9223372036854775807", "-2.675", "-9223372036854775807", "-2.67"},
        {"9223372036854775807", "1e300", "9223372036854775807", ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO N VALUES ( %1, %2, %3 )")
                                 .arg(i)
                                 .arg(QString::fromLatin1(cases[i].whole), QString::fromLatin1(cases[i].amount))));
    for (const bool spreadsheet : {false, true}) {
        TLiteQuery query(dc.get(), QStringLiteral("SELECT Identifier, Whole, Amount FROM N ORDER BY Identifier"));
        THTMLReport report;
        report.setQuery(&query);
        report.hideColumn(0);
        // The two alignments give the two cell forms compared below: 3 for whole numbers, 4 for
        // amounts with two decimals.
        report.setColumnTextAlignment(1, 3);
        report.setColumnTextAlignment(2, 4);
        report.setExcelCompatible(spreadsheet);
        QStringList wholes, amounts;
        for (const QString& line : report.asHTMLString(0).split(QStringLiteral("\r\n"))) {
            if (line.contains(QStringLiteral("<p class=\"B1\">")))
                wholes << line;
            if (line.contains(QStringLiteral("<p class=\"B2\">")))
                amounts << line;
        }
        // The sizes are asserted first, because the loop below reads both lists by case index.
        ASSERT_EQ(wholes.size(), static_cast<qsizetype>(std::size(cases)));
        ASSERT_EQ(amounts.size(), static_cast<qsizetype>(std::size(cases)));
        const QString filler = spreadsheet ? QString() : QStringLiteral("&nbsp;");
        // Builds the expected cell. An empty whole number leaves only the leading filler, while an
        // amount has the trailing one in any case: for -1 the page shows one filler in the first
        // column and two in the second. In the spreadsheet form the fillers are empty and the
        // number attribute appears only with a text.
        const auto cell = [&](int column, const QString& text, bool filled) {
            const QString number = spreadsheet && !text.isEmpty()
                ? QStringLiteral(" class=xl24 x:num=\"") + text + QLatin1Char('"')
                : QString();
            const QString content = text.isEmpty() && !filled ? QString() : text + filler;
            return QStringLiteral("  <td") + number + QStringLiteral("><p class=\"B%1\">").arg(column) + filler +
                content + QStringLiteral("</p></td>");
        };
        for (size_t i = 0; i < std::size(cases); ++i) {
            QString amount = QString::fromLatin1(cases[i].amountText);
            // Two decimals of 1e300 make a text of more than 300 digits, so it is computed here
            // instead of being written into the table of cases.
            if (QString::fromLatin1(cases[i].amount) == QLatin1String("1e300"))
                amount = QString::number(1e300, 'f', 2);
            EXPECT_EQ(wholes.at(static_cast<qsizetype>(i)), cell(1, QString::fromLatin1(cases[i].wholeText), false))
                << i << " spreadsheet " << spreadsheet;
            EXPECT_EQ(amounts.at(static_cast<qsizetype>(i)), cell(2, amount, true))
                << i << " spreadsheet " << spreadsheet;
        }
    }

    // The page's amounts have the decimal mark of the money fields.
    TSystemLocale decimalComma;
    decimalComma.decimalSeparator = QLatin1Char(',');
    decimalComma.groupSeparator = QLatin1Char('.');
    TSystemLocale::setOverride(decimalComma);
    // Identifier 3 is the fourth case, because the numbers start at 0: its amount 12.5 must read
    // 12,50.
    TLiteQuery query(dc.get(), QStringLiteral("SELECT Identifier, Whole, Amount FROM N WHERE Identifier = 3"));
    THTMLReport report;
    report.setQuery(&query);
    report.hideColumn(0);
    report.setColumnTextAlignment(2, 4);
    EXPECT_TRUE(report.asHTMLString(0).contains(QStringLiteral("<p class=\"B2\">&nbsp;12,50&nbsp;</p>")));
    TSystemLocale::setOverride(std::nullopt);
}

// Writes each row's note twice, as an encoded line and as putLine of the encoded text,
// and compares the row's values as the writer read them with the query's own reads.
class NotesReport : public THTMLReport {
public:
    using THTMLReport::THTMLReport;
    int rowsCompared = 0;
    // Once set it stays set, so a difference in any column of any row is still seen at the end.
    bool fieldsDiffer = false;
    bool pastTheRowsRaised = false;

protected:
    void prepareRow(TLiteQuery& query) override
    {
        // The types are compared as well as the values, because two QVariants with different
        // number types can compare equal. The count of rows lets the test tell "no difference"
        // from "never called".
        for (int column = 0; column < query.getFieldCount(); ++column)
            fieldsDiffer = fieldsDiffer || field(column) != query.getField(column) ||
                field(column).typeId() != query.getField(column).typeId();
        ++rowsCompared;
    }
    void finishRow(TLiteQuery& query) override
    {
        // The first line leaves the encoding to the writer and takes the value from field(); the
        // second encodes the query's own text first. Both carry class N, by which the test finds
        // them.
        putEncodedLine(u"<tr><td><p class=\"N\">", fieldAsString(field(1)), u"</p></td></tr>");
        putLine(QStringLiteral("<tr><td><p class=\"N\">") + TToolbox::HTMLEncode(query.asString(1)) +
                QStringLiteral("</p></td></tr>"));
    }
    void endOfReport(TLiteQuery&) override
    {
        // After the last row there is nothing to read, so field() must raise; a normal return
        // would leave the flag false and fail the test.
        try {
            field(0);
        } catch (const ELiteQueryError&) {
            pastTheRowsRaised = true;
        }
    }
};

TEST_P(HTMLReportDatabaseTest, EncodedLinesAndRowFieldsMatchTheQuerysOwn)
{
    const bool pg = quillory::test::isPostgres(engine());
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE R ( Identifier INTEGER, Note %1, Amount %2, Seen %1 )")
                             .arg(db->textType(), pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL"))));
    // The fifth note is put together from character codes, so that it holds a real line break and
    // a tab. The function is CHR on PostgreSQL and CHAR on SQLite, which the replace takes care
    // of.
    ASSERT_TRUE(db->exec(
        QStringLiteral("INSERT INTO R VALUES ( 1, 'plain', 1.5, '2024-03-01 00:00:00' ), ( 2, '', NULL, NULL ), "
                       "( 3, NULL, -1, 'x' ), ( 4, 'Zoë \U0001F600 <&> \"q\" ''a''', 0, '' ), "
                       "( 5, 'line one' || CHR( 13 ) || CHR( 10 ) || 'line' || CHR( 9 ) || 'two', 2, NULL )")
            .replace(QStringLiteral("CHR("), pg ? QStringLiteral("CHR(") : QStringLiteral("CHAR("))));
    TLiteQuery query(dc.get(), QStringLiteral("SELECT Identifier, Note, Amount, Seen FROM R ORDER BY Identifier"));
    NotesReport report;
    report.setQuery(&query);
    QStringList notes;
    for (const QString& line : report.asHTMLString(0).split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("<tr><td><p class=\"N\">")))
            notes << line;
    // Five rows with two lines each. A line break left unencoded in the fifth note would cut its
    // lines at the split above.
    ASSERT_EQ(notes.size(), 10);
    for (qsizetype i = 0; i < notes.size(); i += 2)
        EXPECT_EQ(notes.at(i), notes.at(i + 1)) << i;
    // Index 8 is the first line of the fifth row. The line break and the tab must be there as
    // character references.
    EXPECT_TRUE(notes.at(8).contains(QStringLiteral("one&#x0D;&#x0A;line&#x09;two"))) << notes.at(8).toStdString();
    EXPECT_EQ(report.rowsCompared, 5);
    EXPECT_FALSE(report.fieldsDiffer);
    EXPECT_TRUE(report.pastTheRowsRaised);
}

// Cells far longer than the ones before them (a row that outgrows the room made for its
// first cells, then rows short again) are written whole: the table is the one with short
// stand-ins for the long texts, each stand-in replaced by its long text's encoding.
TEST_P(HTMLReportDatabaseTest, LongCellsAmongShortOnesAreWrittenWhole)
{
    const QString textType = db->textType();
    for (const QString& name : {QStringLiteral("W"), QStringLiteral("S")})
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE %1 ( Identifier INTEGER, Before %2, Note %2, After %2 )")
                                 .arg(name, textType)));
    // Holds double quotes but no apostrophe, so it can stand inside the SQL literals below without
    // being escaped.
    const QString piece = QStringLiteral("Zoë \U0001F600 <&> \"q\" ");
    const QString longNote = piece.repeated(150);    // about 3000 characters
    const QString longerNote = piece.repeated(900);  // past every block
    const QString longBefore = QString(1500, QLatin1Char('<'));
    // All the texts are filled in by one arg() call, so a text already inserted is not searched
    // for place markers again. Row 2 gets a long note, row 4 a long text in two columns, and the
    // rows between them stay short.
    const auto insert = [&](const QString& table, const QString& note2, const QString& note4, const QString& before4) {
        return db->exec(QStringLiteral("INSERT INTO %1 VALUES ( 1, 'a', 'x', 'b' ), ( 2, 'c', '%2', 'd' ), "
                                       "( 3, 'e', 'y', 'f' ), ( 4, '%4', '%3', 'h' ), ( 5, 'i', '', 'j' )")
                            .arg(table, note2, note4, before4));
    };
    ASSERT_TRUE(insert(QStringLiteral("W"), longNote, longerNote, longBefore));
    // The second table has the same rows with short marks in place of the long texts. The marks
    // must not occur in any other cell, since each is replaced wherever it is found.
    ASSERT_TRUE(insert(QStringLiteral("S"), QStringLiteral("@1"), QStringLiteral("@2"), QStringLiteral("@3")));
    for (const bool excel : {false, true}) {
        const auto table = [&](const QString& name) {
            const QString select = QStringLiteral("SELECT Identifier, Before, Note, After FROM %1 ORDER BY Identifier");
            TLiteQuery query(dc.get(), select.arg(name));
            THTMLReport report;
            report.setExcelCompatible(excel);
            report.setQuery(&query);
            // The long column is also the link column, so its text is written inside an anchor as
            // well.
            report.setColumnLink(2, QStringLiteral("Note"), 0);
            return report.asHTMLString(0);
        };
        QString expected = table(QStringLiteral("S"));
        expected.replace(QStringLiteral("@1"), TToolbox::HTMLEncode(longNote))
            .replace(QStringLiteral("@2"), TToolbox::HTMLEncode(longerNote))
            .replace(QStringLiteral("@3"), TToolbox::HTMLEncode(longBefore));
        EXPECT_EQ(table(QStringLiteral("W")), expected) << excel;

        // Written into a page, the row longer than one write of the page writer gives the
        // page's bytes of the expected table emitted as one line.
        QTemporaryDir dir;
        // Writes one page through the given function and returns the bytes of its file, so both
        // ways of writing go through the same steps before and after.
        const auto pageBytes = [&](const QString& name, const std::function<void(THTTP&)>& write) {
            THTTP page;
            EXPECT_TRUE(page.init(QStringLiteral("Long"), QString(), dir.filePath(name)));
            write(page);
            page.done(THTTP::smNone);
            QFile file(page.getOutputFileName());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return file.readAll();
        };
        const QByteArray written = pageBytes(QStringLiteral("written"), [&](THTTP& page) {
            TLiteQuery query(dc.get(),
                             QStringLiteral("SELECT Identifier, Before, Note, After FROM W ORDER BY Identifier"));
            THTMLReport report(&page);
            report.setExcelCompatible(excel);
            report.setQuery(&query);
            report.setColumnLink(2, QStringLiteral("Note"), 0);
            // Here the report writes straight into the page instead of returning a string.
            report.writeHTML(page);
        });
        // Keeps the test honest about its size: each repeated piece grows to more than 50 bytes
        // when encoded, so 900 of them lie well above the 32768 that the row has to exceed.
        EXPECT_GT(TToolbox::HTMLEncode(longerNote).toUtf8().size(), 32768);
        EXPECT_EQ(written, pageBytes(QStringLiteral("emitted"), [&](THTTP& page) { page.emitLine(expected); }))
            << excel;
    }
}

// A long report handed to the page in pieces gives the page bytes of the whole table
// emitted as one line; with the change hooks off the rows are the same and no hook runs;
// lines the report writes itself between the rows stay between the same rows.
TEST_P(HTMLReportDatabaseTest, PageWrittenInPiecesIsTheWholeTableWrittenAtOnce)
{
    TSystemLocale::setOverride(TSystemLocale{});
    const bool pg = quillory::test::isPostgres(engine());
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE L ( Identifier INTEGER, Name %1, Seen %1, Amount %2 )")
                             .arg(db->textType(), pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL"))));
    // Four-byte characters (a surrogate pair each) all over the rows, so that pieces end
    // next to them; every tenth row has its name again.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO L WITH RECURSIVE n ( i ) AS ( SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000 ) "
        "SELECT i, CASE WHEN i % 10 = 0 THEN 'same' ELSE 'Zoë \U0001F600 <&> ' || CAST( i AS VARCHAR(10) ) END, "
        "'2024-03-01 10:30:00', i * 0.25 FROM n")));
    QTemporaryDir dir;
    // Builds the same report by either route and returns the bytes of its page. The groups of the
    // caller are replaced, not added to.
    const auto pageText = [&](bool inPieces, bool watch, QStringList* groups, int linesEvery = 0) {
        THTTP page;
        ChangesReport report(&page);
        report.linesEvery = linesEvery;
        report.setWatchChanges(watch);
        TLiteQuery query(dc.get(), QStringLiteral("SELECT Identifier, Name, Seen, Amount FROM L ORDER BY Identifier"));
        report.setQuery(&query);
        report.setColumnLink(1, QStringLiteral("Person"), 0);
        report.setAlternateRowCount(3);
        page.appendStyle(report.getStyleSheet());
        // The settings are part of the file name, so the runs with different settings do not write
        // over each other in the shared directory.
        const QString name =
            dir.filePath(QStringLiteral("L_%1%2_%3").arg(int(inPieces)).arg(int(watch)).arg(linesEvery));
        EXPECT_TRUE(page.init(QStringLiteral("Long"), QString(), name));
        if (inPieces)
            report.writeHTML(page);
        else
            page.emitLine(report.asHTMLString(0));
        page.done(THTTP::smNone);
        *groups = report.groups;
        QFile file(page.getOutputFileName());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    QStringList wholeGroups, pieceGroups, unwatchedGroups;
    const QByteArray whole = pageText(false, true, &wholeGroups);
    // Guards the test itself: a page that fitted into one piece would prove nothing about the
    // places where pieces meet.
    EXPECT_GT(whole.size(), 3 * 65536);  // several pieces
    EXPECT_EQ(pageText(true, true, &pieceGroups), whole);
    EXPECT_EQ(pieceGroups, wholeGroups);
    // One group for each row, which shows that the hooks ran all the way through before the run
    // without them is compared.
    EXPECT_EQ(wholeGroups.size(), 3000);
    // Switching the hooks off may change only the hooks: the bytes must stay the same and the list
    // of groups stay empty.
    EXPECT_EQ(pageText(true, false, &unwatchedGroups), whole);
    EXPECT_TRUE(unwatchedGroups.isEmpty());
    // Lines of the report's own: now and then, and around every row.
    for (const int every : {97, 1}) {
        QStringList groups;
        const QByteArray withLines = pageText(false, false, &groups, every);
        // The line has to stand directly before its own row. With 1 as the divisor it follows the
        // line written after row 2909, which also ends in a closing row tag.
        EXPECT_TRUE(withLines.contains("</tr>\r\n<tr><td>before 2910</td></tr>\r\n<tr>\r\n  <td")) << every;
        // Only the start of the next row tag is asked for, because with 1 as the divisor the next
        // line is the one put before row 2911 and not a row of the table.
        EXPECT_TRUE(withLines.contains("</tr>\r\n<tr><td>after&#x20;&lt;2910&gt;</td></tr>\r\n<tr>")) << every;
        EXPECT_EQ(pageText(true, false, &groups, every), withLines) << every;
    }
    TSystemLocale::setOverride(std::nullopt);
}

// Runs every TEST_P of the fixture on both engines; the function at the end gives each run the
// name of its engine.
INSTANTIATE_TEST_SUITE_P(Engines, HTMLReportDatabaseTest,
                         ::testing::Values(quillory::test::Engine::SQLite, quillory::test::Engine::PostgreSQL),
                         quillory::test::engineParamName);

}  // namespace
