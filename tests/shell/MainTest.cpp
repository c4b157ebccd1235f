// The main window: start-up on a household database, first and later starts, the
// status bar, the command set, shut-down with open windows, escaped exceptions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QWebEngineView>

#include "data/DataController.h"
#include "data/RecordLockManager.h"
#include "foundation/HtmlHelp.h"
#include "foundation/MessageDlg.h"
#include "foundation/Settings.h"
#include "foundation/VantrellException.h"
#include "platform/ShellOpen.h"
#include "shell/EnvironmentChecker.h"
#include "shell/Hello.h"
#include "shell/Main.h"
#include "shell/MainCommands.h"
#include "shell/MainErrors.h"
#include "shell/MainWindowFixture.h"
#include "shell/ProgramEntry.h"
#include "shell/SQLMonitor.h"
#include "support/MemorySecretStore.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/Calculator.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/framework/MessageDlgWindow.h"
#include "ui/framework/ProgramIcons.h"
#include "ui/login/Login.h"
#include "ui/login/LoginStore.h"
#include "ui/web/Browser.h"
#include "ui/web/Printer.h"

using namespace quillory::test;

namespace {

// A window with a controller that answers the close query as told.
class CloseQueryController final : public TController {
public:
    // As the tests here use it, -1 lets the close go on and 0 refuses it.
    // ShutDownAsksTheOpenWindowsFirst sets 0 for a window that must stay open, then puts -1 back
    // for the second attempt.
    int answer = -1;
    int asked = 0;
    void viewListener(TViewCommand command, int, int& result, QObject*, const QString&) override
    {
        // Other view commands pass through uncounted and leave result untouched, so asked tells
        // exactly how often the window was asked to close.
        if (command == vcCloseQuery) {
            ++asked;
            result = answer;
        }
    }
};

// A view that can undo, print and find but does not override anything for redo.
// ActiveWindowDecidesUndoPrintAndFind relies on that gap: with this view active, Redo1 must stay
// disabled while the others come on.
class UndoableView final : public TViewForm {
public:
    UndoableView() : TViewForm(nullptr, QStringLiteral("frmUndoable")) {}
    bool canUndo() const override { return true; }
    bool canPrint() const override { return true; }
    bool canFind() const override { return true; }
};

}  // namespace

class MainWindowTest : public MainWindowFixture {
protected:
    // Reads the stored row through the test's own database and not through the main window, so a
    // test sees what was really written. A key without a row gives an empty string.
    QString setting(const QString& key)
    {
        return db->value(QStringLiteral("SELECT Description FROM PermanentValues WHERE Identifier = '%1'").arg(key))
            .toString();
    }

    // This is an UPDATE, so the key must already have its row; for an unknown key the statement
    // succeeds and changes nothing. Both markers are filled in one pass, so a percent sign in the
    // value is harmless, but an apostrophe would end the SQL literal early. A failed assertion
    // leaves this helper and not the calling test.
    void store(const QString& key, const QString& value)
    {
        ASSERT_TRUE(db->exec(
            QStringLiteral("UPDATE PermanentValues SET Description = '%1' WHERE Identifier = '%2'").arg(value, key)));
    }

    // Counts the rows by which running programs are known to each other. The tests expect 1 from
    // start-up until a close that succeeds, and 0 afterwards.
    int registeredPrograms() { return db->value(QStringLiteral("SELECT COUNT(*) FROM RLMUsers")).toInt(); }
};

TEST_P(MainWindowTest, FirstStartGreetsAndShutDownReleasesEverything)
{
    // LastBoot.Count is left as the fixture made it, which is what makes this a first start.
    // lastBootCount() then tells the count found at start-up, 0, while the table already holds the
    // raised value, 1.
    ASSERT_TRUE(start());
    EXPECT_TRUE(window->isConnected());
    EXPECT_EQ(window->lastBootCount(), 0);
    EXPECT_EQ(window->getStatus(), "READY!");
    EXPECT_EQ(setting("LastBoot.Count"), "1");
    // The version is stored as text with two decimals, so a version of 1.5 would be kept as
    // "1.50". The comparison has to format the number the same way.
    EXPECT_EQ(setting("LastBoot.ProgramVersion"), QString::asprintf("%4.2f", TfrmMain::programVersion()));
    // DataSharingMode "1": multi-user, this program registered.
    EXPECT_EQ(TRecordLockManager::instance().mode(), lmMultiUser);
    EXPECT_EQ(registeredPrograms(), 1);
    // Start-up itself shows no box. The welcome page belongs to the first show of the window,
    // which is why its answer is queued just before show() below.
    EXPECT_TRUE(messageBox().requests().isEmpty());

    // The box runs inside show(), so its answer must be waiting before that call.
    messageBox().answer(mrOk);
    window->show();
    ASSERT_EQ(messageBox().requests().size(), 1);
    const TMessageRequest& welcome = messageBox().requests().first();
    EXPECT_EQ(welcome.caption, "Welcome!");
    EXPECT_EQ(welcome.form, TMessageRequest::Form::HTMLFile);
    EXPECT_EQ(welcome.topic, 1002);
    EXPECT_EQ(welcome.kind, mkInformation);
    // For a box of the HTMLFile form the text is the path of the page and not its contents, so the
    // path can be looked up on disk once the box is gone.
    EXPECT_FALSE(QFileInfo::exists(welcome.text)) << "the welcome page is removed after the box";
    EXPECT_EQ(window->helloDialog(), nullptr);
    saveScreen(window.get(), QStringLiteral("MainWindow"));

    // Closing has to do three things before it returns: mark the program as ending, take its row
    // out of RLMUsers and close the data controller. The row count is read through the test's own
    // database, which still answers after that.
    window->close();
    EXPECT_TRUE(window->terminateRequested());
    EXPECT_EQ(registeredPrograms(), 0);
    EXPECT_EQ(TDataController::instance()->getStatus(), csClosed);
}

TEST_P(MainWindowTest, LaterStartCountsOnAndKeepsTheStoredVersion)
{
    store(QStringLiteral("LastBoot.Count"), QStringLiteral("4"));
    const QString version = QString::asprintf("%4.2f", TfrmMain::programVersion());
    store(QStringLiteral("LastBoot.ProgramVersion"), version);
    store(QStringLiteral("ShowHelloDialog"), QStringLiteral("NO"));
    store(QStringLiteral("CalculatorMode"), QStringLiteral("rpn4"));  // letter case counts: no change
    // The calculator's logic is kept in a static value that outlives a window, so the test
    // compares it with what it was before the start and does not assume a fixed default.
    const int logicBefore = TfrmCalculator::defaultLogic();
    QStringList written;
    // The connection below ends with this object. It is declared after the list and so destroyed
    // before it, which means that statements run later, while the fixture shuts down, cannot reach
    // a list that no longer exists.
    QObject scope;
    QObject::connect(TDataController::instance(), &TDataController::OnTrace, &scope,
                     [&](const QString& statement, TConnection*) { written << statement; });
    ASSERT_TRUE(start());
    EXPECT_EQ(window->lastBootCount(), 4);
    EXPECT_EQ(setting("LastBoot.Count"), "5");
    EXPECT_EQ(TfrmCalculator::defaultLogic(), logicBefore);
    // The stored version already equals the program's, so start-up must not write it again.
    // Reading the setting afterwards could not show this, since a needless UPDATE would leave the
    // same text; the traced statements do.
    for (const QString& statement : written)
        EXPECT_FALSE(statement.startsWith("UPDATE") && statement.contains("LastBoot.ProgramVersion"))
            << statement.toStdString();
    window->show();
    EXPECT_TRUE(messageBox().requests().isEmpty()) << "no welcome page after the first start";
    EXPECT_EQ(window->helloDialog(), nullptr) << "ShowHelloDialog is NO";
}

