#include "schemas/providers/MedicalVisitSchema.h"

namespace {

const TColumnDefinition kMedicalVisitColumns[] = {QUILLORY_MEDICALVISIT_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
// The benefits used from a day on are read from the visit-date index alone; the visits of
// one benefit from a day on are counted from the benefit index alone.
const char* const kMedicalVisitIndexedColumns[] = {"CaseID", "PersonID", "ProviderID",
                                                   "DateOfVisit, PolicyID, BenefitClassID, NetworkClassID",
                                                   "PolicyID, NetworkClassID, BenefitClassID, DateOfVisit"};
const TDeliveredValue kMedicalVisitReservedValues[] = {{"Identifier", "1"}, {"Description", "(No Visit)"}};
// The reserved row that the database reset keeps.
const TDeliveredRow kMedicalVisitDeliveredRows[] = {{kMedicalVisitReservedValues}};

}  // namespace

const TTableDefinition& TMedicalVisitSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "MedicalVisit",
        "TMedicalVisitSchema",
        13400,
        kMedicalVisitColumns,
        QUILLORY_SCHEMA_RAISER(MedicalVisit),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TMedicalVisitSchema>(controller);
        },
        kMedicalVisitIndexedColumns,
        kMedicalVisitDeliveredRows,
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TMedicalVisitSchema)
