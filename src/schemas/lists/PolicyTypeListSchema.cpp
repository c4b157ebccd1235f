/*
 * Supplies six kinds of insurance policy, each with a full description and a short label. The
 * labels have to fit the eight characters of the ShortDescription column; "Medical" takes seven.
 * Only row 1 is marked read-only.
 */
#include "schemas/lists/PolicyTypeListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kPolicyTypeListRows[] = {
    {.identifier = 1, .description = "Medical Insurance", .readOnly = true, .shortDescription = "Medical"},
    {.identifier = 2, .description = "Dental Insurance", .shortDescription = "Dental"},
    {.identifier = 3, .description = "Vision Insurance", .shortDescription = "Vision"},
    {.identifier = 4, .description = "Prescription Drug Insurance", .shortDescription = "Drugs"},
    {.identifier = 5, .description = "Supplemental Insurance", .shortDescription = "Suppl."},
    {.identifier = 6, .description = "Long-Term Care Insurance", .shortDescription = "LTC"},
};

}  // namespace

QUILLORY_LOOKUP_LIST_IMPL(PolicyTypeList, 13650, QUILLORY_POLICYTYPELIST_COLUMNS, kPolicyTypeListRows)
