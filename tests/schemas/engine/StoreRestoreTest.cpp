// The SQL half on real databases: the statements of restore, rows beyond the count,
// store with unmodified records, failed statements that keep their marks, key
// collisions between two users, text comparisons without regard to case, and copying a
// benefits period's categories.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "foundation/Date.h"
#include "schemas/SchemaDatabase.h"
#include "schemas/household/BenefitsPeriodDetailsSchema.h"
#include "schemas/household/CasesSchema.h"
#include "schemas/household/ClaimSchema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "support/ScriptedMessageBox.h"

namespace {

using quillory::test::Engine;

class StoreRestore : public quillory::test::SchemaDatabaseTest {
protected:
    // Stores a new case of the person and answers its key.
    int addCase(int personID, const QString& description)
    {
        TCasesSchema cases(dc.get());
        cases.setPersonID(personID);
        cases.setDescription(description);
        EXPECT_TRUE(cases.store());
        return cases.getIdentifier();
    }
};

TEST_P(StoreRestore, RestoreCountsThenReadsInKeyOrder)
{
    for (const int key : {3, 1, 2}) {
        TCasesSchema cases(dc.get());
        cases.setIdentifier(key);
        cases.setPersonID(2);
        ASSERT_TRUE(cases.store());
    }
    addCase(5, QStringLiteral("another person"));
    statements.clear();

    TCasesSchema cases(dc.get());
    cases.setPersonID(2);
    ASSERT_TRUE(cases.restore());
    ASSERT_EQ(statements.size(), 2);
    EXPECT_EQ(statements[0], "SELECT COUNT(*) FROM Cases WHERE ( ( PersonID = 2 ) ) ");
    EXPECT_EQ(statements[1],
              "SELECT Identifier, Description, ItemData, PersonID, StartDate, EndDate, IsOpen, "
              "BriefDescription, EmploymentRelatedInjury, WorkersCompensation, AutoAccident, "
              "AutoAccidentState, OtherAccident, IsPregnancy, Remarks, Subjective, Objective, Action, "
              "Plan FROM Cases WHERE ( ( PersonID = 2 ) ) ORDER BY Identifier");
    QList<int> keys;
    for (bool more = cases.first(); more; more = cases.next())
        keys.append(cases.getIdentifier());
    EXPECT_EQ(keys, (QList<int>{1, 2, 3}));

    cases.reset();
    cases.setPersonID(9);
    EXPECT_FALSE(cases.restore());
    EXPECT_EQ(cases.getRecordCount(), 0);
    EXPECT_TRUE(cases.eof());
    // Without a record there is no example to restore by.
    EXPECT_EQ(
        [&] {
            try {
                cases.restore();
            } catch (const ECasesSchemaError& e) {
                return e.code();
            }
            return 0;
        }(),
        12281);
}

// A reader that needs a few fields gets the same rows with those fields and the
// Identifier read, in one SELECT; the other fields hold their null values.
TEST_P(StoreRestore, RestoreOfSomeFieldsReadsOnlyThose)
{
    for (const int key : {3, 1, 2}) {
        TCasesSchema cases(dc.get());
        cases.setIdentifier(key);
        cases.setPersonID(2);
        cases.setDescription(QStringLiteral("case %1").arg(key));
        cases.setStartDate(toDateTimeSerial(QDate(2024, 3, key)));
        ASSERT_TRUE(cases.store());
    }
    addCase(5, QStringLiteral("another person"));
    statements.clear();

    TCasesSchema cases(dc.get());
    cases.setPersonID(2);
    ASSERT_TRUE(cases.restoreFields({TCasesSchema::fStartDate, TCasesSchema::fDescription, TCasesSchema::fStartDate}));
    ASSERT_EQ(statements.size(), 1);
    EXPECT_EQ(statements[0],
              "SELECT Identifier, StartDate, Description FROM Cases WHERE ( ( PersonID = 2 ) ) ORDER BY Identifier");
    QStringList read;
    for (bool more = cases.first(); more; more = cases.next()) {
        read.append(QStringLiteral("%1 %2 %3")
                        .arg(cases.getIdentifier())
                        .arg(cases.getDescription(), TDate(cases.getStartDate()).asDateString(11)));
        EXPECT_TRUE(cases.isNull(TCasesSchema::fPersonID));
        EXPECT_TRUE(cases.isNull(TCasesSchema::fRemarks));
    }
    EXPECT_EQ(read,
              (QStringList{"1 case 1 DATE( '2024-03-01' )", "2 case 2 DATE( '2024-03-02' )",
                           "3 case 3 DATE( '2024-03-03' )"}));

    cases.reset();
    cases.setPersonID(9);
    EXPECT_FALSE(cases.restoreFields({TCasesSchema::fDescription}));
    EXPECT_EQ(cases.getRecordCount(), 0);
}

// The texts of a reader of a few fields are those getFieldValue gives after a restore:
// a whole number's decimal text, its sign included, and nothing for the null value.
TEST_P(StoreRestore, FieldTextsOfWholeNumbersAreTheFieldValues)
{
    for (const int person : {-1, 0, -7, 42, 2147483647, -2147483647 - 1})
        addCase(person, QStringLiteral("case of %1").arg(person));
    TCasesSchema all(dc.get());
    ASSERT_TRUE(all.restore());
    QList<QStringList> expected;
    for (bool more = all.first(); more; more = all.next())
        expected.append({all.getFieldValue(TCasesSchema::fIdentifier), all.getFieldValue(TCasesSchema::fPersonID)});
    ASSERT_EQ(expected.size(), 6);
    EXPECT_EQ(expected[0][1], "");
    EXPECT_EQ(expected[5][1], "-2147483648");

    TCasesSchema cases(dc.get());
    QList<QStringList> read;
    EXPECT_TRUE(cases.readFieldTexts({TCasesSchema::fIdentifier, TCasesSchema::fPersonID},
                                     [&](const QStringList& texts) { read.append(texts); }));
    EXPECT_EQ(read, expected);
}

// A reader that asks for fields as numbers gets the whole numbers the fields hold (-1
// for the null value, for a field that is no whole number and for one the table does not
// have), also for a field asked for as a text as well. Its date texts are those
// getFieldValue gives, for days near each other and far apart, days whose month and day
// change places, a time of day, and no date; its texts too, letters outside ASCII (and
// outside the first plane) and an empty text included.
TEST_P(StoreRestore, FieldNumbersAndDatesAreTheFieldValues)
{
    const QList<std::pair<int, TDateTime>> stored{
        {42, toDateTimeSerial(QDate(2024, 3, 3))},
        {-1, toDateTimeSerial(QDate(2024, 3, 12))},
        {0, toDateTimeSerial(QDate(2024, 12, 3))},
        {-7, toDateTimeSerial(QDate(2024, 3, 3))},
        {2147483647, toDateTimeSerial(QDate(1901, 1, 1))},
        {-2147483647 - 1, toDateTimeSerial(QDate(2150, 6, 30))},
        {5, toDateTimeSerial(QDate(2024, 3, 3), QTime(14, 30))},
        {6, -1.0},
    };
    for (const auto& [person, start] : stored) {
        TCasesSchema cases(dc.get());
        cases.setPersonID(person);
        if (person == 0)
            cases.setDescription(QStringLiteral("Zo\u00eb \u2013 \u0141\u00f3d\u017a \u6771\u4eac \U0001F600"));
        else if (person != -7)
            cases.setDescription(QStringLiteral("case of %1").arg(person));
        if (start >= 0)
            cases.setStartDate(start);
        ASSERT_TRUE(cases.store());
    }
    // A day written without its time of day, as another program may write it.
    if (!quillory::test::isPostgres(engine())) {
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE Cases SET StartDate = '2024-12-03' WHERE PersonID = 5")));
    }

    TCasesSchema all(dc.get());
    ASSERT_TRUE(all.restore());
    QList<QStringList> expectedTexts;
    QList<std::vector<int>> expectedNumbers;
    for (bool more = all.first(); more; more = all.next()) {
        expectedTexts.append({all.getFieldValue(TCasesSchema::fStartDate), all.getFieldValue(TCasesSchema::fIdentifier),
                              all.getFieldValue(TCasesSchema::fDescription), QString()});
        expectedNumbers.append({all.getIdentifier(), all.getFieldIntegerValue(TCasesSchema::fPersonID), -1, -1, -1});
    }
    ASSERT_EQ(expectedTexts.size(), stored.size());
    EXPECT_EQ(expectedNumbers[1][1], -1);
    EXPECT_TRUE(expectedTexts.last()[0].isEmpty());
    EXPECT_EQ(expectedTexts[2][2].size(), 16);

    TCasesSchema cases(dc.get());
    QList<QStringList> texts;
    QList<std::vector<int>> numbers;
    EXPECT_TRUE(cases.readFieldTexts(
        {TCasesSchema::fStartDate, TCasesSchema::fIdentifier, TCasesSchema::fDescription, 99},
        {TCasesSchema::fIdentifier, TCasesSchema::fPersonID, TCasesSchema::fDescription, TCasesSchema::fStartDate, 99},
        [&](const QStringList& t, const std::vector<int>& n) {
            texts.append(t);
            numbers.append(n);
        }));
    EXPECT_EQ(texts, expectedTexts);
    EXPECT_EQ(numbers, expectedNumbers);
}

// Days another program wrote as texts that no calendar has (a month past 12, a day past
// 31 or past the month's end, the year 0) read as getFieldValue reads them, and leave the
// texts of the real days they resemble as they are, whichever of the two comes first.
TEST_P(StoreRestore, DayTextsOfNoCalendarDayAreNotTakenForOtherDays)
{
    if (quillory::test::isPostgres(engine()))
        GTEST_SKIP() << "a date column of PostgreSQL keeps real days only";
    const QStringList days{"2024-01-35", "2024-02-03", "2025-01-05", "2024-14-05", "2024-02-30", "2024-03-01",
                           "2024-02-30 00:00:00", "0000-01-01", "2024-00-10", "1899-12-30", "2024-12-31"};
    for (const QString& day : days) {
        const int id = addCase(3, day);
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE Cases SET StartDate = '%1' WHERE Identifier = %2").arg(day).arg(id)));
    }
    TCasesSchema all(dc.get());
    ASSERT_TRUE(all.restore());
    QStringList expected;
    for (bool more = all.first(); more; more = all.next())
        expected.append(all.getFieldValue(TCasesSchema::fStartDate));
    ASSERT_EQ(expected.size(), days.size());
    EXPECT_EQ(expected[1], TDate(toDateTimeSerial(QDate(2024, 2, 3))).asDateString(1));
    EXPECT_EQ(expected[2], TDate(toDateTimeSerial(QDate(2025, 1, 5))).asDateString(1));

    TCasesSchema cases(dc.get());
    QStringList read;
    EXPECT_TRUE(cases.readFieldTexts({TCasesSchema::fStartDate}, {},
                                     [&](const QStringList& t, const std::vector<int>&) { read.append(t[0]); }));
    EXPECT_EQ(read, expected);
}

TEST_P(StoreRestore, RestoreKeepsRowsBeyondTheCount)
{
    addCase(2, QStringLiteral("one"));
    addCase(2, QStringLiteral("two"));
    // Another user adds a row between the COUNT and the SELECT.
    QObject::connect(dc.get(), &TDataController::OnTrace, [this](const QString& statement, TConnection*) {
        if (statement.startsWith(QStringLiteral("SELECT Identifier")))
            db->exec(QStringLiteral("INSERT INTO Cases ( Identifier, PersonID ) VALUES ( 50, 2 )"));
    });
    TCasesSchema cases(dc.get());
    cases.setPersonID(2);
    ASSERT_TRUE(cases.restore());
    EXPECT_EQ(cases.getRecordCount(), 3);
    EXPECT_TRUE(cases.locate(TCasesSchema::fIdentifier, 50));
}

TEST_P(StoreRestore, StoreWritesOnlyModifiedRecordsAndGoesOn)
{
    addCase(2, QStringLiteral("one"));
    addCase(2, QStringLiteral("two"));
    TCasesSchema cases(dc.get());
    cases.setPersonID(2);
    ASSERT_TRUE(cases.restore());
    cases.first();
    cases.next();
    cases.setRemarks(QStringLiteral("changed"));
    statements.clear();
    EXPECT_TRUE(cases.store());
    ASSERT_EQ(statements.size(), 1);
    EXPECT_TRUE(statements[0].startsWith("UPDATE Cases SET Identifier = 2, Description = 'two', "));
    EXPECT_TRUE(statements[0].endsWith(" WHERE ( Identifier = 2 ) "));
    statements.clear();
    EXPECT_TRUE(cases.store());
    EXPECT_TRUE(statements.isEmpty());
}

// Another window or user deleted the row while it was open for editing: its UPDATE
// finds nothing to change, which is reported, and the edits stay to be dealt with.
TEST_P(StoreRestore, AnUpdateOfARowThatIsGoneIsReportedAndKeepsItsMarks)
{
    const int id = addCase(2, QStringLiteral("open"));
    TCasesSchema editing(dc.get());
    editing.setIdentifier(id);
    ASSERT_TRUE(editing.restore());
    TCasesSchema other(dc.get());
    other.setIdentifier(id);
    ASSERT_TRUE(other.deleteRecords());

    editing.setRemarks(QStringLiteral("edited"));
    bool stored = true;
    try {
        stored = editing.store();
    } catch (const ECasesSchemaError& e) {
        stored = false;
        const QString trace = e.trace().join(QLatin1Char('\n'));
        EXPECT_TRUE(trace.contains(QStringLiteral("was deleted while it was being edited"))) << trace.toStdString();
    }
    EXPECT_FALSE(stored);
    EXPECT_TRUE(editing.isModifiedRecord());
    EXPECT_FALSE(editing.isNewRecord());
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM Cases").toInt(), 0);

    // An UPDATE that changes no value of a row that is there is no failure.
    const int kept = addCase(2, QStringLiteral("kept"));
    TCasesSchema same(dc.get());
    same.setIdentifier(kept);
    ASSERT_TRUE(same.restore());
    same.setRemarks(QStringLiteral("x"));
    same.setRemarks(QString());
    EXPECT_TRUE(same.store());
    EXPECT_FALSE(same.isModifiedRecord());
    EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty());
}

