/*
 * Reads typed and stored texts into day serials and writes serials back as text, following the
 * date order and separator of the current TSystemLocale. A typed date first tries readPlainDay, a
 * quick path for three plain numbers, and then the general scan in readDate; both check the day
 * before encodeDate, which throws on a day it cannot hold. Numeric layouts are written through
 * numericDate and putPadded, free patterns through formatDateTime. TDate keeps one serial in
 * m_value, where special values stand for no date and for an invalid date, so callers test for
 * those before they use the day.
 */
#include "foundation/Date.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <stdexcept>

#include "foundation/IsXxx.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/SystemLocale.h"

namespace {

// Month and day names are the program's English names, so that every date text shown
// can be read back by monthFromName.
const char* const kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
// Monday comes first in both day tables because QDate::dayOfWeek answers 1 for Monday to 7 for
// Sunday; the index is that number less 1.
const char* const kShortDays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kLongDays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Typed numbers stop growing here: far beyond any day, month, year or time part.
const int kNumberCap = 10000000;

QString shortMonth(int month)
{
    // The month must be 1 to 12, as it indexes the table directly.
    return QString::fromLatin1(kShortMonths[month - 1]);
}
QString longMonth(int month)
{
    return QString::fromLatin1(kLongMonths[month - 1]);
}

bool isDigitChar(QChar c)
{
    // Only the ASCII digits count, since the callers get a digit's value by subtracting '0';
    // QChar::isDigit would also let in the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool isLetterChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

int addDigit(int number, QChar digit)
{
    // The cap also prevents overflow: from 10000000 the next step reaches at most 100000009, which
    // fits an int, and is cut back again.
    return std::min(number * 10 + (digit.unicode() - '0'), kNumberCap);
}

// Writes the digits of a value that is not negative, led by zeros up to the width, at
// out; the end of what was written.
char16_t* putPadded(char16_t* out, int value, int width)
{
    // The parts of a day: two digits, and a year of four.
    if (width == 2 && value >= 0 && value < 100) {
        out[0] = static_cast<char16_t>(u'0' + value / 10);
        out[1] = static_cast<char16_t>(u'0' + value % 10);
        return out + 2;
    }
    // The width is a minimum and never cuts digits off: 2024 is written in full for width 2 as
    // well as for width 4.
    if (width <= 4 && value >= 1000 && value < 10000) {
        out[0] = static_cast<char16_t>(u'0' + value / 1000);
        out[1] = static_cast<char16_t>(u'0' + value / 100 % 10);
        out[2] = static_cast<char16_t>(u'0' + value / 10 % 10);
        out[3] = static_cast<char16_t>(u'0' + value % 10);
        return out + 4;
    }
    // The remainders give the lowest digit first, so the digits are collected here and copied out
    // backwards. The loop runs at least once, which makes 0 a digit: 0 at width 3 gives "000".
    char16_t digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int zeros = width - count; zeros > 0; --zeros)
        *out++ = u'0';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

QString textOf(const char16_t* begin, const char16_t* end)
{
    // QString copies the characters, so callers may pass a buffer on their own stack.
    return QString(reinterpret_cast<const QChar*>(begin), end - begin);
}

QString pad(int value, int width)
{
    // putPadded takes no negative value, and the buffer below is sized for widths up to 16. Here
    // the zeros go in front of the sign: -5 at width 3 becomes "0-5".
    if (value < 0 || width > 16)
        return QString::number(value).rightJustified(width, QLatin1Char('0'));
    char16_t text[32];
    return textOf(text, putPadded(text, value, width));
}

// "first<sep>middle<sep>last", each part led by zeros to two digits; with `shortParts`
// the first and last parts are reduced to their last two digits.
QString numericDate(int first, int middle, int last, QChar sep, bool shortParts)
{
    if (first < 0 || middle < 0 || last < 0) {
        if (shortParts)
            return pad(first % 100, 2) + sep + pad(middle, 2) + sep + pad(last % 100, 2);
        return pad(first, 2) + sep + pad(middle, 2) + sep + pad(last, 2);
    }
    // Three ints of at most ten digits and two separators need 32 characters, so the buffer holds
    // whatever numbers come in.
    char16_t text[48];
    // The year stands first or last depending on the date order, so both ends are reduced. A day
    // or month in that place is below 100 and stays as it is: 5, 2, 2024 gives "05/02/24", and
    // 2024, 2, 5 gives "24/02/05".
    char16_t* out = putPadded(text, shortParts ? first % 100 : first, 2);
    *out++ = sep.unicode();
    out = putPadded(out, middle, 2);
    *out++ = sep.unicode();
    out = putPadded(out, shortParts ? last % 100 : last, 2);
    return textOf(text, out);
}

// The platform's date encoding, which takes the years 1 to 9999 only.
TDateTime encodeDate(int year, int month, int day)
{
    // QDate itself accepts years beyond 9999, so the range needs its own test next to isValid. The
    // exception reaches valueOf and TToolbox::toDateTime, which turn it into a special date value.
    const QDate date(year, month, day);
    if (year < 1 || year > 9999 || !date.isValid())
        throw std::invalid_argument("Invalid argument to date encode");
    return toDateTimeSerial(date);
}

QDate decodeDate(TDateTime value)
{
    return dateOfSerial(value);
}

int currentYear()
{
    return TClock::today().year();
}

// A weekday name as the long layouts write it ("MON", "MONDAY"); skipped when reading.
bool isDayName(const QString& word)
{
    // The word must already be in upper case. Only its first three letters are compared, so "TUE",
    // "TUES" and "TUESDAY" all pass.
    for (const char* day : kShortDays)
        if (word.startsWith(QString::fromLatin1(day).toUpper()))
            return true;
    return false;
}

QString orderText(TSystemLocale::DateOrder order)
{
    switch (order) {
    case TSystemLocale::DateOrder::MDY: return QStringLiteral("mm-dd-yy[yy]");
    case TSystemLocale::DateOrder::DMY: return QStringLiteral("dd-mm-yy[yy]");
    case TSystemLocale::DateOrder::YMD: return QStringLiteral("yy[yy]-mm-dd");
    }
    return QString();
}

TDateTime notRecognized(const QString& s, TSystemLocale::DateOrder order, bool warn)
{
    // The silent way is the one valueOf uses; fromDateString asks for the message.
    if (!warn)
        return TDate::invalidDate();
    TfrmMessageDlg::showMessage(QStringLiteral("Date \"") + s +
                                    QStringLiteral("\" is not recognizeable. Please enter dates in the form ") +
                                    orderText(order),
                                mkWarning, mbOK, 10);
    return TDate::invalidDate();
}

// A year as typed with `digits` digits: one or two digits are taken within the two-digit
// year window; a year written with more ("0099", "2024") is that year.
int typedYear(int year, int digits)
{
    // The count of digits is needed because the number alone cannot tell "99" from "0099".
    return year < 100 && digits <= 2 ? expandTwoDigitYear(year) : year;
}

// A day is read only from the calendar's first year on (before it lie the serial's day 0
// and its sentinels) up to the last year that every date column holds.
bool withinCalendar(int year)
{
    return year >= TDate::firstYear && year <= TDate::lastYear;
}

// The month, day and year of three numbers standing in the date order, each written with
// the given count of digits.
void placeParts(const int (&numbers)[3], const int (&digits)[3], TSystemLocale::DateOrder order, int& month, int& day,
                int& year)
{
    // The digit count is taken from the slot that holds the year, which is the first in
    // year-month-day order and the last in the other two. With month first, 1, 15, 2020 becomes
    // January 15, 2020.
    int yearDigits = 0;
    switch (order) {
    case TSystemLocale::DateOrder::MDY:
        month = numbers[0], day = numbers[1], year = numbers[2], yearDigits = digits[2];
        break;
    case TSystemLocale::DateOrder::DMY:
        day = numbers[0], month = numbers[1], year = numbers[2], yearDigits = digits[2];
        break;
    case TSystemLocale::DateOrder::YMD:
        year = numbers[0], month = numbers[1], day = numbers[2], yearDigits = digits[0];
        break;
    }
    year = typedYear(year, yearDigits);
}

// Texts of four, six or eight digits: a fixed reading, no message.
TDateTime readDigits(const QString& s, TSystemLocale::DateOrder order)
{
    // toInt cannot fail here, because readDate sends only texts made wholly of ASCII digits, in
    // the three lengths handled below.
    auto part = [&](int from, int length) { return s.mid(from, length).toInt(); };
    int month = 0;
    int day = 0;
    int year = 0;
    if (s.size() == 4) {
        // Four digits are month and day in every date order: "0312" is March 12 even where the day
        // is normally typed first.
        month = part(0, 2);
        day = part(2, 2);
        year = currentYear();
    } else if (s.size() == 6) {
        placeParts({part(0, 2), part(2, 2), part(4, 2)}, {2, 2, 2}, order, month, day, year);
    } else {
        // With eight digits the year is fully written, so it is taken as it stands and skips the
        // two-digit year window that placeParts applies to six digits.
        switch (order) {
        case TSystemLocale::DateOrder::MDY: month = part(0, 2), day = part(2, 2), year = part(4, 4); break;
        case TSystemLocale::DateOrder::DMY: day = part(0, 2), month = part(2, 2), year = part(4, 4); break;
        case TSystemLocale::DateOrder::YMD: year = part(0, 4), month = part(4, 2), day = part(6, 2); break;
        }
    }
    // The day is tested before encodeDate because that would throw. With month first, "023024"
    // asks for February 30 and gives the invalid date.
    return TDate::isValidDay(month, day, year) && withinCalendar(year) ? encodeDate(year, month, day)
                                                                       : TDate::invalidDate();
}

// A day written as three numbers of one to four digits with one character between them
// that is neither digit nor letter ("15/01/2020", "1.3.24"), as lists show every row's
// day: read straight from its digits, as the general reading below reads it. False for
// any other text, and for numbers that are no day, which the general reading reports.
bool readPlainDay(const QString& text, TSystemLocale::DateOrder order, TDateTime& value)
{
    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (const QChar c : text) {
        if (isDigitChar(c)) {
            // At most four digits for each number keeps the value below 10000, so the sum needs no
            // cap as in addDigit.
            if (++digits[part] > 4)
                return false;
            numbers[part] = numbers[part] * 10 + (c.unicode() - '0');
        } else if (digits[part] == 0 || part == 2 || isLetterChar(c) || c.unicode() <= ' ') {
            // A separator needs a number before it and may occur only twice. "1//2/24", a trailing
            // dot and texts with blanks therefore go to the general reading. The two separators
            // need not be the same character.
            return false;
        } else {
            ++part;
        }
    }
    // A zero is left to the general reading too, where a zero month or day can mean no date.
    if (part != 2 || digits[2] == 0 || numbers[0] == 0 || numbers[1] == 0 || numbers[2] == 0)
        return false;
    int month = 0;
    int day = 0;
    int year = 0;
    placeParts(numbers, digits, order, month, day, year);
    // The month is tested first so that daysInMonth is asked only about months 1 to 12; the zeros
    // are already gone. False rather than an error lets the general reading do the reporting.
    if (month > 12 || day > daysInMonth(month, year) || !withinCalendar(year))
        return false;
    value = encodeDate(year, month, day);
    return true;
}

TDateTime readDate(const QString& text, bool warn)
{
    const TSystemLocale::DateOrder order = TSystemLocale::current().dateOrder;
    // This comes before any trimming or upper-casing so that the common case makes no new strings.
    // A text with blanks around it fails here and is read again below.
    if (TDateTime plain = 0.0; readPlainDay(text, order, plain))
        return plain;
    const QString s = trim(text).toUpper();
    if (s.isEmpty())
        return TDate::nullDate();
    // Digits without separators can be split only when their count is fixed. Other lengths, such
    // as "5", fall through to the scan.
    const bool allDigits = std::all_of(s.begin(), s.end(), isDigitChar);
    if (allDigits && (s.size() == 4 || s.size() == 6 || s.size() == 8))
        return readDigits(s, order);
    // "T", "TODAY", "TOMORROW": today. A text with digits is a date even when it begins
    // with a weekday ("TUE, JAN 6, 2026").
    if (s.startsWith(QLatin1Char('T')) && std::none_of(s.begin(), s.end(), isDigitChar))
        return TDate::today();

    // Up to three numbers; runs of separators count once. Letters make words: a month
    // name gives the month, a weekday name is skipped, any other word is no date.
    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    bool typed[3] = {false, false, false};
    int current = 0;
    int wordMonth = 0;
    bool anyWord = false;
    bool strayWord = false;
    QString word;
    auto endWord = [&] {
        if (word.isEmpty())
            return;
        anyWord = true;
        if (!isDayName(word)) {
            // A second month name counts as a stray word, just like an unknown one, so "JAN FEB
            // 2024" is refused rather than read as either month.
            const int month = TDate::monthFromName(word);
            if (month < 1 || wordMonth > 0)
                strayWord = true;
            else
                wordMonth = month;
        }
        word.clear();
    };
    // The blank added at the end closes the last word, so that "6 JAN" still has its month looked
    // up.
    for (const QChar c : s + QLatin1Char(' ')) {
        if (isDigitChar(c)) {
            if (current < 3) {
                numbers[current] = addDigit(numbers[current], c);
                ++digits[current];
                typed[current] = true;
            }
        } else if (isLetterChar(c)) {
            word += c;
        } else {
            endWord();
            // Only a number above 0 moves on to the next slot. A run of separators therefore
            // counts once, and "00/00/0000" stays in the first slot and ends as no date.
            if (current < 3 && numbers[current] > 0)
                ++current;
        }
    }
    const int count = int(typed[0]) + int(typed[1]) + int(typed[2]);
    // A month or weekday name without any number does not make a date.
    if (strayWord || (anyWord && count == 0))
        return notRecognized(s, order, warn);

    int month = 0;
    int day = 0;
    int year = currentYear();
    if (wordMonth > 0) {
        // The month from the word; day and year from the numbers. A number that cannot
        // be a day is the year, else they stand in the date order.
        month = wordMonth;
        day = numbers[0];
        if (count >= 2) {
            const int a = numbers[0], b = numbers[1];
            // When just one of the two numbers is above 31, that one is the year: "JAN 6, 2026"
            // and "2026 JAN 6" both give day 6. When both or neither are, as in "JAN 5 24", the
            // date order decides, and only year-month-day puts the year first.
            const bool yearFirst = (a > 31) != (b > 31) ? a > 31 : order == TSystemLocale::DateOrder::YMD;
            day = yearFirst ? b : a;
            year = typedYear(yearFirst ? a : b, yearFirst ? digits[0] : digits[1]);
        }
        if (day >= 1 && day <= daysInMonth(month, year) && withinCalendar(year))
            return encodeDate(year, month, day);
        return notRecognized(s, order, warn);
    }

    // The year keeps the current year set above. "3/15" is March 15 where the month comes before
    // the day, which includes year-month-day order.
    if (!typed[2]) {
        // Month and day without a year: this year.
        const bool dayFirst = order == TSystemLocale::DateOrder::DMY;
        month = dayFirst ? numbers[1] : numbers[0];
        day = dayFirst ? numbers[0] : numbers[1];
    } else {
        placeParts(numbers, digits, order, month, day, year);
    }
    if (month >= 0 && month <= 12 && day >= 0) {
        // A missing or zero part means no date, without a message. "5" alone with month first has
        // day 0, and "2024/5/0" in year-month-day order does too.
        if (month == 0 || day == 0)
            return TDate::nullDate();
        if (day <= daysInMonth(month, year) && withinCalendar(year))
            return encodeDate(year, month, day);
    }
    return notRecognized(s, order, warn);
}

// The date-time format letters of asFormattedString.
QString formatDateTime(const QString& format, TDateTime value)
{
    // The parts of the serial as they are: a local date-time would cost a time zone
    // look-up per text (lists format one per row).
    const QDate date = dateOfSerial(value);
    const QTime time = timeOfSerial(value);
    const TSystemLocale& locale = TSystemLocale::current();
    const QString upper = format.toUpper();
    // The hour normally stands before its marker, so the whole pattern is searched up front to
    // know whether 14 must be written as 2.
    const bool twelveHour = upper.contains(QStringLiteral("AM/PM")) || upper.contains(QStringLiteral("A/P")) ||
        upper.contains(QStringLiteral("AMPM"));
    const bool afternoon = time.hour() >= 12;

    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        const QChar u = c.toUpper();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Quoted text is copied without its quotes and ends at the same kind of quote that
            // opened it. Without a closing quote the rest of the pattern is taken literally.
            const qsizetype close = format.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? format.size() : close;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (u == QLatin1Char('A')) {
            if (upper.mid(i, 5) == QStringLiteral("AM/PM")) {
                // The letters are cut from the pattern itself, which keeps their case: "am/pm"
                // gives "pm" in the afternoon and "AM/PM" gives "PM".
                out += format.mid(afternoon ? i + 3 : i, 2);
                i += 5;
            } else if (upper.mid(i, 3) == QStringLiteral("A/P")) {
                out += format[afternoon ? i + 2 : i];
                i += 3;
            } else if (upper.mid(i, 4) == QStringLiteral("AMPM")) {
                out += afternoon ? locale.pmDesignator : locale.amDesignator;
                i += 4;
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run].toUpper() == u)
            ++run;
        // A character outside Latin-1 becomes 0 here, reaches the default branch and is copied
        // unchanged.
        const char letter = u.toLatin1();
        switch (letter) {
        case 'D':
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += pad(date.day(), 2);
            else if (run == 3)
                out += QString::fromLatin1(kShortDays[date.dayOfWeek() - 1]);
            else
                out += QString::fromLatin1(kLongDays[date.dayOfWeek() - 1]);
            break;
        case 'M':
            // One or two M's directly after an hour are minutes, otherwise the month: in
            // "mm/dd/yyyy hh:mm" the first pair is the month and the second the minutes.
            if (afterHour && run <= 2) {
                out += run == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            } else if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += pad(date.month(), 2);
            else if (run == 3)
                out += shortMonth(date.month());
            else
                out += longMonth(date.month());
            break;
        case 'Y': out += run <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4); break;
        case 'H': {
            // On the twelve-hour clock both 0 and 12 are written as 12, and 13 becomes 1.
            int hour = time.hour();
            if (twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += run == 1 ? QString::number(hour) : pad(hour, 2);
            break;
        }
        case 'N': out += run == 1 ? QString::number(time.minute()) : pad(time.minute(), 2); break;
        case 'S': out += run == 1 ? QString::number(time.second()) : pad(time.second(), 2); break;
        case 'Z': out += run < 3 ? QString::number(time.msec()) : pad(time.msec(), 3); break;
        case '/': out += QString(locale.dateSeparator).repeated(run); break;
        case ':': out += QString(locale.timeSeparator).repeated(run); break;
        default: out += format.mid(i, run); break;
        }
        // Separators and other characters leave the flag alone, so the colon in "hh:mm" does not
        // break the link between hour and minutes. Another date or time part ends it.
        if (letter == 'H')
            afterHour = true;
        else if (letter == 'D' || letter == 'M' || letter == 'Y' || letter == 'N' || letter == 'S' || letter == 'Z')
            afterHour = false;
        i += run;
    }
    return out;
}

}  // namespace

