// The page writer: the exact page, encoded titles, valid CSS, file names and exclusive
// creation, and the private temporary page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <string>

#include "foundation/ErrorList.h"
#include "foundation/Toolbox.h"
#include "platform/Clock.h"
#include "support/TestHelpers.h"
#include "ui/web/HTTP.h"
#include "ui/web/PageFiles.h"

namespace {

// A file that can't be opened and an empty file both give an empty array, so a missing page fails
// the checks for wanted text but would pass a check that some text is absent. Opening without the
// Text flag keeps the \r\n endings that the tests compare.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and may
// reuse file names from other tests.
class HTTPTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that was not made.
        ASSERT_TRUE(dir.isValid());
        TClock::setFixed(QDateTime(QDate(2024, 3, 9), QTime(14, 30)));
    }
    // Only joins the name to the folder. Nothing is created, so a name with subfolders needs them
    // made first, as the j.doe test does.
    QString path(const QString& name) const { return dir.filePath(name); }

    // QTemporaryDir deletes the folder and all in it when the fixture is destroyed, so pages
    // written under path() need no cleanup.
    QTemporaryDir dir;
};

// Each line carries the two-space indent of pretty printing except </html>, and the style lines
// show four spaces because their own text starts with two. Adjacent literals join without a break,
// so a rule split over two source lines is still one line of the page. The bare variant of the
// page is derived from this text, so a changed indent here alters that expectation too.
const char* const kExpectedPage =
    "  <!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\r\n"
    "  <html lang=\"en\" >\r\n"
    "  \r\n"
    "  <head>\r\n"
    "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
    "  <title>Payments</title>\r\n"
    "  <meta name=\"author\" content=\"Quillory\">\r\n"
    "  <meta name=\"ROBOTS\" content=\"NOINDEX, NOFOLLOW\">\r\n"
    "  <style type=\"text/css\">\r\n"
    "    h1.LetterheadTitle { font-family: \"CopprplGoth BT\"; font-size: 12pt; }\r\n"
    "    h1.LetterheadBody { font-family: \"CopprplGoth BT\"; font-size: 8pt; }\r\n"
    "    h1.CopperplateText { font-family: \"CopprplGoth BT\"; font-size: 10pt; }\r\n"
    "    h1.Postnet { font-family: \"USPSTTF\"; font-size: 16pt; }\r\n"
    "    h1.ThreeOfNine { font-family: \"3 of 9 Barcode\"; font-size: 14pt; }\r\n"
    "    h1.OCR_A { font-family: \"OCR-A Extended\", \"OCR-A BT\", \"OCR-A\", \"OCR-A Alternate\", \"OCR-B-10 BT\"; "
    "font-size: 12pt; }\r\n"
    "    h1.OCR_B { font-family: \"OCR-B-10 BT\", \"OCR-A Extended\", \"OCR-A BT\", \"OCR-A\", \"OCR-A Alternate\"; "
    "font-size: 10pt; }\r\n"
    "    h1.PageEject { PAGE-BREAK-AFTER: always; }\r\n"
    "    h1.Headings {font-family: \"Times New Roman\", serif; font-size: 12pt; font-style: italic; }\r\n"
    "    h1.Titles {font-family: \"Times New Roman\", serif; font-size: 18pt; font-weight: bold; }\r\n"
    "    h1.Sections {font-family: \"Times New Roman\", serif; font-size: 14pt; font-style: italic; font-weight: bold; }\r\n"
    "    h1.SmallerSections {font-family: \"Times New Roman\", serif; font-size: 12pt; font-style: italic; font-weight: bold; "
    "}\r\n"
    "    h1.Topics {font-family: \"Times New Roman\", serif; font-size: 12pt; font-weight: bold; }\r\n"
    "    h1.BodyText {font-family: \"Times New Roman\", serif; font-size: 9pt; }\r\n"
    "    h1.Copyright {font-family: \"Times New Roman\", serif; font-size: 6pt; }\r\n"
    "    h1.SmallText {font-family: \"Times New Roman\", serif; font-size: 8pt; }\r\n"
    "    h1.Hyperlink {font-family: \"Times New Roman\", serif; font-size: 10pt; color: #0000FF; }\r\n"
    "    h1.LargeText {font-family: \"Times New Roman\", serif; font-size: 11pt; }\r\n"
    "    P.T { color: red; }\r\n"
    "  </style>\r\n"
    "  </head>\r\n"
    "  \r\n"
    "  <body>\r\n"
    "  \r\n"
    "  <p>Caller&#x27;s line</p>\r\n"
    "  <h1 class=\"PageEject\">&nbsp;</h1>\r\n"
    "  </body>\r\n"
    "</html>\r\n"
    "  <!-- end of transmission -->\r\n";

