/*
 * Turns a failed statement's error, its connection and its text into plain text reports. Each of
 * the three format functions writes the error first, then the session and data source, then the
 * query. Two of them share connectionAndQuery for everything after the error, while formatADOError
 * writes its own shorter connection part. engineErrorEntries converts a Qt error into the entry
 * list that formatBDEError takes.
 */
#include "data/DatabaseErrors.h"

#include "data/Connection.h"
#include "data/ConnectionString.h"

namespace {

const QString kBreak = QStringLiteral("\r\n");

QString engineMessage(const QSqlError& error)
{
    // The driver's text is used only when the database's own text is blank after trimming, so the
    // result is empty when both are.
    QString message = error.databaseText().trimmed();
    if (message.isEmpty())
        message = error.driverText().trimmed();
    return message;
}

// "Query: " followed at once by the statement's lines.
QString queryLines(const QString* statement)
{
    // A null statement leaves the query part out, while an empty one still gives "Query: " and a
    // line break, since splitting it yields one empty line.
    if (!statement)
        return {};
    QString text = *statement;
    // Without this, a text with "\r\n" breaks would end its lines in "\r\r\n" once kBreak is
    // added.
    text.remove(QLatin1Char('\r'));
    QString result = QStringLiteral("Query: ");
    for (const QString& line : text.split(QLatin1Char('\n')))
        result += line + kBreak;
    return result;
}

// The connection part of the engine and database reports, and the query after it.
QString connectionAndQuery(const TConnection* connection, const QString* statement)
{
    QString result;
    if (connection) {
        result += QStringLiteral("Session: ") + connection->connectionName() + kBreak + kBreak;
        // Both values go in with a single arg call, so a "%2" inside the database name is not
        // taken for a place marker.
        result += QStringLiteral("Data Source: %1 (%2)").arg(connection->getDatabaseName(), connection->driverName()) +
            kBreak;
        for (const QString& entry : connectionStringEntries(connection->connectionString()))
            result += entry + kBreak;
    }
    result += kBreak;
    result += queryLines(statement);
    return result;
}

}  // namespace

QList<TEngineErrorEntry> engineErrorEntries(const QSqlError& error)
{
    TEngineErrorEntry entry;
    bool numeric = false;
    // Qt hands the native code over as text. "1045" becomes the number 1045, while "42P01" does
    // not parse: both codes stay 0 and the text goes in front of the message instead.
    const int code = error.nativeErrorCode().toInt(&numeric);
    entry.errorCode = numeric ? code : 0;
    entry.nativeError = numeric ? code : 0;
    entry.message = engineMessage(error);
    if (!numeric && !error.nativeErrorCode().isEmpty())
        entry.message = error.nativeErrorCode() + QStringLiteral(": ") + entry.message;
    return {entry};
}

QString formatADOError(const QSqlError* error, const TConnection* connection, const QString* statement)
{
    QString result;
    if (error) {
        const QString source =
            connection && !connection->driverName().isEmpty() ? connection->driverName() : QStringLiteral("Database");
        // The code is kept as text here, so one with letters appears unchanged, and a missing one
        // appears as 0.
        const QString code = error->nativeErrorCode().isEmpty() ? QStringLiteral("0") : error->nativeErrorCode();
        result += source + QStringLiteral(": Error ") + code + QStringLiteral(" - ") + engineMessage(*error) + kBreak;
    } else {
        result += QStringLiteral("Undefined exception") + kBreak;
    }
    result += kBreak;
    if (connection) {
        result += QStringLiteral("Session: ") + connection->connectionName() + kBreak + kBreak;
        const QString source = withoutPassword(connection->connectionString());
        if (!source.isEmpty())
            result += QStringLiteral("Data Source: ") + source + kBreak;
    }
    result += kBreak;
    result += queryLines(statement);
    return result;
}

QString formatBDEError(const QList<TEngineErrorEntry>* entries, const TConnection* connection, const QString* statement)
{
    QString result;
    if (entries) {
        int lastCode = 0;
        int lastSubcode = 0;
        for (const TEngineErrorEntry& entry : *entries) {
            result += kBreak;
            // An entry with the same codes as the one before adds only its message. The comparison
            // starts at 0 and 0, so a first entry without a numeric code is also printed as
            // message alone. Code 1045 has subcode 1045 & 0xFF = 21 and prints as "Code=1045.21
            // (SQLCODE=1045): " and the message.
            if (entry.errorCode == lastCode && entry.subcode() == lastSubcode)
                result += entry.message;
            else if (entry.nativeError != 0)
                result += QStringLiteral("Code=%1.%2 (SQLCODE=%3): %4")
                              .arg(entry.errorCode)
                              .arg(entry.subcode())
                              .arg(entry.nativeError)
                              .arg(entry.message);
            else
                result += QStringLiteral("Code=%1.%2: %3").arg(entry.errorCode).arg(entry.subcode()).arg(entry.message);
            lastCode = entry.errorCode;
            lastSubcode = entry.subcode();
        }
    } else {
        result += QStringLiteral("Undefined exception");
    }
    result += kBreak + kBreak;
    return result + connectionAndQuery(connection, statement);
}

QString formatDatabaseError(const QSqlError* error, const TConnection* connection, const QString* statement)
{
    QString result;
    if (error) {
        bool numeric = false;
        const int context = error->nativeErrorCode().toInt(&numeric);
        // The message is filled in last, so that a percent sign in the engine's text is not read
        // as a place marker.
        if (numeric && context != 0)
            result += QStringLiteral("Code=%1: %2").arg(context).arg(engineMessage(*error));
        else
            result += engineMessage(*error);
    } else {
        result += QStringLiteral("Undefined exception");
    }
    result += kBreak + kBreak;
    return result + connectionAndQuery(connection, statement);
}
