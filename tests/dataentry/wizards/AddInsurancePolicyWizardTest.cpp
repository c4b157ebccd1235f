// The insurance-policy wizard walked through its window on SQLite and PostgreSQL: the
// steps each answer brings or skips, the policy with its links, first benefits period
// and default benefit category, the retirement of a replaced policy, the e-mail question,
// and a finish that is stored whole or not at all.
#include <gtest/gtest.h>

#include "dataentry/wizards/AddInsurancePolicyWizard.h"
#include "dataentry/wizards/HouseholdWizardFixture.h"
#include "schemas/household/BenefitsPeriodDetailsSchema.h"
#include "schemas/household/BenefitsPeriodSchema.h"
#include "schemas/household/PersonPolicyMatrixSchema.h"
#include "support/WidgetPictures.h"

namespace add_insurance_policy_wizard_test {

using namespace quillory::test;
using W = TAddInsurancePolicyWizard;

namespace {

// Key of the policy type that SetUp inserts. It differs from the 1 that the form view presets, so
// a policy named with PPO shows that the answer given was really taken over.
constexpr int kPPO = 70;

// Every test starts with Ann and Bob as family members and the PPO type in the database. A test
// usually calls start(), takes defaults(), swaps single entries for its own answers, lets walk()
// give them step by step, and finishes with command(vcFinish). The old policy is not there unless
// the test calls recordOldPolicy().
class AddInsurancePolicyWizardTest : public HouseholdWizardFixture {
protected:
    void SetUp() override
    {
        HouseholdWizardFixture::SetUp();
        // A fatal assertion leaves just the function it stands in, so a failed base SetUp still
        // comes back here. Without this check the next lines would go on with a database that may
        // not be ready.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO PolicyTypeList ( Identifier, Description, ShortDescription ) "
                                            "VALUES ( %1, 'Preferred Provider', 'PPO' )")
                                 .arg(kPPO)));
        ann = addPerson(QStringLiteral("Ann"), QStringLiteral("Smith"));
        bob = addPerson(QStringLiteral("Bob"), QStringLiteral("Smith"));
    }

    // Opens a new wizard and keeps its controller and window for the test. It can run several
    // times in one test, once the wizard before it has ended or been released with freeWizard().
    void start()
    {
        // The wizard takes the window over through the unique_ptr, so the window member filled in
        // below merely borrows it and has to be fetched anew at every start().
        auto* wizard = new TAddInsurancePolicyWizard(std::make_unique<TfrmWizard>());
        // Set before run(), because run() can already end the wizard, as it does when there is no
        // family member to insure, and ended() must then have this wizard to look at.
        controller = wizard;
        wizard->run();
        window = dynamic_cast<TfrmWizard*>(wizard->wizard());
    }
    // To be called between start() and the end of the wizard, since the result of the cast is
    // dereferenced.
    TAddInsurancePolicyWizard& wizard() { return *dynamic_cast<TAddInsurancePolicyWizard*>(controller.data()); }

    // An old policy of type PPO with an ended period and a current one.
    void recordOldPolicy()
    {
        old = addPolicy(QStringLiteral("Old"), kPPO, day(2020, 1, 1), QStringLiteral("Old - PPO"));
        const struct {
            TDateTime start;
            TDateTime end;
        } periods[] = {{day(2022, 1, 1), day(2022, 12, 31)}, {day(2023, 1, 1), TDate::nullDate()}};
        for (const auto& p : periods) {
            TBenefitsPeriodSchema period;
            period.reset();
            period.setPolicyID(old);
            period.setStartDate(p.start);
            period.setEndDate(p.end);
            // Both periods are marked current, the ended one too. Retiring the policy must clear
            // the flag on both, but may fill in an end date just where none is set: 12/31/2022
            // stays, and the open period gets the day before the new policy starts.
            period.setIsCurrent(true);
            ASSERT_TRUE(period.store());
        }
    }

    // One complete set of answers, keyed by step. Steps without an entry, such as the telephone or
    // the annual limit, are passed with what they offer. An entry for a step that is skipped does
    // no harm, as with sReplaces when there is no old policy. The lambdas read ann and bob through
    // the fixture when their step comes up.
    Answers defaults() const
    {
        return {
            {W::sReplaces, [](TfrmWizard& w) { w.setYesNoValue(false); }},
            {W::sCarrier, [](TfrmWizard& w) { w.setTextValue(QStringLiteral("Acme")); }},
            {W::sPolicyType, [](TfrmWizard& w) { w.setChooserValue(kPPO); }},
            {W::sPrimaryInsured, [this](TfrmWizard& w) { w.setChooserValue(ann); }},
            {W::sGroupNumber, [](TfrmWizard& w) { w.setTextValue(QStringLiteral("G-77")); }},
            {W::sGroupName, [](TfrmWizard& w) { w.setTextValue(QStringLiteral("Acme Works")); }},
            {W::sIDNumber, [](TfrmWizard& w) { w.setTextValue(QStringLiteral("ID-1")); }},
            {W::sAddress,
             [](TfrmWizard& w) {
                 w.setAddress(QStringLiteral("PO Box 1"), QStringLiteral("Suite 2"), QStringLiteral("Hartford"),
                              QStringLiteral("CT"), QStringLiteral("06101"));
             }},
            {W::sEMail, [](TfrmWizard& w) { w.setTextValue(QStringLiteral("claims@acme.example.com")); }},
            {W::sStartDate, [](TfrmWizard& w) { w.setDateValue(day(2024, 3, 1)); }},
            {W::sDeductible, [](TfrmWizard& w) { w.setFloatValue(500.0); }},
            {W::sCopayRate, [](TfrmWizard& w) { w.setFloatValue(10.0); }},
            {W::sCopayLimit, [](TfrmWizard& w) { w.setFloatValue(2000.0); }},
            {W::sEncounterFee, [](TfrmWizard& w) { w.setFloatValue(15.0); }},
            {W::sCarryoverPeriod, [](TfrmWizard& w) { w.setIntValue(3); }},
            {W::sLifetimeLimit, [](TfrmWizard& w) { w.setFloatValue(1000000.0); }},
            {W::sCoveredPersons,
             [this](TfrmWizard& w) {
                 // Two ticked persons give two rows in PersonPolicyMatrix, the number most cases
                 // below count on.
                 w.setCheckedItems({ann, bob});
             }},
        };
    }

    // Looks a policy up by its carrier: after reset() the field that is set serves as the search
    // condition. Exactly one match is expected, so a test has to keep carriers unique and must not
    // ask for "Old" unless that policy was recorded.
    std::unique_ptr<TPolicySchema> policyOf(const QString& carrier)
    {
        auto policy = std::make_unique<TPolicySchema>();
        policy->reset();
        policy->setCarrier(carrier);
        EXPECT_TRUE(policy->restore());
        EXPECT_EQ(policy->getRecordCount(), 1);
        return policy;
    }

    // Keys of the records, -1 until they exist; old stays -1 in tests that do not call
    // recordOldPolicy().
    int ann = -1;
    int bob = -1;
    int old = -1;
};

