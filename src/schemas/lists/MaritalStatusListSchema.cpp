/*
 * Fills a new database with six marital statuses, numbered 1 to 6, and hands them with the shared
 * lookup columns to the macro that implements the schema class.
 */
#include "schemas/lists/MaritalStatusListSchema.h"

namespace {

// The rows a new database holds.
const TListRow kMaritalStatusListRows[] = {
    {.identifier = 1, .description = "Single"},
    {.identifier = 2, .description = "Married"},
    {.identifier = 3, .description = "Domestic Partnership"},
    {.identifier = 4, .description = "Separated"},
    {.identifier = 5, .description = "Divorced"},
    {.identifier = 6, .description = "Widowed"},
};

}  // namespace

QUILLORY_LOOKUP_LIST_IMPL(MaritalStatusList, 13150, QUILLORY_LOOKUP_LIST_COLUMNS, kMaritalStatusListRows)
