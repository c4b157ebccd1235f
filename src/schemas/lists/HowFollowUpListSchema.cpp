#include "schemas/lists/HowFollowUpListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(HowFollowUpList, 12800, QUILLORY_LOOKUP_LIST_COLUMNS)
