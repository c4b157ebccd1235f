#include "schemas/lists/HowPatientAmountListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(HowPatientAmountList, 12850, QUILLORY_LOOKUP_LIST_COLUMNS)
