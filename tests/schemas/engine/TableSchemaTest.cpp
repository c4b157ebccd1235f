// The record engine in memory: blank records, setters and their marks, the conversions
// of the setFieldValue family, metadata, navigation, marks, sorting, reset and reuse,
// and the errors every table raises as its own classes.
#include <gtest/gtest.h>

#include "support/TestHelpers.h"  // QString in failure messages

#include <QLocale>

#include <variant>

#include "data/DataController.h"
#include "foundation/ComboTargets.h"
#include "foundation/Date.h"
#include "foundation/Toolbox.h"
#include "platform/SystemLocale.h"
#include "schemas/SizedSchema.h"
#include "schemas/engine/SchemaCatalog.h"
#include "schemas/household/BenefitsPeriodDetailsSchema.h"
#include "schemas/household/CasesSchema.h"
#include "schemas/household/ClaimSchema.h"
#include "schemas/household/CorrespondenceSchema.h"
#include "schemas/household/PersonPolicyMatrixSchema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "schemas/providers/PaymentDetailsSchema.h"
#include "support/ScriptedMessageBox.h"

namespace {

using quillory::test::Sized;

class TableSchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The date order, the date separator and the number format are pinned before each test, so
        // the expected texts do not depend on the machine. Both settings are global; a test that
        // switches them relies on this method to set them back for the next one.
        TSystemLocale locale;
        locale.dateOrder = TSystemLocale::DateOrder::MDY;
        locale.dateSeparator = QLatin1Char('/');
        TSystemLocale::setOverride(locale);
        QLocale::setDefault(QLocale::c());
    }

    // The tests open no session on this controller: the records live in the schema objects alone.
    TDataController dc;
};

// The code and message of what a call raises; code 0 when it raises nothing.
struct Raised {
    int code = 0;
    QString message;
};

// Only TVantrellException is turned into a result; another exception escapes to GoogleTest and
// fails the test. Code 0 therefore means that the call came back normally, and a table of cases
// can hold accepted and refused calls side by side.
template <class F>
Raised raised(F&& call)
{
    try {
        call();
    } catch (const TVantrellException& e) {
        return {e.code(), e.message()};
    }
    return {};
}

TEST_F(TableSchemaTest, NewObjectHoldsOneBlankNewRecord)
{
    TPolicySchema policy(&dc);
    EXPECT_EQ(policy.getRecordCount(), 1);
    EXPECT_FALSE(policy.eof());
    // A null Identifier reads as -1, the mark of a record that has no key yet.
    EXPECT_EQ(policy.getCurrentIdentifier(), -1);
    EXPECT_TRUE(policy.isNewRecord());
    EXPECT_FALSE(policy.isModifiedRecord());
    EXPECT_EQ(policy.getTableName(), "Policy");
    EXPECT_EQ(policy.getSecondaryName(), "");
    EXPECT_EQ(policy.getFieldCount(), 35);
    EXPECT_EQ(policy.getCarrier(), "");
    EXPECT_EQ(policy.getPolicyStartDate(), TDate::nullDate());
    for (int field = 0; field < policy.getFieldCount(); ++field) {
        // IsCurrent is the one boolean column of this table. A boolean starts as false instead of
        // null, and its search operator starts as soNone, so an untouched flag is not an equality
        // condition; the other columns start as null with soEqual.
        const bool boolean = field == TPolicySchema::fIsCurrent;
        EXPECT_EQ(policy.isNull(field), !boolean) << field;
        EXPECT_EQ(policy.getFieldValue(field), boolean ? "false" : "") << field;
        EXPECT_EQ(policy.getSearchOperator(field), boolean ? soNone : soEqual) << field;
    }
}

TEST_F(TableSchemaTest, SettersMarkOnlyAChangedValue)
{
    TPolicySchema policy(&dc);
    // A null text set to an empty one is the same value, so neither the record nor the field is
    // marked.
    policy.setCarrier(QString());
    EXPECT_FALSE(policy.isModifiedRecord());
    EXPECT_FALSE(policy.isFieldChanged(TPolicySchema::fCarrier));

    policy.setCarrier(QStringLiteral("abc"));
    EXPECT_TRUE(policy.isModifiedRecord());
    EXPECT_TRUE(policy.isFieldChanged(TPolicySchema::fCarrier));

    policy.reuse();  // keeps the values, clears the marks
    policy.setCarrier(QStringLiteral("abc"));
    // TypeID and LifetimeLimit are still null here. Setting -1 on a null number counts as no
    // change, just as false does on a boolean that is already false.
    policy.setTypeID(-1);
    policy.setLifetimeLimit(-1.0);
    policy.setIsCurrent(false);
    EXPECT_FALSE(policy.isModifiedRecord());

    policy.setCarrier(QStringLiteral("ABC"));  // texts compare case-sensitively
    EXPECT_TRUE(policy.isModifiedRecord());
    // An empty text is stored as null, so clearing a text field and never having set it give the
    // same state.
    policy.setCarrier(QString());
    EXPECT_TRUE(policy.isNull(TPolicySchema::fCarrier));
}