TEST_P(AddInsurancePolicyWizardTest, EachAnswerSequenceVisitsItsStepsAndStoresItsRows)
{
    // One walk through the wizard: changes are laid over defaults(), skipped names the steps that
    // must not appear, links is the number of covered persons stored, and retired tells whether
    // the old policy must have lost its current flag.
    struct Case {
        const char* name;
        bool oldPolicy;
        Answers changes;
        QList<int> skipped;
        int links;
        bool retired;
    };
    // The cases cover the two branches in the order of steps. The replaced policy is asked for
    // after a Yes, and the Yes/No question itself needs an existing policy. The copayment limit
    // needs a rate above 0: the default 10.0 brings the step, while -1.0 and 0.0 both skip it.
    const QList<Case> cases = {
        {"the first policy is never asked about replacement", false, {}, {W::sReplaces, W::sReplacedPolicy}, 2, false},
        {"No: nothing is replaced", true, {}, {W::sReplacedPolicy}, 2, false},
        {"Yes: the old policy is chosen and retired",
         true,
         {{W::sReplaces, [](TfrmWizard& w) { w.setYesNoValue(true); }},
          {W::sReplacedPolicy, [this](TfrmWizard& w) { w.setChooserValue(old); }}},
         {},
         2,
         true},
        {"no copayment rate: no copayment limit",
         false,
         {{W::sCopayRate, [](TfrmWizard& w) { w.setFloatValue(-1.0); }}},
         {W::sReplaces, W::sReplacedPolicy, W::sCopayLimit},
         2,
         false},
        {"a copayment rate of 0: no copayment limit",
         false,
         {{W::sCopayRate, [](TfrmWizard& w) { w.setFloatValue(0.0); }}},
         {W::sReplaces, W::sReplacedPolicy, W::sCopayLimit},
         2,
         false},
        {"nobody ticked: no links",
         false,
         {{W::sCoveredPersons, [](TfrmWizard& w) { w.setCheckedItems({}); }}},
         {W::sReplaces, W::sReplacedPolicy},
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.oldPolicy)
            recordOldPolicy();
        TCustomControllerManager::instance().useDataController(nullptr);  // the cache reads the table afresh
        start();
        Answers answers = defaults();
        // Overwrites the default for a step or adds one that defaults() lacks, such as
        // sReplacedPolicy.
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            answers[it.key()] = it.value();
        // The visited steps are compared as a whole, so a step shown needlessly fails the case
        // just as a missing one does.
        EXPECT_EQ(walk(answers), allStepsBut(W::sSummary, c.skipped));
        command(vcFinish);
        ASSERT_TRUE(ended());
        const auto policy = policyOf(QStringLiteral("Acme"));
        const int id = policy->getIdentifier();
        EXPECT_EQ(policy->getDescription(), QStringLiteral("Acme - PPO"));
        EXPECT_EQ(rows(QStringLiteral("PersonPolicyMatrix"), QStringLiteral("PolicyID = %1").arg(id)), c.links);
        EXPECT_EQ(rows(QStringLiteral("BenefitsPeriod"), QStringLiteral("PolicyID = %1").arg(id)), 1);
        // Counted over the whole table, which works because recordOldPolicy() stores periods
        // without details.
        EXPECT_EQ(rows(QStringLiteral("BenefitsPeriodDetails")), 1);
        // The old policy exists in these cases alone; elsewhere policyOf() would fail on its count
        // of one.
        if (c.oldPolicy) {
            EXPECT_EQ(policyOf(QStringLiteral("Old"))->getIsCurrent(), !c.retired);
        }
        // The cases share one database, so the counts and the question about replacement hold for
        // the next case only if these tables are empty again. The SQL goes past the controllers,
        // which is why every round begins by renewing the cache.
        for (const char* table : {"Policy", "PersonPolicyMatrix", "BenefitsPeriod", "BenefitsPeriodDetails"})
            ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table)));
    }
}

