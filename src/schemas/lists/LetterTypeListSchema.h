#pragma once
// The code list LetterTypeList.
// What kind of letter a correspondence record holds. Row 1 is the letter to a provider
// about a medical bill.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(LetterTypeList);

class TLetterTypeListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TLetterTypeListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
