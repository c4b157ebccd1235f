/*
 * Builds the shared definition of the payment table from its column macro on the first call.
 * ClaimID has an index of its own besides the one with PaymentTypeID: an index led by the type
 * does not help a search by claim alone.
 */
#include "schemas/providers/PaymentSchema.h"

namespace {

const TColumnDefinition kPaymentColumns[] = {QUILLORY_PAYMENT_COLUMNS(QUILLORY_COLUMN_DEFINITION)};
// The payments of a type without a claim are counted from the index alone.
const char* const kPaymentIndexedColumns[] = {"ProviderAccountID", "MedicalBillID", "MedicalVisitID",
                                              "PaymentTypeID, ClaimID", "ClaimID"};

}  // namespace

const TTableDefinition& TPaymentSchema::tableDefinition()
{
    static const TTableDefinition definition{
        "Payment",
        "TPaymentSchema",
        13550,
        kPaymentColumns,
        QUILLORY_SCHEMA_RAISER(Payment),
        [](TDataController* controller) -> std::unique_ptr<TSchema> {
            return std::make_unique<TPaymentSchema>(controller);
        },
        kPaymentIndexedColumns,
        {},
    };
    return definition;
}

QUILLORY_TABLE_SCHEMA_IMPL(TPaymentSchema)
