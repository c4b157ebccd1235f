#include "data/ActionQuery.h"

#include "data/DataController.h"
#include "data/SqliteTextRules.h"
#include "foundation/MessageDlg.h"
#include "platform/OdbcDrivers.h"

QStringList TActionQueryThread::handshakeStatements(int dialect, int driverKind, const QString& dbmsName)
{
    QStringList statements;
    if (dialect == sdSQLite)
        statements = {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA busy_timeout=5000")};
    else if (dialect == sdPostgreSQL)
        statements = {QStringLiteral("SET standard_conforming_strings = on"), QStringLiteral("SET client_encoding = 'UTF8'")};
    else if (driverKind == 4)
        statements = {QStringLiteral("SET NOCOUNT ON")};
    // Text literals only double their single quotes. An engine that may read a backslash
    // as an escape is told not to, whatever dialect reaches it, or a text could end its
    // literal early and change the statement.
    if (dialect != sdPostgreSQL && dbmsName.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
        statements << QStringLiteral("SET standard_conforming_strings = on");
    if (dbmsName.contains(QLatin1String("MySQL"), Qt::CaseInsensitive) ||
        dbmsName.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive))
        statements << QStringLiteral("SET SESSION sql_mode = CONCAT_WS( ',', NULLIF( @@SESSION.sql_mode, '' ), "
                                     "'NO_BACKSLASH_ESCAPES' )");
    return statements;
}

TActionQueryThread::TActionQueryThread(const QString& statement, TConnection* connection)
    : m_statement(statement),
      m_connection(connection),
      m_sourceName(connection->connectionName()),
      m_dialect(connection->controller()->getDialect()),
      m_driverKind(connection->controller()->getDriverKind())
{
}

bool TActionQueryThread::runHandshake(QSqlDatabase& db, int dialect, int driverKind, QSqlError* error)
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

bool TActionQueryThread::execute(QSqlDatabase& db, QSqlQuery& query, const QString& statement, bool underSavepoint,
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

void TActionQueryThread::run()
{
    const QString name = m_sourceName + QStringLiteral(".worker");
    TDataController* controller = m_connection->controller();
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_sourceName, name);
        for (;;) {
            QSqlError error;
            bool ok = db.isOpen() || (db.open() && runHandshake(db, m_dialect, m_driverKind, &error));
            if (!ok && !error.isValid())
                error = db.lastError();
            if (ok) {
                QSqlQuery query(db);
                ok = query.exec(m_statement);
                if (ok)
                    m_rowsAffected = query.numRowsAffected();
                else
                    error = query.lastError();
            }
            if (ok) {
                m_failed = false;
                break;
            }
            // The dialog runs on the main thread; this thread waits for the answer.
            int answer = mrNone;
            QMetaObject::invokeMethod(
                controller,
                [&] {
                    answer = controller->askAboutError(QStringLiteral("Error Updating Database"), error, m_statement, m_connection);
                    if (answer == mrAbort)
                        TDataController::terminate(1);
                },
                Qt::BlockingQueuedConnection);
            if (answer == mrCancel || answer == mrAbort)
                break;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
