/*
 * Describes the healthcare provider table and fills combo boxes with its providers. The definition
 * names no indexed columns and delivers no rows, so it puts no provider into a new database. The
 * two populate overloads pass the same fields and differ only in the kind of box they accept.
 */
#include "schemas/providers/HealthcareProviderSchema.h"

#include "foundation/ComboTargets.h"

namespace {

const TColumnDefinition kHealthcareProviderColumns[] = {
    QUILLORY_HEALTHCAREPROVIDER_COLUMNS(QUILLORY_COLUMN_DEFINITION)};

}  // namespace

const TTableDefinition& THealthcareProviderSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "HealthcareProvider",
        "THealthcareProviderSchema",
        12850,
        kHealthcareProviderColumns,
        QUILLORY_SCHEMA_RAISER(HealthcareProvider),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<THealthcareProviderSchema>(controller);
        },
        {},
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(THealthcareProviderSchema)

void THealthcareProviderSchema::populate(IGridComboBoxTarget& box)
{
    populateFields(box, fIdentifier, fDescription);
}

void THealthcareProviderSchema::populate(IComboBoxTarget& box)
{
    populateFields(box, fIdentifier, fDescription);
}
