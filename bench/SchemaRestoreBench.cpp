// Restoring 50,000 MedicalBill rows through TMedicalBillSchema, and reading the same
// SELECT through a plain forward-only QSqlQuery, on one SQLite file built from the
// creation script, interleaved; prints the median ratio of the two with its spread.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/DataController.h"
#include "schemas/engine/CreationScript.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "support/BenchHome.h"
#include "support/BenchDatabase.h"
#include "support/RatioBenchmark.h"

namespace {

// Both measured functions compare their row count with this number, so a read that stops early
// returns false instead of passing as a fast one.
constexpr int kRows = 50000;

// Builds the text bound for a date column, with midnight as its time: 10 January 2000 becomes
// "2000-01-10 00:00:00".
QString stamp(const QDate& date)
{
    return date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
}

// Once a step fails, ok stays false and the && chains skip every later statement, insert and
// commit.
bool makeDatabase(const QString& file)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench.setup"));
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& statement : TCreationScript::statements(TCreationScript::script(TDatabaseEngine::SQLite)))
            ok = ok && q.exec(statement);
        // One transaction spans all the inserts; without it SQLite would commit every row
        // separately, making the setup far slower.
        ok = ok && db.transaction();
        ok = ok &&
            q.prepare(QStringLiteral("INSERT INTO MedicalBill ( Identifier, Description, ItemData, InvoiceNumber, "
                                     "FollowUpTo, HowFollowUp, StatementDate, ServiceDate, DateReceived, "
                                     "MedicalVisitID, ProviderAccountID, PersonID, PolicyID, TotalAmount, "
                                     "PatientAmount, HowPatientAmount, DateMatched, Status ) "
                                     "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"));
        // Every value derives from i, so each run builds the same rows. The values bind by
        // position and must follow the column list; exec() restarts the positions for the next
        // row.
        for (int i = 1; ok && i <= kRows; ++i) {
            const QDate date = QDate(2000, 1, 1).addDays(i % 9000);
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("General Hospital - INV%1 %2").arg(i).arg(date.toString(u"MM/dd/yyyy")));
            q.addBindValue(QVariant());
            q.addBindValue(QStringLiteral("INV%1").arg(i));
            // Every ninth row follows up the one before it: row 9 gets FollowUpTo 8 and
            // HowFollowUp 2, while row 10 gets NULL in both.
            q.addBindValue(i % 9 ? QVariant() : QVariant(i - 1));
            q.addBindValue(i % 9 ? QVariant() : QVariant(2));
            q.addBindValue(stamp(date));
            q.addBindValue(stamp(date.addDays(-3)));
            q.addBindValue(stamp(date.addDays(4)));
            // Multiples of 3 have no visit; the others share one in pairs, so rows 7 and 8 both
            // get 2.
            q.addBindValue(i % 3 ? QVariant(i / 3) : QVariant());
            q.addBindValue(i % 250 + 1);
            q.addBindValue(i % 6 + 2);
            q.addBindValue(i % 4 + 1);
            q.addBindValue(125.5 + i % 1000);
            q.addBindValue(i % 4 ? QVariant(20.25) : QVariant());
            q.addBindValue(i % 3);
            q.addBindValue(i % 2 ? QVariant(stamp(date.addDays(40))) : QVariant());
            q.addBindValue(i % 7);
            ok = q.exec();
        }
        ok = ok && db.commit();
        if (!ok)
            std::fprintf(stderr, "setup failed: %s\n", qPrintable(q.lastError().text()));
        db.close();
    }
    // The inner block has ended by now, so no QSqlDatabase or QSqlQuery still uses the connection,
    // as removeDatabase() requires.
    QSqlDatabase::removeDatabase(QStringLiteral("bench.setup"));
    return ok;
}

// One restore of every row through the record engine.
bool restoreAll(TDataController* dc)
{
    TMedicalBillSchema bills(dc);
    return bills.restore() && bills.getRecordCount() == kRows;
}

// The strictest baseline: the same SELECT in the same order, every value of every row
// kept as the driver gives it, with no conversion at all.
bool plainRead(TDataController* dc)
{
    QSqlDatabase db = dc->connection(0)->database();
    // This schema is never restored here; it only supplies the SELECT text and the column count.
    TMedicalBillSchema shape(dc);
    const QString select = shape.selectText() + QStringLiteral(" ORDER BY Identifier");
    const int columns = shape.getFieldCount();
    std::vector<std::vector<QVariant>> rows;
    QSqlQuery q(db);
    // Must be set before exec(); it lets the driver drop rows already passed instead of caching
    // them.
    q.setForwardOnly(true);
    // A failed exec() needs no check of its own: next() then yields nothing and the row count
    // below does not match.
    q.exec(select);
    while (q.next()) {
        std::vector<QVariant>& row = rows.emplace_back();
        row.reserve(static_cast<size_t>(columns));
        for (int column = 0; column < columns; ++column)
            row.push_back(q.value(column));
    }
    // Keeps the compiler from discarding the collected rows as unused work.
    benchmark::DoNotOptimize(rows.data());
    return rows.size() == kRows;
}

}  // namespace

int main(int argc, char** argv)
{
    const quillory::bench::BenchHome home;
    QGuiApplication app(argc, argv);
    const QString file = home.filePath(QStringLiteral("bench.db"));
    TDataController dc;
    if (!makeDatabase(file) || !quillory::bench::openSqlite(dc, file))
        return 1;
    // Both lambdas hold dc by reference, so it must stay open until runRatios() returns. The last
    // argument is the target ratio.
    quillory::bench::registerRatio(
        "TMedicalBillSchema restore / plain QSqlQuery", [&] { return restoreAll(&dc); }, [&] { return plainRead(&dc); },
        15, 1.50);
    return quillory::bench::runRatios(argc, argv);
}
