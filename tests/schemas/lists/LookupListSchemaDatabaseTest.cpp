// The code-list schemas on SQLite and PostgreSQL databases made by the creation scripts:
// the exact INSERT and UPDATE texts, store writing only what was modified and keeping
// the marks of a failed statement, restore keeping rows beyond its count, searches
// without regard to case, and ItemData surviving a save under a decimal-comma locale.
#include <gtest/gtest.h>

#include <QLocale>

#include "schemas/SchemaDatabase.h"
#include "schemas/lists/BenefitClassListSchema.h"
#include "schemas/lists/ClaimStatusListSchema.h"
#include "schemas/lists/EmploymentStatusListSchema.h"
#include "schemas/lists/MaritalStatusListSchema.h"
#include "schemas/lists/RelationshipDetailsListSchema.h"
#include "schemas/lists/RelationshipToInsuredSchema.h"
#include "support/ScriptedMessageBox.h"

namespace {

using quillory::test::Engine;

class LookupListDatabase : public quillory::test::SchemaDatabaseTest {
protected:
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        SchemaDatabaseTest::TearDown();
    }

    // Row 1 of the benefit classes holds 1234.5 as its ItemData, and the program runs
    // under a decimal comma.
    void storeItemDataUnderADecimalComma()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TBenefitClassListSchema row(dc.get());
        row.setIdentifier(1);
        ASSERT_TRUE(row.restore());
        row.setItemData(1234.5);
        ASSERT_TRUE(row.store());
    }

    QString boolean(bool value) const
    {
        if (engine() == Engine::SQLite)
            return value ? QStringLiteral("1") : QStringLiteral("0");
        return value ? QStringLiteral("true") : QStringLiteral("false");
    }
};

// The texts of the list Parts, in the Access dialect, run on both engines; then the
// same statements in the engine's own dialect.
TEST_P(LookupListDatabase, InsertAndUpdateTexts)
{
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO ClaimStatusList ( Identifier, Description ) VALUES ( 6, 'Six' )")));
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM RelationshipDetailsList WHERE Identifier > 3")));
    dc->setADODialect(addAccess);

    TClaimStatusListSchema status(dc.get());
    status.setDescription(QStringLiteral("Paid"));
    statements.clear();
    ASSERT_TRUE(status.store());
    EXPECT_EQ(statementsStartingWith(QStringLiteral("INSERT")),
              (QStringList{"INSERT INTO ClaimStatusList ( Identifier, Description, ReadOnly, OEM ) VALUES ( 7, 'Paid', "
                           "false, false )"}));

    TRelationshipDetailsListSchema detail(dc.get());
    detail.setDescription(QStringLiteral("Stepson"));
    detail.setRelationshipID(3);
    statements.clear();
    ASSERT_TRUE(detail.store());
    EXPECT_EQ(
        statementsStartingWith(QStringLiteral("INSERT")),
        (QStringList{"INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, ReadOnly, OEM ) "
                     "VALUES ( 4, 'Stepson', 3, false, false )"}));

    TClaimStatusListSchema delivered(dc.get());
    delivered.setIdentifier(3);
    ASSERT_TRUE(delivered.restore());
    delivered.setDescription(QStringLiteral("Settled"));
    statements.clear();
    ASSERT_TRUE(delivered.store());
    EXPECT_EQ(statements,
              (QStringList{"UPDATE ClaimStatusList SET Identifier = 3, Description = 'Settled', ItemData = null, "
                           "ReadOnly = true, OEM = true WHERE ( Identifier = 3 ) "}));

    // The engine's own dialect writes its own Boolean literals.
    std::unique_ptr<TDataController> native = openController();
    ASSERT_TRUE(native);
    TRelationshipDetailsListSchema more(native.get());
    more.setDescription(QStringLiteral("Ward"));
    more.setRelationshipID(4);
    more.setGender(2);
    more.setOEM(true);
    statements.clear();
    ASSERT_TRUE(more.store());
    EXPECT_EQ(statementsStartingWith(QStringLiteral("INSERT")),
              (QStringList{QStringLiteral(
                               "INSERT INTO RelationshipDetailsList ( Identifier, Description, RelationshipID, Gender, "
                               "ReadOnly, OEM ) VALUES ( 5, 'Ward', 4, 2, %1, %2 )")
                               .arg(boolean(false), boolean(true))}));
    TRelationshipDetailsListSchema read(native.get());
    read.setIdentifier(5);
    ASSERT_TRUE(read.restore());
    EXPECT_EQ(read.getGender(), 2);
    EXPECT_TRUE(read.getOEM());
    EXPECT_FALSE(read.getReadOnly());
}

