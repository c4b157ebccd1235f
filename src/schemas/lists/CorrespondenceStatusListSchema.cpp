/*
 * Supplies the table CorrespondenceStatusList with its definition and five starting rows.
 */
#include "schemas/lists/CorrespondenceStatusListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kCorrespondenceStatusListRows[] = {
    {.identifier = 1, .description = "Sent, Awaiting Reply"}, {.identifier = 2, .description = "Reply Received"},
    {.identifier = 3, .description = "Follow-Up Needed"},     {.identifier = 4, .description = "Resolved"},
    {.identifier = 5, .description = "Unresolved"},
};

}  // namespace

// The description pointers are kept, not copied, which string literals allow because they last as
// long as the program.
QUILLORY_LOOKUP_LIST_IMPL(CorrespondenceStatusList, 12400, QUILLORY_LOOKUP_LIST_COLUMNS, kCorrespondenceStatusListRows)