TEST_F(HTTPTest, WritesTheWholePageExactly)
{
    THTTP page;
    // The text brings its own two spaces, and the page indent makes them four in the expected
    // style block.
    page.appendStyle(QStringLiteral("  P.T { color: red; }"));
    ASSERT_TRUE(page.init(QStringLiteral("Payments"), QString(), path(QStringLiteral("Payments_0A1B"))));
    // The name passed to init has no extension; the page adds .html.
    EXPECT_EQ(page.getOutputFileName(), path(QStringLiteral("Payments_0A1B.html")));
    // The text is already encoded and must come out as it is: emitLine does not turn &#x27; into
    // &amp;#x27;.
    page.emitLine(QStringLiteral("<p>Caller&#x27;s line</p>"));
    page.pageEject();
    page.done(THTTP::smNone);
    EXPECT_FALSE(page.isReady());
    EXPECT_EQ(QString::fromUtf8(readFile(path(QStringLiteral("Payments_0A1B.html")))),
              QString::fromUtf8(kExpectedPage));
    // The mask 0x7777 covers the owner, user, group and other bits. Read and write for owner and
    // user make 0x6600, so a single group or other bit fails the check.
    EXPECT_EQ(QFile::permissions(page.getOutputFileName()) & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // The page has entered itself in TPageFiles, and finishing it does not take it out again.
    EXPECT_TRUE(TPageFiles::contains(page.getOutputFileName()));

    // Without pretty printing the lines follow each other bare.
    THTTP bare;
    bare.setPrettyPrint(false);
    bare.appendStyle(QStringLiteral("  P.T { color: red; }"));
    ASSERT_TRUE(bare.init(QStringLiteral("Payments"), QString(), path(QStringLiteral("Payments_bare"))));
    bare.emitLine(QStringLiteral("<p>Caller&#x27;s line</p>"));
    bare.pageEject();
    bare.done(THTTP::smNone);
    // Turns the pretty page into the bare one: mid(2) drops the first indent, the replacement
    // removes each line break that an indent follows, and chopped(2) drops the last \r\n. Since
    // </html> has no indent, the break before it stays, giving </body>\r\n</html><!-- end of
    // transmission -->.
    const QString plain =
        QString::fromUtf8(kExpectedPage).mid(2).replace(QStringLiteral("\r\n  "), QString()).chopped(2);
    EXPECT_EQ(QString::fromUtf8(readFile(path(QStringLiteral("Payments_bare.html")))), plain);
}

TEST_F(HTTPTest, TitleAndMetaTextsAreEncodedOnce)
{
    // Mixes markup, both kinds of quotes, an ampersand and letters beyond ASCII, so one string
    // tests the escaping and the UTF-8 output together.
    const QString hostile = QStringLiteral("<script>alert('x')</script> & \"Zoë\" Ωμέγα 東京");
    THTTP page;
    page.setAuthor(hostile);
    page.setCopyright(QStringLiteral("A & B"));
    ASSERT_TRUE(page.init(hostile, QString(), path(QStringLiteral("hostile"))));
    page.done(THTTP::smNone);
    const QString text = QString::fromUtf8(readFile(path(QStringLiteral("hostile.html"))));
    EXPECT_TRUE(text.contains(QStringLiteral("<title>") + TToolbox::HTMLEncode(hostile) + QStringLiteral("</title>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<meta name=\"author\" content=\"") + TToolbox::HTMLEncode(hostile)));
    // HTMLEncode writes a space as &#x20;, so "A & B" becomes A&#x20;&amp;&#x20;B.
    EXPECT_TRUE(text.contains(QStringLiteral("<meta name=\"copyright\" content=\"A&#x20;&amp;&#x20;B\">")));
    EXPECT_FALSE(text.contains(QStringLiteral("<script>")));
    // Encoding twice would turn the & of &amp; into &amp; again and leave &amp;amp; in the page.
    EXPECT_FALSE(text.contains(QStringLiteral("&amp;amp;")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ωμέγα")));
}

// Each page's style block shows its own fonts, whatever the page before it had.
TEST_F(HTTPTest, StyleBlockFollowsEachPagesFonts)
{
    // Writes one page and returns what lies between the first <style and the first </style>. The
    // result starts with the tag's type attribute and ends with the two-space indent of the
    // closing tag. Each call needs a new name: a taken name makes the page go to "name (1).html",
    // and the lambda would then read the older file.
    const auto styleBlock = [&](const QString& name, const std::function<void(THTTP&)>& change) {
        THTTP page(QStringLiteral("Arial"));
        // The change comes before init, so the fonts and styles are settled when the page is
        // started.
        change(page);
        EXPECT_TRUE(page.init(QStringLiteral("Fonts"), QString(), path(name)));
        page.done(THTTP::smNone);
        const QString text = QString::fromUtf8(readFile(path(name + QStringLiteral(".html"))));
        return text.section(QStringLiteral("<style"), 1).section(QStringLiteral("</style>"), 0, 0);
    };
    const QString plain = styleBlock(QStringLiteral("plain"), [](THTTP&) {});
    EXPECT_TRUE(plain.contains(QStringLiteral("h1.Headings {font-family: \"Arial\", sans-serif; font-size: 12pt; font-style")));
    // Entry 0 of the predefined fonts is Headings and entry 1 is Titles. One gets a new size and
    // the other a new family, and the checks show that the untouched half of each entry, Arial and
    // 18pt, stays.
    const QString larger = styleBlock(QStringLiteral("larger"), [](THTTP& page) {
        page.predefinedFonts()[0].points = 30;
        page.predefinedFonts()[1].family = QStringLiteral("Verdana");
    });
    EXPECT_TRUE(larger.contains(QStringLiteral("h1.Headings {font-family: \"Arial\", sans-serif; font-size: 30pt; font-style")));
    EXPECT_TRUE(larger.contains(QStringLiteral("h1.Titles {font-family: \"Verdana\", sans-serif; font-size: 18pt;")));
    // Written after the page with changed fonts, this one must equal the first, so nothing of the
    // change may be kept between THTTP objects.
    EXPECT_EQ(styleBlock(QStringLiteral("plain again"), [](THTTP&) {}), plain);
    const QString styled = styleBlock(QStringLiteral("styled"),
                                      [](THTTP& page) { page.appendStyle(QStringLiteral("  P.T { color: red; }")); });
    // plain already ends with the indent of </style>. The appended text's own two spaces bring the
    // rule to four, and the closing two are the indent that now stands before </style>.
    EXPECT_EQ(styled, plain + QStringLiteral("  P.T { color: red; }\r\n  "));
}

// Each page's head shows its own title, meta texts, attributes, links, style and fonts,
// whatever the page before it had.
TEST_F(HTTPTest, HeadFollowsEachPagesOwnTexts)
{
    // This file is never created: the test looks only for the link, which does not need the style
    // sheet to exist.
    const QString css = path(QStringLiteral("site.css"));
    // One row is one difference from the plain page. The name labels a failure and also picks out
    // the title row; shows is a piece of text found only when the change was made.
    struct Change {
        const char* name;
        std::function<void(THTTP&)> change;
        QString shows;
    };
    // The title row changes nothing through its function, because the title is an argument of init
    // and is swapped in the loop. In the font row, entry 5 is BodyText, raised from 9pt to 31pt.
    const QList<Change> changes = {
        {"title", [](THTTP&) {}, QStringLiteral("<title>Other&#x20;&amp;&#x20;more</title>")},
        {"author", [](THTTP& p) { p.setAuthor(QStringLiteral("Ann")); },
         QStringLiteral("<meta name=\"author\" content=\"Ann\">")},
        {"copyright", [](THTTP& p) { p.setCopyright(QStringLiteral("Ann")); },
         QStringLiteral("<meta name=\"copyright\" content=\"Ann\">")},
        {"attribute", [](THTTP& p) { p.addHtmlAttribute(QStringLiteral("dir=\"ltr\"")); },
         QStringLiteral("<html lang=\"en\"\r\n        dir=\"ltr\" >")},
        {"link", [css](THTTP& p) { p.addStyleSheetLink(css); }, QStringLiteral("<link rel=\"stylesheet\"")},
        {"style", [](THTTP& p) { p.appendStyle(QStringLiteral("  P.X { color: blue; }")); },
         QStringLiteral("\r\n    P.X { color: blue; }\r\n  </style>")},
        {"font", [](THTTP& p) { p.predefinedFonts()[5].points = 31; },
         QStringLiteral("h1.BodyText {font-family: \"Times New Roman\", serif; font-size: 31pt; }")},
    };
    // Numbers the files so that no page meets a taken name. With seven rows the test writes 1 + 7
    // * 3 = 22 pages.
    int written = 0;
    const auto page = [&](const QString& title, const std::function<void(THTTP&)>& change) {
        THTTP writer;
        change(writer);
        const QString name = path(QStringLiteral("page%1").arg(++written));
        EXPECT_TRUE(writer.init(title, QString(), name));
        writer.done(THTTP::smNone);
        return QString::fromUtf8(readFile(name + QStringLiteral(".html")));
    };
    const QString title = QStringLiteral("Payments");
    const QString plain = page(title, [](THTTP&) {});
    for (const Change& c : changes) {
        // Wrapping the literal in std::string compares the characters; two const char pointers
        // would be compared by address.
        const QString pageTitle = c.name == std::string("title") ? QStringLiteral("Other & more") : title;
        const QString changed = page(pageTitle, c.change);
        EXPECT_TRUE(changed.contains(c.shows)) << c.name;
        EXPECT_FALSE(plain.contains(c.shows)) << c.name;
        // The order matters: a plain page right after a changed one shows that the change did not
        // linger, and the changed page right after the plain one shows that the plain head was not
        // reused.
        EXPECT_EQ(page(title, [](THTTP&) {}), plain) << c.name;
        EXPECT_EQ(page(pageTitle, c.change), changed) << c.name;
    }
}

// A new page's name is its base with two random bytes in upper-case hexadecimal; a page
// file is known by its path and by its file address alike.
TEST_F(HTTPTest, PageFileNamesAndAddresses)
{
    // Two bytes always make four digits, so a byte below 0x10 needs its leading zero, such as 0A
    // for 10. Twenty draws make it likely that such a byte turns up.
    const QRegularExpression form(QStringLiteral("^/some/Report_[0-9A-F]{4}$"));
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(form.match(TPageFiles::randomName(QStringLiteral("/some/Report"))).hasMatch());
    const QString file = path(QStringLiteral("known page.html"));
    EXPECT_FALSE(TPageFiles::contains(file));
    // Goes in as an address and is found and removed as a path, then the other way round. The file
    // is never created, so the list works on names alone.
    TPageFiles::add(QUrl::fromLocalFile(file).toString());
    EXPECT_TRUE(TPageFiles::contains(file));
    TPageFiles::remove(file);
    EXPECT_FALSE(TPageFiles::contains(QUrl::fromLocalFile(file).toString()));
    TPageFiles::add(file);
    EXPECT_TRUE(TPageFiles::contains(QUrl::fromLocalFile(file).toString()));
    // The list is reached through static calls and is not part of the fixture, so the test takes
    // out what it put in.
    TPageFiles::remove(file);

    // Other spellings of one path name the same page; a neighbour of it is another page.
    const QString folder = QFileInfo(file).absolutePath();
    // The folder sub does not exist, so the dots have to be resolved in the text of the path and
    // not by asking the file system.
    TPageFiles::add(folder + QStringLiteral("/./sub/../spelled.html"));
    for (const QString& spelling :
         {folder + QStringLiteral("/spelled.html"), folder + QStringLiteral("//spelled.html"),
          folder + QStringLiteral("/sub/../spelled.html"), folder + QStringLiteral("/./spelled.html"),
          QUrl::fromLocalFile(folder + QStringLiteral("/spelled.html")).toString()})
        EXPECT_TRUE(TPageFiles::contains(spelling)) << spelling.toStdString();
    // Here the dot belongs to the file name. Dropping every dot after a slash would wrongly make
    // this the same page.
    EXPECT_FALSE(TPageFiles::contains(folder + QStringLiteral("/.spelled.html")));
    EXPECT_FALSE(TPageFiles::contains(folder + QStringLiteral("/sub/spelled.html")));
    // Removal goes by the same cleaned path, so this spelling takes out the entry that was added
    // with /./sub/../ in it.
    TPageFiles::remove(folder + QStringLiteral("/spelled.html"));
    EXPECT_FALSE(TPageFiles::contains(folder + QStringLiteral("/./spelled.html")));
}

// Every line comes out as its text's own UTF-8 form, lone surrogates and long lines
// included, whichever line came before it.
TEST_F(HTTPTest, LinesAreWrittenAsTheirUtf8)
{
    // One character beyond the 16-bit range: four bytes in UTF-8, but the two units D83D and DE00
    // in a QString.
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The second line ends with a lone high surrogate and the third begins with a lone low one. A
    // converter that kept state from line to line would join them into the pair above. The long
    // line takes 100,000 bytes for its first part and 54,000 for the 18,000 three-byte characters,
    // then ends in another lone surrogate.
    const QStringList lines = {
        QStringLiteral("Zoë Ωμέγα 東京 ") + pair,
        QStringLiteral("high ") + QChar(0xD83D),
        QChar(0xDE00) + QStringLiteral(" low, then a pair ") + pair,
        QString(),
        QStringLiteral("long ").repeated(20000) + QStringLiteral("東京").repeated(9000) + QChar(0xD800),
        QStringLiteral("plain"),
    };
    THTTP page;
    ASSERT_TRUE(page.init(QStringLiteral("Lines"), QString(), path(QStringLiteral("lines"))));
    for (const QString& line : lines)
        page.emitLine(line);
    // The two flags mark the first and the last part of a line: the first part brings the indent,
    // the last the \r\n. These two calls therefore make one line.
    page.emitLinePart(lines.at(0), true, false);
    page.emitLinePart(lines.at(1), false, true);
    // Parts made as bytes already, one of them longer than a write.
    const QByteArray longBytes = lines.at(4).toUtf8();
    // Three parts make one line, and the middle one has both flags false. Text parts and byte
    // parts may be mixed within a line.
    page.emitLineBytes(lines.at(0).toUtf8(), true, false);
    page.emitLineBytes(longBytes, false, false);
    page.emitLinePart(lines.at(2), false, true);
    page.done(THTTP::smNone);
    // Each line is converted on its own with toUtf8, which serves as the reference. The empty line
    // becomes just the indent and \r\n.
    QByteArray expected;
    for (const QString& line : lines)
        expected += "  " + line.toUtf8() + "\r\n";
    expected += "  " + lines.at(0).toUtf8() + lines.at(1).toUtf8() + "\r\n";
    expected += "  " + lines.at(0).toUtf8() + longBytes + lines.at(2).toUtf8() + "\r\n";
    const QByteArray written = readFile(path(QStringLiteral("lines.html")));
    const qsizetype body = written.indexOf("<body>\r\n  \r\n");
    // indexOf gives -1 when the text is absent, and the offset below would then point at the wrong
    // place.
    ASSERT_GE(body, 0);
    // The 12 skips the searched text itself: eight bytes for <body> and its line end, four for the
    // indented blank line.
    EXPECT_EQ(written.mid(body + 12, expected.size()), expected);
    EXPECT_TRUE(written.endsWith(expected + "  </body>\r\n</html>\r\n  <!-- end of transmission -->\r\n"));
}

TEST_F(HTTPTest, ExtensionIsTakenFromTheLastPathComponentOnly)
{
    // Both folders have to exist before init, which does not make them. The dot in j.doe is the
    // trap: cutting at the first dot of the whole path would give j.html.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("j.doe/My Reports"))));
    THTTP page;
    ASSERT_TRUE(
        page.init(QStringLiteral("Providers"), QString(), path(QStringLiteral("j.doe/My Reports/Providers_0102"))));
    page.done(THTTP::smNone);
    EXPECT_EQ(page.getOutputFileName(), path(QStringLiteral("j.doe/My Reports/Providers_0102.html")));
    EXPECT_TRUE(QFileInfo::exists(page.getOutputFileName()));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("j.html"))));

    THTTP replaced;
    // An extension in the last component is replaced, not added to: Letter.htm becomes Letter.html
    // and not Letter.htm.html. The name is settled by init, so this page need not be finished.
    ASSERT_TRUE(replaced.init(QStringLiteral("Letter"), QString(), path(QStringLiteral("j.doe/Letter.htm"))));
    EXPECT_EQ(replaced.getOutputFileName(), path(QStringLiteral("j.doe/Letter.html")));
}

