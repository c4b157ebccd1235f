// The new-benefits-period wizard on SQLite and PostgreSQL: the steps it shows for each
// kind of policy, the rows its Finish writes, and a Finish that fails part-way.
#include <gtest/gtest.h>

#include <QMap>

#include <functional>

#include "data/LiteQuery.h"
#include "dataentry/wizards/NewBenefitsPeriodWizard.h"
#include "dataentry/wizards/WizardDatabaseFixture.h"
#include "foundation/Date.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteListBox.h"

namespace new_benefits_period_wizard_test {

using namespace quillory::test;
using W = TNewBenefitsPeriodWizard;
using Period = TBenefitsPeriodSchema;
using Category = TBenefitsPeriodDetailsSchema;

namespace {

// Each test drives the real wizard through its controller: start<W>() opens it, the window's
// setters fill in the answer of the step shown, and commands move it on. The results are then read
// back from the database rather than from the wizard. Tests that need policies call seed() first,
// because the identifiers below mean nothing until it has run.
class NewBenefitsPeriodWizardTest : public WizardDatabaseTest {
protected:
    // Acme (medical) has one current period with two categories; Beta (dental) none;
    // Cora (medical) two current periods (one category each) and an old closed one.
    void seed()
    {
        // Tests that loop over cases seed again for each one, so the rows of the previous round go
        // first, details before periods and periods before policies. An ASSERT in this helper
        // leaves only the helper, which is why the looping tests check HasFatalFailure() after
        // calling it.
        for (const char* table : {"BenefitsPeriodDetails", "BenefitsPeriod", "Policy"})
            ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table))));
        acme = addPolicy(QStringLiteral("Acme"), 1);
        beta = addPolicy(QStringLiteral("Beta"), 2);
        cora = addPolicy(QStringLiteral("Cora"), 1);
        // The first of the terms is the deductible. Acme's 500 is the value the wizard is later
        // expected to propose for the new period.
        Terms acmeTerms{500, 20, 2000, 3000, 15, 3, 100000};
        acmeCurrent = addPeriod(acme, QStringLiteral("Acme - Medical (2023)"), day(2023, 1, 1), true, acmeTerms);
        addCategory(acmeCurrent, 1, 1, 500);
        addCategory(acmeCurrent, 4, 2, 1000, 5000);
        // Only the first two terms are given; -1 stands for a term that is not set.
        Terms coraTerms{250, 10, -1, -1, -1, -1, -1};
        coraOld = addPeriod(cora, QStringLiteral("Cora - Medical (2020)"), day(2020, 1, 1), false, coraTerms);
        coraFirst = addPeriod(cora, QStringLiteral("Cora - Medical (2022)"), day(2022, 1, 1), true, coraTerms);
        // The two current periods differ in their deductible, 250 against 900, so the amount in
        // the new period shows which of them was taken as the model.
        coraTerms.deductible = 900;
        coraSecond = addPeriod(cora, QStringLiteral("Cora - Medical (2023)"), day(2023, 1, 1), true, coraTerms);
        addCategory(coraFirst, 1, 1, 250);
        addCategory(coraSecond, 2, 1, 900);
        TCustomControllerManager::instance().useDataController(nullptr);
    }

    // The cast is unchecked, so this may be called only after start<W>() and while that wizard
    // still exists.
    W* periodWizard() const { return static_cast<W*>(controller.data()); }

    // Next with the answer of the step shown; the boxes the step may show are answered.
    void next(int boxes = 0)
    {
        // The answers are queued before the command because a box opens while the command runs.
        // The number passed has to match the boxes the step really shows.
        for (int i = 0; i < boxes; ++i)
            messageBox().answer(mrOk);
        command(vcNextStep);
    }

    // The periods of a policy, in the order of their keys.
    std::unique_ptr<Period> periodsOf(int policy)
    {
        // The callback sets the policy on the record set as its filter; the caller owns the set
        // returned. It holds the rows as they were read, so a test fetches it again after a
        // further Finish.
        return rows<Period>([&](Period& p) { p.setPolicyID(policy); });
    }
    std::unique_ptr<Category> categoriesOf(int period)
    {
        return rows<Category>([&](Category& c) { c.setBenefitsPeriodID(period); });
    }

    // These keys stay -1 until seed() fills them, and each later seed() replaces them. Anything
    // built from them, such as a map of names to keys, must therefore be built after seeding.
    int acme = -1;
    int beta = -1;
    int cora = -1;
    int acmeCurrent = -1;
    int coraOld = -1;
    int coraFirst = -1;
    int coraSecond = -1;
};

