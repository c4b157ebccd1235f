// Several programs writing to one database at once, on SQLite and PostgreSQL: new rows
// under fresh keys are never lost and never share a key, and multi-row transactions
// wait for each other instead of failing; programs starting at once on a new SQLite file
// all open it. The test program starts copies of itself as the other programs; a copy
// runs only the writer test below.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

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

// The next line of a copy that begins with the prefix, or "no answer" after the timeout;
// the copy's error lines on the way are added to `errors`.
QString readLine(QProcess& process, const QByteArray& prefix, int timeoutMs = 60000, QStringList* errors = nullptr)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith(prefix))
                return QString::fromUtf8(line);
            if (errors && line.startsWith("ERROR "))
                *errors << QString::fromUtf8(line);
        }
        const qint64 left = timeoutMs - waited.elapsed();
        if (left <= 0 || !process.waitForReadyRead(static_cast<int>(left)))
            return QStringLiteral("no answer");
    }
}

using Copies = std::vector<std::unique_ptr<QProcess>>;

// Starts the copies of one task; they answer READY when they are ready for a "go".
Copies startCopies(Engine engine, const QString& database, const QString& task, int writers, int count)
{
    Copies copies;
    for (int worker = 0; worker < writers; ++worker) {
        auto copy = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kWriterJob),
                           QStringLiteral("%1|%2|%3|%4|%5")
                               .arg(quillory::test::engineName(engine), database, task)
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
    return copies;
}

void tell(Copies& copies, const QByteArray& line)
{
    for (auto& copy : copies) {
        copy->write(line + '\n');
        copy->waitForBytesWritten(1000);
    }
}

// Lets the copies begin together, at a moment just ahead that the "go" names (a copy that
// began at once on reading it would be ahead of the others by the time that the other
// lines take to arrive); answers the number of writes that failed in all copies.
int goTogether(Copies& copies, const QByteArray& argument = QByteArray())
{
    QByteArray go = "go " + QByteArray::number(QDateTime::currentMSecsSinceEpoch() + 50);
    if (!argument.isEmpty())
        go += ' ' + argument;
    tell(copies, go);
    int failed = 0;
    for (auto& copy : copies) {
        QStringList errors;
        const QString done = readLine(*copy, "DONE ", 120000, &errors);
        EXPECT_TRUE(done.startsWith(QStringLiteral("DONE "))) << done.toStdString();
        EXPECT_EQ(done.mid(5).toInt(), 0) << errors.join(QLatin1Char('\n')).toStdString();
        failed += done.mid(5).toInt();
    }
    return failed;
}

void finish(Copies& copies)
{
    for (auto& copy : copies) {
        EXPECT_TRUE(copy->waitForFinished(30000));
        EXPECT_EQ(copy->exitCode(), 0) << copy->readAll().toStdString();
    }
}

// Runs the copies of one task at once, each writing `count` times; answers the number of
// writes that failed in all copies.
int runWriters(const TestDatabase& db, const QString& task, int writers, int count)
{
    Copies copies = startCopies(db.engine(), db.name(), task, writers, count);
    const int failed = goTogether(copies);
    finish(copies);
    return failed;
}

