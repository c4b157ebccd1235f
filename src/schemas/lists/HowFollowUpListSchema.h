#pragma once
// The code list HowFollowUpList.
// What kind of follow-up statement a medical bill is to an earlier one.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(HowFollowUpList);

class THowFollowUpListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(THowFollowUpListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
