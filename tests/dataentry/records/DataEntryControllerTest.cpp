// The record controller on real household tables, on SQLite and PostgreSQL: the record
// list and navigation, adding, saving, leaving and deleting records with the questions
// scripted, record locks held by another program, a failing store, the user filters,
// the detail list with its detail windows, the record page and the XML copy.
#include <gtest/gtest.h>

#include <tuple>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <memory>
#include <utility>

#include "data/LookupSchema.h"
#include "data/RecordLockManager.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryController.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/records/RecordControllerFixture.h"
#include "foundation/Settings.h"
#include "foundation/Toolbox.h"
#include "platform/SystemLocale.h"
#include "schemas/SchemaDatabase.h"
#include "schemas/household/CasesSchema.h"
#include "schemas/lists/PaymentTypeListSchema.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "shell/Main.h"
#include "shell/SettingsGateway.h"
#include "support/PaintChecks.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestHelpers.h"
#include "support/WidgetPictures.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/controls/RealEdit.h"
#include "ui/framework/ProgramStyle.h"
#include "ui/web/Browser.h"

namespace {

using quillory::test::messageBox;
using B = TDataEntryButton;

class DataEntryControllerTest : public quillory::test::RecordControllerFixture {
protected:
    void SetUp() override
    {
        RecordControllerFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(
            exec(QStringLiteral("INSERT INTO Person (Identifier, Description, LastName, FirstName) VALUES "
                                "(2, 'Doe, Jane', 'Doe', 'Jane')")));
        addCase(2, QStringLiteral("Broken arm"), QStringLiteral("2024-01-05"), true);
        addCase(3, QStringLiteral("Flu"), QStringLiteral("2024-03-10"), false);
        addCase(4, QStringLiteral("Sprained ankle"), QStringLiteral("2024-06-20"), true);
    }

    void TearDown() override
    {
        TfrmBrowser::setHost({});
        other.reset();
        otherDc.reset();
        RecordControllerFixture::TearDown();
    }

    bool exec(const QString& sql) { return db->exec(sql); }
    QString flag(bool value) const
    {
        return quillory::test::isPostgres(engine()) ? (value ? QStringLiteral("true") : QStringLiteral("false"))
                                                    : (value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    void addCase(int id, const QString& description, const QString& start, bool open)
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO Cases (Identifier, Description, PersonID, StartDate, IsOpen) "
                                        "VALUES (%1, '%2', 2, '%3 00:00:00', %4)")
                             .arg(id)
                             .arg(description, start, flag(open))));
    }
    int count(const QString& sql) { return db->value(sql).toInt(); }
    int lockRows() { return count(QStringLiteral("SELECT COUNT(*) FROM RLMRecords")); }

    // A Cases window as the per-table controller makes it.
    TDataEntryController* openCases(bool filters = false)
    {
        auto* c = new TDataEntryController(std::make_unique<TCasesSchema>(dc.get()));
        c->setListSchema(std::make_unique<TCasesSchema>(dc.get()));
        if (filters) {
            c->addUserFilter(TCasesSchema::fDescription);
            c->addUserFilter(TCasesSchema::fIdentifier);
            c->addUserFilter(TCasesSchema::fIsOpen);
            c->addUserFilter(TCasesSchema::fStartDate);
            c->addUserFilter(TCasesSchema::fPersonID);
        }
        c->addListField(TCasesSchema::fIdentifier);
        c->addListField(TCasesSchema::fDescription);
        c->setCaption(QStringLiteral("Cases"));
        c->setWindowMenuItem(&menuItem);
        opened.append(c);
        return c;
    }

    static void send(TDataEntryController* c, TViewCommand command, int argument = -1, const QString& text = {})
    {
        int result = -1;
        try {
            c->viewListener(command, argument, result, nullptr, text);
        } catch (const TVantrellException& e) {
            ADD_FAILURE() << "command " << int(command) << ": " << e.getTrace().toStdString();
        }
    }
    static QString status(TDataEntryController* c, int panel) { return c->view()->statusBar()->getPanelText(panel); }
    static TDisplayField* field(TDataEntryController* c, int index) { return c->view()->fields().getField(index); }
    // Types into a field's text editor as the user does.
    static void type(TDataEntryController* c, int index, const QString& text)
    {
        TLiteEdit* edit = field(c, index)->textEdit();
        // Entering the field, as the user's click does (the offscreen windows are not
        // always the active one).
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &leave);
        QFocusEvent enter(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &enter);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static QStringList listColumn(TGridListBox* list, int column)
    {
        QStringList texts;
        for (int row = 0; row < list->itemCount(); ++row)
            texts.append(list->getTextAt(column, row + list->getFixedRows()));
        texts.sort();
        return texts;
    }
    QString caseText(int id, const QString& column)
    {
        return db->value(QStringLiteral("SELECT %1 FROM Cases WHERE Identifier = %2").arg(column).arg(id)).toString();
    }

    QAction menuItem{QStringLiteral("Cases")};
    std::unique_ptr<TDataController> otherDc;
    std::unique_ptr<TRecordLockManager> other;
};