// A new SQLite file made as ./run.sh makes one, by every statement of the creation
// script; answers what failed.
QString fileFromCreationScript(const QString& path)
{
    QFile script(QStringLiteral(QUILLORY_SOURCE_DIR "/db/sqlite/create.sql"));
    if (!script.open(QIODevice::ReadOnly))
        return QStringLiteral("no creation script");
    const QString name = QStringLiteral("creation.") + path;
    QString failed;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            failed = db.lastError().text();
        for (QString statement : QString::fromUtf8(script.readAll()).split(QStringLiteral(";\n"))) {
            QStringList lines = statement.split(QLatin1Char('\n'));
            lines.removeIf([](const QString& line) { return line.trimmed().startsWith(QStringLiteral("--")); });
            statement = lines.join(QLatin1Char('\n')).trimmed();
            QSqlQuery query(db);
            if (failed.isEmpty() && !statement.isEmpty() && !query.exec(statement))
                failed = statement.left(60) + QStringLiteral(": ") + query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return failed;
}

// What a copy does.

void waitUntil(const std::string& goLine)
{
    const qint64 at = QByteArray::fromStdString(goLine).split(' ').value(1).toLongLong();
    for (qint64 left = at - QDateTime::currentMSecsSinceEpoch(); left > 0;
         left = at - QDateTime::currentMSecsSinceEpoch()) {
        if (left > 3)
            QThread::msleep(static_cast<unsigned long>(left - 3));
    }
}

struct CopyController {
    CopyController(bool onPostgres, const QString& database) : postgres(onPostgres)
    {
        if (postgres) {
            quillory::test::PostgresParams pg;
            if (!quillory::test::postgresParams(pg, nullptr))
                return;
            dc.setProvider(QStringLiteral("OLE: PostgreSQL Database Server"));
            dc.setHost(pg.host + QLatin1Char(':') + QString::number(pg.port));
            dc.setUsername(pg.user);
            dc.setPassword(pg.password);
        } else {
            dc.setProvider(QStringLiteral("OLE: SQLite Embedded Database"));
        }
        dc.setDatasource(database);
        // A failed statement is answered with Cancel and counted, never shown.
        dc.OnADODBEngineError = [this](const QString&, const QSqlError& error, TConnection*, const QString&,
                                       int& answer) {
            errors << error.text();
            answer = mrCancel;
        };
    }

    // Opens as the program does at its start; false (with the reason in errors) when it
    // could not.
    bool open()
    {
        try {
            if (!dc.open())
                errors << QStringLiteral("not opened");
        } catch (const TVantrellException& e) {
            errors << e.getTrace();
        }
        if (!errors.isEmpty())
            return false;
        // Commits need not reach the disk in a test (the writers take turns all the same),
        // so that the run takes seconds, not minutes.
        return postgres || !dc.actionQuery(QStringLiteral("PRAGMA synchronous = OFF"));
    }

    void report(int failed) const
    {
        for (const QString& error : errors.mid(0, 3))
            std::cout << "ERROR " << error.simplified().toStdString() << std::endl;
        std::cout << "DONE " << failed << std::endl;
    }

    bool postgres;
    TDataController dc;
    QStringList errors;
};

// Rows under fresh keys, one statement each; answers the number that failed.
int writeRows(TDataController& dc, int worker, int count)
{
    int failed = 0;
    for (int round = 0; round < count; ++round) {
        int key = -1;
        const bool insertFailed = TKeyGenerator::insertWithNewKey(
            &dc, QStringLiteral("Person"), QStringLiteral("Identifier"),
            [&](int k) {
                return QStringLiteral(
                           "INSERT INTO Person ( Identifier, Description ) VALUES ( %1, 'writer %2 row %3' )")
                    .arg(k)
                    .arg(worker)
                    .arg(round);
            },
            &key);
        if (insertFailed || key <= 0)
            ++failed;
    }
    return failed;
}

// Multi-row transactions, like a wizard's finish: each row under a fresh key, so the
// transaction reads before it writes. Answers the number that failed.
int writeTransactions(TDataController& dc, int worker, int count, QStringList& errors)
{
    int failed = 0;
    for (int round = 0; round < count; ++round) {
        try {
            dc.beginTransaction();
            for (int row = 0; row < kTransactionRows; ++row)
                TKeyGenerator::insertWithNewKey(&dc, QStringLiteral("Entry"), QStringLiteral("Identifier"), [&](int k) {
                    return QStringLiteral(
                               "INSERT INTO Entry ( Identifier, Worker, Round, Line ) VALUES ( %1, %2, %3, %4 )")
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
    return failed;
}

}  // namespace

// Runs only as a copy started by the tests below. Tasks: "keys" and "transactions" open
// the database, then write on the "go"; "start" opens a database file named by each
// "go", as a program starting on it, writes and closes it again, until "end".
TEST(ConcurrentWriterCopy, Writes)
{
    const QStringList job = qEnvironmentVariable(kWriterJob).split(QLatin1Char('|'));
    if (job.size() != 5)
        GTEST_SKIP() << "runs only as a copy started by the concurrent writer tests";
    const bool postgres = job[0] == QLatin1String("PostgreSQL");
    const QString task = job[2];
    const int worker = job[3].toInt();
    const int count = job[4].toInt();
    if (postgres) {
        quillory::test::PostgresParams pg;
        QUILLORY_REQUIRE_POSTGRES(pg);
    }

    std::string line;
    if (task == QLatin1String("start")) {
        std::cout << "READY" << std::endl;
        while (std::getline(std::cin, line) && line != "end") {
            CopyController copy(postgres, QString::fromStdString(line).section(QLatin1Char(' '), 2));
            waitUntil(line);
            copy.report(copy.open() ? writeRows(copy.dc, worker, count) : count);
        }
        return;
    }

    CopyController copy(postgres, job[1]);
    ASSERT_TRUE(copy.open()) << copy.errors.join(QLatin1Char('\n')).toStdString();
    std::cout << "READY" << std::endl;
    ASSERT_TRUE(std::getline(std::cin, line));
    waitUntil(line);
    copy.report(task == QLatin1String("keys") ? writeRows(copy.dc, worker, count)
                                              : writeTransactions(copy.dc, worker, count, copy.errors));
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
    ASSERT_TRUE(db->exec("CREATE TABLE Person ( Identifier INTEGER NOT NULL PRIMARY KEY, Description " +
                         db->textType() + " )"));
    EXPECT_EQ(runWriters(*db, QStringLiteral("keys"), kWriters, kRows), 0);
    // Every row is there, each under its own key, and the keys run 1, 2, 3 ... (highest + 1).
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM Person").toInt(), kWriters * kRows);
    EXPECT_EQ(db->value("SELECT COUNT( DISTINCT Identifier ) FROM Person").toInt(), kWriters * kRows);
    EXPECT_EQ(db->value("SELECT MAX( Identifier ) FROM Person").toInt(), kWriters * kRows);
    EXPECT_EQ(db->value("SELECT COUNT( DISTINCT Description ) FROM Person").toInt(), kWriters * kRows);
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

// Programs started at once on a new database file, made by the creation script and so not
// yet in WAL mode: each one opens it, waiting while another sets it up, and stores its
// rows. Many fresh files, as the programs meet at the opening only now and then.
TEST(ConcurrentStarts, ProgramsStartingAtOnceOnANewFileAllOpenItAndStoreTheirRows)
{
    constexpr int kFiles = 30;
    constexpr int kPrograms = 4;
    constexpr int kRows = 5;
    Copies copies = startCopies(Engine::SQLite, QString(), QStringLiteral("start"), kPrograms, kRows);
    for (int file = 0; file < kFiles; ++file) {
        SCOPED_TRACE(file);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Quillory.db"));
        ASSERT_EQ(fileFromCreationScript(path), QString());
        EXPECT_EQ(goTogether(copies, path.toUtf8()), 0);

        const QString name = QStringLiteral("check.") + path;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            // The delivered placeholder row and every program's rows, each under its own key.
            ASSERT_TRUE(query.exec(
                QStringLiteral("SELECT COUNT(*), COUNT( DISTINCT Description ), MAX( Identifier ) FROM Person")));
            ASSERT_TRUE(query.next());
            EXPECT_EQ(query.value(0).toInt(), 1 + kPrograms * kRows);
            EXPECT_EQ(query.value(1).toInt(), 1 + kPrograms * kRows);
            EXPECT_EQ(query.value(2).toInt(), 1 + kPrograms * kRows);
            ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode")));
            ASSERT_TRUE(query.next());
            EXPECT_EQ(query.value(0).toString(), QStringLiteral("wal"));
        }
        QSqlDatabase::removeDatabase(name);
    }
    tell(copies, "end");
    finish(copies);
}
