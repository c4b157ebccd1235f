#pragma once
// The code list MedicalBillStatusList: where a medical bill stands, whether a bill in
// that status calls for a letter to the provider (WantLetter), and a short label that
// the match-up report and the bill picker show. Rows 2 (wrong or missing coverage data)
// and 6 (unrecognized charges) give the disputing letter its reason paragraph.
#include "schemas/lists/LookupListSchema.h"

class IGridComboBoxTarget;

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_MEDICALBILLSTATUSLIST_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(Description, Text, 72, "", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "0") \
    X(WantLetter, Boolean, 1, "", "", false, "") \
    X(ReadOnly, Boolean, 1, "@@", "", false, "") \
    X(ShortDescription, Text, 16, "", "", false, "") \
    X(OEM, Boolean, 1, "@@", "", false, "")

QUILLORY_SCHEMA_ERRORS(MedicalBillStatusList);

class TMedicalBillStatusListSchema : public TLookupListSchema {
    QUILLORY_TABLE_SCHEMA(TMedicalBillStatusListSchema, QUILLORY_MEDICALBILLSTATUSLIST_COLUMNS)

    // Every visible record in record order: Description as the text, Identifier as the
    // item data.
    void populate(IGridComboBoxTarget& box);
    using TTableSchema::populateFields;
};
