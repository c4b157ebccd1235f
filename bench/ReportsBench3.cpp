// The insurance coverage summary and the balance sheet of a provider on the ten-year
// household book and on its tenfold variant, each a SQLite file written for the run:
// each report's page written into a new file of the report folder (closed without being
// shown), against running the report's own SELECTs and reading every value of their
// rows. The coverage summary takes every policy and every period; the balance sheet
// takes the provider with the most bills, with every kind of line item. Prints the
// median ratio of each pair with its spread.
//
// QUILLORY_BENCH_BOOKS=<folder> keeps the written books there and takes them again on
// the next run (they are written with a fixed seed and last day); without it they are
// written into a temporary folder and removed afterwards. QUILLORY_BENCH_SCALES=1,10 (the
// default) names the books' scales.
//
//   cmake --build build --target bench_ReportsBench3 && ./build/bench/bench_ReportsBench3
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/VantrellException.h"
#include "output/reports/BalanceSheetReport.h"
#include "output/reports/CoverageSummaryReport.h"
#include "platform/SystemLocale.h"
#include "shell/SettingsGateway.h"
#include "support/BenchDatabase.h"
#include "support/HouseholdBook.h"
#include "support/RatioBenchmark.h"
#include "ui/web/PageFiles.h"

using namespace quillory::bench;

namespace {

struct Book {
    int scale = 1;
    QString file;
    int provider = -1;  // the provider with the most bills
    int bills = 0;
};

QString g_reportFolder;
const Book* g_openBook = nullptr;

bool writeBook(const QString& file, int scale)
{
    if (QFileInfo::exists(file))
        return true;
    DatabaseTarget target;
    target.sqliteFile = file;
    QString why;
    if (!createProgramTables(target, &why)) {
        std::fprintf(stderr, "cannot create the tables in %s: %s\n", qPrintable(file), qPrintable(why));
        return false;
    }
    TDataController dc;
    if (!openSqlite(dc, file))
        return false;
    BookOptions options;
    options.scale = scale;
    options.lastDay = QDate(2026, 6, 30);
    try {
        std::fprintf(stderr, "writing the household book, scale %d, into %s\n", scale, qPrintable(file));
        const BookResult result = writeHouseholdBook(&dc, options);
        std::fprintf(stderr, "  %d rows in %.1f s\n", result.total(), result.seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot write the book: %s\n", qPrintable(exceptionMessage(e)));
        dc.close();
        QFile::remove(file);
        return false;
    }
    dc.close();
    return true;
}

// The reports read through the program's data controller: it is put on the book.
bool useBook(const Book& book)
{
    if (g_openBook == &book)
        return true;
    TDataController* dc = TDataController::instance();
    if (dc->getStatus() != csClosed)
        dc->close();
    g_openBook = nullptr;
    if (!openSqlite(*dc, book.file))
        return false;
    TSettingsGateway settings;
    settings.setPermanentValue(QStringLiteral("ReportFolder"), g_reportFolder);
    settings.setPermanentValue(QStringLiteral("ReportTitlesTypeface.Name"), QStringLiteral("Arial"));
    settings.setPermanentValue(QStringLiteral("ReportBodyTypeface.Name"), QStringLiteral("Verdana"));
    g_openBook = &book;
    return true;
}

bool findProvider(Book& book)
{
    if (!useBook(book))
        return false;
    TLiteQuery counts(QStringLiteral(
        "SELECT HealthcareProviderAccount.HealthcareProviderID, COUNT(*) FROM MedicalBill, HealthcareProviderAccount "
        "WHERE MedicalBill.ProviderAccountID = HealthcareProviderAccount.Identifier GROUP BY "
        "HealthcareProviderAccount.HealthcareProviderID"));
    for (; !counts.eof(); counts.next())
        if (counts.asInteger(1) > book.bills) {
            book.bills = counts.asInteger(1);
            book.provider = counts.asInteger(0);
        }
    return book.provider > 0;
}

// Every value of every row, as the page reads them.
int readAll(TLiteQuery& query, const std::function<void(const TLiteQuery&)>& perRow = {})
{
    int rows = 0;
    const int fields = query.getFieldCount();
    for (; !query.eof(); query.next()) {
        for (int i = 0; i < fields; ++i)
            benchmark::DoNotOptimize(query.getField(i));
        if (perRow)
            perRow(query);
        ++rows;
    }
    return rows;
}

TInsuranceCoverageSummaryReport coverageReport()
{
    TInsuranceCoverageSummaryReport report;
    report.policyChoice = TInsuranceCoverageSummaryReport::pcAll;
    report.allPeriods = true;
    return report;
}

bool coveragePage(const Book& book)
{
    if (!useBook(book))
        return false;
    TInsuranceCoverageSummaryReport report = coverageReport();
    const QString file = report.writeFile();
    const bool written = QFileInfo(file).size() > 10000;
    QFile::remove(file);
    TPageFiles::remove(file);
    return written;
}

bool coverageSelects(const Book& book)
{
    if (!useBook(book))
        return false;
    const TInsuranceCoverageSummaryReport report = coverageReport();
    TLiteQuery policies(report.policiesSelect());
    const int rows = readAll(policies, [&](const TLiteQuery& policy) {
        TLiteQuery periods(report.periodsSelect(policy.asInteger(16)));
        readAll(periods, [&](const TLiteQuery& period) {
            TLiteQuery categories(TInsuranceCoverageSummaryReport::categoriesSelect(period.asInteger(11)));
            readAll(categories, [&](const TLiteQuery& category) {
                if (category.asInteger(15) > 0) {
                    TLiteQuery contact(TInsuranceCoverageSummaryReport::contactSelect(category.asInteger(15)));
                    readAll(contact);
                }
            });
        });
    });
    return rows > 0;
}

TBalanceSheetReport balanceReport(const Book& book)
{
    TBalanceSheetReport report;
    report.providerID = book.provider;
    report.showBillDetails = report.showEOBDetails = report.showPaymentDetails = true;
    return report;
}

bool balancePage(const Book& book)
{
    if (!useBook(book))
        return false;
    TBalanceSheetReport report = balanceReport(book);
    const QString file = report.writeFile();
    const bool written = QFileInfo(file).size() > 10000 && report.medicalBills() > 0;
    QFile::remove(file);
    TPageFiles::remove(file);
    return written;
}

bool balanceSelects(const Book& book)
{
    if (!useBook(book))
        return false;
    const TBalanceSheetReport report = balanceReport(book);
    benchmark::DoNotOptimize(TLiteQuery::singleStringRequired(
        QStringLiteral("SELECT Description FROM HealthcareProvider WHERE Identifier = ") +
        TDataController::instance()->QInt(book.provider)));
    TLiteQuery payments(report.paymentsSelect());
    readAll(payments, [](const TLiteQuery& payment) {
        TLiteQuery details(TBalanceSheetReport::paymentDetailsSelect(payment.asInteger(3)));
        readAll(details);
    });
    TLiteQuery eobs(report.eobsSelect());
    readAll(eobs, [](const TLiteQuery& eob) {
        TLiteQuery details(TBalanceSheetReport::eobDetailsSelect(eob.asInteger(5)));
        readAll(details);
    });
    TLiteQuery bills(report.billsSelect());
    const int rows = readAll(bills, [](const TLiteQuery& bill) {
        TLiteQuery details(TBalanceSheetReport::billDetailsSelect(bill.asInteger(3)));
        readAll(details);
    });
    return rows == book.bills;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});  // month/day/year dates

