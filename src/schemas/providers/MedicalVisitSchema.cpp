#include "schemas/providers/MedicalVisitSchema.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_MEDICALVISIT_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kIndexedColumns[] = {"CaseID", "PersonID", "ProviderID"};
const TDeliveredValue kReservedValues[] = {{"Identifier", "1"}, {"Description", "(No Visit)"}};
// The reserved row that the database reset keeps.
const TDeliveredRow kDeliveredRows[] = {{kReservedValues}};

}  // namespace

const TTableDefinition& TMedicalVisitSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "MedicalVisit",
        "TMedicalVisitSchema",
        13400,
        kColumns,
        QUILLORY_SCHEMA_RAISER(MedicalVisit),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TMedicalVisitSchema>(controller);
        },
        kIndexedColumns,
        kDeliveredRows,
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TMedicalVisitSchema)
