#include "foundation/Array2D.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <numeric>
#include <vector>

#include "foundation/Date.h"
#include "foundation/IsXxx.h"
#include "foundation/TextOrder.h"
#include "foundation/Toolbox.h"
#include "platform/AccessViolation.h"

namespace {

[[noreturn]] void outOfRange(const QString& what)
{
    throw EAccessViolation(what.toUtf8().constData());
}

void checkColumn(int column)
{
    if (column < 0 || column >= TArray2D::columnCount)
        outOfRange(QStringLiteral("column %1 out of range").arg(column));
}

// The number of one cell, for the kinds that sort by numbers; texts are ordered by
// their own keys (TTextOrder).
struct SortKey {
    bool numeric = false;
    double value = 0.0;
};

SortKey sortKeyOf(const QString& cell, int kind, TArray2D::NumberReader number)
{
    SortKey key;
    switch (kind) {
    case TArray2D::sortNumber:
        key.numeric = true;
        key.value = number(cell);
        break;
    case TArray2D::sortDate:
        key.numeric = true;
        key.value = TDate::valueOf(cell);  // no date: the invalid date, without a message
        break;
    case TArray2D::sortMixed:
        key.numeric = isReal(cell);
        if (key.numeric)
            key.value = number(cell);
        break;
    default: break;
    }
    return key;
}

bool usesText(int kind)
{
    return kind == TArray2D::sortText || kind == TArray2D::sortMixed;
}

// Below zero when row a comes before row b in ascending order. Texts have no numbers.
int compareKeys(size_t a, size_t b, const std::vector<SortKey>& keys, const TTextOrder& texts, int kind)
{
    if (kind == TArray2D::sortText)
        return texts.compare(a, b);
    const SortKey& x = keys[a];
    const SortKey& y = keys[b];
    switch (kind) {
    case TArray2D::sortNumber:
    case TArray2D::sortDate: return x.value < y.value ? -1 : (y.value < x.value ? 1 : 0);
    case TArray2D::sortMixed:
        if (x.numeric && y.numeric)
            return x.value < y.value ? -1 : (y.value < x.value ? 1 : 0);
        if (x.numeric != y.numeric)
            return x.numeric ? -1 : 1;
        return texts.compare(a, b);
    default: return 0;
    }
}

}  // namespace

TArray2D::TArray2D() = default;

TArray2D::~TArray2D() = default;

const TArray2D::Block* TArray2D::findBlock(int row) const
{
    if (row < 0)
        return nullptr;
    const auto found = m_blocks.find(row / blockSize);
    return found == m_blocks.end() ? nullptr : found->second.get();
}

TArray2D::Block& TArray2D::blockForWriting(int row)
{
    if (row < 0)
        outOfRange(QStringLiteral("row %1 out of range").arg(row));
    const int number = row / blockSize;
    if (number != m_lastBlockNumber) {
        const auto found = m_blocks.find(number);
        m_lastBlock = found != m_blocks.end() ? found->second.get() : &allocateBlock(number);
        m_lastBlockNumber = number;
    }
    return *m_lastBlock;
}

TArray2D::Block& TArray2D::allocateBlock(int block)
{
    try {
        return *(m_blocks[block] = std::make_unique<Block>());
    } catch (const std::bad_alloc& e) {
        m_blocks.erase(block);
        throw EArray2D(QStringLiteral("allocateBlock - Memory allocation failure: ") + QString::fromUtf8(e.what()),
                       2307);
    }
}

TArray2D::Column& TArray2D::columnForWriting(Block& block, int column)
{
    std::unique_ptr<Column>& cells = block.columns[static_cast<size_t>(column)];
    if (!cells) {
        try {
            cells = std::make_unique<Column>();
        } catch (const std::bad_alloc& e) {
            throw EArray2D(QStringLiteral("allocateBlock - Memory allocation failure: ") + QString::fromUtf8(e.what()),
                           2307);
        }
    }
    return *cells;
}

namespace {

size_t indexIn(int row)
{
    return static_cast<size_t>(row % TArray2D::blockSize);
}

}  // namespace

