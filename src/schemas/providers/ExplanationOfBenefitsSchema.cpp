#include "schemas/providers/ExplanationOfBenefitsSchema.h"

namespace {

const TColumnDefinition kExplanationOfBenefitsColumns[] = {
    QUILLORY_EXPLANATIONOFBENEFITS_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kExplanationOfBenefitsIndexedColumns[] = {"MedicalVisitID", "ProviderAccountID", "DateOfService",
                                                            "DateMatched"};

}  // namespace

const TTableDefinition& TExplanationOfBenefitsSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "ExplanationOfBenefits",
        "TExplanationOfBenefitsSchema",
        12500,
        kExplanationOfBenefitsColumns,
        QUILLORY_SCHEMA_RAISER(ExplanationOfBenefits),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TExplanationOfBenefitsSchema>(controller);
        },
        kExplanationOfBenefitsIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TExplanationOfBenefitsSchema)
