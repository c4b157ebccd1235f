#include "output/reports/ReportPage.h"

#include "foundation/Toolbox.h"
#include "output/reports/ReportRoad.h"
#include "shell/Main.h"
#include "ui/framework/View.h"
#include "ui/web/HTTP.h"
#include "ui/web/PageFiles.h"

namespace reportPage {

std::unique_ptr<THTTP> create()
{
    auto page = std::make_unique<THTTP>();
    page->setHelpContext(21);
    if (TfrmMain* main = TfrmMain::instance())
        page->setHelpFile(main->getHelpFilename());
    page->setOnLink(TfrmMain::linkHandler());
    return page;
}

void open(THTTP& page, const QString& title, const QString& base)
{
    const QString folder = TReportRoad::setting(QStringLiteral("ReportFolder"));
    if (!page.init(title, QString(), folder + TPageFiles::randomName(base)))
        throw EReportError(QStringLiteral("write - the report could not be written into the report folder: ") +
                               page.getLastErrorMessage(),
                           0);
}

void writeTitleTable(THTTP& page, const QString& title)
{
    page.emitLine(QStringLiteral("<table align=\"center\" width=\"100%\">"));
    page.emitLine(QStringLiteral("<tr><td><p class=\"ffTitle\">") + TToolbox::HTMLEncode(title) +
                  QStringLiteral("</p></td></tr>"));
    page.emitLine(QStringLiteral("</table>"));
}

void finish(THTTP& page)
{
    const bool same = TReportRoad::settingBool(QStringLiteral("ReportSameWindow"));
    page.done(same ? THTTP::smSharedBrowser : THTTP::smNewBrowser);
}

void restoreDialogValues(TView& dialog)
{
    TReportRoad::restoreDialogValues(dialog);
}

void storeDialogValues(TView& dialog)
{
    TReportRoad::storeDialogValues(dialog);
}

}  // namespace reportPage