// One walk through the wizard: what is answered where, and what it leads to.
struct PeriodCase {
    const char* name;
    // The answers, by step: a policy's name at step 2, a period at step 3, an amount at
    // the deductible step; a second policy chosen after going back from the start date.
    const char* policy;
    // A name such as "Cora first", looked up among the seeded keys. It is read only if the walk
    // reaches the step that offers several periods.
    const char* replaced;  // "" none
    // The marker is -2 because -1 is already a meaningful amount: a term that is not set, as
    // newDeductible has it for Beta.
    double deductible;  // -2: keep what the step shows
    const char* secondPolicy;  // "" none
    // Every step in the order it was shown, repeats after going back included, ending with the
    // summary.
    QList<int> visited;
    // The topics of the message boxes, in order. One mrOk is queued for each of them before the
    // wizard starts.
    QList<int> boxTopics;
    // The rows expected.
    const char* replacedPeriod;  // the period closed, "" none
    // The number of categories the new period receives, which is 0 whenever no period is replaced.
    int copied;
    double newDeductible;
    const char* description;
};

}  // namespace

// Each case walks from the welcome step to the summary, answering by step rather than by position,
// so one loop serves every path. It then compares the steps and boxes met with the expected ones,
// and after Finish checks the new period, every older period and the copied categories.
TEST_P(NewBenefitsPeriodWizardTest, AnswerSequencesVisitTheirStepsAndWriteTheirRows)
{
    // Step 3, the choice among several current periods, is missing here because it is shown only
    // for a policy that has more than one.
    const QList<int> all = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const QList<int> withChoice = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // In the fourth case Acme's deductible of 500 is proposed before the user goes back and picks
    // Beta. Beta has nothing to replace or copy, yet the 500 already proposed stays in the new
    // period, whereas choosing Beta from the start gives -1.
    const PeriodCase cases[] = {
        {"one current period: its terms are proposed and taken",
         "Acme",
         "",
         -2,
         "",
         all,
         {},
         "Acme current",
         2,
         500,
         "Acme - Medical (2024)"},
        {"a proposed term typed over", "Acme", "", 750, "", all, {}, "Acme current", 2, 750, "Acme - Medical (2024)"},
        {"a policy without a current period", "Beta", "", -2, "", all, {1020}, "", 0, -1, "Beta - Dental (2024)"},
        {"one current period, then back to a policy without one",
         "Acme",
         "",
         -2,
         "Beta",
         {1, 2, 4, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {1020},
         "",
         0,
         500,
         "Beta - Dental (2024)"},
        {"several current periods: the one chosen is replaced",
         "Cora",
         "Cora first",
         -2,
         "",
         withChoice,
         {1021},
         "Cora first",
         1,
         250,
         "Cora - Medical (2024)"},
        {"several current periods: the other one",
         "Cora",
         "Cora second",
         -2,
         "",
         withChoice,
         {1021},
         "Cora second",
         1,
         900,
         "Cora - Medical (2024)"},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        if (HasFatalFailure())
            return;
        // The requests recorded in an earlier case would otherwise be counted among this one's
        // topics.
        messageBox().reset();
        const QMap<QString, int> ids = {{"Acme", acme},
                                        {"Beta", beta},
                                        {"Cora", cora},
                                        {"Acme current", acmeCurrent},
                                        {"Cora first", coraFirst},
                                        {"Cora second", coraSecond}};
        const int periodsBefore = count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod"));
        const int categoriesBefore = count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails"));
        for (int i = 0; i < c.boxTopics.size(); ++i)
            messageBox().answer(mrOk);
        start<W>();
        ASSERT_EQ(step(), W::stWelcome);
        EXPECT_EQ(wizardWindow()->getWizardCaption(), QStringLiteral("Start a New Benefits Period"));
        QList<int> visited;
        // True from the start when there is no second policy, so the step back is never taken.
        // Otherwise it turns true at the first visit to the start date and from then on selects
        // the second policy.
        bool switched = QString::fromLatin1(c.secondPolicy).isEmpty();
        // The guard ends the loop if the wizard stops advancing. The longest expected walk has 13
        // entries, so 40 leaves ample room, and a walk cut short shows up as a wrong list of
        // visited steps.
        for (int guard = 0; guard < 40 && step() != W::stSummary; ++guard) {
            visited << step();
            switch (step()) {
            case W::stPolicy:
                wizardWindow()->setChooserValue(
                    ids.value(QString::fromLatin1(switched && *c.secondPolicy ? c.secondPolicy : c.policy)));
                break;
            case W::stReplacedPeriod:
                // Cora has three periods, but the closed one of 2020 must not be offered.
                EXPECT_EQ(wizardWindow()->chooserList()->count(), 2) << "the policy's current periods";
                wizardWindow()->setChooserValue(ids.value(QString::fromLatin1(c.replaced)));
                break;
            case W::stStartDate:
                wizardWindow()->setDateValue(day(2024, 1, 1));
                // Going back replaces the Next of this round, so the continue skips next() at the
                // end of the loop. For Acme the step before the start date is the policy, since
                // step 3 was not shown, which gives the sequence 1, 2, 4, 2, 4.
                if (!switched) {
                    switched = true;
                    command(vcBackStep);
                    continue;
                }
                break;
            case W::stDeductible:
                if (c.deductible != -2)
                    wizardWindow()->setFloatValue(c.deductible);
                break;
            default: break;
            }
            next();
        }
        // The loop stops on reaching the summary without recording it, so it is added here.
        visited << step();
        EXPECT_EQ(visited, c.visited);
        QList<int> topics;
        for (const TMessageRequest& request : messageBox().requests())
            topics << request.topic;
        EXPECT_EQ(topics, c.boxTopics);

        const QStringList summary = periodWizard()->summaryLines();
        ASSERT_FALSE(summary.isEmpty());
        EXPECT_EQ(summary.first(), QStringLiteral("Start Date: \t01/01/2024"));
        command(vcFinish);
        ASSERT_TRUE(ended());

        const int policy = ids.value(QString::fromLatin1(switched && *c.secondPolicy ? c.secondPolicy : c.policy));
        auto periods = periodsOf(policy);
        int newId = -1;
        // No seeded period starts on January 1, 2024, so the start date alone identifies the row
        // Finish added. The loop runs on to the end of the set, and locate() below brings the
        // cursor back to that row.
        for (bool more = periods->first(); more && !periods->eof(); more = periods->next())
            if (periods->getStartDate() == day(2024, 1, 1))
                newId = periods->getIdentifier();
        ASSERT_NE(newId, -1) << "the new period is stored";
        ASSERT_TRUE(periods->locate(Period::fIdentifier, newId));
        EXPECT_EQ(periods->getDescription(), QString::fromLatin1(c.description));
        EXPECT_TRUE(periods->getIsCurrent());
        EXPECT_FALSE(TDate::isDateSet(periods->getEndDate()));
        EXPECT_DOUBLE_EQ(periods->getDefaultDeductible(), c.newDeductible);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod")), periodsBefore + 1);

        // The replaced period ends the day before; every other period is as it was.
        const int replaced = ids.value(QString::fromLatin1(c.replacedPeriod), -1);
        // A callback that sets nothing leaves the set unfiltered, so periods of the other policies
        // are checked too.
        auto everyPeriod = rows<Period>([](Period&) {});
        for (bool more = everyPeriod->first(); more && !everyPeriod->eof(); more = everyPeriod->next()) {
            const int id = everyPeriod->getIdentifier();
            if (id == newId)
                continue;
            SCOPED_TRACE(everyPeriod->getDescription().toStdString());
            if (id == replaced) {
                EXPECT_FALSE(everyPeriod->getIsCurrent());
                EXPECT_EQ(everyPeriod->getEndDate(), day(2023, 12, 31));
            } else {
                // Of the seeded periods only Cora's oldest was stored as not current, and none of
                // them was given an end date.
                EXPECT_EQ(everyPeriod->getIsCurrent(), id != coraOld);
                EXPECT_FALSE(TDate::isDateSet(everyPeriod->getEndDate()));
            }
        }
        // The categories of the replaced period, copied with every column.
        auto copied = categoriesOf(newId);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails")), categoriesBefore + c.copied);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails WHERE BenefitsPeriodID = %1").arg(newId)),
            c.copied);
        // Without a replaced period its key is -1, so there are no originals to compare with.
        if (c.copied == 0)
            continue;
        auto originals = categoriesOf(replaced);
        ASSERT_EQ(copied->getRecordCount(), originals->getRecordCount());
        // Both sets are walked side by side, which pairs each copy with its original only if they
        // come in the same order. The counts were asserted equal first, so neither set can run out
        // early and hide a missing row.
        for (bool more = copied->first() && originals->first(); more && !copied->eof();
             more = copied->next() && originals->next()) {
            EXPECT_NE(copied->getIdentifier(), originals->getIdentifier());
            // The comparison starts at the benefit class because a copy must differ from its
            // original in its own key and in the period it belongs to.
            for (int field = Category::fBenefitClassID; field < Category::FieldCount; ++field)
                EXPECT_EQ(copied->getFieldValue(field), originals->getFieldValue(field))
                    << copied->getFieldName(field).toStdString();
        }
    }
}

