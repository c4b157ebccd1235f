// The expected benefits of a bill: the arithmetic against hand-worked cases, the figures
// read from a household with two policies on SQLite and PostgreSQL, and the window's texts.
#include <gtest/gtest.h>

#include <QTest>

#include <optional>

#include "data/DataController.h"
#include "dataentry/wizards/ExpectedBenefits.h"
#include "dataentry/wizards/WizardDatabaseFixture.h"
#include "foundation/Toolbox.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteSpeedButton.h"

namespace expected_benefits_test {

using namespace quillory::test;

namespace {

// A short alias, so that the table rows below stay on one line. The expectations compare it like
// an ordinary amount with EXPECT_DOUBLE_EQ, which could not hold if the unknown amount were NaN.
constexpr double U = kUnknownAmount;
const std::optional<double> none = std::nullopt;

// One row of the table: the inputs first, then the expected results. The rows are filled by
// position, so the order of the fields matters. The five year-to-date figures are billed, covered,
// encounter fee, deductible and copayment, in that order.
struct ArithmeticCase {
    const char* name;
    double bill;
    TYearToDate ytd;
    TBenefitLimits limits;
    bool hasPeriod;
    bool hasCategory;
    // This Bill: encounter fee, deductible, copayment; totals; net benefit.
    double fee, deductible, copayment, outOfPocket, due, net;
};

// Takes the deductible, the copay rate, the copay limit and the fee, in the order of the
// TBenefitLimits fields. The rate is a percentage, so 20 means 20%. The limit counts expenses
// subject to copayment, not the copayment itself. A term passed as none is absent from the policy,
// which is kept apart from 0 although both cost the patient nothing.
TBenefitLimits terms(std::optional<double> deductible, std::optional<double> rate, std::optional<double> limit,
                     std::optional<double> fee)
{
    return TBenefitLimits{deductible, rate, limit, fee};
}

// The first row in full: 500 less the fee of 20 leaves 480. Of the 250 deductible 100 is already
// used, so 150 applies and 330 remains. 20% of 330 is 66. Out of pocket is 20 + 150 + 66 = 236,
// the fee counts as paid, so 216 is due, and the net benefit is 500 - 236 = 264. The fee comes off
// first and never exceeds the bill, which is why a bill of 15 yields a fee of 15 and nothing else.
const ArithmeticCase kCases[] = {
    {"worked example", 500, {0, 0, 0, 100, 0}, terms(250, 20, 1000, 20), true, true, 20, 150, 66, 236, 216, 264},
    {"fee larger than the bill", 15, {}, terms(250, 20, 1000, 20), true, true, 15, 0, 0, 15, 0, 0},
    {"bill equal to the fee", 20, {}, terms(250, 20, 1000, 20), true, true, 20, 0, 0, 20, 0, 0},
    {"deductible met part-way", 100, {0, 0, 0, 200, 0}, terms(250, 20, 1000, 0), true, true, 0, 50, 10, 60, 60, 40},
    {"deductible used up", 100, {0, 0, 0, 300, 0}, terms(250, 20, 1000, 0), true, true, 0, 0, 20, 20, 20, 80},
    // 200.00 of copayment at 20% stands for the whole 1000.00 of expenses.
    {"copay limit reached", 500, {0, 0, 0, 250, 200}, terms(250, 20, 1000, 20), true, true, 20, 0, 0, 20, 0, 480},
    // 150.00 paid stands for 750.00 of expenses: 250.00 left under the limit.
    {"copay limit part-way", 500, {0, 0, 0, 0, 150}, terms(0, 20, 1000, 0), true, true, 0, 0, 50, 50, 50, 450},
    {"no copay limit", 10000, {}, terms(0, 20, none, 0), true, true, 0, 0, 2000, 2000, 2000, 8000},
    {"no copay rate", 500, {}, terms(100, none, 1000, 10), true, true, 10, 100, 0, 110, 100, 390},
    {"zero copay rate", 500, {}, terms(100, 0, 1000, 10), true, true, 10, 100, 0, 110, 100, 390},
    {"no deductible and no fee", 100, {}, terms(none, 10, none, none), true, true, 0, 0, 10, 10, 10, 90},
    {"copay rounded to the cent", 33.33, {}, terms(0, 15, none, 0), true, true, 0, 0, 5, 5, 5, 28.33},
    // Half a cent rounds up alike, whichever side of it the binary product lands on.
    {"half a cent held below it", 2.01, {}, terms(0, 50, none, 0), true, true, 0, 0, 1.01, 1.01, 1.01, 1.00},
    {"half a cent held above it", 101.01, {}, terms(0, 50, none, 0), true, true, 0, 0, 50.51, 50.51, 50.51, 50.50},
    {"a tenth of an odd five cents", 10.05, {}, terms(0, 10, none, 0), true, true, 0, 0, 1.01, 1.01, 1.01, 9.04},
    {"no category", 500, {0, 0, 0, 100, 0}, terms(none, none, none, none), true, false, U, U, U, U, U, U},
    {"no period", 500, {}, terms(none, none, none, none), false, false, U, U, U, U, U, U},
};

TEST(ExpectedBenefitsArithmetic, HandWorkedCases)
{
    for (const ArithmeticCase& c : kCases) {
        // All cases run in one test, so the name of the case is added to each failure message.
        SCOPED_TRACE(c.name);
        TBenefitInputs in;
        in.billTotal = c.bill;
        in.ytd = c.ytd;
        in.limits = c.limits;
        in.hasPeriod = c.hasPeriod;
        in.hasCategory = c.hasCategory;
        const TExpectedBenefitFigures f = computeExpectedBenefits(in);
        // An estimate depends on the category. The "no category" row has a period and still must
        // not count as estimated.
        EXPECT_EQ(f.estimated, c.hasCategory);
        EXPECT_DOUBLE_EQ(f.cell(brAmountBilled, bcThisBill), c.bill);
        // With a category the whole bill counts as covered; the patient's share is taken off only
        // in the net benefit.
        EXPECT_DOUBLE_EQ(f.cell(brAmountCovered, bcThisBill), c.hasCategory ? c.bill : U);
        EXPECT_DOUBLE_EQ(f.cell(brEncounterFee, bcThisBill), c.fee);
        EXPECT_DOUBLE_EQ(f.cell(brDeductible, bcThisBill), c.deductible);
        EXPECT_DOUBLE_EQ(f.cell(brCopayment, bcThisBill), c.copayment);
        EXPECT_DOUBLE_EQ(f.cell(brNetBenefitPaid, bcThisBill), c.net);
        EXPECT_DOUBLE_EQ(f.outOfPocket, c.outOfPocket);
        // The encounter fee is taken as already paid, so the amount due is the out of pocket total
        // less the fee, as in 236 - 20 = 216. Without an estimate both the fee and the paid amount
        // are unknown.
        EXPECT_DOUBLE_EQ(f.paid, c.fee);
        EXPECT_DOUBLE_EQ(f.due, c.due);
        // YTD is known whenever the benefits year is; New Total adds the two columns.
        EXPECT_DOUBLE_EQ(f.cell(brDeductible, bcYTD), c.hasPeriod ? c.ytd.deductible : U);
        // The billed total needs only the benefits year, not a category: the "no category" row
        // still gives 0 + 500.
        EXPECT_DOUBLE_EQ(f.cell(brAmountBilled, bcNewTotal), c.hasPeriod ? c.ytd.billed + c.bill : U);
        // The two columns are added only where both are known. In the "no category" row the
        // year-to-date deductible is 100 but this bill's is unknown, so the new total has to be
        // unknown too, not 100 plus the marker value.
        if (c.hasCategory)
            for (int r = 0; r < brRowCount; ++r) {
                const auto row = static_cast<TBenefitRow>(r);
                EXPECT_DOUBLE_EQ(f.cell(row, bcNewTotal), f.cell(row, bcYTD) + f.cell(row, bcThisBill)) << r;
            }
        else
            EXPECT_DOUBLE_EQ(f.cell(brDeductible, bcNewTotal), U);
    }
}

TEST(ExpectedBenefitsArithmetic, YearToDateNetBenefitAndNewTotals)
{
    TBenefitInputs in;
    in.billTotal = 500;
    in.hasPeriod = in.hasCategory = true;
    // Billed 300 and covered 80, with 100 of deductible paid. The covered amount is smaller than
    // what the patient paid, which makes the year-to-date net benefit negative.
    in.ytd = {300, 80, 0, 100, 0};
    in.limits = terms(250, 20, 1000, 20);
    const TExpectedBenefitFigures f = computeExpectedBenefits(in);
    // 80 - 100 = -20. The figure keeps its sign because the new total builds on it: -20 + 264 =
    // 244. Raising it to 0 here would give 264. Only the text hides a negative amount.
    EXPECT_DOUBLE_EQ(f.cell(brNetBenefitPaid, bcYTD), -20);  // shown as nothing
    EXPECT_DOUBLE_EQ(f.cell(brNetBenefitPaid, bcNewTotal), 244);
    EXPECT_DOUBLE_EQ(f.cell(brAmountBilled, bcNewTotal), 800);
    EXPECT_DOUBLE_EQ(f.cell(brAmountCovered, bcNewTotal), 580);
    EXPECT_DOUBLE_EQ(f.cell(brDeductible, bcNewTotal), 250);
}

TEST(ExpectedBenefitsArithmetic, AmountTexts)
{
    // The second argument puts "$" in front. The number itself is compared with formatCurrency's
    // own output, so the test does not fix separators or decimals.
    EXPECT_EQ(benefitAmountText(500, true), QStringLiteral("$") + TToolbox::formatCurrency(500));
    EXPECT_EQ(benefitAmountText(66, false), TToolbox::formatCurrency(66));
    // Zero is a real amount and must be printed; the blank text is kept for negative and unknown
    // amounts.
    EXPECT_EQ(benefitAmountText(0, false), TToolbox::formatCurrency(0));
    EXPECT_EQ(benefitAmountText(-20, false), QString());
    // There is no tolerance around zero: a single cent below it already gives a blank text, and no
    // lone "$" is left behind.
    EXPECT_EQ(benefitAmountText(-0.01, true), QString());
    EXPECT_EQ(benefitAmountText(U, true), QString());
}

// A household of two people with two policies. Policy 1 (Acme) is the bill's; policy 2
// (Zenith) has its own current period with a category of the same class and network,
// stored first, and explanations of benefits of its own in the same year.
class ExpectedBenefitsTest : public WizardDatabaseTest {
protected:
    void SetUp() override
    {
        WizardDatabaseTest::SetUp();
        // A failed ASSERT leaves only the function it stands in, so a fatal failure in the base
        // SetUp() would come back here as usual. Without this check seed() would go on to use a
        // database that may not be open.
        if (HasFatalFailure())
            return;
        seed();
    }

