// The login dialog on real widgets: the provider and data-source lists from unixODBC,
// the saved connections and the automatic login with passwords kept only in the secret
// store, the fallback of a provider that is not installed, and logins through the dialog
// to the test databases.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "data/DataController.h"
#include "foundation/Settings.h"
#include "platform/OdbcDrivers.h"
#include "support/DatabaseFixture.h"
#include "support/MemorySecretStore.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/login/ImageTiler.h"
#include "ui/login/Login.h"
#include "ui/login/LoginStore.h"

using quillory::test::Engine;
using quillory::test::MemorySecretStore;
using quillory::test::messageBox;
using quillory::test::TestDatabase;

namespace {

// The place where the automatic login is kept. It must stay in step with the group that
// clearSettings empties, or values would leak from one test into the next.
const QString kProgramKey = QStringLiteral("Software\\Vantrell Software\\Quillory\\General");
const QString kSQLite = QStringLiteral("OLE: SQLite Embedded Database");

// Reads the raw file, past the settings classes, so a test can see what really lies on disk. A
// file that cannot be opened gives an empty array, for which contains() is false.
QByteArray settingsFileBytes(const QString& applicationKey)
{
    QFile file(TSettings::fileName(applicationKey));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Picks an entry of a drop-down list with the keyboard, as a user would.
void chooseWithKeys(QComboBox* combo, const QString& text)
{
    // A failed ASSERT leaves just this function, which has to return void for that; the calling
    // test goes on with the entry not chosen.
    ASSERT_GE(combo->findText(text, Qt::MatchExactly), 0) << text.toStdString();
    combo->setFocus();
    // Up to the first entry (Home would move the cursor of an editable list), then down.
    for (int i = 0; i < combo->count() && combo->currentIndex() > 0; ++i)
        QTest::keyClick(combo, Qt::Key_Up);
    // Bounded by the number of entries, so a list that stops moving cannot hang the test. The
    // entries on the way are selected one after another, and the dialog reacts to each of them as
    // it would for a user.
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentText(), text);
}

// Replaces the text with real key events. These make the edit emit textEdited, which setText()
// would not do. An empty text just clears the field.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Runs the dialog modally; the steps run while it is shown.
bool runDialog(TfrmLogin& dialog, const std::function<void()>& steps)
{
    // The zero timer fires inside the modal loop that execute() starts. The lambda may hold steps
    // by reference because this function does not return before the run is over.
    QTimer::singleShot(0, &dialog, [&] {
        steps();
        // Steps that press neither OK nor Cancel leave the dialog open, and execute() would then
        // wait for ever. Rejecting it ends the run with false.
        if (dialog.isVisible())
            dialog.reject();
    });
    return dialog.execute();
}

// Clears the stored logins before and after each test: before, in case an earlier run broke off,
// and after, so that nothing stays behind in the user's settings.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearSettings();
        // The file chooser is static and would carry over from one test to another, so it is put
        // back to an empty function here and in TearDown.
        TfrmLogin::setFileChooser({});
    }
    void TearDown() override
    {
        TfrmLogin::setFileChooser({});
        clearSettings();
    }
    // Two files are involved: the saved connections lie under Login in one, the automatic login
    // under General in the other. Removing a group takes the keys below it along.
    static void clearSettings()
    {
        QSettings common(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrell Software"),
                         QStringLiteral("Common"));
        common.remove(QStringLiteral("Login"));
        QSettings program(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrell Software"),
                          QStringLiteral("Quillory"));
        program.remove(QStringLiteral("General"));
    }

    // A dialog made while a user data source of our own, "Household Books", is there: read
    // by unixODBC from the file that ODBCINI names. Null when the file cannot be written.
    std::unique_ptr<TfrmLogin> dialogWithHouseholdBooks()
    {
        // The directory and its file are deleted when this function returns, so the dialog must
        // have read its data sources by the end of its constructor.
        QTemporaryDir dir;
        const QString ini = dir.filePath("odbc.ini");
        QFile file(ini);
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write("[Household Books]\nDriver=SQLite3\nDatabase=/tmp/household.db\n");
        // Closing writes the buffered text out, which has to happen before the driver manager
        // reads the file.
        file.close();
        // qgetenv gives an empty array for an unset variable as well as for an empty one. That is
        // why an empty value leads to unsetting it below.
        const QByteArray before = qgetenv("ODBCINI");
        qputenv("ODBCINI", ini.toLocal8Bit());
        // The variable is changed just around this constructor, so code that runs later sees the
        // environment as it was.
        auto dialog = std::make_unique<TfrmLogin>(nullptr, &secrets);
        if (before.isEmpty())
            qunsetenv("ODBCINI");
        else
            qputenv("ODBCINI", before);
        return dialog;
    }

    // Shared by the dialogs of one test, which is how a second dialog finds a password the first
    // one kept. GoogleTest makes a new fixture, and so an empty store, for each test.
    MemorySecretStore secrets;
};