TEST_P(DataEntryControllerTest, OpensOnTheListAndNavigatesUnderLocks)
{
    TDataEntryController* c = openCases();
    TfrmDataEntryView* v = c->view();
    EXPECT_TRUE(menuItem.isChecked());
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Cases"));
    EXPECT_EQ(v->objectName(), QStringLiteral("CasesDataEntryView"));
    EXPECT_EQ(c->mode(), TDataEntryController::mdNew);
    EXPECT_EQ(v->list()->itemCount(), 3);
    EXPECT_EQ(listColumn(v->list(), 1),
              (QStringList{QStringLiteral("Broken arm"), QStringLiteral("Flu"), QStringLiteral("Sprained ankle")}));
    EXPECT_EQ(status(c, spItems), QStringLiteral("3 Items"));
    EXPECT_EQ(status(c, spShown), QStringLiteral("3 Shown"));
    EXPECT_EQ(status(c, spStatus), QStringLiteral("Add Record"));
    EXPECT_FALSE(v->button(B::Delete)->isEnabled());

    // First, next, last and prior load each record and move the one lock along.
    QTest::mouseClick(v->button(B::First), Qt::LeftButton);
    EXPECT_EQ(c->lockedRecord(), 2);
    EXPECT_EQ(field(c, TCasesSchema::fDescription)->asString(), QStringLiteral("Broken arm"));
    EXPECT_EQ(status(c, spIdentifier), QStringLiteral("ID: 2"));
    EXPECT_EQ(status(c, spStatus), QStringLiteral("Edit Record"));
    EXPECT_FALSE(v->button(B::First)->isEnabled());
    EXPECT_TRUE(v->button(B::Delete)->isEnabled());
    EXPECT_EQ(lockRows(), 1);
    send(c, vcNextRecord);
    EXPECT_EQ(c->lockedRecord(), 3);
    send(c, vcLastRecord);
    EXPECT_EQ(c->lockedRecord(), 4);
    EXPECT_FALSE(v->button(B::Next)->isEnabled());
    send(c, vcPriorRecord);
    EXPECT_EQ(c->lockedRecord(), 3);
    EXPECT_EQ(lockRows(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Recnum FROM RLMRecords")), 3);

    // Go to an ID: a listed one, a missing one, the cancelled dialog.
    send(c, vcGotoID, 4);
    EXPECT_EQ(c->lockedRecord(), 4);
    EXPECT_EQ(field(c, TCasesSchema::fDescription)->asString(), QStringLiteral("Sprained ankle"));
    messageBox().answer(mrOk);
    send(c, vcGotoID, 99);
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().last().text, QStringLiteral("No such ID Number."));
    EXPECT_EQ(c->lockedRecord(), 4);
    send(c, vcGotoID, 0);
    EXPECT_EQ(c->lockedRecord(), 4);

    // The main window's request, and closing: the lock goes and the menu item clears.
    EXPECT_TRUE(c->gotoRecord(2));
    EXPECT_EQ(c->view()->list()->getCurrentItemData(), 2);
    // Unsaved edits are asked about even when the list shows no selection; Cancel stays
    // on the record with its edits and its lock.
    type(c, TCasesSchema::fBriefDescription, QStringLiteral("Edited"));
    c->view()->list()->clear();  // no row, so no selection
    EXPECT_FALSE(c->view()->list()->getHasSelection());
    messageBox().answer(mrCancel);
    EXPECT_FALSE(c->gotoRecord(3));
    EXPECT_EQ(messageBox().requests().last().text, QStringLiteral("You have unsaved edits. Save them first?"));
    EXPECT_EQ(c->lockedRecord(), 2);
    EXPECT_EQ(field(c, TCasesSchema::fBriefDescription)->asString(), QStringLiteral("Edited"));
    messageBox().answer(mrNo);
    EXPECT_TRUE(c->gotoRecord(2));
    EXPECT_EQ(field(c, TCasesSchema::fBriefDescription)->asString(), QString());
    quillory::test::saveScreen(v, QStringLiteral("DataEntryController_Cases"));
    // Closing with unsaved edits asks first: Cancel keeps the window, No closes it.
    type(c, TCasesSchema::fBriefDescription, QStringLiteral("Left arm"));
    messageBox().answer(mrCancel);
    EXPECT_FALSE(v->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(opened.last());
    EXPECT_TRUE(menuItem.isChecked());
    EXPECT_EQ(lockRows(), 1);
    messageBox().answer(mrNo);
    EXPECT_TRUE(v->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(opened.last());
    EXPECT_EQ(caseText(2, QStringLiteral("BriefDescription")), QString());
    EXPECT_FALSE(menuItem.isChecked());
    EXPECT_EQ(lockRows(), 0);
}

TEST_P(DataEntryControllerTest, AddSaveLeaveAndDeleteRecords)
{
    TDataEntryController* c = openCases();
    TDataEntryController* second = openCases();
    TfrmDataEntryView* v = c->view();
    EXPECT_NE(second->view()->objectName(), v->objectName());

    // A new record: typing marks the window, saving inserts it, empties the editors and
    // the other window's list follows.
    type(c, TCasesSchema::fDescription, QStringLiteral("Dental checkup"));
    EXPECT_TRUE(v->isDirty());
    EXPECT_EQ(status(c, spEdited), QStringLiteral("EDITED"));
    QTest::mouseClick(v->button(B::Save), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cases WHERE Description = 'Dental checkup'")), 1);
    EXPECT_FALSE(v->isDirty());
    EXPECT_TRUE(field(c, TCasesSchema::fDescription)->asString().isEmpty());
    EXPECT_EQ(v->list()->itemCount(), 4);
    EXPECT_EQ(second->view()->list()->itemCount(), 4);

    // Leaving an edited record: Cancel keeps it and its lock, No discards and releases,
    // Yes saves and moves on.
    send(c, vcGotoID, 2);
    type(c, TCasesSchema::fDescription, QStringLiteral("Broken wrist"));
    messageBox().answer(mrCancel);
    send(c, vcNextRecord, 0);
    EXPECT_EQ(c->lockedRecord(), 2);
    EXPECT_EQ(field(c, TCasesSchema::fDescription)->asString(), QStringLiteral("Broken wrist"));
    messageBox().answer(mrNo);
    send(c, vcGotoID, 3);
    EXPECT_EQ(c->lockedRecord(), 3);
    EXPECT_EQ(caseText(2, QStringLiteral("Description")), QStringLiteral("Broken arm"));
    type(c, TCasesSchema::fDescription, QStringLiteral("Influenza"));
    messageBox().answer(mrYes);
    send(c, vcGotoID, 4);
    EXPECT_EQ(caseText(3, QStringLiteral("Description")), QStringLiteral("Influenza"));
    EXPECT_EQ(c->lockedRecord(), 4);
    EXPECT_EQ(lockRows(), 1);
    EXPECT_EQ(messageBox().requests().size(), 3);
    EXPECT_EQ(messageBox().requests().first().text, QStringLiteral("You have unsaved edits. Save them first?"));

    // With the save warnings suppressed, leaving saves without asking.
    send(c, vcSuppressSaveWarnings, 1);
    type(c, TCasesSchema::fDescription, QStringLiteral("Twisted ankle"));
    send(c, vcAdd, 0);
    EXPECT_EQ(caseText(4, QStringLiteral("Description")), QStringLiteral("Twisted ankle"));
    EXPECT_EQ(c->mode(), TDataEntryController::mdNew);
    EXPECT_EQ(lockRows(), 0);

    // Cancel asks before it gives the edits up, then shows the record as stored.
    send(c, vcSuppressSaveWarnings, 2);
    send(c, vcGotoID, 4);
    type(c, TCasesSchema::fDescription, QStringLiteral("x"));
    messageBox().answer(mrCancel);
    send(c, vcCancel, 0);
    EXPECT_TRUE(v->isDirty());
    messageBox().answer(mrNo);
    send(c, vcCancel, 0);
    EXPECT_FALSE(v->isDirty());
    EXPECT_EQ(status(c, spEdited), QString());
    EXPECT_EQ(field(c, TCasesSchema::fDescription)->asString(), QStringLiteral("Twisted ankle"));

    // Delete: No keeps the row; Yes removes it, its lock, and leaves an empty new record.
    messageBox().answer(mrNo);
    QTest::mouseClick(v->button(B::Delete), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cases WHERE Identifier = 4")), 1);
    messageBox().answer(mrYes);
    send(c, vcDelete);
    EXPECT_EQ(messageBox().requests().last().text,
              QStringLiteral("Are you sure you want to delete the current record?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cases WHERE Identifier = 4")), 0);
    EXPECT_EQ(lockRows(), 0);
    EXPECT_EQ(c->mode(), TDataEntryController::mdNew);
    EXPECT_EQ(v->list()->itemCount(), 3);
    EXPECT_EQ(second->view()->list()->itemCount(), 3);
    EXPECT_TRUE(field(c, TCasesSchema::fDescription)->asString().isEmpty());
}

TEST_P(DataEntryControllerTest, ARecordHeldElsewhereIsRefusedWithItsHolder)
{
    otherDc = openController();
    other = std::make_unique<TRecordLockManager>(otherDc.get());
    other->login(QStringLiteral("bob"), QStringLiteral("pc2"));
    ASSERT_TRUE(other->lockRecord(QStringLiteral("Cases"), 3));

    TDataEntryController* c = openCases();
    send(c, vcGotoID, 2);
    type(c, TCasesSchema::fDescription, QStringLiteral("Discarded"));
    messageBox().answer(mrNo);
    messageBox().answer(mrOk);
    send(c, vcGotoID, 3);
    ASSERT_EQ(messageBox().requests().size(), 2);
    const TMessageRequest& warning = messageBox().requests().last();
    EXPECT_EQ(warning.caption, QStringLiteral("Record Lock Conflict"));
    EXPECT_TRUE(warning.text.contains(QStringLiteral("locked by another user, bob.")));
    // The record shown before stays shown, still locked by this window, its discarded
    // edits gone.
    EXPECT_EQ(c->lockedRecord(), 2);
    EXPECT_EQ(field(c, TCasesSchema::fDescription)->asString(), QStringLiteral("Broken arm"));
    EXPECT_FALSE(c->view()->isDirty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RLMRecords WHERE Recnum = 2")), 1);
    // The list marks the record shown, not the one refused.
    EXPECT_EQ(c->view()->list()->getCurrentItemData(), 2);
    // A second window of this program is refused the record this one holds, and its
    // release does not free this window's lock.
    TDataEntryController* second = openCases();
    messageBox().answer(mrOk);
    EXPECT_FALSE(second->gotoRecord(2));
    delete second;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RLMRecords WHERE Recnum = 2")), 1);
    // Bob's lock survives this window's comings and goings.
    delete c;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RLMRecords WHERE Recnum = 3")), 1);

    // Without record locks every record loads and no lock row is written.
    locks->setMode(lmSingleUserUnchecked);
    TDataEntryController* free = openCases();
    EXPECT_TRUE(free->gotoRecord(4));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RLMRecords WHERE Recnum = 4")), 0);
}

TEST_P(DataEntryControllerTest, AReadOnlyListRowLoadsForViewingOnly)
{
    auto* c = new TDataEntryController(std::make_unique<TPaymentTypeListSchema>(dc.get()));
    opened.append(c);
    c->setListSchema(std::make_unique<TPaymentTypeListSchema>(dc.get()));
    c->setCaption(QStringLiteral("Payment Types"));
    c->setWindowMenuItem(nullptr);
    EXPECT_EQ(c->readOnlyField(), TPaymentTypeListSchema::fReadOnly);
    // Without declared columns the list shows Identifier and Description.
    EXPECT_EQ(c->listColumns(), (QList<QPair<int, int>>{{0, 1}, {1, 1}}));
    EXPECT_EQ(c->view()->list()->getColCount(), 2);
    EXPECT_EQ(c->view()->list()->itemCount(), count(QStringLiteral("SELECT COUNT(*) FROM PaymentTypeList")));
    ASSERT_TRUE(c->gotoRecord(6));
    EXPECT_TRUE(c->isRecordReadOnly());
    EXPECT_EQ(status(c, spStatus), QStringLiteral("View Record (R/O)"));
    EXPECT_FALSE(c->view()->button(B::Save)->isEnabled());
    EXPECT_FALSE(c->view()->button(B::Delete)->isEnabled());
    EXPECT_TRUE(field(c, TPaymentTypeListSchema::fDescription)->textEdit()->isReadOnly());
    ASSERT_TRUE(c->gotoRecord(5));
    EXPECT_FALSE(c->isRecordReadOnly());
    EXPECT_TRUE(c->view()->button(B::Save)->isEnabled());
    // A table without a READONLY column never shows records read-only.
    TDataEntryController* cases = openCases();
    EXPECT_EQ(cases->readOnlyField(), -1);
}

TEST_P(DataEntryControllerTest, AFailingStoreKeepsTheEditsTheMarksAndTheLock)
{
    TDataEntryController* c = openCases();
    TDataEntryController* second = openCases();
    send(c, vcGotoID, 2);
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE Cases DROP COLUMN Plan")));
    type(c, TCasesSchema::fDescription, QStringLiteral("Broken wrist"));
    messageBox().answer(mrCancel);  // the database error
    send(c, vcSave, 0);
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(caseText(2, QStringLiteral("Description")), QStringLiteral("Broken arm"));
    EXPECT_EQ(field(c, TCasesSchema::fDescription)->asString(), QStringLiteral("Broken wrist"));
    EXPECT_TRUE(c->view()->isDirty());
    EXPECT_EQ(c->lockedRecord(), 2);
    EXPECT_EQ(c->mode(), TDataEntryController::mdLoaded);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RLMRecords WHERE Recnum = 2")), 1);
    EXPECT_EQ(second->view()->list()->itemCount(), 3);

    // Leaving with Yes while the store still fails stays on the record.
    messageBox().answer(mrYes);
    messageBox().answer(mrCancel);
    send(c, vcNextRecord, 0);
    EXPECT_EQ(c->lockedRecord(), 2);
    EXPECT_EQ(field(c, TCasesSchema::fDescription)->asString(), QStringLiteral("Broken wrist"));
}

TEST_P(DataEntryControllerTest, UserFiltersNarrowTheList)
{
    TDataEntryController* c = openCases(true);
    TfrmDataEntryView* v = c->view();
    ASSERT_EQ(c->userFilterCount(), 5);
    TUserFilter& text = c->userFilter(0);
    TUserFilter& number = c->userFilter(1);
    TUserFilter& open = c->userFilter(2);
    TUserFilter& date = c->userFilter(3);
    TUserFilter& person = c->userFilter(4);
    ASSERT_TRUE(text.operatorBox && text.text && number.from && number.to && open.yes && date.fromDate &&
                person.lookup);
    // The captions in the small 6-point type of the filter rows.
    for (int i = 0; i < c->userFilterCount(); ++i)
        EXPECT_EQ(c->userFilter(i).label->font().pointSize(), 6) << i;
    const auto shown = [&] { return listColumn(v->list(), 1); };

    // A text filter: contains, begins with, is before / after (the text itself included).
    // The list reloads when the filter timer fires after the typing.
    text.operatorBox->setCurrentIndex(1);
    QTest::keyClicks(text.text, QStringLiteral("ANKLE"));
    EXPECT_TRUE(v->filterTimer()->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(v->list()->itemCount(), 1, 3000);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Sprained ankle")});
    EXPECT_EQ(status(c, spItems), QStringLiteral("3 Items"));
    EXPECT_EQ(status(c, spShown), QStringLiteral("1 Shown"));
    text.operatorBox->setCurrentIndex(3);
    text.text->setText(QStringLiteral("Flu"));
    send(c, vcFiltersChanged);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Broken arm"), QStringLiteral("Flu")}));
    text.operatorBox->setCurrentIndex(4);
    send(c, vcFiltersChanged);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Flu"), QStringLiteral("Sprained ankle")}));
    text.operatorBox->setCurrentIndex(5);  // a pattern
    text.text->setText(QStringLiteral("^(flu|broken)"));
    send(c, vcFiltersChanged);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Broken arm"), QStringLiteral("Flu")}));
    text.operatorBox->setCurrentIndex(-1);
    text.text->clear();
    send(c, vcFiltersChanged);
    EXPECT_EQ(shown().size(), 3);

    // Numbers: a reversed range, only a lower, only an upper bound.
    struct NumberCase {
        QString from, to;
        QStringList ids;
    };
    for (const NumberCase& n : {NumberCase{"4", "3", {"3", "4"}}, NumberCase{"3", "", {"3", "4"}},
                                NumberCase{"", "3", {"2", "3"}}, NumberCase{"", "", {"2", "3", "4"}}}) {
        number.from->setText(n.from);
        number.to->setText(n.to);
        send(c, vcFiltersChanged);
        EXPECT_EQ(listColumn(v->list(), 0), n.ids) << n.from.toStdString() << " to " << n.to.toStdString();
    }

    // Yes/no, dates and the lookup.
    open.yes->setChecked(true);
    send(c, vcFiltersChanged);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Broken arm"), QStringLiteral("Sprained ankle")}));
    open.dontCare->setChecked(true);
    date.fromDate->setDate(toDateTimeSerial(QDate(2024, 6, 1)));
    date.toDate->setDate(toDateTimeSerial(QDate(2024, 2, 1)));
    send(c, vcFiltersChanged);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Flu")});
    EXPECT_TRUE(v->button(B::ClearFilters)->isEnabled());
    person.lookup->setCurrentItemData(1);
    send(c, vcFiltersChanged);
    EXPECT_TRUE(shown().isEmpty());

    // Clearing every filter lists every row again; the text filter keeps the button on.
    QTest::mouseClick(v->button(B::ClearFilters), Qt::LeftButton);
    EXPECT_EQ(shown().size(), 3);
    EXPECT_TRUE(date.fromDate->text().isEmpty());
    EXPECT_TRUE(v->button(B::ClearFilters)->isEnabled());
    quillory::test::saveScreen(v, QStringLiteral("DataEntryController_Filters"));
}

TEST_P(DataEntryControllerTest, AMasterShowsItsDetailsAndOpensDetailWindows)
{
    ASSERT_TRUE(
        exec(QStringLiteral("INSERT INTO MedicalBill (Identifier, Description, InvoiceNumber) VALUES "
                            "(2, 'Dr. Smith - 1001', '1001')")));
    ASSERT_TRUE(
        exec(QStringLiteral("INSERT INTO MedicalBillDetails (Identifier, MedicalBillID, ServiceDescription, "
                            "Cost, BenefitClassID, Status) VALUES (1, 2, 'X-ray', 120, 1, 1)")));
    ASSERT_TRUE(
        exec(QStringLiteral("INSERT INTO MedicalBillDetails (Identifier, MedicalBillID, ServiceDescription, "
                            "Cost, BenefitClassID, Status) VALUES (2, 2, 'Cast', 80, 1, 1)")));
    auto* c = new TDataEntryController(std::make_unique<TMedicalBillSchema>(dc.get()));
    opened.append(c);
    c->setListSchema(std::make_unique<TMedicalBillSchema>(dc.get()));
    c->addListField(TMedicalBillSchema::fInvoiceNumber);
    c->addListField(TMedicalBillSchema::fDateReceived);
    c->addDetailTable(QStringLiteral("MedicalBillDetails"));
    c->addDetailDisplayColumn(2);
    c->addDetailDisplayColumn(3);
    c->addDetailDisplayColumn(4);
    c->setCaption(QStringLiteral("Medical Bills"));
    c->setWindowMenuItem(nullptr);
    TfrmDataEntryView* v = c->view();
    ASSERT_EQ(c->detailTableCount(), 1);
    EXPECT_EQ(c->detailTable(0)->links.first(), qMakePair(0, 1));
    EXPECT_TRUE(v->detailsPanel()->isVisibleTo(v));
    EXPECT_EQ(v->listDetails()->itemCount(), 0);

    ASSERT_TRUE(c->gotoRecord(2));
    TGridListBox* details = v->listDetails();
    EXPECT_EQ(details->itemCount(), 2);
    EXPECT_EQ(listColumn(details, 0), (QStringList{QStringLiteral("Cast"), QStringLiteral("X-ray")}));
    EXPECT_TRUE(v->detailCaption().endsWith(QStringLiteral("(2 Items)")));
    quillory::test::saveScreen(v, QStringLiteral("DataEntryController_MasterDetail"));

    // Edit a detail row in its own window: the link shows the master, Save closes it and
    // the master's detail list reloads.
    details->setCurrentItemData(1);
    send(c, vcDetailClick);
    EXPECT_TRUE(v->button(B::EditDetail)->isEnabled());
    send(c, vcEditDetail);
    ASSERT_EQ(c->detailWindows().size(), 1);
    TDataEntryController* child = c->detailWindows().first();
    EXPECT_EQ(child->mode(), TDataEntryController::mdEditDetail);
    EXPECT_EQ(child->view()->windowTitle(), QStringLiteral("Edit MedicalBillDetails"));
    EXPECT_FALSE(child->view()->isLeftPanelVisible());
    TDisplayField* link = field(child, 1);
    EXPECT_TRUE(link->isDisplayOnly());
    EXPECT_EQ(link->displayText(), QStringLiteral("Dr. Smith - 1001"));
    quillory::test::saveScreen(child->view(), QStringLiteral("DataEntryController_DetailWindow"));
    type(child, 2, QStringLiteral("X-ray, two views"));
    send(child, vcSave, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(c->detailWindows().isEmpty());
    EXPECT_EQ(
        db->value(QStringLiteral("SELECT ServiceDescription FROM MedicalBillDetails WHERE Identifier = 1")).toString(),
        QStringLiteral("X-ray, two views"));
    EXPECT_EQ(listColumn(details, 0), (QStringList{QStringLiteral("Cast"), QStringLiteral("X-ray, two views")}));

    // Add a detail row: it is linked to the master.
    send(c, vcAddDetail);
    ASSERT_EQ(c->detailWindows().size(), 1);
    child = c->detailWindows().first();
    EXPECT_EQ(child->mode(), TDataEntryController::mdAddDetail);
    type(child, 2, QStringLiteral("Follow-up"));
    send(child, vcSave, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBillDetails WHERE MedicalBillID = 2")), 3);
    EXPECT_EQ(details->itemCount(), 3);

    // Delete a detail row: one question, only the detail list reloads.
    details->setCurrentItemData(2);
    messageBox().answer(mrYes);
    send(c, vcDeleteDetail);
    EXPECT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().last().text, QStringLiteral("Are you sure you want to delete this item?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBillDetails WHERE Identifier = 2")), 0);
    EXPECT_EQ(details->itemCount(), 2);

    // A new, unsaved master is stored first so that its detail gets its Identifier, and
    // the table's other windows hear of it as of any stored record.
    auto* bills = new TDataEntryController(std::make_unique<TMedicalBillSchema>(dc.get()));
    opened.append(bills);
    bills->setListSchema(std::make_unique<TMedicalBillSchema>(dc.get()));
    bills->setWindowMenuItem(nullptr);
    const int listed = bills->view()->list()->itemCount();
    send(c, vcAdd, 0);
    EXPECT_EQ(details->itemCount(), 0);
    type(c, TMedicalBillSchema::fInvoiceNumber, QStringLiteral("2002"));
    send(c, vcAddDetail);
    const int master = count(QStringLiteral("SELECT Identifier FROM MedicalBill WHERE InvoiceNumber = '2002'"));
    EXPECT_GT(master, 2);
    EXPECT_EQ(bills->view()->list()->itemCount(), listed + 1);
    EXPECT_EQ(c->lockedRecord(), master);
    ASSERT_EQ(c->detailWindows().size(), 1);
    EXPECT_EQ(field(c->detailWindows().first(), 1)->asString(), QString::number(master));
    // The master going first leaves the detail window reporting to nobody.
    TDataEntryController* orphan = c->detailWindows().first();
    opened.append(orphan);
    delete c;
    EXPECT_EQ(orphan->parentController(), nullptr);
}

TEST_P(DataEntryControllerTest, RecordPageAndXMLEncodeHostileTexts)
{
    const QString hostile = QStringLiteral("<script>alert('x')</script> & \"Zoë\"");
    ASSERT_TRUE(exec(QStringLiteral("UPDATE Cases SET Description = '%1' WHERE Identifier = 2")
                         .arg(QString(hostile).replace(QLatin1Char('\''), QStringLiteral("''")))));
    TDataEntryController* c = openCases();
    ASSERT_TRUE(c->gotoRecord(2));

    const QString table = c->recordPageTable();
    EXPECT_FALSE(table.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(table.contains(QStringLiteral("\"Zo")));
    EXPECT_TRUE(table.contains(QStringLiteral("Zoë")));
    EXPECT_TRUE(table.contains(TToolbox::HTMLEncode(QStringLiteral("Cases Data Entry Record"))));
    // The lookup shows the linked record's Description.
    EXPECT_TRUE(table.contains(TToolbox::HTMLEncode(QStringLiteral("Doe, Jane"))));

    // Print shows the page in a browser window.
    QPointer<TfrmBrowser> shown;
    TfrmBrowser::setHost([&](TfrmBrowser* browser) { shown = browser; });
    send(c, vcPrint);
    ASSERT_TRUE(shown);
    QFile page(shown->getLocation());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << shown->getLocation().toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(TToolbox::HTMLEncode(QStringLiteral("Cases Data Entry Record"))));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    delete shown.data();

    // The XML copy: empty fields left out, every value encoded.
    const QString xml = c->recordXML();
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<Cases>\r\n  <Identifier>2</Identifier>\r\n")));
    EXPECT_TRUE(xml.endsWith(QStringLiteral("</Cases>\r\n")));
    EXPECT_FALSE(xml.contains(QStringLiteral("<EndDate>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Description>&lt;script&gt;")));
    send(c, vcEmitXML);
    EXPECT_EQ(QApplication::clipboard()->text(), xml);
}

TEST_P(DataEntryControllerTest, AMasterWithDetailRowsStaysAndDetailRowsGoUnderTheirLocks)
{
    ASSERT_TRUE(
        exec(QStringLiteral("INSERT INTO MedicalBill (Identifier, Description, InvoiceNumber) VALUES "
                            "(2, 'Dr. Smith - 1001', '1001')")));
    for (int row : {1, 2})
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO MedicalBillDetails (Identifier, MedicalBillID, "
                                        "ServiceDescription, Cost) VALUES (%1, 2, 'Line %1', 10)")
                             .arg(row)));
    TDataEntryController* bills = createControllerByName(QStringLiteral("MedicalBill"), dc.get());
    opened.append(bills);
    bills->setWindowMenuItem(nullptr);
    // Another window of the detail table follows what the master's detail list does.
    TDataEntryController* lines = createControllerByName(QStringLiteral("MedicalBillDetails"), dc.get());
    opened.append(lines);
    lines->setWindowMenuItem(nullptr);
    ASSERT_EQ(lines->view()->list()->itemCount(), 2);
    ASSERT_TRUE(bills->gotoRecord(2));

    // The master with its rows is refused before any question, naming the rows.
    messageBox().answer(mrOk);
    send(bills, vcDelete);
    ASSERT_EQ(messageBox().requests().size(), 1);
    const QString refusal = messageBox().requests().last().text;
    EXPECT_TRUE(refusal.contains(QStringLiteral("2 detail rows"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("MedicalBillDetails"))) << refusal.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBill WHERE Identifier = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBillDetails")), 2);
    EXPECT_EQ(bills->lockedRecord(), 2);
    EXPECT_EQ(bills->mode(), TDataEntryController::mdLoaded);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RLMRecords WHERE Recnum = 2")), 1);

    // A detail row another user holds is not deleted; the refusal names the holder.
    otherDc = openController();
    other = std::make_unique<TRecordLockManager>(otherDc.get());
    other->login(QStringLiteral("bob"), QStringLiteral("pc2"));
    ASSERT_TRUE(other->lockRecord(QStringLiteral("MedicalBillDetails"), 1));
    TGridListBox* details = bills->view()->listDetails();
    details->setCurrentItemData(1);
    messageBox().reset();
    messageBox().answer(mrYes);
    messageBox().answer(mrOk);
    send(bills, vcDeleteDetail);
    ASSERT_EQ(messageBox().requests().size(), 2);
    EXPECT_EQ(messageBox().requests().last().caption, QStringLiteral("Record Lock Conflict"));
    EXPECT_TRUE(messageBox().requests().last().text.contains(QStringLiteral("bob")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBillDetails WHERE Identifier = 1")), 1);
    other->unlockRecord(QStringLiteral("MedicalBillDetails"), 1);

    // Free rows go: the lock is taken and let go, the other window's list follows.
    for (int row : {1, 2}) {
        details->setCurrentItemData(row);
        messageBox().answer(mrYes);
        send(bills, vcDeleteDetail);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBillDetails WHERE Identifier = %1").arg(row)), 0);
        EXPECT_EQ(lines->view()->list()->itemCount(), 2 - row);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RLMRecords WHERE Tablename = 'MedicalBillDetails'")), 0);
    EXPECT_EQ(details->itemCount(), 0);

    // Without detail rows the master goes as any record.
    messageBox().reset();
    messageBox().answer(mrYes);
    send(bills, vcDelete);
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().last().text,
              QStringLiteral("Are you sure you want to delete the current record?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBill WHERE Identifier = 2")), 0);
    EXPECT_EQ(lockRows(), 0);
}

TEST_P(DataEntryControllerTest, CancelUnchangedSaveAndAutomaticRefresh)
{
    TDataEntryController* c = openCases();
    TDataEntryController* second = openCases();
    TfrmDataEntryView* v = c->view();

    // Cancel on a loaded record reads it again as stored and keeps its lock.
    ASSERT_TRUE(c->gotoRecord(2));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE Cases SET Description = 'Broken arm (stored)' WHERE Identifier = 2")));
    type(c, TCasesSchema::fDescription, QStringLiteral("Edited"));
    messageBox().answer(mrNo);
    send(c, vcCancel, 0);
    EXPECT_EQ(field(c, TCasesSchema::fDescription)->asString(), QStringLiteral("Broken arm (stored)"));
    EXPECT_FALSE(v->isDirty());
    EXPECT_EQ(c->mode(), TDataEntryController::mdLoaded);
    EXPECT_EQ(c->lockedRecord(), 2);
    EXPECT_EQ(status(c, spIdentifier), QStringLiteral("ID: 2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RLMRecords WHERE Recnum = 2")), 1);

    // Saving the unchanged record is a success: no message, the lock goes, the row stays.
    messageBox().reset();
    send(c, vcSave, 0);
    EXPECT_TRUE(messageBox().requests().isEmpty());
    EXPECT_EQ(c->lockedRecord(), -1);
    EXPECT_EQ(lockRows(), 0);
    EXPECT_FALSE(v->isDirty());
    EXPECT_EQ(caseText(2, QStringLiteral("Description")), QStringLiteral("Broken arm (stored)"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cases")), 3);

    // Cancel on a new record empties it.
    send(c, vcAdd, 0);
    type(c, TCasesSchema::fDescription, QStringLiteral("Never saved"));
    messageBox().answer(mrNo);
    send(c, vcCancel, 0);
    EXPECT_TRUE(field(c, TCasesSchema::fDescription)->asString().isEmpty());
    EXPECT_EQ(c->mode(), TDataEntryController::mdNew);
    EXPECT_FALSE(v->isDirty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cases")), 3);

    // The window's toggles: "Automagically Refresh List" down posts 0, which stops the
    // automatic reload; "Reuse Entered Values" down releases it and it reloads again.
    ASSERT_TRUE(second->autoRefresh());
    TfrmDataEntryView* w = second->view();
    QTest::mouseClick(w->button(B::AutoRefresh), Qt::LeftButton);
    EXPECT_TRUE(w->button(B::AutoRefresh)->isChecked());
    EXPECT_FALSE(second->autoRefresh());
    type(c, TCasesSchema::fDescription, QStringLiteral("Checkup"));
    QTest::mouseClick(v->button(B::Save), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cases")), 4);
    EXPECT_EQ(w->list()->itemCount(), 3);
    // Refresh List Now reloads whatever the toggle says.
    QTest::mouseClick(w->button(B::RefreshList), Qt::LeftButton);
    EXPECT_EQ(w->list()->itemCount(), 4);
    addCase(9, QStringLiteral("Rash"), QStringLiteral("2024-07-01"), true);
    send(second, vcTableChanged, -1, QStringLiteral("Cases"));
    EXPECT_EQ(w->list()->itemCount(), 4);
    QTest::mouseClick(w->button(B::ReuseValues), Qt::LeftButton);
    EXPECT_FALSE(w->button(B::AutoRefresh)->isChecked());
    EXPECT_TRUE(second->autoRefresh());
    send(second, vcTableChanged, -1, QStringLiteral("Cases"));
    EXPECT_EQ(w->list()->itemCount(), 5);
}

TEST_P(DataEntryControllerTest, TheRecordPageGoesPrivatelyIntoTheReportFolder)
{
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    ASSERT_TRUE(TSettingsGateway(dc.get()).setPermanentValue(QStringLiteral("ReportFolder"), reports.path()));
    TDataEntryController* c = openCases();
    ASSERT_TRUE(c->gotoRecord(2));
    QPointer<TfrmBrowser> shown;
    TfrmBrowser::setHost([&](TfrmBrowser* browser) { shown = browser; });
    send(c, vcPrint);
    ASSERT_TRUE(shown);
    const QFileInfo page(shown->getLocation());
    EXPECT_EQ(page.absolutePath(), QDir(reports.path()).absolutePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^CasesDataEntryRecord_[0-9A-F]{4}( \\(\\d\\))?\\.html$"))
                    .match(page.fileName())
                    .hasMatch())
        << page.fileName().toStdString();
    EXPECT_EQ(page.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // A second page does not replace the one still shown.
    QPointer<TfrmBrowser> first = shown;
    send(c, vcPrint);
    ASSERT_TRUE(shown);
    ASSERT_NE(shown, first);
    EXPECT_NE(shown->getLocation(), page.filePath());
    EXPECT_TRUE(QFileInfo::exists(page.filePath()));
    const QString secondPage = shown->getLocation();
    QPointer<TfrmBrowser> second = shown;
    // Many pages of one table stand open at once.
    QList<QPointer<TfrmBrowser>> more;
    for (int i = 0; i < 8; ++i) {
        send(c, vcPrint);
        ASSERT_TRUE(shown);
        more << shown;
    }
    qDeleteAll(more);
    // Closing the browser windows removes the pages.
    delete first.data();
    delete second.data();
    EXPECT_FALSE(QFileInfo::exists(page.filePath()));
    EXPECT_FALSE(QFileInfo::exists(secondPage));
}

TEST_P(DataEntryControllerTest, TheXMLCopyLeavesOutWhatXMLCannotCarry)
{
    // Stored control characters (a bell, an escape, a form feed) beside tab and line breaks.
    ASSERT_TRUE(
        exec(QStringLiteral("UPDATE Cases SET Description = 'A\x07"
                            "B\x1B"
                            "C\tD\nE\rF\x0C"
                            "G & H' "
                            "WHERE Identifier = 2")));
    TDataEntryController* c = openCases();
    ASSERT_TRUE(c->gotoRecord(2));
    const auto parses = [](const QString& xml) {
        QXmlStreamReader reader(xml);
        while (!reader.atEnd())
            reader.readNext();
        return reader.hasError() ? reader.errorString() : QString();
    };
    QString xml = c->recordXML();
    EXPECT_EQ(parses(xml), QString()) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Description>AB") +
                             TToolbox::HTMLEncode(QStringLiteral("C\tD\nE\rFG & H")) +
                             QStringLiteral("</Description>")))
        << xml.toStdString();

    // Non-characters and halves of surrogate pairs go; whole pairs stay.
    QString odd = QStringLiteral("x");
    odd += QChar(0xFFFE);
    odd += QChar(0xFFFF);
    odd += QChar(0xD800);  // a high half alone
    odd += QStringLiteral("y");
    odd += QChar(0xDC00);  // a low half alone
    odd += QString::fromUcs4(U"\U0001F600");
    c->schema()->setFieldValue(TCasesSchema::fBriefDescription, odd);
    // A value of nothing but such characters is left out as an empty one.
    QString nothing;
    nothing += QChar(0x01);
    nothing += QChar(0xFFFF);
    c->schema()->setFieldValue(TCasesSchema::fRemarks, nothing);
    xml = c->recordXML();
    EXPECT_EQ(parses(xml), QString()) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<BriefDescription>xy") + QString::fromUcs4(U"\U0001F600") +
                             QStringLiteral("</BriefDescription>")))
        << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("<Remarks>")));
}

// What a window shows after moves from record to record (once its events have run) is what
// painting it afresh gives: the parts a move repaints and those it leaves alone, such as
// the list headings, add up to the whole picture.
TEST_P(DataEntryControllerTest, MovesLeaveOnScreenWhatAFreshPaintShows)
{
    const QStringList rows = {
        "INSERT INTO Policy (Identifier, Description, PrimaryInsuredID) VALUES (2, 'Acme Health - PPO', 2)",
        "INSERT INTO MedicalBill (Identifier, Description, InvoiceNumber, PersonID, PolicyID, TotalAmount, "
        "PatientAmount, ServiceDate) VALUES (2, 'Dr. Smith - 1001', '1001', 2, 2, 200, 40, '2024-01-05 00:00:00')",
        "INSERT INTO MedicalBill (Identifier, Description, InvoiceNumber, TotalAmount) VALUES "
        "(3, 'Lab - 77', '77', 15.5)",
        "INSERT INTO MedicalBill (Identifier, Description, InvoiceNumber, PersonID, ServiceDate) VALUES "
        "(4, 'Dr. Smith - 1002', '1002', 2, '2024-02-11 00:00:00')",
        "INSERT INTO MedicalBill (Identifier, Description, InvoiceNumber) VALUES (5, 'Dr. Jones - 5', '5')",
        "INSERT INTO MedicalBillDetails (Identifier, MedicalBillID, ServiceDescription, Cost) VALUES "
        "(1, 2, 'Office visit', 120)",
        "INSERT INTO MedicalBillDetails (Identifier, MedicalBillID, ServiceDescription, Cost) VALUES "
        "(2, 2, 'X-ray of the left arm, two views and a long description', 80)",
        "INSERT INTO MedicalBillDetails (Identifier, MedicalBillID, ServiceDescription, Cost) VALUES "
        "(3, 4, 'Office visit', 120)",
        "INSERT INTO MedicalBillDetails (Identifier, MedicalBillID, ServiceDescription, Cost) VALUES "
        "(4, 5, 'Cast', 60)",
        "INSERT INTO MedicalBillDetails (Identifier, MedicalBillID, ServiceDescription, Cost) VALUES "
        "(5, 5, 'Sling', 12)",
        "INSERT INTO MedicalBillDetails (Identifier, MedicalBillID, ServiceDescription, Cost) VALUES "
        "(6, 5, 'Follow-up', 40)",
    };
    for (const QString& row : rows)
        ASSERT_TRUE(exec(row)) << row.toStdString();
    const quillory::test::SteadyCursor steady;
    TDataEntryController* c = createControllerByName(QStringLiteral("MedicalBill"), dc.get());
    opened.append(c);
    c->setWindowMenuItem(nullptr);
    TfrmDataEntryView* v = c->view();
    v->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
    QApplication::processEvents();
    const auto shownIsFresh = [&](const char* step) {
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
        const QImage shown = v->screen()->grabWindow(v->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = v->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), fresh.size()) << step;
        EXPECT_TRUE(shown == fresh) << step;
    };
    shownIsFresh("opened");
    // The moves repaint the insides of the editors' frames from the program style's kept
    // pictures of their panels: what is on screen after them shows those copies.
    auto* style = qobject_cast<TProgramStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    const int copied = style->panelsCopied();
    const std::pair<TViewCommand, const char*> moves[] = {
        {vcFirstRecord, "first"}, {vcNextRecord, "next"},   {vcNextRecord, "next again"},
        {vcLastRecord, "last"},   {vcPriorRecord, "prior"}, {vcFirstRecord, "first again"},
    };
    for (const auto& [command, step] : moves) {
        send(c, command);
        EXPECT_GT(c->lockedRecord(), 0) << step;
        shownIsFresh(step);
    }
    EXPECT_GT(style->panelsCopied(), copied);
    // A row chosen in the list, and a detail row clicked.
    v->list()->setCurrentItemData(3);
    send(c, vcListSelect);
    shownIsFresh("list click");
    v->listDetails()->setItemIndex(0);
    send(c, vcDetailClick);
    shownIsFresh("detail click");
}

TEST_P(DataEntryControllerTest, TheWindowGoesIntoTheMainWindowsArea)
{
    auto main = std::make_unique<TfrmMain>();
    TDataEntryController* c = openCases();
    const QList<QMdiSubWindow*> frames = main->mdiArea()->subWindowList();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.first()->widget(), c->view());
    EXPECT_TRUE(frames.first()->isVisibleTo(main.get()));
    ASSERT_TRUE(c->gotoRecord(3));
    // Closing the frame closes the window and its controller, which lets the record go.
    frames.first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(opened.last());
    EXPECT_EQ(lockRows(), 0);
    EXPECT_FALSE(menuItem.isChecked());
    main.reset();
}

// Under a locale with a decimal comma the amount of a loaded record is shown as it is
// and a save writes it back unchanged, whether or not the user touched it.
// Every row of the list shows what the record holds: its texts and dates as the fields
// show them (a date stored with or without its time of day, one far from the others,
// none), its codes by their names (a code beyond the small ones, none), sorted by the
// first column without regard to case, rows of equal texts in the order of their keys.
TEST_P(DataEntryControllerTest, TheListShowsEveryRowAsItsRecordHoldsIt)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO Person (Identifier, Description, LastName, FirstName) VALUES "
                                    "(70000, 'Roe, Max', 'Roe', 'Max')")));
    const QStringList rows{
        "(2, 'b-2', '2024-03-10 00:00:00', 2)", "(3, 'a-3', '2024-03-10', 70000)", "(4, 'C-4', NULL, NULL)",
        "(5, 'd-5', '1901-12-31 00:00:00', 2)", "(6, 'B-6', '2024-03-10 14:30:00', 70000)",
        "(7, 'e-7', '2024-03-01 00:00:00', 2)"};
    for (const QString& row : rows)
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO MedicalBill (Identifier, InvoiceNumber, DateReceived, PersonID) "
                                        "VALUES ") +
                         row));
    auto* c = new TDataEntryController(std::make_unique<TMedicalBillSchema>(dc.get()));
    opened.append(c);
    c->setListSchema(std::make_unique<TMedicalBillSchema>(dc.get()));
    c->addListField(TMedicalBillSchema::fInvoiceNumber);
    c->addListField(TMedicalBillSchema::fDateReceived);
    c->addListField(TMedicalBillSchema::fPersonID);
    c->addListField(TMedicalBillSchema::fIdentifier);
    c->setCaption(QStringLiteral("Medical Bills"));
    c->setWindowMenuItem(nullptr);

    // What each record holds, read through the schema.
    TMedicalBillSchema bills(dc.get());
    ASSERT_TRUE(bills.restore());
    QMap<int, QStringList> expected;
    for (bool more = bills.first(); more; more = bills.next()) {
        const int person = bills.getFieldIntegerValue(TMedicalBillSchema::fPersonID);
        const QString name =
            person < 0 ? QString()
                       : db->value(QStringLiteral("SELECT Description FROM Person WHERE Identifier = %1").arg(person))
                             .toString();
        expected.insert(bills.getIdentifier(),
                        {bills.getFieldValue(TMedicalBillSchema::fInvoiceNumber),
                         bills.getFieldValue(TMedicalBillSchema::fDateReceived), name,
                         bills.getFieldValue(TMedicalBillSchema::fIdentifier)});
    }
    ASSERT_EQ(expected.size(), 6);
    EXPECT_EQ(expected[2][2], QStringLiteral("Doe, Jane"));
    EXPECT_EQ(expected[3][2], QStringLiteral("Roe, Max"));
    EXPECT_FALSE(expected[5][1].isEmpty());
    EXPECT_TRUE(expected[4][1].isEmpty());

    TGridListBox* list = c->view()->list();
    ASSERT_EQ(list->itemCount(), 6);
    QList<int> order;
    for (int item = 0; item < list->itemCount(); ++item) {
        const int row = item + list->getFixedRows();
        const int id = list->getItemData(row);
        order.append(id);
        QStringList shown;
        for (int column = 0; column < 4; ++column)
            shown.append(list->getTextAt(column, row));
        EXPECT_EQ(shown, expected.value(id)) << id;
    }
    EXPECT_EQ(order, (QList<int>{3, 2, 6, 4, 5, 7}));
}

