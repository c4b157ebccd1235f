/*
 * Sets up the Cases table as data for the engine, which supplies the record handling and SQL.
 */
#include "schemas/household/CasesSchema.h"

namespace {

const TColumnDefinition kCasesColumns[] = {QUILLORY_CASES_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kCasesIndexedColumns[] = {"PersonID"};

}  // namespace

const TTableDefinition& TCasesSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "Cases",
        "TCasesSchema",
        12250,
        kCasesColumns,
        QUILLORY_SCHEMA_RAISER(Cases),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            // Lets code that has only the definition create the concrete class; the caller owns
            // the new object.
            return std::make_unique<TCasesSchema>(controller);
        },
        kCasesIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TCasesSchema)
