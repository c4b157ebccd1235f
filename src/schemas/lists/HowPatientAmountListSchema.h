#pragma once
// The code list HowPatientAmountList.
// How the patient's share of a medical bill was arrived at.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(HowPatientAmountList);

class THowPatientAmountListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(THowPatientAmountListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
