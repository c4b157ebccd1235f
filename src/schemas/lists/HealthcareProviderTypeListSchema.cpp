#include "schemas/lists/HealthcareProviderTypeListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(HealthcareProviderTypeList, 12750, QUILLORY_LOOKUP_LIST_COLUMNS)
