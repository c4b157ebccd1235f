#pragma once
// A fresh database built from the committed creation script of its engine, with a data
// controller opened on it, for the table-schema tests on SQLite and PostgreSQL. Every
// statement that the controller runs is recorded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

#include "data/DataController.h"
#include "schemas/household/CreationScript.h"
#include "support/TestDatabase.h"

namespace quillory::test {

enum class SchemaEngine { SQLite, PostgreSQL };

inline TScriptEngine scriptEngine(SchemaEngine engine)
{
    return engine == SchemaEngine::SQLite ? TScriptEngine::SQLite : TScriptEngine::PostgreSQL;
}

// The committed script of an engine.
inline QString committedScript(TScriptEngine engine)
{
    QFile file(QStringLiteral(QUILLORY_SOURCE_DIR "/") + TCreationScript::relativePath(engine));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// One fresh database. Setup statements run on a private connection of the fixture.
class SchemaDatabase {
public:
    SchemaDatabase(SchemaEngine engine, const QString& script) : m_engine(engine)
    {
        static int counter = 0;
        m_setupName = QStringLiteral("quillory.schemas.%1.%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        if (engine == SchemaEngine::PostgreSQL) {
            if (!postgresParams(m_pg, &m_error))
                return;
            m_name = QStringLiteral("qs_%1_%2_%3")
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
            if (!db.open()) {
                m_error = db.lastError().text();
                return;
            }
        } else {
            m_name = m_dir.filePath(QStringLiteral("quillory.db"));
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_setupName);
            db.setDatabaseName(m_name);
            if (!db.open()) {
                m_error = db.lastError().text();
                return;
            }
        }
        for (const QString& statement : TCreationScript::statements(script)) {
            QSqlQuery query(setup());
            if (!query.exec(statement)) {
                m_error = statement + QStringLiteral(": ") + query.lastError().text();
                return;
            }
        }
    }

    ~SchemaDatabase()
    {
        if (QSqlDatabase::contains(m_setupName)) {
            QSqlDatabase::database(m_setupName, false).close();
            QSqlDatabase::removeDatabase(m_setupName);
        }
        if (m_created)
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name + QStringLiteral(" WITH (FORCE)"));
    }

    SchemaDatabase(const SchemaDatabase&) = delete;
    SchemaDatabase& operator=(const SchemaDatabase&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QSqlDatabase setup() const { return QSqlDatabase::database(m_setupName, false); }

    // Fills a controller's login values for this database.
    void configure(TDataController& controller) const
    {
        if (m_engine == SchemaEngine::PostgreSQL) {
            controller.setProvider(QStringLiteral("OLE: PostgreSQL Database Server"));
            controller.setHost(m_pg.host + QLatin1Char(':') + QString::number(m_pg.port));
            controller.setUsername(m_pg.user);
            controller.setPassword(m_pg.password);
        } else {
            controller.setProvider(QStringLiteral("OLE: SQLite Embedded Database"));
        }
        controller.setDatasource(m_name);
    }

    // The first column of the first row of a SELECT on the setup connection.
    QVariant value(const QString& sql) const
    {
        QSqlQuery query(setup());
        if (!query.exec(sql) || !query.next()) {
            ADD_FAILURE() << "setup query failed: " << sql.toStdString() << ": " << query.lastError().text().toStdString();
            return {};
        }
        return query.value(0);
    }

    bool exec(const QString& sql) const
    {
        QSqlQuery query(setup());
        if (query.exec(sql))
            return true;
        ADD_FAILURE() << "setup statement failed: " << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return false;
    }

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

    SchemaEngine m_engine;
    QTemporaryDir m_dir;
    PostgresParams m_pg;
    QString m_setupName;
    QString m_name;
    QString m_error;
    bool m_created = false;
};

// A fresh database of the parameter's engine, a controller opened on it and the record
// of the statements it ran.
class SchemaDatabaseTest : public ::testing::TestWithParam<SchemaEngine> {
protected:
    void SetUp() override
    {
        db = std::make_unique<SchemaDatabase>(GetParam(), committedScript(scriptEngine(GetParam())));
        ASSERT_TRUE(db->isValid()) << db->error().toStdString();
        dc = openController();
        ASSERT_TRUE(dc);
    }

    void TearDown() override
    {
        dc.reset();
        db.reset();
    }

    std::unique_ptr<TDataController> openController()
    {
        auto controller = std::make_unique<TDataController>();
        db->configure(*controller);
        if (!controller->open())
            return nullptr;
        QObject::connect(controller.get(), &TDataController::OnTrace,
                         [this](const QString& statement, TConnection*) { statements.append(statement); });
        return controller;
    }

    // The recorded statements that begin with the given word ("INSERT", "UPDATE" ...).
    QStringList statementsStartingWith(const QString& word) const
    {
        QStringList found;
        for (const QString& statement : statements)
            if (statement.startsWith(word))
                found.append(statement);
        return found;
    }

    SchemaEngine engine() const { return GetParam(); }

    std::unique_ptr<SchemaDatabase> db;
    std::unique_ptr<TDataController> dc;
    QStringList statements;
};

inline std::string schemaEngineName(const ::testing::TestParamInfo<SchemaEngine>& info)
{
    return info.param == SchemaEngine::SQLite ? "SQLite" : "PostgreSQL";
}

}  // namespace quillory::test

#define QUILLORY_INSTANTIATE_SCHEMA_ENGINES(Suite)                                                        \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                              \
                             ::testing::Values(::quillory::test::SchemaEngine::SQLite,                    \
                                               ::quillory::test::SchemaEngine::PostgreSQL),               \
                             ::quillory::test::schemaEngineName)
