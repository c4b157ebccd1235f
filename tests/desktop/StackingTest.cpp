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

class X11StackingTest : public XMainWindowTest {};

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

TEST_P(X11StackingTest, AMessageBoxOfTheProgramShowsAboveTheToDoList)
{
    markLaterStart();
    ASSERT_TRUE(startShown());
    ASSERT_NE(window->toDoController(), nullptr);
    QWidget* toDo = window->toDoController()->view();
    ASSERT_NE(toDo, nullptr);
    ASSERT_TRUE(waitForFrame(toDo));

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
