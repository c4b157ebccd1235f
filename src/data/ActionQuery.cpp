/*
 * Runs one action statement on a cloned connection in a worker thread, repeating it for as long as
 * the error dialog answers Retry. The outcome stays in the thread object for the caller to read
 * after the thread has finished.
 */
#include "data/ActionQuery.h"

#include <QSqlQuery>

#include "data/Connection.h"
#include "data/StatementRunner.h"
#include "foundation/MessageDlg.h"

// Copies the name, dialect and driver kind up front, so the worker need not ask the controller for
// them.
TActionQueryThread::TActionQueryThread(const QString& statement, TConnection* connection)
    : m_statement(statement),
      m_connection(connection),
      m_sourceName(connection->connectionName()),
      m_dialect(connection->controller()->getDialect()),
      m_driverKind(connection->controller()->getDriverKind())
{
}

void TActionQueryThread::run()
{
    const QString name = m_sourceName + QStringLiteral(".worker");
    TConnectionOwner* controller = m_connection->controller();
    {
        // This handle must be destroyed before removeDatabase is called, hence the inner block.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_sourceName, name);
        for (;;) {
            QSqlError error;
            bool ok = db.isOpen() || (db.open() && TStatementRunner::runHandshake(db, m_dialect, m_driverKind, &error));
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
            // The thread object lives in the thread that created it, so the lambda runs there.
            // Capturing locals by reference works because this thread blocks meanwhile; the main
            // thread must keep processing events, or both wait forever.
            QMetaObject::invokeMethod(
                this,
                [&] {
                    answer = controller->askAboutError(QStringLiteral("Error Updating Database"), error, m_statement,
                                                       m_connection);
                    if (answer == mrAbort)
                        TConnectionOwner::terminate(1);
                },
                Qt::BlockingQueuedConnection);
            // Only Retry runs the statement again; every other answer ends it.
            if (answer != mrRetry)
                break;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
