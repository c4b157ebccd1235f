#include "output/reports/ReportCommands.h"

#include <QList>
#include <QString>

#include <functional>

#include "output/reports/BalanceSheetReport.h"
#include "output/reports/CoverageSummaryReport.h"
#include "shell/Main.h"

namespace {

struct TReportCommand {
    const char* itemName;  // the main window's menu item (the tool-bar buttons name the same)
    std::function<void()> start;
};

// One row per menu item that writes a report or a graph.
const QList<TReportCommand>& reportCommands()
{
    static const QList<TReportCommand> commands = {
        {"InsuranceCoverageSummary1", &TInsuranceCoverageSummaryReport::run},
        {"BalanceSheetforaProvider1", &TBalanceSheetReport::run},
    };
    return commands;
}

}  // namespace

void installReports()
{
    for (const TReportCommand& command : reportCommands())
        TfrmMain::setProgramCommand(QString::fromLatin1(command.itemName), command.start);
}
