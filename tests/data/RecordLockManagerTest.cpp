// Record locks on every engine: registrations, refusals that name the holder, stale
// locks, unlocking only one's own lock, the unchecked mode; and two programs racing for
// the same records on PostgreSQL (the test program starts itself again as the second
// program, which runs only the helper test below).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <iostream>
#include <optional>
#include <string>

#include "data/RecordLockManager.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestHelpers.h"

using quillory::test::Engine;
using quillory::test::messageBox;

namespace {

// The committed creation script of an engine.
QString committedScript(bool postgres)
{
    QFile file(QStringLiteral(QUILLORY_SOURCE_DIR "/") +
               (postgres ? QStringLiteral("db/postgres/create.sql") : QStringLiteral("db/sqlite/create.sql")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Creates the lock tables with the statements of the committed creation scripts.
bool createLockTables(quillory::test::TestDatabase& db)
{
    int created = 0;
    for (QString statement : committedScript(quillory::test::isPostgres(db.engine())).split(QStringLiteral(";\n"))) {
        QStringList lines = statement.split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.trimmed().startsWith(QStringLiteral("--")); });
        statement = lines.join(QLatin1Char('\n')).trimmed();
        if (!statement.startsWith(QStringLiteral("CREATE")) || !statement.contains(QStringLiteral(" RLM")))
            continue;
        if (!db.exec(statement))
            return false;
        ++created;
    }
    return created == 4;
}

// Every statement a controller starts.
struct StatementLog {
    explicit StatementLog(TDataController* dc)
    {
        QObject::connect(dc, &TDataController::OnTrace, &scope,
                         [this](const QString& statement, TConnection*) { statements << statement; });
    }
    QStringList statements;
    QObject scope;
};

}  // namespace

class TRecordLockManagerTest : public quillory::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(createLockTables(*db));
    }

    // A second program on the same database.
    std::unique_ptr<TDataController> secondController()
    {
        auto controller = std::make_unique<TDataController>();
        db->configure(*controller);
        EXPECT_TRUE(controller->open());
        return controller;
    }

    int count(const QString& where) { return db->value("SELECT COUNT(*) FROM " + where).toInt(); }
};

// Two programs on one database, logged in: alice on the fixture's controller, bob on a
// second one.
class TRecordLockTwoUsersTest : public TRecordLockManagerTest {
protected:
    void SetUp() override
    {
        TRecordLockManagerTest::SetUp();
        if (HasFatalFailure())
            return;
        dc2 = secondController();
        alice.emplace(dc.get());
        bob.emplace(dc2.get());
        alice->login("alice", "pc1");
        bob->login("bob", "pc2");
        ASSERT_NE(alice->userID(), bob->userID());
    }
    void TearDown() override
    {
        bob.reset();
        alice.reset();
        dc2.reset();
        TRecordLockManagerTest::TearDown();
    }

    std::unique_ptr<TDataController> dc2;
    std::optional<TRecordLockManager> alice;
    std::optional<TRecordLockManager> bob;
};

TEST(TRecordLockManagerModes, DataSharingModeValues)
{
    EXPECT_EQ(TRecordLockManager::modeOf("1"), lmMultiUser);
    EXPECT_EQ(TRecordLockManager::modeOf("2"), lmSingleUserChecked);
    EXPECT_EQ(TRecordLockManager::modeOf("3"), lmSingleUserUnchecked);
    EXPECT_EQ(TRecordLockManager::modeOf(""), lmMultiUser);
    EXPECT_EQ(TRecordLockManager::modeOf("4"), lmMultiUser);
}

TEST_P(TRecordLockManagerTest, UncheckedModeRunsNoLockStatement)
{
    StatementLog log(dc.get());
    TRecordLockManager manager(dc.get());
    EXPECT_EQ(manager.userID(), -1);
    manager.setMode(TRecordLockManager::modeOf("3"));
    manager.login("alice", "pc1");
    EXPECT_EQ(manager.userID(), 0);
    EXPECT_TRUE(manager.lockRecord("Policy", 7));
    EXPECT_TRUE(manager.lockRecord("Policy", 7));
    manager.unlockRecord("Policy", 7);
    manager.logout();
    EXPECT_TRUE(log.statements.isEmpty()) << log.statements.join('\n').toStdString();
    EXPECT_EQ(count("RLMUsers"), 0);
    EXPECT_EQ(count("RLMRecords"), 0);
}

