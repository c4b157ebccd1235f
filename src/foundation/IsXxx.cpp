/*
 * Converts, checks and formats short texts, dates and colours, with a few lookups in Qt and the
 * file system. The functions keep no state between calls, but expandTwoDigitYear reads the clock,
 * formatTime the system locale, and drawSystemIcon the application's style and window icon. The
 * small character tests at the top carry the text functions: trimDigits feeds formatTelephone, and
 * isNumber decides for isInteger and isReal, and through isReal for isCurrency.
 */
#include "foundation/IsXxx.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <limits>

#include "platform/Clock.h"
#include "platform/FileSearch.h"
#include "platform/SystemLocale.h"

namespace {
const int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int kMaxDigits = 31;

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == 0;
}

// QChar::isDigit would also accept the digits of other scripts, for which subtracting '0' in
// durationFromString gives no digit value.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Digits with an optional sign before the first digit and, when allowed, one point.
bool isNumber(const QString& text, bool allowPoint)
{
    bool digit = false;
    bool sign = false;
    bool point = false;
    for (const QChar c : text) {
        if (isAsciiDigit(c)) {
            digit = true;
        } else if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            if (digit || sign)
                return false;
            sign = true;
        } else if (allowPoint && c == QLatin1Char('.')) {
            if (point)
                return false;
            point = true;
        } else {
            return false;
        }
    }
    // At least one digit is required, so an empty text, "+" and "." are refused, while "5." and
    // ".5" pass when a point is allowed.
    return digit;
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}
}  // namespace

QString trim(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && isBlank(text.at(first)))
        ++first;
    // In a text of blanks only, first has already passed last, so this loop does not run and the
    // length below comes to 0.
    while (last >= first && isBlank(text.at(last)))
        --last;
    return text.mid(first, last - first + 1);
}

QString trimDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            continue;
        // Tested before appending: 31 digits pass and the 32nd raises the error.
        if (digits.size() == kMaxDigits)
            throw EStringTooLongException::CreateTooLong(QStringLiteral("trimDigits"), 4905);
        digits += c;
    }
    return digits;
}

QString durationToString(int minutes)
{
    if (minutes <= 0)
        return QString();
    // 65 minutes give "1:05" and 5 minutes give ":05".
    if (minutes >= 60)
        return QString::number(minutes / 60) + QLatin1Char(':') + twoDigits(minutes % 60);
    return QLatin1Char(':') + twoDigits(minutes);
}

int durationFromString(const QString& text)
{
    const qint64 limit = std::numeric_limits<int>::max();
    qint64 first = 0;
    qint64 second = 0;
    bool separator = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        if (c == QLatin1Char('.') || c == QLatin1Char(':')) {
            if (separator)
                return -1;  // "1:30:00" is no number of minutes
            separator = true;
        } else if (isAsciiDigit(c)) {
            qint64& number = separator ? second : first;
            number = number * 10 + (c.unicode() - u'0');
            // Checked after each digit, so a long run of digits is refused before the 64-bit
            // number can overflow.
            if (number > limit)
                return -1;
        } else {
            return -1;
        }
    }
    // The first number means hours only once a separator was seen: "1:30" gives 1 * 60 + 30 = 90,
    // while "90" stays 90. A text without digits, such as an empty one, gives 0.
    const qint64 result = separator ? first * 60 + second : first;
    return result > limit ? -1 : static_cast<int>(result);
}

QString formatTelephone(const QString& text)
{
    const QString all = trimDigits(text);
    // The unshortened digits stay in all for the fallback below: "1555123" leaves six digits in d,
    // which fit no layout, so it comes back with its leading 1.
    const QString d = all.startsWith(QLatin1Char('1')) ? all.mid(1) : all;
    const qsizetype n = d.size();
    if (n == 7)
        return d.left(3) + QLatin1Char('-') + d.mid(3, 4);
    if (n < 10)
        return all;
    QString result = QLatin1Char('(') + d.left(3) + QStringLiteral(") ") + d.mid(3, 3) + QLatin1Char('-') + d.mid(6, 4);
    if (n > 10)
        result += QStringLiteral(" [") + d.mid(10) + QLatin1Char(']');
    return result;
}

bool isInteger(const QString& text)
{
    return isNumber(text, false);
}

bool isReal(const QString& text)
{
    return isNumber(text, true);
}

bool isCurrency(const QString& text)
{
    // Trimming comes before the signs are removed, so "$1,234.50" passes as "1234.50", but "$ 5"
    // leaves a blank in front of the 5 and is refused.
    QString plain = trim(text);
    plain.remove(QLatin1Char(','));
    plain.remove(QLatin1Char('$'));
    return isReal(plain);
}

QString wellFormedText(const QString& text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        // The copy is made at the first unpaired half only; a null result at the end means nothing
        // had to be replaced. One code unit replaces one, so positions in both texts stay equal.
        if (result.isNull())
            result = text;
        result[i] = QChar::ReplacementCharacter;
    }
    return result.isNull() ? text : result;
}

QString wholeCharacters(const QString& text, qsizetype start, qsizetype count)
{
    const qsizetype length = text.size();
    qsizetype from = qBound(qsizetype(0), start, length);
    // Comparing with length - from avoids the overflow that from + count could cause with a very
    // large count. The end is measured from the requested start, before that start is moved off a
    // pair.
    qsizetype to = count < 0 || count > length - from ? length : from + count;
    // Between the two halves of a pair: the pair is left out at either end.
    const auto splitsPair = [&](qsizetype at) {
        return at > 0 && at < length && text.at(at - 1).isHighSurrogate() && text.at(at).isLowSurrogate();
    };
    if (splitsPair(from))
        ++from;
    if (to > from && splitsPair(to))
        --to;
    // Asking for one code unit at the start of a pair ends here: the end moves back from 1 to 0
    // and nothing is left.
    if (to <= from)
        return QString();
    return text.mid(from, to - from);
}

