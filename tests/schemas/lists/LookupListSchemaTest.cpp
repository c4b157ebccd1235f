// The code-list schemas in memory: the constants of all twenty classes, the columns of
// the three lists with more, the query-by-example texts in every dialect, ItemData as a
// machine-readable text under any locale, sorting by Description and the combo fillers.
#include <gtest/gtest.h>

#include "support/TestHelpers.h"  // QString in failure messages

#include <QLocale>

#include <functional>

#include "data/DataController.h"
#include "foundation/ComboTargets.h"
#include "platform/SystemLocale.h"
#include "schemas/SizedSchema.h"
#include "schemas/lists/BenefitClassListSchema.h"
#include "schemas/lists/ClaimStatusListSchema.h"
#include "schemas/lists/EOBReasonListSchema.h"
#include "schemas/lists/EmploymentStatusListSchema.h"
#include "schemas/lists/GenderListSchema.h"
#include "schemas/lists/LookupListCatalog.h"
#include "schemas/lists/MedicalBillStatusListSchema.h"
#include "schemas/lists/PolicyTypeListSchema.h"
#include "schemas/lists/RelationshipDetailsListSchema.h"
#include "schemas/lists/SalutationListSchema.h"

namespace {

using quillory::test::Sized;

// What a call raises.
template <class F>
TVantrellException raised(F&& call)
{
    // Fixes the exception type for the whole test file, so a test passes only a callable and then
    // reads code() and message() from the result.
    return quillory::test::raised<TVantrellException>(std::forward<F>(call));
}

// The fixture gives the tests a controller on which no connection is opened. The schemas need it
// for the dialect of their texts, while their records are filled in memory.
class LookupListSchemaTest : public ::testing::Test {
protected:
    // Puts process-wide settings into a known state. gtest runs this before every test, so it also
    // replaces the French default locale that ItemDataIsAMachineReadableText leaves behind when
    // its loop ends.
    void SetUp() override
    {
        // Only the date separator is changed from a default TSystemLocale. The expected text
        // 03/03/2004 further down depends on it.
        TSystemLocale locale;
        locale.dateSeparator = QLatin1Char('/');
        TSystemLocale::setOverride(locale);
        QLocale::setDefault(QLocale::c());
        // The expected conditions in QueryByExampleTexts are Access texts, such as InStr with
        // UCase, so they hold only with this dialect.
        access.setADODialect(addAccess);
    }

