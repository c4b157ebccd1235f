/*
 * Supplies the table EmploymentStatusList with its definition and six starting rows.
 */
#include "schemas/lists/EmploymentStatusListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kEmploymentStatusListRows[] = {
    {.identifier = 1, .description = "Employed"},
    {.identifier = 2, .description = "Self-Employed"},
    {.identifier = 3, .description = "Full-Time Student", .readOnly = true},
    {.identifier = 4, .description = "Part-Time Student"},
    {.identifier = 5, .description = "Not Employed"},
    {.identifier = 6, .description = "Retired"},
};

}  // namespace

// Identifiers come from the entries, not from their position: reordering the array keeps them,
// renumbering row 3 does not.
QUILLORY_LOOKUP_LIST_IMPL(EmploymentStatusList, 12600, QUILLORY_LOOKUP_LIST_COLUMNS, kEmploymentStatusListRows)
