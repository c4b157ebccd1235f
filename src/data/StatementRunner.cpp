#include "data/StatementRunner.h"

#include <QElapsedTimer>
#include <QThread>

#include <functional>

#include "data/DriverKind.h"
#include "data/EngineDescription.h"
#include "data/SqlLiterals.h"
#include "data/SqliteTextRules.h"
#include "platform/OdbcDrivers.h"

QStringList TStatementRunner::handshakeStatements(int dialect, int driverKind, const QString& dbmsName)
{
    QStringList statements;
    if (const TEngineDescription* engine = engineDescriptionOfDialect(dialect))
        statements = engine->handshake;
    else if (driverKind == dkMSSQL)
        statements = {QStringLiteral("SET NOCOUNT ON")};
    // Text literals only double their single quotes. An engine that may read a backslash
    // as an escape is told not to, whatever dialect reaches it, or a text could end its
    // literal early and change the statement.
    if (dialect != sdPostgreSQL && dbmsName.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
        statements << QStringLiteral("SET standard_conforming_strings = on");
    if (dbmsName.contains(QLatin1String("MySQL"), Qt::CaseInsensitive) ||
        dbmsName.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive))
        statements << QStringLiteral(
            "SET SESSION sql_mode = CONCAT_WS( ',', NULLIF( @@SESSION.sql_mode, '' ), "
            "'NO_BACKSLASH_ESCAPES' )");
    return statements;
}

namespace {

// SQLite through its own driver or an ODBC driver. Its transactions are begun and ended
// with statements of their own: an ODBC driver would begin a deferred one.
bool reachesSQLite(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QSQLITE") ||
        (db.driverName() == QLatin1String("QODBC") &&
         TOdbcDriverManager::dbmsName(db).contains(QLatin1String("SQLite"), Qt::CaseInsensitive));
}

// Runs a transaction statement through the driver's call, or as a statement of its own.
bool runTransactionStep(QSqlDatabase& db, const QString& statement, const std::function<bool()>& driverCall,
                        QSqlError* error)
{
    if (reachesSQLite(db)) {
        QSqlQuery query(db);
        if (query.exec(statement))
            return true;
        if (error)
            *error = query.lastError();
        return false;
    }
    if (driverCall())
        return true;
    if (error)
        *error = db.lastError();
    return false;
}

}  // namespace

bool TStatementRunner::runHandshake(QSqlDatabase& db, int dialect, int driverKind, QSqlError* error)
{
    if (!sqliteTextRules::install(db, error))
        return false;
    for (const QString& statement : handshakeStatements(dialect, driverKind, TOdbcDriverManager::dbmsName(db))) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            if (error)
                *error = query.lastError();
            return false;
        }
    }
    return true;
}

bool TStatementRunner::execute(QSqlDatabase& db, QSqlQuery& query, const QString& statement, bool underSavepoint,
                               QSqlError* error)
{
    if (underSavepoint)
        QSqlQuery(db).exec(QStringLiteral("SAVEPOINT quillory_statement"));
    const bool ok = query.exec(statement);
    if (!ok && error)
        *error = query.lastError();
    if (underSavepoint)
        QSqlQuery(db).exec(ok ? QStringLiteral("RELEASE SAVEPOINT quillory_statement")
                              : QStringLiteral("ROLLBACK TO SAVEPOINT quillory_statement"));
    return ok;
}

bool TStatementRunner::isUniqueViolation(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("23505") || code == QLatin1String("2067") || code == QLatin1String("1555"))
        return true;
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    return text.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("duplicate key value violates unique constraint"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("23505"));
}

bool TStatementRunner::isBusy(const QSqlError& error)
{
    // SQLITE_BUSY and its extended codes (recovery, snapshot, timeout).
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("5") || code == QLatin1String("261") || code == QLatin1String("517") ||
        code == QLatin1String("773"))
        return true;
    return error.databaseText().contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

bool TStatementRunner::retryWhileBusy(const std::function<bool(QSqlError* error)>& step, QSqlError* error)
{
    constexpr qint64 kWaitMilliseconds = 30000;
    QSqlError last;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (step(&last))
            return true;
        if (!isBusy(last) || waited.elapsed() >= kWaitMilliseconds)
            break;
        // A try that gave up at once leaves the other program a moment to finish.
        QThread::msleep(5);
    }
    if (error)
        *error = last;
    return false;
}

bool TStatementRunner::beginWriteTransaction(QSqlDatabase& db, QSqlError* error)
{
    return runTransactionStep(
        db, QStringLiteral("BEGIN IMMEDIATE"), [&] { return db.transaction(); }, error);
}

bool TStatementRunner::endWriteTransaction(QSqlDatabase& db, bool commit, QSqlError* error)
{
    if (commit)
        return runTransactionStep(
            db, QStringLiteral("COMMIT"), [&] { return db.commit(); }, error);
    return runTransactionStep(
        db, QStringLiteral("ROLLBACK"), [&] { return db.rollback(); }, error);
}