// The setFieldValue family as one table: column, kind of value, value -> the stored
// value as getFieldValue shows it, or the code of the refusal.
TEST_F(TableSchemaTest, ConversionMatrix)
{
    // The kind picks the setter to call. It can't be derived from the variant, because Stamp and
    // Real both carry a double but go to setFieldValueDateTime and setFieldValue.
    enum Kind { Longint, Text, Stamp, Real, Flag };
    struct Case {
        const char* table;
        int field;
        Kind kind;
        std::variant<int, const char*, double, bool> value;
        // Null for a column number outside the table, where there is no field to read afterwards.
        const char* shown;
        int code;
    };
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, 6.5 gives 6 and 7.5 gives 8.
    // Text for an integer is read as far as its digits go, and "$" introduces hexadecimal: "$1F"
    // is 1 * 16 + 15 = 31. A refused conversion leaves the field as it was, blank or false. The
    // codes keep their distance within each table's block: a real into a boolean is 13866 for
    // Policy and 12266 for Cases, a boolean into a text 13884 and 12284.
    const Case cases[] = {
        // integer and small integer
        {"Policy", TPolicySchema::fTypeID, Longint, 7, "7", 0},
        {"Policy", TPolicySchema::fTypeID, Text, "", "", 0},
        {"Policy", TPolicySchema::fTypeID, Text, "12abc", "12", 0},
        {"Policy", TPolicySchema::fTypeID, Text, "$1F", "31", 0},
        {"Policy", TPolicySchema::fTypeID, Real, 2.5, "2", 0},
        {"Policy", TPolicySchema::fTypeID, Real, 3.5, "4", 0},
        {"Policy", TPolicySchema::fTypeID, Real, -2.5, "-2", 0},
        {"Policy", TPolicySchema::fTypeID, Real, 1e12, "", 13866},
        {"Policy", TPolicySchema::fTypeID, Flag, true, "", 0},
        {"Policy", TPolicySchema::fTypeID, Flag, false, "0", 0},
        {"Policy", TPolicySchema::fTypeID, Stamp, 45000.0, "", 13864},
        {"Cases", TCasesSchema::fPersonID, Real, 7.5, "8", 0},
        {"Cases", TCasesSchema::fPersonID, Real, 6.5, "6", 0},
        // float and money
        {"Policy", TPolicySchema::fItemData, Longint, 42, "42.00", 0},
        {"Policy", TPolicySchema::fItemData, Text, "$1,234.50", "1234.50", 0},
        {"Policy", TPolicySchema::fItemData, Text, "", "", 0},
        {"Policy", TPolicySchema::fItemData, Real, 3.14159, "3.14", 0},
        {"Policy", TPolicySchema::fItemData, Stamp, 45000.0, "", 13864},
        {"Policy", TPolicySchema::fItemData, Flag, true, "", 13884},
        {"Policy", TPolicySchema::fAnnualLimit, Real, -1.004, "-1.00", 0},
        // date-time
        {"Policy", TPolicySchema::fPolicyStartDate, Longint, 45000, "03/15/2023", 0},
        {"Policy", TPolicySchema::fPolicyStartDate, Text, "3/15/2023", "03/15/2023", 0},
        {"Policy", TPolicySchema::fPolicyStartDate, Text, "", "", 0},
        {"Policy", TPolicySchema::fPolicyStartDate, Stamp, 45000.75, "03/15/2023", 0},
        {"Policy", TPolicySchema::fPolicyStartDate, Real, 45000.5, "03/15/2023", 0},
        {"Policy", TPolicySchema::fPolicyStartDate, Flag, true, "", 13884},
        // text and memo
        {"Policy", TPolicySchema::fCarrier, Longint, 42, "42", 0},
        {"Policy", TPolicySchema::fCarrier, Text, "Mutual", "Mutual", 0},
        {"Policy", TPolicySchema::fCarrier, Real, 3.14159, "3.14", 0},
        {"Policy", TPolicySchema::fCarrier, Stamp, 38049.0, "03/03/2004", 0},
        {"Policy", TPolicySchema::fCarrier, Flag, true, "", 13884},
        {"Cases", TCasesSchema::fObjective, Stamp, 38049.0, "03/03/2004", 0},
        {"Cases", TCasesSchema::fRemarks, Flag, true, "", 12284},
        // boolean
        {"Policy", TPolicySchema::fIsCurrent, Longint, 5, "true", 0},
        {"Policy", TPolicySchema::fIsCurrent, Text, "Y", "true", 0},
        {"Policy", TPolicySchema::fIsCurrent, Text, "no", "false", 0},
        {"Policy", TPolicySchema::fIsCurrent, Text, "", "false", 0},
        {"Policy", TPolicySchema::fIsCurrent, Flag, true, "true", 0},
        {"Policy", TPolicySchema::fIsCurrent, Real, 1.0, "false", 13866},
        {"Policy", TPolicySchema::fIsCurrent, Stamp, 45000.0, "false", 13864},
        {"Cases", TCasesSchema::fIsOpen, Real, 1.0, "false", 12266},
        // a column number outside the table
        {"Policy", 35, Longint, 1, nullptr, 13862},
        {"Policy", 35, Text, "1", nullptr, 13863},
        {"Policy", 35, Stamp, 1.0, nullptr, 13865},
        {"Policy", 35, Real, 1.0, nullptr, 13867},
        {"Policy", 35, Flag, true, nullptr, 13885},
        {"Policy", -1, Longint, 1, nullptr, 13862},
        {"PaymentDetails", 4, Stamp, 1.0, nullptr, 13415},
    };
    for (const Case& c : cases) {
        // Each case gets a new object, so a value stored by an earlier case can't pass for the
        // result of this one.
        std::unique_ptr<TSchema> schema = TSchemaCatalog::find(QString::fromLatin1(c.table))->create(&dc);
        const Raised r = raised([&] {
            // The cast to the exact type selects the overload of setFieldValue. std::get throws if
            // a case pairs a kind with a value of another type.
            switch (c.kind) {
            case Longint: schema->setFieldValue(c.field, std::get<int>(c.value)); break;
            case Text: schema->setFieldValue(c.field, QString::fromUtf8(std::get<const char*>(c.value))); break;
            case Stamp: schema->setFieldValueDateTime(c.field, std::get<double>(c.value)); break;
            case Real: schema->setFieldValue(c.field, std::get<double>(c.value)); break;
            case Flag: schema->setFieldValue(c.field, std::get<bool>(c.value)); break;
            }
        });
        const std::string where =
            std::string(c.table) + " field " + std::to_string(c.field) + " kind " + std::to_string(c.kind);
        EXPECT_EQ(r.code, c.code) << where << ": " << r.message.toStdString();
        if (c.code != 0) {
            // The two refusals differ in the end of their message. The column number decides which
            // one is expected, so the table of cases needs no column for it.
            const bool outside = c.field < 0 || c.field >= schema->getFieldCount();
            EXPECT_TRUE(r.message.endsWith(outside ? " - invalid field number" : " - invalid conversion"))
                << where << ": " << r.message.toStdString();
        }
        // Checked after a refusal too, which proves that the failed call changed nothing.
        if (c.shown) {
            EXPECT_EQ(schema->getFieldValue(c.field), QString::fromUtf8(c.shown)) << where;
        }
    }
}

