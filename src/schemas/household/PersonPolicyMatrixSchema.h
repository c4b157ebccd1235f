#pragma once
// The table PersonPolicyMatrix.
// Which family member a policy covers, and for which period.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_PERSONPOLICYMATRIX_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(PersonID, Integer, 10, "", "", false, "0") \
    X(PolicyID, Integer, 10, "", "", false, "0") \
    X(FirstDate, DateTime, 22, "", "", false, "") \
    X(LastDate, DateTime, 22, "", "", false, "")

QUILLORY_SCHEMA_ERRORS_NO_TEXT(PersonPolicyMatrix);

class TPersonPolicyMatrixSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TPersonPolicyMatrixSchema, QUILLORY_PERSONPOLICYMATRIX_COLUMNS)
};
