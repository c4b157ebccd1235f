#include "output/reports/ReportPage.h"

#include <QFile>

#include "output/reports/ReportRoad.h"
#include "ui/web/HTTP.h"
#include "ui/web/PageFiles.h"

namespace reportPage {

QString write(TReportPage& page, const QString& title, const QString& base, const std::function<void(THTTP&)>& write)
{
    THTTP& writer = page.writer();
    const QString name = TPageFiles::randomName(TReportRoad::setting(QStringLiteral("ReportFolder")) + base);
    if (!writer.init(title, QString(), name))
        throw EReportError(QStringLiteral("write - the report could not be written into the report folder: ") +
                               writer.getLastErrorMessage(),
                           0);
    const QString file = writer.getOutputFileName();
    try {
        write(writer);
    } catch (...) {
        try {
            writer.done(THTTP::smNone);
        } catch (...) {
        }
        QFile::remove(file);
        TPageFiles::remove(file);
        throw;
    }
    writer.done(TReportRoad::settingBool(QStringLiteral("ReportSameWindow")) ? THTTP::smSharedBrowser
                                                                             : THTTP::smNewBrowser);
    return file;
}

void writeTitleTable(THTTP& page, const QString& title)
{
    page.emitLine(QStringLiteral("<table align=\"center\" width=\"100%\">"));
    page.emitLine(QStringLiteral("<tr><td><p class=\"ffTitle\">") + title + QStringLiteral("</p></td></tr>"));
    page.emitLine(QStringLiteral("</table>"));
}

}  // namespace reportPage
