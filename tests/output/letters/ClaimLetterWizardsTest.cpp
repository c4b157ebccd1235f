// The visit and payment wizards offer the claim letter after a reimbursable payment: with
// the letters installed, Finish opens the claim-letter dialog, which lists the payment
// just stored, and OK files the claim with its letter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include "dataentry/wizards/AddPaymentWizard.h"
#include "dataentry/wizards/HealthcareProviderVisitWizard.h"
#include "dataentry/wizards/HouseholdWizardFixture.h"
#include "dataentry/wizards/Wizard.h"
#include "output/letters/AskClaimLetter.h"
#include "output/letters/LetterReimbursementClaim.h"
#include "output/letters/Letters.h"
#include "shell/Main.h"
#include "shell/SettingsGateway.h"
#include "support/ScriptedModalRunner.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"
#include "ui/web/Browser.h"

namespace claim_letter_wizards_test {

using namespace quillory::test;

// Runs both wizards from the first step to the filed claim on a small household. SetUp() supplies
// the rows and the letter writers, open() starts a wizard, and finishWithTheDialog() holds the
// expectations the two tests share.
class ClaimLetterWizardsTest : public HouseholdWizardFixture {
protected:
    void SetUp() override
    {
        HouseholdWizardFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(TSettingsGateway().setPermanentValue(QStringLiteral("ReportFolder"), folder.path() + "/"));
        main = std::make_unique<TfrmMain>();
        // The order matters, since later rows refer to earlier ones: the account names the
        // provider, person and policy, and the visit names the same three. All use identifier 2,
        // which the tests then pick in the choosers.
        const char* rows[] = {
            "INSERT INTO Person ( Identifier, Description, FirstName, LastName, RelationshipToInsured ) VALUES ( 2, "
            "'Doe, Ann', 'Ann', 'Doe', 1 )",
            "INSERT INTO Policy ( Identifier, Description, Carrier, PrimaryInsuredID, IDNumber ) VALUES ( 2, 'Acme - "
            "PPO', 'Acme', 2, 'XZ123' )",
            "INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName, DoctorFirstName, DoctorLastName, "
            "ClaimSubmissionBy ) VALUES ( 2, 'Smith Clinic', 'Smith Clinic', 'John', 'Smith', 2 )",
            "INSERT INTO HealthcareProviderAccount ( Identifier, Description, HealthcareProviderID, PersonID, "
            "PolicyID, BenefitClassID, NetworkClassID ) VALUES ( 2, 'John Smith For Ann Doe', 2, 2, 2, 3, 2 )",
            "INSERT INTO MedicalVisit ( Identifier, Description, ProviderID, PersonID, PolicyID ) VALUES ( 2, 'Smith "
            "Clinic - 03/01/2024', 2, 2, 2 )",
        };
        // Streams the statement itself, so a failure shows which row was refused.
        for (const char* row : rows)
            ASSERT_TRUE(db->exec(QString::fromUtf8(row))) << row;
        // Puts the claim-letter writers into the wizards. Each test checks hasClaimLetterWriter()
        // before it starts.
        installLetters();
    }

    void TearDown() override
    {
        // Closes browser windows left open by the test. topLevelWidgets() returns a list of its
        // own, so deleting a window does not disturb the loop.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
                delete browser;
        // A test that stopped early can leave its wizard behind.
        if (controller)
            delete controller.data();
        // Objects given to deleteLater() wait for an event loop. This deletes them now, while the
        // main form and the database still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The writers are static and would otherwise stay installed for the tests that follow.
        TAddPaymentWizard::setClaimLetterWriter({});
        THealthcareProviderVisitWizard::setClaimLetterWriter({});
        // Destroyed here on purpose: as a member it would otherwise live until after the base
        // class has taken the fixture down.
        main.reset();
        HouseholdWizardFixture::TearDown();
    }

    // Starts a wizard of the given type on a window of its own and keeps both for the steps that
    // follow. The window is fetched back from the wizard after run(); the cast gives null if it is
    // of another type.
    template <class Wizard>
    void open()
    {
        auto* started = new Wizard(std::make_unique<TfrmWizard>());
        controller = started;
        started->run();
        window = dynamic_cast<TfrmWizard*>(started->wizard());
    }

