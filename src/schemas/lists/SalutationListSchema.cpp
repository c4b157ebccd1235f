#include "schemas/lists/SalutationListSchema.h"

#include "ui/ComboTargets.h"

QUILLORY_LOOKUP_LIST_IMPL(SalutationList, 13900, QUILLORY_SALUTATIONLIST_COLUMNS)

void TSalutationListSchema::populate(IGridComboBoxTarget& box)
{
    populateFields(box, fIdentifier, fDescription);
}

void TSalutationListSchema::populate(IComboBoxTarget& box)
{
    populateFields(box, fIdentifier, fDescription);
}
