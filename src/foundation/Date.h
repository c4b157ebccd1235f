#pragma once
// The date value: one day serial with three sentinels that mark a date as null (not
// entered), invalid (typed but not readable) or zero, the layouts in which dates are
// shown and written into SQL, and the parser for what a user types into a date field.
#include <QString>

class QDate;

#include "foundation/VantrellException.h"
#include "platform/DateTime.h"

QUILLORY_UNIT_ERROR(EDateError, "TDate::");

class TDate {
public:
    // Create: holds the value (the null date when none is given).
    explicit TDate(TDateTime value = nullDate()) : m_value(value) {}
    // CreateFromString: the value read by fromDateString.
    explicit TDate(const QString& text);

    TDateTime asDateTime() const { return m_value; }
    // The value written with a format of day, month and year letters (d dd ddd dddd,
    // m mm mmm mmmm, yy yyyy), hour, minute, second and millisecond letters (h hh,
    // n nn, s ss, z zzz; m or mm right after an hour means minutes), "am/pm", "a/p" or
    // "ampm" for a 12-hour clock, "/" and ":" for the locale's separators, and quoted
    // literals. Other characters are copied.
    QString asFormattedString(const QString& format) const;
    // Layouts 0..12; an empty text for the sentinels and for any other layout.
    QString asDateString(int layout) const;
    // asDateString of the day (at midnight), without the way through a day serial for
    // the short numeric layouts 0 and 1 that report rows write again and again.
    static QString dayString(const QDate& day, int layout);
    // The day of a year, month and day of month written at out as dayString writes it
    // with layout 1 (the user's short date with the full year), from the digits alone:
    // the count of characters written (at most 16), or -1 for anything unusual (no day
    // of the calendar's years 1..9999, the day of the zero serial, an unknown date
    // order), which goes the general way.
    static int putShortDay(char16_t* out, int year, int month, int dayOfMonth);
    // The form in which layout 1 writes a day, for messages that tell how to type one:
    // "mm/dd/yyyy" month first, "dd.mm.yyyy" day first with a point as the separator.
    static QString dayPattern();
    // Time layouts 0..8 of formatTime; an empty text when the value is not valid.
    QString asTimeString(int layout) const;
    // Reads a typed date in the system's date order; a text that is not a date gives
    // the invalid date (after a warning on the general path).
    void fromDateString(const QString& text);
    // The date a text spells, read as fromDateString reads it but without any message:
    // the invalid date when the text is no date.
    static TDateTime valueOf(const QString& text);
    // Reads a typed time of day (no date part).
    void fromTimeString(const QString& text);
    // Reads a month and a year: the last day of that month.
    void fromMMYYString(const QString& text);

    // Neither the null date nor the invalid date.
    bool isValid() const { return isDateValid(m_value); }
    // Neither the invalid date, nor 0.0, nor the null date.
    bool isSet() const { return isDateSet(m_value); }
    int getYear() const;
    int getMonth() const;
    int getCentury() const { return getYear() / 100; }

    static constexpr TDateTime nullDate() { return 3.0 / 128.0; }
    static constexpr TDateTime invalidDate() { return 1.0 / 128.0; }
    static constexpr TDateTime zeroDate() { return 0.0; }
    // Today's date without a time.
    static TDateTime today();
    static bool isDateSet(TDateTime value);
    static bool isDateValid(TDateTime value);
    // The day of a date that is set as layout 0 writes it (the user's date order and
    // separator, a two-digit year: "mm/dd/yy" month first), written straight from the
    // day's parts (lists write one per row, and the general formatter goes through the
    // local time of day); empty for a date not set or outside the calendar.
    static QString listText(TDateTime value);
    // listText of a plain day stored as text ("YYYY-MM-DD", or with a midnight time after
    // a blank or a "T"), made from its digits into text; false for any other text, whose
    // serial then goes to listText.
    static bool listTextOfStoredDay(QStringView stored, QString& text);
    // 0 <= year < 3000, 1 <= month <= 12 and 1 <= day <= daysInMonth(month, year).
    static bool isValidDay(int month, int day, int year);
    // The years a typed date is read in: from the calendar's first year to the last year
    // that the date value and every date column hold. A day outside them is no date.
    static constexpr int firstYear = 1900;
    static constexpr int lastYear = 9999;
    // The month a word names by its first letters ("JAN", "JUNE"); -1 for none.
    static int monthFromName(const QString& text);

private:
    TDateTime m_value;
};
