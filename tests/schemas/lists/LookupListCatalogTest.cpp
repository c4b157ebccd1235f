// The rows delivered in the code lists: sound as data (keys and texts), and present in a
// database made by either creation script with the roles the program relies on.
#include <gtest/gtest.h>

#include <QSet>

#include "schemas/SchemaDatabase.h"
#include "schemas/lists/LookupListCatalog.h"
#include "schemas/lists/MedicalBillStatusListSchema.h"
#include "schemas/lists/PolicyTypeListSchema.h"

namespace {

using quillory::test::Engine;

// A delivered row's value of a column, or nullptr when the row leaves it out.
const char* valueOf(const TDeliveredRow& row, const char* column)
{
    // Column names are compared exactly, case included, and the first match wins. The result
    // points at the row's own text, so it is valid only as long as that text.
    for (const TDeliveredValue& value : row.values)
        if (qstrcmp(value.column, column) == 0)
            return value.value;
    // Callers lean on how Qt reads a null pointer: a missing Identifier becomes an empty string,
    // whose toInt() is 0, and so fails the check for a positive key.
    return nullptr;
}

TEST(LookupListCatalog, DeliveredRowsAreSoundData)
{
    // Declared ahead of the loop so that it outlives every schema created on it. The schemas serve
    // only to look up field numbers and lengths here; no row is read or written.
    TDataController dc;
    for (const TLookupList& list : TLookupListCatalog::lists()) {
        SCOPED_TRACE(list.definition->tableName);
        std::unique_ptr<TSchema> schema = list.definition->create(&dc);
        EXPECT_FALSE(list.definition->deliveredRows.empty());
        QSet<int> keys;
        QSet<QString> descriptions;
        for (const TDeliveredRow& row : list.definition->deliveredRows) {
            const int key = QString::fromLatin1(valueOf(row, "Identifier")).toInt();
            EXPECT_GT(key, 0);
            EXPECT_FALSE(keys.contains(key)) << key;
            keys.insert(key);
            const QString description = QString::fromUtf8(valueOf(row, "Description"));
            EXPECT_FALSE(description.isEmpty());
            // The length is taken after decoding, in UTF-16 units: an accented letter that takes
            // two bytes in UTF-8 counts as one.
            EXPECT_LE(description.size(), schema->getFieldLength(1)) << description.toStdString();
            // Upper case on both sides makes the comparison ignore case, so "Other" and "OTHER"
            // would count as duplicates.
            EXPECT_FALSE(descriptions.contains(description.toUpper())) << description.toStdString();
            descriptions.insert(description.toUpper());
            // EXPECT_STREQ accepts a null pointer, so a row that leaves OEM out is reported as a
            // failure.
            EXPECT_STREQ(valueOf(row, "OEM"), "true");
            if (const char* shortDescription = valueOf(row, "ShortDescription")) {
                const int field = schema->getFieldNumber(QStringLiteral("ShortDescription"));
                EXPECT_LE(QString::fromUtf8(shortDescription).size(), schema->getFieldLength(field))
                    << shortDescription;
            }
        }
    }
}

class DeliveredRows : public quillory::test::SchemaDatabaseTest {};

TEST_P(DeliveredRows, EveryListHoldsItsRowsAsDelivered)
{
    for (const TLookupList& list : TLookupListCatalog::lists()) {
        SCOPED_TRACE(list.definition->tableName);
        std::unique_ptr<TSchema> schema = list.definition->create(dc.get());
        // No field is set beforehand, so there is no key or search value to narrow the rows read.
        ASSERT_TRUE(schema->restore());
        const std::span<const TDeliveredRow> rows = list.definition->deliveredRows;
        // This has to stop the test on a mismatch: the loop below uses its counter as an index
        // into the span, which does no bounds check of its own.
        ASSERT_EQ(schema->getRecordCount(), static_cast<int>(rows.size()));
        const int readOnly = schema->getFieldNumber(QStringLiteral("ReadOnly"));
        const int oem = schema->getFieldNumber(QStringLiteral("OEM"));
        int i = 0;
        // Rows are paired by position, not looked up by key, so the restored order must be the
        // delivered order.
        for (bool more = schema->first(); more; more = schema->next(), ++i) {
            const TDeliveredRow& row = rows[static_cast<size_t>(i)];
            EXPECT_EQ(schema->getFieldValue(0), valueOf(row, "Identifier"));
            EXPECT_EQ(schema->getFieldValue(1), QString::fromUtf8(valueOf(row, "Description")));
            // A row may leave ReadOnly out. The null pointer then compares as an empty string, so
            // the field must read back empty, not "false".
            EXPECT_EQ(schema->getFieldValue(readOnly), valueOf(row, "ReadOnly")) << valueOf(row, "Description");
            EXPECT_EQ(schema->getFieldValue(oem), "true") << valueOf(row, "Description");
        }
    }
}

// The rows that the program names by Identifier, with their roles; the user cannot
// change or delete them.
TEST_P(DeliveredRows, RowsWithAFixedMeaning)
{
    // The role is matched as a case-sensitive part of the Description, so the text around it may
    // change without breaking the test.
    const struct {
        const char* table;
        int identifier;
        const char* role;  // a word of its Description
    } fixed[] = {
        {"BenefitClassList", 1, "General"},
        {"NetworkClassList", 1, "In Network"},
        {"ClaimStatusList", 1, "Submitted"},
        {"ClaimStatusList", 3, "Reimbursed"},
        {"ClaimSubmissionByList", 2, "Patient"},
        {"PaymentTypeList", 6, "Reimbursed"},
        {"PolicyTypeList", 1, "Medical"},
        {"RelationshipToInsured", 1, "Self"},
        {"RelationshipToInsured", 3, "Child"},
        {"RelationshipToInsured", 4, "Other"},
        {"EmploymentStatusList", 3, "Full-Time Student"},
        {"LetterTypeList", 1, "Medical Bill"},
        {"MedicalBillStatusList", 2, "Coverage"},
        {"MedicalBillStatusList", 6, "Unrecognized"},
    };
    for (const auto& f : fixed) {
        SCOPED_TRACE(std::string(f.table) + " " + std::to_string(f.identifier));
        std::unique_ptr<TSchema> schema =
            TLookupListCatalog::find(QString::fromLatin1(f.table))->definition->create(dc.get());
        schema->setFieldValue(0, f.identifier);
        // A row that cannot be read ends the whole test, so the entries after it and the checks
        // below the loop do not run.
        ASSERT_TRUE(schema->restore());
        EXPECT_TRUE(schema->getFieldValue(1).contains(QString::fromUtf8(f.role)))
            << schema->getFieldValue(1).toStdString();
        EXPECT_EQ(schema->getFieldValue(schema->getFieldNumber(QStringLiteral("ReadOnly"))), "true");
    }

    TPolicyTypeListSchema policyType(dc.get());
    policyType.setIdentifier(1);
    ASSERT_TRUE(policyType.restore());
    EXPECT_FALSE(policyType.getShortDescription().isEmpty());

    // Only the two disputed statuses call for the letter to the provider.
    TMedicalBillStatusListSchema statuses(dc.get());
    statuses.setWantLetter(true);
    statuses.setSearchOperator(TMedicalBillStatusListSchema::fWantLetter, soEqual);
    ASSERT_TRUE(statuses.restore());
    QList<int> letters;
    for (bool more = statuses.first(); more; more = statuses.next())
        letters.append(statuses.getIdentifier());
    // The list is compared in the order read, so an additional status, a missing one or a
    // different order fails.
    EXPECT_EQ(letters, (QList<int>{2, 6}));

    // Every relationship detail refines an existing relationship and names an existing gender.
    EXPECT_EQ(
        db->value(QStringLiteral("SELECT COUNT(*) FROM RelationshipDetailsList d WHERE NOT EXISTS "
                                 "( SELECT 1 FROM RelationshipToInsured r WHERE r.Identifier = d.RelationshipID )"))
            .toInt(),
        0);
    // A detail without a gender is allowed, hence the NULL test. The relationship query above has
    // none: a NULL RelationshipID matches no row and is counted as an error.
    EXPECT_EQ(db->value(QStringLiteral(
                            "SELECT COUNT(*) FROM RelationshipDetailsList d WHERE d.Gender IS NOT NULL AND NOT EXISTS "
                            "( SELECT 1 FROM GenderList g WHERE g.Identifier = d.Gender )"))
                  .toInt(),
              0);
    // Keeps the gender check from passing emptily: if every Gender were NULL, the count above
    // would be 0 as well.
    EXPECT_GE(db->value(QStringLiteral("SELECT COUNT(*) FROM RelationshipDetailsList WHERE Gender > 0")).toInt(), 2);
}

// Runs the TEST_P cases of this fixture once per engine; the plain TEST on the catalog data is not
// parameterized and runs once.
QUILLORY_INSTANTIATE_SCHEMA_ENGINES(DeliveredRows);

}  // namespace