TEST_F(HTTPTest, AnotherFileIsNeverReplaced)
{
    QFile existing(path(QStringLiteral("MedicalBillLetter.html")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();

    THTTP page;
    ASSERT_TRUE(page.init(QStringLiteral("Letter"), QString(), path(QStringLiteral("MedicalBillLetter"))));
    // The plain name is taken, so the page moves on to the first numbered one.
    EXPECT_EQ(page.getOutputFileName(), path(QStringLiteral("MedicalBillLetter (1).html")));
    page.done(THTTP::smNone);
    EXPECT_EQ(readFile(existing.fileName()), QByteArray("keep me"));

    // Opening for writing creates empty files (2) to (5). With the original and the (1) page just
    // written, the base name and all numbers up to 5 are taken, and the next init has to give up.
    for (int n = 2; n <= 5; ++n) {
        QFile taken(path(QStringLiteral("MedicalBillLetter (%1).html").arg(n)));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    THTTP refused;
    EXPECT_FALSE(refused.init(QStringLiteral("Letter"), QString(), path(QStringLiteral("MedicalBillLetter"))));
    EXPECT_EQ(refused.getLastErrorCode(), 1);
    EXPECT_TRUE(refused.getLastErrorMessage().startsWith(QStringLiteral("THTTP::beginTransmission - Error ")));
    // The message ends with the name as the caller gave it, without .html or a number.
    EXPECT_TRUE(refused.getLastErrorMessage().endsWith(QStringLiteral(" creating HTML output file ") +
                                                       path(QStringLiteral("MedicalBillLetter"))));
    // A failed init leaves the page not ready, so emitting a line raises an error instead of
    // writing anywhere.
    const auto error = quillory::test::raised<EHTTPError>([&] { refused.emitLine(QStringLiteral("x")); });
    EXPECT_EQ(error.code(), 4412);
    EXPECT_TRUE(error.getTrace().contains(QStringLiteral("emit - Exception - ")));
    EXPECT_EQ(readFile(existing.fileName()), QByteArray("keep me"));
}

TEST_F(HTTPTest, TemplatesUpToTheirTableLengthAndNoFurther)
{
    // Numbers the lines from 1, so the last line of a page tells exactly where the template was
    // cut.
    const auto writeTemplate = [&](const QString& name, int lines) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= lines; ++i)
            file.write("<p>line " + QByteArray::number(i) + "</p>\r\n");
    };
    writeTemplate(QStringLiteral("full.tpl"), 1024);
    writeTemplate(QStringLiteral("long.tpl"), 1030);

    // One list serves all three pages, so its count grows through the test: 0 after the full
    // template, 1 after the long one, 2 after the refused file. It is declared before the pages
    // because they hold its address.
    TErrorList errors;
    THTTP full;
    full.setErrorList(&errors);
    full.setTemplateFolder(dir.path());
    ASSERT_TRUE(full.init(QStringLiteral("T"), QStringLiteral("full.tpl"), path(QStringLiteral("full"))));
    // Emitted after init yet expected ahead of the template, so the template's lines can't be
    // written until done.
    full.emitLine(QStringLiteral("<p>caller</p>"));
    full.done(THTTP::smNone);
    EXPECT_EQ(full.getLastErrorCode(), 0);
    EXPECT_EQ(errors.count(), 0);
    const QByteArray fullPage = readFile(path(QStringLiteral("full.html")));
    // No frame of its own: the caller's lines, then the template's.
    EXPECT_TRUE(fullPage.startsWith("  <p>caller</p>\r\n  <p>line 1</p>\r\n"));
    EXPECT_TRUE(fullPage.endsWith("  <p>line 1024</p>\r\n"));

    THTTP cut;
    cut.setErrorList(&errors);
    cut.setTemplateFolder(dir.path());
    // A template that is too long does not make init fail: the page is still written with the
    // first 1024 lines, and the trouble is told through the error code and the list.
    ASSERT_TRUE(cut.init(QStringLiteral("T"), QStringLiteral("long.tpl"), path(QStringLiteral("long"))));
    cut.done(THTTP::smNone);
    EXPECT_EQ(cut.getLastErrorCode(), 12);
    const QString message = QStringLiteral("THTTP::loadTemplate - file exceeds maximum length of 1023 lines");
    EXPECT_EQ(cut.getLastErrorMessage(), message);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.item(0).message, message);
    // The list entry carries -1, while the page itself reports 12 for the same error; only the
    // message is shared.
    EXPECT_EQ(errors.item(0).code, -1);
    EXPECT_FALSE(errors.item(0).flag);
    const QByteArray cutPage = readFile(path(QStringLiteral("long.html")));
    EXPECT_TRUE(cutPage.endsWith("  <p>line 1024</p>\r\n"));
    EXPECT_FALSE(cutPage.contains("line 1025"));

    // An output file that cannot be made goes to the list as well.
    THTTP refused;
    refused.setErrorList(&errors);
    EXPECT_FALSE(refused.init(QStringLiteral("T"), QString(), path(QStringLiteral("no/such/folder/page"))));
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.item(1).message, refused.getLastErrorMessage());
}

