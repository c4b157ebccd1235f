#pragma once
// The program's way to read rows: one SELECT, run when the object is made, on a pooled
// connection that it keeps until it is freed; rows are read forward only, and NULL reads
// as the program's null values (-1, -1.0, the null date, an empty text).
#include <QMetaType>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include "foundation/VantrellException.h"
#include "platform/DateTime.h"

class TDataController;
class TConnection;
struct sqlite3_stmt;

QUILLORY_UNIT_ERROR(ELiteQueryError, "TLiteQuery::");
QUILLORY_UNIT_SUBERROR(ELiteQueryAccessViolation, ELiteQueryError, " - Access violation");
// No row where one was required.
class EEndOfData : public ELiteQueryError {
public:
    explicit EEndOfData(const QString& message) : ELiteQueryError(message, 0) {}
};

// NULL-aware reads of one field.
int fieldAsInteger(const QVariant& field);  // NULL: -1
double fieldAsDouble(const QVariant& field);  // NULL: -1.0
TDateTime fieldAsDateTime(const QVariant& field);  // NULL: the null date; a number is a day serial
bool fieldAsBoolean(const QVariant& field);  // true for 1, -1, t, true, y, yes; NULL: false
QString fieldAsString(const QVariant& field);  // NULL: empty

class TLiteQuery {
public:
    // Runs the SELECT on the program's controller.
    explicit TLiteQuery(const QString& select);
    // Runs the SELECT on the given controller.
    TLiteQuery(TDataController* controller, const QString& select);
    // The same for a SELECT that the program runs again and again with the same text: it
    // is kept prepared on the connection (outside a transaction) and read as any other.
    enum TKeepPrepared { KeepPrepared };
    TLiteQuery(TDataController* controller, const QString& select, TKeepPrepared);
    // The same for a SELECT of many rows read once, forward: on SQLite each row is read
    // where the engine holds it, and a column's value is made only when it is asked for
    // (fieldBytes makes none).
    enum TReadInPlace { ReadInPlace };
    TLiteQuery(TDataController* controller, const QString& select, TReadInPlace);
    ~TLiteQuery();
    TLiteQuery(const TLiteQuery&) = delete;
    TLiteQuery& operator=(const TLiteQuery&) = delete;

    // False when the SELECT failed and the user cancelled it (or errors are ignored):
    // such a query has no rows to read, and every read raises.
    bool isOpen() const { return m_open; }
    // Back to the first row (runs the SELECT again once rows were passed).
    void first();
    void next();
    bool eof() const;
    QVariant getField(int column) const;
    // The current row's text or blob as the bytes the engine holds, valid until the next
    // move: false for NULL, a number, and on a query not read in place (use getField).
    bool fieldBytes(int column, const char*& data, qsizetype& size) const;
    int getFieldCount() const;
    // The name and the value type of a result column (also past the last row).
    QString getFieldName(int column) const;
    QMetaType getFieldType(int column) const;
    void close();

    // Typed reads of the current row.
    // A whole number the engine holds is read where it is (rows read in place): the
    // value fieldAsInteger gives, without the variant.
    int asInteger(int column) const;
    double asDouble(int column) const { return fieldAsDouble(getField(column)); }
    TDateTime asDateTime(int column) const { return fieldAsDateTime(getField(column)); }
    bool asBoolean(int column) const { return fieldAsBoolean(getField(column)); }
    QString asString(int column) const { return fieldAsString(getField(column)); }

    QString sql() const { return m_sql; }
    TConnection* connection() const { return m_connection; }
    TDataController* controller() const { return m_controller; }

    // One value: the first column of the first row.
    static int singleLong(const QString& select);  // no row or NULL: 0
    static int singleLongDC(TDataController* controller, const QString& select);
    static double singleDouble(const QString& select);  // no row or NULL: 0
    static double singleDoubleDC(TDataController* controller, const QString& select);
    // NULL: empty; no row: empty when allowed, else an error.
    static QString singleString(const QString& select, bool allowEmpty);
    static QString singleStringDC(TDataController* controller, const QString& select, bool allowEmpty);
    static QString singleStringRequired(const QString& select);
    // The next key of a table: its highest key + 1 (1 for an empty table).
    static int autoNumber(const QString& table, const QString& keyColumn);
    static int autoNumberDC(TDataController* controller, const QString& table, const QString& keyColumn);

private:
    TLiteQuery(TDataController* controller, const QString& select, bool keep, bool inPlace);
    void execute(const QString& select);
    // The steps of execute after the connection was taken.
    void run();
    // Gives the connection and the cursor entry back.
    void release();
    void requireRow(int column) const;
    // After the SELECT ran (again): its rows are read in place from here on where it can.
    void takeStatement();
    QVariant fieldInPlace(int column) const;
    [[noreturn]] void notOpen(const char* method) const;
    [[noreturn]] void rowsFailed(const QString& why);

    TDataController* m_controller;
    TConnection* m_connection = nullptr;
    QSqlQuery m_query;
    QSqlRecord m_record;  // the result's columns
    QString m_sql;
    int m_fieldCount = 0;
    bool m_open = false;
    bool m_eof = true;
    bool m_moved = false;
    bool m_cursorPushed = false;
    bool m_keep = false;  // the SELECT is asked to be kept prepared
    bool m_kept = false;  // m_query is the connection's kept statement
    bool m_inPlace = false;  // the rows are asked to be read in place
    // The engine's statement, stepped here, while its rows are read in place (SQLite,
    // outside a transaction); the driver's cursor then stays on the first row, unread.
    sqlite3_stmt* m_statement = nullptr;
};
