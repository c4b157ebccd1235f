/*
 * Makes the Correspondence table known to the engine, with its columns taken from the header's
 * list and its indexed columns named separately.
 */
#include "schemas/household/CorrespondenceSchema.h"

namespace {

const TColumnDefinition kCorrespondenceColumns[] = {QUILLORY_CORRESPONDENCE_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
// These names are plain text, so renaming a column in the header's list does not change them here;
// "ExplanationofBenefitsID" has the same lower-case "of" as in that list.
const char* const kCorrespondenceIndexedColumns[] = {"MedicalVisitID", "MedicalBillID", "ExplanationofBenefitsID",
                                                     "PaymentID", "IsOpen"};

}  // namespace

const TTableDefinition& TCorrespondenceSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "Correspondence",
        "TCorrespondenceSchema",
        12300,
        kCorrespondenceColumns,
        QUILLORY_SCHEMA_RAISER(Correspondence),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TCorrespondenceSchema>(controller);
        },
        kCorrespondenceIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TCorrespondenceSchema)
