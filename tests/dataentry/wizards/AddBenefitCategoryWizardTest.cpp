// The benefit-category wizard on SQLite and PostgreSQL: the steps it shows for each kind
// of answer, the category and contact rows its Finish writes, a Finish that fails
// part-way, and the category whose key exists.
#include <gtest/gtest.h>

#include <QMap>

#include <functional>
#include <memory>

#include "dataentry/wizards/AddBenefitCategoryWizard.h"
#include "dataentry/wizards/WizardDatabaseFixture.h"
#include "support/WidgetPictures.h"

namespace add_benefit_category_wizard_test {

using namespace quillory::test;
using W = TAddBenefitCategoryWizard;
using Category = TBenefitsPeriodDetailsSchema;

namespace {

// Drives the wizard by commands instead of clicks. A test first calls seed(), which replaces the
// rows and refreshes the identifiers below, then start<W>(), then answers steps through the window
// and moves on with next() or gotoStep(). After Finish it reads the rows back from the database.
// Nothing here is valid across two seeds, because each seed() inserts its rows anew.
class AddBenefitCategoryWizardTest : public WizardDatabaseTest {
protected:
    // Acme's 2023 period has one category (General Medical Care, In Network); one
    // benefit contact is recorded.
    void seed()
    {
        // Rows go before the rows they refer to: a category names a period and perhaps a contact,
        // and a period names its policy. In this order no remaining row points at a deleted one.
        for (const char* table : {"BenefitsPeriodDetails", "BenefitsPeriod", "Policy", "BenefitContact"})
            ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table))));
        // The identifiers are kept because every later answer and expectation is given by
        // identifier. The category gets class 1, network class 1 and a deductible of 250, so the
        // pair (1, 1) is the one key that already exists in this period.
        acme = addPolicy(QStringLiteral("Acme"), 1);
        period = addPeriod(acme, QStringLiteral("Acme - Medical (2023)"), day(2023, 1, 1), true, Terms{});
        existing = addCategory(period, 1, 1, 250);
        hotline = addContact(QStringLiteral("Acme hotline"));
        // The manager is reached through a shared instance, so a data controller set during an
        // earlier run could still be current. Each seed starts without one.
        TCustomControllerManager::instance().useDataController(nullptr);
    }

    // The cast is unchecked, so this may be called only after start<W>() and before the wizard has
    // ended.
    W* categoryWizard() const { return static_cast<W*>(controller.data()); }
    void next() { command(vcNextStep); }

    // Reads the stored categories of the seeded period only, so seed() must have set period first.
    // The caller owns the returned schema and steps through its rows.
    std::unique_ptr<Category> categories()
    {
        return rows<Category>([&](Category& c) { c.setBenefitsPeriodID(period); });
    }
    // Counts the whole table, whatever the period, so a row written under a wrong key or period
    // still shows up in the comparison with the count taken before.
    int categoryCount() { return count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails")); }
    int contactCount() { return count(QStringLiteral("SELECT COUNT(*) FROM BenefitContact")); }

    // Walks from the welcome to the summary: answers[step] answers a step before Next
    // (returning false goes Back instead of Next once); the steps shown are returned.
    QList<int> walk(const QMap<int, std::function<bool(TfrmWizard*)>>& answers)
    {
        QList<int> visited;
        // Counts how often each step has answered false. Only the first time leads to Back; later
        // ones go on with Next, so an answer that always returns false can't trap the walk between
        // two steps.
        QMap<int, int> backs;
        // The 80 rounds bound the walk. A step that refuses Next would otherwise repeat forever;
        // now it shows up as a long run of the same number in the returned list.
        for (int guard = 0; guard < 80 && step() != W::stSummary; ++guard) {
            visited << step();
            const auto answer = answers.find(step());
            // The answer runs on each visit, also when the step is reached again by Back, so
            // answers that count their visits see all of them. Steps without an answer are passed
            // with what they already show.
            if (answer != answers.end() && !(*answer)(wizardWindow()) && backs[step()]++ == 0) {
                command(vcBackStep);
                continue;
            }
            next();
        }
        // The loop ends before recording the summary, so it is added here. If the rounds ran out,
        // this is the step where the walk got stuck, and the comparison with the expected list
        // fails.
        visited << step();
        return visited;
    }

    // These stay -1 until seed() fills them; the records also use -1 for a reference that isn't
    // set.
    int acme = -1;
    int period = -1;
    int existing = -1;
    int hotline = -1;
};

