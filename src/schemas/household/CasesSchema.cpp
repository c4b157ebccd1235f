#include "schemas/household/CasesSchema.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_CASES_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kIndexedColumns[] = {"PersonID"};

}  // namespace

const TTableDefinition& TCasesSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "Cases",
        "TCasesSchema",
        12250,
        kColumns,
        QUILLORY_SCHEMA_RAISER(Cases),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TCasesSchema>(controller);
        },
        kIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TCasesSchema)