    TDataController access;
};

TEST_F(LookupListSchemaTest, TheTwentyLists)
{
    // Rows are compared with the catalog by position, so the order here is part of the
    // expectation. A base may occur twice: ClaimStatusList and CorrespondenceReasonList share
    // 12350, EmploymentStatusList and GenderList share 12600.
    const struct {
        const char* table;
        int base;
        int descriptionLength;
        int fields;
        const char* title;
        bool resetDeletesUserRows;
    } expected[] = {
        {"BenefitClassList", 12050, 72, 5, "Benefit Classes", true},
        {"NetworkClassList", 13300, 72, 5, "Network Classes", true},
        {"ClaimStatusList", 12350, 72, 5, "Claim Statuses", true},
        {"CorrespondenceReasonList", 12350, 72, 5, "Correspondence Reasons", true},
        {"CorrespondenceStatusList", 12400, 72, 5, "Correspondence Statuses", true},
        {"EmploymentStatusList", 12600, 72, 5, "Employment Statuses", false},
        {"EOBReasonList", 12450, 72, 5, "EOB Reasons", true},
        {"GenderList", 12600, 72, 5, "YOU SHOULD NOT BE HERE.", true},
        {"HealthcareProviderTypeList", 12750, 72, 5, "Healthcare Provider Types", true},
        {"HowFollowUpList", 12800, 72, 5, "What kind of Follow-up Medical Statement", true},
        {"HowPatientAmountList", 12850, 72, 5, "How Patient Amount was Determined", true},
        {"MaritalStatusList", 13150, 72, 5, "Marital Statuses", false},
        {"LetterTypeList", 12900, 72, 5, "Types of Letters", false},
        {"ClaimSubmissionByList", 12300, 72, 5, "Claims Submitted By", true},
        {"PaymentTypeList", 13450, 72, 5, "Payment Types", true},
        {"PolicyTypeList", 13650, 72, 6, "Policy Types", true},
        {"RelationshipToInsured", 13750, 72, 5, "Relationships to Insured", true},
        {"MedicalBillStatusList", 13050, 72, 7, "Medical Bill Statuses", true},
        {"RelationshipDetailsList", 13700, 72, 7, "Relationship Details", true},
        {"SalutationList", 13900, 32, 5, "Salutations", true},
    };
    const QList<TLookupList>& lists = TLookupListCatalog::lists();
    // Must be an ASSERT: the loop below reads lists.at(i) for twenty positions and must not run on
    // a shorter list.
    ASSERT_EQ(lists.size(), 20);
    for (int i = 0; i < 20; ++i) {
        const auto& e = expected[i];
        const QString table = QString::fromLatin1(e.table);
        // For ClaimStatusList this gives "TClaimStatusListSchema::", the start of that class's
        // error messages. Chopping the last two characters leaves the bare class name.
        const QString prefix = QStringLiteral("T") + table + QStringLiteral("Schema::");
        const TLookupList& list = lists.at(i);
        EXPECT_EQ(QString::fromLatin1(list.definition->className), prefix.chopped(2)) << e.table;
        EXPECT_EQ(QString::fromUtf8(list.windowTitle), QString::fromUtf8(e.title)) << e.table;
        EXPECT_EQ(list.resetDeletesUserRows, e.resetDeletesUserRows) << e.table;
        // Searching with the name in capitals shows that letter case does not matter. Comparing
        // addresses requires find() to return the very element held by lists(), not an equal copy.
        EXPECT_EQ(TLookupListCatalog::find(table.toUpper()), &list) << e.table;

        // Creates the schema through the catalog's own factory, so a definition wired to the wrong
        // class shows up in the table name, the field count and the error prefix.
        std::unique_ptr<TSchema> schema = list.definition->create(&access);
        EXPECT_EQ(schema->getTableName(), table);
        EXPECT_EQ(schema->clone()->getTableName(), table);
        EXPECT_EQ(schema->getFieldCount(), e.fields) << e.table;
        EXPECT_EQ(schema->getFieldLength(1), e.descriptionLength) << e.table;
        // The five list columns, internal ones captioned "@@".
        for (const char* name : {"Identifier", "Description", "ItemData", "ReadOnly", "OEM"}) {
            // The number is looked up by a lower-case name because positions differ between lists:
            // ItemData is field 2 in most of them but field 3 in PolicyTypeList. The next check
            // then wants the declared spelling back.
            const int field = schema->getFieldNumber(QString::fromLatin1(name).toLower());
            EXPECT_EQ(schema->getFieldName(field), name) << e.table;
            // Identifier and Description are fields 0 and 1 in every list, so of the five names
            // only ItemData, ReadOnly and OEM lie above 1. Extra columns such as ShortDescription
            // are not visited here and may carry a real caption.
            const bool internal = field > 1;
            EXPECT_EQ(schema->getFieldDescription(field), internal ? "@@" : "") << e.table << name;
        }
        EXPECT_EQ(schema->getDefaultValue(0), "0");
        EXPECT_EQ(schema->getDefaultValue(schema->getFieldNumber(QStringLiteral("ItemData"))), "0");

        // The unit's own error class and code block.
        const TVantrellException unknown = raised([&] { schema->getFieldNumber(QStringLiteral("Nope")); });
        // The code is the class's base plus a fixed offset for the kind of error: for
        // BenefitClassList 12050 + 19 = 12069.
        EXPECT_EQ(unknown.code(), e.base + 19) << e.table;
        EXPECT_EQ(unknown.message(), prefix + QStringLiteral("getFieldNumber( Nope ) - invalid field number"));
        // Field 1 is the Description, a text column in every list, so asking for its integer value
        // must raise. For BenefitClassList the code is 12050 + 28 = 12078.
        const TVantrellException notNumeric = raised([&] { schema->getFieldIntegerValue(1); });
        EXPECT_EQ(notNumeric.code(), e.base + 28) << e.table;
        EXPECT_EQ(notNumeric.message(), prefix + QStringLiteral("getFieldIntegerValue( 1 ) - Field is not numeric."));
    }
    EXPECT_EQ(TLookupListCatalog::find(QStringLiteral("Person")), nullptr);
}

// Two classes that share a block raise the same code; only the prefix tells them apart.
TEST_F(LookupListSchemaTest, SharedCodeBlocksDifferByTheirPrefix)
{
    TGenderListSchema gender(&access);
    TEmploymentStatusListSchema employment(&access);
    // The literal 1.0 selects the double overload, which a Boolean column refuses. Both classes
    // have base 12600 and the offset here is 16, hence 12616 twice.
    const TVantrellException a = raised([&] { gender.setFieldValue(TGenderListSchema::fReadOnly, 1.0); });
    const TVantrellException b = raised([&] { employment.setFieldValue(TEmploymentStatusListSchema::fReadOnly, 1.0); });
    EXPECT_EQ(a.code(), 12616);
    EXPECT_EQ(b.code(), 12616);
    EXPECT_EQ(a.message(), "TGenderListSchema::setFieldValue( ReadOnly, Double ) - invalid conversion");
    EXPECT_EQ(b.message(), "TEmploymentStatusListSchema::setFieldValue( ReadOnly, Double ) - invalid conversion");
}

// Pins position, type and length of every column in the three lists that go beyond the common
// five. Code that uses a bare field number depends on these positions.
TEST_F(LookupListSchemaTest, ColumnsOfTheListsWithMore)
{
    TPolicyTypeListSchema policyType(&access);
    TMedicalBillStatusListSchema billStatus(&access);
    TRelationshipDetailsListSchema details(&access);
    // Writes each column as name, getFieldType and length joined by colons, so one string
    // comparison covers the whole layout. Identifier:3:10 is type 3 with length 10.
    const auto names = [](const TSchema& s) {
        QStringList all;
        for (int field = 0; field < s.getFieldCount(); ++field)
            all.append(s.getFieldName(field) + QLatin1Char(':') + QString::number(s.getFieldType(field)) +
                       QLatin1Char(':') + QString::number(s.getFieldLength(field)));
        return all.join(QLatin1Char(' '));
    };
    // ShortDescription stands before ItemData here, which moves ItemData to 3, ReadOnly to 4 and
    // OEM to 5.
    EXPECT_EQ(names(policyType),
              "Identifier:3:10 Description:24:72 ShortDescription:24:8 ItemData:6:12 ReadOnly:5:1 OEM:5:1");
    // The extra columns are not kept together: WantLetter comes before ReadOnly and
    // ShortDescription after it. A field constant of one list is therefore no use with another.
    EXPECT_EQ(
        names(billStatus),
        "Identifier:3:10 Description:24:72 ItemData:6:12 WantLetter:5:1 ReadOnly:5:1 ShortDescription:24:16 OEM:5:1");
    EXPECT_EQ(names(details),
              "Identifier:3:10 Description:24:72 ItemData:6:12 RelationshipID:3:10 Gender:2:5 ReadOnly:5:1 OEM:5:1");
    EXPECT_EQ(policyType.getFieldDescription(TPolicyTypeListSchema::fShortDescription), "Short Description");
    EXPECT_EQ(details.getForeignKeyTable(TRelationshipDetailsListSchema::fRelationshipID), "RelationshipToInsured");
    EXPECT_TRUE(details.isFieldRequired(TRelationshipDetailsListSchema::fRelationshipID));
    EXPECT_FALSE(details.isFieldRequired(TRelationshipDetailsListSchema::fGender));
    // With no operator to start with, WantLetter takes no part in a search until one is set.
    // QueryByExampleTexts shows the resulting texts.
    EXPECT_EQ(billStatus.getSearchOperator(TMedicalBillStatusListSchema::fWantLetter), soNone);

    // A text is held whole, beyond its editor length; a Boolean true is the null integer.
    policyType.setFieldValueDateTime(TPolicyTypeListSchema::fShortDescription, 38049.0);
    // Day 38049 counted from 30 December 1899 is 3 March 2004. The text has ten characters
    // although the column's length is 8, so the setter does not cut it.
    EXPECT_EQ(policyType.getShortDescription(), "03/03/2004");
    details.setFieldValue(TRelationshipDetailsListSchema::fGender, true);
    EXPECT_TRUE(details.isNull(TRelationshipDetailsListSchema::fGender));
    details.setGender(70000);  // beyond a small integer: kept as set
    EXPECT_EQ(details.getFieldValue(TRelationshipDetailsListSchema::fGender), "70000");
    // The column's length is 5, yet the value is not narrowed on the way: squeezed into 16 bits,
    // 70000 would come back as 4464.
    EXPECT_EQ(details.getFieldIntegerValue(TRelationshipDetailsListSchema::fGender), 70000);

    const TVantrellException wantLetter =
        raised([&] { billStatus.setFieldValue(TMedicalBillStatusListSchema::fWantLetter, 1.0); });
    EXPECT_EQ(wantLetter.code(), 13066);
    EXPECT_EQ(wantLetter.message(),
              "TMedicalBillStatusListSchema::setFieldValue( WantLetter, Double ) - invalid conversion");
    // Field 4 is ReadOnly in this list because ShortDescription pushes it back by one. The code is
    // 13650 + 28 = 13678.
    const TVantrellException readOnly = raised([&] { policyType.getFieldIntegerValue(4); });
    EXPECT_EQ(readOnly.code(), 13678);
    EXPECT_EQ(readOnly.message(), "TPolicyTypeListSchema::getFieldIntegerValue( 4 ) - Field is not numeric.");
}

TEST_F(LookupListSchemaTest, LocateAndMoveToTakeTheirOwnColumns)
{
    Sized<TRelationshipDetailsListSchema> details(&access);
    details.records(3);
    // Relationship 3 occurs twice on purpose, so that the search below has to choose between two
    // matching records.
    const int relationships[] = {2, 3, 3};
    int i = 0;
    // The assignment binds tighter than the comma, so more takes the result of next() and i is
    // merely advanced beside it.
    for (bool more = details.first(); more; more = details.next(), ++i) {
        details.setDescription(QStringLiteral("d%1").arg(i));
        details.setRelationshipID(relationships[i]);
        details.setGender(i);
    }
    // The loop has just run past the last record, so locate must also find records behind the
    // current position. Of the two matches it stops at the first, d1.
    EXPECT_TRUE(details.locate(TRelationshipDetailsListSchema::fRelationshipID, 3));
    EXPECT_EQ(details.getDescription(), "d1");
    EXPECT_TRUE(details.locate(TRelationshipDetailsListSchema::fGender, 2));
    EXPECT_EQ(details.getDescription(), "d2");

    Sized<TMedicalBillStatusListSchema> statuses(&access);
    statuses.records(2);
    // The text goes into the second record, so the search has to pass one that does not match.
    statuses.next();
    statuses.setShortDescription(QStringLiteral("Paid"));
    EXPECT_TRUE(statuses.moveTo(TMedicalBillStatusListSchema::fShortDescription, QStringLiteral("Paid")));
    // Unlike a database search with soContains or soStartsWith, moveTo compares texts exactly,
    // letter case included.
    EXPECT_FALSE(statuses.moveTo(TMedicalBillStatusListSchema::fShortDescription, QStringLiteral("paid")));
    // The text "false" finds nothing in the Boolean column, although neither record had WantLetter
    // set to true.
    EXPECT_FALSE(statuses.moveTo(TMedicalBillStatusListSchema::fWantLetter, QStringLiteral("false")));
}

// Descriptions sort by their character codes: letter case matters, capitals first.
TEST_F(LookupListSchemaTest, DescriptionsSortByCharacterCode)
{
    // The texts include an empty one and the pair apple and Apple, which a comparison without
    // regard to case could not tell apart.
    Sized<TClaimStatusListSchema> statuses(&access);
    const QStringList texts{"Zebra", "apple", "Mango", "", "banana", "Apple"};
    statuses.records(static_cast<int>(texts.size()));
    int i = 0;
    for (bool more = statuses.first(); more; more = statuses.next())
        statuses.setDescription(texts.at(i++));
    // Collects the records in their present order. The walk moves the current record and leaves it
    // past the end, so the order is read afresh after each sort.
    const auto order = [&] {
        QStringList found;
        for (bool more = statuses.first(); more; more = statuses.next())
            found.append(statuses.getDescription());
        return found;
    };
    statuses.sort(TClaimStatusListSchema::fDescription, true);
    // Z is code 90 and a is code 97, so Zebra comes before apple. The empty text precedes
    // everything.
    EXPECT_EQ(order(), (QStringList{"", "Apple", "Mango", "Zebra", "apple", "banana"}));
    statuses.sort(TClaimStatusListSchema::fDescription, false);
    // The exact reverse of the ascending order. No two texts are equal, so nothing here depends on
    // how a sort treats ties.
    EXPECT_EQ(order(), (QStringList{"banana", "apple", "Zebra", "Mango", "Apple", ""}));
}

// The record window keeps ItemData in a hidden field as getFieldValue's text and sets it
// back from that text: under a decimal-comma locale the value must come back unchanged.
TEST_F(LookupListSchemaTest, ItemDataIsAMachineReadableText)
{
    // The C locale is the control. German and French write a decimal comma, so a conversion that
    // followed the default locale would give a different text or misread the point.
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)}) {
        QLocale::setDefault(locale);
        TBenefitClassListSchema classes(&access);
        classes.setItemData(1234.5);
        // Two decimals, a point and no thousands separator: 1234.5 becomes 1234.50 under each of
        // the three locales.
        EXPECT_EQ(classes.getFieldValue(TBenefitClassListSchema::fItemData), "1234.50") << locale.name().toStdString();
        QStringList values;
        classes.getRecordValues(values);
        EXPECT_EQ(values.at(TBenefitClassListSchema::fItemData), "1234.50");

        TBenefitClassListSchema copy(&access);
        // Takes the text while the same locale is still the default. In German the point separates
        // thousands, so reading it by locale could not give 1234.5.
        copy.setFieldValue(TBenefitClassListSchema::fItemData, values.at(TBenefitClassListSchema::fItemData));
        EXPECT_DOUBLE_EQ(copy.getItemData(), 1234.5) << locale.name().toStdString();
        // An empty text sets the column to null, and null reads back as an empty text, so a
        // missing value survives the same round trip as a number.
        copy.setFieldValue(TBenefitClassListSchema::fItemData, QString());
        EXPECT_TRUE(copy.isNull(TBenefitClassListSchema::fItemData));
        EXPECT_EQ(copy.getFieldValue(TBenefitClassListSchema::fItemData), "");

        copy.setItemData(0.75);
        copy.setSearchOperator(TBenefitClassListSchema::fItemData, soGreater);
        // The number in the condition needs a point as well, because a comma is a separator in SQL
        // and would break the statement.
        EXPECT_EQ(copy.buildWhereClause(), " WHERE ( ( ItemData > 0.75 ) ) ");
    }
}

