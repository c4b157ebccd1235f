/*
 * Runs one SELECT on a pooled connection, reads its rows forward one at a time and converts field
 * values to the program's types. A constructor runs the statement at once and stands on the first
 * row, so callers loop over eof, the getters and next, and the destructor gives the connection
 * back. Rows come through QSqlQuery or straight from the SQLite statement behind it; a non-null
 * m_statement marks the second way. m_open tells whether there is a result to read, and the
 * readers throw without one. The static functions wrap all this for single values.
 */
#include "data/LiteQuery.h"

#include <utility>

#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "data/DataController.h"
#include "data/DriverKind.h"
#include "data/StatementRunner.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "foundation/MousePointer.h"

namespace {

// Reads exactly count ASCII digits. A wrong character clears ok, and nothing here sets it back, so
// one flag can gather the outcome of several calls.
int digits(const QChar* p, int count, bool& ok)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = p[i].unicode();
        if (c < u'0' || c > u'9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "YYYY-MM-DD", optionally followed by " HH:MM:SS" or "THH:MM:SS" and a fraction.
bool parseIsoText(const QString& text, TDateTime& serial)
{
    // The length test comes first, because the fixed positions read below must lie inside the
    // text.
    if (text.size() < 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return false;
    bool ok = true;
    const QChar* p = text.constData();
    const int year = digits(p, 4, ok), month = digits(p + 5, 2, ok), day = digits(p + 8, 2, ok);
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (text.size() >= 19 && (text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T')) &&
        text.at(13) == QLatin1Char(':') && text.at(16) == QLatin1Char(':')) {
        hour = digits(p + 11, 2, ok);
        minute = digits(p + 14, 2, ok);
        second = digits(p + 17, 2, ok);
        if (text.size() > 20 && text.at(19) == QLatin1Char('.')) {
            // The fraction is cut or filled to three digits: ".5" becomes "500", which is 500 ms,
            // and ".1239" becomes 123 ms.
            const QString fraction = text.mid(20, 3).leftJustified(3, QLatin1Char('0'));
            msec = digits(fraction.constData(), 3, ok);
        }
    } else if (text.size() != 10) {
        // A longer text without a full time is refused, not read as a bare date: "2024-01-05
        // 10:30" has 16 characters and fails here.
        return false;
    }
    // The digits alone do not make a date: "2023-02-30" passes them and is refused by isValid.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!ok || !date.isValid() || !time.isValid())
        return false;
    serial = toDateTimeSerial(date, time);
    return true;
}

}  // namespace

// Null reads as -1, so a caller that must tell it from a stored -1 has to test the variant first.
int fieldAsInteger(const QVariant& field)
{
    if (field.isNull())
        return -1;
    // Whole numbers that fit are taken directly (keys come this way row after row).
    if (field.typeId() == QMetaType::LongLong) {
        // constData points at the variant's own storage, so the type in the cast must be the one
        // that typeId has just named.
        const qlonglong whole = *static_cast<const qlonglong*>(field.constData());
        if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
            return static_cast<int>(whole);
    } else if (field.typeId() == QMetaType::Int) {
        return *static_cast<const int*>(field.constData());
    }
    bool ok = false;
    const int value = field.toInt(&ok);
    if (ok)
        return value;
    // Text such as "2.5" is no whole number but a real one, and is rounded with halves going away
    // from zero: 3, and -3 for "-2.5".
    const double real = field.toDouble(&ok);
    if (ok)
        return static_cast<int>(std::llround(real));
    // What is no number at all is read as a truth word: "yes" gives 1 and an unknown word 0.
    return fieldAsBoolean(field) ? 1 : 0;
}

double fieldAsDouble(const QVariant& field)
{
    if (field.isNull())
        return -1.0;
    return field.toDouble();
}

// Numbers are taken as date serials already, Qt dates are converted, and anything else is read as
// text. Null gives kNullDate and text that cannot be read gives invalidDate.
TDateTime fieldAsDateTime(const QVariant& field)
{
    if (field.isNull())
        return sqlLiteral::kNullDate;
    switch (field.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: return field.toDouble();
    case QMetaType::QDateTime: {
        const QDateTime dt = field.toDateTime();
        return toDateTimeSerial(dt.date(), dt.time());
    }
    case QMetaType::QDate: return toDateTimeSerial(field.toDate());
    default: break;
    }
    const QString text = field.toString().trimmed();
    TDateTime serial = 0;
    if (parseIsoText(text, serial))
        return serial;
    bool ok = false;
    // A serial stored as text, such as "45000.5", is too short for an ISO date and is read here.
    const double number = text.toDouble(&ok);
    return ok ? number : TDate::invalidDate();
}

bool fieldAsBoolean(const QVariant& field)
{
    if (field.isNull())
        return false;
    // The kinds the engines bring are read where they are.
    switch (field.typeId()) {
    case QMetaType::Bool: return *static_cast<const bool*>(field.constData());
    case QMetaType::Int: return *static_cast<const int*>(field.constData()) != 0;
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(field.constData()) != 0;
    case QMetaType::Double: return *static_cast<const double*>(field.constData()) != 0.0;
    default: break;
    }
    // Text is true only for the listed words, whatever their case and outer blanks: " Yes " is
    // true, "on" is false. The text "2" is false too, although the number 2 is true.
    const QString text = field.toString().trimmed().toLower();
    return text == QLatin1String("t") || text == QLatin1String("true") || text == QLatin1String("1") ||
        text == QLatin1String("-1") || text == QLatin1String("y") || text == QLatin1String("yes");
}

QString fieldAsString(const QVariant& field)
{
    if (field.isNull())
        return QString();
    // The kinds every row brings are taken directly; they read as toString reads them.
    switch (field.typeId()) {
    case QMetaType::QString: return *static_cast<const QString*>(field.constData());
    case QMetaType::LongLong: return QString::number(*static_cast<const qlonglong*>(field.constData()));
    case QMetaType::Int: return QString::number(*static_cast<const int*>(field.constData()));
    default: return field.toString();
    }
}

TLiteQuery::TLiteQuery(const QString& select) : m_controller(TDataController::instance())
{
    failure::guarded<ELiteQueryError, ELiteQueryAccessViolation>(
        5404, [&select] { return QStringLiteral("create( \"") + select + QStringLiteral("\" )"); },
        [&] { execute(select); });
}

TLiteQuery::TLiteQuery(TDataController* controller, const QString& select)
    : TLiteQuery(controller, select, false, false)
{
}

TLiteQuery::TLiteQuery(TDataController* controller, const QString& select, TKeepPrepared)
    : TLiteQuery(controller, select, true, false)
{
}

TLiteQuery::TLiteQuery(TDataController* controller, const QString& select, TReadInPlace)
    : TLiteQuery(controller, select, false, true)
{
}

// The three constructors that take a controller end here, and none of them sets both flags.
TLiteQuery::TLiteQuery(TDataController* controller, const QString& select, bool keep, bool inPlace)
    : m_controller(controller), m_keep(keep), m_inPlace(inPlace)
{
    failure::guarded<ELiteQueryError, ELiteQueryAccessViolation>(5403, "createDC", [&] {
        if (!m_controller)
            throw EAccessViolation();
        execute(select);
    });
}

TLiteQuery::~TLiteQuery()
{
    release();
}

// The order matters: the query is given back or emptied before its connection returns to the pool,
// so that no statement of this object is still active on a connection that others can take. Each
// mark is cleared once handled, so a second call gives nothing back twice.
void TLiteQuery::release()
{
    if (m_kept && m_connection)
        m_connection->giveKeptBack(m_sql, std::exchange(m_query, QSqlQuery()));
    m_kept = false;
    m_statement = nullptr;
    m_query.finish();
    m_query = QSqlQuery();
    if (m_connection)
        m_controller->releaseConnection(m_connection);
    m_connection = nullptr;
    if (m_cursorPushed)
        TMousePointer::instance().pop();
    m_cursorPushed = false;
    m_open = false;
    m_eof = true;
}

void TLiteQuery::execute(const QString& select)
{
    failure::guarded<ELiteQueryError, ELiteQueryAccessViolation>(5408, "execute", [&] {
        // m_sql is the text as run, suffix included. It is also the key under which a kept
        // statement is taken and given back, and the text quoted in errors.
        m_sql = m_controller->getDriverKind() == dkDB2 ? select + QStringLiteral(" FOR FETCH ONLY") : select;
        m_connection = m_controller->getAvailableConnection(true, false);
        if (!m_connection)
            throw ELiteQueryError(QStringLiteral("execute - no database connection"), 5408);
        // A constructor that raises runs no destructor: give the connection and the
        // cursor entry back here, or the pool would lose the connection for good.
        try {
            run();
        } catch (...) {
            release();
            throw;
        }
    });
}

// Repeats the SELECT for as long as the answer is Retry. Success leaves the query on its first
// row. A cancelled or ignored failure returns without setting m_open, so the object exists but its
// readers throw.
void TLiteQuery::run()
{
    m_connection->setLastSQL(m_sql);
    m_controller->announce(m_sql, m_connection);
    // Pushed once, ahead of the loop, so that retries add no further entry; m_cursorPushed lets
    // release pop it exactly once.
    TMousePointer::instance().push(crAppStart);
    m_cursorPushed = true;
    QSqlDatabase db = m_connection->database();
    const bool pinned = m_controller->pinnedConnection() == m_connection;
    // PostgreSQL refuses every further statement of a transaction after one has failed, until it
    // is rolled back, at least to a savepoint. Only a pinned connection has such a transaction to
    // protect.
    const bool savepoint = pinned && m_controller->getDialect() == sdPostgreSQL;
    for (;;) {
        emit m_controller->OnSQLActive(m_sql, m_connection, true);
        QSqlError error;
        // A kept statement that does not run is dropped, and the SELECT runs as any other,
        // so that its failure is met as any other's.
        bool ok = false;
        if (m_keep && !pinned && m_connection->takeKept(m_sql, m_query)) {
            ok = m_query.exec();
            // first() needs this too: a kept statement is run again by exec without a text, any
            // other from m_sql.
            m_kept = ok;
        }
        if (!ok) {
            m_query = QSqlQuery(db);
            // Inside a transaction the result is read at once, so that other statements
            // can run on the same connection while this query is being read.
            m_query.setForwardOnly(!pinned);
            ok = TStatementRunner::execute(db, m_query, m_sql, savepoint, &error);
        }
        // Sent before the outcome is judged, so a SELECT that fails is also reported as no longer
        // active.
        emit m_controller->OnSQLActive(m_sql, m_connection, false);
        if (ok) {
            m_open = true;
            // The result's columns are described once: their names and types are asked for
            // column by column.
            m_record = m_query.record();
            m_fieldCount = m_record.count();
            // Moves onto the first row, so that eof is right before any call of next: an empty
            // result is at its end from the start.
            m_eof = !m_query.next();
            if (m_inPlace && !pinned)
                takeStatement();
            return;
        }
        // A missing permission throws before the user is asked, so no Retry is offered for it.
        // 42501 is the SQLSTATE for insufficient privilege; 229 counts only on SQL Server, as
        // other engines number their errors differently.
        if (error.nativeErrorCode() == QLatin1String("42501") ||
            error.databaseText().contains(QLatin1String("permission denied for"), Qt::CaseInsensitive) ||
            (m_controller->getDialect() == sdSQLServer && error.nativeErrorCode() == QLatin1String("229")))
            throw ELiteQueryError(QStringLiteral("create - SELECT permission required"), 5406);
        // Comes ahead of the question, so that a Retry runs after the attempt to reopen the
        // connection.
        m_connection->reopenIfLost();
        if (!m_controller->isADO() && m_controller->getIgnoreErrors())
            return;
        const QString caption = m_controller->isADO() ? QStringLiteral("Error Reading ADO Database")
                                                      : QStringLiteral("Error Reading Database");
        // Only Retry runs the SELECT again; Abort ends the program; any other answer,
        // no answer included, counts as Cancel.
        const int answer = m_controller->askAboutError(caption, error, m_sql, m_connection);
        if (answer == mrAbort)
            TDataController::terminate(1);
        if (answer != mrRetry)
            return;
    }
}

// Throws on every call, so the readers need no return after it.
void TLiteQuery::notOpen(const char* method) const
{
    throw ELiteQueryError(
        QLatin1String(method) + QStringLiteral(" - the SELECT did not run, so there is nothing to read: ") + m_sql,
        5413);
}

void TLiteQuery::first()
{
    if (!m_open)
        notOpen("first");
    // Until next has been called the query still stands on its first row, and nothing is run.
    // After that the SELECT runs anew, since a forward-only result cannot go back, and the rows
    // may differ from those of the first pass.
    if (!m_moved)
        return;
    const bool inPlace = m_statement != nullptr;
    // Dropped before the query runs again, because preparing the text anew frees the old statement
    // and would leave this pointer dangling.
    m_statement = nullptr;
    if (!(m_kept ? m_query.exec() : m_query.exec(m_sql))) {
        m_open = false;
        notOpen("first");
    }
    m_eof = !m_query.next();
    m_moved = false;
    if (inPlace)
        takeStatement();
}

void TLiteQuery::takeStatement()
{
    // The driver has stepped the statement onto the first row and keeps a copy of it;
    // the statement still stands on that row, so every row is read from it alike.
    m_statement = nullptr;
    if (m_eof)
        return;
    const QVariant handle = m_query.result() ? m_query.result()->handle() : QVariant();
    // The type name is checked before the cast, since each driver returns its own kind of handle.
    // With another driver m_statement stays null and the rows keep coming through m_query.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        m_statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
}

void TLiteQuery::next()
{
    if (!m_open)
        notOpen("next");
    // Needed for more than speed: stepping a finished SQLite statement once more could start it
    // over from the first row.
    if (m_eof)
        return;
    m_moved = true;
    // A row that cannot be read is not the end of the rows: the read fails as a whole.
    if (!m_statement) {
        m_eof = !m_query.next();
        if (m_eof && m_query.lastError().type() != QSqlError::NoError)
            rowsFailed(m_query.lastError().text());
        return;
    }
    // This moves the statement behind the back of m_query, whose copy stays at the first row. From
    // here on values must come from m_statement.
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return;
    m_eof = true;
    if (result != SQLITE_DONE)
        rowsFailed(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement))));
}

