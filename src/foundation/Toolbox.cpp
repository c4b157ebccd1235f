#include "foundation/Toolbox.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStringView>

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/IsXxx.h"
#include "platform/FileSearch.h"
#include "platform/InOutError.h"
#include "platform/SystemLocale.h"

namespace {

// Reads an integer as toInteger does; hex allows "$" and "#" to switch to base 16.
// The value wraps at 32 bits, as a typed-in overflow always has.
int readInteger(const QString& text, bool hex)
{
    quint32 value = 0;
    quint32 base = 10;
    bool negative = false;
    for (const QChar c : text) {
        int digit = -1;
        if (TToolbox::isDigit(c))
            digit = c.unicode() - u'0';
        else if (base == 16 && c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            digit = c.unicode() - u'A' + 10;
        if (digit >= 0) {
            value = value * base + static_cast<quint32>(digit);
        } else if (c == QLatin1Char('-')) {
            negative = true;
        } else if (hex && (c == QLatin1Char('$') || c == QLatin1Char('#'))) {
            base = 16;
        } else if (value != 0) {
            break;
        }
    }
    return static_cast<int>(negative ? 0u - value : value);
}

// Adds one to a text of decimal digits.
void increment(std::string& digits)
{
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
    if (i == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i - 1];
}

// "#,##0.00" of a value of 0 or more: rounded half away from zero on the value's
// 15-digit decimal form (so 1.005 gives 1.01, as it reads), "," thousands, "." decimals.
// Worked in plain characters: lists format thousands of amounts at a time.
// Whole cents written with thousands separators and two decimals between the two given
// characters: 123456, '(', ')' -> "(1,234.56)". One allocation for the whole text.
// Written backwards from end; the first character written is returned.
char16_t* putGroupedCents(char16_t* const end, long long cents, char16_t open, char16_t close)
{
    char16_t* out = end;
    *--out = close;
    *--out = static_cast<char16_t>(u'0' + cents % 10);
    *--out = static_cast<char16_t>(u'0' + cents / 10 % 10);
    *--out = u'.';
    long long whole = cents / 100;
    int written = 0;
    do {
        if (written > 0 && written % 3 == 0)
            *--out = u',';
        *--out = static_cast<char16_t>(u'0' + whole % 10);
        whole /= 10;
        ++written;
    } while (whole > 0);
    *--out = open;
    return out;
}

QString groupedCents(long long cents, char16_t open, char16_t close)
{
    char16_t text[42];
    char16_t* const end = text + 42;
    const char16_t* const out = putGroupedCents(end, cents, open, close);
    return QString(reinterpret_cast<const QChar*>(out), end - out);
}

// The whole cents of an amount of 0 or more whose hundredths lie clearly off a half, so
// that they round the same way from the value as from its 15-digit decimal form; false
// for others.
bool clearCents(double value, long long& cents)
{
    const double hundredths = value * 100.0;
    if (!(hundredths >= 0 && hundredths < 1e13))
        return false;
    const double nearest = std::nearbyint(hundredths);
    if (!(std::fabs(hundredths - nearest) <= 0.4))
        return false;
    cents = static_cast<long long>(nearest);
    return true;
}

// The amount between the two given characters (both Latin-1).
QString moneyText(double value, char16_t open, char16_t close)
{
    // The amount is rounded half up at the cents of its 15-digit decimal form. Below 10^11
    // that form lies within 0.05 cents of the value, so hundredths that lie clearly off a
    // half round the same way from the value itself, without the decimal detour.
    if (long long whole = 0; clearCents(value, whole))
        return groupedCents(whole, open, close);
    const QString e = QString::number(value, 'e', 14);  // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    std::string digits;
    digits.reserve(static_cast<size_t>(ePos));
    for (qsizetype i = 0; i < ePos; ++i)
        if (const char c = e.at(i).toLatin1(); c != '.')
            digits += c;
    const int digitsBeforeCentsPoint = QStringView(e).mid(ePos + 1).toInt() + 3;
    const size_t shown = static_cast<size_t>(std::max(digitsBeforeCentsPoint, 0));
    std::string cents;
    if (digitsBeforeCentsPoint <= 0) {
        cents = (digitsBeforeCentsPoint == 0 && !digits.empty() && digits[0] >= '5') ? "1" : "0";
    } else if (shown >= digits.size()) {
        cents = digits;
        cents.append(shown - digits.size(), '0');
    } else {
        cents = digits.substr(0, shown);
        if (digits[shown] >= '5')
            increment(cents);
    }
    if (cents.size() < 3)
        cents.insert(0, 3 - cents.size(), '0');
    const size_t whole = cents.size() - 2;
    std::string text;
    text.reserve(whole + whole / 3 + 5);
    text += static_cast<char>(open);
    for (size_t i = 0; i < whole; ++i) {
        if (i > 0 && (whole - i) % 3 == 0)
            text += ',';
        text += cents[i];
    }
    text += '.';
    text.append(cents, whole, 2);
    text += static_cast<char>(close);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The thousands separators and the decimal mark of a money text written with "," and
// "." made the user's, as the money fields show amounts.
void putUserSeparators(char16_t* begin, const char16_t* end)
{
    const TSystemLocale& locale = TSystemLocale::current();
    const char16_t group = locale.groupSeparator.unicode();
    const char16_t decimal = locale.decimalSeparator.unicode();
    if (group == u',' && decimal == u'.')
        return;
    for (char16_t* c = begin; c != end; ++c) {
        if (*c == u',')
            *c = group;
        else if (*c == u'.')
            *c = decimal;
    }
}

QString userMoneyText(QString text)
{
    char16_t* begin = reinterpret_cast<char16_t*>(text.data());
    putUserSeparators(begin, begin + text.size());
    return text;
}

QDate dateOf(TDateTime t)
{
    return fromDateTimeSerial(t).date();
}

// --- Page setup ---
const QString kPageSetupGroup = QStringLiteral("PageSetup");
const QString kOrganisation = QStringLiteral("Vantrell Software");
const QString kApplication = QStringLiteral("Quillory");

TBrowserPageSetup& saved()
{
    static TBrowserPageSetup setup;
    return setup;
}

QString marginText(double inches)
{
    return QString::number(inches, 'f', 6);
}

void storePageSetup(QSettings& settings, const TBrowserPageSetup& setup)
{
    settings.beginGroup(kPageSetupGroup);
    settings.setValue(QStringLiteral("margin_top"), marginText(setup.marginTop));
    settings.setValue(QStringLiteral("margin_left"), marginText(setup.marginLeft));
    settings.setValue(QStringLiteral("margin_bottom"), marginText(setup.marginBottom));
    settings.setValue(QStringLiteral("margin_right"), marginText(setup.marginRight));
    settings.setValue(QStringLiteral("header"), setup.header);
    settings.setValue(QStringLiteral("footer"), setup.footer);
    settings.endGroup();
}

TBrowserPageSetup loadPageSetup(QSettings& settings)
{
    TBrowserPageSetup setup;
    settings.beginGroup(kPageSetupGroup);
    setup.marginTop = TToolbox::toReal(settings.value(QStringLiteral("margin_top")).toString());
    setup.marginLeft = TToolbox::toReal(settings.value(QStringLiteral("margin_left")).toString());
    setup.marginBottom = TToolbox::toReal(settings.value(QStringLiteral("margin_bottom")).toString());
    setup.marginRight = TToolbox::toReal(settings.value(QStringLiteral("margin_right")).toString());
    setup.header = settings.value(QStringLiteral("header")).toString();
    setup.footer = settings.value(QStringLiteral("footer")).toString();
    settings.endGroup();
    return setup;
}

bool hasPageSetup(QSettings& settings)
{
    return settings.childGroups().contains(kPageSetupGroup);
}

}  // namespace

// --- Conversions ---

int TToolbox::toInteger(const QString& text)
{
    return readInteger(text, true);
}

int TToolbox::leadingInteger(const QString& text)
{
    return readInteger(text, false);
}

double TToolbox::toReal(const QString& text)
{
    QByteArray whole;
    QByteArray fraction;
    int count = 0;
    bool point = false;
    bool negative = false;
    // A money text shows a negative amount in parentheses, "(1,234.50)": an opening one
    // before the first digit and a closing one after the last make the value negative.
    bool openBeforeDigits = false;
    bool closedAfterDigits = false;
    bool digits = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('('))
            openBeforeDigits = openBeforeDigits || !digits;
        else if (c == QLatin1Char(')'))
            closedAfterDigits = digits;
        else if (isDigit(c))
            closedAfterDigits = false;
        if (isDigit(c)) {
            digits = true;
            if (point) {
                fraction += char(c.unicode());
                ++count;
            } else {
                whole += char(c.unicode());
            }
        } else if (c == QLatin1Char('-')) {
            negative = true;
        } else if (c == QLatin1Char('.')) {
            point = true;
            count = 0;
        }
    }
    // whole + fraction / 10^count, read as one decimal number where it is one, so that
    // every money text reads back as exactly the value it was made from.
    double value;
    if (fraction.size() == count)
        value = (QByteArray("0") + whole + '.' + fraction + '0').toDouble();
    else
        value = (QByteArray("0") + whole).toDouble() + (fraction + "e-" + QByteArray::number(count)).toDouble();
    if (openBeforeDigits && closedAfterDigits)
        negative = true;
    return negative ? -value : value;
}

