#pragma once
// The table MedicalVisit.
// One visit of a family member to a healthcare provider: who, where, under which policy
// and classes, when, why, and how the visit came about. MedicalVisit 1 is a reserved row
// that takes the payments recorded without a visit.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_MEDICALVISIT_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(Description, Text, 72, "", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "0") \
    X(CaseID, Integer, 10, "Case", "Cases", true, "0") \
    X(PersonID, Integer, 10, "Family Member", "Person", true, "") \
    X(ProviderID, Integer, 10, "Healthcare Professional", "HealthcareProvider", true, "") \
    X(PolicyID, Integer, 10, "Healthcare Policy", "Policy", true, "") \
    X(BenefitClassID, Integer, 10, "Type of Benefit", "BenefitClassList", true, "") \
    X(NetworkClassID, Integer, 10, "Network Class", "NetworkClassList", true, "") \
    X(DateOfVisit, DateTime, 22, "Date of Visit", "", false, "") \
    X(BriefDescription, Text, 132, "Brief Description", "", false, "") \
    X(ReasonForVisit, Memo, 0, "Reason for Visit", "", false, "") \
    X(EmploymentRelatedInjury, Boolean, 1, "Employment Related Injury?", "", false, "") \
    X(WorkersCompensation, Boolean, 1, "Worker's Compensation Claim?", "", false, "") \
    X(AutoAccident, Boolean, 1, "Auto Accident Related?", "", false, "") \
    X(AutoAccidentState, Text, 2, "State of Auto Accident", "", false, "") \
    X(OtherAccident, Boolean, 1, "Other Accident?", "", false, "") \
    X(IsPregnancy, Boolean, 1, "Is this a Pregnancy?", "", false, "")

QUILLORY_SCHEMA_ERRORS(MedicalVisit);

class TMedicalVisitSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TMedicalVisitSchema, QUILLORY_MEDICALVISIT_COLUMNS)
};
