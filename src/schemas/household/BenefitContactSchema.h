#pragma once
// The table BenefitContact.
// A contact for the benefits of one benefit class under a policy: name, postal address,
// e-mail address and daytime and emergency telephone numbers.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_BENEFITCONTACT_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(Description, Text, 72, "", "", false, "") \
    X(ItemData, Float, 12, "", "", false, "0") \
    X(BenefitClassID, Integer, 10, "", "BenefitClassList", true, "0") \
    X(PolicyID, Integer, 10, "", "Policy", true, "0") \
    X(Address1, Text, 50, "", "", false, "") \
    X(Address2, Text, 50, "", "", false, "") \
    X(City, Text, 50, "", "", false, "") \
    X(State, Text, 2, "", "", false, "") \
    X(PostalCode, Text, 10, "", "", false, "") \
    X(EMailAddress, Text, 50, "", "", false, "") \
    X(Telephone, Text, 20, "", "", false, "") \
    X(EmergencyTelephone, Text, 50, "", "", false, "")

QUILLORY_SCHEMA_ERRORS(BenefitContact);

class TBenefitContactSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TBenefitContactSchema, QUILLORY_BENEFITCONTACT_COLUMNS)
};
