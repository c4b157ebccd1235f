/*
 * Wraps a QList of integers so that failures in the constructor, add, indexOf and getItem are
 * reported under the codes 5701 to 5704.
 */
#include "foundation/LongintArray.h"

TLongintArray::TLongintArray(int capacity)
{
    failure::guardedShort<ELongintArrayError>(5701, "create", [&] {
        if (capacity > 0)
            m_items.reserve(capacity);
    });
}

int TLongintArray::add(int value)
{
    return failure::guarded<ELongintArrayError>(5702, "add", [&] {
        m_items.append(value);
        return getCount() - 1;
    });
}

int TLongintArray::indexOf(int value) const
{
    return failure::guarded<ELongintArrayError>(5703, "indexOf",
                                                [&] { return static_cast<int>(m_items.indexOf(value)); });
}

int TLongintArray::getItem(int index) const
{
    return failure::guardedShort<ELongintArrayError>(5704, "getItem", [&] {
        // QList::at checks its range by assertion only, so the index is tested here. Throwing
        // inside the guarded block is what turns it into error 5704.
        if (index < 0 || index >= getCount())
            throw EAccessViolation(QStringLiteral("List index out of bounds (%1)").arg(index).toUtf8().constData());
        return m_items.at(index);
    });
}
