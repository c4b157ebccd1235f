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
#include "ui/controls/Calculator.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"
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
    ASSERT_TRUE(clickAtAndWait(window->mdiArea()->mapToGlobal(window->mdiArea()->rect().center())));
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

// A window that a command opens has the keyboard, wherever the person gave the command:
// in the main window, or in the to-do list that stays above it (which has the keyboard at
// every later start), by its menu bar's keys or by Do Task!.
TEST_P(X11KeyboardTest, TheWindowACommandOpensHasTheKeyboardWhereverTheCommandCameFrom)
{
    markLaterStart();
    ASSERT_TRUE(startShown());
    ASSERT_NE(window->toDoController(), nullptr);
    auto* toDo = qobject_cast<TfrmToDoList*>(window->toDoController()->view());
    ASSERT_NE(toDo, nullptr);
    ASSERT_TRUE(waitForFrame(toDo));
    const auto clickInto = [](QWidget* widget) {
        ASSERT_TRUE(clickAtAndWait(widget->mapToGlobal(widget->rect().center())));
    };
    // Alt+V, Y opens the payments; what the person types next lands in their find box.
    const auto payments = [&] {
        pressKeys({kAltKey, 'v'});
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
        pressKeys({'y'});
        ASSERT_TRUE(QTest::qWaitFor([&] { return recordWindow(QStringLiteral("Payments")); }));
        TfrmDataEntryView* opened = recordWindow(QStringLiteral("Payments"));
        EXPECT_TRUE(waitUntilItHasTheKeyboard(window.get()))
            << "keyboard " << inputFocus() << ", main window " << windowOf(window.get()) << ", list " << windowOf(toDo);
        ASSERT_TRUE(opened->findEdit()->hasFocus());
        typeText("smith");
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened->findEdit()->text() == QStringLiteral("smith"); }))
            << "the find box reads '" << opened->findEdit()->text().toStdString() << "'";
        opened->parentWidget()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !recordWindow(QStringLiteral("Payments")); }));
    };
    // The same, with the name typed on at once after the Y, before the window has opened and
    // the window manager has moved the keyboard. Where the program is quicker than the
    // window manager, the window system still gives letters to the list after the program
    // made the main window the active one (as the person's keys to the list, sent here
    // once the payments have the keyboard): they land in the find box too, in order.
    const auto paymentsTypedAtOnce = [&](bool fromTheList) {
        pressKeys({kAltKey, 'v'});
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
        Typist person;
        person.type("ysmith", 30);  // Y opens Payments; "smith" follows 30 ms a key
        person.waitUntilTyped();
        ASSERT_TRUE(QTest::qWaitFor([&] { return recordWindow(QStringLiteral("Payments")); }));
        TfrmDataEntryView* opened = recordWindow(QStringLiteral("Payments"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened->findEdit()->text() == QStringLiteral("smith"); }))
            << "the find box reads '" << opened->findEdit()->text().toStdString() << "'";
        EXPECT_TRUE(waitUntilItHasTheKeyboard(window.get()));
        if (fromTheList) {
            QTest::keyClicks(toDo->list(), QStringLiteral("jr"));
            EXPECT_EQ(opened->findEdit()->text(), QStringLiteral("smithjr"));
        }
        opened->parentWidget()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !recordWindow(QStringLiteral("Payments")); }));
    };
    struct From {
        const char* where;
        std::function<void()> takeKeyboard;  // the person's way into the window the command comes from
        QWidget* source;
        std::function<void()> command;
    };
    const QList<From> routes = {
        // At a later start the list has the keyboard of itself; the payments open for the
        // first time.
        {"to-do list, typed at once", [] {}, toDo, [&] { paymentsTypedAtOnce(true); }},
        {"to-do list", [&] { clickInto(toDo->list()); }, toDo, payments},
        {"main window", [&] { clickInto(window->mdiArea()); }, window.get(), payments},
        {"main window, typed at once", [&] { clickInto(window->mdiArea()); }, window.get(),
         [&] { paymentsTypedAtOnce(false); }},
        {"to-do list again", [&] { clickInto(toDo->list()); }, toDo, payments},
        // Do Task! on "You must have at least one Family Member defined." opens the family
        // member wizard, whose Alt+N then goes on to its next step.
        {"to-do list's Do Task!",
         [&] {
             const auto rows = toDo->list()->findItems(QStringLiteral("You must have at least one Family Member"),
                                                       Qt::MatchStartsWith);
             ASSERT_EQ(rows.size(), 1);
             const QRect row = toDo->list()->visualItemRect(rows.first());
             clickAt(toDo->list()->viewport()->mapToGlobal(row.center()));
             ASSERT_TRUE(QTest::qWaitFor([&] { return toDo->cmdDoTask()->isEnabled(); }));
         },
         toDo,
         [&] {
             clickInto(toDo->cmdDoTask());
             TfrmWizard* wizard = nullptr;
             ASSERT_TRUE(QTest::qWaitFor([&] {
                 for (QMdiSubWindow* frame : window->mdiArea()->subWindowList())
                     if (auto* found = qobject_cast<TfrmWizard*>(frame->widget()); found && found->isVisible())
                         wizard = found;
                 return wizard != nullptr;
             }));
             EXPECT_TRUE(waitUntilItHasTheKeyboard(window.get()))
                 << "keyboard " << inputFocus() << ", main window " << windowOf(window.get()) << ", list "
                 << windowOf(toDo);
             const int step = wizard->getStepNumber();
             pressKeys({kAltKey, 'n'});
             EXPECT_TRUE(QTest::qWaitFor([&] { return wizard->getStepNumber() == step + 1; }))
                 << "step " << wizard->getStepNumber();
             const QPointer<TfrmWizard> open(wizard);
             messageBox().answer(mrYes);
             clickInto(wizard->cancelButton());
             EXPECT_TRUE(QTest::qWaitFor([&] { return !open; }));
         }},
    };
    for (const From& from : routes) {
        SCOPED_TRACE(from.where);
        from.takeKeyboard();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(waitUntilItHasTheKeyboard(from.source)) << "keyboard " << inputFocus();
        from.command();
        ASSERT_FALSE(HasFatalFailure());
    }
}

