// The settings table: every key the program reads or writes, with its delivered default,
// in a database made by either creation script, and keys found without regard to case.
#include <gtest/gtest.h>

#include <QSet>

#include "data/LiteQuery.h"
#include "schemas/SchemaDatabase.h"
#include "schemas/lists/PermanentValuesTable.h"
#include "support/ScriptedMessageBox.h"

namespace {

// The preferences window's keys, in the order of its table.
const char* const kPreferenceKeys =
    "Address ReportRelativeTextSize CellPhone City FirstName HomePhone LastName PostalCode "
    "ReportBodyTypeface.Color ReportBodyTypeface.Name ReportBodyTypeface.Size ReportTitlesTypeface.Color "
    "ReportTitlesTypeface.Name ReportTitlesTypeface.Size State WorkPhone ReportFolder ReportAlternateRowColor "
    "ReportAlternateColumnColor ReportAlternateRowCount ShowExpectedBenefits MatchAfterBill MatchAfterEOB "
    "DisplayHeadingsTypeface.Name DisplayHeadingsTypeface.Size DisplayHeadingsTypeface.Color "
    "DisplayHeadingsTypeface.Treatment DisplayNormalTypeface.Name DisplayNormalTypeface.Size "
    "DisplayNormalTypeface.Color DisplayNormalTypeface.Treatment DisplaySmallTypeface.Name DisplaySmallTypeface.Size "
    "DisplaySmallTypeface.Color DisplaySmallTypeface.Treatment ShowReportsInBrowser MatchBillToVisit MatchEOBToVisit "
    "QuickCheckDefinedBenefits ShowHelloDialog LetterHeadTypeface.Color LetterHeadTypeface.Size "
    "LetterHeadTypeface.Name "
    "LetterBodyTypeface.Color LetterBodyTypeface.Size LetterBodyTypeface.Name IncludeLetterhead IncludeWorkPhone "
    "IncludeHomePhone IncludeCellPhone IncludeEMail EMail DefaultState ReportSameWindow PrintAddressee "
    "PrintAddresseeBarcode BarcodeFont BarcodeDelimiter AddresseeLeading CloseCalculatorAfterPaste CalculatorMode "
    "Salutation DataSharingMode GraphFill GraphTitlesTypeface.Name GraphTitlesTypeface.Size GraphTitlesTypeface.Color "
    "GraphTitlesTypeface.Treatment GraphLegendTypeface.Name GraphLegendTypeface.Size GraphLegendTypeface.Color "
    "GraphLegendTypeface.Treatment GraphExploded";

// The keys of the start-up, the tool bar and status bar, the wizards and the graphs.
const char* const kOtherKeys =
    "StatusbarVisible ToolbarVisible FormView.AddHealthcareProvider FormView.HealthcareProviderVisit.Add "
    "FormView.HealthcareProviderVisit.Edit FormView.AddMedicalBill.Add FormView.AddMedicalBill.Edit "
    "FormView.AddEOB.Add "
    "FormView.AddEOB.Edit FormView.AddPayment.Add FormView.AddPayment.Edit FormView.AddFamilyMember "
    "FormView.AddInsurancePolicy FormView.NewBenefitsPeriod FormView.Preferences FormView.AddCase "
    "FormView.AddBenefitCategory LastBoot.Count LastBoot.Date LastBoot.ProgramVersion LastBoot.DatabaseVersion "
    "GraphTitlesTypeface.Filename GraphLegendTypeface.Filename";

// A key the table does not know and a key without a default both come back as a null string. Qt
// compares that equal to "", so an expectation of "" alone does not tell the two apart.
QString defaultOf(const char* key)
{
    const TPermanentValueKey* entry = TPermanentValuesTable::find(QString::fromLatin1(key));
    return entry && entry->defaultValue ? QString::fromUtf8(entry->defaultValue) : QString();
}

TEST(PermanentValuesTable, EveryKeyOnceWithItsDefault)
{
    // The key lists are adjacent literals joined by the language, so each literal but the last has
    // to end in a blank. Without it the last key of one line and the first of the next would melt
    // into one.
    const QStringList preferences = QString::fromLatin1(kPreferenceKeys).split(QLatin1Char(' '));
    const QStringList others = QString::fromLatin1(kOtherKeys).split(QLatin1Char(' '));
    // The sizes guard the lists themselves: a lost blank lowers the count and a doubled one adds
    // an empty key. The fatal form stops the test before it compares against a damaged list.
    ASSERT_EQ(preferences.size(), 73);
    ASSERT_EQ(others.size(), 23);
    QSet<QString> expected;
    for (const QString& key : preferences + others)
        expected.insert(key);

    // Names go in upper-cased, so two keys that differ only in letter case count as a duplicate.
    // The lookup in the expected names below is exact, so a changed spelling fails as well.
    QSet<QString> seen;
    for (const TPermanentValueKey& key : TPermanentValuesTable::keys()) {
        const QString name = QString::fromLatin1(key.key);
        EXPECT_FALSE(seen.contains(name.toUpper())) << key.key;
        seen.insert(name.toUpper());
        EXPECT_TRUE(expected.contains(name)) << key.key;
        // The flag has to be set for the names of the first list and clear for those of the
        // second; moving a key between the lists means changing its flag too.
        EXPECT_EQ(key.preference, preferences.contains(name)) << key.key;
        // A yes/no key needs an explicit default. A null one fails here too, since qstrcmp ranks
        // null below a real string instead of treating it as equal.
        if (key.kind == pvBoolean) {
            EXPECT_TRUE(qstrcmp(key.defaultValue, "YES") == 0 || qstrcmp(key.defaultValue, "NO") == 0) << key.key;
        }
    }
    // 73 and 23 make 96. As the loop found no name twice and none outside the lists, this count
    // also proves that no expected key is missing.
    EXPECT_EQ(TPermanentValuesTable::keys().size(), 96u);

    // The search ignores case but hands back the entry in its own spelling: "email" finds "EMail".
    EXPECT_EQ(TPermanentValuesTable::find(QStringLiteral("email"))->key, QStringLiteral("EMail"));
    // An unknown key gives a null pointer, not a substitute entry, so callers have to test the
    // result as defaultOf() does.
    EXPECT_EQ(TPermanentValuesTable::find(QStringLiteral("ST.0042")), nullptr);

    // The design state of a new database: shared use, tool bar and status bar shown,
    // and no start recorded yet, so the first start is a first run.
    EXPECT_EQ(defaultOf("DataSharingMode"), "1");
    EXPECT_EQ(defaultOf("StatusbarVisible"), "YES");
    EXPECT_EQ(defaultOf("ToolbarVisible"), "YES");
    // The empty default is what marks a database in which no start has been counted; a "0" here
    // would fail.
    EXPECT_EQ(defaultOf("LastBoot.Count"), "");
    EXPECT_EQ(defaultOf("ReportFolder"), "");
    EXPECT_EQ(defaultOf("ReportRelativeTextSize"), "5");
    EXPECT_EQ(defaultOf("ReportBodyTypeface.Color"), "-2147483640");
    EXPECT_EQ(defaultOf("GraphFill"), "pattern");
}

// The base fixture supplies db for plain statements and dc for the program's own data access.
// Tests written with TEST_P run through the instantiation at the end, once per parameter.
class PermanentValuesDatabase : public quillory::test::SchemaDatabaseTest {};

TEST_P(PermanentValuesDatabase, ANewDatabaseHoldsEveryKey)
{
    // Together with the loop below this rules out stray rows: 96 rows in all, and a row found for
    // each of the 96 keys.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM PermanentValues")).toInt(), 96);
    // Description holds the value the user has stored, so a new database leaves it null and has
    // only DefaultValue to offer.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM PermanentValues WHERE Description IS NOT NULL")).toInt(),
              0);
    for (const TPermanentValueKey& key : TPermanentValuesTable::keys()) {
        // Q() turns the key into a quoted SQL literal, so the statement stays valid whatever
        // characters the key has.
        TLiteQuery query(dc.get(),
                         QStringLiteral("SELECT Identifier, DefaultValue FROM PermanentValues WHERE Identifier = ") +
                             dc->Q(QString::fromLatin1(key.key)));
        // Reading a column needs a row, hence the fatal check before the two reads.
        ASSERT_FALSE(query.eof()) << key.key;
        // The WHERE clause matches in any letter case, so the stored spelling has to be compared
        // separately.
        EXPECT_EQ(query.asString(0), QString::fromLatin1(key.key));
        EXPECT_EQ(query.asString(1), key.defaultValue ? QString::fromUtf8(key.defaultValue) : QString()) << key.key;
    }
}

