#include "schemas/lists/ClaimStatusListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(ClaimStatusList, 12350, QUILLORY_LOOKUP_LIST_COLUMNS)
