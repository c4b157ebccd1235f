#pragma once
// The code list EmploymentStatusList.
// A family member's employment or schooling. Row 3 is the full-time student, which the
// claim form asks about for grown children.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(EmploymentStatusList);

class TEmploymentStatusListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TEmploymentStatusListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
