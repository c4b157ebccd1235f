#include "output/letters/Letters.h"

#include <QPointer>
#include <QString>

#include "dataentry/wizards/AddMedicalBillWizard.h"
#include "output/letters/LetterMedicalBill.h"
#include "output/letters/RecordSelector.h"
#include "shell/Main.h"

void writeBillLetter(int billIdentifier)
{
    if (billIdentifier <= 0)
        return;
    // The letter frees itself with its window; a letter that was never shown goes now.
    QPointer<TLetterMedicalBill> letter = new TLetterMedicalBill();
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

void disputeBill()
{
    const int bill = selectMedicalBill(TfrmMain::instance());
    if (bill > 0)
        writeBillLetter(bill);
}

void installLetters()
{
    TfrmMain::setProgramCommand(QStringLiteral("aboutaBill1"), disputeBill);
    // The bill wizard offers the letter when the bill's status asks for one.
    TAddMedicalBillWizard::setBillLetterWriter(writeBillLetter);
}