TEST_P(MainWindowTest, LaterStartOpensTheWelcomeCenter)
{
    store(QStringLiteral("LastBoot.Count"), QStringLiteral("1"));
    store(QStringLiteral("ShowHelloDialog"), QStringLiteral("YES"));
    ASSERT_TRUE(start());
    window->show();
    EXPECT_TRUE(messageBox().requests().isEmpty());
    TfrmHello* hello = window->helloDialog();
    ASSERT_NE(hello, nullptr);
    // An empty household: only the activities without prerequisites are available.
    EXPECT_TRUE(hello->isActivityEnabled(1));
    // Activities 2 and 9 depend on rows that an empty household lacks.
    // WelcomeCenterActivitiesRunTheInstalledStarters inserts a person, a policy and a provider,
    // and there all activities are enabled.
    EXPECT_FALSE(hello->isActivityEnabled(2));
    EXPECT_FALSE(hello->isActivityEnabled(9));
    saveScreen(window.get(), QStringLiteral("MainWindowWithWelcomeCenter"));
}

TEST_P(MainWindowTest, TheWelcomeCentersBoxIsKeptOnlyByItsOwnClose)
{
    store(QStringLiteral("LastBoot.Count"), QStringLiteral("1"));
    store(QStringLiteral("ShowHelloDialog"), QStringLiteral("YES"));
    ASSERT_TRUE(start());
    window->show();
    // Closing the main window may delete this child or just hide it. The guarded pointer turns
    // null in the first case, so the check after the close can accept either outcome without
    // touching a deleted window.
    QPointer<TfrmHello> hello = window->helloDialog();
    ASSERT_FALSE(hello.isNull());
    // The click goes near the left end of the check box, halfway down, and not to the centre of
    // the widget. The next line makes sure that it really set the mark, since otherwise the
    // unchanged setting would prove nothing.
    QTest::mouseClick(hello->chkDontShow(), Qt::LeftButton, {}, QPoint(6, hello->chkDontShow()->height() / 2));
    ASSERT_TRUE(hello->chkDontShow()->isChecked());
    // The program ends with the window open: the box stores nothing.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(hello.isNull() || !hello->isVisible());
    EXPECT_EQ(setting("ShowHelloDialog"), "YES");
}

TEST_P(MainWindowTest, ASettingThatCannotBeReadNeverMakesALaterStartAFirstRun)
{
    markLaterStart();
    store(QStringLiteral("DisplayNormalTypeface.Name"), QStringLiteral("Verdana"));
    // The read of LastBoot.Count fails once (its table is away while it runs), and the
    // user cancels the error box; every other statement runs.
    QObject scope;
    // This works because the trace signal comes before the statement runs: the table is renamed
    // inside the signal, so the very SELECT being announced no longer finds it.
    QObject::connect(
        TDataController::instance(), &TDataController::OnTrace, &scope, [&](const QString& statement, TConnection*) {
            // The filter takes in just the SELECT that names this key. An UPDATE of the counter or
            // a read of another setting must not move the table away.
            if (statement.startsWith("SELECT") && statement.contains("'LastBoot.Count'")) {
                EXPECT_TRUE(db->exec(QStringLiteral("ALTER TABLE PermanentValues RENAME TO PermanentValuesAway")));
            }
        });
    int dialogs = 0;
    // Stands in for the user at modal dialogs: it cancels them and counts them, so an unwanted
    // first-run wizard shows up as a run instead of blocking the test.
    ScriptedModalRunner noDialog([](QDialog&) { return int(QDialog::Rejected); });
    {
        const TErrorEventsScope cancelled(
            TDataController::instance(),
            [&](const QString&, const QSqlError&, TConnection*, const QString&, int& answer) {
                // The handler first puts the table back and then answers cancel, so statements
                // after the failed one work again. The count of 1 checked below proves that no
                // second statement failed.
                ++dialogs;
                EXPECT_TRUE(db->exec(QStringLiteral("ALTER TABLE PermanentValuesAway RENAME TO PermanentValues")));
                answer = mrCancel;
            });
        // The failure reaches the start-up, which the program reports.
        EXPECT_THROW(start(), EMainError);
        EXPECT_EQ(dialogs, 1);
        // The error leaves start() after the connection was made, so the window exists and can be
        // shown. That lets the test check that a failed read is not taken for a count of 0, which
        // would greet the user as new.
        EXPECT_TRUE(window->isConnected());
        // No first run: no welcome page, no first-run preferences wizard.
        window->show();
        EXPECT_TRUE(messageBox().requests().isEmpty());
        EXPECT_EQ(noDialog.runs(), 0);
    }
    EXPECT_EQ(setting("LastBoot.Count"), "4");
    // The typeface chosen before the failed start is still there. A start mistaken for a first run
    // could have replaced it with a default.
    EXPECT_EQ(setting("DisplayNormalTypeface.Name"), "Verdana");
}

