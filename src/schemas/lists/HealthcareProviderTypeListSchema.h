#pragma once
// The code list HealthcareProviderTypeList.
// What kind of healthcare provider a provider is.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(HealthcareProviderTypeList);

class THealthcareProviderTypeListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(THealthcareProviderTypeListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
