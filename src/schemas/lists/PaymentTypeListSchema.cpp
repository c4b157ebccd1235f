#include "schemas/lists/PaymentTypeListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(PaymentTypeList, 13450, QUILLORY_LOOKUP_LIST_COLUMNS)