// No connection ends the start with the message, which tells what the connection found.
// The remembered database file is gone and the login dialog is cancelled; or a home
// where the database was never made: nothing remembered, and the login dialog's
// defaults confirmed by OK.
TEST_P(MainWindowTest, NoConnectionEndsTheStartAndTellsWhichFileIsMissing)
{
    const QString defaultFile = TfrmMain::defaultDatasource();
    // The second case needs a home without a database. If the default file existed, the login
    // could connect and the test would tell nothing.
    ASSERT_FALSE(QFileInfo::exists(defaultFile));
    struct Case {
        const char* name;
        bool remembered;
        bool confirmed;
    };
    for (const Case& c : {Case{"remembered file gone, login cancelled", true, false},
                          Case{"never made, login confirmed", false, true}}) {
        SCOPED_TRACE(c.name);
        // The path that the login dialog must show and the message must name: the remembered path
        // in the first case, the program's default file in the second.
        const QString missing = c.remembered ? QStringLiteral("/nonexistent/folder/Quillory.db") : defaultFile;
        if (c.remembered) {
            TAutoLoginValues values;
            values.datasource = missing;
            values.provider = TDataController::defaultProvider();
            ASSERT_TRUE(TLoginStore::saveAutoLogin(TfrmMain::kRegistryKey, values, secrets));
        } else {
            // The first case has just stored a login, and it would still be remembered here. Its
            // values are deleted one by one so that the second case begins as if nobody had ever
            // logged in.
            for (const char* name :
                 {"Datasource", "Provider", "Host", "Username", "RememberPassword", "TrustedConnection"})
                TQLRSettings::instance().deleteValue(TLoginStore::autoLoginPrefix() + QString::fromLatin1(name));
        }
        QString shownSource;
        // Plays the user at the login dialog. It notes the source that the dialog offers before
        // doing anything, and clicks OK in the confirmed case. The result handed back is Rejected
        // in both cases; a dialog that is not the login is cancelled at once.
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto* login = qobject_cast<TfrmLogin*>(&dialog);
            if (!login)
                return int(QDialog::Rejected);
            shownSource = login->sourceEdit()->text();
            if (c.confirmed)
                QTest::mouseClick(login->okButton(), Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        // Requests from the previous case would otherwise still be in the list and break the count
        // of exactly one box below.
        messageBox().reset();
        messageBox().answer(mrOk);
        EXPECT_FALSE(start());
        EXPECT_TRUE(window->terminateRequested());
        EXPECT_FALSE(window->isConnected());
        EXPECT_EQ(runner.runs(), 1);
        EXPECT_EQ(shownSource, missing);
        ASSERT_EQ(messageBox().requests().size(), 1);
        const TMessageRequest& box = messageBox().requests().last();
        // The text has two parts: the general advice, then the file that the connection missed.
        // They are separated by two carriage returns, not line feeds, so the comparison has to use
        // the same characters.
        EXPECT_EQ(box.text,
                  QStringLiteral("Unable to connect to specified datasource. Please check login parameters and try "
                                 "again.\r\rThe database file \"%1\" does not exist.")
                      .arg(missing));
        EXPECT_EQ(box.topic, 1000);
        EXPECT_EQ(box.kind, mkError);
        // Checked because SQLite makes a missing database file when it is opened. The start has to
        // notice the missing file before it gets that far.
        EXPECT_FALSE(QFileInfo::exists(missing)) << "no database file is made";
        // Destroys this case's window before the next round calls start() again.
        window.reset();
    }
    messageBox().reset();
}

TEST_P(MainWindowTest, ShutDownAsksTheOpenWindowsFirst)
{
    store(QStringLiteral("LastBoot.Count"), QStringLiteral("1"));
    ASSERT_TRUE(start());
    CloseQueryController controller;
    controller.answer = 0;  // unsaved edits the user keeps
    auto* child = new TViewForm(nullptr, QStringLiteral("frmEditing"));
    child->setController(&controller);
    child->setViewListener(controller.listener());
    window->mdiArea()->addSubWindow(child)->show();

    // A refusal by one child must stop the whole shut-down: close() returns false, no end is
    // requested and the registration stays, since the program goes on running.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(controller.asked, 1);
    EXPECT_FALSE(window->terminateRequested());
    EXPECT_EQ(registeredPrograms(), 1) << "still running, still registered";

    controller.answer = -1;
    EXPECT_TRUE(window->close());
    // The window is asked a second time, so the total is now 2. An earlier refusal is not
    // remembered; each attempt to close puts the question anew.
    EXPECT_EQ(controller.asked, 2);
    EXPECT_TRUE(window->terminateRequested());
    EXPECT_EQ(registeredPrograms(), 0);
}

TEST_P(MainWindowTest, StatusFollowsStatementsAndPaintsOnlyItself)
{
    ASSERT_TRUE(start());
    // Statements can overlap, so the window has to count them and not just switch a flag. Two
    // begins and two ends take the count through 1, 2, 1 and 0, and READY! comes back only at 0;
    // after the first end the status is still DATA.
    window->sqlActiveHandler({}, nullptr, true);
    window->sqlActiveHandler({}, nullptr, true);
    EXPECT_EQ(window->getStatus(), "DATA");
    window->sqlActiveHandler({}, nullptr, false);
    EXPECT_EQ(window->getStatus(), "DATA");
    window->sqlActiveHandler({}, nullptr, false);
    EXPECT_EQ(window->getStatus(), "READY!");

    // Pending work does not run inside a status change.
    bool delivered = false;
    QObject receiver;
    // A queued call stands for pending work. It is delivered only when events are processed, so it
    // shows whether setStatus() paints by running the event loop. If it did, other program code
    // could run in the middle of a database statement.
    QMetaObject::invokeMethod(
        &receiver, [&] { delivered = true; }, Qt::QueuedConnection);
    window->setStatus(QStringLiteral("DATA"));
    EXPECT_FALSE(delivered);
    // Proves that the queued call was really waiting; without this step a call that could never
    // arrive would pass the check above.
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered);

    // A statement run through the controller moves the status, and so does it with the
    // SQL monitor open beside it.
    window->showSQLMonitor();
    ASSERT_NE(window->sqlMonitor(), nullptr);
    int changes = 0;
    QObject scope;
    // Qt calls slots in the order in which they were connected. This one is connected last, after
    // start-up and after the monitor opened, so it sees the status as the earlier receivers of the
    // same signal have left it.
    QObject::connect(TDataController::instance(), &TDataController::OnSQLActive, &scope,
                     [&](const QString&, TConnection*, bool) {
                         if (window->getStatus() == "DATA")
                             ++changes;
                     });
    window->setStatus(QStringLiteral("READY!"));
    // Called for the statement it runs and not for its value. The status must have been DATA at
    // some moment during the call and must be READY! again when it returns.
    window->getPermanentValue(QStringLiteral("ShowHelloDialog"));
    EXPECT_GT(changes, 0);
    EXPECT_EQ(window->getStatus(), "READY!");

    // Hidden, the bar changes no more; the setting follows the switch.
    window->setStatusbarVisible(false);
    EXPECT_EQ(setting("StatusbarVisible"), "NO");
    // A hidden bar ignores the new text, so getStatus() still tells READY!, the text it had when
    // it was hidden.
    window->setStatus(QStringLiteral("DATA"));
    EXPECT_EQ(window->getStatus(), "READY!");
    window->setStatusbarVisible(true);
    EXPECT_EQ(setting("StatusbarVisible"), "YES");
}

TEST_P(MainWindowTest, ToolbarSwitchesStoreTheirSetting)
{
    store(QStringLiteral("LastBoot.Count"), QStringLiteral("1"));
    ASSERT_TRUE(start());
    window->show();
    window->action(QStringLiteral("ShowToolbar1"))->trigger();
    EXPECT_FALSE(window->getToolbarVisible());
    EXPECT_EQ(setting("ToolbarVisible"), "NO");
    QMenu* popup = window->findChild<QMenu*>(QStringLiteral("MainPopup"));
    ASSERT_NE(popup, nullptr);
    // The captions of the popup are set when it is about to open. Sending the signal by hand
    // brings them up to date without showing a menu that would wait for the user.
    emit popup->aboutToShow();
    EXPECT_EQ(window->action(QStringLiteral("ShowToolbar2"))->text(), "Show Toolbar");
    EXPECT_EQ(window->action(QStringLiteral("ShowStatusBar2"))->text(), "Hide Statusbar");
    // The popup's command is a second entry to the same switch as ShowToolbar1. It has to bring
    // back the tool bar that the other one hid and to store YES again.
    window->action(QStringLiteral("ShowToolbar2"))->trigger();
    EXPECT_TRUE(window->getToolbarVisible());
    EXPECT_EQ(setting("ToolbarVisible"), "YES");
}

