// A household set up from scratch through a started main window, as a user does it: the
// menu commands and the welcome center start the wizards, and every answer is typed or
// clicked into the real wizard window. Afterwards every row written is checked with its
// links to the others.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <map>
#include <set>

#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/AddBenefitCategoryWizard.h"
#include "dataentry/wizards/AddFamilyMemberWizard.h"
#include "dataentry/wizards/AddHealthcareProviderWizard.h"
#include "dataentry/wizards/AddInsurancePolicyWizard.h"
#include "dataentry/wizards/HealthcareProviderVisitWizard.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardCommands.h"
#include "dataentry/wizards/WizardWindowFixture.h"
#include "foundation/Date.h"
#include "platform/Clock.h"
#include "platform/SystemLocale.h"
#include "schemas/household/BenefitsPeriodSchema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/providers/MedicalVisitSchema.h"
#include "shell/Hello.h"
#include "shell/Main.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteMemo.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"

namespace household_set_up_test {

using namespace quillory::test;
using namespace quillory::test::wizard_window;
using wizard_window::Answer;
using wizard_window::Answers;

namespace {

// Plays one user's session in one main window. A wizard is opened by fromMenu() or by a click in
// the welcome center, complete() then walks it from its first page to Finish, and value(), count()
// and row() read back what it stored. The wizards build on each other: the identifiers read after
// one are the choices offered to the next, so their order in the first test can't be changed
// freely. Message box answers are scripted, and have to be queued before the click or call that
// brings up the box.
class HouseholdSetUpTest : public WizardWindowFixture {
protected:
    void SetUp() override
    {
        // Names MainWindowFixture, not the direct base WizardWindowFixture, so a SetUp of the
        // class in between would be bypassed. The wizard part of the start comes from
        // startWithWizards() below.
        MainWindowFixture::SetUp();
        // A fatal assertion in the base set-up returns from that function only. Without this check
        // the start would go on with a window that may not exist.
        if (HasFatalFailure())
            return;
        // The first start's greeting is not part of these tests.
        startWithWizards(QDate(2024, 5, 6));
    }

    // Starts a wizard from the main window's menu item; the wizard window it opened.
    TfrmWizard* fromMenu(const char* item, const QString& caption)
    {
        // A missing or disabled item is reported with its name, but only a missing one ends the
        // call, because the trigger below needs the pointer. The nullptr returned then fails the
        // first assertion in complete(), so callers can pass the result straight on.
        QAction* action = window->action(QString::fromLatin1(item));
        EXPECT_TRUE(action && action->isEnabled()) << item;
        if (!action)
            return nullptr;
        action->trigger();
        // Looked up straight after the trigger, without settling first: the command has to have
        // its wizard open by the time trigger() returns.
        TfrmWizard* wizard = openWizard();
        EXPECT_TRUE(wizard) << item;
        if (wizard) {
            EXPECT_EQ(wizard->getWizardCaption(), caption);
        }
        return wizard;
    }

