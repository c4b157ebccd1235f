#include "dataentry/wizards/WizardSchemas.h"

#include "data/Schema.h"

int wizardRowCount(TSchema& schema)
{
    int count = 0;
    for (bool more = schema.first(); more && !schema.eof(); more = schema.next())
        if (schema.getFieldIntegerValue(0) >= 0)
            ++count;
    return count;
}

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
