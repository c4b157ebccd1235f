// Access keys in the real main window: the child window that has the keyboard answers its
// own access keys before the menu bar does (Alt+F presses a wizard's Finish and moves a
// record window to its find box), a letter no control of that child claims opens the
// menu bar's menu, as it does with no child window at all, and a letter that nobody owns
// is neither typed nor picks a row.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <functional>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryController.h"
#include "dataentry/records/RecordWindows.h"
#include "dataentry/wizards/AddFamilyMemberWizard.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardWindowFixture.h"
#include "shell/Main.h"
#include "shell/TableWindows.h"
#include "ui/controls/Calculator.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteSpeedButton.h"

namespace wizard_access_keys_test {

using namespace quillory::test;
using namespace quillory::test::wizard_window;
using wizard_window::Answer;
using wizard_window::Answers;

namespace {

class WizardAccessKeysTest : public WizardWindowFixture {
protected:
    void SetUp() override
    {
        SetUpLaterStart();
        if (HasFatalFailure())
            return;
        installRecordWindows();
        startWithWizards(QDate(2024, 5, 6));
        if (HasFatalFailure())
            return;
        window->resize(1100, 720);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
    }

    void TearDown() override
    {
        closeMenu();
        WizardWindowFixture::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TTableWindows::instance().setFactory({});
        TTableWindows::instance().setSchemaSource({});
        TDataEntryController::setFactories({}, {});
    }

    // Alt and the letter, pressed where the keyboard is.
    void pressAlt(Qt::Key letter)
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : window.get(), letter, Qt::AltModifier);
    }
    // The menu bar's menu that is open, if any.
    QMenu* openMenu() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    // Closes the open menu; the keyboard goes back to where it was (the offscreen platform
    // keeps the closed menu the active window until the main window is activated again).
    void closeMenu()
    {
        QMenu* open = openMenu();
        if (!open)
            return;
        open->close();
        settle();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }));
    }
    QMenu* menu(const char* name) const { return window->menu(QString::fromLatin1(name)); }
};

TEST_P(WizardAccessKeysTest, TheChildWithTheKeyboardAnswersItsOwnAccessKeysBeforeTheMenuBar)
{
    using Family = TAddFamilyMemberWizard;
    // No child window: Alt+F opens the File menu.
    window->mdiArea()->setFocus();
    pressAlt(Qt::Key_F);
    EXPECT_EQ(openMenu(), menu("File1"));
    closeMenu();
    // A menu open and Alt still held: its item's letter runs the item (View > &Calculator).
    pressAlt(Qt::Key_V);
    ASSERT_EQ(openMenu(), menu("View1"));
    QTest::keyClick(openMenu(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(openMenu(), nullptr);
    ASSERT_NE(TfrmCalculator::freeCalculator(), nullptr) << "View > Calculator did not run";
    TfrmCalculator::freeCalculator()->close();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // A family member typed into the wizard up to its last step but one.
    window->action(QStringLiteral("AddanewFamilyMember1"))->trigger();
    TfrmWizard* wizard = openWizard();
    ASSERT_TRUE(wizard);
    const Answers answers = {{Family::sName, name(QStringLiteral("Ann"), QStringLiteral("Walker"))},
                             {Family::sRelationship, choose(2)},
                             {Family::sSpecificRelationship, choose(2)},
                             {Family::sBirthdate, date(QStringLiteral("09/30/1982"))},
                             {Family::sHandicapped, yesNo(false)},
                             {Family::sMaritalStatus, choose(2)},
                             {Family::sEmploymentStatus, choose(1)},
                             {Family::sEmployer, text(QStringLiteral("Elm School"))}};
    for (int guard = 0; guard < 2 * Family::sSummary && wizard->getStepNumber() < Family::sPolicies; ++guard) {
        const int step = wizard->getStepNumber();
        if (const auto answer = answers.find(step); answer != answers.end())
            answer->second.act(*wizard);
        ASSERT_FALSE(HasFatalFailure()) << "step " << step;
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        ASSERT_NE(wizard->getStepNumber(), step) << wizard->errorMessage().toStdString();
    }
    ASSERT_EQ(wizard->getStepNumber(), int(Family::sPolicies));

    // Finish is not open yet: the letter is the menu bar's.
    const QWidget* inWizard = QApplication::focusWidget();
    ASSERT_TRUE(inWizard && wizard->isAncestorOf(inWizard)) << "the keyboard is in the wizard";
    ASSERT_FALSE(wizard->finishButton()->isEnabled());
    pressAlt(Qt::Key_F);
    EXPECT_EQ(openMenu(), menu("File1"));
    closeMenu();
    EXPECT_EQ(wizard->getStepNumber(), int(Family::sPolicies));

    // On the last step Alt+F presses Finish: the member is stored and the menu stays shut.
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard->getStepNumber(), int(Family::sSummary));
    ASSERT_TRUE(QApplication::focusWidget() && wizard->isAncestorOf(QApplication::focusWidget()));
    pressAlt(Qt::Key_F);
    EXPECT_EQ(openMenu(), nullptr) << "the File menu opened";
    closeMenu();
    // The access key clicks the button as the mouse does, a moment later.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            settle();
            return openWizard() == nullptr;
        },
        2000));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Person WHERE FirstName = 'Ann' AND LastName = 'Walker' "
                                   "AND EmployerOrSchoolName = 'Elm School'")),
              1);

    // A record window with the keyboard: its own "&Find:" takes Alt+F, and a letter it
    // does not claim opens the menu bar's menu.
    window->action(QStringLiteral("HealthcareProviders1"))->trigger();
    settle();
    QMdiSubWindow* records = window->mdiArea()->activeSubWindow();
    ASSERT_TRUE(records);
    auto* find = records->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    ASSERT_TRUE(find);
    records->widget()->setFocus();
    ASSERT_NE(QApplication::focusWidget(), find);
    pressAlt(Qt::Key_F);
    EXPECT_EQ(openMenu(), nullptr) << "the File menu opened";
    closeMenu();
    EXPECT_EQ(QApplication::focusWidget(), find);
    pressAlt(Qt::Key_V);
    EXPECT_EQ(openMenu(), menu("View1"));
    closeMenu();
}