    // Answers every step shown with a click on Next, up to the summary, then clicks
    // Finish; the wizard must have closed.
    void complete(TfrmWizard* wizard, int summaryStep, const Answers& answers, const QString& picturePrefix)
    {
        // The assertions here leave only this method, not the test that called it. That is why the
        // tests look at HasFatalFailure() after each run before they use the rows it should have
        // written.
        ASSERT_TRUE(wizard);
        // The to-do list opens above the main window at the start and has the keyboard;
        // the person's first click into the wizard makes the main window the active one.
        QWidget* top = wizard->window();
        top->activateWindow();
        // Activation is granted by the window system and arrives as an event, so it is waited for
        // while events are processed. Typing before that could send the keys to the window that
        // still has the keyboard.
        ASSERT_TRUE(QTest::qWaitFor([top] { return QApplication::activeWindow() == top; }));
        // The steps may be left in jumps, as the wizard skips those that don't apply, so the loop
        // compares step numbers and doesn't count clicks. The guard ends a wizard that keeps going
        // round: with the summary at step 10 it allows at most 30 clicks.
        for (int guard = 0; guard < 3 * summaryStep && wizard->getStepNumber() < summaryStep; ++guard) {
            const int step = wizard->getStepNumber();
            // Adds the wizard and step to failures raised inside the answer helpers, which don't
            // know where they are being used.
            SCOPED_TRACE(picturePrefix.toStdString() + " step " + std::to_string(step));
            // A step without an entry is left as the wizard shows it and Next is clicked all the
            // same. Leaving a step out of the answers therefore tests the wizard's own value for
            // it.
            if (const auto answer = answers.find(step); answer != answers.end())
                answer->second.act(*wizard);
            // An answer that failed fatally has returned to this loop, not to the test. Stopping
            // here keeps Next from being clicked on a half-filled step.
            if (HasFatalFailure())
                return;
            // Taken after the answer and before Next, so the picture shows the step filled in.
            picture(wizard, picturePrefix);
            QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
            // An unchanged number means that Next was refused. The wizard's error message and
            // instructions go into the failure, since they tell which input it did not accept.
            if (wizard->getStepNumber() == step) {
                ADD_FAILURE() << "Next did not leave step " << step << ": " << wizard->errorMessage().toStdString()
                              << " / " << wizard->getInstructions().toStdString();
                return;
            }
        }
        // The loop also ends when the guard runs out or when a step lies beyond the summary.
        // Demanding the exact number catches both before Finish is clicked.
        ASSERT_EQ(wizard->getStepNumber(), summaryStep);
        picture(wizard, picturePrefix);
        QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);
        // Lets the events that follow Finish run before the window is looked for. The next run
        // finds its wizard through openWizard() too, so one left open here could be mistaken for
        // it.
        settle();
        ASSERT_FALSE(openWizard()) << picturePrefix.toStdString() << " stayed open after Finish";
    }

    // One picture per input type met on the way, with QUILLORY_SCREENS set.
    void picture(TfrmWizard* wizard, const QString& prefix)
    {
        if (qEnvironmentVariable("QUILLORY_SCREENS").isEmpty())
            return;
        // The welcome page has no input type of its own to show, so it is kept in the set as -1,
        // apart from the values of getInputType(). Its file name uses 0 instead of the negative
        // number.
        const int type = wizard->isWelcomeShown() ? -1 : static_cast<int>(wizard->getInputType());
        // This comes before the insert on purpose: an empty check list doesn't use up its type,
        // and a later one with entries still gets its picture.
        if (type == witCheckList && wizard->checkList()->count() == 0)
            return;
        // insert().second is false for a type already in the set. A type met in the "Self" run is
        // thus not pictured again in the "Spouse" run, and the file carries the prefix of the
        // wizard that showed it first.
        if (!pictured.insert(type).second)
            return;
        QCoreApplication::processEvents();
        saveScreen(wizard, QStringLiteral("HouseholdSetUp%1Type%2").arg(prefix).arg(type < 0 ? 0 : type));
    }

    // A row read back through its schema, by key.
    template <class S>
    std::unique_ptr<S> row(int identifier)
    {
        // The key has to be set between reset() and restore(), which reads the row by it. The
        // checks don't stop the test, and the schema is returned even when nothing was found, so
        // callers can call a getter on the result directly.
        auto schema = std::make_unique<S>();
        schema->reset();
        schema->setIdentifier(identifier);
        EXPECT_TRUE(schema->restore());
        EXPECT_EQ(schema->getRecordCount(), 1);
        return schema;
    }
    static TDateTime day(int year, int month, int dayOfMonth)
    {
        // Turns the expected day into the type the schemas return. The typed dates have the month
        // first: "04/12/1980" is compared with day(1980, 4, 12), so a reading with the day first
        // would give 4 December and fail.
        return toDateTimeSerial(QDate(year, month, dayOfMonth));
    }

