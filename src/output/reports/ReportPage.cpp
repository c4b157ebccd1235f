/*
 * Thin free functions over TReportPage for pages whose lines are written by hand.
 */
#include "output/reports/ReportPage.h"

#include "output/reports/ReportRoad.h"
#include "ui/web/HTTP.h"

namespace reportPage {

void setShowPages(bool show)
{
    // The override is global to all report pages; -1 removes it, so ReportSameWindow decides again
    // how a page is shown.
    TReportPage::setShowModeOverride(show ? -1 : THTTP::smNone);
}

QString write(TReportPage& page, const QString& title, const QString& base, const std::function<void(THTTP&)>& write)
{
    return page.write(title, base, write);
}

void writeTitleTable(THTTP& page, const QString& title)
{
    page.emitLine(QStringLiteral("<table align=\"center\" width=\"100%\">"));
    page.emitLine(QStringLiteral("<tr><td><p class=\"ffTitle\">") + title + QStringLiteral("</p></td></tr>"));
    page.emitLine(QStringLiteral("</table>"));
}

}  // namespace reportPage
