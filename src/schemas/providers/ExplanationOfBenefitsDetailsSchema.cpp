/*
 * Describes the table of line items to the schema engine: columns, error raiser, a function that
 * creates the schema object, and one index. No rows are delivered.
 */
#include "schemas/providers/ExplanationOfBenefitsDetailsSchema.h"

namespace {

const TColumnDefinition kExplanationOfBenefitsDetailsColumns[] = {
    QUILLORY_EXPLANATIONOFBENEFITSDETAILS_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
// Serves finding the lines of one explanation by its ID.
const char* const kExplanationOfBenefitsDetailsIndexedColumns[] = {"ExplanationOfBenefitsID"};

}  // namespace

const TTableDefinition& TExplanationOfBenefitsDetailsSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "ExplanationOfBenefitsDetails",
        "TExplanationOfBenefitsDetailsSchema",
        12550,
        kExplanationOfBenefitsDetailsColumns,
        QUILLORY_SCHEMA_RAISER(ExplanationOfBenefitsDetails),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            // The caller owns the new object; the declared return type converts it to the base
            // pointer.
            return std::make_unique<TExplanationOfBenefitsDetailsSchema>(controller);
        },
        kExplanationOfBenefitsDetailsIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TExplanationOfBenefitsDetailsSchema)
