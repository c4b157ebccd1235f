/*
 * Supplies the table EOBReasonList with its definition and eleven starting rows, and fills combo
 * boxes from its records.
 */
#include "schemas/lists/EOBReasonListSchema.h"

#include "foundation/ComboTargets.h"

namespace {

// The rows a new database holds.
const TListRow kEOBReasonListRows[] = {
    {.identifier = 1, .description = "Applied to Deductible"},
    {.identifier = 2, .description = "Co-payment"},
    {.identifier = 3, .description = "Co-insurance"},
    {.identifier = 4, .description = "Service Not Covered"},
    {.identifier = 5, .description = "Above Usual and Customary Charges"},
    {.identifier = 6, .description = "Network Discount"},
    {.identifier = 7, .description = "Out of Network"},
    {.identifier = 8, .description = "Benefit Limit Reached"},
    {.identifier = 9, .description = "Prior Authorization Missing"},
    {.identifier = 10, .description = "Duplicate Claim"},
    {.identifier = 11, .description = "Other"},
};

}  // namespace

// The rows array has to be declared above this line, because the generated tableDefinition() names
// it.
QUILLORY_LOOKUP_LIST_IMPL(EOBReasonList, 12450, QUILLORY_LOOKUP_LIST_COLUMNS, kEOBReasonListRows)

void TEOBReasonListSchema::populate(IGridComboBoxTarget& box)
{
    // Combo box entries carry the Identifier, so a choice does not depend on the wording of the
    // Description.
    populateFields(box, fIdentifier, fDescription);
}
