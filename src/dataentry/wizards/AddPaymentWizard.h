#pragma once
// The payment wizard: records one payment the household made to a healthcare provider,
// with its breakdown by payment type (one row for the whole amount, or the rows entered
// in the breakdown editor), optionally tied to one of the provider's bills and visits.
// Finish stores the payment and its breakdown rows as one transaction.
#include <QList>

#include <functional>
#include <memory>

#include "dataentry/wizards/WizardController.h"

class THealthcareProviderAccountSchema;
class TMedicalBillSchema;
class TMedicalVisitSchema;
class TPaymentDetailsSchema;
class TPaymentSchema;

class TAddPaymentWizard : public TWizardController {
    Q_OBJECT
public:
    enum Step : int {
        sWelcome = 1,
        sDatePaid,
        sProviderAccount,
        sAmount,
        sBreakdown,
        sPaymentType,
        sMedicalBill,
        sMedicalVisit,
        sClaimLetter,
        sSummary
    };

    // One row of the breakdown: an amount of one payment type.
    struct TBreakdownEntry {
        double amount = 0.0;
        int paymentType = -1;
        bool operator==(const TBreakdownEntry&) const = default;
    };

    // With the program's wizard window.
    explicit TAddPaymentWizard(QObject* parent = nullptr);
    // With the window given (owned from now on).
    explicit TAddPaymentWizard(std::unique_ptr<IWizardView> view, QObject* parent = nullptr);
    ~TAddPaymentWizard() override;

    // Creates the wizard and runs it; it deletes itself when it ends.
    static void start();

    // What composes the reimbursement claim letter and form after a payment of the claim
    // type was stored; none installed: the letter question is not asked and the summary
    // says that the letter has to be written later.
    using TClaimLetterWriter = std::function<void()>;
    static void setClaimLetterWriter(TClaimLetterWriter writer);
    static bool hasClaimLetterWriter();

    // The records and answers (for the window's owner and tests).
    TPaymentSchema& payment() const { return *m_payment; }
    TMedicalBillSchema& billList() const { return *m_bills; }
    TMedicalVisitSchema& visitList() const { return *m_visits; }
    bool breakdownWanted() const { return m_breakdownWanted; }
    bool letterWanted() const { return m_letterWanted; }
    const QList<TBreakdownEntry>& breakdown() const { return m_breakdown; }

    // Opens the breakdown editor on the payment's amount and the breakdown entered so far;
    // OK takes its rows back, Cancel keeps the breakdown as it was.
    void editBreakdown();

    void storeFormView() override;
    void loadFormView() override;
    bool validateStep(int step) override;
    int checkBeforeFinish() override;
    void doStep(int step) override;
    int storeStep(int step) override;
    bool isStepAnswered(int step) override;
    void finish() override;
    bool skipStep(int step) override;
    void run() override;

private:
    void build();
    void fillSummary();
    void loadBills();
    void loadVisits();
    bool breakdownComplete() const;
    bool storeRecords();
    QString providerDescription() const;

    std::unique_ptr<TPaymentSchema> m_payment;
    std::unique_ptr<TPaymentDetailsSchema> m_details;
    std::unique_ptr<TMedicalBillSchema> m_bills;
    std::unique_ptr<TMedicalVisitSchema> m_visits;
    std::unique_ptr<THealthcareProviderAccountSchema> m_account;
    // Borrowed from the program's cache; never freed here.
    TSchema* m_accounts = nullptr;
    TSchema* m_providers = nullptr;
    TSchema* m_paymentTypes = nullptr;
    bool m_breakdownWanted = false;
    bool m_letterWanted = false;
    QList<TBreakdownEntry> m_breakdown;
};