TEST_P(AddInsurancePolicyWizardTest, ANewPolicyGetsItsPeriodAndDefaultCategoryAndRetiresTheOneItReplaces)
{
    recordOldPolicy();
    start();
    // Pictures of the window are saved when this environment variable is set; an ordinary run
    // skips them.
    if (!qEnvironmentVariable("QUILLORY_SCREENS").isEmpty())
        saveScreen(window, QStringLiteral("AddInsurancePolicyWelcome"));
    Answers answers = defaults();
    answers[W::sReplaces] = [](TfrmWizard& w) { w.setYesNoValue(true); };
    answers[W::sReplacedPolicy] = [this](TfrmWizard& w) { w.setChooserValue(old); };
    walk(answers);
    // The whole summary is compared, order included. Unanswered fields show up in different ways:
    // the SSN and telephone stay empty, the out-of-pocket maximum reads "No Limit." and the annual
    // limit "None.". The address takes three lines, of which the last two begin with the tab
    // because they have no label.
    EXPECT_EQ(summary(),
              (QStringList{
                  "Carrier Name: \tAcme",
                  "Policy Type: \tPreferred Provider",
                  "Primary Insured: \tSmith, Ann",
                  "Group Nr.: \tG-77",
                  "Group Name: \tAcme Works",
                  "Policy or ID Nr.: \tID-1",
                  "Insured's SSN: \t",
                  "Mailing Address: \tPO Box 1",
                  "\tSuite 2",
                  "\tHartford, CT  06101",
                  "EMail: \tclaims@acme.example.com",
                  "Telephone: \t",
                  "Start Date: \t03/01/2024",
                  "Deductible: \t500.00",
                  "Copay Rate: \t10.00%",
                  "Copay Limit: \t2000.00",
                  "Max. Out of Pocket: \tNo Limit.",
                  "Encounter Fee: \t15.00",
                  "Carryover Period: \t3",
                  "Lifetime Limit: \t1000000.00",
                  "Annual Limit: \tNone.",
                  "Fraud Line: \t",
                  "Replaced Policy: \tOld - PPO",
              }));
    if (!qEnvironmentVariable("QUILLORY_SCREENS").isEmpty()) {
        QCoreApplication::processEvents();  // the list lays its items out later
        saveScreen(window, QStringLiteral("AddInsurancePolicySummary"));
    }
    command(vcFinish);
    ASSERT_TRUE(ended());

    const auto policy = policyOf(QStringLiteral("Acme"));
    const int id = policy->getIdentifier();
    EXPECT_EQ(policy->getDescription(), QStringLiteral("Acme - PPO"));
    EXPECT_TRUE(policy->getIsCurrent());
    EXPECT_EQ(policy->getPrimaryInsuredID(), ann);
    EXPECT_EQ(policy->getPolicyStartDate(), day(2024, 3, 1));
    EXPECT_EQ(policy->getLifetimeLimit(), 1000000.0);
    // The limit left unanswered is stored as -1, not as 0; the summary shows it as "None.".
    EXPECT_EQ(policy->getAnnualLimit(), -1.0);

    TPersonPolicyMatrixSchema links;
    links.reset();
    links.setPolicyID(id);
    ASSERT_TRUE(links.restore());
    ASSERT_EQ(links.getRecordCount(), 2);
    EXPECT_EQ(links.getPersonID(), ann);
    // The coverage of a person begins on the start date of the policy, here 03/01/2024, and is
    // left open.
    EXPECT_EQ(links.getFirstDate(), day(2024, 3, 1));
    EXPECT_FALSE(TDate::isDateSet(links.getLastDate()));

    TBenefitsPeriodSchema period;
    period.reset();
    period.setPolicyID(id);
    ASSERT_TRUE(period.restore());
    // The text is built from the carrier, the short name of the type and the year of the start
    // date: "Acme", "PPO" and 2024.
    EXPECT_EQ(period.getDescription(), QStringLiteral("Acme - PPO (2024)"));
    EXPECT_EQ(period.getStartDate(), day(2024, 3, 1));
    EXPECT_FALSE(TDate::isDateSet(period.getEndDate()));
    EXPECT_TRUE(period.getIsCurrent());
    // The deductible, copay rate and carryover period are stored twice, here as defaults of the
    // period and below in its benefit category, so a change to one place has to keep the other in
    // step.
    EXPECT_EQ(period.getDefaultDeductible(), 500.0);
    EXPECT_EQ(period.getDefaultCopayRate(), 10.0);
    EXPECT_EQ(period.getDefaultCarryoverPeriod(), 3);

    TBenefitsPeriodDetailsSchema details;
    details.reset();
    // The benefit category hangs on the period and not on the policy, so it is searched with the
    // key of the period just read.
    details.setBenefitsPeriodID(period.getIdentifier());
    ASSERT_TRUE(details.restore());
    ASSERT_EQ(details.getRecordCount(), 1);
    EXPECT_EQ(details.getBenefitClassID(), 1);
    EXPECT_EQ(details.getNetworkClassID(), 1);
    EXPECT_EQ(details.getDeductible(), 500.0);
    EXPECT_EQ(details.getCopayRate(), 10.0);
    EXPECT_EQ(details.getCopayLimit(), 2000.0);
    // Not answered, so -1 as for the annual limit; the contact below is -1 as well because none is
    // linked.
    EXPECT_EQ(details.getMaxOutOfPocket(), -1.0);
    EXPECT_EQ(details.getEncounterFee(), 15.0);
    EXPECT_EQ(details.getCarryoverDeductiblePeriod(), 3);
    // The same lifetime limit that was checked on the policy above also goes into the default
    // category.
    EXPECT_EQ(details.getSeparateLifetimeLimit(), 1000000.0);
    EXPECT_FALSE(details.getSeparateDeductible());
    EXPECT_EQ(details.getBenefitContactID(), -1);

    // The replaced policy ends the day before (a leap day here) and so do its open periods.
    const auto retired = policyOf(QStringLiteral("Old"));
    EXPECT_FALSE(retired->getIsCurrent());
    EXPECT_EQ(retired->getPolicyEndDate(), day(2024, 2, 29));
    EXPECT_EQ(retired->getDescription(), QStringLiteral("Old - PPO (Inactive)"));
    TBenefitsPeriodSchema oldPeriods;
    oldPeriods.reset();
    oldPeriods.setPolicyID(old);
    ASSERT_TRUE(oldPeriods.restore());
    ASSERT_EQ(oldPeriods.getRecordCount(), 2);
    EXPECT_FALSE(oldPeriods.getIsCurrent());
    // This is the period that had already ended in 2022: it loses its current flag but keeps its
    // own end date. The next record is the open one, which gets the new date.
    EXPECT_EQ(oldPeriods.getEndDate(), day(2022, 12, 31));
    oldPeriods.next();
    EXPECT_FALSE(oldPeriods.getIsCurrent());
    EXPECT_EQ(oldPeriods.getEndDate(), day(2024, 2, 29));

    // Three tables are announced, in this order; the person links are stored without a notice of
    // their own. Two policy rows, the old and the new, are visible at the first notice, so the new
    // one could already be read by then.
    ASSERT_EQ(listener->tables(), (QStringList{"Policy", "BenefitsPeriod", "BenefitsPeriodDetails"}));
    EXPECT_EQ(listener->heard[0].rowsSeen, 2) << "broadcast after the commit";
}

