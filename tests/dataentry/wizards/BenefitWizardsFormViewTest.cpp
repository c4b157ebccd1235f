// The new-benefits-period and benefit-category wizards finished in the single-page form
// on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "dataentry/wizards/AddBenefitCategoryWizard.h"
#include "dataentry/wizards/NewBenefitsPeriodWizard.h"
#include "dataentry/wizards/WizardDatabaseFixture.h"
#include "support/WidgetPictures.h"

namespace benefit_wizards_form_view_test {

using namespace quillory::test;
using Period = TBenefitsPeriodSchema;

namespace {

// Runs two wizards against a seeded database and checks the rows they leave behind. Each test
// seeds the policies, starts a wizard, switches it to the form, sets values by step identifier and
// sends Finish. It then either finds the wizard ended and counts the stored rows, or finds it back
// in step view at the step that still needs an answer. The identifiers kept by the seeding tie the
// parts together: tests choose by them in the form and look the same rows up afterwards, so
// seeding has to come first.
class BenefitWizardsFormViewTest : public WizardDatabaseTest {
protected:
    // Acme has one current period with two categories, Cora two current periods.
    void seed()
    {
        acme = addPolicy(QStringLiteral("Acme"), 1);
        cora = addPolicy(QStringLiteral("Cora"), 1);
        // The three periods share these terms, and none of the values is 640, the deductible one
        // test types, so a row with 640 can only come from the form.
        Terms terms{500, 20, 2000, 3000, 15, 3, 100000};
        acmeCurrent = addPeriod(acme, QStringLiteral("Acme - Medical (2023)"), day(2023, 1, 1), true, terms);
        // With the one for Cora's second period this makes three category rows, the base of the
        // totals 5, 4 and 3 checked later.
        addCategory(acmeCurrent, 1, 1, 500);
        addCategory(acmeCurrent, 4, 2, 1000);
        coraFirst = addPeriod(cora, QStringLiteral("Cora - Medical (2022)"), day(2022, 1, 1), true, terms);
        // Both Cora periods are current, so the policy alone does not settle which one a new
        // period replaces.
        coraSecond = addPeriod(cora, QStringLiteral("Cora - Medical (2023)"), day(2023, 1, 1), true, terms);
        addCategory(coraSecond, 2, 1, 900);
        TCustomControllerManager::instance().useDataController(nullptr);
    }
    void toForm()
    {
        // This command is what switches the wizard from single steps to the form; the assertion
        // below confirms that it took effect.
        command(vcCustomSort);
        ASSERT_TRUE(controller->getFormViewMode());
    }
    int periodCount(int policy)
    {
        // Counts closed and current periods alike, so replacing a period raises the number by one.
        return count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod WHERE PolicyID = %1").arg(policy));
    }
    bool isCurrent(int period)
    {
        // The callback puts the identifier into the search record, which narrows the rows read to
        // that one period.
        auto periods = rows<Period>([&](Period& p) { p.setIdentifier(period); });
        return periods->getIsCurrent();
    }

    // Set by seed(); until then -1, which the form tests also use for a chooser left empty.
    int acme = -1;
    int cora = -1;
    int acmeCurrent = -1;
    int coraFirst = -1;
    int coraSecond = -1;
};

}  // namespace

// The policy chosen in the form has its current period looked up: it is closed and its
// categories copied, while the terms typed in the form are kept.
TEST_P(BenefitWizardsFormViewTest, PeriodFormClosesThePolicysCurrentPeriodAndKeepsTheTermsTyped)
{
    seed();
    start<TNewBenefitsPeriodWizard>();
    toForm();
    controller->setFormChooserValue(TNewBenefitsPeriodWizard::stPolicy, acme);
    controller->setFormDateValue(TNewBenefitsPeriodWizard::stStartDate, day(2024, 1, 1));
    controller->setFormFloatValue(TNewBenefitsPeriodWizard::stDeductible, 640);
    // Lets pending events run first, so that the picture shows the values just set.
    QCoreApplication::processEvents();
    saveScreen(wizardWindow(), QStringLiteral("NewBenefitsPeriodWizard_form"));
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(messageBox().requests().size(), 0) << "the form asks nothing";
    EXPECT_EQ(periodCount(acme), 2);
    // The old period stays in the table and only loses its current mark, which is why the count
    // above is 2.
    EXPECT_FALSE(isCurrent(acmeCurrent));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod WHERE PolicyID = %1 AND "
                                   "DefaultDeductible = 640")
                        .arg(acme)),
              1);
    // Three seeded categories plus copies of Acme's two.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails")), 5);
}

