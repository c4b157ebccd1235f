/*
 * Keeps lookup rows in a QList and checks each index given from outside before using it, so a bad
 * one ends in EAccessViolation. Both append overloads answer the new count, which is one more than
 * the new row's index.
 */
#include "foundation/Arrays.h"

#include <utility>

#include "platform/AccessViolation.h"

namespace {
[[noreturn]] void outOfBounds(int index)
{
    throw EAccessViolation(QStringLiteral("List index out of bounds (%1)").arg(index).toUtf8().constData());
}
}  // namespace

TLookupRecordArray::TLookupRecordArray(int capacity)
{
    if (capacity > 0)
        m_rows.reserve(capacity);
}

void TLookupRecordArray::reserve(int capacity)
{
    if (capacity > 0)
        m_rows.reserve(capacity);
}

int TLookupRecordArray::append(const TLookupRecord& row)
{
    m_rows.append(row);
    return getCount();
}

int TLookupRecordArray::append(TLookupRecord&& row)
{
    m_rows.append(std::move(row));
    return getCount();
}

void TLookupRecordArray::getItem(int index, TLookupRecord& row) const
{
    if (index < 0 || index >= getCount())
        outOfBounds(index);
    row = m_rows.at(index);
}

const TLookupRecord& TLookupRecordArray::item(int index) const
{
    if (index < 0 || index >= getCount())
        outOfBounds(index);
    // The reference points into the list's own storage; do not hold it across an append, putItem
    // or clear.
    return m_rows.at(index);
}

void TLookupRecordArray::putItem(int index, const TLookupRecord& row)
{
    // With three rows, 3 appends, 0 to 2 overwrite, and -1 or 4 raises.
    if (index == getCount())
        m_rows.append(row);
    else if (index >= 0 && index < getCount())
        m_rows[index] = row;
    else
        outOfBounds(index);
}
