// The creation scripts: the committed files are what the generator writes, and a fresh
// database built from each has every table of the schema classes with their columns in
// order and of their types, the indexes and the reserved rows.
#include <gtest/gtest.h>

#include "data/LiteQuery.h"
#include "schemas/SchemaDatabase.h"
#include "schemas/engine/CreationScript.h"
#include "schemas/engine/SchemaCatalog.h"

namespace {

using quillory::test::Engine;

TEST(CreationScript, CommittedScriptsAreTheGeneratorsOutput)
{
    for (const TDatabaseEngine engine : {TDatabaseEngine::SQLite, TDatabaseEngine::PostgreSQL}) {
        EXPECT_EQ(quillory::test::committedScript(engine), TCreationScript::script(engine))
            << TCreationScript::relativePath(engine).toStdString()
            << " is out of date: run quillory-dbscript in the source tree";
    }
}

TEST(CreationScript, StatementsAreCutAtTheirEnds)
{
    EXPECT_EQ(TCreationScript::statements(
                  QStringLiteral("-- note\nBEGIN;\n\nCREATE TABLE T (\n    A INTEGER\n);\nCOMMIT;\n")),
              (QStringList{"BEGIN", "CREATE TABLE T (\n    A INTEGER\n)", "COMMIT"}));
}

class CreatedDatabase : public quillory::test::SchemaDatabaseTest {
protected:
    struct Column {
        QString name;
        QString type;
        bool notNull = false;
        bool primaryKey = false;
    };

    QList<Column> columns(const QString& table) const
    {
        QList<Column> found;
        if (engine() == Engine::SQLite) {
            for (TLiteQuery q(dc.get(), QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')')); !q.eof();
                 q.next())
                found.append({q.asString(1), q.asString(2), q.asInteger(3) != 0, q.asInteger(5) != 0});
        } else {
            const QString select =
                QStringLiteral(
                    "SELECT c.column_name, CASE WHEN c.data_type = 'USER-DEFINED' THEN c.udt_name "
                    "WHEN c.data_type = 'numeric' THEN 'numeric(' || c.numeric_precision || ',' || c.numeric_scale || "
                    "')' "
                    "ELSE c.data_type END, c.is_nullable = 'NO', "
                    "EXISTS (SELECT 1 FROM information_schema.key_column_usage k WHERE k.table_name = c.table_name "
                    "AND k.column_name = c.column_name) "
                    "FROM information_schema.columns c WHERE c.table_name = '") +
                table.toLower() + QStringLiteral("' ORDER BY c.ordinal_position");
            for (TLiteQuery q(dc.get(), select); !q.eof(); q.next())
                found.append({q.asString(0), q.asString(1), q.asBoolean(2), q.asBoolean(3)});
        }
        return found;
    }
};

TEST_P(CreatedDatabase, EveryTableMatchesItsSchemaClass)
{
    const bool sqlite = engine() == Engine::SQLite;
    const auto expectedType = [sqlite](TFieldType type) -> QString {
        switch (type) {
        case ftInteger:
        case ftSmallInt: return sqlite ? "INTEGER" : "integer";
        case ftFloat: return sqlite ? "REAL" : "double precision";
        case ftMoney: return sqlite ? "REAL" : "numeric(19,4)";
        case ftDateTime: return sqlite ? "TEXT" : "timestamp without time zone";
        case ftBoolean: return sqlite ? "INTEGER" : "boolean";
        case ftText:
        case ftMemo: return sqlite ? "TEXT" : "citext";
        }
        return {};
    };
    for (const TTableDefinition* table : TSchemaCatalog::tables()) {
        const QString name = QString::fromLatin1(table->tableName);
        std::unique_ptr<TSchema> schema = table->create(dc.get());
        const QList<Column> found = columns(name);
        ASSERT_EQ(found.size(), schema->getFieldCount()) << table->tableName;
        for (int field = 0; field < schema->getFieldCount(); ++field) {
            const Column& column = found.at(field);
            const auto type = static_cast<TFieldType>(schema->getFieldType(field));
            EXPECT_EQ(column.name.toLower(), schema->getFieldName(field).toLower()) << table->tableName;
            EXPECT_EQ(column.type, expectedType(type)) << table->tableName << "." << column.name.toStdString();
            EXPECT_EQ(column.notNull, field == 0 || type == ftBoolean)
                << table->tableName << "." << column.name.toStdString();
            EXPECT_EQ(column.primaryKey, field == 0) << table->tableName << "." << column.name.toStdString();
        }
    }
    // The record locks and the settings, which have no schema class: as defined.
    for (const TTableDefinition* table : TSchemaCatalog::storageTables()) {
        const QList<Column> found = columns(QString::fromLatin1(table->tableName));
        ASSERT_EQ(found.size(), table->fieldCount()) << table->tableName;
        for (int field = 0; field < table->fieldCount(); ++field) {
            const TColumnDefinition& defined = table->columns[static_cast<size_t>(field)];
            const Column& column = found.at(field);
            EXPECT_EQ(column.name.toLower(), QString::fromLatin1(defined.name).toLower()) << table->tableName;
            EXPECT_EQ(column.type, expectedType(defined.type)) << table->tableName << "." << defined.name;
            EXPECT_EQ(column.primaryKey, field == 0) << table->tableName << "." << defined.name;
        }
    }
}

TEST_P(CreatedDatabase, ReservedRowsIndexesAndCaseInsensitiveTexts)
{
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM Person WHERE Identifier = 1")).toInt(), 1);
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM MedicalVisit WHERE Identifier = 1")).toInt(), 1);
    const QString indexes = engine() == Engine::SQLite
        ? QStringLiteral(
              "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'MedicalBillDetails_MedicalBillID'")
        : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = 'medicalbilldetails_medicalbillid'");
    EXPECT_EQ(db->value(indexes).toInt(), 1);

    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO Cases ( Identifier, Remarks, BriefDescription ) VALUES ( 7, 'Ärger', 'Mixed Case' )")));
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM Cases WHERE BriefDescription = 'MIXED CASE'")).toInt(), 1);
    EXPECT_EQ(db->value(QStringLiteral("SELECT IsOpen FROM Cases WHERE Identifier = 7")).toInt(), 0);
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(CreatedDatabase);

}  // namespace
