#pragma once
// The EOB wizard: records one explanation of benefits that an insurer sent for the
// services of a healthcare provider, with a new visit when no recorded visit is chosen,
// its line items, and the reimbursement of a submitted claim when a check came with it.
// Finish stores all of them as one transaction.
#include <memory>

#include "dataentry/wizards/EOBDetails.h"
#include "dataentry/wizards/WizardController.h"

class TClaimSchema;
class TExplanationOfBenefitsDetailsSchema;
class TExplanationOfBenefitsSchema;
class TMedicalVisitSchema;

class TAddEOBWizard : public TWizardController {
    Q_OBJECT
public:
    enum Step : int {
        sWelcome = 1,
        sClaimNumber,
        sDateReceived,
        sProvider,
        sVisit,
        sReasonForVisit,
        sPatient,
        sPolicy,
        sBenefitClass,
        sNetworkClass,
        sDateOfService,
        sTotalBilled,
        sTotalNotCovered,
        sNotCoveredReason,
        sTotalApproved,
        sTotalPatientResponsibility,
        sEditDetails,
        sEncounterFee,
        sDeductible,
        sCopayment,
        sCheckReceived,
        sClaim,
        sCheckAmount,
        sSummary
    };

    // With the program's wizard window.
    explicit TAddEOBWizard(QObject* parent = nullptr);
    // With the window given (owned from now on).
    explicit TAddEOBWizard(std::unique_ptr<IWizardView> view, QObject* parent = nullptr);
    ~TAddEOBWizard() override;

    // Creates the wizard and runs it; it deletes itself when it ends.
    static void start();

    // The records the answers go into (for tests).
    TExplanationOfBenefitsSchema& eob() const { return *m_eob; }
    TMedicalVisitSchema& newVisit() const { return *m_newVisit; }
    TEOBDetailList& details() { return m_details; }
    bool getCheckReceived() const { return m_checkReceived; }
    int getClaimID() const { return m_claimID; }
    double getCheckAmount() const { return m_checkAmount; }
    bool getNewVisitNeeded() const { return m_newVisitNeeded; }

    void storeFormView() override;
    void loadFormView() override;
    void doStep(int step) override;
    int storeStep(int step) override;
    bool isStepAnswered(int step) override;
    void finish() override;
    // Line items that no longer add up to the totals (changed after they were entered)
    // send the user back to them: step sEditDetails.
    int checkBeforeFinish() override;
    bool skipStep(int step) override;
    void run() override;

    // Opens the line-item editor on the line items.
    void editDetails();
    // Opens the bill-to-EOB matching window on the stored EOB.
    void matchToBill();

    // The amount check of Finish: the encounter fee, deductible and copayment (unset
    // counts as 0) add up to the patient responsibility within two cents.
    static bool patientAmountsAddUp(double fee, double deductible, double copayment, double responsibility);

private:
    void build();
    void fillSummary();
    void fillVisitList();
    void fillClaimList();
    void applyAccountDefaults();
    QString providerDescription(int& providerID);
    bool storeRecords(bool& claimUpdated);

    std::unique_ptr<TExplanationOfBenefitsSchema> m_eob;
    std::unique_ptr<TMedicalVisitSchema> m_newVisit;
    std::unique_ptr<TMedicalVisitSchema> m_visits;
    std::unique_ptr<TExplanationOfBenefitsDetailsSchema> m_detailRows;
    std::unique_ptr<TClaimSchema> m_claims;
    // Borrowed from the program's cache; never freed here.
    TSchema* m_providers = nullptr;
    TSchema* m_accounts = nullptr;
    TSchema* m_benefitClasses = nullptr;
    TSchema* m_networkClasses = nullptr;
    TSchema* m_reasons = nullptr;
    TSchema* m_persons = nullptr;
    TSchema* m_policies = nullptr;

    bool m_checkReceived = false;
    int m_claimID = -1;
    double m_checkAmount = -1.0;
    bool m_newVisitNeeded = false;
    TEOBDetailList m_details;
};
