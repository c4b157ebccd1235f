#pragma once
// The letter that asks the household's insurance carrier to reimburse payments the
// household made to healthcare providers itself (the reimbursable payment type): a cover
// letter that lists the payments with their total, optionally followed by a filled-in
// health insurance claim form. Filing the letter records one Claim row per listed
// payment and links each payment to its claim, together with the Correspondence row.
// The claim-letter dialog lets the user tick the payments and the printing choices.
#include <QList>
#include <QString>

#include "foundation/Date.h"
#include "output/letters/LetterComposer.h"
#include "ui/framework/View.h"

class QRadioButton;
class TLiteCheckBox;
class TLiteCheckListBox;
class TLiteSpeedButton;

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
    // Files the claims without a letter ("just indicate that I've submitted claims").
    bool markOnly();

    // Claims the payments: refuses, with a message and before anything is written, a
    // payment that a letter cannot list (no visit with a family member, or no policy with
    // a primary insured); otherwise writes one letter per policy of the payments (or,
    // with printNothing, only the claims). The number of policies filed.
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
    void announceClaims();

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

// The claim-letter dialog: the reimbursable payments (the unclaimed ones, or all) to tick
// and the printing choices.
class TfrmAskClaimLetter : public TViewDialog {
    Q_OBJECT
public:
    explicit TfrmAskClaimLetter(QWidget* owner = nullptr);

    // Shows the unclaimed payments and runs the dialog; true when closed with OK.
    bool execute();
    void loadPayments();
    void updateControls();
    QList<int> checkedPayments() const;
    bool showsAll() const { return m_showAll; }

    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* cancelButton() const { return m_cmdCancel; }
    TLiteSpeedButton* selectAllButton() const { return m_cmdSelectAll; }
    TLiteSpeedButton* selectNoneButton() const { return m_cmdSelectNone; }
    TLiteCheckBox* coverLetterBox() const { return m_chkPrintCoverLetter; }
    TLiteCheckBox* formsBox() const { return m_chkPrintCMS1500; }
    TLiteCheckBox* nothingBox() const { return m_chkPrintNothing; }
    QRadioButton* showNewButton() const { return m_chkShowNew; }
    QRadioButton* showAllButton() const { return m_chkShowAll; }
    TLiteCheckListBox* list() const { return m_list; }

private:
    void printBoxClicked();
    void printNothingClicked();

    bool m_showAll = false;
    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdCancel = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
    TLiteSpeedButton* m_cmdSelectAll = nullptr;
    TLiteSpeedButton* m_cmdSelectNone = nullptr;
    TLiteCheckBox* m_chkPrintCoverLetter = nullptr;
    TLiteCheckBox* m_chkPrintCMS1500 = nullptr;
    TLiteCheckBox* m_chkPrintNothing = nullptr;
    QRadioButton* m_chkShowNew = nullptr;
    QRadioButton* m_chkShowAll = nullptr;
    TLiteCheckListBox* m_list = nullptr;
};
