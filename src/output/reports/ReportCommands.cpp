/*
 * Connects menu items of the main window to the functions that start the reports and graphs. A
 * constant table pairs item names with static run functions, and installReports() hands each pair
 * to TfrmMain, so a new report needs its header and one more row.
 */
#include "output/reports/ReportCommands.h"

#include <QString>

#include "output/graphs/BenefitsDispositionGraph.h"
#include "output/graphs/BenefitsHistoryGraph.h"
#include "output/reports/BalanceSheetReport.h"
#include "output/reports/CaseDetailReport.h"
#include "output/reports/CorrespondenceHistoryReport.h"
#include "output/reports/CoverageSummaryReport.h"
#include "output/reports/HealthcareProvidersReport.h"
#include "output/reports/MatchupReport.h"
#include "output/reports/PaymentsReport.h"
#include "output/reports/ReimbursementsReport.h"
#include "output/reports/VisitDetailReport.h"
#include "shell/Main.h"

namespace {

struct TReportCommand {
    const char* itemName;  // the main window's menu item (the tool-bar buttons name the same)
    // A plain function pointer, so it takes static members without captured state; each run
    // function here sets up its own report.
    void (*start)();
};

// One row per menu item that writes a report or a graph.
constexpr TReportCommand kReportCommands[] = {
    {"BenefitsDisposition1", &TBenefitsDispositionGraph::run},
    {"BenefitsHistory1", &TBenefitsHistoryGraph::run},
    // Providers, payments, reimbursements and correspondence.
    {"ListofHealthcareProviders1", &THealthcareProvidersReport::run},
    {"PaymentsYouveMade1", &TPaymentsReport::run},
    {"Reimbursements1", &TReimbursementsReport::run},
    {"CorrespondenceHistory1", &TCorrespondenceHistoryReport::run},
    {"MatchVisitsBillsEOBsandPayments1", &TDataMatchReport::run},
    {"SingleVisitDetail1", &TVisitDetailReport::run},
    {"SingleCaseDetail1", &TCaseDetailReport::run},
    {"InsuranceCoverageSummary1", &TInsuranceCoverageSummaryReport::run},
    {"BalanceSheetforaProvider1", &TBalanceSheetReport::run},
};

}  // namespace

// Registers the commands only; no report or graph is started until its command is invoked.
void installReports()
{
    for (const TReportCommand& command : kReportCommands)
        TfrmMain::setProgramCommand(QString::fromLatin1(command.itemName), command.start);
}
