#pragma once
// The code list RelationshipDetailsList: specific relationships (husband, daughter ...),
// each refining one row of RelationshipToInsured (RelationshipID) and carrying the
// GenderList row it implies (Gender, -1 or 0 when it implies none), which the family
// member wizards copy into a person without a gender. Gender is held as a full integer:
// no value is narrowed or refused for its range.
#include "schemas/lists/LookupListSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_RELATIONSHIPDETAILSLIST_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(Description, Text, 72, "", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "0") \
    X(RelationshipID, Integer, 10, "", "RelationshipToInsured", true, "0") \
    X(Gender, SmallInt, 5, "", "", false, "0") \
    X(ReadOnly, Boolean, 1, "@@", "", false, "") \
    X(OEM, Boolean, 1, "@@", "", false, "")

QUILLORY_SCHEMA_ERRORS(RelationshipDetailsList);

class TRelationshipDetailsListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TRelationshipDetailsListSchema, QUILLORY_RELATIONSHIPDETAILSLIST_COLUMNS)
};