// Leaves the object not open, so that a caller who catches the error cannot take the rows read so
// far for the complete result.
void TLiteQuery::rowsFailed(const QString& why)
{
    m_open = false;
    m_eof = true;
    m_statement = nullptr;
    throw ELiteQueryError(QStringLiteral("next - the rows could not be read (") + why + QStringLiteral("): ") + m_sql,
                          5413);
}

// Throws when there is no result to read, so that a failed SELECT is not mistaken for one without
// rows.
bool TLiteQuery::eof() const
{
    if (!m_open)
        notOpen("eof");
    return m_eof;
}

// Valid columns run from 0 to m_fieldCount - 1. SQLite leaves reading a column outside the row
// undefined, so this check must come before each direct read of m_statement.
void TLiteQuery::requireRow(int column) const
{
    if (!m_open)
        notOpen("getField");
    if (m_eof || column < 0 || column >= m_fieldCount)
        throw ELiteQueryAccessViolation(QStringLiteral("getField"), 5413);
}

QVariant TLiteQuery::getField(int column) const
{
    requireRow(column);
    return m_statement ? fieldInPlace(column) : m_query.value(column);
}

// The value the driver makes of a column.
QVariant TLiteQuery::fieldInPlace(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_statement, column));
    // A null variant that still carries the text type, so isNull holds for it.
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const char* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_statement, column)));
    }
    default: {
        // The text is fetched before its size, because fetching may convert it to UTF-16. The size
        // is in bytes: 10 bytes make 5 characters. QString copies them, as SQLite's buffer does
        // not outlast the next step.
        const auto* data = static_cast<const QChar*>(sqlite3_column_text16(m_statement, column));
        return QVariant(QString(data, sqlite3_column_bytes16(m_statement, column) / qsizetype(sizeof(QChar))));
    }
    }
}

