// The WHERE text of the query by example, as one table of examples written in the Access
// dialect (the examples of the table Parts are golden texts), and the refusal to delete
// every row.
#include <gtest/gtest.h>

#include "support/TestHelpers.h"  // QString in failure messages

#include <functional>

#include "data/DataController.h"
#include "foundation/Date.h"
#include "platform/DateTime.h"
#include "schemas/household/BenefitsPeriodDetailsSchema.h"
#include "schemas/household/CasesSchema.h"
#include "schemas/household/CorrespondenceSchema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/providers/ExplanationOfBenefitsSchema.h"
#include "schemas/providers/MedicalBillDetailsSchema.h"

namespace {

// Turns example records into the WHERE text of a query by example and compares it with golden
// texts in the Access dialect. Each example fills the fields of a schema object, gives some of
// them a search operator or a search value, and calls buildWhereClause, which joins one condition
// per usable field with AND. The controller supplies the dialect, and the fixture opens no
// database for it, so the tests look at text, search values and exceptions, not at rows. Besides
// the table of texts, the tests cover operators that add no condition, upper bounds that are
// refused, and a delete without any condition.
TDateTime day(int year, int month, int dayOfMonth)
{
    return toDateTimeSerial(QDate(year, month, dayOfMonth));
}

class QueryByExampleTest : public ::testing::Test {
protected:
    // The dialect must be set before a clause is built, because the expected texts hold Access
    // forms such as InStr( UCase( ... ) ) and dates between # signs.
    QueryByExampleTest() { access.setADODialect(addAccess); }
    TDataController access;
};

TEST_F(QueryByExampleTest, WhereTexts)
{
    struct Case {
        const char* what;
        // The lambdas capture nothing and get the controller as an argument, so each one builds
        // its schema object afresh and no field or operator carries over to the next case.
        std::function<QString(TDataController*)> where;
        const char* expected;
    };
    const Case cases[] = {
        {"a reset example selects every row", [](TDataController* dc) { return TPolicySchema(dc).buildWhereClause(); },
         ""},
        {"the Policy example",
         [](TDataController* dc) {
             // PrimaryInsuredID gets a value but no operator and is compared for equality.
             // Starts-with becomes a search for position 1 in the upper-cased column, so the
             // searched text is upper-cased too: Mutual gives 'MUTUAL'.
             TPolicySchema s(dc);
             s.setPrimaryInsuredID(12);
             s.setCarrier(QStringLiteral("Mutual"));
             s.setSearchOperator(TPolicySchema::fCarrier, soStartsWith);
             return s.buildWhereClause();
         },
         " WHERE ( ( PrimaryInsuredID = 12 ) AND ( InStr( UCase( Carrier ), 'MUTUAL' ) = 1 ) ) "},
        {"the Cases example",
         [](TDataController* dc) {
             TCasesSchema s(dc);
             s.setPersonID(2);
             return s.buildWhereClause();
         },
         " WHERE ( ( PersonID = 2 ) ) "},
        {"the BenefitsPeriodDetails example",
         [](TDataController* dc) {
             TBenefitsPeriodDetailsSchema s(dc);
             s.setBenefitsPeriodID(7);
             return s.buildWhereClause();
         },
         " WHERE ( ( BenefitsPeriodID = 7 ) ) "},
        {"the cached Person copy",
         [](TDataController* dc) {
             TPersonSchema s(dc);
             // The operator is set before the value here and after it in other examples. Both
             // orders must work, so setting a value may not put the operator back to equality.
             s.setSearchOperator(TPersonSchema::fIdentifier, soNotEqual);
             s.setIdentifier(1);
             return s.buildWhereClause();
         },
         " WHERE ( ( Identifier <> 1 ) ) "},
        {"conditions in field order",
         [](TDataController* dc) {
             TExplanationOfBenefitsSchema s(dc);
             s.setPersonID(3);
             // The quote is doubled so that it does not end the literal, and the bar is written as
             // a slash: O'Brien|1 becomes 'O''Brien/1'.
             s.setClaimNumber(QStringLiteral("O'Brien|1"));
             s.setIdentifier(5);
             return s.buildWhereClause();
         },
         " WHERE ( ( Identifier = 5 ) AND ( ClaimNumber = 'O''Brien/1' ) AND ( PersonID = 3 ) ) "},
        {"comparisons of every kind",
         [](TDataController* dc) {
             TMedicalBillDetailsSchema s(dc);
             s.setMedicalBillID(5);
             s.setSearchOperator(TMedicalBillDetailsSchema::fMedicalBillID, soGreaterOrEqual);
             s.setCost(10.5);
             s.setSearchOperator(TMedicalBillDetailsSchema::fCost, soLess);
             // The two null tests need no value in their fields; the operator alone is enough to
             // give a condition.
             s.setSearchOperator(TMedicalBillDetailsSchema::fStatus, soIsNull);
             s.setSearchOperator(TMedicalBillDetailsSchema::fBenefitClassID, soIsNotNull);
             s.setServiceDescription(QStringLiteral("x-ray"));
             s.setSearchOperator(TMedicalBillDetailsSchema::fServiceDescription, soContains);
             return s.buildWhereClause();
         },
         " WHERE ( ( MedicalBillID >= 5 ) AND ( InStr( UCase( ServiceDescription ), 'X-RAY' ) > 0 ) AND ( Cost < 10.50 "
         ") "
         "AND ( BenefitClassID IS NOT NULL ) AND ( Status IS NULL ) ) "},
        {"a null number adds nothing, but a between bounds it with null",
         [](TDataController* dc) {
             TCasesSchema s(dc);
             // The field's own value is the lower bound of a between and the search value is the
             // upper one. Identifier is never set here, so the lower bound is the literal null,
             // and a comparison with null is true for no row.
             s.setSearchOperator(TCasesSchema::fIdentifier, soBetween);
             s.setSearchValue(TCasesSchema::fIdentifier, QStringLiteral("5"));
             return s.buildWhereClause();
         },
         " WHERE ( ( ( Identifier >= null ) AND ( Identifier <= 5 ) ) ) "},
        {"an empty text adds nothing, but starts-with takes it",
         [](TDataController* dc) {
             TPolicySchema s(dc);
             s.setSearchOperator(TPolicySchema::fCarrier, soStartsWith);
             return s.buildWhereClause();
         },
         " WHERE ( ( InStr( UCase( Carrier ), '' ) = 1 ) ) "},
        {"booleans compare with false",
         [](TDataController* dc) {
             TCasesSchema s(dc);
             s.setSearchOperator(TCasesSchema::fIsOpen, soEqual);  // false
             // Value and operator fold into two texts: true with soEqual and false with soNotEqual
             // both give <> false, while the other two combinations give = false.
             s.setAutoAccident(true);
             s.setSearchOperator(TCasesSchema::fAutoAccident, soEqual);
             s.setOtherAccident(true);
             s.setSearchOperator(TCasesSchema::fOtherAccident, soNotEqual);
             s.setSearchOperator(TCasesSchema::fIsPregnancy, soNotEqual);  // false
             // A number such as PersonID is compared for equality as soon as it is set, but a
             // boolean takes part only when it also has an operator. An ordering operator, as on
             // WorkersCompensation below, drops it again.
             s.setEmploymentRelatedInjury(true);  // operator 0: nothing
             s.setWorkersCompensation(true);
             s.setSearchOperator(TCasesSchema::fWorkersCompensation, soGreater);
             return s.buildWhereClause();
         },
         " WHERE ( ( IsOpen = false ) AND ( AutoAccident <> false ) AND ( OtherAccident = false ) "
         "AND ( IsPregnancy <> false ) ) "},
        {"numbers and dates with a text operator give no condition",
         [](TDataController* dc) {
             TPolicySchema s(dc);
             s.setTypeID(4);
             s.setSearchOperator(TPolicySchema::fTypeID, soContains);
             s.setLifetimeLimit(5.0);
             s.setSearchOperator(TPolicySchema::fLifetimeLimit, soRegExp);
             s.setPolicyStartDate(day(2023, 3, 15));
             s.setSearchOperator(TPolicySchema::fPolicyStartDate, soNone);
             s.setAnnualLimit(5.0);
             // An operator that does not fit is dropped without an exception. With all four fields
             // dropped the text is empty, the same as for a reset example that selects every row.
             s.setSearchOperator(TPolicySchema::fAnnualLimit, 42);
             return s.buildWhereClause();
         },
         ""},
        {"dates: timestamps, and a between of dates",
         [](TDataController* dc) {
             TPolicySchema s(dc);
             // A date is a count of days, so adding 0.5 means noon: 37986 for the last day of 2003
             // becomes 37986.5000000. The between below writes its dates as month/day/year
             // literals instead.
             s.setPolicyStartDate(day(2003, 12, 31) + 0.5);
             s.setSearchOperator(TPolicySchema::fPolicyStartDate, soGreater);
             s.setPolicyEndDate(day(2023, 3, 15));
             s.setSearchOperator(TPolicySchema::fPolicyEndDate, soBetween);
             s.setSearchValue(TPolicySchema::fPolicyEndDate, QStringLiteral("2023-03-31"));
             return s.buildWhereClause();
         },
         " WHERE ( ( PolicyStartDate > 37986.5000000 ) AND ( ( PolicyEndDate >= #03/15/2023# ) AND "
         "( PolicyEndDate <= #03/31/2023# ) ) ) "},
        {"an empty upper bound is the null literal",
         [](TDataController* dc) {
             TPolicySchema s(dc);
             s.setTypeID(2);
             // No search value is set for either field. A missing upper bound is written as null
             // and raises no exception, unlike a bound that cannot be read.
             s.setSearchOperator(TPolicySchema::fTypeID, soBetween);
             s.setAnnualLimit(1.5);
             s.setSearchOperator(TPolicySchema::fAnnualLimit, soBetween);
             return s.buildWhereClause();
         },
         " WHERE ( ( ( TypeID >= 2 ) AND ( TypeID <= null ) ) AND ( ( AnnualLimit >= 1.50 ) AND "
         "( AnnualLimit <= null ) ) ) "},
        {"a between of reals",
         [](TDataController* dc) {
             TPolicySchema s(dc);
             s.setAnnualLimit(1.5);
             s.setSearchOperator(TPolicySchema::fAnnualLimit, soBetween);
             // The blanks around the bound are ignored and the number is written with two
             // decimals, so " 2500.5 " becomes 2500.50.
             s.setSearchValue(TPolicySchema::fAnnualLimit, QStringLiteral(" 2500.5 "));
             return s.buildWhereClause();
         },
         " WHERE ( ( ( AnnualLimit >= 1.50 ) AND ( AnnualLimit <= 2500.50 ) ) ) "},
        {"the invalid date is no value to compare",
         [](TDataController* dc) {
             TCorrespondenceSchema s(dc);
             s.setDateSent(TDate::invalidDate());
             return s.buildWhereClause();
         },
         ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.where(&access), QString::fromLatin1(c.expected)) << c.what;
}

TEST_F(QueryByExampleTest, TextOperatorsWithoutConditionKeepTheExampleAsSearchValue)
{
    TCasesSchema s(&access);
    s.setRemarks(QStringLiteral("abc"));
    s.setSearchOperator(TCasesSchema::fRemarks, soBetween);
    s.setPlan(QStringLiteral("^p.*"));
    s.setSearchOperator(TCasesSchema::fPlan, soRegExp);
    // Neither operator gives a condition for these text fields, and no search value was set. The
    // checks below read the search values after the clause was built and expect the field's own
    // text.
    EXPECT_EQ(s.buildWhereClause(), "");
    EXPECT_EQ(s.getSearchValue(TCasesSchema::fRemarks), "abc");
    EXPECT_EQ(s.getSearchValue(TCasesSchema::fPlan), "^p.*");
}

TEST_F(QueryByExampleTest, BetweenRefusesAnUpperBoundThatIsNoValue)
{
    // The bound is read as a value of the field's type before it enters the statement: 2.5 is no
    // whole number, a date literal is no real number, 31.12.2003 has the wrong form, and
    // 2003-02-30 has the right form but names no day.
    const struct {
        int field;
        const char* bound;
    } refused[] = {
        {TPolicySchema::fTypeID, "5 ) OR ( 1 = 1"},    {TPolicySchema::fTypeID, "2.5"},
        {TPolicySchema::fAnnualLimit, "#12/31/2003#"}, {TPolicySchema::fPolicyEndDate, "31.12.2003"},
        {TPolicySchema::fPolicyEndDate, "2003-02-30"},
    };
    for (const auto& r : refused) {
        TPolicySchema s(&access);
        s.setSearchOperator(r.field, soBetween);
        s.setSearchValue(r.field, QString::fromLatin1(r.bound));
        try {
            s.buildWhereClause();
            // ADD_FAILURE lets the loop go on to the remaining bounds, where FAIL would leave the
            // test at the first one accepted.
            ADD_FAILURE() << "accepted " << r.bound;
        } catch (const EPolicySchemaError& e) {
            EXPECT_EQ(e.code(), 13861) << r.bound;
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(r.bound))) << e.message().toStdString();
        }
    }
}

TEST_F(QueryByExampleTest, DeletingEveryRowIsRefused)
{
    // No field is set, so the example has no condition and a DELETE built from it would cover the
    // whole table.
    TPolicySchema policy(&access);
    try {
        policy.deleteRecords();
        FAIL();
    } catch (const EPolicySchemaError& e) {
        // The code is that of the outer step, 13858, while the trace starts with the cause, 13883.
        // Both the order and the wording of the trace are checked.
        EXPECT_EQ(e.code(), 13858);
        EXPECT_EQ(e.trace(),
                  (QStringList{
                      "13883 - TPolicySchema::delete - Attempt to delete all records in table. Use makenull() instead.",
                      "13858 - TPolicySchema::delete"}));
    }
}

}  // namespace
