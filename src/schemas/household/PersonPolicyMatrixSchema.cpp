#include "schemas/household/PersonPolicyMatrixSchema.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_PERSONPOLICYMATRIX_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kIndexedColumns[] = {"PersonID", "PolicyID"};

}  // namespace

const TTableDefinition& TPersonPolicyMatrixSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "PersonPolicyMatrix",
        "TPersonPolicyMatrixSchema",
        13850,
        kColumns,
        QUILLORY_SCHEMA_RAISER_NO_TEXT(PersonPolicyMatrix),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TPersonPolicyMatrixSchema>(controller);
        },
        kIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TPersonPolicyMatrixSchema)
