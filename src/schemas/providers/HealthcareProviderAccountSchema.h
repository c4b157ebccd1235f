#pragma once
// The table HealthcareProviderAccount.
// An account that a family member holds with a healthcare provider under one policy: it
// ties bills, EOBs and payments to their provider, patient and policy.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_HEALTHCAREPROVIDERACCOUNT_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(Description, Text, 72, "", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "0") \
    X(HealthcareProviderID, Integer, 10, "Healthcare Provider", "HealthcareProvider", true, "0") \
    X(AccountNumber, Text, 16, "Account Number", "", false, "") \
    X(PersonID, Integer, 10, "Patient", "Person", true, "0") \
    X(PolicyID, Integer, 10, "Healthcare Policy", "Policy", true, "0") \
    X(BenefitClassID, Integer, 10, "Benefit Type", "BenefitClassList", true, "0") \
    X(NetworkClassID, Integer, 10, "Network Type", "NetworkClassList", true, "0") \
    X(ClaimSubmissionBy, Integer, 10, "Claims Submitted By", "ClaimSubmissionByList", true, "0")

QUILLORY_SCHEMA_ERRORS(HealthcareProviderAccount);

class THealthcareProviderAccountSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(THealthcareProviderAccountSchema, QUILLORY_HEALTHCAREPROVIDERACCOUNT_COLUMNS)
};
