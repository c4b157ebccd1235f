/*
 * Defines the table Person for the record engine and fills combo boxes from its records.
 */
#include "schemas/household/PersonSchema.h"

#include "foundation/ComboTargets.h"

namespace {

const TColumnDefinition kPersonColumns[] = {QUILLORY_PERSON_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
// Both values are given as text, the number included; the other columns are not named in this row.
const TDeliveredValue kPersonReservedValues[] = {{"Identifier", "1"}, {"Description", "(No Family Member)"}};
// The reserved row that the database reset keeps.
const TDeliveredRow kPersonDeliveredRows[] = {{kPersonReservedValues}};

}  // namespace

const TTableDefinition& TPersonSchema::tableDefinition()
{
    // Built on the first call and shared by all later ones, so the returned reference stays valid.
    static const TTableDefinition definition{
        "Person",
        "TPersonSchema",
        13800,
        kPersonColumns,
        QUILLORY_SCHEMA_RAISER(Person),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TPersonSchema>(controller);
        },
        {},
        kPersonDeliveredRows,
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TPersonSchema)

void TPersonSchema::populate(IGridComboBoxTarget& box)
{
    populateFields(box, fIdentifier, fDescription);
}
