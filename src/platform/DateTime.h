#pragma once
// A date-time as a day serial: whole days since 30 December 1899, the fraction the time
// of day. The date value's sentinels (null, invalid, zero) are exact values of it.
#include <QDateTime>

using TDateTime = double;

// The serial of a date and time; a date or time that is not valid counts as 0.
TDateTime toDateTimeSerial(const QDate& date, const QTime& time = QTime(0, 0));
TDateTime toDateTimeSerial(const QDateTime& dateTime);
// The date and time of a serial (times rounded to the millisecond); the invalid
// date-time for a serial outside the calendar (before 1 January 1, after 31 December
// 9999), not a number or infinite.
QDateTime fromDateTimeSerial(TDateTime serial);
// The day of a serial, as fromDateTimeSerial gives it, without the time zone work of a
// local date-time (much cheaper); not valid outside the calendar.
QDate dateOfSerial(TDateTime serial);
// The time of day a serial holds, likewise without the time zone work (so also a time
// that a change to summer time skips on the local clock); not valid outside the calendar.
QTime timeOfSerial(TDateTime serial);
// True when the serial names a moment of the calendar, years 1 to 9999.
bool isCalendarSerial(TDateTime serial);
