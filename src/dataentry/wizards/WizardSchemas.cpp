/*
 * Finds rows in the lists behind wizard choosers and keeps a person's relationship detail and
 * gender in step with them. A row counts only when its field 0 is not negative. The walks and
 * lookups move the schema's current row, so a caller must not count on its position afterwards.
 */
#include "dataentry/wizards/WizardSchemas.h"

#include "data/Schema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/lists/RelationshipDetailsListSchema.h"

int wizardRowCount(TSchema& schema)
{
    int count = 0;
    for (bool more = schema.first(); more && !schema.eof(); more = schema.next())
        if (schema.getFieldIntegerValue(0) >= 0)
            ++count;
    return count;
}

// Returns -1 both for no row and for several.
int wizardOnlyRow(TSchema& schema)
{
    if (wizardRowCount(schema) != 1)
        return -1;
    for (bool more = schema.first(); more && !schema.eof(); more = schema.next())
        if (schema.getFieldIntegerValue(0) >= 0)
            return schema.getFieldIntegerValue(0);
    return -1;
}

bool wizardLocate(TSchema* schema, int identifier)
{
    return schema && identifier >= 0 && schema->locate(0, identifier);
}

bool wizardNarrowRelationshipDetails(TRelationshipDetailsListSchema& details, TPersonSchema& person, int relationship)
{
    details.reset();
    // No relationship chosen: no specific relationship either (0 is no relationship's key).
    details.setRelationshipID(relationship >= 0 ? relationship : 0);
    details.restore();
    // A single candidate is taken at once, and true reports that.
    if (const int only = wizardOnlyRow(details); only >= 0) {
        person.setRelationshipDetailID(only);
        return true;
    }
    // An earlier detail outside the narrowed list is dropped.
    if (!wizardLocate(&details, person.getRelationshipDetailID()))
        person.setRelationshipDetailID(-1);
    return false;
}

bool wizardDetailGivesGender(TRelationshipDetailsListSchema& details, const TPersonSchema& person)
{
    return wizardLocate(&details, person.getRelationshipDetailID()) && details.getGender() > 0;
}

void wizardTakeGenderFromDetail(TRelationshipDetailsListSchema& details, TPersonSchema& person)
{
    // A gender already set stays. The check also leaves details on the row that the next line
    // reads.
    if (person.getGender() <= 0 && wizardDetailGivesGender(details, person))
        person.setGender(details.getGender());
}