TEST_P(AddInsurancePolicyWizardTest, AnUnknownPolicyTypeLeavesTheDescriptionEmptyAndAReplacedPolicyGoneIsPassedOver)
{
    recordOldPolicy();
    start();
    Answers answers = defaults();
    answers[W::sReplaces] = [](TfrmWizard& w) { w.setYesNoValue(true); };
    answers[W::sReplacedPolicy] = [this](TfrmWizard& w) { w.setChooserValue(old); };
    walk(answers);
    // Meanwhile another user deletes the policy type and the old policy with its periods;
    // the new policy takes the old one's key.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM PolicyTypeList WHERE Identifier = %1").arg(kPPO)));
    // With the only policy gone its key is free again. The new policy gets the same number, which
    // the wizard still remembers as the policy to replace.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Policy WHERE Identifier = %1").arg(old)));
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM BenefitsPeriod")));
    int result = 0;
    // Tells the controllers that the list of types has changed, since the DELETE went past them.
    // Otherwise the wizard could still find PPO in the list it had read and build the description
    // from it.
    TCustomControllerManager::instance().viewListener(vcTableChanged, -1, result, nullptr,
                                                      QStringLiteral("PolicyTypeList"));
    command(vcFinish);
    ASSERT_TRUE(ended());
    const auto policy = policyOf(QStringLiteral("Acme"));
    EXPECT_EQ(policy->getIdentifier(), old);
    // Without a name for the type the policy gets no description at all, whereas the period below
    // is still named from its parts: "Acme", " - ", an empty type name and " (2024)", which leaves
    // two spaces in the middle.
    EXPECT_EQ(policy->getDescription(), QString());
    // Retiring by the remembered key alone would hit the policy just stored, as both have the same
    // number; it has to stay current.
    EXPECT_TRUE(policy->getIsCurrent()) << "not taken for the policy it replaces";
    TBenefitsPeriodSchema period;
    period.reset();
    period.setPolicyID(policy->getIdentifier());
    ASSERT_TRUE(period.restore());
    EXPECT_EQ(period.getDescription(), QStringLiteral("Acme -  (2024)"));
    EXPECT_EQ(rows(QStringLiteral("Policy")), 1);
}

