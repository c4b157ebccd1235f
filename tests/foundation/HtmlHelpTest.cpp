/*
 * Checks how help is loaded from a data folder, how commands are turned into page files and how
 * those reach the registered viewer. The loaded folder and the viewer outlive a single call, so
 * the fixture resets both around each test. The first tests build small help folders in a
 * temporary directory; the later ones inspect the pages and style sheet in the source tree,
 * reading them as plain text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "foundation/HtmlHelp.h"

namespace {

// Keeps the page paths in the order shown and counts closeAll calls, so tests can check the
// outcome without opening a window.
class RecordingViewer final : public IHelpViewer {
public:
    void showPage(QWidget*, const QString& pageFile) override { shown.append(pageFile); }
    void closeAll() override { ++closed; }
    QStringList shown;
    int closed = 0;
};

class HtmlHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Unloading calls closeAll on the viewer in place, so it comes before this test's viewer
        // is set; the closed count then starts at 0.
        UnloadHtmlHelp();
        ASSERT_TRUE(data.isValid());
        setHelpViewer(&viewer);
    }
    void TearDown() override
    {
        // Unload while the viewer is still registered, then clear the pointer: the viewer is a
        // member of the fixture and dies with it.
        UnloadHtmlHelp();
        setHelpViewer(nullptr);
    }
    // A failed assertion here leaves only this helper, not the test that called it.
    void writePage(const QString& name)
    {
        // mkpath also succeeds when the folder exists, so a test can write several pages.
        QDir().mkpath(data.path() + "/help");
        QFile page(data.path() + "/help/" + name);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>help</body></html>");
    }
    // Paths are compared as strings, so the expected one is cleaned to match.
    QString page(const QString& name) const { return QDir::cleanPath(data.path() + "/help/" + name); }

    QTemporaryDir data;
    RecordingViewer viewer;
};

}  // namespace

TEST_F(HtmlHelpTest, NoPagesMeansNoHelp)
{
    EXPECT_FALSE(LoadHtmlHelp(data.path()));
    EXPECT_FALSE(LoadHtmlHelp(QString()));
    writePage("42.html");  // a topic page without the index does not make help
    EXPECT_FALSE(LoadHtmlHelp(data.path()));
    EXPECT_FALSE(helpAvailable());
    EXPECT_FALSE(HtmlHelp(nullptr, "Quillory.chm", HH_HELP_CONTEXT, 42));
    EXPECT_TRUE(viewer.shown.isEmpty());
}

TEST_F(HtmlHelpTest, CommandsShowTheirPages)
{
    writePage("index.html");
    writePage("42.html");
    ASSERT_TRUE(LoadHtmlHelp(data.path()));
    EXPECT_TRUE(helpAvailable());
    // The same empty path fails when nothing is loaded; here it succeeds because the earlier load
    // still holds.
    EXPECT_TRUE(LoadHtmlHelp(QString())) << "already loaded";
    EXPECT_EQ(helpFolder(), QDir::cleanPath(data.path() + "/help"));

    struct Case {
        int command, data;
        QString page;  // empty: nothing shown
    };
    // Only the index and topic 42 have pages. Topics 7 and 0 therefore fall back to the index,
    // while the unknown command 99 shows nothing and returns false.
    const Case cases[] = {
        {HH_HELP_CONTEXT, 42, page("42.html")},    {HH_HELP_CONTEXT, 7, page("index.html")},  // a topic without a page
        {HH_HELP_CONTEXT, 0, page("index.html")},  {HH_DISPLAY_TOPIC, 0, page("index.html")},
        {HH_DISPLAY_INDEX, 0, page("index.html")}, {99, 0, QString()},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so the comparison sees only what this command showed.
        viewer.shown.clear();
        EXPECT_EQ(HtmlHelp(nullptr, "Quillory.chm", c.command, c.data), !c.page.isEmpty()) << c.command;
        EXPECT_EQ(viewer.shown, c.page.isEmpty() ? QStringList() : QStringList{c.page}) << c.command << " " << c.data;
    }

    EXPECT_TRUE(HtmlHelp(nullptr, QString(), HH_CLOSE_ALL, 0));
    EXPECT_EQ(viewer.closed, 1);
    UnloadHtmlHelp();
    // One close came from HH_CLOSE_ALL, the second comes from unloading.
    EXPECT_EQ(viewer.closed, 2);
    EXPECT_FALSE(helpAvailable());
    EXPECT_FALSE(HtmlHelp(nullptr, QString(), HH_DISPLAY_INDEX, 0));
}

TEST_F(HtmlHelpTest, NothingShowsWithoutAViewer)
{
    writePage("index.html");
    ASSERT_TRUE(LoadHtmlHelp(data.path()));
    // Help stays loaded, so the false result below can come only from the absent viewer.
    setHelpViewer(nullptr);
    EXPECT_FALSE(HtmlHelp(nullptr, QString(), HH_DISPLAY_INDEX, 0));
}

// The pages that ship with the program, in the source tree's resources.
namespace {

// The macro must expand to a string literal, since it is joined to "/resources" at compile time.
const QString kShippedData = QStringLiteral(QUILLORY_SOURCE_DIR "/resources");

// A file that can't be opened gives the same empty string as an empty file, so callers assert on
// the text first. Text mode turns CRLF into a plain newline.
QString readText(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(in.readAll());
}

}  // namespace

TEST_F(HtmlHelpTest, EveryTopicTheProgramUsesHasItsPage)
{
    ASSERT_TRUE(LoadHtmlHelp(kShippedData));
    // The topics that windows and messages pass: login, welcome center, no connection,
    // the reset commands, first start, the update answers, the environment check.
    const int topics[] = {8, 11, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1033};
    for (int topic : topics) {
        const QString expected = QDir::cleanPath(kShippedData + QStringLiteral("/help/%1.html").arg(topic));
        // The exact path is compared because HtmlHelp answers a topic without a page with the
        // index, which would hide a missing file.
        EXPECT_EQ(helpPage(HH_HELP_CONTEXT, topic), expected) << topic;
    }
}

TEST_F(HtmlHelpTest, ShippedPagesAreWellFormedAndLinked)
{
    const QDir folder(kShippedData + QStringLiteral("/help"));
    const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    // Also stops an empty folder from passing, as the loop below would then check nothing.
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));

    // Needs one visible character: "<title>Login</title>" matches, "<title> </title>" does not.
    const QRegularExpression title(QStringLiteral("<title>\\s*\\S[^<]*</title>"));
    // Captures double-quoted targets only.
    const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    for (const QString& name : pages) {
        const QString text = readText(folder.filePath(name));
        ASSERT_FALSE(text.isEmpty()) << name.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("<html")) && text.contains(QStringLiteral("</html>")))
            << name.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("<body")) && text.contains(QStringLiteral("</body>")))
            << name.toStdString();
        EXPECT_TRUE(title.match(text).hasMatch()) << name.toStdString() << ": no title";
        EXPECT_FALSE(text.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) << name.toStdString();
        if (name != QStringLiteral("index.html")) {
            EXPECT_TRUE(text.contains(QStringLiteral("href=\"index.html\""))) << name.toStdString() << ": no way back";
        }

        // Every link within the help, and the style sheet, leads to a file that is there.
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (target.contains(QLatin1Char(':')))
                continue;  // mailto:, https: and the like
            // The fragment is cut off before the lookup, so "8.html#top" checks 8.html. A bare
            // "#top" leaves no file name and fails, so links within a page must name the page as
            // well.
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            EXPECT_TRUE(QFileInfo(folder.filePath(file)).isFile())
                << name.toStdString() << " links to the missing " << target.toStdString();
        }
    }
}

TEST_F(HtmlHelpTest, RootStyleSheetIsPlainCss)
{
    const QString css = readText(kShippedData + QStringLiteral("/stylesheet.css"));
    ASSERT_FALSE(css.isEmpty());
    // Equal counts reveal a lost brace, though not braces in the wrong order.
    EXPECT_EQ(css.count(QLatin1Char('{')), css.count(QLatin1Char('}')));
    for (const QString& selector : {QStringLiteral("body"), QStringLiteral(".topic"), QStringLiteral("table")})
        EXPECT_TRUE(css.contains(selector + QStringLiteral(" {"))) << selector.toStdString();
    // Quotes belong only around font family names.
    for (const QString& line : css.split(QLatin1Char('\n')))
        if (line.contains(QLatin1Char('"'))) {
            // The line itself must begin with the property, so a quoted font name can't share a
            // line with its selector or wrap onto the next one.
            EXPECT_TRUE(line.trimmed().startsWith(QStringLiteral("font-family:"))) << line.toStdString();
        }
}