QString upperCaseLetters(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // The pair is mapped as one character, because a surrogate half has no upper case of
            // its own and would stay unchanged.
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c, text.at(i + 1)));
            const QChar pair[2] = {QChar::highSurrogate(upper), QChar::lowSurrogate(upper)};
            result.append(pair, 2);
            ++i;
        } else {
            result += c.toUpper();
        }
    }
    return result;
}

QString doubleDoubleQuotes(const QString& text)
{
    QString result = text;
    return result.replace(QLatin1Char('"'), QLatin1String("\"\""));
}

QString doubleSingleQuotes(const QString& text)
{
    QString result = text;
    return result.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString substitutePipeCharacter(const QString& text)
{
    QString result = text;
    return result.replace(QLatin1Char('|'), QLatin1Char('/'));
}

TColor blendToGray(TColor color, int level, int weight)
{
    const TColor c = resolveColor(color);
    const int r = colorRed(c);
    const int g = colorGreen(c);
    const int b = colorBlue(c);
    // With level -1 and weight 128, the channels 200, 100, 0 have the grey 100 and become 150,
    // 100, 50. Weight 0 keeps the colour and 256 gives the plain grey, so weights belong in
    // 0..256.
    const int grey = level == -1 ? (r + g + b) / 3 : level;
    auto blend = [&](int channel) { return (channel * (256 - weight) + grey * weight) / 256; };
    return rgbColor(blend(r), blend(g), blend(b));
}

void drawSystemIcon(QPainter* canvas, int x, int y, int iconId)
{
    // The cast also fails for an application without widgets, which has no style to take icons
    // from.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!canvas || !app)
        return;
    QStyle* style = QApplication::style();
    QIcon icon;
    switch (iconId) {
    case IDI_HAND: icon = style->standardIcon(QStyle::SP_MessageBoxCritical); break;
    case IDI_QUESTION: icon = style->standardIcon(QStyle::SP_MessageBoxQuestion); break;
    case IDI_EXCLAMATION: icon = style->standardIcon(QStyle::SP_MessageBoxWarning); break;
    case IDI_ASTERISK: icon = style->standardIcon(QStyle::SP_MessageBoxInformation); break;
    case IDI_SHIELD: icon = style->standardIcon(QStyle::SP_VistaShield); break;
    case IDI_APPLICATION:
    case IDI_WINLOGO:
        icon = QApplication::windowIcon();
        if (icon.isNull())
            icon = style->standardIcon(QStyle::SP_ComputerIcon);
        break;
    default: return;
    }
    // A style may have no picture for an icon, so a known identifier falls back to the information
    // icon.
    if (icon.isNull())
        icon = style->standardIcon(QStyle::SP_MessageBoxInformation);
    canvas->drawPixmap(x, y, icon.pixmap(kSystemIconSize, kSystemIconSize));
}

QWidget* parentFormHandle(QWidget* control)
{
    return control ? control->window() : nullptr;
}

bool pathExists(const QString& pathOrPattern)
{
    return !findEntries(pathOrPattern).isEmpty();
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year)
{
    // Keeps the table index below within 0..11.
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && isLeapYear(year))
        return 29;
    return kMonthLength[month - 1];
}

int dayOfYear(int year, int month, int day)
{
    int result = day;
    // Adds the full months before the given one: 1 March 2024 is 1 + 31 + 29 = 61. The day itself
    // is not checked.
    for (int m = 1; m < month && m <= 12; ++m)
        result += daysInMonth(m, year);
    return result;
}

int expandTwoDigitYear(int twoDigitYear)
{
    const int current = TClock::today().year();
    const int low = current <= 2049 ? 1950 : current - 50;
    // The year is first placed in the century of the window's start, then moved up if it falls
    // before that start. With low 1950, 50 stays 1950 and 49 goes from 1949 to 2049; with low
    // 2010, 5 becomes 2105.
    int year = (low / 100) * 100 + twoDigitYear;
    if (year < low)
        year += 100;
    return year;
}

QString formatTime(int hour, int minute, int second, int layout)
{
    const TSystemLocale& locale = TSystemLocale::current();
    // Midnight and noon both show as 12; 13 becomes 1.
    const int h12 = (hour == 0 || hour == 12) ? 12 : (hour > 12 ? hour - 12 : hour);
    const bool afternoon = hour >= 12;
    const QString marker = afternoon ? locale.pmDesignator : locale.amDesignator;
    const QString sep(locale.timeSeparator);
    auto two = twoDigits;
    auto wide = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char(' ')); };
    switch (layout) {
    case 0: return QString::number(h12) + sep + two(minute) + QLatin1Char(' ') + marker;
    case 1: return sep + two(minute);
    case 2: return wide(h12) + two(minute) + marker.left(1);
    case 3: return QString::number(hour) + sep + two(minute);
    case 4: return QString::number(h12) + sep + two(minute) + marker.left(1);
    case 5: return wide(h12) + QLatin1Char(':') + two(minute) + QChar(afternoon ? 30 : 31);
    case 6: return two(hour) + sep + two(minute) + sep + two(second);
    case 7: return QLatin1Char('"') + two(hour) + sep + two(minute) + sep + two(second) + QLatin1Char('"');
    case 8:
        // The points are fixed and not the locale's separator, so the SQL text is the same under
        // every locale: 9:05 gives "TIME( '09.05.00.000000' )".
        return QStringLiteral("TIME( '") + two(hour) + QLatin1Char('.') + two(minute) + QLatin1Char('.') + two(second) +
            QStringLiteral(".000000' )");
    default: return QString();
    }
}