// Both ends are included: range(6, 8) gives 6, 7, 8. When from is greater than to, the list is
// empty.
QList<int> range(int from, int to)
{
    QList<int> steps;
    for (int s = from; s <= to; ++s)
        steps << s;
    return steps;
}

}  // namespace

// Each row of the table is one complete run: fresh rows, a walk to the summary, Finish, then
// checks on the stored category. The row gives the answers, the exact steps expected and how many
// categories and contacts must be added.
TEST_P(AddBenefitCategoryWizardTest, AnswerSequencesVisitTheirStepsAndWriteTheirRows)
{
    using Answers = QMap<int, std::function<bool(TfrmWizard*)>>;
    // The identifier is captured by value, since the returned function runs long after choose()
    // has returned. It always answers true, so a step visited twice gets the same choice again and
    // goes forward.
    const auto choose = [](int identifier) {
        return [identifier](TfrmWizard* w) {
            w->setChooserValue(identifier);
            return true;
        };
    };
    const auto amount = [](double value) {
        return [value](TfrmWizard* w) {
            w->setFloatValue(value);
            return true;
        };
    };
    // Back instead of Next on the given visit of the step (0 the first).
    const auto backOn = [](int visit) {
        // The counter is shared because copying a std::function copies the lambda; with a plain
        // int each copy would count for itself. For backOn(1) the visits 0, 1, 2 give true, false,
        // true, so only the second visit goes back.
        return [visit, visits = std::make_shared<int>(0)](TfrmWizard*) { return (*visits)++ != visit; };
    };
    struct CategoryCase {
        const char* name;
        // A function instead of a ready map: it is called after the case's own seed(), so it reads
        // the new period and contact identifiers, and visit counters start at 0.
        std::function<Answers()> answers;
        // The full path including the summary, repeated steps listed each time they are shown.
        QList<int> visited;
        QString keyCaption;  // the frame caption at the key step
        // Either 0 or 1. With 1 the check skips the seeded category and looks at the new one; with
        // 0 it looks at the seeded category itself.
        int newCategories;
        int newContacts;
        // Checked on the category stored for the key, after Finish.
        std::function<void(const Category&)> check;
    };
    seed();
    // A chosen contact leaves out steps 19 to 22, which ask for a new contact's details: 1 to 18
    // are followed directly by 23, the summary.
    const QList<int> withoutContactSteps = range(1, 18) << 23;
    const CategoryCase cases[] = {
        {"a new category without a contact",
         [&] {
             // Class 2 with network class 1 differs from the seeded key (1, 1), so this must add a
             // row. The contact steps are passed unanswered, which must leave the contact at -1
             // and add no contact row.
             return Answers{{W::stPeriod, choose(period)},
                            {W::stBenefitClass, choose(2)},
                            {W::stNetworkClass, choose(1)},
                            {W::stDeductible, amount(100)},
                            {W::stSeparateCopayment, [](TfrmWizard* w) {
                                 w->setYesNoValue(true);
                                 return true;
                             }}};
         },
         range(1, 23), QStringLiteral("You are entering a new Benefits Category for this Policy"), 1, 0,
         [](const Category& c) {
             EXPECT_DOUBLE_EQ(c.getDeductible(), 100);
             EXPECT_EQ(c.getBenefitClassID(), 2);
             EXPECT_EQ(c.getBenefitContactID(), -1);
             EXPECT_TRUE(c.getSeparateCopayment());
             EXPECT_FALSE(c.getSeparateDeductible());
         }},
        {"the existing category is shown and updated",
         [&] {
             // Class 1 with network class 1 is the seeded key, so passing the key step loads that
             // category.
             return Answers{{W::stPeriod, choose(period)},
                            {W::stBenefitClass, choose(1)},
                            {W::stNetworkClass, choose(1)},
                            {W::stDeductible, [](TfrmWizard* w) {
                                 // Checked inside the answer, before the new amount replaces it:
                                 // the step must already show the loaded 250 when the walk
                                 // arrives.
                                 EXPECT_DOUBLE_EQ(w->getFloatValue(), 250) << "the stored deductible";
                                 w->setFloatValue(300);
                                 return true;
                             }}};
         },
         range(1, 23), QStringLiteral("You are Editing an Existing Benefits Category"), 0, 0,
         [&](const Category& c) {
             EXPECT_EQ(c.getIdentifier(), existing);
             EXPECT_DOUBLE_EQ(c.getDeductible(), 300);
             EXPECT_TRUE(c.getSeparateDeductible()) << "the stored flag kept";
         }},
        {"a chosen contact skips the new contact's steps",
         [&] {
             return Answers{{W::stPeriod, choose(period)},
                            {W::stBenefitClass, choose(3)},
                            {W::stNetworkClass, choose(2)},
                            {W::stContact, choose(hotline)}};
         },
         withoutContactSteps, QStringLiteral("You are entering a new Benefits Category for this Policy"), 1, 0,
         [&](const Category& c) { EXPECT_EQ(c.getBenefitContactID(), hotline); }},
        {"a contact chosen and cleared again brings the new contact's steps back",
         [&] {
             return Answers{{W::stPeriod, choose(period)},
                            {W::stBenefitClass, choose(3)},
                            {W::stNetworkClass, choose(2)},
                            {W::stContact, [&](TfrmWizard* w) {
                                 // The choice is made and then taken back within one visit, so
                                 // Next sees no contact. The steps 19 to 22 must then appear
                                 // again, though nothing is entered there and no contact is
                                 // written.
                                 w->setChooserValue(hotline);
                                 command(vcViewAsWizard);  // "Clear List Selection"
                                 EXPECT_EQ(w->getChooserValue(), -1);
                                 return true;
                             }}};
         },
         range(1, 23), QStringLiteral("You are entering a new Benefits Category for this Policy"), 1, 0,
         [&](const Category& c) { EXPECT_EQ(c.getBenefitContactID(), -1); }},
        {"a new contact is stored and named after the period and class",
         [&] {
             // Only the address is answered. The contact's description isn't typed anywhere, so
             // the expected one must be made up by the wizard from the period's description and
             // the name of class 2.
             return Answers{{W::stPeriod, choose(period)},
                            {W::stBenefitClass, choose(2)},
                            {W::stNetworkClass, choose(1)},
                            {W::stContactAddress, [](TfrmWizard* w) {
                                 w->setAddress(QStringLiteral("1 Main St"), {}, QStringLiteral("Springfield"),
                                               QStringLiteral("IL"), QStringLiteral("62701"));
                                 return true;
                             }}};
         },
         range(1, 23), QStringLiteral("You are entering a new Benefits Category for this Policy"), 1, 1,
         [&](const Category& c) {
             EXPECT_NE(c.getBenefitContactID(), -1);
             auto contacts = rows<TBenefitContactSchema>(
                 [&](TBenefitContactSchema& s) { s.setIdentifier(c.getBenefitContactID()); });
             EXPECT_EQ(contacts->getDescription(), QStringLiteral("Acme - Medical (2023) - Preventive Care"));
             EXPECT_EQ(contacts->getCity(), QStringLiteral("Springfield"));
             // The new contact is linked from the category alone; its own policy reference stays
             // unset.
             EXPECT_EQ(contacts->getPolicyID(), -1);
         }},
        {"a new contact with only a postal code is not stored",
         [&] {
             // A postal code by itself doesn't count as contact details. Finish must write the
             // category, leave its contact at -1 and add no contact row.
             return Answers{{W::stPeriod, choose(period)},
                            {W::stBenefitClass, choose(2)},
                            {W::stNetworkClass, choose(1)},
                            {W::stContactAddress, [](TfrmWizard* w) {
                                 w->setAddress({}, {}, {}, {}, QStringLiteral("62701"));
                                 return true;
                             }}};
         },
         range(1, 23), QStringLiteral("You are entering a new Benefits Category for this Policy"), 1, 0,
         [](const Category& c) { EXPECT_EQ(c.getBenefitContactID(), -1); }},
        {"back from the limits to another class passes the key step again",
         [&] {
             // The first visit to step 9 turns back, and the second visits to 8, 7, 6 and 4 do
             // too, giving 9, 8, 7, 6, 4, 3. Back passes over the key step 5, so 6 leads to 4.
             // Class 5 is then chosen and the walk goes forward through 4 and 5 again, where the
             // new key is looked up.
             return Answers{{W::stPeriod, choose(period)},
                            {W::stBenefitClass,
                             [visits = std::make_shared<int>(0)](TfrmWizard* w) {
                                 // First the existing category's class, then another one.
                                 w->setChooserValue((*visits)++ == 0 ? 1 : 5);
                                 return true;
                             }},
                            {W::stNetworkClass,
                             [visits = std::make_shared<int>(0)](TfrmWizard* w) {
                                 // The second time back to the class.
                                 w->setChooserValue(1);
                                 // The network class is set before this result is worked out, so
                                 // it is chosen on the way back as well. False comes only on the
                                 // second visit, when the counter still holds 1.
                                 return (*visits)++ != 1;
                             }},
                            {W::stMaxOutOfPocket, backOn(0)},
                            {W::stCopayLimit, backOn(1)},
                            {W::stCopayRate, backOn(1)},
                            {W::stDeductible, backOn(1)}};
         },
         QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 4, 3, 4, 5} << range(6, 23),
         QStringLiteral("You are entering a new Benefits Category for this Policy"), 1, 0,
         [](const Category& c) {
             EXPECT_EQ(c.getBenefitClassID(), 5);
             // The walk first loaded the seeded category with its 250. Passing the key step with
             // class 5 must discard that, and since no amount is ever entered the deductible ends
             // at -1.
             EXPECT_DOUBLE_EQ(c.getDeductible(), -1) << "values of the other key are dropped";
         }},
    };
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        // A failed ASSERT inside seed() only leaves seed(), so the test has to stop itself here
        // instead of running on half-filled tables.
        if (HasFatalFailure())
            return;
        const int categoriesBefore = categoryCount();
        const int contactsBefore = contactCount();
        start<W>();
        ASSERT_EQ(step(), W::stWelcome);
        EXPECT_EQ(wizardWindow()->getWizardCaption(),
                  QStringLiteral("Add or Edit a Benefit Category to an Insurance Policy"));
        QString keyCaption;
        auto answers = c.answers();
        // The key step's answer is added for every case, only to note its caption. When the step
        // is passed twice the later caption wins: the case that goes back sees the existing
        // category first and must end with the caption for a new one.
        answers[W::stCategoryKey] = [&](TfrmWizard* w) {
            keyCaption = w->getFrameCaption();
            return true;
        };
        EXPECT_EQ(walk(answers), c.visited);
        EXPECT_EQ(keyCaption, c.keyCaption);
        command(vcFinish);
        ASSERT_TRUE(ended());
        EXPECT_EQ(categoryCount(), categoriesBefore + c.newCategories);
        EXPECT_EQ(contactCount(), contactsBefore + c.newContacts);
        auto stored = categories();
        bool found = false;
        for (bool more = stored->first(); more && !stored->eof(); more = stored->next()) {
            // For a new category the seeded row is still in the period and would fail the check,
            // so it is passed over. The loop's own step still runs after continue and moves to the
            // next row.
            if (stored->getIdentifier() == existing && c.newCategories == 1)
                continue;
            found = true;
            c.check(*stored);
        }
        // Without this an empty result would pass, since the check inside the loop would never
        // have run.
        EXPECT_TRUE(found);
        freeWizard();
    }
}

