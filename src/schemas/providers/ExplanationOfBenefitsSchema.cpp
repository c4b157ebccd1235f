#include "schemas/providers/ExplanationOfBenefitsSchema.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_EXPLANATIONOFBENEFITS_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kIndexedColumns[] = {"MedicalVisitID", "ProviderAccountID"};

}  // namespace

const TTableDefinition& TExplanationOfBenefitsSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "ExplanationOfBenefits",
        "TExplanationOfBenefitsSchema",
        12500,
        kColumns,
        QUILLORY_SCHEMA_RAISER(ExplanationOfBenefits),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TExplanationOfBenefitsSchema>(controller);
        },
        kIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TExplanationOfBenefitsSchema)