TEST_P(StoreRestore, FailedInsertKeepsItsMarksAndIsWrittenAgain)
{
    TPolicySchema first(dc.get());
    first.setCarrier(QStringLiteral("First"));
    ASSERT_TRUE(first.store());

    TPolicySchema policy(dc.get());
    policy.setIdentifier(first.getIdentifier());  // a key that is taken
    policy.setCarrier(QStringLiteral("Second"));
    quillory::test::messageBox().answer(mrRetry);
    quillory::test::messageBox().answer(mrCancel);
    statements.clear();
    EXPECT_FALSE(policy.store());
    EXPECT_EQ(statementsStartingWith(QStringLiteral("INSERT")).size(), 1);
    EXPECT_EQ(quillory::test::messageBox().requests().size(), 2);
    EXPECT_TRUE(policy.isNewRecord());
    EXPECT_TRUE(policy.isModifiedRecord());

    policy.setIdentifier(-1);
    EXPECT_TRUE(policy.store());
    EXPECT_FALSE(policy.isNewRecord());
    EXPECT_EQ(policy.getIdentifier(), first.getIdentifier() + 1);
    TPolicySchema read(dc.get());
    read.setCarrier(QStringLiteral("Second"));
    ASSERT_TRUE(read.restore());
    EXPECT_EQ(read.getIdentifier(), policy.getIdentifier());
}

