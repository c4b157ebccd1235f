#pragma once
// The code list NetworkClassList.
// Whether a provider's services fall inside or outside the insurer's network. Row 1 is
// the class that a new healthcare provider and its account start with.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(NetworkClassList);

class TNetworkClassListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TNetworkClassListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
