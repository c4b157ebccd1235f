// The record window's fields that read the database: a choice from a cached code list
// and a read-only link that names the linked record, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <QLabel>

#include "data/LookupSchema.h"
#include "dataentry/records/DataEntryView.h"
#include "schemas/SchemaDatabase.h"
#include "support/TestHelpers.h"
#include "ui/controls/GridComboBox.h"

namespace {

class DataEntryViewDatabaseTest : public quillory::test::SchemaDatabaseTest {};

TEST_P(DataEntryViewDatabaseTest, LookupFieldsReadTheirTables)
{
    TLookupSchemaCollection lookups(dc.get());
    TfrmDataEntryView view(nullptr, QStringLiteral("PersonDataEntryView"));
    view.setDataController(dc.get());
    view.setLookupCollection(&lookups);

    TDisplayField* gender = view.addLookupField(QStringLiteral("Gender"), QStringLiteral("GenderList"));
    const int genders = db->value(QStringLiteral("SELECT COUNT(*) FROM GenderList")).toInt();
    ASSERT_GT(genders, 1);
    EXPECT_TRUE(gender->isLookup());
    EXPECT_TRUE(gender->isRequired());
    EXPECT_EQ(gender->lookupTexts().size(), genders);
    const QString second =
        db->value(QStringLiteral("SELECT Description FROM GenderList WHERE Identifier = 2")).toString();
    gender->setValue(QStringLiteral("2"));
    EXPECT_EQ(gender->comboBox()->text(), second);
    EXPECT_EQ(gender->asString(), QStringLiteral("2"));
    EXPECT_EQ(view.getLookupValue(gender->index(), 2), second);

    // A read-only link shows the Description of the preset record and keeps its number.
    TDisplayField* link = view.addReadOnlyLookupField(QStringLiteral("Gender of"), dftInteger,
                                                      QStringLiteral("GenderList"), QStringLiteral("2"));
    EXPECT_EQ(link->displayLabel()->text(), second);
    EXPECT_EQ(link->asString(), QStringLiteral("2"));
    EXPECT_EQ(view.fields().count(), 2);

    // A link to a record that does not exist, and a table name that is no plain name,
    // are refused before any field is added.
    const auto missing = quillory::test::raised<EDataEntryViewError>([&] {
        view.addReadOnlyLookupField(QStringLiteral("Gender"), dftInteger, QStringLiteral("GenderList"),
                                    QStringLiteral("999"));
    });
    EXPECT_EQ(missing.code(), 3117);
    statements.clear();
    const auto hostile = quillory::test::raised<EDataEntryViewError>([&] {
        view.addReadOnlyLookupField(QStringLiteral("Gender"), dftInteger,
                                    QStringLiteral("GenderList; DROP TABLE Person"), QStringLiteral("1"));
    });
    EXPECT_EQ(hostile.code(), 3117);
    EXPECT_TRUE(statements.isEmpty());
    EXPECT_EQ(view.fields().count(), 2);
    EXPECT_GE(db->value(QStringLiteral("SELECT COUNT(*) FROM Person")).toInt(), 1);
}

// Windows on one cached code list share its rows and measure its widest choice once;
// once the list is read again with a longer Description, a new window makes room for it.
TEST_P(DataEntryViewDatabaseTest, TheEditorColumnFollowsTheCodeListsWidestChoice)
{
    TLookupSchemaCollection lookups(dc.get());
    const auto editorWidth = [&] {
        TfrmDataEntryView view(nullptr, QStringLiteral("PersonDataEntryView"));
        view.setDataController(dc.get());
        view.setLookupCollection(&lookups);
        TDisplayField* gender = view.addLookupField(QStringLiteral("Gender"), QStringLiteral("GenderList"));
        view.initDisplay();
        EXPECT_EQ(gender->comboBox()->sharedRows(), lookups.getTable(QStringLiteral("GenderList"))->rows());
        return view.fields().editorWidth();
    };
    const int first = editorWidth();
    EXPECT_EQ(editorWidth(), first);

    TLookupSchema* genders = lookups.getTable(QStringLiteral("GenderList"));
    genders->reset();
    genders->setDescription(QStringLiteral("A much longer description than any other gender has"));
    ASSERT_TRUE(genders->store());
    EXPECT_GT(editorWidth(), first);
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(DataEntryViewDatabaseTest);

}  // namespace
