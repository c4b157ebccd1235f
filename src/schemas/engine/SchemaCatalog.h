#pragma once
// The registry of table definitions: every table that a table schema reads and writes,
// in the order of the creation scripts, and the extra script fragments of tables that
// are not table schemas (record locks, settings) and of delivered rows.
#include <QList>
#include <QString>

#include "schemas/engine/TableDefinition.h"

// One piece of a creation script, per engine: statements, each ending in ";" and a line end.
struct TScriptFragment {
    QString name;  // what it holds, written as a comment above it
    QString sqlite;
    QString postgres;
};

class TSchemaCatalog {
public:
    TSchemaCatalog() = delete;

    // The table definitions, household and money sides first, then the code lists.
    static const QList<const TTableDefinition*>& tables();
    // The definition of a table, compared without regard to case; nullptr when unknown.
    static const TTableDefinition* find(const QString& tableName);
    // The fragments that follow the tables in the creation scripts.
    static QList<TScriptFragment> fragments();
};
