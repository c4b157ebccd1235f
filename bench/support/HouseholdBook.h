#pragma once
// The ten-year household book: a realistic household written through the table schemas
// into an empty database, for the benchmarks of record windows, reports and graphs.
//
// Five family members, three policies (medical, dental, vision) with ten yearly benefit
// periods each and their benefit categories, providers with their accounts, visits,
// bills with line items, explanations of benefits with line items and their links to the
// bills, payments with details, claims, cases, letters and appeals, spread over the ten
// years that end on the last day. Amounts, dates, statuses and references agree with one
// another. The same seed and last day give the same book; scale multiplies the providers
// and everything that happens (the family and its policies stay as they are).
#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class TDataController;

namespace quillory::bench {

struct BookOptions {
    int scale = 1;  // 1: about 60,000 rows; 10: the stress book
    quint64 seed = 20100601;  // fixed, so that every run writes the same book
    QDate lastDay;  // the book's last day; not valid: today
    // How new rows get their keys. false (the fast load): the writer reads each table's
    // highest Identifier once, at its first row, and gives every new row the next key
    // itself; the load holds the only write transaction, so no other key can come
    // between, and should another writer take one anyway, the INSERT fails on the unique
    // key and the whole book is rolled back. true: every store takes the table's highest
    // Identifier + 1 itself, one more statement per row, as the program's windows do.
    bool keysFromStore = false;
    // Called after each table is written (its name and row count), for progress output.
    std::function<void(const QString& table, int rows)> progress;
};

struct BookTableCount {
    QString table;
    int rows = 0;
};

struct BookResult {
    QList<BookTableCount> counts;  // rows written per table, in the order written
    double seconds = 0.0;  // the whole load, commit included
    int total() const;
    int rowsOf(const QString& table) const;
};

// Writes the book into an empty database: the program's tables with no rows but the
// delivered ones (the controller must be open on it). The whole load is one transaction
// of the controller: it is committed when every row is written, and rolled back (nothing
// of the book stays) when one cannot be; then std::runtime_error tells what failed.
BookResult writeHouseholdBook(TDataController* controller, const BookOptions& options);

// Whether the database holds nothing but the delivered rows (no policy, provider, visit,
// bill, EOB or payment).
bool isEmptyForBook(TDataController* controller);

struct BookCheckRow {
    QString table;
    int counted = 0;  // SELECT COUNT(*)
    int restored = 0;  // rows that the table schema's restore gave
    int dangling = 0;  // values of reference columns that name no row of their table
    int negative = 0;  // EOBs and EOB lines whose reduction (billed - approved - patient) is below 0
    double firstMs = 0.0;  // the first restore (the heap still growing)
    double warmMs = 0.0;  // a second restore of the same table
    bool ok() const { return counted == restored && dangling == 0 && negative == 0; }
};

// Restores every catalogued table through its table schema (all rows) and compares the
// rows it gives with the table's count; also counts, per table, the reference columns'
// values that name no row of the referenced table, and the EOBs and EOB lines whose
// amounts leave a negative reduction (approved is what the plan pays, so billed =
// approved + patient + reduction, the reduction never below 0).
QList<BookCheckRow> checkBook(TDataController* controller);

}  // namespace quillory::bench
