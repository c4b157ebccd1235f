#include "dataentry/wizards/WizardTexts.h"

#include "foundation/IsXxx.h"
#include "platform/SystemLocale.h"

QString wizardAmount(double value)
{
    QString text = QString::asprintf("%4.2f", value);
    const QChar separator = TSystemLocale::current().decimalSeparator;
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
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
