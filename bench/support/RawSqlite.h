#pragma once
// The distance to the engine itself: the SELECTs a piece of the program's work runs,
// caught as the data controller announces them, read again straight through the sqlite3
// C API (prepare, step every row, read every column as text) on the same file. That is
// the least any program can spend to read those rows; a ratio against it shows what the
// program's own layers and windows add.
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

#include "support/RatioBenchmark.h"

struct sqlite3;
class TDataController;

namespace quillory::bench {

// The SELECTs (and WITH queries) that `work` runs through the controller, in their order,
// each once per run. False in `ok` when the work failed.
QStringList catchSelects(TDataController& dc, const std::function<bool()>& work, bool* ok = nullptr);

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

// Registers "<name> / raw sqlite3 read of its SELECTs (N statements)": one run of
// `measured` (then `tidy`) catches the SELECTs it runs through `dc`, and the ratio times
// the work against those SELECTs read through the C API on `file`. False, with a line on
// standard error, when the work failed, ran no SELECT or the file cannot be opened.
bool registerRawRatio(const std::string& name, TDataController& dc, const QString& file, BenchWork measured,
                      int repetitions, double target, RatioClock clock = RatioClock::Wall, BenchWork tidy = {});

}  // namespace quillory::bench
