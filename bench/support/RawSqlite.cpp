/*
 * SQL announced by the data controller is recorded while a piece of work runs, then read again
 * directly through sqlite3 to serve as a baseline. registerRawRatio joins the two: one trial run
 * supplies the SELECTs, one raw read supplies the row count, and every later raw read has to reach
 * that count. For storing, copyRow first collects rows in memory and each write inserts all of
 * them again. Reader and writer each own one connection, closed in the destructor; if opening
 * failed it is null, and their methods answer with -1 or false.
 */
#include "support/RawSqlite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QObject>

#include <cstdio>
#include <memory>

#include "data/DataController.h"

namespace quillory::bench {

QStringList catchSelects(TDataController& dc, const std::function<bool()>& work, bool* ok)
{
    QStringList selects;
    // No receiver object is given, so the lambda runs directly in the emitting thread and the list
    // is complete once the work returns.
    const QMetaObject::Connection caught =
        QObject::connect(&dc, &TDataController::OnTrace, [&selects](const QString& statement, TConnection*) {
            // Six characters hold the whole word SELECT, but WITH comes with what follows it, as
            // in "WITH R", hence the prefix test. The statement itself is kept as announced,
            // untrimmed.
            const QString start = statement.trimmed().left(6).toUpper();
            if (start == QLatin1String("SELECT") || start.startsWith(QLatin1String("WITH")))
                selects.append(statement);
        });
    const bool done = work();
    // The lambda refers to the local list, so the connection must be gone before this function
    // returns; a later statement would otherwise write to a dead object.
    QObject::disconnect(caught);
    if (ok)
        *ok = done;
    return selects;
}

sqlite3* openRawSqlite(const QString& file, bool writable)
{
    const QByteArray name = file.toUtf8();
    sqlite3* db = nullptr;
    // Neither mode includes the create flag, so a wrong path is an error instead of a new empty
    // database.
    if (sqlite3_open_v2(name.constData(), &db, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "sqlite3 cannot open %s: %s\n", name.constData(), sqlite3_errmsg(db));
        // sqlite3 usually hands out a connection even when opening fails. It holds the error text,
        // so the message is read first, and it still has to be closed.
        sqlite3_close(db);
        return nullptr;
    }
    // A locked database is retried for up to 5000 ms before a call reports it as busy.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

RawSqlite::RawSqlite(const QString& file) : m_db(openRawSqlite(file, false)) {}

RawSqlite::~RawSqlite()
{
    // Closing null does nothing. An open statement would keep the connection from closing, which
    // is why the methods finalize theirs on every path.
    sqlite3_close(m_db);
}

long RawSqlite::read(const QStringList& selects) const
{
    if (!m_db)
        return -1;
    long rows = 0;
    for (const QString& select : selects) {
        const QByteArray text = select.toUtf8();
        sqlite3_stmt* statement = nullptr;
        // Only the first statement of a text is compiled, so each list entry must hold a single
        // one.
        if (sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &statement, nullptr) !=
            SQLITE_OK) {
            std::fprintf(stderr, "sqlite3 cannot prepare %s: %s\n", text.constData(), sqlite3_errmsg(m_db));
            sqlite3_finalize(statement);
            return -1;
        }
        const int columns = sqlite3_column_count(statement);
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int column = 0; column < columns; ++column) {
                // The text is asked for before its length, so the length is that of the converted
                // text. DoNotOptimize keeps the compiler from discarding values nobody uses.
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                benchmark::DoNotOptimize(sqlite3_column_bytes(statement, column));
            }
            ++rows;
        }
        sqlite3_finalize(statement);
        // The loop ends on any code but a row, and only SQLITE_DONE means the end was reached. A
        // failure discards the count: after 3 rows from one SELECT and an error in the next, the
        // result is -1, not 3.
        if (step != SQLITE_DONE) {
            std::fprintf(stderr, "sqlite3 cannot read %s: %s\n", text.constData(), sqlite3_errmsg(m_db));
            return -1;
        }
    }
    return rows;
}

RawSqliteWriter::RawSqliteWriter(const QString& file) : m_db(openRawSqlite(file, true)) {}

RawSqliteWriter::~RawSqliteWriter()
{
    sqlite3_close(m_db);
}

