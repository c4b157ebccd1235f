#pragma once
// The code list RelationshipToInsured.
// How a family member is related to the insured. Row 1 is the insured, row 3 a child,
// row 4 any other relationship, which a family member's record then explains.
#include "schemas/lists/LookupListSchema.h"

QUILLORY_SCHEMA_ERRORS(RelationshipToInsured);

class TRelationshipToInsuredSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TRelationshipToInsuredSchema, QUILLORY_LOOKUP_LIST_COLUMNS)
};
