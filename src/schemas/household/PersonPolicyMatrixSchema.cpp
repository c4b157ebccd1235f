/*
 * Provides the PersonPolicyMatrix definition, which the engine reads through a reference for as
 * long as a schema object lives.
 */
#include "schemas/household/PersonPolicyMatrixSchema.h"

namespace {

const TColumnDefinition kPersonPolicyMatrixColumns[] = {
    QUILLORY_PERSONPOLICYMATRIX_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kPersonPolicyMatrixIndexedColumns[] = {"PersonID", "PolicyID"};

}  // namespace

// Has to be callable without an object: the generated constructor uses its result as the argument
// for TTableSchema, before the base part exists.
const TTableDefinition& TPersonPolicyMatrixSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "PersonPolicyMatrix",
        "TPersonPolicyMatrixSchema",
        13850,
        kPersonPolicyMatrixColumns,
        QUILLORY_SCHEMA_RAISER_NO_TEXT(PersonPolicyMatrix),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TPersonPolicyMatrixSchema>(controller);
        },
        kPersonPolicyMatrixIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TPersonPolicyMatrixSchema)