double TToolbox::toRealFromText(const QString& text)
{
    QString kept;
    for (const QChar c : text)
        if (isDigit(c) || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('(') ||
            c == QLatin1Char(')'))
            kept += c;
    return toReal(kept);
}

bool TToolbox::toBoolean(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first).unicode() <= u' ')
        ++first;
    while (end > first && text.at(end - 1).unicode() <= u' ')
        --end;
    if (first == end)
        return false;
    const QChar c = upCase(text.at(first));
    if (c == QLatin1Char('Y') || c == QLatin1Char('T'))
        return true;
    if (c == QLatin1Char('N') || c == QLatin1Char('F'))
        return false;
    return toInteger(text.mid(first, end - first)) != 0;
}

bool TToolbox::isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool TToolbox::isLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool TToolbox::isWhitespace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == 0;
}

QChar TToolbox::upCase(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
}

// --- Substrings and texts ---

QString TToolbox::left(const QString& text, int n)
{
    qsizetype count = n;
    if (count < 0 || count > text.size())
        count = text.size();
    if (count < 1)
        return QString();
    if (count > 255)
        throw EToolboxError(QStringLiteral("left - string too long"), 7400);
    return wholeCharacters(text, 0, count);
}

QString TToolbox::right(const QString& text, int n)
{
    if (n <= 0)
        return QString();
    return n >= text.size() ? text : wholeCharacters(text, text.size() - n);
}

