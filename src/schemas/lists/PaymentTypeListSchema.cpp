/*
 * Supplies seven payment kinds, numbered 1 to 7, to the macro that implements the list's schema
 * class. Only row 6 is marked read-only; the others leave that flag at the row type's default.
 */
#include "schemas/lists/PaymentTypeListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kPaymentTypeListRows[] = {
    {.identifier = 1, .description = "Co-payment"},
    {.identifier = 2, .description = "Deductible"},
    {.identifier = 3, .description = "Co-insurance"},
    {.identifier = 4, .description = "Not Covered by Insurance"},
    {.identifier = 5, .description = "Encounter Fee"},
    {.identifier = 6, .description = "To Be Reimbursed by the Insurer", .readOnly = true},
    {.identifier = 7, .description = "Other"},
};

}  // namespace

QUILLORY_LOOKUP_LIST_IMPL(PaymentTypeList, 13450, QUILLORY_LOOKUP_LIST_COLUMNS, kPaymentTypeListRows)