// Beta has no current period to propose terms, so a step left untouched stays unset. The summary
// must then word the absence, and must not confuse it with a zero that was entered.
TEST_P(NewBenefitsPeriodWizardTest, SummaryListsTheTermsAndTheirAbsence)
{
    seed();
    start<W>();
    next();
    wizardWindow()->setChooserValue(beta);
    next(1);
    wizardWindow()->setDateValue(day(2024, 7, 15));
    next();
    // The amounts follow the order of the steps from the deductible on; -1 leaves a step
    // unanswered. The carryover takes a whole number and is handled inside the loop: it comes up
    // before the sixth amount, so that round answers two steps and the six amounts cover seven.
    const double amounts[] = {100, -1, -1, 4000, -1, -1};
    for (double amount : amounts) {
        if (step() == W::stCarryover) {
            wizardWindow()->setIntValue(0);
            next();
        }
        if (amount >= 0)
            wizardWindow()->setFloatValue(amount);
        next();
    }
    ASSERT_EQ(step(), W::stSummary);
    // The carryover of 0 is printed as a value, while an unset amount reads "None." or, for the
    // copay limit, "No Limit.".
    EXPECT_EQ(periodWizard()->summaryLines(),
              QStringList({QStringLiteral("Start Date: \t07/15/2024"), QStringLiteral("Deductible: \t100.00"),
                           QStringLiteral("Copay Rate: \tNone."), QStringLiteral("Copay Limit: \tNo Limit."),
                           QStringLiteral("Max. Out of Pocket: \t4000.00"), QStringLiteral("Encounter Fee: \tNone."),
                           QStringLiteral("Carryover Period: \t0"), QStringLiteral("Annual Limit: \tNone.")}));
    QCoreApplication::processEvents();  // the list lays its items out
    saveScreen(wizardWindow(), QStringLiteral("NewBenefitsPeriodWizard_summary"));
}

