#include "schemas/lists/CorrespondenceReasonListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(CorrespondenceReasonList, 12350, QUILLORY_LOOKUP_LIST_COLUMNS)
