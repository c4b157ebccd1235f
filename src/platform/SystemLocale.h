#pragma once
// What the user's locale says about dates and times: the date order, the separators and
// the morning/afternoon designators. Tests set their own instead of the machine's.
#include <QChar>
#include <QString>

#include <optional>

struct TSystemLocale {
    enum class DateOrder { MDY, DMY, YMD };
    DateOrder dateOrder = DateOrder::MDY;
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString amDesignator = QStringLiteral("AM");
    QString pmDesignator = QStringLiteral("PM");

    // The locale in force: the override when one is set, else the machine's.
    static const TSystemLocale& current();
    // Read from QLocale::system().
    static TSystemLocale fromMachine();
    // Sets (or, with nullopt, clears) the override.
    static void setOverride(std::optional<TSystemLocale> locale);
};
