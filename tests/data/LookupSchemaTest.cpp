// Code lists in memory and their cache on every engine: order without regard to case,
// cut Descriptions, the please-wait window above 500 rows, one cache entry per exact
// table name, and the single-row restore, store and delete.
#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>

#include <algorithm>

#include "data/LiteQuery.h"
#include "data/LookupSchema.h"
#include "foundation/ComboTargets.h"
#include "foundation/PleaseWait.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestHelpers.h"

using quillory::test::messageBox;

namespace {

// A grid combo box that keeps what it was given.
class RecordingBox final : public IGridComboBoxTarget {
public:
    void clear() override
    {
        texts.clear();
        data.clear();
        ++clears;
    }
    void addRow(const QStringList& cells, int itemData) override
    {
        texts << cells.join('|');
        data << itemData;
    }
    QStringList texts;
    QList<int> data;
    int clears = 0;
};

// A please-wait window that records its calls while it is installed.
class RecordingPleaseWait final : public IPleaseWaitForm {
public:
    RecordingPleaseWait() { before = TPleaseWait::setForm(this); }
    ~RecordingPleaseWait() override { TPleaseWait::setForm(before); }
    void start(const QString& message, const QString& progressTemplate, bool cancelAllowed, int stepCount) override
    {
        calls << QStringLiteral("start %1|%2|%3|%4").arg(message, progressTemplate).arg(cancelAllowed).arg(stepCount);
    }
    bool step() override
    {
        ++steps;
        return true;  // a cancel that the loading must not heed
    }
    void stop() override { calls << QStringLiteral("stop"); }
    QStringList calls;
    int steps = 0;
    IPleaseWaitForm* before = nullptr;
};

}  // namespace

class TLookupSchemaTest : public quillory::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        QObject::connect(dc.get(), &TDataController::OnTrace, &scope,
                         [this](const QString& statement, TConnection*) { statements << statement; });
    }

    // A code list; a case-sensitive Description column lets the database return an
    // order that the cache must correct.
    bool createList(const QString& name, bool caseSensitive = false)
    {
        const QString real = quillory::test::isPostgres(engine()) ? "DOUBLE PRECISION" : "REAL";
        const QString text =
            caseSensitive ? (quillory::test::isPostgres(engine()) ? "TEXT" : "TEXT COLLATE BINARY") : db->textType();
        return db->exec("CREATE TABLE " + name + " (Identifier INTEGER NOT NULL PRIMARY KEY, Description " + text +
                        ", ItemData " + real + ")");
    }

    // Rows 1 .. count named "Row <n>".
    bool fillList(const QString& name, int count)
    {
        return db->exec(
            QStringLiteral("INSERT INTO %1 (Identifier, Description) WITH RECURSIVE n(i) AS "
                           "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) SELECT i, 'Row ' || i FROM n")
                .arg(name)
                .arg(count));
    }

    QStringList statementsStartingWith(const QString& word) const
    {
        QStringList found;
        for (const QString& statement : statements)
            if (statement.startsWith(word))
                found << statement;
        return found;
    }

    QStringList statements;
    QObject scope;
};

TEST_P(TLookupSchemaTest, CacheIsSortedWithoutRegardToCaseKeepingTheOrderOfEquals)
{
    ASSERT_TRUE(createList("Colors", true));
    ASSERT_TRUE(
        db->exec("INSERT INTO Colors VALUES (1, 'b', 1.5), (2, 'B', NULL), (3, 'a', 3), (4, 'A', 4), (5, 'c', 5)"));
    TLookupSchema colors(dc.get());
    colors.setTableName("Colors");
    ASSERT_TRUE(colors.restoreVector());
    EXPECT_EQ(statements,
              (QStringList{"SELECT COUNT(*) FROM Colors WHERE ( 1 = 1 ) ",
                           "SELECT Colors.Identifier, Colors.Description, Colors.ItemData FROM Colors "
                           "WHERE ( 1 = 1 )  ORDER BY Colors.Description"}));

    // The database returned A B a b c; equal Descriptions keep that order.
    RecordingBox box;
    box.addItem("left over", 99);
    colors.populate(box);
    EXPECT_EQ(box.texts, (QStringList{"A", "a", "B", "b", "c"}));
    EXPECT_EQ(box.data, (QList<int>{4, 3, 2, 1, 5}));
    EXPECT_EQ(box.clears, 1);
    // Each Identifier names its row as the rows lie after the sort, in the cache and in
    // its shared copy.
    const std::shared_ptr<const TLookupRows> shared = colors.rows();
    ASSERT_EQ(shared->count(), 5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(shared->key(row), box.data.at(row));
        EXPECT_EQ(shared->description(row), box.texts.at(row));
        EXPECT_EQ(shared->rowOf(box.data.at(row)), row);
        EXPECT_EQ(colors.getDescriptionOf(box.data.at(row)), box.texts.at(row));
    }
    EXPECT_EQ(shared->rowOf(6), -1);
    EXPECT_EQ(colors.getCachedCount(), 5);
    EXPECT_EQ(colors.getRecordCount(), 5);
    EXPECT_FALSE(colors.hasTextKey());
}

