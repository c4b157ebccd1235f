#include "schemas/household/PersonSchema.h"

#include "ui/ComboTargets.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_PERSON_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const TReservedValue kReservedRow[] = {{"Identifier", "1"}, {"Description", "(No Family Member)"}};

}  // namespace

const TTableDefinition& TPersonSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "Person",
        "TPersonSchema",
        13800,
        kColumns,
        QUILLORY_SCHEMA_RAISER(Person),
        [](TDataController* controller) -> std::unique_ptr<TSchema> { return std::make_unique<TPersonSchema>(controller); },
        {},
        kReservedRow,
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TPersonSchema)

void TPersonSchema::populate(IGridComboBoxTarget& box)
{
    populateFields(box, fIdentifier, fDescription);
}
