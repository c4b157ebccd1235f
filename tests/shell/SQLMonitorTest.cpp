/*
 * Runs the SQL monitor window on real engines through a data controller, and separately without a
 * controller for its buttons and its password masking. In the engine tests the same statements are
 * seen by two listeners, the monitor's list and a small copy of the status bar, so that stopping
 * or closing the one can be shown to leave the other at work. A monitor lists just what is sent
 * while it exists and records, so each test makes it before running statements. The remaining
 * tests feed the handler by hand or call the static masking function.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "shell/SQLMonitor.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"

using namespace quillory::test;

namespace {

// Reads the list in row order, so that one comparison covers the texts, their order and their
// number.
QStringList lines(const TfrmSQLMonitor& monitor)
{
    QStringList result;
    for (int i = 0; i < monitor.list()->count(); ++i)
        result << monitor.list()->item(i)->text();
    return result;
}

class SQLMonitorOnEngines : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so its failure has
        // to be looked up here before db and dc are used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(
            db->exec("CREATE TABLE Notes ( Identifier INTEGER NOT NULL PRIMARY KEY, Description VARCHAR(64) )"));
        // What the status bar does: "DATA" while a statement runs, "READY!" after it.
        QObject::connect(dc.get(), &TDataController::OnSQLActive, &statusOwner,
                         [this](const QString&, TConnection*, bool active) {
                             status = active ? "DATA" : "READY!";
                             // Counts starts and ends alike, so one statement adds two.
                             ++statusChanges;
                         });
    }

    // Sends one write and one read; constructing the query is enough to have its SELECT listed.
    // The number becomes the primary key, so each call within a test needs a new one.
    void runStatements(int from)
    {
        // actionQuery is expected to return false for a statement that goes through.
        EXPECT_FALSE(dc->actionQuery(QStringLiteral("INSERT INTO Notes VALUES ( %1, 'note' )").arg(from)));
        TLiteQuery query(dc.get(), "SELECT Description FROM Notes ORDER BY Identifier");
    }

    // Context object of the connection above: Qt cuts the connection when it is destroyed, so the
    // lambda, which uses this fixture, is not called after the test object is gone.
    QObject statusOwner;
    QString status;
    int statusChanges = 0;
};

TEST_P(SQLMonitorOnEngines, ListsStatementsBesideTheStatusBarAndLeavesItWorkingWhenClosed)
{
    // The window deletes itself on closing, hence the new without a delete; the QPointer turns
    // null at that moment and lets the test see it.
    QPointer<TfrmSQLMonitor> monitor = new TfrmSQLMonitor(dc.get());
    monitor->show();
    EXPECT_TRUE(monitor->isRecording());
    EXPECT_TRUE(monitor->cmdEnable()->isChecked());

    runStatements(1);
    EXPECT_EQ(
        lines(*monitor),
        QStringList({"INSERT INTO Notes VALUES ( 1, 'note' )", "SELECT Description FROM Notes ORDER BY Identifier"}));
    // Two statements with a start and an end each: 2 * 2 = 4.
    EXPECT_EQ(statusChanges, 4);
    EXPECT_EQ(status, "READY!");

    // Recording off: statements pass by unlisted; on again: no gap filled in.
    QTest::mouseClick(monitor->cmdDisable(), Qt::LeftButton);
    EXPECT_FALSE(monitor->isRecording());
    runStatements(2);
    QTest::mouseClick(monitor->cmdEnable(), Qt::LeftButton);
    EXPECT_TRUE(monitor->isRecording());
    EXPECT_EQ(monitor->list()->count(), 2);
    runStatements(3);
    EXPECT_EQ(monitor->list()->count(), 4);
    // Three calls of two statements make 12 changes, although four statements are listed:
    // switching the recording off holds back the list and not the signal.
    EXPECT_EQ(statusChanges, 12);

    // Row 2 is the INSERT with key 3, the first statement listed after recording came back; it is
    // selected for the saved picture.
    monitor->list()->setCurrentRow(2);
    saveScreen(monitor, "SQLMonitor");

    monitor->close();
    // Closing merely posts the deletion, and no event loop runs here, so the event is delivered by
    // hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(monitor.isNull());

    // The status bar still follows every statement.
    status.clear();
    // The status was emptied just before, so the READY! below must come from these two statements,
    // which also take the count from 12 to 16.
    runStatements(4);
    EXPECT_EQ(statusChanges, 16);
    EXPECT_EQ(status, "READY!");
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

TEST_P(SQLMonitorOnEngines, ListsAndCopiesStatementsAsSentWhateverThePassword)
{
    // The password's text elsewhere in a statement belongs to the statement.
    dc->setPassword("1");
    TfrmSQLMonitor monitor(dc.get());
    // This monitor lives on the stack, so Qt must not delete it on closing.
    monitor.setAttribute(Qt::WA_DeleteOnClose, false);
    monitor.show();
    // Holds the password's text 1 both bare and in quotes; masking by plain text replacement would
    // alter both places.
    const QString select = "SELECT Description FROM Notes WHERE Identifier <> 1 AND Description <> '1'";
    EXPECT_FALSE(dc->actionQuery("INSERT INTO Notes VALUES ( 1, 'note 1' )"));
    {
        TLiteQuery query(dc.get(), select);
    }
    // An ASSERT, because the code below dereferences the item of row 1.
    ASSERT_EQ(lines(monitor), QStringList({"INSERT INTO Notes VALUES ( 1, 'note 1' )", select}));

    const QRect second = monitor.list()->visualItemRect(monitor.list()->item(1));
    // The click goes to the viewport, since visualItemRect gives its rectangle in viewport
    // coordinates.
    QTest::mouseClick(monitor.list()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(monitor.lblSelectedStatement()->text(), select);
    QTest::mouseClick(monitor.cmdCopy(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), select);
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, SQLMonitorOnEngines, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

TEST(SQLMonitor, ButtonsFollowTheListAndTheSelection)
{
    // With no controller nothing arrives by itself; the test plays the sender by calling
    // sqlMonitorHandler.
    TfrmSQLMonitor monitor(nullptr);
    monitor.setAttribute(Qt::WA_DeleteOnClose, false);
    monitor.show();
    EXPECT_EQ(monitor.windowTitle(), "SQL Monitor");
    EXPECT_FALSE(monitor.cmdCopy()->isEnabled());
    EXPECT_FALSE(monitor.cmdClearList()->isEnabled());
    EXPECT_FALSE(monitor.cmdExecute()->isEnabled());
    EXPECT_FALSE(monitor.cmdEdit()->isEnabled());
    EXPECT_TRUE(monitor.lblSelectedStatement()->text().isEmpty());

    monitor.sqlMonitorHandler("SELECT 1", nullptr, true);
    monitor.sqlMonitorHandler("SELECT 1", nullptr, false);  // the end of a statement lists nothing
    monitor.sqlMonitorHandler("UPDATE T SET A = 'x y'", nullptr, true);
    EXPECT_EQ(lines(monitor), QStringList({"SELECT 1", "UPDATE T SET A = 'x y'"}));
    EXPECT_TRUE(monitor.cmdClearList()->isEnabled());
    // Listing a statement does not select it: there is something to clear, but nothing yet to
    // copy.
    EXPECT_FALSE(monitor.cmdCopy()->isEnabled());

    const QRect second = monitor.list()->visualItemRect(monitor.list()->item(1));
    QTest::mouseClick(monitor.list()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(monitor.lblSelectedStatement()->text(), "UPDATE T SET A = 'x y'");
    EXPECT_TRUE(monitor.cmdCopy()->isEnabled());
    EXPECT_TRUE(monitor.cmdExecute()->isEnabled());
    EXPECT_TRUE(monitor.cmdEdit()->isEnabled());

    QTest::mouseClick(monitor.cmdCopy(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "UPDATE T SET A = 'x y'");

    QTest::mouseClick(monitor.cmdClearList(), Qt::LeftButton);
    EXPECT_EQ(monitor.list()->count(), 0);
    EXPECT_FALSE(monitor.cmdCopy()->isEnabled());
    EXPECT_FALSE(monitor.cmdExecute()->isEnabled());
    EXPECT_FALSE(monitor.cmdEdit()->isEnabled());
    EXPECT_FALSE(monitor.cmdClearList()->isEnabled());
    // Clearing empties the list and the selection, while the label keeps the statement last
    // chosen.
    EXPECT_EQ(monitor.lblSelectedStatement()->text(), "UPDATE T SET A = 'x y'");
}

TEST(SQLMonitor, PasswordClausesAreBlotted)
{
    // A quoted value runs to its closing quote, and a doubled quote as in 'it''s mine' does not
    // end it. In a connection string the value runs to the next semicolon or to the end, so "top
    // secret" goes as a whole. Braces protect a semicolon, and }} inside them is one literal
    // brace, so {a;b}}c} is masked as one value and DATABASE=q stays.
    const struct {
        const char* statement;
        const char* shown;
    } cases[] = {
        {"ALTER ROLE clerk PASSWORD 'it''s mine'", "ALTER ROLE clerk PASSWORD '********'"},
        {"create role clerk login password 'x'", "create role clerk login password '********'"},
        {"DRIVER={x};UID=me;PWD=abc;DATABASE=q", "DRIVER={x};UID=me;PWD=********;DATABASE=q"},
        {"DRIVER={x};PWD={a;b}}c};DATABASE=q", "DRIVER={x};PWD=********;DATABASE=q"},
        {"Server=h;Password = top secret", "Server=h;Password=********"},
        // Not a password clause: unchanged.
        {"SELECT Description FROM PermanentValues", "SELECT Description FROM PermanentValues"},
        {"UPDATE Person SET FirstName = 'Hunter2' WHERE Identifier <> 1",
         "UPDATE Person SET FirstName = 'Hunter2' WHERE Identifier <> 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmSQLMonitor::withoutPasswords(c.statement), c.shown) << c.statement;
}

}  // namespace
