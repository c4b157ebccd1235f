// Where the program's dialogs open on the desktop: over the main window, whatever opens
// them and however they run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "desktop/XDesktop.h"
#include "shell/ToDoList.h"
#include "support/ScriptedMessageBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/web/Browser.h"

using namespace quillory::test;
using namespace quillory::test::x11;

namespace {

// A window of the program that opened after the main window started: not the main
// window, not its to-do list.
QWidget* newWindow(const QWidget* main)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal)
        return modal;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != main && widget->isVisible() && widget->objectName() != QStringLiteral("frmToDoList") &&
            (widget->windowType() == Qt::Dialog || widget->windowType() == Qt::Tool))
            return widget;
    return nullptr;
}

}  // namespace

class X11DialogTest : public XMainWindowTest {
protected:
    // The main window of a later start away from the middle of the screen, so that a
    // dialog centred on the screen is not taken for one centred on the main window.
    void startPlaced()
    {
        markLaterStart();
        ASSERT_TRUE(startShown());
        // Both on the X server and in Qt's idea of it: a dialog is centred on the frame Qt
        // knows.
        ASSERT_TRUE(placeByHand(window.get(), QRect(420, 160, 820, 600))) << frameOnScreen(window.get());
        if (window->toDoController() && window->toDoController()->view())
            window->toDoController()->view()->close();
    }

    // Runs `open`, which opens a dialog (modal or not); once the window manager framed the
    // dialog, runs `check` on it and closes it.
    void withNewDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& check, const char* name)
    {
        SCOPED_TRACE(name);
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* dialog = newWindow(window.get());
            if (!dialog || seen)
                return;
            seen = true;
            poll.stop();
            EXPECT_TRUE(waitForFrame(dialog));
            check(dialog);
            if (auto* box = qobject_cast<QDialog*>(dialog); box && box->isModal())
                box->reject();
            else
                dialog->close();
        });
        poll.start();
        open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }));
        poll.stop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !newWindow(window.get()); }));
    }

    // The dialog's frame shows centred on the main window's.
    void expectOverMainWindow(const std::function<void()>& open, const char* name)
    {
        withNewDialog(
            open,
            [&](QWidget* dialog) {
                const QRect owner = frameOnScreen(window.get());
                const QRect frame = frameOnScreen(dialog);
                EXPECT_TRUE(owner.contains(frame)) << "dialog " << frame << ", main window " << owner;
                EXPECT_LE((frame.center() - owner.center()).manhattanLength(), 2)
                    << "dialog " << frame << ", main window " << owner;
            },
            name);
    }

    // The user presses the dialog's minimise and maximise buttons that the window manager
    // draws: the dialog stays as it was, and so does the main window.
    void expectNeitherMinimisedNorMaximised(const std::function<void()>& open, const char* name)
    {
        withNewDialog(
            open,
            [&](QWidget* dialog) {
                const QRect frame = frameOnScreen(dialog);
                minimiseByHand(dialog);
                ASSERT_TRUE(waitForWindowManager(dialog));
                EXPECT_TRUE(QTest::qWaitFor([&] {
                    return windowManagerState(dialog) == 1 && windowManagerState(window.get()) == 1;
                })) << "dialog "
                    << windowManagerState(dialog) << ", main window " << windowManagerState(window.get());
                maximiseByHand(dialog);
                ASSERT_TRUE(waitForWindowManager(dialog));
                EXPECT_TRUE(QTest::qWaitFor([&] { return frameOnScreen(dialog) == frame; }))
                    << frameOnScreen(dialog) << " instead of " << frame;
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_EQ(dialog->windowState(), Qt::WindowNoState);
            },
            name);
    }
};

TEST_P(X11DialogTest, DialogsOpenOverTheMainWindow)
{
    ASSERT_TRUE(loadHelp());
    startPlaced();
    // A tool of its own (not modal), a modal window of the program, and the print dialog
    // of a page window.
    expectOverMainWindow([&] { window->action(QStringLiteral("Calculator1"))->trigger(); }, "calculator");
    // Closing the matching window asks whether the match is to be cancelled.
    messageBox().answer(mrYes);
    expectOverMainWindow(
        [&] { window->action(QStringLiteral("MatchaMedicalBilltoanExplanationofBenefits1"))->trigger(); },
        "matching window");
    TfrmBrowser* browser = openHelp();
    ASSERT_NE(browser, nullptr);
    // The page's own Print... button (it asks for the printer).
    expectOverMainWindow(
        [&] { QTest::mouseClick(browser->button(QStringLiteral("cmdPrintWithDialog")), Qt::LeftButton); },
        "print dialog");
}

TEST_P(X11DialogTest, DialogsAreNeitherMinimisedNorMaximised)
{
    ASSERT_TRUE(loadHelp());
    startPlaced();
    expectNeitherMinimisedNorMaximised([&] { window->action(QStringLiteral("Calculator1"))->trigger(); }, "calculator");
    expectNeitherMinimisedNorMaximised([&] { window->action(QStringLiteral("InsuranceCoverageSummary1"))->trigger(); },
                                       "report options");
    TfrmBrowser* browser = openHelp();
    ASSERT_NE(browser, nullptr);
    expectNeitherMinimisedNorMaximised(
        [&] { QTest::mouseClick(browser->button(QStringLiteral("cmdPrintWithDialog")), Qt::LeftButton); },
        "print dialog");
}

INSTANTIATE_TEST_SUITE_P(Engines, X11DialogTest, ::testing::Values(Engine::SQLite), engineParamName);
