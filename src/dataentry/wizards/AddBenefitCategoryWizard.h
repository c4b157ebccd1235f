#pragma once
// The wizard that adds a benefit category (one BenefitsPeriodDetails row: the terms of a
// benefit class in a network class during a benefits period) or edits the one that
// exists for the chosen period, class and network, with an optional new benefit contact.
#include <QStringList>

#include <memory>

#include "dataentry/wizards/WizardController.h"

class TBenefitsPeriodDetailsSchema;
class TBenefitContactSchema;

class TAddBenefitCategoryWizard : public TWizardController {
    Q_OBJECT
public:
    enum Step : int {
        stWelcome = 1,
        stPeriod,
        stBenefitClass,
        stNetworkClass,
        stCategoryKey,
        stDeductible,
        stCopayRate,
        stCopayLimit,
        stMaxOutOfPocket,
        stVisitLimit,
        stEncounterFee,
        stSeparateDeductible,
        stSeparateCopayment,
        stSeparateMaxOutOfPocket,
        stCarryover,
        stLifetimeLimit,
        stAnnualLimit,
        stContact,
        stContactAddress,
        stContactEMail,
        stContactTelephone,
        stContactEmergencyTelephone,
        stSummary
    };

    // With the program's wizard window.
    TAddBenefitCategoryWizard();
    // With the window given (owned from now on).
    explicit TAddBenefitCategoryWizard(std::unique_ptr<IWizardView> view);
    ~TAddBenefitCategoryWizard() override;

    // Whether a category with the chosen period, class and network is stored.
    bool categoryExists() const;
    // Whether the period, class or network differs from those of the last key step.
    bool categoryKeyChanged() const;

    TBenefitsPeriodDetailsSchema& category() const { return *m_category; }
    TBenefitContactSchema& contact() const { return *m_contact; }
    QStringList summaryLines() const;

    void storeFormView() override;
    void loadFormView() override;
    int storeStep(int step) override;
    void doStep(int step) override;
    bool isStepAnswered(int step) override;
    bool skipStep(int step) override;
    // The first step of the key (period, class, network) left empty; 0 when all are chosen.
    int checkBeforeFinish() override;
    void finish() override;
    void run() override;

private:
    void setUp();
    QString instructions(int step) const;
    // The key step: loads the stored category of the key, or starts a new one.
    void showCategoryKey();
    // The Identifier of the stored category of the record's key (the first when there
    // are several), -1 when none.
    int storedCategoryId() const;
    QString keyText() const;
    bool contactChosen() const;
    bool newContactEntered() const;
    QString contactDescription() const;
    bool storeAll();

    std::unique_ptr<TBenefitsPeriodDetailsSchema> m_category;
    std::unique_ptr<TBenefitContactSchema> m_contact;
    int m_lastPeriodID = -1;
    int m_lastClassID = -1;
    int m_lastNetworkID = -1;
};
