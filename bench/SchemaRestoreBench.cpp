// Restoring 50,000 MedicalBill rows through TMedicalBillSchema, and reading the same
// SELECT through a plain forward-only QSqlQuery, on one SQLite file built from the
// creation script. Prints the ratio of the two.
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "data/DataController.h"
#include "support/RatioBenchmark.h"
#include "schemas/engine/CreationScript.h"
#include "schemas/providers/MedicalBillSchema.h"

namespace {

constexpr int kRows = 50000;

TDataController* g_controller = nullptr;

QString stamp(const QDate& date)
{
    return date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
}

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
        ok = ok && db.transaction();
        ok = ok && q.prepare(QStringLiteral("INSERT INTO MedicalBill ( Identifier, Description, ItemData, InvoiceNumber, "
                                            "FollowUpTo, HowFollowUp, StatementDate, ServiceDate, DateReceived, "
                                            "MedicalVisitID, ProviderAccountID, PersonID, PolicyID, TotalAmount, "
                                            "PatientAmount, HowPatientAmount, DateMatched, Status ) "
                                            "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"));
        for (int i = 1; ok && i <= kRows; ++i) {
            const QDate date = QDate(2000, 1, 1).addDays(i % 9000);
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("General Hospital - INV%1 %2").arg(i).arg(date.toString(u"MM/dd/yyyy")));
            q.addBindValue(QVariant());
            q.addBindValue(QStringLiteral("INV%1").arg(i));
            q.addBindValue(i % 9 ? QVariant() : QVariant(i - 1));
            q.addBindValue(i % 9 ? QVariant() : QVariant(2));
            q.addBindValue(stamp(date));
            q.addBindValue(stamp(date.addDays(-3)));
            q.addBindValue(stamp(date.addDays(4)));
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
    QSqlDatabase::removeDatabase(QStringLiteral("bench.setup"));
    return ok;
}

void BM_SchemaRestore(benchmark::State& state)
{
    for (auto _ : state) {
        TMedicalBillSchema bills(g_controller);
        if (!bills.restore() || bills.getRecordCount() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(bills.getRecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The strictest baseline: every value of every row kept as the driver gives it, with
// no conversion at all.
void BM_PlainQSqlQuery(benchmark::State& state)
{
    QSqlDatabase db = g_controller->connection(0)->database();
    TMedicalBillSchema shape(g_controller);
    const QString select = shape.selectText() + QStringLiteral(" ORDER BY Identifier");
    const int columns = shape.getFieldCount();
    for (auto _ : state) {
        std::vector<std::vector<QVariant>> rows;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(select);
        while (q.next()) {
            std::vector<QVariant>& row = rows.emplace_back();
            row.reserve(static_cast<size_t>(columns));
            for (int column = 0; column < columns; ++column)
                row.push_back(q.value(column));
        }
        if (rows.size() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_SchemaRestore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQSqlQuery)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return quillory::bench::runRatioBenchmark(argc, argv, g_controller, makeDatabase, "BM_SchemaRestore", "BM_PlainQSqlQuery",
                                              "TMedicalBillSchema restore / plain QSqlQuery", 1.50);
}