// A menu of the menu bar closed by Escape leaves the keyboard where it was: the letters
// typed next reach the field that had it (or nothing, in an empty main window), and
// neither open a menu nor run a command ("v", "c" would be View > Calculator). Alt
// pressed alone does not hand the keyboard to the menu bar either.
TEST_P(X11KeyboardTest, LettersTypedAfterAMenuWasClosedRunNoCommand)
{
    markLaterStart();
    ASSERT_TRUE(startShown());
    if (window->toDoController() && window->toDoController()->view())
        window->toDoController()->view()->close();
    window->activateWindow();
    ASSERT_TRUE(waitUntilItHasTheKeyboard(window.get()));
    window->action(QStringLiteral("Payments1"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recordWindow(QStringLiteral("Payments")); }));
    TfrmDataEntryView* payments = recordWindow(QStringLiteral("Payments"));
    QLineEdit* find = payments->findEdit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find->hasFocus(); }));
    const auto openMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };

    struct Leaving {
        const char* keys;
        std::function<void()> press;
    };
    const QList<Leaving> ways = {
        {"Alt+W, Escape",
         [&] {
             pressKeys({kAltKey, 'w'});
             ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu(); }));
             pressKeys({kEscapeKey});
         }},
        {"Alt+W, Left, Escape",
         [&] {
             pressKeys({kAltKey, 'w'});
             ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu() == window->menu(QStringLiteral("Window1")); }));
             pressKeys({kLeftKey});
             ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu() == window->menu(QStringLiteral("Tools1")); }));
             pressKeys({kEscapeKey});
         }},
        {"Alt alone", [] { pressKeys({kAltKey}); }},
    };
    // In the find box of a record window, then in the main window with no field.
    for (const bool inField : {true, false}) {
        if (!inField) {
            payments->parentWidget()->close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !recordWindow(QStringLiteral("Payments")); }));
            ASSERT_EQ(QApplication::focusWidget(), nullptr);
        }
        for (const Leaving& way : ways) {
            SCOPED_TRACE(std::string(way.keys) + (inField ? " in the find box" : " in the empty main window"));
            if (inField)
                find->clear();
            way.press();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !openMenu(); }));
            typeText("vc");
            // Alt+H opens the Help menu once the letters before it were handled.
            pressKeys({kAltKey, 'h'});
            EXPECT_TRUE(QTest::qWaitFor([&] { return openMenu() == window->menu(QStringLiteral("Help1")); }));
            EXPECT_EQ(TfrmCalculator::freeCalculator(), nullptr) << "View > Calculator ran";
            if (inField) {
                EXPECT_EQ(find->text(), QStringLiteral("vc"));
            }
            if (TfrmCalculator* calculator = TfrmCalculator::freeCalculator())
                calculator->close();
            if (QMenu* open = openMenu())
                open->close();
            ASSERT_TRUE(waitUntilItHasTheKeyboard(window.get()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, X11KeyboardTest, ::testing::Values(Engine::SQLite), engineParamName);
