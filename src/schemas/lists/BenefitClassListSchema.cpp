/*
 * Supplies the table BenefitClassList with its definition and seventeen starting rows, and fills
 * combo boxes from its records.
 */
#include "schemas/lists/BenefitClassListSchema.h"

#include "foundation/ComboTargets.h"

namespace {

// The rows a new database holds.
const TListRow kBenefitClassListRows[] = {
    {.identifier = 1, .description = "General Medical Care", .readOnly = true},
    {.identifier = 2, .description = "Preventive Care"},
    {.identifier = 3, .description = "Specialist Care"},
    {.identifier = 4, .description = "Hospital Stay"},
    {.identifier = 5, .description = "Outpatient Surgery"},
    {.identifier = 6, .description = "Emergency Room"},
    {.identifier = 7, .description = "Urgent Care"},
    {.identifier = 8, .description = "Laboratory and X-Ray"},
    {.identifier = 9, .description = "Prescription Drugs"},
    {.identifier = 10, .description = "Mental Health Care"},
    {.identifier = 11, .description = "Physical Therapy"},
    {.identifier = 12, .description = "Chiropractic Care"},
    {.identifier = 13, .description = "Maternity Care"},
    {.identifier = 14, .description = "Dental Care"},
    {.identifier = 15, .description = "Vision Care"},
    {.identifier = 16, .description = "Medical Equipment and Supplies"},
    {.identifier = 17, .description = "Ambulance"},
};

}  // namespace

// The macro turns each entry into text values through deliveredListRows. Row 1 gives Identifier
// "1", Description "General Medical Care", ReadOnly "true" and OEM "true"; row 2 has ReadOnly
// "false" because the entry leaves the default.
QUILLORY_LOOKUP_LIST_IMPL(BenefitClassList, 12050, QUILLORY_LOOKUP_LIST_COLUMNS, kBenefitClassListRows)

void TBenefitClassListSchema::populate(IGridComboBoxTarget& box)
{
    // The field for the item data goes first, the field for the text second.
    populateFields(box, fIdentifier, fDescription);
}
