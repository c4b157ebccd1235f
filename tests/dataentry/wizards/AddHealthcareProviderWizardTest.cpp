// The provider wizard driven through its real window on a household database: the steps
// a walk visits, the provider and account rows it stores, the questions it asks and a
// finish whose account cannot be written.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <map>

#include "data/DataController.h"
#include "data/LookupSchema.h"
#include "data/RecordLockManager.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryController.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/records/DisplayField.h"
#include "dataentry/wizards/AddHealthcareProviderWizard.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardCommands.h"
#include "foundation/MessageDlg.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "shell/Main.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"

namespace add_healthcare_provider_wizard_test {

using quillory::test::Engine;
using quillory::test::messageBox;
using W = TAddHealthcareProviderWizard;

namespace {

// An answer put into the window before Next is pressed on its step.
using Answer = std::function<void(TfrmWizard&)>;

// Captures the value by copy, because the answer is called later, during the walk, when the
// argument may be gone.
Answer text(const QString& value)
{
    return [value](TfrmWizard& w) { w.setTextValue(value); };
}
// Sets all three fields each time, so an answer without a salutation also clears one chosen
// earlier by passing -1.
Answer name(const QString& first, const QString& last, int salutation = -1)
{
    return [=](TfrmWizard& w) {
        w.setSalutation(salutation);
        w.setFirstName(first);
        w.setLastName(last);
    };
}
Answer choose(int identifier)
{
    return [identifier](TfrmWizard& w) { w.setChooserValue(identifier); };
}
Answer yesNo(bool value)
{
    return [value](TfrmWizard& w) { w.setYesNoValue(value); };
}
Answer address(const QString& a1, const QString& a2, const QString& city, const QString& state, const QString& zip)
{
    return [=](TfrmWizard& w) { w.setAddress(a1, a2, city, state, zip); };
}

// The least a provider needs on every step that asks for an answer.
std::map<int, Answer> requiredAnswers()
{
    // The other steps can be passed without an answer. The policy entry counts only when the
    // household has more than one policy, since the wizard skips that step otherwise.
    return {{W::sCompanyName, text(QStringLiteral("Acme Clinic"))},
            {W::sMailingAddress,
             address(QStringLiteral("1 Main St"), QString(), QStringLiteral("Springfield"), QStringLiteral("IL"),
                     QStringLiteral("62701"))},
            {W::sPolicy, choose(2)},
            {W::sClaimSubmission, choose(1)}};
}

// Drives the wizard by sending it commands and reads the result with plain SQL. A test adds people
// and policies, calls start(), lets walk() answer and press Next, sends vcFinish and asks ended()
// whether the wizard is gone. The database belongs to the base class, while the controller manager
// and the message box are shared by the whole program and are reset around each test.
class AddHealthcareProviderWizardTest : public quillory::test::HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        // The base class may have failed fatally, which ends only its own SetUp, so the rest of
        // this one is left out by hand.
        if (HasFatalFailure())
            return;
        // The manager outlives a single test. Detaching it here keeps it from working with the
        // data of an earlier test.
        TCustomControllerManager::instance().useDataController(nullptr);
        messageBox().reset();
    }

    void TearDown() override
    {
        // A test that stops early or never finishes the wizard leaves it open. The pointer is null
        // if the wizard has already ended.
        if (wizard)
            delete wizard.data();
        // Objects waiting for deferred deletion are removed now, while the database they may use
        // still exists; the base class takes that away at the end.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TCustomControllerManager::instance().useDataController(nullptr);
        messageBox().reset();
        HouseholdDatabaseTest::TearDown();
    }

    void addPerson(int id, const QString& first, const QString& last)
    {
        // The call with two arguments fills %2 and %3 in one pass, so a percent sign in a first
        // name isn't taken for a placeholder. John Doe gets the description "Doe, John", which is
        // what the summary shows as the patient.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Person ( Identifier, Description, FirstName, LastName ) "
                                            "VALUES ( %1, '%3, %2', '%2', '%3' )")
                                 .arg(id)
                                 .arg(first, last)));
    }
    void addPolicy(int id, const QString& description)
    {
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Policy ( Identifier, Description ) VALUES ( %1, '%2' )")
                                 .arg(id)
                                 .arg(description)));
    }
    // The household most cases use: two family members and two policies.
    void addHousehold(int people, int policies)
    {
        // The identifiers are fixed, so that tests can name them: John is 2 and Mary is 3, and the
        // policies are 2 and 3. Person 1 is a placeholder that is in the table already.
        if (people >= 1)
            addPerson(2, QStringLiteral("John"), QStringLiteral("Doe"));
        if (people >= 2)
            addPerson(3, QStringLiteral("Mary"), QStringLiteral("Doe"));
        if (policies >= 1)
            addPolicy(2, QStringLiteral("Blue Shield - PPO"));
        if (policies >= 2)
            addPolicy(3, QStringLiteral("Aetna - HMO"));
    }

    void start()
    {
        // The wizard is held only by a guarded pointer and takes over the window passed to it.
        wizard = new W(std::make_unique<TfrmWizard>());
        wizard->run();
        // This still works when run() ends the wizard at once, because the wizard goes by deferred
        // deletion, which start() doesn't carry out.
        window = dynamic_cast<TfrmWizard*>(wizard->wizard());
    }
    void command(TViewCommand code)
    {
        int result = 0;
        // Hands the command straight to the wizard's listener, with no button involved. The result
        // is ignored; tests look at the step, the messages and the rows instead.
        wizard->viewListener(code, -1, result, nullptr, {});
    }
    bool ended()
    {
        // The wizard is deleted through a posted event, and no event loop runs in the test.
        // Without this line the pointer would stay set after a finish.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return wizard.isNull();
    }
    // Next through every step up to the summary, answering the steps named; the steps
    // shown on the way.
    QList<int> walk(const std::map<int, Answer>& answers)
    {
        QList<int> visited;
        // The limit of 40 ends the loop when a step refuses to let go. Such a step then appears in
        // the list again and again, so the comparison with the expected steps fails instead of the
        // test hanging.
        for (int guard = 0; guard < 40 && wizard && wizard->getStepNumber() != W::sSummary; ++guard) {
            const int step = wizard->getStepNumber();
            visited.append(step);
            // The answer is called as it is, so an empty one must not be in the map; std::function
            // throws when it holds nothing.
            if (auto it = answers.find(step); it != answers.end())
                it->second(*window);
            command(vcNextStep);
        }
        // Adds the step where the walk stopped, normally the summary. If the wizard ended on the
        // way, the list closes with the last step shown.
        if (wizard)
            visited.append(wizard->getStepNumber());
        return visited;
    }

    int count(const QString& table) { return db->value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
    QVariant provider(const QString& column)
    {
        // There is no WHERE clause, so this is meant for a table with a single provider. Tests
        // that keep a second provider use their own query.
        return db->value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM HealthcareProvider"));
    }
    QVariant account(const QString& column)
    {
        return db->value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM HealthcareProviderAccount"));
    }

    // Becomes null by itself when the wizard is deleted, which is what ended() relies on.
    QPointer<W> wizard;
    // A plain pointer to the window owned by the wizard. It isn't cleared when the wizard goes, so
    // it may be used only until then and is set anew by start().
    TfrmWizard* window = nullptr;
};

