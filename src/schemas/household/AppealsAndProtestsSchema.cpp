/*
 * Describes the AppealsAndProtests table to the engine: the header's column list becomes a column
 * array, and tableDefinition() joins it with the error base and factory that each schema object of
 * this class works from.
 */
#include "schemas/household/AppealsAndProtestsSchema.h"

namespace {

const TColumnDefinition kAppealsAndProtestsColumns[] = {
    QUILLORY_APPEALSANDPROTESTS_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kAppealsAndProtestsIndexedColumns[] = {"MedicalBenefitID"};

}  // namespace

const TTableDefinition& TAppealsAndProtestsSchema::tableDefinition()
{
    // Built on the first call and kept until the program ends, because every TTableSchema holds
    // only a reference to its definition.
    static const TTableDefinition definition{
        "AppealsAndProtests",
        "TAppealsAndProtestsSchema",
        12000,
        kAppealsAndProtestsColumns,
        QUILLORY_SCHEMA_RAISER(AppealsAndProtests),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TAppealsAndProtestsSchema>(controller);
        },
        kAppealsAndProtestsIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TAppealsAndProtestsSchema)
