#include "schemas/lists/BenefitClassListSchema.h"

#include "ui/ComboTargets.h"

QUILLORY_LOOKUP_LIST_IMPL(BenefitClassList, 12050, QUILLORY_LOOKUP_LIST_COLUMNS)

void TBenefitClassListSchema::populate(IGridComboBoxTarget& box)
{
    populateFields(box, fIdentifier, fDescription);
}