// The database sorts by its own rules for letter case and for characters outside ASCII
// (the program's collation on SQLite, the server's on PostgreSQL), which may or may not be
// the locale's: whichever they are, the cache holds the locale's order, and rows of equal
// Descriptions in the order the database gave them.
TEST_P(TLookupSchemaTest, CacheHoldsTheLocalesOrderWhateverTheDatabaseSortedBy)
{
    ASSERT_TRUE(createList("Names"));
    QStringList names = {"Sofia B", "sofia", "SOFIA", "Sofia", "a b",    "a-b",     "ab",    "AB",
                         "Zeta",    "zeta",  "[x]",   "_x",    "10",     "9",       "Sofía", "SOFÍA",
                         "Zöe",     "zoe",   "Émile", "emile", "Straße", "STRASSE", "Ärger", "arger"};
    if (engine() != quillory::test::Engine::SQLiteOdbc)  // that route carries Latin-1 only
        names << QString::fromUtf8("Î©") << QString::fromUtf8("Ï") << QString::fromUtf8("東京")
              << QString::fromUtf8("😀") << QString::fromUtf8("ï¿½") << QString::fromUtf8("Ä°stanbul")
              << QString::fromUtf8("Ä±stanbul");
    for (int i = 0; i < names.size(); ++i)
        ASSERT_FALSE(dc->actionQuery(
            QStringLiteral("INSERT INTO Names VALUES (%1, %2, NULL)").arg(i + 1).arg(dc->Q(names.at(i)))));
    TLookupSchema list(dc.get());
    list.setTableName("Names");
    QList<QPair<QString, int>> expected;
    {
        TLiteQuery query(dc.get(), list.getSelectSQLStatement());
        for (; !query.eof(); query.next())
            expected << qMakePair(query.asString(1), query.asInteger(0));
    }
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });

    ASSERT_TRUE(list.restoreVector());
    RecordingBox box;
    list.populate(box);
    QList<QPair<QString, int>> cached;
    for (int i = 0; i < box.texts.size(); ++i)
        cached << qMakePair(box.texts.at(i), box.data.at(i));
    EXPECT_EQ(cached, expected);
}

TEST_P(TLookupSchemaTest, DescriptionsAreCutAndUnknownIdentifiersHaveNone)
{
    ASSERT_TRUE(createList("Reasons"));
    const QString longText = QString(60, 'x') + "ABCDEFGHIJKLMNOPQRST";  // 80 characters
    ASSERT_TRUE(db->exec("INSERT INTO Reasons VALUES (1, '" + longText + "', NULL), (2, 'Other', 2), (5, NULL, 5)"));
    TLookupSchemaCollection cache(dc.get());
    TLookupSchema* reasons = cache.getTable("Reasons");
    EXPECT_EQ(reasons->getDescriptionOf(1), QString(60, 'x') + "ABCD");
    EXPECT_EQ(reasons->getDescriptionOf(2), "Other");
    EXPECT_EQ(reasons->getDescriptionOf(3), "");
    EXPECT_EQ(reasons->getDescriptionOf(-1), "");
    EXPECT_EQ(reasons->getDescriptionOf(5), "");  // no Description at all
    EXPECT_EQ(reasons->getCachedCount(), 3);
    EXPECT_EQ(reasons->getTableName(), "Reasons");
    EXPECT_EQ(TLookupSchema(dc.get()).getTableName(), "<lookup schema>");

    reasons->setIdentifier(1);
    ASSERT_TRUE(reasons->restore());
    EXPECT_EQ(reasons->getDescription().size(), 64);
    EXPECT_EQ(reasons->getItemData(), -1.0);
    EXPECT_FALSE(reasons->isNew());
    EXPECT_FALSE(reasons->isModified());
    reasons->setIdentifier(7);
    EXPECT_FALSE(reasons->restore());
    reasons->setDescription(longText);
    EXPECT_EQ(reasons->getDescription().size(), 64);
    // A character of two code units that would be split at the limit is left out whole.
    const QString smile = QString::fromUtf8("😀");
    reasons->setDescription(QString(63, 'y') + smile);
    EXPECT_EQ(reasons->getDescription(), QString(63, 'y'));
    if (engine() != quillory::test::Engine::SQLiteOdbc) {  // that route carries Latin-1 only
        ASSERT_FALSE(
            dc->actionQuery("INSERT INTO Reasons VALUES (3, " + dc->Q(QString(63, 'z') + smile + "tail") + ", NULL)"));
        TLookupSchemaCollection fresh(dc.get());
        EXPECT_EQ(fresh.getTable("Reasons")->getDescriptionOf(3), QString(63, 'z'));
    }
}