    // Writes a date as SQL text through the data controller, because the same statements run on
    // both engines. day() gives the numeric date that the expectations compare with.
    QString d(int year, int month, int dayOfMonth) const
    {
        return TDataController::instance()->QDate(day(year, month, dayOfMonth));
    }
    QString b(bool value) const { return TDataController::instance()->QBool(value); }
    // A statement that fails marks the test as failed but leaves only run(); the caller goes on
    // with its next statement. When that happens during SetUp(), GoogleTest skips the test body.
    void run(const QString& sql) { ASSERT_TRUE(db->exec(sql)) << sql.toStdString(); }

    // Adds one explanation of benefits, with the network class fixed at 1. The amounts go in as
    // billed, approved, deductible, copayment, fee, which is not the order of the year-to-date
    // figures in the table above, where the fee comes before the deductible.
    void eob(int id, int person, int policy, int benefitClass, const QString& date, double billed, double approved,
             double deductible, double copayment, double fee)
    {
        run(QStringLiteral("INSERT INTO ExplanationOfBenefits ( Identifier, PersonID, PolicyID, BenefitClassID, "
                           "NetworkClassID, DateOfService, TotalBilled, TotalBenefitsApproved, PatientDeductible, "
                           "PatientCopayment, PatientEncounterFee ) VALUES ( %1, %2, %3, %4, 1, %5, %6, %7, %8, %9, "
                           "%10 )")
                .arg(id)
                .arg(person)
                .arg(policy)
                .arg(benefitClass)
                .arg(date)
                .arg(billed)
                .arg(approved)
                .arg(deductible)
                .arg(copayment)
                .arg(fee));
    }

