// The letter-case collation of SQLite connections: equal but for case in every script,
// code point order otherwise, and for ASCII texts the very order of SQLite's own NOCASE
// (so indexes written by the standard tool stay in order).
#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <algorithm>
#include <cstring>
#include <random>

#include "data/SqliteTextRules.h"

namespace {

int sign(int n)
{
    return (n > 0) - (n < 0);
}

// SQLite's built-in NOCASE: A-Z folded to a-z, then compared byte by byte.
int asciiNocase(const QByteArray& a, const QByteArray& b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        const unsigned char p = static_cast<unsigned char>(lower(a.at(i)));
        const unsigned char q = static_cast<unsigned char>(lower(b.at(i)));
        if (p != q)
            return p < q ? -1 : 1;
    }
    return sign(int(a.size() - b.size()));
}

}  // namespace

TEST(SqliteTextRules, FoldedComparison)
{
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"müller", "MÜLLER", 0},
        {"Ärger", "ärger", 0},
        {"École", "ÉCOLE", 0},
        {"Σοφια", "ΣΟΦΙΑ", 0},
        {"Дмитрий", "дмитрий", 0},
        {"Straße", "STRASSE", 1},  // one letter never becomes two
        {"muller", "müller", -1},
        {"a", "B", -1},
        {"", "a", -1},
        {"abc", "ab", 1},
        // Code point order, not UTF-16 unit order: U+1F600 comes after U+FFFD.
        {"\xF0\x9F\x98\x80", "\xEF\xBF\xBD", 1},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(sign(sqliteTextRules::compareFolded(a, b)), c.order) << c.a << " " << c.b;
        EXPECT_EQ(sign(sqliteTextRules::compareFolded(b, a)), -c.order) << c.a << " " << c.b;
        EXPECT_EQ(sign(sqliteTextRules::compareFoldedUtf8(c.a, int(std::strlen(c.a)), c.b, int(std::strlen(c.b)))),
                  c.order)
            << c.a << " " << c.b;
    }

    std::mt19937 random(7);
    std::uniform_int_distribution<int> character(32, 126);
    std::uniform_int_distribution<int> length(0, 6);
    for (int i = 0; i < 20000; ++i) {
        QByteArray a, b;
        for (int n = length(random); n > 0; --n)
            a += char(character(random));
        for (int n = length(random); n > 0; --n)
            b += char(character(random));
        ASSERT_EQ(sign(sqliteTextRules::compareFolded(QString::fromLatin1(a), QString::fromLatin1(b))),
                  asciiNocase(a, b))
            << a.constData() << " / " << b.constData();
        ASSERT_EQ(sign(sqliteTextRules::compareFoldedUtf8(a.constData(), int(a.size()), b.constData(), int(b.size()))),
                  asciiNocase(a, b))
            << a.constData() << " / " << b.constData();
    }
}