TEST_F(TableSchemaTest, ShownRealsReadBackInTheUsersLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TPolicySchema policy(&dc);
    policy.setFieldValue(TPolicySchema::fLifetimeLimit, 1234.5);
    const QString shown = policy.getFieldValue(TPolicySchema::fLifetimeLimit);
    EXPECT_EQ(shown, "1234,50");
    // The field is emptied first, so that the amount checked next can only come from reading the
    // shown text.
    policy.setFieldValue(TPolicySchema::fLifetimeLimit, QString());
    policy.setFieldValue(TPolicySchema::fLifetimeLimit, shown);
    EXPECT_EQ(policy.getLifetimeLimit(), 1234.5);
    // The shown text has no thousands separator, but a typed one is accepted: "1.234,50" is 1234.5
    // in German.
    policy.setFieldValue(TPolicySchema::fAnnualLimit, QStringLiteral("1.234,50"));
    EXPECT_EQ(policy.getAnnualLimit(), 1234.5);

    // Texts in the user's form, and texts in the plain form with "." as the point (as
    // the program's currency texts are written), both read as the amount they show.
    const struct {
        QLocale locale;
        const char* text;
        double value;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "-3,25", -3.25},
        {QLocale(QLocale::German, QLocale::Germany), "1.234", 1234.0},
        {QLocale(QLocale::German, QLocale::Germany), "1.234,50 €", 1234.5},
        {QLocale(QLocale::German, QLocale::Germany), "12.50", 12.5},
        {QLocale(QLocale::German, QLocale::Germany), "1234.50", 1234.5},
        {QLocale(QLocale::German, QLocale::Germany), "$1,234.50", 1234.5},
        {QLocale(QLocale::French, QLocale::France), "1 234,50", 1234.5},
        {QLocale(QLocale::French, QLocale::France), "1.234,50", 1234.5},
        {QLocale(QLocale::French, QLocale::France), "$1,234.50", 1234.5},
    };
    // A lone point is judged by the digits around it: under the German locale "1.234" is a
    // thousands group and gives 1234, while "12.50" and "1234.50" do not form groups and give 12.5
    // and 1234.5. When both signs occur, the last one is the decimal sign: "$1,234.50" and
    // "1.234,50" are both 1234.5.
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        policy.setFieldValue(TPolicySchema::fLifetimeLimit, QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(policy.getLifetimeLimit(), c.value) << c.locale.name().toStdString() << " " << c.text;
    }
}

