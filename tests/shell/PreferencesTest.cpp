#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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
#include "shell/Preferences.h"
#include "shell/SettingsGateway.h"
#include "shell/TypefacePanel.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"

using namespace quillory::test;

namespace {

// A value fit for each key's control, different from what a fresh household holds.
std::map<QString, QString> sampleValues(const QString& reportFolder)
{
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
    for (const auto& [key, value] : others)
        values[key] = value;
    return values;
}

class PreferencesOnEngines : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        reportFolder = folder.path() + "/";
        // The samples go to the stored report folder: a private one for each test.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE PermanentValues SET Description = '%1' WHERE Identifier = "
                                            "'ReportFolder'")
                                 .arg(reportFolder)));
    }

    QVariant stored(const QString& key)
    {
        return db->value(QStringLiteral("SELECT Description FROM PermanentValues WHERE Identifier = '%1'").arg(key));
    }
    int rows(const QString& key)
    {
        return db->value(QStringLiteral("SELECT COUNT(*) FROM PermanentValues WHERE Identifier = '%1'").arg(key))
            .toInt();
    }
    // Every row of the table as "key=Description".
    QStringList tableDump()
    {
        QStringList dump;
        TLiteQuery query(TDataController::instance(),
                         QStringLiteral("SELECT Identifier, Description FROM PermanentValues ORDER BY Identifier"));
        for (; query.isOpen() && !query.eof(); query.next())
            dump.append(query.asString(0) + "=" + query.asString(1));
        return dump;
    }

    QTemporaryDir folder;
    QString reportFolder;
};

TEST_P(PreferencesOnEngines, EveryKeyRoundTripsAlsoWhereTheTableHasNoRow)
{
    // Some keys have lost their rows: storing them makes the rows again.
    const QStringList missing = {"FirstName", "GraphExploded", "Salutation", "ReportAlternateRowCount",
                                 "DisplaySmallTypeface.Treatment"};
    for (const QString& key : missing)
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM PermanentValues WHERE Identifier = '%1'").arg(key)));

    const std::map<QString, QString> values = sampleValues(reportFolder);
    ASSERT_EQ(values.size(), size_t(TfrmPreferences::kKeyCount));
    {
        TfrmPreferences dialog(nullptr);
        dialog.loadPreferences();
        for (const auto& [key, value] : values)
            dialog.setControlValue(key, value);
        for (const auto& [key, value] : values)
            EXPECT_EQ(dialog.getControlValue(key), value) << key.toStdString();
        EXPECT_TRUE(dialog.storePreferences());
    }
    EXPECT_TRUE(messageBox().requests().isEmpty());
    for (const QString& key : missing)
        EXPECT_EQ(rows(key), 1) << key.toStdString();

    TfrmPreferences again(nullptr);
    again.loadPreferences();
    for (const auto& [key, value] : values) {
        EXPECT_EQ(again.getControlValue(key), value) << key.toStdString();
        EXPECT_EQ(again.getLoadedValue(key), value) << key.toStdString();
    }
    EXPECT_FALSE(again.isModified());
    // Unknown keys read as nothing and are not written anywhere.
    again.setControlValue("NoSuchKey", "x");
    EXPECT_EQ(again.getControlValue("NoSuchKey"), "");
    EXPECT_EQ(again.getControlValue("firstname"), "");
}

TEST_P(PreferencesOnEngines, AFailingWriteLeavesEveryStoredValueAsItWas)
{
    // A rule of the table that the last changed key breaks, so that the store fails
    // after several keys have already been written.
    if (engine() == Engine::SQLite) {
        ASSERT_TRUE(
            db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON PermanentValues WHEN NEW.Description = 'REFUSED' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else {
        ASSERT_TRUE(db->exec("ALTER TABLE PermanentValues ADD CONSTRAINT refuse CHECK ( Description <> 'REFUSED' )"));
    }
    const QStringList before = tableDump();

    TfrmPreferences dialog(nullptr);
    dialog.loadPreferences();
    dialog.setControlValue("Address", "1 Main St.");
    dialog.setControlValue("FirstName", "Ann");
    dialog.setControlValue("ShowHelloDialog", "YES");
    dialog.setControlValue("GraphExploded", "REFUSED");  // reads "NO": not the failing one
    dialog.setControlValue("EMail", "REFUSED");
    const QString loadedAddress = dialog.getLoadedValue("Address");

    messageBox().answer(mrOk);
    EXPECT_FALSE(dialog.storePreferences());
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().kind, mkError);
    EXPECT_TRUE(messageBox().requests().first().text.contains("could not be stored"));
    EXPECT_EQ(tableDump(), before);
    EXPECT_EQ(dialog.getLoadedValue("Address"), loadedAddress);
    // The edits stay, so that the user can try again.
    EXPECT_EQ(dialog.getControlValue("Address"), "1 Main St.");
}

INSTANTIATE_TEST_SUITE_P(Engines, PreferencesOnEngines, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

}  // namespace
