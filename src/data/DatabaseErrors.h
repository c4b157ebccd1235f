#pragma once
// The reports of a failed database statement or open, shown by the data controller's
// built-in error dialogs. A report never holds a password.
#include <QList>
#include <QSqlError>
#include <QString>
#include <QStringList>

class TConnection;

// One entry of an engine's error stack.
struct TEngineErrorEntry {
    int errorCode = 0;
    int nativeError = 0;
    QString message;
    int subcode() const { return errorCode & 0xFF; }
};

// The entries that a failed Qt statement carries (one: its native code and message).
QList<TEngineErrorEntry> engineErrorEntries(const QSqlError& error);

// Reports; every line ends in "\r\n". A null argument stands for "none".
QString formatADOError(const QSqlError* error, const TConnection* connection, const QString* statement);
QString formatBDEError(const QList<TEngineErrorEntry>* entries, const TConnection* connection,
                       const QString* statement);
QString formatDatabaseError(const QSqlError* error, const TConnection* connection, const QString* statement);
