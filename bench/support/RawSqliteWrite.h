#pragma once
// The distance to the engine for work that writes: the statements a piece of the program's
// work runs, caught as the data controller announces them, run again straight through the
// sqlite3 C API on the same file, in one transaction as the program runs them. And the
// rows of a SELECT handed over as texts, for a baseline that must show what it read.
#include <QString>
#include <QStringList>

#include <functional>

#include "support/RatioBenchmark.h"

struct sqlite3;
class TDataController;

namespace quillory::bench {

// Every statement (SELECT, WITH, INSERT, UPDATE, DELETE) that `work` runs through the
// controller, in their order; the transaction's own BEGIN and COMMIT are left out. False in
// `ok` when the work failed.
QStringList catchStatements(TDataController& dc, const std::function<bool()>& work, bool* ok = nullptr);

// A SQLite file opened read-write through the C API (with a busy timeout, as the program
// opens it), kept open as the program keeps its connection.
class RawSqliteReplay {
public:
    explicit RawSqliteReplay(const QString& file);
    ~RawSqliteReplay();
    RawSqliteReplay(const RawSqliteReplay&) = delete;
    RawSqliteReplay& operator=(const RawSqliteReplay&) = delete;

    bool isOpen() const { return m_db != nullptr; }

    // The statements run in one transaction (BEGIN ... COMMIT): a SELECT stepped through
    // every row with every column read as text, every other statement stepped to its end.
    // The rows read in all; -1 when a statement failed (the transaction is rolled back and
    // the failure written to standard error).
    long run(const QStringList& statements) const;

    // The SELECT's rows, each handed to `perRow` as its columns' texts (a null column as an
    // empty text). The rows read; -1 when the statement failed.
    long readRows(const QString& select, const std::function<void(const QStringList& row)>& perRow) const;

private:
    bool step(const QString& statement, long& rows, const std::function<void(const QStringList&)>& perRow) const;

    sqlite3* m_db = nullptr;
};

}  // namespace quillory::bench
