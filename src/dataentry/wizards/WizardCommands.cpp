#include "dataentry/wizards/WizardCommands.h"

#include <QString>

#include <functional>

#include "dataentry/wizards/AddCaseWizard.h"
#include "dataentry/wizards/AddHealthcareProviderWizard.h"
#include "shell/Main.h"

namespace {

struct TWizardCommand {
    const char* itemName;  // the main window's menu item
    std::function<void()> start;
};

// One row per menu item that starts a wizard.
const QList<TWizardCommand>& wizardCommands()
{
    static const QList<TWizardCommand> commands = {
        {"AddaCase1", [] { (new TAddCaseWizard())->run(); }},
        {"HealthcareProvider1", [] { (new TAddHealthcareProviderWizard())->run(); }},
        {"AddanewHealthcareProvider1", [] { (new TAddHealthcareProviderWizard())->run(); }},
    };
    return commands;
}

}  // namespace

void installWizards()
{
    for (const TWizardCommand& command : wizardCommands())
        TfrmMain::setProgramCommand(QString::fromLatin1(command.itemName), command.start);
}
