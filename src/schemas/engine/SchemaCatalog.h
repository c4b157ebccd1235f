#pragma once
// The registry of table definitions: every table that a table schema reads and writes,
// and the tables that the program keeps without the record engine (record locks,
// settings), in the order of the creation scripts.
#include <QList>
#include <QString>

#include "schemas/engine/TableDefinition.h"

class TSchemaCatalog {
public:
    TSchemaCatalog() = delete;

    // The table definitions, household and money sides first, then the code lists.
    static const QList<const TTableDefinition*>& tables();
    // The definition of a table, compared without regard to case; nullptr when unknown.
    static const TTableDefinition* find(const QString& tableName);
    // The tables without a record-engine class, which follow the others in the
    // creation scripts.
    static const QList<const TTableDefinition*>& storageTables();
};
