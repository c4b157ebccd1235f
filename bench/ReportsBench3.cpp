// The insurance coverage summary and the balance sheet of a provider on the ten-year
// household book and on its tenfold variant, each a SQLite file written for the run:
// each report's page written into a new file of the report folder (closed without being
// shown), against running the report's own SELECTs and reading every value of their
// rows. The coverage summary takes every policy and every period; the balance sheet
// takes the provider with the most bills, with every kind of line item. Each report is
// also timed against its SELECTs read through the sqlite3 C API. A page written waits on
// the disk: the wall clock times it. Prints the median ratio of each pair with its spread.
//
// QUILLORY_BENCH_BOOKS=<folder> keeps the written books there and takes them again on
// the next run (they are written with a fixed seed and last day); without it they are
// written into a temporary folder and removed afterwards. QUILLORY_BENCH_SCALES=1,10 (the
// default) names the books' scales.
//
//   cmake --build build --target bench_ReportsBench3 && ./build/bench/bench_ReportsBench3
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "output/reports/BalanceSheetReport.h"
#include "output/reports/CoverageSummaryReport.h"
#include "platform/SystemLocale.h"
#include "support/BenchHome.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "support/RawSqlite.h"
#include "support/ReportRuns.h"
#include "ui/web/PageFiles.h"

using namespace quillory::bench;

namespace {

struct Book {
    int scale = 1;
    QString file;
    BookRecords records;  // the provider with the most bills among them
};

QString g_reportFolder;

// The reports read through the program's data controller: it is put on the book.
bool useBook(const Book& book)
{
    return useProgramBook(book.file,
                          {{QStringLiteral("ReportFolder"), g_reportFolder},
                           {QStringLiteral("ReportTitlesTypeface.Name"), QStringLiteral("Arial")},
                           {QStringLiteral("ReportBodyTypeface.Name"), QStringLiteral("Verdana")}});
}

bool findProvider(Book& book)
{
    return useBook(book) && findBookRecords(book.records);
}

TInsuranceCoverageSummaryReport coverageReport()
{
    TInsuranceCoverageSummaryReport report;
    report.policyChoice = TInsuranceCoverageSummaryReport::pcAll;
    report.allPeriods = true;
    return report;
}

// The page file of the last run. It is looked at and removed after the run, untimed:
// removing it is no part of writing the report.
QString lastPage;

bool tidyPage()
{
    const QString file = std::exchange(lastPage, QString());
    const bool written = QFileInfo(file).size() > 10000;
    if (!file.isEmpty()) {
        QFile::remove(file);
        TPageFiles::remove(file);
    }
    return written;
}

bool coveragePage(const Book& book)
{
    if (!useBook(book))
        return false;
    TInsuranceCoverageSummaryReport report = coverageReport();
    lastPage = report.writeFile();
    return !lastPage.isEmpty();
}

bool coverageSelects(const Book& book)
{
    if (!useBook(book))
        return false;
    const TInsuranceCoverageSummaryReport report = coverageReport();
    TLiteQuery policies(report.policiesSelect());
    const int rows = readEveryField(policies, [&](const TLiteQuery& policy) {
        TLiteQuery periods(report.periodsSelect(policy.asInteger(16)));
        readEveryField(periods, [&](const TLiteQuery& period) {
            TLiteQuery categories(TInsuranceCoverageSummaryReport::categoriesSelect(period.asInteger(11)));
            readEveryField(categories, [&](const TLiteQuery& category) {
                if (category.asInteger(15) > 0) {
                    TLiteQuery contact(TInsuranceCoverageSummaryReport::contactSelect(category.asInteger(15)));
                    readEveryField(contact);
                }
            });
        });
    });
    return rows > 0;
}

TBalanceSheetReport balanceReport(const Book& book)
{
    TBalanceSheetReport report;
    report.providerID = book.records.providerID;
    report.showBillDetails = report.showEOBDetails = report.showPaymentDetails = true;
    return report;
}

bool balancePage(const Book& book)
{
    if (!useBook(book))
        return false;
    TBalanceSheetReport report = balanceReport(book);
    lastPage = report.writeFile();
    return !lastPage.isEmpty() && report.medicalBills() > 0;
}

bool balanceSelects(const Book& book)
{
    if (!useBook(book))
        return false;
    const TBalanceSheetReport report = balanceReport(book);
    benchmark::DoNotOptimize(TLiteQuery::singleStringRequired(
        QStringLiteral("SELECT Description FROM HealthcareProvider WHERE Identifier = ") +
        TDataController::instance()->QInt(book.records.providerID)));
    TLiteQuery payments(report.paymentsSelect());
    readEveryField(payments, [](const TLiteQuery& payment) {
        TLiteQuery details(TBalanceSheetReport::paymentDetailsSelect(payment.asInteger(3)));
        readEveryField(details);
    });
    TLiteQuery eobs(report.eobsSelect());
    readEveryField(eobs, [](const TLiteQuery& eob) {
        TLiteQuery details(TBalanceSheetReport::eobDetailsSelect(eob.asInteger(5)));
        readEveryField(details);
    });
    TLiteQuery bills(report.billsSelect());
    const int rows = readEveryField(bills, [](const TLiteQuery& bill) {
        TLiteQuery details(TBalanceSheetReport::billDetailsSelect(bill.asInteger(3)));
        readEveryField(details);
    });
    return rows == book.records.providerBills;
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});  // month/day/year dates

    if (!home.isValid())
        return 1;
    g_reportFolder = home.folder(QStringLiteral("reports"));
    const BenchBooks files;
    if (!files.isValid())
        return 1;

    std::vector<std::unique_ptr<Book>> books;
    for (const int scale : BenchBooks::scales()) {
        auto book = std::make_unique<Book>();
        book->scale = scale;
        book->file = files.book(scale);
        if (book->file.isEmpty() || !findProvider(*book)) {
            std::fprintf(stderr, "the book of scale %d cannot be used\n", scale);
            return 1;
        }
        const Book* b = book.get();
        const std::string label = BenchBooks::label(scale);
        const std::string coverage = "Coverage summary, all policies and periods, " + label;
        const std::string balance =
            "Balance sheet with line items, provider of " + std::to_string(b->records.providerBills) + " bills, " + label;
        registerRatio(
            coverage + " / its SELECTs", [b] { return coveragePage(*b); }, [b] { return coverageSelects(*b); }, 15, 1.5,
            RatioClock::Wall, tidyPage);
        registerRatio(
            balance + " / its SELECTs", [b] { return balancePage(*b); }, [b] { return balanceSelects(*b); }, 15, 1.5,
            RatioClock::Wall, tidyPage);
        if (!registerRawRatio(
                coverage, *TDataController::instance(), b->file, [b] { return coveragePage(*b); }, 15, 2.5,
                RatioClock::Wall, tidyPage) ||
            !registerRawRatio(
                balance, *TDataController::instance(), b->file, [b] { return balancePage(*b); }, 15, 2.5,
                RatioClock::Wall, tidyPage))
            return 1;
        books.push_back(std::move(book));
    }
    const int exitCode = runRatios(argc, argv);
    closeProgramBook();
    return exitCode;
}
