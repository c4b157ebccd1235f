#include "dataentry/wizards/WizardCommands.h"

#include <QString>

#include <functional>

#include "dataentry/wizards/AddHealthcareProviderWizard.h"
#include "shell/Main.h"

namespace {

struct TWizardCommand {
    const char* itemName;  // the main window's menu item
    std::function<void()> start;
};

// Each wizard is made for one run and deletes itself when it ends.
void startAddHealthcareProvider()
{
    (new TAddHealthcareProviderWizard())->run();
}

// One row per menu item that starts a wizard.
const QList<TWizardCommand>& wizardCommands()
{
    static const QList<TWizardCommand> commands = {
        {"HealthcareProvider1", startAddHealthcareProvider},
        {"AddanewHealthcareProvider1", startAddHealthcareProvider},
    };
    return commands;
}

}  // namespace

void installWizards()
{
    for (const TWizardCommand& command : wizardCommands())
        TfrmMain::setProgramCommand(QString::fromLatin1(command.itemName), command.start);
}
