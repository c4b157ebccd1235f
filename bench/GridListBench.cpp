// Filling a grid list with 100,000 rows of 6 columns and sorting it by a text column and
// by a date column, against a plain std::vector of the same texts filled and sorted with
// the same comparisons (keys made once per row, a stable sort, the locale's
// case-insensitive text order, dates read by TDate); prints the median ratio.
// And the list filled and sorted by its columns of days, amounts and numbers (the
// Identifiers, in order) by their values, against the same columns sorted as texts: what
// sorting by value costs beyond the sort by text; the time of each is printed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCollator>
#include <QDate>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "foundation/Date.h"
#include "platform/SystemLocale.h"
#include "support/BenchHome.h"
#include "support/RatioBenchmark.h"
#include "ui/controls/GridListBox.h"

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 6;
constexpr int kNumberColumn = 0;
constexpr int kTextColumn = 1;
constexpr int kDateColumn = 2;
constexpr int kAmountColumn = 3;

struct SourceRow {
    std::array<QString, kColumns> cells;
    int identifier = 0;
};

// The rows to show: provider names, service dates, amounts and notes.
std::vector<SourceRow> makeRows()
{
    const char* providers[] = {"General Hospital", "dr. Rivera",   "City Pharmacy", "Bayside Dental",
                               "cedar Lab",        "Mercy Clinic", "Oak Vision",    "Summit Imaging"};
    std::vector<SourceRow> rows(kRows);
    quint32 seed = 12345;
    for (int i = 0; i < kRows; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int r = int((seed >> 8) % 100000u);
        SourceRow& row = rows[static_cast<size_t>(i)];
        row.identifier = i + 1;
        row.cells[0] = QString::number(i + 1);
        row.cells[1] = QStringLiteral("%1 %2").arg(QLatin1String(providers[r % 8])).arg(r);
        row.cells[2] = QDate(2000, 1, 1).addDays(r % 9000).toString(QStringLiteral("MM/dd/yyyy"));
        row.cells[3] = QString::number(double(r % 50000) / 100.0, 'f', 2);
        row.cells[4] = QStringLiteral("INV-%1").arg(r, 6, 10, QLatin1Char('0'));
        row.cells[5] = r % 3 ? QStringLiteral("Paid") : QStringLiteral("Open");
    }
    return rows;
}

void fillList(TGridListBox& list, const std::vector<SourceRow>& rows)
{
    list.clear();
    QStringList texts;
    for (const SourceRow& row : rows) {
        texts.clear();
        for (const QString& cell : row.cells)
            texts.append(cell);
        list.add(texts, row.identifier);
    }
    list.resetSize();
}

bool fillAndSortList(TGridListBox& list, const std::vector<SourceRow>& rows)
{
    fillList(list, rows);
    list.headingClicked(kTextColumn);
    list.headingClicked(kDateColumn);
    QApplication::processEvents();  // paints the visible rows
    return list.getCount() == kRows && list.getCell(kDateColumn, 1) <= list.getCell(kDateColumn, 2);
}

bool fillAndSortVector(const std::vector<SourceRow>& source)
{
    std::vector<SourceRow> rows;
    rows.reserve(source.size());
    for (const SourceRow& row : source)
        rows.push_back(row);

    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<size_t> order(rows.size());

    auto sortBy = [&](auto keyOf, auto less) {
        using Key = decltype(keyOf(rows.front()));
        std::vector<Key> keys;
        keys.reserve(rows.size());
        for (const SourceRow& row : rows)
            keys.push_back(keyOf(row));
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return less(keys[a], keys[b]); });
        std::vector<SourceRow> sorted;
        sorted.reserve(rows.size());
        for (size_t i : order)
            sorted.push_back(std::move(rows[i]));
        rows.swap(sorted);
    };
    sortBy([](const SourceRow& r) { return r.cells[kTextColumn]; },
           [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    sortBy([](const SourceRow& r) { return TDate::valueOf(r.cells[kDateColumn]); },
           [](double a, double b) { return a < b; });
    benchmark::DoNotOptimize(rows.data());
    return rows.size() == size_t(kRows);
}

// Fills the list and sorts it by its day, amount and number columns with the given
// methods (ascending; the number column descending, then ascending).
bool fillAndSortByColumns(TGridListBox& list, const std::vector<SourceRow>& rows, TGridListBox::TSortMethod days,
                          TGridListBox::TSortMethod numbers)
{
    list.setColumnAlignment(kDateColumn, TGridListBox::taLeftJustify, days);
    list.setColumnAlignment(kAmountColumn, TGridListBox::taRightJustify, numbers);
    list.setColumnAlignment(kNumberColumn, TGridListBox::taRightJustify, numbers);
    fillList(list, rows);
    for (const int column : {kDateColumn, kAmountColumn, kNumberColumn, kNumberColumn})
        list.headingClicked(column);
    QApplication::processEvents();  // paints the visible rows
    return list.getCount() == kRows && list.getSortState() == 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const quillory::bench::BenchHome home;
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});  // month/day/year dates
    const std::vector<SourceRow> rows = makeRows();

    TGridListBox list;
    list.setPersistentWidths(false);
    list.setColCount(kColumns);
    list.resize(640, 400);
    list.show();
    QApplication::processEvents();

    quillory::bench::registerRatio(
        "TGridListBox fill 100,000 x 6 and sort by text and date / std::vector",
        [&] {
            list.setColumnAlignment(kDateColumn, TGridListBox::taLeftJustify, TGridListBox::smDate);
            return fillAndSortList(list, rows);
        },
        [&] { return fillAndSortVector(rows); }, 10, 2.0);
    const std::string byValue =
        "TGridListBox fill 100,000 x 6 and sort by days, amounts and numbers by value / the same sorted as texts";
    quillory::bench::registerRatio(
        byValue, [&] { return fillAndSortByColumns(list, rows, TGridListBox::smDate, TGridListBox::smNumeric); },
        [&] { return fillAndSortByColumns(list, rows, TGridListBox::smAscii, TGridListBox::smAscii); }, 10, 1.2);
    const int exitCode = quillory::bench::runRatios(argc, argv);
    if (const quillory::bench::RatioResult* result = quillory::bench::ratioResultStartingWith(byValue)) {
        std::printf("%s\n",
                    quillory::bench::formatTime("TGridListBox fill 100,000 x 6 and sort by value",
                                                result->measuredMedianMs, result->measuredMinMs, result->measuredMaxMs)
                        .c_str());
        std::printf("TGridListBox fill 100,000 x 6 and sort as texts: median %.1f ms, printed\n",
                    result->baselineMedianMs);
    }
    return exitCode;
}
