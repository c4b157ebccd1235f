#pragma once
// The table MedicalBillDetails.
// The line items of a medical bill: one service or product, its cost, its benefit class
// and its payment status.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_MEDICALBILLDETAILS_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "") \
    X(MedicalBillID, Integer, 10, "Medical Bill", "MedicalBill", true, "") \
    X(ServiceDescription, Text, 50, "Description of Service or Product", "", false, "") \
    X(Cost, Money, 12, "", "", false, "") \
    X(BenefitClassID, Integer, 10, "Benefit Class", "BenefitClassList", true, "") \
    X(Status, Integer, 10, "Payment Status", "MedicalBillStatusList", true, "0")

QUILLORY_SCHEMA_ERRORS(MedicalBillDetails);

class TMedicalBillDetailsSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TMedicalBillDetailsSchema, QUILLORY_MEDICALBILLDETAILS_COLUMNS)
};
