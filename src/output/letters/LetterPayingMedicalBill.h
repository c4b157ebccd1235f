#pragma once
// The short letter that goes with a payment to a healthcare provider: it names the bill
// (account, invoice, dates) and says that the payment of the patient's responsibility is
// enclosed, with the amount.
#include "output/letters/LetterComposer.h"
#include "output/letters/LetterMedicalBill.h"

class TLetterPayingMedicalBill : public TLetterComposerController {
    Q_OBJECT
public:
    TLetterPayingMedicalBill();
    ~TLetterPayingMedicalBill() override;

    // Loads the bill and what it belongs to, addresses the provider and composes the
    // letter. A missing record raises before anything is written; false when the letter
    // could not be filed.
    bool setMedicalBillID(int id);
    int getMedicalBillID() const { return m_billID; }
    // The amount the letter says is enclosed: the patient amount the provider stated, or
    // the bill's total when none was stated.
    double paymentAmount() const;

protected:
    void emitStyles() override;
    void emitBody() override;

private:
    // The font tag every text of the body stands in.
    QString fontTag() const;
    void labelRow(const QString& label, const QString& value);

    int m_billID = 0;
    TBillRecords m_records;
};