TEST_P(MainWindowTest, EveryCommandWorksOrIsDisabledOrDoesNothingByDesign)
{
    store(QStringLiteral("LastBoot.Count"), QStringLiteral("1"));
    ASSERT_TRUE(start());
    window->show();
    messageBox().reset();
    QStringList opened;
    // Takes the place of the desktop's opener, so no browser starts and the addresses are kept in
    // the order of the calls. Returning true tells the program that the address was opened.
    TShellOpen::setOpener([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    ScriptedModalRunner runner([](QDialog&) { return int(QDialog::Accepted); });

    // Works and NoHandler both mean enabled, but a NoHandler command has nothing behind it when
    // triggered. Disabled, FromView and Later all mean disabled at this point and differ in the
    // reason: off by design, waiting for a window that supports the command, or not in the table.
    enum Expect { Works, Disabled, NoHandler, FromView, Later };
    // What the program does with each command today.
    const QHash<QString, Expect> expected = [] {
        QHash<QString, Expect> table;
        for (const char* name : {"Exit1",
                                 "Cut1",
                                 "Copy1",
                                 "Paste1",
                                 "Delete1",
                                 "Calculator1",
                                 "SQLMonitor1",
                                 "Preferences1",
                                 "Cascade1",
                                 "Tile1",
                                 "ArrangeIcons1",
                                 "VantrellSoftwareontheWeb1",
                                 "OnlineDiscussionForum1",
                                 "CustomerService1",
                                 "AboutQuillory1",
                                 "cmdCalculator",
                                 "cmdExit",
                                 "ShowToolbar1",
                                 "ShowStatusBar1",
                                 "ShowToolbar2",
                                 "ShowStatusBar2",
                                 "ResetDatabase1",
                                 "ResetRegistryEntries1",
                                 "WelcomeCenter1",
                                 "cmdWelcomeCenter",
                                 "ToDoList1",
                                 "cmdToDoList",
                                 "CheckforProgramUpdates1"})
            table.insert(QString::fromLatin1(name), Works);
        for (const char* name : {"InformationFinder1", "cmdInformationFinder"})
            table.insert(QString::fromLatin1(name), Works);
        for (const char* name : {"Open1", "Delete2", "HealthcarePlanTemplate1", "HealthcarePlanTemplate2", "SelectAll1",
                                 "cmdUndoMenu", "cmdRedoMenu"})
            table.insert(QString::fromLatin1(name), Disabled);
        for (const char* name : {"ManageOpenLetters1", "MinimizeAllWindows1"})
            table.insert(QString::fromLatin1(name), NoHandler);
        // The names come from the program's own list, so a command added there is expected to be
        // off here without a change to this test. Inserting a name that is already in the table
        // replaces its earlier entry.
        for (const QString& name : maincommands::viewDependentNames())
            table.insert(name, FromView);
        return table;
    }();
    // The clipboard buttons wait for an editor; the help commands for help pages.
    const QStringList clipboard = {"Cut1", "Copy1", "Paste1", "Delete1", "cmdCut", "cmdCopy", "cmdPaste", "cmdDelete"};
    const QStringList helpCommands = {"Contents1", "Index1", "cmdHelp"};

    for (const QString& name : window->commandNames()) {
        QAction* item = window->action(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        // A name missing from the table counts as Later and must be disabled.
        // AddanewInsurancePolicy1 is such a case: no starter is installed here, while
        // CommandsInstalledAtStartUpReachTheMainWindow installs one and finds the command enabled.
        const Expect expect = expected.value(name, Later);
        // Skipped because their state depends on the focus and on loaded help pages, not on the
        // command alone. This goes before the switch, so the entries that Cut1, Copy1, Paste1 and
        // Delete1 have among the working commands are never compared.
        if (clipboard.contains(name) || helpCommands.contains(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        switch (expect) {
        case Works: EXPECT_TRUE(item->isEnabled()); break;
        case NoHandler:
            EXPECT_TRUE(item->isEnabled());
            EXPECT_FALSE(window->hasCommandHandler(name));
            break;
        case Disabled:
        case FromView:
        case Later: EXPECT_FALSE(item->isEnabled()); break;
        }
    }

    // Those that work do their work.
    window->action(QStringLiteral("VantrellSoftwareontheWeb1"))->trigger();
    window->action(QStringLiteral("CustomerService1"))->trigger();
    window->action(QStringLiteral("OnlineDiscussionForum1"))->trigger();
    // The addresses stand in the order of the three triggers above, so index 1 is the one of
    // CustomerService1.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened.at(1).endsWith("/Support"));
    for (const QString& address : opened)
        EXPECT_TRUE(address.startsWith("https://")) << address.toStdString();
    // The installed opener refers to a local list, so it has to go before the test ends.
    TShellOpen::setOpener(nullptr);

    window->action(QStringLiteral("AboutQuillory1"))->trigger();
    EXPECT_EQ(runner.runs(), 1);

    // The welcome center opens once, however often it is asked for.
    window->action(QStringLiteral("WelcomeCenter1"))->trigger();
    window->action(QStringLiteral("cmdWelcomeCenter"))->trigger();
    ASSERT_NE(window->helloDialog(), nullptr);
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);
    window->helloDialog()->close();
    // A window closed in Qt may be deleted later through a posted event, and plain event
    // processing can leave such deletions waiting, so they are sent explicitly. One pass is not
    // enough: deleting the window leads to the deletion of its frame, which a following pass has
    // to deliver.
    for (int round = 0; round < 2; ++round) {  // the window goes, then its frame
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->helloDialog(), nullptr);
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty()) << "no empty frame stays behind";

    // Reset Database stops at the warning when the word is not typed.
    ScriptedModalRunner refuse([](QDialog&) { return int(QDialog::Rejected); });
    window->action(QStringLiteral("ResetDatabase1"))->trigger();
    EXPECT_EQ(refuse.runs(), 1);
    // Settings with a value are still in the table, so the refused reset has not emptied the
    // household.
    EXPECT_EQ(
        db->value(QStringLiteral("SELECT COUNT(*) FROM PermanentValues WHERE Description IS NOT NULL")).toInt() > 0,
        true);

    window->action(QStringLiteral("SQLMonitor1"))->trigger();
    ASSERT_NE(window->sqlMonitor(), nullptr);
    // With a monitor open the command does nothing: no second one, the window in front stays.
    auto* other = new TViewForm(nullptr, QStringLiteral("frmOther"));
    QMdiSubWindow* otherFrame = window->mdiArea()->addSubWindow(other);
    otherFrame->show();
    window->mdiArea()->setActiveSubWindow(otherFrame);
    window->action(QStringLiteral("SQLMonitor1"))->trigger();
    // Two frames: the monitor and the window just added. The welcome center is already gone, which
    // is why the loop above had to finish its deletion first.
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 2) << "one monitor";
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), otherFrame);
    otherFrame->close();
    // The arranging commands have no result to compare here; they are run to show that they work
    // with a window open and raise no error.
    window->action(QStringLiteral("Cascade1"))->trigger();
    window->action(QStringLiteral("Tile1"))->trigger();
    window->action(QStringLiteral("ArrangeIcons1"))->trigger();

    window->action(QStringLiteral("cmdCalculator"))->trigger();
    EXPECT_NE(TfrmCalculator::freeCalculator(), nullptr);
    // The calculator is reached through a static pointer and not through the main window's area,
    // so it is closed here by itself.
    if (TfrmCalculator::freeCalculator())
        TfrmCalculator::freeCalculator()->close();

    // Exit has to come last, because it closes the main window that the steps above need.
    window->action(QStringLiteral("cmdExit"))->trigger();
    EXPECT_TRUE(window->terminateRequested());
}

