// Which of the program's windows the window manager shows above which: the to-do list
// above the main window, and the program's message boxes above the list.
#include <gtest/gtest.h>

#include "desktop/XDesktop.h"
#include "foundation/MessageDlg.h"
#include "shell/ToDoList.h"
#include "ui/framework/MessageDlgWindow.h"
#include "ui/framework/RealMessageBox.h"

using namespace quillory::test;
using namespace quillory::test::x11;

class X11StackingTest : public XMainWindowTest {
protected:
    // A later start of the program, shown; its to-do list once the window manager framed
    // it, null when there is none.
    QWidget* startWithToDoList()
    {
        markLaterStart();
        if (!startShown() || !window->toDoController())
            return nullptr;
        QWidget* toDo = window->toDoController()->view();
        return toDo && waitForFrame(toDo) ? toDo : nullptr;
    }
};

TEST_P(X11StackingTest, AtEveryStartTheToDoListShowsAboveTheMainWindow)
{
    markLaterStart();
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(startShown());
        ASSERT_NE(window->toDoController(), nullptr);
        QWidget* toDo = window->toDoController()->view();
        ASSERT_NE(toDo, nullptr);
        ASSERT_TRUE(waitForFrame(toDo));
        EXPECT_TRUE(waitUntilAbove(toDo, window.get()))
            << "list " << stackIndex(toDo) << ", main window " << stackIndex(window.get());
        window->close();
        window.reset();
    }
}

TEST_P(X11StackingTest, TheToDoListStaysAboveTheMainWindowOnceAPageWindowOpened)
{
    // The page engine draws into the main window; the list must stay the main window's
    // own, also when it is hidden and shown again.
    ASSERT_TRUE(loadHelp());
    QWidget* toDo = startWithToDoList();
    ASSERT_NE(toDo, nullptr);
    const QRect listFrame = frameOnScreen(toDo);
    const xcb_window_t mainWindow = windowOf(window.get());
    ASSERT_NE(openHelp(), nullptr);
    EXPECT_EQ(windowOf(window.get()), mainWindow);
    for (int shown = 1; shown <= 2; ++shown) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(property(windowOf(toDo), "WM_TRANSIENT_FOR"), QList<uint32_t>{windowOf(window.get())})
            << "the list's owner " << property(windowOf(toDo), "WM_TRANSIENT_FOR").value(0) << ", main window "
            << windowOf(window.get());
        // The person clicks into the main window.
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(waitForFrame(window.get()));
        EXPECT_TRUE(waitUntilAbove(toDo, window.get()))
            << "list " << stackIndex(toDo) << ", main window " << stackIndex(window.get());
        EXPECT_TRUE(toDo->isVisible());
        EXPECT_EQ(frameOnScreen(toDo), listFrame);
        toDo->hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return stackIndex(toDo) < 0; }));
        toDo->show();
        ASSERT_TRUE(waitForFrame(toDo));
    }
}

TEST_P(X11StackingTest, AMessageBoxOfTheProgramShowsAboveTheToDoList)
{
    QWidget* toDo = startWithToDoList();
    ASSERT_NE(toDo, nullptr);

    bool seen = false;
    {
        RealMessageBox real;
        real.act = [&](TfrmMessageDlgWindow* box) {
            seen = true;
            EXPECT_TRUE(waitForFrame(box));
            EXPECT_TRUE(waitUntilAbove(box, toDo)) << "box " << stackIndex(box) << ", list " << stackIndex(toDo);
            EXPECT_TRUE(waitUntilAbove(box, window.get()));
            box->done(mrOk);
        };
        TfrmMessageDlg::showMessage(QStringLiteral("The birth date you entered lies in the future."), mkWarning, mbOK,
                                    0);
    }
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Engines, X11StackingTest, ::testing::Values(Engine::SQLite), engineParamName);