// Every form an amount is shown in (the money texts with and without the dollar sign,
// the field's own text in the user's locale) reads back as the same amount, negative
// amounts included: a record shown and saved unchanged keeps its sign.
TEST_F(TableSchemaTest, ShownAmountsReadBackWithTheirSign)
{
    // -0.5 and -0.01 have a whole part of zero, which can't carry the sign by itself; the amounts
    // above a million need two thousands separators, and -1000 ends in a full group.
    const double amounts[] = {-2.0, -0.5, -0.01, -1234.5, -1234567.89, -1000.0, 0.0, 0.01, 2.0, 1234.5, 1234567.89};
    // The locales differ in decimal sign and thousands separator, so a form written with one
    // convention is also read under another.
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
                               QLocale(QLocale::German, QLocale::Switzerland)};
    for (const QLocale& locale : locales) {
        QLocale::setDefault(locale);
        for (const double amount : amounts) {
            TPolicySchema shown(&dc);
            shown.setLifetimeLimit(amount);
            const QString forms[] = {
                TToolbox::formatCurrency(amount),
                QStringLiteral("$") + TToolbox::formatCurrency(amount),
                TToolbox::formatCurrencyField(QVariant(amount)),
                shown.getFieldValue(TPolicySchema::fLifetimeLimit),
            };
            for (const QString& form : forms) {
                const std::string where =
                    locale.name().toStdString() + " " + std::to_string(amount) + " \"" + form.toStdString() + "\"";
                // A separate object does the reading, so its amount comes from the text and not
                // from the record that produced it.
                TPolicySchema read(&dc);
                read.setFieldValue(TPolicySchema::fLifetimeLimit, form);
                EXPECT_DOUBLE_EQ(read.getLifetimeLimit(), amount) << where;
                // The field's own text follows the user's locale and is read through the field
                // only. The two TToolbox readers are checked with the money texts; one that
                // happens to equal the field's text is passed over as well.
                if (form != shown.getFieldValue(TPolicySchema::fLifetimeLimit)) {
                    EXPECT_DOUBLE_EQ(TToolbox::toReal(form), amount) << where;
                    EXPECT_DOUBLE_EQ(TToolbox::toRealFromText(form), amount) << where;
                }
            }
        }
    }
}

TEST_F(TableSchemaTest, DatesAsTextFollowTheSystemsSeparatorAndOrder)
{
    TSystemLocale locale;
    locale.dateOrder = TSystemLocale::DateOrder::DMY;
    locale.dateSeparator = QLatin1Char('.');
    TSystemLocale::setOverride(locale);
    TPolicySchema policy(&dc);
    // Serial 45000 is 15 March 2023. The date is written as text twice, once when it is stored in
    // a text column and once when a date column is shown, and both must follow the same settings.
    policy.setFieldValueDateTime(TPolicySchema::fCarrier, 45000.0);
    EXPECT_EQ(policy.getCarrier(), "15.03.2023");  // as the date fields write it
    policy.setPolicyStartDate(45000.0);
    EXPECT_EQ(policy.getFieldValue(TPolicySchema::fPolicyStartDate), "15.03.2023");
}

TEST_F(TableSchemaTest, UnreadableDateIsHeldAsTheInvalidDate)
{
    TPolicySchema policy(&dc);
    // The answer has to be queued before the call, because the warning comes up while the text is
    // being converted.
    quillory::test::messageBox().answer(mrOk);  // the date value's warning
    policy.setFieldValue(TPolicySchema::fPolicyEndDate, QStringLiteral("2/30/2024"));
    EXPECT_EQ(policy.getPolicyEndDate(), TDate::invalidDate());
    // The invalid date is a value of its own: the field is not null although it shows an empty
    // text, so a blank display does not prove that the field is null.
    EXPECT_FALSE(policy.isNull(TPolicySchema::fPolicyEndDate));
    EXPECT_EQ(policy.getFieldValue(TPolicySchema::fPolicyEndDate), "");
}

TEST_F(TableSchemaTest, ErrorsAreTheTablesOwnClasses)
{
    TPolicySchema policy(&dc);
    try {
        // A conversion error names the column, here ItemData, and the type that was offered. The
        // typed catch proves that the class belongs to this table, not just the code.
        policy.setFieldValueDateTime(TPolicySchema::fItemData, 1.0);
        FAIL();
    } catch (const EPolicySchemaInvalidConversionError& e) {
        EXPECT_EQ(e.code(), 13864);
        EXPECT_EQ(e.message(), "TPolicySchema::setFieldValueDateTime( ItemData, TDateTime ) - invalid conversion");
    }
    try {
        policy.getFieldNumber(QStringLiteral("NoSuchColumn"));
        FAIL();
    } catch (const EPolicySchemaInvalidFieldNumberError& e) {
        EXPECT_EQ(e.code(), 13869);
        EXPECT_EQ(e.message(), "TPolicySchema::getFieldNumber( NoSuchColumn ) - invalid field number");
    }
    try {
        // Carrier is column 5 and exists, so the fault is its type. The handler for field-number
        // errors stands first because handlers are tried in order, and the general one after it
        // could otherwise take such an error unnoticed.
        policy.getFieldIntegerValue(TPolicySchema::fCarrier);
        // FAIL returns from the test, so the next block is reached only when the expected
        // exception was caught.
        FAIL();
    } catch (const EPolicySchemaInvalidFieldNumberError&) {
        FAIL() << "not the field-number class";
    } catch (const EPolicySchemaError& e) {
        EXPECT_EQ(e.code(), 13878);
        EXPECT_EQ(e.message(), "TPolicySchema::getFieldIntegerValue( 5 ) - Field is not numeric.");
    }

    // Policy and PersonPolicyMatrix share a code block; the prefix tells them apart.
    TPersonPolicyMatrixSchema matrix(&dc);
    try {
        // The code is 13884, the same as for a boolean into a Policy date, so code that must know
        // the table has to go by the class or the message.
        matrix.setFieldValue(TPersonPolicyMatrixSchema::fFirstDate, true);
        FAIL();
    } catch (const EPersonPolicyMatrixSchemaError& e) {
        EXPECT_EQ(e.code(), 13884);
        EXPECT_EQ(e.message(), "TPersonPolicyMatrixSchema::setFieldValue( FirstDate, Boolean ) - invalid conversion");
    }
}