TEST_F(LoginTest, ListsTheFixedEntriesTheInstalledOdbcDriversAndTheBuiltInProviders)
{
    TfrmLogin dialog(nullptr, &secrets);
    // The order counts as well as the content: the fixed entries, then the ODBC drivers as the
    // driver manager lists them, then the two built-in providers.
    QStringList expected = TfrmLogin::fixedEntries();
    for (const QString& driver : TOdbcDriverManager::drivers())
        expected << QStringLiteral("ODBC: ") + driver;
    expected << kSQLite << QStringLiteral("OLE: PostgreSQL Database Server");
    EXPECT_EQ(dialog.providerEntries(), expected);
    // Needs both drivers installed on the machine that runs the tests. The comparison above would
    // also hold with no driver at all.
    EXPECT_TRUE(dialog.providerEntries().contains("ODBC: PostgreSQL Unicode"));
    EXPECT_TRUE(dialog.providerEntries().contains("ODBC: SQLite3"));
    EXPECT_EQ(dialog.dataSourceNames(), TOdbcDriverManager::dataSources());
    // With no entry chosen the provider reads as an empty string, and the buttons that would act
    // on a login are off.
    EXPECT_EQ(dialog.getProvider(), "");
    EXPECT_TRUE(dialog.windowTitle().startsWith("Quillory V. ")) << dialog.windowTitle().toStdString();
    EXPECT_FALSE(dialog.saveConnectionButton()->isEnabled());
    EXPECT_FALSE(dialog.useDefaultsButton()->isEnabled());
    EXPECT_FALSE(dialog.helpButton()->isEnabled());
    // The help button depends on there being a help context, and the defaults button further down
    // on there being a default provider.
    dialog.setHelpContext(8);
    EXPECT_TRUE(dialog.helpButton()->isEnabled());
    dialog.setDefaultProvider(kSQLite);
    EXPECT_TRUE(dialog.useDefaultsButton()->isEnabled());
}

// The argument selects the form: 0 gives the name with the description in brackets, 1 the name
// alone, 2 the description alone. The three lists run in parallel, so one index serves them all.
TEST_F(LoginTest, DataSourcesInTheThreeFormsOfTheDriverManager)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("odbc.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[Household Books]\nDriver=SQLite3\nDatabase=/tmp/household.db\n"
        "[Plan Letters]\nDriver=PostgreSQL Unicode\nDatabase=letters\n");
    file.close();
    const QByteArray before = qgetenv("ODBCINI");
    qputenv("ODBCINI", file.fileName().toLocal8Bit());
    const QStringList described = TODBC::instance().getDataSources(0);
    const QStringList names = TODBC::instance().getDataSources(1);
    const QStringList descriptions = TODBC::instance().getDataSources(2);
    // Put back before the first assertion. A failing ASSERT returns at once and would otherwise
    // leave the variable pointing at a deleted file.
    if (before.isEmpty())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", before);

    // The indices found in names are used on the other two lists, so equal lengths are a
    // precondition of the checks below.
    ASSERT_EQ(names.size(), described.size());
    ASSERT_EQ(names.size(), descriptions.size());
    const qsizetype books = names.indexOf("Household Books");
    const qsizetype letters = names.indexOf("Plan Letters");
    ASSERT_GE(books, 0) << names.join(", ").toStdString();
    ASSERT_EQ(letters, books + 1);
    // The driver manager describes a data source by its driver.
    EXPECT_EQ(described[books], "Household Books (SQLite3)");
    EXPECT_EQ(descriptions[books], "SQLite3");
    EXPECT_EQ(described[letters], "Plan Letters (PostgreSQL Unicode)");
    EXPECT_EQ(descriptions[letters], "PostgreSQL Unicode");
    EXPECT_EQ(TODBC::instance().getDrivers(), TOdbcDriverManager::drivers());
}

TEST_F(LoginTest, ThePictureIsTiledBehindTheFieldsWhenTheDialogShows)
{
    TfrmLogin dialog(nullptr, &secrets);
    // The positions are worked out when the dialog shows, because they depend on the space there
    // is to cover.
    EXPECT_TRUE(dialog.tiler()->tilePositions().isEmpty()) << "nothing tiled before the dialog shows";
    QList<QPoint> tiles;
    runDialog(dialog, [&] {
        // Copied out during the run, while the dialog is on the screen; the checks follow after it
        // has closed.
        tiles = dialog.tiler()->tilePositions();
        quillory::test::saveScreen(&dialog, QStringLiteral("LoginDialog"));
    });
    const QPixmap picture = TfrmLogin::backgroundPicture();
    ASSERT_FALSE(tiles.isEmpty());
    // The field panel is covered in whole pictures, odd columns half a picture lower.
    EXPECT_EQ(tiles.first(), QPoint(0, 0));
    EXPECT_TRUE(tiles.contains(QPoint(picture.width(), picture.height() / 2)));

    // A picture given before showing stays.
    TfrmLogin other(nullptr, &secrets);
    QPixmap mine(10, 10);
    mine.fill(Qt::yellow);
    other.setBackgroundTile(mine);
    runDialog(other, [&] { tiles = other.tiler()->tilePositions(); });
    // Guards the index below. For the 10 by 10 picture the second tile sits one column to the
    // right and 10 / 2 = 5 lower.
    ASSERT_GE(tiles.size(), 2);
    EXPECT_EQ(tiles[1], QPoint(10, 5));
}

