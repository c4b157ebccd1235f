#include "platform/SystemLocale.h"

#include <QLocale>

namespace {

std::optional<TSystemLocale>& override()
{
    static std::optional<TSystemLocale> value;
    return value;
}

// The first character of a format that is not a field letter or a quote.
QChar firstSeparator(const QString& format, QChar fallback)
{
    for (const QChar c : format)
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    return fallback;
}

}  // namespace

TSystemLocale TSystemLocale::fromMachine()
{
    return fromLocale(QLocale::system());
}

TSystemLocale TSystemLocale::fromLocale(const QLocale& locale)
{
    TSystemLocale result;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    if (locale.language() == QLocale::C || shortFormat == QLocale::c().dateFormat(QLocale::ShortFormat)) {
        // The C locale (also named POSIX and C.UTF-8): Qt writes its short date with the
        // month's name ("d MMM yyyy"), which says nothing of how a typed day is ordered;
        // the system's own short date there is month first, "mm/dd/yy".
        result.dateOrder = DateOrder::MDY;
        result.dateSeparator = QLatin1Char('/');
    } else {
        const QString dateFormat = shortFormat.toLower();
        const qsizetype d = dateFormat.indexOf(QLatin1Char('d'));
        const qsizetype m = dateFormat.indexOf(QLatin1Char('m'));
        const qsizetype y = dateFormat.indexOf(QLatin1Char('y'));
        if (y >= 0 && (d < 0 || y < d) && (m < 0 || y < m))
            result.dateOrder = DateOrder::YMD;
        else if (d >= 0 && m >= 0 && d < m)
            result.dateOrder = DateOrder::DMY;
        else
            result.dateOrder = DateOrder::MDY;
        result.dateSeparator = firstSeparator(dateFormat, QLatin1Char('/'));
    }
    result.timeSeparator = firstSeparator(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    result.amDesignator = locale.amText();
    result.pmDesignator = locale.pmText();
    // Qt gives these as texts; every locale we know of uses one character for each.
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString minus = locale.negativeSign();
    if (decimal.size() == 1)
        result.decimalSeparator = decimal.at(0);
    if (group.size() == 1 && group.at(0) != result.decimalSeparator)
        result.groupSeparator = group.at(0);
    if (minus.size() == 1)
        result.negativeSign = minus.at(0);
    result.currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol);
    if (result.groupSeparator == result.decimalSeparator)
        result.groupSeparator = result.decimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    return result;
}

const TSystemLocale& TSystemLocale::current()
{
    if (override())
        return *override();
    static const TSystemLocale machine = fromMachine();
    return machine;
}

void TSystemLocale::setOverride(std::optional<TSystemLocale> locale)
{
    override() = std::move(locale);
}
