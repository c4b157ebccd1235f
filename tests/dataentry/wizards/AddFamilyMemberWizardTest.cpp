// The family-member wizard walked through its window on SQLite and PostgreSQL: the steps
// each answer brings or skips, the Person row, its policy links and standing cases, the
// user's own row, and a finish that is stored whole or not at all.
#include <gtest/gtest.h>

#include <QListWidget>

#include <functional>

#include "dataentry/wizards/AddFamilyMemberWizard.h"
#include "dataentry/wizards/HouseholdWizardFixture.h"
#include "schemas/household/CasesSchema.h"
#include "schemas/household/PersonPolicyMatrixSchema.h"
#include "schemas/lists/RelationshipDetailsListSchema.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteEdit.h"

namespace add_family_member_wizard_test {

using namespace quillory::test;
using W = TAddFamilyMemberWizard;

namespace {

// Runs each scenario against a database that SetUp has seeded with two policies. A scenario calls
// start(), takes the map from defaults(), replaces or removes entries, lets walk() press through
// the steps, sends vcFinish and then reads the stored rows back from the database. The window
// pointer, the controller and the listener come from the base fixture and are shared by start(),
// wizard() and the scenarios, so start() has to come before any of them is used.
class AddFamilyMemberWizardTest : public HouseholdWizardFixture {
protected:
    void SetUp() override
    {
        HouseholdWizardFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the policies would be added to a database that was never opened properly.
        if (HasFatalFailure())
            return;
        // The start date of each policy matters later: the link between a member and a policy is
        // expected to begin on that policy's date.
        acme = addPolicy(QStringLiteral("Acme"), 1, day(2024, 1, 1), QStringLiteral("Acme - Medical"));
        smile = addPolicy(QStringLiteral("Smile"), 2, day(2023, 7, 1), QStringLiteral("Smile - Dental"));
        // A baseline taken after seeding, so that scenarios can check for one more row, or for no
        // change, without knowing how many people the household starts with.
        peopleBefore = rows(QStringLiteral("Person"));
    }

    // Opens a new wizard and points controller and window at it. Scenarios that loop call it once
    // per case, after the previous wizard has ended.
    void start(bool isSelf = false)
    {
        auto* wizard = new TAddFamilyMemberWizard(std::make_unique<TfrmWizard>());
        controller = wizard;
        // The flag is set before run(), so the wizard already knows whose row it edits when it
        // starts.
        wizard->setIsSelf(isSelf);
        wizard->run();
        window = dynamic_cast<TfrmWizard*>(wizard->wizard());
    }
    // Call it only between start() and the end of the wizard, because the result of the cast is
    // dereferenced without a check.
    TAddFamilyMemberWizard& wizard() { return *dynamic_cast<TAddFamilyMemberWizard*>(controller.data()); }

    // The answers of a complete walk; a scenario replaces some.
    Answers defaults() const
    {
        // The keys are step numbers. Work phone has no entry, so that step is passed without an
        // answer. An entry for a step that the walk skips goes unused: with Spouse and Wife the
        // gender is stored as 2, although the entry here would choose 1.
        return {
            {W::sName,
             [](TfrmWizard& w) {
                 w.setFirstName(QStringLiteral("Ann"));
                 w.setMI(QStringLiteral("Q"));
                 w.setLastName(QStringLiteral("Smith"));
             }},
            {W::sRelationship, [](TfrmWizard& w) { w.setChooserValue(2); }},
            {W::sSpecificRelationship, [](TfrmWizard& w) { w.setChooserValue(2); }},
            {W::sExplainOther, [](TfrmWizard& w) { w.setTextValue(QStringLiteral("Partner")); }},
            {W::sGender, [](TfrmWizard& w) { w.setChooserValue(1); }},
            {W::sBirthdate, [](TfrmWizard& w) { w.setDateValue(day(2001, 2, 3)); }},
            {W::sHandicapped, [](TfrmWizard& w) { w.setYesNoValue(false); }},
            {W::sSSN, [](TfrmWizard& w) { w.setTextValue(QStringLiteral("123-45-6789")); }},
            {W::sMaritalStatus, [](TfrmWizard& w) { w.setChooserValue(2); }},
            {W::sEmploymentStatus, [](TfrmWizard& w) { w.setChooserValue(1); }},
            {W::sEmployer, [](TfrmWizard& w) { w.setTextValue(QStringLiteral("Acme Works")); }},
            {W::sAddress,
             [](TfrmWizard& w) {
                 w.setAddress(QStringLiteral("1 Main St"), QString(), QStringLiteral("Springfield"),
                              QStringLiteral("IL"), QStringLiteral("62701"));
             }},
            {W::sHomePhone, [](TfrmWizard& w) { w.setTextValue(QStringLiteral("217-555-0100")); }},
            {W::sPolicies, [this](TfrmWizard& w) { w.setCheckedItems({acme}); }},
        };
    }

