#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QStringList>

#include "foundation/TextOrder.h"

namespace {

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Every pair of texts compares as the locale's case-insensitive collator compares them:
// letter case, punctuation that ASCII puts after the letters, letters beyond ASCII (which
// the locales place differently), digits and empty texts, and longer texts that begin
// alike for up to twenty characters and differ after that (or only in case), or end there.
TEST(TTextOrder, ComparesEveryPairAsTheCaseInsensitiveCollator)
{
    const QStringList texts{QString(), "apple", "Apple", "APPLE", "ab", "a{", "a_b", "a-b", "a b", "INV10", "INV9",
                            "inv100", "z", "Z", "\u00e4", "\u00c4", "ae", "\u00f6", "\u00d6", "o", "\u00df", "ss",
                            "\u00e9", "E", "~", "0", "\u4e2d", "Am\u00e9lie 01/02", "am\u00e9lie 01/03",
                            "AM\u00c9LIE 01/02x", "\U0001F600b", "\U0001F601a", "\u00e9a", "\u00c9B", "LM5827957",
                            "lm5827958", "LM58279570", "LM582795", "Lm582795", "LM5827", "LM582795~", "INV-2024-0001",
                            "inv-2024-00010", "Inv-2024-0002", "abcdefgh", "ABCDEFGHI", "abcdefgH", "abcdefghij",
                            "abcdefgi", "abcdefgh\u00e4", "abcdefghI", "Claim-2024-000123-A", "claim-2024-000123-b",
                            "CLAIM-2024-000123", "claim-2024-0001234", "claim-2024-0001234x", "claim-2024-0001235",
                            "claim-2024-000123"};
    for (const char* name : {"C", "en_US", "de_DE", "sv_SE"}) {
        const QLocale locale(QString::fromLatin1(name));
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        TTextOrder order(locale);
        order.reserve(static_cast<size_t>(texts.size()));
        for (const QString& text : texts)
            order.add(text);
        ASSERT_EQ(order.size(), static_cast<size_t>(texts.size()));
        for (qsizetype a = 0; a < texts.size(); ++a)
            for (qsizetype b = 0; b < texts.size(); ++b)
                EXPECT_EQ(sign(order.compare(static_cast<size_t>(a), static_cast<size_t>(b))),
                          sign(collator.compare(texts[a], texts[b])))
                    << name << ": \"" << texts[a].toStdString() << "\" against \"" << texts[b].toStdString() << '"';
    }
}

// Texts compared once, as the pass that checks whether a list is in order compares them:
// also texts that begin alike in ASCII and go on beyond it, or differ in case only before
// it, and texts alike beyond ASCII that differ later (also in one half of a surrogate
// pair), compare as the collator compares them.
TEST(TTextOrder, ComparesTextsOnceAsTheCaseInsensitiveCollator)
{
    const QStringList texts{QString(), "a", "A", "ab", "aB", "abc", "Sofia", "sofia", "Sof\u00eda", "SOF\u00cdA",
                            "Sof\u00eda Garc\u00eda", "Sofi\u0301a", "Sof", "sof\u00ed", "M\u00fcller", "MULLER",
                            "Muller", "m\u00dcller", "Stra\u00dfe", "STRASSE", "k", "K", "\u212a", "k\u00e9", "\u212a\u00e9",
                            "a{", "a_b", "a b", "a-b", "~", "\u00e4", "\u00c4", "ae", "\u4e2d", "a\u4e2d", "A\u4e2db",
                            "\U0001F600", "a\U0001F600", "a\uFFFD", "Am\u00e9lie 01/02", "am\u00e9lie 01/03",
                            "AM\u00c9LIE 01/02x", "Am\u00e9lie", "Am\u00c9lie 01/02", "\U0001F600b", "\U0001F601a",
                            "a\U0001F601", "\u00e9a", "\u00c9B", "\u00e9", "Stra\u00dfe 2", "stra\u00dfe 10",
                            "\U00010400y", "\U00010428x"};
    for (const char* name : {"C", "en_US", "de_DE", "sv_SE"}) {
        const QLocale locale(QString::fromLatin1(name));
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const TTextOrder order(locale);
        for (const QString& a : texts)
            for (const QString& b : texts)
                EXPECT_EQ(sign(order.compareTexts(a, b)), sign(collator.compare(a, b)))
                    << name << ": \"" << a.toStdString() << "\" against \"" << b.toStdString() << '"';
    }
}

}  // namespace
