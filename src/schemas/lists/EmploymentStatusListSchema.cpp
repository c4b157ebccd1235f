#include "schemas/lists/EmploymentStatusListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(EmploymentStatusList, 12600, QUILLORY_LOOKUP_LIST_COLUMNS)
