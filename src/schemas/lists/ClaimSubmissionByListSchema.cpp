#include "schemas/lists/ClaimSubmissionByListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(ClaimSubmissionByList, 12300, QUILLORY_LOOKUP_LIST_COLUMNS)