    QTemporaryDir temporary;
    QTemporaryDir reports;
    g_reportFolder = reports.path();
    QString folder = qEnvironmentVariable("QUILLORY_BENCH_BOOKS");
    if (folder.isEmpty())
        folder = temporary.path();
    else if (!QDir().mkpath(folder))
        return 1;

    std::vector<int> scales{1, 10};
    if (const QString only = qEnvironmentVariable("QUILLORY_BENCH_SCALES"); !only.isEmpty()) {
        scales.clear();
        for (const QString& part : only.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const int scale = part.trimmed().toInt(); scale >= 1 && scale <= 100)
                scales.push_back(scale);
    }
    std::vector<std::unique_ptr<Book>> books;
    for (const int scale : scales) {
        auto book = std::make_unique<Book>();
        book->scale = scale;
        book->file = QDir(folder).filePath(QStringLiteral("household-book-x%1.db").arg(scale));
        if (!writeBook(book->file, scale) || !findProvider(*book)) {
            std::fprintf(stderr, "the book of scale %d cannot be used\n", scale);
            return 1;
        }
        const Book* b = book.get();
        const std::string label = scale == 1 ? "10-year book" : "10-year book x" + std::to_string(scale);
        registerRatio(
            "Coverage summary, all policies and periods, " + label + " / its SELECTs", [b] { return coveragePage(*b); },
            [b] { return coverageSelects(*b); }, 15, 1.5);
        registerRatio(
            "Balance sheet with line items, provider of " + std::to_string(b->bills) + " bills, " + label +
                " / its SELECTs",
            [b] { return balancePage(*b); }, [b] { return balanceSelects(*b); }, 15, 1.5);
        books.push_back(std::move(book));
    }
    const int exitCode = runRatios(argc, argv);
    TDataController::instance()->close();
    return exitCode;
}
