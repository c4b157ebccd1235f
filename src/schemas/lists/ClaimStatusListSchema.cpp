/*
 * Supplies the table ClaimStatusList with its definition and five starting rows.
 */
#include "schemas/lists/ClaimStatusListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kClaimStatusListRows[] = {
    {.identifier = 1, .description = "Submitted", .readOnly = true},
    {.identifier = 2, .description = "In Process"},
    {.identifier = 3, .description = "Reimbursed", .readOnly = true},
    {.identifier = 4, .description = "Denied"},
    {.identifier = 5, .description = "Appealed"},
};

}  // namespace

// Rows 1 and 3 are delivered with ReadOnly "true", the other three with "false".
QUILLORY_LOOKUP_LIST_IMPL(ClaimStatusList, 12350, QUILLORY_LOOKUP_LIST_COLUMNS, kClaimStatusListRows)