TEST_P(TRecordLockManagerTest, SameRecordInASecondWindowIsRefusedAndNamesTheHolder)
{
    for (const TLockMode mode : {lmMultiUser, lmSingleUserChecked}) {
        SCOPED_TRACE(mode);
        TRecordLockManager manager(dc.get());
        manager.setMode(mode);
        manager.login("alice", "pc1");
        ASSERT_GT(manager.userID(), 0);
        EXPECT_TRUE(manager.lockRecord("Policy", 7));
        EXPECT_FALSE(manager.lockRecord("Policy", 7));
        EXPECT_EQ(manager.holderID(), manager.userID());
        EXPECT_EQ(manager.holderName(), "alice");
        // Another record, and the same number in another table, are free.
        EXPECT_TRUE(manager.lockRecord("Policy", 8));
        EXPECT_TRUE(manager.lockRecord("Person", 7));
        manager.unlockRecord("Policy", 7);
        EXPECT_TRUE(manager.lockRecord("Policy", 7));
        manager.logout();
        EXPECT_EQ(count("RLMRecords"), 0);
        EXPECT_EQ(count("RLMUsers"), 0);
    }
}

TEST_P(TRecordLockTwoUsersTest, AnotherUsersLockStaysUntilItsHolderLetsGo)
{
    ASSERT_TRUE(alice->lockRecord("O'Brien", 3));
    EXPECT_FALSE(bob->lockRecord("O'Brien", 3));
    EXPECT_EQ(bob->holderID(), alice->userID());
    EXPECT_EQ(bob->holderName(), "alice");

    bob->unlockRecord("O'Brien", 3);  // not his lock
    EXPECT_EQ(count("RLMRecords WHERE Recnum = 3"), 1);
    EXPECT_FALSE(bob->lockRecord("O'Brien", 3));

    alice->unlockRecord("O'Brien", 3);
    EXPECT_TRUE(bob->lockRecord("O'Brien", 3));
    EXPECT_FALSE(alice->lockRecord("O'Brien", 3));
    EXPECT_EQ(alice->holderName(), "bob");
    EXPECT_EQ(db->value("SELECT Tablename FROM RLMRecords").toString(), "O'Brien");
}

// Moving a lock to another record takes the new record and lets go of the old one in
// one statement; a record somebody holds is refused as lockRecord refuses it, and the
// old record stays held.
TEST_P(TRecordLockTwoUsersTest, MovingALockTakesTheNewRecordAndLetsTheOldOneGo)
{
    ASSERT_TRUE(alice->lockRecord("Policy", 1));

    StatementLog log(dc.get());
    EXPECT_TRUE(alice->moveLock("Policy", 1, 2));
    EXPECT_EQ(log.statements.size(), 1);
    EXPECT_TRUE(bob->lockRecord("Policy", 1));
    EXPECT_FALSE(bob->lockRecord("Policy", 2));
    EXPECT_EQ(bob->holderName(), "alice");

    // Bob holds 1: the move is refused, naming him, and 2 stays alice's.
    EXPECT_FALSE(alice->moveLock("Policy", 2, 1));
    EXPECT_EQ(alice->holderName(), "bob");
    EXPECT_FALSE(bob->lockRecord("Policy", 2));
    // Another table's record of the same number is another record.
    EXPECT_TRUE(alice->moveLock("Person", 7, 1));
    EXPECT_EQ(count("RLMRecords WHERE Tablename = 'Person' AND Recnum = 1"), 1);

    // A stale holder's lock is taken over; a record alice does not hold moves nothing
    // of hers but is still taken.
    ASSERT_TRUE(db->exec("INSERT INTO RLMRecords VALUES (90, 99, 'Policy', 5)"));
    EXPECT_TRUE(alice->moveLock("Policy", 2, 5));
    EXPECT_TRUE(bob->lockRecord("Policy", 2));
    EXPECT_TRUE(alice->moveLock("Policy", 3, 6));
    EXPECT_EQ(count(QStringLiteral("RLMRecords WHERE RLMUserID = %1 AND Tablename = 'Policy'").arg(alice->userID())), 2);
    EXPECT_FALSE(bob->lockRecord("Policy", 5));
    EXPECT_FALSE(bob->lockRecord("Policy", 6));
}

TEST_P(TRecordLockManagerTest, QuotesInNamesAreDoubled)
{
    StatementLog log(dc.get());
    TRecordLockManager manager(dc.get());
    manager.login("o'hara", "pc'1");
    EXPECT_TRUE(manager.lockRecord("Ta'ble", 1));
    manager.unlockRecord("Ta'ble", 1);
    for (const QString& statement : log.statements)
        EXPECT_EQ(statement.count('\'') % 2, 0) << statement.toStdString();
    EXPECT_TRUE(log.statements.filter("'Ta''ble'").size() >= 2);
    EXPECT_EQ(db->value("SELECT Username FROM RLMUsers").toString(), "o'hara");
}