// Alt and a letter that nothing in the window owns (Street Address 2's "2" is disabled on
// the preferences wizard's address step) leaves every text and choice as it was, in each
// field that has the keyboard; a letter that is owned still moves the keyboard.
TEST_P(WizardAccessKeysTest, ALetterNobodyOwnsIsNeitherTypedNorPicked)
{
    window->action(QStringLiteral("PreferencesWizard1"))->trigger();
    TfrmWizard* wizard = openWizard();
    ASSERT_TRUE(wizard);
    const auto next = [&] {
        const int step = wizard->getStepNumber();
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        ASSERT_EQ(wizard->getStepNumber(), step + 1) << wizard->errorMessage().toStdString();
    };
    next();  // past the welcome, to the name
    auto* salutation = wizard->findChild<TLiteComboBox*>();
    ASSERT_TRUE(salutation && salutation->isVisible());
    salutation->setCurrentIndex(salutation->findText(QStringLiteral("Ms.")));
    ASSERT_GE(salutation->currentIndex(), 0);
    wizard_window::typeInto(wizard->firstNameEdit(), QStringLiteral("Ann"));
    wizard_window::typeInto(wizard->lastNameEdit(), QStringLiteral("Walker"));

    struct Press {
        std::function<QWidget*()> field;
        QList<Qt::Key> letters;
        int step;
    };
    const QList<Press> presses = {
        {[&] { return salutation; }, {Qt::Key_M, Qt::Key_D, Qt::Key_P, Qt::Key_Y}, 2},
        {[&] { return wizard->firstNameEdit(); }, {Qt::Key_Y, Qt::Key_2, Qt::Key_M}, 2},
        {[&] { return wizard->addressEdit(0); }, {Qt::Key_2, Qt::Key_Y, Qt::Key_Q}, 3},
        {[&] { return wizard->addressEdit(2); }, {Qt::Key_Y, Qt::Key_K}, 3},
        {[&] { return wizard->addressEdit(4); }, {Qt::Key_Y, Qt::Key_2, Qt::Key_5}, 3},
    };
    for (const Press& press : presses) {
        if (wizard->getStepNumber() < press.step) {
            next();
            wizard_window::typeInto(wizard->addressEdit(0), QStringLiteral("12 Elm Street"));
            wizard_window::typeInto(wizard->addressEdit(2), QStringLiteral("Springfield"));
            wizard_window::typeInto(wizard->addressEdit(3), QStringLiteral("IL"));
            wizard_window::typeInto(wizard->addressEdit(4), QStringLiteral("62701"));
            ASSERT_FALSE(wizard->addressEdit(1)->isEnabled());
        }
        QWidget* field = press.field();
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
        const auto texts = [&] {
            QStringList shown = {salutation->currentText(), wizard->firstNameEdit()->text()};
            for (int i = 0; i < 5; ++i)
                shown << wizard->addressEdit(i)->text();
            return shown;
        };
        const QStringList before = texts();
        for (const Qt::Key letter : press.letters) {
            SCOPED_TRACE(QString(QChar(letter)).toStdString() + " in " + field->metaObject()->className());
            pressAlt(letter);
            EXPECT_EQ(texts(), before);
            EXPECT_EQ(openMenu(), nullptr);
            closeMenu();
            EXPECT_EQ(QApplication::focusWidget(), field);
        }
    }
    // An owned letter still answers: "&ZIP Code" takes the keyboard to its field.
    wizard->addressEdit(0)->setFocus();
    pressAlt(Qt::Key_Z);
    EXPECT_EQ(QApplication::focusWidget(), wizard->addressEdit(4));
}

// Alt+X (File > Exit) with a wizard open asks whether to cancel the wizard; No keeps both
// running, Yes ends the wizard and the program with the one press, storing nothing.
TEST_P(WizardAccessKeysTest, ExitWithAWizardOpenEndsTheProgramAfterOneYes)
{
    window->action(QStringLiteral("AddanewFamilyMember1"))->trigger();
    TfrmWizard* wizard = openWizard();
    ASSERT_TRUE(wizard);
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    wizard_window::typeInto(wizard->firstNameEdit(), QStringLiteral("Ann"));
    const QString cancelQuestion =
        QStringLiteral("Are you sure that you want to cancel this Wizard? Your work will not be saved.");

    for (const int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
        const bool ends = answer == mrYes;
        messageBox().reset();
        messageBox().answer(answer);
        pressAlt(Qt::Key_X);
        settle();
        ASSERT_EQ(messageBox().requests().size(), 1);
        EXPECT_EQ(messageBox().requests().first().text, cancelQuestion);
        EXPECT_EQ(openWizard(), ends ? nullptr : wizard);
        EXPECT_EQ(window->isVisible(), !ends);
        EXPECT_EQ(window->terminateRequested(), ends);
        if (!ends) {
            EXPECT_EQ(wizard->firstNameEdit()->text(), QStringLiteral("Ann"));
        }
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Person WHERE FirstName = 'Ann'")), 0);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, WizardAccessKeysTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

}  // namespace wizard_access_keys_test
