#include "schemas/lists/CorrespondenceStatusListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(CorrespondenceStatusList, 12400, QUILLORY_LOOKUP_LIST_COLUMNS)