TEST_P(MainWindowTest, CommandsInstalledAtStartUpReachTheMainWindow)
{
    const QString name = QStringLiteral("AddanewInsurancePolicy1");
    int started = 0;
    // Installed before the main window exists, as the program's start-up does.
    TfrmMain::setProgramCommand(name, [&] { ++started; });
    // The installed command would outlive this test and still refer to its local counter. The
    // destructor takes it away even when an assertion ends the test early, and it runs before the
    // counter is destroyed because it is declared after it.
    struct Uninstall {
        QString name;
        ~Uninstall() { TfrmMain::setProgramCommand(name, {}); }
    } uninstall{name};
    store(QStringLiteral("LastBoot.Count"), QStringLiteral("1"));
    ASSERT_TRUE(start());
    QAction* item = window->action(name);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(started, 1);

    // Taken away while the window runs: the command is disabled again.
    TfrmMain::setProgramCommand(name, {});
    // No new start is needed: removing the starter changes the item of the window that is already
    // open.
    EXPECT_FALSE(item->isEnabled());
}

TEST_P(MainWindowTest, WelcomeCenterActivitiesRunTheInstalledStarters)
{
    // Starters installed before the main window exists, as the program's start-up does;
    // each records its name.
    const QStringList names = {
        QString::fromLatin1(TfrmMain::kAddSelfCommand),  QStringLiteral("AddanewFamilyMember1"),
        QStringLiteral("AddanewInsurancePolicy1"),       QStringLiteral("AddaBenefitCategorytoanInsurancePolicy1"),
        QStringLiteral("AddanewHealthcareProvider1"),    QStringLiteral("RecordaVisittoaHealthcareProvider1"),
        QStringLiteral("BeginanewBenefitsPeriod1"),      QStringLiteral("RecordaHealthcareProvidersBill1"),
        QStringLiteral("EnteranExplanationofBenefits1"), QStringLiteral("RecordaPaymenttoaHealthcareProvider1")};
    QStringList started;
    // The name is captured by value because the loop variable ends with each round, while the list
    // is captured by reference and collects the calls of all the starters.
    for (const QString& name : names)
        TfrmMain::setProgramCommand(name, [&started, name] { started.append(name); });
    struct Uninstall {
        QStringList names;
        ~Uninstall()
        {
            for (const QString& name : names)
                TfrmMain::setProgramCommand(name, {});
        }
    } uninstall{names};
    // Every activity available.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Person ( Identifier, Description ) VALUES ( 2, 'Joe' )")));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Policy ( Identifier, Description ) VALUES ( 1, 'Plan' )")));
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO HealthcareProvider ( Identifier, Description ) VALUES ( 1, 'Dr' )")));
    store(QStringLiteral("LastBoot.Count"), QStringLiteral("1"));
    store(QStringLiteral("ShowHelloDialog"), QStringLiteral("YES"));
    ASSERT_TRUE(start());
    window->show();
    TfrmHello* hello = window->helloDialog();
    ASSERT_NE(hello, nullptr);

    // Activity n is found at index n - 1. The order is not that of the names: activity 2 starts
    // names[2], the policy, and activity 3 starts names[1], the further family member. names[6],
    // the new benefits period, belongs to no activity and is reached below through
    // newBenefitsPeriod().
    const QStringList expected[] = {{names[0]}, {names[2]}, {names[1]}, {names[3]}, {names[4]},
                                    {names[5]}, {names[7]}, {names[8]}, {names[9]}};
    for (int activity = 1; activity <= kHelloActivityCount; ++activity) {
        SCOPED_TRACE(activity);
        // A row that is not enabled could not start anything, so this is checked first to tell a
        // missing prerequisite from a click that reached the wrong starter.
        ASSERT_TRUE(hello->isActivityEnabled(activity));
        started.clear();
        QTest::mouseClick(hello->row(activity)->caption(), Qt::LeftButton, {}, QPoint(20, 5));
        EXPECT_EQ(started, expected[activity - 1]);
    }

    // The main window's own operations behind the to-do list and the welcome center.
    started.clear();
    // The argument chooses the starter: true runs the one for adding oneself, names[0], and false
    // the one for another family member, names[1].
    window->addFamilyMember(true);
    window->addFamilyMember(false);
    window->addInsurancePolicy();
    window->addBenefitCategory();
    window->newBenefitsPeriod();
    EXPECT_EQ(started, QStringList({names[0], names[1], names[2], names[3], names[6]}));

    // Without a starter installed they do nothing.
    for (const QString& name : names)
        TfrmMain::setProgramCommand(name, {});
    started.clear();
    // startActivity() is called directly here and not by a click, so the test reaches the missing
    // starters whatever the rows allow. Neither a call nor a message may result.
    for (int activity = 1; activity <= kHelloActivityCount; ++activity)
        window->startActivity(activity);
    window->newBenefitsPeriod();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

TEST_P(MainWindowTest, ActiveWindowDecidesUndoPrintAndFind)
{
    store(QStringLiteral("LastBoot.Count"), QStringLiteral("1"));
    ASSERT_TRUE(start());
    window->show();
    auto* child = new UndoableView();
    QMdiSubWindow* sub = window->mdiArea()->addSubWindow(child);
    sub->show();
    window->mdiArea()->setActiveSubWindow(sub);
    // Told to the window directly, so the commands are brought up to date for this child whether
    // or not the platform reported the activation by itself.
    window->viewActivated(child);
    EXPECT_TRUE(window->action(QStringLiteral("Undo1"))->isEnabled());
    EXPECT_TRUE(window->action(QStringLiteral("cmdPrint"))->isEnabled());
    EXPECT_TRUE(window->action(QStringLiteral("Find1"))->isEnabled());
    EXPECT_FALSE(window->action(QStringLiteral("Redo1"))->isEnabled());
    // Opening the Search menu disables Find whatever the window can do.
    emit window->menu(QStringLiteral("Search1"))->aboutToShow();
    EXPECT_FALSE(window->action(QStringLiteral("Find1"))->isEnabled());

    sub->close();
    // With no view active, all commands that depend on one must go off again; a state left from
    // the closed view would offer an action without a target.
    window->viewActivated(nullptr);
    for (const QString& name : maincommands::viewDependentNames())
        EXPECT_FALSE(window->action(name)->isEnabled()) << name.toStdString();

    // The clipboard commands follow the focused editor.
    auto* edit = new QLineEdit(QStringLiteral("some text"));
    window->mdiArea()->addSubWindow(edit)->show();
    // An editor gets the keyboard focus only inside the active window, so the main window is made
    // active before setFocus(). The text is selected as well, because copying and cutting need a
    // selection.
    QApplication::setActiveWindow(window.get());
    edit->setFocus();
    edit->selectAll();
    window->enableEditMenuItems();
    EXPECT_TRUE(window->action(QStringLiteral("Copy1"))->isEnabled());
    EXPECT_TRUE(window->action(QStringLiteral("cmdCut"))->isEnabled());
}

// The frame of the MDI child whose window is of the given class (nullptr: none).
template <class W>
QMdiSubWindow* frameOf(TfrmMain& window)
{
    // A closed frame can stay in the list until its deletion is delivered, so hidden frames are
    // passed over. An empty frame is skipped too, since the cast of a null widget gives null. With
    // several matches the first in the list is returned.
    for (QMdiSubWindow* frame : window.mdiArea()->subWindowList())
        if (dynamic_cast<W*>(frame->widget()) && frame->isVisible())
            return frame;
    return nullptr;
}

// File > Print, Ctrl+P and the tool bar's Print print the active window as its own Print
// does (a page window: with the print dialog, through the printer in use), and are off
// while the active window cannot print.
TEST_P(MainWindowTest, PrintPrintsTheActiveWindowWhereItCanPrint)
{
    store(QStringLiteral("LastBoot.Count"), QStringLiteral("1"));
    // The pages are loaded before start(), because the help commands are off in a window started
    // without them and Contents1 is used below to open a page.
    ASSERT_TRUE(LoadHtmlHelp(QStringLiteral(QUILLORY_SOURCE_DIR "/resources")));
    struct Unload {
        ~Unload() { UnloadHtmlHelp(); }
    } unload;
    // Notes the title and whether a dialog was asked for, and prints nothing. It returns true,
    // which the page window takes as a finished print; isPrinted() below depends on that.
    struct RecordingPrinter final : IPrinter {
        QStringList titles;
        QList<bool> dialogs;
        bool print(QWidget*, IPrintable&, const QString& title, const QMarginsF&, bool withDialog, QString&) override
        {
            titles << title;
            dialogs << withDialog;
            return true;
        }
    } printer;
    TDocumentPrinter::setPrinter(&printer);
    // Declared after the printer, so it runs first at the end of the test and takes the pointer
    // back before the printer is destroyed.
    struct PrinterBack {
        ~PrinterBack() { TDocumentPrinter::setPrinter(nullptr); }
    } printerBack;
    ASSERT_TRUE(start());
    window->show();
    QApplication::setActiveWindow(window.get());
    // Key presses such as Ctrl+P reach their shortcut only in an active window, so the test waits
    // for that before it starts.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    window->action(QStringLiteral("Contents1"))->trigger();
    QMdiSubWindow* help = frameOf<TfrmBrowser>(*window);
    ASSERT_NE(help, nullptr);
    auto* page = dynamic_cast<TfrmBrowser*>(help->widget());
    ASSERT_EQ(window->mdiArea()->activeSubWindow(), help);
    QWidget* printButton = window->toolbar()->widgetForAction(window->action(QStringLiteral("cmdPrint")));
    ASSERT_NE(printButton, nullptr);

    // Goes the user's way with the mouse: open the menu in the menu bar, wait until it is there,
    // click the entry and wait until the menu is gone. An assertion that fails here leaves only
    // this function, so the loop below asks HasFatalFailure() after every route.
    const auto fileMenuPrint = [&] {
        QMenuBar* bar = window->menuBar();
        QMenu* file = window->menu(QStringLiteral("File1"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
        QAction* print = window->action(QStringLiteral("Print1"));
        ASSERT_TRUE(print->isEnabled());
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(print).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }));
    };
    const auto controlP = [&] {
        // The key goes to the widget that has the focus, as a real key press would, so a page view
        // that swallowed Ctrl+P would be noticed. Without a focused widget the main window gets
        // it.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : window.get(), Qt::Key_P, Qt::ControlModifier);
    };
    const auto toolbarPrint = [&] { QTest::mouseClick(printButton, Qt::LeftButton); };
    const QList<std::pair<const char*, std::function<void()>>> routes = {
        {"File > Print", fileMenuPrint}, {"Ctrl+P", controlP}, {"the tool bar's Print", toolbarPrint}};

    // Help open in the page window: each way prints it once, with the dialog.
    for (const auto& [route, print] : routes) {
        SCOPED_TRACE(route);
        printer.titles.clear();
        printer.dialogs.clear();
        print();
        ASSERT_FALSE(HasFatalFailure());
        // Comparing the whole list also proves that the page was printed once: a shortcut and a
        // menu entry both firing would give two titles.
        EXPECT_EQ(printer.titles, QStringList{page->getTitle()});
        EXPECT_EQ(printer.dialogs, QList<bool>{true});
    }
    EXPECT_TRUE(page->isPrinted());
    // A command installed meanwhile leaves Print as the active window has it.
    window->setCommandHandler(QStringLiteral("ManageOpenLetters1"), [] {});
    EXPECT_TRUE(window->action(QStringLiteral("Print1"))->isEnabled());
    EXPECT_TRUE(printButton->isEnabled());

    // The SQL monitor cannot print: with it active, Print is off and prints nothing.
    window->action(QStringLiteral("SQLMonitor1"))->trigger();
    QMdiSubWindow* monitor = frameOf<TfrmSQLMonitor>(*window);
    ASSERT_NE(monitor, nullptr);
    ASSERT_EQ(window->mdiArea()->activeSubWindow(), monitor);
    EXPECT_FALSE(window->action(QStringLiteral("Print1"))->isEnabled());
    EXPECT_FALSE(printButton->isEnabled());
    printer.titles.clear();
    // Just the key and the tool bar are tried. The menu route asserts that Print1 is enabled and
    // would fail here by its own check.
    controlP();
    toolbarPrint();
    EXPECT_TRUE(printer.titles.isEmpty());
    monitor->close();
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(MainWindowTest, EscapedExceptionsReachTheHandler)
{
    ASSERT_TRUE(start());
    messageBox().answer(mrOk);
    // The second argument of the exception, 42, has to arrive as the help topic of the box, so the
    // box can offer the page that belongs to the error.
    TQuilloryApplication::routeEscapedException(
        nullptr, std::make_exception_ptr(EMainError(QStringLiteral("something broke"), 42)));
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().topic, 42);
    EXPECT_TRUE(window->liteStatusBar()->getPanelText(1).contains("something broke"));

    messageBox().answer(mrOk);
    // An exception that is not one of the program's own carries no topic; its plain what() text
    // goes to both the box and the status bar.
    TQuilloryApplication::routeEscapedException(nullptr, std::make_exception_ptr(std::runtime_error("plain")));
    EXPECT_EQ(messageBox().requests().last().text, "plain");
    EXPECT_EQ(window->liteStatusBar()->getPanelText(1), "plain");

    // A hint can hold two texts separated by a bar; the status bar shows the part after it. An
    // empty hint puts the notice line back, even over the text that an error left there.
    window->hintHandler(QStringLiteral("Short|The long part"));
    EXPECT_EQ(window->liteStatusBar()->getPanelText(1), "The long part");
    window->hintHandler(QString());
    EXPECT_EQ(window->liteStatusBar()->getPanelText(1), TfrmMain::noticeLine());
}

