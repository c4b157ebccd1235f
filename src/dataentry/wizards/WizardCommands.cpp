#include "dataentry/wizards/WizardCommands.h"

#include <QString>

#include <functional>

#include "dataentry/wizards/AddBenefitCategoryWizard.h"
#include "dataentry/wizards/AddCaseWizard.h"
#include "dataentry/wizards/AddEOBWizard.h"
#include "dataentry/wizards/AddFamilyMemberWizard.h"
#include "dataentry/wizards/AddHealthcareProviderWizard.h"
#include "dataentry/wizards/AddInsurancePolicyWizard.h"
#include "dataentry/wizards/AddMedicalBillWizard.h"
#include "dataentry/wizards/AddPaymentWizard.h"
#include "dataentry/wizards/HealthcareProviderVisitWizard.h"
#include "dataentry/wizards/MatchBillToEOB.h"
#include "dataentry/wizards/NewBenefitsPeriodWizard.h"
#include "dataentry/wizards/PersonPlanMatchController.h"
#include "dataentry/wizards/PreferencesWizard.h"
#include "shell/Main.h"

namespace {

// The wizards delete themselves when they end.
void addFamilyMember(bool isSelf)
{
    auto* wizard = new TAddFamilyMemberWizard();
    wizard->setIsSelf(isSelf);
    wizard->run();
}

void preferencesWizard(bool firstRun)
{
    auto* wizard = new TPreferencesWizard();
    wizard->setFirstRunMode(firstRun);
    wizard->run();
}

void addInsurancePolicy()
{
    (new TAddInsurancePolicyWizard())->run();
}

struct TWizardCommand {
    const char* itemName;  // the main window's menu item
    std::function<void()> start;
};

// One row per menu item that starts a wizard.
const QList<TWizardCommand>& wizardCommands()
{
    static const QList<TWizardCommand> commands = {
        {"AddaCase1", [] { (new TAddCaseWizard())->run(); }},
        // The EOB wizard (menu item and tool-bar button).
        {"EnteranExplanationofBenefits1", [] { TAddEOBWizard::start(); }},
        // The visit wizard (menu item and tool-bar button).
        {"RecordaVisittoaHealthcareProvider1", [] { THealthcareProviderVisitWizard::start(); }},
        // Benefits periods and their categories.
        {"BeginanewBenefitsPeriod1", [] { (new TNewBenefitsPeriodWizard())->run(); }},
        {"AddaBenefitCategorytoanInsurancePolicy1", [] { (new TAddBenefitCategoryWizard())->run(); }},
        // Family members and policies.
        {TfrmMain::kAddSelfCommand, [] { addFamilyMember(true); }},  // the welcome center's first activity
        {"FamilyMember1", [] { addFamilyMember(false); }},
        {"AddanewFamilyMember1", [] { addFamilyMember(false); }},
        {"InsurancePolicy1", addInsurancePolicy},
        {"AddanewInsurancePolicy1", addInsurancePolicy},
        // The payment wizard (menu item and tool-bar button).
        {"RecordaPaymenttoaHealthcareProvider1", [] { TAddPaymentWizard::start(); }},
        {"HealthcareProvider1", [] { (new TAddHealthcareProviderWizard())->run(); }},
        {"AddanewHealthcareProvider1", [] { (new TAddHealthcareProviderWizard())->run(); }},
        // Which family member each policy covers, all in one grid.
        {"MatchFamilyMemberstoHealthcarePlans1", matchFamilyMembersToPlans},
        // The bill wizard (menu item and tool-bar button).
        {"RecordaHealthcareProvidersBill1", [] { TAddMedicalBillWizard::start(); }},
        // Matching a bill with its explanation of benefits (menu item and tool-bar button).
        {"MatchaMedicalBilltoanExplanationofBenefits1", showMatchBillToEOB},
        // The preferences wizard (menu item), and the one the program's first start runs.
        {"PreferencesWizard1", [] { preferencesWizard(false); }},
        {"PreferencesWizard.firstRun", [] { preferencesWizard(true); }},
    };
    return commands;
}

}  // namespace

void installWizards()
{
    for (const TWizardCommand& command : wizardCommands())
        TfrmMain::setProgramCommand(QString::fromLatin1(command.itemName), command.start);
}