QString TToolbox::mid(const QString& text, int start, int count)
{
    const qint64 length = text.size();
    const qint64 from = qBound<qint64>(qint64(0), qint64(start), length);
    qint64 n = count;
    if (n < 0 || from + n > length)
        n = length - from;
    if (n < 1)
        return QString();
    if (n > 32768)
        throw EToolboxError::plain(QStringLiteral("mid( %1..., %2, %3 ) -- limit of 32768 characters exceeded.")
                                       .arg(wholeCharacters(text, 0, 10), 10)
                                       .arg(start)
                                       .arg(n));
    return wholeCharacters(text, from, n);
}

QString TToolbox::midToBuffer(const QString& text, int start, int count, QString& buffer)
{
    buffer = mid(text, start, count);
    return buffer;
}

QString TToolbox::formatCurrency(double value)
{
    return failure::guardedShort<EToolboxError>(7403, "formatCurrency( float )", [&] {
        if (std::isnan(value) || std::isinf(value))
            throw std::invalid_argument("not a number");
        if (value == -1.0)
            return QString();
        if (value >= -0.004 && value <= 0.004)
            return QStringLiteral(" - 0 - ");
        if (value > 0)
            return userMoneyText(moneyText(value, u' ', u' '));
        return userMoneyText(moneyText(-value, u'(', u')'));
    });
}

int TToolbox::putCurrency(char16_t* out, double value)
{
    if (!std::isfinite(value))
        return -1;
    if (value == -1.0)
        return 0;
    if (value >= -0.004 && value <= 0.004) {
        std::memcpy(out, u" - 0 - ", 7 * sizeof(char16_t));
        return 7;
    }
    const bool negative = !(value > 0);
    long long cents = 0;
    if (!clearCents(negative ? -value : value, cents))
        return -1;
    char16_t text[kCurrencyRoom];
    char16_t* const end = text + kCurrencyRoom;
    char16_t* const start = putGroupedCents(end, cents, negative ? u'(' : u' ', negative ? u')' : u' ');
    putUserSeparators(start, end);
    const auto count = static_cast<size_t>(end - start);
    std::memcpy(out, start, count * sizeof(char16_t));
    return static_cast<int>(count);
}