TEST_P(NewBenefitsPeriodWizardTest, WithoutAPolicyItWarnsAndCloses)
{
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Policy")));
    // The warning appears while the wizard is starting, so its answer has to be waiting
    // beforehand.
    messageBox().answer(mrOk);
    start<W>();
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().text,
              QStringLiteral("You must add an Insurance Policy to the Quillory before you can add a new Benefits "
                             "Period!"));
    EXPECT_EQ(messageBox().requests().first().kind, mkWarning);
    EXPECT_EQ(messageBox().requests().first().topic, 1019);
    // No command was sent: the wizard ended by itself once the warning was answered.
    EXPECT_TRUE(ended());
}

TEST_P(NewBenefitsPeriodWizardTest, ALongDescriptionIsCutToItsColumnBetweenCharacters)
{
    seed();
    // 71 letters and a character of two code units: the column's 72 would split it.
    const QString carrier = QString(71, QLatin1Char('A')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    const int policy = addPolicy(carrier, 1);
    TCustomControllerManager::instance().useDataController(nullptr);
    start<W>();
    next();
    wizardWindow()->setChooserValue(policy);
    // This policy has no periods yet, so leaving the policy step raises one box, as it does for
    // Beta.
    next(1);
    wizardWindow()->setDateValue(day(2024, 1, 1));
    next();
    // Finish is given right after the start date, with the terms left unanswered, since only the
    // description matters here.
    command(vcFinish);
    ASSERT_TRUE(ended());
    auto periods = periodsOf(policy);
    ASSERT_EQ(periods->getRecordCount(), 1);
    // The carrier's name opens the description, so the cut falls inside it. Room for 72 code units
    // would take the 71 letters and half of the last character; that character is dropped whole,
    // and nothing of the text after the name remains.
    EXPECT_EQ(periods->getDescription(), QString(71, QLatin1Char('A')));
}

TEST_P(NewBenefitsPeriodWizardTest, FinishWithoutTheChoiceOfSeveralPeriodsGoesToIt)
{
    seed();
    start<W>();
    next();
    wizardWindow()->setChooserValue(cora);
    // Several current periods raise a box of their own before the step that lists them.
    next(1);
    ASSERT_EQ(step(), W::stReplacedPeriod);
    QCoreApplication::processEvents();
    saveScreen(wizardWindow(), QStringLiteral("NewBenefitsPeriodWizard_replacedPeriod"));
    // The index jumps past the choice: Finish comes back to it and stores nothing.
    periodWizard()->gotoStep(W::stSummary);
    command(vcFinish);
    EXPECT_FALSE(ended());
    EXPECT_EQ(step(), W::stReplacedPeriod);
    // The start date has not been answered yet, so a period stored too early would show up here
    // without one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod WHERE StartDate IS NULL")), 0);
    wizardWindow()->setChooserValue(coraSecond);
    next();
    wizardWindow()->setDateValue(day(2024, 1, 1));
    next();
    command(vcFinish);
    EXPECT_TRUE(ended());
    // Cora's three seeded periods and exactly one new one, although Finish was given twice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod WHERE PolicyID = %1").arg(cora)), 4);
}

// A new period that does not start after the one it replaces would close that one before
// its own start: Finish says so, goes to the start date and writes nothing. "1/1" typed
// in December for the coming year reads as this year's January 1, the replaced period's
// own start.
TEST_P(NewBenefitsPeriodWizardTest, AStartNotAfterTheReplacedPeriodsIsRefusedAtFinish)
{
    // One start equal to that of Acme's current period and one before it: both would give the old
    // period an end earlier than its start.
    for (const TDateTime tooEarly : {day(2023, 1, 1), day(2022, 6, 30)}) {
        SCOPED_TRACE(TDate(tooEarly).asFormattedString(QStringLiteral("mm/dd/yyyy")).toStdString());
        seed();
        if (HasFatalFailure())
            return;
        messageBox().reset();
        const int periodsBefore = count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod"));
        start<W>();
        next();
        wizardWindow()->setChooserValue(acme);
        next();
        wizardWindow()->setDateValue(tooEarly);
        next();
        // The remaining terms do not matter here, so the test jumps to the summary. Finish has to
        // check the date itself, whatever path led to it.
        periodWizard()->gotoStep(W::stSummary);
        messageBox().answer(mrOk);
        command(vcFinish);
        ASSERT_FALSE(ended());
        // Acme has a single current period and raises no box on the way, so the one request is the
        // refusal. Its text must name the start of the replaced period.
        ASSERT_EQ(messageBox().requests().size(), 1);
        EXPECT_TRUE(messageBox().requests().first().text.contains(QStringLiteral("01/01/2023")));
        EXPECT_EQ(step(), W::stStartDate);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod")), periodsBefore);
        auto periods = periodsOf(acme);
        ASSERT_TRUE(periods->locate(Period::fIdentifier, acmeCurrent));
        EXPECT_TRUE(periods->getIsCurrent());
        EXPECT_FALSE(TDate::isDateSet(periods->getEndDate()));

        // The day after the replaced period's start is a start it can end before.
        wizardWindow()->setDateValue(day(2023, 1, 2));
        next();
        periodWizard()->gotoStep(W::stSummary);
        command(vcFinish);
        ASSERT_TRUE(ended());
        // The set read earlier shows the rows before this Finish, so they are read again.
        periods = periodsOf(acme);
        ASSERT_TRUE(periods->locate(Period::fIdentifier, acmeCurrent));
        // The old period ends the day before the new start of January 2, on the very day it began:
        // the shortest period that is accepted.
        EXPECT_EQ(periods->getEndDate(), day(2023, 1, 1));
        freeWizard();
    }
}

// A write of the Finish fails: nothing of it stays, the wizard stays open with its
// answers, and once the table is mended a second Finish writes everything once.
TEST_P(NewBenefitsPeriodWizardTest, AFailingWriteLeavesNothingAndASecondFinishWritesOnce)
{
    const bool pg = engine() == Engine::PostgreSQL;
    // The statements of breakIt run just before the first Finish and those of mendIt before the
    // second, each list in order.
    struct Injection {
        const char* name;
        QStringList breakIt;
        QStringList mendIt;
    };
    // The copy of the second category (the one with a copayment limit) is refused.
    const QStringList refuseCopy = pg
        ? QStringList{QStringLiteral("CREATE FUNCTION refuse_copy() RETURNS trigger AS $$ BEGIN "
                                     "IF NEW.CopayLimit = 5000 THEN RAISE EXCEPTION 'refused'; END IF; "
                                     "RETURN NEW; END $$ LANGUAGE plpgsql"),
                      QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON BenefitsPeriodDetails "
                                     "FOR EACH ROW EXECUTE FUNCTION refuse_copy()")}
        : QStringList{QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON BenefitsPeriodDetails "
                                     "WHEN NEW.CopayLimit = 5000 BEGIN SELECT RAISE(ABORT, 'refused'); END")};
    // Dropping a column makes a statement that names it fail, which stops the Finish at a chosen
    // write. The third case is the hardest to undo, as the new period and its first category have
    // been written by the time the copy is refused.
    const Injection injections[] = {
        {"the new period's INSERT",
         {QStringLiteral("ALTER TABLE BenefitsPeriod DROP COLUMN Description")},
         {QStringLiteral("ALTER TABLE BenefitsPeriod ADD COLUMN Description ") + columnType(QStringLiteral("text"))}},
        {"the old period's UPDATE",
         {QStringLiteral("ALTER TABLE BenefitsPeriod DROP COLUMN EndDate")},
         {QStringLiteral("ALTER TABLE BenefitsPeriod ADD COLUMN EndDate ") + columnType(QStringLiteral("date"))}},
        {"the second category's INSERT",
         refuseCopy,
         {pg ? QStringLiteral("DROP TRIGGER refuse ON BenefitsPeriodDetails") : QStringLiteral("DROP TRIGGER refuse")}},
    };
    for (const Injection& injection : injections) {
        SCOPED_TRACE(injection.name);
        seed();
        if (HasFatalFailure())
            return;
        messageBox().reset();
        // This is the text of a query, not a result. It counts the current periods and is run
        // before and after the failure, with QBool supplying the value for false in the form the
        // engine in use expects.
        const QString snapshot = QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod WHERE IsCurrent <> %1")
                                     .arg(TDataController::instance()->QBool(false));
        const int periodsBefore = count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod"));
        const int currentBefore = count(snapshot);
        const int categoriesBefore = count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails"));
        start<W>();
        next();
        wizardWindow()->setChooserValue(acme);
        next();
        wizardWindow()->setDateValue(day(2024, 1, 1));
        next();
        // 640 differs from the proposed 500, so it shows that a typed answer survives the failure,
        // and it identifies the new row afterwards.
        wizardWindow()->setFloatValue(640);
        next();
        periodWizard()->gotoStep(W::stSummary);

        // The tables are broken only now, after all steps have been answered, so that nothing but
        // Finish meets the damage.
        for (const QString& statement : injection.breakIt)
            ASSERT_TRUE(db->exec(statement));
        messageBox().answer(mrCancel);  // the database error
        command(vcFinish);
        // A single box: the first error ends the Finish, and no later write is tried that could
        // report another.
        EXPECT_EQ(messageBox().requests().size(), 1);
        ASSERT_FALSE(ended()) << "the wizard stays open";
        EXPECT_EQ(step(), W::stSummary);
        // The three counts must be back at their old values. A category or period left behind
        // raises a total, and an old period already closed lowers the number of current ones.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails")), categoriesBefore);
        EXPECT_EQ(count(snapshot), currentBefore);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod")), periodsBefore);
        EXPECT_DOUBLE_EQ(periodWizard()->newPeriod().getDefaultDeductible(), 640);
        // The record in memory must not keep a key from the undone INSERT. With -1 it still counts
        // as new, so the second Finish has to insert it.
        EXPECT_EQ(periodWizard()->newPeriod().getIdentifier(), -1);

        for (const QString& statement : injection.mendIt)
            ASSERT_TRUE(db->exec(statement));
        // Nothing is answered again: the same open wizard finishes with the answers it kept.
        command(vcFinish);
        ASSERT_TRUE(ended());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod")), periodsBefore + 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails")), categoriesBefore + 2);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod WHERE PolicyID = %1 AND "
                                       "DefaultDeductible = 640")
                            .arg(acme)),
                  1);
        // Acme's original category and its single copy. A third would mean that something of the
        // first attempt had stayed.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails WHERE CopayLimit = 5000")), 2);
        auto periods = periodsOf(acme);
        ASSERT_TRUE(periods->locate(Period::fIdentifier, acmeCurrent));
        EXPECT_FALSE(periods->getIsCurrent());
        EXPECT_EQ(periods->getEndDate(), day(2023, 12, 31));
        freeWizard();
    }
}

// Every TEST_P above runs once per engine, and engineParamName puts the engine into the name of
// the test.
INSTANTIATE_TEST_SUITE_P(Engines, NewBenefitsPeriodWizardTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

}  // namespace new_benefits_period_wizard_test
