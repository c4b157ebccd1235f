// Several programs writing to one database at once, on SQLite and PostgreSQL: new rows
// under fresh keys are never lost and never share a key, and multi-row transactions
// wait for each other instead of failing. The test program starts copies of itself as
// the other programs; a copy runs only the writer test below.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "data/KeyGenerator.h"
#include "foundation/MessageDlg.h"
#include "support/DatabaseFixture.h"

using quillory::test::Engine;
using quillory::test::TestDatabase;

namespace {

// Set only for a copy: "<engine>|<database>|<task>|<worker>|<count>".
constexpr char kWriterJob[] = "QUILLORY_WRITER_JOB";

constexpr int kTransactionRows = 10;

// The next line of a copy that begins with the prefix, or "no answer" after the timeout.
QString readLine(QProcess& process, const QByteArray& prefix, int timeoutMs = 60000)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith(prefix))
                return QString::fromUtf8(line);
        }
        const qint64 left = timeoutMs - waited.elapsed();
        if (left <= 0 || !process.waitForReadyRead(static_cast<int>(left)))
            return QStringLiteral("no answer");
    }
}

// Runs the copies of one task at once (they start together on a "go"), each writing
// `count` times; answers the number of writes that failed in all copies.
int runWriters(const TestDatabase& db, const QString& task, int writers, int count)
{
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int worker = 0; worker < writers; ++worker) {
        auto copy = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kWriterJob),
                           QStringLiteral("%1|%2|%3|%4|%5")
                               .arg(quillory::test::engineName(db.engine()), db.name(), task)
                               .arg(worker)
                               .arg(count));
        copy->setProcessEnvironment(environment);
        copy->setProcessChannelMode(QProcess::MergedChannels);
        copy->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ConcurrentWriterCopy.Writes")});
        EXPECT_TRUE(copy->waitForStarted(20000));
        copies.push_back(std::move(copy));
    }
    for (auto& copy : copies)
        EXPECT_EQ(readLine(*copy, "READY"), "READY");
    for (auto& copy : copies) {
        copy->write("go\n");
        copy->waitForBytesWritten(1000);
    }
    int failed = 0;
    for (auto& copy : copies) {
        const QString done = readLine(*copy, "DONE ", 120000);
        EXPECT_TRUE(done.startsWith(QStringLiteral("DONE "))) << done.toStdString();
        failed += done.mid(5).toInt();
        EXPECT_TRUE(copy->waitForFinished(30000));
        EXPECT_EQ(copy->exitCode(), 0) << copy->readAll().toStdString();
    }
    return failed;
}

}  // namespace