// In place, a whole number that fits an int is read without building a variant. Everything else
// goes through fieldAsInteger, so null still gives -1.
int TLiteQuery::asInteger(int column) const
{
    if (m_statement) {
        requireRow(column);
        if (sqlite3_column_type(m_statement, column) == SQLITE_INTEGER) {
            const sqlite3_int64 whole = sqlite3_column_int64(m_statement, column);
            if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
                return static_cast<int>(whole);
        }
    }
    return fieldAsInteger(getField(column));
}

// Points data at SQLite's own bytes without copying them, so they must be used before the next
// step or another read that converts the column. Returns false, with data and size untouched, when
// rows are not read in place and for numbers and null.
bool TLiteQuery::fieldBytes(int column, const char*& data, qsizetype& size) const
{
    requireRow(column);
    if (!m_statement)
        return false;
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_TEXT: data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)); break;
    case SQLITE_BLOB: data = static_cast<const char*>(sqlite3_column_blob(m_statement, column)); break;
    default: return false;
    }
    // Asked after the pointer, because the call above may convert the text to UTF-8 and so change
    // its length.
    size = sqlite3_column_bytes(m_statement, column);
    // SQLite returns a null pointer for an empty blob; callers that get true receive a usable
    // pointer with size 0.
    if (!data)
        data = "";
    return true;
}