TEST_P(DataEntryControllerTest, AmountsKeepTheirValueUnderADecimalComma)
{
    const QLocale before;
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    TSystemLocale::setOverride(TSystemLocale::fromLocale(german));
    struct Restore {
        QLocale locale;
        ~Restore()
        {
            QLocale::setDefault(locale);
            TSystemLocale::setOverride(std::nullopt);
        }
    } restore{before};
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO MedicalBill (Identifier, Description, InvoiceNumber, TotalAmount, "
                                    "PatientAmount, StatementDate) VALUES (2, 'Dr. Smith - 1001', '1001', 1234.56, 0.5, "
                                    "'2024-03-10 00:00:00')")));
    auto* c = new TDataEntryController(std::make_unique<TMedicalBillSchema>(dc.get()));
    opened.append(c);
    c->setListSchema(std::make_unique<TMedicalBillSchema>(dc.get()));
    c->addListField(TMedicalBillSchema::fInvoiceNumber);
    c->setCaption(QStringLiteral("Medical Bills"));
    c->setWindowMenuItem(nullptr);
    ASSERT_TRUE(c->gotoRecord(2));
    EXPECT_EQ(field(c, TMedicalBillSchema::fTotalAmount)->realEdit()->text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(field(c, TMedicalBillSchema::fPatientAmount)->realEdit()->text(), QStringLiteral("0,50"));
    type(c, TMedicalBillSchema::fInvoiceNumber, QStringLiteral("1002"));
    send(c, vcSave);
    EXPECT_EQ(db->value(QStringLiteral("SELECT InvoiceNumber FROM MedicalBill WHERE Identifier = 2")).toString(),
              QStringLiteral("1002"));
    EXPECT_DOUBLE_EQ(db->value(QStringLiteral("SELECT TotalAmount FROM MedicalBill WHERE Identifier = 2")).toDouble(),
                     1234.56);
    EXPECT_DOUBLE_EQ(
        db->value(QStringLiteral("SELECT PatientAmount FROM MedicalBill WHERE Identifier = 2")).toDouble(), 0.5);
    EXPECT_EQ(db->value(QStringLiteral("SELECT StatementDate FROM MedicalBill WHERE Identifier = 2")).toDate(),
              QDate(2024, 3, 10));
}

