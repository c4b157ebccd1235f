#include "schemas/household/PolicySchema.h"

#include "foundation/ComboTargets.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_POLICY_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kIndexedColumns[] = {"PrimaryInsuredID"};

}  // namespace

const TTableDefinition& TPolicySchema::tableDefinition()
{
    static const TTableDefinition definition{
        "Policy",
        "TPolicySchema",
        13850,
        kColumns,
        QUILLORY_SCHEMA_RAISER(Policy),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TPolicySchema>(controller);
        },
        kIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TPolicySchema)

void TPolicySchema::populate(IGridComboBoxTarget& box)
{
    populateFields(box, fIdentifier, fDescription);
}