// Both ends are included. For example, stepsFromTo(1, 19, {W::sPatient}) gives the 18 steps of a
// walk in which the patient isn't asked.
QList<int> stepsFromTo(int first, int last, QList<int> without = {})
{
    QList<int> steps;
    for (int step = first; step <= last; ++step)
        if (!without.contains(step))
            steps.append(step);
    return steps;
}

TEST_P(AddHealthcareProviderWizardTest, AWalkThroughEveryStepStoresTheProviderAndItsAccount)
{
    // Two people and two policies are needed, since with one of either the wizard makes the choice
    // itself and skips the step.
    addHousehold(2, 2);
    start();
    ASSERT_TRUE(wizard);
    EXPECT_EQ(window->getWizardCaption(), QStringLiteral("Add a Healthcare Provider"));
    EXPECT_TRUE(window->isWelcomeShown());
    std::map<int, Answer> answers = requiredAnswers();
    answers[W::sMailingAddress] = address(QStringLiteral("1 Main St"), QStringLiteral("Suite 4"),
                                          QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62701"));
    answers[W::sAccountNumber] = text(QStringLiteral("A-1234"));
    answers[W::sDoctorName] = name(QStringLiteral("Jane"), QStringLiteral("Roe"), 5);
    answers[W::sProviderType] = choose(4);
    answers[W::sDoctorEMail] = text(QStringLiteral("jane.roe@acme.example"));
    answers[W::sContactName] = name(QStringLiteral("Nina"), QStringLiteral("Nurse"), 3);
    answers[W::sContactEMail] = text(QStringLiteral("nina@acme.example"));
    answers[W::sOfficeTelephone] = text(QStringLiteral("5551234567"));
    // Digits after the tenth count as an extension, so this entry is stored as (555) 765-4321
    // [99].
    answers[W::sEmergencyTelephone] = text(QStringLiteral("555 765 4321 99"));
    answers[W::sBenefitClass] = choose(3);
    answers[W::sNetworkClass] = choose(2);
    answers[W::sPatient] = choose(2);
    answers[W::sPolicy] = choose(3);
    answers[W::sClaimSubmission] = choose(2);
    answers[W::sTaxIDNumber] = text(QStringLiteral("12-3456789"));
    answers[W::sTaxIDIsSSN] = yesNo(false);
    // The numbering starts with 1 for the welcome page and ends with 19 for the summary, so this
    // list also proves the order of the steps.
    EXPECT_EQ(walk(answers), stepsFromTo(1, 19));
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    QCoreApplication::processEvents();  // the list lays out its rows
    quillory::test::saveScreen(window, QStringLiteral("ProviderWizardSummary"));

    // Each row is a label, a tab and the value. The further address lines have an empty label, and
    // choices appear by their description, not by their number.
    const QStringList summary = {
        QStringLiteral("Company Name: \tAcme Clinic"),
        QStringLiteral("Address: \t1 Main St"),
        QStringLiteral("\tSuite 4"),
        QStringLiteral("\tSpringfield, IL  62701"),
        QStringLiteral("Account Nr.: \tA-1234"),
        QStringLiteral("Doctor's Name: \tJane Roe"),
        QStringLiteral("Type: \tClinic"),
        QStringLiteral("Doctor's EMail: \tjane.roe@acme.example"),
        QStringLiteral("Contact's Name: \tNina Nurse"),
        QStringLiteral("Contact's EMail: \tnina@acme.example"),
        QStringLiteral("Office/Daytime Phone: \t(555) 123-4567"),
        QStringLiteral("Emergency/After-Hours Phone: \t(555) 765-4321 [99]"),
        QStringLiteral("Benefits Class: \tSpecialist Care"),
        QStringLiteral("Network Class: \tOut of Network"),
        QStringLiteral("Patient: \tDoe, John"),
        QStringLiteral("Policy: \tAetna - HMO"),
        QStringLiteral("Claim Submission: \tThe Patient Pays and Claims Reimbursement"),
        QStringLiteral("Tax ID Number: \t12-3456789"),
        QStringLiteral("ID Number is SSN: \tNO"),
    };
    const QList<TLiteListBox*> list = window->findChildren<TLiteListBox*>();
    QStringList shown;
    // Gathers the rows of every list shown in the window except the chooser's. isVisibleTo()
    // judges visibility relative to the window, so it also works when the window itself isn't on
    // the screen.
    for (TLiteListBox* box : list)
        if (box->isVisibleTo(window) && box != window->chooserList())
            for (int row = 0; row < box->count(); ++row)
                shown.append(box->item(row)->text());
    EXPECT_EQ(shown, summary);

    command(vcFinish);
    EXPECT_TRUE(ended());
    ASSERT_EQ(count(QStringLiteral("HealthcareProvider")), 1);
    ASSERT_EQ(count(QStringLiteral("HealthcareProviderAccount")), 1);
    // The description of the provider is its company name, although a doctor was given as well.
    EXPECT_EQ(provider(QStringLiteral("Description")).toString(), QStringLiteral("Acme Clinic"));
    EXPECT_EQ(provider(QStringLiteral("CompanyName")).toString(), QStringLiteral("Acme Clinic"));
    EXPECT_EQ(provider(QStringLiteral("Address2")).toString(), QStringLiteral("Suite 4"));
    EXPECT_EQ(provider(QStringLiteral("PostalCode")).toString(), QStringLiteral("62701"));
    EXPECT_EQ(provider(QStringLiteral("DoctorSalutation")).toInt(), 5);
    EXPECT_EQ(provider(QStringLiteral("ContactLastName")).toString(), QStringLiteral("Nurse"));
    EXPECT_EQ(provider(QStringLiteral("ContactEMailAddress")).toString(), QStringLiteral("nina@acme.example"));
    EXPECT_EQ(provider(QStringLiteral("HealthcareProviderTypeID")).toInt(), 4);
    EXPECT_EQ(provider(QStringLiteral("DoctorTelephone")).toString(), QStringLiteral("(555) 123-4567"));
    EXPECT_EQ(provider(QStringLiteral("BenefitClassID")).toInt(), 3);
    EXPECT_EQ(provider(QStringLiteral("NetworkClassID")).toInt(), 2);
    EXPECT_EQ(provider(QStringLiteral("ClaimSubmissionBy")).toInt(), 2);
    EXPECT_EQ(provider(QStringLiteral("TaxIDNumber")).toString(), QStringLiteral("12-3456789"));
    EXPECT_TRUE(provider(QStringLiteral("IsActive")).toBool());
    EXPECT_FALSE(provider(QStringLiteral("IsSSN")).toBool());
    // The identifier is assigned when the row is stored, so it's read back to check the account
    // and the cache against it.
    const int providerId = provider(QStringLiteral("Identifier")).toInt();
    EXPECT_EQ(account(QStringLiteral("HealthcareProviderID")).toInt(), providerId);
    // The account is named after the doctor and the patient. The patient's name is written first
    // name first here, unlike the "Doe, John" of the summary.
    EXPECT_EQ(account(QStringLiteral("Description")).toString(), QStringLiteral("Jane Roe For John Doe"));
    EXPECT_EQ(account(QStringLiteral("AccountNumber")).toString(), QStringLiteral("A-1234"));
    EXPECT_EQ(account(QStringLiteral("PersonID")).toInt(), 2);
    EXPECT_EQ(account(QStringLiteral("PolicyID")).toInt(), 3);
    // The classes and the way of claiming are asked once and have to be written to both the
    // provider and the account.
    EXPECT_EQ(account(QStringLiteral("BenefitClassID")).toInt(), 3);
    EXPECT_EQ(account(QStringLiteral("NetworkClassID")).toInt(), 2);
    EXPECT_EQ(account(QStringLiteral("ClaimSubmissionBy")).toInt(), 2);
    // The shared copies were told: the new provider is in the cache.
    TSchema* cached =
        TCustomControllerManager::instance().getSingletonSchemaByName(QStringLiteral("HealthcareProvider"));
    EXPECT_TRUE(cached->locate(0, providerId));
}

// Answer sequences against the steps they visit and the account they store.
struct WalkCase {
    // Shown in the failure message of the case, since all cases run inside one test.
    const char* name;
    int people;
    int policies;
    // An empty Answer takes a required answer away instead of replacing it.
    std::map<int, Answer> answers;  // on top of the required ones
    // The complete list, with the welcome page first and the summary last.
    QList<int> visited;
    const char* accountDescription;
    // Here -1 stands for an account without a patient, which the database holds as NULL.
    int personId;
    int policyId;
    int benefitClass;
    int networkClass;
};

TEST_P(AddHealthcareProviderWizardTest, AnswerSequencesVisitTheirStepsAndStoreTheirAccount)
{
    // In the first case the only person and the only policy, both with identifier 2, are taken
    // without a question, and the classes keep their default 1. The next two show how the account
    // gets its name: a doctor is used only with a first name, else the company, and "For" with a
    // patient's name follows only when there is a patient.
    const QList<WalkCase> cases = {
        {"one member and one policy skip their steps and are taken as they are",
         1,
         1,
         {{W::sPolicy, Answer{}}},
         stepsFromTo(1, 19, {W::sPatient, W::sPolicy}),
         "Acme Clinic For John Doe",
         2,
         2,
         1,
         1},
        {"no patient chosen: the doctor alone",
         2,
         2,
         {{W::sDoctorName, name(QStringLiteral("Jane"), QStringLiteral("Roe"))}},
         stepsFromTo(1, 19),
         "Jane Roe",
         -1,
         2,
         1,
         1},
        {"a doctor without a first name: the company",
         2,
         2,
         {{W::sDoctorName, name(QString(), QStringLiteral("Roe"))}, {W::sPatient, choose(3)}},
         stepsFromTo(1, 19),
         "Acme Clinic For Mary Doe",
         3,
         2,
         1,
         1},
        {"the classes picked go into both records",
         1,
         2,
         {{W::sBenefitClass, choose(9)}, {W::sNetworkClass, choose(2)}},
         stepsFromTo(1, 19, {W::sPatient}),
         "Acme Clinic For John Doe",
         2,
         2,
         9,
         2},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the rows of the case before are removed, the accounts
        // ahead of the providers they refer to.
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM HealthcareProviderAccount")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM HealthcareProvider")));
        // Person 1 is the placeholder and has to stay; addHousehold() numbers its people from 2.
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Person WHERE Identifier > 1")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Policy")));
        addHousehold(c.people, c.policies);
        // The tables were just changed by direct SQL, which shared copies know nothing about, so
        // the manager is detached before the next wizard starts.
        TCustomControllerManager::instance().useDataController(nullptr);
        start();
        std::map<int, Answer> answers = requiredAnswers();
        for (const auto& [step, answer] : c.answers)
            answers[step] = answer;
        // Drops the empty answers, which walk() must not call. erase() returns the next entry, so
        // the iterator stays valid either way.
        for (auto it = answers.begin(); it != answers.end();)
            it = it->second ? std::next(it) : answers.erase(it);
        EXPECT_EQ(walk(answers), c.visited);
        command(vcFinish);
        ASSERT_TRUE(ended());
        ASSERT_EQ(count(QStringLiteral("HealthcareProviderAccount")), 1);
        EXPECT_EQ(account(QStringLiteral("Description")).toString(), QString::fromUtf8(c.accountDescription));
        // Without COALESCE a NULL would be read as 0, which couldn't be told from a wrongly stored
        // 0.
        EXPECT_EQ(account(QStringLiteral("COALESCE(PersonID, -1)")).toInt(), c.personId);
        EXPECT_EQ(account(QStringLiteral("PolicyID")).toInt(), c.policyId);
        EXPECT_EQ(account(QStringLiteral("BenefitClassID")).toInt(), c.benefitClass);
        EXPECT_EQ(account(QStringLiteral("NetworkClassID")).toInt(), c.networkClass);
        EXPECT_EQ(provider(QStringLiteral("BenefitClassID")).toInt(), c.benefitClass);
        EXPECT_EQ(provider(QStringLiteral("NetworkClassID")).toInt(), c.networkClass);
    }
}

