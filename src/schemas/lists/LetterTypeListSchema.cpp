#include "schemas/lists/LetterTypeListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(LetterTypeList, 12900, QUILLORY_LOOKUP_LIST_COLUMNS)