TEST_F(LoginTest, ProviderWritesSelectTheirEntryAndReadBackInTheControllersForm)
{
    TfrmLogin dialog(nullptr, &secrets);
    // What is written, the entry then selected in the list, and what is read back. MSSQL, for
    // example, selects "SQL Server" and comes back as MSSQL, while the ODBC and OLE names are the
    // same in all three.
    struct Case {
        const char* written;
        const char* shown;
        const char* read;
    };
    const Case cases[] = {
        {"MSSQL", "SQL Server", "MSSQL"},
        {"STANDARD", "Paradox, dBase or Foxbase", "STANDARD"},
        {"SQL Server", "SQL Server", "MSSQL"},  // the entry's text selects it too
        {"ODBC: SQLite3", "ODBC: SQLite3", "ODBC: SQLite3"},
        {"OLE: SQLite Embedded Database", "OLE: SQLite Embedded Database", "OLE: SQLite Embedded Database"},
        {"OLE: PostgreSQL Database Server", "OLE: PostgreSQL Database Server", "OLE: PostgreSQL Database Server"},
        {"", "", ""},
    };
    // One dialog serves all rows, so each write also has to replace the choice before it. The last
    // row empties the list again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_NO_THROW(dialog.setProvider(QString::fromUtf8(c.written)));
        EXPECT_EQ(dialog.providerList()->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(dialog.getProvider(), QString::fromUtf8(c.read));
    }
    // The last of these is close to a fixed entry, "Paradox, dBase or Foxbase", but a part of an
    // entry's text must not select it.
    for (const char* unknown : {"OLE: Microsoft.Jet.OLEDB.4.0", "ODBC: No Such Driver", "PARADOX"}) {
        SCOPED_TRACE(unknown);
        try {
            dialog.setProvider(QString::fromUtf8(unknown));
            ADD_FAILURE() << "no error";
        } catch (const ELoginError& e) {
            EXPECT_EQ(e.code(), 5603);
            // The trace runs from the inside out: 5602 names the cause, 5603 the method it passed
            // through. The exception's own code is that of the outer one.
            ASSERT_EQ(e.trace().size(), 2);
            EXPECT_EQ(e.trace().at(0),
                      QStringLiteral("5602 - TFrmLogin::setProvider - Invalid Data Provider name: ") +
                          QString::fromUtf8(unknown));
            EXPECT_EQ(e.trace().at(1), "5603 - TFrmLogin::setProvider");
        }
        // The provider was empty before, from the table's last row, so the failed write selected
        // nothing.
        EXPECT_EQ(dialog.getProvider(), "");
    }
    try {
        dialog.findOLEClassname("OLE: Nothing");
        ADD_FAILURE() << "no error";
    } catch (const ELoginError& e) {
        // Here too the outer code is on the exception, and the cause, 5605, stands first in the
        // trace.
        EXPECT_EQ(e.code(), 5604);
        EXPECT_EQ(e.trace().at(0), "5605 - TFrmLogin::findOLEClassName - no OLE Class matches OLE: Nothing");
    }
}

