// The grid list's incremental find: the first row at or after a typed text in the
// sorted order (or at or before it, when the list is sorted descending).
#include <algorithm>
#include <optional>

#include "foundation/Date.h"
#include "foundation/IsXxx.h"
#include "foundation/Toolbox.h"
#include "ui/controls/GridListBox.h"

namespace {

// Runs a find's body under the unit's error guard and hands back what the body returns; the code
// and method name go along to identify the find that failed.
template <class F>
decltype(auto) guardedFind(int code, const char* method, F&& body)
{
    return failure::guarded<EGridListBoxError, EGridListBoxAccessViolation>(code, method, std::forward<F>(body));
}

// A typed key and a cell as a column sorted by number or by day orders them: the sign of
// key - cell, or nothing when the key is no number (no digit) or no day, which is then
// compared as text.
std::optional<int> compareValues(const QString& key, const QString& cell, TGridListBox::TSortMethod method)
{
    double a = 0.0;
    double b = 0.0;
    if (method == TGridListBox::smNumeric) {
        // Only the key is tested for a digit: "abc" falls back to text comparison, while a cell is
        // read as a number whatever it holds.
        if (std::none_of(key.begin(), key.end(), [](QChar c) { return c.isDigit(); }))
            return std::nullopt;
        a = TGridListBox::shownNumber(key);
        b = TGridListBox::shownNumber(cell);
    } else if (method == TGridListBox::smDate) {
        a = TDate::valueOf(key);
        if (!TDate::isDateSet(a))
            return std::nullopt;
        b = TDate::valueOf(cell);
    } else {
        return std::nullopt;
    }
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Incremental find

bool TGridListBox::matchesAscending(const QString& key, const QString& cell, TSortMethod method) const
{
    // True when the key sorts at or before the cell. With cells 10, 20, 30 and key 15 the order is
    // 1 at 10 and -1 at 20, so a scan stops at 20.
    if (const std::optional<int> order = compareValues(key, cell, method))
        return *order <= 0;
    if (method == smNumbersThenStrings) {
        const bool keyNumber = isReal(key);
        const bool cellNumber = isReal(cell);
        if (keyNumber && cellNumber)
            return TToolbox::toReal(key) <= TToolbox::toReal(cell);
        // Numbers come before strings here, so a number key stops at the first string cell and a
        // text key passes over the number cells.
        if (keyNumber != cellNumber)
            return keyNumber;
    }
    return m_collator.compare(key, cell) <= 0;
}

bool TGridListBox::matchesDescending(const QString& key, const QString& cell, TSortMethod method) const
{
    const QString trimmed = cell.trimmed();
    const qsizetype length = key.length();
    if (const std::optional<int> order = compareValues(key, trimmed, method))
        return *order >= 0;
    if (method == smNumbersThenStrings) {
        const bool keyNumber = isReal(key);
        const bool cellNumber = isReal(trimmed);
        if (keyNumber && cellNumber)
            return TToolbox::toReal(key) >= TToolbox::toReal(trimmed);
        // The mirror of the ascending case: strings come first, so a text key stops at the first
        // number cell and a number key passes over the strings.
        if (keyNumber != cellNumber)
            return cellNumber;
        return trimmed.left(length).compare(key, Qt::CaseInsensitive) == 0 || m_collator.compare(key, trimmed) >= 0;
    }
    // A longer text sorts after its own beginning, so without the prefix test key "SM" would pass
    // over "SMITH" and stop at a later row such as "ADAMS". An empty key matches at once.
    return cell.left(length).compare(key, Qt::CaseInsensitive) == 0 || m_collator.compare(key, trimmed) >= 0;
}

// Takes a grid row, or -1 for no match, and returns an item index: with one fixed row, grid row 3
// gives item 2.
int TGridListBox::finishFind(int matchedRow, int column)
{
    if (matchedRow >= 0) {
        selectCell(column, matchedRow);
        const int result = m_row - m_fixedRows;
        resetTopRow();
        return result;
    }
    // Without a match, a list of fewer than two data rows loses its selection; a longer one
    // selects its last row, the nearest to a key beyond the end.
    if (itemCount() < 2) {
        m_hasSelection = false;
        syncCurrent();
        resetTopRow();
        viewport()->update();
        return -1;
    }
    selectCell(column, m_lastRow);
    resetTopRow();
    return m_lastRow - m_fixedRows;
}

int TGridListBox::moveToAscending(int column, const QString& text, TSortMethod method)
{
    return guardedFind(3952, "moveToAscending", [&] {
        const QString key = trim(text).toUpper();
        // The first match ends the scan, so the result is the nearest row only if the rows are
        // already sorted ascending by this column and method.
        for (int row = m_fixedRows; row <= m_lastRow; ++row)
            if (matchesAscending(key, getTextAt(column, row).trimmed(), method))
                return finishFind(row, column);
        return finishFind(-1, column);
    });
}

int TGridListBox::moveToDescending(int column, const QString& text, TSortMethod method)
{
    return guardedFind(3953, "moveToDescending", [&] {
        const QString key = trim(text).toUpper();
        for (int row = m_fixedRows; row <= m_lastRow; ++row)
            if (matchesDescending(key, getTextAt(column, row), method))
                return finishFind(row, column);
        return finishFind(-1, column);
    });
}

int TGridListBox::moveTo(int column, const QString& text, TSortMethod method)
{
    // Only state 2 searches descending; an unsorted list (0) is searched as an ascending one.
    return m_sortState == 2 ? moveToDescending(column, text, method) : moveToAscending(column, text, method);
}

int TGridListBox::moveToText(const QString& text)
{
    // Until a sort column is chosen it is -1, and column 0 is searched instead.
    return moveTo(m_selectedColumn < 0 ? 0 : m_selectedColumn, text, m_selectedMethod);
}
