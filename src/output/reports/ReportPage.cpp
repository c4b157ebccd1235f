#include "output/reports/ReportPage.h"

#include "foundation/Settings.h"
#include "foundation/Toolbox.h"
#include "shell/Main.h"
#include "shell/SettingsGateway.h"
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
    const QString folder = TSettingsGateway().getPermanentValue(QStringLiteral("ReportFolder"));
    if (!page.init(title, QString(), folder + TPageFiles::randomName(base)))
        throw EHTTPError(QStringLiteral("init( ") + title + QStringLiteral(" ) - ") + page.getLastErrorMessage(), 4418);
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
    const bool same = TToolbox::toBoolean(TSettingsGateway().getPermanentValue(QStringLiteral("ReportSameWindow")));
    page.done(same ? THTTP::smSharedBrowser : THTTP::smNewBrowser);
}

void restoreDialogValues(TView& dialog)
{
    TQLRSettings settings;
    settings.useAlternateKey(QStringLiteral("Dialogs"));
    dialog.restoreControlValues(settings);
    settings.closeAlternateKey();
}

void storeDialogValues(TView& dialog)
{
    TQLRSettings settings;
    settings.useAlternateKey(QStringLiteral("Dialogs"));
    dialog.storeControlValues(settings);
    settings.closeAlternateKey();
}

}  // namespace reportPage
