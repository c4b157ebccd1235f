// Reading 100,000 rows of a bill-shaped table: through TLiteQuery and through a plain
// forward-only QSqlQuery on the same SQLite file, with the same conversions of every
// column (NULLs included), interleaved; prints the median ratio with its spread.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "support/BenchHome.h"
#include "support/BenchDatabase.h"
#include "support/RatioBenchmark.h"

namespace {

// Both the number of rows written and the count each reader must reach, so a short read makes its
// pass return false.
constexpr int kRows = 100000;
// Both readers fetch these columns by position, 0 to 12, so a change of order or number here has
// to be made in both loops.
const char* const kSelect =
    "SELECT Identifier, MedicalVisit, HealthcareProviderAccount, Person, Description, InvoiceNumber, "
    "StatementDate, DueDate, TotalAmount, AmountDue, Status, Notes, Paid FROM MedicalBill";

// Each step runs only while ok is still true, so the first failure skips the rest, the commit
// included, and the result is false.
bool makeDatabase(const QString& file)
{
    bool ok = false;
    {
        // The inner block ends the lives of db and q before removeDatabase runs; Qt warns that the
        // connection is still in use if a handle or query on it remains.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench.setup"));
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok &&
            q.exec(QStringLiteral(
                "CREATE TABLE MedicalBill (Identifier INTEGER PRIMARY KEY, MedicalVisit INTEGER, "
                "HealthcareProviderAccount INTEGER, Person INTEGER, Description TEXT COLLATE NOCASE, "
                "InvoiceNumber TEXT COLLATE NOCASE, StatementDate TEXT, DueDate TEXT, TotalAmount NUMERIC, "
                "AmountDue NUMERIC, Status INTEGER, Notes TEXT COLLATE NOCASE, Paid INTEGER NOT NULL DEFAULT 0)"));
        // One transaction around all the inserts, as SQLite would otherwise commit each row to the
        // file by itself.
        ok = ok && db.transaction();
        ok = ok && q.prepare(QStringLiteral("INSERT INTO MedicalBill VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        for (int i = 1; ok && i <= kRows; ++i) {
            const QDate date = QDate(2000, 1, 1).addDays(i % 9000);
            q.addBindValue(i);
            // Every third row gets NULL: row 3 has none, row 4 has 1.
            q.addBindValue(i % 3 ? QVariant(i / 3) : QVariant());
            q.addBindValue(i % 250);
            q.addBindValue(i % 6);
            q.addBindValue(QStringLiteral("General Hospital - INV%1 %2").arg(i).arg(date.toString(u"MM/dd/yyyy")));
            q.addBindValue(QStringLiteral("INV%1").arg(i));
            q.addBindValue(date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"));
            q.addBindValue(i % 5 ? QVariant(date.addDays(30).toString(Qt::ISODate) + QStringLiteral(" 00:00:00"))
                                 : QVariant());
            q.addBindValue(125.5 + i % 1000);
            q.addBindValue(i % 4 ? QVariant(20.25) : QVariant());
            q.addBindValue(i % 7);
            // A null QString is bound as SQL NULL, so even rows have no Notes.
            q.addBindValue(i % 2 ? QStringLiteral("Paid by check; see letter of March") : QString());
            q.addBindValue(i % 2);
            // After exec the next addBindValue starts again at the first placeholder, so the
            // thirteen calls above must keep the column order.
            ok = q.exec();
        }
        ok = ok && db.commit();
        if (!ok)
            std::fprintf(stderr, "setup failed: %s\n", qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench.setup"));
    return ok;
}

bool readThroughLiteQuery(TDataController* dc)
{
    double sum = 0;
    int rows = 0;
    TLiteQuery q(dc, QString::fromLatin1(kSelect));
    // The query already stands on its first row when built, so eof is tested before any next; the
    // plain query below needs next to reach its first row.
    for (; !q.eof(); q.next()) {
        sum += q.asInteger(0) + q.asInteger(1) + q.asInteger(2) + q.asInteger(3);
        sum += static_cast<double>(q.asString(4).size() + q.asString(5).size());
        sum += q.asDateTime(6) + q.asDateTime(7);
        sum += q.asDouble(8) + q.asDouble(9) + q.asInteger(10);
        sum += static_cast<double>(q.asString(11).size()) + (q.asBoolean(12) ? 1 : 0);
        ++rows;
    }
    benchmark::DoNotOptimize(sum);
    return rows == kRows;
}

bool readThroughPlainQuery(TDataController* dc)
{
    QSqlDatabase db = dc->connection(0)->database();
    double sum = 0;
    int rows = 0;
    QSqlQuery q(db);
    // Must be set before exec; without it Qt keeps the rows already passed in memory, which would
    // burden the baseline.
    q.setForwardOnly(true);
    // A failed exec needs no test here: next then gives no row, and the count at the end returns
    // false.
    q.exec(QString::fromLatin1(kSelect));
    while (q.next()) {
        sum += q.value(0).toInt() + q.value(1).toInt() + q.value(2).toInt() + q.value(3).toInt();
        sum += static_cast<double>(q.value(4).toString().size() + q.value(5).toString().size());
        // The same date conversion on both sides, so that the ratio measures the query object.
        sum += fieldAsDateTime(q.value(6)) + fieldAsDateTime(q.value(7));
        sum += q.value(8).toDouble() + q.value(9).toDouble() + q.value(10).toInt();
        sum += static_cast<double>(q.value(11).toString().size()) + (q.value(12).toBool() ? 1 : 0);
        ++rows;
    }
    benchmark::DoNotOptimize(sum);
    return rows == kRows;
}

}  // namespace

int main(int argc, char** argv)
{
    const quillory::bench::BenchHome home;
    QGuiApplication app(argc, argv);
    const QString file = home.filePath(QStringLiteral("bench.db"));
    TDataController dc;
    // The order matters: the table is written and its setup connection closed before the
    // controller opens the file.
    if (!makeDatabase(file) || !quillory::bench::openSqlite(dc, file))
        return 1;
    // The works hold dc by reference, so it has to outlive runRatios.
    quillory::bench::registerRatio(
        "TLiteQuery / plain QSqlQuery", [&] { return readThroughLiteQuery(&dc); },
        [&] { return readThroughPlainQuery(&dc); }, 15, 1.30);
    return quillory::bench::runRatios(argc, argv);
}