    // The Person row of the member, read afresh.
    std::unique_ptr<TPersonSchema> member(const QString& firstName)
    {
        // The first name set after reset() serves as the search condition for restore(). The
        // scenarios therefore need a first name that occurs once in the table.
        auto person = std::make_unique<TPersonSchema>();
        person->reset();
        person->setFirstName(firstName);
        // EXPECT is used because an ASSERT can't stand in a function that returns a value. The
        // caller gets the object even when the row wasn't found.
        EXPECT_TRUE(person->restore());
        EXPECT_EQ(person->getRecordCount(), 1);
        return person;
    }

    // Both hold -1 until SetUp stores the identifiers that addPolicy() returns.
    int acme = -1;
    int smile = -1;
    int peopleBefore = 0;
};

// Every case runs a whole wizard on the same database, so a case has to remove its own rows before
// the next one begins.
TEST_P(AddFamilyMemberWizardTest, EachRelationshipBringsItsStepsAndIsStoredWithItsSpecificRelationshipAndGender)
{
    // The changes are laid over defaults(), skipped names the steps that must not appear, and the
    // rest are the values expected in the Person row, where -1 means that nothing was chosen.
    struct Case {
        const char* name;
        Answers changes;
        QList<int> skipped;
        int relationship;
        int detail;
        int gender;
        QString explanation;
    };
    // Spouse (2) with Wife (2) fixes the gender at 2, so that step is skipped. Foster Child (7)
    // fixes none, so the gender is asked and the default answer 1 is stored. Only the case with
    // relationship 4 visits the explanation, which is why the other cases expect it empty.
    const QList<Case> cases = {
        {"spouse: Wife brings the gender", {}, {W::sExplainOther, W::sGender}, 2, 2, 2, QString()},
        {"child: Foster Child has no gender",
         {{W::sRelationship, [](TfrmWizard& w) { w.setChooserValue(3); }},
          {W::sSpecificRelationship, [](TfrmWizard& w) { w.setChooserValue(7); }}},
         {W::sExplainOther},
         3,
         7,
         1,
         QString()},
        {"other: the explanation is asked",
         {{W::sRelationship, [](TfrmWizard& w) { w.setChooserValue(4); }},
          {W::sSpecificRelationship, [](TfrmWizard& w) { w.setChooserValue(9); }}},
         {},
         4,
         9,
         1,
         QStringLiteral("Partner")},
        {"self: no specific relationship",
         {{W::sRelationship, [](TfrmWizard& w) { w.setChooserValue(1); }}},
         {W::sSpecificRelationship, W::sExplainOther},
         1,
         -1,
         1,
         QString()},
        {"no relationship chosen",
         {{W::sRelationship, [](TfrmWizard& w) { w.clearChooserSelection(); }}},
         {W::sSpecificRelationship, W::sExplainOther},
         -1,
         -1,
         1,
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        Answers answers = defaults();
        // Assigning by key replaces the default answer of that step and leaves the other answers
        // as they were.
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            answers[it.key()] = it.value();
        // This compares the exact list of steps, so a step shown needlessly fails the case just as
        // a step left out does.
        EXPECT_EQ(walk(answers), allStepsBut(W::sSummary, c.skipped));
        command(vcFinish);
        ASSERT_TRUE(ended());
        const auto person = member(QStringLiteral("Ann"));
        EXPECT_EQ(person->getRelationshipToInsured(), c.relationship);
        EXPECT_EQ(person->getRelationshipDetailID(), c.detail);
        EXPECT_EQ(person->getGender(), c.gender);
        EXPECT_EQ(person->getExplainOtherRelationship(), c.explanation);
        // member() expects exactly one Ann. Left in place, this row would make the next case find
        // two.
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Person WHERE FirstName = 'Ann'")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Cases")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM PersonPolicyMatrix")));
    }
}

TEST_P(AddFamilyMemberWizardTest, ANewMemberIsStoredWithLinksAndTwoStandingCasesThenBroadcast)
{
    start();
    if (const QString folder = qEnvironmentVariable("QUILLORY_SCREENS"); !folder.isEmpty())
        saveScreen(window, QStringLiteral("AddFamilyMemberWelcome"));
    Answers answers = defaults();
    // The default answer ticks only one policy. Two are needed here to show that each gets its own
    // link and its own start date.
    answers[W::sPolicies] = [this](TfrmWizard& w) { w.setCheckedItems({acme, smile}); };
    walk(answers);
    // Label and value are parted by a tab, and the second address line has an empty label. The
    // date 2001-02-03 appears month first, and the phone typed with dashes appears with its area
    // code in brackets.
    EXPECT_EQ(summary(),
              (QStringList{
                  "Name: \tAnn Smith",
                  "Relationship: \tSpouse",
                  "Specific Relationship: \tWife",
                  "Gender: \tFemale",
                  "Birthdate: \t02/03/2001",
                  "Handicapped Dependant? \tNO",
                  "Social Security Nr.: \t123-45-6789",
                  "Marital Status: \tMarried",
                  "Employment Status: \tEmployed",
                  "Employer or School: \tAcme Works",
                  "Mailing Address: \t1 Main St",
                  "\tSpringfield, IL  62701",
                  "Home Phone: \t(217) 555-0100",
              }));
    if (const QString folder = qEnvironmentVariable("QUILLORY_SCREENS"); !folder.isEmpty()) {
        QCoreApplication::processEvents();  // the list lays its items out later
        saveScreen(window, QStringLiteral("AddFamilyMemberSummary"));
    }
    // Up to here the answers live only in the wizard; the rows read below are the result of this
    // command.
    command(vcFinish);
    ASSERT_TRUE(ended());

    const auto person = member(QStringLiteral("Ann"));
    const int id = person->getIdentifier();
    // The description is put together from last name, first name and middle initial, which is the
    // text a list of people can sort by.
    EXPECT_EQ(person->getDescription(), QStringLiteral("Smith, Ann Q"));
    EXPECT_EQ(person->getLastName(), QStringLiteral("Smith"));
    EXPECT_EQ(person->getMI(), QStringLiteral("Q"));
    EXPECT_EQ(person->getBirthdate(), day(2001, 2, 3));
    EXPECT_EQ(person->getSSN(), QStringLiteral("123-45-6789"));
    EXPECT_EQ(person->getMaritalStatus(), 2);
    EXPECT_EQ(person->getEmploymentStatus(), 1);
    EXPECT_EQ(person->getCity(), QStringLiteral("Springfield"));
    // The step without an answer has to leave an empty text in the row.
    EXPECT_EQ(person->getWorkPhone(), QString());

    TPersonPolicyMatrixSchema links;
    links.reset();
    links.setPersonID(id);
    ASSERT_TRUE(links.restore());
    // An ASSERT, because the lines below read the first record and then move to the second.
    ASSERT_EQ(links.getRecordCount(), 2);
    EXPECT_EQ(links.getPolicyID(), acme);
    EXPECT_EQ(links.getFirstDate(), day(2024, 1, 1));
    // A new link is open-ended: it has a first date but no last date.
    EXPECT_FALSE(TDate::isDateSet(links.getLastDate()));
    links.next();
    EXPECT_EQ(links.getPolicyID(), smile);
    EXPECT_EQ(links.getFirstDate(), day(2023, 7, 1));

    TCasesSchema cases;
    cases.reset();
    cases.setPersonID(id);
    ASSERT_TRUE(cases.restore());
    // Two cases are expected for one member, however many policies were ticked.
    ASSERT_EQ(cases.getRecordCount(), 2);
    EXPECT_EQ(cases.getDescription(), QStringLiteral("Ann's Well Patient Checkups"));
    EXPECT_EQ(cases.getRemarks(),
              QStringLiteral("This Case is reserved for routine well-patient medical examinations for Ann."));
    EXPECT_TRUE(cases.getIsOpen());
    EXPECT_EQ(cases.getStartDate(), day(2024, 5, 6));
    EXPECT_FALSE(TDate::isDateSet(cases.getEndDate()));
    // The cases are read in the order they come back, the checkups first and the illnesses second.
    cases.next();
    EXPECT_EQ(cases.getDescription(), QStringLiteral("Ann's One-Time Illnesses"));
    EXPECT_EQ(cases.getRemarks(),
              QStringLiteral("This Case is reserved for occasional illnesses for Ann that require "
                             "minimal medical intervention."));

    // Each table once, after the commit (another connection already sees the rows).
    ASSERT_EQ(listener->tables(), (QStringList{"Person", "Cases"}));
    // rowsSeen is the row count the listener found when it was told, so a broadcast sent before
    // the commit would show the old number. The two policy links were written as well, but their
    // table isn't announced.
    EXPECT_EQ(listener->heard[0].rowsSeen, peopleBefore + 1);
    EXPECT_EQ(listener->heard[1].rowsSeen, 2);
}

// One Enter is one command: on the step before the summary, Enter shows the summary and
// stores nothing yet (Finish becomes the default button as Next acts, and must not answer
// the same press); the next Enter finishes and stores what was given.
TEST_P(AddFamilyMemberWizardTest, OneEnterOnTheStepBeforeTheSummaryShowsTheSummaryAndStoresNothing)
{
    start();
    // The scenario works with real key presses, so the window has to be active to receive them.
    activate();
    Answers answers = defaults();
    // Without this entry the walk leaves the policy list untouched, and the ticking is done by
    // mouse and keyboard below.
    answers.remove(W::sPolicies);
    // The second argument ends the walk on the policy step instead of on the summary.
    ASSERT_EQ(walk(answers, W::sPolicies).last(), int(W::sPolicies));
    // The policy ticked with a click and the space bar; Enter in the list.
    TLiteCheckListBox* list = window->checkList();
    for (int i = 0; i < list->count(); ++i)
        if (list->getIdentifier(i) == smile) {
            // The rectangle of an item is given in viewport coordinates, so the click goes to the
            // viewport and not to the list itself. The click picks the row and the space bar then
            // ticks it.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
            QTest::keyClick(list, Qt::Key_Space);
        }
    // Guards the scenario itself: if click and space bar had cancelled each other out, the link
    // check at the end would fail for the wrong reason.
    ASSERT_EQ(window->getCheckedItems(), QList<int>{smile});
    pressEnter();
    EXPECT_EQ(window->getStepNumber(), int(W::sSummary));
    // This has to stop the test, since the second Enter and the checks after it need the wizard to
    // be open.
    ASSERT_FALSE(ended()) << "the wizard finished on the press that showed its summary";
    EXPECT_EQ(rows(QStringLiteral("Person")), peopleBefore);

    pressEnter();
    ASSERT_TRUE(ended());
    const auto person = member(QStringLiteral("Ann"));
    EXPECT_EQ(person->getLastName(), QStringLiteral("Smith"));
    TPersonPolicyMatrixSchema links;
    links.reset();
    links.setPersonID(person->getIdentifier());
    ASSERT_TRUE(links.restore());
    ASSERT_EQ(links.getRecordCount(), 1);
    EXPECT_EQ(links.getPolicyID(), smile);
}

// A telephone number is laid out only when the layout fits its 15-character column; else
// it is kept as typed, and the editor takes no more than the column holds.
TEST_P(AddFamilyMemberWizardTest, ATelephoneNumberIsStoredNoLongerThanItsColumn)
{
    start();
    Answers answers = defaults();
    // Ten digits laid out as (217) 555-0100 already take 14 of the 15 characters, so the extension
    // 12 can't be added to the layout and the typed text is kept.
    answers[W::sHomePhone] = [](TfrmWizard& w) { w.setRawText(QStringLiteral("2175550100 12")); };
    answers[W::sWorkPhone] = [](TfrmWizard& w) {
        // Twenty digits are entered and the editor keeps the first 15, which is the value expected
        // in the row: 217555010012345.
        w.setRawText(QStringLiteral("21755501001234567890"));
        EXPECT_EQ(w.textEdit()->text().size(), 15) << "the editor holds what the column holds";
    };
    walk(answers);
    command(vcFinish);
    ASSERT_TRUE(ended());
    const auto person = member(QStringLiteral("Ann"));
    EXPECT_EQ(person->getHomePhone(), QStringLiteral("2175550100 12"));
    EXPECT_EQ(person->getWorkPhone(), QStringLiteral("217555010012345"));
}

// Goes back from a finished walk and changes the relationship, to show that the dependent answer
// disappears while the gender that came with it stays.
TEST_P(AddFamilyMemberWizardTest, ASpecificRelationshipOfAnotherRelationshipIsClearedWhenTheAnswerChanges)
{
    start();
    Answers answers = defaults();
    walk(answers);
    // Back to the relationship: Spouse and Wife were stored, the gender came with Wife.
    wizard().gotoStep(W::sRelationship);
    // These two checks fix the starting point, so that the -1 further down is known to come from
    // the new answer.
    EXPECT_EQ(wizard().person().getRelationshipDetailID(), 2);
    EXPECT_EQ(wizard().person().getGender(), 2);
    window->setChooserValue(1);  // Self has no specific relationship
    // The new relationship takes effect when the step is left, not when the chooser changes.
    clickNext();
    EXPECT_EQ(window->getStepNumber(), W::sGender) << "the gender is asked again";
    EXPECT_EQ(window->getChooserValue(), 2) << "with the gender already stored";
    EXPECT_EQ(wizard().person().getRelationshipDetailID(), -1);
    // Jumps ahead without visiting the steps between, whose answers were given in the first walk.
    wizard().gotoStep(W::sSummary);
    EXPECT_FALSE(summary().join('\n').contains(QStringLiteral("Specific Relationship")));
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(member(QStringLiteral("Ann"))->getRelationshipDetailID(), -1);
}

// The lists are extended so that one relationship has a single specific relationship. With no
// choice to make, the wizard takes that one itself.
TEST_P(AddFamilyMemberWizardTest, AnOnlySpecificRelationshipWithAGenderSkipsBothStepsAndGivesTheGender)
{
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO RelationshipToInsured ( Identifier, Description ) VALUES ( 5, "
                                "'Ward' )")));
    // Row 99 is the only one for relationship 5 and has gender 1. That settles the specific
    // relationship and the gender together, so both questions drop out.
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO RelationshipDetailsList ( Identifier, Description, "
                                "RelationshipID, Gender ) VALUES ( 99, 'Nephew', 5, 1 )")));
    start();
    Answers answers = defaults();
    answers[W::sRelationship] = [](TfrmWizard& w) { w.setChooserValue(5); };
    // The birthdate step is still visited but gets no answer, so the summary must have no line for
    // it and the stored date must stay unset.
    answers.remove(W::sBirthdate);
    EXPECT_EQ(walk(answers), allStepsBut(W::sSummary, {W::sSpecificRelationship, W::sExplainOther, W::sGender}));
    EXPECT_FALSE(summary().join('\n').contains(QStringLiteral("Birthdate")));
    // A step that was skipped still appears in the summary when its value was filled in.
    EXPECT_TRUE(summary().contains(QStringLiteral("Specific Relationship: \tNephew")));
    command(vcFinish);
    ASSERT_TRUE(ended());
    const auto person = member(QStringLiteral("Ann"));
    EXPECT_EQ(person->getRelationshipDetailID(), 99);
    EXPECT_EQ(person->getGender(), 1);
    EXPECT_FALSE(TDate::isDateSet(person->getBirthdate()));
}

