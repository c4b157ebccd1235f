#pragma once
// The code list EOBReasonList.
// Why an explanation of benefits left an amount uncovered.
#include "schemas/lists/LookupListSchema.h"

class IGridComboBoxTarget;

QUILLORY_SCHEMA_ERRORS(EOBReasonList);

class TEOBReasonListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TEOBReasonListSchema, QUILLORY_LOOKUP_LIST_COLUMNS)

    // Every visible record in record order: Description as the text, Identifier as the
    // item data.
    void populate(IGridComboBoxTarget& box);
    using TTableSchema::populateFields;
};