TEST_P(MainWindowTest, HelpShowsItsPagesInTheBrowserWindow)
{
    store(QStringLiteral("LastBoot.Count"), QStringLiteral("1"));
    // Without pages the help commands are off.
    UnloadHtmlHelp();
    ASSERT_TRUE(start());
    EXPECT_FALSE(window->action(QStringLiteral("Contents1"))->isEnabled());
    EXPECT_FALSE(window->action(QStringLiteral("cmdHelp"))->isEnabled());
    // The next start needs a new window, so this one is closed and destroyed before the pages are
    // loaded. Its help commands were set up without any pages.
    window->close();
    window.reset();

    ASSERT_TRUE(LoadHtmlHelp(QStringLiteral(QUILLORY_SOURCE_DIR "/resources")));
    ASSERT_TRUE(start());
    window->show();
    EXPECT_TRUE(window->action(QStringLiteral("Contents1"))->isEnabled());
    EXPECT_TRUE(window->action(QStringLiteral("Index1"))->isEnabled());
    window->action(QStringLiteral("cmdHelp"))->trigger();
    TfrmBrowser* browser = nullptr;
    // The window is looked for by type among the children, because the test must show that help
    // opens inside the program and not in an outside browser.
    for (QMdiSubWindow* child : window->mdiArea()->subWindowList())
        if (auto* found = dynamic_cast<TfrmBrowser*>(child->widget()))
            browser = found;
    ASSERT_NE(browser, nullptr) << "the help page opens in the program's browser window";
    EXPECT_TRUE(browser->getLocation().endsWith(QStringLiteral("help/index.html")))
        << browser->getLocation().toStdString();
    // The context number becomes the file name of the page: 11 leads to help/11.html. The check
    // uses the same browser as before, so the page has to replace the contents in the open window.
    window->helpContext(11);
    EXPECT_TRUE(browser->getLocation().endsWith(QStringLiteral("help/11.html")))
        << browser->getLocation().toStdString();
    saveScreen(window.get(), QStringLiteral("MainWindowHelp"));
    UnloadHtmlHelp();
}