// The person already exists here, so finishing has to change that row, add only the link that
// isn't there yet and create no standing cases.
TEST_P(AddFamilyMemberWizardTest, TheUsersOwnRowIsUpdatedWithoutCasesAndAnExistingLinkIsNotRepeated)
{
    const int self = addPerson(QStringLiteral("Joe"), QStringLiteral("Self"), 1);
    TPersonPolicyMatrixSchema existing;
    existing.reset();
    existing.setPersonID(self);
    existing.setPolicyID(acme);
    // This link exists before the wizard opens. Ticking the same policy again must not produce a
    // second one.
    ASSERT_TRUE(existing.store());
    // Counted after Joe was added, because peopleBefore was taken in SetUp and doesn't include
    // him.
    const int peopleNow = rows(QStringLiteral("Person"));

    start(true);
    // Only what a step needs before Next is enabled: the rest comes from the row.
    Answers answers = defaults();
    // With these answers removed, the walk changes only the marital and employment details, and
    // the name in the summary proves that the existing row was loaded.
    for (const int step : {W::sName, W::sRelationship, W::sSpecificRelationship, W::sGender, W::sBirthdate,
                           W::sHandicapped, W::sSSN, W::sAddress, W::sHomePhone, W::sPolicies})
        answers.remove(step);
    walk(answers);
    EXPECT_TRUE(summary().contains(QStringLiteral("Name: \tJoe Self")));
    // The walk leaves the policies alone; they are set here, and leaving the step with gotoStep()
    // takes over what is ticked.
    wizard().gotoStep(W::sPolicies);
    window->setCheckedItems({acme, smile});
    wizard().gotoStep(W::sSummary);
    command(vcFinish);
    ASSERT_TRUE(ended());

    EXPECT_EQ(rows(QStringLiteral("Person")), peopleNow);
    EXPECT_EQ(rows(QStringLiteral("Cases")), 0);
    // Two links in all: the old one for the first policy and a new one for the second.
    EXPECT_EQ(rows(QStringLiteral("PersonPolicyMatrix"), QStringLiteral("PersonID = %1").arg(self)), 2);
    EXPECT_EQ(rows(QStringLiteral("PersonPolicyMatrix"),
                   QStringLiteral("PersonID = %1 AND PolicyID = %2").arg(self).arg(acme)),
              1);
    const auto person = member(QStringLiteral("Joe"));
    EXPECT_EQ(person->getIdentifier(), self);
    // The blank at the end is expected: Joe has no middle initial, and the separator before it
    // stays.
    EXPECT_EQ(person->getDescription(), QStringLiteral("Self, Joe "));
    EXPECT_EQ(listener->tables(), QStringList{"Person"});
}

