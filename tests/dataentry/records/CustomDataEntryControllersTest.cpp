// The record windows of the 39 tables, the factories by table name and the shared table
// cache, on SQLite and PostgreSQL: every table's window has its title, list columns,
// user filters and detail table; unknown names are refused by name; a family member and
// a policy compose their Descriptions; the cache hands out one copy per table, leaves
// the placeholder rows out and reads a copy again when a table change names it; the
// record and detail lists sort their days and numbers by value in every locale.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTest>

#include <algorithm>

#include <memory>
#include <stdexcept>

#include "data/LookupSchema.h"
#include "data/RecordLockManager.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/records/RecordControllerFixture.h"
#include "foundation/Date.h"
#include "platform/DateTime.h"
#include "platform/SystemLocale.h"
#include "schemas/SchemaDatabase.h"
#include "schemas/household/CorrespondenceSchema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/lists/PaymentTypeListSchema.h"
#include "schemas/providers/MedicalBillDetailsSchema.h"
#include "support/GridListRows.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestHelpers.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteEdit.h"

namespace {

// What a table's record window is made of, as field names ("" none; "a,b" in order).
struct ExpectedWindow {
    // The table's name as the database spells it. The window is opened under the upper-cased form
    // and still has to report this spelling.
    const char* name;
    const char* title;
    // This holds for a window that is declared but not yet built. Once setWindowMenuItem has run,
    // a window without declared columns reports the two default ones.
    const char* listColumns;  // empty: the default columns Identifier and Description
    // The text is rebuilt from the window's first detail table, so the separators ": " and ","
    // must match the test's own joining exactly.
    const char* detail;  // "Table: column,column"
    const char* filters;
};

// One row for each entry of recordWindowDefinitions(). The test compares the two sizes and then
// looks up each row by name, so the order is free but the names must be distinct: a repeated row
// would make up the number while a table went unchecked.
const ExpectedWindow kWindows[] = {
    {"AppealsAndProtests", "Appeals and Protests", "MedicalBenefitID,DateInitiated", "", ""},
    {"BenefitClassList", "Benefit Classes", "Description", "", ""},
    {"BenefitContact", "Benefit Contacts", "BenefitClassID,PolicyID", "", ""},
    {"BenefitsPeriodDetails", "Benefits Period Details", "", "", ""},
    {"BenefitsPeriod", "Benefits Periods", "PolicyID,StartDate",
     "BenefitsPeriodDetails: BenefitsPeriodID,BenefitClassID,NetworkClassID", ""},
    {"Cases", "Cases", "Description", "", ""},
    {"Claim", "Claims", "Description", "", ""},
    {"ClaimStatusList", "Claim Statuses", "Description", "", ""},
    {"ClaimSubmissionByList", "Claims Submitted By", "Description", "", ""},
    {"Correspondence", "Correspondence", "DateSent,IsOpen", "", "DateSent,IsOpen,RemarksOpen"},
    {"CorrespondenceReasonList", "Correspondence Reasons", "Description", "", ""},
    {"CorrespondenceStatusList", "Correspondence Statuses", "Description", "", ""},
    {"EOBReasonList", "EOB Reasons", "Description", "", ""},
    {"EmploymentStatusList", "Employment Statuses", "Description", "", ""},
    {"ExplanationOfBenefitsDetails", "Explanation of Benefits Details", "", "", ""},
    {"ExplanationOfBenefits", "Explanation of Benefits", "ClaimNumber,DateReceived,ProviderAccountID",
     "ExplanationOfBenefitsDetails: ServiceDescription,AmountBilled", ""},
    {"GenderList", "YOU SHOULD NOT BE HERE.", "", "", ""},
    {"HealthcareProvider", "Healthcare Providers", "Description", "", ""},
    {"HealthcareProviderAccount", "Healthcare Provider Accounts", "Description,AccountNumber", "", ""},
    {"HealthcareProviderTypeList", "Healthcare Provider Types", "Description", "", ""},
    {"HowFollowUpList", "What kind of Follow-up Medical Statement", "", "", ""},
    {"HowPatientAmountList", "How Patient Amount was Determined", "", "", ""},
    {"LetterTypeList", "Types of Letters", "", "", ""},
    {"MaritalStatusList", "Marital Statuses", "Description", "", ""},
    {"MedicalBillDetails", "Medical Bill Details", "", "", ""},
    {"MedicalBillStatusList", "Medical Bill Statuses", "", "", ""},
    {"MedicalBillToEOB", "Medical Bill To EOB", "", "", ""},
    {"MedicalBill", "Medical Bills", "InvoiceNumber,DateReceived,ProviderAccountID",
     "MedicalBillDetails: ServiceDescription,Cost", ""},
    {"MedicalVisit", "Medical Visits", "DateOfVisit,ProviderID", "", ""},
    {"NetworkClassList", "Network Classes", "Description", "", ""},
    {"Payment", "Payments", "Description", "", ""},
    {"PaymentDetails", "Payment Details", "PaymentID,Amount,PaymentTypeID", "", ""},
    {"PaymentTypeList", "Payment Types", "Description", "", ""},
    {"Person", "Family Members", "Description", "", ""},
    {"Policy", "Policies", "Description", "", ""},
    {"PolicyTypeList", "Policy Types", "Description", "", ""},
    {"RelationshipToInsured", "Relationships to Insured", "Description", "", ""},
    {"RelationshipDetailsList", "Relationship Details", "Description,RelationshipID,Gender", "", ""},
    {"SalutationList", "Salutations", "Description", "", ""},
};

// Turns field numbers into names through the schema they belong to. An empty list gives an empty
// string, which is what an "" in kWindows is compared with.
QString joined(const TSchema& schema, const QList<int>& fields)
{
    QStringList names;
    for (int field : fields)
        names.append(schema.getFieldName(field));
    return names.join(QLatin1Char(','));
}

// The message of the plain exception that the call raises; empty when it raises none.
template <class F>
QString plainFailure(F&& call)
{
    // Anything not derived from std::runtime_error passes through and fails the calling test, so a
    // comparison with the returned text also checks the kind of exception.
    try {
        call();
    } catch (const std::runtime_error& e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

// Points the program-wide table cache at this test's database for the length of one test, and
// keeps track of the windows opened so that they are gone before that database is.
class CustomDataEntryControllersTest : public quillory::test::RecordControllerFixture {
protected:
    void SetUp() override
    {
        RecordControllerFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the next line would use a data controller that may not have been made.
        if (HasFatalFailure())
            return;
        // The cache is a singleton that outlives the single test, so each test has to give it its
        // own connection.
        TCustomControllerManager::instance().useDataController(dc.get());
    }

    // Undoes the setup in reverse: windows, then the cache's link to the data controller, then the
    // base fixture. The list holds QPointers, so a window that a test has already deleted reads as
    // null and deleting it again does nothing.
    void TearDown() override
    {
        // The controllers go before the cache they read from.
        for (const QPointer<TDataEntryController>& c : std::as_const(opened))
            delete c.data();
        opened.clear();
        // Objects released with deleteLater() wait for an event loop, which does not run here.
        // They are destroyed now, while the data controller they may use still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The cache lets go of the controller before the base fixture takes it down, so no pointer
        // to it is left over for the next test.
        TCustomControllerManager::instance().useDataController(nullptr);
        RecordControllerFixture::TearDown();
    }

    // Declares the window but does not build it, which is enough to inspect its columns, filters
    // and detail table. A refused name throws before anything is added to the list.
    TDataEntryController* open(const QString& name)
    {
        TDataEntryController* c = createControllerByName(name, dc.get());
        opened.append(c);
        return c;
    }
    // A window built as the main window builds it.
    TDataEntryController* openBuilt(const QString& name)
    {
        TDataEntryController* c = open(name);
        // Comes after the factory has declared columns, filters and details, since this call
        // completes the window from them. The windows built here share the one menu action.
        c->setWindowMenuItem(&menuItem);
        return c;
    }
    // Sets the value directly in the display field, without focus or key events. Values are given
    // as text whatever the column's type: "1" and "0" for a yes/no field, the Identifier for a
    // lookup.
    static void put(TDataEntryController* c, int field, const QString& value)
    {
        c->view()->fields().getField(field)->setValue(value);
    }
    // A null result becomes an empty string here and 0 in count(), so neither can tell a null from
    // an empty or zero value.
    QString text(const QString& sql) { return db->value(sql).toString(); }
    int count(const QString& sql) { return db->value(sql).toInt(); }
    // The Identifiers that a cached copy holds, in order.
    static QList<int> identifiers(TSchema* schema)
    {
        QList<int> ids;
        // Walks the copy's own cursor, which everyone holding that copy shares, and leaves it at
        // the end. An empty copy fails at first() and gives an empty list.
        for (bool more = schema->first(); more && !schema->eof(); more = schema->next())
            ids.append(schema->getCurrentIdentifier());
        return ids;
    }
    // Tells every controller that a table changed, as a saving record window does.
    static void tableChanged(const QString& table)
    {
        // The table cache hears this too, because it is itself a member of the collection; the
        // cache test below asserts that.
        TControllerCollection::instance().broadcast(vcTableChanged, -1, nullptr, table);
    }

    // Must outlive the controllers that are given its address. It does, since TearDown deletes
    // them before the fixture's members are destroyed.
    QAction menuItem{QStringLiteral("Item")};
};

TEST_P(CustomDataEntryControllersTest, EveryTableHasItsWindowAndSchema)
{
    // Stops at once when a table was added to or removed from the definitions without its row in
    // kWindows; the loop alone would not notice an added one.
    ASSERT_EQ(recordWindowDefinitions().size(), qsizetype(std::size(kWindows)));
    for (const ExpectedWindow& expected : kWindows) {
        const QString name = QString::fromLatin1(expected.name);
        SCOPED_TRACE(expected.name);
        std::unique_ptr<TSchema> schema = createSchemaByName(name, dc.get());
        ASSERT_TRUE(schema);
        EXPECT_EQ(schema->getTableName(), name);
        EXPECT_EQ(schema->dataController(), dc.get());

        // Opened by the upper-cased name on purpose: the checks that follow show that the table
        // name, the object name and the schema keep the proper spelling.
        TDataEntryController* c = open(name.toUpper());
        EXPECT_EQ(c->tableName(), name);
        EXPECT_EQ(c->view()->windowTitle(), QString::fromLatin1(expected.title));
        EXPECT_EQ(c->view()->objectName(), name + QStringLiteral("DataEntryView"));
        ASSERT_TRUE(c->listSchema());
        // The list needs a schema object of its own. With a shared one, walking through the list
        // would move the record being edited.
        EXPECT_NE(c->listSchema(), c->schema());
        EXPECT_EQ(c->listSchema()->getTableName(), name);

        // Each column is a pair whose first part is the field number. The second part is not
        // compared.
        QList<int> columns;
        for (const auto& column : c->listColumns())
            columns.append(column.first);
        EXPECT_EQ(joined(*c->listSchema(), columns), QString::fromLatin1(expected.listColumns));

        QList<int> filters;
        for (int i = 0; i < c->userFilterCount(); ++i)
            filters.append(c->userFilter(i).field);
        EXPECT_EQ(joined(*c->listSchema(), filters), QString::fromLatin1(expected.filters));

        // Stays empty for a window without details, matching "" in the table. For MedicalBill it
        // becomes "MedicalBillDetails: ServiceDescription,Cost".
        QString detail;
        if (c->detailTableCount() > 0) {
            const TDetailInfo& info = *c->detailTable(0);
            QList<int> detailColumns;
            for (const auto& column : info.displayColumns)
                detailColumns.append(column.first);
            // The detail columns are numbers of the detail table's fields, so they are named
            // through the detail's schema and not through the list's.
            detail = info.tableName + QStringLiteral(": ") + joined(*info.schema, detailColumns);
            EXPECT_EQ(info.schema->getTableName(), info.tableName);
        }
        EXPECT_EQ(detail, QString::fromLatin1(expected.detail));
    }
}

TEST_P(CustomDataEntryControllersTest, NamesAreComparedUpperCasedAndUnknownNamesAreRefused)
{
    // The table's own class, whatever the letter case of the name.
    EXPECT_NE(dynamic_cast<TCorrespondenceSchema*>(createSchemaByName(QStringLiteral("Correspondence")).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<TMedicalBillDetailsSchema*>(open(QStringLiteral("medicalbilldetails"))->schema()), nullptr);
    TDataEntryController* mixed = open(QStringLiteral("MedicalBillDetails"));
    TDataEntryController* upper = open(QStringLiteral("MEDICALBILLDETAILS"));
    // typeid of the dereferenced pointers gives the class of the object created, not the declared
    // TDataEntryController, so this compares what the factory really made.
    EXPECT_EQ(typeid(*mixed), typeid(*upper));
    EXPECT_NE(dynamic_cast<TPersonDataEntryController*>(open(QStringLiteral("Person"))), nullptr);
    EXPECT_NE(dynamic_cast<TPolicyDataEntryController*>(open(QStringLiteral("policy"))), nullptr);
    // Without a controller the schema reads through the program's own.
    EXPECT_EQ(createSchemaByName(QStringLiteral("Claim"))->dataController(), TDataController::instance());

    // The window's title is no substitute for the table's name: the factory does not strip blanks,
    // and its message repeats the name just as it was passed.
    const QString blanks = QStringLiteral("Medical Bill Details");
    EXPECT_EQ(plainFailure([&] { createControllerByName(blanks, dc.get()); }),
              QStringLiteral("createControllerByName: What the heck is Medical Bill Details???"));
    EXPECT_EQ(plainFailure([&] { createSchemaByName(QStringLiteral("PersonPolicyMatrix")); }),
              QStringLiteral("createSchemaByName: What the heck is PersonPolicyMatrix???"));
    // Each of the three entry points puts its own name in front of the message, so the text tells
    // which of them was called with the bad name.
    EXPECT_EQ(plainFailure([&] { TCustomControllerManager::instance().getSingletonSchemaByName(QStringLiteral("x")); }),
              QStringLiteral("getSingletonSchemaByName: What the heck is x???"));

    // The main window's two names that differ from their tables'.
    EXPECT_EQ(tableOfWindowName(QStringLiteral("BENEFITPERIODDETAILS")), QStringLiteral("BENEFITSPERIODDETAILS"));
    EXPECT_EQ(tableOfWindowName(QStringLiteral("RELATIONSHIPSTOINSURED")), QStringLiteral("RELATIONSHIPTOINSURED"));
    // A name without a special spelling comes back unchanged.
    EXPECT_EQ(tableOfWindowName(QStringLiteral("PAYMENTTYPELIST")), QStringLiteral("PAYMENTTYPELIST"));
    // Unlike the factories, this lookup answers an unknown name with an empty string and does not
    // throw.
    EXPECT_TRUE(tableOfWindowName(QStringLiteral("PERSONPOLICYMATRIX")).isEmpty());
}

TEST_P(CustomDataEntryControllersTest, AFamilyMemberWithoutDescriptionIsNamedAfterLastAndFirstName)
{
    TDataEntryController* c = openBuilt(QStringLiteral("Person"));
    // The apostrophe and the accented letter check that the composed Description gets through SQL
    // quoting and the database's encoding unharmed.
    put(c, TPersonSchema::fLastName, QStringLiteral("O'Brien"));
    put(c, TPersonSchema::fFirstName, QStringLiteral("Siobhán"));
    ASSERT_TRUE(c->doStoreToSchema());
    // After the store the schema stands on the saved row, so its key can be asked for instead of
    // assumed.
    const int id = c->schema()->getCurrentIdentifier();
    EXPECT_EQ(text(QStringLiteral("SELECT Description FROM Person WHERE Identifier = %1").arg(id)),
              QStringLiteral("O'Brien, Siobhán"));

    // A Description that the user typed is kept.
    c->reset(false);
    // The same two name fields are filled as well, so the composing rule would have something to
    // overwrite this text with.
    put(c, TPersonSchema::fDescription, QStringLiteral("Grandpa"));
    put(c, TPersonSchema::fLastName, QStringLiteral("Doe"));
    put(c, TPersonSchema::fFirstName, QStringLiteral("John"));
    ASSERT_TRUE(c->doStoreToSchema());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Person WHERE Description = 'Grandpa'")), 1);
}

TEST_P(CustomDataEntryControllersTest, APolicyDescriptionIsRebuiltOnEverySave)
{
    const int type = 1;
    // Read from the database, so that the expected texts follow the list's stored rows and not a
    // copy of them in the test.
    const QString shortName =
        text(QStringLiteral("SELECT ShortDescription FROM PolicyTypeList WHERE Identifier = %1").arg(type));
    // With an empty short name the expected texts would end in a bare dash and prove nothing about
    // the type.
    ASSERT_FALSE(shortName.isEmpty());
    TDataEntryController* c = openBuilt(QStringLiteral("Policy"));
    // Resets the window for each case and enters a Description that must not survive the save.
    // What it returns is read back from the table, not from the editor.
    const auto save = [&](const QString& carrier, int typeId, bool current) {
        c->reset(false);
        put(c, TPolicySchema::fDescription, QStringLiteral("typed by the user"));
        put(c, TPolicySchema::fPrimaryInsuredID, QStringLiteral("1"));
        put(c, TPolicySchema::fTypeID, QString::number(typeId));
        put(c, TPolicySchema::fCarrier, carrier);
        put(c, TPolicySchema::fIsCurrent, current ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_TRUE(c->doStoreToSchema());
        return text(QStringLiteral("SELECT Description FROM Policy WHERE Identifier = %1")
                        .arg(c->schema()->getCurrentIdentifier()));
    };
    EXPECT_EQ(save(QStringLiteral("Acme Health"), type, true), QStringLiteral("Acme Health - ") + shortName);
    EXPECT_EQ(save(QStringLiteral("Acme Health"), type, false),
              QStringLiteral("Acme Health - ") + shortName + QStringLiteral(" (Inactive Policy)"));
    // A type that is not in the list: the carrier alone.
    EXPECT_EQ(save(QStringLiteral("Acme Health"), 999, false), QStringLiteral("Acme Health (Inactive Policy)"));
    // A long carrier: the composed text is cut to the column's length.
    const QString longCarrier = QString(50, QLatin1Char('C'));
    // Carrier, dash and suffix alone take 50 + 3 + 18 = 71 characters, so a short name of two or
    // more pushes the text past 72 and the cut falls within the suffix.
    const QString composed = longCarrier + QStringLiteral(" - ") + shortName + QStringLiteral(" (Inactive Policy)");
    EXPECT_EQ(save(longCarrier, type, false), composed.left(72));
}

TEST_P(CustomDataEntryControllersTest, TheCacheKeepsOneCopyPerTableAndReadsItAgainOnATableChange)
{
    TCustomControllerManager& cache = TCustomControllerManager::instance();
    EXPECT_TRUE(TControllerCollection::instance().contains(&cache));
    TSchema* types = cache.getSingletonSchemaByName(QStringLiteral("PaymentTypeList"));
    ASSERT_NE(dynamic_cast<TPaymentTypeListSchema*>(types), nullptr);
    // The same address, not just an equal copy: the cache's key does not depend on letter case.
    EXPECT_EQ(cache.getSingletonSchemaByName(QStringLiteral("PAYMENTTYPELIST")), types);
    const int rows = count(QStringLiteral("SELECT COUNT(*) FROM PaymentTypeList"));
    ASSERT_GT(rows, 1);
    EXPECT_EQ(identifiers(types).size(), rows);
    EXPECT_EQ(cache.getDescriptionById(QStringLiteral("PaymentTypeList"), 6),
              text(QStringLiteral("SELECT Description FROM PaymentTypeList WHERE Identifier = 6")));
    // An Identifier without a row gives an empty text and no exception, so callers can show it as
    // it is.
    EXPECT_TRUE(cache.getDescriptionById(QStringLiteral("PaymentTypeList"), 4242).isEmpty());

    // Another table's change reads nothing; this table's change reads the copy again.
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO PaymentTypeList (Identifier, Description) VALUES (90, 'Barter')")));
    // Emptied after the INSERT, so that whatever it holds next was caused by the broadcast.
    statements.clear();
    tableChanged(QStringLiteral("Claim"));
    // A change notice does not create a copy of a table that nobody has asked for yet.
    EXPECT_FALSE(cache.holds(QStringLiteral("Claim")));
    EXPECT_TRUE(statements.isEmpty()) << statements.join(QLatin1Char('\n')).toStdString();
    // The row written by plain SQL is still missing: the copy stays as it was read until its own
    // table is reported changed.
    EXPECT_EQ(identifiers(types).size(), rows);
    tableChanged(QStringLiteral("paymenttypelist"));
    // The reread keeps the object, so pointers handed out earlier remain valid and see the new
    // row. The notice came in lower case and still found its copy.
    EXPECT_EQ(cache.getSingletonSchemaByName(QStringLiteral("PaymentTypeList")), types);
    EXPECT_EQ(identifiers(types).size(), rows + 1);
    EXPECT_EQ(cache.getDescriptionById(QStringLiteral("PaymentTypeList"), 90), QStringLiteral("Barter"));
    // A table without a copy of its own (the settings) is no failure of the broadcast.
    EXPECT_NO_THROW(tableChanged(QStringLiteral("PermanentValues")));
}

TEST_P(CustomDataEntryControllersTest, ThePlaceholderRowsStayOutOfTheCachedCopies)
{
    // Row 1 must exist in both tables, or its absence from the cached copies below would prove
    // nothing.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Person WHERE Identifier = 1")), 1);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalVisit WHERE Identifier = 1")), 1);
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Person (Identifier, Description) VALUES (2, 'Doe, Jane')")));
    TCustomControllerManager& cache = TCustomControllerManager::instance();
    TSchema* people = cache.getSingletonSchemaByName(QStringLiteral("Person"));
    // With braces this is a list holding the number 2, not a list of two elements.
    EXPECT_EQ(identifiers(people), QList<int>{2});
    EXPECT_TRUE(identifiers(cache.getSingletonSchemaByName(QStringLiteral("MedicalVisit"))).isEmpty());
    // The placeholder cannot be reached by its Identifier either, although its row is in the
    // table.
    EXPECT_TRUE(cache.getDescriptionById(QStringLiteral("Person"), 1).isEmpty());

    // A family member saved in a record window reaches the copy, the placeholder does not.
    TDataEntryController* c = openBuilt(QStringLiteral("Person"));
    put(c, TPersonSchema::fLastName, QStringLiteral("Doe"));
    put(c, TPersonSchema::fFirstName, QStringLiteral("John"));
    // The test broadcasts nothing here. The copy can follow only if this save reports the changed
    // table itself, which is why storeToSchema is used and not doStoreToSchema.
    ASSERT_TRUE(c->storeToSchema(false));
    // The pointer was fetched before the save and is not asked for again. The extra parentheses
    // keep the comma in the list from being read as a separator of macro arguments.
    EXPECT_EQ(identifiers(people), (QList<int>{2, 3}));
    EXPECT_EQ(cache.getDescriptionById(QStringLiteral("Person"), 3), QStringLiteral("Doe, John"));
}

TEST_P(CustomDataEntryControllersTest, ACopyWhoseReadFailedIsReadAgainOnTheNextRequest)
{
    TCustomControllerManager& cache = TCustomControllerManager::instance();
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Claim (Identifier, Description) VALUES (2, 'March')")));
    // Renaming the table makes the cache's read fail while keeping its rows, so the same data can
    // be put back afterwards.
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE Claim RENAME TO ClaimAway")));
    // The failing read puts up a message, so the answer has to be queued before the call.
    quillory::test::messageBox().answer(mrCancel);
    EXPECT_ANY_THROW(cache.getSingletonSchemaByName(QStringLiteral("Claim")));
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE ClaimAway RENAME TO Claim")));
    // A copy left over from the failed read would be empty or incomplete. Getting row 2 shows that
    // the cache did not keep it as good.
    TSchema* claims = cache.getSingletonSchemaByName(QStringLiteral("Claim"));
    EXPECT_EQ(identifiers(claims), QList<int>{2});
    EXPECT_EQ(cache.getDescriptionById(QStringLiteral("Claim"), 2), QStringLiteral("March"));
}

// A record list sorted by a column of days or numbers orders its rows by their values in
// every locale, not by the texts that show them ("15/01/2026" before "15/03/2022", "10"
// before "2"): at opening by its first column, and both ways by a clicked heading; so does
// a master's detail list.
TEST_P(CustomDataEntryControllersTest, ListsSortDaysAndNumbersByTheirValues)
{
    // Identifiers 2 to 8 hold the values in this order.
    const char* const days[] = {"2020-01-15", "2026-01-15", "2022-03-15", "2024-12-03",
                                "2025-12-03", "2017-01-04", "1999-12-31"};
    // By value these run -1000, -5.25, 0.5, 99, 100.5, 1234.56, 12345, which are the Identifiers
    // 8, 4, 7, 3, 5, 2, 6. Sorted as text, "12345" would come before "99".
    const char* const amounts[] = {"1234.56", "99", "-5.25", "100.5", "12345", "0.5", "-1000"};
    for (int i = 0; i < 7; ++i) {
        // Starts at 2 because row 1 is left to the placeholder rows. The find step below relies on
        // this offset.
        const int id = i + 2;
        const QString day = QString::fromLatin1(days[i]) + QStringLiteral(" 00:00:00");
        const QString amount = QString::fromLatin1(amounts[i]);
        for (const QString& row :
             {QStringLiteral("INSERT INTO Correspondence (Identifier, DateSent, IsOpen) VALUES (%1, '%2', %3)")
                  .arg(id)
                  .arg(day, quillory::test::isPostgres(engine()) ? QStringLiteral("false") : QStringLiteral("0")),
              QStringLiteral("INSERT INTO MedicalVisit (Identifier, Description, DateOfVisit) VALUES (%1, 'v', '%2')")
                  .arg(id)
                  .arg(day),
              QStringLiteral("INSERT INTO PaymentDetails (Identifier, Amount) VALUES (%1, %2)").arg(id).arg(amount),
              QStringLiteral("INSERT INTO MedicalBillDetails (Identifier, MedicalBillID, ServiceDescription, Cost) "
                             "VALUES (%1, 2, 'line', %2)")
                  .arg(id)
                  .arg(amount)})
            ASSERT_TRUE(db->exec(row)) << row.toStdString();
    }
    // The bill that the MedicalBillDetails rows above belong to. Its detail list is the one the
    // last case sorts.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO MedicalBill (Identifier, Description) VALUES (2, 'bill')")));
    // As texts these would sort 1, 10, 100, 101, 11, 2 and so on, so the list can match the
    // expected order only by comparing numbers.
    for (const int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100, 101})
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO BenefitsPeriodDetails (Identifier) VALUES (%1)").arg(id)));
    const std::vector<int> byDay = {8, 7, 2, 4, 5, 6, 3};
    const std::vector<int> byAmount = {8, 4, 7, 3, 5, 2, 6};

    const struct {
        const char* window;
        // The table's upper-cased name, as the factory accepts it.
        bool detailList;
        int column;  // 0: the list comes sorted by it
        std::vector<int> ascending;
        int found;  // the record the find box finds by its day or Identifier (0: none)
    } cases[] = {
        {"CORRESPONDENCE", false, 0, byDay, 4},
        {"MEDICALVISIT", false, 0, byDay, 4},
        {"BENEFITSPERIODDETAILS", false, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100, 101}, 10},
        {"PAYMENTDETAILS", false, 1, byAmount, 0},
        {"MEDICALBILL", true, 1, byAmount, 0},
    };
    // Month first, day first, a decimal comma with dotted dates, and the plain C locale: the same
    // values get different texts, and the order must not follow them.
    for (const char* name : {"en_US", "en_GB", "de_DE", "C"}) {
        const QLocale locale(QString::fromLatin1(name));
        QLocale::setDefault(locale);
        // Both settings are needed: the default locale is Qt's, while the program's own formatting
        // reads the override.
        TSystemLocale::setOverride(TSystemLocale::fromLocale(locale));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.window);
            // A new window for each locale and case, so that its texts and its opening order come
            // from the locale just set.
            TDataEntryController* controller = openBuilt(QString::fromLatin1(c.window));
            TfrmDataEntryView* view = controller->view();
            view->resize(900, 600);
            view->show();
            // The heading clicks and key strokes below need a window that is laid out and on
            // screen.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
            if (c.detailList) {
                // A master's detail list is empty until a master record is loaded.
                ASSERT_TRUE(controller->gotoRecord(2));
            }
            TGridListBox* list = c.detailList ? view->listDetails() : view->list();
            // The rows of this test in the order shown (a table's reserved rows left out).
            const auto shown = [&] {
                // Rows that the test did not insert, such as placeholders, would disturb the
                // comparison, so only the expected Identifiers are kept, in the order shown.
                std::vector<int> ids = quillory::test::listed(list);
                std::erase_if(ids, [&](int id) {
                    return std::find(c.ascending.begin(), c.ascending.end(), id) == c.ascending.end();
                });
                return ids;
            };
            if (c.column != 0) {
                // The first click on a heading sorts ascending. Lists checked on column 0 skip it,
                // because they must already be sorted when they open.
                quillory::test::clickHeading(list, c.column);
            }
            EXPECT_EQ(shown(), c.ascending)
                << quillory::test::columnTexts(list, c.column).join(QStringLiteral(", ")).toStdString();
            // Clicking the heading of the column already sorted turns the order round, and state 2
            // stands for descending.
            quillory::test::clickHeading(list, c.column);
            EXPECT_EQ(list->getSortState(), 2);
            std::vector<int> descending = c.ascending;
            // A plain reversal is right because no two rows share a value; with ties, the order
            // among equals would have to be considered.
            std::reverse(descending.begin(), descending.end());
            EXPECT_EQ(shown(), descending);
            // The find box goes to a day or a number typed as the list shows it, in the
            // list's order.
            if (c.found > 0) {
                // The third click returns to ascending order before the search.
                quillory::test::clickHeading(list, c.column);
                // Record 4 was filled from days[4 - 2], 15 March 2022, and its text is built under
                // the current locale so that it matches the list. The Identifier list fails the
                // byDay comparison and gets "10" typed.
                const QString typed = c.column == 0 && c.ascending == byDay
                    ? TDate(toDateTimeSerial(QDate::fromString(QString::fromLatin1(days[c.found - 2]), Qt::ISODate)))
                          .asDateString(1)
                    : QString::number(c.found);
                // Keys arrive one at a time, so typing "10" first matches 1. The search has to
                // move on to 10 with the second key.
                QTest::keyClicks(view->findEdit(), typed);
                EXPECT_EQ(list->getCurrentItemData(), c.found) << typed.toStdString();
            }
            // Closes this window before the locale changes again. Its QPointer in the fixture's
            // list turns null, so TearDown does not delete it twice.
            delete controller;
        }
    }
    // Opening, sorting and searching must not have asked or reported anything in any locale.
    EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty());
}

