#pragma once
// What the user's locale says about dates, times and numbers: the date order, the
// separators, the morning/afternoon designators, the decimal mark, the thousands
// separator, the minus sign and the currency sign. Tests set their own instead of the
// machine's.
#include <QChar>
#include <QString>

class QLocale;

#include <optional>

struct TSystemLocale {
    enum class DateOrder { MDY, DMY, YMD };
    DateOrder dateOrder = DateOrder::MDY;
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString amDesignator = QStringLiteral("AM");
    QString pmDesignator = QStringLiteral("PM");
    QChar decimalSeparator = QLatin1Char('.');
    QChar groupSeparator = QLatin1Char(',');
    QChar negativeSign = QLatin1Char('-');
    // The locale's currency sign ("$", "£", "€"); empty where it has none.
    QString currencySymbol = QStringLiteral("$");

    // The locale in force: the override when one is set, else the machine's.
    static const TSystemLocale& current();
    // Read from QLocale::system().
    static TSystemLocale fromMachine();
    // Read from a named locale (tests use it to stand in for a user's machine).
    static TSystemLocale fromLocale(const QLocale& locale);
    // Sets (or, with nullopt, clears) the override.
    static void setOverride(std::optional<TSystemLocale> locale);
};
