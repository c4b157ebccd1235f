#pragma once
// The code list PolicyTypeList: the kinds of insurance policy (medical, dental ...), each
// with a short label that a policy's and a benefit period's Descriptions are made of.
// Row 1 is the type that a new policy starts with.
#include "schemas/lists/LookupListSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_POLICYTYPELIST_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(Description, Text, 72, "", "", false, "") \
    X(ShortDescription, Text, 8, "Short Description", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "0") \
    X(ReadOnly, Boolean, 1, "@@", "", false, "") \
    X(OEM, Boolean, 1, "@@", "", false, "")

QUILLORY_SCHEMA_ERRORS(PolicyTypeList);

class TPolicyTypeListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TPolicyTypeListSchema, QUILLORY_POLICYTYPELIST_COLUMNS)
};
