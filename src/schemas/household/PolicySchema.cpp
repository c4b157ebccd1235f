/*
 * Defines the table Policy for the record engine and fills combo boxes from its records.
 */
#include "schemas/household/PolicySchema.h"

#include "foundation/ComboTargets.h"

namespace {

const TColumnDefinition kPolicyColumns[] = {QUILLORY_POLICY_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kPolicyIndexedColumns[] = {"PrimaryInsuredID"};

}  // namespace

const TTableDefinition& TPolicySchema::tableDefinition()
{
    // The last two members are the indexed columns and the delivered rows. The rows are empty
    // here, unlike Person's, so the definition brings no policy of its own.
    static const TTableDefinition definition{
        "Policy",
        "TPolicySchema",
        13850,
        kPolicyColumns,
        QUILLORY_SCHEMA_RAISER(Policy),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TPolicySchema>(controller);
        },
        kPolicyIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TPolicySchema)

void TPolicySchema::populate(IGridComboBoxTarget& box)
{
    populateFields(box, fIdentifier, fDescription);
}
