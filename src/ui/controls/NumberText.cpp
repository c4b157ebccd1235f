#include "ui/controls/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

#include "foundation/Toolbox.h"
#include "platform/SystemLocale.h"

namespace numbertext {

namespace {

// The decimal digits text plus one, carried to the left ("199" -> "200", "99" -> "100").
QString incremented(QString digits)
{
    qsizetype i = digits.size() - 1;
    while (i >= 0) {
        if (digits.at(i) == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            --i;
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
    }
    return QLatin1Char('1') + digits;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isMinus(QChar c, const TSystemLocale& locale)
{
    return c == QLatin1Char('-') || c == QChar(0x2212) || c == locale.negativeSign;
}

// A number of at most fifteen digits, with a leading "-" and at most one decimal mark of
// the user's between digits ("1234", "-12,50" under a decimal comma), as lists show their
// numbers row after row: read straight from its digits. The digits and the power of ten
// are exact doubles, so their quotient is the double nearest to the number, as the
// general reading gives it. False for any other text.
bool readPlain(const QString& text, const TSystemLocale& locale, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const qsizetype size = text.size();
    const bool negative = size > 0 && text.at(0) == QLatin1Char('-');
    long long digits = 0;
    int count = 0;
    int decimals = -1;
    for (qsizetype i = negative ? 1 : 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            if (++count > 15)
                return false;
            digits = digits * 10 + (c.unicode() - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == locale.decimalSeparator && decimals < 0 && count > 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0 || decimals == 0)
        return false;
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[std::max(decimals, 0)];
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

QString fixed(double value, int places)
{
    if (!std::isfinite(value))
        return QString();
    places = std::max(0, places);
    if (places == 2) {
        // Amounts: hundredths that lie clearly off a half round the same way on any
        // decimal form, and are written straight from the whole number.
        char16_t text[TToolbox::kFixedTwoDecimalsRoom];
        const int length = TToolbox::putFixedTwoDecimals(text, value);
        if (length > 0)
            return QString(reinterpret_cast<const QChar*>(text), length);
    }
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    QString units;  // the value times 10^places, rounded, as digits
    if (magnitude == 0.0) {
        units = QStringLiteral("0");
    } else {
        const QString e = QString::number(magnitude, 'e', 14);  // d.dddddddddddddde+XX
        const qsizetype ePos = e.indexOf(QLatin1Char('e'));
        QString digits = e.left(ePos);
        digits.remove(QLatin1Char('.'));
        const int keep = e.mid(ePos + 1).toInt() + 1 + places;
        if (keep < 0) {
            units = QStringLiteral("0");
        } else if (keep == 0) {
            units = digits.at(0) >= QLatin1Char('5') ? QStringLiteral("1") : QStringLiteral("0");
        } else if (keep >= digits.size()) {
            units = digits + QString(keep - digits.size(), QLatin1Char('0'));
        } else {
            units = digits.left(keep);
            if (digits.at(keep) >= QLatin1Char('5'))
                units = incremented(units);
        }
    }
    units = units.rightJustified(places + 1, QLatin1Char('0'));
    QString result = units.left(units.size() - places);
    if (places > 0)
        result += QLatin1Char('.') + units.right(places);
    const bool zero = std::all_of(units.begin(), units.end(), [](QChar c) { return c == QLatin1Char('0'); });
    return negative && !zero ? QLatin1Char('-') + result : result;
}

QString general(double value, int precision)
{
    if (!std::isfinite(value))
        return QString();
    QString text = QString::number(value, 'g', std::clamp(precision, 1, 17));
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    QString exponent = text.mid(e + 1);
    const bool negative = exponent.startsWith(QLatin1Char('-'));
    exponent.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    return text.left(e) + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
}

QString toUser(const QString& text, bool grouping, const TSystemLocale& locale)
{
    // Made in one text: amounts are shown row after row in the reports.
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    QStringView mantissa = e < 0 ? QStringView(text) : QStringView(text).left(e);
    QString shown;
    shown.reserve(text.size() + text.size() / 3 + 2);
    if (mantissa.startsWith(u'-')) {
        shown += locale.negativeSign;
        mantissa = mantissa.mid(1);
    }
    const qsizetype point = mantissa.indexOf(u'.');
    const QStringView whole = point < 0 ? mantissa : mantissa.left(point);
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (grouping && i > 0 && (whole.size() - i) % 3 == 0)
            shown += locale.groupSeparator;
        shown += whole.at(i);
    }
    if (point >= 0) {
        shown += locale.decimalSeparator;
        shown += mantissa.mid(point + 1);
    }
    if (e >= 0) {
        QString exponent = text.mid(e);
        exponent.replace(QLatin1Char('-'), locale.negativeSign);
        shown += exponent;
    }
    return shown;
}

double read(const QString& text, const TSystemLocale& locale)
{
    if (double plain = 0.0; readPlain(text, locale, plain))
        return plain;
    QString mantissa;
    QString exponent;
    bool negative = false;
    bool exponentNegative = false;
    bool inExponent = false;
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
        negative = true;
    // Where the last decimal mark proper stands: separators after it are no decimal marks.
    qsizetype lastDecimal = -1;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t.at(i) == locale.decimalSeparator)
            lastDecimal = i;
    const auto groupOfThreeFollows = [&](qsizetype i) {
        qsizetype n = 0;
        while (i + 1 + n < t.size() && isDigit(t.at(i + 1 + n)))
            ++n;
        return n == 3;
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (inExponent) {
            if (isDigit(c))
                exponent += c;
            else if (exponent.isEmpty() && (isMinus(c, locale) || c == QLatin1Char('+')))
                exponentNegative = c != QLatin1Char('+');
            continue;
        }
        bool point = false;
        if (isDigit(c)) {
            mantissa += c;
        } else if (c == locale.decimalSeparator) {
            point = true;
        } else if (c == QLatin1Char('.') && locale.groupSeparator != c) {
            point = lastDecimal < i;
        } else if (c == locale.groupSeparator || c == QLatin1Char(',')) {
            // A thousands separator, unless no group of three digits follows it and no
            // decimal mark comes later.
            point = lastDecimal < i && !groupOfThreeFollows(i);
        } else if (isMinus(c, locale)) {
            negative = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !mantissa.isEmpty() && i + 1 < t.size() &&
                   (isDigit(t.at(i + 1)) ||
                    (i + 2 < t.size() && (isMinus(t.at(i + 1), locale) || t.at(i + 1) == QLatin1Char('+')) &&
                     isDigit(t.at(i + 2))))) {
            inExponent = true;
        }
        if (point) {
            mantissa.remove(QLatin1Char('.'));
            mantissa += QLatin1Char('.');
        }
    }
    if (std::none_of(mantissa.begin(), mantissa.end(), isDigit))
        return 0.0;
    QString c = mantissa;
    if (!exponent.isEmpty())
        c += QLatin1Char('e') + (exponentNegative ? QStringLiteral("-") : QString()) + exponent;
    bool ok = false;
    const double value = QLocale::c().toDouble(c, &ok);
    if (!ok)
        return 0.0;
    return negative ? -value : value;
}

bool readFixed(const QString& text, double& value)
{
    if (text.isEmpty())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

}  // namespace numbertext
