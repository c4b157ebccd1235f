/*
 * Turns a range number into two day serials counted from the clock's current day, and finds a name
 * for two dates by computing the ranges again and comparing. The phrase builder words the dates
 * first and then asks that lookup for a name, so the same two dates can lose their name when the
 * day changes. The order of the names has to match the case numbers in computeRange, since the
 * index of one is the number of the other.
 */
#include "foundation/DateRangeTable.h"

#include <QDate>

#include "foundation/Date.h"
#include "foundation/IsXxx.h"
#include "foundation/Toolbox.h"
#include "platform/Clock.h"

namespace {

TDateTime firstDay(int year, int month)
{
    return toDateTimeSerial(QDate(year, month, 1));
}

TDateTime lastDay(int year, int month)
{
    return toDateTimeSerial(QDate(year, month, daysInMonth(month, year)));
}

}  // namespace

const QStringList& TDateRangeTable::rangeNames()
{
    static const QStringList names = {
        QStringLiteral("Current Month"),     QStringLiteral("Current Quarter"),  QStringLiteral("Current Year"),
        QStringLiteral("Include all dates"), QStringLiteral("Month to date"),    QStringLiteral("Quarter to date"),
        QStringLiteral("Year to date"),      QStringLiteral("Earliest to date"), QStringLiteral("Last Month"),
        QStringLiteral("Last Quarter"),      QStringLiteral("Last Year"),        QStringLiteral("Last Twelve Months")};
    return names;
}

void TDateRangeTable::computeRange(int range, TDateTime& from, TDateTime& to)
{
    if (range < 0 || range >= rangeCount)
        return;
    // The clock is read once, so both bounds of a range come from the same day even around
    // midnight.
    const QDate date = TClock::today();
    const TDateTime today = toDateTimeSerial(date);
    const int year = date.year();
    const int month = date.month();
    // First month of the current quarter: for August, 8 - 7 % 3 = 7, which is July.
    const int quarter = month - (month - 1) % 3;
    const int lastMonth = month == 1 ? 12 : month - 1;
    const int lastMonthYear = month == 1 ? year - 1 : year;
    // Three months back, wrapped into 1..12, then cut to its quarter's first month. February gives
    // 11 and then 11 - 10 % 3 = 10, so the last quarter starts in October of the year before.
    const int before = month <= 3 ? month + 9 : month - 3;
    const int lastQuarter = before - (before - 1) % 3;
    const int lastQuarterYear = month <= 3 ? year - 1 : year;
    switch (range) {
    case 0: from = firstDay(year, month), to = lastDay(year, month); break;
    case 1: from = firstDay(year, quarter), to = lastDay(year, quarter + 2); break;
    case 2: from = firstDay(year, 1), to = lastDay(year, 12); break;
    case 3: from = TDate::nullDate(), to = TDate::nullDate(); break;
    case 4: from = firstDay(year, month), to = today; break;
    case 5: from = firstDay(year, quarter), to = today; break;
    case 6: from = firstDay(year, 1), to = today; break;
    case 7: from = TDate::nullDate(), to = today; break;
    case 8: from = firstDay(lastMonthYear, lastMonth), to = lastDay(lastMonthYear, lastMonth); break;
    case 9: from = firstDay(lastQuarterYear, lastQuarter), to = lastDay(lastQuarterYear, lastQuarter + 2); break;
    case 10: from = firstDay(year - 1, 1), to = lastDay(year - 1, 12); break;
    // The twelve full months before the current one: in March 2024 this runs from 1 March 2023 to
    // 29 February 2024.
    case 11: from = firstDay(year - 1, month), to = lastDay(lastMonthYear, lastMonth); break;
    }
}

QString TDateRangeTable::describeRange(TDateTime from, TDateTime to)
{
    for (int range = 0; range < rangeCount; ++range) {
        TDateTime rangeFrom = 0.0;
        TDateTime rangeTo = 0.0;
        computeRange(range, rangeFrom, rangeTo);
        // The match has no tolerance, and the lowest number wins when ranges coincide. In January,
        // ranges 10 and 11 both cover the whole previous year, so the answer is "Last Year".
        if (rangeFrom == from && rangeTo == to)
            return rangeNames().at(range);
    }
    return QString();
}

QString TToolbox::dateRangePhrase(const QString& prefix, TDateTime start, TDateTime end)
{
    const TDate from(start);
    const TDate to(end);
    QString phrase;
    if (from.isSet() && to.isSet()) {
        // The cases go from the narrowest span to the widest, so that a shared month or year is
        // written once, as in "between March 5 - 12, 2024".
        if (start == end)
            phrase = QStringLiteral("only on ") + from.asDateString(1);
        else if (from.getYear() == to.getYear() && from.getMonth() == to.getMonth())
            phrase = QStringLiteral("between ") + from.asFormattedString(QStringLiteral("mmmm d")) +
                QStringLiteral(" - ") + to.asFormattedString(QStringLiteral("d, yyyy"));
        else if (from.getYear() == to.getYear())
            phrase = QStringLiteral("between ") + from.asFormattedString(QStringLiteral("mmmm d")) +
                QStringLiteral(" and ") + to.asFormattedString(QStringLiteral("mmmm d, yyyy"));
        else
            phrase = QStringLiteral("between ") + from.asDateString(1) + QStringLiteral(" and ") + to.asDateString(1);
    } else if (from.isSet()) {
        phrase = QStringLiteral("on or after ") + from.asDateString(1);
    } else if (to.isSet()) {
        phrase = QStringLiteral("on or before ") + to.asDateString(1);
    } else {
        // With both ends open even the prefix is dropped, and the lookup for a name is not
        // reached.
        return QString();
    }
    const QString name = TDateRangeTable::describeRange(start, end);
    return name.isEmpty() ? prefix + phrase : prefix + name + QStringLiteral(" (") + phrase + QLatin1Char(')');
}
