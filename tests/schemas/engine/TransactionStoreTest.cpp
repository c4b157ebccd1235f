// Records stored inside a transaction count as saved only once it commits: a rollback,
// whether asked for or forced by a failed statement, leaves each record new or modified
// under the key it had before, so that the next store writes every row exactly once.
#include <gtest/gtest.h>

#include <memory>

#include "schemas/SchemaDatabase.h"
#include "schemas/household/CasesSchema.h"
#include "support/ScriptedMessageBox.h"

namespace {

class TransactionStore : public quillory::test::SchemaDatabaseTest {
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // A row that was saved before the transaction.
        TCasesSchema existing(dc.get());
        existing.setPersonID(2);
        existing.setDescription(QStringLiteral("saved before"));
        ASSERT_TRUE(existing.store());
        existingID = existing.getIdentifier();
    }

    // Three records to store: two new ones and the saved row, changed.
    void prepare()
    {
        for (int i = 0; i < 2; ++i) {
            cases[i] = std::make_unique<TCasesSchema>(dc.get());
            cases[i]->setPersonID(2);
            cases[i]->setDescription(QStringLiteral("new %1").arg(i));
        }
        cases[2] = std::make_unique<TCasesSchema>(dc.get());
        cases[2]->setIdentifier(existingID);
        ASSERT_TRUE(cases[2]->restore());
        cases[2]->setDescription(QStringLiteral("changed"));
    }

    // Each record looks as before its first store: the new ones new and without a key,
    // the saved one modified under its key.
    void expectUnsaved()
    {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(cases[i]->isNewRecord());
            EXPECT_TRUE(cases[i]->isModifiedRecord());
            EXPECT_EQ(cases[i]->getIdentifier(), -1);
        }
        EXPECT_FALSE(cases[2]->isNewRecord());
        EXPECT_TRUE(cases[2]->isModifiedRecord());
        EXPECT_EQ(cases[2]->getIdentifier(), existingID);
    }

    // A second try outside any transaction writes each row once.
    void storeAgainAndExpectEachRowOnce()
    {
        for (auto& schema : cases)
            EXPECT_TRUE(schema->store());
        EXPECT_EQ(db->value("SELECT COUNT(*) FROM Cases").toInt(), 3);
        for (const char* description : {"new 0", "new 1", "changed"})
            EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM Cases WHERE Description = '%1'").arg(description))
                          .toInt(),
                      1)
                << description;
        EXPECT_NE(cases[0]->getIdentifier(), cases[1]->getIdentifier());
        EXPECT_EQ(cases[2]->getIdentifier(), existingID);
    }

    int existingID = -1;
    std::unique_ptr<TCasesSchema> cases[3];
};

TEST_P(TransactionStore, RolledBackRecordsAreStoredAgainOnTheNextTry)
{
    prepare();
    dc->beginTransaction();
    for (auto& schema : cases)
        ASSERT_TRUE(schema->store());
    EXPECT_FALSE(cases[0]->isNewRecord());
    EXPECT_GT(cases[0]->getIdentifier(), 0);
    dc->rollbackTransaction();
    expectUnsaved();
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM Cases").toInt(), 1);
    storeAgainAndExpectEachRowOnce();

    // A committed transaction keeps what it stored.
    cases[0]->setDescription(QStringLiteral("committed"));
    dc->beginTransaction();
    ASSERT_TRUE(cases[0]->store());
    EXPECT_TRUE(dc->commitTransaction());
    EXPECT_FALSE(cases[0]->isModifiedRecord());
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM Cases WHERE Description = 'committed'").toInt(), 1);
}

TEST_P(TransactionStore, RecordsStoredTwiceInsideTheTransactionGoBackToTheirFirstState)
{
    prepare();
    dc->beginTransaction();
    for (auto& schema : cases)
        ASSERT_TRUE(schema->store());
    cases[0]->setDescription(QStringLiteral("new 0"));
    cases[0]->setItemData(3.0);
    ASSERT_TRUE(cases[0]->store());  // now an UPDATE of the row inserted above
    dc->beginTransaction();
    dc->rollbackTransaction();  // an inner level dooms it all
    EXPECT_FALSE(dc->commitTransaction());
    expectUnsaved();
    storeAgainAndExpectEachRowOnce();
}

TEST_P(TransactionStore, AFailedInsertRollsBackWhatWasStoredBeforeIt)
{
    prepare();
    ASSERT_TRUE(db->exec("CREATE UNIQUE INDEX Cases_Description ON Cases (Description)"));
    ASSERT_TRUE(db->exec("INSERT INTO Cases ( Identifier, Description ) VALUES ( 100, 'new 1' )"));
    dc->beginTransaction();
    ASSERT_TRUE(cases[0]->store());
    ASSERT_TRUE(cases[2]->store());
    // The second new record is refused; the user cancels, and the whole transaction goes.
    quillory::test::messageBox().answer(mrCancel);
    EXPECT_FALSE(cases[1]->store());
    EXPECT_EQ(quillory::test::messageBox().requests().size(), 1);
    EXPECT_FALSE(dc->commitTransaction());
    expectUnsaved();
    // With the obstacle gone, the next try stores every row once, each under a fresh key.
    ASSERT_TRUE(db->exec("DELETE FROM Cases WHERE Identifier = 100"));
    storeAgainAndExpectEachRowOnce();
    EXPECT_EQ(cases[0]->getIdentifier(), existingID + 1);
}

TEST_P(TransactionStore, ARecordFreedBeforeTheRollbackIsLeftAlone)
{
    prepare();
    dc->beginTransaction();
    ASSERT_TRUE(cases[0]->store());
    ASSERT_TRUE(cases[1]->store());
    cases[0].reset();
    // The record that remains is put back; the freed one is not touched.
    dc->rollbackTransaction();
    EXPECT_TRUE(cases[1]->isNewRecord());
    EXPECT_EQ(cases[1]->getIdentifier(), -1);
    // A record read anew after the store is another record: the rollback leaves it as read.
    dc->beginTransaction();
    ASSERT_TRUE(cases[2]->store());
    ASSERT_TRUE(cases[2]->restore());
    dc->rollbackTransaction();
    EXPECT_FALSE(cases[2]->isModifiedRecord());
    EXPECT_EQ(cases[2]->getDescription(), "changed");
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(TransactionStore);

}  // namespace
