/*
 * Sorts provider, driver and DBMS names into driver kinds and dialects by comparing them with
 * fixed word lists, and finds an installed ODBC driver for a classic engine. The searches take the
 * first match, so the order of the rows matters. The lists are built on first use and never
 * change, which keeps the reference from classicEngines and the pointer from classicEngine valid
 * while the program runs. An unknown name throws in databaseDriverName but gives addNIL, an empty
 * text or nullptr elsewhere.
 */
#include "data/Providers.h"

#include "platform/OdbcDrivers.h"

namespace providers {

int databaseDriverName(const QString& provider)
{
    // The whole text must match, case included: "ODBC" gives dkODBC here, while "ODBC:" with
    // anything after it matches no row and falls through to the prefix tests below.
    static const QList<QPair<QString, int>> names = {
        {QStringLiteral("STANDARD"), dkStandard}, {QStringLiteral("MSSQL"), dkMSSQL},
        {QStringLiteral("MSACCESS"), dkMSAccess}, {QStringLiteral("ORACLE"), dkOracle},
        {QStringLiteral("DB2"), dkDB2},           {QStringLiteral("ODBC"), dkODBC},
        {QStringLiteral("DBASE"), dkDBase},       {QStringLiteral("FOXPRO"), dkFoxPro},
        {QStringLiteral("INFORMIX"), dkInformix}, {QStringLiteral("INTRBASE"), dkInterBase},
        {QStringLiteral("SYBASE"), dkSybase},
    };
    for (const auto& [name, kind] : names)
        if (provider == name)
            return kind;
    if (provider.startsWith(QLatin1String("OLE:")))
        return dkOLE;
    if (provider.startsWith(QLatin1String("ODBC:")))
        return dkODBCDriver;
    throw EDataControllerError(QStringLiteral("databaseDriverName - Invalid driver name: ") + provider, 3011);
}

TADODialect providerDialect(const QString& name)
{
    // Words are looked for anywhere in the name, with case. "SQLite Embedded Database" holds
    // neither "SQL Server" nor "SQLOLEDB", so it runs down to the "SQLite" row and gives
    // addSQLite.
    static const QList<QPair<QString, TADODialect>> words = {
        {QStringLiteral("*.mdb"), addAccess},
        {QStringLiteral("Jet"), addAccess},
        {QStringLiteral("SQL Server"), addSQLServer},
        {QStringLiteral("Oracle"), addOracle},
        {QStringLiteral("DB2"), addDB2},
        {QStringLiteral("SQLOLEDB"), addSQLServer},
        {QStringLiteral("SQLite"), addSQLite},
        {QStringLiteral("PostgreSQL"), addPostgreSQL},
    };
    for (const auto& [word, dialect] : words)
        if (name.contains(word))
            return dialect;
    return addNIL;
}

TADODialect dbmsDialect(const QString& dbmsName)
{
    // Unlike providerDialect, this search ignores case, so "Access" and "ACCESS" both give
    // addAccess.
    static const QList<QPair<QString, TADODialect>> words = {
        {QStringLiteral("ACCESS"), addAccess}, {QStringLiteral("SQL Server"), addSQLServer},
        {QStringLiteral("Oracle"), addOracle}, {QStringLiteral("DB2"), addDB2},
        {QStringLiteral("SQLite"), addSQLite}, {QStringLiteral("PostgreSQL"), addPostgreSQL},
    };
    for (const auto& [word, dialect] : words)
        if (dbmsName.contains(word, Qt::CaseInsensitive))
            return dialect;
    return addNIL;
}

const QList<ClassicEngine>& classicEngines()
{
    static const QList<ClassicEngine> engines = {
        {dkStandard,
         "Paradox, dBase or FoxPro",
         {QStringLiteral("Paradox"), QStringLiteral("dBase"), QStringLiteral("FoxPro")}},
        {dkOracle, "Oracle", {QStringLiteral("Oracle")}},
        {dkMSSQL, "Microsoft SQL Server", {QStringLiteral("SQL Server"), QStringLiteral("FreeTDS")}},
        {dkDB2, "DB2", {QStringLiteral("DB2")}},
        {dkDBase, "dBase", {QStringLiteral("dBase")}},
        {dkFoxPro, "FoxPro", {QStringLiteral("FoxPro")}},
        {dkInformix, "Informix", {QStringLiteral("Informix")}},
        {dkInterBase, "InterBase", {QStringLiteral("InterBase"), QStringLiteral("Firebird")}},
        {dkSybase, "Sybase", {QStringLiteral("Sybase"), QStringLiteral("Adaptive Server"), QStringLiteral("FreeTDS")}},
    };
    return engines;
}

// The first installed ODBC driver whose name holds one of the words; empty when none.
QString installedDriverFor(const ClassicEngine& engine)
{
    // The order of the words outranks the order of the drivers: for dkMSSQL a driver named
    // "FreeTDS" is taken only when no installed driver has "SQL Server" in its name.
    const QStringList drivers = TOdbcDriverManager::drivers();
    for (const QString& word : engine.driverWords)
        for (const QString& driver : drivers)
            if (driver.contains(word, Qt::CaseInsensitive))
                return driver;
    return {};
}

// Gives nullptr for a kind without a row in classicEngines, such as dkMSAccess, so test the result
// before use.
const ClassicEngine* classicEngine(int kind)
{
    for (const ClassicEngine& engine : classicEngines())
        if (engine.kind == kind)
            return &engine;
    return nullptr;
}

}  // namespace providers
