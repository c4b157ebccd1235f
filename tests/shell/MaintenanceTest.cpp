/*
 * Drives the two resets of TMaintenance, of the database and of the registry settings, from the
 * warning dialog to the last message, with scripted answers in place of a user. The database tests
 * fill the tables, run resetDatabase and compare row counts, messages and broadcasts after a
 * success, a failing statement, another registered program and a user who backs out. The registry
 * tests write settings and passwords, run resetRegistryEntries and look at what is left. Answers
 * are queued and a modal runner is in place before a reset is called, because the reset asks while
 * it runs.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMap>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include "data/RecordLockManager.h"
#include "foundation/MessageDlg.h"
#include "foundation/Settings.h"
#include "foundation/System.h"
#include "schemas/SchemaDatabase.h"
#include "shell/Maintenance.h"
#include "shell/Warning.h"
#include "support/MemorySecretStore.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/Controller.h"
#include "ui/framework/MessageDlgWindow.h"
#include "ui/login/LoginStore.h"

using namespace quillory::test;

namespace {

// Passes the warning dialog as a user does: types the word and clicks OK.
int passWarning(QDialog& dialog)
{
    // The cast to a reference throws std::bad_cast when another dialog turns up, so a wrong dialog
    // fails the test instead of being clicked through.
    auto& warning = dynamic_cast<TfrmWarning&>(dialog);
    // Selecting first makes the typed word replace whatever the edit holds.
    warning.txtYes()->selectAll();
    QTest::keyClicks(warning.txtYes(), "YES");
    QTest::mouseClick(warning.cmdOK(), Qt::LeftButton);
    // The test that closes the warning returns 0 as well and ends in a refusal, so the outcome
    // comes from what was done to the dialog and not from this number.
    return 0;
}

// Tables that must hold no row after the reset. Person and MedicalVisit are left out because one
// row, number 1, has to remain in each; the tests check them on their own.
const QStringList kEmptiedTables = {
    "Claim",
    "PaymentDetails",
    "Payment",
    "MedicalBillToEOB",
    "MedicalBill",
    "MedicalBillDetails",
    "ExplanationOfBenefitsDetails",
    "ExplanationOfBenefits",
    "AppealsAndProtests",
    "HealthcareProviderAccount",
    "HealthcareProvider",
    "BenefitsPeriodDetails",
    "BenefitsPeriod",
    "Policy",
    "PersonPolicyMatrix",
    "Cases",
    "Correspondence",
    "BenefitContact",
};

// Lists that lose the rows a user added and keep the rows marked OEM. A list moved between this
// constant and kUntouchedLists changes what the success test expects of row 900: gone here, kept
// there.
const QStringList kClearedLists = {
    "BenefitClassList",
    "ClaimStatusList",
    "ClaimSubmissionByList",
    "CorrespondenceReasonList",
    "CorrespondenceStatusList",
    "EOBReasonList",
    "GenderList",
    "HealthcareProviderTypeList",
    "HowFollowUpList",
    "HowPatientAmountList",
    "MedicalBillStatusList",
    "NetworkClassList",
    "PaymentTypeList",
    "PolicyTypeList",
    "RelationshipDetailsList",
    "RelationshipToInsured",
    "SalutationList",
};

const QStringList kUntouchedLists = {"EmploymentStatusList", "MaritalStatusList", "LetterTypeList"};

// Records the table-changed broadcasts it hears.
class BroadcastRecorder final : public TController {
public:
    // Leaves result as it came, so a recorder does not influence the sender. The three lists grow
    // together, and onHeard runs last, when the entry for this broadcast is already in them.
    void viewListener(TViewCommand command, int argument, int& result, QObject* sender, const QString& text) override
    {
        (void)result;
        if (command != vcTableChanged)
            return;
        tables.append(text);
        arguments.append(argument);
        senders.append(sender);
        if (onHeard)
            onHeard(text);
    }

    // Entry i of tables, arguments and senders belongs to the same broadcast. The tests do not
    // register a recorder anywhere: constructing it before the reset is enough for it to hear.
    QStringList tables;
    QList<int> arguments;
    QList<QObject*> senders;
    std::function<void(const QString&)> onHeard;
};

// Fills a schema database with rows that the reset has to remove, keep or blank, and registers
// this program with the lock manager, so that each test starts from a reset that would be allowed.
class ResetDatabase : public SchemaDatabaseTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base class only returns from that function, hence the check
        // before going on with a database that may not be there.
        SchemaDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString no = dc->QBool(false);
        // One row per table is enough: the tests compare counts, and a table that was empty from
        // the start would pass without being touched.
        for (const QString& table : kEmptiedTables)
            ASSERT_TRUE(db->exec("INSERT INTO " + table + " ( Identifier ) VALUES ( 5 )"));
        // Number 2 stands for the user's own entries in these two tables; after a reset the sole
        // row must be number 1.
        ASSERT_TRUE(db->exec("INSERT INTO Person ( Identifier, Description ) VALUES ( 2, 'Pat' )"));
        ASSERT_TRUE(db->exec("INSERT INTO MedicalVisit ( Identifier, Description ) VALUES ( 2, 'Checkup' )"));
        // OEM is false in these rows, which marks them as added by a user. The cleared lists must
        // lose row 900 and the untouched ones must keep it.
        for (const QString& list : kClearedLists + kUntouchedLists)
            ASSERT_TRUE(db->exec("INSERT INTO " + list + " ( Identifier, Description, ReadOnly, OEM ) VALUES ( 900, " +
                                 "'Added', " + no + ", " + no + " )"));
        // Gives each setting a value, so that blanking them shows as a fall of the non-null count
        // to 0 while the number of rows stays.
        ASSERT_TRUE(db->exec("UPDATE PermanentValues SET Description = 'set'"));
        // The lock manager comes first because the maintenance object is handed a raw pointer to
        // it. The login writes the one RLMUsers row that the success test expects to survive.
        locks = std::make_unique<TRecordLockManager>(dc.get());
        locks->login("me", "here");
        maintenance = std::make_unique<TMaintenance>(dc.get(), locks.get());
    }

    void TearDown() override
    {
        // Released in the reverse order of creation, and before the base class tears down, since
        // both objects were given the raw dc pointer.
        maintenance.reset();
        locks.reset();
        SchemaDatabaseTest::TearDown();
    }

    // The text is put right behind FROM, so a caller may add a condition: "PermanentValues WHERE
    // Description IS NOT NULL" counts just the settings that have a value.
    int count(const QString& from) { return db->value("SELECT COUNT(*) FROM " + from).toInt(); }

    // Rows per table, the set settings counted apart.
    QMap<QString, int> snapshot()
    {
        QMap<QString, int> rows;
        for (const QString& table : kEmptiedTables + kClearedLists + kUntouchedLists +
                 QStringList{"Person", "MedicalVisit", "PermanentValues", "RLMUsers"})
            rows.insert(table, count(table));
        // A blanked setting keeps its row and would go unnoticed in a plain row count; this extra
        // entry makes such a change visible when two snapshots are compared.
        rows.insert("set values", count("PermanentValues WHERE Description IS NOT NULL"));
        return rows;
    }

    std::unique_ptr<TRecordLockManager> locks;
    std::unique_ptr<TMaintenance> maintenance;
};

// The whole successful path: warning, last-chance question, emptying, broadcasts, refresh, closing
// message. What must stay is counted beforehand and compared afterwards.
TEST_P(ResetDatabase, EmptiesTheDataKeepsDeliveredRowsAndAnnouncesAfterTheCommit)
{
    // Counts the delivered rows per list ahead of the reset. SetUp's row 900 has OEM false and is
    // not in these numbers, so a list still holding it would come out one too high.
    QMap<QString, int> oem;
    for (const QString& list : kClearedLists)
        oem.insert(list, count(list + " WHERE OEM = " + dc->QBool(true)));
    const int settings = count("PermanentValues");

    QWidget owner;
    BroadcastRecorder recorder;
    QList<int> personsWhenHeard;
    // Looks into the database at the moment of a broadcast. One Person row is expected each time,
    // which is the state after the reset.
    recorder.onHeard = [&](const QString&) { personsWhenHeard.append(count("Person")); };
    int refreshes = 0;
    // Starts at -1, a size no list can have, so a refresh that did not run cannot be mistaken for
    // one that ran before the first message.
    qsizetype messagesAtRefresh = -1;
    auto refresh = [&] {
        ++refreshes;
        messagesAtRefresh = messageBox().requests().size();
    };

    // Answers are used in the order they are queued: Yes for the last chance, OK for the closing
    // message. The typed warning is a dialog of its own and is handled by the runner, not by these
    // answers.
    messageBox().answer(mrYes);
    messageBox().answer(mrOk);
    ScriptedModalRunner runner([](QDialog& d) { return passWarning(d); });
    EXPECT_TRUE(maintenance->resetDatabase(&owner, refresh));
    EXPECT_EQ(runner.runs(), 1);

    for (const QString& table : kEmptiedTables)
        EXPECT_EQ(count(table), 0) << table.toStdString();
    // The smallest number being 1 and the count being 1 prove together that row 1 is the one left;
    // either check alone would let another row through.
    EXPECT_EQ(db->value("SELECT MIN(Identifier) FROM Person").toInt(), 1);
    EXPECT_EQ(count("Person"), 1);
    EXPECT_EQ(db->value("SELECT MIN(Identifier) FROM MedicalVisit").toInt(), 1);
    EXPECT_EQ(count("MedicalVisit"), 1);
    for (const QString& list : kClearedLists) {
        EXPECT_EQ(count(list), oem.value(list)) << list.toStdString();
        // Without this, a list that was delivered empty, or emptied completely, could satisfy the
        // comparison above with 0 equal to 0.
        EXPECT_GT(count(list), 0) << list.toStdString();
    }
    for (const QString& list : kUntouchedLists)
        EXPECT_EQ(count(list + " WHERE Identifier = 900"), 1) << list.toStdString();
    // Settings are blanked, not deleted: the row count stays the same and the count of non-null
    // values drops to 0.
    EXPECT_EQ(count("PermanentValues"), settings);
    EXPECT_EQ(count("PermanentValues WHERE Description IS NOT NULL"), 0);
    EXPECT_EQ(count("RLMUsers"), 1);  // our own registration stays

    // Every cleared table was announced, each only once the reset was committed.
    EXPECT_EQ(recorder.tables, TMaintenance::changedTables());
    EXPECT_TRUE(recorder.tables.contains("AppealsAndProtests"));
    EXPECT_TRUE(recorder.tables.contains("EOBReasonList"));
    EXPECT_TRUE(recorder.tables.contains("HealthcareProviderAccount"));
    // PersonPolicyMatrix is emptied like the others, yet it is not among the announced tables.
    EXPECT_FALSE(recorder.tables.contains("PersonPolicyMatrix"));
    // Builds a list of as many ones as there were broadcasts, so a single broadcast that saw
    // another count breaks the equality.
    EXPECT_EQ(personsWhenHeard, QList<int>(recorder.tables.size(), 1));
    EXPECT_EQ(recorder.arguments, QList<int>(recorder.tables.size(), -1));
    // The widget passed to resetDatabase is named as the sender, which lets listeners tell where
    // the change came from.
    EXPECT_EQ(recorder.senders, QList<QObject*>(recorder.tables.size(), &owner));

    // The welcome center is refreshed after the broadcasts and before the last message.
    EXPECT_EQ(refreshes, 1);
    // One request so far means that the last-chance question had been asked and "All Done!" had
    // not yet been shown.
    EXPECT_EQ(messagesAtRefresh, 1);
    const QList<TMessageRequest>& asked = messageBox().requests();
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].text,
              "LAST CHANCE -- You're about to delete ALL non-permanent data from your database. Do you want to "
              "continue?");
    EXPECT_EQ(asked[0].kind, mkWarning);
    EXPECT_EQ(asked[0].buttons, mbYesNo);
    EXPECT_EQ(asked[0].topic, 1001);
    EXPECT_EQ(asked[1].text, "All Done! You should immediately exit the program then restart.");
    EXPECT_EQ(asked[1].kind, mkInformation);
    EXPECT_EQ(asked[1].buttons, mbOK);
    EXPECT_EQ(asked[1].topic, 1001);
}

// Cases is dropped to make a DELETE fail after others have succeeded. The counts must be back at
// their old values, which needs the whole reset to be one transaction that is rolled back.
TEST_P(ResetDatabase, AFailingStatementPartWayLeavesEverythingAsItWas)
{
    // The reset has run most of its statements when it reaches the missing table.
    ASSERT_TRUE(db->exec("DROP TABLE Cases"));
    // snapshot() cannot serve here: it counts Cases, which no longer exists. A choice of tables
    // from different parts of the reset stands in for the whole.
    const QMap<QString, int> before = [&] {
        QMap<QString, int> rows;
        for (const QString& table : QStringList{"Claim", "Policy", "Person", "MedicalVisit", "AppealsAndProtests",
                                                "PersonPolicyMatrix", "GenderList"})
            rows.insert(table, count(table));
        rows.insert("set values", count("PermanentValues WHERE Description IS NOT NULL"));
        return rows;
    }();

    BroadcastRecorder recorder;
    int refreshes = 0;
    messageBox().answer(mrYes);
    messageBox().answer(mrOk);
    ScriptedModalRunner runner([](QDialog& d) { return passWarning(d); });
    EXPECT_FALSE(maintenance->resetDatabase(nullptr, [&] { ++refreshes; }));

    for (auto it = before.begin(); it != before.end(); ++it) {
        // "set values" is a label and not a table, so it needs its own query instead of count() on
        // the key.
        const int now =
            it.key() == "set values" ? count("PermanentValues WHERE Description IS NOT NULL") : count(it.key());
        EXPECT_EQ(now, it.value()) << it.key().toStdString();
    }
    EXPECT_TRUE(recorder.tables.isEmpty());
    EXPECT_EQ(refreshes, 0);
    const QList<TMessageRequest>& asked = messageBox().requests();
    ASSERT_EQ(asked.size(), 2);  // the last chance and one error, no retry, no "All Done!"
    EXPECT_EQ(asked[1].kind, mkError);
    EXPECT_TRUE(asked[1].text.startsWith("The database could not be reset, so nothing was changed."));
    EXPECT_TRUE(asked[1].text.contains("DELETE FROM Cases")) << asked[1].text.toStdString();
    // As the message box shows it: the statement on a line of its own, the cause below.
    const QStringList lines = TfrmMessageDlgWindow::splitLines(asked[1].text);
    // Guards the five indexed lines that follow.
    ASSERT_GE(lines.size(), 5) << asked[1].text.toStdString();
    EXPECT_EQ(lines[0], "The database could not be reset, so nothing was changed.");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "The statement");
    EXPECT_EQ(lines[3], "DELETE FROM Cases");
    EXPECT_EQ(lines[4], "failed:");
    // A transaction left open would also catch the UPDATE below. That statement touches Person row
    // 2, which exists again only because of the rollback; actionQuery answers false when it went
    // well.
    EXPECT_FALSE(dc->inTransaction());

    // The controller is usable afterwards.
    EXPECT_FALSE(dc->actionQuery("UPDATE Person SET Description = 'Pat' WHERE Identifier = 2"));
}

// Another program's registration must stop the reset, whether it is there at the start or appears
// while the user reads the warning. The second case shows that the check is made again after the
// questions.
TEST_P(ResetDatabase, RefusedWhileAnotherProgramIsRegistered)
{
    const QString other =
        "INSERT INTO RLMUsers ( Identifier, Username, Computername ) VALUES ( 77, 'alice', "
        "'laptop-7' )";
    struct Case {
        const char* name;
        TLockMode mode;
        bool registersDuringWarning;
    };
    const Case cases[] = {
        {"registered before", lmMultiUser, false},
        {"registers while the warning is shown", lmMultiUser, true},
        {"single user unchecked: any registration is another program's", lmSingleUserUnchecked, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messageBox().reset();
        // Each round begins by undoing the last one: its messages and the row 77 it left behind.
        ASSERT_TRUE(db->exec("DELETE FROM RLMUsers WHERE Identifier = 77"));
        // The mode is changed between logout and login, so that the new registration is made under
        // the mode being tested.
        locks->logout();
        locks->setMode(c.mode);
        locks->login("me", "here");
        if (!c.registersDuringWarning) {
            ASSERT_TRUE(db->exec(other));
        }
        // Taken after the foreign row is inserted in the two "before" cases. In the third the row
        // arrives later and is taken out of the second snapshot again.
        const QMap<QString, int> before = snapshot();

        // The last-chance question is reached only when the refusal comes late. Queuing this Yes
        // in the other cases would hand it to the refusal message instead.
        if (c.registersDuringWarning)
            messageBox().answer(mrYes);
        messageBox().answer(mrOk);
        ScriptedModalRunner runner([&](QDialog& d) {
            if (c.registersDuringWarning)
                db->exec(other);
            return passWarning(d);
        });
        BroadcastRecorder recorder;
        EXPECT_FALSE(maintenance->resetDatabase(nullptr, [] { ADD_FAILURE() << "refreshed"; }));

        // With the row already there the user is turned away before the warning appears, so the
        // runner has nothing to do.
        EXPECT_EQ(runner.runs(), c.registersDuringWarning ? 1 : 0);
        QMap<QString, int> after = snapshot();
        // The row inserted while the warning was open is the test's doing and not a change made by
        // the reset.
        if (c.registersDuringWarning)
            after["RLMUsers"] -= 1;
        EXPECT_EQ(after, before);
        EXPECT_TRUE(recorder.tables.isEmpty());
        ASSERT_FALSE(messageBox().requests().isEmpty());
        const TMessageRequest& refusal = messageBox().requests().last();
        EXPECT_EQ(refusal.kind, mkWarning);
        EXPECT_TRUE(refusal.text.contains("alice on laptop-7")) << refusal.text.toStdString();
        // As the message box shows it: each program on a line of its own.
        const QStringList lines = TfrmMessageDlgWindow::splitLines(refusal.text);
        EXPECT_TRUE(lines.contains("alice on laptop-7")) << lines.join(" | ").toStdString();
        EXPECT_EQ(lines.last(), "Nothing was changed. Close the program there, then try again.");
        // The user's own session must not be named as a program that stands in the way.
        EXPECT_FALSE(refusal.text.contains("me on here")) << refusal.text.toStdString();
        EXPECT_FALSE(refusal.text.contains("All Done!"));
    }
}

// Two outcomes are allowed: the other program is kept from registering and the reset completes, or
// it registers and the reset stops. Which of them occurs is left to the engine's locking.
TEST_P(ResetDatabase, AProgramThatRegistersWhileTheResetRunsEitherWaitsOrStopsIt)
{
    // The other program gives up soon when the reset keeps it from registering.
    if (isPostgres(engine()))
        ASSERT_TRUE(db->exec("SET lock_timeout = '1s'"));
    else
        ASSERT_TRUE(db->exec("PRAGMA busy_timeout = 200"));
    bool tried = false;
    bool registered = false;
    // The trace signal lets the test step in while the reset is under way, at its DELETE on Claim.
    const QMetaObject::Connection hook =
        QObject::connect(dc.get(), &TDataController::OnTrace, [&](const QString& statement, TConnection*) {
            // The prefix also fits "DELETE FROM ClaimStatusList" and "DELETE FROM
            // ClaimSubmissionByList", so the tried flag is needed to keep it to a single attempt.
            if (tried || !statement.startsWith("DELETE FROM Claim"))
                return;
            tried = true;
            registered = db->tryExec(
                "INSERT INTO RLMUsers ( Identifier, Username, Computername ) VALUES ( 78, 'bob', 'desk-2' )");
        });
    messageBox().answer(mrYes);
    // Serves whichever message ends the run, "All Done!" or the one that reports the stop.
    messageBox().answer(mrOk);
    ScriptedModalRunner runner([](QDialog& d) { return passWarning(d); });
    const bool reset = maintenance->resetDatabase(nullptr, {});
    // The lambda holds references to local variables, so it is taken off the controller as soon as
    // the reset returns.
    QObject::disconnect(hook);

    // If the hook had not fired, registered would still be false and the check below would pass
    // without having tested anything.
    ASSERT_TRUE(tried);
    // Never both: a program registered, so working on the data, and the data emptied under it.
    EXPECT_FALSE(registered && reset) << "registered while the reset ran, and the reset went through";
    EXPECT_FALSE(dc->inTransaction());
}

// Covers both ways out. Closing the warning ends the matter before a message box appears; passing
// it and answering No ends it after exactly one. The blocks give each runner its own lifetime.
TEST_P(ResetDatabase, StoppingAtEitherQuestionChangesNothing)
{
    const QMap<QString, int> before = snapshot();
    {
        ScriptedModalRunner runner([](QDialog& d) {
            d.close();
            return 0;
        });
        EXPECT_FALSE(maintenance->resetDatabase(nullptr, {}));
        EXPECT_TRUE(messageBox().requests().isEmpty());
    }
    {
        messageBox().answer(mrNo);
        ScriptedModalRunner runner([](QDialog& d) { return passWarning(d); });
        EXPECT_FALSE(maintenance->resetDatabase(nullptr, {}));
        EXPECT_EQ(messageBox().requests().size(), 1);
    }
    // Compared once, after both attempts, so a change made by either would show.
    EXPECT_EQ(snapshot(), before);
}

// The parametrised tests above run only through this instantiation, once for each schema engine.
QUILLORY_INSTANTIATE_SCHEMA_ENGINES(ResetDatabase);

// --- Reset Registry Entries ----------------------------------------------------------------

class ResetRegistryEntries : public ::testing::Test {
protected:
    // The tests write to the user's native settings, which outlive the process, so both groups are
    // cleared for the next test whether or not the reset did its work.
    void TearDown() override
    {
        for (const char* application : {"Quillory", "Common"})
            QSettings(QSettings::NativeFormat, QSettings::UserScope, TSystem::instance().getCompanyName(), application)
                .clear();
    }

    // Opens the settings afresh, apart from the program's own settings objects, and lists the keys
    // of all subgroups too.
    static QStringList keysOf(const QString& application)
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, TSystem::instance().getCompanyName(),
                           application);
        return settings.allKeys();
    }

    void fill()
    {
        TQLRSettings::instance().writeBool("AutomaticLogin", false);
        // Writes between these calls go to the "Dialogs" group. It has to be closed again, or
        // later values would land there as well; the reset must remove such subgroups too.
        TQLRSettings::instance().useAlternateKey("Dialogs");
        TQLRSettings::instance().writeString("frmReport.Start", "01/01/2020");
        TQLRSettings::instance().closeAlternateKey();
        TCommonSettings::instance().writeInteger("Grid.Width", 120);
        TSavedConnection connection{"db.example", "OLE: PostgreSQL Database Server", "books", "pat", "s3cret"};
        // QSettings takes a slash as the separator between groups, so this name checks that a
        // connection's password is found and removed even then.
        ASSERT_TRUE(TLoginStore::saveConnection("Home/Books", connection, true, secrets));
        ASSERT_TRUE(TLoginStore::saveConnection("Office", connection, true, secrets));
        TAutoLoginValues automatic;
        automatic.username = "pat";
        automatic.rememberPassword = true;
        automatic.password = "auto-s3cret";
        ASSERT_TRUE(TLoginStore::saveAutoLogin(quilloryKey, automatic, secrets));
        // A secret under a name the program did not store; the reset must leave it alone.
        secrets.secrets.insert("Unrelated", "kept");
        // Two connections, the automatic login and the unrelated entry make 4. If one password had
        // not been kept, its removal would prove nothing.
        ASSERT_EQ(secrets.secrets.size(), 4);
        // Both groups must hold something beforehand, otherwise finding them empty later would say
        // nothing about the reset.
        ASSERT_FALSE(keysOf(TQLRSettings::instance().getApplicationKey()).isEmpty());
        ASSERT_FALSE(keysOf("Common").isEmpty());
    }

    const QString quilloryKey = "Software\\" + TSystem::instance().getCompanyName() + "\\" +
        TQLRSettings::instance().getApplicationKey() + "\\General";
    MemorySecretStore secrets;
    // The registry reset needs no database, so both pointers are null here; the settings come from
    // the shared objects and the secrets are passed in.
    TMaintenance maintenance{static_cast<TDataController*>(nullptr), static_cast<TRecordLockManager*>(nullptr)};
};

// Runs the reset twice: first with everything filled, then on the emptied settings, where it must
// still report success.
TEST_F(ResetRegistryEntries, RemovesBothSettingsGroupsAndTheKeptPasswords)
{
    fill();
    messageBox().answer(mrYes);
    ScriptedModalRunner runner([](QDialog& d) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
        // return one.
        EXPECT_EQ(dynamic_cast<TfrmWarning&>(d).lblText()->text(),
                  "Proceeding will delete all Quillory keys from the Windows Registry!");
        return passWarning(d);
    });
    EXPECT_TRUE(maintenance.resetRegistryEntries(nullptr, secrets));

    EXPECT_TRUE(keysOf(TQLRSettings::instance().getApplicationKey()).isEmpty());
    EXPECT_TRUE(keysOf("Common").isEmpty());
    EXPECT_FALSE(TQLRSettings::instance().valueExists("AutomaticLogin"));
    EXPECT_TRUE(TLoginStore::connectionNames().isEmpty());
    // Comparing the complete key list shows both that the three passwords are gone and that the
    // foreign one was spared.
    EXPECT_EQ(secrets.secrets.keys(), QStringList{"Unrelated"});

    const QList<TMessageRequest>& asked = messageBox().requests();
    ASSERT_EQ(asked.size(), 1);  // no message follows
    EXPECT_EQ(asked[0].text,
              "LAST CHANCE -- You're about to delete ALL program keys from the registry. Do you want to continue?");
    EXPECT_EQ(asked[0].kind, mkWarning);
    EXPECT_EQ(asked[0].buttons, mbYesNo);
    EXPECT_EQ(asked[0].topic, 1001);

    // Nothing there to remove is no failure.
    messageBox().reset();
    // The runner from above is still in scope and passes the second warning too; only the Yes has
    // to be queued again after the reset of the message box.
    messageBox().answer(mrYes);
    EXPECT_TRUE(maintenance.resetRegistryEntries(nullptr, secrets));
    EXPECT_EQ(messageBox().requests().size(), 1);
}

// The warning is passed and the last chance declined, so this is the latest point at which a user
// can back out. Keys are compared by name and the secrets by their number, 4.
TEST_F(ResetRegistryEntries, AnsweringNoKeepsEverything)
{
    fill();
    const QStringList own = keysOf(TQLRSettings::instance().getApplicationKey());
    const QStringList common = keysOf("Common");
    messageBox().answer(mrNo);
    ScriptedModalRunner runner([](QDialog& d) { return passWarning(d); });
    EXPECT_FALSE(maintenance.resetRegistryEntries(nullptr, secrets));
    EXPECT_EQ(keysOf(TQLRSettings::instance().getApplicationKey()), own);
    EXPECT_EQ(keysOf("Common"), common);
    EXPECT_EQ(secrets.secrets.size(), 4);
}

}  // namespace