TEST_P(TLookupSchemaTest, DescriptionsFollowEveryReadOfTheList)
{
    ASSERT_TRUE(createList("Reasons"));
    // Rows come and go between two reads: each read names the Identifiers it found.
    ASSERT_TRUE(db->exec("INSERT INTO Reasons VALUES (1, 'Zeta', NULL), (2, 'Beta', NULL), (3, 'Alpha', NULL)"));
    TLookupSchema reasons(dc.get());
    reasons.setTableName("Reasons");
    ASSERT_TRUE(reasons.restoreVector());
    EXPECT_EQ(reasons.getDescriptionOf(2), "Beta");
    ASSERT_TRUE(db->exec("DELETE FROM Reasons WHERE Identifier = 2"));
    ASSERT_TRUE(db->exec("INSERT INTO Reasons VALUES (4, 'Delta', NULL)"));
    ASSERT_TRUE(reasons.restoreVector());
    EXPECT_EQ(reasons.getDescriptionOf(2), "");
    EXPECT_EQ(reasons.getDescriptionOf(4), "Delta");
    EXPECT_EQ(reasons.getDescriptionOf(1), "Zeta");
    EXPECT_EQ(reasons.getDescriptionOf(3), "Alpha");
}

TEST_P(TLookupSchemaTest, PleaseWaitShowsForMoreThan500Rows)
{
    RecordingPleaseWait form;
    ASSERT_TRUE(createList("Big"));
    ASSERT_TRUE(fillList("Big", 500));
    TLookupSchema five(dc.get());
    five.setTableName("Big");
    ASSERT_TRUE(five.restoreVector());
    EXPECT_EQ(five.getCachedCount(), 500);
    EXPECT_TRUE(form.calls.isEmpty());
    EXPECT_EQ(form.steps, 0);

    ASSERT_TRUE(db->exec("INSERT INTO Big (Identifier, Description) VALUES (501, 'Row 501')"));
    ASSERT_TRUE(five.restoreVector());
    EXPECT_EQ(five.getCachedCount(), 501);
    EXPECT_EQ(form.calls, (QStringList{"start Loading Big||0|501", "stop"}));
    EXPECT_EQ(form.steps, 501);
}

TEST_P(TLookupSchemaTest, OneCacheEntryPerExactTableName)
{
    ASSERT_TRUE(createList("Gender"));
    ASSERT_TRUE(db->exec("INSERT INTO Gender VALUES (1, 'Female', 0), (2, 'Male', 0)"));
    TLookupSchemaCollection cache(dc.get());
    TLookupSchema* first = cache.getTable("Gender");
    EXPECT_EQ(cache.getTable("Gender"), first);
    EXPECT_EQ(statementsStartingWith("SELECT").size(), 2);
    EXPECT_EQ(cache.getCount(), 1);

    TLookupSchema* other = cache.getTable("gender");
    EXPECT_NE(other, first);
    EXPECT_EQ(other->getDescriptionOf(2), "Male");
    EXPECT_EQ(cache.getCount(), 2);

    // Rows added by others appear only after this object's own store or delete.
    ASSERT_TRUE(db->exec("INSERT INTO Gender VALUES (3, 'Unknown', 0)"));
    EXPECT_EQ(first->getDescriptionOf(3), "");
    EXPECT_EQ(statementsStartingWith("SELECT").size(), 4);
}

TEST_P(TLookupSchemaTest, StoreAndDeleteWriteTheCurrentRowAndReloadOnNextUse)
{
    ASSERT_TRUE(createList("Status"));
    ASSERT_TRUE(db->exec("INSERT INTO Status VALUES (4, 'Open', 1)"));
    TLookupSchemaCollection cache(dc.get());
    TLookupSchema* status = cache.getTable("Status");

    status->reset();
    status->setDescription("  Closed  ");
    status->setItemData(2.5);
    ASSERT_TRUE(status->store());
    EXPECT_EQ(status->getIdentifier(), 5);
    EXPECT_FALSE(status->isNew());
    EXPECT_FALSE(status->isModified());
    EXPECT_TRUE(status->isStale());
    EXPECT_EQ(statementsStartingWith("INSERT").last(),
              "INSERT INTO Status ( Identifier, Description, ItemData ) VALUES ( 5, 'Closed', 2.50 )");
    EXPECT_EQ(status->getDescriptionOf(5), "Closed");
    EXPECT_FALSE(status->isStale());

    status->setDescription("Shut");
    ASSERT_TRUE(status->store());  // now an UPDATE
    EXPECT_EQ(statementsStartingWith("UPDATE").last(),
              "UPDATE Status SET Identifier = 5, Description = 'Shut', ItemData = 2.50 WHERE ( Identifier = 5 )");
    EXPECT_EQ(status->getDescriptionOf(5), "Shut");
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM Status").toInt(), 2);

    ASSERT_TRUE(status->deleteRecords());
    EXPECT_EQ(status->getDescriptionOf(5), "");
    EXPECT_EQ(status->getDescriptionOf(4), "Open");

    // An UPDATE that writes no row is an error, and the row stays modified.
    status->setIdentifier(5);
    const auto e = quillory::test::raised<ELookupSchemaError>([&] { status->store(); });
    EXPECT_EQ(e.code(), 2100);
    EXPECT_EQ(e.message(), "TLookupSchema::store - error storing Status lookup value");
    EXPECT_TRUE(status->isModified());

    // A DELETE that fails answers false.
    ASSERT_TRUE(db->exec("DROP TABLE Status"));
    messageBox().answer(mrCancel);
    EXPECT_FALSE(status->deleteRecords());
    EXPECT_EQ(messageBox().requests().size(), 1);
}

