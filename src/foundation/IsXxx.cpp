#include "foundation/IsXxx.h"

#include "platform/Clock.h"
#include "platform/SystemLocale.h"

namespace {
const int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year)
{
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && isLeapYear(year))
        return 29;
    return kMonthLength[month - 1];
}

int dayOfYear(int year, int month, int day)
{
    int result = day;
    for (int m = 1; m < month && m <= 12; ++m)
        result += daysInMonth(m, year);
    return result;
}

int expandTwoDigitYear(int twoDigitYear)
{
    const int current = TClock::today().year();
    const int low = current <= 2049 ? 1950 : current - 50;
    int year = (low / 100) * 100 + twoDigitYear;
    if (year < low)
        year += 100;
    return year;
}

QString formatTime(int hour, int minute, int second, int layout)
{
    const TSystemLocale& locale = TSystemLocale::current();
    const int h12 = (hour == 0 || hour == 12) ? 12 : (hour > 12 ? hour - 12 : hour);
    const bool afternoon = hour >= 12;
    const QString marker = afternoon ? locale.pmDesignator : locale.amDesignator;
    const QString sep(locale.timeSeparator);
    auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    auto wide = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char(' ')); };
    switch (layout) {
    case 0: return QString::number(h12) + sep + two(minute) + QLatin1Char(' ') + marker;
    case 1: return sep + two(minute);
    case 2: return wide(h12) + two(minute) + marker.left(1);
    case 3: return QString::number(hour) + sep + two(minute);
    case 4: return QString::number(h12) + sep + two(minute) + marker.left(1);
    case 5: return wide(h12) + QLatin1Char(':') + two(minute) + QChar(afternoon ? 30 : 31);
    case 6: return two(hour) + sep + two(minute) + sep + two(second);
    case 7: return QLatin1Char('"') + two(hour) + sep + two(minute) + sep + two(second) + QLatin1Char('"');
    case 8:
        return QStringLiteral("TIME( '") + two(hour) + QLatin1Char('.') + two(minute) + QLatin1Char('.') + two(second) +
               QStringLiteral(".000000' )");
    default: return QString();
    }
}
