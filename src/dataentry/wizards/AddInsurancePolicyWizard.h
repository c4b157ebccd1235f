#pragma once
// The wizard that records a new insurance policy together with what the program needs
// before the policy can be used: its first benefits period with that period's default
// benefit category, the links of the family members it covers and, when it replaces a
// recorded policy, the retirement of that policy and its benefit periods.
#include <QList>

#include <memory>

#include "dataentry/wizards/WizardController.h"

class TBenefitsPeriodDetailsSchema;
class TBenefitsPeriodSchema;
class TPolicySchema;

class TAddInsurancePolicyWizard : public TWizardController {
    Q_OBJECT
public:
    enum Step : int {
        sWelcome = 1,
        sReplaces,
        sReplacedPolicy,
        sCarrier,
        sPolicyType,
        sPrimaryInsured,
        sGroupNumber,
        sGroupName,
        sIDNumber,
        sSSN,
        sAddress,
        sEMail,
        sTelephone,
        sStartDate,
        sDeductible,
        sCopayRate,
        sCopayLimit,
        sMaxOutOfPocket,
        sEncounterFee,
        sCarryoverPeriod,
        sLifetimeLimit,
        sAnnualLimit,
        sFraudTelephone,
        sAppealAddressee,
        sAppealAddress,
        sClaimAddressee,
        sClaimAddress,
        sCoveredPersons,
        sSummary
    };

    // With the program's wizard window.
    explicit TAddInsurancePolicyWizard(QObject* parent = nullptr);
    // With the window given (owned from now on).
    explicit TAddInsurancePolicyWizard(std::unique_ptr<IWizardView> view, QObject* parent = nullptr);
    ~TAddInsurancePolicyWizard() override;

    TPolicySchema& policy() const { return *m_policy; }
    TBenefitsPeriodSchema& benefitsPeriod() const { return *m_period; }
    bool replacesPolicy() const { return m_replacesPolicy; }
    int replacedPolicyID() const { return m_replacedPolicyID; }
    const QList<int>& coveredPersons() const { return m_coveredPersons; }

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

    // One PersonPolicyMatrix row per person of the list; false when one could not be
    // stored.
    bool linkCoveredPersons(int policyID, const QList<int>& persons);
    // Marks the replaced policy inactive, ending the day before the new policy starts,
    // and does the same to its benefit periods (an end date already set stays). A policy
    // no longer recorded is passed over. False when a statement failed.
    bool retireReplacedPolicy(int policyID);
    // The latest start of the replaced policy and of its periods without an end date,
    // which its retirement ends the day before the new policy starts (null: none).
    TDateTime replacedCoverageStart() const;

private:
    void construct();
    // The policy type's short text, empty when the type is not recorded.
    bool findPolicyType(int typeID, QString* shortDescription) const;
    // Whether the e-mail address may be stored: yes when it looks valid or the user keeps
    // it as it is.
    bool confirmEMailAddress(const QString& address) const;
    void fillSummary();
    QString instructions(int step) const;

    std::unique_ptr<TPolicySchema> m_policy;
    std::unique_ptr<TBenefitsPeriodSchema> m_period;
    std::unique_ptr<TBenefitsPeriodDetailsSchema> m_details;
    bool m_replacesPolicy = false;
    int m_replacedPolicyID = -1;
    QList<int> m_coveredPersons;
};
