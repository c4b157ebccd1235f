#include "schemas/providers/MedicalBillDetailsSchema.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_MEDICALBILLDETAILS_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kIndexedColumns[] = {"MedicalBillID"};

}  // namespace

const TTableDefinition& TMedicalBillDetailsSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "MedicalBillDetails",
        "TMedicalBillDetailsSchema",
        13000,
        kColumns,
        QUILLORY_SCHEMA_RAISER(MedicalBillDetails),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TMedicalBillDetailsSchema>(controller);
        },
        kIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TMedicalBillDetailsSchema)
