#pragma once
// The table Payment.
// One payment made to a healthcare provider: when, how much, to which account, of which
// type, and the bill, visit and reimbursement claim it refers to.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_PAYMENT_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "") \
    X(Description, Text, 72, "", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "") \
    X(DatePaid, DateTime, 22, "Date Paid", "", false, "") \
    X(Amount, Money, 12, "", "", false, "") \
    X(ProviderAccountID, Integer, 10, "Healthcare Provider (Payee)", "HealthcareProviderAccount", true, "") \
    X(PaymentTypeID, Integer, 10, "Type of Payment", "PaymentTypeList", true, "") \
    X(MedicalBillID, Integer, 10, "Ref. Medical Bill", "MedicalBill", true, "") \
    X(MedicalVisitID, Integer, 10, "Ref. Medical Visit", "MedicalVisit", true, "") \
    X(ClaimID, Integer, 10, "Ref. Claim ID", "Claim", true, "0")

QUILLORY_SCHEMA_ERRORS(Payment);

class TPaymentSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TPaymentSchema, QUILLORY_PAYMENT_COLUMNS)
};
