#pragma once
// The table Cases.
// A case of one family member: a medical matter that groups the visits belonging to it,
// with its dates, the answers claim forms ask about the condition, and free remarks.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_CASES_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(Description, Text, 72, "", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "0") \
    X(PersonID, SmallInt, 5, "Person", "Person", true, "0") \
    X(StartDate, DateTime, 22, "First Date", "", false, "") \
    X(EndDate, DateTime, 22, "Last/Resolved Date", "", false, "") \
    X(IsOpen, Boolean, 1, "Current?", "", false, "") \
    X(BriefDescription, Text, 132, "Brief Description", "", false, "") \
    X(EmploymentRelatedInjury, Boolean, 1, "Employment Related Injury?", "", false, "") \
    X(WorkersCompensation, Boolean, 1, "Worker's Compensation Claim?", "", false, "") \
    X(AutoAccident, Boolean, 1, "Auto Accident Related?", "", false, "") \
    X(AutoAccidentState, Text, 2, "State of Auto Accident", "", false, "") \
    X(OtherAccident, Boolean, 1, "Other Accident?", "", false, "") \
    X(IsPregnancy, Boolean, 1, "Is this a Pregnancy?", "", false, "") \
    X(Remarks, Memo, 0, "", "", false, "") \
    X(Subjective, Memo, 0, "Subjective Remarks", "", false, "") \
    X(Objective, Memo, 0, "Objective Remarks", "", false, "") \
    X(Action, Memo, 0, "Action Remarks", "", false, "") \
    X(Plan, Memo, 0, "Plan Remarks", "", false, "")

QUILLORY_SCHEMA_ERRORS(Cases);

class TCasesSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TCasesSchema, QUILLORY_CASES_COLUMNS)
};