// m_value starts as no date, so it is defined before the text is read.
TDate::TDate(const QString& text) : m_value(nullDate())
{
    fromDateString(text);
}

QString TDate::asFormattedString(const QString& format) const
{
    return formatDateTime(format, m_value);
}

QString TDate::asDateString(int layout) const
{
    return failure::guardedShort<EDateError>(3202, "asDateString", [&] {
        // No date set gives an empty text in every layout, before the serial is taken apart.
        if (!isSet())
            return QString();
        const QDate date = decodeDate(m_value);
        const int year = date.year(), month = date.month(), day = date.day();
        int first = 0, middle = 0, last = 0;
        switch (TSystemLocale::current().dateOrder) {
        case TSystemLocale::DateOrder::MDY: first = month, middle = day, last = year; break;
        case TSystemLocale::DateOrder::DMY: first = day, middle = month, last = year; break;
        case TSystemLocale::DateOrder::YMD: first = year, middle = month, last = day; break;
        default:
            throw EDateError(QStringLiteral("asDateString -- TSystem.instance.getDateOrder is invalid or undefined."),
                             3201);
        }
        const QChar sep = TSystemLocale::current().dateSeparator;
        // dayOfWeek counts from 1, the name tables from 0.
        const int weekday = date.dayOfWeek() - 1;
        const auto dayYear = [&] { return QString::number(day) + QStringLiteral(", ") + QString::number(year); };
        switch (layout) {
        case 0: return numericDate(first, middle, last, sep, true);
        case 1: return numericDate(first, middle, last, sep, false);
        case 2: return shortMonth(month) + QLatin1Char(' ') + dayYear();
        case 3: return longMonth(month) + QLatin1Char(' ') + dayYear();
        case 4:
            return QString::fromLatin1(kShortDays[weekday]) + QStringLiteral(", ") + shortMonth(month) +
                QLatin1Char(' ') + dayYear();
        case 5:
            return QString::fromLatin1(kLongDays[weekday]) + QStringLiteral(", ") + longMonth(month) +
                QLatin1Char(' ') + dayYear();
        case 6: return QString::number(month) + sep + pad(year % 100, 2);
        // The year without its century, then the day of the year in three digits: February 1, 2024
        // is day 32 and gives "24032". The year is not padded, so the same day in 2005 gives
        // "5032".
        case 7: return QString::number(year % 100) + pad(dayOfYear(year, month, day), 3);
        case 8: return shortMonth(month) + QLatin1Char(' ') + QString::number(day);
        case 9: return pad(year % 100, 2) + pad(month, 2) + pad(day, 2);
        case 10:
            // The parts stay month, day, year in every date order; only the separator follows the
            // locale. February 5, 2024 gives "2/05/2024", with the quotes as part of the text.
            return QLatin1Char('"') + QString::number(month) + sep + pad(day, 2) + sep + pad(year, 4) +
                QLatin1Char('"');
        case 11:
            // Order and hyphens are fixed here, independent of the locale: DATE( '2024-02-05' ).
            return QStringLiteral("DATE( '") + pad(year, 4) + QLatin1Char('-') + pad(month, 2) + QLatin1Char('-') +
                pad(day, 2) + QStringLiteral("' )");
        case 12: return shortMonth(month) + QLatin1Char(' ') + pad(year % 100, 2);
        default: return QString();
        }
    });
}

