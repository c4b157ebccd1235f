/*
 * Checks the numbered date ranges and the texts made from them. Computing a range turns its number
 * and the current day into a first and last day; describing goes the other way, from two days to a
 * range's name; the phrase builder puts that name before the dates in words. All three depend on
 * the current day, so the fixture fixes the clock and the locale first, and a test that needs
 * another day sets the clock again before its call.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include "foundation/Date.h"
#include "foundation/DateRangeTable.h"
#include "foundation/Toolbox.h"
#include "platform/Clock.h"
#include "platform/SystemLocale.h"

namespace {

// Stands for an open end: as the start it means no first day, as the end no last day.
const TDateTime kNull = TDate::nullDate();

TDateTime day(int year, int month, int dayOfMonth)
{
    return toDateTimeSerial(QDate(year, month, dayOfMonth));
}

void setToday(int year, int month, int dayOfMonth)
{
    // The clock stands at 16:45, yet the expected ends are whole days, so a range that took over
    // the time of day would fail the exact comparison.
    TClock::setFixed(QDateTime(QDate(year, month, dayOfMonth), QTime(16, 45)));
}

class DateRangeTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setToday(2024, 5, 15);
        TSystemLocale::setOverride(TSystemLocale{});  // month-day-year with "/"
    }
};

struct RangeCase {
    QDate today;
    int range;
    TDateTime from;
    TDateTime to;
};

TEST_F(DateRangeTableTest, ComputeRangeOnTheCalendar)
{
    const QDate may15(2024, 5, 15), feb10(2024, 2, 10), jan20(2025, 1, 20);
    // The range numbers are relative to the row's day. Range 9 is the whole quarter before the
    // current one: 15 May 2024 gives January to March, 10 February 2024 falls back to October to
    // December 2023. Range 11 is the twelve whole months before the current month, so 15 May 2024
    // gives 1 May 2023 to 30 April 2024.
    const RangeCase cases[] = {
        {may15, 0, day(2024, 5, 1), day(2024, 5, 31)},
        {may15, 1, day(2024, 4, 1), day(2024, 6, 30)},
        {may15, 2, day(2024, 1, 1), day(2024, 12, 31)},
        {may15, 3, kNull, kNull},
        {may15, 4, day(2024, 5, 1), day(2024, 5, 15)},
        {may15, 5, day(2024, 4, 1), day(2024, 5, 15)},
        {may15, 6, day(2024, 1, 1), day(2024, 5, 15)},
        {may15, 7, kNull, day(2024, 5, 15)},
        {may15, 8, day(2024, 4, 1), day(2024, 4, 30)},
        {may15, 9, day(2024, 1, 1), day(2024, 3, 31)},
        {may15, 10, day(2023, 1, 1), day(2023, 12, 31)},
        {may15, 11, day(2023, 5, 1), day(2024, 4, 30)},
        {feb10, 0, day(2024, 2, 1), day(2024, 2, 29)},
        {feb10, 1, day(2024, 1, 1), day(2024, 3, 31)},
        {feb10, 8, day(2024, 1, 1), day(2024, 1, 31)},
        {feb10, 9, day(2023, 10, 1), day(2023, 12, 31)},
        {feb10, 11, day(2023, 2, 1), day(2024, 1, 31)},
        {jan20, 8, day(2024, 12, 1), day(2024, 12, 31)},
        {jan20, 9, day(2024, 10, 1), day(2024, 12, 31)},
        {jan20, 11, day(2024, 1, 1), day(2024, 12, 31)},
        {QDate(2023, 2, 10), 0, day(2023, 2, 1), day(2023, 2, 28)},
        {QDate(2024, 12, 31), 1, day(2024, 10, 1), day(2024, 12, 31)},
        {QDate(2024, 12, 31), 9, day(2024, 7, 1), day(2024, 9, 30)},
    };
    for (const RangeCase& c : cases) {
        setToday(c.today.year(), c.today.month(), c.today.day());
        // No row expects -1, so an end that computeRange leaves unwritten shows up as a failure.
        TDateTime from = -1.0;
        TDateTime to = -1.0;
        TDateRangeTable::computeRange(c.range, from, to);
        EXPECT_EQ(from, c.from) << c.today.toString(Qt::ISODate).toStdString() << " range " << c.range;
        EXPECT_EQ(to, c.to) << c.today.toString(Qt::ISODate).toStdString() << " range " << c.range;
    }
}

TEST_F(DateRangeTableTest, ComputeRangeOutsideTheTableWritesNothing)
{
    for (const int range : {-1, 12}) {
        TDateTime from = 123.0;
        TDateTime to = 456.0;
        TDateRangeTable::computeRange(range, from, to);
        EXPECT_EQ(from, 123.0);
        EXPECT_EQ(to, 456.0);
    }
    EXPECT_EQ(TDateRangeTable::rangeNames().size(), TDateRangeTable::rangeCount);
}

TEST_F(DateRangeTableTest, DescribeRangeNamesTheFirstExactMatch)
{
    EXPECT_EQ(TDateRangeTable::describeRange(day(2024, 1, 1), day(2024, 12, 31)), QStringLiteral("Current Year"));
    EXPECT_EQ(TDateRangeTable::describeRange(kNull, kNull), QStringLiteral("Include all dates"));
    EXPECT_EQ(TDateRangeTable::describeRange(kNull, day(2024, 5, 15)), QStringLiteral("Earliest to date"));
    EXPECT_EQ(TDateRangeTable::describeRange(day(2023, 5, 1), day(2024, 4, 30)), QStringLiteral("Last Twelve Months"));
    EXPECT_EQ(TDateRangeTable::describeRange(day(2024, 1, 2), day(2024, 12, 31)), QString());
    // Half a day added to the start is enough to lose the name, since both ends must match
    // exactly.
    EXPECT_EQ(TDateRangeTable::describeRange(day(2024, 1, 1) + 0.5, day(2024, 12, 31)), QString());
    // Where two ranges coincide the lower number names them.
    setToday(2024, 5, 31);
    // On 31 May ranges 0 and 4 both run from 1 to 31 May, and on 31 December ranges 2 and 6 both
    // cover the whole year.
    EXPECT_EQ(TDateRangeTable::describeRange(day(2024, 5, 1), day(2024, 5, 31)), QStringLiteral("Current Month"));
    setToday(2024, 12, 31);
    EXPECT_EQ(TDateRangeTable::describeRange(day(2024, 1, 1), day(2024, 12, 31)), QStringLiteral("Current Year"));
}

TEST_F(DateRangeTableTest, DateRangePhrases)
{
    // Dates within one month share the month's name, dates within one year share the year, and
    // dates of different years are written in the locale's short form. With neither end set the
    // result is empty and the prefix is dropped too, although describeRange has a name for that
    // pair. The named rows depend on the fixed day, 15 May 2024.
    const struct {
        const char* prefix;
        TDateTime start;
        TDateTime end;
        const char* phrase;
    } cases[] = {
        {"for visits ", day(2026, 1, 5), day(2026, 1, 20), "for visits between January 5 - 20, 2026"},
        {"", day(2026, 1, 5), day(2026, 3, 3), "between January 5 and March 3, 2026"},
        {"", day(2025, 1, 5), day(2026, 3, 3), "between 01/05/2025 and 03/03/2026"},
        {"", day(2026, 1, 5), day(2026, 1, 5), "only on 01/05/2026"},
        {"", day(2026, 1, 5), kNull, "on or after 01/05/2026"},
        {"", kNull, day(2026, 1, 5), "on or before 01/05/2026"},
        {"Payments ", kNull, kNull, ""},
        {"Payments ", TDate::zeroDate(), TDate::invalidDate(), ""},
        {"Payments ", day(2024, 1, 1), day(2024, 12, 31),
         "Payments Current Year (between January 1 and December 31, 2024)"},
        {"", kNull, day(2024, 5, 15), "Earliest to date (on or before 05/15/2024)"},
        {"", day(2024, 5, 1), day(2024, 5, 15), "Month to date (between May 1 - 15, 2024)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TToolbox::dateRangePhrase(QString::fromLatin1(c.prefix), c.start, c.end),
                  QString::fromLatin1(c.phrase))
            << c.phrase;

    TSystemLocale dayFirst;
    dayFirst.dateOrder = TSystemLocale::DateOrder::DMY;
    dayFirst.dateSeparator = QLatin1Char('.');
    TSystemLocale::setOverride(dayFirst);
    EXPECT_EQ(TToolbox::dateRangePhrase(QString(), day(2025, 1, 5), day(2026, 3, 3)),
              QStringLiteral("between 05.01.2025 and 03.03.2026"));
}

}  // namespace