TEST_P(StoreRestore, AKeyTakenByAnotherUserIsTakenAgainFresh)
{
    if (!quillory::test::isPostgres(engine()))
        GTEST_SKIP() << "on SQLite the key and the INSERT hold the write lock: no other program writes in between";
    // A second connection stores a claim under the very key this one is about to use.
    std::unique_ptr<TDataController> other = openController();
    ASSERT_TRUE(other);
    bool raced = false;
    QObject::connect(dc.get(), &TDataController::OnTrace, [&](const QString& statement, TConnection*) {
        if (raced || !statement.startsWith(QStringLiteral("INSERT INTO Claim")))
            return;
        raced = true;
        const int key = statement.section(QStringLiteral("VALUES ( "), 1).section(QLatin1Char(','), 0, 0).toInt();
        TClaimSchema theirs(other.get());
        theirs.setIdentifier(key);
        theirs.setDescription(QStringLiteral("theirs"));
        EXPECT_TRUE(theirs.store());
    });
    TClaimSchema mine(dc.get());
    mine.setDescription(QStringLiteral("mine"));
    ASSERT_TRUE(mine.store());  // no error box: an unscripted one would fail the test
    EXPECT_TRUE(raced);
    EXPECT_EQ(mine.getIdentifier(), 2);
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM Claim")).toInt(), 2);
    EXPECT_EQ(db->value(QStringLiteral("SELECT Description FROM Claim WHERE Identifier = 2")).toString(), "mine");
}

