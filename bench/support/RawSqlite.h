#pragma once
// The distance to the engine itself: the SELECTs a piece of the program's work runs,
// caught as the data controller announces them, read again straight through the sqlite3
// C API (prepare, step every row, read every column as text) on the same file. That is
// the least any program can spend to read those rows; a ratio against it shows what the
// program's own layers and windows add.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "support/RatioBenchmark.h"

struct sqlite3;
class TDataController;

namespace quillory::bench {

// The SELECTs (and WITH queries) that `work` runs through the controller, in their order,
// each once per run. False in `ok` when the work failed.
QStringList catchSelects(TDataController& dc, const std::function<bool()>& work, bool* ok = nullptr);

// The file opened through the C API, read-only or read-write, with the busy timeout the
// program waits for a locked database; null (with a line on stderr) when it cannot be opened.
sqlite3* openRawSqlite(const QString& file, bool writable);

// A SQLite file opened read-only through the C API, kept open as the program keeps its
// connection.
class RawSqlite {
public:
    explicit RawSqlite(const QString& file);
    ~RawSqlite();
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    bool isOpen() const { return m_db != nullptr; }

    // Every statement prepared, stepped through every row with every column read as
    // text, and finalized. The rows read in all; -1 when a statement failed (written to
    // standard error).
    long read(const QStringList& selects) const;

private:
    sqlite3* m_db = nullptr;
};

// The least any program can spend to store rows: a SQLite file opened read-write through
// the C API, kept open as the program keeps its connection, and copies of rows already in
// it written again, in one transaction, each INSERT prepared, its values bound, stepped
// and finalized.
class RawSqliteWriter {
public:
    explicit RawSqliteWriter(const QString& file);
    ~RawSqliteWriter();
    RawSqliteWriter(const RawSqliteWriter&) = delete;
    RawSqliteWriter& operator=(const RawSqliteWriter&) = delete;

    bool isOpen() const { return m_db != nullptr; }

    // Keeps a copy of the row of `table` whose Identifier is `identifier`, every column
    // with its value as stored. False when there is no such row.
    bool copyRow(const QString& table, long long identifier);
    int copies() const { return static_cast<int>(m_rows.size()); }

    // Writes every copy as a new row, in one transaction; each new row takes the next
    // Identifier below zero (counted down across all writers), so that it never meets a
    // key the program gives nor one another writer gave. False (with
    // a line on stderr) when a statement failed; the transaction is then rolled back.
    bool write();

private:
    struct Value {
        int type = 5;  // SQLITE_NULL
        long long integer = 0;
        double real = 0.0;
        QByteArray bytes;
    };
    struct Row {
        QByteArray insert;  // INSERT INTO t ( c1, ... ) VALUES ( ?, ... ), Identifier first
        std::vector<Value> values;  // those of the columns after Identifier
    };
    bool run(const char* sql);

    sqlite3* m_db = nullptr;
    std::vector<Row> m_rows;
};

// Registers "<name> / raw sqlite3 read of its SELECTs (N statements)": one run of
// `measured` (then `tidy`) catches the SELECTs it runs through `dc`, and the ratio times
// the work against those SELECTs read through the C API on `file`. False, with a line on
// standard error, when the work failed, ran no SELECT or the file cannot be opened.
bool registerRawRatio(const std::string& name, TDataController& dc, const QString& file, BenchWork measured,
                      int repetitions, double target, RatioClock clock = RatioClock::Wall, BenchWork tidy = {});

}  // namespace quillory::bench
