/*
 * Supplies the table LetterTypeList with its definition and five starting rows.
 */
#include "schemas/lists/LetterTypeListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kLetterTypeListRows[] = {
    {.identifier = 1, .description = "Letter to a Provider about a Medical Bill", .readOnly = true},
    {.identifier = 2, .description = "Letter with a Payment to a Provider"},
    {.identifier = 3, .description = "Claim for Reimbursement to an Insurer"},
    {.identifier = 4, .description = "Appeal to an Insurer"},
    {.identifier = 5, .description = "Other Letter"},
};

}  // namespace

// Row 1 is delivered with ReadOnly "true", as its number is relied on; rows 2 to 5 get "false".
QUILLORY_LOOKUP_LIST_IMPL(LetterTypeList, 12900, QUILLORY_LOOKUP_LIST_COLUMNS, kLetterTypeListRows)