// A family member saved in one record window can be chosen in the record windows opened
// after it, and a deleted one is offered no more.
TEST_P(DataEntryControllerTest, ACodeSavedInOneWindowIsOfferedInTheWindowsOpenedAfterIt)
{
    TDataEntryController* before = openCases();
    EXPECT_FALSE(field(before, TCasesSchema::fPersonID)->lookupTexts().contains(QStringLiteral("Roe, Rick")));
    TDataEntryController* people = createControllerByName(QStringLiteral("Person"), dc.get());
    opened.append(people);
    people->setWindowMenuItem(nullptr);
    type(people, 1, QStringLiteral("Roe, Rick"));
    send(people, vcSave);
    const int id = count(QStringLiteral("SELECT Identifier FROM Person WHERE Description = 'Roe, Rick'"));
    ASSERT_GT(id, 0);

    TDataEntryController* after = openCases();
    EXPECT_TRUE(field(after, TCasesSchema::fPersonID)->lookupTexts().contains(QStringLiteral("Roe, Rick")));
    EXPECT_EQ(after->view()->getLookupValue(TCasesSchema::fPersonID, id), QStringLiteral("Roe, Rick"));

    ASSERT_TRUE(people->gotoRecord(id));
    messageBox().answer(mrYes);
    send(people, vcDelete);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Person WHERE Identifier = %1").arg(id)), 0);
    TDataEntryController* last = openCases();
    EXPECT_FALSE(field(last, TCasesSchema::fPersonID)->lookupTexts().contains(QStringLiteral("Roe, Rick")));
}

