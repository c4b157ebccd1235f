/*
 * Holds one constant description each for SQLite and PostgreSQL. Callers find them by engine value
 * or by dialect number, and both ways lead to the same two objects. Each is built on first use and
 * lives until the program ends, so a returned reference or pointer can be kept.
 */
#include "data/EngineDescription.h"

#include "data/Dialect.h"

namespace {

const TEngineDescription& sqlite()
{
    // The values are matched to the members of TEngineDescription by position alone. Most
    // neighbours are strings, so two swapped values would still compile.
    static const TEngineDescription description{
        TDatabaseEngine::SQLite,
        QStringLiteral("SQLite"),
        sdSQLite,
        QStringLiteral("TEXT COLLATE NOCASE"),
        QStringLiteral("TEXT"),
        QStringLiteral("INTEGER"),
        QStringLiteral("REAL"),
        QStringLiteral("REAL"),
        QStringLiteral("TEXT"),  // ISO text 'YYYY-MM-DD HH:MM:SS'
        QStringLiteral("INTEGER"),
        QStringLiteral("1"),
        QStringLiteral("0"),
        QString(),
        {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA busy_timeout=5000")},
    };
    return description;
}

const TEngineDescription& postgres()
{
    static const TEngineDescription description{
        TDatabaseEngine::PostgreSQL,
        QStringLiteral("PostgreSQL"),
        sdPostgreSQL,
        QStringLiteral("CITEXT"),
        QStringLiteral("CITEXT"),
        QStringLiteral("INTEGER"),
        QStringLiteral("DOUBLE PRECISION"),
        QStringLiteral("NUMERIC(19,4)"),
        QStringLiteral("TIMESTAMP"),
        QStringLiteral("BOOLEAN"),
        QStringLiteral("true"),
        QStringLiteral("false"),
        QStringLiteral("TIMESTAMP "),
        {QStringLiteral("SET standard_conforming_strings = on"), QStringLiteral("SET client_encoding = 'UTF8'")},
    };
    return description;
}

}  // namespace

const TEngineDescription& engineDescription(TDatabaseEngine engine)
{
    // Every value other than SQLite gets the PostgreSQL description, so a further engine needs its
    // own branch here.
    return engine == TDatabaseEngine::SQLite ? sqlite() : postgres();
}

const TEngineDescription* engineDescriptionOfDialect(int dialect)
{
    if (dialect == sdSQLite)
        return &sqlite();
    if (dialect == sdPostgreSQL)
        return &postgres();
    return nullptr;
}
