/*
 * Tests the preferences dialog from its controls down to the PermanentValues table, and its
 * opening from the main window. Most tests load a dialog, change controls directly or by simulated
 * input, store or cancel, and then compare the table, the sample pages on disk or a second dialog
 * with what was entered. Scripted modal runners play the user inside nested dialogs, and answers
 * for message boxes are queued before the step that asks. Calculator defaults, the automatic login
 * and program commands live outside a dialog, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <map>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/MessageDlg.h"
#include "shell/MainWindowFixture.h"
#include "shell/Preferences.h"
#include "shell/SettingsGateway.h"
#include "shell/TypefaceDialog.h"
#include "shell/TypefacePanel.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/Calculator.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/MessageDlgWindow.h"

using namespace quillory::test;

namespace {

// A value fit for each key's control, different from what a fresh household holds.
std::map<QString, QString> sampleValues(const QString& reportFolder)
{
    // The map is filled in two steps: keys of the same kind get a value by their ending, then
    // single keys get their own. A new preference that fits neither has no entry and is caught by
    // the size check in the round-trip test.
    std::map<QString, QString> values;
    for (const QString& key : TfrmPreferences::preferenceKeys()) {
        if (key.endsWith(".Name") || key == "BarcodeFont")
            values[key] = "DejaVu Serif";
        else if (key.endsWith(".Size"))
            values[key] = "12";
        else if (key.endsWith(".Color"))
            values[key] = "128";
        else if (key.endsWith(".Treatment"))
            values[key] = "BI";
    }
    // The values are in the form in which they are read back, such as "(555) 123-4567" for a
    // phone, so they can be compared unchanged after a round trip. The apostrophe in the address
    // and the letters outside ASCII check the quoting in SQL and the encoding.
    const std::map<QString, QString> others = {
        {"Address", "12 O'Brien Lane"},
        {"ReportRelativeTextSize", "7"},
        {"CellPhone", "(555) 123-4567"},
        {"City", "Zoëville"},
        {"FirstName", "Zoë"},
        {"HomePhone", "555-1234"},
        {"LastName", "Smith"},
        {"PostalCode", "60601-1234"},
        {"State", "IL"},
        {"WorkPhone", "(555) 765-4321"},
        {"ReportFolder", reportFolder},
        {"ReportAlternateRowColor", "12632256"},
        {"ReportAlternateColumnColor", "65535"},
        {"ReportAlternateRowCount", "2"},
        {"ShowExpectedBenefits", "YES"},
        {"MatchAfterBill", "YES"},
        {"MatchAfterEOB", "YES"},
        {"ShowReportsInBrowser", "YES"},
        {"MatchBillToVisit", "YES"},
        {"MatchEOBToVisit", "YES"},
        {"QuickCheckDefinedBenefits", "YES"},
        {"ShowHelloDialog", "YES"},
        {"IncludeLetterhead", "YES"},
        {"IncludeWorkPhone", "YES"},
        {"IncludeHomePhone", "YES"},
        {"IncludeCellPhone", "YES"},
        {"IncludeEMail", "YES"},
        {"EMail", "zoe@example.org"},
        {"DefaultState", "NY"},
        {"ReportSameWindow", "YES"},
        {"PrintAddressee", "YES"},
        {"PrintAddresseeBarcode", "YES"},
        {"BarcodeDelimiter", "|"},
        {"AddresseeLeading", "12"},
        {"CloseCalculatorAfterPaste", "YES"},
        {"CalculatorMode", "RPN1"},
        {"Salutation", "3"},
        {"DataSharingMode", "2"},
        {"GraphFill", "color.programmed"},
        {"GraphExploded", "YES"},
    };
    // Assignment lets a single value replace one that was chosen by its ending.
    for (const auto& [key, value] : others)
        values[key] = value;
    return values;
}

// A household database per test, with helpers that read PermanentValues without going through the
// dialog, so that an error in the dialog's own reading cannot hide one in its writing.
class PreferencesOnEngines : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        // The trailing slash is the stored form of the folder; the tests also join sample file
        // names directly to it.
        reportFolder = folder.path() + "/";
        // The samples go to the stored report folder: a private one for each test.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE PermanentValues SET Description = '%1' WHERE Identifier = "
                                            "'ReportFolder'")
                                 .arg(reportFolder)));
    }

    // Returns the stored Description as it is, so a test sees what was written and not what a
    // control makes of it.
    QVariant stored(const QString& key)
    {
        return db->value(QStringLiteral("SELECT Description FROM PermanentValues WHERE Identifier = '%1'").arg(key));
    }
    // Tells a row that is absent (0) from one that was stored twice (2), which reading the value
    // alone would not.
    int rows(const QString& key)
    {
        return db->value(QStringLiteral("SELECT COUNT(*) FROM PermanentValues WHERE Identifier = '%1'").arg(key))
            .toInt();
    }
    // Every row of the table as "key=Description".
    QStringList tableDump()
    {
        QStringList dump;
        // Ordered by key, so two dumps can be compared as lists. The query goes through the
        // program's shared data controller.
        TLiteQuery query(TDataController::instance(),
                         QStringLiteral("SELECT Identifier, Description FROM PermanentValues ORDER BY Identifier"));
        // If the query did not open, the loop is skipped and the dump stays empty.
        for (; query.isOpen() && !query.eof(); query.next())
            dump.append(query.asString(0) + "=" + query.asString(1));
        return dump;
    }

    // The directory and the samples in it are deleted when the test object is destroyed.
    QTemporaryDir folder;
    QString reportFolder;
};

// Stores a sample for every key, some of them without a row, and reads it back in a second dialog.
// An UPDATE alone would pass over the absent rows in silence, which is what the deletions bring
// out.
TEST_P(PreferencesOnEngines, EveryKeyRoundTripsAlsoWhereTheTableHasNoRow)
{
    // Some keys have lost their rows: storing them makes the rows again.
    const QStringList missing = {"FirstName", "GraphExploded", "Salutation", "ReportAlternateRowCount",
                                 "DisplaySmallTypeface.Treatment"};
    for (const QString& key : missing)
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM PermanentValues WHERE Identifier = '%1'").arg(key)));

    const std::map<QString, QString> values = sampleValues(reportFolder);
    // Equal sizes show that sampleValues left out no key and made up none, so the loops below
    // cover the whole set.
    ASSERT_EQ(values.size(), size_t(TfrmPreferences::kKeyCount));
    {
        TfrmPreferences dialog(nullptr);
        dialog.loadPreferences();
        // The delivered defaults show as they are stored.
        int delivered = 0;
        for (const QString& key : TfrmPreferences::preferenceKeys()) {
            // For a key without a stored value the control shows its own first state, which need
            // not read as empty; such keys are passed over.
            if (dialog.getLoadedValue(key).isEmpty())
                continue;
            ++delivered;
            EXPECT_EQ(dialog.getControlValue(key), dialog.getLoadedValue(key)) << key.toStdString();
        }
        // Makes sure that the loop compared something and did not skip nearly all keys as empty.
        EXPECT_GT(delivered, 40);
        // A colour may be a negative number; it has to come back from the control with its sign
        // and all its digits.
        EXPECT_EQ(dialog.getControlValue("DisplayHeadingsTypeface.Color"), "-2147483640");
        for (const auto& [key, value] : values)
            dialog.setControlValue(key, value);
        // A loop of its own, after all controls are set, so that a control which changes another
        // one is noticed.
        for (const auto& [key, value] : values)
            EXPECT_EQ(dialog.getControlValue(key), value) << key.toStdString();
        // The calculator takes its settings at once; the registry its login flag.
        const int logic = TfrmCalculator::defaultLogic();
        // These are defaults of the calculator class and not of the dialog. They are remembered
        // here and restored below, so that later tests find them as they were.
        const int lines = TfrmCalculator::defaultStackLines();
        const bool closes = TfrmCalculator::closeAfterPaste();
        const bool automaticLogin = TSettingsGateway::getAutomaticLogin();
        // Toggled instead of set to a fixed value, so that the store has to change the flag
        // whatever it was before.
        dialog.chkAutomaticLogin->setChecked(!automaticLogin);
        EXPECT_TRUE(dialog.storePreferences());
        // The sample mode "RPN1" arrives in the calculator as logic 2 with 0 stack lines.
        EXPECT_EQ(TfrmCalculator::defaultLogic(), 2);
        EXPECT_EQ(TfrmCalculator::defaultStackLines(), 0);
        EXPECT_TRUE(TfrmCalculator::closeAfterPaste());
        EXPECT_EQ(TSettingsGateway::getAutomaticLogin(), !automaticLogin);
        TfrmCalculator::setDefaultLogic(logic);
        TfrmCalculator::setDefaultStackLines(lines);
        TfrmCalculator::setCloseAfterPaste(closes);
        TSettingsGateway::setAutomaticLogin(automaticLogin);
    }
    EXPECT_TRUE(messageBox().requests().isEmpty());
    // Exactly one row: the key was inserted again, and not twice.
    for (const QString& key : missing)
        EXPECT_EQ(rows(key), 1) << key.toStdString();

    // A new dialog knows only what the table holds, so agreement here proves the storing and not
    // just the controls.
    TfrmPreferences again(nullptr);
    again.loadPreferences();
    for (const auto& [key, value] : values) {
        EXPECT_EQ(again.getControlValue(key), value) << key.toStdString();
        EXPECT_EQ(again.getLoadedValue(key), value) << key.toStdString();
    }
    // Loading alone must not count as a change, or Cancel would ask about edits nobody made.
    EXPECT_FALSE(again.isModified());
    // Unknown keys read as nothing and are not written anywhere.
    again.setControlValue("NoSuchKey", "x");
    EXPECT_EQ(again.getControlValue("NoSuchKey"), "");
    // Keys are compared with their case: "firstname" is not "FirstName" and reads as empty, like
    // an unknown key.
    EXPECT_EQ(again.getControlValue("firstname"), "");
}

// Lets one write in the middle of a store fail and checks that the earlier ones are undone, that
// one message is shown and that the edits remain in the dialog.
TEST_P(PreferencesOnEngines, AFailingWriteLeavesEveryStoredValueAsItWas)
{
    // A rule of the table that the last changed key breaks, so that the store fails
    // after several keys have already been written.
    if (engine() == Engine::SQLite) {
        // The trigger fires on UPDATE only. That suffices, since EMail has a row and is stored by
        // an UPDATE, as the statement in the message shows.
        ASSERT_TRUE(
            db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON PermanentValues WHEN NEW.Description = 'REFUSED' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else {
        // Adding the constraint also checks the existing rows. Those without a value pass, because
        // a CHECK that comes out as NULL is not a violation.
        ASSERT_TRUE(db->exec("ALTER TABLE PermanentValues ADD CONSTRAINT refuse CHECK ( Description <> 'REFUSED' )"));
    }
    // Taken after the rule is in place and before the dialog opens, as the state that must be
    // found again.
    const QStringList before = tableDump();

    TfrmPreferences dialog(nullptr);
    dialog.loadPreferences();
    dialog.setControlValue("Address", "1 Main St.");
    dialog.setControlValue("FirstName", "Ann");
    dialog.setControlValue("ShowHelloDialog", "YES");
    dialog.setControlValue("GraphExploded", "REFUSED");  // reads "NO": not the failing one
    dialog.setControlValue("EMail", "REFUSED");
    // Kept for the check that a failed store does not take over the new values as the loaded ones;
    // with them, the edits would no longer look like changes.
    const QString loadedAddress = dialog.getLoadedValue("Address");

    messageBox().answer(mrOk);
    EXPECT_FALSE(dialog.storePreferences());
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().kind, mkError);
    EXPECT_TRUE(messageBox().requests().first().text.contains("could not be stored"));
    // As the message box shows it: the failing statement on a line of its own.
    const QStringList lines = TfrmMessageDlgWindow::splitLines(messageBox().requests().first().text);
    // value(0) gives an empty string for an empty list, so a wrong message fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(lines.value(0), "Your preferences could not be stored, so none of them was changed.");
    EXPECT_TRUE(lines.contains("UPDATE PermanentValues SET Description = 'REFUSED' WHERE Identifier = 'EMail'"))
        << lines.join(" | ").toStdString();
    // The complete table is compared, not just the edited keys, so any other write that got
    // through would show as well.
    EXPECT_EQ(tableDump(), before);
    EXPECT_EQ(dialog.getLoadedValue("Address"), loadedAddress);
    // The edits stay, so that the user can try again.
    EXPECT_EQ(dialog.getControlValue("Address"), "1 Main St.");
}

QString readFile(const QString& path)
{
    // A file that cannot be opened reads as a null string. Checks that some text is absent would
    // then pass, so callers also check that the file exists or that some text is present.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Stores the sample values, so that a dialog opened afterwards starts unmodified.
void storeSampleValues(const QString& reportFolder)
{
    // A household as delivered has keys without a value. Storing a sample for all of them gives a
    // start where controls and table agree.
    TfrmPreferences dialog(nullptr);
    dialog.loadPreferences();
    for (const auto& [key, value] : sampleValues(reportFolder))
        dialog.setControlValue(key, value);
    // A failure here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(dialog.storePreferences());
}

// Uses key events instead of setText, so the edit reacts as it does to a person. The Delete key
// empties it first, which also makes an empty text work.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The question about lost changes depends on the edits kept in the table. The automatic-login box
// belongs to the registry and does not count, though Cancel must leave its value alone too.
TEST_P(PreferencesOnEngines, CancelAsksOnlyAfterChangesAndNoKeepsTheEdits)
{
    storeSampleValues(reportFolder);
    const bool automaticLogin = TSettingsGateway::getAutomaticLogin();

    // Untouched but for the automatic-login box: Cancel closes without asking, and the
    // registry keeps its value.
    {
        TfrmPreferences dialog(nullptr);
        ScriptedModalRunner runner([&](QDialog&) {
            // The lambda acts as the user while the dialog is open, and the value it returns is
            // the result with which the dialog ends.
            dialog.chkAutomaticLogin->setChecked(!dialog.chkAutomaticLogin->isChecked());
            return int(mrCancel);
        });
        EXPECT_FALSE(dialog.execute());
        EXPECT_EQ(runner.runs(), 1);
        EXPECT_TRUE(messageBox().requests().isEmpty());
        EXPECT_EQ(TSettingsGateway::getAutomaticLogin(), automaticLogin);
    }

    // An edit, then Cancel: No goes back to the dialog with the edit as it was; Yes
    // leaves without storing.
    TfrmPreferences dialog(nullptr);
    // Collects the content of the edit at each showing. Two equal entries prove that going back
    // did not reload the dialog.
    QStringList seen;
    // The lambda refers to the runner being constructed, which works because it is called only
    // later, from execute(). runs() already includes the current showing: 1 on the first, 2 on the
    // second.
    ScriptedModalRunner runner([&](QDialog&) {
        if (runner.runs() == 1)
            typeInto(dialog.txtFirstName, "Ann");
        seen.append(dialog.txtFirstName->text());
        // The second time the window's close box is used: a cancel too.
        return runner.runs() == 1 ? int(mrCancel) : int(QDialog::Rejected);
    });
    // Round 1 types "Ann" and cancels, and No brings the dialog back; round 2 rejects, and Yes
    // ends it. That gives two showings and two questions.
    messageBox().answer(mrNo);
    messageBox().answer(mrYes);
    EXPECT_FALSE(dialog.execute());
    EXPECT_EQ(runner.runs(), 2);
    EXPECT_EQ(seen, QStringList({"Ann", "Ann"}));
    ASSERT_EQ(messageBox().requests().size(), 2);
    EXPECT_EQ(messageBox().requests().first().text, "Are you sure that you want to discard your changes?");
    EXPECT_EQ(messageBox().requests().first().kind, mkWarning);
    EXPECT_EQ(messageBox().requests().first().buttons, mbYesNo);
    EXPECT_EQ(messageBox().requests().first().topic, 1009);
    // Still the sample name, so discarding wrote nothing.
    EXPECT_EQ(stored("FirstName").toString(), "Zoë");
}

// Two ways to store: the OK button and the wizard button. The return value of execute() tells them
// apart, being true only when the caller should go on to the wizard.
TEST_P(PreferencesOnEngines, OKStoresTheEditsAndTheWizardButtonStoresThemToo)
{
    storeSampleValues(reportFolder);
    {
        TfrmPreferences dialog(nullptr);
        ScriptedModalRunner runner([&](QDialog&) {
            typeInto(dialog.txtDefaultState, "ca");
            // On its box, where a person clicks it.
            QTest::mouseClick(dialog.chkShowHelloDialog, Qt::LeftButton, {},
                              QPoint(8, dialog.chkShowHelloDialog->height() / 2));
            return int(mrOk);
        });
        // False although the edits were stored: the result speaks of the wizard, not of success.
        EXPECT_FALSE(dialog.execute());
        // What was typed stays in the edit; the stored value is upper-cased.
        EXPECT_EQ(dialog.txtDefaultState->text(), "ca");
    }
    EXPECT_EQ(stored("DefaultState").toString(), "CA");
    EXPECT_EQ(stored("ShowHelloDialog").toString(), "NO");

    TfrmPreferences dialog(nullptr);
    ScriptedModalRunner runner([&](QDialog&) {
        typeInto(dialog.txtCity, "Springfield");
        // The click both stores and closes, so the dialog is already finished when the lambda
        // returns.
        dialog.cmdWizard->click();
        return int(mrCancel);  // not reached: the wizard button closes the dialog
    });
    EXPECT_TRUE(dialog.execute());
    EXPECT_EQ(runner.runs(), 1);
    EXPECT_EQ(stored("City").toString(), "Springfield");
    // Storing through the wizard button asks nothing, even though the city had been changed.
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

// Checks how controls are turned into stored text: the folder's separator, phone formats, boxes
// that are disabled, the track bar and radio groups given a text they do not know.
TEST_P(PreferencesOnEngines, EditsAreReadInTheirStoredForms)
{
    TfrmPreferences dialog(nullptr);
    dialog.loadPreferences();
    dialog.enableControls();

    // The report folder gains its trailing separator once it is read.
    dialog.txtReportFolder->setText(folder.path());
    // Reading is not free of effects here: getControlValue also writes the completed path back
    // into the edit, as the next check shows.
    EXPECT_EQ(dialog.getControlValue("ReportFolder"), folder.path() + "/");
    EXPECT_EQ(dialog.txtReportFolder->text(), folder.path() + "/");
    dialog.txtReportFolder->setText("");
    // An empty folder stays empty. Adding the separator would make "/" of it, which is the root
    // directory.
    EXPECT_EQ(dialog.getControlValue("ReportFolder"), "");

    // Phones are formatted when read; a number too long to format is kept as typed.
    dialog.txtHomePhone->setText("15551234567");
    // Eleven digits with a leading 1: the 1 is dropped and the other ten are grouped as 3, 3 and
    // 4.
    EXPECT_EQ(dialog.getControlValue("HomePhone"), "(555) 123-4567");
    const QString tooLong(40, QLatin1Char('9'));
    dialog.txtHomePhone->setText(tooLong);
    EXPECT_EQ(dialog.getControlValue("HomePhone"), tooLong);

    // The barcode box checked while the addressee is not printed: disabled, and "NO".
    dialog.chkPrintAddressee->setChecked(false);
    dialog.chkPrintAddresseeBarcode->setChecked(true);
    EXPECT_FALSE(dialog.chkPrintAddresseeBarcode->isEnabled());
    // The tick is still there, but a disabled box reads as "NO". Once the addressee is printed
    // again the same tick reads as "YES", so nothing the user chose is lost.
    EXPECT_EQ(dialog.getControlValue("PrintAddresseeBarcode"), "NO");
    dialog.chkPrintAddressee->setChecked(true);
    EXPECT_EQ(dialog.getControlValue("PrintAddresseeBarcode"), "YES");

    // The track bar's ends.
    struct Track {
        int position;
        const char* label;
        const char* value;
    };
    // The label counts from the middle: position minus 5, so 0 gives -5 and 10 gives +5. The
    // stored text is the plain position.
    for (const Track& t :
         {Track{0, "-5 - Smallest", "0"}, Track{5, " 0 - Normal", "5"}, Track{10, "+5 - Largest", "10"}}) {
        dialog.trackReportRelativeTextSize->setValue(t.position);
        EXPECT_EQ(dialog.lblReportRelativeTextSize->text(), t.label);
        EXPECT_EQ(dialog.getControlValue("ReportRelativeTextSize"), t.value);
    }
    // A run of changes starts the timer once; when it fires, the sample follows.
    EXPECT_TRUE(dialog.timerRelativeTextSize->isActive());
    // Calls the timer's handler directly instead of waiting for it. The handler has to stop the
    // timer, or the sample would be rebuilt again and again.
    dialog.timerRelativeTextSizeTimer();
    EXPECT_FALSE(dialog.timerRelativeTextSize->isActive());

    // Radio groups with texts outside their list fall back as designed.
    struct Radio {
        const char* key;
        const char* loaded;
        const char* read;
    };
    // Texts must match exactly: "rpn1" in lower case is unknown and ends as "RPN4". For
    // DataSharingMode a known "1" comes first and the unknown "7" after it, so the latter must
    // also clear the box that the former had checked.
    for (const Radio& r : {Radio{"CalculatorMode", "rpn1", "RPN4"}, Radio{"GraphFill", "rainbow", "pattern"},
                           Radio{"DataSharingMode", "1", "1"}, Radio{"DataSharingMode", "7", "3"},
                           Radio{"ShowReportsInBrowser", "maybe", "NO"}}) {
        SCOPED_TRACE(r.key);
        dialog.setControlValue(r.key, r.loaded);
        EXPECT_EQ(dialog.getControlValue(r.key), r.read);
    }
    // Relies on "7" being the last mode loaded in the loop above: no box is checked, and that
    // state reads as "3".
    EXPECT_FALSE(dialog.chkDataSharingMulti->isChecked() || dialog.chkDataSharingChecked->isChecked() ||
                 dialog.chkDataSharingUnchecked->isChecked());
}

// Boxes switch other controls on and off. The barcode fields depend on two boxes at once, the
// addressee and the barcode box.
TEST_P(PreferencesOnEngines, DependentControlsFollowTheirBoxes)
{
    TfrmPreferences dialog(nullptr);
    dialog.loadPreferences();
    struct Case {
        bool addressee, barcode, letterhead, applicationWindow;
    };
    // The fourth case has the barcode ticked but no addressee, so the barcode fields must be off
    // in spite of the tick. The last case leaves everything on for the check after the loop.
    const Case cases[] = {
        {false, false, false, false}, {true, false, true, true}, {true, true, false, false},
        {false, true, true, true},    {true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.addressee << c.barcode << c.letterhead << c.applicationWindow);
        // All four choices are set before anything is checked, since the state left by the
        // previous case must not matter.
        dialog.chkPrintAddressee->setChecked(c.addressee);
        dialog.chkPrintAddresseeBarcode->setChecked(c.barcode);
        dialog.chkIncludeLetterhead->setChecked(c.letterhead);
        (c.applicationWindow ? dialog.chkReportWindowApplication : dialog.chkReportWindowBrowser)->setChecked(true);
        EXPECT_EQ(dialog.chkPrintAddresseeBarcode->isEnabled(), c.addressee);
        EXPECT_EQ(dialog.txtAddresseeLeading->isEnabled(), c.addressee);
        EXPECT_EQ(dialog.lblAddresseeLeading->isEnabled(), c.addressee);
        // The casts give the list one element type, as the controls are of different classes.
        for (QWidget* w :
             {static_cast<QWidget*>(dialog.txtBarcodeFont), static_cast<QWidget*>(dialog.lblBarcodeFont),
              static_cast<QWidget*>(dialog.txtBarcodeDelimiter), static_cast<QWidget*>(dialog.lblBarcodeDelimiter)})
            EXPECT_EQ(w->isEnabled(), c.addressee && c.barcode) << w->objectName().toStdString();
        for (QWidget* w :
             {static_cast<QWidget*>(dialog.txtLetterHeadTypeface), static_cast<QWidget*>(dialog.chkIncludeHomePhone),
              static_cast<QWidget*>(dialog.chkIncludeWorkPhone), static_cast<QWidget*>(dialog.chkIncludeCellPhone),
              static_cast<QWidget*>(dialog.chkIncludeEMail)})
            EXPECT_EQ(w->isEnabled(), c.letterhead) << w->objectName().toStdString();
        EXPECT_EQ(dialog.chkReportsSameWindow->isEnabled(), c.applicationWindow);
        EXPECT_EQ(dialog.chkReportsNotSameWindow->isEnabled(), c.applicationWindow);
    }
    // The barcode panel shows the ZIP code between delimiters once the ZIP edit is left.
    dialog.txtBarcodeDelimiter->setText("|");
    dialog.txtZipCode->setText("60601");
    // enableControls is called directly in place of moving the focus out of the ZIP edit; it
    // rebuilds the text from the delimiter and the code, here "|" + "60601" + "|".
    dialog.enableControls();
    EXPECT_EQ(dialog.txtBarcodeFont->text(), "|60601|");
}

// Puts markup into every text that reaches the sample pages and checks that it comes out as text.
// Each place has its own rule: entities in HTML, a backslash before the quote in the style sheet.
TEST_P(PreferencesOnEngines, SamplesEncodeEveryTextOfTheUsersAndStayPrivate)
{
    TfrmPreferences dialog(nullptr);
    dialog.loadPreferences();
    // Holds the characters with a meaning in HTML, namely angle brackets, both quotes and the
    // ampersand, and a letter outside ASCII.
    const QString hostile = "<script>alert('x')</script> & \"Zoë\"";
    for (const char* key : {"FirstName", "LastName", "Address", "City", "State", "PostalCode", "HomePhone", "WorkPhone",
                            "CellPhone", "EMail"})
        dialog.setControlValue(key, hostile);
    dialog.txtBarcodeDelimiter->setText("<");
    // A typeface name is written inside a quoted attribute in the letter and inside a style sheet
    // in the report, so this one tries to close the quote as well as the style element.
    for (const char* key : {"LetterHeadTypeface.Name", "LetterBodyTypeface.Name", "BarcodeFont",
                            "ReportTitlesTypeface.Name", "ReportBodyTypeface.Name"})
        dialog.setControlValue(key, "Evil\" onload=\"x</style><script>");
    dialog.setControlValue("PrintAddressee", "YES");
    dialog.setControlValue("PrintAddresseeBarcode", "YES");
    dialog.setControlValue("IncludeLetterhead", "YES");
    dialog.setControlValue("IncludeHomePhone", "YES");
    dialog.setControlValue("IncludeWorkPhone", "YES");
    dialog.setControlValue("IncludeCellPhone", "YES");
    dialog.setControlValue("IncludeEMail", "YES");
    // Another folder typed: the samples still go to the stored one.
    QTemporaryDir other;
    // The path in the edit has not been stored yet; until it is, the samples must not appear in
    // that folder.
    dialog.txtReportFolder->setText(other.path());
    dialog.refreshSampleLetter();
    dialog.refreshSampleReport();

    for (const char* name : {"SampleLetter.html", "SampleReport.html"}) {
        SCOPED_TRACE(name);
        const QString path = reportFolder + name;
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_FALSE(QFile::exists(other.path() + "/" + name));
        // Masks the rights of group and others and expects none of them, because the samples carry
        // the user's name, address and phone numbers.
        EXPECT_EQ(
            QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
        const QString page = readFile(path);
        // The tag was part of the input, so finding it unchanged anywhere in the page means that
        // one text was written without encoding.
        EXPECT_FALSE(page.contains("<script>")) << page.toStdString();
        EXPECT_FALSE(page.contains("</style><")) << page.toStdString();
    }
    const QString letter = readFile(reportFolder + "SampleLetter.html");
    EXPECT_FALSE(letter.contains("\" onload")) << letter.toStdString();
    EXPECT_TRUE(letter.contains("&lt;script&gt;"));
    // In the attribute the quote becomes an entity, so the face name does not end there.
    EXPECT_TRUE(letter.contains("<font face=\"Evil&quot;"));
    // The delimiter typed as "<" goes through the encoding too and encloses the digits as "&lt;".
    EXPECT_TRUE(letter.contains("&lt;606011234122&lt;"));
    const QString report = readFile(reportFolder + "SampleReport.html");
    // The report names the face in a style sheet, where entities are not decoded; there the quote
    // is escaped by a backslash.
    EXPECT_TRUE(report.contains("font-family: \"Evil\\\""));
    // The sample shows in its page's browser control.
    EXPECT_TRUE(dialog.browserLetter->toPlainText().contains("<script>"));
    EXPECT_TRUE(dialog.WebBrowser->toPlainText().contains("Example - Benefit Classes"));

    // A second refresh writes the same file again, not a numbered copy.
    dialog.refreshSampleLetter();
    EXPECT_FALSE(QFile::exists(reportFolder + "SampleLetter (1).html"));
}

// Runs one dialog through combinations of the letter boxes and looks for texts that must or must
// not be in the written file.
TEST_P(PreferencesOnEngines, TheSampleLetterFollowsTheLetterBoxes)
{
    TfrmPreferences dialog(nullptr);
    dialog.loadPreferences();
    dialog.setControlValue("Address", "1 Elm St.");
    dialog.setControlValue("HomePhone", "555-1111");
    dialog.setControlValue("WorkPhone", "555-2222");
    struct Case {
        const char* name;
        bool letterhead, home, work, addressee;
        const char* leading;
        QStringList present;
        QStringList absent;
    };
    // Labels appear once two phones are printed: one alone gives ">555-1111<", two give "Home
    // Phone: 555-1111" and "Work Phone: 555-2222". The leading is used for "12" but not for "x" or
    // "0". The last case never set a city, so its line is just the comma and the spaces between
    // empty parts.
    const QList<Case> cases = {
        {"one phone has no label", true, true, false, false, "", {">555-1111<"}, {"Home Phone: ", "Dr. John Smith"}},
        {"two phones have labels", true, true, true, false, "", {"Home Phone: 555-1111", "Work Phone: 555-2222"}, {}},
        {"addressee with leading",
         false,
         false,
         false,
         true,
         "12",
         {"Dr. John Smith and Associates", "class=\"LEADING\"", "font-size: 12pt"},
         {"555-1111"}},
        {"leading not a number", false, false, false, true, "x", {"Dr. John Smith"}, {"LEADING"}},
        {"no letterhead: the sender's address follows the date, and its city line also when empty",
         false,
         true,
         false,
         false,
         "0",
         {"1 Elm St.", ">,  </font>"},
         {"555-1111", "LEADING"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets all the boxes, so nothing carries over from the case before.
        dialog.setControlValue("IncludeLetterhead", TfrmPreferences::boolToYesNo(c.letterhead));
        dialog.setControlValue("IncludeHomePhone", TfrmPreferences::boolToYesNo(c.home));
        dialog.setControlValue("IncludeWorkPhone", TfrmPreferences::boolToYesNo(c.work));
        dialog.setControlValue("PrintAddressee", TfrmPreferences::boolToYesNo(c.addressee));
        dialog.txtAddresseeLeading->setText(c.leading);
        dialog.refreshSampleLetter();
        // The page writes the spaces of its texts as entities; turning them back lets the expected
        // texts be given in readable form.
        const QString letter = readFile(reportFolder + "SampleLetter.html").replace("&#x20;", " ");
        for (const QString& text : c.present)
            EXPECT_TRUE(letter.contains(text)) << text.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(letter.contains(text)) << text.toStdString();
    }
}

// Takes a picture of each page in two states and checks that the samples are loaded. The fresh
// state has to come first, because storing the samples changes the database for good.
TEST_P(PreferencesOnEngines, EveryPageAsTheUserSeesIt)
{
    const char* const names[] = {"personal", "general", "reporting", "letter", "graphs"};
    // As delivered, then filled in.
    for (const char* state : {"fresh", "filled"}) {
        // Done before the dialog is created, so that it loads the stored samples.
        if (QLatin1String(state) == QLatin1String("filled"))
            storeSampleValues(reportFolder);
        TfrmPreferences dialog(nullptr);
        ScriptedModalRunner runner([&](QDialog&) {
            // The five pages match the five names above and the tab count checked below; adding a
            // page means changing all three.
            for (int page = 0; page < 5; ++page) {
                dialog.showPage(page);
                // Lets the page just selected be laid out and painted before its picture is taken.
                QCoreApplication::processEvents();
                saveScreen(&dialog, QStringLiteral("preferences-%1-%2").arg(state, names[page]));
            }
            EXPECT_FALSE(dialog.WebBrowser->toPlainText().isEmpty());
            EXPECT_FALSE(dialog.browserLetter->toPlainText().isEmpty());
            return int(QDialog::Rejected);
        });
        messageBox().answer(mrYes);  // a fresh household differs from what the controls show
        dialog.execute();
        EXPECT_EQ(dialog.windowTitle(), "Preferences");
        EXPECT_EQ(dialog.PageControl1->count(), 5);
        // Drops the recorded messages and any answer left over, so that the second state starts
        // clean.
        messageBox().reset();
    }
}

// Storing a graph typeface also looks up its font file. A face without a file is reported, but the
// store still succeeds and leaves the old file entry as it is.
TEST_P(PreferencesOnEngines, TheGraphTypefacesStoreTheirFontFiles)
{
    // One file row is missing: it is made.
    ASSERT_TRUE(db->exec("DELETE FROM PermanentValues WHERE Identifier = 'GraphLegendTypeface.Filename'"));
    // A recognisable old value: if it is still there afterwards, the failed lookup did not
    // overwrite it.
    ASSERT_TRUE(
        db->exec("UPDATE PermanentValues SET Description = '/old/file.ttf' WHERE Identifier = "
                 "'GraphTitlesTypeface.Filename'"));
    TfrmPreferences dialog(nullptr);
    dialog.loadPreferences();
    dialog.setControlValue("GraphTitlesTypeface.Name", "No Such Typeface At All");
    dialog.setControlValue("GraphLegendTypeface.Name", "DejaVu Sans");
    dialog.setControlValue("City", "Springfield");
    messageBox().answer(mrOk);
    // True in spite of the message: a font file that cannot be found does not undo the other
    // preferences.
    EXPECT_TRUE(dialog.storePreferences());
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().text,
              "Unable to locate a Truetype font program for No Such Typeface At All.");
    EXPECT_EQ(messageBox().requests().first().buttons, mbOK);
    EXPECT_EQ(stored("GraphTitlesTypeface.Filename").toString(), "/old/file.ttf");
    const QString legendFile = stored("GraphLegendTypeface.Filename").toString();
    // The row was deleted above, so the path must have been inserted, and it has to name a real
    // file. This needs the DejaVu Sans font on the machine that runs the test.
    EXPECT_TRUE(QFile::exists(legendFile)) << legendFile.toStdString();
    // The rest is stored all the same.
    EXPECT_EQ(stored("City").toString(), "Springfield");
    EXPECT_EQ(stored("GraphTitlesTypeface.Name").toString(), "No Such Typeface At All");
}

// First loads a table with many extra rows, then one that is gone. Loading must throw in the
// second case, so that a dialog full of empty controls is not shown and then stored over the
// user's values.
TEST_P(PreferencesOnEngines, AnUnreadableTableStopsTheLoadingAndEveryRowIsKept)
{
    // Many rows of other keys are kept too, beyond any fixed count.
    for (int i = 0; i < 260; ++i)
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO PermanentValues ( Identifier, Description ) VALUES "
                                            "( 'Other.%1', 'v%1' )")
                                 .arg(i)));
    {
        TfrmPreferences dialog(nullptr);
        dialog.loadPreferences();
        EXPECT_GE(dialog.loadedValueCount(), 260);
        // The inserted keys run from 0 to 259, so this is the last of them and the next one must
        // read as empty.
        EXPECT_EQ(dialog.getLoadedValue("Other.259"), "v259");
        EXPECT_EQ(dialog.getLoadedValue("Other.260"), "");
        EXPECT_FALSE(dialog.isLoading());
    }

    ASSERT_TRUE(db->exec("DROP TABLE PermanentValues"));
    TfrmPreferences dialog(nullptr);
    // The failed query puts up a box of its own before the exception is thrown, so an answer has
    // to be waiting.
    messageBox().answer(mrCancel);  // the data controller's box for the failed SELECT
    EXPECT_THROW(dialog.loadPreferences(), EPreferencesError);
    // The loading flag must be cleared on the way out through the exception as well.
    EXPECT_FALSE(dialog.isLoading());
    ScriptedModalRunner runner([](QDialog&) { return int(mrOk); });
    // A second answer, because execute() loads the table again and fails the same way.
    messageBox().answer(mrCancel);
    EXPECT_THROW(dialog.execute(), EPreferencesError);
    EXPECT_EQ(runner.runs(), 0);  // never shown
}

// Opens the typeface, colour and folder pickers by real clicks, once cancelled and once confirmed.
// The controls may change only in the second case.
TEST_P(PreferencesOnEngines, ThePickersChangeTheirControlsOnlyWhenConfirmed)
{
    TfrmPreferences dialog(nullptr);
    dialog.loadPreferences();
    // The dialog is really shown, and the right page chosen, because the clicks go to visible
    // controls.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.showPage(TfrmPreferences::pgReporting);

    // The typeface: cancelled, then confirmed; the sample report follows either way.
    const QString before = dialog.txtTitlesTypeface->text();
    // Removed so that its presence after the cancelled picker proves a new sample was written.
    QFile::remove(reportFolder + "SampleReport.html");
    {
        ScriptedModalRunner runner([](QDialog& d) {
            // A choice is made and then rejected; cancelling without a choice would not show
            // whether it is discarded.
            static_cast<QFontDialog&>(d).setCurrentFont(QFont("DejaVu Sans Mono", 20));
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(dialog.txtTitlesTypeface, Qt::LeftButton);
        EXPECT_EQ(runner.runs(), 1);
    }
    EXPECT_EQ(dialog.txtTitlesTypeface->text(), before);
    EXPECT_TRUE(QFile::exists(reportFolder + "SampleReport.html"));
    {
        ScriptedModalRunner runner([](QDialog& d) {
            QFont font("DejaVu Sans Mono", 20);
            font.setBold(true);
            static_cast<QFontDialog&>(d).setCurrentFont(font);
            static_cast<TTypefaceDialog&>(d).setSelectedColor(clNavy);
            saveScreen(&d, QStringLiteral("preferences-typeface"));
            d.accept();
            return int(QDialog::Accepted);
        });
        // One runner serves both pickers with the same choice, so the two captions can be
        // compared: the report title shows face and size, the display heading also style and
        // colour.
        QTest::mouseClick(dialog.txtTitlesTypeface, Qt::LeftButton);
        QTest::mouseClick(dialog.txtDisplayHeadingsTypeface, Qt::LeftButton);
    }
    EXPECT_EQ(dialog.getControlValue("ReportTitlesTypeface.Name"), "DejaVu Sans Mono");
    EXPECT_EQ(dialog.getControlValue("ReportTitlesTypeface.Size"), "20");
    EXPECT_EQ(dialog.txtTitlesTypeface->text(), "DejaVu Sans Mono, 20 pt.");
    EXPECT_EQ(dialog.txtDisplayHeadingsTypeface->text(), "DejaVu Sans Mono, 20 pt., Bold, Navy Blue");
    EXPECT_EQ(dialog.getControlValue("DisplayHeadingsTypeface.Treatment"), "B");
    // clNavy is 128 in blue, which TColor keeps in the third byte: 128 * 65536 = 8388608.
    EXPECT_EQ(dialog.getControlValue("DisplayHeadingsTypeface.Color"), "8388608");
    EXPECT_TRUE(readFile(reportFolder + "SampleReport.html").contains("\"DejaVu Sans Mono\""));

    // The colour swatch.
    {
        ScriptedModalRunner runner([](QDialog& d) {
            static_cast<TfrmColorPicker&>(d).setTheColor(clRed);
            return int(mrCancel);
        });
        QTest::mouseClick(dialog.ShapeAlternateRows, Qt::LeftButton);
        EXPECT_EQ(runner.runs(), 1);
    }
    // Still white, 16777215 or hexadecimal FFFFFF, since the red was chosen and then cancelled.
    EXPECT_EQ(dialog.getControlValue("ReportAlternateRowColor"), "16777215");
    {
        ScriptedModalRunner runner([](QDialog& d) {
            static_cast<TfrmColorPicker&>(d).setTheColor(clRed);
            return int(mrOk);
        });
        QTest::mouseClick(dialog.ShapeAlternateRows, Qt::LeftButton);
    }
    // Red sits in the lowest byte of a TColor, so pure red is stored as 255.
    EXPECT_EQ(dialog.getControlValue("ReportAlternateRowColor"), "255");

    // The folder: the chosen one, without a trailing separator until it is read.
    QTemporaryDir chosen;
    {
        ScriptedModalRunner runner([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Select Reports Folder");
            static_cast<QFileDialog&>(d).setDirectory(chosen.path());
            return int(QDialog::Rejected);
        });
        dialog.cmdPickReportFolder->click();
    }
    // The dialog was pointed at the folder and then rejected, so the edit must not hold it.
    EXPECT_NE(dialog.txtReportFolder->text(), chosen.path());
    {
        ScriptedModalRunner runner([&](QDialog& d) {
            static_cast<QFileDialog&>(d).setDirectory(chosen.path());
            return int(QDialog::Accepted);
        });
        dialog.cmdPickReportFolder->click();
    }
    // The edit takes the path as picked; the separator is added only by the read in the next line,
    // so the order of these two checks matters.
    EXPECT_EQ(dialog.txtReportFolder->text(), chosen.path());
    EXPECT_EQ(dialog.getControlValue("ReportFolder"), chosen.path() + "/");
}

// Formatting happens when the focus moves on. Seven digits become "555-1234"; a number that cannot
// be formatted brings one message and stays as typed.
TEST_P(PreferencesOnEngines, PhoneNumbersAreFormattedWhenTheirEditIsLeft)
{
    TfrmPreferences dialog(nullptr);
    dialog.loadPreferences();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Focus events are delivered in the active window, and the formatting depends on them.
    dialog.activateWindow();
    typeInto(dialog.txtHomePhone, "5551234");
    dialog.txtCity->setFocus();
    EXPECT_EQ(dialog.txtHomePhone->text(), "555-1234");
    const QString tooLong(40, QLatin1Char('9'));
    typeInto(dialog.txtWorkPhone, tooLong);
    // Queued before the focus moves, because the message appears during the focus change.
    messageBox().answer(mrOk);
    dialog.txtCity->setFocus();
    EXPECT_EQ(dialog.txtWorkPhone->text(), tooLong);
    EXPECT_EQ(messageBox().requests().size(), 1);
}

// Runs each of these tests on both engines, as quoting, errors and rollback differ between them.
INSTANTIATE_TEST_SUITE_P(Engines, PreferencesOnEngines, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

// Static helpers only, so neither a dialog nor a database is needed.
TEST(PreferencesTexts, TypefaceCaptionsAndTreatments)
{
    struct Case {
        bool bold, italic, showStyle, showColor;
        TColor color;
        const char* caption;
        const char* treatment;
    };
    // The caption follows the two show flags, the treatment does not: the second case is bold and
    // italic, shows neither in its caption, and still gives "BI". A colour without a name appears
    // as its hexadecimal digits.
    const Case cases[] = {
        {false, false, false, false, clBlack, "Serif Face, 8 pt.", ""},
        {true, true, false, false, clBlack, "Serif Face, 8 pt.", "BI"},
        {true, false, true, false, clBlack, "Serif Face, 8 pt., Bold", "B"},
        {false, true, true, true, clNavy, "Serif Face, 8 pt., Italic, Navy Blue", "I"},
        {true, true, true, true, 0x123456, "Serif Face, 8 pt., Bold Italic, #123456", "BI"},
        {false, false, true, true, clWhite, "Serif Face, 8 pt., White", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QFont font("Serif Face", 8);
        font.setBold(c.bold);
        font.setItalic(c.italic);
        EXPECT_EQ(TfrmPreferences::typefaceCaption(font, c.color, c.showStyle, c.showColor), c.caption);
        EXPECT_EQ(TfrmPreferences::styleToTreatment(c.bold, c.italic), c.treatment);
        // Goes back from the treatment text to the style, so both directions are held to the same
        // table.
        const TfrmPreferences::TFontStyle style = TfrmPreferences::treatmentToStyle(c.treatment);
        EXPECT_EQ(style.bold, c.bold);
        EXPECT_EQ(style.italic, c.italic);
    }
    // Upper-case letters anywhere; lower case means nothing.
    EXPECT_TRUE(TfrmPreferences::treatmentToStyle("xIB").bold);
    EXPECT_FALSE(TfrmPreferences::treatmentToStyle("bi").italic);
    // The two neighbours of the middle position 5, where the sign and the wording change.
    EXPECT_EQ(TfrmPreferences::relativeSizeLabel(4), "-1 - Smaller");
    EXPECT_EQ(TfrmPreferences::relativeSizeLabel(6), "+1 - Larger");
}

// Selecting a mode must change the picture shown. The dialog is used without loading, so no
// database is involved.
TEST(PreferencesPictures, EachCalculatorModeShowsItsPicture)
{
    TfrmPreferences dialog(nullptr);
    struct Case {
        QRadioButton* button;
        int picture;
    };
    for (const Case& c :
         {Case{dialog.calcModeAlgebraic, 2}, Case{dialog.calcModeRPN1, 0}, Case{dialog.calcModeRPN4, 1}}) {
        c.button->setChecked(true);
        // Images are equal only if their formats are too, so the pixmap is converted to one fixed
        // format before the comparison.
        const QImage shown = dialog.imgMode->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, TfrmPreferences::calculatorModePicture(c.picture)) << c.picture;
    }
    for (int i = 0; i < 3; ++i) {
        const QImage picture = TfrmPreferences::calculatorModePicture(i);
        EXPECT_EQ(picture.size(), QSize(71, 70));
        EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(192, 192, 192));  // the silver ground
        // The remainder leads from 2 back to 0, so the three rounds compare each pair of pictures
        // once.
        EXPECT_NE(picture, TfrmPreferences::calculatorModePicture((i + 1) % 3));
    }
}

// Adds nothing to the fixture; the type of its own gives these tests a suite that can be
// instantiated separately.
class PreferencesFromTheMainWindow : public MainWindowFixture {};

// Opens the preferences through the main window's action, once leaving by OK and once by the
// wizard button. Only the latter may run the command registered for the wizard.
TEST_P(PreferencesFromTheMainWindow, TheWizardButtonLeadsToTheInstalledWizard)
{
    // Has to come before start(), which reads these settings; otherwise the welcome windows of a
    // first start could get in the way.
    markLaterStart();
    ASSERT_TRUE(start());
    int wizards = 0;
    // Replaces the program's command with a counter. The command is set on the class, not on this
    // window, and refers to a local variable, so it is taken out again at the end.
    TfrmMain::setProgramCommand("PreferencesWizard1", [&] { ++wizards; });
    struct Case {
        bool wizardButton;
        int wizards;
    };
    // The expected number is a running total over both cases: 0 after OK, then 1 after the wizard
    // button.
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto* preferences = dynamic_cast<TfrmPreferences*>(&dialog);
            EXPECT_NE(preferences, nullptr);
            // The EXPECT above does not stop the lambda, so the pointer is tested again before it
            // is used.
            if (preferences && c.wizardButton)
                preferences->cmdWizard->click();
            return int(mrOk);
        });
        // The action returns when the dialog has been closed, so the counters can be read straight
        // after it.
        window->action("Preferences1")->trigger();
        EXPECT_EQ(runner.runs(), 1);
        EXPECT_EQ(wizards, c.wizards);
    }
    TfrmMain::setProgramCommand("PreferencesWizard1", nullptr);
}

// On the household as it was delivered (rows without a value, for which the controls show
// their first state), Escape on the untouched dialog closes it without a question, also
// after a change that was taken back; a change that stays is asked about.
TEST_P(PreferencesFromTheMainWindow, EscapeAsksOnlyAboutAChangeThatStays)
{
    markLaterStart();
    ASSERT_TRUE(start());
    // This fixture has no dump helper, so the rows are read here and again at the end in the same
    // form.
    const QStringList before = [&] {
        QStringList rows;
        TLiteQuery query(TDataController::instance(),
                         QStringLiteral("SELECT Identifier, Description FROM PermanentValues ORDER BY Identifier"));
        for (; query.isOpen() && !query.eof(); query.next())
            rows.append(query.asString(0) + "=" + query.asString(1));
        return rows;
    }();
    struct Case {
        const char* name;
        std::function<void(TfrmPreferences&)> touch;
        int questions;
    };
    // The second case ends with an empty edit, which is also how a delivered household loads the
    // first name. This shows that the question depends on the content and not on keys having been
    // pressed.
    const Case cases[] = {
        {"untouched", [](TfrmPreferences&) {}, 0},
        {"a letter typed and taken back",
         [](TfrmPreferences& dialog) {
             typeInto(dialog.txtFirstName, "A");
             QTest::keyClick(dialog.txtFirstName, Qt::Key_Backspace);
         },
         0},
        {"a letter typed", [](TfrmPreferences& dialog) { typeInto(dialog.txtFirstName, "A"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messageBox().reset();
        // The Yes is queued in all cases but used only in the third; the reset at the start of the
        // next round removes one left over.
        messageBox().answer(mrYes);
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto* preferences = dynamic_cast<TfrmPreferences*>(&dialog);
            EXPECT_NE(preferences, nullptr);
            if (preferences)
                c.touch(*preferences);
            // Sent to the control that has the focus, as a keyboard would do, so a control that
            // swallowed Escape would be noticed. Without a focus control it goes to the dialog.
            QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
            EXPECT_FALSE(dialog.isVisible());
            // The dialog is already closed by then. Were this result used as an OK, the typed
            // letter would be stored and the comparison at the end would fail.
            return int(mrOk);
        });
        window->action("Preferences1")->trigger();
        EXPECT_EQ(runner.runs(), 1);
        // An ASSERT, so that first() below is not called on an empty list.
        ASSERT_EQ(messageBox().requests().size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(messageBox().requests().first().text, "Are you sure that you want to discard your changes?");
        }
    }
    // Read once after all the cases, so a store in any of them would show.
    QStringList after;
    TLiteQuery query(TDataController::instance(),
                     QStringLiteral("SELECT Identifier, Description FROM PermanentValues ORDER BY Identifier"));
    for (; query.isOpen() && !query.eof(); query.next())
        after.append(query.asString(0) + "=" + query.asString(1));
    EXPECT_EQ(after, before) << "nothing stored";
    messageBox().reset();
}

// SQLite alone is enough here, as these tests concern the window and its questions; the suite
// above covers storing on both engines.
INSTANTIATE_TEST_SUITE_P(Engines, PreferencesFromTheMainWindow, ::testing::Values(Engine::SQLite), engineParamName);

}  // namespace
