#pragma once
// The visit wizard: records one visit of a family member to a healthcare provider, and
// around it, as the answers ask for it, a provider not yet recorded with the household's
// account there, and a payment made at the visit with its breakdown row. Finish stores
// all of them as one transaction.
#include <functional>
#include <memory>

#include "dataentry/wizards/WizardController.h"

class TCasesSchema;
class THealthcareProviderAccountSchema;
class THealthcareProviderSchema;
class TMedicalVisitSchema;
class TPaymentDetailsSchema;
class TPaymentSchema;

class THealthcareProviderVisitWizard : public TWizardController {
    Q_OBJECT
public:
    enum Step : int {
        sWelcome = 1,
        sFamilyMember,
        sProvider,
        sPolicy,
        sCompanyName,
        sAddress,
        sAccountNumber,
        sDoctorName,
        sProviderType,
        sDoctorEMail,
        sContactName,
        sContactEMail,
        sOfficeTelephone,
        sEmergencyTelephone,
        sBenefitClass,
        sNetworkClass,
        sDateOfVisit,
        sCase,
        sBriefDescription,
        sReasonForVisit,
        sAmountPaid,
        sPaymentType,
        sClaimLetter,
        sEmploymentRelated,
        sWorkersCompensation,
        sAutoAccident,
        sAutoAccidentState,
        sOtherAccident,
        sPregnancy,
        sSummary
    };

    // With the program's wizard window.
    explicit THealthcareProviderVisitWizard(QObject* parent = nullptr);
    // With the window given (owned from now on).
    explicit THealthcareProviderVisitWizard(std::unique_ptr<IWizardView> view, QObject* parent = nullptr);
    ~THealthcareProviderVisitWizard() override;

    // Creates the wizard and runs it; it deletes itself when it ends.
    static void start();

    // What composes the reimbursement claim letter and form after a payment of the claim
    // type was stored; none installed: the letter question is not asked and the summary
    // says that the letter has to be written later.
    using TClaimLetterWriter = std::function<void()>;
    static void setClaimLetterWriter(TClaimLetterWriter writer);
    static bool hasClaimLetterWriter();

    // The records the answers go into (for the window's owner and tests).
    TMedicalVisitSchema& visit() const { return *m_visit; }
    THealthcareProviderSchema& newProvider() const { return *m_provider; }
    THealthcareProviderAccountSchema& newAccount() const { return *m_account; }
    TCasesSchema& caseList() const { return *m_cases; }
    TPaymentSchema& payment() const { return *m_payment; }
    bool letterWanted() const { return m_letterWanted; }

    void storeFormView() override;
    void loadFormView() override;
    bool validateStep(int step) override;
    void doStep(int step) override;
    int storeStep(int step) override;
    bool isStepAnswered(int step) override;
    void finish() override;
    bool skipStep(int step) override;
    // The first required step that applies and has no answer (the form view and the
    // index can leave one behind); 0 when there is none.
    int checkBeforeFinish() override;
    void run() override;
    void viewListener(TViewCommand command, int argument, int& result, QObject* sender, const QString& text) override;

private:
    void build();
    void fillSummary();
    void loadCases(int personID);
    void addCase();
    bool caseListEmpty();
    bool storeRecords(int chosenProvider, bool& accountCreated);
    bool confirmEMail(const QString& text);
    void copyCase();
    QString doctorText(TSchema& provider) const;
    QString patientText() const;

    std::unique_ptr<TMedicalVisitSchema> m_visit;
    std::unique_ptr<THealthcareProviderSchema> m_provider;
    std::unique_ptr<THealthcareProviderAccountSchema> m_account;
    std::unique_ptr<TCasesSchema> m_cases;
    std::unique_ptr<TPaymentSchema> m_payment;
    std::unique_ptr<TPaymentDetailsSchema> m_paymentDetails;
    // Borrowed from the program's cache; never freed here.
    TSchema* m_accounts = nullptr;
    TSchema* m_providerTypes = nullptr;
    TSchema* m_persons = nullptr;
    TSchema* m_providers = nullptr;
    TSchema* m_benefitClasses = nullptr;
    TSchema* m_networkClasses = nullptr;
    TSchema* m_paymentTypes = nullptr;
    TSchema* m_policies = nullptr;
    bool m_letterWanted = false;
    // The family member whose cases the case list holds (-1: none loaded yet).
    int m_casesPerson = -1;
};
