#pragma once
// The provider texts of the login: the driver kind that a text names, the dialect that a
// provider, driver or DBMS name stands for, the built-in providers, and the installed
// ODBC drivers that serve the classic driver names.
#include <QList>
#include <QString>
#include <QStringList>

#include "data/ControllerErrors.h"
#include "data/DriverKind.h"
#include "data/SqlLiterals.h"

namespace providers {

inline const QString kSQLiteProvider = QStringLiteral("SQLite Embedded Database");
inline const QString kPostgreSQLProvider = QStringLiteral("PostgreSQL Database Server");

// Driver kind of a provider text; an unknown text raises 3011.
int databaseDriverName(const QString& provider);
// The ADO dialect that a provider or driver name stands for.
TADODialect providerDialect(const QString& name);
// The ADO dialect of a DBMS name as an ODBC driver reports it.
TADODialect dbmsDialect(const QString& dbmsName);

// The classic driver names that open through an installed ODBC driver of their engine.
struct ClassicEngine {
    int kind;
    const char* engine;
    QStringList driverWords;
};

const QList<ClassicEngine>& classicEngines();
// The first installed ODBC driver whose name holds one of the words; empty when none.
QString installedDriverFor(const ClassicEngine& engine);
const ClassicEngine* classicEngine(int kind);

}  // namespace providers
