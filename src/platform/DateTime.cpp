#include "platform/DateTime.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
}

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
    const double whole = std::trunc(serial);
    const double fraction = std::fabs(serial - whole);
    qint64 msecs = std::llround(fraction * 86400000.0);
    qint64 days = static_cast<qint64>(whole);
    if (msecs >= 86400000) {
        msecs -= 86400000;
        days += serial < 0 ? -1 : 1;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}
