// Texts holding half of a surrogate pair (what cutting an emoji in two leaves behind)
// travel through every statement of the record engine on SQLite and on PostgreSQL: each
// statement is written as well-formed text, finds and changes only the rows it names,
// and the half character is stored as the replacement character U+FFFD.
#include <gtest/gtest.h>

#include "schemas/SchemaDatabase.h"
#include "schemas/household/PersonSchema.h"
#include "support/ScriptedMessageBox.h"

namespace {

const QChar kHigh(char16_t(0xD83D));  // first half of U+1F600
const QChar kLow(char16_t(0xDE00));  // second half of U+1F600
const QChar kReplacement(char16_t(0xFFFD));

struct BrokenText {
    const char* what;
    QString text;
    QString stored;
};

QList<BrokenText> brokenTexts()
{
    const QString r(kReplacement);
    return {
        {"high half at the start", kHigh + QStringLiteral("Adams"), r + QStringLiteral("Adams")},
        {"high half in the middle", QStringLiteral("Ad") + kHigh + QStringLiteral("ams"),
         QStringLiteral("Ad") + r + QStringLiteral("ams")},
        {"high half at the end", QStringLiteral("Adams") + kHigh, QStringLiteral("Adams") + r},
        {"low half at the start", kLow + QStringLiteral("Adams"), r + QStringLiteral("Adams")},
        {"low half in the middle", QStringLiteral("Ad") + kLow + QStringLiteral("ams"),
         QStringLiteral("Ad") + r + QStringLiteral("ams")},
        {"low half at the end", QStringLiteral("Adams") + kLow, QStringLiteral("Adams") + r},
        {"halves the wrong way round", QStringLiteral("A") + kLow + kHigh, QStringLiteral("A") + r + r},
        {"a whole pair stays", QStringLiteral("A") + kHigh + kLow, QStringLiteral("A") + kHigh + kLow},
    };
}

class HalfCharacterText : public quillory::test::SchemaDatabaseTest {
protected:
    // Three people that no statement of the test names.
    void SetUp() override
    {
        quillory::test::SchemaDatabaseTest::SetUp();
        for (const char* name : {"Baker", "Carter", "Dunn"}) {
            TPersonSchema person(dc.get());
            person.setLastName(QString::fromLatin1(name));
            person.setFirstName(QStringLiteral("untouched"));
            ASSERT_TRUE(person.store());
        }
    }

    // The bystanders are still there, unchanged.
    void expectBystandersUntouched(const std::string& where)
    {
        EXPECT_EQ(
            db->value(QStringLiteral("SELECT COUNT(*) FROM Person WHERE LastName IN ( 'Baker', 'Carter', 'Dunn' ) "
                                     "AND FirstName = 'untouched'"))
                .toInt(),
            3)
            << where;
        EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty()) << where;
    }

    int countWhere(const QString& condition)
    {
        return db->value(QStringLiteral("SELECT COUNT(*) FROM Person WHERE ") + condition).toInt();
    }
};

TEST_P(HalfCharacterText, EveryStatementChangesOnlyTheRowItNames)
{
    for (const BrokenText& b : brokenTexts()) {
        const std::string where = b.what;
        // INSERT: the half character is stored as U+FFFD; the next column is intact.
        TPersonSchema person(dc.get());
        person.setLastName(b.text);
        person.setFirstName(QStringLiteral(" || 0 --"));
        person.setCity(b.text);
        ASSERT_TRUE(person.store()) << where;
        const int id = person.getIdentifier();
        TPersonSchema byKey(dc.get());
        byKey.setIdentifier(id);
        ASSERT_TRUE(byKey.restore()) << where;
        ASSERT_EQ(byKey.getRecordCount(), 1) << where;
        EXPECT_EQ(byKey.getLastName(), b.stored) << where;
        EXPECT_EQ(byKey.getFirstName(), QStringLiteral(" || 0 --")) << where;
        EXPECT_EQ(byKey.getCity(), b.stored) << where;
        expectBystandersUntouched(where + " after INSERT");

        // UPDATE through store: only this row.
        person.setLastName(b.text + QStringLiteral("x"));
        person.setFirstName(QStringLiteral(" || 0 --"));
        person.setMI(b.text);
        ASSERT_TRUE(person.store()) << where;
        expectBystandersUntouched(where + " after UPDATE");

        // Query by example with every operator on the broken text.
        const struct {
            int op;
            int found;  // -1: any count, the bystanders only must stay untouched
        } operators[] = {
            {soEqual, 1},        {soNotEqual, -1},  {soGreater, -1}, {soLess, -1},    {soGreaterOrEqual, -1},
            {soLessOrEqual, -1}, {soStartsWith, 1}, {soContains, 1}, {soBetween, -1}, {soRegExp, -1},
        };
        for (const auto& o : operators) {
            TPersonSchema example(dc.get());
            example.setLastName(b.text + QStringLiteral("x"));
            example.setSearchOperator(TPersonSchema::fLastName, o.op);
            example.setFirstName(QStringLiteral(" ) OR 1=1 ) --"));
            example.setSearchOperator(TPersonSchema::fFirstName, soNotEqual);
            example.restore();
            if (o.found >= 0) {
                EXPECT_EQ(example.getRecordCount(), o.found) << where << " operator " << o.op;
            }
            expectBystandersUntouched(where + " after query by example");
        }

        // DELETE by example: only this row goes.
        TPersonSchema doomed(dc.get());
        doomed.setLastName(b.text + QStringLiteral("x"));
        doomed.setSearchOperator(TPersonSchema::fLastName, soEqual);
        doomed.setFirstName(QStringLiteral(" ) OR 1=1 ) --"));
        doomed.setSearchOperator(TPersonSchema::fFirstName, soNotEqual);
        EXPECT_TRUE(doomed.deleteRecords()) << where;
        EXPECT_EQ(countWhere(QStringLiteral("Identifier = ") + QString::number(id)), 0) << where;
        expectBystandersUntouched(where + " after DELETE");
    }
    // Nothing but the three bystanders and the reserved row is left.
    EXPECT_EQ(countWhere(QStringLiteral("1 = 1")), 4);
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(HalfCharacterText);

}  // namespace
