#pragma once
// Fresh test databases on every engine the program reaches, and a GoogleTest fixture
// that opens a data controller on one. SQLite databases are new files in a temporary
// folder; PostgreSQL databases are created under a unique name on the test server (so
// test programs running in parallel never share one) and dropped at the end. A database
// may start with given content (a household's tables, say): the content is written once
// per build tree or server into a template, and each database is made as a copy of it.
//
//   class MyTest : public quillory::test::DatabaseTest {};
//   TEST_P(MyTest, Something) { db->exec("CREATE TABLE ..."); dc->actionQuery(...); }
//   QUILLORY_INSTANTIATE_ALL_ENGINES(MyTest);
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>

#include "data/DataController.h"
#include "support/TestDatabase.h"
#include "support/TestHelpers.h"

namespace quillory::test {

enum class Engine { SQLite, PostgreSQL, PostgreSQLOdbc, SQLiteOdbc };

inline const char* engineName(Engine engine)
{
    switch (engine) {
    case Engine::SQLite: return "SQLite";
    case Engine::PostgreSQL: return "PostgreSQL";
    case Engine::PostgreSQLOdbc: return "PostgreSQLOdbc";
    case Engine::SQLiteOdbc: return "SQLiteOdbc";
    }
    return "?";
}

inline void PrintTo(Engine engine, std::ostream* out)
{
    *out << engineName(engine);
}

inline bool isPostgres(Engine engine)
{
    return engine == Engine::PostgreSQL || engine == Engine::PostgreSQLOdbc;
}

class TestDatabase;

// The content that a fresh database starts with. The key names the content and changes
// whenever the content does (a hash of the script that writes it, say); fill writes it
// into an empty database through exec(), and answers false, with what failed, when it
// cannot.
struct DatabaseContent {
    QString key;
    std::function<bool(TestDatabase& db, QString* failed)> fill;
};

// One fresh database. Setup statements run through exec() on a private connection of
// the fixture, never through a data controller. On PostgreSQL that connection is opened
// when first used: every connection costs the server a process, and many tests never
// use it.
class TestDatabase {
public:
    // An empty database, or one that starts with the content: a copy of the content's
    // template, which the first database that asks for it writes (a file in the build
    // tree for SQLite, a database on the server for PostgreSQL). Test programs running in
    // parallel may race to write it; each writes its own and the first one in stays.
    explicit TestDatabase(Engine engine, const DatabaseContent* content = nullptr) : m_engine(engine)
    {
        static int counter = 0;
        m_setupName = QStringLiteral("quillory.fixture.%1.%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        if (isPostgres(engine)) {
            if (!postgresParams(m_pg, &m_error))
                return;
            m_name = QStringLiteral("qt_%1_%2_%3")
                         .arg(QCoreApplication::applicationPid())
                         .arg(counter)
                         .arg(QRandomGenerator::global()->bounded(1000000));
            QString create = QStringLiteral("CREATE DATABASE ") + m_name;
            if (content) {
                const QString source = postgresTemplate(*content);
                if (source.isEmpty())
                    return;
                create += QStringLiteral(" TEMPLATE ") + source;
            }
            // Copying the template's files costs the server about half the work of copying
            // it page by page through the shared buffers (the default from 15 on).
            bool fileCopy = false;
            if (!adminExec(QStringLiteral("SELECT 1 WHERE current_setting('server_version_num')::int >= 150000"),
                           nullptr, &fileCopy))
                return;
            if (fileCopy)
                create += QStringLiteral(" STRATEGY FILE_COPY");
            if (!adminExec(create))
                return;
            m_created = true;
        } else {
            if (!m_dir.isValid()) {
                m_error = QStringLiteral("no temporary folder");
                return;
            }
            m_name = m_dir.filePath(QStringLiteral("test.db"));
            if (content && !copySqliteTemplate(*content))
                return;
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_setupName);
            db.setDatabaseName(m_name);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (!db.open())
                m_error = db.lastError().text();
        }
    }

