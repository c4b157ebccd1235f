#include "schemas/lists/PolicyTypeListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(PolicyTypeList, 13650, QUILLORY_POLICYTYPELIST_COLUMNS)
