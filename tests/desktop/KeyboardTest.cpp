// Which of the program's windows has the keyboard on the desktop: the window the person
// works in keeps it while the program's "Please Wait" window comes and goes, and at the
// first start the window the person must answer has it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>

#include "dataentry/wizards/Wizard.h"
#include "desktop/XDesktop.h"
#include "shell/ToDoList.h"
#include "ui/controls/LiteEdit.h"
#include "ui/framework/MessageDlgWindow.h"
#include "ui/framework/PleaseWaitForm.h"
#include "ui/framework/RealMessageBox.h"

using namespace quillory::test;
using namespace quillory::test::x11;

class X11KeyboardTest : public XMainWindowTest {
protected:
    void SetUp() override
    {
        XMainWindowTest::SetUp();
        m_pleaseWaitBefore = TfrmPleaseWait::install();  // as the program installs it
    }
    void TearDown() override
    {
        TPleaseWait::setForm(m_pleaseWaitBefore);
        XMainWindowTest::TearDown();
    }

private:
    IPleaseWaitForm* m_pleaseWaitBefore = nullptr;
};

TEST_P(X11KeyboardTest, TheKeyboardStaysInTheWindowWhoseRecordWindowLoadsLongLists)
{
    lengthenTheBillsLists();
    markLaterStart();
    ASSERT_TRUE(startShown());
    // The person clicks into the main window's empty area and opens the bills from the
    // View menu by keyboard.
    clickAt(window->mdiArea()->mapToGlobal(window->mdiArea()->rect().center()));
    ASSERT_TRUE(waitUntilItHasTheKeyboard(window.get()));
    TfrmPleaseWait& pleaseWait = TfrmPleaseWait::instance();
    const int stepsBefore = pleaseWait.stepCount();
    // However slow the machine: each time the window shows, its job goes on only once the
    // window manager has taken the window in (and given it the keyboard, had it wanted it).
    QElapsedTimer clock;
    clock.start();
    TfrmPleaseWait::setClock([&] {
        if (pleaseWait.isVisible() && stackIndex(&pleaseWait) < 0) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return stackIndex(&pleaseWait) >= 0; }));
        }
        return clock.elapsed();
    });
    struct ClockBack {
        ~ClockBack() { TfrmPleaseWait::setClock({}); }
    } clockBack;
    KeyboardNews news;
    pressKeys({kAltKey, 'v'});
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
    pressKeys({'m'});
    ASSERT_TRUE(QTest::qWaitFor([&] { return recordWindow(QStringLiteral("Medical Bills")); }));
    TfrmDataEntryView* bills = recordWindow(QStringLiteral("Medical Bills"));
    ASSERT_NE(bills, nullptr);
    ASSERT_FALSE(pleaseWait.isVisible());
    ASSERT_NE(pleaseWait.stepCount(), stepsBefore) << "no list was long enough for the Please Wait window";

    // The window it opened in keeps the keyboard: what the person types reaches the find
    // box that the record window gave the keyboard to.
    EXPECT_FALSE(news.given.contains(windowOf(&pleaseWait))) << "the Please Wait window took the keyboard";
    EXPECT_TRUE(waitUntilItHasTheKeyboard(window.get()))
        << "keyboard " << inputFocus() << ", active " << activeWindow() << ", main window " << windowOf(window.get());
    ASSERT_TRUE(bills->findEdit()->hasFocus());
    typeText("inv");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bills->findEdit()->text() == QStringLiteral("inv"); }))
        << "the find box reads '" << bills->findEdit()->text().toStdString() << "'";
}

TEST_P(X11KeyboardTest, AtTheFirstStartTheWindowsToAnswerHaveTheKeyboardOneAfterTheOther)
{
    // The first start greets the person with the welcome page, then asks for the
    // preferences in their wizard; the to-do list opens beside the wizard in its corner.
    {
        RealMessageBox real;
        bool greeted = false;
        real.act = [&](TfrmMessageDlgWindow* box) {
            greeted = waitUntilItHasTheKeyboard(box);
            pressKeys({kReturnKey});
        };
        ASSERT_TRUE(startShown());
        EXPECT_TRUE(greeted) << "the welcome page did not have the keyboard";
        EXPECT_EQ(real.captions, QStringList{QStringLiteral("Welcome!")});
    }
    TfrmWizard* wizard = nullptr;
    for (QMdiSubWindow* frame : window->mdiArea()->subWindowList())
        if (auto* found = qobject_cast<TfrmWizard*>(frame->widget()))
            wizard = found;
    ASSERT_NE(wizard, nullptr);
    ASSERT_EQ(wizard->getStepNumber(), 1);
    ASSERT_NE(window->toDoController(), nullptr);
    QWidget* toDo = window->toDoController()->view();
    ASSERT_NE(toDo, nullptr);
    ASSERT_TRUE(waitForFrame(toDo));
    EXPECT_EQ(frameOnScreen(toDo).topLeft(), workArea().topLeft());
    EXPECT_TRUE(waitUntilAbove(toDo, window.get()));

    // The wizard has the keyboard: Alt+N goes on to the next step.
    EXPECT_TRUE(waitUntilItHasTheKeyboard(window.get()))
        << "keyboard " << inputFocus() << ", active " << activeWindow() << ", main window " << windowOf(window.get())
        << ", list " << windowOf(toDo);
    EXPECT_TRUE(wizard->isAncestorOf(QApplication::focusWidget()));
    pressKeys({kAltKey, 'n'});
    EXPECT_TRUE(QTest::qWaitFor([&] { return wizard->getStepNumber() == 2; })) << "step " << wizard->getStepNumber();

    // The person leaves the wizard for now.
    const QPointer<TfrmWizard> open(wizard);
    messageBox().answer(mrYes);
    clickAt(wizard->cancelButton()->mapToGlobal(wizard->cancelButton()->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !open; }));
}

INSTANTIATE_TEST_SUITE_P(Engines, X11KeyboardTest, ::testing::Values(Engine::SQLite), engineParamName);