// The same for a row that a wizard (or any other writer that tells the program's windows
// of a changed table) added: the windows opened after it offer and name it.
TEST_P(DataEntryControllerTest, ACodeAnotherWriterAddedIsOfferedOnceItsTableIsReportedChanged)
{
    // The program's own Cases windows, as the View menu opens them.
    const auto openProgramCases = [this] {
        TDataEntryController* c = createControllerByName(QStringLiteral("Cases"), dc.get());
        opened.append(c);
        c->setWindowMenuItem(nullptr);
        return c;
    };
    TDataEntryController* before = openProgramCases();
    EXPECT_FALSE(field(before, TCasesSchema::fPersonID)->lookupTexts().contains(QStringLiteral("Roe, Rick")));
    ASSERT_TRUE(before->view()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(opened.last());
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO Person (Identifier, Description, LastName, FirstName) VALUES "
                                    "(5, 'Roe, Rick', 'Roe', 'Rick')")));
    // Told while no record window is open.
    TControllerCollection::instance().broadcastExceptSender(vcTableChanged, -1, nullptr, QStringLiteral("PERSON"));

    TDataEntryController* after = openProgramCases();
    EXPECT_TRUE(field(after, TCasesSchema::fPersonID)->lookupTexts().contains(QStringLiteral("Roe, Rick")));
    EXPECT_EQ(after->view()->getLookupValue(TCasesSchema::fPersonID, 5), QStringLiteral("Roe, Rick"));
}