TEST_P(AddHealthcareProviderWizardTest, ALongAccountDescriptionIsCutWithoutSplittingACharacter)
{
    // "Jane Roe For John " is 18 units; the smiley takes units 71 and 72 of the text.
    const QString last = QString(53, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("y");
    // The wizard builds the account's description from this name, and it comes to 74 units in all:
    // 18 before the name, 53 letters, two for the smiley and one for the last letter.
    addPerson(2, QStringLiteral("John"), last);
    // A second person makes the wizard ask for the patient, so that the answer below is really
    // used.
    addPerson(3, QStringLiteral("Mary"), QStringLiteral("Doe"));
    addPolicy(2, QStringLiteral("Blue Shield - PPO"));
    start();
    std::map<int, Answer> answers = requiredAnswers();
    answers[W::sDoctorName] = name(QStringLiteral("Jane"), QStringLiteral("Roe"));
    answers[W::sPatient] = choose(2);
    walk(answers);
    command(vcFinish);
    ASSERT_TRUE(ended());
    const QString stored = account(QStringLiteral("Description")).toString();
    // The column holds 72 units. Cutting there would leave half of the smiley, so the text ends
    // one unit earlier, after 18 + 53 = 71.
    EXPECT_EQ(stored, QStringLiteral("Jane Roe For John ") + QString(53, QLatin1Char('x')));
}

TEST_P(AddHealthcareProviderWizardTest, BackAndForthKeepsTheLastAnswers)
{
    addHousehold(2, 2);
    start();
    std::map<int, Answer> answers = requiredAnswers();
    answers[W::sDoctorName] = name(QStringLiteral("Jane"), QStringLiteral("Roe"));
    walk(answers);
    // Back from the summary to the doctor's name: the answers are shown again.
    while (wizard->getStepNumber() > W::sDoctorName)
        command(vcBackStep);
    // The step is filled from the stored answers when it's shown again.
    EXPECT_EQ(window->getFirstName(), QStringLiteral("Jane"));
    EXPECT_EQ(window->getLastName(), QStringLiteral("Roe"));
    quillory::test::saveScreen(window, QStringLiteral("ProviderWizardDoctorName"));
    command(vcBackStep);
    EXPECT_EQ(wizard->getStepNumber(), W::sAccountNumber);
    window->setTextValue(QStringLiteral("77"));
    command(vcNextStep);
    // The factory's answer is applied on the spot here, outside a walk.
    name(QStringLiteral("Joan"), QStringLiteral("Rowe"))(*window);
    command(vcNextStep);
    EXPECT_EQ(wizard->getStepNumber(), W::sProviderType);
    // Jumps over steps that were answered in the first walk, so nothing has to be entered again.
    wizard->gotoStep(W::sSummary);
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(provider(QStringLiteral("DoctorFirstName")).toString(), QStringLiteral("Joan"));
    EXPECT_EQ(account(QStringLiteral("AccountNumber")).toString(), QStringLiteral("77"));
    // The account takes its name from the doctor at the time of the finish, not from the name
    // given first. No patient was chosen, so nothing follows the name.
    EXPECT_EQ(account(QStringLiteral("Description")).toString(), QStringLiteral("Joan Rowe"));
    EXPECT_EQ(count(QStringLiteral("HealthcareProvider")), 1);
}

TEST_P(AddHealthcareProviderWizardTest, AnAddressWithoutAnAtSignAsksWhetherToCorrectIt)
{
    addHousehold(2, 2);
    start();
    // Goes directly to the step under test; the required steps before it are left without answers,
    // as this test never finishes the wizard.
    wizard->gotoStep(W::sContactEMail, false);
    window->setTextValue(QStringLiteral("nina.acme.example"));
    // The reply is prepared before the command, because the question is asked while Next is being
    // handled.
    messageBox().answer(mrYes);
    command(vcNextStep);
    ASSERT_EQ(messageBox().requests().size(), 1);
    const TMessageRequest& asked = messageBox().requests().first();
    EXPECT_EQ(asked.text,
              QStringLiteral("The email address you entered, \"nina.acme.example\" does not appear to be "
                             "valid. Would you like to correct it?"));
    EXPECT_EQ(asked.kind, mkConfirmation);
    EXPECT_EQ(asked.buttons, mbYes | mbNo);
    EXPECT_EQ(asked.topic, 1008);
    EXPECT_EQ(wizard->getStepNumber(), W::sContactEMail) << "Yes: correct it";

    messageBox().answer(mrNo);
    // The text in the editor is unchanged, so the same question comes a second time and is now
    // answered with No.
    command(vcNextStep);
    EXPECT_EQ(wizard->getStepNumber(), W::sOfficeTelephone) << "No: kept as it is";
    EXPECT_EQ(wizard->provider().getContactEMailAddress(), QStringLiteral("nina.acme.example"));

    // An empty or well-formed address asks nothing.
    wizard->gotoStep(W::sDoctorEMail, false);
    window->setTextValue(QString());
    command(vcNextStep);
    wizard->gotoStep(W::sDoctorEMail, false);
    window->setTextValue(QStringLiteral("jane@acme.example"));
    command(vcNextStep);
    // Still the two questions about the first address; the empty one and the well-formed one have
    // added none.
    EXPECT_EQ(messageBox().requests().size(), 2);
    EXPECT_EQ(wizard->getStepNumber(), W::sContactName);
}

TEST_P(AddHealthcareProviderWizardTest, TelephonesTakeTheFormattersLayoutAndKeepEveryDigit)
{
    addHousehold(2, 2);
    start();
    // A leading 1 before ten digits is dropped, seven digits are laid out without an area code,
    // and what follows ten digits goes into square brackets. The last entry would need 27
    // characters that way, more than the 20 of its column.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"5551234567", "(555) 123-4567"},
        {"1-555-123-4567", "(555) 123-4567"},
        {"555 765 4321 99", "(555) 765-4321 [99]"},
        {"5551234", "555-1234"},
        // Laid out, it would no longer fit the column: kept as typed, every digit.
        {"55512345671234567890", "55512345671234567890"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Both telephone steps follow the same rule. They are neighbours, so Next leads from the
        // first to the second.
        for (int step : {W::sOfficeTelephone, W::sEmergencyTelephone}) {
            wizard->gotoStep(step, false);
            // The editor shows the number stored by the case before, and typed keys would be added
            // to it.
            window->textEdit()->clear();
            // Typed as single keys, so that the editor's own limits apply as they would for a
            // user.
            QTest::keyClicks(window->textEdit(), QString::fromLatin1(c.typed));
            command(vcNextStep);
            // Stops the test if Next was refused, because the stored values below would then be
            // those of an earlier case.
            ASSERT_EQ(wizard->getStepNumber(), step + 1);
        }
        EXPECT_EQ(wizard->provider().getDoctorTelephone(), QString::fromLatin1(c.stored));
        EXPECT_EQ(wizard->provider().getEmergencyTelephone(), QString::fromLatin1(c.stored));
    }
}

// A number whose layout is exactly as long as its column ("(555) 765-4321 [999]" in 20)
// is stored laid out: typed into the step's editor, then Finish.
TEST_P(AddHealthcareProviderWizardTest, ATelephoneWhoseLayoutFillsItsColumnIsStoredLaidOut)
{
    addHousehold(2, 2);
    start();
    std::map<int, Answer> answers = requiredAnswers();
    // The layout takes 14 characters for the ten digits and 6 for the blank and the bracketed 999,
    // which makes 20, the last length that still fits.
    answers[W::sOfficeTelephone] = [](TfrmWizard& w) {
        w.textEdit()->setFocus();
        QTest::keyClicks(w.textEdit(), QStringLiteral("5557654321 999"));
    };
    walk(answers);
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    // The real button is pressed here instead of sending the command, so the path from the window
    // to the wizard is covered too.
    QTest::mouseClick(window->finishButton(), Qt::LeftButton);
    ASSERT_TRUE(ended());
    EXPECT_EQ(provider(QStringLiteral("DoctorTelephone")).toString(), QStringLiteral("(555) 765-4321 [999]"));
}

TEST_P(AddHealthcareProviderWizardTest, ACompanyNameOfBlanksIsRefused)
{
    addHousehold(2, 2);
    start();
    wizard->gotoStep(W::sCompanyName, false);
    // Three blanks fill the editor, yet they must not count as a name.
    QTest::keyClicks(window->textEdit(), QStringLiteral("   "));
    command(vcNextStep);
    EXPECT_EQ(wizard->getStepNumber(), W::sCompanyName);
    EXPECT_TRUE(window->isErrorShown());
    // A refused entry isn't passed on to the provider record.
    EXPECT_TRUE(wizard->provider().getCompanyName().isEmpty());
}

TEST_P(AddHealthcareProviderWizardTest, FinishShowsARequiredStepLeftWithoutItsAnswer)
{
    // With two policies the policy has to be chosen, so it belongs to the answers that Finish
    // looks for.
    addHousehold(2, 2);
    start();
    // The index reaches the summary past every step.
    wizard->gotoStep(W::sSummary);
    // Listed in the order of the steps, because each Finish is expected to stop at the first one
    // still open. The address has no postal code, which shows that it isn't required.
    const struct {
        int step;
        Answer answer;
    } missing[] = {
        {W::sCompanyName, text(QStringLiteral("Acme Clinic"))},
        {W::sMailingAddress,
         address(QStringLiteral("1 Main St"), QString(), QStringLiteral("Springfield"), QStringLiteral("IL"),
                 QString())},
        {W::sPolicy, choose(3)},
        {W::sClaimSubmission, choose(1)},
    };
    for (const auto& m : missing) {
        command(vcFinish);
        // Finish with an open step must keep the wizard alive and only move it to that step, where
        // the answer is then given.
        ASSERT_FALSE(ended());
        ASSERT_EQ(wizard->getStepNumber(), m.step);
        EXPECT_EQ(count(QStringLiteral("HealthcareProvider")), 0);
        m.answer(*window);
        // Returning to the summary takes over the answer and passes the steps that are still open,
        // so the next Finish has to find them by itself.
        wizard->gotoStep(W::sSummary);
    }
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(count(QStringLiteral("HealthcareProvider")), 1);
    // The policy chosen during the repair has reached the account.
    EXPECT_EQ(account(QStringLiteral("PolicyID")).toInt(), 3);
}

TEST_P(AddHealthcareProviderWizardTest, WithoutAPolicyItWarnsAndEnds)
{
    // The warning comes while the wizard starts, so the reply has to be ready before start().
    messageBox().answer(mrOk);
    start();
    // No policy was added to the household, which is all it takes for the wizard to give up.
    ASSERT_EQ(messageBox().requests().size(), 1);
    const TMessageRequest& warning = messageBox().requests().first();
    EXPECT_EQ(
        warning.text,
        QStringLiteral("Add at least one Healthcare Plan or Insurance Policy before entering a Healthcare Provider!"));
    EXPECT_EQ(warning.kind, mkWarning);
    EXPECT_EQ(warning.buttons, mbOK);
    EXPECT_EQ(warning.topic, 1007);
    EXPECT_TRUE(ended());
    EXPECT_EQ(count(QStringLiteral("HealthcareProvider")), 0);
}

TEST_P(AddHealthcareProviderWizardTest, AFailingAccountStoreLeavesNothingAndASecondFinishStoresOnce)
{
    addHousehold(2, 2);
    start();
    std::map<int, Answer> answers = requiredAnswers();
    answers[W::sDoctorName] = name(QStringLiteral("Jane"), QStringLiteral("Roe"));
    answers[W::sAccountNumber] = text(QStringLiteral("A-9"));
    answers[W::sPatient] = choose(3);
    walk(answers);
    // Removing a column makes the account impossible to write, while the provider table stays
    // intact. A provider row left behind would show that the two aren't stored as one.
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE HealthcareProviderAccount DROP COLUMN AccountNumber")));

    messageBox().answer(mrOk);
    command(vcFinish);
    // At least one, because the number of messages a database error brings isn't part of what is
    // tested.
    EXPECT_GE(messageBox().requests().size(), 1) << "the database error is shown";
    EXPECT_FALSE(ended()) << "the wizard stays open with its answers";
    EXPECT_EQ(wizard->getStepNumber(), W::sSummary);
    // Neither table may have a row, even though the provider by itself could have been stored.
    EXPECT_EQ(count(QStringLiteral("HealthcareProvider")), 0);
    EXPECT_EQ(count(QStringLiteral("HealthcareProviderAccount")), 0);

    // The column is created with the text type of the engine in use, so the same test runs on both
    // databases.
    ASSERT_TRUE(
        db->exec(QStringLiteral("ALTER TABLE HealthcareProviderAccount ADD COLUMN AccountNumber ") + db->textType()));
    // The second try uses the answers still held by the wizard. One row in each table shows that
    // the failed try left nothing to be doubled.
    command(vcFinish);
    ASSERT_TRUE(ended());
    ASSERT_EQ(count(QStringLiteral("HealthcareProvider")), 1);
    ASSERT_EQ(count(QStringLiteral("HealthcareProviderAccount")), 1);
    EXPECT_EQ(account(QStringLiteral("HealthcareProviderID")).toInt(), provider(QStringLiteral("Identifier")).toInt());
    EXPECT_EQ(account(QStringLiteral("AccountNumber")).toString(), QStringLiteral("A-9"));
    EXPECT_EQ(account(QStringLiteral("Description")).toString(), QStringLiteral("Jane Roe For Mary Doe"));
}

TEST_P(AddHealthcareProviderWizardTest, TheChoosersListTheirTablesWithTheirOptions)
{
    addHousehold(2, 2);
    start();
    // The benefit class is one of the steps with a default, so a class is already selected before
    // the user picks one.
    wizard->gotoStep(W::sBenefitClass, false);
    EXPECT_EQ(window->getChooserValue(), 1) << "the default class is shown";
    EXPECT_EQ(window->chooserList()->count(), 17);
    quillory::test::saveScreen(window, QStringLiteral("ProviderWizardBenefitClass"));
    wizard->gotoStep(W::sPatient, false);
    // The table has three people, the placeholder and the two added here.
    EXPECT_EQ(window->chooserList()->count(), 2) << "the placeholder member is not listed";
    // With more than one member nobody is selected in advance, unlike in a household of one.
    EXPECT_EQ(window->getChooserValue(), -1);
    EXPECT_EQ(window->getFrameCaption(), QStringLiteral("Who is the Patient?"));
    EXPECT_TRUE(window->getInstructions().startsWith(QStringLiteral("If one specific family member")));
}

// A provider type added on the wizard's chooser: the record windows opened after it offer
// the type, and a provider window opened before it shows a provider of that type and
// saves it unchanged without losing the type.
TEST_P(AddHealthcareProviderWizardTest, ATypeAddedInTheWizardIsKeptByARecordWindowOpenedBefore)
{
    addHousehold(1, 1);
    TDataController* global = TDataController::instance();
    TLookupSchemaCollection lookups(global);
    TRecordLockManager locks(global);
    locks.login(QStringLiteral("alice"), QStringLiteral("pc1"));
    // The services are handed over as pointers to local objects, so they have to be taken back
    // before this test returns.
    TDataEntryController::setServices({&lookups, &locks});
    // Guarded pointers, so that a window which closes on its own isn't deleted a second time at
    // the end.
    QList<QPointer<TDataEntryController>> windows;
    const auto openProviders = [&] {
        TDataEntryController* c = createControllerByName(QStringLiteral("HealthcareProvider"), global);
        windows.append(c);
        c->setWindowMenuItem(nullptr);
        return c;
    };
    const auto typeField = [](TDataEntryController* c) {
        return c->view()->fields().getField(THealthcareProviderSchema::fHealthcareProviderTypeID);
    };
    TDataEntryController* before = openProviders();
    // Confirms that the first window was filled before the new type existed. Otherwise the test
    // would prove nothing about older windows.
    ASSERT_FALSE(typeField(before)->lookupTexts().contains(QStringLiteral("Acupuncturist")));

    start();
    std::map<int, Answer> answers = requiredAnswers();
    // The answer adds a new entry through the chooser instead of picking one. walk() then presses
    // Next, so the added type must already be the chosen one.
    answers[W::sProviderType] = [this](TfrmWizard& w) {
        w.setNewItemText(QStringLiteral("Acupuncturist"));
        command(vcAddDetail);
    };
    walk(answers);
    const int added =
        db->value(
              QStringLiteral("SELECT Identifier FROM HealthcareProviderTypeList WHERE Description = 'Acupuncturist'"))
            .toInt();
    // A query that finds no row gives 0 here, so this also shows that the type was stored as soon
    // as it was added, before Finish.
    ASSERT_GT(added, 0);
    command(vcFinish);
    ASSERT_TRUE(ended());
    ASSERT_EQ(provider(QStringLiteral("HealthcareProviderTypeID")).toInt(), added);
    const int id = provider(QStringLiteral("Identifier")).toInt();

    // Opened after the type was added, so its list has to offer the type from the start.
    TDataEntryController* after = openProviders();
    EXPECT_TRUE(typeField(after)->lookupTexts().contains(QStringLiteral("Acupuncturist")));

    // The older window moves to a provider whose type wasn't in its list when it was opened.
    ASSERT_TRUE(before->gotoRecord(id));
    EXPECT_EQ(typeField(before)->comboBox()->text(), QStringLiteral("Acupuncturist"));
    // Saved without any change. If the window didn't know the type, this is where it could
    // overwrite it with nothing.
    QTest::mouseClick(before->view()->button(TDataEntryButton::Save), Qt::LeftButton);
    EXPECT_EQ(provider(QStringLiteral("HealthcareProviderTypeID")).toInt(), added);
    EXPECT_EQ(provider(QStringLiteral("CompanyName")).toString(), QStringLiteral("Acme Clinic"));

    // The windows go first and then whatever they left for deferred deletion, while the lookups
    // and locks they use still exist.
    for (const QPointer<TDataEntryController>& c : std::as_const(windows))
        delete c.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TDataEntryController::setServices({});
}

// A stored provider the new one may duplicate: by company name or by doctor's name.
struct DuplicateCase {
    const char* name;
    // The step that raises the question, and also the one returned to later to check that it isn't
    // raised again.
    int step;
    Answer entry;
    int answer;  // the button pressed
    // The topic number tells the two questions apart, since both have the same caption and
    // buttons.
    int topic;
    int stepAfter;  // 0: the wizard ended
    const char* storedName;  // the new provider's CompanyName or DoctorLastName
};

TEST_P(AddHealthcareProviderWizardTest, DuplicateQuestionsStayGoOnOrEndTheWizard)
{
    addHousehold(2, 2);
    // This one row matches both kinds of entry, by its company and by its doctor.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName, DoctorFirstName, DoctorLastName, "
        "Address1, City, State, PostalCode ) VALUES ( 1, 'Acme Clinic', 'Acme Clinic', 'Jane', 'Roe', '1 Main St', "
        "'Springfield', 'IL', '62701' )")));
    const Answer acme = text(QStringLiteral("Acme Clinic"));
    const Answer roe = name(QStringLiteral("Jane"), QStringLiteral("Roe"));
    // Yes keeps the wizard on the step so the entry can be changed, No accepts the entry and goes
    // on, and Cancel ends the wizard with nothing stored.
    const QList<DuplicateCase> cases = {
        {"company, Yes: change the name", W::sCompanyName, acme, mrYes, 1037, W::sCompanyName, "Acme Clinic East"},
        {"company, No: keep it", W::sCompanyName, acme, mrNo, 1037, W::sMailingAddress, "Acme Clinic"},
        {"company, Cancel: abandon the provider", W::sCompanyName, acme, mrCancel, 1037, 0, ""},
        {"doctor, Yes: change the name", W::sDoctorName, roe, mrYes, 1036, W::sDoctorName, "Rowe"},
        {"doctor, No: keep it", W::sDoctorName, roe, mrNo, 1036, W::sProviderType, "Roe"},
        {"doctor, Cancel: abandon the provider", W::sDoctorName, roe, mrCancel, 1036, 0, ""},
    };
    for (const DuplicateCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM HealthcareProviderAccount")));
        // The stored provider with identifier 1 has to remain, as it's what each case is compared
        // with.
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM HealthcareProvider WHERE Identifier > 1")));
        messageBox().reset();
        start();
        std::map<int, Answer> answers = requiredAnswers();
        // In a company case the name is entered by hand below, so the later walk must have no
        // answer that overwrites it. In a doctor case a different company keeps the company
        // question from coming first.
        if (c.step == W::sCompanyName)
            answers.erase(W::sCompanyName);
        else
            answers[W::sCompanyName] = text(QStringLiteral("Roe Family Practice"));
        // Up to the step, then the entry that matches the stored provider.
        while (wizard->getStepNumber() < c.step) {
            if (auto it = answers.find(wizard->getStepNumber()); it != answers.end())
                it->second(*window);
            command(vcNextStep);
        }
        // The steps before must not have asked anything, or the count of one further down would
        // mean something else.
        ASSERT_EQ(messageBox().requests().size(), 0);
        c.entry(*window);
        messageBox().answer(c.answer);
        command(vcNextStep);
        ASSERT_EQ(messageBox().requests().size(), 1);
        const TMessageRequest& asked = messageBox().requests().first();
        EXPECT_EQ(asked.caption, QStringLiteral("Possible Duplicate Healthcare Provider"));
        EXPECT_EQ(asked.topic, c.topic);
        EXPECT_EQ(asked.buttons, mbYes | mbNo | mbCancel);
        // After Cancel there is no wizard left to go on with, so the case ends here with just the
        // provider that was there before.
        if (c.stepAfter == 0) {
            EXPECT_TRUE(ended()) << "Cancel ends the wizard without its own question";
            EXPECT_EQ(count(QStringLiteral("HealthcareProvider")), 1);
            continue;
        }
        ASSERT_FALSE(ended());
        ASSERT_EQ(wizard->getStepNumber(), c.stepAfter);
        // After Yes the step is still open with the matching entry, so a different name is given
        // and accepted without a question.
        if (c.answer == mrYes) {
            // The entry changed, the walk goes on without another question.
            if (c.step == W::sCompanyName)
                text(QStringLiteral("Acme Clinic East"))(*window);
            else
                name(QStringLiteral("Jane"), QStringLiteral("Rowe"))(*window);
            command(vcNextStep);
        }
        // Continues from the step reached so far and fills in the remaining required answers.
        walk(answers);
        // Back over the step and on again: the same entry is not asked about twice.
        wizard->gotoStep(c.step);
        command(vcNextStep);
        wizard->gotoStep(W::sSummary);
        // The count is still one, although the step was left again, in the No cases with the very
        // entry that matched.
        EXPECT_EQ(messageBox().requests().size(), 1);
        command(vcFinish);
        ASSERT_TRUE(ended());
        EXPECT_EQ(count(QStringLiteral("HealthcareProvider")), 2);
        const QString column =
            c.step == W::sCompanyName ? QStringLiteral("CompanyName") : QStringLiteral("DoctorLastName");
        // Leaves out the provider that was there from the start, so the value read is that of the
        // new one.
        EXPECT_EQ(db->value(QStringLiteral("SELECT ") + column +
                            QStringLiteral(" FROM HealthcareProvider WHERE Identifier > 1"))
                      .toString(),
                  QString::fromUtf8(c.storedName));
    }
}