TEST_P(AddInsurancePolicyWizardTest, AnEMailAddressThatLooksWrongIsQuestioned)
{
    start();
    Answers answers = defaults();
    // The walk passes the e-mail step with an empty address, so no question has been asked before
    // the test returns to that step.
    answers.remove(W::sEMail);
    walk(answers);
    wizard().gotoStep(W::sEMail);
    window->setTextValue(QStringLiteral("claims at acme"));
    // The answer is laid ready before the click, because the message box asks for it while the
    // click is still being handled.
    messageBox().answer(mrYes);
    clickNext();
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().text,
              QStringLiteral("The email address you entered, \"claims at acme\" does not appear to be valid. Would you "
                             "like to correct it?"));
    EXPECT_EQ(messageBox().requests().first().topic, 1008);
    EXPECT_EQ(window->getStepNumber(), W::sEMail) << "Yes: corrected here";
    messageBox().answer(mrNo);
    clickNext();
    EXPECT_EQ(window->getStepNumber(), W::sTelephone) << "No: kept as it is";
    EXPECT_EQ(wizard().policy().getEMailAddress(), QStringLiteral("claims at acme"));
    // An empty address is no question.
    wizard().gotoStep(W::sEMail);
    window->setTextValue(QString());
    clickNext();
    // Still the two questions from above, as the requests add up over the test; the empty address
    // brought no third.
    EXPECT_EQ(messageBox().requests().size(), 2);
    EXPECT_EQ(window->getStepNumber(), W::sTelephone);
}

TEST_P(AddInsurancePolicyWizardTest, WithoutFamilyMembersTheWizardWarnsAndCloses)
{
    // The person with key 1 stays in the table, so the wizard must not count that row as a family
    // member.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Person WHERE Identifier <> 1")));
    // Laid ready before start(), because the warning already comes up while the wizard is being
    // opened.
    messageBox().answer(mrOk);
    start();
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().text,
              QStringLiteral("Add Family Members before adding an Insurance Policy to the Quillory!"));
    EXPECT_EQ(messageBox().requests().first().topic, 1018);
    EXPECT_TRUE(ended());
    EXPECT_EQ(rows(QStringLiteral("Policy")), 0);
}

// A refused statement at each write of the finish: nothing stays, the wizard stays open
// with its answers, and a second Finish stores everything once.
// The replaced policy and its open period end the day before the new policy starts: a
// start on or before the later of their starts would end one before it began. Finish says
// so, goes to the start date and writes nothing; a later start is stored.
TEST_P(AddInsurancePolicyWizardTest, AStartNotAfterTheReplacedCoverageIsRefusedAtFinish)
{
    // Three starts are tried against this policy: 06/01/2019 lies before both the policy and its
    // open period, 07/01/2022 after the policy but before the period, and 01/01/2023 on the very
    // day the period began, which would end it on 12/31/2022. As a refused finish writes nothing,
    // the old policy is recorded once for all rounds.
    recordOldPolicy();
    // The old policy started 01/01/2020, its open period 01/01/2023.
    for (const TDateTime tooEarly : {day(2019, 6, 1), day(2022, 7, 1), day(2023, 1, 1)}) {
        SCOPED_TRACE(TDate(tooEarly).asFormattedString(QStringLiteral("mm/dd/yyyy")).toStdString());
        // Starts the count of messages again, so that each round can expect exactly one.
        messageBox().reset();
        start();
        Answers answers = defaults();
        answers[W::sReplaces] = [](TfrmWizard& w) { w.setYesNoValue(true); };
        answers[W::sReplacedPolicy] = [this](TfrmWizard& w) { w.setChooserValue(old); };
        answers[W::sStartDate] = [tooEarly](TfrmWizard& w) { w.setDateValue(tooEarly); };
        walk(answers);
        messageBox().answer(mrOk);
        command(vcFinish);
        ASSERT_FALSE(ended());
        ASSERT_EQ(messageBox().requests().size(), 1);
        // The message names the later of the two starts, that of the open period, and not
        // 01/01/2020.
        EXPECT_TRUE(messageBox().requests().first().text.contains(QStringLiteral("01/01/2023")));
        EXPECT_EQ(window->getStepNumber(), W::sStartDate);
        EXPECT_EQ(rows(QStringLiteral("Policy")), 1);
        EXPECT_EQ(rows(QStringLiteral("BenefitsPeriod"), QStringLiteral("EndDate IS NULL")), 1);
        EXPECT_TRUE(policyOf(QStringLiteral("Old"))->getIsCurrent());
        // The refused wizard is still open, so it is released before the next start() creates
        // another.
        freeWizard();
    }
    start();
    Answers answers = defaults();
    answers[W::sReplaces] = [](TfrmWizard& w) { w.setYesNoValue(true); };
    answers[W::sReplacedPolicy] = [this](TfrmWizard& w) { w.setChooserValue(old); };
    // The earliest start that is accepted. The old coverage then ends on 01/01/2023, the day its
    // open period began, which leaves a period of one day.
    answers[W::sStartDate] = [](TfrmWizard& w) { w.setDateValue(day(2023, 1, 2)); };
    walk(answers);
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(policyOf(QStringLiteral("Old"))->getPolicyEndDate(), day(2023, 1, 1));
    EXPECT_EQ(rows(QStringLiteral("BenefitsPeriod"), QStringLiteral("EndDate IS NULL")), 1) << "the new one's";
}