// A code that the window's list was read without (another user added the row after the
// window opened, or the row is gone) is shown once the list is read again, or not at
// all, and a save of the unchanged record writes it back as it was, never as empty.
TEST_P(DataEntryControllerTest, AStoredCodeTheListDidNotHoldIsKeptBySave)
{
    TDataEntryController* c = openCases();
    TfrmDataEntryView* v = c->view();
    ASSERT_FALSE(field(c, TCasesSchema::fPersonID)->lookupTexts().contains(QStringLiteral("Roe, Rick")));
    // Through a second connection: a new person with case 3 filed under them, and
    // case 4 filed under a person whose row is gone.
    ASSERT_TRUE(
        exec(QStringLiteral("INSERT INTO Person (Identifier, Description, LastName, FirstName) VALUES "
                            "(5, 'Roe, Rick', 'Roe', 'Rick')")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE Cases SET PersonID = 5 WHERE Identifier = 3")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE Cases SET PersonID = 77 WHERE Identifier = 4")));

    const struct {
        int id;
        const char* person;
        const char* shown;
    } cases[] = {{3, "5", "Roe, Rick"}, {4, "77", ""}, {2, "2", "Doe, Jane"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        ASSERT_TRUE(c->gotoRecord(k.id));
        EXPECT_EQ(field(c, TCasesSchema::fPersonID)->comboBox()->text(), QString::fromLatin1(k.shown));
        EXPECT_FALSE(v->isDirty());
        QTest::mouseClick(v->button(B::Save), Qt::LeftButton);
        EXPECT_EQ(caseText(k.id, QStringLiteral("PersonID")), QString::fromLatin1(k.person));
    }
    // A person chosen in the field replaces the unlisted code.
    ASSERT_TRUE(c->gotoRecord(4));
    TGridComboBox* people = field(c, TCasesSchema::fPersonID)->comboBox();
    people->setCurrentItemData(5);
    QMetaObject::invokeMethod(people, "OnSelectItem");
    QTest::mouseClick(v->button(B::Save), Qt::LeftButton);
    EXPECT_EQ(caseText(4, QStringLiteral("PersonID")), QStringLiteral("5"));
}