TEST_P(AddHealthcareProviderWizardTest, TheMainWindowsProviderCommandsAndTheFormViewSetting)
{
    // Installed before the main window is built, which is then expected to have a handler for both
    // commands.
    installWizards();
    auto main = std::make_unique<TfrmMain>();
    EXPECT_TRUE(main->hasCommandHandler(QStringLiteral("HealthcareProvider1")));
    EXPECT_TRUE(main->hasCommandHandler(QStringLiteral("AddanewHealthcareProvider1")));

    addHousehold(1, 1);
    const QString key = QStringLiteral("FormView.AddHealthcareProvider");
    // With this setting at YES the wizard has to open as a form, which the first run below
    // confirms.
    ASSERT_TRUE(main->setPermanentValue(key, QStringLiteral("YES")));
    // Cancelled: the setting is left alone.
    start();
    EXPECT_TRUE(wizard->getFormViewMode()) << "the setting opens the form";
    // The form's Cancel asks for confirmation, and this reply grants it.
    messageBox().answer(mrYes);
    command(vcCancel);
    EXPECT_TRUE(ended());
    EXPECT_EQ(main->getPermanentValue(key), QStringLiteral("YES"));
    EXPECT_EQ(count(QStringLiteral("HealthcareProvider")), 0);

    // Finished step by step: "NO".
    start();
    // The setting still opens the form, so the wizard is switched to its steps before the walk.
    // The view in use at the finish decides what is written back.
    command(vcWizardView);
    std::map<int, Answer> answers = requiredAnswers();
    answers[W::sBenefitClass] = choose(1);
    answers[W::sNetworkClass] = choose(1);
    walk(answers);
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(main->getPermanentValue(key), QStringLiteral("NO"));
    main.reset();
}