// Save on a report page: the file dialog starts in the report folder; a copy that cannot
// be written is told with the system's reason, and nothing is left under that name.
TEST_P(MainWindowTest, SavingAReportStartsInTheReportFolderAndTellsWhyACopyFailed)
{
    markLaterStart();
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    // Stored with a slash at the end, while the temporary folder's path has none. The comparison
    // below therefore cleans both paths before it compares them.
    store(QStringLiteral("ReportFolder"), reports.path() + QLatin1Char('/'));
    ASSERT_TRUE(start());
    window->show();
    const QString page = reports.filePath(QStringLiteral("Report_0A0B.html"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body><p>Provider balance</p></body></html>");
    }
    TfrmBrowser* browser = TfrmBrowser::browserInstance();
    ASSERT_NE(browser, nullptr);
    browser->navigate(QStringLiteral("Report"), page);

    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // An ordinary empty file. A path that goes on below it, such as plain-file/copy.html, can
    // never be made, and the system gives a different reason for that than for a missing folder.
    const QString notAFolder = elsewhere.filePath(QStringLiteral("plain-file"));
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString readOnly = elsewhere.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool permissionsHold = !QFileInfo(readOnly).isWritable();  // not so for the superuser
    struct Case {
        const char* name;
        QString chosen;
        const char* reason;  // in the system's words; nullptr: saved
    };
    // The three failing cases come first and the one that saves comes last, so the final round
    // also shows that the browser can still save after earlier failures.
    const Case cases[] = {
        {"a folder that does not exist", elsewhere.filePath(QStringLiteral("missing/copy.html")),
         "No such file or directory"},
        {"a file where the folder should be", notAFolder + QStringLiteral("/copy.html"), "Not a directory"},
        {"a folder that cannot be written", readOnly + QStringLiteral("/copy.html"), "Permission denied"},
        {"a folder that can be written", elsewhere.filePath(QStringLiteral("copy.html")), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (QString(c.name).contains("cannot be written") && !permissionsHold)
            continue;
        QString startFolder;
        // Stands in for the file dialog: it notes the folder in which the dialog would open and
        // returns the path of this case. It is set in each round because it refers to variables of
        // that round, and removed right after the click before they end.
        TfrmBrowser::setSaveChooser([&](QWidget*, const QString& caption, const QString& folder, const QString&) {
            EXPECT_EQ(caption, QStringLiteral("Save Report as..."));
            startFolder = folder;
            return c.chosen;
        });
        messageBox().reset();
        messageBox().answer(mrOk);
        QTest::mouseClick(browser->button(QStringLiteral("cmdSaveAs")), Qt::LeftButton);
        TfrmBrowser::setSaveChooser({});
        EXPECT_EQ(QDir::cleanPath(startFolder), QDir::cleanPath(reports.path()));
        if (c.reason) {
            ASSERT_EQ(messageBox().requests().size(), 1);
            const TMessageRequest& box = messageBox().requests().first();
            EXPECT_EQ(box.kind, mkError);
            // The message names the full path the user chose, then a colon, then the system's
            // reason. The reason is looked for anywhere in the text, so words around it do not
            // matter.
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("The page could not be saved as ") + c.chosen + ": "))
                << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(QString::fromLatin1(c.reason))) << box.text.toStdString();
            EXPECT_FALSE(QFileInfo::exists(c.chosen));
        } else {
            EXPECT_TRUE(messageBox().requests().isEmpty());
            QFile copy(c.chosen);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_TRUE(copy.readAll().contains("Provider balance"));
        }
    }
    // The folder gets its write permission back before the temporary folder that holds it is
    // removed at the end of the test.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    messageBox().reset();
}

TEST_P(MainWindowTest, PageWindowsAndTheSqlMonitorOpenAtTheirDesignedSize)
{
    // The browser window is designed 787 x 492 and the SQL monitor 685 x 557: each opens
    // at that size, its page or list filling most of it, and never larger than the main
    // window's area. The browser window's system-menu button shows the program's icon.
    store(QStringLiteral("LastBoot.Count"), QStringLiteral("1"));
    ASSERT_TRUE(LoadHtmlHelp(QStringLiteral(QUILLORY_SOURCE_DIR "/resources")));
    struct Unload {
        ~Unload() { UnloadHtmlHelp(); }
    } unload;
    ASSERT_TRUE(start());
    // The main window is made higher than its usual start so that the area can hold the taller
    // design, 557. The assertions below check this, because in a smaller area the windows are cut
    // down and the designed sizes could not be seen.
    window->resize(TfrmMain::kInitialWidth, TfrmMain::kInitialHeight + 100);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QSize area = window->mdiArea()->viewport()->size();
    ASSERT_GE(area.width(), 787);
    ASSERT_GE(area.height(), 557);

    window->action(QStringLiteral("Contents1"))->trigger();
    QMdiSubWindow* help = frameOf<TfrmBrowser>(*window);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->size(), QSize(787, 492));
    auto* browser = dynamic_cast<TfrmBrowser*>(help->widget());
    // With the frame 492 high the page must be higher than 328, and with 787 across wider than
    // 708. The limits leave room for borders and buttons but catch a page that stays at a small
    // default size.
    EXPECT_GT(browser->webView()->height(), help->height() * 2 / 3);
    EXPECT_GT(browser->webView()->width(), help->width() * 9 / 10);
    // Icons cannot be compared directly, so both are drawn at 16 x 16 and compared as images. The
    // null check keeps two missing icons from passing as equal.
    const QImage programIcon = QIcon(TProgramIcons::programIconFile()).pixmap(16, 16).toImage();
    ASSERT_FALSE(programIcon.isNull());
    EXPECT_EQ(browser->button(QStringLiteral("cmdSystemMenu"))->icon().pixmap(16, 16).toImage(), programIcon);
    saveScreen(window.get(), QStringLiteral("MainWindowHelpContents"));

    window->action(QStringLiteral("SQLMonitor1"))->trigger();
    QMdiSubWindow* monitor = frameOf<TfrmSQLMonitor>(*window);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->size(), QSize(685, 557));
    auto* sql = dynamic_cast<TfrmSQLMonitor*>(monitor->widget());
    EXPECT_GT(sql->list()->height(), monitor->height() / 2);
    saveScreen(window.get(), QStringLiteral("MainWindowSqlMonitor"));
    monitor->close();
    help->close();
    // Makes sure that both windows are really gone, so the commands below open new ones and do not
    // show the old ones again at their old size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A main window smaller than the designs: the windows take its whole area.
    window->resize(640, 420);
    QCoreApplication::processEvents();
    const QSize small = window->mdiArea()->viewport()->size();
    ASSERT_LT(small.height(), 492);
    window->action(QStringLiteral("Contents1"))->trigger();
    help = frameOf<TfrmBrowser>(*window);
    ASSERT_NE(help, nullptr);
    // Both sides of the 787 x 492 design are larger than this area, so the window takes exactly
    // the area's size.
    EXPECT_EQ(help->size(), small);
    window->action(QStringLiteral("SQLMonitor1"))->trigger();
    monitor = frameOf<TfrmSQLMonitor>(*window);
    ASSERT_NE(monitor, nullptr);
    // Width and height are limited separately. At a main window width of 640 the area is narrower
    // than 685, so the smaller value is the area's own width.
    EXPECT_EQ(monitor->size(), QSize(qMin(685, small.width()), small.height()));
    saveScreen(window.get(), QStringLiteral("MainWindowSmallPageWindows"));
}