// Writes the text of layout 1, with the full year, straight into the caller's buffer and answers
// its length, or -1 for parts that stand for no date. The buffer needs room for 10 characters, and
// no terminator is written. The parts are all checked before the first character goes out, so -1
// leaves the buffer untouched.
int TDate::putShortDay(char16_t* out, int year, int month, int dayOfMonth)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || dayOfMonth < 1)
        return -1;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // A year divisible by 100 is a leap year only when 400 divides it too: February 29 passes in
    // 2000 but not in 1900.
    if (dayOfMonth > (month == 2 && leap ? 29 : kDays[month - 1]))
        return -1;
    // The day of the zero serial stands for no date.
    if (year == 1899 && month == 12 && dayOfMonth == 30)
        return -1;
    const TSystemLocale& locale = TSystemLocale::current();
    int first = 0, middle = 0, last = 0;
    switch (locale.dateOrder) {
    case TSystemLocale::DateOrder::MDY: first = month, middle = dayOfMonth, last = year; break;
    case TSystemLocale::DateOrder::DMY: first = dayOfMonth, middle = month, last = year; break;
    case TSystemLocale::DateOrder::YMD: first = year, middle = month, last = dayOfMonth; break;
    default: return -1;
    }
    const char16_t separator = locale.dateSeparator.unicode();
    char16_t* at = putPadded(out, first, 2);
    *at++ = separator;
    at = putPadded(at, middle, 2);
    *at++ = separator;
    at = putPadded(at, last, 2);
    return static_cast<int>(at - out);
}

