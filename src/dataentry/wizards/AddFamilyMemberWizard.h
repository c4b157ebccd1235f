#pragma once
// The wizard that records a family member: the Person row, the member's links to the
// policies that cover them and, for a new member, two standing cases (routine check-ups
// and one-time illnesses). With setIsSelf it edits the user's own Person row instead.
#include <QList>

#include <memory>

#include "dataentry/wizards/WizardController.h"

class TCasesSchema;
class TPersonSchema;
class TRelationshipDetailsListSchema;

class TAddFamilyMemberWizard : public TWizardController {
    Q_OBJECT
public:
    enum Step : int {
        sWelcome = 1,
        sName,
        sRelationship,
        sSpecificRelationship,
        sExplainOther,
        sGender,
        sBirthdate,
        sHandicapped,
        sSSN,
        sMaritalStatus,
        sEmploymentStatus,
        sEmployer,
        sAddress,
        sHomePhone,
        sWorkPhone,
        sPolicies,
        sSummary
    };
    // The relationships the wizard treats apart: the insured, and the one that needs
    // an explanation.
    static constexpr int kInsured = 1;
    static constexpr int kOtherRelationship = 4;

    // With the program's wizard window.
    explicit TAddFamilyMemberWizard(QObject* parent = nullptr);
    // With the window given (owned from now on).
    explicit TAddFamilyMemberWizard(std::unique_ptr<IWizardView> view, QObject* parent = nullptr);
    ~TAddFamilyMemberWizard() override;

    // True: the member edited is the first person recorded as the insured (the user),
    // or a new insured person when there is none. Called before run.
    void setIsSelf(bool value);

    TPersonSchema& person() const { return *m_person; }
    const QList<int>& memberPolicies() const { return m_memberPolicies; }
    // The specific relationships of the relationship chosen.
    TRelationshipDetailsListSchema& relationshipDetails() const { return *m_details; }

    void storeFormView() override;
    void loadFormView() override;
    int storeStep(int step) override;
    void doStep(int step) override;
    bool isStepAnswered(int step) override;
    void finish() override;
    bool skipStep(int step) override;
    void run() override;

    // Links the member to each policy of the list that is recorded and not linked yet;
    // false when a link could not be stored.
    bool linkMemberPolicies(int memberID, const QList<int>& policies);

private:
    void construct();
    void narrowRelationshipDetails(int relationship);
    bool storeStandingCases();
    void fillSummary();
    QString instructions(int step) const;

    std::unique_ptr<TPersonSchema> m_person;
    std::unique_ptr<TRelationshipDetailsListSchema> m_details;
    std::unique_ptr<TCasesSchema> m_cases;
    QList<int> m_memberPolicies;
};
