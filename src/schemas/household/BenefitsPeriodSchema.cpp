/*
 * Defines the BenefitsPeriod table for the engine and generates the constructor and clone() that
 * go with it.
 */
#include "schemas/household/BenefitsPeriodSchema.h"

namespace {

const TColumnDefinition kBenefitsPeriodColumns[] = {QUILLORY_BENEFITSPERIOD_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kBenefitsPeriodIndexedColumns[] = {"PolicyID"};

}  // namespace

const TTableDefinition& TBenefitsPeriodSchema::tableDefinition()
{
    // The highest ErrorOffset is 35, so the codes here run from 12150 to 12185 and end below
    // 12200, the base of BenefitsPeriodDetails.
    static const TTableDefinition definition{
        "BenefitsPeriod",
        "TBenefitsPeriodSchema",
        12150,
        kBenefitsPeriodColumns,
        QUILLORY_SCHEMA_RAISER(BenefitsPeriod),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TBenefitsPeriodSchema>(controller);
        },
        kBenefitsPeriodIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TBenefitsPeriodSchema)
