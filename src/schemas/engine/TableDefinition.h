#pragma once
// What one table is to the record engine: its name, its error-code block, its columns
// with their metadata, the error classes of its unit and the extras of its creation
// script. Every table schema is the one engine (TTableSchema) driven by one of these.
//
// A table unit lists its columns once as an X-macro,
//   #define QUILLORY_POLICY_COLUMNS(X)
//       X(Identifier, Integer, 10, "", "", true, "")
//       X(Description, Text, 72, "", "", false, "") ...
// (each line ending in a backslash)
// (name, type, length, caption, foreign-key table, required, default), declares its
// error classes with QUILLORY_SCHEMA_ERRORS / QUILLORY_SCHEMA_ERRORS_NO_TEXT and its
// class body with QUILLORY_TABLE_SCHEMA; the definition object is built from the same
// list with QUILLORY_COLUMN_DEFINITION and schemaErrors<...>().
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <type_traits>

#include "data/Schema.h"
#include "foundation/VantrellException.h"

class TDataController;

struct TColumnDefinition {
    const char* name;
    TFieldType type;
    int length;
    const char* caption;  // "" none, "@@" internal column
    const char* foreignKey;  // "" none
    bool required;
    const char* defaultValue;
};

// How a unit raises its own error classes; filled by schemaErrors<...>().
struct TSchemaErrors {
    using Body = std::function<void()>;
    // E(text, code), with the given subclass suffix where the unit has the class.
    void (*error)(const QString& text, int code);
    void (*accessViolation)(const QString& text, int code);  // the error class + suffix where the unit has none
    void (*invalidConversion)(const QString& text, int code);
    void (*invalidFieldNumber)(const QString& text, int code);
    // The failure convention around a wrapped operation (failure::guarded of the unit).
    void (*guarded)(int code, const char* method, const Body& body);
    // restore's handler: own family -> traced, base + 31; anything else -> base + 32.
    void (*guardedRestore)(int base, const Body& body);
};

// A row that the creation script delivers: column names with their values as plain
// text ("12", "O'Brien", "true"); the script writes each as a literal of its column's
// type on its engine. Columns left out are NULL (booleans false).
struct TDeliveredValue {
    const char* column;
    const char* value;  // nullptr: NULL
};
struct TDeliveredRow {
    std::span<const TDeliveredValue> values;
};

struct TTableDefinition {
    const char* tableName;
    const char* className;  // "TPolicySchema": the message prefix without "::"
    int errorBase;
    std::span<const TColumnDefinition> columns;
    const TSchemaErrors* errors;
    // A new schema object of the table's class. A table that the program keeps without
    // the record engine (the record locks, the settings) has no class: create, errors
    // and className are null.
    std::unique_ptr<TSchema> (*create)(TDataController* controller);
    // Creation-script extras: the columns that get an index (foreign keys that the
    // queries select by; an entry "A, B" is one index on both columns, which also
    // answers a query that needs only them from the table's rows) and the rows
    // delivered with the program.
    std::span<const char* const> indexedColumns;
    std::span<const TDeliveredRow> deliveredRows;
    // The columns of a unique key, if the table has one besides its primary key.
    std::span<const char* const> uniqueKey = {};

    int fieldCount() const { return static_cast<int>(columns.size()); }
    bool hasTextColumn() const
    {
        for (const TColumnDefinition& column : columns)
            if (column.type == ftText || column.type == ftMemo)
                return true;
        return false;
    }
};

// --- Column lists ---

// TFieldType of the short type names used in the column lists.
#define QUILLORY_FIELD_TYPE_Integer ftInteger
#define QUILLORY_FIELD_TYPE_SmallInt ftSmallInt
#define QUILLORY_FIELD_TYPE_Float ftFloat
#define QUILLORY_FIELD_TYPE_Money ftMoney
#define QUILLORY_FIELD_TYPE_DateTime ftDateTime
#define QUILLORY_FIELD_TYPE_Text ftText
#define QUILLORY_FIELD_TYPE_Memo ftMemo
#define QUILLORY_FIELD_TYPE_Boolean ftBoolean

#define QUILLORY_COLUMN_DEFINITION(Name, Type, Length, Caption, ForeignKey, Required, Default) \
    TColumnDefinition{#Name, QUILLORY_FIELD_TYPE_##Type, Length, Caption, ForeignKey, Required, Default},

// --- Error classes of a unit ---

#define QUILLORY_SCHEMA_ERRORS_COMMON(Table) \
    QUILLORY_UNIT_ERROR(E##Table##SchemaError, "T" #Table "Schema::"); \
    QUILLORY_UNIT_SUBERROR(E##Table##SchemaInvalidConversionError, E##Table##SchemaError, " - invalid conversion"); \
    QUILLORY_UNIT_SUBERROR(E##Table##SchemaInvalidFieldNumberError, E##Table##SchemaError, " - invalid field number")

// A table with a text or memo column.
#define QUILLORY_SCHEMA_ERRORS(Table) \
    QUILLORY_SCHEMA_ERRORS_COMMON(Table); \
    QUILLORY_UNIT_SUBERROR(E##Table##SchemaAccessViolationError, E##Table##SchemaError, " - access violation")

// A table without text and memo columns has no access-violation class.
#define QUILLORY_SCHEMA_ERRORS_NO_TEXT(Table) QUILLORY_SCHEMA_ERRORS_COMMON(Table)

namespace schemaerrors {

template <class E>
void guardedRestore(int base, const TSchemaErrors::Body& body)
{
    // Two codes, one per kind of failure, so this is restore's own handler.
    try {
        body();
    } catch (const TVantrellException& e) {
        throw E(e.trace(), base + 31, QStringLiteral("restore"));
    } catch (const std::exception& e) {
        throw E(QStringLiteral("restore - ") + exceptionMessage(e), base + 32);
    }
}

}  // namespace schemaerrors

// The raiser of a unit's classes; AV is void where the unit has no access-violation class.
template <class E, class AV, class IC, class IFN>
const TSchemaErrors* schemaErrors()
{
    static const TSchemaErrors errors{
        [](const QString& text, int code) { throw E(text, code); },
        [](const QString& text, int code) {
            if constexpr (std::is_void_v<AV>)
                throw E(text + QStringLiteral(" - access violation"), code);
            else
                throw AV(text, code);
        },
        [](const QString& text, int code) { throw IC(text, code); },
        [](const QString& text, int code) { throw IFN(text, code); },
        [](int code, const char* method, const TSchemaErrors::Body& body) { failure::guarded<E>(code, method, body); },
        &schemaerrors::guardedRestore<E>,
    };
    return &errors;
}

#define QUILLORY_SCHEMA_RAISER(Table) \
    schemaErrors<E##Table##SchemaError, E##Table##SchemaAccessViolationError, E##Table##SchemaInvalidConversionError, \
                 E##Table##SchemaInvalidFieldNumberError>()
#define QUILLORY_SCHEMA_RAISER_NO_TEXT(Table) \
    schemaErrors<E##Table##SchemaError, void, E##Table##SchemaInvalidConversionError, \
                 E##Table##SchemaInvalidFieldNumberError>()
