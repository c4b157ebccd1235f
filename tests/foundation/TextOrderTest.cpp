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
// the locales place differently), digits and empty texts.
TEST(TTextOrder, ComparesEveryPairAsTheCaseInsensitiveCollator)
{
    const QStringList texts{QString(), "apple", "Apple", "APPLE", "ab", "a{", "a_b", "a-b", "a b", "INV10", "INV9",
                            "inv100", "z", "Z", "\u00e4", "\u00c4", "ae", "\u00f6", "\u00d6", "o", "\u00df", "ss",
                            "\u00e9", "E", "~", "0", "\u4e2d"};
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

}  // namespace
