#include "schemas/providers/ExplanationOfBenefitsDetailsSchema.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_EXPLANATIONOFBENEFITSDETAILS_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kIndexedColumns[] = {"ExplanationOfBenefitsID"};

}  // namespace

const TTableDefinition& TExplanationOfBenefitsDetailsSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "ExplanationOfBenefitsDetails",
        "TExplanationOfBenefitsDetailsSchema",
        12550,
        kColumns,
        QUILLORY_SCHEMA_RAISER(ExplanationOfBenefitsDetails),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TExplanationOfBenefitsDetailsSchema>(controller);
        },
        kIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TExplanationOfBenefitsDetailsSchema)