// Texts that begin in ASCII and go on outside it: the bytes decide only while both texts
// are still in ASCII; a character outside ASCII may fold into an ASCII letter.
TEST(SqliteTextRules, FoldedComparisonPastAsciiBeginning)
{
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"aK", "a\u212A", 0},  // the Kelvin sign folds into "k"
        {"at", "a\u017F", 1},  // the long s folds into "s", before "t"
        {"ab", "a\u017F", -1},
        {"Smith, M\u00FCller", "SMITH, M\u00DCLLER", 0},
        {"Smith, M\u00FCller", "smith, muller", 1},
        {"Smith, Ann", "Smith, \u00C4nn", -1},
        {"Zeta", "\u00C4rger", -1},
        {"abc\u00E9", "ABC", 1},
        {"abc", "ABC\u00E9", -1},
    };
    const auto utf8Order = [](const QString& a, const QString& b) {
        const QByteArray x = a.toUtf8();
        const QByteArray y = b.toUtf8();
        return sign(sqliteTextRules::compareFoldedUtf8(x.constData(), int(x.size()), y.constData(), int(y.size())));
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(sign(sqliteTextRules::compareFolded(a, b)), c.order) << c.a << " " << c.b;
        EXPECT_EQ(utf8Order(a, b), c.order) << c.a << " " << c.b;
        EXPECT_EQ(utf8Order(b, a), -c.order) << c.a << " " << c.b;
    }

    // Random texts of ASCII and characters that fold into ASCII letters, fold among
    // themselves or lie outside the basic plane, in every position: the order of the
    // UTF-8 texts is that of the texts.
    const QList<QString> alphabet = {QStringLiteral("a"),    QStringLiteral("K"),
                                     QStringLiteral("k"),    QStringLiteral("s"),
                                     QStringLiteral("S"),    QStringLiteral(","),
                                     QStringLiteral(" "),    QString(QChar(0x212A)),
                                     QString(QChar(0x017F)), QString(QChar(0x00FC)),
                                     QString(QChar(0x00DC)), QString(QChar(0x00DF)),
                                     QString(QChar(0x03A3)), QString::fromUtf8("\xF0\x9F\x98\x80")};
    std::mt19937 random(11);
    std::uniform_int_distribution<int> letter(0, int(alphabet.size()) - 1);
    std::uniform_int_distribution<int> length(0, 5);
    for (int i = 0; i < 20000; ++i) {
        QString a, b;
        for (int n = length(random); n > 0; --n)
            a += alphabet.at(letter(random));
        b = a.left(length(random));
        for (int n = length(random); n > 0; --n)
            b += alphabet.at(letter(random));
        ASSERT_EQ(utf8Order(a, b), sign(sqliteTextRules::compareFolded(a, b)))
            << qPrintable(a) << " / " << qPrintable(b);
    }
}

namespace {

// The collation's order by its definition: both texts read, folded whole, and compared by
// their code points.
int foldedWhole(const QByteArray& a, const QByteArray& b)
{
    const QList<uint> x = QString::fromUtf8(a).toCaseFolded().toUcs4();
    const QList<uint> y = QString::fromUtf8(b).toCaseFolded().toUcs4();
    if (std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end()))
        return -1;
    return std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end()) ? 1 : 0;
}

int walked(const QByteArray& a, const QByteArray& b)
{
    return sign(sqliteTextRules::compareFoldedUtf8(a.constData(), int(a.size()), b.constData(), int(b.size())));
}

}  // namespace