TEST_P(StoreRestore, AnInsertThatBreaksOffLeavesNoTakenKeyBehind)
{
    if (!quillory::test::isPostgres(engine()))
        GTEST_SKIP() << "on SQLite the key and the INSERT hold the write lock: no other program writes in between";
    // The first key collides with another user's row; the table is gone before a
    // fresh key can be read, and the user cancels the failing SELECT.
    std::unique_ptr<TDataController> other = openController();
    ASSERT_TRUE(other);
    int phase = 0;
    QObject::connect(dc.get(), &TDataController::OnTrace, [&](const QString& statement, TConnection*) {
        if (phase == 0 && statement.startsWith(QStringLiteral("INSERT INTO Claim"))) {
            phase = 1;
            const int key = statement.section(QStringLiteral("VALUES ( "), 1).section(QLatin1Char(','), 0, 0).toInt();
            TClaimSchema theirs(other.get());
            theirs.setIdentifier(key);
            EXPECT_TRUE(theirs.store());
        } else if (phase == 1 && statement.startsWith(QStringLiteral("SELECT MAX"))) {
            phase = 2;
            EXPECT_TRUE(db->exec(QStringLiteral("ALTER TABLE Claim RENAME TO ClaimAway")));
        }
    });
    quillory::test::messageBox().answer(mrCancel);
    TClaimSchema mine(dc.get());
    mine.setDescription(QStringLiteral("mine"));
    EXPECT_THROW(mine.store(), EClaimSchemaError);
    EXPECT_EQ(phase, 2);
    // No key of another user's row stays in the record for a later INSERT to repeat.
    EXPECT_EQ(mine.getIdentifier(), -1);
    EXPECT_TRUE(mine.isNewRecord());
    EXPECT_TRUE(mine.isModifiedRecord());
}

