#pragma once
// The table Claim.
// A request for reimbursement of a payment sent to the insurance carrier: the amount
// expected, when it was submitted, its status, the claim it replaces, and the day and
// amount of the reimbursement.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_CLAIM_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(Description, Text, 50, "@@", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "0") \
    X(PaymentID, Integer, 10, "", "Payment", true, "0") \
    X(ExpectedAmount, Money, 12, "Expected Reimbursement Amount", "", false, "0") \
    X(ClaimSubmitDate, DateTime, 22, "Claim Submitted Date", "", false, "") \
    X(ClaimStatus, Integer, 10, "Claim Status", "ClaimStatusList", true, "0") \
    X(ReplacesClaimID, Integer, 10, "This Record Replaces a Prior Claim", "Claim", true, "0") \
    X(ReimbursementDate, DateTime, 22, "Reimbursement Date", "", false, "") \
    X(ReimbursementAmount, Money, 12, "Actual Reimbursement Amount", "", false, "0") \
    X(Remarks, Memo, 0, "", "", false, "")

QUILLORY_SCHEMA_ERRORS(Claim);

class TClaimSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TClaimSchema, QUILLORY_CLAIM_COLUMNS)
};