// The collation walks both texts and folds them a character at a time; it orders every
// pair of texts as the texts folded whole, whatever their scripts, and also bytes that are
// no UTF-8 (read as Qt reads them).
TEST(SqliteTextRules, WalkingComparisonOrdersAsTheWholeFoldedTexts)
{
    const QList<QByteArray> texts = {
        "", "a", "A", "ab", "AB", "abc", "Abc ", "Zeta", "zeta", "[", "_", "~",
        // Accents, precomposed and combining.
        "Sofia", "sofia", "Sof\u00EDa", "SOF\u00CDA", "Sofi\u0301a", "M\u00FCller", "MULLER",
        // Sharp s: one letter, never "ss".
        "Stra\u00DFe", "STRASSE", "strasse", "STRA\u1E9EE",
        // Turkish dotted and dotless i.
        "\u0130stanbul", "istanbul", "ISTANBUL", "\u0131stanbul", "i\u0307stanbul",
        // Greek final sigma and accents.
        "\u03A3\u038A\u03A3\u03A5\u03A6\u039F\u03A3", "\u03C3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2",
        "\u03C3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C3", "\u039F\u03B4\u03C5\u03C3\u03C3\u03B5\u03CD\u03C2",
        // Cyrillic, Armenian, Cherokee (whose small letters fold to capitals), a title-case
        // digraph, a ligature, the Kelvin and Angstrom signs.
        "\u0414\u043C\u0438\u0442\u0440\u0438\u0439", "\u0434\u043C\u0438\u0442\u0440\u0438\u0439", "\u0531", "\u0561",
        "\u13A0", "\uAB70", "\u01C5", "\u01C6", "\uFB03", "ffi", "\u212A", "k", "\u212B", "\u00E5",
        // CJK, the end of the basic plane, and beyond it (with letter case: Deseret).
        "\u6771\u4EAC", "\u6771\u4EAC\u90FD", "\u5927\u962A", "\uE000", "\uFFFD", "\uFFFF", "\U0001F600", "\U0001F600a",
        "\U00010400", "\U00010428", "\U0010FFFF",
        // The first and last characters of each first byte's range of sequences.
        "\u0800", "\u0FFF", "\uD7FF", "\U00010000", "\U0003FFFF", "\U00040000", "\U000FFFFF", "\U00100000",
        // A byte order mark at the start (dropped) and inside (a character).
        "\uFEFF", "\uFEFFabc", "a\uFEFFbc",
        // Bytes that are no UTF-8: stray, cut, overlong, a surrogate, past U+10FFFF.
        "\xFF", "a\xFF", "a\x80", "a\xC3", "\xC3(", "\xE6\x9D", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
        "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80",
        // Just outside the ranges: the longest overlong forms of three and four bytes, the
        // last surrogate.
        "\xE0\x9F\xBF", "\xF0\x8F\xBF\xBF", "\xED\xBF\xBF",
        // Texts alike for eight bytes whose eighth byte begins a character: cut there, or
        // going on with it whole.
        "abcdefg\xC3", "abcdefg\u00E9", "ABCDEFG\u00C9", "abcdefg\xE6\x9D", "abcdefg\u6771"};
    for (const QByteArray& a : texts)
        for (const QByteArray& b : texts)
            EXPECT_EQ(walked(a, b), foldedWhole(a, b)) << a.toHex().constData() << " / " << b.toHex().constData();

    // Random texts of such pieces, the second often beginning as the first (for up to
    // twenty bytes, which may end inside a character), compared both ways.
    std::mt19937 random(13);
    std::uniform_int_distribution<int> piece(0, int(texts.size()) - 1);
    std::uniform_int_distribution<int> length(0, 4);
    std::uniform_int_distribution<int> shared(0, 20);
    for (int i = 0; i < 40000; ++i) {
        QByteArray a, b;
        for (int n = length(random) * 2; n > 0; --n)
            a += texts.at(piece(random));
        b = a.left(shared(random));
        for (int n = length(random); n > 0; --n)
            b += texts.at(piece(random));
        ASSERT_EQ(walked(a, b), foldedWhole(a, b)) << a.toHex().constData() << " / " << b.toHex().constData();
        ASSERT_EQ(walked(b, a), foldedWhole(b, a)) << b.toHex().constData() << " / " << a.toHex().constData();
    }
}

// Long texts that go on alike for a while (a household's descriptions mostly share their
// beginnings): wherever in the shared part the first difference lies, and whatever it is,
// the order is that of the texts folded whole; also when the shared part itself holds
// characters outside ASCII or bytes that are no UTF-8.
TEST(SqliteTextRules, LongSharedBeginningsOrderAsTheWholeFoldedTexts)
{
    const QList<QByteArray> shared = {
        "Visit to the family doctor, yearly check-up",
        "Visit to Dr. Sof\u00EDa Garc\u00EDa for the yearly check-up",
        "\u00C4rztliche Untersuchung beim Hausarzt, j\u00E4hrlich",
        "Claim 12345678 of the first quarter \xFF with a stray byte",
    };
    // What stands in place of the shared part's byte at the difference, or after it.
    const QList<QByteArray> differences = {"", "A", "a", "z", "Z", "~", " ", "\u00E9", "\u00C9", "\u212A",
                                           "\U0001F600", "\xC3", "\x80", "\xFF"};
    for (const QByteArray& text : shared)
        for (qsizetype at = 0; at <= text.size(); ++at)
            for (const QByteArray& difference : differences) {
                // The text cut at the difference, with something else in place of the rest,
                // in place of one byte, or put in; and the same with the letters' case turned.
                QByteArray variants[] = {text.left(at) + difference, text.left(at) + difference + text.mid(at + 1),
                                         text.left(at) + difference + text.mid(at), text.toUpper()};
                variants[3].replace(at, difference.size(), difference);
                for (const QByteArray& other : variants) {
                    ASSERT_EQ(walked(text, other), foldedWhole(text, other))
                        << text.toHex().constData() << " / " << other.toHex().constData();
                    ASSERT_EQ(walked(other, text), foldedWhole(other, text))
                        << other.toHex().constData() << " / " << text.toHex().constData();
                }
            }
}