TEST_P(StoreRestore, TextsCompareWithoutRegardToCase)
{
    TPolicySchema policy(dc.get());
    policy.setCarrier(QStringLiteral("Mutual of O'Brien"));
    ASSERT_TRUE(policy.store());
    TPolicySchema other(dc.get());
    other.setCarrier(QStringLiteral("100% Care"));
    ASSERT_TRUE(other.store());

    const struct {
        int op;
        const char* text;
        int found;
    } cases[] = {
        {soEqual, "MUTUAL OF O'BRIEN", 1},    {soStartsWith, "mutual", 1}, {soStartsWith, "of", 0},
        {soContains, "O'BRIEN", 1},           {soContains, "%", 1},        {soContains, "_", 0},
        {soNotEqual, "mutual of o'brien", 1}, {soGreater, "A", 1},
    };
    for (const auto& c : cases) {
        TPolicySchema query(dc.get());
        query.setCarrier(QString::fromUtf8(c.text));
        query.setSearchOperator(TPolicySchema::fCarrier, c.op);
        query.restore();
        EXPECT_EQ(query.getRecordCount(), c.found) << c.op << " " << c.text;
    }
}

TEST_P(StoreRestore, BetweenOnNumbersAndDates)
{
    for (int day = 1; day <= 5; ++day) {
        TCasesSchema cases(dc.get());
        cases.setPersonID(day);
        cases.setStartDate(toDateTimeSerial(QDate(2024, 3, day)));
        ASSERT_TRUE(cases.store());
    }
    TCasesSchema byDate(dc.get());
    byDate.setStartDate(toDateTimeSerial(QDate(2024, 3, 2)));
    byDate.setSearchOperator(TCasesSchema::fStartDate, soBetween);
    byDate.setSearchValue(TCasesSchema::fStartDate, QStringLiteral("2024-03-04"));
    ASSERT_TRUE(byDate.restore());
    EXPECT_EQ(byDate.getRecordCount(), 3);

    TCasesSchema byNumber(dc.get());
    byNumber.setPersonID(4);
    byNumber.setSearchOperator(TCasesSchema::fPersonID, soBetween);
    byNumber.setSearchValue(TCasesSchema::fPersonID, QStringLiteral("10"));
    ASSERT_TRUE(byNumber.restore());
    EXPECT_EQ(byNumber.getRecordCount(), 2);
}

