#pragma once
// The code list BenefitClassList.
// The kinds of care that the benefit categories of a policy tell apart (general medical,
// hospital, prescription drugs ...). Row 1 is the class that a new healthcare provider
// and its account start with.
#include "schemas/lists/LookupListSchema.h"

class IGridComboBoxTarget;

QUILLORY_SCHEMA_ERRORS(BenefitClassList);

class TBenefitClassListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TBenefitClassListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)

    // Every visible record in record order: Description as the text, Identifier as the
    // item data.
    void populate(IGridComboBoxTarget& box);
    using TTableSchema::populateFields;
};
