#pragma once
// The code list GenderList.
// A family member's gender, as the claim forms print it.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(GenderList);

class TGenderListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TGenderListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
