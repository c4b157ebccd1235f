#pragma once
// The code list MaritalStatusList.
// A family member's marital status.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(MaritalStatusList);

class TMaritalStatusListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TMaritalStatusListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