TEST_P(StoreRestore, CopyingAPeriodsCategoriesInsertsCopies)
{
    for (int benefitClass = 1; benefitClass <= 3; ++benefitClass) {
        TBenefitsPeriodDetailsSchema details(dc.get());
        details.setBenefitsPeriodID(5);
        details.setBenefitClassID(benefitClass);
        details.setDeductible(250.0 * benefitClass);
        details.setSeparateCopayment(benefitClass == 2);
        ASSERT_TRUE(details.store());
    }
    TBenefitsPeriodDetailsSchema details(dc.get());
    details.setBenefitsPeriodID(5);
    ASSERT_TRUE(details.restore());
    for (bool more = details.first(); more; more = details.next()) {
        details.setIdentifier(-1);
        details.setBenefitsPeriodID(9);
        details.setNew(true);
        details.setModified(true);
    }
    statements.clear();
    ASSERT_TRUE(details.store());
    EXPECT_EQ(statementsStartingWith(QStringLiteral("INSERT")).size(), 3);
    EXPECT_TRUE(statementsStartingWith(QStringLiteral("UPDATE")).isEmpty());
    EXPECT_EQ(
        db->value(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails WHERE BenefitsPeriodID = 5")).toInt(), 3);
    EXPECT_EQ(
        db->value(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails WHERE BenefitsPeriodID = 9")).toInt(), 3);
    EXPECT_EQ(db->value(QStringLiteral("SELECT SUM(Deductible) FROM BenefitsPeriodDetails WHERE BenefitsPeriodID = 9"))
                  .toDouble(),
              1500.0);
}

TEST_P(StoreRestore, PersonKeepsItsReservedRowAndReportsWhetherItIsNew)
{
    TPersonSchema person(dc.get());
    person.setLastName(QStringLiteral("Smith"));
    EXPECT_TRUE(person.isNew());
    ASSERT_TRUE(person.store());
    EXPECT_FALSE(person.isNew());
    EXPECT_EQ(person.getIdentifier(), 2);  // Person 1 is the reserved row

    TPersonSchema family(dc.get());
    family.setSearchOperator(TPersonSchema::fIdentifier, soNotEqual);
    family.setIdentifier(1);
    ASSERT_TRUE(family.restore());
    EXPECT_EQ(family.getRecordCount(), 1);
    EXPECT_FALSE(family.isNew());

    TPersonSchema fresh(dc.get());
    EXPECT_FALSE(fresh.deleteByID());  // Identifier -1 is written as null and matches nothing
}

TEST_P(StoreRestore, DeletesReportSuccessOnlyWhenTheStatementSucceeded)
{
    const int first = addCase(2, QStringLiteral("one"));
    addCase(2, QStringLiteral("two"));
    TCasesSchema cases(dc.get());
    cases.setIdentifier(first);
    ASSERT_TRUE(cases.restore());
    ASSERT_TRUE(cases.deleteByID());  // one row affected
    // The table goes away; the next statements fail and the user cancels them.
    ASSERT_TRUE(db->exec(QStringLiteral("DROP TABLE Cases")));
    for (int answer = 0; answer < 3; ++answer)
        quillory::test::messageBox().answer(mrCancel);
    EXPECT_FALSE(cases.deleteByID());
    cases.reset();
    cases.setPersonID(2);
    EXPECT_FALSE(cases.deleteRecords());
    EXPECT_FALSE(cases.makenull());
    EXPECT_EQ(quillory::test::messageBox().requests().size(), 3);
}

TEST_P(StoreRestore, TheInvalidDateIsWrittenAsNull)
{
    TPolicySchema policy(dc.get());
    policy.setCarrier(QStringLiteral("Mutual"));
    policy.setPolicyStartDate(toDateTimeSerial(QDate(2024, 1, 1)));
    policy.setPolicyEndDate(TDate::invalidDate());
    statements.clear();
    ASSERT_TRUE(policy.store());
    EXPECT_FALSE(statementsStartingWith(QStringLiteral("INSERT")).value(0).contains(QStringLiteral("PolicyEndDate")));

    policy.setPolicyStartDate(TDate::invalidDate());
    ASSERT_TRUE(policy.store());
    EXPECT_TRUE(
        statementsStartingWith(QStringLiteral("UPDATE")).value(0).contains(QStringLiteral("PolicyStartDate = null")));
    EXPECT_EQ(
        db->value(QStringLiteral("SELECT COUNT(*) FROM Policy WHERE PolicyStartDate IS NULL AND PolicyEndDate IS NULL"))
            .toInt(),
        1);
    TPolicySchema read(dc.get());
    read.setCarrier(QStringLiteral("Mutual"));
    ASSERT_TRUE(read.restore());
    EXPECT_TRUE(read.isNull(TPolicySchema::fPolicyStartDate));
}

TEST_P(StoreRestore, TableRightsAreFetchedOnceFromTheController)
{
    TClaimSchema claim(dc.get());
    statements.clear();
    EXPECT_TRUE(claim.canSelect());
    EXPECT_TRUE(claim.canInsert());
    EXPECT_TRUE(claim.canDelete());
    EXPECT_TRUE(claim.canUpdate());
    EXPECT_LE(statements.size(), 1);
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(StoreRestore);

// A SQLite database may keep its texts as UTF-16 (one made by another program): the
// list's texts and dates read from it are still those the fields show.
TEST(StoreRestoreUtf16, FieldTextsFromADatabaseThatKeepsUtf16AreTheFieldValues)
{
    quillory::test::DatabaseContent content = quillory::test::householdContent(Engine::SQLite);
    content.key += QStringLiteral("_utf16");
    const auto fill = content.fill;
    content.fill = [fill](quillory::test::TestDatabase& db, QString* failed) {
        return db.exec(QStringLiteral("PRAGMA encoding = 'UTF-16le'")) && fill(db, failed);
    };
    quillory::test::SchemaDatabaseSession session;
    session.db = std::make_unique<quillory::test::TestDatabase>(Engine::SQLite, &content);
    ASSERT_TRUE(session.db->isValid()) << session.db->error().toStdString();
    session.dc = session.openController();
    ASSERT_TRUE(session.dc);
    QSqlQuery encoding(session.db->database());
    ASSERT_TRUE(encoding.exec(QStringLiteral("PRAGMA encoding")) && encoding.next());
    ASSERT_EQ(encoding.value(0).toString(), QStringLiteral("UTF-16le"));

    const QString description = QStringLiteral("Zo\u00eb \u2013 \u0141\u00f3d\u017a \u6771\u4eac \U0001F600");
    TCasesSchema stored(session.dc.get());
    stored.setPersonID(3);
    stored.setDescription(description);
    stored.setStartDate(toDateTimeSerial(QDate(2024, 3, 12)));
    ASSERT_TRUE(stored.store());

    TCasesSchema cases(session.dc.get());
    QList<QStringList> texts;
    EXPECT_TRUE(cases.readFieldTexts({TCasesSchema::fDescription, TCasesSchema::fStartDate}, {},
                                     [&](const QStringList& t, const std::vector<int>&) { texts.append(t); }));
    TCasesSchema all(session.dc.get());
    ASSERT_TRUE(all.restore());
    ASSERT_TRUE(all.first());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0][0], description);
    EXPECT_EQ(texts[0], QStringList({all.getFieldValue(TCasesSchema::fDescription),
                                     all.getFieldValue(TCasesSchema::fStartDate)}));
    session.closeSession();
}

}  // namespace
