#pragma once
// The table PaymentDetails.
// The breakdown of a payment by payment type: the payment, the amount and the type.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_PAYMENTDETAILS_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "") \
    X(PaymentID, Integer, 10, "", "Payment", true, "") \
    X(Amount, Money, 12, "", "", false, "") \
    X(PaymentTypeID, Integer, 10, "", "PaymentTypeList", true, "")

QUILLORY_SCHEMA_ERRORS_NO_TEXT(PaymentDetails);

class TPaymentDetailsSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TPaymentDetailsSchema, QUILLORY_PAYMENTDETAILS_COLUMNS)
};