TEST_P(AddHealthcareProviderWizardTest, TheFormViewShowsAndStoresEveryAnswerWithoutQuestions)
{
    // The main window holds the permanent settings, so it has to exist for the check of the
    // setting at the end.
    auto main = std::make_unique<TfrmMain>();
    addHousehold(1, 2);
    // A stored provider of the same company and doctor: the form asks nothing about it.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName, DoctorFirstName, DoctorLastName ) "
        "VALUES ( 1, 'Acme Clinic', 'Acme Clinic', 'Jane', 'Roe' )")));
    start();
    // A name that differs from the stored one gets the wizard past the company step without a
    // question; the matching name is entered later, in the form.
    std::map<int, Answer> answers = {{W::sCompanyName, text(QStringLiteral("Acme Clinic East"))},
                                     {W::sAccountNumber, text(QStringLiteral("A-1"))}};
    while (wizard->getStepNumber() < W::sDoctorName) {
        if (auto it = answers.find(wizard->getStepNumber()); it != answers.end())
            it->second(*window);
        command(vcNextStep);
    }
    // Switches to the form from the doctor's step. The answers given so far and the defaults of
    // steps not yet visited have to appear there.
    command(vcCustomSort);
    ASSERT_TRUE(wizard->getFormViewMode());
    EXPECT_EQ(wizard->getFormTextValue(W::sCompanyName), QStringLiteral("Acme Clinic East"));
    EXPECT_EQ(wizard->getFormTextValue(W::sAccountNumber), QStringLiteral("A-1"));
    EXPECT_EQ(wizard->getFormChooserValue(W::sBenefitClass), 1);
    EXPECT_EQ(wizard->getFormChooserValue(W::sNetworkClass), 1);
    EXPECT_EQ(wizard->getFormChooserValue(W::sPatient), 2) << "the only family member";
    // Two policies exist, so none is selected in advance, while the only person is.
    EXPECT_EQ(wizard->getFormChooserValue(W::sPolicy), -1);
    QCoreApplication::processEvents();
    quillory::test::saveScreen(window, QStringLiteral("ProviderWizardFormView"));

    wizard->setFormTextValue(W::sCompanyName, QStringLiteral("Acme Clinic"));
    wizard->setFormAddress1(W::sMailingAddress, QStringLiteral("1 Main St"));
    wizard->setFormAddress2(W::sMailingAddress, QStringLiteral("Suite 4"));
    wizard->setFormCity(W::sMailingAddress, QStringLiteral("Springfield"));
    wizard->setFormState(W::sMailingAddress, QStringLiteral("IL"));
    wizard->setFormPostalCode(W::sMailingAddress, QStringLiteral("62701"));
    wizard->setFormSalutation(W::sDoctorName, 5);
    wizard->setFormFirstName(W::sDoctorName, QStringLiteral("Jane"));
    wizard->setFormLastName(W::sDoctorName, QStringLiteral("Roe"));
    wizard->setFormChooserValue(W::sProviderType, 2);
    // In the step-by-step view a text without an at sign would bring a question. The form has to
    // take it as it stands.
    wizard->setFormTextValue(W::sDoctorEMail, QStringLiteral("no address"));
    wizard->setFormFirstName(W::sContactName, QStringLiteral("Nina"));
    wizard->setFormLastName(W::sContactName, QStringLiteral("Nurse"));
    wizard->setFormTextValue(W::sOfficeTelephone, QStringLiteral("5551234567"));
    wizard->setFormTextValue(W::sEmergencyTelephone, QStringLiteral("5557654321"));
    wizard->setFormChooserValue(W::sBenefitClass, 12);
    wizard->setFormChooserValue(W::sNetworkClass, 2);
    wizard->setFormChooserValue(W::sPolicy, 3);
    wizard->setFormChooserValue(W::sClaimSubmission, 2);
    wizard->setFormTextValue(W::sTaxIDNumber, QStringLiteral("123-45-6789"));
    wizard->setFormYesNoValue(W::sTaxIDIsSSN, true);

    // To the step-by-step view and back: the answers travel both ways.
    command(vcWizardView);
    ASSERT_FALSE(wizard->getFormViewMode());
    // Read from the provider record, which shows that leaving the form wrote its values there.
    EXPECT_EQ(wizard->provider().getCompanyName(), QStringLiteral("Acme Clinic"));
    command(vcCustomSort);
    EXPECT_EQ(wizard->getFormLastName(W::sContactName), QStringLiteral("Nurse"));
    EXPECT_EQ(wizard->getFormChooserValue(W::sBenefitClass), 12);

    command(vcFinish);
    // The form now holds a known company, a known doctor and an odd email address, three things
    // the steps would ask about.
    EXPECT_TRUE(messageBox().requests().isEmpty());
    ASSERT_TRUE(ended());
    EXPECT_EQ(main->getPermanentValue(QStringLiteral("FormView.AddHealthcareProvider")), QStringLiteral("YES"));
    ASSERT_EQ(count(QStringLiteral("HealthcareProvider")), 2);
    // Two providers are in the table now, so provider() can't be used; this condition picks the
    // new one.
    const QString where = QStringLiteral(" FROM HealthcareProvider WHERE Identifier > 1");
    const auto stored = [&](const char* column) {
        return db->value(QStringLiteral("SELECT ") + QString::fromLatin1(column) + where);
    };
    EXPECT_EQ(stored("CompanyName").toString(), QStringLiteral("Acme Clinic"));
    EXPECT_EQ(stored("Description").toString(), QStringLiteral("Acme Clinic"));
    EXPECT_EQ(stored("Address2").toString(), QStringLiteral("Suite 4"));
    EXPECT_EQ(stored("State").toString(), QStringLiteral("IL"));
    EXPECT_EQ(stored("DoctorSalutation").toInt(), 5);
    EXPECT_EQ(stored("DoctorFirstName").toString(), QStringLiteral("Jane"));
    EXPECT_EQ(stored("HealthcareProviderTypeID").toInt(), 2);
    EXPECT_EQ(stored("DoctorEMailAddress").toString(), QStringLiteral("no address"));
    EXPECT_EQ(stored("ContactFirstName").toString(), QStringLiteral("Nina"));
    // Entered in the form as bare digits, the numbers are laid out just as on the steps.
    EXPECT_EQ(stored("DoctorTelephone").toString(), QStringLiteral("(555) 123-4567"));
    EXPECT_EQ(stored("EmergencyTelephone").toString(), QStringLiteral("(555) 765-4321"));
    EXPECT_EQ(stored("BenefitClassID").toInt(), 12);
    EXPECT_EQ(stored("NetworkClassID").toInt(), 2);
    EXPECT_EQ(stored("ClaimSubmissionBy").toInt(), 2);
    EXPECT_EQ(stored("TaxIDNumber").toString(), QStringLiteral("123-45-6789"));
    EXPECT_TRUE(stored("IsSSN").toBool());
    EXPECT_TRUE(stored("IsActive").toBool());
    EXPECT_EQ(account(QStringLiteral("HealthcareProviderID")).toInt(), stored("Identifier").toInt());
    // Nobody chose the patient; the account took the only family member.
    EXPECT_EQ(account(QStringLiteral("Description")).toString(), QStringLiteral("Jane Roe For John Doe"));
    EXPECT_EQ(account(QStringLiteral("AccountNumber")).toString(), QStringLiteral("A-1"));
    EXPECT_EQ(account(QStringLiteral("PersonID")).toInt(), 2);
    EXPECT_EQ(account(QStringLiteral("PolicyID")).toInt(), 3);
    EXPECT_EQ(account(QStringLiteral("BenefitClassID")).toInt(), 12);
    EXPECT_EQ(account(QStringLiteral("NetworkClassID")).toInt(), 2);
    EXPECT_EQ(account(QStringLiteral("ClaimSubmissionBy")).toInt(), 2);
    main.reset();
}

