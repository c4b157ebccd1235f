#pragma once
// The table ExplanationOfBenefitsDetails.
// The line items of an explanation of benefits: the service, the amounts billed, deducted,
// approved and left to the patient, and the insurer's reason.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_EXPLANATIONOFBENEFITSDETAILS_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(ExplanationOfBenefitsID, Integer, 10, "", "ExplanationOfBenefits", true, "0") \
    X(ServiceDescription, Text, 50, "Description of Service", "", false, "") \
    X(AmountBilled, Money, 12, "Provider's Billing Amount", "", false, "0") \
    X(AmountNotCovered, Money, 12, "Amount Deducted by Insurance", "", false, "0") \
    X(AmountApproved, Money, 12, "Amount Approved by Insurance", "", false, "") \
    X(AmountPatientResponsibility, Money, 12, "Patient Responsibility Amount", "", false, "") \
    X(ReasonDescription, Text, 50, "", "", false, "") \
    X(EOBReasonID, Integer, 10, "", "EOBReasonList", true, "0")

QUILLORY_SCHEMA_ERRORS(ExplanationOfBenefitsDetails);

class TExplanationOfBenefitsDetailsSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TExplanationOfBenefitsDetailsSchema, QUILLORY_EXPLANATIONOFBENEFITSDETAILS_COLUMNS)
};
