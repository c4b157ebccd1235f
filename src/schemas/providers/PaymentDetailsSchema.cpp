#include "schemas/providers/PaymentDetailsSchema.h"

namespace {

const TColumnDefinition kColumns[] = {QUILLORY_PAYMENTDETAILS_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
const char* const kIndexedColumns[] = {"PaymentID"};

}  // namespace

const TTableDefinition& TPaymentDetailsSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "PaymentDetails",
        "TPaymentDetailsSchema",
        13400,
        kColumns,
        QUILLORY_SCHEMA_RAISER_NO_TEXT(PaymentDetails),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TPaymentDetailsSchema>(controller);
        },
        kIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TPaymentDetailsSchema)
