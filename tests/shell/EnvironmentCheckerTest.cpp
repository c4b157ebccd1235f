/*
 * Tests how findings about the machine (screen width, database driver, document opener, Qt
 * version) become problem lines and then one question to the user, and how the About box reacts to
 * clicks. A scripted probe stands in for the machine: a test installs a copy, then calls
 * problems() or check() on the checker. The question goes to the scripted message box, so an
 * answer has to be queued before check() runs.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "foundation/MessageDlg.h"
#include "shell/About.h"
#include "shell/EnvironmentChecker.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"

using namespace quillory::test;

namespace {

// The default arguments describe a machine that passes the four checks, so a case has to state
// only what it spoils.
class ScriptedProbe final : public IEnvironmentProbe {
public:
    explicit ScriptedProbe(int screenWidth = 1024, bool hasDriver = true, bool hasOpener = true, int qtMajor = 6)
        : width(screenWidth), driver(hasDriver), opener(hasOpener), qt(qtMajor)
    {
    }
    ScriptedProbe(const ScriptedProbe&) = default;

    int width;
    bool driver;
    bool opener;
    int qt;

    int screenWidth() const override { return width; }
    bool hasDatabaseDriver() const override { return driver; }
    bool hasDocumentOpener() const override { return opener; }
    int qtMajorVersion() const override { return qt; }
};

class EnvironmentCheckerTest : public ::testing::Test {
protected:
    // Hands the checker its own copy, so the caller's probe can be reused. The reference is taken
    // before the move, which empties the pointer, and it is good only while the checker keeps this
    // probe.
    ScriptedProbe& install(const ScriptedProbe& probe)
    {
        auto owned = std::make_unique<ScriptedProbe>(probe);
        ScriptedProbe& ref = *owned;
        checker.setProbe(std::move(owned));
        return ref;
    }
    TEnvironmentChecker checker;
};

TEST_F(EnvironmentCheckerTest, EachCheckReportsItsOwnLineInOrder)
{
    struct Case {
        const char* name;
        ScriptedProbe probe;
        QStringList lines;
    };
    ScriptedProbe narrow;
    // The limit lies between 799 and 800: 799 is reported, 800 passes.
    narrow.width = 799;
    ScriptedProbe exactly800;
    exactly800.width = 800;
    ScriptedProbe noDriverOldQt;
    noDriverOldQt.driver = false;
    noDriverOldQt.qt = 5;
    ScriptedProbe allBad(640, false, false, 5);
    const Case cases[] = {
        {"all well", ScriptedProbe{}, {}},
        {"800 wide", exactly800, {}},
        {"799 wide", narrow, {TEnvironmentChecker::kScreenProblem}},
        {"two", noDriverOldQt, {TEnvironmentChecker::kDriverProblem, TEnvironmentChecker::kQtProblem}},
        {"all",
         allBad,
         {TEnvironmentChecker::kScreenProblem, TEnvironmentChecker::kDriverProblem, TEnvironmentChecker::kOpenerProblem,
          TEnvironmentChecker::kQtProblem}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One checker serves the whole loop, so problems() has to ask the newly installed probe
        // and keep no lines from the case before.
        install(c.probe);
        EXPECT_EQ(checker.problems(), c.lines);
    }
}

TEST_F(EnvironmentCheckerTest, PassingChecksAskNothing)
{
    install(ScriptedProbe{});
    EXPECT_TRUE(checker.check());
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

TEST_F(EnvironmentCheckerTest, TheUserDecidesWhenAChecksFails)
{
    // Two of the four checks fail here, the first and the third.
    install(ScriptedProbe(700, true, false, 6));
    messageBox().answer(mrYes);
    EXPECT_TRUE(checker.check());
    messageBox().answer(mrNo);
    // The question is put again on a second call; the earlier Yes is not remembered, which is why
    // two requests are counted below.
    EXPECT_FALSE(checker.check());

    ASSERT_EQ(messageBox().requests().size(), 2);
    const TMessageRequest& request = messageBox().requests().first();
    EXPECT_EQ(request.caption, "Problems with Environment");
    EXPECT_EQ(request.kind, mkError);
    EXPECT_EQ(request.buttons, mbYesNo);
    EXPECT_EQ(request.topic, 1033);
    // Each problem on its own line, in the order of the checks.
    const QString list =
        "\r" + TEnvironmentChecker::kScreenProblem + "\r" + TEnvironmentChecker::kOpenerProblem + "\r\r";
    // Only the list and the blank line after it are fixed; the wording around them may change.
    EXPECT_TRUE(request.text.contains(list)) << request.text.toStdString();
}

TEST(AboutBox, ShowsVersionAndReleaseDateAndClosesOnAClickWhenModal)
{
    TfrmAbout about;
    about.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.size(), QSize(692, 336));
    EXPECT_EQ(about.lblDate()->text(), "January 24, 2003");
    EXPECT_TRUE(about.lblVersion()->text().startsWith("Version "));
    EXPECT_NE(about.lblVersion()->text(), "Version 0.00");
    saveScreen(&about, "AboutBox");

    // Shown as the splash, a click leaves it open.
    QTest::mouseClick(about.lblDate(), Qt::LeftButton);
    EXPECT_TRUE(about.isVisible());
    about.hide();

    // exec() blocks in its own event loop, so the click has to be scheduled beforehand; the zero
    // timer fires once that loop runs.
    QTimer::singleShot(0, &about, [&] { QTest::mouseClick(about.lblVersion(), Qt::LeftButton); });
    EXPECT_EQ(about.exec(), mrOk);
}

}  // namespace
