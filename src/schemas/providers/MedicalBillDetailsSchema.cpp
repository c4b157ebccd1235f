/*
 * Expands the column list of the header into a constant array and hands out one shared definition
 * of the line-item table. The engine macro at the end supplies the rest of the class from it.
 */
#include "schemas/providers/MedicalBillDetailsSchema.h"

namespace {

const TColumnDefinition kMedicalBillDetailsColumns[] = {
    QUILLORY_MEDICALBILLDETAILS_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
// The line items of one bill are looked up by MedicalBillID, so this column has an index.
const char* const kMedicalBillDetailsIndexedColumns[] = {"MedicalBillID"};

}  // namespace

const TTableDefinition& TMedicalBillDetailsSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "MedicalBillDetails",
        "TMedicalBillDetailsSchema",
        13000,
        kMedicalBillDetailsColumns,
        QUILLORY_SCHEMA_RAISER(MedicalBillDetails),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TMedicalBillDetailsSchema>(controller);
        },
        kMedicalBillDetailsIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TMedicalBillDetailsSchema)
