#include "schemas/providers/ExplanationOfBenefitsSchema.h"

namespace {

const TColumnDefinition kExplanationOfBenefitsColumns[] = {
    QUILLORY_EXPLANATIONOFBENEFITS_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
// The benefits used from a day on are read from the service-date index alone; the EOBs of
// one benefit from a day on are counted from the benefit index alone.
const char* const kExplanationOfBenefitsIndexedColumns[] = {
    "MedicalVisitID", "ProviderAccountID", "DateOfService, PolicyID, BenefitClassID, NetworkClassID", "DateMatched",
    "PolicyID, NetworkClassID, BenefitClassID, DateOfService"};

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