void TArray2D::setCell(int column, int row, const QString& text)
{
    failure::guarded<EArray2D>(2313, "setCell", [&] {
        checkColumn(column);
        Block& block = blockForWriting(row);
        if (m_rowCount < row)
            m_rowCount = row;
        // An empty text in a column the block does not keep is already there.
        if (text.isEmpty() && !block.columns[static_cast<size_t>(column)])
            return;
        columnForWriting(block, column)[indexIn(row)] = text;
    });
}

template <typename TextAt>
void TArray2D::storeCells(int column, int row, int columns, qsizetype count, TextAt textAt)
{
    failure::guarded<EArray2D>(2313, "setCell", [&] {
        for (int c = column; c < column + columns; ++c)
            checkColumn(c);
        if (columns <= 0)
            return;
        Block& block = blockForWriting(row);
        if (m_rowCount < row)
            m_rowCount = row;
        const size_t at = indexIn(row);
        for (int i = 0; i < columns; ++i) {
            const bool given = i < count;
            // An empty text in a column the block does not keep is already there.
            if ((!given || textAt(i).isEmpty()) && !block.columns[static_cast<size_t>(column + i)])
                continue;
            QString& cell = columnForWriting(block, column + i)[at];
            if (given)
                cell = textAt(i);
            else
                cell = QString();
        }
    });
}

void TArray2D::setCells(int column, int row, int columns, const QString* texts, qsizetype count)
{
    storeCells(column, row, columns, count, [texts](int i) -> const QString& { return texts[i]; });
}

void TArray2D::setCells(int column, int row, int columns, const QString* const* texts, qsizetype count)
{
    storeCells(column, row, columns, count, [texts](int i) -> const QString& { return *texts[i]; });
}

QString TArray2D::getCell(int column, int row) const
{
    // Every cell shown or copied is read here: the method's text is made only for a failure.
    const auto method = [&] { return QStringLiteral("getCell( %1, %2 )").arg(column).arg(row); };
    return failure::guarded<EArray2D>(2314, method, [&] {
        checkColumn(column);
        const Block* found = findBlock(row);
        if (!found)
            return QString();
        const Column* cells = found->columns[static_cast<size_t>(column)].get();
        return cells ? (*cells)[indexIn(row)] : QString();
    });
}

void TArray2D::setIdentifier(int row, int value)
{
    failure::guarded<EArray2D>(2303, "setIdentifier", [&] { blockForWriting(row).identifiers[indexIn(row)] = value; });
}

void TArray2D::setTag(int row, int value)
{
    failure::guarded<EArray2D>(2304, "setTag", [&] { blockForWriting(row).tags[indexIn(row)] = value; });
}

int TArray2D::getIdentifier(int row) const
{
    const Block* found = findBlock(row);
    return found ? found->identifiers[indexIn(row)] : -1;
}

int TArray2D::getTag(int row) const
{
    const Block* found = findBlock(row);
    return found ? found->tags[indexIn(row)] : -1;
}

void TArray2D::sort(int column, bool ascending, int kind, NumberReader number)
{
    failure::guarded<EArray2D>(2301, "sort", [&] {
        m_sortColumn = column;
        m_ascending = ascending;
        m_sortKind = kind;
        if (m_rowCount > 1)
            sortRows(1, m_rowCount, number ? number : &TToolbox::toReal);
    });
}