TEST_F(TableSchemaTest, NoCurrentRecordRaisesInsteadOfReadingOutside)
{
    Sized<TPolicySchema> policy(&dc);
    policy.records(2);
    policy.first();
    // The cursor starts on record 0 of two; the first step leads to record 1, the second past the
    // end, where there is no current record.
    policy.next();
    policy.next();
    ASSERT_TRUE(policy.eof());
    try {
        policy.setCarrier(QStringLiteral("x"));
        FAIL();
    } catch (const EPolicySchemaAccessViolationError& e) {
        EXPECT_EQ(e.code(), 13877);
        EXPECT_EQ(e.message(), "TPolicySchema::setCarrier - access violation");
    }
    // The named getters and setters, getCurrentIdentifier and mark share 13877, while the general
    // methods raise the code of their own family: 13873 for getFieldValue, 13862 for setFieldValue
    // with an integer and 13872 for isNull.
    EXPECT_EQ(raised([&] { policy.getCarrier(); }).code, 13877);
    EXPECT_EQ(raised([&] { policy.getCurrentIdentifier(); }).code, 13877);
    EXPECT_EQ(raised([&] { policy.getFieldValue(1); }).code, 13873);
    EXPECT_EQ(raised([&] { policy.setFieldValue(1, 5); }).code, 13862);
    EXPECT_EQ(raised([&] { policy.isNull(1); }).code, 13872);
    EXPECT_EQ(raised([&] { policy.isNull(2, 1); }).code, 13872);
    EXPECT_EQ(raised([&] { policy.mark(); }).code, 13877);

    // A table without text columns has no access-violation class: its error class says it.
    Sized<TBenefitsPeriodDetailsSchema> details(&dc);
    details.records(1);
    details.next();
    try {
        details.getDeductible();
        FAIL();
    } catch (const EBenefitsPeriodDetailsSchemaError& e) {
        // 12227 stands at the same place in this table's block as 13877 in that of Policy; only
        // the class is a different one.
        EXPECT_EQ(e.code(), 12227);
        EXPECT_EQ(e.message(), "TBenefitsPeriodDetailsSchema::getDeductible - access violation");
    }
}

TEST_F(TableSchemaTest, MetadataAndItsFieldNumberErrors)
{
    TPolicySchema policy(&dc);
    // Column names are found whatever their case, so "iScUrReNt" leads to column 20.
    EXPECT_EQ(policy.getFieldNumber(QStringLiteral("description")), 1);
    EXPECT_EQ(policy.getFieldNumber(QStringLiteral("iScUrReNt")), 20);
    EXPECT_EQ(policy.getFieldNumber(QStringLiteral("ClaimPostalCode")), 34);
    EXPECT_EQ(policy.getFieldType(TPolicySchema::fTypeID), ftInteger);
    EXPECT_EQ(policy.getFieldType(TPolicySchema::fSSN), ftText);
    EXPECT_EQ(policy.getFieldType(TPolicySchema::fItemData), ftFloat);
    EXPECT_EQ(policy.getFieldType(TPolicySchema::fPolicyEndDate), ftDateTime);
    EXPECT_EQ(policy.getFieldType(TPolicySchema::fIsCurrent), ftBoolean);
    EXPECT_EQ(policy.getFieldType(TPolicySchema::fAnnualLimit), ftMoney);
    EXPECT_EQ(policy.getFieldDescription(TPolicySchema::fCity), "");
    EXPECT_EQ(policy.getFieldDescription(TPolicySchema::fItemData), "@@");
    EXPECT_EQ(policy.getForeignKeyTable(TPolicySchema::fPrimaryInsuredID), "Person");
    EXPECT_TRUE(policy.isFieldRequired(TPolicySchema::fTypeID));
    EXPECT_FALSE(policy.isFieldRequired(TPolicySchema::fCarrier));
    EXPECT_TRUE(policy.isPrimaryKey(0));
    EXPECT_FALSE(policy.isPrimaryKey(1));

    TPersonSchema person(&dc);
    EXPECT_EQ(person.getFieldDescription(TPersonSchema::fExplainOtherRelationship),
              "Explain Relationship if \"Other\"");
    TCorrespondenceSchema letter(&dc);
    // The column keeps the spelling of its definition with a small "of", while the table it refers
    // to is written with a capital. The search by name accepts both spellings.
    EXPECT_EQ(letter.getFieldName(5), "ExplanationofBenefitsID");
    EXPECT_EQ(letter.getFieldNumber(QStringLiteral("ExplanationOfBenefitsID")), 5);
    EXPECT_EQ(letter.getForeignKeyTable(5), "ExplanationOfBenefits");
    TClaimSchema claim(&dc);
    EXPECT_EQ(claim.getFieldDescription(TClaimSchema::fDescription), "@@");
    TMedicalBillSchema bill(&dc);
    EXPECT_EQ(bill.getDefaultValue(TMedicalBillSchema::fPersonID), "0");
    EXPECT_EQ(bill.getDefaultValue(TMedicalBillSchema::fMedicalVisitID), "");
    TCasesSchema cases(&dc);
    EXPECT_EQ(cases.getFieldLength(TCasesSchema::fPlan), 0);
    EXPECT_EQ(cases.getFieldType(TCasesSchema::fPersonID), ftSmallInt);

    const struct {
        // The call is kept as a function and run later inside raised(), so that a refusal is
        // caught for each entry and does not end the test.
        std::function<void()> call;
        int code;
    } outside[] = {
        {[&] { policy.isFieldRequired(35); }, 13868},      {[&] { policy.getFieldDescription(35); }, 13870},
        {[&] { policy.getFieldName(35); }, 13871},         {[&] { policy.isNull(35); }, 13872},
        {[&] { policy.getFieldValue(35); }, 13873},        {[&] { policy.getFieldType(35); }, 13874},
        {[&] { policy.getDefaultValue(35); }, 13875},      {[&] { policy.getFieldLength(35); }, 13876},
        {[&] { policy.getForeignKeyTable(35); }, 13879},   {[&] { policy.isPrimaryKey(-1); }, 13880},
        {[&] { policy.getFieldIntegerValue(35); }, 13878}, {[&] { policy.setSearchOperator(35, 1); }, 13861},
        {[&] { policy.getSearchValue(-1); }, 13861},
    };
    // Policy has 35 columns, numbered 0 to 34, so 35 is the first number outside and -1 the last
    // one below. Nearly each method has its own code; 13861 is shared by setSearchOperator and
    // getSearchValue, and 13878 also reports a column that is not numeric.
    for (const auto& o : outside)
        EXPECT_EQ(raised(o.call).code, o.code);
}

