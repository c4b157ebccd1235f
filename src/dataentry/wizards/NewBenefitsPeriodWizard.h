#pragma once
// The wizard that starts a new benefits period (as a rule a new benefits year) on a
// recorded policy: it stores the new period with the policy's default terms, closes the
// period it replaces (not current any more, ending the day before the new start) and
// copies every benefit category of that period to the new one, all in one transaction.
#include <memory>

#include "dataentry/wizards/WizardController.h"

class TBenefitsPeriodSchema;
class TBenefitsPeriodDetailsSchema;

class TNewBenefitsPeriodWizard : public TWizardController {
    Q_OBJECT
public:
    enum Step : int {
        stWelcome = 1,
        stPolicy,
        // Which of several current periods of the policy is being replaced; skipped when
        // the policy has at most one.
        stReplacedPeriod,
        stStartDate,
        stDeductible,
        stCopayRate,
        stCopayLimit,
        stMaxOutOfPocket,
        stEncounterFee,
        stCarryover,
        stAnnualLimit,
        stSummary
    };

    // With the program's wizard window.
    TNewBenefitsPeriodWizard();
    // With the window given (owned from now on).
    explicit TNewBenefitsPeriodWizard(std::unique_ptr<IWizardView> view);
    ~TNewBenefitsPeriodWizard() override;

    // Finds the chosen policy's current periods. With exactly one, it becomes the period
    // being replaced, and with proposeTerms its terms replace those entered; with
    // several, the user picks one at the step after the policy. With tellUser the user
    // hears about none or several.
    void lookUpCurrentPeriod(bool tellUser = true, bool proposeTerms = true);

    // What the wizard holds (for the summary and the tests).
    TBenefitsPeriodSchema& newPeriod() const { return *m_newPeriod; }
    TBenefitsPeriodSchema& oldPeriod() const { return *m_oldPeriod; }
    // The policy's current periods as last looked up.
    TBenefitsPeriodSchema& currentPeriods() const { return *m_currentPeriods; }
    int currentPeriodCount() const { return m_currentCount; }
    // The summary lines of the last step.
    QStringList summaryLines() const;

    void storeFormView() override;
    void loadFormView() override;
    bool isStepAnswered(int step) override;
    int storeStep(int step) override;
    void doStep(int step) override;
    bool skipStep(int step) override;
    int checkBeforeFinish() override;
    void finish() override;
    void run() override;

private:
    void setUp();
    QString instructions(int step) const;
    // Makes the period with that Identifier (one of the current ones) the one replaced.
    void chooseReplacedPeriod(int identifier, bool proposeTerms);
    bool replacesPeriod() const;
    QString composeDescription() const;
    bool storeAll();

    std::unique_ptr<TBenefitsPeriodSchema> m_newPeriod;
    std::unique_ptr<TBenefitsPeriodSchema> m_oldPeriod;
    std::unique_ptr<TBenefitsPeriodSchema> m_currentPeriods;
    std::unique_ptr<TBenefitsPeriodDetailsSchema> m_periodDetails;
    int m_currentCount = 0;
    // The policy whose current periods were last looked up (-2: none yet).
    int m_lookedUpPolicy = -2;
};
