#include "output/letters/Letters.h"

#include <QPointer>
#include <QString>

#include "dataentry/wizards/AddMedicalBillWizard.h"
#include "dataentry/wizards/AddPaymentWizard.h"
#include "dataentry/wizards/HealthcareProviderVisitWizard.h"
#include "output/letters/AskClaimLetter.h"
#include "output/letters/LetterMedicalBill.h"
#include "output/letters/LetterPayingMedicalBill.h"
#include "output/letters/LetterReimbursementClaim.h"
#include "output/letters/RecordSelector.h"
#include "shell/Main.h"
#include "shell/Preferences.h"
#include "ui/controls/LiteCheckBox.h"

namespace {

// Writes a letter about a bill. The letter frees itself with its window; a letter that
// was never shown goes now.
template <class TLetter>
void writeLetterAboutBill(int billIdentifier)
{
    if (billIdentifier <= 0)
        return;
    QPointer<TLetter> letter = new TLetter();
    bool shown = false;
    try {
        shown = letter->setMedicalBillID(billIdentifier);
    } catch (...) {
        delete letter.data();
        throw;
    }
    if (!shown && letter)
        delete letter.data();
}

// The letter window's Preferences button: the preferences on their letter page, without
// the way to the wizard; the letter is written again afterwards.
void runLetterPreferences()
{
    TfrmMain* main = TfrmMain::instance();
    TfrmPreferences dialog(main);
    if (main)
        dialog.setHelpFile(main->getHelpFilename());
    dialog.wizardButton()->setEnabled(false);
    dialog.showPage(TfrmPreferences::pgLetter);
    dialog.execute();
}

}  // namespace

void writeBillLetter(int billIdentifier)
{
    writeLetterAboutBill<TLetterMedicalBill>(billIdentifier);
}

void disputeBill()
{
    const int bill = selectMedicalBill(TfrmMain::instance());
    if (bill > 0)
        writeBillLetter(bill);
}

void writePaymentLetter(int billIdentifier)
{
    writeLetterAboutBill<TLetterPayingMedicalBill>(billIdentifier);
}

void payBill()
{
    const int bill = selectMedicalBill(TfrmMain::instance());
    if (bill > 0)
        writePaymentLetter(bill);
}

void writeClaimLetter()
{
    TfrmAskClaimLetter dialog(TfrmMain::instance());
    if (!dialog.execute())
        return;
    TLetterReimbursementClaim::claimPayments(dialog.checkedPayments(), dialog.formsBox()->isChecked(),
                                             dialog.coverLetterBox()->isChecked(), dialog.nothingBox()->isChecked());
}

void installLetters()
{
    TfrmMain::setProgramCommand(QStringLiteral("aboutaBill1"), disputeBill);
    // The bill wizard offers the letter when the bill's status asks for one.
    TAddMedicalBillWizard::setBillLetterWriter(writeBillLetter);
    TfrmMain::setProgramCommand(QStringLiteral("payingaBill1"), payBill);
    TfrmMain::setProgramCommand(QStringLiteral("requestingreimbursement1"), writeClaimLetter);
    // The visit and payment wizards offer the claim letter after a reimbursable payment:
    // the dialog lists it (unclaimed, ticked) with the other unclaimed ones.
    THealthcareProviderVisitWizard::setClaimLetterWriter(writeClaimLetter);
    TAddPaymentWizard::setClaimLetterWriter(writeClaimLetter);
    TLetterComposerController::setPreferencesRunner(runLetterPreferences);
}
