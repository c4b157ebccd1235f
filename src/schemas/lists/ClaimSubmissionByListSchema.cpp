/*
 * Supplies the table ClaimSubmissionByList with its definition and two starting rows.
 */
#include "schemas/lists/ClaimSubmissionByListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kClaimSubmissionByListRows[] = {
    {.identifier = 1, .description = "The Provider Submits Claims to the Insurer"},
    {.identifier = 2, .description = "The Patient Pays and Claims Reimbursement", .readOnly = true},
};

}  // namespace

// Row 2 must keep its number, since the program relies on it.
QUILLORY_LOOKUP_LIST_IMPL(ClaimSubmissionByList, 12300, QUILLORY_LOOKUP_LIST_COLUMNS, kClaimSubmissionByListRows)