QString TDate::dayString(const QDate& day, int layout)
{
    // The calendar's years 1..9999 but not the day of the zero serial, which stands for
    // no date: those go the way of asDateString.
    static const QDate zeroDay = dateOfSerial(zeroDate());
    // Only the two numeric layouts have the short way below, which skips the trip through a
    // serial. The remaining layouts and special days keep the one set of rules in asDateString.
    if ((layout != 0 && layout != 1) || !day.isValid() || day.year() < 1 || day.year() > 9999 || day == zeroDay)
        return TDate(toDateTimeSerial(day)).asDateString(layout);
    // The number and name are those of asDateString, so a failure is reported alike on both ways.
    return failure::guardedShort<EDateError>(3202, "asDateString", [&] {
        int year = 0, month = 0, dayOfMonth = 0;
        day.getDate(&year, &month, &dayOfMonth);
        const TSystemLocale& locale = TSystemLocale::current();
        switch (locale.dateOrder) {
        case TSystemLocale::DateOrder::MDY:
            return numericDate(month, dayOfMonth, year, locale.dateSeparator, layout == 0);
        case TSystemLocale::DateOrder::DMY:
            return numericDate(dayOfMonth, month, year, locale.dateSeparator, layout == 0);
        case TSystemLocale::DateOrder::YMD:
            return numericDate(year, month, dayOfMonth, locale.dateSeparator, layout == 0);
        }
        // Reached only if the order is none of the three; asDateString then raises its own error
        // for that.
        return TDate(toDateTimeSerial(day)).asDateString(layout);
    });
}

