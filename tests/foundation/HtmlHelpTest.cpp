#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/HtmlHelp.h"

namespace {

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
        UnloadHtmlHelp();
        ASSERT_TRUE(data.isValid());
        setHelpViewer(&viewer);
    }
    void TearDown() override
    {
        UnloadHtmlHelp();
        setHelpViewer(nullptr);
    }
    void writePage(const QString& name)
    {
        QDir().mkpath(data.path() + "/help");
        QFile page(data.path() + "/help/" + name);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>help</body></html>");
    }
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
    EXPECT_TRUE(LoadHtmlHelp(QString())) << "already loaded";
    EXPECT_EQ(helpFolder(), QDir::cleanPath(data.path() + "/help"));

    struct Case {
        int command, data;
        QString page;  // empty: nothing shown
    };
    const Case cases[] = {
        {HH_HELP_CONTEXT, 42, page("42.html")},    {HH_HELP_CONTEXT, 7, page("index.html")},  // a topic without a page
        {HH_HELP_CONTEXT, 0, page("index.html")},  {HH_DISPLAY_TOPIC, 0, page("index.html")},
        {HH_DISPLAY_INDEX, 0, page("index.html")}, {99, 0, QString()},
    };
    for (const Case& c : cases) {
        viewer.shown.clear();
        EXPECT_EQ(HtmlHelp(nullptr, "Quillory.chm", c.command, c.data), !c.page.isEmpty()) << c.command;
        EXPECT_EQ(viewer.shown, c.page.isEmpty() ? QStringList() : QStringList{c.page}) << c.command << " " << c.data;
    }

    EXPECT_TRUE(HtmlHelp(nullptr, QString(), HH_CLOSE_ALL, 0));
    EXPECT_EQ(viewer.closed, 1);
    UnloadHtmlHelp();
    EXPECT_EQ(viewer.closed, 2);
    EXPECT_FALSE(helpAvailable());
    EXPECT_FALSE(HtmlHelp(nullptr, QString(), HH_DISPLAY_INDEX, 0));
}

TEST_F(HtmlHelpTest, NothingShowsWithoutAViewer)
{
    writePage("index.html");
    ASSERT_TRUE(LoadHtmlHelp(data.path()));
    setHelpViewer(nullptr);
    EXPECT_FALSE(HtmlHelp(nullptr, QString(), HH_DISPLAY_INDEX, 0));
}
