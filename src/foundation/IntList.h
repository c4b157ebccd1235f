#pragma once
// A list of integers (record Identifiers as a rule) walked with a cursor:
//   list.first(); while (!list.eof()) { use(list.current()); list.next(); }
#include <QList>
#include <QString>

#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(EIntListError, "TIntList::");

class TIntList {
public:
    TIntList() = default;

    // Appends; answers the new item's index and clears eof. The list grows as needed;
    // 4700 "add - buffer overrun" only when an index could no longer address the item.
    int add(int value);
    int getCount() const { return static_cast<int>(m_items.size()); }
    // Item i; -1 when i is outside 0..count - 1.
    int getItem(int index) const;
    // First index of the value; -1 when absent.
    int indexOf(int value) const;
    // Count 0, eof.
    void clear();

    // Cursor to the first item; answers it (-1 when the list is empty).
    int first();
    // Advances the cursor and answers the new current item; past the last item eof is
    // set and the last item is answered again (-1 when the list is empty).
    int next();
    // The item at the cursor; -1 at eof.
    int current() const;
    bool eof() const { return m_eof; }

    // The items in decimal joined with ", ".
    QString asString() const;

private:
    QList<int> m_items;
    int m_cursor = 0;
    bool m_eof = false;
};