TEST_P(TRecordLockManagerTest, LoggingInAgainReplacesEveryEarlierRegistrationAndItsLocks)
{
    // Two registrations left behind by programs of alice on pc1 that ended without logging
    // out, one of alice on another computer and one of bob, each holding a lock.
    ASSERT_TRUE(db->exec("INSERT INTO RLMUsers VALUES (50, 'alice', 'pc1')"));
    ASSERT_TRUE(db->exec("INSERT INTO RLMUsers VALUES (51, 'alice', 'pc1')"));
    ASSERT_TRUE(db->exec("INSERT INTO RLMUsers VALUES (52, 'alice', 'pc2')"));
    ASSERT_TRUE(db->exec("INSERT INTO RLMUsers VALUES (53, 'bob', 'pc1')"));
    for (int user = 50; user <= 53; ++user)
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO RLMRecords VALUES (%1, %1, 'Policy', %1)").arg(user)));

    TRecordLockManager manager(dc.get());
    manager.login("alice", "pc1");
    EXPECT_EQ(manager.userID(), 54);
    EXPECT_EQ(count("RLMUsers WHERE Username = 'alice' AND Computername = 'pc1'"), 1);
    EXPECT_EQ(count("RLMRecords WHERE RLMUserID IN (50, 51)"), 0);
    EXPECT_EQ(count("RLMRecords WHERE RLMUserID IN (52, 53)"), 2);
    EXPECT_TRUE(manager.lockRecord("Policy", 50));
    EXPECT_FALSE(manager.lockRecord("Policy", 53));
    EXPECT_EQ(manager.holderName(), "bob");

    // The same program logging in twice.
    manager.login("alice", "pc1");
    EXPECT_EQ(count("RLMUsers WHERE Username = 'alice' AND Computername = 'pc1'"), 1);
    EXPECT_EQ(count("RLMRecords WHERE Recnum = 50"), 0);
    EXPECT_EQ(count("RLMUsers"), 3);
}

TEST_P(TRecordLockManagerTest, LockOfAHolderNoLongerRegisteredIsTakenOver)
{
    ASSERT_TRUE(db->exec("INSERT INTO RLMRecords VALUES (1, 99, 'Policy', 3)"));
    ASSERT_TRUE(db->exec("INSERT INTO RLMRecords VALUES (2, NULL, 'Policy', 4)"));
    TRecordLockManager manager(dc.get());
    manager.login("alice", "pc1");
    EXPECT_TRUE(manager.lockRecord("Policy", 3));
    EXPECT_TRUE(manager.lockRecord("Policy", 4));
    EXPECT_EQ(count("RLMRecords"), 2);
    EXPECT_EQ(count(QStringLiteral("RLMRecords WHERE RLMUserID = %1").arg(manager.userID())), 2);
}

TEST_P(TRecordLockTwoUsersTest, LogoutRemovesEveryLockOfThisProgramOnly)
{
    for (int record = 1; record <= 3; ++record)
        ASSERT_TRUE(alice->lockRecord("Policy", record));
    ASSERT_TRUE(bob->lockRecord("Policy", 4));

    alice->logout();
    EXPECT_EQ(alice->userID(), -1);
    EXPECT_EQ(count("RLMRecords"), 1);
    EXPECT_EQ(count("RLMUsers"), 1);
    EXPECT_TRUE(bob->lockRecord("Policy", 1));

    // Nobody is logged in: a lock would have no holder.
    const auto e = quillory::test::raised<ERecordLockManagerError>([&] { alice->lockRecord("Policy", 9); });
    EXPECT_EQ(e.code(), 6302);
    EXPECT_EQ(e.message(), "TRecordLockManager::lockRecord - nobody is logged in");
}

TEST_P(TRecordLockManagerTest, DatabaseFailuresAreRaisedWithTheMethodsLine)
{
    ASSERT_TRUE(db->exec("DROP TABLE RLMUsers"));
    TRecordLockManager manager(dc.get());
    messageBox().answer(mrCancel);
    const auto e = quillory::test::raised<ERecordLockManagerError>([&] { manager.login("alice", "pc1"); });
    EXPECT_EQ(e.code(), 6300);
    EXPECT_EQ(e.trace().last(), "6300 - TRecordLockManager::login");
    EXPECT_EQ(manager.userID(), -1);
}

QUILLORY_INSTANTIATE_ALL_ENGINES(TRecordLockManagerTest);
QUILLORY_INSTANTIATE_ALL_ENGINES(TRecordLockTwoUsersTest);

