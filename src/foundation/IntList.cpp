/*
 * A list of integers is walked with a cursor and a separate end flag. The flag marks the end, not
 * the cursor: next leaves the cursor on the last item when it runs out, and add clears the flag
 * again.
 */
#include "foundation/IntList.h"

#include <QStringList>

#include <limits>

int TIntList::add(int value)
{
    if (m_items.size() >= std::numeric_limits<int>::max())
        throw EIntListError(QStringLiteral("add - buffer overrun"), 4700);
    m_items.append(value);
    m_eof = false;
    return getCount() - 1;
}

int TIntList::getItem(int index) const
{
    return index >= 0 && index < getCount() ? m_items.at(index) : -1;
}

int TIntList::indexOf(int value) const
{
    return static_cast<int>(m_items.indexOf(value));
}

void TIntList::clear()
{
    m_items.clear();
    m_cursor = 0;
    m_eof = true;
}

int TIntList::first()
{
    m_cursor = 0;
    m_eof = m_items.isEmpty();
    return getItem(0);
}

int TIntList::next()
{
    m_eof = false;
    // With two items the first call moves the cursor from 0 to 1; the second leaves it at 1 and
    // sets eof.
    if (m_cursor < getCount() - 1)
        return m_items.at(++m_cursor);
    m_eof = true;
    return getItem(getCount() - 1);
}

int TIntList::current() const
{
    return m_eof ? -1 : getItem(m_cursor);
}

QString TIntList::asString() const
{
    QStringList texts;
    texts.reserve(m_items.size());
    for (int value : m_items)
        texts.append(QString::number(value));
    return texts.join(QStringLiteral(", "));
}
