/*
 * Supplies seven salutations and fills two kinds of combo box from the table's records. Both
 * populate overloads pass the same fields; the type of the box decides which populateFields is
 * called.
 */
#include "schemas/lists/SalutationListSchema.h"

#include "foundation/ComboTargets.h"

namespace {

// The rows a new database holds.
const TListRow kSalutationListRows[] = {
    {.identifier = 1, .description = "Mr."},  {.identifier = 2, .description = "Mrs."},
    {.identifier = 3, .description = "Ms."},  {.identifier = 4, .description = "Miss"},
    {.identifier = 5, .description = "Dr."},  {.identifier = 6, .description = "Prof."},
    {.identifier = 7, .description = "Rev."},
};

}  // namespace

QUILLORY_LOOKUP_LIST_IMPL(SalutationList, 13900, QUILLORY_SALUTATIONLIST_COLUMNS, kSalutationListRows)

void TSalutationListSchema::populate(IGridComboBoxTarget& box)
{
    // The first field becomes the item data, the second the text.
    populateFields(box, fIdentifier, fDescription);
}

void TSalutationListSchema::populate(IComboBoxTarget& box)
{
    populateFields(box, fIdentifier, fDescription);
}
