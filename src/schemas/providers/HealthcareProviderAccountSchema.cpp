/*
 * Describes the provider account table: columns, error raiser, creation function and indexes, with
 * no delivered rows. The last index entry names two columns in one string, so it is a combined
 * index with the network class leading.
 */
#include "schemas/providers/HealthcareProviderAccountSchema.h"

namespace {

// The header gives the same column list to the class, so a column is added or changed in one place
// for both.
const TColumnDefinition kHealthcareProviderAccountColumns[] = {
    QUILLORY_HEALTHCAREPROVIDERACCOUNT_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
// The accounts of some benefits, or those outside them, are found from the class index
// alone.
const char* const kHealthcareProviderAccountIndexedColumns[] = {"HealthcareProviderID", "PersonID",
                                                                "NetworkClassID, BenefitClassID"};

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
            // Captures nothing, so it depends only on the controller passed in.
            return std::make_unique<THealthcareProviderAccountSchema>(controller);
        },
        kHealthcareProviderAccountIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(THealthcareProviderAccountSchema)