TEST_F(TableSchemaTest, NavigationSkipsMarkedRecords)
{
    Sized<TPolicySchema> policy(&dc);
    policy.records(3);
    // Marking hides the current record but does not move the cursor, so the walk still reaches all
    // three records.
    for (bool more = policy.first(); more; more = policy.next())
        policy.mark();
    // With each record hidden, first() finds none and leaves the cursor at the end, as it would
    // with no records.
    EXPECT_FALSE(policy.first());
    EXPECT_TRUE(policy.eof());
    policy.unmarkAll();
    EXPECT_TRUE(policy.first());
    policy.next();
    policy.mark();
    ASSERT_TRUE(policy.first());
    EXPECT_TRUE(policy.next());  // record 2: record 1 is hidden
    EXPECT_FALSE(policy.next());
    // Another step at the end is harmless: it returns false again and the cursor stays there.
    EXPECT_FALSE(policy.next());
    EXPECT_TRUE(policy.eof());
}

TEST_F(TableSchemaTest, MoveToAndLocateFindVisibleRecordsExactly)
{
    Sized<TPolicySchema> policy(&dc);
    policy.records(3);
    const char* carriers[] = {"ABC", "abc", "abc"};
    int id = 10;
    for (bool more = policy.first(); more; more = policy.next()) {
        policy.setIdentifier(id++);
        // setIdentifier has already raised id, so the index is id - 11: for the first record id is
        // 11 and the index 0. The records become 10 "ABC", 11 "abc" and 12 "abc".
        policy.setCarrier(QString::fromLatin1(carriers[id - 11]));
    }
    policy.first();
    policy.next();
    // Record 11 is hidden now, which leaves 12 as the only visible record with the exact text
    // "abc".
    policy.mark();
    EXPECT_TRUE(policy.moveTo(TPolicySchema::fCarrier, QStringLiteral("abc")));
    EXPECT_EQ(policy.getIdentifier(), 12);
    // TypeID is null in all three records, and null is not found by the text "-1". A search
    // without a hit leaves the cursor at the end.
    EXPECT_FALSE(policy.moveTo(TPolicySchema::fTypeID, QStringLiteral("-1")));
    EXPECT_TRUE(policy.eof());
    // A column number outside the table gives false here and raises nothing, unlike the methods
    // that read a field.
    EXPECT_FALSE(policy.moveTo(99, QStringLiteral("abc")));
    // The cursor is at the end after the failed search, so a hit shows that locate() looks from
    // the first record on.
    EXPECT_TRUE(policy.locate(TPolicySchema::fIdentifier, 12));
    EXPECT_EQ(policy.getCarrier(), "abc");
    EXPECT_FALSE(policy.locate(TPolicySchema::fIdentifier, 11));  // marked
    // locate() compares integers; on a text column it finds nothing and raises nothing.
    EXPECT_FALSE(policy.locate(TPolicySchema::fCarrier, 10));

    // A table without text columns keeps the base moveTo: false, the cursor unmoved.
    Sized<TPaymentDetailsSchema> details(&dc);
    details.records(2);
    details.next();
    EXPECT_FALSE(details.moveTo(0, QStringLiteral("-1")));
    EXPECT_FALSE(details.eof());
}