// Needs no database and therefore runs once, outside the parameterised suite. It checks the
// cutting rule directly on the account's description field.
TEST(FitToColumnTest, CutsAtTheColumnsLengthWithoutSplittingACharacter)
{
    THealthcareProviderAccountSchema account;
    const int field = THealthcareProviderAccountSchema::fDescription;
    // The texts below are built around 72 units, so a column of another length would make the
    // whole table meaningless.
    ASSERT_EQ(account.getFieldLength(field), 72);
    // One unit short of the column, so whatever is appended next lies across its end.
    const QString a71(71, QLatin1Char('a'));
    // With 71 letters in front, a smiley or an accented letter of two units would be split at 72,
    // so it's dropped as a whole and 71 remain. With 70 in front it ends exactly at 72 and stays.
    // The last smiley and the b are separate literals, since the b would otherwise be read as part
    // of the hexadecimal escape.
    const struct {
        const char* name;
        QString text;
        QString fitted;
    } cases[] = {
        {"short", QStringLiteral("Jane Roe For John Doe"), QStringLiteral("Jane Roe For John Doe")},
        {"exactly the length", QString(72, QLatin1Char('a')), QString(72, QLatin1Char('a'))},
        {"plain letters past it", QString(80, QLatin1Char('a')), QString(72, QLatin1Char('a'))},
        {"a character of two units across the end", a71 + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("b"),
         a71},
        {"a letter with its accent across the end", a71 + QStringLiteral("e\u0301b"), a71},
        {"a character of two units just inside",
         QString(70, QLatin1Char('a')) +
             QString::fromUtf8("\xF0\x9F\x98\x80"
                               "b"),
         QString(70, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(account.fitToField(field, c.text), c.fitted) << c.name;
}

// Each test of the suite runs once per engine, and the name function puts the engine into the
// test's name so that a failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(Engines, AddHealthcareProviderWizardTest,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL), quillory::test::engineParamName);

}  // namespace

}  // namespace add_healthcare_provider_wizard_test