TEST_P(PermanentValuesDatabase, KeysAreFoundWithoutRegardToCase)
{
    // Returns a marker for a missing row, because an empty result already has a meaning: "Email"
    // finds a row with no default and gives "", while "Nope" gives "(no row)".
    const auto defaultValue = [this](const QString& key) {
        TLiteQuery query(
            dc.get(),
            QStringLiteral("SELECT Description, DefaultValue FROM PermanentValues WHERE Identifier = ") + dc->Q(key));
        return query.eof() ? QStringLiteral("(no row)") : query.asString(1);
    };
    EXPECT_EQ(defaultValue(QStringLiteral("datasharingmode")), "1");
    EXPECT_EQ(defaultValue(QStringLiteral("TOOLBARVISIBLE")), "YES");
    EXPECT_EQ(defaultValue(QStringLiteral("Email")), "");  // the row of EMail
    EXPECT_EQ(defaultValue(QStringLiteral("Nope")), "(no row)");

    // Writes under one spelling and reads back under another, which shows that UPDATE and SELECT
    // reach the same row.
    ASSERT_TRUE(
        db->exec(QStringLiteral("UPDATE PermanentValues SET Description = 'a@b.example' WHERE Identifier = 'Email'")));
    EXPECT_EQ(
        db->value(QStringLiteral("SELECT Description FROM PermanentValues WHERE Identifier = 'EMail'")).toString(),
        "a@b.example");
    // One row per key, whatever its letter case: a second one is refused.
    quillory::test::messageBox().answer(mrCancel);
    // The answer has to be queued before the statement runs, as the refusal raises a message box.
    // The true result comes from a refused insert answered with Cancel, so it must not be read as
    // a sign that a row was added.
    EXPECT_TRUE(dc->actionQuery(QStringLiteral("INSERT INTO PermanentValues ( Identifier ) VALUES ( 'email' )")));
    // One request means that the failed insert was reported once and not tried again after the
    // Cancel.
    EXPECT_EQ(quillory::test::messageBox().requests().size(), 1);
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(PermanentValuesDatabase);

}  // namespace