TEST_P(LookupListDatabase, RestoreCountsThenReadsEveryRow)
{
    TRelationshipToInsuredSchema relationships(dc.get());
    statements.clear();
    ASSERT_TRUE(relationships.restore());
    ASSERT_EQ(statements.size(), 2);
    EXPECT_EQ(statements[0], "SELECT COUNT(*) FROM RelationshipToInsured");
    EXPECT_EQ(statements[1],
              "SELECT Identifier, Description, ItemData, ReadOnly, OEM FROM RelationshipToInsured ORDER BY Identifier");

    // Another user adds a row between the COUNT and the SELECT: it is kept.
    QObject::connect(dc.get(), &TDataController::OnTrace, [this](const QString& statement, TConnection*) {
        if (statement.startsWith(QStringLiteral("SELECT Identifier")))
            db->exec(QStringLiteral("INSERT INTO ClaimStatusList ( Identifier, Description ) VALUES ( 50, 'Late' )"));
    });
    TClaimStatusListSchema statuses(dc.get());
    ASSERT_TRUE(statuses.restore());
    EXPECT_EQ(statuses.getRecordCount(), 6);
    EXPECT_TRUE(statuses.locate(TClaimStatusListSchema::fIdentifier, 50));
    EXPECT_EQ(statuses.getDescription(), "Late");
}

TEST_P(LookupListDatabase, StoreWritesOnlyModifiedRecords)
{
    TClaimStatusListSchema statuses(dc.get());
    ASSERT_TRUE(statuses.restore());
    ASSERT_TRUE(statuses.locate(TClaimStatusListSchema::fIdentifier, 4));
    statuses.setDescription(QStringLiteral("Refused"));
    ASSERT_TRUE(statuses.locate(TClaimStatusListSchema::fIdentifier, 2));
    statuses.setDescription(QStringLiteral("In Process"));  // the value it holds: no change
    statements.clear();
    EXPECT_TRUE(statuses.store());
    ASSERT_EQ(statements.size(), 1);
    EXPECT_TRUE(statements[0].startsWith("UPDATE ClaimStatusList SET Identifier = 4, Description = 'Refused', "));
    statements.clear();
    EXPECT_TRUE(statuses.store());
    EXPECT_TRUE(statements.isEmpty());
    EXPECT_EQ(db->value(QStringLiteral("SELECT Description FROM ClaimStatusList WHERE Identifier = 4")).toString(),
              "Refused");
}

// A record keeps its new and modified marks while its statement fails and loses them
// when it succeeds, the employment and marital statuses like every other list.
TEST_P(LookupListDatabase, MarksGoOnlyWithASuccessfulStatement)
{
    const auto check = [&](TLookupListSchema& schema, const char* table) {
        SCOPED_TRACE(table);
        schema.setFieldValue(0, 3);  // a delivered row's key
        schema.setFieldValue(1, QStringLiteral("Again"));
        quillory::test::messageBox().answer(mrCancel);
        statements.clear();
        EXPECT_FALSE(schema.store());
        EXPECT_EQ(statementsStartingWith(QStringLiteral("INSERT")).size(), 1);
        EXPECT_TRUE(schema.isNewRecord());
        EXPECT_TRUE(schema.isModifiedRecord());

        schema.setFieldValue(0, QString());  // a fresh key
        EXPECT_TRUE(schema.store());
        EXPECT_FALSE(schema.isNewRecord());
        EXPECT_FALSE(schema.isModifiedRecord());
        statements.clear();
        EXPECT_TRUE(schema.store());
        EXPECT_TRUE(statements.isEmpty());

        schema.setFieldValue(1, QStringLiteral("Changed"));  // now an UPDATE
        EXPECT_TRUE(schema.store());
        EXPECT_EQ(statementsStartingWith(QStringLiteral("UPDATE")).size(), 1);
    };
    TEmploymentStatusListSchema employment(dc.get());
    check(employment, "EmploymentStatusList");
    TMaritalStatusListSchema marital(dc.get());
    check(marital, "MaritalStatusList");
    TClaimStatusListSchema claim(dc.get());
    check(claim, "ClaimStatusList");
    EXPECT_EQ(quillory::test::messageBox().requests().size(), 3);
}

