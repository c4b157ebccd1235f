/*
 * Gives medical bills their six statuses and fills a grid combo box with them. The array only
 * seeds a new database; populate works from the table's records, so a box shows what the table
 * holds now.
 */
#include "schemas/lists/MedicalBillStatusListSchema.h"

#include "foundation/ComboTargets.h"

namespace {

// The rows a new database holds.
const TListRow kMedicalBillStatusListRows[] = {
    {.identifier = 1, .description = "Received, Not Yet Paid", .shortDescription = "Open"},
    {.identifier = 2,
     .description = "Disputed: Wrong or Missing Coverage Data",
     .readOnly = true,
     .shortDescription = "Coverage Data",
     .wantLetter = true},
    {.identifier = 3, .description = "Waiting for the Explanation of Benefits", .shortDescription = "Awaiting EOB"},
    {.identifier = 4, .description = "Partly Paid", .shortDescription = "Partly Paid"},
    {.identifier = 5, .description = "Paid in Full", .shortDescription = "Paid"},
    {.identifier = 6,
     .description = "Disputed: Unrecognized Charges",
     .readOnly = true,
     .shortDescription = "Unrecognized",
     .wantLetter = true},
};

}  // namespace

QUILLORY_LOOKUP_LIST_IMPL(MedicalBillStatusList, 13050, QUILLORY_MEDICALBILLSTATUSLIST_COLUMNS,
                          kMedicalBillStatusListRows)

void TMedicalBillStatusListSchema::populate(IGridComboBoxTarget& box)
{
    // The identifier goes first and becomes the item data, the description second and becomes the
    // text, so the order of the two fields matters.
    populateFields(box, fIdentifier, fDescription);
}
