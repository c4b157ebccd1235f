#include "schemas/engine/CreationScript.h"

#include "schemas/engine/SchemaCatalog.h"

namespace {

QString columnClause(const TColumnDefinition& column, bool primaryKey, TDatabaseEngine engine)
{
    const TEngineDescription& description = engineDescription(engine);
    QString clause = QString::fromLatin1(column.name) + QLatin1Char(' ');
    switch (column.type) {
    case ftText:
    case ftMemo: clause += description.textColumn; break;
    case ftBoolean:
        clause += description.booleanType + QStringLiteral(" NOT NULL DEFAULT ") + description.falseLiteral;
        break;
    default: clause += TCreationScript::declaredType(column.type, engine); break;
    }
    if (primaryKey)
        clause += QStringLiteral(" NOT NULL PRIMARY KEY");
    return clause;
}

// A delivered value as a literal of its column's type: texts quoted, booleans as the
// engine writes them, numbers as they stand.
QString deliveredLiteral(const TTableDefinition& table, const TDeliveredValue& value, TDatabaseEngine engine)
{
    for (const TColumnDefinition& column : table.columns) {
        if (qstrcmp(column.name, value.column) != 0)
            continue;
        if (!value.value)
            return QStringLiteral("NULL");
        const QString text = QString::fromUtf8(value.value);
        switch (column.type) {
        case ftText:
        case ftMemo:
        case ftDateTime:
            return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
                QLatin1Char('\'');
        case ftBoolean: {
            const bool flag =
                text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
            const TEngineDescription& description = engineDescription(engine);
            return flag ? description.trueLiteral : description.falseLiteral;
        }
        default: return text;
        }
    }
    qFatal("delivered value of %s names no column: %s", table.tableName, value.column);
}

}  // namespace

QString TCreationScript::declaredType(TFieldType type, TDatabaseEngine engine)
{
    const TEngineDescription& description = engineDescription(engine);
    switch (type) {
    case ftInteger:
    case ftSmallInt: return description.integerType;
    case ftFloat: return description.floatType;
    case ftMoney: return description.moneyType;
    case ftDateTime: return description.dateType;
    case ftBoolean: return description.booleanType;
    case ftText:
    case ftMemo: return description.textType;
    }
    return QString();
}

QStringList TCreationScript::tableStatements(const TTableDefinition& table, TDatabaseEngine engine)
{
    const QString name = QString::fromLatin1(table.tableName);
    QStringList columns;
    for (int field = 0; field < table.fieldCount(); ++field)
        columns.append(QStringLiteral("    ") +
                       columnClause(table.columns[static_cast<size_t>(field)], field == 0, engine));
    QStringList statements{QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (\n") +
                           columns.join(QStringLiteral(",\n")) + QStringLiteral("\n)")};
    if (!table.uniqueKey.empty()) {
        QStringList key;
        for (const char* column : table.uniqueKey)
            key.append(QString::fromLatin1(column));
        statements.append(QStringLiteral("CREATE UNIQUE INDEX ") + name + QLatin1Char('_') +
                          key.join(QLatin1Char('_')) + QStringLiteral(" ON ") + name + QStringLiteral(" (") +
                          key.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    for (const char* indexed : table.indexedColumns) {
        // An index is named after its table and its first column.
        const QString list = QString::fromLatin1(indexed);
        statements.append(QStringLiteral("CREATE INDEX ") + name + QLatin1Char('_') +
                          list.section(QStringLiteral(", "), 0, 0) + QStringLiteral(" ON ") + name +
                          QStringLiteral(" (") + list + QLatin1Char(')'));
    }
    for (const TDeliveredRow& row : table.deliveredRows) {
        QStringList names;
        QStringList values;
        for (const TDeliveredValue& value : row.values) {
            names.append(QString::fromLatin1(value.column));
            values.append(deliveredLiteral(table, value, engine));
        }
        statements.append(QStringLiteral("INSERT INTO ") + name + QStringLiteral(" ( ") +
                          names.join(QStringLiteral(", ")) + QStringLiteral(" ) VALUES ( ") +
                          values.join(QStringLiteral(", ")) + QStringLiteral(" )"));
    }
    return statements;
}

QString TCreationScript::script(TDatabaseEngine engine)
{
    const bool sqlite = engine == TDatabaseEngine::SQLite;
    QString text = QStringLiteral("-- The Quillory database on ") + engineDescription(engine).name +
        QStringLiteral(".\n-- Written by quillory-dbscript from the table definitions; do not edit by hand.\n\n");
    text += sqlite ? QStringLiteral("BEGIN TRANSACTION;\n")
                   : QStringLiteral("BEGIN;\n\nCREATE EXTENSION IF NOT EXISTS citext;\n");
    for (const TTableDefinition* table : TSchemaCatalog::tables() + TSchemaCatalog::storageTables()) {
        text += QLatin1Char('\n');
        for (const QString& statement : tableStatements(*table, engine))
            text += statement + QStringLiteral(";\n");
    }
    text += QStringLiteral("\nCOMMIT;\n");
    return text;
}

QStringList TCreationScript::statements(const QString& script)
{
    QStringList statements;
    QString current;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QStringLiteral("--")) || (current.isEmpty() && line.trimmed().isEmpty()))
            continue;
        current += current.isEmpty() ? line : QLatin1Char('\n') + line;
        if (line.endsWith(QLatin1Char(';'))) {
            current.chop(1);
            statements.append(current);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements.append(current);
    return statements;
}

QString TCreationScript::relativePath(TDatabaseEngine engine)
{
    return engine == TDatabaseEngine::SQLite ? QStringLiteral("db/sqlite/create.sql")
                                             : QStringLiteral("db/postgres/create.sql");
}
