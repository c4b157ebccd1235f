#include "schemas/lists/GenderListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kGenderListRows[] = {
    {.identifier = 1, .description = "Male", .readOnly = true},
    {.identifier = 2, .description = "Female", .readOnly = true},
};

}  // namespace

QUILLORY_LOOKUP_LIST_IMPL(GenderList, 12600, QUILLORY_LOOKUP_LIST_COLUMNS, kGenderListRows)
