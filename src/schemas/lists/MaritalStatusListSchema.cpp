#include "schemas/lists/MaritalStatusListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(MaritalStatusList, 13150, QUILLORY_LOOKUP_LIST_COLUMNS)