TEST_P(TLookupSchemaTest, RowsStoredInARolledBackTransactionAreStoredAgainOnTheNextTry)
{
    ASSERT_TRUE(createList("Status"));
    ASSERT_TRUE(db->exec("INSERT INTO Status VALUES (4, 'Open', 1)"));
    TLookupSchema added[2] = {TLookupSchema(dc.get()), TLookupSchema(dc.get())};
    TLookupSchema changed(dc.get());
    for (int i = 0; i < 2; ++i) {
        added[i].setTableName("Status");
        added[i].setDescription(QStringLiteral("Added %1").arg(i));
    }
    changed.setTableName("Status");
    changed.setIdentifier(4);
    ASSERT_TRUE(changed.restore());
    changed.setDescription("Reopened");

    dc->beginTransaction();
    ASSERT_TRUE(added[0].store());
    ASSERT_TRUE(added[1].store());
    ASSERT_TRUE(changed.store());
    EXPECT_EQ(added[1].getIdentifier(), 6);
    EXPECT_EQ(added[1].getDescriptionOf(6), "Added 1");  // read inside the transaction
    dc->rollbackTransaction();

    for (TLookupSchema& row : added) {
        EXPECT_TRUE(row.isNew());
        EXPECT_TRUE(row.isModified());
        EXPECT_EQ(row.getIdentifier(), -1);
    }
    EXPECT_FALSE(changed.isNew());
    EXPECT_TRUE(changed.isModified());
    EXPECT_EQ(changed.getIdentifier(), 4);
    EXPECT_EQ(added[1].getDescriptionOf(6), "");  // the cache forgets the rolled-back row

    for (TLookupSchema& row : added)
        ASSERT_TRUE(row.store());
    ASSERT_TRUE(changed.store());
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM Status").toInt(), 3);
    EXPECT_EQ(db->value("SELECT Description FROM Status WHERE Identifier = 4").toString(), "Reopened");
    EXPECT_EQ(added[0].getIdentifier(), 5);
    EXPECT_EQ(added[1].getIdentifier(), 6);

    // A row that was reset after its store is another row: the rollback leaves it alone.
    TLookupSchema reused(dc.get());
    reused.setTableName("Status");
    reused.setDescription("Temporary");
    dc->beginTransaction();
    ASSERT_TRUE(reused.store());
    reused.reset();
    dc->rollbackTransaction();
    EXPECT_TRUE(reused.isNew());
    EXPECT_FALSE(reused.isModified());
}

TEST_P(TLookupSchemaTest, UnreadableTablesAreReportedOnceOrNotAskedAgain)
{
    // The whole list: the error carries the table's name in its trace.
    TLookupSchemaCollection cache(dc.get());
    messageBox().answer(mrCancel);
    const auto e = quillory::test::raised<ELookupSchemaError>([&] { cache.getTable("Missing"); });
    EXPECT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(e.code(), 2140);
    ASSERT_GE(e.trace().size(), 2);
    EXPECT_EQ(e.trace().at(e.trace().size() - 2), "2103 - TLookupSchema::restoreVector( Missing )");
    EXPECT_EQ(cache.getCount(), 0);

    // One row: the table is marked unavailable and this object reads it no more.
    messageBox().reset();
    TLookupSchema missing(dc.get());
    missing.setTableName("Missing");
    missing.setIdentifier(1);
    messageBox().answer(mrCancel);
    EXPECT_FALSE(missing.restore());
    EXPECT_TRUE(missing.getTableUnavailable());
    statements.clear();
    EXPECT_FALSE(missing.restore());
    EXPECT_FALSE(missing.restoreVector());
    EXPECT_TRUE(statements.isEmpty());
    EXPECT_EQ(messageBox().requests().size(), 1);
}

QUILLORY_INSTANTIATE_ALL_ENGINES(TLookupSchemaTest);
