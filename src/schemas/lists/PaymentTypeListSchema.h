#pragma once
// The code list PaymentTypeList.
// What a payment, or a part of one, was for. Row 6 is a payment that the insurer is
// to reimburse through a claim.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(PaymentTypeList);

class TPaymentTypeListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TPaymentTypeListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