    int count(const QString& table, const QString& where = QString())
    {
        // The condition is pasted into the statement as it stands, so callers fill in its
        // placeholders first. An empty one counts the whole table. Expecting exactly 1 proves both
        // that the row is there and that it was not written twice.
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                     (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    }

    // Lives as long as the fixture object. GoogleTest makes a new one for each test and parameter,
    // so each run starts with no type pictured.
    std::set<int> pictured;
};

TEST_P(HouseholdSetUpTest, AHouseholdIsSetUpThroughTheMainWindowAndItsWizards)
{
    using Family = TAddFamilyMemberWizard;
    using Policy = TAddInsurancePolicyWizard;
    using Category = TAddBenefitCategoryWizard;
    using Provider = TAddHealthcareProviderWizard;
    using Visit = THealthcareProviderVisitWizard;
    // The first start greets with its welcome page.
    messageBox().answer(mrOk);
    // The greeting asks while the window is shown or settles, so its answer had to be queued
    // above. Exactly one request is then expected, and the script is cleared so that later answers
    // start afresh.
    window->show();
    settle();
    ASSERT_EQ(messageBox().requests().size(), 1);
    messageBox().reset();
    // Then the preferences wizard of the first start, which this user leaves for later.
    TfrmWizard* preferences = openWizard();
    ASSERT_TRUE(preferences);
    EXPECT_EQ(preferences->getWizardCaption(), QStringLiteral("Select your Preferences"));
    messageBox().answer(mrYes);
    // The answer Yes is already queued for the question that leaving the wizard brings up. The
    // wizard has to be gone afterwards, because the runs below take whichever one openWizard()
    // finds.
    QTest::mouseClick(preferences->cancelButton(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(openWizard());
    messageBox().reset();

    // The welcome center, opened from the menu; the user from its first activity.
    window->action(QStringLiteral("WelcomeCenter1"))->trigger();
    // The same dialog stays open through the whole test, and its pointer is compared again at the
    // end.
    TfrmHello* hello = window->helloDialog();
    ASSERT_TRUE(hello);
    // The counterpart of the last loop in this test: activity 5 starts disabled and must have
    // become available by itself once a policy exists.
    EXPECT_FALSE(hello->isActivityEnabled(5)) << "no policy yet";
    clickActivity(1);
    // The relationship steps have no entry here. The row is still checked for
    // RelationshipToInsured = 1 below, so that value has to come from the wizard and not from an
    // answer.
    complete(openWizard(), Family::sSummary,
             {{Family::sName, name(QStringLiteral("Joe"), QStringLiteral("Walker"))},
              {Family::sGender, choose(1)},
              {Family::sBirthdate, date(QStringLiteral("04/12/1980"))},
              {Family::sHandicapped, yesNo(false)},
              {Family::sSSN, text(QStringLiteral("123-45-6789"))},
              {Family::sMaritalStatus, choose(2)},
              {Family::sEmploymentStatus, choose(1)},
              {Family::sEmployer, text(QStringLiteral("Walker Tools"))},
              {Family::sAddress,
               address(QStringLiteral("12 Elm St"), QStringLiteral("Springfield"), QStringLiteral("IL"),
                       QStringLiteral("62701"))},
              {Family::sHomePhone, text(QStringLiteral("2175550100"))}},
             QStringLiteral("Self"));
    ASSERT_FALSE(HasFatalFailure());
    const int self = value(QStringLiteral("SELECT Identifier FROM Person WHERE FirstName = 'Joe'"));
    // Identifier 1 is not expected for a member. The counts at the end likewise look only at
    // Person rows above 1.
    ASSERT_GT(self, 1);

    // The spouse, from the menu.
    complete(fromMenu("AddanewFamilyMember1", QStringLiteral("Add a Family Member")), Family::sSummary,
             {{Family::sName, name(QStringLiteral("Ann"), QStringLiteral("Walker"))},
              {Family::sRelationship, choose(2)},
              {Family::sSpecificRelationship, choose(2)},
              {Family::sBirthdate, date(QStringLiteral("09/30/1982"))},
              {Family::sHandicapped, yesNo(false)},
              {Family::sMaritalStatus, choose(2)},
              {Family::sEmploymentStatus, choose(1)},
              {Family::sEmployer, text(QStringLiteral("Elm School"))}},
             QStringLiteral("Spouse"));
    ASSERT_FALSE(HasFatalFailure());
    const int spouse = value(QStringLiteral("SELECT Identifier FROM Person WHERE FirstName = 'Ann'"));
    ASSERT_GT(spouse, 1);

    // The policy covering both, with its first benefits period.
    complete(fromMenu("AddanewInsurancePolicy1", QStringLiteral("Add an Insurance Policy")), Policy::sSummary,
             {{Policy::sCarrier, text(QStringLiteral("Acme Health"))},
              {Policy::sPolicyType, choose(1)},
              {Policy::sPrimaryInsured, choose(self)},
              {Policy::sGroupNumber, text(QStringLiteral("G-77"))},
              {Policy::sGroupName, text(QStringLiteral("Walker Tools"))},
              {Policy::sIDNumber, text(QStringLiteral("ID-1"))},
              {Policy::sStartDate, date(QStringLiteral("01/01/2024"))},
              {Policy::sDeductible, amount(QStringLiteral("500"))},
              {Policy::sCopayRate, amount(QStringLiteral("20"))},
              {Policy::sCopayLimit, amount(QStringLiteral("2000"))},
              {Policy::sCoveredPersons, check([=] {
                   // Both identifiers are captured by value, and the list of persons to tick is
                   // made when the answer calls for it.
                   return QList<int>{self, spouse};
               })}},
             QStringLiteral("Policy"));
    ASSERT_FALSE(HasFatalFailure());
    const int policy = value(QStringLiteral("SELECT Identifier FROM Policy WHERE Carrier = 'Acme Health'"));
    // The highest identifier is the policy's own period, because the finished wizard has stored
    // just one; the checks below confirm the count of 1 and the link to this policy.
    const int period = value(QStringLiteral("SELECT MAX(Identifier) FROM BenefitsPeriod"));
    ASSERT_GT(policy, 0);

    // Two benefit categories on that period: one from the menu, one from the welcome center.
    const auto categoryAnswers = [&](int benefitClass, int network, const QString& deductible) {
        // The two deductibles used with this, 0 and 750, both differ from the 500 typed for the
        // policy. A category that merely took over the period's default would not pass.
        return Answers{{Category::stPeriod, choose(period)},
                       {Category::stBenefitClass, choose(benefitClass)},
                       {Category::stNetworkClass, choose(network)},
                       {Category::stDeductible, amount(deductible)}};
    };
    complete(fromMenu("AddaBenefitCategorytoanInsurancePolicy1",
                      QStringLiteral("Add or Edit a Benefit Category to an Insurance Policy")),
             Category::stSummary, categoryAnswers(2, 1, QStringLiteral("0")), QStringLiteral("Category"));
    ASSERT_FALSE(HasFatalFailure());
    // The dialog was opened before any person or policy existed, so this click and the one on
    // activity 5 also depend on it having been refreshed since.
    clickActivity(4);
    complete(openWizard(), Category::stSummary, categoryAnswers(3, 2, QStringLiteral("750")),
             QStringLiteral("Category"));
    ASSERT_FALSE(HasFatalFailure());

    // The provider and its account, from the welcome center.
    clickActivity(5);
    ASSERT_TRUE(openWizard());
    EXPECT_EQ(openWizard()->getWizardCaption(), QStringLiteral("Add a Healthcare Provider"));
    complete(openWizard(), Provider::sSummary,
             {{Provider::sCompanyName, text(QStringLiteral("Elm Clinic"))},
              {Provider::sMailingAddress,
               address(QStringLiteral("3 Oak Ave"), QStringLiteral("Springfield"), QStringLiteral("IL"),
                       QStringLiteral("62702"))},
              {Provider::sAccountNumber, text(QStringLiteral("A-100"))},
              {Provider::sPatient, choose(self)},
              {Provider::sPolicy, choose(policy)},
              {Provider::sClaimSubmission, choose(1)}},
             QStringLiteral("Provider"));
    ASSERT_FALSE(HasFatalFailure());
    const int provider =
        value(QStringLiteral("SELECT Identifier FROM HealthcareProvider WHERE CompanyName = 'Elm Clinic'"));
    ASSERT_GT(provider, 0);

    // A visit of the spouse to that provider, from the menu.
    complete(fromMenu("RecordaVisittoaHealthcareProvider1", QStringLiteral("Record a Visit to a Healthcare Provider")),
             Visit::sSummary,
             {{Visit::sFamilyMember, choose(spouse)},
              {Visit::sProvider, choose(provider)},
              {Visit::sPolicy, choose(policy)},
              {Visit::sBenefitClass, choose(1)},
              {Visit::sNetworkClass, choose(1)},
              {Visit::sDateOfVisit, date(QStringLiteral("05/02/2024"))},
              {Visit::sCase, choose([&] {
                   // Asked when the answer is used, not when the map of answers is built. MAX
                   // picks the later of the spouse's two cases, and the check of the visit's
                   // CaseID repeats the same query, so the two have to be changed together.
                   return value(QStringLiteral("SELECT MAX(Identifier) FROM Cases WHERE PersonID = %1").arg(spouse));
               })},
              {Visit::sBriefDescription, text(QStringLiteral("Check-up"))},
              {Visit::sReasonForVisit, memo(QStringLiteral("Yearly check-up"))},
              {Visit::sEmploymentRelated, yesNo(false)},
              {Visit::sWorkersCompensation, yesNo(false)},
              {Visit::sAutoAccident, yesNo(false)},
              {Visit::sOtherAccident, yesNo(false)},
              {Visit::sPregnancy, yesNo(false)}},
             QStringLiteral("Visit"));
    ASSERT_FALSE(HasFatalFailure());

    // --- The rows written, with their links ---
    // The dates typed, as stored.
    EXPECT_EQ(row<TPersonSchema>(self)->getBirthdate(), day(1980, 4, 12));
    EXPECT_EQ(row<TPersonSchema>(spouse)->getBirthdate(), day(1982, 9, 30));
    EXPECT_EQ(row<TPolicySchema>(policy)->getPolicyStartDate(), day(2024, 1, 1));
    EXPECT_EQ(row<TBenefitsPeriodSchema>(period)->getStartDate(), day(2024, 1, 1));
    const int visit = value(QStringLiteral("SELECT MAX(Identifier) FROM MedicalVisit"));
    EXPECT_EQ(row<TMedicalVisitSchema>(visit)->getDateOfVisit(), day(2024, 5, 2));
    // Composed by the wizard from the provider's name and the date of the visit. The text typed as
    // brief description, "Check-up", is stored apart from it and checked further down.
    EXPECT_EQ(row<TMedicalVisitSchema>(visit)->getDescription(), QStringLiteral("Elm Clinic - 05/02/2024"));
    // The user is the insured; the spouse is the user's wife.
    EXPECT_EQ(count(QStringLiteral("Person"), QStringLiteral("Identifier > 1")), 2);
    // The blank at the end of 'Walker, Joe ' belongs to the expected text: the stored description
    // is last name, comma, first name and a closing blank.
    EXPECT_EQ(count(QStringLiteral("Person"),
                    QStringLiteral("Identifier = %1 AND LastName = 'Walker' AND RelationshipToInsured = 1 AND "
                                   "SSN = '123-45-6789' AND City = 'Springfield' AND Description = 'Walker, Joe '")
                        .arg(self)),
              1);
    // The spouse's answers contain no gender, surely not by a typed value then: Gender = 2 has to
    // follow from the wizard, given relationship 2 and specific relationship 2.
    EXPECT_EQ(count(QStringLiteral("Person"),
                    QStringLiteral("Identifier = %1 AND LastName = 'Walker' AND RelationshipToInsured = 2 AND "
                                   "RelationshipDetailID = 2 AND Gender = 2")
                        .arg(spouse)),
              1);
    // Each new member has the two standing cases.
    EXPECT_EQ(count(QStringLiteral("Cases")), 4);
    for (const int person : {self, spouse})
        EXPECT_EQ(count(QStringLiteral("Cases"), QStringLiteral("PersonID = %1").arg(person)), 2) << person;

    // The policy, its links to both members, its first period and that period's default category.
    EXPECT_EQ(count(QStringLiteral("Policy")), 1);
    EXPECT_EQ(count(QStringLiteral("Policy"),
                    QStringLiteral("Identifier = %1 AND TypeID = 1 AND GroupNumber = "
                                   "'G-77' AND IDNumber = 'ID-1' AND PrimaryInsuredID = %2")
                        .arg(policy)
                        .arg(self)),
              1);
    // The total of 2 and one link per person together rule out a duplicate link as well as one to
    // another person or policy.
    EXPECT_EQ(count(QStringLiteral("PersonPolicyMatrix")), 2);
    for (const int person : {self, spouse})
        EXPECT_EQ(count(QStringLiteral("PersonPolicyMatrix"),
                        QStringLiteral("PersonID = %1 AND PolicyID = %2").arg(person).arg(policy)),
                  1)
            << person;
    EXPECT_EQ(count(QStringLiteral("BenefitsPeriod")), 1);
    EXPECT_EQ(count(QStringLiteral("BenefitsPeriod"),
                    QStringLiteral("Identifier = %1 AND PolicyID = %2 AND DefaultDeductible = 500 AND "
                                   "DefaultCopayRate = 20")
                        .arg(period)
                        .arg(policy)),
              1);
    // The default category and the two added, all on the period.
    EXPECT_EQ(count(QStringLiteral("BenefitsPeriodDetails")), 3);
    // The same 3 as for the whole table, so none of the categories hangs on another period. The
    // deductibles tell the two added ones from each other.
    EXPECT_EQ(count(QStringLiteral("BenefitsPeriodDetails"), QStringLiteral("BenefitsPeriodID = %1").arg(period)), 3);
    EXPECT_EQ(count(QStringLiteral("BenefitsPeriodDetails"),
                    QStringLiteral("BenefitClassID = 2 AND NetworkClassID = 1 AND Deductible = 0")),
              1);
    EXPECT_EQ(count(QStringLiteral("BenefitsPeriodDetails"),
                    QStringLiteral("BenefitClassID = 3 AND NetworkClassID = 2 AND Deductible = 750")),
              1);

    // The provider and the user's account with it under the policy.
    EXPECT_EQ(count(QStringLiteral("HealthcareProvider")), 1);
    EXPECT_EQ(count(QStringLiteral("HealthcareProvider"),
                    QStringLiteral("Identifier = %1 AND City = 'Springfield' AND PostalCode = '62702'").arg(provider)),
              1);
    EXPECT_EQ(
        count(QStringLiteral("HealthcareProviderAccount"), QStringLiteral("HealthcareProviderID = %1").arg(provider)),
        1);
    // QString::arg() replaces the lowest-numbered placeholder left, wherever it stands in the
    // text. The provider therefore fills %1 at the end, and the person and policy fill %2 and %3
    // before it.
    EXPECT_EQ(count(QStringLiteral("HealthcareProviderAccount"),
                    QStringLiteral(
                        "PersonID = %2 AND PolicyID = %3 AND AccountNumber = 'A-100' AND HealthcareProviderID = %1")
                        .arg(provider)
                        .arg(self)
                        .arg(policy)),
              1);

    // The visit, linked to the spouse, the provider, the policy and one of the spouse's cases.
    EXPECT_EQ(count(QStringLiteral("MedicalVisit"), QStringLiteral("Identifier > 1")), 1);
    // %1 stands in the text twice, and a single arg() call fills both places: the spouse is the
    // visit's person and also the owner of the case looked up in the inner query.
    EXPECT_EQ(count(QStringLiteral("MedicalVisit"),
                    QStringLiteral("Identifier > 1 AND PersonID = %1 AND ProviderID = %2 AND PolicyID = %3 AND "
                                   "BenefitClassID = 1 AND NetworkClassID = 1 AND BriefDescription = 'Check-up' AND "
                                   "ReasonForVisit = 'Yearly check-up' AND "
                                   "CaseID = ( SELECT MAX(Identifier) FROM Cases WHERE PersonID = %1 )")
                        .arg(spouse)
                        .arg(provider)
                        .arg(policy)),
              1);

    // The welcome center, refreshed by the wizards' finishes, now offers every activity.
    ASSERT_EQ(window->helloDialog(), hello);
    for (int activity = 1; activity <= 9; ++activity)
        EXPECT_TRUE(hello->isActivityEnabled(activity)) << activity;
    hello->close();
}

// Each activity of the welcome center opens its wizard in the main window.
TEST_P(HouseholdSetUpTest, EachWelcomeCenterActivityOpensItsWizard)
{
    // The rows are inserted directly so that the activities have a user, a policy and a provider
    // to work with. Person 2 has RelationshipToInsured = 1, which makes it the user's own row that
    // activity 1 opens.
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO Person ( Identifier, Description, FirstName, LastName, "
                                "RelationshipToInsured ) VALUES ( 2, 'Walker, Joe', 'Joe', 'Walker', 1 )")));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Policy ( Identifier, Description ) VALUES ( 1, 'Acme' )")));
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName ) VALUES ( 1, 'Elm', 'Elm' )")));
    TCustomControllerManager::instance().useDataController(nullptr);
    // In the order of the activities, which count from 1, hence the index activity - 1 below.
    // Activities 1 and 3 share a caption, so the caption alone can't tell them apart.
    const QString captions[] = {
        QStringLiteral("Add a Family Member"),
        QStringLiteral("Add an Insurance Policy"),
        QStringLiteral("Add a Family Member"),
        QStringLiteral("Add or Edit a Benefit Category to an Insurance Policy"),
        QStringLiteral("Add a Healthcare Provider"),
        QStringLiteral("Record a Visit to a Healthcare Provider"),
        QStringLiteral("Record a Medical Bill"),
        QStringLiteral("Record an Explanation of Benefits"),
        QStringLiteral("Record a Payment to a Healthcare Provider"),
    };
    for (int activity = 1; activity <= 9; ++activity) {
        SCOPED_TRACE(activity);
        window->startActivity(activity);
        TfrmWizard* wizard = openWizard();
        ASSERT_TRUE(wizard);
        EXPECT_EQ(wizard->getWizardCaption(), captions[activity - 1]);
        if (activity == 1 || activity == 3) {
            // The user's own row is edited: the name step shows it.
            QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
            EXPECT_EQ(wizard->firstNameEdit()->text(), activity == 1 ? QStringLiteral("Joe") : QString());
        }
        messageBox().answer(mrYes);
        // Each round cancels its wizard with a freshly queued Yes. It has to be closed before the
        // next round, or openWizard() could return the old window in place of the new one.
        QTest::mouseClick(wizard->cancelButton(), Qt::LeftButton);
        settle();
        EXPECT_FALSE(openWizard());
    }
    // Starting a benefits period is not one of the nine activities, so it is called on the main
    // window directly.
    window->newBenefitsPeriod();
    ASSERT_TRUE(openWizard());
    EXPECT_EQ(openWizard()->getWizardCaption(), QStringLiteral("Start a New Benefits Period"));
}

}  // namespace

// Tests written with TEST_P run only when they are instantiated. This runs both of them for each
// schema engine the macro supplies.
QUILLORY_INSTANTIATE_SCHEMA_ENGINES(HouseholdSetUpTest);

}  // namespace household_set_up_test
