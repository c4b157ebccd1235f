/*
 * Defines the link table from its column macro and builds its definition on the first call to
 * tableDefinition.
 */
#include "schemas/providers/MedicalBillToEOBSchema.h"

namespace {

const TColumnDefinition kMedicalBillToEOBColumns[] = {QUILLORY_MEDICALBILLTOEOB_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
// Two entries make two separate indexes, so a link can be found from the bill or from the
// explanation of benefits.
const char* const kMedicalBillToEOBIndexedColumns[] = {"MedicalBillID", "ExplanationOfBenefitsID"};

}  // namespace

const TTableDefinition& TMedicalBillToEOBSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "MedicalBillToEOB",
        "TMedicalBillToEOBSchema",
        13100,
        kMedicalBillToEOBColumns,
        QUILLORY_SCHEMA_RAISER_NO_TEXT(MedicalBillToEOB),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TMedicalBillToEOBSchema>(controller);
        },
        kMedicalBillToEOBIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TMedicalBillToEOBSchema)
