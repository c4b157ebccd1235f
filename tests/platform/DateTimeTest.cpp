// Day serials and the calendar: every serial from the first moment of the year 1 to the
// last of 9999 converts both ways; any other value (not a number, infinite, far out)
// gives the invalid date-time instead of an undefined conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/DateTime.h"

TEST(DateTimeSerial, TheCalendarsEndsAndBeyond)
{
    const TDateTime first = toDateTimeSerial(QDate(1, 1, 1));
    const TDateTime last = toDateTimeSerial(QDate(9999, 12, 31));
    EXPECT_EQ(first, -693593.0);
    EXPECT_EQ(last, 2958465.0);
    const struct {
        TDateTime serial;
        QDateTime expected;
    } inside[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {first, QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {first - 0.5, QDateTime(QDate(1, 1, 1), QTime(12, 0))},
        {last, QDateTime(QDate(9999, 12, 31), QTime(0, 0))},
        {last + 0.999, QDateTime(QDate(9999, 12, 31), QTime(23, 58, 33, 600))},
    };
    for (const auto& c : inside) {
        EXPECT_EQ(fromDateTimeSerial(c.serial), c.expected) << c.serial;
        EXPECT_TRUE(isCalendarSerial(c.serial)) << c.serial;
    }
    const TDateTime outside[] = {
        first - 1.0,
        last + 1.0,
        last + 0.9999999999,  // rounds to the first moment of the year 10000
        1e18,
        -1e18,
        1e300,
        -1e300,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    for (const TDateTime serial : outside) {
        EXPECT_FALSE(fromDateTimeSerial(serial).isValid()) << serial;
        EXPECT_FALSE(isCalendarSerial(serial)) << serial;
    }
    // Dates beyond the calendar have serials, but none that converts back.
    EXPECT_FALSE(isCalendarSerial(toDateTimeSerial(QDate(10000, 1, 1))));
}

TEST(DateTimeSerial, TheDayAndTimeOfASerialAreThoseOfItsDateTime)
{
    const TDateTime serials[] = {0.0,       -1.25,     0.9999999999, -0.9999999999, 45000.5,  45000.99999999,
                                 -693593.5, 2958465.0, 2958465.999,  36526.0,       -36526.75};
    for (const TDateTime serial : serials) {
        EXPECT_EQ(dateOfSerial(serial), fromDateTimeSerial(serial).date()) << serial;
        EXPECT_EQ(timeOfSerial(serial), fromDateTimeSerial(serial).time()) << serial;
    }
    EXPECT_EQ(dateOfSerial(0.9999999999), QDate(1899, 12, 31));  // rounds up into the next day
    EXPECT_EQ(timeOfSerial(0.9999999999), QTime(0, 0));
    EXPECT_EQ(timeOfSerial(-1.25), QTime(6, 0));
    const TDateTime outside[] = {-693595.0,
                                 2958466.0,
                                 2958465.9999999999,
                                 1e300,
                                 std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()};
    for (const TDateTime serial : outside) {
        EXPECT_FALSE(dateOfSerial(serial).isValid()) << serial;
        EXPECT_FALSE(timeOfSerial(serial).isValid()) << serial;
    }
}