// A policy type added on the type step that the database refuses leaves the list of types
// as it was: the type chosen after it still names the policy and shows in the summary.
TEST_P(AddInsurancePolicyWizardTest, ARefusedNewPolicyTypeLeavesTheTypesAsTheyWere)
{
    start();
    Answers answers = defaults();
    // Runs while the type step is showing: one attempt to add a type fails, then an existing type
    // is chosen on the same step.
    answers[W::sPolicyType] = [this](TfrmWizard& w) {
        // The refusal lasts until allow() below, so it hits the added type and not the later
        // finish.
        ASSERT_TRUE(db->refuse(QStringLiteral("PolicyTypeList")));
        messageBox().answer(mrCancel);  // the database error
        w.setNewItemText(QStringLiteral("Dental HMO"));
        command(vcAddDetail);
        EXPECT_EQ(messageBox().requests().size(), 1);
        EXPECT_EQ(w.getNewItemText(), QStringLiteral("Dental HMO")) << "kept for another try";
        ASSERT_TRUE(db->allow(QStringLiteral("PolicyTypeList")));
        w.setChooserValue(kPPO);
    };
    walk(answers);
    // The summary and the description both need the name that belongs to the chosen key, so they
    // show whether the failed addition disturbed the list.
    EXPECT_TRUE(summary().contains(QStringLiteral("Policy Type: \tPreferred Provider")));
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(policyOf(QStringLiteral("Acme"))->getDescription(), QStringLiteral("Acme - PPO"));
}

// A policy type added and chosen on its step is in the form's list too: the form shows it
// and a Finish there stores it, instead of a policy without a type.
TEST_P(AddInsurancePolicyWizardTest, ATypeAddedOnItsStepIsChosenInTheForm)
{
    start();
    Answers answers = defaults();
    int added = -1;
    answers[W::sPolicyType] = [&](TfrmWizard& w) {
        w.setNewItemText(QStringLiteral("Dental HMO"));
        command(vcAddDetail);
        // The added type is selected at once. Its key is read here, before the next command
        // replaces the step with the form.
        added = w.getChooserValue();
        ASSERT_GE(added, 0);
        command(vcCustomSort);
    };
    // Clicks by hand up to the type step, because walk() would go on to the summary. The guard
    // limits the number of clicks, so a step that refuses to be left ends in the failed assertion
    // below and not in an endless loop.
    for (int guard = 0; guard < W::sSummary && window->getStepNumber() != W::sPolicyType; ++guard) {
        if (answers.contains(window->getStepNumber()))
            answers[window->getStepNumber()](*window);
        clickNext();
    }
    ASSERT_EQ(window->getStepNumber(), W::sPolicyType);
    // Adds the type and switches to the form, both within this call.
    answers[W::sPolicyType](*window);
    ASSERT_TRUE(wizard().getFormViewMode());
    EXPECT_EQ(wizard().getFormChooserValue(W::sPolicyType), added);
    // The steps after the type were never visited, so the insured person and the start date are
    // entered in the form; the carrier is known from the steps already passed.
    wizard().setFormChooserValue(W::sPrimaryInsured, ann);
    wizard().setFormDateValue(W::sStartDate, day(2025, 1, 1));
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(policyOf(QStringLiteral("Acme"))->getTypeID(), added);
}

