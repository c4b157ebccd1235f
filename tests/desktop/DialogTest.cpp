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

    // Runs `open`, which opens a dialog (modal or not); checks where the dialog's frame
    // shows once the window manager framed it, and closes it.
    void expectOverMainWindow(const std::function<void()>& open, const char* name)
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
            const QRect owner = frameOnScreen(window.get());
            const QRect frame = frameOnScreen(dialog);
            EXPECT_TRUE(owner.contains(frame)) << "dialog " << frame << ", main window " << owner;
            EXPECT_LE((frame.center() - owner.center()).manhattanLength(), 2)
                << "dialog " << frame << ", main window " << owner;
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

INSTANTIATE_TEST_SUITE_P(Engines, X11DialogTest, ::testing::Values(Engine::SQLite), engineParamName);
