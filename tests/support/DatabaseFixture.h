#pragma once
// Fresh test databases on every engine the program reaches, and a GoogleTest fixture
// that opens a data controller on one. SQLite databases are new files in a temporary
// folder; PostgreSQL databases are created under a unique name on the test server (so
// test programs running in parallel never share one) and dropped at the end.
//
//   class MyTest : public quillory::test::DatabaseTest {};
//   TEST_P(MyTest, Something) { db->exec("CREATE TABLE ..."); dc->actionQuery(...); }
//   QUILLORY_INSTANTIATE_ALL_ENGINES(MyTest);
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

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

// One fresh database. Setup statements run through exec() on a private connection of
// the fixture, never through a data controller.
class TestDatabase {
public:
    explicit TestDatabase(Engine engine) : m_engine(engine)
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
            if (!adminExec(QStringLiteral("CREATE DATABASE ") + m_name))
                return;
            m_created = true;
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_setupName);
            db.setHostName(m_pg.host);
            db.setPort(m_pg.port);
            db.setDatabaseName(m_name);
            db.setUserName(m_pg.user);
            db.setPassword(m_pg.password);
            if (!db.open())
                m_error = db.lastError().text();
        } else {
            if (!m_dir.isValid()) {
                m_error = QStringLiteral("no temporary folder");
                return;
            }
            m_name = m_dir.filePath(QStringLiteral("test.db"));
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_setupName);
            db.setDatabaseName(m_name);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (!db.open())
                m_error = db.lastError().text();
        }
    }

    ~TestDatabase()
    {
        if (QSqlDatabase::contains(m_setupName)) {
            QSqlDatabase::database(m_setupName, false).close();
            QSqlDatabase::removeDatabase(m_setupName);
        }
        if (m_created)
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name + QStringLiteral(" WITH (FORCE)"));
    }

    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    Engine engine() const { return m_engine; }
    // The fixture's own connection, for reading rows whole.
    QSqlDatabase database() const { return QSqlDatabase::database(m_setupName, false); }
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
        QSqlQuery query(QSqlDatabase::database(m_setupName, false));
        if (query.exec(sql))
            return true;
        ADD_FAILURE() << "setup statement failed: " << sql.toStdString() << ": "
                      << query.lastError().text().toStdString();
        return false;
    }

    // Runs a statement that may fail, as another program's would: false when it failed.
    bool tryExec(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_setupName, false));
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
        QSqlQuery query(QSqlDatabase::database(m_setupName, false));
        if (!query.exec(sql) || !query.next()) {
            ADD_FAILURE() << "setup query failed: " << sql.toStdString() << ": "
                          << query.lastError().text().toStdString();
            return {};
        }
        return query.value(0);
    }

    const PostgresParams& postgres() const { return m_pg; }

private:
    bool adminExec(const QString& sql)
    {
        const QString name = m_setupName + QStringLiteral(".admin");
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(m_pg.host);
            db.setPort(m_pg.port);
            db.setDatabaseName(m_pg.database);
            db.setUserName(m_pg.user);
            db.setPassword(m_pg.password);
            if (!db.open()) {
                m_error = db.lastError().text();
            } else {
                QSqlQuery query(db);
                ok = query.exec(sql);
                if (!ok)
                    m_error = query.lastError().text();
                query.finish();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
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
    void SetUp() override
    {
        db = std::make_unique<TestDatabase>(GetParam());
        ASSERT_TRUE(db->isValid()) << db->error().toStdString();
        dc = std::make_unique<TDataController>();
        db->configure(*dc);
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
