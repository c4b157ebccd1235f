#pragma once
// The code list ClaimStatusList.
// Where a reimbursement claim stands. Row 1 is the status of a claim when its payments
// are claimed; row 3 the status of a claim that a received payment settled.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(ClaimStatusList);

class TClaimStatusListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TClaimStatusListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
