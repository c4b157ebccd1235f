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
            // A thousands separator, unless digits follow it that are no group of three
            // and no decimal mark comes later ("1 234,56 €" has a blank before its sign).
            point = lastDecimal < i && i + 1 < t.size() && isDigit(t.at(i + 1)) && !groupOfThreeFollows(i);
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

namespace {

// A blank that may group digits where the user's thousands separator is one.
bool isBlankSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

// The digits and marks of an amount read with one decimal mark and one thousands
// separator, written into `plain` in the fixed form ("1234.56"). A thousands separator
// stands only between groups: one to three digits before the first, exactly three after
// each; the decimal mark stands at most once, after every group. False when the text is
// not written so.
bool readDigitsWith(QStringView digits, QChar decimal, QChar group, QString& plain)
{
    const bool blankGroups = isBlankSeparator(group);
    plain.clear();
    int run = 0;  // digits since the last mark
    int allDigits = 0;
    bool grouped = false;
    bool pointed = false;
    for (const QChar c : digits) {
        if (isDigit(c)) {
            plain += c;
            ++run;
            ++allDigits;
            continue;
        }
        if (pointed)
            return false;  // nothing but digits after the decimal mark
        if (c == decimal) {
            if (grouped && run != 3)
                return false;
            plain += QLatin1Char('.');
            pointed = true;
        } else if (c == group || (blankGroups && isBlankSeparator(c))) {
            if (grouped ? run != 3 : run < 1 || run > 3)
                return false;
            grouped = true;
        } else {
            return false;
        }
        run = 0;
    }
    if (grouped && !pointed && run != 3)
        return false;
    return allDigits > 0;
}

bool startsWithSign(QStringView text, const QString& sign)
{
    return !sign.isEmpty() && text.startsWith(sign);
}

bool endsWithSign(QStringView text, const QString& sign)
{
    return !sign.isEmpty() && text.endsWith(sign);
}

}  // namespace

TAmountText readAmount(const QString& text, const TSystemLocale& locale, double& value)
{
    QStringView rest = QStringView(text).trimmed();
    if (rest.isEmpty())
        return TAmountText::Empty;
    // The signs around the number: one currency sign, before or after it, and one minus
    // sign before it or parentheses around it.
    bool negative = false;
    bool signed_ = false;
    bool currency = false;
    const QString dollar = QStringLiteral("$");
    const QString& own = locale.currencySymbol;
    for (;;) {
        if (!currency && (startsWithSign(rest, dollar) || startsWithSign(rest, own))) {
            rest = rest.mid(startsWithSign(rest, own) ? own.size() : 1).trimmed();
            currency = true;
        } else if (!currency && (endsWithSign(rest, dollar) || endsWithSign(rest, own))) {
            rest = rest.chopped(endsWithSign(rest, own) ? own.size() : 1).trimmed();
            currency = true;
        } else if (!signed_ && !rest.isEmpty() && (isMinus(rest.front(), locale) || rest.front() == u'+')) {
            negative = rest.front() != u'+';
            rest = rest.mid(1).trimmed();
            signed_ = true;
        } else if (!signed_ && rest.size() >= 2 && rest.front() == u'(' && rest.back() == u')') {
            negative = true;
            rest = rest.mid(1, rest.size() - 2).trimmed();
            signed_ = true;
        } else {
            break;
        }
    }
    // An exponent at the end: "E", a sign, digits.
    QStringView exponent;
    for (qsizetype e = rest.size() - 1; e > 0; --e) {
        const QChar c = rest.at(e);
        if (c == u'E' || c == u'e') {
            QStringView power = rest.mid(e + 1);
            if (!power.isEmpty() && (power.front() == u'+' || isMinus(power.front(), locale)))
                power = power.mid(1);
            if (!power.isEmpty() && std::all_of(power.begin(), power.end(), isDigit))
                exponent = rest.mid(e + 1);
            break;
        }
        if (!isDigit(c) && c != u'+' && !isMinus(c, locale))
            break;
    }
    const QStringView digits = exponent.isNull() ? rest : rest.left(rest.size() - exponent.size() - 1);
    // The user's marks first, then the program's own, then the two the other way round.
    const std::pair<QChar, QChar> ways[] = {{locale.decimalSeparator, locale.groupSeparator},
                                            {QLatin1Char('.'), QLatin1Char(',')},
                                            {QLatin1Char(','), QLatin1Char('.')}};
    QString plain;
    bool readable = false;
    for (const auto& [decimal, group] : ways)
        if ((readable = readDigitsWith(digits, decimal, group, plain)))
            break;
    if (!readable)
        return TAmountText::NotAnAmount;
    if (!exponent.isNull()) {
        plain += QLatin1Char('e');
        for (const QChar c : exponent)
            plain += isMinus(c, locale) ? QLatin1Char('-') : c;
    }
    bool ok = false;
    double amount = QLocale::c().toDouble(plain, &ok);
    if (!ok && !std::isinf(amount))
        return TAmountText::NotAnAmount;
    if (negative)
        amount = -amount;
    // What the field reads from the text (and shows once it is left) is this amount, or
    // the text is no amount that can be told apart from another.
    if (amount != read(text, locale))
        return TAmountText::NotAnAmount;
    // Counted in cents, which are exact well beyond the largest amount.
    if (!std::isfinite(amount) || std::fabs(amount) * 100.0 >= std::round(kLargestAmount * 100.0) + 0.5)
        return TAmountText::TooLarge;
    value = amount;
    return TAmountText::Amount;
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
