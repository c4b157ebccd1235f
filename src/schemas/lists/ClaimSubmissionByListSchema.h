#pragma once
// The code list ClaimSubmissionByList.
// Who submits a provider's claims to the insurer. Row 2 is the patient: payments to
// such a provider are reimbursed through a claim.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(ClaimSubmissionByList);

class TClaimSubmissionByListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TClaimSubmissionByListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