    // Rows go in after the rows they refer to: people and policies, then provider and account,
    // periods and their categories, and visits before bills. The benefit and network classes are
    // used by number and must already be in the database, since the window test expects their
    // names.
    void seed()
    {
        run(
            QStringLiteral("INSERT INTO Person ( Identifier, Description, LastName, FirstName ) VALUES "
                           "( 2, 'Doe, Jane', 'Doe', 'Jane' )"));
        run(
            QStringLiteral("INSERT INTO Person ( Identifier, Description, LastName, FirstName ) VALUES "
                           "( 3, 'Doe, John', 'Doe', 'John' )"));
        run(QStringLiteral("INSERT INTO Policy ( Identifier, Description, Carrier, IsCurrent ) VALUES "
                           "( 1, 'Acme - PPO', 'Acme', %1 )")
                .arg(b(true)));
        run(QStringLiteral("INSERT INTO Policy ( Identifier, Description, Carrier, IsCurrent ) VALUES "
                           "( 2, 'Zenith - HMO', 'Zenith', %1 )")
                .arg(b(true)));
        // The provider's own class (Specialist Care) has no category: the visit's counts.
        run(QStringLiteral("INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName, BenefitClassID, "
                           "NetworkClassID, IsActive ) VALUES ( 1, 'Maple Clinic', 'Maple Clinic', 3, 1, %1 )")
                .arg(b(true)));
        // A bill row names this account and not a provider. For the bill without a visit, the
        // account is the way to the provider and so to the provider's class.
        run(
            QStringLiteral("INSERT INTO HealthcareProviderAccount ( Identifier, Description, HealthcareProviderID, "
                           "PersonID ) VALUES ( 1, 'Maple For Jane Doe', 1, 2 )"));
        // Zenith's current period first, then Acme's closed and current ones.
        run(QStringLiteral("INSERT INTO BenefitsPeriod ( Identifier, Description, PolicyID, StartDate, IsCurrent ) "
                           "VALUES ( 1, 'Zenith (2024)', 2, %1, %2 )")
                .arg(d(2024, 1, 1), b(true)));
        // This period belongs to the right policy but is no longer current. It covers June 30,
        // 2024, the date of EOB 3.
        run(QStringLiteral("INSERT INTO BenefitsPeriod ( Identifier, Description, PolicyID, StartDate, IsCurrent ) "
                           "VALUES ( 2, 'Acme (2023)', 1, %1, %2 )")
                .arg(d(2023, 7, 1), b(false)));
        run(QStringLiteral("INSERT INTO BenefitsPeriod ( Identifier, Description, PolicyID, StartDate, IsCurrent ) "
                           "VALUES ( 3, 'Acme (2024)', 1, %1, %2 )")
                .arg(d(2024, 7, 1), b(true)));
        // The single placeholder takes the whole list of values, so each call must follow the
        // column order given here.
        const QString category = QStringLiteral(
            "INSERT INTO BenefitsPeriodDetails ( Identifier, BenefitsPeriodID, BenefitClassID, "
            "NetworkClassID, Deductible, CopayRate, CopayLimit, EncounterFee ) VALUES ( %1 )");
        // The three sets of terms differ in every value, so a lookup that picks the wrong policy
        // or the closed period shows up in whichever term is checked.
        run(category.arg(QStringLiteral("1, 1, 1, 1, 1000, 50, 5000, 50")));  // Zenith's
        run(category.arg(QStringLiteral("2, 2, 1, 1, 900, 40, 4000, 40")));  // Acme's closed period
        run(category.arg(QStringLiteral("3, 3, 1, 1, 250, 20, 1000, 20")));  // Acme's current period
        // The category exists but has no terms. That must be told apart from having no category at
        // all: here the estimate is made and the patient owes nothing.
        run(category.arg(QStringLiteral("4, 3, 2, 1, NULL, NULL, NULL, NULL")));  // preventive: no terms
        // Acme's benefits year runs from July 1, 2024 to June 30, 2025.
        eob(1, 2, 1, 1, d(2024, 8, 1), 200, 60, 60, 0, 20);  // Jane
        // EOBs 1, 2 and 6 are the ones that count for the first bill: billed 200 + 100 + 50 = 350,
        // covered 60 + 20 = 80, deductible 60 + 40 = 100, fee 20. Each of the other rows breaks
        // one condition and carries amounts that would visibly change these sums.
        eob(2, 3, 1, 1, d(2024, 9, 1), 100, 20, 40, 0, 0);  // John: household-wide
        // One day before the year begins. Counting it would raise the deductible used from 100 to
        // 350.
        eob(3, 2, 1, 1, d(2024, 6, 30), 700, 0, 250, 0, 0);  // the year before
        eob(4, 2, 2, 1, d(2024, 8, 1), 900, 0, 900, 200, 50);  // Zenith's
        // Left out for the visit's class 1, but it is the row that counts for the bill without a
        // visit, whose class is 3.
        eob(5, 2, 1, 3, d(2024, 8, 1), 400, 0, 250, 0, 0);  // another class
        // Checks that the last day belongs to the year: if it were left out, billed would come to
        // 300 and not 350.
        eob(6, 2, 1, 1, d(2025, 6, 30), 50, 0, 0, 0, 0);  // last day of the year
        // Visit 2: general medical care on October 3, 2024.
        run(QStringLiteral("INSERT INTO MedicalVisit ( Identifier, Description, PersonID, ProviderID, PolicyID, "
                           "BenefitClassID, NetworkClassID, DateOfVisit ) VALUES ( 2, 'Maple - 10/03/2024', 2, 1, "
                           "1, 1, 1, %1 )")
                .arg(d(2024, 10, 3)));
        visit2Bill = addBill(1, 2, 1, 2, 500, d(2024, 10, 3));
        // Without a visit: the provider's class, the bill's date of service.
        noVisitBill = addBill(2, 2, 1, -1, 120, d(2025, 2, 14));
        // On a policy without a current period.
        run(QStringLiteral("INSERT INTO Policy ( Identifier, Description, Carrier, IsCurrent ) VALUES "
                           "( 3, 'Old Mutual - PPO', 'Old Mutual', %1 )")
                .arg(b(false)));
        // This bill points to the same visit, whose own policy is 1 and has a current period.
        // Finding no period therefore shows that the policy is taken from the bill and not from
        // the visit.
        noPeriodBill = addBill(3, 2, 3, 2, 80, d(2024, 10, 3));
    }