// "Reuse Entered Values": a save keeps the values on screen as a new record, and the
// next save inserts that record as it stands, changed or not.
TEST_P(DataEntryControllerTest, ReusedValuesAreSavedAgainAsANewRecord)
{
    TDataEntryController* c = openCases();
    TfrmDataEntryView* v = c->view();
    const auto rows = [&] {
        return count(QStringLiteral("SELECT COUNT(*) FROM Cases WHERE Description = 'Allergy shots'"));
    };
    QTest::mouseClick(v->button(B::ReuseValues), Qt::LeftButton);
    ASSERT_TRUE(v->button(B::ReuseValues)->isChecked());
    type(c, TCasesSchema::fDescription, QStringLiteral("Allergy shots"));
    TGridComboBox* people = field(c, TCasesSchema::fPersonID)->comboBox();
    people->setCurrentItemData(2);
    QMetaObject::invokeMethod(people, "OnSelectItem");
    QTest::mouseClick(v->button(B::Save), Qt::LeftButton);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(field(c, TCasesSchema::fDescription)->asString(), QStringLiteral("Allergy shots"));
    EXPECT_EQ(c->mode(), TDataEntryController::mdNew);
    EXPECT_EQ(status(c, spIdentifier), QString());

    // Saved again, nothing touched: a second row, the same values under a new key.
    messageBox().reset();
    QTest::mouseClick(v->button(B::Save), Qt::LeftButton);
    EXPECT_TRUE(messageBox().requests().isEmpty());
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cases WHERE Description = 'Allergy shots' AND PersonID = 2")),
              2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT Identifier) FROM Cases")), 5);

    // With the toggle up the last reused record is saved too, and the editors empty.
    QTest::mouseClick(v->button(B::ReuseValues), Qt::LeftButton);
    QTest::mouseClick(v->button(B::Save), Qt::LeftButton);
    EXPECT_EQ(rows(), 3);
    EXPECT_TRUE(field(c, TCasesSchema::fDescription)->asString().isEmpty());
}

// The record list's column widths as the user left them come back with the next window
// of the table, under the window's own name, and stay while the list fills.
TEST_P(DataEntryControllerTest, ListColumnWidthsComeBackWithTheNextWindow)
{
    auto main = std::make_unique<TfrmMain>();
    TDataEntryController* c = openCases();
    TGridListBox* list = c->view()->list();
    const QString owner = c->view()->objectName();
    const int width = list->getColWidth(1) + 37;
    // The user drags the edge of the second heading.
    list->horizontalHeader()->resizeSection(1, width);
    main->mdiArea()->subWindowList().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(opened.last());

    TCommonSettings& settings = TCommonSettings::instance();
    EXPECT_EQ(settings.readIntegerValue(owner + QStringLiteral(".list.ColWidth1")), width);
    EXPECT_FALSE(settings.valueExists(main->objectName() + QStringLiteral(".list.ColWidth1")));

    TDataEntryController* again = openCases();
    TGridListBox* reopened = again->view()->list();
    EXPECT_EQ(reopened->getColWidth(1), width);
    for (int id = 10; id < 90; ++id)
        addCase(id, QStringLiteral("Visit %1").arg(id), QStringLiteral("2024-02-01"), true);
    QTest::mouseClick(again->view()->button(B::RefreshList), Qt::LeftButton);
    ASSERT_EQ(reopened->itemCount(), 83);
    EXPECT_EQ(reopened->getColWidth(1), width);
    main.reset();
}

// A record that rows of other tables still refer to stays, as a master with detail rows
// does: deleting it would leave those rows pointing at nothing. One nobody refers to goes.
TEST_P(DataEntryControllerTest, ARecordOthersReferToStays)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO Person (Identifier, Description, LastName, FirstName) VALUES "
                                    "(5, 'Roe, Rick', 'Roe', 'Rick')")));
    TDataEntryController* people = createControllerByName(QStringLiteral("Person"), dc.get());
    opened.append(people);
    people->setWindowMenuItem(nullptr);
    ASSERT_TRUE(people->gotoRecord(2));
    messageBox().answer(mrYes);
    send(people, vcDelete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Person WHERE Identifier = 2")), 1);
    ASSERT_EQ(messageBox().requests().size(), 1);
    const QString refusal = messageBox().requests().last().text;
    EXPECT_TRUE(refusal.contains(QStringLiteral("3 rows in Cases"))) << refusal.toStdString();
    EXPECT_EQ(people->lockedRecord(), 2);
    EXPECT_EQ(people->mode(), TDataEntryController::mdLoaded);

    messageBox().reset();
    ASSERT_TRUE(people->gotoRecord(5));
    messageBox().answer(mrYes);
    send(people, vcDelete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Person WHERE Identifier = 5")), 0);
    EXPECT_EQ(people->mode(), TDataEntryController::mdNew);
}

// A matched bill or EOB that is deleted takes its match rows along; the record on the
// other side loses its match date once no match is left to it, so that it is offered for
// matching again. Nothing else is touched.
TEST_P(DataEntryControllerTest, ADeletedMatchedRecordTakesItsMatchesAlong)
{
    for (int bill : {50, 51, 52})
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO MedicalBill (Identifier, Description, InvoiceNumber, "
                                        "DateMatched) VALUES (%1, 'Bill %1', '%1', '2024-03-01 00:00:00')")
                             .arg(bill)));
    for (int eob : {60, 61})
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO ExplanationOfBenefits (Identifier, Description, "
                                        "DateMatched) VALUES (%1, 'EOB %1', '2024-03-01 00:00:00')")
                             .arg(eob)));
    // EOB 60 covers bills 50 and 51; EOB 61 covers bill 52.
    for (const auto& [key, bill, eob] : {std::tuple{1, 50, 60}, std::tuple{2, 51, 60}, std::tuple{3, 52, 61}})
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO MedicalBillToEOB (Identifier, MedicalBillID, "
                                        "ExplanationOfBenefitsID) VALUES (%1, %2, %3)")
                             .arg(key)
                             .arg(bill)
                             .arg(eob)));
    const auto matched = [this](const char* table, int id) {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Identifier = %2 AND DateMatched IS NOT NULL")
                         .arg(QLatin1String(table))
                         .arg(id)) == 1;
    };
    const auto remove = [this](TDataEntryController* c, int id) {
        ASSERT_TRUE(c->gotoRecord(id));
        messageBox().answer(mrYes);
        send(c, vcDelete);
        EXPECT_EQ(c->mode(), TDataEntryController::mdNew);
    };
    TDataEntryController* bills = createControllerByName(QStringLiteral("MedicalBill"), dc.get());
    opened.append(bills);
    bills->setWindowMenuItem(nullptr);
    TDataEntryController* eobs = createControllerByName(QStringLiteral("ExplanationOfBenefits"), dc.get());
    opened.append(eobs);
    eobs->setWindowMenuItem(nullptr);

    // Bill 50 goes; EOB 60 still covers bill 51 and keeps its date.
    remove(bills, 50);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBill WHERE Identifier = 50")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBillToEOB WHERE MedicalBillID = 50")), 0);
    EXPECT_TRUE(matched("ExplanationOfBenefits", 60));
    // Bill 51 goes: EOB 60 is matched to nothing now.
    remove(bills, 51);
    EXPECT_FALSE(matched("ExplanationOfBenefits", 60));
    // From the EOB's side: EOB 61 goes, and bill 52 is unmatched.
    remove(eobs, 61);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ExplanationOfBenefits WHERE Identifier = 61")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBillToEOB")), 0);
    EXPECT_FALSE(matched("MedicalBill", 52));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBill WHERE Identifier = 52")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ExplanationOfBenefits WHERE Identifier = 60")), 1);
}

