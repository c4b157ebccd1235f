#include "schemas/lists/EOBReasonListSchema.h"

#include "ui/ComboTargets.h"

QUILLORY_LOOKUP_LIST_IMPL(EOBReasonList, 12450, QUILLORY_LOOKUP_LIST_COLUMNS)

void TEOBReasonListSchema::populate(IGridComboBoxTarget& box)
{
    populateFields(box, fIdentifier, fDescription);
}