// The wizard is opened for the user's own row, but the household has no insured person yet. It
// then behaves as for a new member and fills in relationship 1 without being given it.
TEST_P(AddFamilyMemberWizardTest, WithoutAnInsuredTheUsersOwnRowIsANewMemberWithCases)
{
    start(true);
    Answers answers = defaults();
    answers.remove(W::sRelationship);
    walk(answers);
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(member(QStringLiteral("Ann"))->getRelationshipToInsured(), 1);
    EXPECT_EQ(rows(QStringLiteral("Person")), peopleBefore + 1);
    EXPECT_EQ(rows(QStringLiteral("Cases")), 2);
}

// A refused statement at each write of the finish: nothing stays, the wizard stays open
// with its answers, and a second Finish stores everything once.
TEST_P(AddFamilyMemberWizardTest, AFinishIsStoredWholeOrNotAtAll)
{
    // A table and a condition on its rows name the one write that the database is told to refuse.
    struct Case {
        const char* table;
        const char* condition;
    };
    // The refused write moves from the person to the link and then to each of the two cases, so
    // later entries have more finished writes that must be undone.
    const Case cases[] = {
        {"Person", "$.FirstName = 'Ann'"},
        {"PersonPolicyMatrix", "$.PolicyID > 0"},
        {"Cases", "$.Description LIKE '%Checkups'"},
        {"Cases", "$.Description LIKE '%Illnesses'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.condition);
        // The case before ended with a successful broadcast, which would otherwise be taken for
        // one sent by the refused finish.
        listener->heard.clear();
        ASSERT_TRUE(db->refuse(QString::fromLatin1(c.table), QString::fromLatin1(c.condition)));
        start();
        walk(defaults());
        // The reply is set before the command, because the message appears while the command is
        // still running.
        messageBox().answer(mrCancel);
        command(vcFinish);
        EXPECT_EQ(messageBox().requests().size(), 1);
        EXPECT_FALSE(ended());
        EXPECT_EQ(rows(QStringLiteral("Person")), peopleBefore);
        EXPECT_EQ(rows(QStringLiteral("PersonPolicyMatrix")), 0);
        EXPECT_EQ(rows(QStringLiteral("Cases")), 0);
        // Nobody may hear of rows that were rolled back.
        EXPECT_TRUE(listener->heard.isEmpty());
        EXPECT_EQ(window->getStepNumber(), W::sSummary);
        // The person has to count as new again. If it kept its stored state, the second Finish
        // would try to update a row that no longer exists.
        EXPECT_TRUE(wizard().person().isNew());
        EXPECT_EQ(wizard().person().getFirstName(), QStringLiteral("Ann"));

        // The same wizard with the same answers goes on once the write is permitted, so the user
        // has to enter nothing again.
        ASSERT_TRUE(db->allow(QString::fromLatin1(c.table)));
        command(vcFinish);
        ASSERT_TRUE(ended());
        EXPECT_EQ(rows(QStringLiteral("Person")), peopleBefore + 1);
        // One link, because the default answers tick only the first policy.
        EXPECT_EQ(rows(QStringLiteral("PersonPolicyMatrix")), 1);
        EXPECT_EQ(rows(QStringLiteral("Cases")), 2);
        EXPECT_EQ(listener->tables(), (QStringList{"Person", "Cases"}));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Person WHERE FirstName = 'Ann'")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Cases")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM PersonPolicyMatrix")));
        // Each case expects exactly one request, so the requests recorded so far are dropped.
        messageBox().reset();
    }
}