TEST_F(LookupListSchemaTest, QueryByExampleTexts)
{
    // Each case builds its own schema inside the function, so no value or operator set in one can
    // leak into the next.
    struct Case {
        const char* what;
        std::function<QString(TDataController*)> where;
        const char* expected;
    };
    const Case cases[] = {
        {"a reset example selects every row",
         [](TDataController* dc) { return TClaimStatusListSchema(dc).buildWhereClause(); }, ""},
        {"the example of Identifier 5",
         [](TDataController* dc) {
             // Setting the value is enough: an Identifier without an explicit operator is compared
             // for equality.
             TClaimStatusListSchema s(dc);
             s.setIdentifier(5);
             return s.buildWhereClause();
         },
         " WHERE ( ( Identifier = 5 ) ) "},
        {"a Description with a quote, and ReadOnly compared with false",
         [](TDataController* dc) {
             TClaimStatusListSchema s(dc);
             s.setDescription(QStringLiteral("O'Paid"));
             // The value true with soEqual and, for OEM, an untouched value with soNotEqual both
             // come out as "<> false". The literal true does not appear in either condition.
             s.setReadOnly(true);
             s.setSearchOperator(TClaimStatusListSchema::fReadOnly, soEqual);
             s.setSearchOperator(TClaimStatusListSchema::fOEM, soNotEqual);
             return s.buildWhereClause();
         },
         " WHERE ( ( Description = 'O''Paid' ) AND ( ReadOnly <> false ) AND ( OEM <> false ) ) "},
        {"a between on Identifier, null tests on the others",
         [](TDataController* dc) {
             TClaimStatusListSchema s(dc);
             s.setIdentifier(2);
             // The field's own value is the lower bound and the search value, given as a text, is
             // the upper one. Both ends are included, so 2 and 4 select 2, 3 and 4.
             s.setSearchOperator(TClaimStatusListSchema::fIdentifier, soBetween);
             s.setSearchValue(TClaimStatusListSchema::fIdentifier, QStringLiteral("4"));
             // Null tests need no value: neither Description nor ItemData is set here, yet both
             // take part in the condition.
             s.setSearchOperator(TClaimStatusListSchema::fDescription, soIsNotNull);
             s.setSearchOperator(TClaimStatusListSchema::fItemData, soIsNull);
             return s.buildWhereClause();
         },
         " WHERE ( ( ( Identifier >= 2 ) AND ( Identifier <= 4 ) ) AND ( Description IS NOT NULL ) AND ( ItemData IS "
         "NULL ) ) "},
        {"ShortDescription contains",
         [](TDataController* dc) {
             TPolicyTypeListSchema s(dc);
             s.setShortDescription(QStringLiteral("med"));
             // The search text is put in capitals before it enters the statement, so med becomes
             // 'MED' and is compared with the column under UCase.
             s.setSearchOperator(TPolicyTypeListSchema::fShortDescription, soContains);
             return s.buildWhereClause();
         },
         " WHERE ( ( InStr( UCase( ShortDescription ), 'MED' ) > 0 ) ) "},
        {"WantLetter only with an operator",
         [](TDataController* dc) {
             TMedicalBillStatusListSchema s(dc);
             s.setWantLetter(true);
             // Built before an operator is set, this text is empty although WantLetter is true.
             // That is why nothing stands before the bar in the expected result.
             QString where = s.buildWhereClause();
             s.setSearchOperator(TMedicalBillStatusListSchema::fWantLetter, soEqual);
             return where + QLatin1Char('|') + s.buildWhereClause();
         },
         "| WHERE ( ( WantLetter <> false ) ) "},
        {"the relationship details of one relationship, in column order",
         [](TDataController* dc) {
             TRelationshipDetailsListSchema s(dc);
             // The relationship is set before the Description, but the condition lists Description
             // first: the order follows the columns, not the calls.
             s.setRelationshipID(3);
             s.setDescription(QStringLiteral("step"));
             s.setSearchOperator(TRelationshipDetailsListSchema::fDescription, soStartsWith);
             s.setGender(1);
             s.setSearchOperator(TRelationshipDetailsListSchema::fGender, soBetween);
             s.setSearchValue(TRelationshipDetailsListSchema::fGender, QStringLiteral("2"));
             return s.buildWhereClause();
         },
         " WHERE ( ( InStr( UCase( Description ), 'STEP' ) = 1 ) AND ( RelationshipID = 3 ) "
         "AND ( ( Gender >= 1 ) AND ( Gender <= 2 ) ) ) "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.where(&access), QString::fromUtf8(c.expected)) << c.what;
}

TEST_F(LookupListSchemaTest, StartsWithAndContainsInEveryDialect)
{
    // The first four dialects receive the search text already in capitals. SQLite and PostgreSQL
    // receive it as typed, inside upper(), so the database converts both sides by the same rules.
    // The functions count from 1 and give 0 for no match, hence "= 1" for a start and "> 0" for
    // anywhere.
    const struct {
        TADODialect dialect;
        const char* startsWith;
        const char* contains;
    } cases[] = {
        {addAccess, "InStr( UCase( Description ), 'O''BR' ) = 1", "InStr( UCase( Description ), 'O''BR' ) > 0"},
        {addOracle, "INSTR( UPPER( Description ), 'O''BR' ) = 1", "INSTR( UPPER( Description ), 'O''BR' ) > 0"},
        {addSQLServer, "PATINDEX( '%O''BR%', UPPER( Description ) ) = 1",
         "PATINDEX( '%O''BR%', UPPER( Description ) ) > 0"},
        {addDB2, "POSSTR( UCASE( Description ), 'O''BR' ) = 1", "POSSTR( UCASE( Description ), 'O''BR' ) > 0"},
        {addSQLite, "instr( upper( Description ), upper( 'O''Br' ) ) = 1",
         "instr( upper( Description ), upper( 'O''Br' ) ) > 0"},
        {addPostgreSQL, "strpos( upper( Description ), upper( 'O''Br' ) ) = 1",
         "strpos( upper( Description ), upper( 'O''Br' ) ) > 0"},
    };
    for (const auto& c : cases) {
        // A fresh controller for each dialect; the fixture's own one stays on Access.
        TDataController dc;
        dc.setADODialect(c.dialect);
        TSalutationListSchema s(&dc);
        s.setDescription(QStringLiteral("O'Br"));
        s.setSearchOperator(TSalutationListSchema::fDescription, soStartsWith);
        EXPECT_EQ(s.buildWhereClause(),
                  QStringLiteral(" WHERE ( ( ") + QString::fromUtf8(c.startsWith) + QStringLiteral(" ) ) "));
        // Setting the operator again replaces the earlier one and keeps the value, so the same
        // example now gives the contains text alone.
        s.setSearchOperator(TSalutationListSchema::fDescription, soContains);
        EXPECT_EQ(s.buildWhereClause(),
                  QStringLiteral(" WHERE ( ( ") + QString::fromUtf8(c.contains) + QStringLiteral(" ) ) "));
    }
}

// Boxes that record what the fillers give them.
class GridBox : public IGridComboBoxTarget {
public:
    void clear() override { rows.clear(); }
    // Cells are joined by a bar and followed by the item data. A row without a bar, such as
    // dental=6, therefore proves that the filler passed a single cell.
    void addRow(const QStringList& cells, int itemData) override
    {
        rows.append(cells.join(QLatin1Char('|')) + QLatin1Char('=') + QString::number(itemData));
    }
    // Starts with a row already in it, so a filler that did not clear the box first would fail the
    // comparison.
    QStringList rows{"left over"};
};

// The counterpart for plain boxes, whose items also carry a key. Text, key and item data are
// recorded as abc/ABC=3.
class PlainBox : public IComboBoxTarget {
public:
    void clear() override { items.clear(); }
    void addItem(const QString& text, const QString& key, int itemData) override
    {
        items.append(text + QLatin1Char('/') + key + QLatin1Char('=') + QString::number(itemData));
    }
    QStringList items{"left over"};
};

TEST_F(LookupListSchemaTest, FillersShowTheVisibleRecordsInRecordOrder)
{
    // A schema that was never read holds one blank record.
    {
        TEOBReasonListSchema reasons(&access);
        GridBox box;
        reasons.populate(box);
        // The blank record is shown like any other: an empty text, and -1 as the item data for an
        // Identifier that was not set.
        EXPECT_EQ(box.rows, (QStringList{"=-1"}));
        EXPECT_TRUE(reasons.eof());
    }

    Sized<TBenefitClassListSchema> classes(&access);
    classes.records(4);
    // Holds an empty text and a repeated one, since a filler must neither skip nor merge them.
    const char* texts[] = {"Vision", "dental", "", "dental"};
    // Keys run down from 7 to 4, so 7 - key walks the texts from 0 to 3. Record order thus differs
    // from key order, and a filler that sorted by key would be noticed.
    int key = 7;
    for (bool more = classes.first(); more; more = classes.next(), --key) {
        classes.setIdentifier(key);
        classes.setDescription(QString::fromLatin1(texts[7 - key]));
    }
    // The loop ended past the last record, so the first one has to be made current again before it
    // is marked. Marking hides it: Vision=7 is absent from the rows below.
    classes.first();
    classes.mark();
    GridBox box;
    classes.populate(box);
    classes.populate(box);  // filled again: every record once
    EXPECT_EQ(box.rows, (QStringList{"dental=6", "=5", "dental=4"}));
    // Filling walks the schema's own records and leaves it past the end. A caller that needs a
    // current record must move to one afterwards.
    EXPECT_TRUE(classes.eof());
    classes.unmarkAll();
    classes.populate(box);
    // With the mark removed the hidden record is back, and all four are shown.
    EXPECT_EQ(box.rows.size(), 4);

    Sized<TMedicalBillStatusListSchema> statuses(&access);
    statuses.records(1);
    statuses.setIdentifier(2);
    statuses.setDescription(QStringLiteral("Disputed"));
    // The short text is set only to show that the box gets the Description and not this column.
    statuses.setShortDescription(QStringLiteral("Short"));
    statuses.populate(box);
    EXPECT_EQ(box.rows, (QStringList{"Disputed=2"}));

    Sized<TSalutationListSchema> salutations(&access);
    salutations.records(2);
    salutations.setIdentifier(3);
    salutations.setDescription(QString::fromUtf8("abc"));
    salutations.next();
    salutations.setIdentifier(4);
    salutations.setDescription(QString::fromUtf8("Señor é"));
    PlainBox plain;
    salutations.populate(plain);
    // The key is the Description in capitals, accented letters included: é becomes É. The text
    // itself keeps its case.
    EXPECT_EQ(plain.items, (QStringList{"abc/ABC=3", QString::fromUtf8("Señor é/SEÑOR É=4")}));
    // The same schema can fill either kind of box. The grid gets no key, only the Description and
    // the Identifier.
    salutations.populate(box);
    EXPECT_EQ(box.rows, (QStringList{"abc=3", QString::fromUtf8("Señor é=4")}));
}

}  // namespace