    ~TestDatabase()
    {
        closeSetupConnection();
        if (m_created)
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name + QStringLiteral(" WITH (FORCE)"));
        closeAdminConnection();
    }

    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    Engine engine() const { return m_engine; }
    // The fixture's own connection, for reading rows whole.
    QSqlDatabase database() const { return setupConnection(); }
    // The SQLite file, or the PostgreSQL database's name.
    QString name() const { return m_name; }
    // The provider text that reaches this engine.
    QString provider() const
    {
        switch (m_engine) {
        case Engine::SQLite: return QStringLiteral("OLE: SQLite Embedded Database");
        case Engine::PostgreSQL: return QStringLiteral("OLE: PostgreSQL Database Server");
        case Engine::PostgreSQLOdbc: return QStringLiteral("ODBC: PostgreSQL Unicode");
        case Engine::SQLiteOdbc: return QStringLiteral("ODBC: SQLite3");
        }
        return {};
    }
    // A case-insensitive text column type of this engine.
    QString textType() const
    {
        return isPostgres(m_engine) ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE");
    }

    // Fills the controller's login values for this database.
    void configure(TDataController& controller) const
    {
        controller.setProvider(provider());
        controller.setDatasource(m_name);
        if (isPostgres(m_engine)) {
            controller.setHost(m_pg.host + QLatin1Char(':') + QString::number(m_pg.port));
            controller.setUsername(m_pg.user);
            controller.setPassword(m_pg.password);
        }
    }

    // Runs a setup statement; false (with a test failure) when it fails.
    bool exec(const QString& sql)
    {
        QSqlQuery query(setupConnection());
        if (query.exec(sql))
            return true;
        ADD_FAILURE() << "setup statement failed: " << sql.toStdString() << ": "
                      << query.lastError().text().toStdString();
        return false;
    }

    // Runs a statement that may fail, as another program's would: false when it failed.
    bool tryExec(const QString& sql)
    {
        QSqlQuery query(setupConnection());
        return query.exec(sql);
    }

    // Rows of the table for which the condition holds are refused from now on (INSERT and
    // UPDATE), to make a statement of the program fail; the condition names the columns
    // as "$.Column", and without one every row is refused.
    bool refuse(const QString& table, const QString& condition = QString())
    {
        if (isPostgres(m_engine)) {
            QString check = condition.isEmpty() ? QStringLiteral("TRUE") : condition;
            check.replace(QStringLiteral("$."), QString());
            return exec(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT refused_%1 CHECK ( NOT ( %2 ) ) NOT VALID")
                            .arg(table, check));
        }
        QString when = condition;
        when.replace(QStringLiteral("$."), QStringLiteral("NEW."));
        if (!when.isEmpty())
            when = QStringLiteral("WHEN ") + when;
        for (const char* action : {"INSERT", "UPDATE"})
            if (!exec(QStringLiteral("CREATE TRIGGER refused_%1_%2 BEFORE %2 ON %1 %3 BEGIN SELECT "
                                     "RAISE(ABORT, 'refused'); END")
                          .arg(table, QString::fromLatin1(action), when)))
                return false;
        return true;
    }
    // Takes the refusal back.
    bool allow(const QString& table)
    {
        if (isPostgres(m_engine))
            return exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT refused_%1").arg(table));
        for (const char* action : {"INSERT", "UPDATE"})
            if (!exec(QStringLiteral("DROP TRIGGER refused_%1_%2").arg(table, QString::fromLatin1(action))))
                return false;
        return true;
    }

    // The first column of the first row of a SELECT, read on the setup connection.
    QVariant value(const QString& sql)
    {
        QSqlQuery query(setupConnection());
        if (!query.exec(sql) || !query.next()) {
            ADD_FAILURE() << "setup query failed: " << sql.toStdString() << ": "
                          << query.lastError().text().toStdString();
            return {};
        }
        return query.value(0);
    }

    const PostgresParams& postgres() const { return m_pg; }

