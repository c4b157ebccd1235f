#include "output/reports/ReportPage.h"

#include <QDate>

#include "foundation/Date.h"
#include "output/reports/ReportRoad.h"
#include "ui/web/HTTP.h"

namespace reportPage {

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The day of a set date; not valid otherwise.
QDate dayOf(TDateTime date)
{
    return TDate::isDateSet(date) ? dateOfSerial(date) : QDate();
}

}  // namespace

QString longDay(TDateTime date)
{
    const QDate day = dayOf(date);
    if (!day.isValid())
        return QString();
    return QString::asprintf("%s %d, %04d", kMonths[day.month() - 1], day.day(), day.year());
}

QString shortDay(TDateTime date)
{
    const QDate day = dayOf(date);
    if (!day.isValid())
        return QString();
    return QString::asprintf("%02d %s %02d", day.day(), kMonths[day.month() - 1], day.year() % 100);
}

void setShowPages(bool show)
{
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
