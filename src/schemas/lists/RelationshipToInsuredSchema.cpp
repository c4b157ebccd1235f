#include "schemas/lists/RelationshipToInsuredSchema.h"

QUILLORY_LOOKUP_LIST_IMPL(RelationshipToInsured, 13750, QUILLORY_LOOKUP_LIST_COLUMNS)
