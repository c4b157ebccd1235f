#include "schemas/providers/MedicalBillToEOBSchema.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_MEDICALBILLTOEOB_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kIndexedColumns[] = {"MedicalBillID", "ExplanationOfBenefitsID"};

}  // namespace

const TTableDefinition& TMedicalBillToEOBSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "MedicalBillToEOB",
        "TMedicalBillToEOBSchema",
        13100,
        kColumns,
        QUILLORY_SCHEMA_RAISER_NO_TEXT(MedicalBillToEOB),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TMedicalBillToEOBSchema>(controller);
        },
        kIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TMedicalBillToEOBSchema)