TEST_F(LoginTest, ControlsFollowTheProviderAndTheTrustedConnection)
{
    const std::unique_ptr<TfrmLogin> made = dialogWithHouseholdBooks();
    ASSERT_TRUE(made);
    TfrmLogin& dialog = *made;
    ASSERT_TRUE(dialog.dataSourceNames().contains("Household Books"))
        << dialog.dataSourceNames().join(", ").toStdString();

    // isVisible() is true just for a widget whose parents are shown as well, so the visibility
    // checks below need the dialog on the screen.
    dialog.show();
    // This provider takes its source from a list, so the list replaces the edit and there is no
    // file to find. Choosing it by key also marks the dialog dirty and turns the save button on.
    chooseWithKeys(dialog.providerList(), "ODBC Data Source");
    EXPECT_TRUE(dialog.isDirty());
    EXPECT_TRUE(dialog.saveConnectionButton()->isEnabled());
    EXPECT_TRUE(dialog.dataSourceList()->isVisible());
    EXPECT_FALSE(dialog.sourceEdit()->isVisible());
    EXPECT_FALSE(dialog.findButton()->isVisible());
    chooseWithKeys(dialog.dataSourceList(), "Household Books");
    EXPECT_EQ(dialog.getDatasource(), "Household Books");
    EXPECT_EQ(dialog.getProvider(), "ODBC");

    chooseWithKeys(dialog.providerList(), kSQLite);
    EXPECT_FALSE(dialog.dataSourceList()->isVisible());
    EXPECT_TRUE(dialog.sourceEdit()->isVisible());
    // Finding is offered for SQLite, whose database is a file, and not for Oracle, chosen next.
    EXPECT_TRUE(dialog.findButton()->isEnabled());
    chooseWithKeys(dialog.providerList(), "Oracle");
    EXPECT_FALSE(dialog.findButton()->isEnabled());

    typeInto(dialog.usernameEdit(), "dana");
    typeInto(dialog.passwordEdit(), "s3cret");
    // Clicked near the upper left corner; without a position QTest would click the middle of the
    // widget.
    QTest::mouseClick(dialog.trustedConnectionBox(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialog.getTrustedConnection());
    EXPECT_FALSE(dialog.usernameEdit()->isEnabled());
    EXPECT_FALSE(dialog.passwordEdit()->isEnabled());
    EXPECT_FALSE(dialog.newPasswordButton()->isEnabled());
    // The trusted connection disables the fields but does not empty them, so switching it off
    // again gives the user back what was typed.
    EXPECT_EQ(dialog.getUsername(), "dana");
    EXPECT_EQ(dialog.getPassword(), "s3cret");
    QTest::mouseClick(dialog.trustedConnectionBox(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialog.passwordEdit()->isEnabled());

    EXPECT_FALSE(dialog.newPasswordEdit()->isEnabled());
    // The button is a toggle: the first click opens the field for the new password, the second
    // drops what was typed into it.
    dialog.newPasswordButton()->click();
    EXPECT_TRUE(dialog.newPasswordEdit()->isEnabled());
    typeInto(dialog.newPasswordEdit(), "n3w");
    EXPECT_EQ(dialog.getNewPassword(), "n3w");
    dialog.newPasswordButton()->click();
    EXPECT_EQ(dialog.getNewPassword(), "");
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.newPasswordEdit()->echoMode(), QLineEdit::Password);
}

TEST_F(LoginTest, FindAsksForTheDatabaseFileOfAFileProvider)
{
    QStringList asked;
    // Replaces the real file dialog, which would block the test. It holds asked by reference and
    // stays installed after this function returns, until TearDown removes it.
    TfrmLogin::setFileChooser([&](QWidget*, const QString& title, const QString& fileName, const QString&) {
        asked << title + "|" + fileName;
        return QStringLiteral("/home/dana/Quillory.db");
    });
    TfrmLogin dialog(nullptr, &secrets);
    dialog.show();
    dialog.setProvider(kSQLite);
    dialog.setDatasource("old.db");
    dialog.findButton()->click();
    // The current data source is offered as the starting file name, and the chosen path then takes
    // its place.
    EXPECT_EQ(asked, QStringList{"Select Database|old.db"});
    EXPECT_EQ(dialog.getDatasource(), "/home/dana/Quillory.db");
    dialog.setProvider("STANDARD");  // enabled, but there is nothing to look for
    dialog.findButton()->click();
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(LoginTest, RestoresTheDefaults)
{
    TfrmLogin dialog(nullptr, &secrets);
    dialog.setDefaultProvider(kSQLite);
    dialog.setDefaultDatasource("Quillory.db");
    dialog.setDefaultHost("");
    dialog.setDefaultUsername("dana");
    // The present values differ from the defaults in the fields checked below, so each of them has
    // to be set back by the button.
    dialog.setProvider("ORACLE");
    dialog.setDatasource("other");
    dialog.setUsername("robin");
    dialog.useDefaultsButton()->click();
    EXPECT_EQ(dialog.getProvider(), kSQLite);
    EXPECT_EQ(dialog.getDatasource(), "Quillory.db");
    EXPECT_EQ(dialog.getUsername(), "dana");
}

TEST_F(LoginTest, SavedConnectionKeepsItsPasswordOnlyInTheSecretStore)
{
    // Holds characters that have a meaning in connection strings and settings files. It must come
    // back from the store exactly as typed.
    const QString password = QStringLiteral("Pa55;word}=x");
    {
        TfrmLogin dialog(nullptr, &secrets);
        dialog.show();
        // Without a name nothing is saved.
        chooseWithKeys(dialog.providerList(), "ODBC: SQLite3");
        // The answer is laid ready before the click, because the message is asked for and answered
        // while the click is being handled.
        messageBox().answer(mrOk);
        dialog.saveConnectionButton()->click();
        ASSERT_EQ(messageBox().requests().size(), 1);
        EXPECT_EQ(messageBox().requests().at(0).text, "Provide a Connection Name first.");
        EXPECT_EQ(messageBox().requests().at(0).kind, mkWarning);
        EXPECT_EQ(messageBox().requests().at(0).topic, 20);
        // The warning is not enough by itself: the save must also have stopped before anything was
        // written.
        EXPECT_TRUE(TLoginStore::connectionNames().isEmpty());

        dialog.connectionList()->setEditText("Household");
        typeInto(dialog.sourceEdit(), "/srv/household.db");
        typeInto(dialog.hostEdit(), "books.local");
        typeInto(dialog.usernameEdit(), "dana");
        typeInto(dialog.passwordEdit(), password);
        dialog.rememberPasswordButton()->click();
        // The button is a toggle, so this makes sure the click turned it on. Without it the
        // password would not be kept and the checks after the save would mislead.
        ASSERT_TRUE(dialog.getRememberPassword());
        dialog.saveConnectionButton()->click();
        EXPECT_FALSE(dialog.isDirty());
        EXPECT_EQ(dialog.connectionNames(), QStringList{"Household"});
    }
    // The password is looked up under the connection's own key, apart from the settings that hold
    // its other fields.
    EXPECT_EQ(secrets.secrets.value(TLoginStore::connectionSecretKey("Household")), password);
    const QByteArray file = settingsFileBytes("Common");
    // Shows that the connection did reach this file, which gives the two checks for a missing
    // password below their meaning.
    EXPECT_TRUE(file.contains("books.local")) << file.toStdString();
    // Looks for the first part of the password alone, since the rest contains characters that a
    // settings file may write in an escaped form.
    EXPECT_FALSE(file.contains("Pa55")) << file.toStdString();
    EXPECT_FALSE(file.contains("Password")) << file.toStdString();

    // Choosing the name loads it, password included.
    TfrmLogin dialog(nullptr, &secrets);
    dialog.show();
    chooseWithKeys(dialog.connectionList(), "Household");
    EXPECT_EQ(dialog.getProvider(), "ODBC: SQLite3");
    EXPECT_EQ(dialog.getDatasource(), "/srv/household.db");
    EXPECT_EQ(dialog.getHost(), "books.local");
    EXPECT_EQ(dialog.getUsername(), "dana");
    EXPECT_EQ(dialog.getPassword(), password);
    // Filling the fields from a saved connection does not count as an edit. Otherwise the next
    // choice from the list would be ignored, as it is for a dirty dialog.
    EXPECT_FALSE(dialog.isDirty());

    // Saved again without remember-password, the kept password goes.
    typeInto(dialog.hostEdit(), "books2.local");
    dialog.saveConnectionButton()->click();
    // Saving without remember-password also removes a secret kept earlier under the same name, so
    // no old password outlives the user's choice.
    EXPECT_FALSE(secrets.secrets.contains(TLoginStore::connectionSecretKey("Household")));
}

TEST_F(LoginTest, SavedConnectionKeepsTheDatabaseItShowsAfterAnOdbcOne)
{
    const std::unique_ptr<TfrmLogin> made = dialogWithHouseholdBooks();
    ASSERT_TRUE(made);
    TfrmLogin& dialog = *made;
    ASSERT_TRUE(dialog.dataSourceNames().contains("Household Books"));
    // The fields are host, provider, source, user name and password, in that order. The false that
    // follows means that no password is to be remembered.
    TLoginStore::saveConnection("Office", {"", "ODBC Data Source", "Household Books", "dana", ""}, false, secrets);
    TLoginStore::saveConnection("Home", {"", kSQLite, "/home/dana/home.db", "dana", ""}, false, secrets);
    dialog.show();
    // Needed because the two connections were saved after the dialog had been built, when it had
    // already read the names.
    dialog.loadConnectionNames();

    // The data source of one saved login, then a database file of another, each saved
    // again: each keeps the database the dialog shows for it.
    chooseWithKeys(dialog.connectionList(), "Office");
    // The source of this login comes from the list of data sources, that of the next one from the
    // edit. The dialog must take the one that fits the provider it shows.
    EXPECT_EQ(dialog.getDatasource(), "Household Books");
    chooseWithKeys(dialog.connectionList(), "Home");
    EXPECT_EQ(dialog.getDatasource(), "/home/dana/home.db");
    // Changes the host alone. The source is then saved from what the dialog shows, so a leftover
    // "Household Books" from the earlier login would be caught here.
    typeInto(dialog.hostEdit(), "books.local");
    dialog.saveConnectionButton()->click();
    TSavedConnection home;
    // Read back through the store and not from the dialog, so the check is on what was saved.
    ASSERT_TRUE(TLoginStore::loadConnection("Home", home, secrets));
    EXPECT_EQ(home.source, "/home/dana/home.db");
    EXPECT_EQ(home.host, "books.local");

    // Typed after a data source was chosen from the list, under another provider.
    chooseWithKeys(dialog.providerList(), "ODBC Data Source");
    chooseWithKeys(dialog.dataSourceList(), "Household Books");
    // The list of data sources is hidden from here on, but it may still have its entry selected;
    // what counts is the text typed next.
    chooseWithKeys(dialog.providerList(), kSQLite);
    typeInto(dialog.sourceEdit(), "/home/dana/typed.db");
    dialog.connectionList()->setEditText("Typed");
    dialog.saveConnectionButton()->click();
    TSavedConnection typed;
    ASSERT_TRUE(TLoginStore::loadConnection("Typed", typed, secrets));
    EXPECT_EQ(typed.source, "/home/dana/typed.db");
}

TEST_F(LoginTest, APasswordTheSecretStoreRefusesIsReported)
{
    // A store that answers but keeps nothing (a locked or refusing keyring).
    class RefusingStore final : public ISecretStore {
    public:
        bool isAvailable() override { return true; }
        // The store reports itself available, so remember-password can be switched on, and the
        // refusal shows up no earlier than at the save.
        bool writeSecret(const QString&, const QString&) override { return false; }
        std::optional<QString> readSecret(const QString&) override { return std::nullopt; }
        bool deleteSecret(const QString&) override { return true; }
    } refusing;
    TfrmLogin dialog(nullptr, &refusing);
    dialog.show();
    chooseWithKeys(dialog.providerList(), kSQLite);
    dialog.connectionList()->setEditText("Household");
    typeInto(dialog.sourceEdit(), "/srv/household.db");
    typeInto(dialog.passwordEdit(), "s3cret");
    dialog.rememberPasswordButton()->click();
    messageBox().answer(mrOk);
    dialog.saveConnectionButton()->click();
    // The connection itself is saved although its password was refused; just the password is
    // missing from it.
    EXPECT_EQ(dialog.connectionNames(), QStringList{"Household"});
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().at(0).kind, mkWarning);
    EXPECT_TRUE(messageBox().requests().at(0).text.contains("password could not be kept"))
        << messageBox().requests().at(0).text.toStdString();
    // The warning may say that a password was lost but must not repeat it.
    EXPECT_FALSE(messageBox().requests().at(0).text.contains("s3cret"));

    // Nothing to keep, nothing to report.
    dialog.rememberPasswordButton()->click();
    // The second click switches remember-password off, so the next save has no password to hand to
    // the store.
    typeInto(dialog.hostEdit(), "books.local");
    dialog.saveConnectionButton()->click();
    // The count stays at 1, so the second save raised no message.
    EXPECT_EQ(messageBox().requests().size(), 1);
}

TEST_F(LoginTest, ChoosingAConnectionWhileDirtyLoadsNothing)
{
    TSavedConnection saved{"books.local", kSQLite, "household.db", "dana", ""};
    // Saved before the dialog is built, so the name is already in its list.
    TLoginStore::saveConnection("Household", saved, false, secrets);
    TfrmLogin dialog(nullptr, &secrets);
    dialog.show();
    // Typing makes the dialog dirty. The choice that follows must then leave the typed host alone,
    // though the saved one is "books.local".
    typeInto(dialog.hostEdit(), "typed");
    chooseWithKeys(dialog.connectionList(), "Household");
    EXPECT_EQ(dialog.getHost(), "typed");
}

TEST_F(LoginTest, PasswordValueInASettingsFileIsNeverUsed)
{
    TSavedConnection saved{"", kSQLite, "household.db", "dana", ""};
    TLoginStore::saveConnection("Household", saved, false, secrets);
    // The values are planted through QSettings directly, since the store does not write a password
    // into these files itself.
    QSettings common(QSettings::NativeFormat, QSettings::UserScope, "Vantrell Software", "Common");
    common.setValue("Login/Household/Password", "left-in-clear");
    QSettings program(QSettings::NativeFormat, QSettings::UserScope, "Vantrell Software", "Quillory");
    program.setValue("General/" + TLoginStore::autoLoginPrefix() + "Password", "left-in-clear");
    program.setValue("General/" + TLoginStore::autoLoginPrefix() + "RememberPassword", 1);
    // sync() writes the planted values out, so that the dialog's own reading finds them in the
    // files.
    common.sync();
    program.sync();

    TfrmLogin dialog(nullptr, &secrets);
    dialog.setRegistryKey(kProgramKey);
    dialog.loadAutoLogin();
    // True shows that the automatic login was really read, so the empty password below does not
    // come from a load that found nothing. The user name does the same for the saved connection
    // further down.
    EXPECT_TRUE(dialog.getRememberPassword());
    EXPECT_EQ(dialog.getPassword(), "");
    dialog.connectionList()->setEditText("Household");
    dialog.loadConnection();
    EXPECT_EQ(dialog.getUsername(), "dana");
    EXPECT_EQ(dialog.getPassword(), "");

    // Saving removes the clear values.
    dialog.saveConnection();
    // The connection and the automatic login lie in different files, so both saves are needed to
    // clear both planted values.
    dialog.saveAutoLogin();
    EXPECT_FALSE(settingsFileBytes("Common").contains("left-in-clear"));
    EXPECT_FALSE(settingsFileBytes("Quillory").contains("left-in-clear"));
}

TEST_F(LoginTest, AutomaticLoginIsRememberedWithItsPasswordInTheSecretStore)
{
    // Holds a semicolon, an equals sign and a brace, so it also shows that nothing is cut or
    // escaped on the way to the store and back.
    const QString password = QStringLiteral("auto;PWD=}x");
    {
        TfrmLogin dialog(nullptr, &secrets);
        // With automatic saving on and a key set, the run stores the login at OK and fills it in
        // again at the next start. Both must be set before the dialog runs.
        dialog.setAutoSave(true);
        dialog.setRegistryKey(kProgramKey);
        const bool ok = runDialog(dialog, [&] {
            chooseWithKeys(dialog.providerList(), "OLE: PostgreSQL Database Server");
            typeInto(dialog.sourceEdit(), "household");
            typeInto(dialog.hostEdit(), "db.local:5433");
            typeInto(dialog.usernameEdit(), "dana");
            typeInto(dialog.passwordEdit(), password);
            dialog.rememberPasswordButton()->click();
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
        ASSERT_TRUE(ok);
    }
    const QByteArray file = settingsFileBytes("Quillory");
    EXPECT_TRUE(file.contains("db.local")) << file.toStdString();
    EXPECT_FALSE(file.contains("auto;PWD")) << file.toStdString();
    EXPECT_FALSE(file.contains("Autologin.Password")) << file.toStdString();
    // The secret's key is derived from the program's settings key, so the same key has to be given
    // to find it again.
    EXPECT_EQ(secrets.secrets.value(TLoginStore::autoLoginSecretKey(kProgramKey)), password);

    TfrmLogin dialog(nullptr, &secrets);
    dialog.setAutoSave(true);
    dialog.setRegistryKey(kProgramKey);
    // The expectations of this run sit inside the steps. If those did not run the test would pass
    // without checking anything, which this flag rules out.
    bool checked = false;
    runDialog(dialog, [&] {
        checked = true;
        EXPECT_EQ(dialog.getProvider(), "OLE: PostgreSQL Database Server");
        EXPECT_EQ(dialog.getDatasource(), "household");
        EXPECT_EQ(dialog.getHost(), "db.local:5433");
        EXPECT_EQ(dialog.getUsername(), "dana");
        EXPECT_EQ(dialog.getPassword(), password);
        EXPECT_TRUE(dialog.getRememberPassword());
        // Remember-password off: the kept password goes at OK.
        dialog.rememberPasswordButton()->click();
        // Ends the run with OK, so the login is saved again, this time without remember-password.
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(checked);
    EXPECT_FALSE(secrets.secrets.contains(TLoginStore::autoLoginSecretKey(kProgramKey)));
    TAutoLoginValues values;
    ASSERT_TRUE(TLoginStore::loadAutoLogin(kProgramKey, values, secrets));
    // The choice itself is stored as false, which is not the same as having no value; the password
    // has none.
    EXPECT_EQ(values.rememberPassword, false);
    EXPECT_EQ(values.password, std::nullopt);

    // Cancel saves nothing.
    TfrmLogin cancelled(nullptr, &secrets);
    cancelled.setAutoSave(true);
    cancelled.setRegistryKey(kProgramKey);
    // The typed host is the trace to look for: it must not be in the file after Cancel.
    EXPECT_FALSE(runDialog(cancelled, [&] {
        typeInto(cancelled.hostEdit(), "elsewhere");
        QTest::mouseClick(cancelled.cancelButton(), Qt::LeftButton);
    }));
    EXPECT_FALSE(settingsFileBytes("Quillory").contains("elsewhere"));
}

TEST_F(LoginTest, ProviderThatIsNotInstalledFallsBackToTheDefaultAndTheDialogShows)
{
    QSettings program(QSettings::NativeFormat, QSettings::UserScope, "Vantrell Software", "Quillory");
    // A login left from a machine that had another driver. The name matches no entry, which would
    // make setProvider raise.
    program.setValue("General/" + TLoginStore::autoLoginPrefix() + "Provider", "ODBC: Vanished Driver 9");
    program.setValue("General/" + TLoginStore::autoLoginPrefix() + "Datasource", "household.db");
    program.sync();
    TSavedConnection saved{"", "ODBC: Vanished Driver 9", "household.db", "dana", ""};
    TLoginStore::saveConnection("Old machine", saved, false, secrets);
    // Saved with the text of a list entry and not with the controller's name for it, MSSQL.
    TSavedConnection classic{"", "SQL Server", "household", "dana", ""};
    TLoginStore::saveConnection("Office", classic, false, secrets);

    TfrmLogin dialog(nullptr, &secrets);
    dialog.setAutoSave(true);
    dialog.setRegistryKey(kProgramKey);
    bool shown = false;
    runDialog(dialog, [&] {
        // Read during the run, since the dialog is closed again when runDialog returns.
        shown = dialog.isVisible();
        EXPECT_EQ(dialog.getProvider(), TDataController::defaultProvider());
        // The provider alone is replaced; the rest of the stored login still arrives.
        EXPECT_EQ(dialog.getDatasource(), "household.db");
        chooseWithKeys(dialog.connectionList(), "Old machine");
        // Loading a saved connection falls back in the same way, and its user name is filled in as
        // usual.
        EXPECT_EQ(dialog.getProvider(), TDataController::defaultProvider());
        EXPECT_EQ(dialog.getUsername(), "dana");
        chooseWithKeys(dialog.connectionList(), "Office");
        // The expected value is computed, because it depends on the machine: MSSQL where that
        // provider can be used, the default where it cannot.
        EXPECT_EQ(dialog.getProvider(), TDataController::installedProviderOrDefault("MSSQL"));
    });
    EXPECT_TRUE(shown);
    // A provider that is there passes through unchanged, and an empty one stays empty instead of
    // becoming the default.
    EXPECT_EQ(TfrmLogin::usableProvider("ODBC: SQLite3"), "ODBC: SQLite3");
    EXPECT_EQ(TfrmLogin::usableProvider(""), "");
    // A direct write of an unknown provider still raises.
    EXPECT_THROW(dialog.setProvider("ODBC: Vanished Driver 9"), ELoginError);
}

TEST_F(LoginTest, WithoutASecretStoreNoPasswordIsKept)
{
    // The false makes the store report itself as not available, so the dialog switches off the
    // buttons that rely on a kept password.
    MemorySecretStore none(false);
    TfrmLogin dialog(nullptr, &none);
    EXPECT_FALSE(dialog.secretStoreAvailable());
    EXPECT_FALSE(dialog.rememberPasswordButton()->isEnabled());
    EXPECT_FALSE(dialog.bypassNextButton()->isEnabled());
    // Setting it from code has no effect either, so the disabled button cannot be bypassed.
    dialog.setRememberPassword(true);
    EXPECT_FALSE(dialog.getRememberPassword());
    dialog.setProvider(kSQLite);
    dialog.setPassword("kept-nowhere");
    dialog.connectionList()->setEditText("Household");
    // Saving still works without a store: the connection is written and just its password is left
    // out.
    dialog.saveConnection();
    dialog.setRegistryKey(kProgramKey);
    dialog.saveAutoLogin();
    EXPECT_FALSE(settingsFileBytes("Common").contains("kept-nowhere"));
    EXPECT_FALSE(settingsFileBytes("Quillory").contains("kept-nowhere"));
    EXPECT_TRUE(TLoginStore::connectionExists("Household"));
}

// Logins through the dialog reach the same database as a controller filled by hand.
class LoginDatabaseTest : public ::testing::TestWithParam<Engine> {
protected:
    // The word in Marker tells which database a connection has really reached. A failed ASSERT in
    // SetUp keeps GoogleTest from running the test's body.
    void SetUp() override
    {
        db = std::make_unique<TestDatabase>(GetParam());
        ASSERT_TRUE(db->isValid()) << db->error().toStdString();
        ASSERT_TRUE(db->exec("CREATE TABLE Marker (Word VARCHAR(20))"));
        ASSERT_TRUE(db->exec("INSERT INTO Marker VALUES ('real')"));
    }

    // Fills the dialog with the keyboard and mouse, as a user would, and presses OK.
    bool loginThroughDialog(TfrmLogin& dialog, const QString& password, const QString& screenName = {})
    {
        // A controller filled in by the fixture supplies the host and user name that suit the
        // engine. The password comes from the caller instead, so that a test can pass a different
        // one.
        TDataController reference;
        db->configure(reference);
        return runDialog(dialog, [&] {
            chooseWithKeys(dialog.providerList(), db->provider());
            typeInto(dialog.sourceEdit(), db->name());
            typeInto(dialog.hostEdit(), reference.getHost());
            typeInto(dialog.usernameEdit(), reference.getUsername());
            typeInto(dialog.passwordEdit(), password);
            if (!screenName.isEmpty())
                quillory::test::saveScreen(&dialog, screenName);
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
    }

    // Needs an open controller. A failure comes back as the error text in angle brackets, which
    // cannot equal a marker word, so the comparison fails and prints the reason.
    static QString marker(TDataController& controller)
    {
        QSqlQuery query(controller.connection(0)->database());
        if (!query.exec("SELECT Word FROM Marker") || !query.next())
            return QStringLiteral("<%1>").arg(query.lastError().text());
        return query.value(0).toString();
    }

    std::unique_ptr<TestDatabase> db;
    MemorySecretStore secrets;
};

TEST_P(LoginDatabaseTest, OpensTheSameConnectionAsAHandBuiltController)
{
    TfrmLogin dialog(nullptr, &secrets);
    TDataController reference;
    db->configure(reference);
    ASSERT_TRUE(loginThroughDialog(dialog, reference.getPassword(),
                                   QStringLiteral("login_") + quillory::test::engineName(GetParam())));
    TDataController dc;
    // The dialog's values are still there after it has closed, and this copies them into a
    // controller that has not been opened yet.
    dialog.applyTo(dc);
    EXPECT_EQ(dc.getProvider(), reference.getProvider());
    EXPECT_EQ(dc.getDatasource(), reference.getDatasource());
    EXPECT_EQ(dc.getHost(), reference.getHost());
    ASSERT_TRUE(dc.open());
    ASSERT_TRUE(reference.open());
    // Equal strings mean that the dialog added, dropped or changed nothing compared with the
    // controller set up by hand.
    EXPECT_EQ(dc.connection(0)->connectionString(), reference.connection(0)->connectionString());
    EXPECT_EQ(dc.connection(0)->driverName(), reference.connection(0)->driverName());
    EXPECT_EQ(dc.getDialect(), reference.getDialect());
    EXPECT_EQ(marker(dc), "real");
    // actionQuery returns false here although the insert works, as the next line shows by counting
    // 2 rows: 'real' from SetUp and 'dialog' from this line.
    EXPECT_FALSE(dc.actionQuery("INSERT INTO Marker VALUES ('dialog')"));
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM Marker").toInt(), 2);
}

TEST_P(LoginDatabaseTest, HostilePasswordAddsNoConnectionKeyAndIsNeverReported)
{
    // A second database that an added "Database=" key would reach instead.
    TestDatabase other(GetParam());
    ASSERT_TRUE(other.isValid()) << other.error().toStdString();
    ASSERT_TRUE(other.exec("CREATE TABLE Marker (Word VARCHAR(20))"));
    ASSERT_TRUE(other.exec("INSERT INTO Marker VALUES ('other')"));
    TDataController reference;
    db->configure(reference);
    // In an ODBC connection string a "}" ends a braced value. Put in as it stands, this password
    // would stop there, and the rest would be read as a second Database key and a PWD key.
    const QString hostile =
        reference.getPassword() + QStringLiteral("};Database=") + other.name() + QStringLiteral(";PWD=x=y;{");

    TfrmLogin dialog(nullptr, &secrets);
    ASSERT_TRUE(loginThroughDialog(dialog, hostile));
    // The dialog hands the password on whole; quoting it is left to the building of the connection
    // string.
    EXPECT_EQ(dialog.getPassword(), hostile);
    TDataController dc;
    dialog.applyTo(dc);
    // Both outcomes are accepted, since it depends on the engine whether a wrong password is
    // refused. What matters is where an opened connection leads and what an error says.
    bool opened = false;
    try {
        opened = dc.open();
    } catch (const TVantrellException& e) {
        // Refused by the server: the report never holds the password.
        EXPECT_FALSE(e.getTrace().contains(hostile)) << e.getTrace().toStdString();
        // Looks for a fragment as well, because quoting would change the braces and a search for
        // the whole password could then miss it.
        EXPECT_FALSE(e.getTrace().contains("PWD=x")) << e.getTrace().toStdString();
    }
    if (opened) {
        // 'other' would mean that the Database key inside the password had taken effect.
        EXPECT_EQ(marker(dc), "real");
        EXPECT_FALSE(dc.connection(0)->connectionString().contains(hostile));
    }

    // A failed login's report never shows the password either.
    TDataController failing;
    // A database that does not exist makes the login fail for another reason than the password, so
    // a different report gets checked.
    dialog.setDatasource(db->name() + QStringLiteral("_missing"));
    dialog.applyTo(failing);
    try {
        // The failure may come as a false result or as an exception; in the second case the trace
        // is searched for the password.
        EXPECT_FALSE(failing.open());
    } catch (const TVantrellException& e) {
        EXPECT_FALSE(e.getTrace().contains(hostile)) << e.getTrace().toStdString();
        EXPECT_FALSE(e.getTrace().contains("PWD=x")) << e.getTrace().toStdString();
    }
}

// Runs the tests above once for each of the four engines, with the engine in the test's name. The
// ODBC variants take the path through the driver manager to the same two kinds of database.
INSTANTIATE_TEST_SUITE_P(Engines, LoginDatabaseTest,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL, Engine::PostgreSQLOdbc,
                                           Engine::SQLiteOdbc),
                         quillory::test::engineParamName);

}  // namespace

// A remainder of one pixel is left uncovered, from two pixels on another picture is added: 91 = 3
// * 30 + 1 gives 3, while 92 = 3 * 30 + 2 gives 4.
TEST(ImageTiler, CountsWholePicturesAndARemainderOfAtLeastTwoPixels)
{
    EXPECT_EQ(TImageTiler::tileCount(100, 30), 4);  // remainder 10
    EXPECT_EQ(TImageTiler::tileCount(90, 30), 3);  // remainder 0
    EXPECT_EQ(TImageTiler::tileCount(91, 30), 3);  // remainder 1
    EXPECT_EQ(TImageTiler::tileCount(92, 30), 4);  // remainder 2
    // A picture without a size gives no tiles, where a plain division would divide by zero.
    EXPECT_EQ(TImageTiler::tileCount(10, 0), 0);
    // A brick pattern: odd columns half a picture lower.
    const QList<QPoint> expected = {{0, 0}, {30, 10}, {0, 20}, {30, 30}};
    // An area of 60 by 40 takes two columns and two rows of 30 by 20, listed row by row. The odd
    // column starts 20 / 2 = 10 lower, so its second tile runs from 30 to 50, past the area's
    // lower edge.
    EXPECT_EQ(TImageTiler::tilePositions(60, 40, 30, 20), expected);
}
