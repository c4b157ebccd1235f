#include "schemas/providers/HealthcareProviderAccountSchema.h"

namespace {

const TColumnDefinition kHealthcareProviderAccountColumns[] = {
    QUILLORY_HEALTHCAREPROVIDERACCOUNT_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kHealthcareProviderAccountIndexedColumns[] = {"HealthcareProviderID", "PersonID"};

}  // namespace

const TTableDefinition& THealthcareProviderAccountSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "HealthcareProviderAccount",
        "THealthcareProviderAccountSchema",
        12750,
        kHealthcareProviderAccountColumns,
        QUILLORY_SCHEMA_RAISER(HealthcareProviderAccount),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<THealthcareProviderAccountSchema>(controller);
        },
        kHealthcareProviderAccountIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(THealthcareProviderAccountSchema)
