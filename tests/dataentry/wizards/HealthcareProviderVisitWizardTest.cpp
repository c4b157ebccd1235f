// The visit wizard walked through its real window on a household database: the steps it
// visits and skips for each way through, the rows a Finish writes, and a Finish whose
// statements fail part-way, which must leave nothing behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/HealthcareProviderVisitWizard.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardCommands.h"
#include "foundation/Date.h"
#include "foundation/IsXxx.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "platform/SystemLocale.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalVisitSchema.h"
#include "shell/Main.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/RealEdit.h"

namespace healthcare_provider_visit_wizard_test {

using quillory::test::Engine;
using quillory::test::HouseholdDatabaseTest;
using quillory::test::messageBox;
using W = THealthcareProviderVisitWizard;

namespace {

// One answer: the step expected on screen, what is put into the window, and the move.
struct Answer {
    // Compared with the wizard's step number before anything is typed, so a step wrongly shown or
    // skipped is reported at the place where it happens.
    int step;
    // Runs before the move and may also hold expectations about what the step shows on arrival,
    // such as a preset choice.
    std::function<void(TfrmWizard&)> set;
    // Left out by most helpers, so a plain answer moves forward; back() is the one that replaces
    // it.
    TViewCommand move = vcNextStep;
};

// Accepts the step as it stands, so whatever the wizard has preset or left empty becomes the
// answer.
Answer next(int step)
{
    return {step, [](TfrmWizard&) {}};
}
// The id is the Identifier of the chosen row, not its position in the list:
// choose(W::sFamilyMember, 3) picks Bob.
Answer choose(int step, int id)
{
    return {step, [id](TfrmWizard& w) { w.setChooserValue(id); }};
}
Answer text(int step, const QString& value)
{
    return {step, [value](TfrmWizard& w) { w.setTextValue(value); }};
}
// The yes/no value is set outright, so the answer is No even where the wizard has preset Yes, as
// it does for the automobile accident after a car accident case.
Answer no(int step)
{
    return {step, [](TfrmWizard& w) { w.setYesNoValue(false); }};
}
Answer date(int step, const QString& value)
{
    return {step, [value](TfrmWizard& w) { w.setDateText(value); }};
}
Answer amount(int step, const QString& value)
{
    return {step, [value](TfrmWizard& w) { w.currencyEdit()->setText(value); }};
}
// The step given is the one being left, as in the other helpers. back(W::sAddress) expects the
// address on screen, and the next answer names the step that Back reached.
Answer back(int step)
{
    return {step, [](TfrmWizard&) {}, vcBackStep};
}

// The steps after the amount when nothing is asked about accidents.
std::vector<Answer> noAccidents()
{
    // Five answers for six possible questions: the state of the accident is asked after a Yes to
    // the automobile accident, so a No there leads straight to the other accident.
    return {no(W::sEmploymentRelated), no(W::sWorkersCompensation), no(W::sAutoAccident), no(W::sOtherAccident),
            no(W::sPregnancy)};
}

// Lets a walk be put together from shared pieces in the order in which they are visited. The left
// operand is taken by value, so the caller's vector is not changed.
std::vector<Answer> operator+(std::vector<Answer> a, const std::vector<Answer>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The household: Ann (2) and Bob (3) Doe, one policy, two providers (Smith Clinic, whose
// claims the patient submits, and Lab Corp without a doctor) and Ann's account at Smith
// Clinic; Ann has a case from a car accident in Texas, Bob one of flu.
class VisitWizardTest : public HouseholdDatabaseTest {
public:
    // Besides running before each test, this is called again by the test that plays several walks,
    // so it has to build everything from nothing each time.
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        // A fatal assertion in the base SetUp() returns from that function alone. Without this
        // check the inserts would go on with a database that may not be there.
        if (HasFatalFailure())
            return;
        // Dates are typed and expected as month/day/year. Under a day-first setting of the machine
        // 03/14/2026 would ask for a fourteenth month, so the order and the separator are fixed
        // here and the override is lifted in TearDown().
        TSystemLocale mdy = TSystemLocale::current();
        mdy.dateOrder = TSystemLocale::DateOrder::MDY;
        mdy.dateSeparator = QLatin1Char('/');
        TSystemLocale::setOverride(mdy);
        // The manager is one shared instance that outlives a test, so its data controller is set
        // to null before the main window is made and once more when the test ends.
        TCustomControllerManager::instance().useDataController(nullptr);
        main = std::make_unique<TfrmMain>();
        const char* rows[] = {
            "INSERT INTO Person ( Identifier, Description, FirstName, LastName ) VALUES ( 2, 'Doe, Ann', 'Ann', 'Doe' "
            ")",
            "INSERT INTO Person ( Identifier, Description, FirstName, LastName ) VALUES ( 3, 'Doe, Bob', 'Bob', 'Doe' "
            ")",
            "INSERT INTO Policy ( Identifier, Description ) VALUES ( 2, 'Acme - PPO' )",
            "INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName, DoctorFirstName, DoctorLastName, "
            "ClaimSubmissionBy ) VALUES ( 2, 'Smith Clinic', 'Smith Clinic', 'John', 'Smith', 2 )",
            "INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName ) VALUES ( 3, 'Lab Corp', 'Lab "
            "Corp' )",
            "INSERT INTO HealthcareProviderAccount ( Identifier, Description, HealthcareProviderID, PersonID, "
            "PolicyID, "
            "BenefitClassID, NetworkClassID ) VALUES ( 2, 'John Smith For Ann Doe', 2, 2, 2, 3, 2 )",
            "INSERT INTO Cases ( Identifier, Description, PersonID, BriefDescription, AutoAccident, AutoAccidentState "
            ") "
            "VALUES ( 2, 'Car accident', 2, 'Whiplash', TRUE, 'TX' )",
            "INSERT INTO Cases ( Identifier, Description, PersonID, BriefDescription ) VALUES ( 3, 'Flu', 3, 'Fever' )",
        };
        // The rows go in from top to bottom: persons, policy and providers come before the account
        // and the cases that refer to them by number. A row that fails is printed and ends the
        // set-up.
        for (const char* row : rows)
            ASSERT_TRUE(db->exec(QString::fromUtf8(row))) << row;
    }

    // Takes things down in the reverse order of their use: the wizard, then the deletions still
    // waiting, then the main window, and the database last.
    void TearDown() override
    {
        // The pointer is already null when the wizard has ended by itself. It is still set when a
        // test stopped half-way or never pressed Finish.
        if (wizard)
            delete wizard.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        TCustomControllerManager::instance().useDataController(nullptr);
        // An empty optional gives the locale back to the system's settings, so the month-first
        // order does not reach other tests.
        TSystemLocale::setOverride(std::nullopt);
        HouseholdDatabaseTest::TearDown();
    }

public:
    // Starts a wizard as the program would and keeps hold of its window. Messages that run()
    // itself shows need their answers scripted before this is called.
    void open()
    {
        // A plain new without an owner, because the wizard deletes itself when it ends; ended()
        // relies on that. Its window is handed over as a unique_ptr.
        wizard = new W(std::make_unique<TfrmWizard>());
        wizard->run();
        // Still valid when run() has already decided to close, since the wizard's deletion is
        // deferred until the events are delivered.
        window = dynamic_cast<TfrmWizard*>(wizard->wizard());
        ASSERT_TRUE(window);
    }

    // Hands the move straight to the wizard's listener instead of clicking a button, so each step
    // is left in the same way whatever its panel looks like.
    void command(TViewCommand code)
    {
        // The listener wants a variable to report into; the tests judge by the step, the messages
        // and the database instead of this value.
        int result = 0;
        wizard->viewListener(code, -1, result, nullptr, {});
    }

    // Gives the answers in turn; each must find its step on screen.
    void walk(const std::vector<Answer>& answers)
    {
        for (const Answer& answer : answers) {
            // Checked before each answer, since the move of the previous one may have ended the
            // wizard and left the pointer null.
            ASSERT_TRUE(wizard);
            // A failure here leaves walk() but not the test that called it. Callers therefore
            // check the step again before they press Finish or look at the summary.
            ASSERT_EQ(wizard->getStepNumber(), answer.step) << "before the answer for step " << answer.step;
            answer.set(*window);
            command(answer.move);
        }
    }

    // Reads the summary as shown, one entry for each row of the list. On a step whose panel is not
    // a list the result is empty, which fails a comparison instead of crashing.
    QStringList summary() const
    {
        QStringList lines;
        if (auto* list = qobject_cast<QListWidget*>(window->currentPanel()))
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text();
        return lines;
    }

    // Not a mere query: it delivers the deferred deletions first, so a wizard that has asked to be
    // deleted is gone afterwards. Call it after the last use of the wizard or its window in that
    // run.
    bool ended()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return wizard.isNull();
    }

    // Counts the rows that satisfy the condition, or the whole table without one. Tests put every
    // expected column value into the condition and expect 1, which checks one row in a single
    // query. The text is joined in unescaped, so quotes must be written as SQL wants them.
    int count(const QString& table, const QString& where = QString())
    {
        return db
            ->value(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                    (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toInt();
    }
    // This and exec() are public so that the callbacks of a Walk, which receive the fixture by
    // reference, can reach the database through it.
    QVariant value(const QString& select) { return db->value(select); }
    bool exec(const QString& sql) { return db->exec(sql); }

    std::unique_ptr<TfrmMain> main;
    // Goes null by itself when the wizard is deleted, which makes it both the guard against a
    // second delete and the sign that the wizard has ended.
    QPointer<W> wizard;
    // Set by open() and not cleared afterwards, so it may be used only while the wizard pointer is
    // not null.
    TfrmWizard* window = nullptr;
};

// A way through the wizard and what Finish must have written.
struct Walk {
    // Printed with each failure through SCOPED_TRACE, since several walks run inside one test.
    const char* name;
    // Changes the household after the set-up and before the wizard opens. It may be null, which
    // leaves the household as it is.
    std::function<void(VisitWizardTest&)> prepare;
    std::vector<Answer> answers;
    // Runs after the wizard is gone, so it looks at the stored rows and not at the window.
    std::function<void(VisitWizardTest&)> check;
};

// Written in the order that SetUp() fixes. The same text ends the stored descriptions, as in
// 'Smith Clinic - 03/14/2026'.
const QString kVisitDate = QStringLiteral("03/14/2026");

// The emergency number typed as given (none when empty).
std::vector<Answer> newProviderSteps(const QString& emergency = QString())
{
    // Ten answers from the company name to the emergency number. With the benefit class and the
    // network class, which callers add, they make up the twelve steps 5 to 16.
    return {
        text(W::sCompanyName, QStringLiteral("Grace Medical")),
        {W::sAddress,
         [](TfrmWizard& w) {
             // The second address line is left empty on purpose; the summary still gives it a line
             // of its own.
             w.setAddress(QStringLiteral("1 Main St"), QString(), QStringLiteral("Austin"), QStringLiteral("TX"),
                          QStringLiteral("78701"));
         }},
        text(W::sAccountNumber, QStringLiteral("A-77")),
        {W::sDoctorName,
         [](TfrmWizard& w) {
             w.setFirstName(QStringLiteral("Grace"));
             w.setLastName(QStringLiteral("Hopper"));
         }},
        next(W::sProviderType),
        text(W::sDoctorEMail, QStringLiteral("grace@example.com")),
        next(W::sContactName),
        next(W::sContactEMail),
        {W::sOfficeTelephone, [](TfrmWizard& w) { w.setRawText(QStringLiteral("5125551234")); }},
        {W::sEmergencyTelephone, [emergency](TfrmWizard& w) { w.setRawText(emergency); }},
    };
}

}  // namespace

// Each walk names every step it expects, so the list of answers is itself the check of what is
// visited and what is skipped. The rows are examined once Finish has ended the wizard.
TEST_P(VisitWizardTest, EachWayThroughVisitsItsStepsAndWritesItsRows)
{
    const std::vector<Walk> walks = {
        {"a recorded provider with an account and a payment", nullptr,
         std::vector<Answer>{
             next(W::sWelcome),
             choose(W::sFamilyMember, 2),
             choose(W::sProvider, 2),
             {W::sBenefitClass,
              [](TfrmWizard& w) { EXPECT_EQ(w.getChooserValue(), 3) << "the account's class is the default"; }},
             next(W::sNetworkClass),
             date(W::sDateOfVisit, kVisitDate),
             next(W::sCase),
             text(W::sBriefDescription, QStringLiteral("Sprained ankle")),
             {W::sReasonForVisit, [](TfrmWizard& w) { w.setMemoValue(QStringLiteral("Fell")); }},
             amount(W::sAmountPaid, QStringLiteral("25.00")),
             {W::sPaymentType,
              [](TfrmWizard& w) {
                  // Smith Clinic is recorded with ClaimSubmissionBy 2, and the wizard turns that
                  // into payment type 6. The walk then picks 5, so the stored 5 shows that the
                  // user's choice wins over the preset.
                  EXPECT_EQ(w.getChooserValue(), 6) << "the provider's claim submission presets it";
                  w.setChooserValue(5);
              }}} +
             noAccidents(),
         [](VisitWizardTest& t) {
             // Still the two providers and the one account of the household: choosing recorded
             // ones must not add copies.
             EXPECT_EQ(t.count("HealthcareProvider"), 2);
             EXPECT_EQ(t.count("HealthcareProviderAccount"), 1);
             // Rows above 1 are counted because the table holds a row before the walk begins. The
             // new visit takes the next number, 2, which the queries below use.
             ASSERT_EQ(t.count("MedicalVisit", "Identifier > 1"), 1);
             EXPECT_EQ(t.value("SELECT Description FROM MedicalVisit WHERE Identifier = 2").toString(),
                       "Smith Clinic - 03/14/2026");
             // No step asked for the policy. With a single one recorded the wizard fills in
             // PolicyID 2 by itself.
             EXPECT_EQ(t.count("MedicalVisit",
                               "Identifier = 2 AND ProviderID = 2 AND PersonID = 2 AND PolicyID = 2 "
                               "AND BenefitClassID = 3 AND NetworkClassID = 2 AND "
                               "BriefDescription = 'Sprained ankle' AND ReasonForVisit = 'Fell'"),
                       1);
             EXPECT_EQ(t.count("Payment",
                               "Amount = 25 AND ProviderAccountID = 2 AND MedicalVisitID = 2 AND "
                               "PaymentTypeID = 5 AND Description = 'Smith Clinic - 03/14/2026'"),
                       1);
             EXPECT_EQ(t.count("Payment"), 1);
             // The payment has a breakdown row with the same amount and type. Its link is checked
             // against the highest payment number, which is the payment just written.
             EXPECT_EQ(t.count("PaymentDetails",
                               "Amount = 25 AND PaymentTypeID = 5 AND PaymentID = "
                               "( SELECT MAX(Identifier) FROM Payment )"),
                       1);
             // The total is checked besides the matching row, so a second, wrong breakdown row
             // would not go unnoticed.
             EXPECT_EQ(t.count("PaymentDetails"), 1);
         }},
        {"a new provider through steps 5 to 16, no payment, a case chosen", nullptr,
         // Fifteen digits: the formatter's layout would not fit the column, so they are kept as typed.
         std::vector<Answer>{next(W::sWelcome), choose(W::sFamilyMember, 3), next(W::sProvider)} +
             newProviderSteps(QStringLiteral("123456789012345")) +
             std::vector<Answer>{choose(W::sBenefitClass, 1),
                                 choose(W::sNetworkClass, 1),
                                 date(W::sDateOfVisit, kVisitDate),
                                 choose(W::sCase, 3),
                                 {W::sBriefDescription,
                                  [](TfrmWizard& w) { EXPECT_EQ(w.getTextValue(), "Fever") << "taken from the case"; }},
                                 next(W::sReasonForVisit),
                                 next(W::sAmountPaid)} +
             noAccidents(),
         [](VisitWizardTest& t) {
             // The household has providers 2 and 3, so the new one gets 4. Later checks use that
             // number, hence the assertion that ends the callback if it is missing.
             ASSERT_EQ(t.count("HealthcareProvider", "Identifier = 4"), 1);
             EXPECT_EQ(
                 t.count("HealthcareProvider",
                         "Identifier = 4 AND Description = 'Grace Medical' AND CompanyName = 'Grace Medical' "
                         "AND Address1 = '1 Main St' AND City = 'Austin' AND State = 'TX' AND PostalCode = "
                         "'78701' AND DoctorFirstName = 'Grace' AND DoctorLastName = 'Hopper' AND "
                         "DoctorEMailAddress = 'grace@example.com' AND BenefitClassID = 1 AND NetworkClassID = 1"),
                 1);
             // Compared with the formatter's own result, so the test holds whatever layout
             // formatTelephone() uses.
             EXPECT_EQ(t.value("SELECT DoctorTelephone FROM HealthcareProvider WHERE Identifier = 4").toString(),
                       formatTelephone(QStringLiteral("5125551234")));
             EXPECT_EQ(t.value("SELECT EmergencyTelephone FROM HealthcareProvider WHERE Identifier = 4").toString(),
                       "123456789012345");
             // Made of the doctor's name and the patient's. Lab Corp has no doctor, and its
             // account further down is named after the company instead.
             EXPECT_EQ(
                 t.value("SELECT Description FROM HealthcareProviderAccount WHERE HealthcareProviderID = 4").toString(),
                 "Grace Hopper For Bob Doe");
             // The account for a new provider is stored even though nothing was paid, and it takes
             // its classes from the answers given for the visit.
             EXPECT_EQ(t.count("HealthcareProviderAccount",
                               "HealthcareProviderID = 4 AND PersonID = 3 AND PolicyID = 2 "
                               "AND AccountNumber = 'A-77' AND BenefitClassID = 1 AND "
                               "NetworkClassID = 1"),
                       1);
             EXPECT_EQ(t.count("MedicalVisit",
                               "Identifier = 2 AND ProviderID = 4 AND PersonID = 3 AND CaseID = 3 AND "
                               "BriefDescription = 'Fever' AND Description = 'Grace Medical - "
                               "03/14/2026'"),
                       1);
             // An amount left empty means no payment: the payment type step did not appear, and
             // neither table may gain a row.
             EXPECT_EQ(t.count("Payment"), 0);
             EXPECT_EQ(t.count("PaymentDetails"), 0);
         }},
        {"one family member: the member step is skipped and the member's cases are offered",
         [](VisitWizardTest& t) { ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM Person WHERE Identifier = 3"))); },
         std::vector<Answer>{next(W::sWelcome),
                             choose(W::sProvider, 2),
                             next(W::sBenefitClass),
                             next(W::sNetworkClass),
                             date(W::sDateOfVisit, kVisitDate),
                             {W::sCase,
                              [](TfrmWizard& w) {
                                  // Ann's case alone must be offered although Bob's flu is still
                                  // in the table. A failed assertion leaves this lambda but not
                                  // the walk, which then goes on to its next step check.
                                  ASSERT_EQ(w.chooserList()->count(), 1);
                                  EXPECT_EQ(w.chooserList()->item(0)->text(), "Car accident");
                                  // Case 2 carries the accident, the state and a brief
                                  // description. The steps that follow are accepted as they are
                                  // preset, so the stored visit shows what was taken from the
                                  // case.
                                  w.setChooserValue(2);
                              }},
                             next(W::sBriefDescription),
                             next(W::sReasonForVisit),
                             next(W::sAmountPaid),
                             no(W::sEmploymentRelated),
                             no(W::sWorkersCompensation),
                             {W::sAutoAccident, [](TfrmWizard& w) { EXPECT_TRUE(w.getYesNoValue()); }},
                             {W::sAutoAccidentState, [](TfrmWizard& w) { EXPECT_EQ(w.getTextValue(), "TX"); }},
                             no(W::sOtherAccident),
                             no(W::sPregnancy)},
         [](VisitWizardTest& t) {
             // PersonID 2 comes from the skipped member step, and 'TX' and 'Whiplash' come from
             // the case without being typed.
             EXPECT_EQ(t.count("MedicalVisit",
                               "Identifier = 2 AND PersonID = 2 AND CaseID = 2 AND AutoAccidentState = "
                               "'TX' AND BriefDescription = 'Whiplash'"),
                       1);
             // Read through toBool() because the engines return a boolean differently; SQLite
             // gives a number.
             EXPECT_EQ(t.value("SELECT AutoAccident FROM MedicalVisit WHERE Identifier = 2").toBool(), true);
             EXPECT_EQ(t.count("Payment"), 0);
         }},
        {"a recorded provider without an account for the patient: the payment gets one", nullptr,
         std::vector<Answer>{next(W::sWelcome), choose(W::sFamilyMember, 3), choose(W::sProvider, 3),
                             choose(W::sBenefitClass, 1), choose(W::sNetworkClass, 2),
                             date(W::sDateOfVisit, kVisitDate), next(W::sCase),
                             text(W::sBriefDescription, QStringLiteral("Blood test")), next(W::sReasonForVisit),
                             amount(W::sAmountPaid, QStringLiteral("40")), choose(W::sPaymentType, 6)} +
             noAccidents(),
         [](VisitWizardTest& t) {
             EXPECT_EQ(t.count("HealthcareProvider"), 2);
             // Bob had no account at Lab Corp. A payment has to point to one, so Finish adds it,
             // and there must be exactly one for the subquery below to give a single value.
             ASSERT_EQ(t.count("HealthcareProviderAccount", "HealthcareProviderID = 3"), 1);
             EXPECT_EQ(t.count("HealthcareProviderAccount",
                               "HealthcareProviderID = 3 AND PersonID = 3 AND PolicyID = 2 "
                               "AND BenefitClassID = 1 AND NetworkClassID = 2 AND "
                               "Description = 'Lab Corp For Bob Doe'"),
                       1);
             // The number of the new account is looked up instead of being written out, which ties
             // the payment to the account that this Finish created.
             EXPECT_EQ(t.count("Payment",
                               "Amount = 40 AND PaymentTypeID = 6 AND MedicalVisitID = 2 AND "
                               "ProviderAccountID = ( SELECT Identifier FROM HealthcareProviderAccount "
                               "WHERE HealthcareProviderID = 3 )"),
                       1);
             EXPECT_EQ(t.count("PaymentDetails", "Amount = 40 AND PaymentTypeID = 6"), 1);
         }},
        {"a new provider begun, then Back and a recorded provider chosen", nullptr,
         std::vector<Answer>{next(W::sWelcome), choose(W::sFamilyMember, 2), next(W::sProvider),
                             text(W::sCompanyName, QStringLiteral("Temp Co")), back(W::sAddress), back(W::sCompanyName),
                             choose(W::sProvider, 2), back(W::sBenefitClass), next(W::sProvider),
                             next(W::sBenefitClass), next(W::sNetworkClass), date(W::sDateOfVisit, kVisitDate),
                             next(W::sCase), text(W::sBriefDescription, QStringLiteral("Checkup")),
                             next(W::sReasonForVisit), next(W::sAmountPaid)} +
             noAccidents(),
         [](VisitWizardTest& t) {
             // 'Temp Co' was typed before a recorded provider was chosen, and nothing of it may be
             // stored.
             EXPECT_EQ(t.count("HealthcareProvider"), 2);
             EXPECT_EQ(t.count("HealthcareProviderAccount"), 1);
             EXPECT_EQ(t.count("MedicalVisit",
                               "Identifier = 2 AND ProviderID = 2 AND Description = 'Smith Clinic - "
                               "03/14/2026'"),
                       1);
         }},
    };

    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        // Every way starts from the same household.
        TearDown();
        // Called by hand, as is the TearDown() before it, because the framework runs them once for
        // the whole test. Visit 2 and provider 4 are the expected numbers in a fresh household
        // only.
        SetUp();
        // This looks at the whole test so far, so it also stops the loop when an earlier walk has
        // failed fatally.
        ASSERT_FALSE(HasFatalFailure());
        if (w.prepare)
            w.prepare(*this);
        open();
        walk(w.answers);
        // A walk that broke off is noticed here and on the next line; otherwise Finish would be
        // pressed on the wrong step.
        ASSERT_TRUE(wizard);
        ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
        command(vcFinish);
        // Delivers the deletion of the wizard before the rows are checked and before the next
        // round opens another one.
        EXPECT_TRUE(ended());
        w.check(*this);
        // Finishing from the steps records that the next start should show the steps too. The
        // value "YES" makes the wizard open as a form.
        EXPECT_EQ(main->getPermanentValue(QStringLiteral("FormView.HealthcareProviderVisit.Add")), "NO");
    }
}

// Uses a new provider and a payment, so that the provider's block and the payment lines appear
// along with those of the visit. The wizard is not finished; TearDown() deletes it.
TEST_P(VisitWizardTest, TheSummaryListsTheAnswers)
{
    open();
    walk(std::vector<Answer>{next(W::sWelcome), choose(W::sFamilyMember, 3), next(W::sProvider)} + newProviderSteps() +
         std::vector<Answer>{choose(W::sBenefitClass, 1), choose(W::sNetworkClass, 1),
                             date(W::sDateOfVisit, kVisitDate), next(W::sCase),
                             text(W::sBriefDescription, QStringLiteral("Flu shot")), next(W::sReasonForVisit),
                             amount(W::sAmountPaid, QStringLiteral("12.50")), choose(W::sPaymentType, 6)} +
         noAccidents());
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    const QStringList lines = summary();
    // A tab parts the label from the value. Address lines after the first have no label, so the
    // empty second line is a lone tab, and a contact without a name leaves just the space between
    // first and last name. Choices are shown by description: class 1 reads General Medical Care.
    const QStringList expected = {
        "Patient: \tDoe, Bob",
        "Policy: \tAcme - PPO",
        "Date of Visit: \t03/14/2026",
        "Benefits Class: \tGeneral Medical Care",
        "Network Class: \tIn Network",
        "Brief Description: \tFlu shot",
        "*** Adding New Healthcare Provider ***",
        "Company Name: \tGrace Medical",
        "Address: \t1 Main St",
        "\t",
        "\tAustin, TX  78701",
        "Account Nr.: \tA-77",
        "Doctor's Name: \tGrace Hopper",
        "Doctor's EMail: \tgrace@example.com",
        "Contact's Name: \t ",
        "Contact's EMail: \t",
        "Office/Daytime Phone: \t" + formatTelephone(QStringLiteral("5125551234")),
        "Emergency/After-Hours Phone: \t",
        "Amount Paid: \t$" + TToolbox::formatCurrency(12.5),
        "Payment Type: \tTo Be Reimbursed by the Insurer",
        "Reimbursement Letter: \tWrite the claim for this payment later.",
        "Employment Related Injury: \tNO",
        "Worker's Compensation: \tNO",
        "Automobile Accident: \tNO",
        "Other Accident: \tNO",
        "Pregnancy: \tNO",
    };
    EXPECT_EQ(lines, expected);
    quillory::test::saveScreen(window, QStringLiteral("visit_wizard_summary"));
}

// The letter question depends on a writer being set: the walks without one go from the payment
// type straight to the accident questions. Payment type 6, preset by Smith Clinic, is kept here.
TEST_P(VisitWizardTest, AClaimLetterWriterMakesTheLetterQuestionAndRunsAfterTheStore)
{
    // Starts at -1, which no count can give, so a writer that was not called is told apart from
    // one called before the payment was stored.
    int payments = -1;
    // The writer belongs to the class and not to one wizard, so it is set before the wizard opens
    // and holds for every wizard until it is replaced.
    W::setClaimLetterWriter([&] { payments = count("Payment"); });
    open();
    walk(std::vector<Answer>{next(W::sWelcome),
                             choose(W::sFamilyMember, 2),
                             choose(W::sProvider, 2),
                             next(W::sBenefitClass),
                             next(W::sNetworkClass),
                             date(W::sDateOfVisit, kVisitDate),
                             next(W::sCase),
                             text(W::sBriefDescription, QStringLiteral("Checkup")),
                             next(W::sReasonForVisit),
                             amount(W::sAmountPaid, QStringLiteral("25")),
                             next(W::sPaymentType),
                             {W::sClaimLetter, [](TfrmWizard& w) { EXPECT_TRUE(w.getYesNoValue()); }}} +
         noAccidents());
    command(vcFinish);
    // Cleared before anything is checked. The callback refers to a local variable of this test and
    // to the fixture, and neither may be reached from a later one. It also means that the letter
    // has to be written during Finish itself.
    W::setClaimLetterWriter({});
    EXPECT_TRUE(ended());
    EXPECT_EQ(payments, 1) << "the letter is written once the payment is stored";
}

TEST_P(VisitWizardTest, StepsThatDoNotApplyAreSkipped)
{
    // No provider recorded: the provider step is skipped and the new provider's steps follow.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM HealthcareProviderAccount")));
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM HealthcareProvider")));
    open();
    walk({next(W::sWelcome), choose(W::sFamilyMember, 2)});
    // Both the provider step and any trace of it are passed over: the company name follows the
    // family member directly.
    EXPECT_EQ(wizard->getStepNumber(), W::sCompanyName);
    quillory::test::saveScreen(window, QStringLiteral("visit_wizard_company"));
    // An invalid e-mail address is questioned: Yes stays to correct it, No takes it.
    wizard->gotoStep(W::sDoctorEMail, false);
    window->setTextValue(QStringLiteral("not-an-address"));
    // Scripted before the move, since the question is asked while the move is being handled.
    messageBox().answer(mrYes);
    command(vcNextStep);
    EXPECT_EQ(wizard->getStepNumber(), W::sDoctorEMail);
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().text,
              "The email address you entered, \"not-an-address\" does not appear to be valid. Would you like to "
              "correct it?");
    messageBox().answer(mrNo);
    // The text was left in the field after the first answer, so the same address is questioned a
    // second time and now let through.
    command(vcNextStep);
    EXPECT_EQ(wizard->getStepNumber(), W::sContactName);
    // After a No the address is kept exactly as typed, neither cleared nor changed.
    EXPECT_EQ(wizard->newProvider().getDoctorEMailAddress(), "not-an-address");
}

TEST_P(VisitWizardTest, ACaseAddedOnTheCaseStepBelongsToTheFamilyMember)
{
    open();
    walk({next(W::sWelcome), choose(W::sFamilyMember, 2), choose(W::sProvider, 2), next(W::sBenefitClass),
          next(W::sNetworkClass), date(W::sDateOfVisit, kVisitDate)});
    ASSERT_EQ(wizard->getStepNumber(), W::sCase);
    // Only Ann's car accident is listed before the addition; Bob's flu belongs to another member.
    ASSERT_EQ(window->chooserList()->count(), 1);
    window->setNewItemText(QStringLiteral("Knee pain"));
    command(vcAddDetail);
    // The case is in the table at once, without waiting for Finish, and carries the member chosen
    // earlier in the wizard.
    EXPECT_EQ(count("Cases", "Description = 'Knee pain' AND PersonID = 2"), 1);
    // The number is read back because the database side assigns it, and the chooser and the visit
    // are compared with it below.
    const int added = value("SELECT Identifier FROM Cases WHERE Description = 'Knee pain'").toInt();
    ASSERT_EQ(window->chooserList()->count(), 2) << "the member's cases, and only hers";
    EXPECT_EQ(window->getChooserValue(), added);
    // The field is emptied after the addition, so pressing the button again does not find the same
    // text waiting.
    EXPECT_TRUE(window->getNewItemText().isEmpty());
    quillory::test::saveScreen(window, QStringLiteral("visit_wizard_case"));
    command(vcNextStep);
    EXPECT_EQ(wizard->visit().getCaseID(), added);
}

// Ann already has a visit at Smith Clinic on the day entered.
TEST_P(VisitWizardTest, ASimilarVisitIsQuestionedAndTheAnswerDecidesWhereTheWizardGoes)
{
    // QDate() of the data controller writes the date as the engine in use expects it in SQL.
    // Person, provider and date equal what the walk enters, which makes the two visits similar.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO MedicalVisit ( Identifier, Description, PersonID, ProviderID, "
                                    "DateOfVisit ) VALUES ( 5, 'Smith Clinic - 03/14/2026', 2, 2, %1 )")
                         .arg(TDataController::instance()->QDate(TDate::valueOf(kVisitDate)))));
    // Stops short of the date, because the question comes when the date step is left and its
    // answer has to be scripted in between.
    const std::vector<Answer> toTheDate = {next(W::sWelcome), choose(W::sFamilyMember, 2), choose(W::sProvider, 2),
                                           next(W::sBenefitClass), next(W::sNetworkClass)};
    const struct {
        int answer;
        int stepAfter;  // 0: the wizard ended
    } answers[] = {{mrYes, W::sFamilyMember}, {mrNo, W::sCase}, {mrCancel, 0}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        // Each round counts its own messages, so the boxes of the round before must not be
        // included.
        messageBox().reset();
        open();
        walk(toTheDate);
        messageBox().answer(a.answer);
        walk({date(W::sDateOfVisit, kVisitDate)});
        ASSERT_EQ(messageBox().requests().size(), 1);
        EXPECT_TRUE(messageBox().requests().first().text.contains(QStringLiteral("Medical Visit")));
        if (a.stepAfter == 0) {
            EXPECT_TRUE(ended());
            // The row present from the start and the one inserted above make two; a third would
            // mean that Cancel had stored the visit.
            EXPECT_EQ(count("MedicalVisit"), 2) << "nothing stored";
            continue;
        }
        EXPECT_EQ(wizard->getStepNumber(), a.stepAfter);
        if (a.answer == mrYes) {
            // The same entries again are not questioned twice.
            walk({next(W::sFamilyMember), next(W::sProvider), next(W::sBenefitClass), next(W::sNetworkClass),
                  date(W::sDateOfVisit, kVisitDate)});
            EXPECT_EQ(messageBox().requests().size(), 1);
            EXPECT_EQ(wizard->getStepNumber(), W::sCase);
        }
        // The date entered must survive both the way back and the way on.
        EXPECT_TRUE(TDate::isDateSet(wizard->visit().getDateOfVisit()));
        // Neither Yes nor No ends the wizard, and the next open() would overwrite the pointer to
        // it.
        delete wizard.data();
    }
}

