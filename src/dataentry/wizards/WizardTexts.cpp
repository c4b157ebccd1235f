#include "dataentry/wizards/WizardTexts.h"

#include "platform/SystemLocale.h"

QString wizardAmount(double value)
{
    QString text = QString::asprintf("%4.2f", value);
    const QChar separator = TSystemLocale::current().decimalSeparator;
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}