TEST_F(TableSchemaTest, SortMovesWholeRecords)
{
    Sized<TPolicySchema> policy(&dc);
    policy.records(3);
    const char* names[] = {"b", "", "a"};
    int i = 0;
    for (bool more = policy.first(); more; more = policy.next(), ++i)
        policy.setDescription(QString::fromLatin1(names[i]));
    // Setting the descriptions marked all three records as modified. The marks are cleared here so
    // that the one set next can be followed through the sort.
    policy.reuse();  // no record is modified now
    policy.first();
    policy.setIdentifier(1);  // "b" is modified
    policy.next();
    policy.mark();  // "" is marked
    policy.first();

    // The order "b", "", "a" becomes "", "a", "b". The hidden mark has to travel with "" from
    // index 1 to 0 and the modified mark with "b" from index 0 to 2; marks left at their old index
    // would belong to other records.
    policy.sort(TPolicySchema::fDescription, true);
    EXPECT_EQ(policy.getDescription(), "");  // the cursor stayed at 0, under another record
    EXPECT_TRUE(policy.first());
    EXPECT_EQ(policy.getDescription(), "a");  // record 0 ("") kept its mark
    policy.unmarkAll();
    QStringList order;
    QList<bool> modified;
    for (bool more = policy.first(); more; more = policy.next()) {
        order.append(policy.getDescription());
        modified.append(policy.isModifiedRecord());
    }
    EXPECT_EQ(order, (QStringList{"", "a", "b"}));
    EXPECT_EQ(modified, (QList<bool>{false, false, true}));

    // Descending by Identifier: the other two records have none since reuse(), so the one with key
    // 1 comes first.
    policy.sort(TPolicySchema::fIdentifier, false);
    policy.first();
    EXPECT_EQ(policy.getIdentifier(), 1);

    // Texts compare by their character codes: "Zebra" before "apple", "Éclair" after both.
    Sized<TPolicySchema> carriers(&dc);
    const QStringList texts{"apple", "Zebra", "\u00c9clair", "Apple", "zebra"};
    carriers.records(static_cast<int>(texts.size()));
    i = 0;
    for (bool more = carriers.first(); more; more = carriers.next())
        carriers.setCarrier(texts.at(i++));
    carriers.sort(TPolicySchema::fCarrier, true);
    QStringList sorted;
    for (bool more = carriers.first(); more; more = carriers.next())
        sorted.append(carriers.getCarrier());
    // The first letters have the codes A 65, Z 90, a 97, z 122 and É 201, which gives this order;
    // a sort by the rules of a language would mix the cases.
    EXPECT_EQ(sorted, (QStringList{"Apple", "Zebra", "apple", "zebra", "\u00c9clair"}));
    EXPECT_EQ(raised([&] { policy.sort(40, true); }).code, 13852);

    Sized<TPolicySchema> single(&dc);
    single.setDescription(QStringLiteral("x"));
    // The same column number raised 13852 above with three records. The number of records is
    // looked at first, so a wrong column goes unnoticed in a list this short.
    single.sort(40, true);  // fewer than two records: nothing to do
}

TEST_F(TableSchemaTest, ResetAndReuse)
{
    Sized<TCasesSchema> cases(&dc);
    cases.records(5);
    for (bool more = cases.first(); more; more = cases.next()) {
        cases.setIdentifier(3);
        cases.setRemarks(QStringLiteral("kept"));
        cases.setIsOpen(true);
    }
    // An operator other than the default, to see that reuse() puts it back.
    cases.setSearchOperator(TCasesSchema::fRemarks, soContains);

    // reuse() turns the records into templates for new ones: the Identifier is dropped and each
    // record counts as new and unmodified, while the other values stay.
    cases.reuse();
    EXPECT_EQ(cases.getRecordCount(), 5);
    for (bool more = cases.first(); more; more = cases.next()) {
        EXPECT_EQ(cases.getIdentifier(), -1);
        EXPECT_EQ(cases.getRemarks(), "kept");
        EXPECT_TRUE(cases.isNewRecord());
        EXPECT_FALSE(cases.isModifiedRecord());
    }
    // IsOpen was set to true and keeps that value through reuse(), so its operator is soEqual.
    // After reset() the flag is blank and the operator goes back to soNone.
    EXPECT_EQ(cases.getSearchOperator(TCasesSchema::fIsOpen), soEqual);
    EXPECT_EQ(cases.getSearchOperator(TCasesSchema::fRemarks), soEqual);

    cases.reset();
    EXPECT_EQ(cases.getRecordCount(), 5);
    EXPECT_TRUE(cases.first());
    // first() has already put the cursor on a record, so the loop starts without calling it again.
    // reset() blanks the records but keeps their number.
    for (bool more = true; more; more = cases.next()) {
        EXPECT_EQ(cases.getRemarks(), "");
        EXPECT_FALSE(cases.getIsOpen());
        EXPECT_TRUE(cases.isNewRecord());
    }
    EXPECT_EQ(cases.getSearchOperator(TCasesSchema::fIsOpen), soNone);
    cases.first();
    EXPECT_EQ(cases.getCurrentIdentifier(), -1);
}

