#include "data/Providers.h"

#include "platform/OdbcDrivers.h"

namespace providers {

int databaseDriverName(const QString& provider)
{
    static const QList<QPair<QString, int>> names = {
        {QStringLiteral("STANDARD"), 1}, {QStringLiteral("MSSQL"), 4},    {QStringLiteral("MSACCESS"), 2},
        {QStringLiteral("ORACLE"), 3},   {QStringLiteral("DB2"), 5},      {QStringLiteral("ODBC"), 6},
        {QStringLiteral("DBASE"), 7},    {QStringLiteral("FOXPRO"), 8},   {QStringLiteral("INFORMIX"), 9},
        {QStringLiteral("INTRBASE"), 10}, {QStringLiteral("SYBASE"), 11},
    };
    for (const auto& [name, kind] : names)
        if (provider == name)
            return kind;
    if (provider.startsWith(QLatin1String("OLE:")))
        return 12;
    if (provider.startsWith(QLatin1String("ODBC:")))
        return 13;
    throw EDataControllerError(QStringLiteral("databaseDriverName - Invalid driver name: ") + provider, 3011);
}

TADODialect providerDialect(const QString& name)
{
    static const QList<QPair<QString, TADODialect>> words = {
        {QStringLiteral("*.mdb"), addAccess},      {QStringLiteral("Jet"), addAccess},
        {QStringLiteral("SQL Server"), addSQLServer}, {QStringLiteral("Oracle"), addOracle},
        {QStringLiteral("DB2"), addDB2},           {QStringLiteral("SQLOLEDB"), addSQLServer},
        {QStringLiteral("SQLite"), addSQLite},     {QStringLiteral("PostgreSQL"), addPostgreSQL},
    };
    for (const auto& [word, dialect] : words)
        if (name.contains(word))
            return dialect;
    return addNIL;
}

TADODialect dbmsDialect(const QString& dbmsName)
{
    static const QList<QPair<QString, TADODialect>> words = {
        {QStringLiteral("ACCESS"), addAccess},  {QStringLiteral("SQL Server"), addSQLServer},
        {QStringLiteral("Oracle"), addOracle},  {QStringLiteral("DB2"), addDB2},
        {QStringLiteral("SQLite"), addSQLite},  {QStringLiteral("PostgreSQL"), addPostgreSQL},
    };
    for (const auto& [word, dialect] : words)
        if (dbmsName.contains(word, Qt::CaseInsensitive))
            return dialect;
    return addNIL;
}

const QList<ClassicEngine>& classicEngines()
{
    static const QList<ClassicEngine> engines = {
        {1, "Paradox, dBase or FoxPro", {QStringLiteral("Paradox"), QStringLiteral("dBase"), QStringLiteral("FoxPro")}},
        {3, "Oracle", {QStringLiteral("Oracle")}},
        {4, "Microsoft SQL Server", {QStringLiteral("SQL Server"), QStringLiteral("FreeTDS")}},
        {5, "DB2", {QStringLiteral("DB2")}},
        {7, "dBase", {QStringLiteral("dBase")}},
        {8, "FoxPro", {QStringLiteral("FoxPro")}},
        {9, "Informix", {QStringLiteral("Informix")}},
        {10, "InterBase", {QStringLiteral("InterBase"), QStringLiteral("Firebird")}},
        {11, "Sybase", {QStringLiteral("Sybase"), QStringLiteral("Adaptive Server"), QStringLiteral("FreeTDS")}},
    };
    return engines;
}

// The first installed ODBC driver whose name holds one of the words; empty when none.
QString installedDriverFor(const ClassicEngine& engine)
{
    const QStringList drivers = TOdbcDriverManager::drivers();
    for (const QString& word : engine.driverWords)
        for (const QString& driver : drivers)
            if (driver.contains(word, Qt::CaseInsensitive))
                return driver;
    return {};
}

const ClassicEngine* classicEngine(int kind)
{
    for (const ClassicEngine& engine : classicEngines())
        if (engine.kind == kind)
            return &engine;
    return nullptr;
}

}  // namespace providers
