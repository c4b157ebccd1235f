#pragma once
// A growable list of 32-bit integers: the item data of a list or combo box, one entry
// per item, in item order.
#include <QList>

#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(ELongintArrayError, "TLongintArray::");

class TLongintArray {
public:
    // An empty list with room for capacity items.
    explicit TLongintArray(int capacity = 0);
    TLongintArray(const TLongintArray&) = delete;
    TLongintArray& operator=(const TLongintArray&) = delete;

    // Appends the value; answers its index (the count before).
    int add(int value);
    // First index holding the value; -1 when absent.
    int indexOf(int value) const;
    // The value at index i; an index outside the list raises 5704.
    int getItem(int index) const;
    int getCount() const { return static_cast<int>(m_items.size()); }
    void clear() { m_items.clear(); }

private:
    QList<int> m_items;
};