TEST(TRecordLockManagerScripts, CommittedScriptsKeepOneLockPerRecord)
{
    for (const bool postgres : {false, true})
        EXPECT_TRUE(committedScript(postgres).contains(
            QStringLiteral("CREATE UNIQUE INDEX RLMRecords_Tablename_Recnum ON RLMRecords (Tablename, Recnum);")))
            << (postgres ? "PostgreSQL" : "SQLite");
}

// --- Two programs racing on PostgreSQL ---

namespace {

constexpr char RaceDatabase[] = "QUILLORY_RACE_DATABASE";  // set only for the second program
constexpr int kRounds = 200;

void configurePostgres(TDataController& dc, const quillory::test::PostgresParams& pg, const QString& database)
{
    dc.setProvider(QStringLiteral("OLE: PostgreSQL Database Server"));
    dc.setHost(pg.host + QLatin1Char(':') + QString::number(pg.port));
    dc.setUsername(pg.user);
    dc.setPassword(pg.password);
    dc.setDatasource(database);
}

// The next line of the second program that begins with the prefix.
QString readLine(QProcess& process, const QByteArray& prefix)
{
    for (;;) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith(prefix))
                return QString::fromUtf8(line);
        }
        if (!process.waitForReadyRead(30000))
            return QStringLiteral("no answer");
    }
}

}  // namespace

// Runs only as the second program: locks the record of each round it is told.
TEST(TRecordLockManagerRaceCopy, LockRounds)
{
    const QString database = qEnvironmentVariable(RaceDatabase);
    if (database.isEmpty())
        GTEST_SKIP() << "runs only as the second program of the race test";
    quillory::test::PostgresParams pg;
    QUILLORY_REQUIRE_POSTGRES(pg);
    TDataController dc;
    configurePostgres(dc, pg, database);
    ASSERT_TRUE(dc.open());
    TRecordLockManager bob(&dc);
    bob.login("bob", "pc2");
    std::cout << "READY" << std::endl;
    std::string line;
    while (std::getline(std::cin, line) && line != "quit") {
        const int round = std::stoi(line);
        const bool won = bob.lockRecord("Race", round);
        std::cout << "ROUND " << round << (won ? " won" : " lost ") << (won ? "" : bob.holderName().toStdString())
                  << std::endl;
    }
    bob.logout();
}

TEST(TRecordLockManagerRace, TwoProgramsLockingOneRecordExactlyOneWins)
{
    quillory::test::TestDatabase db(Engine::PostgreSQL);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    ASSERT_TRUE(createLockTables(db));
    TDataController dc;
    db.configure(dc);
    ASSERT_TRUE(dc.open());
    TRecordLockManager alice(&dc);
    alice.login("alice", "pc1");

    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(RaceDatabase), db.name());
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=TRecordLockManagerRaceCopy.LockRounds")});
    ASSERT_TRUE(copy.waitForStarted(20000));
    ASSERT_EQ(readLine(copy, "READY"), "READY");

    int aliceWins = 0;
    int bobWins = 0;
    for (int round = 1; round <= kRounds; ++round) {
        copy.write(QByteArray::number(round) + '\n');
        copy.waitForBytesWritten(1000);
        // Varying head starts, so that each program is sometimes first.
        QThread::usleep(static_cast<unsigned long>((round % 5) * 300));
        const bool aliceWon = alice.lockRecord("Race", round);
        const QString answer = readLine(copy, "ROUND ");
        const bool bobWon = answer == QStringLiteral("ROUND %1 won").arg(round);
        ASSERT_NE(aliceWon, bobWon) << "round " << round << ": " << answer.toStdString();
        if (aliceWon)
            EXPECT_EQ(answer, QStringLiteral("ROUND %1 lost alice").arg(round));
        else
            EXPECT_EQ(alice.holderName(), "bob") << "round " << round;
        aliceWon ? ++aliceWins : ++bobWins;
    }
    copy.write("quit\n");
    ASSERT_TRUE(copy.waitForFinished(30000));
    EXPECT_EQ(copy.exitCode(), 0) << copy.readAll().toStdString();

    EXPECT_EQ(db.value("SELECT COUNT(*) FROM RLMRecords WHERE Tablename = 'Race'").toInt(),
              aliceWins);  // bob logged out
    std::cout << "alice won " << aliceWins << " rounds, bob " << bobWins << std::endl;
    EXPECT_GT(aliceWins, 0);
    EXPECT_GT(bobWins, 0);
    alice.logout();
}
