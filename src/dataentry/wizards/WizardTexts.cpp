/*
 * Converts between values and the short texts of the wizards, and compares money either with a
 * tolerance or as whole cents, since a double seldom holds a decimal fraction exactly.
 */
#include "dataentry/wizards/WizardTexts.h"

#include <cmath>

#include "foundation/Date.h"
#include "foundation/IsXxx.h"
#include "platform/SystemLocale.h"
#include "ui/controls/RealEdit.h"

QString wizardAmount(double value)
{
    QString text = QString::asprintf("%4.2f", value);
    // asprintf writes a point whatever the locale, so the user's mark is put in afterwards.
    const QChar separator = TSystemLocale::current().decimalSeparator;
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

double wizardAmountOf(const QString& text)
{
    return text.trimmed().isEmpty() ? 0.0 : TRealEdit::readValue(text);
}

QString wizardDateSuffix(TDateTime date, const QString& lead)
{
    return TDate::isDateSet(date) ? lead + TDate(date).asDateString(1) : QString();
}

bool wizardWithinACent(double difference)
{
    // Rounding to six decimals first turns 0.0099999999 into 0.01, which fails the strict test
    // below, while 0.009 stays as it is and passes.
    const double rounded = std::round(difference * 1e6) / 1e6;
    return rounded > -0.01 && rounded < 0.01;
}

qint64 wizardCents(double amount)
{
    // 0.29 * 100.0 gives 28.999999999999996; rounding makes it 29 where a cast would cut it to 28.
    return std::llround(amount * 100.0);
}

double wizardFromCents(qint64 cents)
{
    return static_cast<double>(cents) / 100.0;
}

std::optional<QString> wizardTelephone(const QString& typed, int maxLength)
{
    const QString formatted = formatTelephone(typed);
    if (maxLength < 1 || formatted.size() <= maxLength)
        return formatted;
    const QString asTyped = trim(typed);
    if (asTyped.size() <= maxLength)
        return asTyped;
    return std::nullopt;
}

QString wizardTelephoneFor(const QString& typed, int columnLength)
{
    // The editors hold no more than the column does; a longer text is cut, never stored whole.
    return wizardTelephone(typed, columnLength).value_or(trim(typed).left(columnLength));
}
