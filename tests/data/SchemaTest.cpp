// What the schema base itself does for every table.
#include <gtest/gtest.h>

#include "data/Schema.h"

namespace {

// Column 1 holds 6 code units, column 2 has no length.
class SixUnitColumn : public TSchema {
public:
    void reset() override {}
    bool restore() override { return false; }
    bool store() override { return false; }
    bool deleteRecords() override { return false; }
    // A length of 0 stands for no limit: the case for column 2 expects its long text back whole,
    // while column 1 cuts at 6.
    int getFieldLength(int field) const override { return field == 1 ? 6 : 0; }
};

TEST(SchemaTest, AComposedTextIsCutToItsColumnWithoutSplittingACharacter)
{
    const QString pair = QString::fromUcs4(U"\U0001D49C");  // two code units
    struct Case {
        int field;
        QString text;
        QString fitted;
    };
    // Lengths count UTF-16 units, and the cut moves back when it would fall inside a character.
    // "Smith" plus the pair is 7 units, and cutting at 6 would keep half the pair, so 5 remain.
    // "Joshie" plus its accent is also 7, and the "e" goes with its accent. A blank or dash left
    // at the end is not trimmed.
    const Case cases[] = {
        {1, QStringLiteral("Acme"), QStringLiteral("Acme")},
        {1, QStringLiteral("Acme -"), QStringLiteral("Acme -")},
        {1, QStringLiteral("Acme - PPO"), QStringLiteral("Acme -")},
        {1, QStringLiteral("Smith") + pair, QStringLiteral("Smith")},
        {1, QStringLiteral("Smi") + pair + QStringLiteral("th"), QStringLiteral("Smi") + pair + QStringLiteral("t")},
        {1, pair + pair + pair + pair, pair + pair + pair},
        // A letter and its combining accent stay together.
        {1, QStringLiteral("Jose\u0301sa"), QStringLiteral("Jose\u0301s")},
        {1, QStringLiteral("Joshie\u0301"), QStringLiteral("Joshi")},
        {2, QStringLiteral("A text longer than any column"), QStringLiteral("A text longer than any column")},
    };
    const SixUnitColumn schema;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(schema.fitToField(c.field, c.text), c.fitted);
    }
}

}  // namespace
