#pragma once
// The bill wizard: records a bill that a healthcare provider sent, with the visit it
// belongs to (an existing one, or a new one made from the bill), the patient and policy,
// the earlier bill it follows up, the amounts, its line items and its status. Finish
// stores the new visit, the bill and its line items as one transaction; then, as the
// settings say, the expected benefits, the matching with an explanation of benefits and
// the letter to the provider follow.
#include <functional>
#include <memory>

#include "dataentry/wizards/MedicalBillDetails.h"
#include "dataentry/wizards/WizardController.h"

class TMedicalBillSchema;
class TMedicalVisitSchema;

class TAddMedicalBillWizard : public TWizardController {
    Q_OBJECT
public:
    enum Step : int {
        sWelcome = 1,
        sInvoiceNumber,
        sStatementDate,
        sServiceDate,
        sDateReceived,
        sProviderAccount,
        sVisit,
        sPatient,
        sPolicy,
        sFollowUpTo,
        sHowFollowUp,
        sBenefitClass,
        sNetworkClass,
        sReasonForVisit,
        sTotalAmount,
        sPatientAmount,
        sHowPatientAmount,
        sEditDetails,
        sStatus,
        sWriteLetter,
        sSummary
    };

    // With the program's wizard window.
    explicit TAddMedicalBillWizard(QObject* parent = nullptr);
    // With the window given (owned from now on).
    explicit TAddMedicalBillWizard(std::unique_ptr<IWizardView> view, QObject* parent = nullptr);
    ~TAddMedicalBillWizard() override;

    // Creates the wizard and runs it; it deletes itself when it ends.
    static void start();

    // What composes and shows the letter to the provider about a stored bill; none
    // installed: the letter question is not asked.
    using TBillLetterWriter = std::function<void(int billIdentifier)>;
    static void setBillLetterWriter(TBillLetterWriter writer);
    static bool hasBillLetterWriter();

    // The records the answers go into (for tests).
    TMedicalBillSchema& bill() const { return *m_bill; }
    TMedicalVisitSchema& newVisit() const { return *m_newVisit; }
    const TBillLineItems& lines() const { return m_lines; }
    TBillLineItems& lines() { return m_lines; }
    bool isNewVisit() const { return m_newVisitFlag; }
    bool letterOffered() const { return m_letterOffered; }
    bool letterWanted() const { return m_writeLetter; }

    void storeFormView() override;
    void loadFormView() override;
    void doStep(int step) override;
    int storeStep(int step) override;
    bool isStepAnswered(int step) override;
    void finish() override;
    bool skipStep(int step) override;
    void run() override;
    // Line items that no longer add up to the total (changed after they were entered)
    // send the user back to them: step sEditDetails.
    int checkBeforeFinish() override;

private:
    void build();
    void fillSummary();
    void loadVisits();
    void loadFollowUps();
    void editLines();
    QString providerDescription();
    bool storeRecords();

    std::unique_ptr<TMedicalBillSchema> m_bill;
    std::unique_ptr<TMedicalBillSchema> m_followUps;
    std::unique_ptr<TMedicalVisitSchema> m_visits;
    std::unique_ptr<TMedicalVisitSchema> m_newVisit;
    TBillLineItems m_lines;
    // Borrowed from the program's cache; never freed here.
    TSchema* m_benefitClasses = nullptr;
    TSchema* m_networkClasses = nullptr;
    TSchema* m_providers = nullptr;
    TSchema* m_accounts = nullptr;
    TSchema* m_persons = nullptr;
    TSchema* m_policies = nullptr;
    TSchema* m_howPatientAmounts = nullptr;
    TSchema* m_howFollowUps = nullptr;
    TSchema* m_statuses = nullptr;
    bool m_newVisitFlag = false;
    bool m_letterOffered = false;
    bool m_writeLetter = false;
    // Whether the visit and follow-up lists hold rows to choose from.
    bool m_visitsLoaded = false;
    bool m_followUpsLoaded = false;
};
