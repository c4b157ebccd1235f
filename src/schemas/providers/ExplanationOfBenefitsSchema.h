#pragma once
// The table ExplanationOfBenefits.
// One explanation of benefits that an insurer sends for a service: what it ties to, the
// claim number, dates, totals, the patient's share, its reason and the day it was matched
// to a bill.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_EXPLANATIONOFBENEFITS_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "") \
    X(Description, Text, 72, "", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "") \
    X(ClaimNumber, Text, 16, "Claim Number", "", false, "") \
    X(DateReceived, DateTime, 22, "Date Received EOB", "", false, "") \
    X(MedicalVisitID, Integer, 10, "Medical Visit", "MedicalVisit", true, "") \
    X(ProviderAccountID, Integer, 10, "Healthcare Provider", "HealthcareProviderAccount", true, "") \
    X(PersonID, Integer, 10, "Family Member", "Person", true, "") \
    X(PolicyID, Integer, 10, "Healthcare Policy", "Policy", true, "") \
    X(BenefitClassID, Integer, 10, "Benefit Class", "BenefitClassList", true, "") \
    X(NetworkClassID, Integer, 10, "Network Class", "NetworkClassList", true, "") \
    X(DateOfService, DateTime, 22, "Date of Service", "", false, "") \
    X(TotalBilled, Money, 12, "Total Amount Billed", "", false, "") \
    X(TotalNotCovered, Money, 12, "Amount Not Covered", "", false, "") \
    X(TotalBenefitsApproved, Money, 12, "Total Benefits Approved", "", false, "") \
    X(TotalPatientResponsibility, Money, 12, "Total Patient Responsibility", "", false, "") \
    X(PatientDeductible, Money, 12, "Patient Deductible Amount", "", false, "0") \
    X(PatientCopayment, Money, 12, "Patient Copayment Amount", "", false, "0") \
    X(PatientEncounterFee, Money, 12, "Patient Encounter Fee Amount", "", false, "0") \
    X(EOBReasonID, SmallInt, 5, "Reason", "EOBReasonList", true, "") \
    X(DateMatched, DateTime, 22, "", "", false, "")

QUILLORY_SCHEMA_ERRORS(ExplanationOfBenefits);

class TExplanationOfBenefitsSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TExplanationOfBenefitsSchema, QUILLORY_EXPLANATIONOFBENEFITS_COLUMNS)
};