TEST_F(HTTPTest, EmitOutsideAnOpenPageIsRefused)
{
    THTTP page;
    const auto before = quillory::test::raised<EHTTPError>([&] { page.emitLine(QStringLiteral("x")); });
    // code() gives the outermost number. The trace runs from the cause, 4411, to the last level
    // passed, 4412.
    EXPECT_EQ(before.code(), 4412);
    EXPECT_EQ(before.trace().first(), QStringLiteral("4411 - THTTP::emit - HTTP controller not in READY state"));
    EXPECT_EQ(before.trace().last(), QStringLiteral("4412 - THTTP::emit"));

    ASSERT_TRUE(page.init(QStringLiteral("T"), QString(), path(QStringLiteral("t"))));
    const QString big(40000, QLatin1Char('x'));
    page.emitLine(big);
    page.done(THTTP::smNone);
    // The \r\n and indent before and the \r\n after show that all 40,000 characters stayed on one
    // line without a break.
    EXPECT_TRUE(readFile(path(QStringLiteral("t.html"))).contains("\r\n  " + big.toLatin1() + "\r\n"));
    // After done the page refuses lines for the same reason as before init.
    const auto after = quillory::test::raised<EHTTPError>([&] { page.emitLine(QStringLiteral("x")); });
    EXPECT_EQ(after.trace().first(), QStringLiteral("4411 - THTTP::emit - HTTP controller not in READY state"));
}

