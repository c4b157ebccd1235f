#pragma once
// The table HealthcareProvider.
// One healthcare provider: company name and address, tax number, the doctor and a contact
// person, the type of provider, its benefit and network classes, who submits its claims
// and whether it is a current provider.
#include "schemas/engine/TableSchema.h"

class IGridComboBoxTarget;
class IComboBoxTarget;

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_HEALTHCAREPROVIDER_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(Description, Text, 72, "", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "0") \
    X(HealthcareProviderTypeID, Integer, 10, "Type of Provider", "HealthcareProviderTypeList", true, "0") \
    X(BenefitClassID, Integer, 10, "Benefit Class", "BenefitClassList", true, "0") \
    X(NetworkClassID, Integer, 10, "Network Class", "NetworkClassList", true, "0") \
    X(CompanyName, Text, 50, "Company Name", "", false, "") \
    X(Address1, Text, 50, "Street Address 1", "", false, "") \
    X(Address2, Text, 50, "Street Address 2", "", false, "") \
    X(City, Text, 50, "", "", false, "") \
    X(State, Text, 2, "", "", false, "") \
    X(PostalCode, Text, 10, "Postal Code", "", false, "") \
    X(TaxIDNumber, Text, 11, "Tax ID Number", "", false, "") \
    X(IsSSN, Boolean, 1, "Tax ID Number is SSN", "", false, "") \
    X(DoctorSalutation, Integer, 10, "Salutation", "SalutationList", true, "0") \
    X(DoctorLastName, Text, 32, "Doctor's Last Name", "", false, "") \
    X(DoctorFirstName, Text, 25, "Doctor's First Name", "", false, "") \
    X(DoctorEMailAddress, Text, 50, "Doctor's EMail Address", "", false, "") \
    X(DoctorTelephone, Text, 20, "Main Telephone Nr.", "", false, "") \
    X(EmergencyTelephone, Text, 20, "Emergency Telephone Nr.", "", false, "") \
    X(ContactSalutation, Integer, 10, "Salutation", "SalutationList", true, "0") \
    X(ContactLastName, Text, 32, "Primary Contact's Last Name", "", false, "") \
    X(ContactFirstName, Text, 25, "Primary Contact's First Name", "", false, "") \
    X(ContactEMailAddress, Text, 50, "Primary Contact's EMail Address", "", false, "") \
    X(IsActive, Boolean, 1, "Is this a current provider?", "", false, "") \
    X(ClaimSubmissionBy, Integer, 10, "Claims Submitted By", "ClaimSubmissionByList", true, "0")

QUILLORY_SCHEMA_ERRORS(HealthcareProvider);

class THealthcareProviderSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(THealthcareProviderSchema, QUILLORY_HEALTHCAREPROVIDER_COLUMNS)

    // Every visible record: Description as the text, Identifier as the item data.
    void populate(IGridComboBoxTarget& box);
    // The same, with the Description in capitals as each item's second text.
    void populate(IComboBoxTarget& box);
    using TTableSchema::populateFields;
};
