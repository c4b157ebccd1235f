#pragma once
// The code list CorrespondenceStatusList.
// Where an exchange of letters stands.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(CorrespondenceStatusList);

class TCorrespondenceStatusListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TCorrespondenceStatusListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