namespace {

// The digits of TToolbox::putInteger as characters of either width.
// The count of decimal digits of a number.
int digitCount(unsigned long long number)
{
    int count = 1;
    for (; number >= 10; number /= 10)
        ++count;
    return count;
}

// The digits of a number written backwards, ending at end.
template <typename Char>
Char* putDigitsBefore(Char* end, unsigned long long number)
{
    do {
        *--end = static_cast<Char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    return end;
}

template <typename Char>
int putIntegerAs(Char* out, qlonglong number)
{
    // Negated as unsigned, so that the smallest number keeps its digits.
    const unsigned long long magnitude =
        number < 0 ? 0ull - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
    const int length = (number < 0 ? 1 : 0) + digitCount(magnitude);
    Char* const at = putDigitsBefore(out + length, magnitude);
    if (number < 0)
        at[-1] = static_cast<Char>('-');
    return length;
}

// The text of TToolbox::putFixedTwoDecimals as characters of either width.
template <typename Char>
int putFixedTwoDecimalsAs(Char* out, double value)
{
    // Hundredths that lie clearly off a half (and away from zero, whose sign the general
    // conversion keeps) round one way only: they are written from the whole number.
    const double hundredths = value * 100.0;
    if (!(std::fabs(hundredths) < 1e13))
        return -1;
    // std::nearbyint in the default rounding (to nearest, ties to even), which the program
    // never changes: below 2^52 the sum with 2^52 keeps no fraction, so it rounds as
    // nearbyint does, without the call.
    constexpr double kNoFraction = 4503599627370496.0;  // 2^52
    const double nearest =
        hundredths >= 0 ? (hundredths + kNoFraction) - kNoFraction : (hundredths - kNoFraction) + kNoFraction;
    if (nearest == 0.0 || std::fabs(hundredths - nearest) > 0.49)
        return -1;
    long long whole = static_cast<long long>(nearest);
    const bool negative = whole < 0;
    if (negative)
        whole = -whole;
    // Written from the end, which the count of digits gives.
    const auto units = static_cast<unsigned long long>(whole / 100);
    const int length = (negative ? 1 : 0) + digitCount(units) + 3;
    Char* at = out + length;
    *--at = static_cast<Char>('0' + whole % 10);
    *--at = static_cast<Char>('0' + whole / 10 % 10);
    *--at = static_cast<Char>('.');
    at = putDigitsBefore(at, units);
    if (negative)
        at[-1] = static_cast<Char>('-');
    return length;
}

}  // namespace

int TToolbox::putInteger(char16_t* out, qlonglong number)
{
    return putIntegerAs(out, number);
}

int TToolbox::putInteger(char* out, qlonglong number)
{
    return putIntegerAs(out, number);
}

QString TToolbox::fixedTwoDecimals(double value)
{
    char16_t text[kFixedTwoDecimalsRoom];
    const int length = putFixedTwoDecimals(text, value);
    if (length < 0)
        return QString::number(value, 'f', 2);
    return QString(reinterpret_cast<const QChar*>(text), length);
}

int TToolbox::putFixedTwoDecimals(char16_t* out, double value)
{
    return putFixedTwoDecimalsAs(out, value);
}

int TToolbox::putFixedTwoDecimals(char* out, double value)
{
    return putFixedTwoDecimalsAs(out, value);
}

double TToolbox::currencyFieldValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double)
        return *static_cast<const double*>(value.constData());
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : toReal(value.toString());
}

QString TToolbox::formatCurrencyField(const QVariant& value)
{
    return value.isNull() ? QString() : formatCurrency(currencyFieldValue(value));
}

QString TToolbox::formatCurrencyField(const QSqlField& field)
{
    return formatCurrencyField(field.isNull() ? QVariant() : field.value());
}

namespace {

// The characters below 64 that are written as entities: 0..26, blank, " & ' < >.
constexpr unsigned long long kEntityMask = ((1ULL << 27) - 1) | (1ULL << ' ') | (1ULL << '"') | (1ULL << '&') |
    (1ULL << '\'') | (1ULL << '<') | (1ULL << '>');

bool needsHTMLEncoding(char16_t c)
{
    return c < 64 && ((kEntityMask >> c) & 1) != 0;
}

// Each character below 64 as an entity (at most six characters), with its length;
// only those of the mask are used.
struct Entities {
    char16_t text[64][6];
    char bytes[64][8];  // the same as bytes, padded to eight with zeros
    unsigned char length[64];

