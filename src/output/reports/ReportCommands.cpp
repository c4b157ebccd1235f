#include "output/reports/ReportCommands.h"

#include <QList>
#include <QString>

#include <functional>

#include "output/reports/CaseDetailReport.h"
#include "output/reports/MatchupReport.h"
#include "output/reports/VisitDetailReport.h"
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
        {"MatchVisitsBillsEOBsandPayments1", &TDataMatchReport::run},
        {"SingleVisitDetail1", &TVisitDetailReport::run},
        {"SingleCaseDetail1", &TCaseDetailReport::run},
    };
    return commands;
}

}  // namespace

void installReports()
{
    for (const TReportCommand& command : reportCommands())
        TfrmMain::setProgramCommand(QString::fromLatin1(command.itemName), command.start);
}
