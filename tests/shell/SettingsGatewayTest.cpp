/*
 * Checks the gateway that keeps named settings in the PermanentValues table, on SQLite and on
 * PostgreSQL. The fixture makes the table with two rows before it hands the controller to the
 * gateway. The tests then write through the gateway and compare two views of the result: what the
 * gateway reads back, and what a direct query finds in the row. The two differ on purpose where a
 * NULL lets a default show through or where a stored folder does not exist. The static rules for
 * folders and typefaces are tested without a database.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "data/DataController.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "platform/DateTime.h"
#include "shell/MainErrors.h"
#include "shell/SettingsGateway.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessageBox.h"

using namespace quillory::test;

namespace {

class SettingsGatewayOnEngines : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // A value of "REFUSED" breaks a rule of the table, so that a write can fail.
        ASSERT_TRUE(
            db->exec("CREATE TABLE PermanentValues ( Identifier VARCHAR(64) NOT NULL PRIMARY KEY, "
                     "Description VARCHAR(255) CHECK ( Description <> 'REFUSED' ), DefaultValue VARCHAR(255) )"));
        // Both rows leave Description NULL, which the CHECK lets pass because a comparison with
        // NULL is unknown and not false. One row has a default and the other has none, so reads
        // can be tried both ways.
        ASSERT_TRUE(
            db->exec("INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'ShowHelloDialog', 'NO' )"));
        ASSERT_TRUE(
            db->exec("INSERT INTO PermanentValues ( Identifier, DefaultValue ) VALUES ( 'LastBoot.Count', NULL )"));
        gateway = TSettingsGateway(dc.get());
    }

    // Every database error is answered with Cancel, as a person closing its box; each one
    // counted.
    void cancelEveryError(int& dialogs)
    {
        // The handler holds a reference to the caller's counter, so the counter has to live as
        // long as statements can fail.
        TDataController::ErrorEvent cancel = [&dialogs](const QString&, const QSqlError&, TConnection*, const QString&,
                                                        int& answer) {
            ++dialogs;
            answer = mrCancel;
        };
        // The same handler sits on all three events, so an error is counted whichever of them
        // reports it; the tests expect one call for each failing statement.
        dc->OnADODBEngineError = cancel;
        dc->OnDBEngineError = cancel;
        dc->OnDatabaseError = cancel;
    }

    // Reads the column past the gateway, so a NULL comes back as a null QVariant and not as the
    // row's default. The key goes into the SQL text as it is and must hold no quote.
    QVariant stored(const QString& key)
    {
        return db->value(QStringLiteral("SELECT Description FROM PermanentValues WHERE Identifier = '%1'").arg(key));
    }

    // The key is the primary key, so the result is 0 or 1.
    int rows(const QString& key)
    {
        return db->value(QStringLiteral("SELECT COUNT(*) FROM PermanentValues WHERE Identifier = '%1'").arg(key))
            .toInt();
    }

    // Has no controller until SetUp assigns a gateway made with dc.
    TSettingsGateway gateway{nullptr};
};

TEST_P(SettingsGatewayOnEngines, ValuesRoundTripThroughTheTable)
{
    struct Case {
        const char* key;
        QString value;
    };
    const Case cases[] = {
        {"ShowHelloDialog", "YES"},  // existing row: UPDATE
        {"LastBoot.Count", "41"},  // existing row, value was NULL
        {"FirstName", "Zoë O'Brien"},  // no row: INSERT; quote and non-Latin letter
        {"Address", "12 \"Elm\" St.; DROP TABLE x"},  // stays a plain text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(gateway.setPermanentValue(c.key, c.value));
        EXPECT_EQ(gateway.getPermanentValue(c.key), c.value);
        // One row both after an UPDATE and after an INSERT; a key is not stored twice.
        EXPECT_EQ(rows(c.key), 1);
    }
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

TEST_P(SettingsGatewayOnEngines, TypedWritersAndNullValues)
{
    EXPECT_TRUE(gateway.setPermanentValueBool("ShowHelloDialog", true));
    EXPECT_EQ(stored("ShowHelloDialog").toString(), "YES");
    // An empty value is NULL, and the row's default shows through again.
    EXPECT_TRUE(gateway.setPermanentValue("ShowHelloDialog", QString()));
    EXPECT_TRUE(stored("ShowHelloDialog").isNull());
    EXPECT_EQ(gateway.getPermanentValue("ShowHelloDialog"), "NO");

    EXPECT_TRUE(gateway.setPermanentValueInt("LastBoot.Count", -12345));
    EXPECT_EQ(stored("LastBoot.Count").toString(), "-12345");
    // The integer writer takes -1 as "no value" and stores NULL, while another negative number
    // such as -12345 above is stored as text.
    EXPECT_TRUE(gateway.setPermanentValueInt("LastBoot.Count", -1));
    EXPECT_TRUE(stored("LastBoot.Count").isNull());
    // This row has no default to show through, so its NULL reads as an empty string.
    EXPECT_EQ(gateway.getPermanentValue("LastBoot.Count"), "");

    // The date goes in as a serial number and is stored as month/day/year text, so 7 March 2026
    // becomes 03/07/2026. No row has this key yet, so the write also creates it.
    EXPECT_TRUE(gateway.setPermanentValueDate("LastBoot.Date", toDateTimeSerial(QDate(2026, 3, 7))));
    EXPECT_EQ(stored("LastBoot.Date").toString(), "03/07/2026");
    // The null date is stored as NULL, like the empty string and -1.
    EXPECT_TRUE(gateway.setPermanentValueDate("LastBoot.Date", TDate::nullDate()));
    EXPECT_TRUE(stored("LastBoot.Date").isNull());

    // A key without a row reads as empty and is no error.
    EXPECT_EQ(gateway.getPermanentValue("NoSuchKey"), "");
}

TEST_P(SettingsGatewayOnEngines, AFailingStatementIsReportedAsFailure)
{
    int dialogs = 0;
    cancelEveryError(dialogs);

    // The existing row leads to an UPDATE and the unknown key to an INSERT; the table's CHECK
    // rejects both.
    EXPECT_FALSE(gateway.setPermanentValue("ShowHelloDialog", "REFUSED"));  // UPDATE
    EXPECT_FALSE(gateway.setPermanentValue("NewKey", "REFUSED"));  // INSERT
    EXPECT_EQ(dialogs, 2);
    // Neither failure leaves a trace: the old NULL is still there and no row was added.
    EXPECT_TRUE(stored("ShowHelloDialog").isNull());
    EXPECT_EQ(rows("NewKey"), 0);
}

TEST_P(SettingsGatewayOnEngines, AFailedReadIsRaisedNotTakenForTheDefault)
{
    int dialogs = 0;
    cancelEveryError(dialogs);
    // Without the table the query itself fails, which is a different case from finding no row.
    ASSERT_TRUE(db->exec("DROP TABLE PermanentValues"));

    // Keys with a row default, without one, and the one with a built-in default.
    for (const char* key : {"ShowHelloDialog", "LastBoot.Count", "ReportFolder"}) {
        SCOPED_TRACE(key);
        try {
            const QString value = gateway.getPermanentValue(key);
            // Reached if the read returns at all; a default returned here would hide the failed
            // query.
            ADD_FAILURE() << "read as \"" << value.toStdString() << "\"";
        } catch (const EMainError& e) {
            // The trace has to name both the reading function and the key, so that a report tells
            // which setting could not be read.
            EXPECT_TRUE(e.getTrace().contains("TFrmMain::getPermanentValue")) << e.getTrace().toStdString();
            EXPECT_TRUE(e.getTrace().contains(key)) << e.getTrace().toStdString();
        }
    }
    // One handler call for each of the three keys. The handlers answered them, so no message box
    // was asked for.
    EXPECT_EQ(dialogs, 3);
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

TEST_P(SettingsGatewayOnEngines, AnInsertThatLosesTheRaceBecomesAnUpdate)
{
    // Another program stores the key between our COUNT and our INSERT.
    QObject::connect(dc.get(), &TDataController::OnTrace, [&](const QString& statement, TConnection*) {
        // The trace signal comes before the statement is run, so this row is in place when the
        // gateway's own INSERT arrives. That INSERT then hits the primary key, and the gateway has
        // to store its value with an UPDATE instead.
        if (statement.startsWith("INSERT"))
            db->exec("INSERT INTO PermanentValues ( Identifier, Description ) VALUES ( 'City', 'Elsewhere' )");
    });
    EXPECT_TRUE(gateway.setPermanentValue("City", "Springfield"));
    EXPECT_EQ(rows("City"), 1);
    // Our value replaces the other program's "Elsewhere".
    EXPECT_EQ(stored("City").toString(), "Springfield");
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

TEST_P(SettingsGatewayOnEngines, ReportFolderIsAlwaysAnExistingFolder)
{
    QTemporaryDir dir;
    const QString existing = dir.path();
    const QString fallback = TSettingsGateway::defaultReportFolder();
    EXPECT_TRUE(fallback.endsWith("/Quillory/"));
    // The fallback has to be there already when it is handed out, not just be a well-formed path.
    EXPECT_TRUE(QDir(fallback).exists());

    EXPECT_EQ(gateway.getPermanentValue("ReportFolder"), fallback);  // no row
    gateway.setPermanentValue("ReportFolder", existing);
    // Stored without a closing slash and read with one, so a file name can be appended directly.
    EXPECT_EQ(gateway.getPermanentValue("ReportFolder"), existing + "/");
    // The folder "gone" was never created, so reading gives the fallback.
    gateway.setPermanentValue("ReportFolder", existing + "/gone/");
    EXPECT_EQ(gateway.getPermanentValue("ReportFolder"), fallback);
    EXPECT_EQ(stored("ReportFolder").toString(), existing + "/gone/");  // the stored value is kept
}

INSTANTIATE_TEST_SUITE_P(Engines, SettingsGatewayOnEngines, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

TEST(SettingsGateway, ReportFolderRules)
{
    QTemporaryDir dir;
    const QString fallback = TSettingsGateway::defaultReportFolder();
    EXPECT_EQ(TSettingsGateway::normalizeReportFolder(""), fallback);
    // The root already ends in its slash and does not get a second one.
    EXPECT_EQ(TSettingsGateway::normalizeReportFolder("/"), "/");
    EXPECT_EQ(TSettingsGateway::normalizeReportFolder(dir.path()), dir.path() + "/");
    EXPECT_EQ(TSettingsGateway::normalizeReportFolder(dir.path() + "/"), dir.path() + "/");
    // A closing backslash counts as a separator and is replaced by a slash, not followed by one.
    QString backslashed = dir.path() + "\\";
    EXPECT_EQ(TSettingsGateway::normalizeReportFolder(backslashed), dir.path() + "/");
    EXPECT_EQ(TSettingsGateway::normalizeReportFolder(dir.path() + "/missing"), fallback);
}

TEST(SettingsGateway, TypefaceTreatments)
{
    // The letters are case-sensitive: "BI" sets both styles and "bi" sets neither.
    const struct {
        const char* text;
        bool bold, italic;
    } cases[] = {{"", false, false}, {"B", true, false}, {"I", false, true}, {"BI", true, true}, {"bi", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto style = TSettingsGateway::typefaceStyle(c.text);
        EXPECT_EQ(style.bold, c.bold);
        EXPECT_EQ(style.italic, c.italic);
    }
}

}  // namespace
