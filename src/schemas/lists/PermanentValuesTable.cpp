/*
 * Holds the catalogue of program settings and turns it into a table definition. One constant
 * array, kKeys, feeds the three functions: keys hands it out as a span, find searches it by name,
 * and tableDefinition pairs each key with its default to make the rows of a new database. A
 * setting is therefore added with one line in the array, and the array sizes, rows and lookups
 * follow.
 */
#include "schemas/lists/PermanentValuesTable.h"

#include <array>
#include <iterator>

namespace {

// The default of a system colour: the window-text colour.
constexpr const char* kWindowText = "-2147483640";
// Red, green and blue at 255 each: 255 * 65536 + 255 * 256 + 255 = 16777215.
constexpr const char* kWhite = "16777215";

// Each default is the text that its kind prescribes, so a size is "8" and not a number. Names have
// to differ by more than case, because find returns the first match and a second one could never
// be reached. The typeface groups are not alike: the report and letter typefaces have no Treatment
// key, so find gives nullptr for LetterBodyTypeface.Treatment.
const TPermanentValueKey kKeys[] = {
    // Booleans.
    {"ShowExpectedBenefits", pvBoolean, true, "NO"},
    {"MatchAfterBill", pvBoolean, true, "NO"},
    {"MatchAfterEOB", pvBoolean, true, "NO"},
    {"ShowReportsInBrowser", pvBoolean, true, "NO"},
    {"MatchBillToVisit", pvBoolean, true, "NO"},
    {"MatchEOBToVisit", pvBoolean, true, "NO"},
    {"QuickCheckDefinedBenefits", pvBoolean, true, "NO"},
    {"ShowHelloDialog", pvBoolean, true, "NO"},
    {"IncludeLetterhead", pvBoolean, true, "NO"},
    {"IncludeWorkPhone", pvBoolean, true, "NO"},
    {"IncludeHomePhone", pvBoolean, true, "NO"},
    {"IncludeCellPhone", pvBoolean, true, "NO"},
    {"IncludeEMail", pvBoolean, true, "NO"},
    {"ReportSameWindow", pvBoolean, true, "NO"},
    {"PrintAddressee", pvBoolean, true, "NO"},
    {"PrintAddresseeBarcode", pvBoolean, true, "NO"},
    {"CloseCalculatorAfterPaste", pvBoolean, true, "NO"},
    {"GraphExploded", pvBoolean, true, "NO"},
    {"StatusbarVisible", pvBoolean, false, "YES"},
    {"ToolbarVisible", pvBoolean, false, "YES"},
    // Each wizard's choice of all steps on one page.
    {"FormView.AddHealthcareProvider", pvBoolean, false, "NO"},
    {"FormView.HealthcareProviderVisit.Add", pvBoolean, false, "NO"},
    {"FormView.HealthcareProviderVisit.Edit", pvBoolean, false, "NO"},
    {"FormView.AddMedicalBill.Add", pvBoolean, false, "NO"},
    {"FormView.AddMedicalBill.Edit", pvBoolean, false, "NO"},
    {"FormView.AddEOB.Add", pvBoolean, false, "NO"},
    {"FormView.AddEOB.Edit", pvBoolean, false, "NO"},
    {"FormView.AddPayment.Add", pvBoolean, false, "NO"},
    {"FormView.AddPayment.Edit", pvBoolean, false, "NO"},
    {"FormView.AddFamilyMember", pvBoolean, false, "NO"},
    {"FormView.AddInsurancePolicy", pvBoolean, false, "NO"},
    {"FormView.NewBenefitsPeriod", pvBoolean, false, "NO"},
    {"FormView.Preferences", pvBoolean, false, "NO"},
    {"FormView.AddCase", pvBoolean, false, "NO"},
    {"FormView.AddBenefitCategory", pvBoolean, false, "NO"},
    // Integers. No alternate rows and no salutation chosen are stored as NULL.
    {"ReportRelativeTextSize", pvInteger, true, "5"},
    {"ReportAlternateRowCount", pvInteger, true, nullptr},
    {"Salutation", pvInteger, true, nullptr},
    {"ReportBodyTypeface.Size", pvInteger, true, "8"},
    {"ReportTitlesTypeface.Size", pvInteger, true, "14"},
    {"DisplayHeadingsTypeface.Size", pvInteger, true, "8"},
    {"DisplayNormalTypeface.Size", pvInteger, true, "8"},
    {"DisplaySmallTypeface.Size", pvInteger, true, "7"},
    {"LetterHeadTypeface.Size", pvInteger, true, "14"},
    {"LetterBodyTypeface.Size", pvInteger, true, "14"},
    {"GraphTitlesTypeface.Size", pvInteger, true, "14"},
    {"GraphLegendTypeface.Size", pvInteger, true, "14"},
    {"LastBoot.Count", pvInteger, false, nullptr},  // unset: the first run
    // Colours.
    {"ReportBodyTypeface.Color", pvColour, true, kWindowText},
    {"ReportTitlesTypeface.Color", pvColour, true, kWindowText},
    {"ReportAlternateRowColor", pvColour, true, kWhite},
    {"ReportAlternateColumnColor", pvColour, true, kWhite},
    {"DisplayHeadingsTypeface.Color", pvColour, true, kWindowText},
    {"DisplayNormalTypeface.Color", pvColour, true, kWindowText},
    {"DisplaySmallTypeface.Color", pvColour, true, kWindowText},
    {"LetterHeadTypeface.Color", pvColour, true, kWindowText},
    {"LetterBodyTypeface.Color", pvColour, true, kWindowText},
    {"GraphTitlesTypeface.Color", pvColour, true, kWindowText},
    {"GraphLegendTypeface.Color", pvColour, true, kWindowText},
    // Typeface treatments.
    {"DisplayHeadingsTypeface.Treatment", pvTreatment, true, "B"},
    {"DisplayNormalTypeface.Treatment", pvTreatment, true, nullptr},
    {"DisplaySmallTypeface.Treatment", pvTreatment, true, nullptr},
    {"GraphTitlesTypeface.Treatment", pvTreatment, true, nullptr},
    {"GraphLegendTypeface.Treatment", pvTreatment, true, nullptr},
    // Typeface names and the font files of the graph typefaces.
    {"ReportBodyTypeface.Name", pvTypeface, true, "MS Sans Serif"},
    {"ReportTitlesTypeface.Name", pvTypeface, true, "MS Sans Serif"},
    {"DisplayHeadingsTypeface.Name", pvTypeface, true, "MS Sans Serif"},
    {"DisplayNormalTypeface.Name", pvTypeface, true, "MS Sans Serif"},
    {"DisplaySmallTypeface.Name", pvTypeface, true, "Small Fonts"},
    {"LetterHeadTypeface.Name", pvTypeface, true, "MS Sans Serif"},
    {"LetterBodyTypeface.Name", pvTypeface, true, "MS Sans Serif"},
    {"GraphTitlesTypeface.Name", pvTypeface, true, "MS Sans Serif"},
    {"GraphLegendTypeface.Name", pvTypeface, true, "MS Sans Serif"},
    {"BarcodeFont", pvTypeface, true, "MS Sans Serif"},
    {"GraphTitlesTypeface.Filename", pvTypeface, false, nullptr},
    {"GraphLegendTypeface.Filename", pvTypeface, false, nullptr},
    // The user's own data for letters.
    {"FirstName", pvText, true, nullptr},
    {"LastName", pvText, true, nullptr},
    {"Address", pvText, true, nullptr},
    {"City", pvText, true, nullptr},
    {"State", pvText, true, nullptr},
    {"PostalCode", pvText, true, nullptr},
    {"HomePhone", pvText, true, nullptr},
    {"WorkPhone", pvText, true, nullptr},
    {"CellPhone", pvText, true, nullptr},
    {"EMail", pvText, true, nullptr},
    {"DefaultState", pvText, true, nullptr},
    // Letter layout.
    {"BarcodeDelimiter", pvText, true, nullptr},
    {"AddresseeLeading", pvText, true, nullptr},
    // The report folder: unset, the program's own default holds.
    {"ReportFolder", pvFolder, true, nullptr},
    // Choices.
    {"CalculatorMode", pvChoice, true, "RPN4"},
    {"DataSharingMode", pvChoice, true, "1"},
    {"GraphFill", pvChoice, true, "pattern"},
    // The latest connected start.
    {"LastBoot.Date", pvDate, false, nullptr},
    {"LastBoot.ProgramVersion", pvReal, false, nullptr},
    {"LastBoot.DatabaseVersion", pvReal, false, nullptr},
};

// The key is a text here, unlike the integer Identifier of the code lists, and is the one required
// column. DefaultValue is optional, which leaves room for settings without a default.
constexpr TColumnDefinition kPermanentValuesTableColumns[] = {
    {"Identifier", ftText, 255, "@@", "", true, ""},
    {"Description", ftText, 255, "@@", "", false, ""},
    {"DefaultValue", ftText, 255, "@@", "", false, ""},
};

// One row per key: the key and its default; the value itself unset.
struct TDeliveredKeys {
    // Entry i of the catalogue becomes row i. Entry 0, for example, gives Identifier
    // ShowExpectedBenefits and DefaultValue NO.
    TDeliveredKeys()
    {
        for (size_t i = 0; i < std::size(kKeys); ++i) {
            // The outer braces open the std::array, the next ones its inner array, and the
            // innermost each pair of column name and value. The names have to match the table's
            // columns. A null default is passed on as it is.
            values[i] = {{{"Identifier", kKeys[i].key}, {"DefaultValue", kKeys[i].defaultValue}}};
            // A row is made from its values, so they have to be filled in first.
            rows[i] = TDeliveredRow{values[i]};
        }
    }
    // Two values per row, as Description is left out; delivering a third column needs a larger
    // inner size.
    std::array<std::array<TDeliveredValue, 2>, std::size(kKeys)> values;
    std::array<TDeliveredRow, std::size(kKeys)> rows;
};

}  // namespace

