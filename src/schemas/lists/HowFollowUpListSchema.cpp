/*
 * Supplies the table HowFollowUpList with its definition and six starting rows.
 */
#include "schemas/lists/HowFollowUpListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kHowFollowUpListRows[] = {
    {.identifier = 1, .description = "Second Notice"},
    {.identifier = 2, .description = "Past Due Notice"},
    {.identifier = 3, .description = "Final Notice"},
    {.identifier = 4, .description = "Corrected Statement"},
    {.identifier = 5, .description = "Balance after Insurance Payment"},
    {.identifier = 6, .description = "Collection Agency Notice"},
};

}  // namespace

// These columns give Description a length of 72; the longest text here, "Balance after Insurance
// Payment", has 31 characters.
QUILLORY_LOOKUP_LIST_IMPL(HowFollowUpList, 12800, QUILLORY_LOOKUP_LIST_COLUMNS, kHowFollowUpListRows)
