#include "platform/DateTime.h"

#include <cmath>

namespace {
// 30 December 1899, as a constant: serials may be taken while other units are still
// being initialised.
constexpr QDate kEpoch = QDate::fromJulianDay(2415019);
// Whole days beyond which no serial names a day of the calendar (years 1 to 9999).
constexpr double kFarOut = 1e7;
}  // namespace

TDateTime toDateTimeSerial(const QDate& date, const QTime& time)
{
    if (!date.isValid())
        return 0.0;
    const double days = static_cast<double>(kEpoch.daysTo(date));
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    // Before the epoch the fraction counts away from zero, as the serial's sign says.
    return days < 0 ? days - fraction : days + fraction;
}

TDateTime toDateTimeSerial(const QDateTime& dateTime)
{
    return toDateTimeSerial(dateTime.date(), dateTime.time());
}

namespace {

// The day and the milliseconds into it of a serial; false outside the calendar.
bool splitSerial(TDateTime serial, QDate& date, qint64& msecs)
{
    if (!std::isfinite(serial) || std::fabs(serial) > kFarOut)
        return false;
    const double whole = std::trunc(serial);
    const double fraction = std::fabs(serial - whole);
    msecs = std::llround(fraction * 86400000.0);
    qint64 days = static_cast<qint64>(whole);
    if (msecs >= 86400000) {
        msecs -= 86400000;
        days += serial < 0 ? -1 : 1;
    }
    date = kEpoch.addDays(days);
    return date.year() >= 1 && date.year() <= 9999;
}

}  // namespace

QDateTime fromDateTimeSerial(TDateTime serial)
{
    QDate date;
    qint64 msecs = 0;
    if (!splitSerial(serial, date, msecs))
        return QDateTime();
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

QDate dateOfSerial(TDateTime serial)
{
    QDate date;
    qint64 msecs = 0;
    return splitSerial(serial, date, msecs) ? date : QDate();
}

QTime timeOfSerial(TDateTime serial)
{
    QDate date;
    qint64 msecs = 0;
    return splitSerial(serial, date, msecs) ? QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)) : QTime();
}

// A day that the local clock skips (summer time beginning at midnight) is a day of the
// calendar all the same: no local date-time is asked for.
bool isCalendarSerial(TDateTime serial)
{
    return dateOfSerial(serial).isValid();
}
