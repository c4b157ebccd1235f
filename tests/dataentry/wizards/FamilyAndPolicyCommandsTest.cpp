// The main window's commands that start the family-member and insurance-policy wizards.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardCommands.h"
#include "shell/Main.h"
#include "shell/MainWindowFixture.h"
#include "support/ScriptedMessageBox.h"
#include "ui/controls/LiteSpeedButton.h"

namespace family_and_policy_commands_test {

using namespace quillory::test;

namespace {

// Each test gets a fresh look at the open windows through openWizard(), so a wizard's arrival and
// its disappearance are both checked in the MDI area itself.
class FamilyAndPolicyCommandsTest : public MainWindowFixture {
protected:
    // Returns the first sub-window whose inner widget is a wizard, or null when there is none.
    TfrmWizard* openWizard() const
    {
        for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
            if (auto* wizard = qobject_cast<TfrmWizard*>(sub->widget()))
                return wizard;
        return nullptr;
    }
};

TEST_P(FamilyAndPolicyCommandsTest, TheMenuItemsStartTheirWizards)
{
    installWizards();
    ASSERT_TRUE(start());
    messageBox().reset();
    for (const char* item : {"FamilyMember1", "AddanewFamilyMember1"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(window->action(QString::fromLatin1(item))) << "no such menu item";
        window->action(QString::fromLatin1(item))->trigger();
        TfrmWizard* wizard = openWizard();
        ASSERT_TRUE(wizard);
        EXPECT_EQ(wizard->getWizardCaption(), QStringLiteral("Add a Family Member"));
        EXPECT_EQ(wizard->getFrameCaption(), QStringLiteral("Welcome!"));
        // The answer is scripted before the click because mouseClick() runs the button's handler
        // before it returns.
        messageBox().answer(mrYes);
        QTest::mouseClick(wizard->cancelButton(), Qt::LeftButton);
        // Objects given to deleteLater() go when an event loop delivers their DeferredDelete
        // event, and the test runs none. The events are therefore sent by hand, and sent again
        // after processEvents() for deletions that were posted meanwhile.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(openWizard());
    }
    // No family member yet: the policy wizard warns and closes.
    for (const char* item : {"InsurancePolicy1", "AddanewInsurancePolicy1"}) {
        SCOPED_TRACE(item);
        messageBox().reset();
        messageBox().answer(mrOk);
        window->action(QString::fromLatin1(item))->trigger();
        // Exactly one box is expected. The reset at the top of the round keeps the first item's
        // warning out of the second item's count.
        ASSERT_EQ(messageBox().requests().size(), 1);
        EXPECT_EQ(messageBox().requests().first().text,
                  QStringLiteral("Add Family Members before adding an Insurance Policy to the Quillory!"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(openWizard());
    }
}

}  // namespace

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(FamilyAndPolicyCommandsTest);

}  // namespace family_and_policy_commands_test