void TArray2D::sortRows(int lo, int hi, NumberReader readNumber)
{
    failure::guarded<EArray2D>(2302, "quickSort", [&] {
        checkColumn(m_sortColumn);
        const int count = hi - lo + 1;
        const auto size = static_cast<size_t>(count);

        // Every cell's key is made once, not at every comparison; the rows are read block
        // after block.
        std::vector<SortKey> keys;
        const bool numeric = m_sortKind != sortText;
        if (numeric)
            keys.reserve(size);
        TTextOrder texts(QLocale::system());
        const bool text = usesText(m_sortKind);
        if (text)
            texts.reserve(size);
        const QString none;
        const auto column = static_cast<size_t>(m_sortColumn);
        const Column* keyCells = nullptr;
        int keyBlock = -1;
        for (int row = lo; row <= hi; ++row) {
            if (row / blockSize != keyBlock) {
                keyBlock = row / blockSize;
                const Block* found = findBlock(row);
                keyCells = found ? found->columns[column].get() : nullptr;
            }
            const QString& cell = keyCells ? (*keyCells)[indexIn(row)] : none;
            if (numeric)
                keys.push_back(sortKeyOf(cell, m_sortKind, readNumber));
            if (text)
                texts.add(cell);
        }

        const auto before = [&](int a, int b) {
            const auto x = static_cast<size_t>(a);
            const auto y = static_cast<size_t>(b);
            return m_ascending ? compareKeys(x, y, keys, texts, m_sortKind) < 0
                               : compareKeys(y, x, keys, texts, m_sortKind) < 0;
        };
        // Lists mostly come nearly in order (rows read by their keys, whose texts often
        // rise with them): the rows are taken as the runs already in order, and each pass
        // merges neighbouring runs, the earlier first on equal keys (the sort is stable),
        // until one run is left. Rows in order already stay where they are: a list sorted
        // again is not rearranged.
        std::vector<size_t> runs{0};
        for (int i = 1; i < count; ++i)
            if (before(i, i - 1))
                runs.push_back(static_cast<size_t>(i));
        if (runs.size() == 1)
            return;
        runs.push_back(size);
        std::vector<int> order(size);
        std::iota(order.begin(), order.end(), 0);
        std::vector<int> merged(size);
        while (runs.size() > 2) {
            std::vector<size_t> next{0};
            for (size_t r = 0; r + 1 < runs.size(); r += 2) {
                const size_t first = runs[r];
                const size_t middle = runs[r + 1];
                const size_t last = r + 2 < runs.size() ? runs[r + 2] : middle;
                std::merge(order.begin() + static_cast<std::ptrdiff_t>(first),
                           order.begin() + static_cast<std::ptrdiff_t>(middle),
                           order.begin() + static_cast<std::ptrdiff_t>(middle),
                           order.begin() + static_cast<std::ptrdiff_t>(last),
                           merged.begin() + static_cast<std::ptrdiff_t>(first), before);
                next.push_back(last);
            }
            order.swap(merged);
            runs.swap(next);
        }

        // Every block of the rows keeps every column that any of them keeps, so that a
        // row can move into any other's place.
        std::vector<Block*> blocks;
        std::array<bool, columnCount> kept{};
        for (int number = lo / blockSize; number <= hi / blockSize; ++number) {
            Block& block = blockForWriting(number * blockSize);
            blocks.push_back(&block);
            for (size_t c = 0; c < kept.size(); ++c)
                kept[c] = kept[c] || block.columns[c] != nullptr;
        }
        std::vector<size_t> used;
        for (size_t c = 0; c < kept.size(); ++c)
            if (kept[c]) {
                used.push_back(c);
                for (Block* block : blocks)
                    columnForWriting(*block, static_cast<int>(c));
            }

        // The cells move into their places one column at a time, through one column's
        // buffer: out in the rows' new order, then back row after row. Rows that came
        // nearly in order are then read and written nearly one after another (a cell
        // store's rows are blocks in memory), and no second copy of the rows is made.
        const int firstBlock = lo / blockSize;
        const auto place = [&](size_t i) {
            const int row = lo + static_cast<int>(i);
            return std::pair<Block*, size_t>(blocks[static_cast<size_t>(row / blockSize - firstBlock)], indexIn(row));
        };
        const auto reorder = [&](auto& buffer, auto cellOf) {
            for (size_t i = 0; i < size; ++i)
                buffer[i] = std::move(cellOf(place(static_cast<size_t>(order[i]))));
            for (size_t i = 0; i < size; ++i)
                cellOf(place(i)) = std::move(buffer[i]);
        };
        {
            std::vector<QString> cells(size);
            for (const size_t c : used)
                reorder(cells, [c](std::pair<Block*, size_t> at) -> QString& { return (*at.first->columns[c])[at.second]; });
        }
        std::vector<int> numbers(size);
        reorder(numbers, [](std::pair<Block*, size_t> at) -> int& { return at.first->identifiers[at.second]; });
        reorder(numbers, [](std::pair<Block*, size_t> at) -> int& { return at.first->tags[at.second]; });
    });
}