// The case is chosen for Ann and the member then changed to Bob. Since Bob has no case of his own,
// the step on which the old choice could be replaced does not appear, so the wizard itself has to
// drop it.
TEST_P(VisitWizardTest, AnotherFamilyMemberChosenLaterDropsTheCaseOfTheFirst)
{
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM Cases WHERE PersonID = 3")));
    open();
    walk({next(W::sWelcome), choose(W::sFamilyMember, 2), choose(W::sProvider, 2), next(W::sBenefitClass),
          next(W::sNetworkClass), date(W::sDateOfVisit, kVisitDate), choose(W::sCase, 2)});
    // Makes sure that there is a case to lose; without this the last check could pass for the
    // wrong reason.
    ASSERT_EQ(wizard->visit().getCaseID(), 2);
    wizard->gotoStep(W::sFamilyMember);
    walk({choose(W::sFamilyMember, 3), next(W::sProvider), next(W::sBenefitClass), next(W::sNetworkClass),
          next(W::sDateOfVisit)});
    EXPECT_EQ(wizard->getStepNumber(), W::sBriefDescription) << "Bob has no case to offer";
    // The accident questions are answered No explicitly, because the dropped case was the one that
    // presets a car accident.
    walk(std::vector<Answer>{next(W::sBriefDescription), next(W::sReasonForVisit), next(W::sAmountPaid),
                             no(W::sEmploymentRelated), no(W::sWorkersCompensation), no(W::sAutoAccident),
                             no(W::sOtherAccident), no(W::sPregnancy)});
    command(vcFinish);
    ASSERT_TRUE(ended());
    // CaseID has to be NULL and not 2, which would tie Bob's visit to Ann's accident.
    EXPECT_EQ(count("MedicalVisit", "Identifier = 2 AND PersonID = 3 AND CaseID IS NULL"), 1);
}

