#include "schemas/household/BenefitContactSchema.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_BENEFITCONTACT_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kIndexedColumns[] = {"PolicyID"};

}  // namespace

const TTableDefinition& TBenefitContactSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "BenefitContact",
        "TBenefitContactSchema",
        12100,
        kColumns,
        QUILLORY_SCHEMA_RAISER(BenefitContact),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TBenefitContactSchema>(controller);
        },
        kIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TBenefitContactSchema)