QString TDate::dayPattern()
{
    const TSystemLocale& locale = TSystemLocale::current();
    QString pattern = QStringLiteral("mm/dd/yyyy");
    if (locale.dateOrder == TSystemLocale::DateOrder::DMY)
        pattern = QStringLiteral("dd/mm/yyyy");
    else if (locale.dateOrder == TSystemLocale::DateOrder::YMD)
        pattern = QStringLiteral("yyyy/mm/dd");
    // The slashes above are placeholders, so a locale with dots and the day first gets
    // "dd.mm.yyyy".
    return pattern.replace(QLatin1Char('/'), locale.dateSeparator);
}

QString TDate::asTimeString(int layout) const
{
    // The special values for no date and an invalid date have no time to show.
    if (!isValid())
        return QString();
    const QTime time = fromDateTimeSerial(m_value).time();
    return formatTime(time.hour(), time.minute(), time.second(), layout);
}

void TDate::fromDateString(const QString& text)
{
    // The given text is part of the method's name in the error report.
    const QString method = QStringLiteral("fromDateString( ") + text + QStringLiteral(" )");
    failure::guardedShort<EDateError>(3203, method, [&] { m_value = readDate(text, true); });
}

// The quiet counterpart of fromDateString: it shows no message and gives the invalid date for a
// text it cannot read. An empty text is still no date.
TDateTime TDate::valueOf(const QString& text)
{
    try {
        return readDate(text, false);
    } catch (const std::exception&) {
        return invalidDate();  // a year the calendar cannot hold
    }
}

