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
    const QMetaObject::Connection caught =
        QObject::connect(&dc, &TDataController::OnTrace, [&selects](const QString& statement, TConnection*) {
            const QString start = statement.trimmed().left(6).toUpper();
            if (start == QLatin1String("SELECT") || start.startsWith(QLatin1String("WITH")))
                selects.append(statement);
        });
    const bool done = work();
    QObject::disconnect(caught);
    if (ok)
        *ok = done;
    return selects;
}

RawSqlite::RawSqlite(const QString& file)
{
    const QByteArray name = file.toUtf8();
    if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3 cannot open %s: %s\n", name.constData(), sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

RawSqlite::~RawSqlite()
{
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
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                benchmark::DoNotOptimize(sqlite3_column_bytes(statement, column));
            }
            ++rows;
        }
        sqlite3_finalize(statement);
        if (step != SQLITE_DONE) {
            std::fprintf(stderr, "sqlite3 cannot read %s: %s\n", text.constData(), sqlite3_errmsg(m_db));
            return -1;
        }
    }
    return rows;
}

bool registerRawRatio(const std::string& name, TDataController& dc, const QString& file, BenchWork measured,
                      int repetitions, double target, RatioClock clock, BenchWork tidy)
{
    bool ok = false;
    const QStringList selects = catchSelects(dc, measured, &ok);
    if (ok && tidy)
        ok = tidy();
    auto raw = std::make_shared<RawSqlite>(file);
    const long rows = raw->read(selects);
    if (!ok || selects.isEmpty() || rows < 0) {
        std::fprintf(stderr, "no raw sqlite3 line for %s\n", name.c_str());
        return false;
    }
    registerRatio(
        name + " / raw sqlite3 read of its SELECTs (" + std::to_string(selects.size()) + " statements, " +
            std::to_string(rows) + " rows)",
        std::move(measured), [raw, selects, rows] { return raw->read(selects) == rows; }, repetitions, target, clock,
        std::move(tidy));
    return true;
}

}  // namespace quillory::bench