bool RawSqliteWriter::copyRow(const QString& table, long long identifier)
{
    if (!m_db)
        return false;
    // The table's name is the caller's own, never outside input.
    const QByteArray select = "SELECT * FROM " + table.toUtf8() + " WHERE Identifier = ?";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, select.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3 cannot prepare %s: %s\n", select.constData(), sqlite3_errmsg(m_db));
        sqlite3_finalize(statement);
        return false;
    }
    sqlite3_bind_int64(statement, 1, identifier);
    bool found = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        Row row;
        // Identifier is put first wherever the table has it, so its new key is always parameter 1.
        // Columns Name, Identifier, Size give ( Identifier, Name, Size ) with three marks.
        QByteArray columns = "Identifier";
        QByteArray marks = "?";
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const QByteArray name = sqlite3_column_name(statement, column);
            // The old key is left out because write gives each copy a new one.
            if (name.compare("Identifier", Qt::CaseInsensitive) == 0)
                continue;
            columns += ", " + name;
            marks += ", ?";
            Value value;
            // SQLite types belong to the single value, not the column, so the type is noted per
            // value, and before any read that could convert it.
            value.type = sqlite3_column_type(statement, column);
            if (value.type == SQLITE_INTEGER)
                value.integer = sqlite3_column_int64(statement, column);
            else if (value.type == SQLITE_FLOAT)
                value.real = sqlite3_column_double(statement, column);
            else if (value.type != SQLITE_NULL)
                value.bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                         sqlite3_column_bytes(statement, column));
            row.values.push_back(value);
        }
        row.insert = "INSERT INTO " + table.toUtf8() + " ( " + columns + " ) VALUES ( " + marks + " )";
        // Copies add up: copying the same row twice makes write insert it twice.
        m_rows.push_back(row);
        found = true;
    }
    sqlite3_finalize(statement);
    return found;
}

bool RawSqliteWriter::run(const char* sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "sqlite3 cannot run %s: %s\n", sql, sqlite3_errmsg(m_db));
    return false;
}

// The copies are kept afterwards, so every call inserts the full set again. With 3 copies, a first
// call on fresh keys uses -1 to -3 and the next -4 to -6.
bool RawSqliteWriter::write()
{
    if (!m_db || !run("BEGIN"))
        return false;
    for (const Row& row : m_rows) {
        sqlite3_stmt* statement = nullptr;
        bool ok = sqlite3_prepare_v2(m_db, row.insert.constData(), static_cast<int>(row.insert.size()), &statement,
                                     nullptr) == SQLITE_OK;
        static long long nextKey = -1;
        // The counter is static and isn't put back on a rollback, so keys used in a failed
        // transaction are skipped later.
        ok = ok && sqlite3_bind_int64(statement, 1, nextKey--) == SQLITE_OK;
        for (size_t at = 0; ok && at < row.values.size(); ++at) {
            const Value& value = row.values[at];
            // Parameters count from one and the first is the key, so values[0] binds to parameter
            // 2.
            const int index = static_cast<int>(at) + 2;
            switch (value.type) {
            case SQLITE_INTEGER: ok = sqlite3_bind_int64(statement, index, value.integer) == SQLITE_OK; break;
            case SQLITE_FLOAT: ok = sqlite3_bind_double(statement, index, value.real) == SQLITE_OK; break;
            case SQLITE_TEXT:
                // SQLITE_STATIC makes sqlite3 use the bytes in place. They belong to m_rows, which
                // stays unchanged until the statement is finalized.
                ok = sqlite3_bind_text(statement, index, value.bytes.constData(), static_cast<int>(value.bytes.size()),
                                       SQLITE_STATIC) == SQLITE_OK;
                break;
            case SQLITE_BLOB:
                ok = sqlite3_bind_blob(statement, index, value.bytes.constData(), static_cast<int>(value.bytes.size()),
                                       SQLITE_STATIC) == SQLITE_OK;
                break;
            default: ok = sqlite3_bind_null(statement, index) == SQLITE_OK; break;
            }
        }
        ok = ok && sqlite3_step(statement) == SQLITE_DONE;
        if (!ok)
            std::fprintf(stderr, "sqlite3 cannot write %s: %s\n", row.insert.constData(), sqlite3_errmsg(m_db));
        // The error is printed before this call, and the statement is closed before the rollback.
        sqlite3_finalize(statement);
        if (!ok) {
            run("ROLLBACK");
            return false;
        }
    }
    return run("COMMIT");
}

bool registerRawRatio(const std::string& name, TDataController& dc, const QString& file, BenchWork measured,
                      int repetitions, double target, RatioClock clock, BenchWork tidy)
{
    bool ok = false;
    // The work really runs once here, at registration, with whatever effects it has on the file.
    const QStringList selects = catchSelects(dc, measured, &ok);
    if (ok && tidy)
        ok = tidy();
    // The baseline runs long after this function returns and must be copyable to fit a BenchWork,
    // while RawSqlite can't be copied; sharing it solves both.
    auto raw = std::make_shared<RawSqlite>(file);
    const long rows = raw->read(selects);
    if (!ok || selects.isEmpty() || rows < 0) {
        std::fprintf(stderr, "no raw sqlite3 line for %s\n", name.c_str());
        return false;
    }
    // The baseline fails if its row count changes: with 120 rows now, a later read of 119 ends the
    // ratio with an error. The measured work must therefore leave the number of rows its SELECTs
    // find unchanged.
    registerRatio(
        name + " / raw sqlite3 read of its SELECTs (" + std::to_string(selects.size()) + " statements, " +
            std::to_string(rows) + " rows)",
        std::move(measured), [raw, selects, rows] { return raw->read(selects) == rows; }, repetitions, target, clock,
        std::move(tidy));
    return true;
}

}  // namespace quillory::bench
