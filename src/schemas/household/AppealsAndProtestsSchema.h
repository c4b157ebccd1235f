#pragma once
// The table AppealsAndProtests.
// An appeal or protest against an insurer's decision: the explanation of benefits it
// contests, the day it was initiated and its reason.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_APPEALSANDPROTESTS_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "") \
    X(MedicalBenefitID, Integer, 10, "", "ExplanationOfBenefits", true, "") \
    X(DateInitiated, DateTime, 22, "Date Initiated", "", false, "") \
    X(Reason, Memo, 0, "", "", false, "")

QUILLORY_SCHEMA_ERRORS(AppealsAndProtests);

class TAppealsAndProtestsSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TAppealsAndProtestsSchema, QUILLORY_APPEALSANDPROTESTS_COLUMNS)
};