// Starts the wizard through the menu item instead of open(), so the fixture's own pointers stay
// null and the window has to be searched for.
TEST_P(VisitWizardTest, TheMainWindowsCommandStartsTheWizard)
{
    installWizards();
    const QString item = QStringLiteral("RecordaVisittoaHealthcareProvider1");
    ASSERT_TRUE(main->hasCommandHandler(item));
    ASSERT_TRUE(main->action(item));
    main->action(item)->trigger();
    QList<TfrmWizard*> started;
    // The command returns no handle to what it started. The caption picks out this wizard among
    // the widgets of the application, and the count of one shows that a single trigger opened a
    // single window.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* w = qobject_cast<TfrmWizard*>(widget);
            w && w->getWizardCaption() == "Record a Visit to a Healthcare Provider")
            started.append(w);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first()->getStepNumber(), W::sWelcome);
    EXPECT_TRUE(started.first()->isWelcomeShown());
    // TearDown() knows nothing of this window, so the test removes it and delivers the deletions
    // that follow from it.
    delete started.first();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The handler is held by the class, not by this main window, so it is replaced with an empty
    // one before the test ends.
    TfrmMain::setProgramCommand(item, {});
}

// Fills the form in one go instead of walking the steps. Values are addressed by the step they
// belong to, and Finish must write the same kinds of rows as the steps do.
TEST_P(VisitWizardTest, TheFormViewStoresWhatItsRowsHold)
{
    // Stored before open(), because the wizard reads it when it starts to decide between the form
    // and the steps.
    ASSERT_TRUE(main->setPermanentValue(QStringLiteral("FormView.HealthcareProviderVisit.Add"), QStringLiteral("YES")));
    open();
    ASSERT_TRUE(wizard->getFormViewMode());
    EXPECT_EQ(wizard->getFormChooserValue(W::sPolicy), 2) << "the only policy is preset";
    wizard->setFormChooserValue(W::sFamilyMember, 3);
    // No provider is chosen in the form, so a company name here means a new provider.
    wizard->setFormTextValue(W::sCompanyName, QStringLiteral("Grace Medical"));
    // The address step holds several fields, so each part has a setter of its own under the same
    // step number. The doctor's name is handled likewise.
    wizard->setFormAddress1(W::sAddress, QStringLiteral("1 Main St"));
    wizard->setFormCity(W::sAddress, QStringLiteral("Austin"));
    wizard->setFormState(W::sAddress, QStringLiteral("TX"));
    wizard->setFormPostalCode(W::sAddress, QStringLiteral("78701"));
    wizard->setFormTextValue(W::sAccountNumber, QStringLiteral("A-77"));
    wizard->setFormFirstName(W::sDoctorName, QStringLiteral("Grace"));
    wizard->setFormLastName(W::sDoctorName, QStringLiteral("Hopper"));
    // Bare digits again: the layout is applied on the way to the table, as the check after Finish
    // shows.
    wizard->setFormTextValue(W::sOfficeTelephone, QStringLiteral("5125551234"));
    wizard->setFormTextValue(W::sEmergencyTelephone, QStringLiteral("123456789012345"));
    wizard->setFormChooserValue(W::sBenefitClass, 1);
    wizard->setFormChooserValue(W::sNetworkClass, 2);
    wizard->setFormDateValue(W::sDateOfVisit, TDate::valueOf(kVisitDate));
    wizard->setFormTextValue(W::sBriefDescription, QStringLiteral("Flu shot"));
    wizard->setFormMemoValue(W::sReasonForVisit, QStringLiteral("Season"));
    wizard->setFormFloatValue(W::sAmountPaid, 30.0);
    wizard->setFormChooserValue(W::sPaymentType, 5);
    // The state on the next line goes with this Yes, and both must reach the visit.
    wizard->setFormYesNoValue(W::sAutoAccident, true);
    wizard->setFormTextValue(W::sAutoAccidentState, QStringLiteral("NM"));
    quillory::test::saveScreen(window, QStringLiteral("visit_wizard_form"));
    // Pressed straight from the form, without going back to the steps or seeing the summary.
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(count("HealthcareProvider",
                    "Identifier = 4 AND CompanyName = 'Grace Medical' AND Description = 'Grace "
                    "Medical' AND City = 'Austin' AND DoctorLastName = 'Hopper' AND "
                    "BenefitClassID = 1 AND NetworkClassID = 2"),
              1);
    EXPECT_EQ(value("SELECT DoctorTelephone FROM HealthcareProvider WHERE Identifier = 4").toString(),
              formatTelephone(QStringLiteral("5125551234")));
    EXPECT_EQ(value("SELECT EmergencyTelephone FROM HealthcareProvider WHERE Identifier = 4").toString(),
              "123456789012345")
        << "the layout would not fit the column";
    EXPECT_EQ(count("HealthcareProviderAccount",
                    "HealthcareProviderID = 4 AND PersonID = 3 AND AccountNumber = "
                    "'A-77' AND Description = 'Grace Hopper For Bob Doe'"),
              1);
    EXPECT_EQ(count("MedicalVisit",
                    "Identifier = 2 AND ProviderID = 4 AND PersonID = 3 AND PolicyID = 2 AND "
                    "BenefitClassID = 1 AND NetworkClassID = 2 AND BriefDescription = 'Flu shot' AND "
                    "ReasonForVisit = 'Season' AND AutoAccidentState = 'NM' AND Description = 'Grace "
                    "Medical - 03/14/2026'"),
              1);
    EXPECT_EQ(count("Payment", "Amount = 30 AND PaymentTypeID = 5 AND MedicalVisitID = 2"), 1);
    EXPECT_EQ(count("PaymentDetails", "Amount = 30 AND PaymentTypeID = 5"), 1);
    // Finishing from the form keeps the value at "YES", the counterpart of the "NO" left by a
    // Finish from the steps.
    EXPECT_EQ(main->getPermanentValue(QStringLiteral("FormView.HealthcareProviderVisit.Add")), "YES");
}