TEST_P(AddInsurancePolicyWizardTest, AFinishIsStoredWholeOrNotAtAll)
{
    recordOldPolicy();
    struct Case {
        const char* table;
        // Narrows the refusal to certain rows, with $ standing for the row being written, so that
        // one particular write of the finish fails and those before it have already been made.
        QString condition;
    };
    // One case per write, from the new policy to the old periods. The same table can occur again
    // with another row. The last two hit the open old period at different moments: first when its
    // flag is cleared while the end date is still empty, then when the end date 02/29/2024 is set,
    // which lies after the 06/01/2023 in the condition.
    const QList<Case> cases = {
        {"Policy", QStringLiteral("$.Carrier = 'Acme'")},
        {"PersonPolicyMatrix", QStringLiteral("$.PolicyID > 0")},
        {"BenefitsPeriod", QStringLiteral("$.Description LIKE 'Acme%'")},
        {"BenefitsPeriodDetails", QStringLiteral("$.BenefitClassID = 1")},
        {"Policy", QStringLiteral("$.Description LIKE '%(Inactive)'")},
        {"BenefitsPeriod", QStringLiteral("$.PolicyID = %1 AND $.IsCurrent = false AND $.EndDate IS NULL").arg(old)},
        {"BenefitsPeriod",
         QStringLiteral("$.PolicyID = %1 AND $.EndDate > %2")
             .arg(old)
             .arg(isPostgres(engine()) ? QStringLiteral("TIMESTAMP '2023-06-01 00:00:00'")
                                       : QStringLiteral("'2023-06-01 00:00:00'"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.table) + QLatin1Char(' ') + c.condition).toStdString());
        listener->heard.clear();
        ASSERT_TRUE(db->refuse(QString::fromLatin1(c.table), c.condition));
        start();
        Answers answers = defaults();
        answers[W::sReplaces] = [](TfrmWizard& w) { w.setYesNoValue(true); };
        answers[W::sReplacedPolicy] = [this](TfrmWizard& w) { w.setChooserValue(old); };
        walk(answers);
        messageBox().answer(mrCancel);
        command(vcFinish);
        EXPECT_EQ(messageBox().requests().size(), 1);
        EXPECT_FALSE(ended());
        // The counts from before the finish: the old policy with its two periods, and neither
        // links nor details. A row left over from the writes before the refused one would show
        // here.
        EXPECT_EQ(rows(QStringLiteral("Policy")), 1);
        EXPECT_EQ(rows(QStringLiteral("PersonPolicyMatrix")), 0);
        EXPECT_EQ(rows(QStringLiteral("BenefitsPeriod")), 2);
        EXPECT_EQ(rows(QStringLiteral("BenefitsPeriodDetails")), 0);
        EXPECT_EQ(rows(QStringLiteral("BenefitsPeriod"), QStringLiteral("EndDate IS NULL")), 1);
        EXPECT_TRUE(policyOf(QStringLiteral("Old"))->getIsCurrent());
        // Nobody may be told of rows that were taken back.
        EXPECT_TRUE(listener->heard.isEmpty());
        EXPECT_EQ(window->getStepNumber(), W::sSummary);
        EXPECT_EQ(wizard().policy().getCarrier(), QStringLiteral("Acme"));
        // The wizard still knows which policy it replaces; without that the second Finish would
        // store the new policy and leave the old one current.
        EXPECT_EQ(wizard().replacedPolicyID(), old);

        // The same wizard finishes again without any answer being repeated.
        ASSERT_TRUE(db->allow(QString::fromLatin1(c.table)));
        command(vcFinish);
        ASSERT_TRUE(ended());
        EXPECT_EQ(rows(QStringLiteral("Policy")), 2);
        EXPECT_EQ(rows(QStringLiteral("PersonPolicyMatrix")), 2);
        // The two old periods and one new. Just one has no end date: the old open period is closed
        // now and the new one is open.
        EXPECT_EQ(rows(QStringLiteral("BenefitsPeriod")), 3);
        EXPECT_EQ(rows(QStringLiteral("BenefitsPeriodDetails")), 1);
        EXPECT_EQ(rows(QStringLiteral("BenefitsPeriod"), QStringLiteral("EndDate IS NULL")), 1);
        EXPECT_FALSE(policyOf(QStringLiteral("Old"))->getIsCurrent());
        // One set of notices, all from the second Finish, as the failed one sent none.
        EXPECT_EQ(listener->tables(), (QStringList{"Policy", "BenefitsPeriod", "BenefitsPeriodDetails"}));
        messageBox().reset();

        // Back to the old policy as it was.
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Policy WHERE Carrier = 'Acme'")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM PersonPolicyMatrix")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM BenefitsPeriodDetails")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM BenefitsPeriod WHERE PolicyID <> %1").arg(old)));
        // The old policy is read first and then stored with the three fields that its retirement
        // had changed, so the next round finds it current and open.
        TPolicySchema oldPolicy;
        oldPolicy.reset();
        oldPolicy.setIdentifier(old);
        ASSERT_TRUE(oldPolicy.restore());
        oldPolicy.setIsCurrent(true);
        oldPolicy.setDescription(QStringLiteral("Old - PPO"));
        oldPolicy.setPolicyEndDate(TDate::nullDate());
        ASSERT_TRUE(oldPolicy.store());
        TDataController* global = TDataController::instance();
        // actionQuery() returns true on an error, hence the ASSERT_FALSE. The open period is found
        // by its start on 01/01/2023 and loses its end date again, which the counts of the next
        // round rely on. QBool() and QDate() write the values for the database in use.
        ASSERT_FALSE(global->actionQuery(QStringLiteral("UPDATE BenefitsPeriod SET IsCurrent = ") +
                                         global->QBool(true) + QStringLiteral(", EndDate = NULL WHERE StartDate = ") +
                                         global->QDate(day(2023, 1, 1))));
        // The rows were put back partly by plain SQL, so the next wizard must not work from what
        // the cache still holds.
        TCustomControllerManager::instance().useDataController(nullptr);
    }
}

}  // namespace

// Runs the tests of this fixture once for each database engine. GoogleTest applies it to the whole
// suite, so the tests defined further down are included.
QUILLORY_INSTANTIATE_SCHEMA_ENGINES(AddInsurancePolicyWizardTest);

