#pragma once
// The code list CorrespondenceReasonList.
// Why a letter was written.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(CorrespondenceReasonList);

class TCorrespondenceReasonListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TCorrespondenceReasonListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
