// What the user's locale says about days and numbers, for the locales a household runs
// under. The C locale (also named POSIX and C.UTF-8) orders a day as the system's own
// short date does there, month first, though Qt writes its C date with the month's name.
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/SystemLocale.h"

TEST(SystemLocale, DayOrderAndSeparatorsOfEachLocale)
{
    using Order = TSystemLocale::DateOrder;
    const struct {
        const char* name;
        Order order;
        char dateSeparator;
        char decimalSeparator;
        char groupSeparator;
    } cases[] = {
        {"en_US", Order::MDY, '/', '.', ','}, {"en_GB", Order::DMY, '/', '.', ','},
        {"de_DE", Order::DMY, '.', ',', '.'}, {"C", Order::MDY, '/', '.', ','},
        {"POSIX", Order::MDY, '/', '.', ','}, {"C.UTF-8", Order::MDY, '/', '.', ','},
        {"ja_JP", Order::YMD, '/', '.', ','},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TSystemLocale locale = TSystemLocale::fromLocale(QLocale(QString::fromLatin1(c.name)));
        EXPECT_EQ(locale.dateOrder, c.order);
        EXPECT_EQ(locale.dateSeparator, QLatin1Char(c.dateSeparator));
        EXPECT_EQ(locale.decimalSeparator, QLatin1Char(c.decimalSeparator));
        EXPECT_EQ(locale.groupSeparator, QLatin1Char(c.groupSeparator));
    }
}
