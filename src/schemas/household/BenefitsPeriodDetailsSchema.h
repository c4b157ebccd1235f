#pragma once
// The table BenefitsPeriodDetails.
// One benefit category of a benefits period: the terms a policy applies to one benefit
// class in one network class (deductible, co-payment, out-of-pocket maximum, encounter
// fee, carry-over, limits, visits per year) and the contact for it.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_BENEFITSPERIODDETAILS_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(BenefitsPeriodID, Integer, 10, "Benefits Period", "BenefitsPeriod", true, "0") \
    X(BenefitClassID, Integer, 10, "Benefit Class", "BenefitClassList", true, "0") \
    X(NetworkClassID, Integer, 10, "Network Class", "NetworkClassList", true, "0") \
    X(BenefitContactID, Integer, 10, "Benefit Contact", "BenefitContact", true, "0") \
    X(Deductible, Money, 12, "", "", false, "") \
    X(CopayRate, Float, 12, "Copayment Rate", "", false, "") \
    X(CopayLimit, Money, 12, "Copayment Limit", "", false, "") \
    X(MaxOutOfPocket, Money, 12, "Max. Out of Pocket", "", false, "") \
    X(EncounterFee, Money, 12, "Encounter Fee", "", false, "") \
    X(SeparateDeductible, Boolean, 1, "Separate Deductible?", "", false, "") \
    X(SeparateCopayment, Boolean, 1, "Separate Copayment?", "", false, "") \
    X(SeparateMaxOutOfPocket, Boolean, 1, "Separate Max. Out of Pocket?", "", false, "") \
    X(CarryoverDeductiblePeriod, SmallInt, 5, "Carryover Deductible Period (mos.)", "", false, "") \
    X(SeparateLifetimeLimit, Money, 12, "Separate Lifetime Benefit Limit", "", false, "") \
    X(SeparateAnnualLimit, Money, 12, "Separate Annual Benefit Limit", "", false, "") \
    X(AnnualVisitLimit, SmallInt, 5, "Maximum Paid Visits per Year", "", false, "0")

QUILLORY_SCHEMA_ERRORS_NO_TEXT(BenefitsPeriodDetails);

class TBenefitsPeriodDetailsSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TBenefitsPeriodDetailsSchema, QUILLORY_BENEFITSPERIODDETAILS_COLUMNS)

    // Set the isNew or modified byte of the current record and nothing else.
    void setNew(bool value) { setNewMark(value); }
    void setModified(bool value) { setModifiedMark(value); }
};
