/*
 * Statements recorded from the data controller, writes included, are run again on a separate
 * connection that the replay object owns. Both public methods go through step, which prepares,
 * runs and finalizes one statement and adds its rows to the caller's count. run puts a whole list
 * between its own BEGIN and COMMIT, while readRows runs one SELECT without opening a transaction
 * and hands its rows to a callback.
 */
#include "support/RawSqliteWrite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QObject>

#include <cstdio>

#include "data/DataController.h"
#include "support/RawSqlite.h"

namespace quillory::bench {

QStringList catchStatements(TDataController& dc, const std::function<bool()>& work, bool* ok)
{
    QStringList statements;
    const QMetaObject::Connection caught =
        QObject::connect(&dc, &TDataController::OnTrace, [&statements](const QString& statement, TConnection*) {
            const QString start = statement.trimmed().left(6).toUpper();
            // Whatever starts otherwise is dropped. That matters for BEGIN and COMMIT, since run
            // opens its own transaction and SQLite doesn't nest BEGIN.
            for (const char* kind : {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE"})
                if (start.startsWith(QLatin1String(kind))) {
                    statements.append(statement);
                    return;
                }
        });
    const bool done = work();
    QObject::disconnect(caught);
    if (ok)
        *ok = done;
    return statements;
}

RawSqliteReplay::RawSqliteReplay(const QString& file) : m_db(openRawSqlite(file, true)) {}

RawSqliteReplay::~RawSqliteReplay()
{
    sqlite3_close(m_db);
}

bool RawSqliteReplay::step(const QString& sql, long& rows, const std::function<void(const QStringList&)>& perRow) const
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3 cannot prepare %s: %s\n", text.constData(), sqlite3_errmsg(m_db));
        sqlite3_finalize(statement);
        return false;
    }
    const int columns = sqlite3_column_count(statement);
    QStringList row;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        if (perRow) {
            // One list is reused for all rows, so a callback that wants to keep a row has to copy
            // it.
            row.clear();
            for (int column = 0; column < columns; ++column) {
                // A null column gives a null pointer and length 0, which becomes an empty text.
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                row.append(QString::fromUtf8(value, sqlite3_column_bytes(statement, column)));
            }
            perRow(row);
        } else {
            for (int column = 0; column < columns; ++column) {
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                benchmark::DoNotOptimize(sqlite3_column_bytes(statement, column));
            }
        }
        // The count is added to, never reset, so one variable can run through several statements.
        // A statement that returns no rows adds nothing.
        ++rows;
    }
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite3 cannot run %s: %s\n", text.constData(), sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

// A successful call commits, so replaying a list again starts from the file as the last replay
// left it.
long RawSqliteReplay::run(const QStringList& statements) const
{
    if (!m_db)
        return -1;
    long rows = 0;
    if (!step(QStringLiteral("BEGIN"), rows, {}))
        return -1;
    for (const QString& statement : statements) {
        if (!step(statement, rows, {})) {
            // The rollback gets a count of its own because the result is -1 whatever was read
            // before.
            long none = 0;
            step(QStringLiteral("ROLLBACK"), none, {});
            return -1;
        }
    }
    return step(QStringLiteral("COMMIT"), rows, {}) ? rows : -1;
}

long RawSqliteReplay::readRows(const QString& select, const std::function<void(const QStringList& row)>& perRow) const
{
    if (!m_db)
        return -1;
    long rows = 0;
    // When reading fails midway the result is -1, though the callback may already have received
    // some rows.
    return step(select, rows, perRow) ? rows : -1;
}

}  // namespace quillory::bench