namespace {

TEST_P(AddInsurancePolicyWizardTest, TheFormViewStoresEveryAnswerAndAsksWhatItsStepsWouldAsk)
{
    recordOldPolicy();
    start();
    // Switches from the steps to the form, where all answers can be set in any order; the same
    // command is used below to return to the form.
    command(vcCustomSort);
    ASSERT_TRUE(wizard().getFormViewMode());
    EXPECT_EQ(wizard().getFormChooserValue(W::sPolicyType), 1) << "preset";
    if (!qEnvironmentVariable("QUILLORY_SCREENS").isEmpty())
        saveScreen(window, QStringLiteral("AddInsurancePolicyForm"));
    wizard().setFormYesNoValue(W::sReplaces, true);
    wizard().setFormChooserValue(W::sReplacedPolicy, old);
    wizard().setFormTextValue(W::sCarrier, QStringLiteral("Acme"));
    wizard().setFormChooserValue(W::sPolicyType, kPPO);
    wizard().setFormChooserValue(W::sPrimaryInsured, bob);
    wizard().setFormTextValue(W::sGroupName, QStringLiteral("Acme Works"));
    wizard().setFormTextValue(W::sIDNumber, QStringLiteral("ID-9"));
    wizard().setFormAddress1(W::sClaimAddress, QStringLiteral("PO Box 9"));
    wizard().setFormCity(W::sClaimAddress, QStringLiteral("Hartford"));
    wizard().setFormTextValue(W::sEMail, QStringLiteral("claims at acme"));
    wizard().setFormFloatValue(W::sDeductible, 250.0);
    wizard().setFormIntValue(W::sCarryoverPeriod, 2);
    wizard().setFormFloatValue(W::sAnnualLimit, 1500.0);
    // Bob alone is ticked, and he is also the primary insured, so a result taken from the usual
    // answers with Ann would be noticed.
    wizard().setFormCheckedItems(W::sCoveredPersons, {bob});

    // The e-mail address gets its question; Yes shows its step.
    messageBox().answer(mrYes);
    command(vcFinish);
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_FALSE(ended());
    // A question raised by Finish leaves the form and shows the step concerned, so the test has to
    // switch back before it goes on.
    EXPECT_FALSE(wizard().getFormViewMode());
    EXPECT_EQ(window->getStepNumber(), W::sEMail);

    // Kept as it is, the missing start date shows its step.
    command(vcCustomSort);
    messageBox().answer(mrNo);
    command(vcFinish);
    EXPECT_FALSE(ended());
    // The address is accepted this time, and the check then reaches the start date, which has no
    // value; still nothing is written.
    EXPECT_EQ(window->getStepNumber(), W::sStartDate);
    EXPECT_EQ(rows(QStringLiteral("Policy")), 1);

    command(vcCustomSort);
    wizard().setFormDateValue(W::sStartDate, day(2025, 1, 1));
    // The doubtful address has not changed, so its answer is laid ready once more.
    messageBox().answer(mrNo);
    command(vcFinish);
    ASSERT_TRUE(ended());

    const auto policy = policyOf(QStringLiteral("Acme"));
    EXPECT_EQ(policy->getDescription(), QStringLiteral("Acme - PPO"));
    EXPECT_EQ(policy->getPrimaryInsuredID(), bob);
    EXPECT_EQ(policy->getEMailAddress(), QStringLiteral("claims at acme"));
    EXPECT_EQ(policy->getClaimCity(), QStringLiteral("Hartford"));
    EXPECT_EQ(policy->getAnnualLimit(), 1500.0);
    EXPECT_EQ(rows(QStringLiteral("PersonPolicyMatrix"), QStringLiteral("PersonID = %1").arg(bob)), 1);
    TBenefitsPeriodSchema period;
    period.reset();
    period.setPolicyID(policy->getIdentifier());
    ASSERT_TRUE(period.restore());
    EXPECT_EQ(period.getDescription(), QStringLiteral("Acme - PPO (2025)"));
    EXPECT_EQ(period.getDefaultDeductible(), 250.0);
    EXPECT_EQ(period.getDefaultCarryoverPeriod(), 2);
    // The annual limit of 1500 is kept on the policy and on the period alike.
    EXPECT_EQ(period.getAnnualLimit(), 1500.0);
    const auto retired = policyOf(QStringLiteral("Old"));
    EXPECT_FALSE(retired->getIsCurrent());
    // The day before 01/01/2025, so the retirement crosses into the previous year.
    EXPECT_EQ(retired->getPolicyEndDate(), day(2024, 12, 31));
}

// Yes to a replacement without the policy it replaces: Finish shows the choice instead of
// storing the new policy and leaving the old one current.
TEST_P(AddInsurancePolicyWizardTest, InTheFormViewYesWithoutAPolicyToReplaceShowsTheChoice)
{
    recordOldPolicy();
    start();
    command(vcCustomSort);
    wizard().setFormYesNoValue(W::sReplaces, true);
    // -1 means that no policy is chosen. It is set explicitly, so the test does not depend on what
    // the form offers.
    wizard().setFormChooserValue(W::sReplacedPolicy, -1);
    wizard().setFormTextValue(W::sCarrier, QStringLiteral("Acme"));
    wizard().setFormDateValue(W::sStartDate, day(2025, 1, 1));
    command(vcFinish);
    ASSERT_FALSE(ended());
    EXPECT_EQ(window->getStepNumber(), W::sReplacedPolicy);
    EXPECT_EQ(rows(QStringLiteral("Policy")), 1);

    window->setChooserValue(old);
    // Leaves the step in the ordinary way, so that the choice made in the window is taken over
    // before the jump to the summary.
    command(vcNextStep);
    wizard().gotoStep(W::sSummary);
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_FALSE(policyOf(QStringLiteral("Old"))->getIsCurrent());
}

TEST_P(AddInsurancePolicyWizardTest, InTheFormViewNoForgetsThePolicyToReplace)
{
    recordOldPolicy();
    start();
    command(vcCustomSort);
    wizard().setFormYesNoValue(W::sReplaces, false);
    // The policy is chosen although the answer is No. Finish has to go by the answer and not by
    // the key that is set, or it would retire a policy the user wants to keep.
    wizard().setFormChooserValue(W::sReplacedPolicy, old);
    wizard().setFormTextValue(W::sCarrier, QStringLiteral("Acme"));
    wizard().setFormDateValue(W::sStartDate, day(2025, 1, 1));
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(policyOf(QStringLiteral("Old"))->getIsCurrent());
    // The old and the new policy stand side by side, both stored.
    EXPECT_EQ(rows(QStringLiteral("Policy")), 2);
}

}  // namespace

}  // namespace add_insurance_policy_wizard_test
