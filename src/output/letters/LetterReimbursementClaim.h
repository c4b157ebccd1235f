#pragma once
// The letter that asks the household's insurance carrier to reimburse payments the
// household made to healthcare providers itself (the reimbursable payment type): a cover
// letter that lists the payments with their total, optionally followed by a filled-in
// health insurance claim form. Filing the letter records one Claim row per listed
// payment and links each payment to its claim, together with the Correspondence row.
#include <QList>
#include <QString>

#include "foundation/Date.h"
#include "output/letters/LetterComposer.h"

class TLetterReimbursementClaim : public TLetterComposerController {
    Q_OBJECT
public:
    // The payment type that is reimbursed through a claim, and the claim status of a
    // submitted claim.
    static constexpr int kClaimPaymentType = 6;
    static constexpr int kSubmittedClaim = 1;

    // One listed payment with the facts of its visit and patient.
    struct TClaimPayment {
        int paymentID = 0;
        TDateTime datePaid = 0;
        QString companyName;
        QString firstName;
        QString mi;
        QString lastName;
        double amount = 0;
        QString description;
        QString ssn;
        TDateTime birthDate = 0;
        int relationship = 0;
        QString explainOther;
        int gender = 0;
        int employmentStatus = 0;
        bool handicapped = false;
        bool employmentInjury = false;
        bool workersCompensation = false;
        bool autoAccident = false;
        QString autoAccidentState;
        bool otherAccident = false;
        QString briefDescription;
    };

    TLetterReimbursementClaim();
    ~TLetterReimbursementClaim() override;

    // The payments of one policy that this letter claims.
    void setPayments(const QList<int>& payments) { m_payments = payments; }
    const QList<int>& payments() const { return m_payments; }
    void setPrintForms(bool value) { m_printForms = value; }
    void setCoverLetter(bool value) { m_coverLetter = value; }

    // Loads the policy and the payments, composes the letter and files it with its claims.
    // False when nothing was filed (the data controller has told the user why).
    bool run();
    // Stores the claims without a letter ("just indicate that I've submitted claims"),
    // inside the caller's transaction; the caller announces them after its commit.
    bool markOnly();

    // Claims the payments: refuses, with a message and before anything is written, a
    // payment that a letter cannot list (no visit with a family member, or no policy with
    // a primary insured); otherwise writes one letter per policy of the payments (or,
    // with printNothing, only the claims of all of them, all or none). The number of
    // policies filed.
    static int claimPayments(const QList<int>& payments, bool printForms, bool coverLetter, bool printNothing);

    int policyID() const { return m_policyID; }
    const QList<TClaimPayment>& listed() const { return m_listed; }

protected:
    void emitStyles() override;
    void emitLetterhead(const TLetterAddressee& addressee) override;
    void emitBody() override;
    void emitClosing() override;
    void emitEnclosure() override;
    bool storeWithLetter() override;
    void letterFiled() override;

private:
    QString paymentList() const;
    void loadPolicy();
    void loadPayments();
    bool markClaimed(const TClaimPayment& payment);
    // Tells the other windows that claims and payments changed (all but the sender).
    static void announceClaims(TController* sender);

    // The claim form of one payment, on a page of its own when asked.
    void emitClaimForm(const TClaimPayment& payment, bool newPage);
    // The claim form's pieces.
    void emitRule(int columns);
    void openFormRow();
    void closeFormRow();
    void emitFormSpacer();
    void openSection(const QString& tableAttributes);
    void closeSection();
    void formRow(const QStringList& cells);
    void emitOtherCoverage();
    void emitOtherCoverageBlock(const QStringList* row);

    QList<int> m_payments;
    bool m_printForms = true;
    bool m_coverLetter = true;
    bool m_filed = false;

    // The policy's facts.
    int m_policyID = 0;
    int m_insuredID = 0;
    QString m_carrier;
    QString m_claimAddressee;
    QString m_groupNumber;
    QString m_idNumber;
    QString m_memberName;
    QString m_memberSSN;
    TDateTime m_memberBirthDate = 0;
    QString m_groupName;

    QList<TClaimPayment> m_listed;
};
