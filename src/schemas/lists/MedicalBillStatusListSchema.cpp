#include "schemas/lists/MedicalBillStatusListSchema.h"

#include "ui/ComboTargets.h"

QUILLORY_LOOKUP_LIST_IMPL(MedicalBillStatusList, 13050, QUILLORY_MEDICALBILLSTATUSLIST_COLUMNS)

void TMedicalBillStatusListSchema::populate(IGridComboBoxTarget& box)
{
    populateFields(box, fIdentifier, fDescription);
}
