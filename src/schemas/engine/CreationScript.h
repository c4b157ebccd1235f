#pragma once
// The creation scripts of the database, made from the table definitions: one per engine,
// committed as db/sqlite/create.sql and db/postgres/create.sql and written by the
// program quillory-dbscript. The program itself creates no table.
//
// Columns carry no foreign keys and no NOT NULL or DEFAULT, but for Identifier (the
// primary key) and the booleans (NOT NULL DEFAULT false / 0). Text lengths are editor
// limits, not column limits. Texts compare without regard to case (COLLATE NOCASE on
// SQLite, citext on PostgreSQL); money is NUMERIC(19,4) on PostgreSQL; dates are ISO
// text 'YYYY-MM-DD HH:MM:SS' on SQLite and TIMESTAMP on PostgreSQL.
#include <QString>
#include <QStringList>

#include "data/EngineDescription.h"
#include "schemas/engine/TableDefinition.h"

class TCreationScript {
public:
    TCreationScript() = delete;

    // The whole script of an engine: every catalogued table with its indexes and
    // delivered rows, in one transaction.
    static QString script(TDatabaseEngine engine);
    // The declared type of a column as the engine reports it back (SQLite's
    // PRAGMA table_info type, PostgreSQL's information_schema data_type or udt_name).
    static QString declaredType(TFieldType type, TDatabaseEngine engine);
    // The statements of one table: CREATE TABLE, its unique key, its indexes, its
    // delivered rows.
    static QStringList tableStatements(const TTableDefinition& table, TDatabaseEngine engine);
    // A script cut into its statements (comments dropped, the closing ";" removed).
    static QStringList statements(const QString& script);
    // The path of the committed script below the source tree's root.
    static QString relativePath(TDatabaseEngine engine);
};
