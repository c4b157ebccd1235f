#pragma once
// The code list SalutationList.
// The salutations that letters address people with (Mr., Ms., Dr. ...).
#include "schemas/lists/LookupListSchema.h"

class IGridComboBoxTarget;
class IComboBoxTarget;

// The five list columns, with a Description of 32 characters.
#define QUILLORY_SALUTATIONLIST_COLUMNS(X) QUILLORY_LOOKUP_LIST_COLUMNS_OF_LENGTH(X, 32)

QUILLORY_SCHEMA_ERRORS(SalutationList);

class TSalutationListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TSalutationListSchema, QUILLORY_SALUTATIONLIST_COLUMNS)

    // Every visible record in record order: Description as the text, Identifier as the
    // item data.
    void populate(IGridComboBoxTarget& box);
    // The same, with the Description in capitals as each item's key text.
    void populate(IComboBoxTarget& box);
    using TTableSchema::populateFields;
};
