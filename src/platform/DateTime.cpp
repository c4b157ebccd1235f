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

QDateTime fromDateTimeSerial(TDateTime serial)
{
    if (!std::isfinite(serial) || std::fabs(serial) > kFarOut)
        return QDateTime();
    const double whole = std::trunc(serial);
    const double fraction = std::fabs(serial - whole);
    qint64 msecs = std::llround(fraction * 86400000.0);
    qint64 days = static_cast<qint64>(whole);
    if (msecs >= 86400000) {
        msecs -= 86400000;
        days += serial < 0 ? -1 : 1;
    }
    const QDate date = kEpoch.addDays(days);
    if (date.year() < 1 || date.year() > 9999)
        return QDateTime();
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

bool isCalendarSerial(TDateTime serial)
{
    return fromDateTimeSerial(serial).isValid();
}
