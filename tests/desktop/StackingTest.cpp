// Which of the program's windows the window manager shows above which: the to-do list
// above the main window, and the program's message boxes above the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "desktop/XDesktop.h"
#include "foundation/MessageDlg.h"
#include "shell/ToDoList.h"
#include "ui/controls/Calculator.h"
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
        // Shown again, the list is framed anew a moment after it is mapped (the old frame's
        // news may still stand while that happens).
        EXPECT_TRUE(QTest::qWaitFor([&] { return frameOnScreen(toDo) == listFrame; }))
            << "list " << frameOnScreen(toDo) << ", before " << listFrame;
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

// The calculator stays above the main window, but a message box or a dialog that opens
// while it is up shows above it, whether the person last worked in the calculator or in
// the main window.
TEST_P(X11StackingTest, WhatOpensWhileTheCalculatorIsUpShowsAboveIt)
{
    QWidget* toDo = startWithToDoList();
    ASSERT_NE(toDo, nullptr);
    toDo->close();
    window->action(QStringLiteral("Calculator1"))->trigger();
    TfrmCalculator* calculator = TfrmCalculator::freeCalculator();
    ASSERT_NE(calculator, nullptr);
    ASSERT_TRUE(waitForFrame(calculator));
    ASSERT_TRUE(waitUntilAbove(calculator, window.get()));

    const auto expectAboveTheCalculator = [&](QWidget* dialog) {
        EXPECT_TRUE(waitForFrame(dialog));
        EXPECT_TRUE(waitUntilAbove(dialog, calculator))
            << "dialog " << stackIndex(dialog) << ", calculator " << stackIndex(calculator);
    };
    struct Opening {
        const char* what;
        std::function<void()> open;
    };
    const QList<Opening> openings = {
        {"message box",
         [&] {
             RealMessageBox real;
             bool seen = false;
             real.act = [&](TfrmMessageDlgWindow* box) {
                 seen = true;
                 expectAboveTheCalculator(box);
                 box->done(mrOk);
             };
             TfrmMessageDlg::showMessage(QStringLiteral("The birth date you entered lies in the future."), mkWarning,
                                         mbOK, 0);
             EXPECT_TRUE(seen);
         }},
        {"report options",
         [&] {
             bool seen = false;
             QTimer poll;
             poll.setInterval(10);
             QObject::connect(&poll, &QTimer::timeout, [&] {
                 auto* options = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                 if (!options || seen)
                     return;
                 seen = true;
                 poll.stop();
                 expectAboveTheCalculator(options);
                 options->reject();
             });
             poll.start();
             window->action(QStringLiteral("CorrespondenceHistory1"))->trigger();
             EXPECT_TRUE(seen);
         }},
    };
    for (const bool inCalculator : {true, false}) {
        QWidget* working = inCalculator ? static_cast<QWidget*>(calculator) : window.get();
        for (const Opening& opening : openings) {
            SCOPED_TRACE(std::string(opening.what) + (inCalculator ? ", the calculator" : ", the main window") +
                         " having the keyboard");
            working->activateWindow();
            ASSERT_TRUE(waitUntilItHasTheKeyboard(working));
            opening.open();
            ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
            // It still stays above the main window.
            EXPECT_TRUE(waitUntilAbove(calculator, window.get()));
        }
    }
    calculator->close();
}

INSTANTIATE_TEST_SUITE_P(Engines, X11StackingTest, ::testing::Values(Engine::SQLite), engineParamName);
