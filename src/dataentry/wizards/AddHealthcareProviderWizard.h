#pragma once
// The wizard that adds a healthcare provider and the household's account with it: the
// provider's company, address, doctor, contact, telephones, classes, tax number and how
// its claims are submitted, and the account's number, patient and policy. Finish stores
// both rows together; the account's Description names the doctor and the patient.
#include <memory>

#include "dataentry/wizards/WizardController.h"

class THealthcareProviderSchema;
class THealthcareProviderAccountSchema;

class TAddHealthcareProviderWizard : public TWizardController {
    Q_OBJECT
public:
    enum Step : int {
        sWelcome = 1,
        sCompanyName,
        sMailingAddress,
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
        sPatient,
        sPolicy,
        sClaimSubmission,
        sTaxIDNumber,
        sTaxIDIsSSN,
        sSummary
    };

    // With the program's wizard window.
    explicit TAddHealthcareProviderWizard(QObject* parent = nullptr);
    // With the window given (owned from now on).
    explicit TAddHealthcareProviderWizard(std::unique_ptr<IWizardView> view, QObject* parent = nullptr);
    ~TAddHealthcareProviderWizard() override;

    // The new records as the answers have filled them so far.
    THealthcareProviderSchema& provider() const { return *m_provider; }
    THealthcareProviderAccountSchema& account() const { return *m_account; }

    void storeFormView() override;
    void loadFormView() override;
    bool validateStep(int step) override;
    void doStep(int step) override;
    int storeStep(int step) override;
    bool isStepAnswered(int step) override;
    // The first required step still without its answer (the index and the form view
    // reach Finish past them); 0 when every one is answered.
    int checkBeforeFinish() override;
    void finish() override;
    bool skipStep(int step) override;
    void run() override;

private:
    void construct();
    void showChooserValue(int value);
    void fillSummary();
    // The Description of the row with that Identifier in a shared copy; empty when absent.
    static bool findDescription(TSchema* schema, int identifier, QString& description);
    QString patientName() const;
    bool storeRecords();

    std::unique_ptr<THealthcareProviderSchema> m_provider;
    std::unique_ptr<THealthcareProviderAccountSchema> m_account;
    // Shared copies of the schema cache; never freed here.
    TSchema* m_claimSubmissionBy = nullptr;
    TSchema* m_providerTypes = nullptr;
    TSchema* m_benefitClasses = nullptr;
    TSchema* m_networkClasses = nullptr;
    TSchema* m_people = nullptr;
    TSchema* m_policies = nullptr;
};
