#include "schemas/lists/RelationshipDetailsListSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(RelationshipDetailsList, 13700, QUILLORY_RELATIONSHIPDETAILSLIST_COLUMNS)