// Cancel after a complete walk asks first, and the scripted Yes confirms it.
TEST_P(AddFamilyMemberWizardTest, CancelStoresNothing)
{
    start();
    walk(defaults());
    messageBox().answer(mrYes);
    command(vcCancel);
    ASSERT_TRUE(ended());
    EXPECT_EQ(rows(QStringLiteral("Person")), peopleBefore);
    EXPECT_EQ(rows(QStringLiteral("Cases")), 0);
}

}  // namespace

// The suite is instantiated once for all its tests. GoogleTest also applies this to tests of the
// suite that are defined further down, so the one below runs on the same engines.
QUILLORY_INSTANTIATE_SCHEMA_ENGINES(AddFamilyMemberWizardTest);

namespace {

// Starts step by step, switches to the form in the middle, fills in the rest there and finishes
// from the form.
TEST_P(AddFamilyMemberWizardTest, TheFormViewShowsAndStoresEveryAnswer)
{
    start();
    clickNext();
    window->setFirstName(QStringLiteral("Ann"));
    window->setLastName(QStringLiteral("Smith"));
    clickNext();
    // No Next follows this choice. The switch to the form has to take over the answer of the step
    // that is still open.
    window->setChooserValue(3);
    command(vcCustomSort);
    ASSERT_TRUE(wizard().getFormViewMode());
    EXPECT_EQ(wizard().getFormFirstName(W::sName), QStringLiteral("Ann"));
    EXPECT_EQ(wizard().getFormLastName(W::sName), QStringLiteral("Smith"));
    EXPECT_EQ(wizard().getFormChooserValue(W::sRelationship), 3);
    if (!qEnvironmentVariable("QUILLORY_SCREENS").isEmpty())
        saveScreen(window, QStringLiteral("AddFamilyMemberForm"));

    wizard().setFormMI(W::sName, QStringLiteral("B"));
    // The form sets the values by step number, so no step has to be shown before its answer can be
    // given.
    wizard().setFormChooserValue(W::sSpecificRelationship, 4);
    wizard().setFormChooserValue(W::sGender, 2);
    wizard().setFormDateValue(W::sBirthdate, day(2010, 9, 8));
    wizard().setFormYesNoValue(W::sHandicapped, true);
    wizard().setFormChooserValue(W::sMaritalStatus, 1);
    wizard().setFormChooserValue(W::sEmploymentStatus, 3);
    wizard().setFormTextValue(W::sEmployer, QStringLiteral("Springfield High"));
    wizard().setFormAddress1(W::sAddress, QStringLiteral("1 Main St"));
    wizard().setFormCity(W::sAddress, QStringLiteral("Springfield"));
    wizard().setFormState(W::sAddress, QStringLiteral("IL"));
    wizard().setFormTextValue(W::sHomePhone, QStringLiteral("2175550100"));
    wizard().setFormTextValue(W::sWorkPhone, QStringLiteral("2175550100 123"));
    wizard().setFormCheckedItems(W::sPolicies, {smile});
    // To the steps and back: nothing is lost on the way.
    command(vcWizardView);
    // After the round trip the checks read the form again, so each value must have gone into the
    // wizard's data and come back.
    command(vcCustomSort);
    EXPECT_EQ(wizard().getFormChooserValue(W::sSpecificRelationship), 4);
    EXPECT_EQ(wizard().getFormCheckedItems(W::sPolicies), QList<int>{smile});
    command(vcFinish);
    ASSERT_TRUE(ended());

    const auto person = member(QStringLiteral("Ann"));
    EXPECT_EQ(person->getDescription(), QStringLiteral("Smith, Ann B"));
    EXPECT_EQ(person->getRelationshipToInsured(), 3);
    EXPECT_EQ(person->getRelationshipDetailID(), 4);
    EXPECT_EQ(person->getGender(), 2);
    EXPECT_EQ(person->getBirthdate(), day(2010, 9, 8));
    EXPECT_TRUE(person->getIsHandicapped());
    EXPECT_EQ(person->getEmploymentStatus(), 3);
    EXPECT_EQ(person->getEmployerOrSchoolName(), QStringLiteral("Springfield High"));
    EXPECT_EQ(person->getState(), QStringLiteral("IL"));
    EXPECT_EQ(person->getHomePhone(), QStringLiteral("(217) 555-0100")) << "formatted as the step would";
    EXPECT_EQ(person->getWorkPhone(), QStringLiteral("2175550100 123")) << "the layout would not fit the column";
    // Only the second policy was ticked in the form, so one link to it is expected.
    EXPECT_EQ(rows(QStringLiteral("PersonPolicyMatrix"), QStringLiteral("PolicyID = %1").arg(smile)), 1);
    EXPECT_EQ(rows(QStringLiteral("Cases")), 2);
}

}  // namespace

}  // namespace add_family_member_wizard_test
