#pragma once
// The table BenefitsPeriod.
// One benefit period (as a rule a plan year) of a policy: its dates, whether it is the
// current one, and the default benefit terms and annual limit that apply in it.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_BENEFITSPERIOD_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "") \
    X(Description, Text, 72, "", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "0") \
    X(PolicyID, Integer, 10, "", "Policy", true, "") \
    X(StartDate, DateTime, 22, "Start Date", "", false, "") \
    X(EndDate, DateTime, 22, "End Date", "", false, "") \
    X(IsCurrent, Boolean, 1, "Current?", "", false, "") \
    X(DefaultDeductible, Money, 12, "Default Deductible", "", false, "") \
    X(DefaultCopayRate, Float, 12, "Default Copayment Rate", "", false, "") \
    X(DefaultCopayLimit, Money, 12, "Default Copayment Limit", "", false, "") \
    X(DefaultMaxOutOfPocket, Money, 12, "Default Out of Pocket Limit", "", false, "") \
    X(DefaultEncounterFee, Money, 12, "Default Encounter Fee", "", false, "") \
    X(DefaultCarryoverPeriod, SmallInt, 5, "Default Ded. Carryover Period", "", false, "") \
    X(AnnualLimit, Money, 12, "Annual Benefit Limit for Policy", "", false, "")

QUILLORY_SCHEMA_ERRORS(BenefitsPeriod);

class TBenefitsPeriodSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TBenefitsPeriodSchema, QUILLORY_BENEFITSPERIOD_COLUMNS)
};
