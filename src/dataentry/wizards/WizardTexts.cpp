#include "dataentry/wizards/WizardTexts.h"

#include "data/Schema.h"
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

QString cutToColumn(const QString& text, const TSchema& schema, int field)
{
    const int length = schema.getFieldLength(field);
    if (length <= 0 || text.size() <= length)
        return text;
    return wholeCharacters(text, 0, length);
}
