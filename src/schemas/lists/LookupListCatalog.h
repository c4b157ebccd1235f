#pragma once
// The twenty code lists: their schema classes (with the rows that a new database holds),
// the captions of their record windows and what Reset Database does to them.
#include <QList>
#include <QString>

#include "schemas/engine/TableDefinition.h"

struct TLookupList {
    const TTableDefinition* definition;
    const char* windowTitle;  // the caption of the list's record window
    bool resetDeletesUserRows;  // Reset Database deletes the rows whose OEM is false
};

class TLookupListCatalog {
public:
    TLookupListCatalog() = delete;

    // The twenty lists, in catalogue order.
    static const QList<TLookupList>& lists();
    // The list of a table, compared without regard to case; nullptr when it is none.
    static const TLookupList* find(const QString& tableName);
};
