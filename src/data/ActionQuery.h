#pragma once
// The worker thread of an action statement (the controller's MultiThread mode). A
// QSqlDatabase may only be used in the thread that opened it, so the worker opens a
// connection of its own to the same database, runs the statement there and hands its
// error dialog to the main thread.
#include <QString>
#include <QThread>

class TConnection;

class TActionQueryThread : public QThread {
    Q_OBJECT
public:
    // Prepared on the main thread; start() runs it.
    TActionQueryThread(const QString& statement, TConnection* connection);

    QString statement() const { return m_statement; }
    TConnection* connection() const { return m_connection; }
    // The statement's real outcome, valid once the thread has finished.
    bool failed() const { return m_failed; }
    int rowsAffected() const { return m_rowsAffected; }

protected:
    void run() override;

private:
    QString m_statement;
    TConnection* m_connection;
    QString m_sourceName;
    int m_dialect;
    int m_driverKind;
    bool m_failed = true;
    int m_rowsAffected = 0;
};