// The form leaves a required answer empty: Finish shows its step instead of storing a
// visit without a family member or a date, or a provider without a name.
TEST_P(VisitWizardTest, TheFormViewWithARequiredAnswerEmptyShowsItsStepAndStoresNothing)
{
    ASSERT_TRUE(main->setPermanentValue(QStringLiteral("FormView.HealthcareProviderVisit.Add"), QStringLiteral("YES")));
    const struct {
        // Both the step whose answer is left out and the step that must be on screen after Finish.
        int missing;
        int person;
        // With -1 no recorded provider is chosen. As no company name is filled in either, the
        // second case is a new provider without a name.
        int provider;
        bool dated;
    } cases[] = {
        {W::sFamilyMember, -1, 2, true},
        {W::sCompanyName, 3, -1, true},
        {W::sDateOfVisit, 3, 2, false},
    };
    // Taken once before the loop, since no round may add a row.
    const int visits = count(QStringLiteral("MedicalVisit"));
    const int providers = count(QStringLiteral("HealthcareProvider"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        open();
        // Also shows that being sent back to the steps in the round before did not change the
        // stored "YES".
        ASSERT_TRUE(wizard->getFormViewMode());
        wizard->setFormChooserValue(W::sFamilyMember, c.person);
        wizard->setFormChooserValue(W::sProvider, c.provider);
        wizard->setFormChooserValue(W::sBenefitClass, 1);
        wizard->setFormChooserValue(W::sNetworkClass, 1);
        if (c.dated)
            wizard->setFormDateValue(W::sDateOfVisit, TDate::valueOf(kVisitDate));
        wizard->setFormTextValue(W::sBriefDescription, QStringLiteral("Flu shot"));
        command(vcFinish);
        // A Finish that is refused must leave the wizard open, or the entries would be lost.
        ASSERT_FALSE(ended());
        // The wizard leaves the form and shows the step with the missing answer, where the user
        // can go on.
        EXPECT_FALSE(wizard->getFormViewMode());
        EXPECT_EQ(wizard->getStepNumber(), c.missing);
        EXPECT_EQ(count(QStringLiteral("MedicalVisit")), visits);
        EXPECT_EQ(count(QStringLiteral("HealthcareProvider")), providers);
        delete wizard.data();
    }
}

TEST_P(VisitWizardTest, TheFormShowsTheStepsAnswersAndGivesThemBack)
{
    open();
    walk({next(W::sWelcome), choose(W::sFamilyMember, 3), choose(W::sProvider, 2)});
    ASSERT_EQ(wizard->getStepNumber(), W::sBenefitClass);
    // The listener takes this code as the switch from the steps to the form; vcWizardView below
    // switches back.
    command(vcCustomSort);
    ASSERT_TRUE(wizard->getFormViewMode());
    // Answers already given in the steps must appear in the form, or switching would lose them.
    EXPECT_EQ(wizard->getFormChooserValue(W::sFamilyMember), 3);
    EXPECT_EQ(wizard->getFormChooserValue(W::sProvider), 2);
    wizard->setFormChooserValue(W::sFamilyMember, 2);
    command(vcWizardView);
    EXPECT_FALSE(wizard->getFormViewMode());
    // The member changed in the form has replaced the 3 from the steps, while the untouched
    // provider is still the 2 chosen there.
    EXPECT_EQ(wizard->visit().getPersonID(), 2);
    EXPECT_EQ(wizard->visit().getProviderID(), 2);
}

TEST_P(VisitWizardTest, WithoutAPolicyTheWizardWarnsAndCloses)
{
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Policy")));
    // The warning appears while the wizard starts, so its answer has to be ready before open().
    messageBox().answer(mrOk);
    open();
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().text,
              "Add at least one Insurance Policy before adding a visit to a Healthcare Professional!");
    EXPECT_EQ(messageBox().requests().first().kind, mkWarning);
    EXPECT_TRUE(ended());
}