// A date the program cannot read is not saved as no date over the stored one: the save
// is refused with a message naming the field, the typed text stays to be mended, and the
// record keeps its date and its lock.
TEST_P(DataEntryControllerTest, AnUnreadableDateRefusesTheSave)
{
    TDataEntryController* c = openCases();
    ASSERT_TRUE(c->gotoRecord(3));
    TDateTimeEdit* edit = field(c, TCasesSchema::fStartDate)->dateEdit();
    ASSERT_TRUE(edit);
    const QString shown = edit->text();
    ASSERT_FALSE(shown.isEmpty());
    QFocusEvent enter(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &enter);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("13/45/2024"));
    type(c, TCasesSchema::fDescription, QStringLiteral("Flu and fever"));
    messageBox().answer(mrOk);
    send(c, vcSave);
    EXPECT_EQ(caseText(3, QStringLiteral("Description")), QStringLiteral("Flu"));
    EXPECT_TRUE(caseText(3, QStringLiteral("StartDate")).startsWith(QStringLiteral("2024-03-10")))
        << caseText(3, QStringLiteral("StartDate")).toStdString();
    ASSERT_EQ(messageBox().requests().size(), 1);
    const QString refusal = messageBox().requests().last().text;
    EXPECT_TRUE(refusal.contains(QStringLiteral("13/45/2024"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("First Date"))) << refusal.toStdString();
    EXPECT_EQ(edit->text(), QStringLiteral("13/45/2024"));
    EXPECT_TRUE(c->view()->isDirty());
    EXPECT_EQ(c->lockedRecord(), 3);

    // Mended, it saves.
    messageBox().reset();
    QApplication::sendEvent(edit, &enter);
    edit->selectAll();
    QTest::keyClicks(edit, shown);
    send(c, vcSave);
    EXPECT_TRUE(messageBox().requests().isEmpty());
    EXPECT_EQ(caseText(3, QStringLiteral("Description")), QStringLiteral("Flu and fever"));
    EXPECT_TRUE(caseText(3, QStringLiteral("StartDate")).startsWith(QStringLiteral("2024-03-10")))
        << caseText(3, QStringLiteral("StartDate")).toStdString();
}

// An amount saved straight from the keyboard (the field not left) is the amount the field
// reads and shows once left, whichever decimal mark the user typed.
TEST_P(DataEntryControllerTest, ATypedAmountIsSavedAsTheFieldReadsIt)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO MedicalBill (Identifier, Description, InvoiceNumber, TotalAmount) "
                                    "VALUES (2, 'Dr. Smith - 1001', '1001', 10)")));
    auto* c = new TDataEntryController(std::make_unique<TMedicalBillSchema>(dc.get()));
    opened.append(c);
    c->setListSchema(std::make_unique<TMedicalBillSchema>(dc.get()));
    c->setCaption(QStringLiteral("Medical Bills"));
    c->setWindowMenuItem(nullptr);
    const struct {
        const char* typed;
        double saved;
    } cases[] = {{"12,5", 12.5}, {"1,234.5", 1234.5}, {"(7.25)", -7.25}, {"$3", 3.0}};
    for (const auto& [typed, saved] : cases) {
        ASSERT_TRUE(c->gotoRecord(2));
        TRealEdit* edit = field(c, TMedicalBillSchema::fTotalAmount)->realEdit();
        QFocusEvent enter(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &enter);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(typed));
        const double read = edit->getValue();
        EXPECT_DOUBLE_EQ(read, saved) << typed;
        send(c, vcSave);
        EXPECT_DOUBLE_EQ(
            db->value(QStringLiteral("SELECT TotalAmount FROM MedicalBill WHERE Identifier = 2")).toDouble(), saved)
            << typed;
    }
}

// A master whose detail window is still open stays: the detail row saved there afterwards
// would point at nothing.
TEST_P(DataEntryControllerTest, AMasterWithAnOpenDetailWindowStays)
{
    TDataEntryController* c = createControllerByName(QStringLiteral("MedicalBill"), dc.get());
    opened.append(c);
    c->setWindowMenuItem(nullptr);
    type(c, TMedicalBillSchema::fInvoiceNumber, QStringLiteral("3003"));
    send(c, vcAddDetail);
    const int master = count(QStringLiteral("SELECT Identifier FROM MedicalBill WHERE InvoiceNumber = '3003'"));
    ASSERT_GT(master, 0);
    ASSERT_EQ(c->detailWindows().size(), 1);
    TDataEntryController* child = c->detailWindows().first();
    opened.append(child);

    messageBox().answer(mrYes);
    send(c, vcDelete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBill WHERE Identifier = %1").arg(master)), 1);
    ASSERT_FALSE(messageBox().requests().isEmpty());
    EXPECT_TRUE(messageBox().requests().last().text.contains(QStringLiteral("detail window")))
        << messageBox().requests().last().text.toStdString();
    EXPECT_EQ(c->lockedRecord(), master);

    // With the detail window closed, the master goes.
    send(child, vcCancel, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(c->detailWindows().isEmpty());
    messageBox().reset();
    messageBox().answer(mrYes);
    send(c, vcDelete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBill WHERE Identifier = %1").arg(master)), 0);
}

// A date-time column may hold the moment of the day a row was written (a letter is filed
// with it): a date filter takes in the whole of its last day.
TEST_P(DataEntryControllerTest, ADateFilterTakesInTheWholeOfItsLastDay)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE Cases SET StartDate = '2024-03-10 10:00:00' WHERE Identifier = 3")));
    TDataEntryController* c = openCases(true);
    TUserFilter& date = c->userFilter(3);
    ASSERT_TRUE(date.fromDate && date.toDate);
    const auto put = [](TDateTimeEdit* edit, const QDate& day) {
        if (day.isValid())
            edit->setDate(toDateTimeSerial(day));
        else
            edit->clear();
    };
    const struct {
        QDate from, to;
        QStringList ids;
    } cases[] = {
        {QDate(2024, 3, 10), QDate(2024, 3, 10), {"3"}},
        {QDate(2024, 6, 20), QDate(2024, 3, 10), {"3", "4"}},
        {QDate(), QDate(2024, 3, 10), {"2", "3"}},
        {QDate(), QDate(2024, 3, 9), {"2"}},
        {QDate(2024, 3, 10), QDate(), {"3", "4"}},
        {QDate(2024, 3, 11), QDate(9999, 12, 31), {"4"}},
    };
    for (const auto& [from, to, ids] : cases) {
        put(date.fromDate, from);
        put(date.toDate, to);
        send(c, vcFiltersChanged);
        EXPECT_EQ(listColumn(c->view()->list(), 0), ids)
            << from.toString(Qt::ISODate).toStdString() << " to " << to.toString(Qt::ISODate).toStdString();
    }
}

// Saving a record whose date-time field was not changed keeps the moment of the day that
// the field holds (the editor shows and edits the day only); a changed day is saved.
TEST_P(DataEntryControllerTest, ASaveKeepsTheTimeOfAnUnchangedDate)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE Cases SET StartDate = '2024-03-10 10:00:00' WHERE Identifier = 3")));
    const QString at = QStringLiteral("SELECT COUNT(*) FROM Cases WHERE Identifier = 3 AND StartDate = '%1'");
    TDataEntryController* c = openCases();
    ASSERT_TRUE(c->gotoRecord(3));
    type(c, TCasesSchema::fDescription, QStringLiteral("Flu and fever"));
    send(c, vcSave);
    EXPECT_EQ(caseText(3, QStringLiteral("Description")), QStringLiteral("Flu and fever"));
    EXPECT_EQ(count(at.arg(QStringLiteral("2024-03-10 10:00:00"))), 1)
        << caseText(3, QStringLiteral("StartDate")).toStdString();

    // Another day typed over it is saved as that day.
    ASSERT_TRUE(c->gotoRecord(3));
    TDateTimeEdit* edit = field(c, TCasesSchema::fStartDate)->dateEdit();
    ASSERT_TRUE(edit);
    edit->setDate(toDateTimeSerial(QDate(2024, 3, 12)));
    c->view()->setDirty(true);
    send(c, vcSave);
    EXPECT_EQ(count(at.arg(QStringLiteral("2024-03-12 00:00:00"))), 1)
        << caseText(3, QStringLiteral("StartDate")).toStdString();
}

// A listed row that another program deleted is found gone when the user moves to it: the
// list is read again, so that it no longer offers the row.
TEST_P(DataEntryControllerTest, ARowFoundGoneLeavesTheList)
{
    TDataEntryController* c = openCases();
    TfrmDataEntryView* v = c->view();
    ASSERT_TRUE(c->gotoRecord(2));
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM Cases WHERE Identifier = 3")));
    ASSERT_EQ(v->list()->itemCount(), 3);
    messageBox().answer(mrOk);
    send(c, vcNextRecord, 0);
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().last().text, QStringLiteral("No such ID Number."));
    EXPECT_EQ(c->mode(), TDataEntryController::mdNew);
    EXPECT_EQ(lockRows(), 0);
    EXPECT_EQ(listColumn(v->list(), 0), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_EQ(status(c, spItems), QStringLiteral("2 Items"));
    // No row stands for the empty new record shown.
    EXPECT_FALSE(v->list()->getHasSelection());
}

// The Go to ID dialog cancelled (or left without a number) goes nowhere: unsaved edits are
// not asked about, and so neither saved nor left.
TEST_P(DataEntryControllerTest, ACancelledGoToIDAsksNothing)
{
    TDataEntryController* c = openCases();
    ASSERT_TRUE(c->gotoRecord(2));
    type(c, TCasesSchema::fDescription, QStringLiteral("Edited"));
    for (const int cancelled : {-1, 0}) {
        messageBox().answer(mrYes);
        send(c, vcGotoID, cancelled);
        EXPECT_TRUE(messageBox().requests().isEmpty()) << cancelled;
        messageBox().reset();
        EXPECT_EQ(c->lockedRecord(), 2);
        EXPECT_TRUE(c->view()->isDirty());
        EXPECT_EQ(field(c, TCasesSchema::fDescription)->asString(), QStringLiteral("Edited"));
        EXPECT_EQ(caseText(2, QStringLiteral("Description")), QStringLiteral("Broken arm"));
    }
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(DataEntryControllerTest);

}  // namespace