    Entities()
    {
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (int c = 0; c < 64; ++c) {
            const char entity[] = {'&', '#', 'x', kHex[c >> 4], kHex[c & 15], ';', '\0'};
            const char* written = entity;
            switch (c) {
            case '&': written = "&amp;"; break;
            case ' ': written = "&#x20;"; break;
            case '<': written = "&lt;"; break;
            case '>': written = "&gt;"; break;
            case '\'': written = "&apos;"; break;
            case '"': written = "&quot;"; break;
            default: break;
            }
            int n = 0;
            for (; written[n]; ++n) {
                text[c][n] = static_cast<char16_t>(written[n]);
                bytes[c][n] = written[n];
            }
            for (int k = n; k < 6; ++k)
                text[c][k] = u'\0';
            for (int k = n; k < 8; ++k)
                bytes[c][k] = '\0';
            length[c] = static_cast<unsigned char>(n);
        }
    }
};

const Entities& entities()
{
    static const Entities table;
    return table;
}

// The first character of [begin, end) that needs an entity; end when none does.
const QChar* firstToEncode(const QChar* begin, const QChar* end)
{
    while (begin != end && !needsHTMLEncoding(begin->unicode()))
        ++begin;
    return begin;
}

// The characters the encoded form of [begin, end) takes.
qsizetype encodedLength(const QChar* begin, const QChar* end)
{
    const Entities& table = entities();
    qsizetype length = end - begin;
    for (const QChar* p = begin; p != end; ++p) {
        const char16_t c = p->unicode();
        if (needsHTMLEncoding(c))
            length += table.length[c] - 1;
    }
    return length;
}

#if defined(__SSE2__)
// Of eight characters, a mask with two bits (those of movemask) for each that needs an
// entity: 0..26 and the six characters of the entity mask above 26.
int entityMaskOfEight(__m128i eight)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i hits = _mm_cmpeq_epi16(_mm_subs_epu16(eight, _mm_set1_epi16(26)), zero);
    for (const short c : {' ', '"', '&', '\'', '<', '>'})
        hits = _mm_or_si128(hits, _mm_cmpeq_epi16(eight, _mm_set1_epi16(c)));
    return _mm_movemask_epi8(hits);
}
#endif

// Writes the encoded form of [p, end) at out and returns where it ends. Every entity is
// copied six characters wide, so out needs five characters of room past the encoded form.
char16_t* writeEncoded(char16_t* out, const char16_t* p, const char16_t* end)
{
    const Entities& table = entities();
#if defined(__SSE2__)
    // Eight characters at a time: all eight are stored, and those before the first that
    // needs an entity are kept (the rest are stored again after its entity). Eight or more
    // characters still to encode take at least eight, so the store stays inside the
    // encoded form.
    while (end - p >= 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), eight);
        const int hits = entityMaskOfEight(eight);
        if (hits == 0) {
            p += 8;
            out += 8;
            continue;
        }
        const int plain = __builtin_ctz(static_cast<unsigned>(hits)) / 2;
        p += plain;
        out += plain;
        const char16_t c = *p++;
        std::memcpy(out, table.text[c], sizeof table.text[c]);
        out += table.length[c];
    }
#endif
    for (; p != end; ++p) {
        const char16_t c = *p;
        if (!needsHTMLEncoding(c)) {
            *out++ = c;
            continue;
        }
        std::memcpy(out, table.text[c], sizeof table.text[c]);
        out += table.length[c];
    }
    return out;
}

const char16_t* utf16(const QChar* at)
{
    return reinterpret_cast<const char16_t*>(at);
}

}  // namespace

QString TToolbox::HTMLEncode(const QString& text)
{
    const auto method = [&text] { return QStringLiteral("HTMLEncode( ") + text + QStringLiteral(" )"); };
    return failure::guardedShort<EToolboxError>(7401, method, [&] {
        // Most texts hold nothing to encode: they are handed back as they are.
        const QChar* const begin = text.constData();
        const QChar* const end = begin + text.size();
        const QChar* const first = firstToEncode(begin, end);
        if (first == end)
            return text;
        const qsizetype plain = first - begin;
        const qsizetype length = plain + encodedLength(first, end);
        QString result(length + 5, Qt::Uninitialized);
        QChar* out = result.data();
        std::copy(begin, first, out);
        writeEncoded(reinterpret_cast<char16_t*>(out + plain), utf16(first), utf16(end));
        result.truncate(length);
        return result;
    });
}

