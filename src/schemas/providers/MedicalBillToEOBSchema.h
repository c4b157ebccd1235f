#pragma once
// The table MedicalBillToEOB.
// The link between a medical bill and the explanation of benefits that covers it.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_MEDICALBILLTOEOB_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(MedicalBillID, Integer, 10, "", "", false, "0") \
    X(ExplanationOfBenefitsID, Integer, 10, "", "", false, "0")

QUILLORY_SCHEMA_ERRORS_NO_TEXT(MedicalBillToEOB);

class TMedicalBillToEOBSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TMedicalBillToEOBSchema, QUILLORY_MEDICALBILLTOEOB_COLUMNS)
};