TEST_F(TableSchemaTest, RecordValuesAndXML)
{
    TClaimSchema claim(&dc);
    claim.setIdentifier(4);
    claim.setRemarks(QStringLiteral("A & B"));
    claim.setExpectedAmount(12.5);
    QStringList values;
    claim.getRecordValues(values);
    // The list has one entry for each column, empty ones included, so an index in it is a column
    // number: 4 is ExpectedAmount and 10 is Remarks.
    ASSERT_EQ(values.size(), 11);
    EXPECT_EQ(values[0], "4");
    EXPECT_EQ(values[4], "12.50");
    EXPECT_EQ(values[10], "A & B");
    // Unlike the list, the XML leaves out null columns, so three of eleven appear. Lines end in a
    // carriage return alone, and the text is encoded because a bare "&" would break the XML.
    EXPECT_EQ(claim.asXML(),
              "<Claim>\r<Identifier>4</Identifier>\r<ExpectedAmount>12.50</ExpectedAmount>\r<Remarks>" +
                  TToolbox::HTMLEncode(QStringLiteral("A & B")) + "</Remarks>\r</Claim>");
}

TEST_F(TableSchemaTest, PresetValuesAndOperatorTexts)
{
    TPolicySchema policy(&dc);
    policy.setPresetValue(2, QStringLiteral("two"));
    // Index 7 has not been set yet: reading it gives an empty text and does not raise. Setting 7
    // later leaves the gap at 5 empty and the value at 2 untouched.
    EXPECT_EQ(policy.getPresetValue(7), "");
    policy.setPresetValue(7, QStringLiteral("seven"));
    EXPECT_EQ(policy.getPresetValue(5), "");
    EXPECT_EQ(policy.getPresetValue(2), "two");
    EXPECT_EQ(policy.getPresetValue(7), "seven");

    // The index is the number of the operator. Numbers 1, 2 and 5 to 8 have a comparison sign; the
    // others give an empty text, so a caller can't build a condition from the sign alone.
    const char* texts[] = {"", "=", "<>", "", "", ">", "<", ">=", "<=", "", "", "", ""};
    for (int op = 0; op <= 12; ++op)
        EXPECT_EQ(TSchema::operatorText(op), QString::fromLatin1(texts[op])) << op;
    EXPECT_TRUE(policy.canSelect());  // no connection was asked: not fetched yet
}

// Records the rows that populate() hands over. It starts with a stale row, so a populate() that
// forgot to call clear() would show in the comparison.
struct GridBox : IGridComboBoxTarget {
    void clear() override { rows.clear(); }
    // value(0) gives an empty text for an empty list of cells, where an index would assert.
    void addRow(const QStringList& cells, int itemData) override { rows.append({cells.value(0), itemData}); }
    QList<QPair<QString, int>> rows{{"stale", 0}};
};

// Joins both texts and the number with "|", so that one comparison covers all that addItem
// received.
struct PlainBox : IComboBoxTarget {
    void clear() override { items.clear(); }
    void addItem(const QString& text, const QString& second, int itemData) override
    {
        items.append(text + "|" + second + "|" + QString::number(itemData));
    }
    QStringList items{"stale"};
};

TEST_F(TableSchemaTest, PopulateFillsComboBoxesWithVisibleRecords)
{
    TPolicySchema policy(&dc);
    GridBox grid;
    policy.populate(grid);
    // A new object holds one blank record, which yields one row with an empty text and -1, the
    // Identifier of a record without a key.
    EXPECT_EQ(grid.rows, (QList<QPair<QString, int>>{{"", -1}}));

    Sized<THealthcareProviderSchema> providers(&dc);
    providers.records(3);
    const char* names[] = {"Mercy Clinic", "Dr. Ärztin", "Hidden"};
    int i = 0;
    for (bool more = providers.first(); more; more = providers.next(), ++i) {
        providers.setIdentifier(i + 1);
        providers.setDescription(QString::fromUtf8(names[i]));
        if (i == 2)
            providers.mark();
    }
    PlainBox plain;
    providers.populate(plain);
    // The second text is the description in capitals, and "Ärztin" shows that letters outside
    // ASCII are raised too. The number is the Identifier, and the marked third record is missing.
    EXPECT_EQ(plain.items, (QStringList{"Mercy Clinic|MERCY CLINIC|1", QString::fromUtf8("Dr. Ärztin|DR. ÄRZTIN|2")}));
    // populate() walks with the object's own cursor and leaves it at the end, so a caller must
    // call first() before reading a record again.
    EXPECT_TRUE(providers.eof());
    providers.populate(grid);
    // Two rows and not three: the blank row from the first call was cleared away.
    EXPECT_EQ(grid.rows.size(), 2);
}

TEST_F(TableSchemaTest, NewAndModifiedMarksOfTheCurrentRecordOnly)
{
    Sized<TBenefitsPeriodDetailsSchema> details(&dc);
    details.records(2);
    // Both records start out new and unmodified, so a change in the second one would be visible
    // below.
    details.reuse();
    details.first();
    details.setNew(false);
    details.setModified(true);
    EXPECT_FALSE(details.isNewRecord());
    EXPECT_TRUE(details.isModifiedRecord());
    // setModified() marks the record as a whole; the marks of the single fields stay clear, so
    // isModifiedRecord() can be true with no changed field.
    for (int field = 0; field < details.getFieldCount(); ++field)
        EXPECT_FALSE(details.isFieldChanged(field));
    details.next();
    EXPECT_TRUE(details.isNewRecord());
    EXPECT_FALSE(details.isModifiedRecord());

    TPersonSchema person(&dc);
    EXPECT_TRUE(person.isNew());
}

}  // namespace