void TToolbox::appendHTMLEncoded(std::u16string& out, QStringView text)
{
    const auto method = [text] {
        return QStringLiteral("appendHTMLEncoded( ") + text.toString() + QStringLiteral(" )");
    };
    failure::guardedShort<EToolboxError>(7401, method, [&] {
        // One pass through a block on the stack that takes every entity whole (each is
        // kept six characters wide in the table), handed to the row a block at a time.
        constexpr qsizetype kBlock = 256;
        char16_t block[kBlock * 6];
        const char16_t* p = utf16(text.data());
        const char16_t* const end = p + text.size();
        while (p != end) {
            const char16_t* const stop = p + std::min<qsizetype>(end - p, kBlock);
            const char16_t* const written = putHTMLEncoded(block, QStringView(p, stop));
            out.append(block, static_cast<size_t>(written - block));
            p = stop;
        }
    });
}

char16_t* TToolbox::putHTMLEncoded(char16_t* out, QStringView text)
{
    const char16_t* const p = utf16(text.data());
    return writeEncoded(out, p, p + text.size());
}

namespace {

// One character that is not ASCII (a surrogate pair taken whole) at p as UTF-8 bytes at
// out, as QString::toUtf8 writes it: a lone surrogate becomes "?". Returns the character
// after it; out is moved past the bytes.
const char16_t* putNonAscii(char*& out, const char16_t* p, const char16_t* end)
{
    const char32_t c = *p++;
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        out += 2;
    } else if (c < 0xD800 || c > 0xDFFF) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        out += 3;
    } else if (c < 0xDC00 && p != end && *p >= 0xDC00 && *p <= 0xDFFF) {
        const char32_t code = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
        out[0] = static_cast<char>(0xF0 | (code >> 18));
        out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (code & 0x3F));
        out += 4;
    } else {
        *out++ = '?';
    }
    return p;
}

// The UTF-8 bytes of [p, end), HTML-encoded or not, at out; returns where they end. Out
// needs TToolbox::kUtf8Room of the length: entities are copied eight bytes wide and
// eight characters are stored at a time.
template <bool encode>
char* writeUtf8(char* out, const char16_t* p, const char16_t* end)
{
    [[maybe_unused]] const Entities& table = entities();
#if defined(__SSE2__)
    // Eight characters at a time: all eight are stored as bytes, and those before the
    // first that is not plain ASCII are kept (the rest are stored again after it).
    const __m128i zero = _mm_setzero_si128();
    const __m128i highBits = _mm_set1_epi16(static_cast<short>(0xFF80));
    while (end - p >= 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(eight, eight));
        int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(eight, highBits), zero)) ^ 0xFFFF;
        if constexpr (encode)
            hits |= entityMaskOfEight(eight);
        if (hits == 0) {
            p += 8;
            out += 8;
            continue;
        }
        const int plain = __builtin_ctz(static_cast<unsigned>(hits)) / 2;
        p += plain;
        out += plain;
        if (*p < 128) {
            const char16_t c = *p++;
            std::memcpy(out, table.bytes[c], 8);
            out += table.length[c];
        } else {
            p = putNonAscii(out, p, end);
        }
    }
#endif
    while (p != end) {
        const char16_t c = *p;
        if (c >= 128) {
            p = putNonAscii(out, p, end);
        } else if (encode && needsHTMLEncoding(c)) {
            std::memcpy(out, table.bytes[c], 8);
            out += table.length[c];
            ++p;
        } else {
            *out++ = static_cast<char>(c);
            ++p;
        }
    }
    return out;
}

template <bool encode>
void appendUtf8As(std::string& out, QStringView text)
{
    // Through a block on the stack, a piece of the text at a time (a surrogate pair kept
    // whole), so that the string is not first filled with room that is given back.
    constexpr qsizetype kBlock = 256;
    char block[TToolbox::kUtf8Room(kBlock)];
    const char16_t* p = utf16(text.data());
    const char16_t* const end = p + text.size();
    while (p != end) {
        const char16_t* stop = p + std::min<qsizetype>(end - p, kBlock);
        if (stop != end && QChar::isHighSurrogate(stop[-1]))
            --stop;
        const char* const written = writeUtf8<encode>(block, p, stop);
        out.append(block, static_cast<size_t>(written - block));
        p = stop;
    }
}

}  // namespace

