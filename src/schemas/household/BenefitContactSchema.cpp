/*
 * Ties the BenefitContact column list to the table engine through one shared definition, which the
 * generated constructor passes to TTableSchema.
 */
#include "schemas/household/BenefitContactSchema.h"

namespace {

// The same list generates the Field enum, so a field number is the index of its column here:
// fIdentifier is 0 and fPolicyID is 4.
const TColumnDefinition kBenefitContactColumns[] = {QUILLORY_BENEFITCONTACT_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kBenefitContactIndexedColumns[] = {"PolicyID"};

}  // namespace

const TTableDefinition& TBenefitContactSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "BenefitContact",
        "TBenefitContactSchema",
        12100,
        kBenefitContactColumns,
        QUILLORY_SCHEMA_RAISER(BenefitContact),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TBenefitContactSchema>(controller);
        },
        kBenefitContactIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TBenefitContactSchema)
