#pragma once
// A fresh test database (tests/data/DatabaseFixture.h) built from the committed creation
// script of its engine, with a data controller opened on it, for the table-schema tests
// on SQLite and PostgreSQL. Every statement that the controller runs is recorded.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include <memory>

#include "data/DataController.h"
#include "schemas/engine/CreationScript.h"
#include "support/DatabaseFixture.h"

namespace quillory::test {

// The creation script that a database of the engine is made with.
inline TDatabaseEngine scriptEngine(Engine engine)
{
    return isPostgres(engine) ? TDatabaseEngine::PostgreSQL : TDatabaseEngine::SQLite;
}

// The committed script of an engine.
inline QString committedScript(TDatabaseEngine engine)
{
    QFile file(QStringLiteral(QUILLORY_SOURCE_DIR "/") + TCreationScript::relativePath(engine));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Runs the committed creation script of the database's engine: every table of a
// household's database with its delivered rows. False, with the failing statement, when
// one of them fails.
inline bool createHouseholdTables(TestDatabase& db, QString* failed = nullptr)
{
    for (const QString& statement : TCreationScript::statements(committedScript(scriptEngine(db.engine())))) {
        if (!db.exec(statement)) {
            if (failed)
                *failed = statement;
            return false;
        }
    }
    return true;
}

// A household's database as the content that test databases start with: written once
// from the committed script of the engine, then copied.
inline DatabaseContent householdContent(Engine engine)
{
    const QString script = committedScript(scriptEngine(engine));
    const QByteArray hash = QCryptographicHash::hash(script.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    DatabaseContent content;
    content.key = (isPostgres(engine) ? QStringLiteral("household_pg_") : QStringLiteral("household_sqlite_")) +
                  QString::fromLatin1(hash);
    content.fill = [](TestDatabase& db, QString* failed) {
        if (isPostgres(db.engine()))
            db.exec(QStringLiteral("SET client_min_messages = warning"));
        return createHouseholdTables(db, failed);
    };
    return content;
}

// A fresh database of an engine, a controller opened on it and the record of the
// statements that controller ran.
class SchemaDatabaseSession {
public:
    // False, with the reason, when the database could not be made or opened.
    bool openSession(Engine engine, std::string* why)
    {
        const DatabaseContent household = householdContent(engine);
        db = std::make_unique<TestDatabase>(engine, &household);
        if (!db->isValid()) {
            *why = db->error().toStdString();
            return false;
        }
        dc = openController();
        if (!dc) {
            *why = "the controller did not open";
            return false;
        }
        return true;
    }

    void closeSession()
    {
        dc.reset();
        db.reset();
    }

    // A further controller on the same database (its statements are recorded too).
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

    // The recorded statements that begin with the given text ("INSERT", "UPDATE" ...).
    QStringList statementsStartingWith(const QString& start) const
    {
        QStringList found;
        for (const QString& statement : statements)
            if (statement.startsWith(start))
                found.append(statement);
        return found;
    }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TDataController> dc;
    QStringList statements;
};

// The session of the parameter's engine (SQLite or PostgreSQL: the engines that the
// creation scripts are written for).
class SchemaDatabaseTest : public ::testing::TestWithParam<Engine>, protected SchemaDatabaseSession {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(openSession(GetParam(), &why)) << why;
    }
    void TearDown() override { closeSession(); }
    Engine engine() const { return GetParam(); }
};

}  // namespace quillory::test

#define QUILLORY_INSTANTIATE_SCHEMA_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P( \
        Engines, Suite, ::testing::Values(::quillory::test::Engine::SQLite, ::quillory::test::Engine::PostgreSQL), \
        ::quillory::test::engineParamName)