TEST_F(HTTPTest, TemporaryPageIsOneWellFormedPrivatePage)
{
    // Spaces, quotes and an ampersand in the folder name need two encodings in the link: percent
    // codes for the address, then &amp; for the HTML attribute.
    const QString css = path(QStringLiteral("style \"sheets\" & more/stylesheet.css"));
    THTTP page;
    page.addStyleSheetLink(css);
    page.addHtmlAttribute(QStringLiteral("LANG=\"en\""));
    ASSERT_TRUE(page.initTemporary(QStringLiteral("Welcome"), QStringLiteral("Welcome_XXXXXX.html")));
    page.emitLine(QStringLiteral("<p>Hello</p>"));
    page.done(THTTP::smNone);
    // The final name is known only from the page, since the Xs in the given name are a pattern to
    // be filled in.
    const QString file = page.getOutputFileName();
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("Welcome_")));
    // The mask 0x0777 leaves out the owner bits, so the expected value is 0x0600: the user may
    // read and write, group and others nothing.
    EXPECT_EQ(QFile::permissions(file) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
    const QString text = QString::fromUtf8(readFile(file));
    // Searched without the closing bracket because attributes follow the tag's name; the head and
    // body tags have none.
    EXPECT_EQ(text.count(QStringLiteral("<html")), 1);
    EXPECT_EQ(text.count(QStringLiteral("<head>")), 1);
    EXPECT_EQ(text.count(QStringLiteral("<body>")), 1);
    EXPECT_EQ(text.count(QStringLiteral("</html>")), 1);
    // The folder starts with a slash, so the address has three after file:. Spaces in the
    // temporary folder's own path are encoded here as well, so the check does not depend on where
    // that folder lies.
    EXPECT_TRUE(text.contains(QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"file://") +
                              QString(dir.path()).replace(QLatin1Char(' '), QStringLiteral("%20")) +
                              QStringLiteral("/style%20%22sheets%22%20&amp;%20more/stylesheet.css\">")));
    // The page was given a name without a folder, so the fixture's cleanup can't be relied on to
    // delete it.
    QFile::remove(file);
}

TEST_F(HTTPTest, ColorsAndResponseHead)
{
    // Red comes first, and the digits are upper case with two for each part.
    EXPECT_EQ(THTTP::color(rgbColor(0x12, 0xAB, 0xFF)), QStringLiteral("#12ABFF"));
    EXPECT_EQ(THTTP::statusText(404), QStringLiteral("Not Found"));
    // A status without a text gives an empty string.
    EXPECT_EQ(THTTP::statusText(306), QString());
    THTTP page;
    // A quote would end the quoted file name in the header early, so it is dropped: report".html
    // is sent as report.html. The head can be asked for without init.
    page.setDownloadName(QStringLiteral("report\".html"));
    EXPECT_EQ(page.responseHead(),
              QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                             "Content-Disposition: attachment; filename=\"report.html\"\r\n\r\n"));
}

}  // namespace
