/*
 * Supplies the table CorrespondenceReasonList with its definition and six starting rows.
 */
#include "schemas/lists/CorrespondenceReasonListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kCorrespondenceReasonListRows[] = {
    {.identifier = 1, .description = "Payment of a Bill"},
    {.identifier = 2, .description = "Dispute of a Bill"},
    {.identifier = 3, .description = "Claim for Reimbursement"},
    {.identifier = 4, .description = "Appeal of a Decision"},
    {.identifier = 5, .description = "Request for Information"},
    {.identifier = 6, .description = "Other"},
};

}  // namespace

// No entry sets readOnly, so all six rows are delivered with ReadOnly "false", yet with OEM
// "true".
QUILLORY_LOOKUP_LIST_IMPL(CorrespondenceReasonList, 12350, QUILLORY_LOOKUP_LIST_COLUMNS, kCorrespondenceReasonListRows)
