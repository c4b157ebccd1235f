/*
 * Checks the date value: reading typed dates, times and month-year texts, writing them in numbered
 * layouts and free formats, and telling real dates from the sentinels for no date and a bad date.
 * Results depend on three pieces of shared state: the fixed clock, the locale override and the
 * scripted message box. The fixture sets the first two before each test, and tests that expect a
 * warning queue an answer before they parse. Many tests run a table of cases, and several read a
 * written text back to show that both directions agree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QDate>
#include <QTime>

#include <utility>
#include <vector>

#include "foundation/Date.h"
#include "foundation/Toolbox.h"
#include "platform/Clock.h"
#include "platform/SystemLocale.h"
#include "support/ScriptedMessageBox.h"

namespace {

using Order = TSystemLocale::DateOrder;
using quillory::test::messageBox;

// Gives a serial without a time of day, so an expected value made here also proves that the result
// carries no time.
TDateTime day(int year, int month, int dayOfMonth)
{
    return toDateTimeSerial(QDate(year, month, dayOfMonth));
}

// Replaces the whole override, not just the order: a call without a separator puts the slash back,
// even after a test had chosen a dot.
void setLocale(Order order, QChar separator = QLatin1Char('/'))
{
    TSystemLocale locale;
    locale.dateOrder = order;
    locale.dateSeparator = separator;
    TSystemLocale::setOverride(locale);
}

// Today is Sunday 15 March 2026, 10:20:30 unless a test says otherwise; month-day-year.
class DateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A typed date without a year takes it from this clock, so 1/5 reads as 5 January 2026.
        // The time matters as well: the time reader returns 10:20:30 for a text that asks for the
        // current time.
        TClock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)));
        setLocale(Order::MDY);
    }
};

// An unreadable text always gives the invalid date, but it does not always warn, so warns is kept
// apart from expected. Texts made of digits alone, such as 1399 or 023024, fail silently;
// separated or worded ones, such as 2/30/2024, open one message box.
struct ParseCase {
    Order order;
    const char* text;
    TDateTime expected;
    bool warns;
};

// No date and a bad date are two different values: an empty text gives the first, an unreadable
// one the second.
const TDateTime kNull = TDate::nullDate();
const TDateTime kInvalid = TDate::invalidDate();

TEST_F(DateTest, FromDateStringReadsTypedDatesInEachDateOrder)
{
    const ParseCase cases[] = {
        // Empty, today, the numeric forms of four, six and eight digits.
        {Order::MDY, "", kNull, false},
        {Order::MDY, "   ", kNull, false},
        {Order::MDY, "  t ", day(2026, 3, 15), false},
        {Order::DMY, "Tomorrow", day(2026, 3, 15), false},
        {Order::MDY, "0105", day(2026, 1, 5), false},
        {Order::DMY, "0105", day(2026, 1, 5), false},  // four digits: month first in every order
        {Order::MDY, "1399", kInvalid, false},
        {Order::MDY, "010526", day(2026, 1, 5), false},
        {Order::DMY, "050126", day(2026, 1, 5), false},
        {Order::YMD, "260105", day(2026, 1, 5), false},
        {Order::MDY, "023024", kInvalid, false},
        {Order::MDY, "01052026", day(2026, 1, 5), false},
        {Order::DMY, "05012026", day(2026, 1, 5), false},
        {Order::YMD, "20260105", day(2026, 1, 5), false},
        {Order::MDY, "02291900", kInvalid, false},  // 1900 is no leap year
        {Order::MDY, "02292000", day(2000, 2, 29), false},
        // Separated numbers.
        {Order::MDY, "1/5", day(2026, 1, 5), false},
        {Order::DMY, "5/1", day(2026, 1, 5), false},
        {Order::YMD, "1/5", day(2026, 1, 5), false},  // month and day without a year
        {Order::MDY, "1/5/2024/7", day(2024, 1, 5), false},
        {Order::MDY, "01 - 05 -- 2024", day(2024, 1, 5), false},
        {Order::DMY, "5.1.2024", day(2024, 1, 5), false},
        {Order::YMD, "2024-1-5", day(2024, 1, 5), false},
        {Order::MDY, "2/29/2024", day(2024, 2, 29), false},
        {Order::MDY, "2/30/2024", kInvalid, true},
        {Order::MDY, "2/29/1900", kInvalid, true},
        {Order::MDY, "13/5/2026", kInvalid, true},
        {Order::MDY, "00/00/0000", kNull, false},  // month and day 0 clear the date
        {Order::MDY, "1/0/2026", kInvalid, true},  // a 0 followed by a separator is no number
        {Order::MDY, "1/5/00", day(2000, 1, 5), false},
        // A year of more than two digits is that year; one before the calendar's first
        // year or after the last a date column holds is no date.
        {Order::MDY, "1/1/0001", kInvalid, true},
        {Order::MDY, "1/1/0099", kInvalid, true},
        {Order::DMY, "31.12.099", kInvalid, true},
        {Order::YMD, "0075-01-05", kInvalid, true},
        {Order::MDY, "12/31/1899", kInvalid, true},
        {Order::MDY, "1/1/1900", day(1900, 1, 1), false},
        {Order::MDY, "12/31/9999", day(9999, 12, 31), false},
        {Order::MDY, "1/1/10000", kInvalid, true},
        {Order::MDY, "Jan 5, 0026", kInvalid, true},
        {Order::MDY, "01010001", kInvalid, false},
        {Order::YMD, "00990105", kInvalid, false},
        // Month words: the month from the word, day and year from the numbers.
        {Order::MDY, "Jan 5, 2026", day(2026, 1, 5), false},
        {Order::MDY, "5 JAN 2026", day(2026, 1, 5), false},
        {Order::MDY, "JAN 5 2026", day(2026, 1, 5), false},
        {Order::MDY, "2026 5 JAN", day(2026, 1, 5), false},
        {Order::DMY, "5 jan 2026", day(2026, 1, 5), false},
        {Order::YMD, "2026 5 JAN", day(2026, 1, 5), false},
        {Order::YMD, "Jan 5, 2026", day(2026, 1, 5), false},
        {Order::YMD, "26 JAN 5", day(2026, 1, 5), false},  // both could be days: the date order decides
        {Order::MDY, "5-Sept-75", day(1975, 9, 5), false},
        {Order::MDY, "jan 5", day(2026, 1, 5), false},
        {Order::MDY, "Tue, Jan 6, 2026", day(2026, 1, 6), false},
        {Order::DMY, "Thursday, February 29, 2024", day(2024, 2, 29), false},
        {Order::MDY, "Feb 30 2024", kInvalid, true},
        {Order::MDY, "Jan 2026", kInvalid, true},
        {Order::MDY, "Jan", kInvalid, true},
        {Order::MDY, "Jan Feb 5", kInvalid, true},
        {Order::MDY, "Hello", kInvalid, true},
        {Order::MDY, "5 Mon 2026", kInvalid, true},
    };
    // The rows share one message box, so it is reset for each of them; otherwise the count below
    // would add up the warnings of earlier rows. The answer has to be queued before the date is
    // constructed, because the box opens during parsing.
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        setLocale(c.order);
        messageBox().reset();
        if (c.warns)
            messageBox().answer(mrOk);
        EXPECT_EQ(TDate(QString::fromLatin1(c.text)).asDateTime(), c.expected);
        EXPECT_EQ(messageBox().requests().size(), c.warns ? 1 : 0);
    }
}

TEST_F(DateTest, UnreadableDateWarnsWithTheDateOrder)
{
    // The message quotes the text as the parser holds it, trimmed and in capitals: the blanks
    // around 2/30/2024 are gone and feb 30 comes back as FEB 30. The form it asks for follows the
    // date order, but always with hyphens, whatever separator the locale has.
    const struct {
        Order order;
        const char* text;
        const char* message;
    } cases[] = {
        {Order::MDY, " 2/30/2024 ",
         "Date \"2/30/2024\" is not recognizeable. Please enter dates in the form mm-dd-yy[yy]"},
        {Order::DMY, "30/2/2024",
         "Date \"30/2/2024\" is not recognizeable. Please enter dates in the form dd-mm-yy[yy]"},
        {Order::YMD, "2024/2/30",
         "Date \"2024/2/30\" is not recognizeable. Please enter dates in the form yy[yy]-mm-dd"},
        {Order::MDY, "feb 30", "Date \"FEB 30\" is not recognizeable. Please enter dates in the form mm-dd-yy[yy]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        setLocale(c.order);
        messageBox().reset();
        messageBox().answer(mrOk);
        TDate date;
        date.fromDateString(QString::fromLatin1(c.text));
        EXPECT_EQ(date.asDateTime(), kInvalid);
        // This has to end the test when no box was opened, since first() may not be called on an
        // empty list.
        ASSERT_EQ(messageBox().requests().size(), 1);
        const TMessageRequest& box = messageBox().requests().first();
        EXPECT_EQ(box.text, QString::fromLatin1(c.message));
        EXPECT_EQ(box.kind, mkWarning);
        EXPECT_EQ(box.buttons, mbOK);
        EXPECT_EQ(box.topic, 10);
    }
}

TEST_F(DateTest, TwoDigitYearsFollowTheWindow)
{
    // With the clock in 2026 the window runs from 1950 to 2049, so 49 becomes 2049 and 50 becomes
    // 1950.
    EXPECT_EQ(TDate(QStringLiteral("1/5/75")).asDateTime(), day(1975, 1, 5));
    EXPECT_EQ(TDate(QStringLiteral("1/5/30")).asDateTime(), day(2030, 1, 5));
    EXPECT_EQ(TDate(QStringLiteral("1/5/49")).asDateTime(), day(2049, 1, 5));
    EXPECT_EQ(TDate(QStringLiteral("010550")).asDateTime(), day(1950, 1, 5));
    // Later than 2049 the window is centred on the current year.
    TClock::setFixed(QDateTime(QDate(2060, 6, 1), QTime(9, 0)));
    // With the clock in 2060, 75 now means 2075, where it meant 1975 before. 09 becomes 2109, 49
    // years ahead, rather than 2009, 51 years back.
    EXPECT_EQ(TDate(QStringLiteral("1/5/30")).asDateTime(), day(2030, 1, 5));
    EXPECT_EQ(TDate(QStringLiteral("1/5/75")).asDateTime(), day(2075, 1, 5));
    EXPECT_EQ(TDate(QStringLiteral("1/5/09")).asDateTime(), day(2109, 1, 5));
}

// A year that no date column holds is refused as any unreadable date is, with the
// warning, whichever way the date is written.
TEST_F(DateTest, AYearTheCalendarCannotHoldIsNoDate)
{
    for (const char* text : {"1/5/12345", "5/1/9999999", "Jan 5, 12345"}) {
        SCOPED_TRACE(text);
        messageBox().reset();
        messageBox().answer(mrOk);
        TDate date;
        date.fromDateString(QString::fromLatin1(text));
        EXPECT_EQ(date.asDateTime(), kInvalid);
        ASSERT_EQ(messageBox().requests().size(), 1);
        EXPECT_TRUE(messageBox().requests().first().text.startsWith(QStringLiteral("Date \""))) << text;
    }
    // The loop's last request is still recorded and its answer used up, so the toolbox call gets a
    // fresh script of its own.
    messageBox().reset();
    messageBox().answer(mrOk);
    EXPECT_EQ(TToolbox::toDateTime(QStringLiteral("1/5/12345")), kInvalid);
}

TEST_F(DateTest, ToolboxToDateTimeReadsLikeTheDateValue)
{
    EXPECT_EQ(TToolbox::toDateTime(QStringLiteral("01/05/2026")), day(2026, 1, 5));
    EXPECT_EQ(TToolbox::toDateTime(QString()), kNull);
    // Only the third text needs an answer. The count of one at the end also covers the two reads
    // before it, which must not have opened a box.
    messageBox().answer(mrOk);
    EXPECT_EQ(TToolbox::toDateTime(QStringLiteral("2/30/2024")), kInvalid);
    EXPECT_EQ(messageBox().requests().size(), 1);
}

TEST_F(DateTest, EveryLayoutOfOneDate)
{
    const TDate date(day(2026, 1, 5));  // a Monday
    // The position in this table is the layout number. Layout 7 is the two-digit year followed by
    // the day of the year in three digits: 5 January 2026 gives 26005, and 31 December 2024, day
    // 366 of a leap year, gives 24366. Numbers outside 0 to 12 give an empty text instead of
    // raising an error.
    const char* const expected[] = {
        "01/05/26", "01/05/2026", "Jan 5, 2026", "January 5, 2026", "Mon, Jan 5, 2026", "Monday, January 5, 2026",
        "1/26",     "26005",      "Jan 5",       "260105",          "\"1/05/2026\"",    "DATE( '2026-01-05' )",
        "Jan 26",
    };
    for (int layout = 0; layout <= 12; ++layout)
        EXPECT_EQ(date.asDateString(layout), QString::fromLatin1(expected[layout])) << "layout " << layout;
    EXPECT_EQ(date.asDateString(13), QString());
    EXPECT_EQ(date.asDateString(-1), QString());
    EXPECT_EQ(TDate(day(2024, 12, 31)).asDateString(7), QStringLiteral("24366"));
}

TEST_F(DateTest, OrderedLayoutsFollowTheLocale)
{
    const TDate date(day(2026, 1, 5));
    // Layouts 0 and 1 take both order and separator from the locale. Layout 6 has only month and
    // year and takes over the separator, giving 1.26, while layout 2 with its month word stays the
    // same under every locale.
    setLocale(Order::DMY, QLatin1Char('.'));
    EXPECT_EQ(date.asDateString(0), QStringLiteral("05.01.26"));
    EXPECT_EQ(date.asDateString(1), QStringLiteral("05.01.2026"));
    EXPECT_EQ(date.asDateString(6), QStringLiteral("1.26"));
    EXPECT_EQ(date.asDateString(2), QStringLiteral("Jan 5, 2026"));
    setLocale(Order::YMD, QLatin1Char('-'));
    EXPECT_EQ(date.asDateString(0), QStringLiteral("26-01-05"));
    EXPECT_EQ(date.asDateString(1), QStringLiteral("2026-01-05"));
}

TEST_F(DateTest, DayStringsMatchTheDatesOwnTexts)
{
    // A calendar day gives the text of its date value, in every order and layout,
    // the day of the zero serial (no date) and the calendar's ends included.
    const QDate days[] = {QDate(2026, 1, 5), QDate(2024, 2, 29),  QDate(1899, 12, 30), QDate(1899, 12, 31),
                          QDate(1, 1, 1),    QDate(9999, 12, 31), QDate(100, 3, 7),    QDate(2000, 10, 10)};
    // Layout 13 is run on purpose, so that both routes also agree on a layout that does not exist.
    for (const Order order : {Order::MDY, Order::DMY, Order::YMD}) {
        setLocale(order, order == Order::DMY ? QLatin1Char('.') : QLatin1Char('/'));
        for (const QDate& d : days)
            for (int layout = 0; layout <= 13; ++layout)
                EXPECT_EQ(TDate::dayString(d, layout), TDate(toDateTimeSerial(d)).asDateString(layout))
                    << d.toString(Qt::ISODate).toStdString() << " layout " << layout;
    }
    // 30 December 1899 is the day of serial 0, the zero date, which counts as not set and
    // therefore has no text. A null QDate is treated the same way.
    EXPECT_EQ(TDate::dayString(QDate(1899, 12, 30), 1), QString());
    EXPECT_EQ(TDate::dayString(QDate(), 1), QString());
}

TEST_F(DateTest, ShortDaysFromDigitsAreTheDatesOwnTexts)
{
    // Days across the calendar, its ends and leap days among them, written from their
    // digits against the general route, in every order and with separators of each kind.
    std::vector<QDate> days = {QDate(1, 1, 1),     QDate(9999, 12, 31), QDate(5, 6, 7),     QDate(99, 12, 31),
                               QDate(100, 1, 1),   QDate(1899, 12, 29), QDate(1899, 12, 31), QDate(1900, 1, 1),
                               QDate(2000, 2, 29), QDate(2024, 2, 29),  QDate(2024, 12, 31), QDate(2026, 1, 5)};
    // Steps of 997 days give about 3,660 samples over the 9999 years, spread over months and
    // weekdays, without testing each of the 3.65 million days.
    for (qint64 jd = QDate(1, 1, 1).toJulianDay(); jd <= QDate(9999, 12, 31).toJulianDay(); jd += 997)
        days.push_back(QDate::fromJulianDay(jd));
    for (const auto& [order, separator] : {std::pair{Order::MDY, u'/'}, std::pair{Order::DMY, u'.'},
                                           std::pair{Order::YMD, u' '}, std::pair{Order::YMD, u'-'}}) {
        setLocale(order, QChar(separator));
        for (const QDate& d : days) {
            // The longest text has ten characters, as in 12/31/9999, so sixteen are enough. The
            // buffer is not initialised, and only the returned length says how much of it is text.
            char16_t text[16];
            const int length = TDate::putShortDay(text, d.year(), d.month(), d.day());
            // This must stop the test before the string is built: a failed call returns -1, and
            // QString takes a negative length to mean that the text ends at a null character,
            // which this buffer need not contain.
            ASSERT_GT(length, 0) << d.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(QString(reinterpret_cast<const QChar*>(text), length),
                      TDate(toDateTimeSerial(d)).asDateString(1))
                << d.toString(Qt::ISODate).toStdString();
        }
        // No day of the calendar, or the day of the zero serial: the general way.
        const int unusual[][3] = {{1899, 12, 30}, {0, 1, 1},    {10000, 1, 1}, {-1, 1, 1},  {2024, 0, 1},
                                  {2024, 13, 1},  {2024, 1, 0}, {2024, 1, 32}, {2023, 2, 29}, {1900, 2, 29},
                                  {2024, 4, 31}};
        for (const auto& u : unusual) {
            char16_t text[16];
            // -1 cannot be mistaken for a length, so a caller can tell a refusal from a text. 30
            // December 1899 is a real day but is refused too, because its date value shows an
            // empty text.
            EXPECT_EQ(TDate::putShortDay(text, u[0], u[1], u[2]), -1) << u[0] << "-" << u[1] << "-" << u[2];
        }
    }
}

TEST_F(DateTest, ShownDatesReadBackInEveryOrder)
{
    // Layout 0 writes two-digit years, so each date here has to lie in the window from 1950 to
    // 2049 to come back unchanged; 4 July 2049 is in its last year. 6 January 2026 is a Tuesday,
    // which makes layouts 4 and 5 begin with a T, the letter that means today when it is typed
    // alone.
    const TDateTime dates[] = {day(2026, 1, 5), day(2026, 1, 6), day(2024, 2, 29), day(1999, 12, 31), day(2049, 7, 4)};
    for (const Order order : {Order::MDY, Order::DMY, Order::YMD}) {
        setLocale(order, order == Order::DMY ? QLatin1Char('.') : QLatin1Char('/'));
        for (const TDateTime value : dates) {
            for (const int layout : {0, 1, 2, 3, 4, 5}) {
                const QString text = TDate(value).asDateString(layout);
                SCOPED_TRACE(text.toStdString());
                EXPECT_EQ(TDate(text).asDateTime(), value);
            }
        }
    }
}

TEST_F(DateTest, SentinelsCompareExactlyAndShowNothing)
{
    // Both sentinels are binary fractions, 3/128 and 1/128, which a double holds exactly. That is
    // why they can be recognised with a plain equality test.
    EXPECT_EQ(TDate::nullDate(), 0.0234375);
    EXPECT_EQ(TDate::invalidDate(), 0.0078125);
    EXPECT_EQ(TDate::zeroDate(), 0.0);
    EXPECT_EQ(TDate().asDateTime(), TDate::nullDate());

    // Valid and set are different questions. The null and invalid sentinels are neither, while the
    // zero date is valid but not set.
    const struct {
        TDateTime value;
        bool valid;
        bool set;
    } cases[] = {
        {TDate::nullDate(), false, false},       {TDate::invalidDate(), false, false}, {TDate::zeroDate(), true, false},
        {TDate::nullDate() + 1e-12, true, true},  // only the exact value is the sentinel
        {day(2026, 1, 5), true, true},
    };
    for (const auto& c : cases) {
        const TDate date(c.value);
        EXPECT_EQ(date.isValid(), c.valid) << c.value;
        EXPECT_EQ(date.isSet(), c.set) << c.value;
        EXPECT_EQ(TDate::isDateValid(c.value), c.valid) << c.value;
        EXPECT_EQ(TDate::isDateSet(c.value), c.set) << c.value;
    }
    for (const TDateTime sentinel : {TDate::nullDate(), TDate::invalidDate(), TDate::zeroDate()})
        for (int layout = 0; layout <= 12; ++layout)
            EXPECT_EQ(TDate(sentinel).asDateString(layout), QString()) << sentinel << " layout " << layout;
    // The time text follows validity, not whether a date is set: the null date shows nothing, but
    // the zero date is valid and shows its midnight.
    EXPECT_EQ(TDate(TDate::nullDate()).asTimeString(0), QString());
    EXPECT_EQ(TDate(TDate::zeroDate()).asTimeString(0), QStringLiteral("12:00 AM"));
}

TEST_F(DateTest, DateOrderOutsideTheThreeRaises3202)
{
    TSystemLocale locale;
    // The cast makes an order that is none of the three named ones, so the layout has no sequence
    // to write day, month and year in and has to raise an error.
    locale.dateOrder = static_cast<Order>(7);
    TSystemLocale::setOverride(locale);
    try {
        (void)TDate(day(2026, 1, 5)).asDateString(1);
        FAIL() << "no exception";
    } catch (const EDateError& e) {
        EXPECT_EQ(e.code(), 3202);
        EXPECT_EQ(e.message(),
                  QStringLiteral("TDate::asDateString - TDate::asDateString -- "
                                 "TSystem.instance.getDateOrder is invalid or undefined."));
    }
}

TEST_F(DateTest, TodayAndParts)
{
    EXPECT_EQ(TDate::today(), day(2026, 3, 15));  // no time of day
    // Three quarters of a day is 18:00; the parts of the date must not be affected by it.
    const TDate date(day(2026, 1, 5) + 0.75);
    EXPECT_EQ(date.getYear(), 2026);
    EXPECT_EQ(date.getMonth(), 1);
    // The century is the year divided by 100, so 2026 gives 20 and not 21.
    EXPECT_EQ(date.getCentury(), 20);
    EXPECT_EQ(date.asTimeString(3), QStringLiteral("18:00"));
}

TEST_F(DateTest, IsValidDayAndMonthNames)
{
    EXPECT_TRUE(TDate::isValidDay(2, 29, 2024));
    EXPECT_TRUE(TDate::isValidDay(2, 29, 2000));
    EXPECT_FALSE(TDate::isValidDay(2, 29, 1900));
    EXPECT_FALSE(TDate::isValidDay(13, 1, 2026));
    EXPECT_FALSE(TDate::isValidDay(1, 0, 2026));
    // The last accepted year here is 2999, a narrower limit than that of fromDateString, which
    // reads 12/31/9999 as a date.
    EXPECT_TRUE(TDate::isValidDay(12, 31, 2999));
    EXPECT_FALSE(TDate::isValidDay(1, 1, 3000));

    // The first three letters decide, in either case: JUNK counts as June just as JUNE does. JU is
    // too short to match, and MON, a weekday, is no month.
    const struct {
        const char* word;
        int month;
    } names[] = {{"JAN", 1},  {"feb", 2},  {"MARCH", 3}, {"APR", 4},  {"MAY", 5},  {"JUNE", 6},
                 {"JUNK", 6}, {"JULY", 7}, {"AUG", 8},   {"SEPT", 9}, {"OCT", 10}, {"NOV", 11},
                 {"DEC", 12}, {"MON", -1}, {"A", -1},    {"JU", -1},  {"", -1},    {"XMAS", -1}};
    for (const auto& n : names)
        EXPECT_EQ(TDate::monthFromName(QString::fromLatin1(n.word)), n.month) << n.word;
}

TEST_F(DateTest, FormattedStrings)
{
    const TDate date(toDateTimeSerial(QDate(2026, 1, 5), QTime(14, 5, 9, 7)));
    // The meaning of mm depends on its place: after an hour it is the minutes, so h:mm gives 2:05,
    // elsewhere it is the month, while nn is the minutes anywhere. A marker such as am/pm or A/P
    // switches the hour to the twelve-hour clock, 14 becoming 2, and quoted text is copied without
    // its quotes.
    const struct {
        const char* format;
        const char* text;
    } cases[] = {
        {"mmmm d, yyyy", "January 5, 2026"},
        {"mmmm d", "January 5"},
        {"d, yyyy", "5, 2026"},
        {"mm/dd/yy", "01/05/26"},
        {"ddd, dd mmm yyyy hh:nn:ss", "Mon, 05 Jan 2026 14:05:09"},
        {"dddd m", "Monday 1"},
        {"h:mm am/pm", "2:05 pm"},
        {"hh:mm A/P", "02:05 P"},
        {"h:nn ampm", "2:05 PM"},
        {"hh:nn:ss.zzz", "14:05:09.007"},
        {"'Due' d \"of\" mmm", "Due 5 of Jan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(date.asFormattedString(QString::fromLatin1(c.format)), QString::fromLatin1(c.text)) << c.format;
    // The slash in a format stands for the locale's separator and comes out as a dot, but the
    // order of the fields stays as the format has it.
    setLocale(Order::DMY, QLatin1Char('.'));
    EXPECT_EQ(date.asFormattedString(QStringLiteral("dd/mm/yyyy")), QStringLiteral("05.01.2026"));
}

// Compares times as whole milliseconds, since a day fraction such as that of 9:15 has no exact
// value in a double.
QTime timeOf(TDateTime value)
{
    return fromDateTimeSerial(value).time();
}

TEST_F(DateTest, FromTimeStringReadsTypedTimes)
{
    // Without a marker a small hour is taken as afternoon: 7 gives 19:00 and 3:15 gives 15:15,
    // while 9:15 and 10 stay in the morning. Four digits are read as written, so 0800 is 8:00. A
    // fourth part counts milliseconds, as the 50 in 14:05:09:50.
    const struct {
        const char* text;
        QTime expected;
    } cases[] = {
        {"12", QTime(12, 0)},          {"12 AM", QTime(0, 0)},          {"7", QTime(19, 0)},
        {"10", QTime(10, 0)},          {"3:15", QTime(15, 15)},         {"9:15", QTime(9, 15)},
        {"9:15 pm", QTime(21, 15)},    {"7:30 am", QTime(7, 30)},       {"12:30 pm", QTime(12, 30)},
        {"14:05:09", QTime(14, 5, 9)}, {"2:05:09 PM", QTime(14, 5, 9)}, {"14:05:09:50", QTime(14, 5, 9, 50)},
        {"1430", QTime(14, 30)},       {"0800", QTime(8, 0)},           {"1200", QTime(12, 0)},
        {"230 PM", QTime(14, 30)},  // a marker typed with hours and minutes together counts
        {"1200 AM", QTime(0, 0)},      {"noon", QTime(10, 20, 30)},  // "N": the current time
    };
    for (const auto& c : cases) {
        // Starting from a real date shows that reading a time replaces the whole value: the old
        // day is gone and the result lies below 1.
        TDate date(day(2026, 1, 5));
        date.fromTimeString(QString::fromLatin1(c.text));
        EXPECT_EQ(timeOf(date.asDateTime()), c.expected) << c.text;
        EXPECT_LT(date.asDateTime(), 1.0) << c.text;  // no date part
    }
    TDate date(day(2026, 1, 5));
    date.fromTimeString(QString());
    EXPECT_EQ(date.asDateTime(), kNull);
}

TEST_F(DateTest, FromTimeStringRefusesImpossibleTimesWith3205)
{
    // Each text breaks one limit, and 2400 shows that four digits typed together are checked like
    // separated ones. Unlike an unreadable date, a bad time raises an exception and opens no
    // message box.
    for (const char* text : {"25:00", "10:60", "10:00:60", "10:00:00:100", "2400"}) {
        TDate date;
        try {
            date.fromTimeString(QString::fromLatin1(text));
            // Records the failure without leaving the function, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "no exception for " << text;
        } catch (const EDateError& e) {
            EXPECT_EQ(e.code(), 3205);
            EXPECT_EQ(e.message(),
                      QStringLiteral("TDate::fromTimeString - \"") + QString::fromLatin1(text) +
                          QStringLiteral("\" is an incorrect or unrecognized time string."));
        }
        EXPECT_EQ(date.asDateTime(), kNull) << text;  // the value is left as it was
    }
}

TEST_F(DateTest, FromMMYYStringGivesTheLastDayOfTheMonth)
{
    // The month's length comes from the calendar: 2/24 ends on the 29th, 02-1900 on the 28th.
    // Three digits are one for the month and two for the year, so 225 is February 2025. A month of
    // 13 gives the invalid date, and a lone separator counts as empty.
    const struct {
        const char* text;
        TDateTime expected;
    } cases[] = {
        {"2/24", day(2024, 2, 29)},
        {"12/25", day(2025, 12, 31)},
        {"1/25", day(2025, 1, 31)},
        {"225", day(2025, 2, 28)},
        {"02-1900", day(1900, 2, 28)},
        {"11/2031", day(2031, 11, 30)},
        {"13/24", kInvalid},
        {"", kNull},
        {"/", kNull},
    };
    for (const auto& c : cases) {
        TDate date(day(2026, 1, 5));
        date.fromMMYYString(QString::fromLatin1(c.text));
        EXPECT_EQ(date.asDateTime(), c.expected) << c.text;
    }
    // A five-digit year raises an exception, whereas the impossible month in the table above only
    // gives the invalid date.
    TDate date;
    try {
        date.fromMMYYString(QStringLiteral("2/12345"));
        FAIL() << "no exception";
    } catch (const EDateError& e) {
        EXPECT_EQ(e.code(), 3206);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("TDate::fromMMYYString - ")));
    }
}

}  // namespace

// A list's day is two digits each, in the date order and with the separator of the date
// fields, which read it back as that day.
TEST_F(DateTest, ListTextIsTwoDigitsEachInTheFieldsOrderAndEmptyForADateNotSet)
{
    // The year is cut to two digits even where that loses the century: 2100 shows as 00. A time of
    // day such as 23:59 neither appears nor moves the day. Dates that are not set and a number far
    // beyond the calendar, 1e300, give an empty text.
    const struct {
        Order order;
        char separator;
        TDateTime value;
        const char* text;
    } cases[] = {
        {Order::MDY, '/', toDateTimeSerial(QDate(2024, 3, 5)), "03/05/24"},
        {Order::MDY, '/', toDateTimeSerial(QDate(1999, 12, 31), QTime(23, 59)), "12/31/99"},
        {Order::MDY, '/', toDateTimeSerial(QDate(2100, 1, 1)), "01/01/00"},
        {Order::DMY, '.', toDateTimeSerial(QDate(2024, 3, 5)), "05.03.24"},
        {Order::DMY, '/', toDateTimeSerial(QDate(1999, 12, 31), QTime(23, 59)), "31/12/99"},
        {Order::YMD, '-', toDateTimeSerial(QDate(2024, 3, 5)), "24-03-05"},
        {Order::MDY, '/', TDate::nullDate(), ""},
        {Order::DMY, '.', TDate::invalidDate(), ""},
        {Order::MDY, '/', TDate::zeroDate(), ""},
        {Order::MDY, '/', 1e300, ""},
    };
    for (const auto& c : cases) {
        setLocale(c.order, QLatin1Char(c.separator));
        const QString text = TDate::listText(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.value;
        // The year 2100 is left out because its 00 would read back as 2000. The empty-text test
        // comes first, so dateOfSerial is not called for 1e300 or the sentinels. The floor removes
        // the time of day, which the text does not carry.
        if (!text.isEmpty() && dateOfSerial(c.value).year() < 2100) {
            EXPECT_EQ(TDate::valueOf(text), std::floor(c.value)) << c.text;
        }
    }
}