// Shows the program's own message window for the first HTML box (the welcome page) and
// clicks its link there, as the user would; every box goes on to the scripted one.
class ClickingPresenter final : public IMessagePresenter {
public:
    // Installing this presenter returns the one that was in use; it is kept and put back by the
    // destructor, so later tests get the usual one again.
    explicit ClickingPresenter(QString href) : m_href(std::move(href)), m_before(TfrmMessageDlg::setPresenter(this)) {}
    ~ClickingPresenter() override { TfrmMessageDlg::setPresenter(m_before); }
    int present(const TMessageRequest& request) override
    {
        if (request.form == TMessageRequest::Form::HTMLFile && !clicked) {
            // Set before the click, because the click can bring up a second box while this call is
            // still running. That box comes through present() again and must go straight to the
            // scripted answers.
            clicked = true;
            TfrmMessageDlgWindow box;
            box.prepare(request, false);
            box.show();
            auto* page = box.findChild<QTextBrowser*>(QStringLiteral("browser"));
            EXPECT_TRUE(page && clickAnchor(*page)) << "no link " << m_href.toStdString();
        }
        // The welcome page asks for its scripted answer after the click. A failure raised by the
        // click has by then taken the first answer and stands first in the list of requests.
        return messageBox().present(request);
    }
    bool clicked = false;

private:
    bool clickAnchor(QTextBrowser& page)
    {
        // A text document is built of blocks, and these of fragments with one format each. The
        // link is the first fragment that is an anchor with exactly this address; if there is
        // none, the result is false and the caller reports it.
        for (QTextBlock block = page.document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != m_href)
                    continue;
                QTextCursor cursor(page.document());
                // One character into the link, so the cursor's rectangle lies between its first
                // two characters. At the very start the point could fall on the edge and miss the
                // link.
                cursor.setPosition(fragment.position() + 1);
                const QPoint at = page.cursorRect(cursor).center();
                QTest::mouseClick(page.viewport(), Qt::LeftButton, {}, at);
                return true;
            }
        return false;
    }
    QString m_href;
    IMessagePresenter* m_before;
};

TEST_P(MainWindowTest, AnAddressNothingOpensIsToldWithTheAddress)
{
    // The desktop opens no web or mail address. The welcome box's mail link and Help >
    // Online Discussion Forum each tell the user so, naming the address to copy.
    QStringList opened;
    TShellOpen::setOpener([&](const QUrl& url) {
        opened << url.toString();
        // False tells the program that nothing on the desktop took the address, and this is what
        // must lead to the error box.
        return false;
    });
    struct Restore {
        ~Restore() { TShellOpen::setOpener({}); }
    } restore;
    ClickingPresenter presenter(QStringLiteral("mailto:support@vantrell.example"));
    ASSERT_TRUE(start());
    // The two answers are used in the order in which the boxes ask. The failure box opens from the
    // click inside the welcome page, so it is answered first.
    messageBox().answer(mrOk);  // the failure
    messageBox().answer(mrOk);  // the welcome page
    window->show();
    ASSERT_TRUE(presenter.clicked);
    EXPECT_EQ(opened, QStringList{QStringLiteral("mailto:support@vantrell.example")});
    ASSERT_EQ(messageBox().requests().size(), 2);
    EXPECT_EQ(messageBox().requests().first().kind, mkError);
    EXPECT_TRUE(messageBox().requests().first().text.contains(QStringLiteral("mailto:support@vantrell.example")))
        << messageBox().requests().first().text.toStdString();

    messageBox().reset();
    messageBox().answer(mrOk);
    EXPECT_NO_THROW(window->action(QStringLiteral("OnlineDiscussionForum1"))->trigger());
    // The expected address is taken from the program's own table, so the test holds whatever
    // address is configured there.
    const QString forum = TfrmMain::webAddress(QStringLiteral("ForumPageAddress"));
    EXPECT_EQ(opened.last(), forum);
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().kind, mkError);
    EXPECT_TRUE(messageBox().requests().first().text.contains(forum))
        << messageBox().requests().first().text.toStdString();
}

// Runs each test of the fixture twice, once on SQLite and once on PostgreSQL, so SQL written in
// these tests has to be valid for both.
INSTANTIATE_TEST_SUITE_P(Engines, MainWindowTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

TEST(ProgramEntry, SecondCopyEndsAtOnce)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // A runtime folder must belong to its user alone; Qt checks the permissions of
    // XDG_RUNTIME_DIR, so the folder is given exactly those of the owner.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A running copy holds the lock of the program file's name.
    QLockFile held(runtime.path() + QStringLiteral("/quillory.lock"));
    // Taken without waiting. The test itself plays the running copy and holds the lock until after
    // the second program has ended.
    ASSERT_TRUE(held.tryLock(0));
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Lets the program start on a machine without a display, so that a missing screen cannot be
    // the reason for its end.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(QUILLORY_BINARY_DIR "/src/quillory"), {});
    // A copy that overlooked the lock would go on running with its window, and the wait would end
    // here after 20 seconds as a failure. Exit code 0 and no output mean that the second copy
    // leaves quietly and not with an error.
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
}

TEST(LoginRouting, AnOdbcDataSourceNameGoesToHost)
{
    TDataController dc;
    dc.setProvider(QStringLiteral("ODBC"));
    dc.setDatasource(QStringLiteral("Household"));
    // For ODBC the name of the data source travels in the host field, so the name is moved there
    // and the data source is left empty. After this call "Household" must stand in one place only.
    TfrmLogin::routeDataSourceName(dc);
    EXPECT_EQ(dc.getHost(), "Household");
    EXPECT_EQ(dc.getDatasource(), "");
    // Another provider, or a host already given, keeps both.
    dc.setProvider(TDataController::defaultProvider());
    // The call above has filled the host, so it is emptied again. Otherwise a host already given
    // could be the reason why nothing moves, and not the different provider.
    dc.setHost(QString());
    dc.setDatasource(QStringLiteral("/tmp/a.db"));
    TfrmLogin::routeDataSourceName(dc);
    EXPECT_EQ(dc.getDatasource(), "/tmp/a.db");
    EXPECT_EQ(dc.getHost(), "");
}