char* TToolbox::putHTMLEncodedUtf8(char* out, QStringView text)
{
    const char16_t* const p = utf16(text.data());
    return writeUtf8<true>(out, p, p + text.size());
}

char* TToolbox::putUtf8(char* out, QStringView text)
{
    const char16_t* const p = utf16(text.data());
    return writeUtf8<false>(out, p, p + text.size());
}

void TToolbox::appendHTMLEncodedUtf8(std::string& out, QStringView text)
{
    appendUtf8As<true>(out, text);
}

void TToolbox::appendUtf8(std::string& out, QStringView text)
{
    appendUtf8As<false>(out, text);
}

QString TToolbox::rtf1123Date(TDateTime localTime)
{
    return failure::guardedShort<EToolboxError>(7402, "rtf1123Date", [&] {
        const QDateTime utc = fromDateTimeSerial(localTime).toUTC();
        if (!utc.isValid())
            throw std::invalid_argument("invalid date");
        return QLocale::c().toString(utc, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")) + QStringLiteral(" GMT");
    });
}

bool TToolbox::isValidEmailAddress(const QString& text)
{
    const QString address = trim(text);
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address.at(i);
        if (i == at)
            continue;
        if (!isDigit(c) && !isLetter(c) && c != QLatin1Char('-') && c != QLatin1Char('.') && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

double TToolbox::yearsBetween(TDateTime a, TDateTime b)
{
    const TDateTime later = std::max(a, b);
    const TDateTime earlier = std::min(a, b);
    return (later - earlier - leapDaysBetween(later, earlier)) / 365.0;
}

int TToolbox::leapDaysBetween(TDateTime later, TDateTime earlier)
{
    QDate from = dateOf(earlier);
    QDate to = dateOf(later);
    if (to < from)
        std::swap(from, to);
    // A 29 February counts when it is one of the days from the earlier date up to the
    // day before the later one.
    int count = 0;
    for (int year = from.year(); year <= to.year(); ++year) {
        if (!isLeapYear(year))
            continue;
        const QDate leapDay(year, 2, 29);
        if (leapDay >= from && leapDay < to)
            ++count;
    }
    return count;
}

// --- Colours and HTML fonts ---

QString TToolbox::colorName(TColor color)
{
    switch (color) {
    case 0: return QStringLiteral("Black");
    case 128: return QStringLiteral("Maroon");
    case 255: return QStringLiteral("Red");
    case 32768: return QStringLiteral("Green");
    case 32896: return QStringLiteral("Olive Green");
    case 65280: return QStringLiteral("Lime");
    case 65535: return QStringLiteral("Yellow");
    case 8388608: return QStringLiteral("Navy Blue");
    case 8388736: return QStringLiteral("Purple");
    case 8421376: return QStringLiteral("Teal");
    case 8421504: return QStringLiteral("Dark Gray");
    case 12632256: return QStringLiteral("Silver");
    case 16711680: return QStringLiteral("Blue");
    case 16711935: return QStringLiteral("Fuchsia");
    case 16776960: return QStringLiteral("Aqua");
    case 16777215: return QStringLiteral("White");
    default:
        return QLatin1Char('#') +
            QStringLiteral("%1").arg(static_cast<quint32>(color), 6, 16, QLatin1Char('0')).toUpper();
    }
}

TColor TToolbox::colorToRGB(TColor color)
{
    const TColor c = resolveColor(color);
    return rgbColor(colorBlue(c), colorGreen(c), colorRed(c));
}

TColor TToolbox::sysColorToRGB(TColor color)
{
    return resolveColor(color);
}

TColor TToolbox::blendColors(TColor a, TColor b, double percent)
{
    const TColor ca = resolveColor(a);
    const TColor cb = resolveColor(b);
    auto mix = [&](int x, int y) { return static_cast<int>(std::trunc(((100 - percent) * x + percent * y) / 100)); };
    return rgbColor(mix(colorRed(ca), colorRed(cb)), mix(colorGreen(ca), colorGreen(cb)),
                    mix(colorBlue(ca), colorBlue(cb)));
}

TColor TToolbox::shadeColor(TColor color, double percent)
{
    const TColor c = resolveColor(color);
    auto shade = [&](int x) { return static_cast<int>(std::trunc((100 - percent) * x / 100)); };
    return rgbColor(shade(colorRed(c)), shade(colorGreen(c)), shade(colorBlue(c)));
}

int TToolbox::colorDistance(TColor a, TColor b)
{
    const TColor ca = resolveColor(a);
    const TColor cb = resolveColor(b);
    return std::abs(colorRed(ca) - colorRed(cb)) + std::abs(colorGreen(ca) - colorGreen(cb)) +
        std::abs(colorBlue(ca) - colorBlue(cb)) / 3;
}

QString TToolbox::fontFamilyList(int typefaceCode)
{
    switch (typefaceCode) {
    case 1: return QStringLiteral("Arial, Helvetica, Swiss, sans-serif");
    case 2: return QStringLiteral("Bodoni, BauerBodoni, Bauer Bodoni, BauerBodoni BT, serif");
    case 3: return QStringLiteral("Courier New, Courier, monospace");
    case 4: return QStringLiteral("Futura, sans-serif");
    case 5: return QStringLiteral("Gill, Gill Sans, Gill Sans MT, sans-serif");
    case 6: return QStringLiteral("Garamond, Garamond-Light, Times, serif");
    case 7: return QStringLiteral("Lucida, Lucida Bright, Verdana, Arial, sans-serif");
    case 8: return QStringLiteral("Optima, Zapf Humanist, Arial, sans-serif");
    case 9: return QStringLiteral("Tahoma, Trebuchet, Arial, sans-serif");
    case 10: return QStringLiteral("Times, Times New Roman, Dutch, serif");
    case 11: return QStringLiteral("Verdana, Arial, Helvetica, sans-serif");
    case 12: return QStringLiteral("MS Sans Serif, sans-serif");
    case 13: return QStringLiteral("MS Serif, serif");
    case 14: return QStringLiteral("OCR-A Extended, OCR-A BT, OCR-A, OCR-A Alternate, OCR-B-10 BT");
    case 15: return QStringLiteral("USPSTTF");
    default: return QString();
    }
}

int TToolbox::htmlFontSize(int points)
{
    if (points <= 9)
        return 1;
    if (points == 10)
        return 2;
    if (points <= 13)
        return 3;
    if (points <= 16)
        return 4;
    if (points <= 21)
        return 5;
    if (points <= 30)
        return 6;
    return 7;
}

QString TToolbox::htmlStyleTags(int styleBits, bool opening)
{
    const bool bold = styleBits & 2;
    const bool italic = styleBits & 4;
    QString tags;
    if (opening) {
        if (bold)
            tags += QStringLiteral("<b>");
        if (italic)
            tags += QStringLiteral("<i>");
    } else {
        if (italic)
            tags += QStringLiteral("</i>");
        if (bold)
            tags += QStringLiteral("</b>");
    }
    return tags;
}

// --- Files and page setup ---

QString TToolbox::baseFileName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

int TToolbox::countFiles(const QString& pattern)
{
    return static_cast<int>(findEntries(pattern).size());
}

QString TToolbox::uniqueFileName(const QString& name, const QString& extension, int n)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > slash ? name.left(dot) : name;
    if (n < 1)
        return base + QLatin1Char('.') + extension;
    return base + QStringLiteral(" (") + QString::number(n) + QStringLiteral(").") + extension;
}

void TToolbox::deleteFile(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        throw EInOutError(
            error, QStringLiteral("Cannot delete %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
}

void TToolbox::readPageSetup(double top, double left, double bottom, double right)
{
    QSettings settings(kOrganisation, kApplication);
    if (!hasPageSetup(settings))
        storePageSetup(settings, TBrowserPageSetup());
    saved() = loadPageSetup(settings);
    TBrowserPageSetup print;
    print.header.clear();
    print.footer.clear();
    print.marginTop = top;
    print.marginLeft = left;
    print.marginBottom = bottom;
    print.marginRight = right;
    storePageSetup(settings, print);
}

void TToolbox::writePageSetup()
{
    QSettings settings(kOrganisation, kApplication);
    if (hasPageSetup(settings))
        storePageSetup(settings, saved());
}

const TBrowserPageSetup& TToolbox::savedPageSetup()
{
    return saved();
}

TBrowserPageSetup TToolbox::storedPageSetup()
{
    QSettings settings(kOrganisation, kApplication);
    return hasPageSetup(settings) ? loadPageSetup(settings) : TBrowserPageSetup();
}
