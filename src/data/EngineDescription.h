#pragma once
// What the program knows of each engine that it creates databases on and reaches through
// its own Qt driver: the column types of the creation scripts, the statements that make
// a new connection ready, and how its literals are written.
#include <QString>
#include <QStringList>

enum class TDatabaseEngine { SQLite, PostgreSQL };

struct TEngineDescription {
    TDatabaseEngine engine;
    QString name;  // "SQLite", "PostgreSQL"
    int dialect;  // sdSQLite, sdPostgreSQL
    // Column types as the creation scripts declare them. Texts compare without regard to
    // case; the declared text type is what the engine reports back for such a column.
    QString textColumn;
    QString textType;
    QString integerType;
    QString floatType;
    QString moneyType;
    QString dateType;
    QString booleanType;
    // Literals: the Booleans, and the type word before a date or timestamp.
    QString trueLiteral;
    QString falseLiteral;
    QString dateLiteralPrefix;
    // The statements that make a new connection ready.
    QStringList handshake;
};

const TEngineDescription& engineDescription(TDatabaseEngine engine);
// The description of a dialect number; nullptr for the other dialects.
const TEngineDescription* engineDescriptionOfDialect(int dialect);
