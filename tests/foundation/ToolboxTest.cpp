/*
 * Checks the toolbox's conversions, text cuts, money and HTML writers, date arithmetic, colours,
 * file helpers and page setup. Small tables hold the fixed rules; for money, HTML and numbers the
 * fast writers are compared with a slower, plainly written way over many values. Some results
 * depend on state of the whole process: the default QLocale, the TSystemLocale override, the time
 * zone and the stored settings. The money tests therefore set their own override before the first
 * call, and two fixtures put the time zone, the default locale and the settings group back after
 * each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/Toolbox.h"
#include "platform/InOutError.h"
#include "platform/SystemLocale.h"
#include "support/TestHelpers.h"

namespace {

using quillory::test::raised;

TDateTime day(int y, int m, int d)
{
    return toDateTimeSerial(QDate(y, m, d));
}

TEST(ToolboxConversion, Integers)
{
    // Each text is read in two ways. toInteger skips letters before the number and stops after it,
    // so "abc12x7" gives 12. After "$" or "#" it reads hexadecimal digits, so "$1F" is 1 * 16 + 15
    // = 31, but only capital ones: "#ff" gives 0. leadingInteger knows decimal digits only and
    // gets 1 from "$1F". A minus sign counts before or after the digits.
    const struct {
        QString text;
        int value, leading;
    } cases[] = {
        {"abc12x7", 12, 12}, {"$1F", 31, 1},    {"#FF", 255, 0}, {"#ff", 0, 0},   {"-42", -42, -42},
        {"42-", -42, -42},   {"12 34", 12, 12}, {"", 0, 0},      {"  007", 7, 7}, {"x", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TToolbox::toInteger(c.text), c.value) << c.text.toStdString();
        EXPECT_EQ(TToolbox::leadingInteger(c.text), c.leading) << c.text.toStdString();
    }
    // Overlong digits wrap instead of stopping the program.
    TToolbox::toInteger(QString(40, QLatin1Char('9')));
}

TEST(ToolboxConversion, Reals)
{
    // Commas and the dollar sign are passed over. Parentheses make an amount negative only as a
    // pair around it: "(2.00)" is -2, but "(2", "2)" and "2 (two)" stay 2. A minus inside them
    // does not turn the sign back, so "(-2)" is -2. A second point is not refused; "1.2.3" reads
    // as 3.3.
    const struct {
        QString text;
        double value;
    } cases[] = {
        {"1,234.50", 1234.5},
        {"$-3", -3},
        {"1.2.3", 3.3},
        {"", 0},
        {".5", 0.5},
        {"0.07", 0.07},
        {"12", 12},
        {"(2.00)", -2},
        {"$(1,234.50)", -1234.5},
        {"(-2)", -2},
        {"2 (two)", 2},
        {"(2", 2},
        {"2)", 2},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TToolbox::toReal(c.text), c.value) << c.text.toStdString();
    EXPECT_DOUBLE_EQ(TToolbox::toRealFromText("about 1.5 hours"), 1.5);
    // With 400 digits after the point, a power of ten counted up alongside them would pass the
    // largest double, about 1.8e308, and the division could end in something that is not a number.
    EXPECT_TRUE(std::isfinite(TToolbox::toReal("1." + QString(400, QLatin1Char('3')))));
}

TEST(ToolboxConversion, Booleans)
{
    // Blanks, tabs and line ends around the word are ignored, and so is letter case. Numbers other
    // than 0 count as true, while an unknown word such as "maybe" or an empty text counts as
    // false.
    const struct {
        QString text;
        bool value;
    } cases[] = {
        {" yes ", true}, {"TRUE", true}, {"1", true},      {"2", true},      {"\tY\r\n", true},
        {"YES", true},   {"no", false},  {"0", false},     {"maybe", false}, {"", false},
        {" \t", false},  {"NO", false},  {"false", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TToolbox::toBoolean(c.text), c.value) << c.text.toStdString();
}

TEST(ToolboxText, LeftRightAndMidLimits)
{
    const QString text300(300, QLatin1Char('x'));
    EXPECT_EQ(TToolbox::left(text300, 255).size(), 255);
    // The limit of 255 applies to the length asked for, and exactly 255 is still allowed.
    const EToolboxError left = raised<EToolboxError>([&] { TToolbox::left(text300, 256); });
    EXPECT_EQ(left.code(), 7400);
    EXPECT_EQ(left.message(), "TToolbox::left - string too long");
    // A length of -1 stands for the whole text, so these 300 characters break the limit, while
    // "abc" just below comes back complete.
    EXPECT_THROW(TToolbox::left(text300, -1), EToolboxError);
    EXPECT_EQ(TToolbox::left("abc", -1), "abc");
    EXPECT_EQ(TToolbox::left("abc", 0), "");
    EXPECT_EQ(TToolbox::left("abc", 2), "ab");

    EXPECT_EQ(TToolbox::right("abc", 5), "abc");
    EXPECT_EQ(TToolbox::right("abc", 2), "bc");
    EXPECT_EQ(TToolbox::right("abc", 0), "");

    // Positions count from 0, so position 2 is the "c". A count of -1 means up to the end, a count
    // that is too large is cut, and a start behind the end gives an empty text.
    EXPECT_EQ(TToolbox::mid("abcdef", 2, 3), "cde");
    EXPECT_EQ(TToolbox::mid("abcdef", 2, -1), "cdef");
    EXPECT_EQ(TToolbox::mid("abcdef", 4, 10), "ef");
    EXPECT_EQ(TToolbox::mid("abc", 5, 1), "");
    EXPECT_EQ(TToolbox::mid("abc", 0, 0), "");
    const QString big = QStringLiteral("0123456789ABCDEF") + QString(40000, QLatin1Char('z'));
    EXPECT_EQ(TToolbox::mid(big, 1, 32768).size(), 32768);
    // The -1 is turned into the real count before the limit is checked: 16 + 40000 = 40016, which
    // is the number in the message. The message quotes just the first ten characters of the text.
    const EToolboxError mid = raised<EToolboxError>([&] { TToolbox::mid(big, 0, -1); });
    EXPECT_EQ(mid.code(), 0);
    EXPECT_EQ(mid.message(), "mid( 0123456789..., 0, 40016 ) -- limit of 32768 characters exceeded.");
    EXPECT_EQ(raised<EToolboxError>([&] { TToolbox::mid(QString(40000, 'a') + "abc", 0, 40001); }).message(),
              "mid( aaaaaaaaaa..., 0, 40001 ) -- limit of 32768 characters exceeded.");

    QString buffer = QStringLiteral("old");
    // The result is both returned and stored in the buffer, replacing what was there.
    EXPECT_EQ(TToolbox::midToBuffer("abcdef", 1, 2, buffer), "bc");
    EXPECT_EQ(buffer, "bc");
}

TEST(ToolboxText, CutsNeverSplitACharacter)
{
    const QString smile = QString::fromUtf8("😀");  // two code units
    // Counted in code units, the text is a, b, first half, second half, c, d at positions 0 to 5.
    // A cut that would leave one half drops it, so the result may be shorter than asked for: left
    // with 3 gives "ab", and mid from 3 with 2 starts on the second half and gives "c".
    const QString text = "ab" + smile + "cd";
    EXPECT_EQ(TToolbox::left(text, 3), "ab");
    EXPECT_EQ(TToolbox::left(text, 4), "ab" + smile);
    EXPECT_EQ(TToolbox::right(smile + "cd", 3), "cd");
    EXPECT_EQ(TToolbox::right(text, 4), smile + "cd");
    EXPECT_EQ(TToolbox::mid(text, 3, 2), "c");
    EXPECT_EQ(TToolbox::mid(text, 1, 2), "b");
    EXPECT_EQ(TToolbox::mid(text, 2, 2), smile);
    // A long family name cut to its column ends before the emoji, not inside it.
    const QString name = QString(254, 'x') + smile;
    EXPECT_EQ(TToolbox::left(name, 255), QString(254, 'x'));
}

TEST(ToolboxMoney, FormatsAndReadsBack)
{
    // The separators come from this override, so it has to be set before any amount is written.
    TSystemLocale::setOverride(TSystemLocale{});
    // An amount of -1 stands for null and gives an empty text, and anything from -0.004 to 0.004
    // shows as " - 0 - ". Halves are rounded by the decimal digits one reads, not by the stored
    // binary value: the double for 1.005 lies slightly below it and still gives 1.01. Positive
    // amounts stand between blanks and negative ones between parentheses.
    const struct {
        double value;
        QString text;
    } cases[] = {
        {-1, ""},
        {0, " - 0 - "},
        {0.004, " - 0 - "},
        {-0.004, " - 0 - "},
        {0.005, " 0.01 "},
        {1.005, " 1.01 "},
        {2.675, " 2.68 "},
        {999.995, " 1,000.00 "},
        {9.995, " 10.00 "},
        {0.006, " 0.01 "},
        {1e20, " 100,000,000,000,000,000,000.00 "},
        {1234.5, " 1,234.50 "},
        {1234567.891, " 1,234,567.89 "},
        {-2, "(2.00)"},
        {-1234.5, "(1,234.50)"},
        {-0.5, "(0.50)"},
        {0.285, " 0.29 "},
        {0.07, " 0.07 "},
        {100, " 100.00 "},
        {999999.99, " 999,999.99 "},
        {1000000, " 1,000,000.00 "},
        {99999999999.99, " 99,999,999,999.99 "},
        {123456789012.345, " 123,456,789,012.35 "},
        {-98765.4321, "(98,765.43)"},
    };
    // German would write a comma as the decimal mark. The expected texts keep the point, so the
    // default QLocale must have no influence.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& c : cases)
        EXPECT_EQ(TToolbox::formatCurrency(c.value), c.text) << c.value;
    QLocale::setDefault(QLocale::c());

    for (int cents = -300000; cents < 300000; cents += 7) {
        const double value = cents / 100.0;
        if (value == -1.0)  // the null amount, shown as nothing
            continue;
        // The comparison is exact on purpose. The two decimals shown must read back as the very
        // double that cents / 100.0 gives, and the parentheses must bring back the minus sign.
        ASSERT_EQ(TToolbox::toReal(TToolbox::formatCurrency(value)), value) << cents;
    }

    const EToolboxError e =
        raised<EToolboxError>([] { TToolbox::formatCurrency(std::numeric_limits<double>::quiet_NaN()); });
    EXPECT_EQ(e.code(), 7403);
    EXPECT_TRUE(e.message().startsWith("TToolbox::formatCurrency( float ) - "));
}

// The amount as its definition reads: the 15-digit decimal form rounded half up at the
// cents, grouped by thousands, between blanks or (for a negative amount) parentheses.
QString decimalRoute(double value)
{
    if (value == -1.0)
        return QString();
    // The limits themselves count as zero. Just outside them an amount is written with digits even
    // if it rounds to nothing: 0.0049 gives " 0.00 ".
    if (value >= -0.004 && value <= 0.004)
        return QStringLiteral(" - 0 - ");
    const double magnitude = std::fabs(value);
    // One digit before the point and 14 after it make 15 significant digits. At that length 1.005
    // reads "1.00500000000000e+00", so the tiny binary error is gone before anything is rounded.
    const QString e = QString::number(magnitude, 'e', 14);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    // This counts the leading digits that make up the whole number of cents: exponent + 1 digits
    // before the decimal point and 2 after it. For 1.005 the exponent is 0, so the first 3 digits,
    // "100", are the cents, and the next digit, 5, rounds them up to "101".
    const int beforeCentsPoint = e.mid(ePos + 1).toInt() + 3;
    QString cents;
    if (beforeCentsPoint <= 0) {
        // At 0 the first digit is the one for the thousandths, so it alone decides: 0.005 becomes
        // one cent. Below 0 the amount is under a thousandth and cannot reach a cent.
        cents = beforeCentsPoint == 0 && digits.at(0) >= QLatin1Char('5') ? "1" : "0";
    } else if (beforeCentsPoint >= digits.size()) {
        // All 15 digits lie before the end of the cents, so there is nothing to round and zeros
        // fill the rest. For 1e20 the count is 23, which adds 8 zeros.
        cents = digits + QString(beforeCentsPoint - digits.size(), QLatin1Char('0'));
    } else {
        cents = digits.left(beforeCentsPoint);
        if (digits.at(beforeCentsPoint) >= QLatin1Char('5')) {
            // Carry by hand: each 9 at the end turns into 0, and the digit before them goes up by
            // one. For 9.995 the cents "999" become "000" with no digit left over, so a 1 goes in
            // front and "1000" reads as 10.00.
            qsizetype i = cents.size();
            while (i > 0 && cents.at(i - 1) == QLatin1Char('9'))
                cents[--i] = QLatin1Char('0');
            if (i == 0)
                cents.prepend(QLatin1Char('1'));
            else
                cents[i - 1] = QChar(cents.at(i - 1).unicode() + 1);
        }
    }
    // At least three digits are needed, so that one is left before the decimal mark: 7 cents
    // become "007" and read 0.07.
    while (cents.size() < 3)
        cents.prepend(QLatin1Char('0'));
    QString whole = cents.left(cents.size() - 2);
    // The commas go in from the right, so the places still to come do not shift. "1234567" gets
    // one at 4 and then one at 1, and the loop ends at -2.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    const QString text = whole + QLatin1Char('.') + cents.right(2);
    return value > 0 ? QLatin1Char(' ') + text + QLatin1Char(' ') : QLatin1Char('(') + text + QLatin1Char(')');
}

// Amounts about every way of rounding: edges, every cent and half cent of the everyday
// range, amounts of every size and the nearest doubles around a half cent.
std::vector<double> moneyValues()
{
    std::vector<double> values = {-1.0, -0.0, 0.0049, -0.0049, 0.005, -0.005, 0.0051, 0.015, 0.025,
                                  1.005, -1.005, 2.675, 1.115, 10.235, 99.995, 999.995, 1e11 - 0.005,
                                  1e11 + 0.005, 1e13, 123456789012.345, 9.99999999999995e12, 1e15 + 0.5,
                                  1e20, -1e20, 1e300, std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(), -std::numeric_limits<double>::denorm_min()};
    // Every cent and every half cent of the everyday range, both signs.
    for (int halfCents = 0; halfCents < 400000; ++halfCents) {
        // Dividing by 200 steps by half a cent, from 0 up to 1999.995.
        values.push_back(halfCents / 200.0);
        values.push_back(-halfCents / 200.0);
    }
    // Amounts of every size, and the nearest doubles around a half cent.
    std::mt19937_64 random(20261215);
    // The exponent is drawn evenly, not the amount, so small amounts come up as often as huge
    // ones, from 0.0001 up to 1e16.
    std::uniform_real_distribution<double> exponent(-4.0, 16.0);
    for (int i = 0; i < 200000; ++i) {
        const double value = std::pow(10.0, exponent(random));
        values.push_back(i % 2 ? value : -value);
        // This is the half cent above the amount's whole cents: 12.347 gives (1234 + 0.5) / 100 =
        // 12.345. The two values pushed next are the doubles directly below and above it, where a
        // rounding slip shows first. The 1e300 only gives the direction.
        const double halfCent = (std::floor(value * 100.0) + 0.5) / 100.0;
        values.push_back(std::nextafter(halfCent, 0.0));
        values.push_back(std::nextafter(halfCent, 1e300));
    }
    return values;
}

// Money texts show the thousands separator and the decimal mark that the money fields
// show, as the fields read them back; the rest of the form stays.
TEST(ToolboxMoney, TheSeparatorsAreThoseOfTheMoneyFields)
{
    const struct {
        const char* locale;
        double value;
        const char* text;
    } cases[] = {
        {"en_US", 1234567.891, " 1,234,567.89 "},
        {"en_US", -1234.5, "(1,234.50)"},
        {"en_GB", 1234567.891, " 1,234,567.89 "},
        {"de_DE", 1234567.891, " 1.234.567,89 "},
        {"de_DE", -1234.5, "(1.234,50)"},
        {"de_DE", 0.5, " 0,50 "},
        {"de_DE", 0.001, " - 0 - "},
    };
    for (const auto& c : cases) {
        TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QString::fromLatin1(c.locale))));
        EXPECT_EQ(TToolbox::formatCurrency(c.value), QString::fromLatin1(c.text)) << c.locale << " " << c.value;
        char16_t text[TToolbox::kCurrencyRoom];
        const int count = TToolbox::putCurrency(text, c.value);
        // The writer reports how many characters it wrote, and the text is built from that count,
        // so no closing zero is needed.
        EXPECT_EQ(QString(reinterpret_cast<const QChar*>(text), count), QString::fromLatin1(c.text))
            << c.locale << " " << c.value;
    }
}

TEST(ToolboxMoney, WritesWhatTheDecimalFormReads)
{
    TSystemLocale::setOverride(TSystemLocale{});
    // ASSERT ends the test at the first difference. The list holds about 1.4 million amounts, and
    // one broken rule would otherwise report a large part of them.
    for (const double value : moneyValues())
        ASSERT_EQ(TToolbox::formatCurrency(value), decimalRoute(value)) << qPrintable(QString::number(value, 'g', 17));

    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()}) {
        const EToolboxError e = raised<EToolboxError>([bad] { TToolbox::formatCurrency(bad); });
        EXPECT_EQ(e.code(), 7403);
        EXPECT_EQ(e.message(), QStringLiteral("TToolbox::formatCurrency( float ) - not a number"));
    }
}

TEST(ToolboxMoney, PutsWhatFormatCurrencyWrites)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> values = moneyValues();
    values.insert(values.end(), {nan, infinity, -infinity, -1.0, 0.004, -0.004, 0.0041, -0.0041, 1e13, -1e13});
    for (const char* locale : {"en_US", "de_DE"}) {
        TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QString::fromLatin1(locale))));
        for (const double value : values) {
            char16_t text[TToolbox::kCurrencyRoom];
            const int count = TToolbox::putCurrency(text, value);
            // A negative count means that putCurrency does not handle this value and the caller
            // has to use formatCurrency. Such values are passed over here, so the loop further
            // down must prove that ordinary amounts are not declined.
            if (count < 0)
                continue;
            ASSERT_LE(count, TToolbox::kCurrencyRoom);
            ASSERT_EQ(QString(reinterpret_cast<const QChar*>(text), count), TToolbox::formatCurrency(value))
                << locale << " " << qPrintable(QString::number(value, 'g', 17));
        }
    }
    // Whole cents are written here; unusual values take the general way.
    char16_t text[TToolbox::kCurrencyRoom];
    // Without this check the comparison above would also pass for a writer that declines every
    // value.
    for (int cents = -300000; cents < 300000; cents += 7)
        ASSERT_GE(TToolbox::putCurrency(text, cents / 100.0), 0) << cents;
    // The text is " 1,234,567,890.12 ": 13 characters for the grouped whole part, 3 for the point
    // and the cents, and 2 blanks.
    EXPECT_EQ(TToolbox::putCurrency(text, 1234567890.12), 18);
    // With a null target, the value has to be declined before the first character is written.
    // 1.005 is in the list because it is not a whole number of cents.
    for (const double bad : {nan, infinity, -infinity, 1e13, 1.005})
        EXPECT_EQ(TToolbox::putCurrency(nullptr, bad), -1) << bad;
}

TEST(ToolboxMoney, FieldsReadNullAsEmpty)
{
    TSystemLocale::setOverride(TSystemLocale{});
    EXPECT_EQ(TToolbox::formatCurrencyField(QVariant()), "");
    EXPECT_EQ(TToolbox::formatCurrencyField(QVariant(5.5)), " 5.50 ");
    EXPECT_EQ(TToolbox::formatCurrencyField(QVariant(QStringLiteral("12.3400"))), " 12.34 ");
    // Whole numbers and money texts that are no number read as the amount they show.
    EXPECT_EQ(TToolbox::formatCurrencyField(QVariant(qlonglong(1234))), " 1,234.00 ");
    EXPECT_EQ(TToolbox::currencyFieldValue(QVariant(QStringLiteral("(1,234.50)"))), -1234.5);
    EXPECT_EQ(TToolbox::currencyFieldValue(QVariant(7)), 7.0);
    // The field has a type but no value yet, so it is null and must give an empty text, not the
    // text for zero.
    QSqlField field(QStringLiteral("TotalAmount"), QMetaType(QMetaType::Double));
    EXPECT_EQ(TToolbox::formatCurrencyField(field), "");
    field.setValue(-3.0);
    EXPECT_EQ(TToolbox::formatCurrencyField(field), "(3.00)");
}

TEST(ToolboxHtml, EncodesMarkupBlanksAndControlCharacters)
{
    // Blanks are encoded too, each as "&#x20;", and a line end becomes two references, one for
    // each of its characters.
    EXPECT_EQ(TToolbox::HTMLEncode("a<b> & \"c\" 'd'\r\n"),
              "a&lt;b&gt;&#x20;&amp;&#x20;&quot;c&quot;&#x20;&apos;d&apos;&#x0D;&#x0A;");
    // 26 is the last control character that is encoded. 27 passes through unchanged, and 1 shows
    // that the number is padded to two digits.
    EXPECT_EQ(TToolbox::HTMLEncode(QString(QChar(26)) + QChar(27) + QChar(1)),
              QStringLiteral("&#x1A;") + QChar(27) + "&#x01;");
    EXPECT_EQ(TToolbox::HTMLEncode(""), "");
    // Texts with nothing to encode come back unchanged; the text before the first
    // encoded character is kept as it is.
    EXPECT_EQ(TToolbox::HTMLEncode(QStringLiteral("Zo\u00EB-M\u00FCller,42.50")),
              QStringLiteral("Zo\u00EB-M\u00FCller,42.50"));
    EXPECT_EQ(TToolbox::HTMLEncode(QStringLiteral("M\u00FCller&S\u00F6hne\t")),
              QStringLiteral("M\u00FCller&amp;S\u00F6hne&#x09;"));
    EXPECT_EQ(TToolbox::HTMLEncode(QString(QChar(0))), "&#x00;");
    const QString memo(10000, QLatin1Char('<'));
    // Each "<" becomes the four characters "&lt;", so 10000 of them give 40000.
    EXPECT_EQ(TToolbox::HTMLEncode(memo).size(), 40000);

    // Encoding onto the end of a row gives the same characters after what was there.
    for (const QString& text :
         {QStringLiteral("a<b> & \"c\" 'd'\r\n"), QString(QChar(26)) + QChar(27) + QChar(1), QString(),
          QStringLiteral("Zo\u00EB-M\u00FCller,42.50"), QStringLiteral("M\u00FCller&S\u00F6hne\t"), memo}) {
        std::u16string row = u"<td>";
        TToolbox::appendHTMLEncoded(row, text);
        EXPECT_EQ(QString::fromStdU16String(row), QStringLiteral("<td>") + TToolbox::HTMLEncode(text));
    }
}

namespace {

// Entity encoding written out character by character: what the encoders must give.
QString encodedPlainly(const QString& text)
{
    QString result;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'&': result += QStringLiteral("&amp;"); break;
        case u' ': result += QStringLiteral("&#x20;"); break;
        case u'<': result += QStringLiteral("&lt;"); break;
        case u'>': result += QStringLiteral("&gt;"); break;
        case u'\'': result += QStringLiteral("&apos;"); break;
        case u'"': result += QStringLiteral("&quot;"); break;
        default:
            // The digits are hexadecimal, in capitals and at least two: a line feed, 10, gives
            // "&#x0A;" and 26 gives "&#x1A;".
            if (c <= 26)
                result += QStringLiteral("&#x%1;").arg(QString::number(c, 16).toUpper(), 2, QLatin1Char('0'));
            else
                result += ch;
        }
    }
    return result;
}

}  // namespace

TEST(ToolboxHtml, EncodersMatchThePlainEncodingOnHostileTexts)
{
    QString everyCharacter;
    // The range runs past ASCII and past 255, so each encoded character and its neighbours occur,
    // along with characters that need two bytes in UTF-8.
    for (char16_t c = 0; c < 300; ++c)
        everyCharacter += QChar(c);
    QString mixed;
    // The fixed seed makes the mixed text the same on every run.
    QRandomGenerator random(7);
    // The pool has both sides of the limit at 26 and the two halves of a surrogate pair as
    // separate entries. Drawn at random, the halves form whole pairs as well as stray halves.
    const char16_t pool[] = {0, 1, 9, 10, 13, 26, 27, 31, u' ', u'"', u'&', u'\'', u'<', u'>', u'?', u'@',
                             u'a', u'~', 0x7F, 0xA0, 0xC5, 0x3A9, 0xFFFD, 0xD83D, 0xDE00};
    for (int i = 0; i < 5000; ++i)
        mixed += QChar(pool[random.bounded(static_cast<int>(std::size(pool)))]);
    std::vector<QString> texts = {QString(),
                                  QStringLiteral("Glasses"),
                                  QStringLiteral(" <script>alert(\"x\")</script> & 'q' "),
                                  QStringLiteral("&amp;&lt;&#x20;"),
                                  QStringLiteral("\u00c5\u03a9\U0001F600 \U0001F468\u200D\U0001F469<\U00010348>"),
                                  QString(QChar(0)) + QStringLiteral("tab\there\r\nnext") + QChar(26) + QChar(27),
                                  QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("<b"),
                                  QString(QChar(0xDE00)),
                                  QString(700, QLatin1Char('"')),
                                  everyCharacter,
                                  mixed};
    // Plain runs of every length up to three blocks of eight, with one character to encode
    // at each place, or two side by side.
    for (int length = 1; length <= 24; ++length)
        for (int at = 0; at < length; ++at) {
            QString text(length, QLatin1Char('x'));
            text[at] = QLatin1Char('<');
            texts.push_back(text);
            if (at + 1 < length) {
                text[at + 1] = QChar(3);
                texts.push_back(text);
            }
            // Characters of two, three and four bytes in UTF-8, and lone surrogates.
            for (const QString& other : {QStringLiteral("\u00e9"), QStringLiteral("\u20ac"),
                                         QStringLiteral("\U0001F600"), QString(QChar(0xD83D)),
                                         QString(QChar(0xDE00)), QStringLiteral("\u00e9<")}) {
                QString mixedRun(length, QLatin1Char('x'));
                // One character is replaced by one or two code units, so the text may become one
                // unit longer than length.
                mixedRun.replace(at, 1, other);
                texts.push_back(mixedRun);
            }
        }
    for (const QString& text : texts) {
        const QString expected = encodedPlainly(text);
        EXPECT_EQ(TToolbox::HTMLEncode(text), expected);
        std::u16string row = u"<td>";
        TToolbox::appendHTMLEncoded(row, text);
        EXPECT_EQ(QString::fromStdU16String(row), QStringLiteral("<td>") + expected);
        // Written at a pointer: the same characters, within six per character of room.
        const size_t room = static_cast<size_t>(text.size()) * 6;
        // The eight extra marks behind the room act as a fence. They are compared after the call,
        // which shows a write past the promised limit even where it would do no visible harm.
        std::vector<char16_t> block(room + 8, u'#');
        const char16_t* const end = TToolbox::putHTMLEncoded(block.data(), text);
        EXPECT_EQ(QStringView(block.data(), end - block.data()), expected);
        EXPECT_EQ(std::u16string(block.data() + room, 8), std::u16string(8, u'#'));

        // As UTF-8 bytes, encoded or not: the bytes QString::toUtf8 makes, within the room.
        const size_t byteRoom = TToolbox::kUtf8Room(text.size());
        for (const bool encode : {true, false}) {
            std::vector<char> bytes(byteRoom + 8, '#');
            const char* const written = encode ? TToolbox::putHTMLEncodedUtf8(bytes.data(), text)
                                               : TToolbox::putUtf8(bytes.data(), text);
            // For a stray surrogate half there is no valid UTF-8 form, so the writers must put the
            // same replacement for it that toUtf8 does.
            EXPECT_EQ(QByteArray(bytes.data(), written - bytes.data()), encode ? expected.toUtf8() : text.toUtf8())
                << encode;
            EXPECT_EQ(std::string(bytes.data() + byteRoom, 8), std::string(8, '#'));
            // The appending forms have to keep what the line already holds and continue right
            // behind it.
            std::string line = "<td>";
            if (encode)
                TToolbox::appendHTMLEncodedUtf8(line, text);
            else
                TToolbox::appendUtf8(line, text);
            EXPECT_EQ(QByteArray::fromStdString(line), "<td>" + (encode ? expected.toUtf8() : text.toUtf8()));
        }
    }
}

TEST(ToolboxFormat, TwoDecimalsAsTheGeneralConversionWritesThem)
{
    // Halves, amounts just off a half, zeros of both signs, the largest amounts and
    // values that are no amounts at all.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.005,
                                  -0.005,
                                  0.125,
                                  2.675,
                                  1.005,
                                  0.015,
                                  1234.5,
                                  -1234.5,
                                  0.1,
                                  0.29,
                                  1e12,
                                  -1e12,
                                  99999999999.995,
                                  1e13,
                                  1e20,
                                  1e-9,
                                  -1e-9,
                                  0.0049999,
                                  0.0050001,
                                  -3.0,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min()};
    std::mt19937_64 random(20261215);
    // Dividing whole thousandths by 1000 gives many amounts that end in a 5 at the third decimal,
    // the hard case for rounding. They reach 100 million in both directions.
    std::uniform_int_distribution<long long> thousandths(-100000000000LL, 100000000000LL);
    std::uniform_real_distribution<double> anything(-1e7, 1e7);
    for (int i = 0; i < 100000; ++i) {
        values.push_back(static_cast<double>(thousandths(random)) / 1000.0);
        values.push_back(anything(random));
    }
    for (const double value : values) {
        // Here the stored binary value decides, unlike in the money texts. The double for 1.005
        // lies slightly below it, so this form gives 1.00 where formatCurrency gives 1.01.
        ASSERT_EQ(TToolbox::fixedTwoDecimals(value), QString::number(value, 'f', 2)) << value;
        // The bytes the same as the characters, where these can be made from the hundredths.
        char16_t characters[TToolbox::kFixedTwoDecimalsRoom];
        char bytes[TToolbox::kFixedTwoDecimalsRoom];
        const int length = TToolbox::putFixedTwoDecimals(characters, value);
        // Both forms must agree on the length even when they decline a value, which they show with
        // a length that is not positive. The buffers are compared only when something was written.
        ASSERT_EQ(TToolbox::putFixedTwoDecimals(bytes, value), length) << value;
        if (length > 0) {
            ASSERT_EQ(QString::fromLatin1(bytes, length), QStringView(characters, length)) << value;
        }
    }
}

TEST(ToolboxHtml, FontsAndStyles)
{
    // The list is numbered from 1 to 15; the numbers just outside it give an empty text.
    EXPECT_EQ(TToolbox::fontFamilyList(1), "Arial, Helvetica, Swiss, sans-serif");
    EXPECT_EQ(TToolbox::fontFamilyList(10), "Times, Times New Roman, Dutch, serif");
    EXPECT_EQ(TToolbox::fontFamilyList(15), "USPSTTF");
    EXPECT_EQ(TToolbox::fontFamilyList(0), "");
    EXPECT_EQ(TToolbox::fontFamilyList(16), "");

    // The pairs stand at the edges of the steps, where a wrong comparison shows: 13 still gives
    // size 3 and 14 gives 4, 30 gives 6 and 31 gives 7.
    const int sizes[][2] = {{6, 1},  {9, 1},  {10, 2}, {11, 3}, {13, 3}, {14, 4}, {16, 4},
                            {17, 5}, {21, 5}, {22, 6}, {30, 6}, {31, 7}, {72, 7}};
    for (const auto& s : sizes)
        EXPECT_EQ(TToolbox::htmlFontSize(s[0]), s[1]) << s[0];

    // The style is a sum of flags, 2 for bold and 4 for italic. The closing tags come in the
    // opposite order to the opening ones, so that the elements nest properly. A style with neither
    // flag gives no tags.
    EXPECT_EQ(TToolbox::htmlStyleTags(6, true), "<b><i>");
    EXPECT_EQ(TToolbox::htmlStyleTags(6, false), "</i></b>");
    EXPECT_EQ(TToolbox::htmlStyleTags(2, true), "<b>");
    EXPECT_EQ(TToolbox::htmlStyleTags(4, false), "</i>");
    EXPECT_EQ(TToolbox::htmlStyleTags(1, true), "");
}

// Runs a test in a time zone of its own (a POSIX rule, no zone files needed).
class InTimeZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid after the environment changes.
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (tz)
            m_savedTz = tz;
        // The rule means five hours behind Greenwich, and four in summer time, which runs from the
        // second Sunday in March to the first Sunday in November. The C library has to be told
        // with tzset to read the variable again.
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        tzset();
    }
    // This also runs when a test has failed, so later tests see the old time zone. The default
    // locale is reset here too, because the test changes it.
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_savedTz.constData(), 1);
        else
            unsetenv("TZ");
        tzset();
        QLocale::setDefault(QLocale::c());
    }

private:
    bool m_hadTz = false;
    QByteArray m_savedTz;
};

TEST_F(InTimeZone, Rfc1123DatesAreEnglishAndInGreenwichTime)
{
    // With French as the default locale, the English names of days and months can only come from
    // the function itself.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // December is winter time, so 08:05:09 plus 5 hours gives 13:05:09. In July only 4 hours are
    // added, and 09:00 becomes 13:00.
    EXPECT_EQ(TToolbox::rtf1123Date(toDateTimeSerial(QDate(2026, 12, 14), QTime(8, 5, 9))),
              "Mon, 14 Dec 2026 13:05:09 GMT");
    EXPECT_EQ(TToolbox::rtf1123Date(toDateTimeSerial(QDate(2026, 7, 4), QTime(9, 0, 0))),
              "Sat, 04 Jul 2026 13:00:00 GMT");
    // 22:30 plus 5 hours passes midnight and the end of the year, so weekday, day, month and year
    // must all be taken after the shift.
    EXPECT_EQ(TToolbox::rtf1123Date(toDateTimeSerial(QDate(2026, 12, 31), QTime(22, 30, 0))),
              "Fri, 01 Jan 2027 03:30:00 GMT");
}

TEST(ToolboxEmail, LettersDigitsAndOneAtSign)
{
    // The check looks at characters and does not follow the full grammar of addresses: blanks
    // around the text are ignored, and there must be exactly one "@". That is why "@" alone
    // passes, while a "+" in the name is refused.
    const struct {
        QString text;
        bool valid;
    } cases[] = {
        {"john.doe@example.com", true},
        {" jane_d-1@mail.example.org ", true},
        {"@", true},
        {"jo hn@example.com", false},
        {"john@example@com", false},
        {"john.example.com", false},
        {"john+x@example.com", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TToolbox::isValidEmailAddress(c.text), c.valid) << c.text.toStdString();
}

TEST(ToolboxDates, YearsBetweenLeavesOutLeapDays)
{
    // From 2008 to 2027 there are 6940 days. Without the 5 leap days of 2008, 2012, 2016, 2020 and
    // 2024 that leaves 6935, and 6935 / 365 is exactly 19. The order of the two dates makes no
    // difference.
    EXPECT_DOUBLE_EQ(TToolbox::yearsBetween(day(2008, 1, 1), day(2027, 1, 1)), 19.0);
    EXPECT_DOUBLE_EQ(TToolbox::yearsBetween(day(2027, 1, 1), day(2008, 1, 1)), 19.0);
    // A birthday on 29 February comes of age on 1 March.
    EXPECT_DOUBLE_EQ(TToolbox::yearsBetween(day(2008, 2, 29), day(2027, 3, 1)), 19.0);
    EXPECT_LT(TToolbox::yearsBetween(day(2008, 2, 29), day(2027, 2, 28)), 19.0);
    // These dates are 365 days apart. The leap day at the end is not yet over, so it is not taken
    // off, and the result is a full year.
    EXPECT_DOUBLE_EQ(TToolbox::yearsBetween(day(2007, 3, 1), day(2008, 2, 29)), 1.0);
    // 1900 and 2100 have no 29 February.
    EXPECT_DOUBLE_EQ(TToolbox::yearsBetween(day(1896, 3, 1), day(1904, 3, 1)), 8.0);
    EXPECT_DOUBLE_EQ(TToolbox::yearsBetween(day(2096, 3, 1), day(2104, 3, 1)), 8.0);

    // A leap day counts once the later date is past it: up to 29 February 2024 there is none, and
    // from that day to 1 March there is one. Between 1899 and 2001 there are 25, since 1900 is
    // left out and 2000 is not.
    const struct {
        TDateTime later, earlier;
        int leapDays;
    } cases[] = {
        {day(2027, 1, 1), day(2008, 1, 1), 5},  {day(2024, 2, 29), day(2024, 1, 1), 0},
        {day(2024, 3, 1), day(2024, 2, 29), 1}, {day(2104, 1, 1), day(2096, 1, 1), 1},
        {day(2001, 1, 1), day(1899, 1, 1), 25}, {day(2008, 1, 1), day(2027, 1, 1), 5},
        {day(2023, 6, 1), day(2023, 1, 1), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TToolbox::leapDaysBetween(c.later, c.earlier), c.leapDays);
}

TEST(ToolboxColors, NamesAndArithmetic)
{
    // Colours without a name are written as the raw number in hexadecimal, padded to six digits,
    // so 0x0A gives "#00000A". The number of a system colour such as clBtnFace is longer and shows
    // all eight.
    const struct {
        TColor color;
        QString name;
    } names[] = {
        {0, "Black"},          {clMaroon, "Maroon"},  {clRed, "Red"},           {clOlive, "Olive Green"},
        {clNavy, "Navy Blue"}, {clGray, "Dark Gray"}, {clFuchsia, "Fuchsia"},   {clWhite, "White"},
        {0x123456, "#123456"}, {0x0A, "#00000A"},     {clBtnFace, "#FF00000F"},
    };
    for (const auto& n : names)
        EXPECT_EQ(TToolbox::colorName(n.color), n.name);

    // A colour number keeps red in its lowest byte, while RGB order has it in the highest, so the
    // outer two bytes change places.
    EXPECT_EQ(TToolbox::colorToRGB(0x123456), 0x563412);
    EXPECT_EQ(TToolbox::colorToRGB(clRed), 0xFF0000);
    EXPECT_EQ(TToolbox::colorToRGB(clWindow), TToolbox::colorToRGB(resolveColor(clWindow)));
    // An ordinary colour passes through unchanged; a system colour is first replaced by the colour
    // it currently stands for.
    EXPECT_EQ(TToolbox::sysColorToRGB(clTeal), clTeal);
    EXPECT_EQ(TToolbox::sysColorToRGB(clHighlight), resolveColor(clHighlight));
    EXPECT_GE(TToolbox::sysColorToRGB(clHighlight), 0);

    // The last argument is the share of the second colour in percent, and fractions are cut off:
    // half of 255 is 127.5 and gives 127. At 25 percent, red goes from 200 to 150 and blue from 0
    // to 50.
    EXPECT_EQ(TToolbox::blendColors(clBlack, clWhite, 50), rgbColor(127, 127, 127));
    EXPECT_EQ(TToolbox::blendColors(rgbColor(200, 100, 0), rgbColor(0, 100, 200), 25), rgbColor(150, 100, 50));
    EXPECT_EQ(TToolbox::blendColors(clRed, clBlue, 0), clRed);
    EXPECT_EQ(TToolbox::blendColors(clRed, clBlue, 100), clBlue);
    // Shading takes the given percentage away from each part: 90 percent of 255 is 229.5, which is
    // cut to 229.
    EXPECT_EQ(TToolbox::shadeColor(clWhite, 10), rgbColor(229, 229, 229));
    EXPECT_EQ(TToolbox::shadeColor(rgbColor(10, 20, 30), 0), rgbColor(10, 20, 30));
    // Blue counts for a third of its difference: 10 + 20 + 30 / 3 = 40. The division drops the
    // rest, so two colours that differ by 2 in blue have distance 0, and a distance of 0 does not
    // prove that they are equal.
    EXPECT_EQ(TToolbox::colorDistance(rgbColor(10, 20, 30), clBlack), 40);
    EXPECT_EQ(TToolbox::colorDistance(clBlack, rgbColor(0, 0, 2)), 0);
    EXPECT_EQ(TToolbox::colorDistance(clWhite, clBlack), 255 + 255 + 85);
}

TEST(ToolboxFiles, NamesFromPaths)
{
    EXPECT_EQ(TToolbox::baseFileName("/home/ann/Quillory.db"), "Quillory");
    // The base name ends at the first point, so both endings go. uniqueFileName below cuts at the
    // last point instead and keeps "a.b" of "a.b.c".
    EXPECT_EQ(TToolbox::baseFileName("archive.tar.gz"), "archive");
    EXPECT_EQ(TToolbox::baseFileName("/usr/bin/quillory"), "quillory");

    // A number of zero or less adds nothing to the name. A point in a folder name must not be
    // taken for the start of the ending, as "/tmp/v1.2/report" shows. The percent signs in the
    // last case must survive as they are, though QString::arg would take "%2" for a place to fill.
    const struct {
        QString name, extension;
        int n;
        QString result;
    } cases[] = {
        {"report.htm", "html", 0, "report.html"},
        {"report", "html", 0, "report.html"},
        {"report", "html", -3, "report.html"},
        {"report.htm", "html", 2, "report (2).html"},
        {"a.b.c", "txt", 1, "a.b (1).txt"},
        {"/tmp/v1.2/report", "html", 0, "/tmp/v1.2/report.html"},
        {"/tmp/v1.2/report.htm", "html", 3, "/tmp/v1.2/report (3).html"},
        {"100%2 %3.htm", "html", 4, "100%2 %3 (4).html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TToolbox::uniqueFileName(c.name, c.extension, c.n), c.result);
}

TEST(ToolboxFiles, CountAndDelete)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.htm", "b.htm", ".hidden.htm", "c.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder with a matching name takes part in the count, and deleteFile must refuse it further
    // down.
    QDir(dir.path()).mkdir("folder.htm");
    // The four are a.htm, b.htm, the hidden file and the folder. "?" stands for exactly one
    // character, so the next pattern finds two, and "*" finds all five entries without "." and
    // "..".
    EXPECT_EQ(TToolbox::countFiles(dir.filePath("*.htm")), 4);
    EXPECT_EQ(TToolbox::countFiles(dir.filePath("?.htm")), 2);
    EXPECT_EQ(TToolbox::countFiles(dir.filePath("*")), 5);
    EXPECT_EQ(TToolbox::countFiles(dir.filePath("c.txt")), 1);
    EXPECT_EQ(TToolbox::countFiles(dir.filePath("none/*")), 0);

    TToolbox::deleteFile(dir.filePath("a.htm"));
    EXPECT_FALSE(QFile::exists(dir.filePath("a.htm")));
    // The second delete finds no file, and the error carries the system's own code, so a caller
    // can tell a missing file from other failures.
    EXPECT_EQ(raised<EInOutError>([&] { TToolbox::deleteFile(dir.filePath("a.htm")); }).errorCode(), ENOENT);
    EXPECT_THROW(TToolbox::deleteFile(dir.filePath("folder.htm")), EInOutError);
    EXPECT_TRUE(QDir(dir.filePath("folder.htm")).exists());
}

// The page setup lives in the test program's private settings folder.
class PageSetup : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override
    {
        clear();
        QLocale::setDefault(QLocale::c());
    }
    // Each helper opens its own settings object and destroys it before returning, which writes the
    // changes out. Removing the group name removes every key under it.
    static void clear()
    {
        QSettings settings(QStringLiteral("Vantrell Software"), QStringLiteral("Quillory"));
        settings.remove(QStringLiteral("PageSetup"));
    }
    static QString stored(const char* name)
    {
        QSettings settings(QStringLiteral("Vantrell Software"), QStringLiteral("Quillory"));
        return settings.value(QStringLiteral("PageSetup/") + QLatin1String(name)).toString();
    }
    static bool groupExists()
    {
        QSettings settings(QStringLiteral("Vantrell Software"), QStringLiteral("Quillory"));
        return settings.childGroups().contains(QStringLiteral("PageSetup"));
    }
};

TEST_F(PageSetup, FreshMachineStartsFromTheInitialValues)
{
    // German writes a comma as the decimal mark. The stored margins are expected with a point, so
    // they must not follow the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The call does two things in order: it remembers the setup found in the settings, or the
    // initial values if there is none, and then stores the given margins with an empty header and
    // footer. The arguments go top, left, bottom, right.
    TToolbox::readPageSetup(1.0, 0.5, 1.0, 0.5);
    const TBrowserPageSetup& saved = TToolbox::savedPageSetup();
    EXPECT_EQ(saved.header, "&w&bPage &p of &P");
    EXPECT_EQ(saved.footer, "&u&b&d");
    EXPECT_DOUBLE_EQ(saved.marginTop, 0.75);
    EXPECT_DOUBLE_EQ(saved.marginRight, 0.75);

    EXPECT_EQ(stored("margin_top"), "1.000000");
    EXPECT_EQ(stored("margin_left"), "0.500000");
    EXPECT_EQ(stored("margin_bottom"), "1.000000");
    EXPECT_EQ(stored("margin_right"), "0.500000");
    EXPECT_EQ(stored("header"), "");
    EXPECT_EQ(stored("footer"), "");
    // storedPageSetup reads what is in the settings now, while savedPageSetup above returns what
    // was remembered. Between reading and writing back, the two differ.
    const TBrowserPageSetup print = TToolbox::storedPageSetup();
    EXPECT_DOUBLE_EQ(print.marginLeft, 0.5);
    EXPECT_EQ(print.header, "");

    // Writing puts the remembered setup back over the temporary one. On a fresh machine this
    // leaves the initial values stored, not an empty group.
    TToolbox::writePageSetup();
    EXPECT_EQ(stored("margin_top"), "0.750000");
    EXPECT_EQ(stored("margin_left"), "0.750000");
    EXPECT_EQ(stored("header"), "&w&bPage &p of &P");
    EXPECT_EQ(stored("footer"), "&u&b&d");
}

TEST_F(PageSetup, RoundTripKeepsTheUsersValues)
{
    {
        // The inner block destroys this settings object before readPageSetup runs, so the values
        // are written out by then.
        QSettings settings(QStringLiteral("Vantrell Software"), QStringLiteral("Quillory"));
        settings.beginGroup(QStringLiteral("PageSetup"));
        settings.setValue(QStringLiteral("margin_top"), QStringLiteral("0.250000"));
        settings.setValue(QStringLiteral("margin_left"), QStringLiteral("0.333000"));
        settings.setValue(QStringLiteral("margin_bottom"), QStringLiteral("1.5"));
        settings.setValue(QStringLiteral("margin_right"), QStringLiteral("2.000000"));
        settings.setValue(QStringLiteral("header"), QStringLiteral("&t"));
        settings.setValue(QStringLiteral("footer"), QStringLiteral("My footer"));
    }
    TToolbox::readPageSetup(0.75, 0.5, 0.75, 0.5);
    EXPECT_DOUBLE_EQ(TToolbox::savedPageSetup().marginLeft, 0.333);
    EXPECT_EQ(stored("margin_top"), "0.750000");
    EXPECT_EQ(stored("footer"), "");

    TToolbox::writePageSetup();
    EXPECT_EQ(stored("margin_top"), "0.250000");
    EXPECT_EQ(stored("margin_left"), "0.333000");
    // The margin was stored as "1.5" and comes back as "1.500000": the number is kept, not the way
    // it was written.
    EXPECT_EQ(stored("margin_bottom"), "1.500000");
    EXPECT_EQ(stored("margin_right"), "2.000000");
    EXPECT_EQ(stored("header"), "&t");
    EXPECT_EQ(stored("footer"), "My footer");
}

TEST_F(PageSetup, WriteWithoutStoredSetupDoesNothing)
{
    // With no stored group there is nothing to restore, and the call must not create one, even if
    // an earlier read in this process left a remembered setup. Reading then gives the initial
    // values.
    TToolbox::writePageSetup();
    EXPECT_FALSE(groupExists());
    EXPECT_DOUBLE_EQ(TToolbox::storedPageSetup().marginTop, 0.75);
}

}  // namespace

TEST(ToolboxNumbers, IntegersAreWrittenAsTheirDecimalText)
{
    // The values stand at changes of length and sign and at the ends of the 32-bit and 64-bit
    // ranges. The smallest 64-bit number is the hard one, because its positive counterpart does
    // not fit the type, so a writer cannot simply negate it first.
    const qlonglong cases[] = {0, 1, -1, 9, 10, -10, 99, 100, 12345, -2147483648LL, 2147483647,
                               std::numeric_limits<qlonglong>::max(), std::numeric_limits<qlonglong>::min()};
    for (const qlonglong number : cases) {
        // The room has to hold the longest case, "-9223372036854775808", which is 20 characters
        // with its sign.
        char16_t text[TToolbox::kIntegerRoom];
        const int count = TToolbox::putInteger(text, number);
        EXPECT_EQ(QString(reinterpret_cast<const QChar*>(text), count), QString::number(number)) << number;
        char bytes[TToolbox::kIntegerRoom];
        const int byteCount = TToolbox::putInteger(bytes, number);
        EXPECT_EQ(QString::fromLatin1(bytes, byteCount), QString::number(number)) << number;
    }
}
