#include "schemas/household/PersonSchema.h"

#include "foundation/ComboTargets.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_PERSON_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const TDeliveredValue kReservedValues[] = {{"Identifier", "1"}, {"Description", "(No Family Member)"}};
// The reserved row that the database reset keeps.
const TDeliveredRow kDeliveredRows[] = {{kReservedValues}};

}  // namespace

const TTableDefinition& TPersonSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "Person",
        "TPersonSchema",
        13800,
        kColumns,
        QUILLORY_SCHEMA_RAISER(Person),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TPersonSchema>(controller);
        },
        {},
        kDeliveredRows,
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TPersonSchema)

void TPersonSchema::populate(IGridComboBoxTarget& box)
{
    populateFields(box, fIdentifier, fDescription);
}
