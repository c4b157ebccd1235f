#pragma once
// The table Correspondence.
// A letter the household wrote about its health-insurance matters and the state of the
// matter it raised: what it concerns, why it was written, the letter's text and remarks.
#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default.
#define QUILLORY_CORRESPONDENCE_COLUMNS(X) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(DateSent, DateTime, 22, "", "", false, "") \
    X(LetterType, Integer, 10, "", "LetterTypeList", true, "0") \
    X(MedicalVisitID, Integer, 10, "", "MedicalVisit", true, "0") \
    X(MedicalBillID, Integer, 10, "", "MedicalBill", true, "0") \
    X(ExplanationofBenefitsID, Integer, 10, "", "ExplanationOfBenefits", true, "0") \
    X(PaymentID, Integer, 10, "", "Payment", true, "0") \
    X(ReasonID, Integer, 10, "", "CorrespondenceReasonList", true, "0") \
    X(IsOpen, Boolean, 1, "", "", false, "") \
    X(DateClosed, DateTime, 22, "", "", false, "") \
    X(Status, Integer, 10, "", "CorrespondenceStatusList", true, "0") \
    X(LetterText, Memo, 0, "Original text of the letter", "", false, "") \
    X(RemarksOpen, Memo, 0, "Why are you writing this letter?", "", false, "") \
    X(RemarksOngoing, Memo, 0, "Here enter ongoing remarks while the issue is open", "", false, "") \
    X(RemarksClosing, Memo, 0, "How was this matter resolved?", "", false, "")

QUILLORY_SCHEMA_ERRORS(Correspondence);

class TCorrespondenceSchema : public TTableSchema {
    QUILLORY_TABLE_SCHEMA(TCorrespondenceSchema, QUILLORY_CORRESPONDENCE_COLUMNS)
};