TEST_P(LookupListDatabase, SearchesIgnoreLetterCase)
{
    const struct {
        int op;
        const char* text;
        const char* found;
    } cases[] = {
        {soEqual, "submitted", "Submitted"},
        {soStartsWith, "in p", "In Process"},
        {soContains, "IMBURS", "Reimbursed"},
        {soContains, "zzz", ""},
    };
    for (const auto& c : cases) {
        TClaimStatusListSchema statuses(dc.get());
        statuses.setDescription(QString::fromUtf8(c.text));
        statuses.setSearchOperator(TClaimStatusListSchema::fDescription, c.op);
        const bool found = statuses.restore();
        EXPECT_EQ(found, *c.found != '\0') << c.text;
        EXPECT_EQ(found ? statuses.getDescription() : QString(), QString::fromUtf8(c.found)) << c.text;
        if (found) {
            EXPECT_EQ(statuses.getRecordCount(), 1) << c.text;
        }
    }
}

// What the record window does with a row: every column to a text and back, then save.
TEST_P(LookupListDatabase, ItemDataSurvivesASaveUnderADecimalComma)
{
    ASSERT_NO_FATAL_FAILURE(storeItemDataUnderADecimalComma());
    TBenefitClassListSchema list(dc.get());
    list.setIdentifier(1);
    ASSERT_TRUE(list.restore());
    QStringList texts;
    list.getRecordValues(texts);
    texts[TBenefitClassListSchema::fDescription] = QStringLiteral("General Care");

    TBenefitClassListSchema record(dc.get());
    record.setIdentifier(1);
    ASSERT_TRUE(record.restore());
    for (int field = 0; field < record.getFieldCount(); ++field)
        record.setFieldValue(field, texts.at(field));
    statements.clear();
    ASSERT_TRUE(record.store());
    ASSERT_EQ(statements.size(), 1);
    EXPECT_TRUE(statements[0].contains("ItemData = 1234.50,")) << statements[0].toStdString();
    EXPECT_DOUBLE_EQ(db->value(QStringLiteral("SELECT ItemData FROM BenefitClassList WHERE Identifier = 1")).toDouble(),
                     1234.5);
}

// A reader of a few fields' texts gets them as getFieldValue gives them, ItemData's
// machine-readable text under a decimal comma included.
TEST_P(LookupListDatabase, FieldTextsAreTheFieldValues)
{
    ASSERT_NO_FATAL_FAILURE(storeItemDataUnderADecimalComma());
    const QList<int> fields{TBenefitClassListSchema::fDescription, TBenefitClassListSchema::fItemData};
    TBenefitClassListSchema list(dc.get());
    list.setIdentifier(1);
    ASSERT_TRUE(list.restore());
    const QStringList values{list.getFieldValue(fields[0]), list.getFieldValue(fields[1])};
    EXPECT_EQ(values[1], "1234.50");
    QList<QStringList> read;
    EXPECT_TRUE(list.readFieldTexts(fields, [&](const QStringList& texts) { read.append(texts); }));
    EXPECT_EQ(read, QList<QStringList>{values});

    // Asked for as numbers beside them: the Identifier is one, ItemData no whole number.
    read.clear();
    QList<std::vector<int>> numbers;
    EXPECT_TRUE(list.readFieldTexts(fields, {TBenefitClassListSchema::fIdentifier, TBenefitClassListSchema::fItemData},
                                    [&](const QStringList& texts, const std::vector<int>& n) {
                                        read.append(texts);
                                        numbers.append(n);
                                    }));
    EXPECT_EQ(read, QList<QStringList>{values});
    EXPECT_EQ(numbers, (QList<std::vector<int>>{{1, -1}}));
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(LookupListDatabase);

}  // namespace
