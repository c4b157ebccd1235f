#include "schemas/providers/MedicalBillSchema.h"

namespace {

const TColumnDefinition kMedicalBillColumns[] = {QUILLORY_MEDICALBILL_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
// The bills from a day on, with their accounts and policies, are read from the
// service-date index alone.
const char* const kMedicalBillIndexedColumns[] = {"MedicalVisitID", "ProviderAccountID",
                                                  "ServiceDate, ProviderAccountID, PolicyID", "DateMatched"};

}  // namespace

const TTableDefinition& TMedicalBillSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "MedicalBill",
        "TMedicalBillSchema",
        12950,
        kMedicalBillColumns,
        QUILLORY_SCHEMA_RAISER(MedicalBill),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TMedicalBillSchema>(controller);
        },
        kMedicalBillIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TMedicalBillSchema)