// Several current periods: Finish in the form shows the choice of the one replaced.
TEST_P(BenefitWizardsFormViewTest, PeriodFormWithSeveralCurrentPeriodsAsksWhichIsReplaced)
{
    seed();
    start<TNewBenefitsPeriodWizard>();
    toForm();
    controller->setFormChooserValue(TNewBenefitsPeriodWizard::stPolicy, cora);
    controller->setFormDateValue(TNewBenefitsPeriodWizard::stStartDate, day(2024, 1, 1));
    command(vcFinish);
    ASSERT_FALSE(ended());
    // Finish has left the form for the single step that needs an answer, and the wizard stays
    // open.
    EXPECT_FALSE(controller->getFormViewMode());
    ASSERT_EQ(step(), TNewBenefitsPeriodWizard::stReplacedPeriod);
    EXPECT_EQ(periodCount(cora), 2) << "nothing stored yet";
    // The second period is chosen because it has a category and the first has none; a mix-up of
    // the two would show in the category total as well as in the current marks.
    wizardWindow()->setChooserValue(coraSecond);
    command(vcNextStep);
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(periodCount(cora), 3);
    EXPECT_TRUE(isCurrent(coraFirst));
    EXPECT_FALSE(isCurrent(coraSecond));
    // Three seeded categories plus the single copy from the period replaced.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails")), 4);
}

// A key that has a category in the form: that category takes the form's values, and no
// second row is written for the key.
TEST_P(BenefitWizardsFormViewTest, CategoryFormUpdatesTheCategoryOfAKeyThatExists)
{
    seed();
    // The first category seeded, class 1 in network 1 of Acme's period, is taken as the one with
    // the lowest identifier.
    const int existing = count(QStringLiteral("SELECT MIN(Identifier) FROM BenefitsPeriodDetails"));
    start<TAddBenefitCategoryWizard>();
    toForm();
    controller->setFormChooserValue(TAddBenefitCategoryWizard::stPeriod, acmeCurrent);
    controller->setFormChooserValue(TAddBenefitCategoryWizard::stBenefitClass, 1);
    controller->setFormChooserValue(TAddBenefitCategoryWizard::stNetworkClass, 1);
    controller->setFormFloatValue(TAddBenefitCategoryWizard::stDeductible, 300);
    controller->setFormYesNoValue(TAddBenefitCategoryWizard::stSeparateCopayment, true);
    controller->setFormTextValue(TAddBenefitCategoryWizard::stContactEMail, QStringLiteral("care@acme.example"));
    QCoreApplication::processEvents();
    saveScreen(wizardWindow(), QStringLiteral("AddBenefitCategoryWizard_form"));
    command(vcFinish);
    ASSERT_TRUE(ended());
    // Still the three seeded rows: the key was found, so its row was changed and none added.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails WHERE BenefitsPeriodID = %1 AND "
                                   "BenefitClassID = 1 AND NetworkClassID = 1")
                        .arg(acmeCurrent)),
              1);
    auto stored =
        rows<TBenefitsPeriodDetailsSchema>([&](TBenefitsPeriodDetailsSchema& c) { c.setIdentifier(existing); });
    // Read by the identifier noted before the wizard ran, which shows that the row itself was kept
    // and not deleted and written anew.
    EXPECT_DOUBLE_EQ(stored->getDeductible(), 300);
    EXPECT_TRUE(stored->getSeparateCopayment());
    EXPECT_NE(stored->getBenefitContactID(), -1) << "the new contact";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitContact WHERE EMailAddress = "
                                   "'care@acme.example'")),
              1);
}

// A category needs its whole key: one left empty in the form would store a category of no
// period, class or network, which no policy shows. Finish goes to that step instead and
// stores nothing, not even the contact typed.
TEST_P(BenefitWizardsFormViewTest, CategoryFormWithoutItsWholeKeyGoesToTheMissingStep)
{
    using C = TAddBenefitCategoryWizard;
    seed();
    // Each case leaves out one part of the key with -1 and fills the other two. A period of 0 is a
    // marker in this table for Acme's period, put in when the form is filled.
    const struct {
        int missing;
        int period;
        int benefitClass;
        int network;
    } cases[] = {
        {C::stPeriod, -1, 2, 1},
        {C::stBenefitClass, 0, -1, 1},
        {C::stNetworkClass, 0, 2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // Taken afresh in each pass, so the comparison below covers this pass alone.
        const int categories = count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails"));
        start<C>();
        toForm();
        controller->setFormChooserValue(C::stPeriod, c.period == 0 ? acmeCurrent : c.period);
        controller->setFormChooserValue(C::stBenefitClass, c.benefitClass);
        controller->setFormChooserValue(C::stNetworkClass, c.network);
        controller->setFormFloatValue(C::stDeductible, 250);
        controller->setFormTextValue(C::stContactEMail, QStringLiteral("care@acme.example"));
        command(vcFinish);
        ASSERT_FALSE(ended());
        EXPECT_FALSE(controller->getFormViewMode());
        EXPECT_EQ(step(), c.missing);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails")), categories);
        // The e-mail address was typed in each pass, so a contact stored ahead of the key check
        // would be counted here.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitContact")), 0);
        // The wizard did not end by itself, so it is freed before the next pass starts another.
        freeWizard();
    }
}

// Runs each test above once per engine, with the engine in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, BenefitWizardsFormViewTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

}  // namespace benefit_wizards_form_view_test
