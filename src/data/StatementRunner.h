#pragma once
// One statement on a Qt connection: the handshake that makes a new connection ready,
// a statement run under a savepoint, and what a failed statement's error means. The
// pooled connections, the SELECT query object and the worker thread all run their
// statements through it.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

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
};