void TDate::fromTimeString(const QString& text)
{
    failure::guardedShort<EDateError>(3205, "fromTimeString", [&] {
        if (text.isEmpty()) {
            m_value = nullDate();
            return;
        }
        const QString s = text.toUpper();
        // Any text beginning with N takes the present time as a fraction of a day, so noon is 0.5.
        // An N further on, as in "12N", marks the afternoon instead.
        if (s.startsWith(QLatin1Char('N'))) {
            m_value = TClock::now().time().msecsSinceStartOfDay() / 86400000.0;
            return;
        }
        int numbers[4] = {0, 0, 0, 0};
        int current = 0;
        bool afternoon = false;
        bool morning = false;
        for (const QChar c : s) {
            if (isDigitChar(c)) {
                if (current < 4)
                    numbers[current] = addDigit(numbers[current], c);
            } else if (c == QLatin1Char('N') || c == QLatin1Char('P')) {
                afternoon = true;
            } else if (c == QLatin1Char('M') || c == QLatin1Char('A')) {
                // The M of "PM" comes after its P and must not count as a morning marker, hence
                // the test of afternoon.
                morning = morning || !afternoon;
            } else if (c == QLatin1Char(':')) {
                // A colon moves on even after a zero, so "0:30" is half past midnight. Other
                // characters, in the branch below, move on only after a number above 0, which lets
                // blanks repeat.
                ++current;
            } else if (current < 4 && numbers[current] > 0) {
                ++current;
            }
        }
        int hour = numbers[0];
        int minute = numbers[1];
        const int second = numbers[2];
        const int milliseconds = numbers[3];
        // Hours and minutes written together ("1430") are a 24-hour time, unless a
        // morning or afternoon marker was typed with them ("230 PM").
        const bool joined = hour >= 100 && hour <= 2359;
        if (joined) {
            minute = hour % 100;
            hour /= 100;
        }
        if (!joined || afternoon || morning) {
            // Hours from 13 on are brought to the twelve-hour form and marked as afternoon, so
            // that the step below can treat them all alike; 14 becomes 2 and then 14 again.
            if (hour >= 13 && hour <= 23) {
                hour -= 12;
                afternoon = true;
            }
            // Without a marker, 12 and 1 to 8 are taken as afternoon and 9 to 11 as morning:
            // "2:15" is 14:15, "9:15" stays. "12 AM" has the morning marker, so its hour becomes
            // 0.
            const bool pm = afternoon || (!morning && (hour == 12 || (hour >= 1 && hour <= 8)));
            if (!pm && hour == 12)
                hour = 0;
            else if (pm && hour >= 1 && hour <= 11)
                hour += 12;
        }
        // Negative parts cannot occur, since a minus sign is only a separator, so the upper limits
        // are enough.
        if (hour > 23 || minute > 59 || second > 59 || milliseconds > 99)
            throw std::invalid_argument(
                (QLatin1Char('"') + text + QStringLiteral("\" is an incorrect or unrecognized time string."))
                    .toStdString());
        // The milliseconds since midnight over those of a whole day: 14:30 is 52200000 / 86400000,
        // about 0.604. Any day held before is replaced.
        m_value = (((hour * 60 + minute) * 60 + second) * 1000 + milliseconds) / 86400000.0;
    });
}