    // Finish with the claim-letter dialog answered: the payment stored is listed and
    // ticked; OK writes its letter.
    void finishWithTheDialog()
    {
        int shown = 0;
        ScriptedModalRunner runner([&](QDialog& dialog) {
            // A cast to a reference throws when a different dialog appears, so a wrong dialog
            // cannot pass unnoticed.
            auto& ask = dynamic_cast<TfrmAskClaimLetter&>(dialog);
            ++shown;
            EXPECT_EQ(ask.list()->count(), 1);
            EXPECT_EQ(ask.list()->getCheckedCount(), 1);
            // The newest payment has the highest identifier. Without any payment the expected
            // value is -1.
            EXPECT_EQ(ask.list()->getIdentifier(0),
                      rows("Payment") > 0 ? db->value("SELECT MAX(Identifier) FROM "
                                                      "Payment")
                                                .toInt()
                                          : -1);
            QTest::mouseClick(ask.okButton(), Qt::LeftButton);
            return mrCancel;
        });
        // The dialog is shown and answered inside this call, so the checks below see the final
        // state.
        command(vcFinish);
        EXPECT_TRUE(ended());
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(rows("Claim"), 1);
        // The link must hold in both directions: the payment names its claim, and the claim names
        // its payment.
        EXPECT_EQ(db->value("SELECT COUNT(*) FROM Payment, Claim WHERE Payment.ClaimID = Claim.Identifier AND "
                            "Claim.PaymentID = Payment.Identifier")
                      .toInt(),
                  1);
        EXPECT_EQ(rows("Correspondence"), 1);
    }

    QTemporaryDir folder;
    std::unique_ptr<TfrmMain> main;
};

TEST_P(ClaimLetterWizardsTest, ThePaymentWizardWritesTheClaimLetter)
{
    using W = TAddPaymentWizard;
    ASSERT_TRUE(W::hasClaimLetterWriter());
    open<W>();
    // Each entry answers one step, keyed by its step number. The claim-letter step only checks the
    // preset yes and leaves it as it is.
    walk(Answers{
        {W::sDatePaid, [](TfrmWizard& w) { w.setDateText(QStringLiteral("04/01/2024")); }},
        {W::sProviderAccount, [](TfrmWizard& w) { w.setChooserValue(2); }},
        {W::sAmount, [](TfrmWizard& w) { w.currencyEdit()->setText(QStringLiteral("80.00")); }},
        {W::sBreakdown, [](TfrmWizard& w) { w.setYesNoValue(false); }},
        {W::sMedicalVisit, [](TfrmWizard& w) { w.setChooserValue(2); }},
        {W::sClaimLetter, [](TfrmWizard& w) { EXPECT_TRUE(w.getYesNoValue()) << "preset by the provider"; }},
    });
    ASSERT_EQ(window->getStepNumber(), W::sSummary);
    finishWithTheDialog();
}

TEST_P(ClaimLetterWizardsTest, TheVisitWizardWritesTheClaimLetter)
{
    using W = THealthcareProviderVisitWizard;
    ASSERT_TRUE(W::hasClaimLetterWriter());
    open<W>();
    // Shared by the five accident, employment and pregnancy questions.
    auto no = [](TfrmWizard& w) { w.setYesNoValue(false); };
    walk(Answers{
        {W::sFamilyMember, [](TfrmWizard& w) { w.setChooserValue(2); }},
        {W::sProvider, [](TfrmWizard& w) { w.setChooserValue(2); }},
        {W::sDateOfVisit, [](TfrmWizard& w) { w.setDateText(QStringLiteral("04/01/2024")); }},
        {W::sBriefDescription, [](TfrmWizard& w) { w.setTextValue(QStringLiteral("Checkup")); }},
        {W::sAmountPaid, [](TfrmWizard& w) { w.currencyEdit()->setText(QStringLiteral("25")); }},
        {W::sClaimLetter, [](TfrmWizard& w) { EXPECT_TRUE(w.getYesNoValue()); }},
        {W::sEmploymentRelated, no},
        {W::sWorkersCompensation, no},
        {W::sAutoAccident, no},
        {W::sOtherAccident, no},
        {W::sPregnancy, no},
    });
    // The wizard must stand on its last step before Finish is sent.
    ASSERT_EQ(window->getStepNumber(), controller->getStepCount());
    finishWithTheDialog();
}

QUILLORY_INSTANTIATE_OUTPUT_ENGINES(ClaimLetterWizardsTest);

}  // namespace claim_letter_wizards_test
