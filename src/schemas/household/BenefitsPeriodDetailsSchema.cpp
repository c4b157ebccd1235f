/*
 * Gives the table engine what it needs to run BenefitsPeriodDetails, so that the typed accessors
 * generated in the header can work on the engine's records by field number.
 */
#include "schemas/household/BenefitsPeriodDetailsSchema.h"

namespace {

const TColumnDefinition kBenefitsPeriodDetailsColumns[] = {
    QUILLORY_BENEFITSPERIODDETAILS_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kBenefitsPeriodDetailsIndexedColumns[] = {"BenefitsPeriodID"};

}  // namespace

const TTableDefinition& TBenefitsPeriodDetailsSchema::tableDefinition()
{
    // An error code is this base plus an ErrorOffset: a store error (eoStore, 7) gets the code
    // 12207.
    static const TTableDefinition definition{
        "BenefitsPeriodDetails",
        "TBenefitsPeriodDetailsSchema",
        12200,
        kBenefitsPeriodDetailsColumns,
        QUILLORY_SCHEMA_RAISER_NO_TEXT(BenefitsPeriodDetails),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TBenefitsPeriodDetailsSchema>(controller);
        },
        kBenefitsPeriodDetailsIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TBenefitsPeriodDetailsSchema)
