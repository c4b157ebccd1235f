#include "schemas/lists/NetworkClassListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kNetworkClassListRows[] = {
    {.identifier = 1, .description = "In Network", .readOnly = true},
    {.identifier = 2, .description = "Out of Network"},
};

}  // namespace

QUILLORY_LOOKUP_LIST_IMPL(NetworkClassList, 13300, QUILLORY_LOOKUP_LIST_COLUMNS, kNetworkClassListRows)