    // Adds a bill and hands back the given id, so that seed() can keep it in a member. A negative
    // visit stands for no visit and is stored as NULL. The service date also serves as the
    // statement date, as arg() fills every %6 at once.
    int addBill(int id, int person, int policy, int visit, double total, const QString& serviceDate)
    {
        run(QStringLiteral("INSERT INTO MedicalBill ( Identifier, Description, ProviderAccountID, PersonID, "
                           "PolicyID, MedicalVisitID, TotalAmount, ServiceDate, StatementDate ) VALUES ( %1, "
                           "'Maple Clinic - A%1', 1, %2, %3, %4, %5, %6, %6 )")
                .arg(id)
                .arg(person)
                .arg(policy)
                .arg(visit < 0 ? QStringLiteral("NULL") : QString::number(visit))
                .arg(total)
                .arg(serviceDate));
        return id;
    }

    int visit2Bill = 0;
    int noVisitBill = 0;
    int noPeriodBill = 0;
};

TEST_P(ExpectedBenefitsTest, ReadsTheBillsOwnPolicyAndItsYearHouseholdWide)
{
    const TBillBenefitFacts facts = loadBenefitFacts(visit2Bill);
    ASSERT_TRUE(facts.found);
    EXPECT_EQ(facts.providerID, 1);
    EXPECT_EQ(facts.personID, 2);
    EXPECT_EQ(facts.policyID, 1);
    EXPECT_EQ(facts.periodID, 3);
    EXPECT_EQ(facts.benefitClassID, 1);  // the visit's, not the provider's 3
    EXPECT_EQ(facts.networkClassID, 1);
    EXPECT_DOUBLE_EQ(facts.dateOfService, day(2024, 10, 3));
    EXPECT_DOUBLE_EQ(facts.yearFirstDay, day(2024, 7, 1));
    // The period row stores only a start date, so the last day is worked out from it: one year on,
    // less a day.
    EXPECT_DOUBLE_EQ(facts.yearLastDay, day(2025, 6, 30));
    const TBenefitInputs& in = facts.inputs;
    EXPECT_DOUBLE_EQ(in.billTotal, 500);
    EXPECT_TRUE(in.hasPeriod);
    ASSERT_TRUE(in.hasCategory);
    // Acme's current terms, not Zenith's nor the closed period's.
    EXPECT_EQ(in.limits.deductible, std::optional<double>(250));
    EXPECT_EQ(in.limits.copayRate, std::optional<double>(20));
    EXPECT_EQ(in.limits.copayLimit, std::optional<double>(1000));
    EXPECT_EQ(in.limits.encounterFee, std::optional<double>(20));
    // EOBs 1, 2 and 6: both family members, Acme only, this class, this benefits year.
    EXPECT_DOUBLE_EQ(in.ytd.billed, 350);
    EXPECT_DOUBLE_EQ(in.ytd.covered, 80);
    EXPECT_DOUBLE_EQ(in.ytd.deductible, 100);
    EXPECT_DOUBLE_EQ(in.ytd.copayment, 0);
    EXPECT_DOUBLE_EQ(in.ytd.encounterFee, 20);
    // The worked example's split follows.
    const TExpectedBenefitFigures f = computeExpectedBenefits(in);
    // The year-to-date billed, covered and fee amounts differ from the table's first row, yet the
    // split is the same. Only the deductible and copayment already used affect what this bill
    // costs.
    EXPECT_DOUBLE_EQ(f.cell(brCopayment, bcThisBill), 66);
    EXPECT_DOUBLE_EQ(f.due, 216);
}

TEST_P(ExpectedBenefitsTest, WithoutAVisitTheProvidersClassAndTheBillsDateCount)
{
    const TBillBenefitFacts facts = loadBenefitFacts(noVisitBill);
    ASSERT_TRUE(facts.found);
    EXPECT_EQ(facts.benefitClassID, 3);
    EXPECT_DOUBLE_EQ(facts.dateOfService, day(2025, 2, 14));
    // February 14, 2025 falls in the year that began in July 2024, so the year follows the
    // policy's period and not the calendar.
    EXPECT_DOUBLE_EQ(facts.yearFirstDay, day(2024, 7, 1));
    EXPECT_TRUE(facts.inputs.hasPeriod);
    EXPECT_FALSE(facts.inputs.hasCategory);  // no Specialist Care category
    // The year-to-date sums are still read when there is no category to estimate with; the window
    // shows them in that case.
    EXPECT_DOUBLE_EQ(facts.inputs.ytd.deductible, 250);  // EOB 5
}

TEST_P(ExpectedBenefitsTest, NullTermsAndMissingRows)
{
    // A category without terms: no deductible, no fee, no copayment.
    run(QStringLiteral("UPDATE MedicalVisit SET BenefitClassID = 2 WHERE Identifier = 2"));
    // The changed class sits on the visit, so the same bill now leads to category 4. The facts
    // have to be loaded again after the update.
    TBillBenefitFacts facts = loadBenefitFacts(visit2Bill);
    ASSERT_TRUE(facts.inputs.hasCategory);
    EXPECT_FALSE(facts.inputs.limits.deductible.has_value());
    EXPECT_FALSE(facts.inputs.limits.copayRate.has_value());
    EXPECT_FALSE(facts.inputs.limits.copayLimit.has_value());
    EXPECT_FALSE(facts.inputs.limits.encounterFee.has_value());
    EXPECT_DOUBLE_EQ(facts.inputs.ytd.billed, 0);  // no preventive EOB: 0, not NULL
    const TExpectedBenefitFigures f = computeExpectedBenefits(facts.inputs);
    // Absent terms count as no cost: nothing comes off the 500, so the net benefit is the whole
    // bill.
    EXPECT_DOUBLE_EQ(f.outOfPocket, 0);
    EXPECT_DOUBLE_EQ(f.cell(brNetBenefitPaid, bcThisBill), 500);

    facts = loadBenefitFacts(noPeriodBill);
    EXPECT_TRUE(facts.found);
    EXPECT_FALSE(facts.inputs.hasPeriod);
    EXPECT_FALSE(facts.inputs.hasCategory);

    // The seeded bills are 1 to 3. An unknown id is reported through found, so callers check that
    // before using the other facts.
    EXPECT_FALSE(loadBenefitFacts(99).found);
}

TEST_P(ExpectedBenefitsTest, TheWindowShowsTheFigures)
{
    TfrmExpectedBenefits window;
    // The bill has to be set before execute(), which runs the window modally. The script must be
    // in place by then too, because it acts while the window is open.
    window.setBillIdentifier(visit2Bill);
    int runs = 0;
    ScriptedModalRunner runner([&](QDialog& dialog) {
        ++runs;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Estimated Benefits"));
        saveScreen(&dialog, QStringLiteral("ExpectedBenefits"));
        // The script returns 0 here and not mrOk, which leaves the mrOk expected from execute() to
        // the click on OK.
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
        return 0;
    });
    EXPECT_EQ(window.execute(), mrOk);
    // The expectations inside the script count only if it ran, so the number of runs is checked as
    // well.
    EXPECT_EQ(runs, 1);
    // The window is a local object and outlives its modal run, so its texts can be read after it
    // has closed.
    EXPECT_EQ(window.summaryText(QStringLiteral("Healthcare Provider")), QStringLiteral("Maple Clinic"));
    EXPECT_EQ(window.summaryText(QStringLiteral("Patient's Name")), QStringLiteral("Doe, Jane"));
    EXPECT_EQ(window.summaryText(QStringLiteral("Policy")), QStringLiteral("Acme - PPO"));
    EXPECT_EQ(window.summaryText(QStringLiteral("Date of Service")), QStringLiteral("October 3, 2024"));
    EXPECT_EQ(window.summaryText(QStringLiteral("Benefits Period")), QStringLiteral("July 1, 2024 to June 30, 2025"));
    EXPECT_EQ(window.summaryText(QStringLiteral("Benefits Class")), QStringLiteral("General Medical Care"));
    EXPECT_EQ(window.summaryText(QStringLiteral("Network Class")), QStringLiteral("In Network"));

    auto money = [](double v) { return TToolbox::formatCurrency(v); };
    // "$" on the Amount Billed row and the totals only.
    EXPECT_EQ(window.figureText(brAmountBilled, bcYTD), QStringLiteral("$") + money(350));
    EXPECT_EQ(window.figureText(brAmountBilled, bcThisBill), QStringLiteral("$") + money(500));
    EXPECT_EQ(window.figureText(brAmountBilled, bcNewTotal), QStringLiteral("$") + money(850));
    EXPECT_EQ(window.figureText(brAmountCovered, bcThisBill), money(500));
    EXPECT_EQ(window.figureText(brEncounterFee, bcThisBill), money(20));
    EXPECT_EQ(window.figureText(brDeductible, bcThisBill), money(150));
    EXPECT_EQ(window.figureText(brDeductible, bcNewTotal), money(250));
    EXPECT_EQ(window.figureText(brCopayment, bcYTD), money(0));
    EXPECT_EQ(window.figureText(brCopayment, bcThisBill), money(66));
    EXPECT_EQ(window.figureText(brNetBenefitPaid, bcThisBill), money(264));
    // 80.00 covered less 120.00 paid by the household: a negative shows nothing.
    EXPECT_EQ(window.figureText(brNetBenefitPaid, bcYTD), QString());
    // The hidden year-to-date value still counts: 80 - 120 = -40, and -40 + 264 = 224. Treating
    // the blank cell as 0 would give 264.
    EXPECT_EQ(window.figureText(brNetBenefitPaid, bcNewTotal), money(224));
    EXPECT_EQ(window.outOfPocketText(), QStringLiteral("$") + money(236));
    EXPECT_EQ(window.paidText(), QStringLiteral("$") + money(20));
    EXPECT_EQ(window.dueText(), QStringLiteral("$") + money(216));
    EXPECT_EQ(window.noEstimateText(), QString());
    EXPECT_FALSE(window.helpButton()->isEnabled());  // no help pages in tests
}

TEST_P(ExpectedBenefitsTest, WithoutTermsTheWindowSaysSoAndEstimatesNothing)
{
    struct Case {
        int bill;
        const char* reason;
        bool ytdShown;
    };
    // Two different reasons for having no estimate. Without a category the period and the
    // year-to-date figures are still known; without a period they are blank as well.
    const Case cases[] = {
        {noVisitBill, "no benefit category for this benefits class", true},
        {noPeriodBill, "has no current benefits period", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bill);
        TfrmExpectedBenefits window;
        window.setBillIdentifier(c.bill);
        ScriptedModalRunner runner([&](QDialog& dialog) {
            // The bill id keeps the picture names of the two cases apart.
            saveScreen(&dialog, QStringLiteral("ExpectedBenefits_NoEstimate_%1").arg(c.bill));
            return mrOk;
        });
        window.execute();
        // Only the telling part of the message is compared, so the words around it may change.
        EXPECT_TRUE(window.noEstimateText().contains(QString::fromLatin1(c.reason)))
            << window.noEstimateText().toStdString();
        // The billed amount comes from the bill itself and is shown even without a period or
        // category.
        EXPECT_FALSE(window.figureText(brAmountBilled, bcThisBill).isEmpty());
        EXPECT_EQ(window.figureText(brAmountBilled, bcYTD).isEmpty(), !c.ytdShown);
        EXPECT_EQ(window.summaryText(QStringLiteral("Benefits Period")).isEmpty(), !c.ytdShown);
        for (TBenefitRow row : {brEncounterFee, brDeductible, brCopayment, brNetBenefitPaid})
            EXPECT_EQ(window.figureText(row, bcThisBill), QString()) << row;
        EXPECT_EQ(window.outOfPocketText(), QString());
        EXPECT_EQ(window.dueText(), QString());
    }
}

TEST_P(ExpectedBenefitsTest, ShowExpectedBenefitsRunsTheWindowOnce)
{
    QString shownPolicy;
    // The function under test creates the window itself, so the script is the place to reach it.
    // The policy text is copied out while the window is open.
    ScriptedModalRunner runner([&](QDialog& dialog) {
        auto* window = dynamic_cast<TfrmExpectedBenefits*>(&dialog);
        EXPECT_NE(window, nullptr);
        // EXPECT_NE does not stop the script when the cast fails, and ASSERT_NE cannot be used in
        // a lambda that returns a value, so the pointer is tested again before use.
        if (window)
            shownPolicy = window->summaryText(QStringLiteral("Policy"));
        return mrOk;
    });
    showExpectedBenefits(visit2Bill);
    EXPECT_EQ(runner.runs(), 1);
    EXPECT_EQ(shownPolicy, QStringLiteral("Acme - PPO"));
}

// Runs each TEST_P above once per engine. The arithmetic tests are plain TESTs that use no
// database, so they run only once.
INSTANTIATE_TEST_SUITE_P(Engines, ExpectedBenefitsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

}  // namespace

}  // namespace expected_benefits_test
