#include "schemas/providers/HealthcareProviderAccountSchema.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_HEALTHCAREPROVIDERACCOUNT_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kIndexedColumns[] = {"HealthcareProviderID", "PersonID"};

}  // namespace

const TTableDefinition& THealthcareProviderAccountSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "HealthcareProviderAccount",
        "THealthcareProviderAccountSchema",
        12750,
        kColumns,
        QUILLORY_SCHEMA_RAISER(HealthcareProviderAccount),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<THealthcareProviderAccountSchema>(controller);
        },
        kIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(THealthcareProviderAccountSchema)