int TLiteQuery::getFieldCount() const
{
    if (!m_open)
        notOpen("getFieldCount");
    return m_fieldCount;
}

// Reads the record described when the SELECT ran, so it also works past the last row or without
// any row. An unknown column gives an empty name.
QString TLiteQuery::getFieldName(int column) const
{
    if (!m_open)
        notOpen("getFieldName");
    return m_record.fieldName(column);
}

QMetaType TLiteQuery::getFieldType(int column) const
{
    if (!m_open)
        notOpen("getFieldType");
    return m_record.field(column).metaType();
}

// Ends the reading but keeps the connection, which goes back to the pool only in release. After
// this the readers throw.
void TLiteQuery::close()
{
    failure::guarded<ELiteQueryError, ELiteQueryAccessViolation>(5402, "close", [&] {
        m_statement = nullptr;
        m_query.finish();
        m_open = false;
        m_eof = true;
    });
}

int TLiteQuery::singleLong(const QString& select)
{
    return failure::guarded<ELiteQueryError, ELiteQueryAccessViolation>(
        5411, "singleLong", [&] { return singleLongDC(TDataController::instance(), select); });
}

// No row and a null field both give 0, unlike fieldAsInteger with its -1 for null. autoNumberDC
// relies on this.
int TLiteQuery::singleLongDC(TDataController* controller, const QString& select)
{
    return failure::guarded<ELiteQueryError, ELiteQueryAccessViolation>(5412, "singleLongDC", [&] {
        TLiteQuery query(controller, select);
        if (query.eof())
            return 0;
        const QVariant field = query.getField(0);
        return field.isNull() ? 0 : fieldAsInteger(field);
    });
}

