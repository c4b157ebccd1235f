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
    const QLocale locale = QLocale::system();
    TSystemLocale result;
    const QString dateFormat = locale.dateFormat(QLocale::ShortFormat).toLower();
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
    result.timeSeparator = firstSeparator(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    result.amDesignator = locale.amText();
    result.pmDesignator = locale.pmText();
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
