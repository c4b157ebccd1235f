/*
 * Supplies the four general relationships, all marked read-only. The rows of
 * RelationshipDetailsList refer to 2, 3 and 4 by number, so these identifiers have to keep their
 * meaning.
 */
#include "schemas/lists/RelationshipToInsuredSchema.h"

namespace {

// The rows a new database holds.
const TListRow kRelationshipToInsuredRows[] = {
    {.identifier = 1, .description = "Self", .readOnly = true},
    {.identifier = 2, .description = "Spouse", .readOnly = true},
    {.identifier = 3, .description = "Child", .readOnly = true},
    {.identifier = 4, .description = "Other", .readOnly = true},
};

}  // namespace

QUILLORY_LOOKUP_LIST_IMPL(RelationshipToInsured, 13750, QUILLORY_LOOKUP_LIST_COLUMNS, kRelationshipToInsuredRows)