// A Finish that stores a new provider, its account, the visit, the payment and its
// breakdown row, with one of those statements failing: nothing is kept, the wizard stays
// open with its answers, and the next Finish writes every row once.
TEST_P(VisitWizardTest, AFailingStatementAnywhereInTheFinishLeavesNothing)
{
    struct Break {
        const char* table;
        const char* column;
        // Needed to add the column back after the failed attempt.
        const char* type;
    };
    // In the order in which Finish stores the rows, so each break comes later than the one before.
    // With PaymentDetails broken, four rows have already been written and must be undone.
    const Break breaks[] = {{"HealthcareProvider", "Description", "VARCHAR(72)"},
                            {"HealthcareProviderAccount", "Description", "VARCHAR(72)"},
                            {"MedicalVisit", "Description", "VARCHAR(72)"},
                            {"Payment", "Description", "VARCHAR(72)"},
                            {"PaymentDetails", "Amount", "NUMERIC(19,4)"}};
    const QStringList tables = {"HealthcareProvider", "HealthcareProviderAccount", "MedicalVisit", "Payment",
                                "PaymentDetails"};
    for (const Break& broken : breaks) {
        SCOPED_TRACE(broken.table);
        // Taken anew in each round: the household is not rebuilt here, and the second Finish of a
        // round leaves one more row in each table.
        QMap<QString, int> before;
        for (const QString& table : tables)
            before[table] = count(table);
        open();
        walk(std::vector<Answer>{next(W::sWelcome), choose(W::sFamilyMember, 3), next(W::sProvider)} +
             newProviderSteps() +
             std::vector<Answer>{choose(W::sBenefitClass, 1), choose(W::sNetworkClass, 1),
                                 date(W::sDateOfVisit, kVisitDate), next(W::sCase),
                                 text(W::sBriefDescription, QStringLiteral("Flu shot")), next(W::sReasonForVisit),
                                 amount(W::sAmountPaid, QStringLiteral("30")), choose(W::sPaymentType, 5)} +
             noAccidents());
        ASSERT_EQ(wizard->getStepNumber(), W::sSummary);

        // Done after the walk, so the steps work on whole tables and only Finish meets the broken
        // one.
        ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(broken.table, broken.column)));
        messageBox().reset();
        // Several answers are held ready because the number of boxes that a database error brings
        // up is not part of this test; the check below asks for at least one.
        for (int i = 0; i < 4; ++i)
            messageBox().answer(mrCancel);
        command(vcFinish);
        EXPECT_FALSE(messageBox().requests().isEmpty()) << "the database error is shown";
        ASSERT_FALSE(ended()) << "the wizard stays open";
        EXPECT_EQ(wizard->getStepNumber(), W::sSummary);
        // The column comes back empty in the old rows, so the checks that follow compare numbers
        // of rows and not the old texts. It must be back before the second Finish.
        ASSERT_TRUE(
            db->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(broken.table, broken.column, broken.type)));
        for (const QString& table : tables)
            EXPECT_EQ(count(table), before[table]) << table.toStdString() << " after the failed Finish";

        // Cleared so that the empty list below speaks for the second Finish alone.
        messageBox().reset();
        command(vcFinish);
        EXPECT_TRUE(messageBox().requests().isEmpty());
        ASSERT_TRUE(ended());
        // Exactly one more in each table: a row left over from the failed attempt, or written
        // twice, would show as two.
        for (const QString& table : tables)
            EXPECT_EQ(count(table), before[table] + 1) << table.toStdString() << " after the second Finish";
        // Earlier rounds have left rows of their own, so the newest row of each table is found by
        // its highest number instead of a fixed one.
        const int provider = value("SELECT MAX(Identifier) FROM HealthcareProvider").toInt();
        const int account = value("SELECT MAX(Identifier) FROM HealthcareProviderAccount").toInt();
        const int visit = value("SELECT MAX(Identifier) FROM MedicalVisit").toInt();
        const int payment = value("SELECT MAX(Identifier) FROM Payment").toInt();
        // This and the checks below follow the links from account to provider, visit to provider,
        // payment to visit and account, and breakdown to payment. A number kept from the rolled
        // back attempt would break one of them.
        EXPECT_EQ(count("HealthcareProviderAccount",
                        QStringLiteral("Identifier = %1 AND HealthcareProviderID = %2").arg(account).arg(provider)),
                  1);
        EXPECT_EQ(count("MedicalVisit", QStringLiteral("Identifier = %1 AND ProviderID = %2").arg(visit).arg(provider)),
                  1);
        EXPECT_EQ(count("Payment",
                        QStringLiteral("Identifier = %1 AND MedicalVisitID = %2 AND ProviderAccountID = %3")
                            .arg(payment)
                            .arg(visit)
                            .arg(account)),
                  1);
        EXPECT_EQ(count("PaymentDetails", QStringLiteral("PaymentID = %1 AND Amount = 30").arg(payment)), 1);
    }
}

// Every test above runs once on SQLite and once on PostgreSQL, so its SQL has to be valid for
// both.
INSTANTIATE_TEST_SUITE_P(Engines, VisitWizardTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         quillory::test::engineParamName);

}  // namespace healthcare_provider_visit_wizard_test