double TLiteQuery::singleDouble(const QString& select)
{
    return failure::guarded<ELiteQueryError, ELiteQueryAccessViolation>(
        5415, "singleDouble", [&] { return singleDoubleDC(TDataController::instance(), select); });
}

// As with whole numbers, no row and null both give 0.0 here, not the -1.0 of fieldAsDouble.
double TLiteQuery::singleDoubleDC(TDataController* controller, const QString& select)
{
    return failure::guarded<ELiteQueryError, ELiteQueryAccessViolation>(5414, "singleDoubleDC", [&] {
        TLiteQuery query(controller, select);
        if (query.eof())
            return 0.0;
        const QVariant field = query.getField(0);
        return field.isNull() ? 0.0 : fieldAsDouble(field);
    });
}

QString TLiteQuery::singleString(const QString& select, bool allowEmpty)
{
    bool noRow = false;
    const QString value = failure::guarded<ELiteQueryError, ELiteQueryAccessViolation>(5417, "singleString", [&] {
        TLiteQuery query(TDataController::instance(), select);
        // Only a missing row counts as missing: a row with a null field gives an empty string even
        // when allowEmpty is false.
        noRow = query.eof();
        return noRow ? QString() : fieldAsString(query.getField(0));
    });
    // No row where one is required: the error of this method alone, its trace one line.
    if (noRow && !allowEmpty)
        throw ELiteQueryError(QStringList(), 5417, QStringLiteral("singleString"));
    return value;
}

QString TLiteQuery::singleStringDC(TDataController* controller, const QString& select, bool allowEmpty)
{
    return failure::guarded<ELiteQueryError, ELiteQueryAccessViolation>(5416, "singleStringDC", [&] {
        TLiteQuery query(controller, select);
        if (query.eof()) {
            if (allowEmpty)
                return QString();
            // Raised inside the guarded block with the SELECT in its text, while singleString
            // throws its error after the block.
            throw EEndOfData(QStringLiteral("singleString( %1 ) - No corresponding data found.").arg(select));
        }
        return fieldAsString(query.getField(0));
    });
}

QString TLiteQuery::singleStringRequired(const QString& select)
{
    return singleString(select, false);
}

int TLiteQuery::autoNumber(const QString& table, const QString& keyColumn)
{
    return failure::guarded<ELiteQueryError, ELiteQueryAccessViolation>(
        5409, "autoNumber", [&] { return autoNumberDC(TDataController::instance(), table, keyColumn); });
}

// MAX over an empty table is null, read as 0, so the first key is 1; a highest key of 41 gives 42.
// The number is not reserved: until a row with it is stored, another caller can get the same one.
int TLiteQuery::autoNumberDC(TDataController* controller, const QString& table, const QString& keyColumn)
{
    return failure::guarded<ELiteQueryError, ELiteQueryAccessViolation>(5410, "autoNumberDC", [&] {
        return singleLongDC(controller,
                            QStringLiteral("SELECT MAX( ") + keyColumn + QStringLiteral(" ) FROM ") +
                                controller->QTable(table)) +
            1;
    });
}
