#pragma once
// The table Policy.
// One health-insurance policy of the household: carrier, type, primary insured, group and
// identification numbers, addresses for contact, appeals and claims, coverage dates,
// whether it is current, and its benefit limits.
#include "schemas/engine/TableSchema.h"

class IGridComboBoxTarget;

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_POLICY_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "") \
    X(Description, Text, 72, "", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "") \
    X(PrimaryInsuredID, Integer, 10, "Primary Insured", "Person", true, "") \
    X(TypeID, Integer, 10, "Policy Type", "PolicyTypeList", true, "") \
    X(Carrier, Text, 50, "Carrier Name", "", false, "") \
    X(PolicyStartDate, DateTime, 22, "Policy Start Date", "", false, "") \
    X(PolicyEndDate, DateTime, 22, "Policy End Date", "", false, "") \
    X(GroupNumber, Text, 10, "Group Number", "", false, "") \
    X(GroupName, Text, 50, "Group Name", "", false, "") \
    X(IDNumber, Text, 16, "ID Number", "", false, "") \
    X(SSN, Text, 11, "Insured's SSN", "", false, "") \
    X(Address1, Text, 50, "Street Address 1", "", false, "") \
    X(Address2, Text, 50, "Street Address 2", "", false, "") \
    X(City, Text, 50, "", "", false, "") \
    X(State, Text, 2, "", "", false, "") \
    X(PostalCode, Text, 10, "Postal Code", "", false, "") \
    X(EMailAddress, Text, 50, "Contact EMail Address", "", false, "") \
    X(Telephone, Text, 20, "Contact Telephone Nr.", "", false, "") \
    X(FraudTelephone, Text, 20, "Fraud Telephone Nr.", "", false, "") \
    X(IsCurrent, Boolean, 1, "Current?", "", false, "") \
    X(LifetimeLimit, Money, 12, "Lifetime Benefit Limit", "", false, "") \
    X(AnnualLimit, Money, 12, "Annual Benefit Limit", "", false, "") \
    X(AppealAddressee, Text, 50, "Addressee for Appeals", "", false, "") \
    X(AppealAddress1, Text, 50, "Appeals Address 1", "", false, "") \
    X(AppealAddress2, Text, 50, "Appeals Address 2", "", false, "") \
    X(AppealCity, Text, 50, "Appeals City", "", false, "") \
    X(AppealState, Text, 2, "Appeals State", "", false, "") \
    X(AppealPostalCode, Text, 10, "Appeals Postal Code", "", false, "") \
    X(ClaimAddressee, Text, 50, "Addressee for Claims", "", false, "") \
    X(ClaimAddress1, Text, 50, "Claims Address 1", "", false, "") \
    X(ClaimAddress2, Text, 50, "Claims Address 2", "", false, "") \
    X(ClaimCity, Text, 50, "Claims City", "", false, "") \
    X(ClaimState, Text, 2, "Claims State", "", false, "") \
    X(ClaimPostalCode, Text, 10, "Claims Postal Code", "", false, "")

QUILLORY_SCHEMA_ERRORS(Policy);

class TPolicySchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TPolicySchema, QUILLORY_POLICY_COLUMNS)

    // Every visible record: Description as the text, Identifier as the item data.
    void populate(IGridComboBoxTarget& box);
    using TTableSchema::populateFields;
};