// Runs the tests above once for each database engine. Without an instantiation, parameterized
// tests do not run at all.
QUILLORY_INSTANTIATE_SCHEMA_ENGINES(CustomDataEntryControllersTest);

}  // namespace

namespace {

// A plain test outside the fixture: the column's length is known to the schema itself, so no
// database is opened.
TEST(FittedDescription, ACompositeTextIsCutToItsColumnWithoutSplittingACharacter)
{
    TPersonSchema person;  // Description holds 72 characters
    const QString fits(72, QLatin1Char('a'));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    // Lengths count UTF-16 units. After 71 letters the pair fills units 72 and 73, so a cut at 72
    // would keep half of it; the whole character is dropped and 71 remain. After 70 letters it
    // ends exactly at 72 and stays, and just the "z" goes.
    const struct {
        const char* what;
        QString text;
        QString expected;
    } cases[] = {
        {"short", QStringLiteral("Doe, Ann"), QStringLiteral("Doe, Ann")},
        {"exactly the length", fits, fits},
        {"longer", fits + QStringLiteral("bc"), fits},
        {"a two-unit character across the end", fits.left(71) + emoji + QStringLiteral("z"), fits.left(71)},
        {"a two-unit character just inside", fits.left(70) + emoji + QStringLiteral("z"), fits.left(70) + emoji},
    };
    for (const auto& c : cases)
        EXPECT_EQ(person.fitToField(TPersonSchema::fDescription, c.text), c.expected) << c.what;
}

}  // namespace
