/*
 * Supplies eleven specific relationships, each tied by number to a general one in
 * RelationshipToInsured. Stepson, for example, carries relationshipID 3 (Child) and gender 1, so
 * one choice gives both facts. The numbers are plain literals, so renumbering the general list
 * means changing these rows too. Rows 7 to 11 set no gender, because their descriptions imply
 * none.
 */
#include "schemas/lists/RelationshipDetailsListSchema.h"

namespace {

// The rows a new database holds. RelationshipID: 2 spouse, 3 child, 4 other; Gender: 1
// male, 2 female.
const TListRow kRelationshipDetailsListRows[] = {
    {.identifier = 1, .description = "Husband", .relationshipID = 2, .gender = 1},
    {.identifier = 2, .description = "Wife", .relationshipID = 2, .gender = 2},
    {.identifier = 3, .description = "Son", .relationshipID = 3, .gender = 1},
    {.identifier = 4, .description = "Daughter", .relationshipID = 3, .gender = 2},
    {.identifier = 5, .description = "Stepson", .relationshipID = 3, .gender = 1},
    {.identifier = 6, .description = "Stepdaughter", .relationshipID = 3, .gender = 2},
    {.identifier = 7, .description = "Foster Child", .relationshipID = 3},
    {.identifier = 8, .description = "Domestic Partner", .relationshipID = 4},
    {.identifier = 9, .description = "Parent", .relationshipID = 4},
    {.identifier = 10, .description = "Grandchild", .relationshipID = 4},
    {.identifier = 11, .description = "Other Dependent", .relationshipID = 4},
};

}  // namespace

QUILLORY_LOOKUP_LIST_IMPL(RelationshipDetailsList, 13700, QUILLORY_RELATIONSHIPDETAILSLIST_COLUMNS,
                          kRelationshipDetailsListRows)
