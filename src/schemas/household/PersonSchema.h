#pragma once
// The table Person.
// The family members of the household: display name, the name in parts, relationship to
// the insured, gender, birth date, marital and employment status, social security number,
// address and telephone numbers. Person 1 is a reserved placeholder row.
#include "schemas/engine/TableSchema.h"

class IGridComboBoxTarget;

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_PERSON_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(Description, Text, 72, "", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "0") \
    X(Salutation, Integer, 10, "Salutation", "SalutationList", true, "0") \
    X(LastName, Text, 32, "Last Name", "", false, "") \
    X(FirstName, Text, 25, "First Name", "", false, "") \
    X(MI, Text, 2, "Middle Initial", "", false, "") \
    X(RelationshipToInsured, Integer, 10, "Relationship to Insured", "RelationshipToInsured", true, "0") \
    X(RelationshipDetailID, Integer, 10, "More specifically...", "RelationshipDetailsList", true, "0") \
    X(ExplainOtherRelationship, Text, 50, "Explain Relationship if \"Other\"", "", false, "") \
    X(Gender, Integer, 10, "", "GenderList", true, "0") \
    X(Birthdate, DateTime, 22, "", "", false, "") \
    X(EmployerOrSchoolName, Text, 50, "Employer or School Name", "", false, "") \
    X(MaritalStatus, Integer, 10, "Marital Status", "MaritalStatusList", true, "0") \
    X(EmploymentStatus, Integer, 10, "Employment Status", "EmploymentStatusList", true, "0") \
    X(IsHandicapped, Boolean, 1, "Is a Handicapped Dependant", "", false, "") \
    X(SSN, Text, 11, "Social Security Nr.", "", false, "") \
    X(Address, Text, 50, "", "", false, "") \
    X(City, Text, 50, "", "", false, "") \
    X(State, Text, 2, "", "", false, "") \
    X(PostalCode, Text, 10, "ZIP Code", "", false, "") \
    X(HomePhone, Text, 15, "", "", false, "") \
    X(WorkPhone, Text, 15, "", "", false, "")

QUILLORY_SCHEMA_ERRORS(Person);

class TPersonSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TPersonSchema, QUILLORY_PERSON_COLUMNS)

    // Every visible record: Description as the text, Identifier as the item data.
    void populate(IGridComboBoxTarget& box);
    using TTableSchema::populateFields;
    // Whether the current record is still new (not yet a row of the table).
    bool isNew() const { return isNewRecord(); }
};