// Uses the seeded key, so the texts describe an existing category, and jumps between steps with
// gotoStep() so that the summary mixes loaded values with the few entered here.
TEST_P(AddBenefitCategoryWizardTest, KeyStepAndSummaryTellWhatIsEntered)
{
    seed();
    start<W>();
    next();
    wizardWindow()->setChooserValue(period);
    next();
    wizardWindow()->setChooserValue(1);
    next();
    wizardWindow()->setChooserValue(1);
    next();
    ASSERT_EQ(step(), W::stCategoryKey);
    EXPECT_EQ(wizardWindow()->getInstructions(),
              QStringLiteral("The information you have entered so far:\n\n*   Insurance Policy: Acme - Medical (2023)"
                             "\n*   Benefit Class: General Medical Care\n*   Network Class: In Network\n\n"
                             "corresponds to an existing benefits category. On the following Wizard steps, you will "
                             "be making changes to the values for this existing category. If this is not what you "
                             "want, go back and choose a different Policy, Benefit Class and/or Network Class."));
    QCoreApplication::processEvents();  // the layout follows the instructions
    saveScreen(wizardWindow(), QStringLiteral("AddBenefitCategoryWizard_key"));
    categoryWizard()->gotoStep(W::stCarryover);
    // A carryover of 0 is expected in the summary as "None.", just like the amounts that were
    // never given.
    wizardWindow()->setIntValue(0);
    next();
    categoryWizard()->gotoStep(W::stContactTelephone);
    wizardWindow()->setTextValue(QStringLiteral("(555) 123-4567"));
    next();
    categoryWizard()->gotoStep(W::stSummary);
    // The deductible step is never answered in this test, so 250.00 can only come from the
    // category loaded at the key step. The telephone is the one contact detail entered and the
    // only contact line expected.
    EXPECT_EQ(
        categoryWizard()->summaryLines(),
        QStringList(
            {QStringLiteral("Insurance Policy: \tAcme - Medical (2023)"),
             QStringLiteral("Benefit Class: \tGeneral Medical Care"), QStringLiteral("Network Class: \tIn Network"),
             QStringLiteral("Deductible: \t250.00"), QStringLiteral("Copay Rate: \tNone."),
             QStringLiteral("Copay Limit: \tNo Limit."), QStringLiteral("Max. Out of Pocket: \tNo Limit."),
             QStringLiteral("Paid Visits per Year: \tNot Limited."), QStringLiteral("Encounter Fee: \tNone."),
             QStringLiteral("Separate Deductible? \tYes"), QStringLiteral("Separate Copayment? \tNo"),
             QStringLiteral("Separate Out of Pocket Limit? \tNo"), QStringLiteral("Carryover Deductible: \tNone."),
             QStringLiteral("Lifetime Limit: \tNone."), QStringLiteral("Annual Limit: \tNone."),
             QStringLiteral("Benefit Contact Phone: \t(555) 123-4567")}));
    QCoreApplication::processEvents();  // the list lays its items out
    saveScreen(wizardWindow(), QStringLiteral("AddBenefitCategoryWizard_summary"));
}

