/*
 * Appends each error at the end, so an index follows arrival order and duplicates stay.
 */
#include "foundation/ErrorList.h"

void TErrorList::add(const QString& message, int code, bool flag)
{
    m_entries.append(TErrorEntry{message, code, flag});
}
