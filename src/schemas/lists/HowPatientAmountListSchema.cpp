/*
 * Supplies the table HowPatientAmountList with its definition and five starting rows.
 */
#include "schemas/lists/HowPatientAmountListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kHowPatientAmountListRows[] = {
    {.identifier = 1, .description = "From the Explanation of Benefits"},
    {.identifier = 2, .description = "As Stated on the Bill"},
    {.identifier = 3, .description = "Estimated from the Policy's Benefits"},
    {.identifier = 4, .description = "Co-payment Due at the Time of Service"},
    {.identifier = 5, .description = "Not Covered by Insurance"},
};

}  // namespace

// The delivered rows name no ItemData, because deliveredListRows has no case for that column and
// passes it over.
QUILLORY_LOOKUP_LIST_IMPL(HowPatientAmountList, 12850, QUILLORY_LOOKUP_LIST_COLUMNS, kHowPatientAmountListRows)