void TDate::fromMMYYString(const QString& text)
{
    failure::guardedShort<EDateError>(3206, "fromMMYYString", [&] {
        int current = 0;
        int month = 0;
        int year = 0;
        bool hasMonth = false;
        bool hasYear = false;
        for (const QChar c : text) {
            if (isDigitChar(c)) {
                // In "12/25" the 1 waits and the 2 makes it 12; in "0225" the 0 adds nothing, the
                // 2 closes the month and 25 is left for the year.
                current = addDigit(current, c);
                // "2/25" and "12/25": a month above 1 is complete; a leading 1 waits.
                if (!hasMonth && current > 1) {
                    month = current;
                    hasMonth = true;
                    current = 0;
                }
            } else if (current > 0) {
                // A waiting 1 that meets a separator is January, as in "1/25". With the month
                // known, the number just ended is the year.
                if (!hasMonth) {
                    month = current;
                    hasMonth = true;
                } else {
                    year = current;
                    hasYear = true;
                }
                current = 0;
            }
        }
        // A year at the end of the text has no separator after it to close it, so it is still in
        // current.
        if (hasMonth && !hasYear) {
            year = current;
            hasYear = true;
        }
        if (!hasMonth && !hasYear) {
            m_value = nullDate();
        } else if (month < 0 || month > 12) {
            // "13/25" gets here: the 1 waits and the 3 makes it 13.
            m_value = invalidDate();
        } else if (month == 0) {
            m_value = nullDate();
        } else {
            // Unlike typedYear, this does not look at how many digits were typed, so each year
            // below 100 goes through the two-digit window.
            if (year < 100)
                year = expandTwoDigitYear(year);
            // Month and year alone stand for the last day of that month: "2/2024" becomes February
            // 29, 2024.
            m_value = encodeDate(year, month, daysInMonth(month, year));
        }
    });
}

int TDate::getYear() const
{
    return decodeDate(m_value).year();
}

int TDate::getMonth() const
{
    return decodeDate(m_value).month();
}

TDateTime TDate::today()
{
    // Asks the same clock as currentYear, so today and the year filled in for a short date agree.
    return toDateTimeSerial(TClock::today());
}

bool TDate::isDateSet(TDateTime value)
{
    return value != invalidDate() && value != zeroDate() && value != nullDate();
}