std::span<const TPermanentValueKey> TPermanentValuesTable::keys()
{
    // The array has static storage, so the span stays valid for the whole run.
    return kKeys;
}

// Compares whole names from the start of the catalogue: "reportfolder" finds ReportFolder, while
// "FormView.AddEOB" finds nothing, because only its .Add and .Edit forms are listed. The result
// points into the constant array, so the caller must not free it.
const TPermanentValueKey* TPermanentValuesTable::find(const QString& key)
{
    for (const TPermanentValueKey& entry : kKeys)
        if (key.compare(QLatin1String(entry.key), Qt::CaseInsensitive) == 0)
            return &entry;
    // An unknown or empty key ends here, so callers have to test the pointer before they use it.
    return nullptr;
}

const TTableDefinition& TPermanentValuesTable::tableDefinition()
{
    // Comes before the definition, whose initializer reads its rows. Both statics are built once,
    // on the first call, and last until the program ends.
    static const TDeliveredKeys delivered;
    // No schema class stands behind this table: class name, error raiser and create function are
    // null, so code that handles definitions in general has to test create before calling it.
    static const TTableDefinition definition{
        .tableName = "PermanentValues",
        .className = nullptr,
        .errorBase = 0,
        .columns = kPermanentValuesTableColumns,
        .errors = nullptr,
        .create = nullptr,
        .indexedColumns = {},
        .deliveredRows = delivered.rows,
    };
    return definition;
}
