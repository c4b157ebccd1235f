/*
 * Binds the Claim column list to the engine by way of one definition shared by its schema objects.
 */
#include "schemas/household/ClaimSchema.h"

namespace {

const TColumnDefinition kClaimColumns[] = {QUILLORY_CLAIM_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kClaimIndexedColumns[] = {"PaymentID"};

}  // namespace

const TTableDefinition& TClaimSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "Claim",
        "TClaimSchema",
        12300,
        kClaimColumns,
        QUILLORY_SCHEMA_RAISER(Claim),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TClaimSchema>(controller);
        },
        kClaimIndexedColumns,
        {},
    };
    return definition;
}

// The generated clone() passes on only the data controller, not the records, cursor or search
// example.
QUILLORY_TABLE_SCHEMA_IMPL(TClaimSchema)
