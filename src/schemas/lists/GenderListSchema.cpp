#include "schemas/lists/GenderListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(GenderList, 12600, QUILLORY_LOOKUP_LIST_COLUMNS)
