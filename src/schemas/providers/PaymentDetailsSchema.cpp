/*
 * Turns the column macro into the shared definition of the payment breakdown table, built on first
 * use, with a factory that creates the schema for a given controller.
 */
#include "schemas/providers/PaymentDetailsSchema.h"

namespace {

const TColumnDefinition kPaymentDetailsColumns[] = {QUILLORY_PAYMENTDETAILS_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
// PaymentID is indexed because the parts of a payment are found through it.
const char* const kPaymentDetailsIndexedColumns[] = {"PaymentID"};

}  // namespace

const TTableDefinition& TPaymentDetailsSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "PaymentDetails",
        "TPaymentDetailsSchema",
        13400,
        kPaymentDetailsColumns,
        QUILLORY_SCHEMA_RAISER_NO_TEXT(PaymentDetails),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TPaymentDetailsSchema>(controller);
        },
        kPaymentDetailsIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TPaymentDetailsSchema)
