#include "schemas/household/BenefitsPeriodDetailsSchema.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_BENEFITSPERIODDETAILS_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kIndexedColumns[] = {"BenefitsPeriodID"};

}  // namespace

const TTableDefinition& TBenefitsPeriodDetailsSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "BenefitsPeriodDetails",
        "TBenefitsPeriodDetailsSchema",
        12200,
        kColumns,
        QUILLORY_SCHEMA_RAISER_NO_TEXT(BenefitsPeriodDetails),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TBenefitsPeriodDetailsSchema>(controller);
        },
        kIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TBenefitsPeriodDetailsSchema)
