// The program entry: the shell runs the program with the record windows of the tables
// and the wizards, the letters, the reports and the graphs.
#include "dataentry/records/RecordWindows.h"
#include "dataentry/wizards/WizardCommands.h"
#include "output/letters/Letters.h"
#include "output/reports/ReportCommands.h"
#include "shell/ProgramEntry.h"

int main(int argc, char** argv)
{
    return programEntry(argc, argv, [] {
        installRecordWindows();
        installWizards();
        installLetters();
        installReports();
    });
}
