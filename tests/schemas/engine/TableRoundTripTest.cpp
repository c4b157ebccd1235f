// Every table, driven by its definition, on SQLite and on PostgreSQL: a new record is
// stored under a fresh key, read back by example with every value intact (quotes, a
// text equal to a column name, several lines, Unicode, texts longer than the editors
// allow), updated, stored again without a statement, and deleted three ways.
#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include "foundation/Date.h"
#include "schemas/SchemaDatabase.h"
#include "schemas/engine/SchemaCatalog.h"
#include "schemas/engine/TableSchema.h"

namespace {

using quillory::test::Engine;

// fill() picks an entry by (field + variant) % 7, so neighbouring text columns get different texts
// and the next variant moves each column on by one entry. Adding or removing an entry changes
// which column receives which text.
const QStringList& hostileTexts()
{
    static const QStringList texts{
        QStringLiteral("O'Brien"),
        QString(),  // replaced by the column's own name
        QString::fromUtf8("Zoë – 北京 😀 ÅÄÖ"),
        QStringLiteral("two\nlines\r\nand\ta tab"),
        QStringLiteral("'; DROP TABLE Person;--"),
        QStringLiteral("100% _under_ \\back\\slash \"quoted\" |pipe|"),
        QString(300, QLatin1Char('x')) + QStringLiteral(" longer than any editor allows"),
    };
    return texts;
}

// Variant 0 is the leap day 2024-02-29 and variant 1 the first of March, both at 13:45:30, so a
// lost time of day shows up in the comparison.
TDateTime moment(int variant)
{
    return toDateTimeSerial(QDateTime(QDate(2024, 2, 29).addDays(variant), QTime(13, 45, 30)));
}

// Fills every column but Identifier with a value of its kind; variant 1 differs everywhere.
void fill(TTableSchema& schema, int variant)
{
    // Field 0 is Identifier. store() gives a new record its key, and a record that was read must
    // keep its key so that the UPDATE reaches the same row.
    for (int field = 1; field < schema.getFieldCount(); ++field) {
        switch (schema.getFieldType(field)) {
        // Column 3 gets 103 for variant 0 and 203 for variant 1; the column number inside the
        // value exposes swapped columns.
        case ftInteger: schema.setFieldValue(field, 100 * (variant + 1) + field); break;
        case ftSmallInt: schema.setFieldValue(field, 7 + variant); break;
        case ftFloat: schema.setFieldValue(field, 0.25 + field + variant); break;
        case ftMoney: schema.setFieldValue(field, 1234.56 + variant); break;
        case ftDateTime: schema.setFieldValueDateTime(field, moment(field + variant)); break;
        case ftBoolean: schema.setFieldValue(field, (field + variant) % 2 == 0); break;
        case ftText:
        case ftMemo: {
            QString text = hostileTexts().at((field + variant) % hostileTexts().size());
            // The empty entry sits at index 1, so with variant 0 column 1 takes its own name, and
            // with variant 1 it takes the Unicode text at index 2.
            schema.setFieldValue(field, text.isEmpty() ? schema.getFieldName(field) : text);
            break;
        }
        }
    }
}

void expectSameValues(const TTableSchema& expected, const TTableSchema& actual, const char* when)
{
    for (int field = 0; field < expected.getFieldCount(); ++field) {
        const TTableSchema::TFieldValue& a = expected.fieldValue(field);
        const TTableSchema::TFieldValue& b = actual.fieldValue(field);
        // Reals may differ by up to 1e-9 after the trip through the database; other values must be
        // equal. std::get throws when the value read back is no longer a double, which fails the
        // test as well.
        if (const double* x = std::get_if<double>(&a)) {
            EXPECT_NEAR(*x, std::get<double>(b), 1e-9) << when << ": " << expected.getFieldName(field).toStdString();
        } else {
            EXPECT_TRUE(a == b) << when << ": " << expected.getFieldName(field).toStdString() << " "
                                << expected.getFieldValue(field).toStdString() << " / "
                                << actual.getFieldValue(field).toStdString();
        }
    }
}

// (engine, number of the table in the catalogue)
class TableRoundTrip : public ::testing::TestWithParam<std::tuple<Engine, int>>,
                       protected quillory::test::SchemaDatabaseSession {
protected:
    void SetUp() override
    {
        std::string why;
        // A fatal failure here makes GoogleTest skip the test body, so the test does not run
        // without an open session.
        ASSERT_TRUE(openSession(std::get<0>(GetParam()), &why)) << why;
    }
    void TearDown() override { closeSession(); }
    const TTableDefinition& table() const { return *TSchemaCatalog::tables().at(std::get<1>(GetParam())); }
};

std::unique_ptr<TTableSchema> make(const TTableDefinition& table, TDataController* dc)
{
    std::unique_ptr<TSchema> schema = table.create(dc);
    // The cast is unchecked: the catalogue entry must create a TTableSchema. release() hands over
    // the ownership, so that one pointer alone deletes the object.
    return std::unique_ptr<TTableSchema>(static_cast<TTableSchema*>(schema.release()));
}

TEST_P(TableRoundTrip, StoreRestoreDelete)
{
    // The local reference hides the method of the same name from its own initializer on, hence
    // this->.
    const TTableDefinition& table = this->table();
    TDataController* controller = this->dc.get();
    const int base = table.errorBase;
    const QString name = QString::fromLatin1(table.tableName);

    // A new record: INSERT under a fresh key.
    auto written = make(table, controller);
    fill(*written, 0);
    // The test lets store() run other statements before the INSERT, so this count marks where its
    // part of the log begins and only the last statement is checked by its text.
    const qsizetype before = statements.size();
    ASSERT_TRUE(written->store());
    const int key = written->getCurrentIdentifier();
    EXPECT_GT(key, 0);
    EXPECT_FALSE(written->isNewRecord());
    EXPECT_FALSE(written->isModifiedRecord());
    const QStringList afterInsert = statements.mid(before);
    ASSERT_FALSE(afterInsert.isEmpty());
    EXPECT_TRUE(
        afterInsert.last().startsWith(QStringLiteral("INSERT INTO ") + name + QStringLiteral(" ( Identifier, ")))
        << afterInsert.last().toStdString();

    // Stored twice: no second statement.
    const qsizetype afterFirstStore = statements.size();
    EXPECT_TRUE(written->store());
    EXPECT_EQ(statements.size(), afterFirstStore);

    // Read back by example.
    auto read = make(table, controller);
    read->setFieldValue(0, key);
    ASSERT_TRUE(read->restore());
    ASSERT_EQ(read->getRecordCount(), 1);
    EXPECT_FALSE(read->isNewRecord());
    EXPECT_FALSE(read->isModifiedRecord());
    expectSameValues(*written, *read, "after INSERT");

    // Changed and stored: one UPDATE of every column.
    fill(*read, 1);
    const qsizetype beforeUpdate = statements.size();
    ASSERT_TRUE(read->store());
    ASSERT_EQ(statements.size(), beforeUpdate + 1);
    EXPECT_TRUE(statements.last().startsWith(QStringLiteral("UPDATE ") + name + QStringLiteral(" SET Identifier = ")))
        << statements.last().toStdString();
    // A third object reads the row, so the comparison sees what the database holds and not what is
    // left in memory.
    auto again = make(table, controller);
    again->setFieldValue(0, key);
    ASSERT_TRUE(again->restore());
    expectSameValues(*read, *again, "after UPDATE");

    // A record of nulls (but the booleans) reads back as nulls.
    auto empty = make(table, controller);
    // The key is set by hand, 100 above the fresh one, so it does not meet the row that is still
    // stored.
    empty->setFieldValue(0, key + 100);
    ASSERT_TRUE(empty->store());
    auto emptyRead = make(table, controller);
    emptyRead->setFieldValue(0, key + 100);
    ASSERT_TRUE(emptyRead->restore());
    for (int field = 1; field < table.fieldCount(); ++field) {
        // A boolean has no null in a blank record, it holds false, so it is left out.
        if (table.columns[static_cast<size_t>(field)].type != ftBoolean) {
            EXPECT_TRUE(emptyRead->isNull(field)) << table.columns[static_cast<size_t>(field)].name;
        }
    }

    // Deleted by Identifier, by example, and every row.
    EXPECT_TRUE(again->deleteByID());
    // The first call removed the row, and a delete that reaches no row returns false.
    EXPECT_FALSE(again->deleteByID());
    auto gone = make(table, controller);
    gone->setFieldValue(0, key);
    EXPECT_FALSE(gone->restore());
    EXPECT_EQ(gone->getRecordCount(), 0);
    EXPECT_TRUE(gone->eof());

    auto byExample = make(table, controller);
    byExample->setFieldValue(0, key + 100);
    EXPECT_TRUE(byExample->deleteRecords());
    EXPECT_FALSE(byExample->deleteRecords());
    // After reset() the example holds no condition and would match every row. deleteRecords() must
    // refuse that with the table's errorBase + 8; emptying the table is left to makenull() below.
    byExample->reset();
    try {
        byExample->deleteRecords();
        ADD_FAILURE() << "deleted every row";
    } catch (const TVantrellException& e) {
        EXPECT_EQ(e.code(), base + 8);
    }

    auto another = make(table, controller);
    fill(*another, 0);
    ASSERT_TRUE(another->store());
    // A row was stored just before, so there is something to delete; the blank example then finds
    // nothing, which shows that the table is empty.
    EXPECT_TRUE(another->makenull());
    another->reset();
    EXPECT_FALSE(another->restore());
}

std::string roundTripName(const ::testing::TestParamInfo<std::tuple<Engine, int>>& info)
{
    return std::string(quillory::test::engineName(std::get<0>(info.param))) + "_" +
        TSchemaCatalog::tables().at(std::get<1>(info.param))->tableName;
}

// Range leaves out its end, so the numbers run from 0 to size - 1, the indexes table() passes to
// at(). A table added to the catalogue is tested on both engines with no change here.
INSTANTIATE_TEST_SUITE_P(Tables, TableRoundTrip,
                         ::testing::Combine(::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                                            ::testing::Range(0, static_cast<int>(TSchemaCatalog::tables().size()))),
                         roundTripName);

}  // namespace
