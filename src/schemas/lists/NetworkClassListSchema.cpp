#include "schemas/lists/NetworkClassListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(NetworkClassList, 13300, QUILLORY_LOOKUP_LIST_COLUMNS)
