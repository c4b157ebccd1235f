// Where the program's windows open again at the next start: exactly where the user left
// them, frame and size, start after start.
#include <gtest/gtest.h>

#include "desktop/XDesktop.h"
#include "shell/ToDoList.h"

using namespace quillory::test;
using namespace quillory::test::x11;

class X11PlacementTest : public XMainWindowTest {};

// Start after start, the main window and the to-do list come back exactly where the user left them: frame and size.
TEST_P(X11PlacementTest, TheWindowsComeBackWhereTheyWereLeftStartAfterStart)
{
    ASSERT_TRUE(loadHelp());
    markLaterStart();
    ASSERT_TRUE(startShown());
    const QRect mainFrame(140, 70, 960, 640);
    ASSERT_TRUE(placeByHand(window.get(), mainFrame)) << frameOnScreen(window.get());
    ASSERT_NE(window->toDoController(), nullptr);
    QWidget* toDo = window->toDoController()->view();
    ASSERT_TRUE(waitForFrame(toDo));
    const QRect toDoFrame(700, 400, 500, 240);
    ASSERT_TRUE(placeByHand(toDo, toDoFrame)) << frameOnScreen(toDo);

    for (int start = 2; start <= 5; ++start) {
        SCOPED_TRACE(start);
        // The list keeps its place when the user closes it; the program then.
        ASSERT_TRUE(closeByHand(toDo));
        ASSERT_TRUE(closeByHand(window.get()));
        window.reset();
        ASSERT_TRUE(startShown());
        EXPECT_EQ(frameOnScreen(window.get()), mainFrame);
        ASSERT_NE(window->toDoController(), nullptr);
        toDo = window->toDoController()->view();
        ASSERT_TRUE(waitForFrame(toDo));
        EXPECT_EQ(frameOnScreen(toDo), toDoFrame);
    }
}

// The first page window of a session changes nothing of the main window: it keeps its
// window on the X server, its place and its maximised state, and so does the next start.
TEST_P(X11PlacementTest, TheFirstPageWindowLeavesTheMainWindowAsItWas)
{
    ASSERT_TRUE(loadHelp());
    markLaterStart();
    ASSERT_TRUE(startShown());
    const QRect mainFrame(300, 50, 960, 640);
    ASSERT_TRUE(placeByHand(window.get(), mainFrame)) << frameOnScreen(window.get());
    xcb_window_t native = windowOf(window.get());
    ASSERT_NE(openHelp(), nullptr);
    EXPECT_EQ(windowOf(window.get()), native);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frameOnScreen(window.get()) == mainFrame; }))
        << frameOnScreen(window.get());
    ASSERT_TRUE(closeByHand(window.get()));
    window.reset();
    ASSERT_TRUE(startShown());
    EXPECT_EQ(frameOnScreen(window.get()), mainFrame);

    // Maximised: the page window leaves it maximised, at this start and the next.
    maximiseByHand(window.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return maximisedOnScreen(window.get()) && window->isMaximized(); }));
    const QRect maximised = workArea();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameOnScreen(window.get()) == maximised; }))
        << frameOnScreen(window.get());
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        native = windowOf(window.get());
        ASSERT_NE(openHelp(), nullptr);
        EXPECT_EQ(windowOf(window.get()), native);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return maximisedOnScreen(window.get()) && window->isMaximized() && frameOnScreen(window.get()) == maximised;
        })) << frameOnScreen(window.get());
        ASSERT_TRUE(closeByHand(window.get()));
        window.reset();
        ASSERT_TRUE(startShown());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return maximisedOnScreen(window.get()) && window->isMaximized() && frameOnScreen(window.get()) == maximised;
        })) << frameOnScreen(window.get());
    }
}

// A person who maximises the main window finds its normal place again when making it
// normal, whatever number of sessions it stayed maximised: through a restart, through a
// whole session spent maximised, and through the next one.
TEST_P(X11PlacementTest, TheNormalPlaceSurvivesMaximisedSessions)
{
    markLaterStart();
    ASSERT_TRUE(startShown());
    if (window->toDoController() && window->toDoController()->view())
        window->toDoController()->view()->close();
    const QRect normal(150, 60, 960, 640);
    ASSERT_TRUE(placeByHand(window.get(), normal)) << frameOnScreen(window.get());
    maximiseByHand(window.get());
    const auto maximised = [&] {
        return QTest::qWaitFor([&] {
            return maximisedOnScreen(window.get()) && window->isMaximized() &&
                frameOnScreen(window.get()) == workArea();
        });
    };
    ASSERT_TRUE(maximised()) << frameOnScreen(window.get());
    for (int start = 2; start <= 4; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(closeByHand(window.get()));
        window.reset();
        ASSERT_TRUE(startShown());
        ASSERT_TRUE(maximised()) << frameOnScreen(window.get());
        // The second session ends as it began, maximised.
        if (start == 2)
            continue;
        askWindowManager(
            window.get(), "_NET_WM_STATE",
            {0 /* remove */, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"), kUserRequest});
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !maximisedOnScreen(window.get()) && !window->isMaximized() &&
                frameOnScreen(window.get()) == normal && window->windowHandle()->frameGeometry() == normal;
        })) << frameOnScreen(window.get());
        maximiseByHand(window.get());
        ASSERT_TRUE(maximised()) << frameOnScreen(window.get());
    }
}

// A window left with its title bar above the screen's top opens with its title bar on
// the screen, where the user can take it.
TEST_P(X11PlacementTest, ATitleBarNeverOpensOffTheScreen)
{
    markLaterStart();
    ASSERT_TRUE(startShown());
    const QRect area = workArea();
    ASSERT_FALSE(area.isEmpty());
    ASSERT_TRUE(placeByHand(window.get(), QRect(area.left() + 100, area.top() - 15, 900, 600)));
    ASSERT_TRUE(closeByHand(window.get()));
    window.reset();
    ASSERT_TRUE(startShown());
    EXPECT_EQ(frameOnScreen(window.get()), QRect(area.left() + 100, area.top(), 900, 600));
}

INSTANTIATE_TEST_SUITE_P(Engines, X11PlacementTest, ::testing::Values(Engine::SQLite), engineParamName);
