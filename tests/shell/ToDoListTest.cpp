/*
 * Tests of the to-do list on a real test database, first with the list's controller alone and then
 * inside the main window. Most tests put the household's records into a known state with SQL, open
 * a controller, which runs its checks while it is being constructed, and compare the rows,
 * severities, actions and details it lists. Records and settings must therefore be in place before
 * the controller is opened. A controller that finds nothing has no window and deletes itself later
 * through the event queue, so the tests hold controllers by QPointer and drain the queue before
 * expecting them gone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QTest>

#include "data/DataController.h"
#include "foundation/Settings.h"
#include "platform/Clock.h"
#include "schemas/SchemaDatabase.h"
#include "shell/MainWindowFixture.h"
#include "shell/Preferences.h"
#include "shell/SettingsGateway.h"
#include "shell/ToDoList.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"

using namespace quillory::test;

namespace {

// The main window as the to-do list sees it: settings from the test database, commands
// recorded by name.
class RecordingToDoHost final : public IToDoHost {
public:
    // The gateway reads through the test's own data controller, so a value that a test writes to
    // PermanentValues is what the list's checks see.
    explicit RecordingToDoHost(TDataController* dc) : m_settings(dc) {}
    QString getPermanentValue(const QString& key) const override { return m_settings.getPermanentValue(key); }
    // Each command leaves one entry with its name, and its argument where it has one, so a test
    // can compare the whole log and notice a command that ran twice or not at all.
    void helpContext(int topic) override { ran << QStringLiteral("help %1").arg(topic); }
    void showPreferences() override { ran << "showPreferences"; }
    void addFamilyMember(bool isSelf) override { ran << (isSelf ? "addFamilyMember self" : "addFamilyMember other"); }
    void showFamilyMembers() override { ran << "showFamilyMembers"; }
    void addInsurancePolicy() override { ran << "addInsurancePolicy"; }
    void matchBillToEOB() override { ran << "matchBillToEOB"; }
    void manageOpenLetters() override { ran << "manageOpenLetters"; }
    QStringList ran;

private:
    TSettingsGateway m_settings;
};

// One row of the list as the tests compare it. Severity 0 is a note, 1 a warning and 2 something
// that must be completed first; the action is the ta... code that decides what Do Task runs for
// the row.
struct Item {
    QString text;
    int severity;
    int action;
};

// Lets a closed window or a finished controller really disappear. Tests that expect a QPointer to
// become null after a close must call this first.
void drainToDo()
{
    // Ordinary events go first, since handling them may request further deletions. processEvents
    // leaves deferred deletions to a running event loop, and a test body has none, so they are
    // sent explicitly afterwards.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Forgets the stored size, position and list height of the to-do window. Without this, a placement
// stored by an earlier test or run would replace the default sizes that the placement test
// expects.
void clearPlacements()
{
    TQLRSettings settings;
    settings.useAlternateKey(QStringLiteral("Window Settings"));
    // The names are fetched as a list before the loop starts, so deleting values does not disturb
    // the iteration. Values of other windows under the same key are kept.
    for (const QString& name : settings.getValueNames())
        if (name.startsWith(QLatin1String("frmToDoList.")))
            settings.deleteValue(name);
    settings.closeAlternateKey();
}

// Must name the same day as the clock fixed in SetUp: a record dated kToday lies exactly on the
// cut-off of the full benefit check.
const QString kToday = QStringLiteral("2026-03-15");

// Runs a controller against a recording host instead of a main window, once per database engine.
// It owns the host and keeps track of the controllers opened, so that a test which stops early
// still leaves nothing behind.
class ToDoListTest : public SchemaDatabaseTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base class returns from the base SetUp only, so the failure has
        // to be asked for here before dc is used.
        SchemaDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The clock stands still before a controller is opened, because the full benefit check
        // takes today as its cut-off and several expected texts contain dates counted from it.
        TClock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        host = std::make_unique<RecordingToDoHost>(dc.get());
        clearPlacements();
    }

    void TearDown() override
    {
        // Controllers go before the host they were given. One that has already deleted itself left
        // a null QPointer here, and deleting null does nothing, so no controller is deleted twice.
        for (const QPointer<TToDoController>& controller : controllers)
            delete controller.data();
        // Deletions still waiting in the queue are delivered while the host and the database
        // exist; the base class takes its part down last.
        drainToDo();
        host.reset();
        SchemaDatabaseTest::TearDown();
    }

    // This and d() turn a value into the SQL literal for the engine under test, so the statements
    // can be written once for the different engines.
    QString b(bool value) const { return dc->QBool(value); }
    // Takes a date such as 2026-03-15 in ISO form. It is converted to the program's date serial
    // first, since that is what QDate of the data controller expects.
    QString d(const QString& iso) const { return dc->QDate(toDateTimeSerial(QDate::fromString(iso, Qt::ISODate))); }

    // Stops at the first statement that fails. The ASSERT returns from this helper and not from
    // the test, so the test is marked as failed but its body goes on.
    void run(const QStringList& sql)
    {
        for (const QString& statement : sql)
            ASSERT_TRUE(db->exec(statement));
    }

    // Changes an existing row and adds none: for an identifier without a row the statement
    // succeeds and changes nothing. DefaultValue is cleared as well, because a default counts as a
    // value; setting("City", "") would otherwise leave City filled in. The value is placed between
    // single quotes as it stands, so it must not contain one.
    void setting(const QString& key, const QString& value)
    {
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE PermanentValues SET Description = '%1', DefaultValue = NULL "
                                            "WHERE Identifier = '%2'")
                                 .arg(value, key)));
    }

    // A household in which every check passes: the user's name and address, one family
    // member, one current policy with one current benefit period (class 1, network 1, from
    // 1 January 2026, its end date already passed) and a past period of the same policy
    // that is no longer current (class 2, network 1, through 2026).
    void cleanHousehold()
    {
        // Can be called again for each case, since what it inserts is deleted first. Person 1 is
        // kept because it is the placeholder that the family member check does not count, and
        // MedicalVisit 1 is kept too, which is why the tests number their own persons and visits
        // from 2. The two detail rows matter separately: the benefit check holds one entry per
        // detail row, not per period.
        run({"DELETE FROM Person WHERE Identifier <> 1", "DELETE FROM Policy", "DELETE FROM BenefitsPeriod",
             "DELETE FROM BenefitsPeriodDetails", "DELETE FROM Correspondence", "DELETE FROM MedicalBill",
             "DELETE FROM ExplanationOfBenefits", "DELETE FROM MedicalVisit WHERE Identifier <> 1",
             "DELETE FROM Payment", "DELETE FROM HealthcareProviderAccount",
             "DELETE FROM PermanentValues WHERE Identifier IN ( 'Address', 'City', 'FirstName', 'LastName', "
             "'PostalCode', 'State' )",
             "INSERT INTO Person ( Identifier, Description ) VALUES ( 2, 'Pat Doe' )",
             "INSERT INTO Policy ( Identifier, Description, IsCurrent ) VALUES ( 1, 'Family Plan', " + b(true) + " )",
             "INSERT INTO BenefitsPeriod ( Identifier, PolicyID, StartDate, EndDate, IsCurrent ) VALUES ( 1, 1, " +
                 d("2026-01-01") + ", " + d("2026-02-28") + ", " + b(true) + " )",
             "INSERT INTO BenefitsPeriod ( Identifier, PolicyID, StartDate, EndDate, IsCurrent ) VALUES ( 2, 1, " +
                 d("2026-01-01") + ", " + d("2026-12-31") + ", " + b(false) + " )",
             "INSERT INTO BenefitsPeriodDetails ( Identifier, BenefitsPeriodID, BenefitClassID, NetworkClassID ) "
             "VALUES ( 1, 1, 1, 1 )",
             "INSERT INTO BenefitsPeriodDetails ( Identifier, BenefitsPeriodID, BenefitClassID, NetworkClassID ) "
             "VALUES ( 2, 2, 2, 1 )"});
        // The six rows are made here because setting() can only update. A case that empties City
        // needs its row to exist, and any text such as 'x' counts as filled in.
        for (const char* key : {"Address", "City", "FirstName", "LastName", "PostalCode", "State"})
            ASSERT_TRUE(
                db->exec(QStringLiteral("INSERT INTO PermanentValues ( Identifier, Description ) VALUES ( '%1', 'x' )")
                             .arg(QLatin1String(key))));
        // Starts from the plainest configuration: the welcome center does not take over the
        // household checks, missing visits are not looked for, and the benefit check is the full
        // one. Cases switch on what they need afterwards.
        for (const char* key : {"ShowHelloDialog", "MatchBillToVisit", "MatchEOBToVisit", "QuickCheckDefinedBenefits"})
            setting(QString::fromLatin1(key), QStringLiteral("NO"));
    }

    // Constructing the controller already loads the list and shows the window, so the caller can
    // look at view() at once. When nothing is found, view() is null and the controller is waiting
    // to be deleted; callers should therefore keep the result in a QPointer if they let events
    // run.
    TToDoController* open()
    {
        auto* controller = new TToDoController(host.get(), dc.get());
        controllers.append(controller);
        return controller;
    }

    // Text and severity come from the list box, the action from the controller by row number.
    // Reading both sides shows whether row and action still belong together.
    static QList<Item> items(const TToDoController& controller)
    {
        QList<Item> found;
        const TLiteListBox* list = controller.view()->list();
        for (int i = 0; i < list->count(); ++i)
            found.append({list->item(i)->text(), list->getItemData(i), controller.actionOf(i)});
        return found;
    }

    // Compares the list row by row, order included. As with run(), the fatal check on the size
    // ends this helper but not the calling test.
    static void expectItems(const TToDoController& controller, const QList<Item>& expected)
    {
        const QList<Item> found = items(controller);
        QStringList texts;
        for (const Item& item : found)
            texts << item.text;
        // The sizes must agree before the loop indexes both lists with the same i. The message
        // shows the texts found, joined with bars, since a count alone would not tell which check
        // spoke up or stayed silent.
        ASSERT_EQ(found.size(), expected.size()) << texts.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < found.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(found.at(i).text, expected.at(i).text);
            EXPECT_EQ(found.at(i).severity, expected.at(i).severity);
            EXPECT_EQ(found.at(i).action, expected.at(i).action);
        }
        // Each item has one entry in details(), even when it was added without details, so a row
        // number can index both lists.
        EXPECT_EQ(controller.details().size(), expected.size());
    }

    // Must outlive the controllers, which were handed a bare pointer to it.
    std::unique_ptr<RecordingToDoHost> host;
    // Each controller that open() made, in order. Entries turn null when a controller is deleted,
    // by the test or by itself.
    QList<QPointer<TToDoController>> controllers;
};

// Goes through the checks one case at a time: restore the clean household, break one or a few
// things, open the list, and compare rows, caption and buttons. A clean household gives no item,
// so whatever is listed comes from the case's own changes.
TEST_P(ToDoListTest, EachCheckListsItsItemWhenItsRecordsAskForIt)
{
    // The caption follows the most severe item in the list: 2 gives the first text, 1 the second
    // and 0 the third.
    const QString kPlease = QStringLiteral("To Do List - Please Complete Before Proceeding");
    const QString kWarnings = QStringLiteral("To Do List - Warnings");
    const QString kNotes = QStringLiteral("To Do List");
    // Statements run before the settings are applied, both on top of the clean household. An empty
    // expected list means that no window may appear, and the caption is then not looked at.
    struct Case {
        const char* name;
        QStringList statements;
        QList<std::pair<QString, QString>> settings;
        QList<Item> expected;
        QString caption;
    };
    // DateMatched and MedicalVisitID are filled in as SQL text, so "NULL" makes a bill unmatched
    // or without a visit. Example: bill.arg(2).arg(matched).arg(1) is bill 2, matched and linked
    // to visit 1, which no check should list.
    const QString bill = "INSERT INTO MedicalBill ( Identifier, DateMatched, MedicalVisitID ) VALUES ( %1, %2, %3 )";
    const QString eob =
        "INSERT INTO ExplanationOfBenefits ( Identifier, DateMatched, MedicalVisitID ) VALUES ( %1, %2, %3 )";
    // Having a date at all is what marks a bill or EOB as matched. The visit cases use it so that
    // the check for unmatched records stays quiet and the visit items stand alone.
    const QString matched = d("2026-02-01");
    // Several rules show in the data. Blanks do not count as a value, and "Y" switches a setting
    // on as "YES" does. Payments count only with type 6 and no claim: of four payments, the third
    // has a claim and the fourth is of type 1, which leaves 2. The welcome center silences the
    // preferences item as well as the family and policy items. In the last case the rows stand in
    // the order of the checks, severities 1, 2, 0, not sorted, while the caption follows the 2.
    const QList<Case> cases = {
        {"preferences with only FirstName and State",
         {},
         {{"Address", ""}, {"City", ""}, {"LastName", ""}, {"PostalCode", ""}},
         {{"Enter Preferences for Address, City, Last Name, ZIP Code", 1, taPreferences}},
         kWarnings},
        {"a default value is a value",
         {"UPDATE PermanentValues SET Description = NULL, DefaultValue = 'Springfield' WHERE Identifier = 'City'"},
         {{"Address", "  "}},
         {{"Enter Preferences for Address", 1, taPreferences}},
         kWarnings},
        {"a key of another letter case is not the key",
         {"DELETE FROM PermanentValues WHERE Identifier = 'State'",
          "INSERT INTO PermanentValues ( Identifier, Description ) VALUES ( 'state', 'IL' )"},
         {},
         {{"Enter Preferences for State", 1, taPreferences}},
         kWarnings},
        {"only the placeholder family member",
         {"DELETE FROM Person WHERE Identifier <> 1"},
         {},
         {{"You must have at least one Family Member defined.", 2, taAddFamilyMember}},
         kPlease},
        {"no policy",
         {"DELETE FROM Policy"},
         {},
         {{"You must have at least one Insurance Policy defined.", 2, taAddPolicy}},
         kPlease},
        {"no current policy",
         {"UPDATE Policy SET IsCurrent = " + b(false)},
         {},
         {{"You must have at least one CURRENT Insurance Policy defined.", 2, taAddPolicy}},
         kPlease},
        {"two current policies without a current benefit period",
         {"UPDATE BenefitsPeriod SET IsCurrent = " + b(false),
          "INSERT INTO Policy ( Identifier, Description, IsCurrent ) VALUES ( 2, 'Dental', " + b(true) + " )"},
         {},
         {{"You must have one Current Benefits Period for Policy \"Family Plan\"", 2, taBenefitsPeriod},
          {"You must have one Current Benefits Period for Policy \"Dental\"", 2, taBenefitsPeriod}},
         kPlease},
        {"two current benefit periods",
         {"UPDATE BenefitsPeriod SET IsCurrent = " + b(true)},
         {},
         {{"You have more than one Current Benefits Period for Policy \"Family Plan\"", 2, taBenefitsPeriod}},
         kPlease},
        {"the welcome center leaves the household checks to itself",
         {"DELETE FROM Person WHERE Identifier <> 1", "DELETE FROM Policy"},
         {{"ShowHelloDialog", "YES"}, {"FirstName", ""}},
         {},
         {}},
        {"open letters",
         {"INSERT INTO Correspondence ( Identifier, IsOpen ) VALUES ( 1, " + b(true) + " )",
          "INSERT INTO Correspondence ( Identifier, IsOpen ) VALUES ( 2, " + b(true) + " )",
          "INSERT INTO Correspondence ( Identifier, IsOpen ) VALUES ( 3, " + b(false) + " )"},
         {},
         {{"You have 2 open (unresolved) Letters", 0, taOpenLetters}},
         kNotes},
        {"one bill and one EOB not matched",
         {bill.arg(1).arg("NULL").arg(1), bill.arg(2).arg(matched).arg(1), eob.arg(1).arg("NULL").arg(1)},
         {},
         {{"You have 1 Medical Bill that is not matched to an Explanation of Benefits", 0, taMatchBillToEOB},
          {"You have 1 Explanation of Benefits that is not matched to a Medical Bill", 0, taMatchBillToEOB}},
         kNotes},
        {"two bills and two EOBs not matched",
         {bill.arg(1).arg("NULL").arg(1), bill.arg(2).arg("NULL").arg(1), eob.arg(1).arg("NULL").arg(1),
          eob.arg(2).arg("NULL").arg(1)},
         {},
         {{"You have 2 Medical Bills that are not matched to Explanations of Benefits", 0, taMatchBillToEOB},
          {"You have 2 Explanations of Benefits that are not matched to Medical Bills", 0, taMatchBillToEOB}},
         kNotes},
        {"visit links are checked only when asked for",
         {bill.arg(1).arg(matched).arg("NULL"), eob.arg(1).arg(matched).arg("NULL")},
         {},
         {},
         {}},
        {"one bill and one EOB without a visit",
         {bill.arg(1).arg(matched).arg("NULL"), eob.arg(1).arg(matched).arg("NULL")},
         {{"MatchBillToVisit", "YES"}, {"MatchEOBToVisit", "YES"}},
         {{"You have 1 Medical Bill that is not matched to a Medical Visit.", 0, taBillToVisit},
          {"You have 1 EOB that is not matched to a Medical Visit.", 0, taEOBToVisit}},
         kNotes},
        {"three bills and two EOBs without a visit",
         {bill.arg(1).arg(matched).arg("NULL"), bill.arg(2).arg(matched).arg("NULL"),
          bill.arg(3).arg(matched).arg("NULL"), eob.arg(1).arg(matched).arg("NULL"),
          eob.arg(2).arg(matched).arg("NULL")},
         {{"MatchBillToVisit", "Y"}, {"MatchEOBToVisit", "YES"}},
         {{"You have 3 Medical Bills that are not matched to Medical Visits.", 0, taBillToVisit},
          {"You have 2 EOB's that are not matched to Medical Visits.", 0, taEOBToVisit}},
         kNotes},
        {"payments to claim",
         {"INSERT INTO Payment ( Identifier, PaymentTypeID, ClaimID ) VALUES ( 1, 6, NULL )",
          "INSERT INTO Payment ( Identifier, PaymentTypeID, ClaimID ) VALUES ( 2, 6, NULL )",
          "INSERT INTO Payment ( Identifier, PaymentTypeID, ClaimID ) VALUES ( 3, 6, 4 )",
          "INSERT INTO Payment ( Identifier, PaymentTypeID, ClaimID ) VALUES ( 4, 1, NULL )"},
         {},
         {{"You have 2 unreimbursed payments for which you should submit claims", 0, taUnreimbursedPayments}},
         kNotes},
        {"a warning among notes, then a must",
         {"INSERT INTO Correspondence ( Identifier, IsOpen ) VALUES ( 1, " + b(true) + " )",
          "DELETE FROM Person WHERE Identifier <> 1"},
         {{"City", ""}},
         {{"Enter Preferences for City", 1, taPreferences},
          {"You must have at least one Family Member defined.", 2, taAddFamilyMember},
          {"You have 1 open (unresolved) Letters", 0, taOpenLetters}},
         kPlease},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case's records and settings, so the cases do not depend on their
        // order.
        cleanHousehold();
        run(c.statements);
        for (const auto& [key, value] : c.settings)
            setting(key, value);
        QPointer<TToDoController> controller = open();
        if (c.expected.isEmpty()) {
            // Nothing to do: the window goes at once, and its controller after it.
            ASSERT_TRUE(controller);
            EXPECT_EQ(controller->view(), nullptr);
            // With no items there is no severity, and -1 keeps that apart from 0, a list of mere
            // notes. The controller can still be asked because its deletion has not been delivered
            // yet.
            EXPECT_EQ(controller->maxSeverity(), -1);
            // Delivers the pending deletion; before this the QPointer would still be set.
            drainToDo();
            EXPECT_TRUE(controller.isNull());
            continue;
        }
        ASSERT_NE(controller->view(), nullptr);
        expectItems(*controller, c.expected);
        EXPECT_EQ(controller->view()->windowTitle(), c.caption);
        EXPECT_TRUE(controller->view()->isVisible());
        EXPECT_TRUE(controller->view()->cmdCancel()->isEnabled());
        EXPECT_TRUE(controller->view()->cmdReload()->isEnabled());
        // A new list has no selected row, so there is no task to run yet.
        EXPECT_FALSE(controller->view()->cmdDoTask()->isEnabled());
        // None of these items was added with details of its own, so each carries the standard
        // text. Undefined benefits, which do have details, are tested separately.
        for (const QString& details : controller->details())
            EXPECT_EQ(details, QString::fromLatin1(TToDoController::kNoDetails));
        // Closes this case's window before the next case rewrites the tables. The entry in
        // controllers becomes null with it.
        delete controller.data();
    }
}

// Uses the database just as the schema creates it, without cleanHousehold(): the six preference
// values are missing, the only person is the placeholder and there is no policy. With no policy
// there is also no complaint about benefit periods.
TEST_P(ToDoListTest, AFreshDatabaseAsksForTheUserAFamilyMemberAndAPolicy)
{
    QPointer<TToDoController> controller = open();
    ASSERT_NE(controller->view(), nullptr);
    expectItems(*controller,
                {{"Enter Preferences for Address, City, First Name, Last Name, ZIP Code, State", 1, taPreferences},
                 {"You must have at least one Family Member defined.", 2, taAddFamilyMember},
                 {"You must have at least one Insurance Policy defined.", 2, taAddPolicy}});
    // Loading again returns the highest severity found, here 2 from the family member and policy
    // items. The old rows are replaced and not added to, as the count after Refresh confirms.
    EXPECT_EQ(controller->load(), 2);

    // Refresh finds what changed meanwhile; the selection goes with the old list.
    controller->view()->list()->setCurrentRow(1);
    // Selecting a row is what enables Do Task. The check matters for what follows: Refresh has to
    // take this state back.
    EXPECT_TRUE(controller->view()->cmdDoTask()->isEnabled());
    run({"INSERT INTO Person ( Identifier, Description ) VALUES ( 2, 'Pat Doe' )"});
    QTest::mouseClick(controller->view()->cmdReload(), Qt::LeftButton);
    // The new person settles one of the three items, which leaves the preferences and the policy.
    EXPECT_EQ(items(*controller).size(), 2);
    // The selected row was the family member item, which no longer exists. Keeping row 1 selected
    // would point Do Task and the details box at the policy item instead.
    EXPECT_EQ(controller->view()->list()->currentRow(), -1);
    EXPECT_FALSE(controller->view()->cmdDoTask()->isEnabled());
    EXPECT_TRUE(controller->view()->txtDetails()->toPlainText().isEmpty());
}

// Tests the benefit check alone. A record's policy, benefit class and network class must be
// defined by a benefit period valid on the record's date. The full check examines records from
// today on against current and past periods; the quick check examines records from the earliest
// start of a current period on, but against current periods only.
TEST_P(ToDoListTest, BenefitsUsedButNotDefinedAreListedOncePerCombination)
{
    // The names are read from the database so that the expected texts follow the lists the schema
    // fills in.
    const QString benefit1 = db->value("SELECT Description FROM BenefitClassList WHERE Identifier = 1").toString();
    const QString benefit2 = db->value("SELECT Description FROM BenefitClassList WHERE Identifier = 2").toString();
    const QString network1 = db->value("SELECT Description FROM NetworkClassList WHERE Identifier = 1").toString();
    // With an empty description the expected text would be the same as for a class whose name was
    // not found.
    ASSERT_FALSE(benefit1.isEmpty());
    const QString visit =
        "INSERT INTO MedicalVisit ( Identifier, PolicyID, BenefitClassID, NetworkClassID, "
        "DateOfVisit ) VALUES ( %1, %2, %3, %4, %5 )";
    // The list shows the same sentence for each undefined benefit; which benefit is meant can only
    // be read in the details.
    const QString kText = "A benefit is used on a medical bill, EOB or visit but is not defined.";
    // An empty details list means that every record is defined and no window opens.
    struct Case {
        const char* name;
        bool quick;
        QStringList statements;
        QStringList details;  // one item each
    };
    // Period 1 is current, so its end on 28 February does not stop it from defining class 1 on 15
    // March. Period 2 is past and defines class 2 through 31 December, that day included, but not
    // on 1 January 2027. Records of one combination become one item: a visit of 1 May, a bill of 1
    // April and an EOB of 20 April give the range April 1 through May 1 and name the three
    // sources. A policy or class that is not in its list is left out of the sentence.
    const QList<Case> cases = {
        {"full: a current period defines its categories past its end date",
         false,
         {visit.arg(2).arg(1).arg(1).arg(1).arg(d(kToday))},
         {}},
        {"full: a past period defines its categories within its dates",
         false,
         {visit.arg(2).arg(1).arg(2).arg(1).arg(d(kToday))},
         {}},
        {"full: a past period still defines its categories on its last day",
         false,
         {visit.arg(2).arg(1).arg(2).arg(1).arg(d("2026-12-31"))},
         {}},
        {"full: a past period no longer defines its categories the day after",
         false,
         {visit.arg(2).arg(1).arg(2).arg(1).arg(d("2027-01-01"))},
         {"Policy \"Family Plan\" does not have Benefit " + benefit2 + ", " + network1 +
          " defined for the benefits period containing the date January 1, 2027. This applies to information found in "
          "at least one Medical Visit"}},
        {"full: a visit dated yesterday is not examined",
         false,
         {visit.arg(2).arg(1).arg(3).arg(1).arg(d("2026-03-14"))},
         {}},
        {"full: a visit of an undefined benefit dated today",
         false,
         {visit.arg(2).arg(1).arg(3).arg(1).arg(d(kToday))},
         {"Policy \"Family Plan\" does not have Benefit " +
          db->value("SELECT Description FROM BenefitClassList WHERE Identifier = 3").toString() + ", " + network1 +
          " defined for the benefits period containing the date March 15, 2026. This applies to information found in "
          "at least one Medical Visit"}},
        {"full: a visit and a bill of one combination on two dates",
         false,
         {visit.arg(2).arg(1).arg(1).arg(2).arg(d("2026-05-01")),
          "INSERT INTO HealthcareProviderAccount ( Identifier, BenefitClassID, NetworkClassID ) VALUES ( 1, 1, 2 )",
          "INSERT INTO MedicalBill ( Identifier, PolicyID, ProviderAccountID, ServiceDate, DateMatched ) VALUES ( 1, "
          "1, 1, " +
              d("2026-04-01") + ", " + d(kToday) + " )",
          "INSERT INTO ExplanationOfBenefits ( Identifier, PolicyID, BenefitClassID, NetworkClassID, DateOfService, "
          "DateMatched ) VALUES ( 1, 1, 1, 2, " +
              d("2026-04-20") + ", " + d(kToday) + " )"},
         {"Policy \"Family Plan\" does not have Benefit " + benefit1 + ", " +
          db->value("SELECT Description FROM NetworkClassList WHERE Identifier = 2").toString() +
          " defined for the benefits period(s) containing the date range April 1, 2026 through May 1, 2026. This "
          "applies to information found in at least one Medical Bill, Explanation of Benefits, Medical Visit"}},
        {"full: records outside the lists name only what is there",
         false,
         {visit.arg(2).arg(7).arg(99).arg(1).arg(d(kToday))},
         {", " + network1 +
          " defined for the benefits period containing the date March 15, 2026. This applies to information found in "
          "at least one Medical Visit"}},
        {"quick: from the earliest start of a current period on",
         true,
         {visit.arg(2).arg(1).arg(3).arg(1).arg(d("2026-02-01")),
          visit.arg(3).arg(1).arg(3).arg(2).arg(d("2025-12-31"))},
         {"Policy \"Family Plan\" does not have Benefit " +
          db->value("SELECT Description FROM BenefitClassList WHERE Identifier = 3").toString() + ", " + network1 +
          " defined for the benefits period containing the date February 1, 2026. This applies to information found "
          "in at least one Medical Visit"}},
        {"quick: only the current periods define",
         true,
         {visit.arg(2).arg(1).arg(2).arg(1).arg(d("2026-02-01")), visit.arg(3).arg(1).arg(1).arg(1).arg(d(kToday))},
         {"Policy \"Family Plan\" does not have Benefit " + benefit2 + ", " + network1 +
          " defined for the benefits period containing the date February 1, 2026. This applies to information found "
          "in at least one Medical Visit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cleanHousehold();
        // Set before the controller is opened, since the cut-off date and the periods to compare
        // with are chosen while loading.
        setting("QuickCheckDefinedBenefits", c.quick ? "YES" : "NO");
        run(c.statements);
        QPointer<TToDoController> controller = open();
        // The quick cut-off is 1 January, the start of the one current period. The full cut-off is
        // today's date without the clock's 10:30, so a record dated today is still examined.
        EXPECT_DOUBLE_EQ(controller->cutOffDate(), toDateTimeSerial(c.quick ? QDate(2026, 1, 1) : QDate(2026, 3, 15)));
        // One entry per detail row: the full check loads the rows of both periods, the quick check
        // just the one of the current period.
        EXPECT_EQ(static_cast<int>(controller->periods().size()), c.quick ? 1 : 2);
        if (c.details.isEmpty()) {
            EXPECT_EQ(controller->view(), nullptr);
            // The controller without a window is left to its own deferred deletion or to TearDown,
            // whichever comes first.
            continue;
        }
        ASSERT_NE(controller->view(), nullptr);
        // The expected rows differ in nothing but their number, so comparing details() afterwards
        // is what proves the right combinations were found.
        QList<Item> expected;
        for (int i = 0; i < c.details.size(); ++i)
            expected.append({kText, 1, taUndefinedBenefit});
        expectItems(*controller, expected);
        EXPECT_EQ(controller->details(), c.details);
        EXPECT_EQ(controller->view()->windowTitle(), QStringLiteral("To Do List - Warnings"));
        delete controller.data();
    }
}

// Loads far more categories and undefined combinations than the other tests, to show that entries
// at the end of both tables are kept and found.
TEST_P(ToDoListTest, TheBenefitTablesGrowWithTheHousehold)
{
    cleanHousehold();
    // 300 categories in one current period, and 20 combinations that none of them defines.
    QStringList rows;
    // Detail rows 10 to 309 define classes 1000 to 1299 for period 1. Numbering from 10 keeps
    // clear of the two rows that cleanHousehold() made.
    for (int i = 0; i < 300; ++i)
        rows << QStringLiteral(
                    "INSERT INTO BenefitsPeriodDetails ( Identifier, BenefitsPeriodID, BenefitClassID, "
                    "NetworkClassID ) VALUES ( %1, 1, %2, 1 )")
                    .arg(i + 10)
                    .arg(i + 1000);
    // Uses class 1299, the last of the 300. If the last entry were lost, this visit would show up
    // as a 21st undefined benefit.
    rows << QStringLiteral(
                "INSERT INTO MedicalVisit ( Identifier, PolicyID, BenefitClassID, NetworkClassID, "
                "DateOfVisit ) VALUES ( 2, 1, 1299, 1, %1 )")
                .arg(d(kToday));
    // Visits 3 to 22 use classes 2000 to 2019, which no period defines. Each class is different,
    // so none of them are merged into one item.
    for (int i = 0; i < 20; ++i)
        rows << QStringLiteral(
                    "INSERT INTO MedicalVisit ( Identifier, PolicyID, BenefitClassID, NetworkClassID, "
                    "DateOfVisit ) VALUES ( %1, 1, %2, 1, %3 )")
                    .arg(i + 3)
                    .arg(i + 2000)
                    .arg(d(kToday));
    run(rows);
    QPointer<TToDoController> controller = open();
    // The 300 rows added here and the 2 of the clean household, since the full check loads past
    // periods too.
    EXPECT_EQ(static_cast<int>(controller->periods().size()), 302);
    EXPECT_TRUE(controller->isBenefitDefined(1, 1299, toDateTimeSerial(QDate(2026, 3, 15)), 1));
    // Fatal, because back() on an empty container is undefined.
    ASSERT_EQ(static_cast<int>(controller->undefinedBenefits().size()), 20);
    // The class of the last visit inserted, 2000 + 19, stands last: entries keep the order in
    // which they were found.
    EXPECT_EQ(controller->undefinedBenefits().back().benefitClassID, 2019);
    ASSERT_NE(controller->view(), nullptr);
    // The list holds the 20 undefined benefits and nothing else, so the large tables do not make
    // any other check speak up.
    EXPECT_EQ(controller->view()->list()->count(), 20);
}

TEST_P(ToDoListTest, AHouseholdWithManyRecordsListsEveryUndefinedBenefitInTheOrderFound)
{
    // Beside the clean household: a second current policy whose current period starts
    // later than the first one's, records of defined and undefined benefits on both sides
    // of the cut-offs, records whose policy, benefit class or network class is missing, and
    // bills that reach their benefits through their provider accounts.
    cleanHousehold();
    // Policy and classes are filled in as SQL text, so that "NULL" can stand for a missing one.
    const QString visit =
        "INSERT INTO MedicalVisit ( Identifier, PolicyID, BenefitClassID, NetworkClassID, DateOfVisit ) VALUES ( %1, "
        "%2, %3, %4, %5 )";
    const QString eob =
        "INSERT INTO ExplanationOfBenefits ( Identifier, PolicyID, BenefitClassID, NetworkClassID, DateOfService, "
        "DateMatched ) VALUES ( %1, %2, %3, %4, %5, %6 )";
    // Bills have no class columns here; the classes come from the provider account named by %3.
    const QString bill =
        "INSERT INTO MedicalBill ( Identifier, PolicyID, ProviderAccountID, ServiceDate, DateMatched ) VALUES ( %1, "
        "%2, %3, %4, %5 )";
    const QString matched = d("2026-03-01");
    // Accounts 1 and 4 have class 1, account 2 has class 4, and account 3 has no classes, all in
    // network 1 where given. Visit 11 lies before both cut-offs and is examined by neither check.
    // Visit 7, class 2 on 18 March, is covered by the past period and so differs between full and
    // quick. EOB 3 and bill 4 are left unmatched on purpose and produce the two other items
    // expected below.
    run({"INSERT INTO Policy ( Identifier, Description, IsCurrent ) VALUES ( 2, 'Dental', " + b(true) + " )",
         "INSERT INTO BenefitsPeriod ( Identifier, PolicyID, StartDate, EndDate, IsCurrent ) VALUES ( 3, 2, " +
             d("2026-02-01") + ", " + d("2027-01-31") + ", " + b(true) + " )",
         "INSERT INTO BenefitsPeriodDetails ( Identifier, BenefitsPeriodID, BenefitClassID, NetworkClassID ) "
         "VALUES ( 3, 3, 3, 1 )",
         "INSERT INTO BenefitsPeriodDetails ( Identifier, BenefitsPeriodID, BenefitClassID, NetworkClassID ) "
         "VALUES ( 4, 3, 3, 2 )",
         "INSERT INTO HealthcareProviderAccount ( Identifier, BenefitClassID, NetworkClassID ) VALUES ( 1, 1, 1 )",
         "INSERT INTO HealthcareProviderAccount ( Identifier, BenefitClassID, NetworkClassID ) VALUES ( 2, 4, 1 )",
         "INSERT INTO HealthcareProviderAccount ( Identifier, BenefitClassID, NetworkClassID ) VALUES ( 3, NULL, "
         "NULL )",
         "INSERT INTO HealthcareProviderAccount ( Identifier, BenefitClassID, NetworkClassID ) VALUES ( 4, 1, 1 )",
         visit.arg(2).arg(1).arg(1).arg(1).arg(d("2026-01-05")),
         visit.arg(3).arg(2).arg(3).arg(1).arg(d("2026-01-20")),
         visit.arg(4).arg(1).arg(4).arg(1).arg(d("2026-04-01")),
         visit.arg(5).arg(2).arg(3).arg(1).arg(d("2026-02-10")),
         visit.arg(6).arg(1).arg("NULL").arg(1).arg(d("2026-03-16")),
         visit.arg(7).arg(1).arg(2).arg(1).arg(d("2026-03-18")),
         visit.arg(8).arg(2).arg(3).arg(1).arg(d("2026-01-10")),
         visit.arg(9).arg(1).arg(4).arg(1).arg(d(kToday)),
         visit.arg(10).arg(1).arg(1).arg(1).arg(d("2026-03-20")),
         visit.arg(11).arg("NULL").arg(1).arg(1).arg(d("2025-12-31")),
         eob.arg(1).arg(2).arg(3).arg(2).arg(d("2026-01-15")).arg(matched),
         eob.arg(2).arg(1).arg(1).arg(1).arg(d("2026-04-01")).arg(matched),
         eob.arg(3).arg(1).arg(5).arg(2).arg(d("2026-05-01")).arg("NULL"),
         eob.arg(4).arg(1).arg(4).arg(1).arg(d("2026-03-17")).arg(matched),
         bill.arg(1).arg(1).arg(1).arg(d("2026-03-20")).arg(matched),
         bill.arg(2).arg(1).arg(2).arg(d("2026-06-01")).arg(matched),
         bill.arg(3).arg("NULL").arg(1).arg(d("2026-03-25")).arg(matched),
         bill.arg(4).arg(1).arg(3).arg(d("2026-03-30")).arg("NULL"),
         bill.arg(5).arg(2).arg(4).arg(d("2026-04-02")).arg(matched)});
    const auto description = [this](const char* table, int id) {
        return db->value(QStringLiteral("SELECT Description FROM %1 WHERE Identifier = %2").arg(table).arg(id))
            .toString();
    };
    // The expected sentences are put together from pieces, because a missing part drops out with
    // its piece: without a policy the text begins with "does not have Benefit", and without a
    // benefit class that phrase is missing.
    const QString family = "Policy \"Family Plan\" does not have Benefit ";
    const QString dental = "Policy \"Dental\" does not have Benefit ";
    // Network classes 1 and 2 with their own comma and space. A bill whose account has no classes
    // uses neither, so "Policy ..." is followed directly by "defined for".
    const QString in = ", " + description("NetworkClassList", 1) + " ";
    const QString out = ", " + description("NetworkClassList", 2) + " ";
    const QString on = "defined for the benefits period containing the date ";
    const QString from = "defined for the benefits period(s) containing the date range ";
    const QString found = ". This applies to information found in at least one";
    const QString kText = "A benefit is used on a medical bill, EOB or visit but is not defined.";
    // Both come from checks that run before the benefit check, so they stand first in the list.
    const QList<Item> others = {
        {"You have 1 Medical Bill that is not matched to an Explanation of Benefits", 0, taMatchBillToEOB},
        {"You have 1 Explanation of Benefits that is not matched to a Medical Bill", 0, taMatchBillToEOB}};
    struct Case {
        const char* name;
        bool quick;
        QStringList details;  // the undefined benefits, in the order found
    };
    // Visits are examined first, then EOBs, then bills, and a combination keeps the place of its
    // first record. Family class 4 appears in visits 4 and 9, EOB 4 and bill 2, dated 1 April, 15
    // March, 17 March and 1 June: one item from March 15 through June 1. The quick check adds
    // three items: dental class 3 in network in January and the same class out of network on 15
    // January, both before that plan's start on 1 February, and family class 2, which the past
    // period no longer covers.
    const QList<Case> cases = {
        {"full: from today on, against every period",
         false,
         {family + description("BenefitClassList", 4) + in + from + "March 15, 2026 through June 1, 2026" + found +
              " Medical Bill, Explanation of Benefits, Medical Visit",
          "Policy \"Family Plan\" " + in + on + "March 16, 2026" + found + " Medical Visit",
          family + description("BenefitClassList", 5) + out + on + "May 1, 2026" + found + " Explanation of Benefits",
          "does not have Benefit " + description("BenefitClassList", 1) + in + on + "March 25, 2026" + found +
              " Medical Bill",
          "Policy \"Family Plan\" " + on + "March 30, 2026" + found + " Medical Bill",
          dental + description("BenefitClassList", 1) + in + on + "April 2, 2026" + found + " Medical Bill"}},
        {"quick: from the earliest current start on, against the current periods",
         true,
         {dental + description("BenefitClassList", 3) + in + from + "January 10, 2026 through January 20, 2026" +
              found + " Medical Visit",
          family + description("BenefitClassList", 4) + in + from + "March 15, 2026 through June 1, 2026" + found +
              " Medical Bill, Explanation of Benefits, Medical Visit",
          "Policy \"Family Plan\" " + in + on + "March 16, 2026" + found + " Medical Visit",
          family + description("BenefitClassList", 2) + in + on + "March 18, 2026" + found + " Medical Visit",
          dental + description("BenefitClassList", 3) + out + on + "January 15, 2026" + found +
              " Explanation of Benefits",
          family + description("BenefitClassList", 5) + out + on + "May 1, 2026" + found + " Explanation of Benefits",
          "does not have Benefit " + description("BenefitClassList", 1) + in + on + "March 25, 2026" + found +
              " Medical Bill",
          "Policy \"Family Plan\" " + on + "March 30, 2026" + found + " Medical Bill",
          dental + description("BenefitClassList", 1) + in + on + "April 2, 2026" + found + " Medical Bill"}},
    };
    // The same on a database made before the benefit indexes were part of the tables.
    for (const bool olderDatabase : {false, true}) {
        // The second pass repeats both cases without the indexes. The list must come out the same;
        // just the way the records are examined may change.
        if (olderDatabase)
            run({"DROP INDEX MedicalVisit_PolicyID", "DROP INDEX ExplanationOfBenefits_PolicyID",
                 "DROP INDEX HealthcareProviderAccount_NetworkClassID"});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(olderDatabase ? "older database" : "database as made now");
            setting("QuickCheckDefinedBenefits", c.quick ? "YES" : "NO");
            // Empties the statement log, so that what is looked for below was sent by this
            // controller and not by the previous one or by the setup.
            statements.clear();
            QPointer<TToDoController> controller = open();
            ASSERT_NE(controller->view(), nullptr);
            // The records from today on are read, not counted; those from an earlier cut-off
            // are counted first where the database has the benefit indexes.
            const QStringList counted = statementsStartingWith(QStringLiteral("SELECT ( SELECT COUNT(*)"));
            // Counting is expected in one of the four combinations, the quick check with the
            // indexes in place. The full check, or a missing index, must lead straight to reading.
            EXPECT_EQ(counted.isEmpty(), !c.quick || olderDatabase) << counted.join(QLatin1Char('\n')).toStdString();
            QList<Item> expected = others;
            for (int i = 0; i < c.details.size(); ++i)
                expected.append({kText, 1, taUndefinedBenefit});
            expectItems(*controller, expected);
            // Skips the entries of the two other items, so the remaining details line up with the
            // undefined benefits.
            EXPECT_EQ(controller->details().mid(others.size()), c.details);
            delete controller.data();
        }
    }
    // Every record defined: nothing to list, whether the records are read or only counted.
    run({"DELETE FROM MedicalVisit WHERE Identifier <> 2 AND Identifier <> 10",
         "DELETE FROM ExplanationOfBenefits WHERE Identifier <> 2", "DELETE FROM MedicalBill WHERE Identifier <> 1",
         "UPDATE ExplanationOfBenefits SET DateMatched = " + matched});
    // The last pass above dropped these indexes. They must be back before the quick check below,
    // which otherwise would read the records again and leave the counting untested.
    run({"CREATE INDEX MedicalVisit_PolicyID ON MedicalVisit (PolicyID, NetworkClassID, BenefitClassID, DateOfVisit)",
         "CREATE INDEX ExplanationOfBenefits_PolicyID ON ExplanationOfBenefits (PolicyID, NetworkClassID, "
         "BenefitClassID, DateOfService)",
         "CREATE INDEX HealthcareProviderAccount_NetworkClassID ON HealthcareProviderAccount (NetworkClassID, "
         "BenefitClassID)"});
    // What remains is visits 2 and 10, EOB 2 and bill 1, each of family class 1 in network 1,
    // which the current period defines from 1 January on. Neither check may open a window.
    for (const bool quick : {false, true}) {
        setting("QuickCheckDefinedBenefits", quick ? "YES" : "NO");
        QPointer<TToDoController> controller = open();
        EXPECT_EQ(controller->view(), nullptr) << (quick ? "quick" : "full");
    }
}

// The quick check may skip reading the bills when a count shows that none is undefined. This test
// compares that shortcut with the bill-by-bill reading, first where the shortcut applies and then
// with one bill at a time that must defeat it.
TEST_P(ToDoListTest, BillsAreLeftUnreadOnlyWhileEachHasItsBenefitDefined)
{
    // The quick check from 1 January 2026 on. The family plan defines every listed benefit
    // class but the last, in and out of network, from then on; the dental plan defines class
    // 3 in and out of network from 1 February on. Bills reach their benefits through their
    // provider accounts: 1 (class 1), 2 (the class that the family plan lacks), 3 (no
    // classes) and 4 (class 3), all in network.
    cleanHousehold();
    // The highest class in the list is the one the family plan does not define, whatever number
    // the schema gives it.
    const int lacking = db->value(QStringLiteral("SELECT MAX( Identifier ) FROM BenefitClassList")).toInt();
    // DateMatched is built in, so no bill here is listed as unmatched and the benefit check is the
    // sole source of items.
    const QString bill =
        "INSERT INTO MedicalBill ( Identifier, PolicyID, ProviderAccountID, ServiceDate, DateMatched ) VALUES ( %1, "
        "%2, %3, %4, " +
        d("2026-03-01") + " )";
    // The two INSERT ... SELECT statements give even and odd identifiers that cannot collide:
    // class 3 gets rows 106 and 107. Class 1 in network is left out of the second because the
    // clean household already defines it. Policy 3 is not current and has no period, which a later
    // case uses.
    run({"INSERT INTO BenefitsPeriodDetails ( Identifier, BenefitsPeriodID, BenefitClassID, NetworkClassID ) "
         "SELECT 100 + 2 * Identifier, 1, Identifier, 2 FROM BenefitClassList WHERE Identifier <> " +
             QString::number(lacking),
         "INSERT INTO BenefitsPeriodDetails ( Identifier, BenefitsPeriodID, BenefitClassID, NetworkClassID ) "
         "SELECT 101 + 2 * Identifier, 1, Identifier, 1 FROM BenefitClassList WHERE Identifier NOT IN ( 1, " +
             QString::number(lacking) + " )",
         "INSERT INTO Policy ( Identifier, Description, IsCurrent ) VALUES ( 2, 'Dental', " + b(true) + " )",
         "INSERT INTO Policy ( Identifier, Description, IsCurrent ) VALUES ( 3, 'Old Plan', " + b(false) + " )",
         "INSERT INTO BenefitsPeriod ( Identifier, PolicyID, StartDate, EndDate, IsCurrent ) VALUES ( 3, 2, " +
             d("2026-02-01") + ", " + d("2027-01-31") + ", " + b(true) + " )",
         "INSERT INTO BenefitsPeriodDetails ( Identifier, BenefitsPeriodID, BenefitClassID, NetworkClassID ) "
         "VALUES ( 3, 3, 3, 1 )",
         "INSERT INTO BenefitsPeriodDetails ( Identifier, BenefitsPeriodID, BenefitClassID, NetworkClassID ) "
         "VALUES ( 4, 3, 3, 2 )",
         "INSERT INTO HealthcareProviderAccount ( Identifier, BenefitClassID, NetworkClassID ) VALUES ( 1, 1, 1 )",
         "INSERT INTO HealthcareProviderAccount ( Identifier, BenefitClassID, NetworkClassID ) VALUES ( 2, " +
             QString::number(lacking) + ", 1 )",
         "INSERT INTO HealthcareProviderAccount ( Identifier, BenefitClassID, NetworkClassID ) VALUES ( 3, NULL, "
         "NULL )",
         "INSERT INTO HealthcareProviderAccount ( Identifier, BenefitClassID, NetworkClassID ) VALUES ( 4, 3, 1 )",
         // Defined, or not examined: a bill before the cut-off, one whose account is
         // missing and one without an account.
         bill.arg(1).arg(1).arg(1).arg(d("2026-02-10")), bill.arg(2).arg(2).arg(4).arg(d("2026-03-01")),
         bill.arg(3).arg(1).arg(2).arg(d("2025-12-20")), bill.arg(4).arg(1).arg(99).arg(d("2026-02-11")),
         bill.arg(5).arg(1).arg("NULL").arg(d("2026-02-12"))});
    setting("QuickCheckDefinedBenefits", "YES");
    // The beginning of the statement that reads bills one by one. Finding it in the log, or not,
    // tells which way the check went.
    const QString billRead = QStringLiteral("SELECT MedicalBill.PolicyID");
    // The list as the bills read one by one give it: on a database without the account
    // index, whose bills are always read.
    const auto listed = [this](bool withIndex) {
        // The index is removed before the controller opens and made again after it is gone, so
        // each call leaves the database as it found it.
        if (!withIndex)
            run({"DROP INDEX HealthcareProviderAccount_NetworkClassID"});
        // After this the log covers a single opening of the list, and it is still there for the
        // caller to look at when the lambda returns.
        statements.clear();
        QPointer<TToDoController> controller = open();
        // Stays empty when there is no window, which means that nothing was undefined. The details
        // are copied out before the controller is deleted.
        QStringList found;
        if (controller->view())
            found = controller->details();
        delete controller.data();
        if (!withIndex)
            run({"CREATE INDEX HealthcareProviderAccount_NetworkClassID ON HealthcareProviderAccount "
                 "(NetworkClassID, BenefitClassID)"});
        return found;
    };
    {
        SCOPED_TRACE("every bill defined");
        // The two checks depend on their order: the second looks at the log left by the call in
        // the first.
        EXPECT_TRUE(listed(true).isEmpty());
        EXPECT_TRUE(statementsStartingWith(billRead).isEmpty());
        // The family plan's accounts are looked up among those outside its benefits, the
        // dental plan's one by one.
        const QStringList counted = statementsStartingWith(QStringLiteral("SELECT COUNT(*) FROM MedicalBill WHERE ( "
                                                                          "ServiceDate"));
        // One statement counts the bills of both plans, and front() below needs it to exist.
        ASSERT_EQ(counted.size(), 1);
        EXPECT_TRUE(counted.front().contains(QStringLiteral("PolicyID = 1 AND ProviderAccountID NOT IN")))
            << counted.front().toStdString();
        // The dental part carries a date because its period starts on 1 February, after the
        // cut-off of 1 January; an earlier dental bill has to count as undefined. The family plan
        // starts on the cut-off itself.
        EXPECT_TRUE(counted.front().contains(QStringLiteral("PolicyID = 2 AND ServiceDate >= ") + d("2026-02-01") +
                                             QStringLiteral(" AND EXISTS")))
            << counted.front().toStdString();
        // The same empty list without the index, but this time from reading the bills. That makes
        // the reading a valid reference for the cases below.
        EXPECT_TRUE(listed(false).isEmpty());
        EXPECT_FALSE(statementsStartingWith(billRead).isEmpty());
    }
    // The policy is SQL text so that a case can leave it NULL. Each case describes a single extra
    // bill.
    struct Case {
        const char* name;
        QString policy;
        int account;
        const char* date;
    };
    // Each bill fails for a different reason. The dental bill of 20 January has class 3, which
    // that plan defines, but from 1 February on; the one of 2 March is late enough but of class 1.
    // Without a policy, or with policy 3, there is no current period that could define anything.
    const QList<Case> cases = {
        {"a class outside the family plan's benefits", "1", 2, "2026-02-15"},
        {"an account without classes", "1", 3, "2026-02-16"},
        {"a dental bill before its plan's period starts", "2", 4, "2026-01-20"},
        {"a dental bill of a class outside its benefits", "2", 1, "2026-03-02"},
        {"a bill without a policy", "NULL", 1, "2026-03-03"},
        {"a bill of a policy without a current period", "3", 1, "2026-03-04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Number 10 is clear of bills 1 to 5, which stay in place and remain defined or
        // unexamined, so exactly one item is expected.
        run({bill.arg(10).arg(c.policy).arg(c.account).arg(d(c.date))});
        // Read without the index first, to get the answer that the shortcut must not change.
        const QStringList read = listed(false);
        ASSERT_EQ(read.size(), 1);
        EXPECT_TRUE(read.front().endsWith(QStringLiteral(" Medical Bill"))) << read.front().toStdString();
        // With the index the count has to notice the undefined bill; if it did not, the list would
        // come back empty here.
        EXPECT_EQ(listed(true), read);
        // Looks at the log of the call with the index: a count that finds something undefined is
        // followed by reading the bills, which supplies the details.
        EXPECT_FALSE(statementsStartingWith(billRead).isEmpty());
        // Returns to the state in which each bill is defined, so the next case fails for its own
        // reason alone.
        run({"DELETE FROM MedicalBill WHERE Identifier = 10"});
    }
}

// Selects rows as a user would, with the mouse, and checks which host command each action runs and
// that the details box follows the selection.
TEST_P(ToDoListTest, DoTaskRunsTheSelectedItemsCommand)
{
    QPointer<TToDoController> controller = open();  // a fresh database: three items
    ASSERT_NE(controller->view(), nullptr);
    TfrmToDoList* window = controller->view();
    // Every action, and items past the 65th keep theirs.
    for (int filler = 0; filler < 70; ++filler)
        controller->addItem(QStringLiteral("filler %1").arg(filler), 0, 99);
    // An empty name marks an action for which Do Task calls no host command; the log must then
    // stay empty.
    const QList<std::pair<int, QString>> tasks = {
        {taPreferences, "showPreferences"},
        {taUndefinedBenefit, ""},
        {taAddFamilyMember, "addFamilyMember other"},
        {taShowFamilyMembers, "showFamilyMembers"},
        {taAddPolicy, "addInsurancePolicy"},
        {taBenefitsPeriod, ""},
        {taMatchBillToEOB, "matchBillToEOB"},
        {taBillToVisit, ""},
        {taEOBToVisit, ""},
        {taOpenLetters, "manageOpenLetters"},
        {taUnreimbursedPayments, ""},
    };
    // The 3 items of the fresh database and the 70 fillers make this 73, so the tasks occupy rows
    // 73 to 83.
    const int first = window->list()->count();
    for (const auto& [action, command] : tasks)
        controller->addItemWithDetails(QStringLiteral("task %1").arg(action), QStringLiteral("details %1").arg(action),
                                       0, action);
    // Adding items selects none of them.
    EXPECT_FALSE(window->cmdDoTask()->isEnabled());
    // Called directly, since the disabled button would swallow a click. Without a selection it
    // must return without running a command.
    controller->doTask();  // nothing selected
    EXPECT_TRUE(host->ran.isEmpty());
    for (int i = 0; i < tasks.size(); ++i) {
        SCOPED_TRACE(tasks.at(i).first);
        host->ran.clear();
        const int row = first + i;
        // Guards the purpose of the test: the rows tried must lie beyond the 65th item.
        ASSERT_GE(row, 65);
        QListWidget* list = window->list();
        // The rectangle of a row that is scrolled out of sight lies outside the viewport, and a
        // click there would not reach the row.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        EXPECT_EQ(list->currentRow(), row);
        EXPECT_EQ(window->txtDetails()->toPlainText(), QStringLiteral("details %1").arg(tasks.at(i).first));
        ASSERT_TRUE(window->cmdDoTask()->isEnabled());
        QTest::mouseClick(window->cmdDoTask(), Qt::LeftButton);
        // A list with one empty string is not the same as an empty list, so actions without a
        // command need the second form.
        const QStringList expected = tasks.at(i).second.isEmpty() ? QStringList() : QStringList{tasks.at(i).second};
        EXPECT_EQ(host->ran, expected);
    }
    // A double click runs the task too; the list stays as it was.
    host->ran.clear();
    // Row 0 is the preferences item that the fresh database produced itself, not one added by the
    // test.
    QListWidget* list = window->list();
    list->scrollToItem(list->item(0));
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    // A single entry for both steps: the first click merely selects, and the double click runs the
    // task once.
    EXPECT_EQ(host->ran, QStringList{"showPreferences"});
    EXPECT_EQ(list->count(), first + tasks.size());

    QTest::mouseClick(window->cmdHelp(), Qt::LeftButton);
    // Help is checked only where the button is enabled; on a disabled one the click does nothing
    // and the log would still end with the preferences command.
    if (window->cmdHelp()->isEnabled()) {
        EXPECT_EQ(host->ran.last(), "help 6");
    }
}

// One check in the middle of loading fails because its table is gone. The error must be reported
// once, the items found so far must stay, and the caption must not suggest a complete list.
TEST_P(ToDoListTest, AFailingCheckIsReportedAndTheListSaysItIsIncomplete)
{
    cleanHousehold();
    setting("FirstName", "");
    // The open letter is found and kept, while the check for unreimbursed payments meets the
    // missing table.
    run({"INSERT INTO Correspondence ( Identifier, IsOpen ) VALUES ( 1, " + b(true) + " )", "DROP TABLE Payment"});
    int dialogs = 0;
    // Takes the place of the database error dialog: it counts the calls and answers Cancel. It has
    // to be installed before open(), because the failure happens while the controller is
    // constructed.
    dc->OnADODBEngineError = [&](const QString&, const QSqlError&, TConnection*, const QString&, int& answer) {
        ++dialogs;
        answer = mrCancel;
    };
    // The error box also appears during open(), so its answer has to be waiting beforehand.
    messageBox().answer(mrOk);
    QPointer<TToDoController> controller = open();
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().at(0).kind, mkError);
    // The message names the class in which the failure was caught.
    EXPECT_TRUE(messageBox().requests().at(0).text.contains("TToDoController::"));
    ASSERT_NE(controller->view(), nullptr);
    EXPECT_TRUE(controller->loadFailed());
    // What was found before the failure stays listed.
    expectItems(*controller,
                {{"Enter Preferences for First Name", 1, taPreferences},
                 {"You have 1 open (unresolved) Letters", 0, taOpenLetters}});
    // The caption for an incomplete list takes precedence over the one for warnings, although the
    // list holds an item of severity 1.
    EXPECT_EQ(controller->view()->windowTitle(), QString::fromLatin1(TToDoController::kIncompleteCaption));
    EXPECT_TRUE(controller->view()->cmdCancel()->isEnabled());
    EXPECT_TRUE(controller->view()->cmdReload()->isEnabled());
    // Loading again meets the same missing table and shows a second box, which needs an answer of
    // its own.
    messageBox().answer(mrOk);
    // A failed load returns 0 and not the highest severity of the items it did find, which would
    // be 1 here.
    EXPECT_EQ(controller->load(), 0);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(messageBox().requests().size(), 2);
}

// Opens the window three times on a fresh database, where the three standing items guarantee that
// there is a window: first with nothing stored, then with what the first one stored, then with a
// stored height that is too small.
TEST_P(ToDoListTest, TheWindowKeepsItsPlacementAndListHeight)
{
    QPointer<TToDoController> controller = open();
    ASSERT_NE(controller->view(), nullptr);
    TfrmToDoList* window = controller->view();
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    // Above its owner only: the program's message boxes open above it.
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Nothing stored: 560 x 180 at the top left, a list 80 pixels high.
    EXPECT_EQ(window->size(), QSize(560, 180));
    EXPECT_EQ(window->listHeight(), 80);
    saveScreen(window, QStringLiteral("ToDoList-fresh"));

    // Values that differ from the defaults of 80 and 560 x 180, so finding them later proves that
    // they were stored and read back.
    window->setListHeight(50);
    window->resize(500, 300);
    QTest::mouseClick(window->cmdCancel(), Qt::LeftButton);  // Close: stores, frees the controller
    drainToDo();
    // Closing the window ends its controller as well, once the event queue has been drained.
    EXPECT_TRUE(controller.isNull());

    QPointer<TToDoController> again = open();
    ASSERT_NE(again->view(), nullptr);
    EXPECT_EQ(again->view()->size(), QSize(500, 300));
    EXPECT_EQ(again->view()->listHeight(), 50);
    again->view()->setListHeight(16);
    // Closing stores the height of 16. This must be finished before the next step writes 3
    // directly, or the close could overwrite that value.
    again->close();
    drainToDo();
    {
        // A list height below 16 (or none) comes back as 16.
        TQLRSettings settings;
        settings.useAlternateKey(QStringLiteral("Window Settings"));
        settings.writeInteger(QStringLiteral("frmToDoList.List.Height"), 3);
        settings.closeAlternateKey();
    }
    QPointer<TToDoController> third = open();
    ASSERT_NE(third->view(), nullptr);
    // The stored 3 is raised to the minimum on reading, so a damaged or tiny value cannot make the
    // list vanish.
    EXPECT_EQ(third->view()->listHeight(), 16);
}

// Brings notes, warnings and a must into one window and saves a picture of it, then checks that
// the severity icons can be told apart.
TEST_P(ToDoListTest, PictureOfAllThreeSeverities)
{
    cleanHousehold();
    setting("City", "");
    run({"DELETE FROM Person WHERE Identifier <> 1",
         "INSERT INTO Correspondence ( Identifier, IsOpen ) VALUES ( 1, " + b(true) + " )",
         "INSERT INTO MedicalVisit ( Identifier, PolicyID, BenefitClassID, NetworkClassID, DateOfVisit ) VALUES ( 2, "
         "1, 3, 1, " +
             d(kToday) + " )"});
    QPointer<TToDoController> controller = open();
    ASSERT_NE(controller->view(), nullptr);
    TfrmToDoList* window = controller->view();
    // Four items: the missing city and the undefined benefit as warnings, the missing family
    // member as a must, and the open letter as a note. Class 3 in network 1 is defined by neither
    // period of the clean household.
    EXPECT_EQ(window->list()->count(), 4);
    // Gives the saved picture a selected row.
    window->list()->setCurrentRow(2);
    const QList<QIcon> icons = TfrmToDoList::severityIcons();
    // Fatal, since the comparisons below index up to 2.
    ASSERT_EQ(icons.size(), 3);
    // Three different pictures.
    EXPECT_NE(icons.at(0).pixmap(16, 16).toImage(), icons.at(1).pixmap(16, 16).toImage());
    // Compared as images because QImage compares by content, which QPixmap does not offer.
    EXPECT_NE(icons.at(1).pixmap(16, 16).toImage(), icons.at(2).pixmap(16, 16).toImage());
    saveScreen(window, QStringLiteral("ToDoList-severities"));
}

// TEST_P bodies run only for the parameters given to them; this supplies the engines for the tests
// above.
QUILLORY_INSTANTIATE_SCHEMA_ENGINES(ToDoListTest);

// Tests the list as part of the real main window: when it opens at start-up or from the menu,
// which commands its tasks reach, and how it ends.
class ToDoListMainTest : public MainWindowFixture {
protected:
    // Everything in order: the user's name and address, a family member, a current policy
    // with its current benefit period.
    void orderlyHousehold()
    {
        // Persons, policies and periods are inserted without clearing the tables first, so this is
        // meant to be called once per test. The period has no dates; being current is enough for
        // the household checks, and there are no later records that would need a defined benefit.
        for (const char* statement :
             {"DELETE FROM PermanentValues WHERE Identifier IN ( 'Address', 'City', 'FirstName', 'LastName', "
              "'PostalCode', 'State' )",
              "INSERT INTO PermanentValues ( Identifier, Description ) VALUES ( 'Address', '1 Main St' )",
              "INSERT INTO PermanentValues ( Identifier, Description ) VALUES ( 'City', 'Springfield' )",
              "INSERT INTO PermanentValues ( Identifier, Description ) VALUES ( 'FirstName', 'Pat' )",
              "INSERT INTO PermanentValues ( Identifier, Description ) VALUES ( 'LastName', 'Doe' )",
              "INSERT INTO PermanentValues ( Identifier, Description ) VALUES ( 'PostalCode', '12345' )",
              "INSERT INTO PermanentValues ( Identifier, Description ) VALUES ( 'State', 'IL' )",
              "INSERT INTO Person ( Identifier, Description ) VALUES ( 2, 'Pat Doe' )",
              "INSERT INTO Policy ( Identifier, Description, IsCurrent ) VALUES ( 1, 'Family Plan', TRUE )",
              "INSERT INTO BenefitsPeriod ( Identifier, PolicyID, IsCurrent ) VALUES ( 1, 1, TRUE )"})
            ASSERT_TRUE(db->exec(QString::fromLatin1(statement)));
    }
};

TEST_P(ToDoListMainTest, TheMainWindowKeepsTheListOnlyWhileItHasSomethingToDo)
{
    // The household has to be in order before start(), because the main window runs the checks
    // during start-up.
    markLaterStart();
    orderlyHousehold();
    ASSERT_TRUE(start());
    window->show();
    // The controller that found nothing is waiting for its deletion; afterwards the main window
    // must have let go of it.
    drainToDo();
    QAction* item = window->action(QStringLiteral("ToDoList1"));
    // Nothing to do at start-up: no window, and nothing kept.
    EXPECT_EQ(window->toDoController(), nullptr);
    // The menu item's check mark stands for an existing list, so it must be off together with the
    // controller.
    EXPECT_FALSE(item->isChecked());

    // Gives the list exactly one thing to do, so choosing the menu item now opens a window instead
    // of passing unnoticed.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Person WHERE Identifier <> 1")));
    item->trigger();
    ASSERT_NE(window->toDoController(), nullptr);
    TfrmToDoList* list = window->toDoController()->view();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // Having the main window as its parent is what makes the list go away with it at the end of
    // this test.
    EXPECT_EQ(list->parentWidget(), window.get());
    EXPECT_TRUE(item->isChecked());

    // The tasks run the main window's commands.
    QStringList ran;
    // The handlers replace the real commands, so no dialogs open; each one just records its name.
    // The name is captured by value because the loop variable changes.
    for (const char* name : {"Preferences1", "AddanewFamilyMember1", "AddanewInsurancePolicy1",
                             "MatchaMedicalBilltoanExplanationofBenefits1"})
        window->setCommandHandler(QString::fromLatin1(name), [&ran, name] { ran << QString::fromLatin1(name); });
    // Adds four items behind the family member item that the check found, which gives five rows to
    // run.
    TToDoController* controller = window->toDoController();
    controller->addItem(QStringLiteral("preferences"), 1, taPreferences);
    controller->addItem(QStringLiteral("policy"), 2, taAddPolicy);
    controller->addItem(QStringLiteral("match"), 0, taMatchBillToEOB);
    controller->addItem(QStringLiteral("letters"), 0, taOpenLetters);
    // Runs the tasks from top to bottom, so the log must follow the order of the rows and not that
    // of the severities.
    for (int row = 0; row < list->list()->count(); ++row) {
        list->list()->setCurrentRow(row);
        QTest::mouseClick(list->cmdDoTask(), Qt::LeftButton);
    }
    // Four names for five rows: no recording handler was set for the letters command, so that task
    // leaves no entry.
    EXPECT_EQ(ran,
              (QStringList{"AddanewFamilyMember1", "Preferences1", "AddanewInsurancePolicy1",
                           "MatchaMedicalBilltoanExplanationofBenefits1"}));

    // Chosen while checked, the item closes the window; the tool-bar button opens it again.
    item->trigger();
    // Closing deletes the controller through the event queue; before this the main window could
    // still report it.
    drainToDo();
    EXPECT_EQ(window->toDoController(), nullptr);
    EXPECT_FALSE(item->isChecked());
    window->action(QStringLiteral("cmdToDoList"))->trigger();
    ASSERT_NE(window->toDoController(), nullptr);
    // Opened from the tool bar, the list must still check the menu item, since both stand for the
    // same window.
    EXPECT_TRUE(item->isChecked());
    // The window goes with the main window, without being closed.
    QPointer<TfrmToDoList> last = window->toDoController()->view();
    // Destroys the main window while the list is open. Its child window must be gone at once,
    // without draining the queue.
    window.reset();
    EXPECT_TRUE(last.isNull());
}

// The list asks for the name; its task opens the Preferences window, where the name is
// typed and OK pressed: the list, with nothing left to do, closes. A Preferences window
// left with Cancel changes nothing.
TEST_P(ToDoListMainTest, ThePreferencesStoredFromItsTaskLeaveTheListWithNothingToDo)
{
    // As in the test before, the records are prepared ahead of start(), this time with both names
    // missing so that the list opens by itself.
    markLaterStart();
    orderlyHousehold();
    ASSERT_TRUE(
        db->exec(QStringLiteral("UPDATE PermanentValues SET Description = NULL, DefaultValue = NULL "
                                "WHERE Identifier IN ( 'FirstName', 'LastName' )")));
    ASSERT_TRUE(start());
    window->show();
    drainToDo();
    // Held by QPointer, because storing the preferences is expected to delete the controller
    // during the loop.
    QPointer<TToDoController> controller = window->toDoController();
    ASSERT_TRUE(controller && controller->view());
    TLiteListBox* list = controller->view()->list();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "Enter Preferences for First Name, Last Name");
    // Cancel has to come first: it must leave the list open, and OK then closes it for good.
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "OK" : "Cancel");
        // Removes an answer or request left over from the previous pass.
        messageBox().reset();
        messageBox().answer(mrYes);  // discard the typed name
        // Stands in for the modal loop: the lambda receives the dialog, types the names and
        // presses a button. It returns mrCancel in both passes, so the difference between them
        // comes from the button pressed and not from the returned code.
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto* preferences = dynamic_cast<TfrmPreferences*>(&dialog);
            // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that
            // returns a value; the null case is left by hand just below.
            EXPECT_NE(preferences, nullptr);
            if (!preferences)
                return int(mrCancel);
            // Typing adds to what is in the field. Both fields must be empty on the second pass
            // too, or the stored name would not be the plain "Doe" checked at the end.
            QTest::keyClicks(preferences->txtFirstName, "Pat");
            QTest::keyClicks(preferences->txtLastName, "Doe");
            QTest::mouseClick(confirmed ? preferences->cmdOK : preferences->cmdCancel, Qt::LeftButton);
            return int(mrCancel);
        });
        // Selects the row anew on each pass, as Do Task needs a selection.
        list->setCurrentRow(0);
        QTest::mouseClick(controller->view()->cmdDoTask(), Qt::LeftButton);
        // Lets the list finish closing after OK; after Cancel it shows that no deletion was
        // pending.
        drainToDo();
        // The runner is made anew on each pass, so 1 means that this task opened one dialog.
        EXPECT_EQ(runner.runs(), 1);
        // After Cancel the name is still missing, so the list must stay with its item. After OK,
        // list points to a deleted widget and must not be used.
        if (!confirmed) {
            ASSERT_TRUE(controller && controller->view());
            EXPECT_EQ(list->count(), 1);
        }
    }
    // Confirms that the list closed because the name was stored in the database.
    EXPECT_EQ(
        db->value(QStringLiteral("SELECT Description FROM PermanentValues WHERE Identifier = 'LastName'")).toString(),
        "Doe");
    EXPECT_TRUE(controller.isNull());
    // Besides the controller being deleted, the main window must have forgotten it and taken back
    // the check mark.
    EXPECT_EQ(window->toDoController(), nullptr);
    EXPECT_FALSE(window->action(QStringLiteral("ToDoList1"))->isChecked());
    // Drops the answer queued for the OK pass, so it cannot serve a box in a later test.
    messageBox().reset();
}

// Names the two engines directly. The records of these tests write Boolean values as a plain TRUE,
// without the data controller's literals used further up, so an engine added here must accept
// that.
INSTANTIATE_TEST_SUITE_P(Engines, ToDoListMainTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

}  // namespace