namespace {

// A day's parts as layout 0 writes them: the user's date order and separator, each part
// two digits ("mm/dd/yy" month first).
QString listTextOf(int month, int day, int year)
{
    // Month first is also the fallback after the switch, so some text is always produced.
    const TSystemLocale& locale = TSystemLocale::current();
    switch (locale.dateOrder) {
    case TSystemLocale::DateOrder::DMY: return numericDate(day, month, year, locale.dateSeparator, true);
    case TSystemLocale::DateOrder::YMD: return numericDate(year, month, day, locale.dateSeparator, true);
    case TSystemLocale::DateOrder::MDY: break;
    }
    return numericDate(month, day, year, locale.dateSeparator, true);
}

}  // namespace

QString TDate::listText(TDateTime value)
{
    // Tested on the serial before it is decoded, because the special values would otherwise show
    // up in lists as real days.
    if (!isDateSet(value))
        return {};
    const QDate date = dateOfSerial(value);
    if (!date.isValid())
        return {};
    return listTextOf(date.month(), date.day(), date.year());
}

// A shortcut for lists that turns a stored "2024-02-05" or "2024-02-05 00:00:00" into list text
// without computing a serial. False means that the text was not taken and that the output is
// unchanged, so the caller must go the general way, for example through listText.
bool TDate::listTextOfStoredDay(QStringView stored, QString& text)
{
    const qsizetype size = stored.size();
    if (size != 10 && size != 19)
        return false;
    const char16_t* c = stored.utf16();
    // The length test above comes first, as it makes these fixed positions readable.
    if (c[4] != u'-' || c[7] != u'-')
        return false;
    if (size == 19) {
        static constexpr char16_t kMidnight[] = u"00:00:00";
        if (c[10] != u' ' && c[10] != u'T')
            return false;
        // Only midnight is accepted; a stored text with another time of day is left to the general
        // way.
        for (int i = 0; i < 8; ++i)
            if (c[11 + i] != kMidnight[i])
                return false;
    }
    // These are the digit positions, leaving out the hyphens at 4 and 7. Once they pass, the sums
    // below need no further check.
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (c[i] < u'0' || c[i] > u'9')
            return false;
    const int year = (c[0] - u'0') * 1000 + (c[1] - u'0') * 100 + (c[2] - u'0') * 10 + (c[3] - u'0');
    const int month = (c[5] - u'0') * 10 + (c[6] - u'0');
    const int day = (c[8] - u'0') * 10 + (c[9] - u'0');
    // The day of the zero serial is no date set: it goes the general way, as does anything
    // that is no day of the calendar.
    if (year < 1 || !QDate::isValid(year, month, day) || (year == 1899 && month == 12 && day == 30))
        return false;
    text = listTextOf(month, day, year);
    return true;
}

bool TDate::isDateValid(TDateTime value)
{
    // Looser than isDateSet, which refuses the zero date as well; here it passes.
    return value != nullDate() && value != invalidDate();
}

bool TDate::isValidDay(int month, int day, int year)
{
    // The month is tested before daysInMonth is asked about it. The year limits are wide and let
    // year 0 through, so readDigits adds withinCalendar before it encodes.
    return year >= 0 && year < 3000 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(month, year);
}

// Looks at no more letters than it takes to tell the English months apart, so "SEP", "SEPT" and
// "SEPTEMBER" all give 9. The price is that other words starting with D, F, N, O or S pass as
// months too. Anything else gives -1.
int TDate::monthFromName(const QString& text)
{
    const QString word = text.toUpper();
    // Past the end of the word this answers a null character, so a word that is too short, such as
    // "MA", ends in -1 instead of reading beyond the text.
    auto at = [&](qsizetype i) { return i < word.size() ? word[i].toLatin1() : '\0'; };
    switch (at(0)) {
    case 'A': return at(1) == 'P' ? 4 : at(1) == 'U' ? 8 : -1;
    case 'D': return 12;
    case 'F': return 2;
    case 'J':
        if (at(1) == 'A')
            return 1;
        // June and July share their first two letters, so the third decides, as it does for March
        // and May.
        return at(2) == 'N' ? 6 : at(2) == 'L' ? 7 : -1;
    case 'M': return at(2) == 'R' ? 3 : at(2) == 'Y' ? 5 : -1;
    case 'N': return 11;
    case 'O': return 10;
    case 'S': return 9;
    default: return -1;
    }
}

// Unlike TDate::valueOf, this reads through the TDate constructor and so may show the message for
// an unreadable text.
TDateTime TToolbox::toDateTime(const QString& text)
{
    try {
        return TDate(text).asDateTime();
    } catch (const std::exception&) {
        // A text the date value cannot take (a year beyond 9999) stands for no date.
        return TDate::nullDate();
    }
}