// Runs only as a copy started by the tests below.
TEST(ConcurrentWriterCopy, Writes)
{
    const QStringList job = qEnvironmentVariable(kWriterJob).split(QLatin1Char('|'));
    if (job.size() != 5)
        GTEST_SKIP() << "runs only as a copy started by the concurrent writer tests";
    const bool postgres = job[0] == QLatin1String("PostgreSQL");
    const QString task = job[2];
    const int worker = job[3].toInt();
    const int count = job[4].toInt();

    TDataController dc;
    if (postgres) {
        quillory::test::PostgresParams pg;
        QUILLORY_REQUIRE_POSTGRES(pg);
        dc.setProvider(QStringLiteral("OLE: PostgreSQL Database Server"));
        dc.setHost(pg.host + QLatin1Char(':') + QString::number(pg.port));
        dc.setUsername(pg.user);
        dc.setPassword(pg.password);
    } else {
        dc.setProvider(QStringLiteral("OLE: SQLite Embedded Database"));
    }
    dc.setDatasource(job[1]);
    // A failed statement is answered with Cancel and counted, never shown.
    QStringList errors;
    dc.OnADODBEngineError = [&](const QString&, const QSqlError& error, TConnection*, const QString&, int& answer) {
        errors << error.text();
        answer = mrCancel;
    };
    ASSERT_TRUE(dc.open());
    // Commits need not reach the disk in a test (the writers take turns all the same), so
    // that the run takes seconds, not minutes.
    if (!postgres) {
        ASSERT_FALSE(dc.actionQuery(QStringLiteral("PRAGMA synchronous = OFF")));
    }
    std::cout << "READY" << std::endl;
    std::string line;
    ASSERT_TRUE(std::getline(std::cin, line));

    int failed = 0;
    for (int round = 0; round < count; ++round) {
        if (task == QLatin1String("keys")) {
            int key = -1;
            const bool insertFailed = TKeyGenerator::insertWithNewKey(
                &dc, QStringLiteral("Person"), QStringLiteral("Identifier"),
                [&](int k) {
                    return QStringLiteral("INSERT INTO Person ( Identifier, Name ) VALUES ( %1, 'writer %2 row %3' )")
                        .arg(k)
                        .arg(worker)
                        .arg(round);
                },
                &key);
            if (insertFailed || key <= 0)
                ++failed;
        } else {
            try {
                // Like a wizard's finish: each row under a fresh key, so the transaction
                // reads before it writes.
                dc.beginTransaction();
                for (int row = 0; row < kTransactionRows; ++row)
                    TKeyGenerator::insertWithNewKey(&dc, QStringLiteral("Entry"), QStringLiteral("Identifier"),
                                                    [&](int k) {
                                                        return QStringLiteral(
                                                                   "INSERT INTO Entry ( Identifier, Worker, Round, "
                                                                   "Line ) VALUES ( %1, %2, %3, %4 )")
                                                            .arg(k)
                                                            .arg(worker)
                                                            .arg(round)
                                                            .arg(row);
                                                    });
                if (!dc.commitTransaction())
                    ++failed;
            } catch (const TVantrellException& e) {
                errors << e.getTrace();
                ++failed;
            }
        }
    }
    for (const QString& error : errors.mid(0, 3))
        std::cout << "ERROR " << error.toStdString() << std::endl;
    std::cout << "DONE " << failed << std::endl;
}

class ConcurrentWriters : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDatabase>(GetParam());
        ASSERT_TRUE(db->isValid()) << db->error().toStdString();
        // The file is in WAL mode before the programs start, as a database in use is.
        if (GetParam() == Engine::SQLite) {
            ASSERT_TRUE(db->exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        }
    }
    std::unique_ptr<TestDatabase> db;
};

TEST_P(ConcurrentWriters, NewRowsUnderFreshKeysAreNeverLost)
{
    constexpr int kWriters = 8;
    constexpr int kRows = 500;
    ASSERT_TRUE(
        db->exec("CREATE TABLE Person ( Identifier INTEGER NOT NULL PRIMARY KEY, Name " + db->textType() + " )"));
    EXPECT_EQ(runWriters(*db, QStringLiteral("keys"), kWriters, kRows), 0);
    // Every row is there, each under its own key, and the keys run 1, 2, 3 ... (highest + 1).
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM Person").toInt(), kWriters * kRows);
    EXPECT_EQ(db->value("SELECT COUNT( DISTINCT Identifier ) FROM Person").toInt(), kWriters * kRows);
    EXPECT_EQ(db->value("SELECT MAX( Identifier ) FROM Person").toInt(), kWriters * kRows);
    EXPECT_EQ(db->value("SELECT COUNT( DISTINCT Name ) FROM Person").toInt(), kWriters * kRows);
}

TEST_P(ConcurrentWriters, MultiRowTransactionsWaitForEachOtherAndAllCommit)
{
    constexpr int kWriters = 4;
    constexpr int kTransactions = 200;
    ASSERT_TRUE(db->exec(
        "CREATE TABLE Entry ( Identifier INTEGER NOT NULL PRIMARY KEY, Worker INTEGER, Round INTEGER, Line INTEGER )"));
    EXPECT_EQ(runWriters(*db, QStringLiteral("transactions"), kWriters, kTransactions), 0);
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM Entry").toInt(), kWriters * kTransactions * kTransactionRows);
    EXPECT_EQ(db->value("SELECT MAX( Identifier ) FROM Entry").toInt(), kWriters * kTransactions * kTransactionRows);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentWriters, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         ::quillory::test::engineParamName);