TEST_P(AddBenefitCategoryWizardTest, WithoutAPolicyItWarnsAndCloses)
{
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Policy")));
    // The reply is queued before the start, because the warning opens while the wizard is starting
    // and waits for it.
    messageBox().answer(mrOk);
    start<W>();
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().text,
              QStringLiteral("Add at least one Insurance Policy before adding a Benefit Category!"));
    EXPECT_EQ(messageBox().requests().first().topic, 1019);
    EXPECT_TRUE(ended());
}

// A key that exists reached without the key step (the index, or the form view) updates
// the stored category instead of writing a second one for the key; a key that does not
// exist makes a new category even when the record was loaded for another key.
TEST_P(AddBenefitCategoryWizardTest, FinishUpdatesTheStoredCategoryOfTheKey)
{
    seed();
    start<W>();
    next();
    wizardWindow()->setChooserValue(period);
    next();
    wizardWindow()->setChooserValue(1);
    next();
    wizardWindow()->setChooserValue(1);
    // The index jumps over the key step.
    categoryWizard()->gotoStep(W::stDeductible);
    // The network class was chosen without pressing Next, so gotoStep() must take over the answer
    // of the step it leaves. Otherwise Finish would have no complete key to find the stored
    // category by.
    wizardWindow()->setFloatValue(275);
    next();
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(categoryCount(), 1);
    auto stored = categories();
    EXPECT_EQ(stored->getIdentifier(), existing);
    EXPECT_DOUBLE_EQ(stored->getDeductible(), 275);
    // The first wizard is let go before another is started; its 275 is now the stored deductible
    // that the second half loads.
    freeWizard();

    // Loaded at the key step, then moved to another key past it: a new category.
    start<W>();
    next();
    wizardWindow()->setChooserValue(period);
    next();
    wizardWindow()->setChooserValue(1);
    next();
    wizardWindow()->setChooserValue(1);
    next();
    ASSERT_EQ(step(), W::stCategoryKey);
    next();
    // The record loaded for (1, 1) stays in the wizard while the key changes to (1, 2), and the
    // jump to the summary avoids the key step that would look it up again.
    categoryWizard()->gotoStep(W::stNetworkClass);
    wizardWindow()->setChooserValue(2);
    categoryWizard()->gotoStep(W::stSummary);
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(categoryCount(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails WHERE NetworkClassID = 1")), 1);
    // The new row carries the 275 loaded from the other category. Only passing the key step again
    // drops loaded values; jumping past it keeps them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails WHERE NetworkClassID = 2 AND "
                                   "Deductible = 275")),
              1);
}

