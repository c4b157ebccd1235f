#pragma once
// The table MedicalBill.
// One bill that a healthcare provider sends: invoice number, dates, the visit, account,
// family member and policy it belongs to, the billed and patient amounts, its status and
// the day it was matched to an explanation of benefits.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_MEDICALBILL_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(Description, Text, 72, "", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "0") \
    X(InvoiceNumber, Text, 16, "Invoice Nr.", "", false, "") \
    X(FollowUpTo, Integer, 10, "Second (or Subsequent) Notice To...", "MedicalBill", true, "0") \
    X(HowFollowUp, Integer, 10, "How does this bill follow up?", "HowFollowUpList", true, "0") \
    X(StatementDate, DateTime, 22, "Statement Date", "", false, "") \
    X(ServiceDate, DateTime, 22, "Service Date", "", false, "") \
    X(DateReceived, DateTime, 22, "Date Received", "", false, "") \
    X(MedicalVisitID, Integer, 10, "Medical Visit", "MedicalVisit", true, "") \
    X(ProviderAccountID, Integer, 10, "Healthcare Professional", "HealthcareProviderAccount", true, "") \
    X(PersonID, Integer, 10, "Family Member", "Person", true, "0") \
    X(PolicyID, Integer, 10, "Healthcare Policy", "Policy", true, "") \
    X(TotalAmount, Money, 12, "Total Bill Amount", "", false, "0") \
    X(PatientAmount, Money, 12, "Stated Patient Amount", "", false, "0") \
    X(HowPatientAmount, Integer, 10, "How Patient Amount was Determined", "HowPatientAmountList", true, "0") \
    X(DateMatched, DateTime, 22, "", "", false, "") \
    X(Status, Integer, 10, "Status of Bill", "MedicalBillStatusList", true, "0")

QUILLORY_SCHEMA_ERRORS(MedicalBill);

class TMedicalBillSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TMedicalBillSchema, QUILLORY_MEDICALBILL_COLUMNS)
};