private:
    // The setup connection, opened first when it is not open yet (PostgreSQL only: the
    // SQLite file is opened with the database).
    QSqlDatabase setupConnection() const
    {
        if (!isPostgres(m_engine) || !m_created || QSqlDatabase::contains(m_setupName))
            return QSqlDatabase::database(m_setupName, false);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_setupName);
        db.setHostName(m_pg.host);
        db.setPort(m_pg.port);
        db.setDatabaseName(m_name);
        db.setUserName(m_pg.user);
        db.setPassword(m_pg.password);
        if (!db.open())
            ADD_FAILURE() << "the setup connection did not open: " << db.lastError().text().toStdString();
        return db;
    }

    // Runs a statement on the server's own test database; false, with the reason in
    // m_error (or in *error when given), when it fails. With `found` the statement is a
    // SELECT and *found tells whether it gave a row. The connection stays open for the
    // next statement of this database (each connection costs the server a process).
    bool adminExec(const QString& sql, QString* error = nullptr, bool* found = nullptr)
    {
        QString& why = error ? *error : m_error;
        const QString name = m_setupName + QStringLiteral(".admin");
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!db.isOpen()) {
            db.setHostName(m_pg.host);
            db.setPort(m_pg.port);
            db.setDatabaseName(m_pg.database);
            db.setUserName(m_pg.user);
            db.setPassword(m_pg.password);
            if (!db.open()) {
                why = db.lastError().text();
                return false;
            }
        }
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            why = query.lastError().text();
            return false;
        }
        if (found)
            *found = query.next();
        return true;
    }

    void closeAdminConnection()
    {
        const QString name = m_setupName + QStringLiteral(".admin");
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    // Closes the setup connection (a template is copied only when no one is connected).
    void closeSetupConnection()
    {
        if (QSqlDatabase::contains(m_setupName)) {
            QSqlDatabase::database(m_setupName, false).close();
            QSqlDatabase::removeDatabase(m_setupName);
        }
    }

    // Writes the content into a fresh database of this engine; false (with m_error) when
    // it cannot. The database stays open for the caller to copy.
    bool writeContent(TestDatabase& into, const DatabaseContent& content)
    {
        if (!into.isValid()) {
            m_error = QStringLiteral("the template database: ") + into.error();
            return false;
        }
        QString failed;
        if (!content.fill(into, &failed)) {
            m_error = QStringLiteral("the template's content failed at: ") + failed;
            return false;
        }
        into.closeSetupConnection();
        return true;
    }

    // The server's template database of the content, written first when it is not there
    // yet; empty (with m_error) when it cannot be.
    QString postgresTemplate(const DatabaseContent& content)
    {
        QString key = content.key.toLower();
        key.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
        const QString name = QStringLiteral("qtpl_") + key.left(50);
        bool found = false;
        if (!adminExec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(name), nullptr, &found))
            return {};
        if (found)
            return name;
        TestDatabase writer(m_engine);
        if (!writeContent(writer, content))
            return {};
        // Renamed only when whole, so that no one copies a half-written template. Another
        // program may have put its own in place meanwhile: then that one is used, and ours
        // is dropped with its writer.
        QString lost;
        if (adminExec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(writer.m_name, name), &lost))
            writer.m_created = false;
        else if (!adminExec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(name), nullptr,
                            &found) ||
                 !found) {
            m_error = QStringLiteral("the template database could not be put in place: ") + lost;
            return {};
        }
        return name;
    }

    // Copies the content's template file into this database's file, writing the template
    // first when it is not there yet; false (with m_error) when it cannot.
    bool copySqliteTemplate(const DatabaseContent& content)
    {
#ifdef QUILLORY_BINARY_DIR
        const QString folder = QStringLiteral(QUILLORY_BINARY_DIR "/test-templates");
#else
        const QString folder = QDir::tempPath() + QStringLiteral("/quillory-test-templates");
#endif
        const QString file = folder + QLatin1Char('/') + content.key + QStringLiteral(".db");
        if (!QFileInfo::exists(file)) {
            TestDatabase writer(m_engine);
            if (!writeContent(writer, content))
                return false;
            // Copied under a name of its own and renamed when whole, so that no one copies
            // a half-written template; a rename replaces another program's template alike.
            const QString part = file + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
            QFile::remove(part);
            if (!QDir().mkpath(folder) || !QFile::copy(writer.name(), part) ||
                std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) != 0) {
                QFile::remove(part);
                m_error = QStringLiteral("the template file could not be written: ") + file;
                return false;
            }
        }
        if (!QFile::copy(file, m_name) ||
            !QFile::setPermissions(m_name, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            m_error = QStringLiteral("the template file could not be copied: ") + file;
            return false;
        }
        return true;
    }

    Engine m_engine;
    QTemporaryDir m_dir;
    PostgresParams m_pg;
    QString m_setupName;
    QString m_name;
    QString m_error;
    bool m_created = false;
};

// A fresh database of the parameter's engine and a data controller opened on it.
class DatabaseTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { SetUpWith(nullptr); }

    // The database starts with the content. With openController false the controller
    // is set up for the database but left closed.
    void SetUpWith(const DatabaseContent* content, bool openController = true)
    {
        db = std::make_unique<TestDatabase>(GetParam(), content);
        ASSERT_TRUE(db->isValid()) << db->error().toStdString();
        dc = std::make_unique<TDataController>();
        db->configure(*dc);
        if (!openController)
            return;
        try {
            ASSERT_TRUE(dc->open()) << "the controller did not open";
        } catch (const TVantrellException& e) {
            FAIL() << "the controller did not open: "
                   << e.getTrace().replace(QLatin1Char('\r'), QLatin1Char('\n')).toStdString();
        }
    }

    void TearDown() override
    {
        dc.reset();
        db.reset();
    }

    Engine engine() const { return GetParam(); }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TDataController> dc;
};

inline std::string engineParamName(const ::testing::TestParamInfo<Engine>& info)
{
    return engineName(info.param);
}

}  // namespace quillory::test

#define QUILLORY_INSTANTIATE_ALL_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P( \
        Engines, Suite, \
        ::testing::Values(::quillory::test::Engine::SQLite, ::quillory::test::Engine::PostgreSQL, \
                          ::quillory::test::Engine::PostgreSQLOdbc, ::quillory::test::Engine::SQLiteOdbc), \
        ::quillory::test::engineParamName)

// The pages, letters and graphs: on every engine, but in the instrumented build on the two
// native drivers only. The ODBC routes differ only below the pages, where the data tests
// check them on every engine in that build too; the pages on them would double the
// instrumented run's longest part.
#if defined(__SANITIZE_ADDRESS__)
#define QUILLORY_INSTANTIATE_OUTPUT_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, \
                             ::testing::Values(::quillory::test::Engine::SQLite, ::quillory::test::Engine::PostgreSQL), \
                             ::quillory::test::engineParamName)
#else
#define QUILLORY_INSTANTIATE_OUTPUT_ENGINES(Suite) QUILLORY_INSTANTIATE_ALL_ENGINES(Suite)
#endif