// The contact is written, then the category fails: neither stays, the wizard stays open
// with its answers, and once mended a second Finish writes both once.
TEST_P(AddBenefitCategoryWizardTest, AFailingWriteLeavesNothingAndASecondFinishWritesOnce)
{
    // Each injection drops a column the write needs and later adds it again, so the failure comes
    // from the database itself.
    struct Injection {
        const char* name;
        QString breakIt;
        QString mendIt;
    };
    // The first entry fails before anything is written. The second lets the contact's INSERT
    // succeed and then fails on the category, so the contact must be undone as well.
    const Injection injections[] = {
        {"the contact's INSERT", QStringLiteral("ALTER TABLE BenefitContact DROP COLUMN City"),
         QStringLiteral("ALTER TABLE BenefitContact ADD COLUMN City ") + columnType(QStringLiteral("text"))},
        {"the category's INSERT after the contact's",
         QStringLiteral("ALTER TABLE BenefitsPeriodDetails DROP COLUMN "
                        "Deductible"),
         QStringLiteral("ALTER TABLE BenefitsPeriodDetails ADD COLUMN Deductible ") +
             columnType(QStringLiteral("money"))},
    };
    for (const Injection& injection : injections) {
        SCOPED_TRACE(injection.name);
        seed();
        if (HasFatalFailure())
            return;
        // Exactly one message is expected per injection, so requests left from the previous one
        // must not be counted.
        messageBox().reset();
        const int categoriesBefore = categoryCount();
        const int contactsBefore = contactCount();
        start<W>();
        next();
        wizardWindow()->setChooserValue(period);
        next();
        wizardWindow()->setChooserValue(6);
        next();
        wizardWindow()->setChooserValue(2);
        next();
        next();
        wizardWindow()->setFloatValue(125);
        next();
        categoryWizard()->gotoStep(W::stContactAddress);
        wizardWindow()->setAddress(QStringLiteral("9 Elm"), {}, QStringLiteral("Dover"), QStringLiteral("DE"), {});
        next();
        categoryWizard()->gotoStep(W::stSummary);

        // The column is dropped only after the walk, so all the steps read intact tables and
        // Finish is the first to meet the gap.
        ASSERT_TRUE(db->exec(injection.breakIt));
        messageBox().answer(mrCancel);  // the database error
        command(vcFinish);
        EXPECT_EQ(messageBox().requests().size(), 1);
        ASSERT_FALSE(ended()) << "the wizard stays open";
        EXPECT_EQ(categoryCount(), categoriesBefore);
        EXPECT_EQ(contactCount(), contactsBefore);
        // The contact may have had an identifier before the failure. If the category kept it, the
        // second Finish would refer to a row that was rolled back.
        EXPECT_EQ(categoryWizard()->category().getBenefitContactID(), -1) << "no contact chosen, as before";
        // Back at -1 the contact counts as not stored yet, so the next Finish inserts it again.
        EXPECT_EQ(categoryWizard()->contact().getIdentifier(), -1);
        EXPECT_DOUBLE_EQ(categoryWizard()->category().getDeductible(), 125);

        ASSERT_TRUE(db->exec(injection.mendIt));
        command(vcFinish);
        ASSERT_TRUE(ended());
        EXPECT_EQ(categoryCount(), categoriesBefore + 1);
        EXPECT_EQ(contactCount(), contactsBefore + 1);
        // count() returns the single number a query yields; here that is the new contact's
        // identifier, needed to prove that the category points at this very row.
        const int contact =
            count(QStringLiteral("SELECT Identifier FROM BenefitContact WHERE Address1 = '9 Elm' AND City = 'Dover'"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails WHERE BenefitClassID = 6 AND "
                                       "NetworkClassID = 2 AND Deductible = 125 AND BenefitContactID = %1")
                            .arg(contact)),
                  1);
        freeWizard();
    }
}

// Runs each TEST_P above once per engine, with the engine in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, AddBenefitCategoryWizardTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

}  // namespace add_benefit_category_wizard_test
