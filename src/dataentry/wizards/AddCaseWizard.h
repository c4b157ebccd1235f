#pragma once
// The wizard that records a case: a named group of related healthcare encounters of one
// family member, with the facts claim forms ask about (injury at work, worker's
// compensation, automobile or other accident, pregnancy) and free remarks.
#include <QObject>
#include <QString>

#include <memory>

#include "dataentry/wizards/WizardController.h"

class TCasesSchema;

class TAddCaseWizard : public TWizardController {
    Q_OBJECT
public:
    enum Step : int {
        sWelcome = 1,
        sDescription,
        sBriefDescription,
        sPatient,
        sFirstDate,
        sLastDate,
        sEmploymentRelated,
        sWorkersCompensation,
        sAutoAccident,
        sAutoAccidentState,
        sOtherAccident,
        sPregnancy,
        sRemarks,
        sSubjective,
        sObjective,
        sAction,
        sPlan,
        sSummary
    };

    // With the program's wizard window.
    explicit TAddCaseWizard(QObject* parent = nullptr);
    // With the window given (owned from now on).
    explicit TAddCaseWizard(std::unique_ptr<IWizardView> view, QObject* parent = nullptr);
    ~TAddCaseWizard() override;

    // The case being recorded.
    TCasesSchema* cases() const { return m_cases.get(); }

    void storeFormView() override;
    void loadFormView() override;
    int storeStep(int step) override;
    void doStep(int step) override;
    bool isStepAnswered(int step) override;
    bool skipStep(int step) override;
    // The first required step still without an answer (the index and the form view can
    // reach Finish past one), else 0.
    int checkBeforeFinish() override;
    void finish() override;
    void run() override;

private:
    void construct();
    void showSummary();
    bool hasSinglePerson() const;

    std::unique_ptr<TCasesSchema> m_cases;
    // The answer of the state step; stored only with an automobile accident.
    QString m_autoAccidentState;
};
