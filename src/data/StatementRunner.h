#pragma once
// One statement on a Qt connection: the handshake that makes a new connection ready,
// a statement run under a savepoint, and what a failed statement's error means. The
// pooled connections, the SELECT query object and the worker thread all run their
// statements through it.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <functional>

class TStatementRunner {
public:
    // The statements that make a new connection ready: by dialect and driver kind, and by
    // the engine an ODBC connection reaches (its DBMS name; empty for the others).
    static QStringList handshakeStatements(int dialect, int driverKind, const QString& dbmsName);
    // The handshake statements of a new connection of the dialect; false with the error.
    static bool runHandshake(QSqlDatabase& db, int dialect, int driverKind, QSqlError* error);
    // Runs one statement; inside a PostgreSQL transaction it runs under a savepoint, so
    // that a failed statement leaves the transaction usable.
    static bool execute(QSqlDatabase& db, QSqlQuery& query, const QString& statement, bool underSavepoint,
                        QSqlError* error);
    // Whether a failed statement's error is a unique-key violation.
    static bool isUniqueViolation(const QSqlError& error);
    // Whether a statement failed only because another program held the database.
    static bool isBusy(const QSqlError& error);
    // Runs a step again while it fails only because another program holds the database,
    // for up to half a minute: each try waits through the busy timeout, so a writer that
    // holds the database longer than that is waited for too. Where waiting could not help
    // (this connection holds a lock that the other program waits for), SQLite gives up at
    // once without the timeout; the next try, holding nothing, begins afresh. False with
    // the last error.
    static bool retryWhileBusy(const std::function<bool(QSqlError* error)>& step, QSqlError* error);
    // Begins a write transaction. SQLite (through its own driver or ODBC) takes its write
    // lock at once (BEGIN IMMEDIATE), waiting through the busy timeout while another
    // program writes: a transaction that began deferred would meet a rival writer only at
    // its first write, where SQLite cannot wait. False with the error.
    static bool beginWriteTransaction(QSqlDatabase& db, QSqlError* error);
    // Commits or rolls back the transaction that beginWriteTransaction began. False with
    // the error.
    static bool endWriteTransaction(QSqlDatabase& db, bool commit, QSqlError* error);
};
