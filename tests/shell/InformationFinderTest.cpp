// The information finder on a small household: its filters, its result columns and
// details, opening a record or starting a wizard from a row, and its life beside the
// main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

#include "data/DataController.h"
#include "foundation/Date.h"
#include "foundation/Toolbox.h"
#include "platform/SystemLocale.h"
#include "shell/InformationFinder.h"
#include "shell/MainWindowFixture.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/LiteStatusBar.h"

using namespace quillory::test;

namespace finder_test {

// Gives midnight of the day as a serial number. The filter cases below read a serial of 0 as "no
// date".
TDateTime day(int year, int month, int dayOfMonth)
{
    return toDateTimeSerial(QDate(year, month, dayOfMonth));
}

// Brings the deletions asked for with deleteLater() to an end. processEvents() does not run
// deferred deletes for code outside an event loop, so they are sent explicitly; without that a
// closed view would still exist when a test looks for it.
void drain()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A double click as a widget receives one: press, release, double click, release.
void doubleClick(QWidget* widget, QPoint at = {})
{
    // QPoint::isNull() is true for (0, 0), so the default argument means the centre, and a caller
    // that passes the top left corner gets the centre too.
    if (at.isNull())
        at = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    // The second press reaches the widget as MouseButtonDblClick, not as a plain press. QWidget
    // handles that like another press by default, so a control that acts on presses or clicks
    // could act twice; the wizard test relies on this sequence.
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &second);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// What the finder asked of the program around it.
struct HostLog {
    // Each call becomes one line, "open TABLE id" or "run ITEM", in the order made, so a test can
    // compare the whole sequence at once.
    QStringList calls;
    // The callbacks hold a pointer to this log, so the log must outlive the time the host is
    // installed. The first member of the host is left empty.
    TFinderHost host()
    {
        return {{},
                [this](const QString& table, int id) { calls << QStringLiteral("open %1 %2").arg(table).arg(id); },
                [this](const QString& item) { calls << QStringLiteral("run %1").arg(item); }};
    }
};

// Runs every test on a fresh household database of the engine named by the parameter, with a
// recording host in place of the main window.
class InformationFinderTest : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        // A fatal failure in the base SetUp() only returns from that function, so it has to be
        // asked for here before going on without a database.
        if (HasFatalFailure())
            return;
        TSystemLocale::setOverride(TSystemLocale{});  // month/day/year dates
        TInformationFinderController::setHost(log.host());
    }

    void TearDown() override
    {
        // existing() gives null when no finder is open, whereas instance() would create one just
        // to close it.
        if (TInformationFinderController* finder = TInformationFinderController::existing())
            finder->view()->close();
        // The closed finder has to be gone before the host is emptied and the base class takes the
        // database down.
        drain();
        // The host is kept outside the fixture and its callbacks point into the log member, which
        // dies with this test object.
        TInformationFinderController::setHost({});
        HouseholdDatabaseTest::TearDown();
    }

    // Writes a date as an SQL literal of the engine under test: date(2024, 1, 10) is '2024-01-10
    // 00:00:00' for SQLite, with TIMESTAMP in front for PostgreSQL. Month and day are padded to
    // two digits because SQLite has no date type and compares such values as text, where only
    // equal widths sort by time.
    QString date(int year, int month, int dayOfMonth, const char* time = "00:00:00")
    {
        return isPostgres(GetParam()) ? QStringLiteral("TIMESTAMP '%1-%2-%3 %4'")
                                            .arg(year)
                                            .arg(month, 2, 10, QLatin1Char('0'))
                                            .arg(dayOfMonth, 2, 10, QLatin1Char('0'))
                                            .arg(QLatin1String(time))
                                      : QStringLiteral("'%1-%2-%3 %4'")
                                            .arg(year)
                                            .arg(month, 2, 10, QLatin1Char('0'))
                                            .arg(dayOfMonth, 2, 10, QLatin1Char('0'))
                                            .arg(QLatin1String(time));
    }

    // A failed statement fails the test but returns only from this helper; the caller goes on with
    // its next statement.
    void exec(const QString& sql) { ASSERT_TRUE(db->exec(sql)); }

    // Two family members, two providers, two policies; six visits (one late in the day,
    // one of a person who is gone), bills, EOBs and a payment.
    void household(int persons = 2, int policies = 2)
    {
        exec("INSERT INTO Person ( Identifier, Description ) VALUES ( 2, 'Alice Moss' )");
        if (persons > 1)
            exec("INSERT INTO Person ( Identifier, Description ) VALUES ( 3, 'Bob Moss' )");
        exec("INSERT INTO HealthcareProvider ( Identifier, Description ) VALUES ( 10, 'Dr. Gray' )");
        exec("INSERT INTO HealthcareProvider ( Identifier, Description ) VALUES ( 11, 'Lakeside Clinic' )");
        // The one arg() call replaces both %1 markers, so policy 1 is called 'Plan 1'.
        for (int p = 1; p <= policies; ++p)
            exec(QStringLiteral("INSERT INTO Policy ( Identifier, Description ) VALUES ( %1, 'Plan %1' )").arg(p));
        // With a single person Bob's visits go to Alice, so the same six visits are listed for
        // either size of household.
        const int bob = persons > 1 ? 3 : 2;
        struct Visit {
            int id, person, provider;
            QString date;
            const char* reason;
        };
        // Visits 3, 4 and 8 share February 5 to test the order within a day, and 8 is at 18:30 to
        // test the upper date bound. Visit 7 names person 99, who has no row, so the join drops
        // it. The reasons are finished SQL literals, which is why NULL stands bare and O''Brien
        // has its quote doubled.
        const QList<Visit> visits = {
            {2, 2, 10, date(2024, 1, 10), "'Checkup'"},
            {3, bob, 10, date(2024, 2, 5), "'Knee sprain, 100% better'"},
            {4, 2, 11, date(2024, 2, 5), "'flu_shot for \"winter\"'"},
            {5, bob, 11, date(2024, 3, 20), "'checkup follow-up'"},
            {6, 2, 11, date(2024, 4, 1), "NULL"},
            {7, 99, 10, date(2024, 5, 1), "'of nobody'"},
            {8, bob, 10, date(2024, 2, 5, "18:30:00"), "'O''Brien referral'"},
        };
        // Date and reason go into one arg() call, which replaces both in a single pass, so nothing
        // inside one text can be taken for a marker of the other.
        for (const Visit& v : visits)
            exec(QStringLiteral("INSERT INTO MedicalVisit ( Identifier, PersonID, ProviderID, DateOfVisit, "
                                "ReasonForVisit ) VALUES ( %1, %2, %3, %4, %5 )")
                     .arg(v.id)
                     .arg(v.person)
                     .arg(v.provider)
                     .arg(v.date, QLatin1String(v.reason)));
        // Visit 2 is the complete one, with a bill, an EOB and a payment. Bills are numbered from
        // 20, EOBs from 30 and payments from 40, so an expected number also tells the kind of
        // record.
        exec(QStringLiteral("INSERT INTO MedicalBill ( Identifier, MedicalVisitID, TotalAmount, PatientAmount, "
                            "InvoiceNumber, StatementDate ) VALUES ( 20, 2, 120.5, 20, 'INV-1', %1 )")
                 .arg(date(2024, 1, 15)));
        exec(
            "INSERT INTO MedicalBill ( Identifier, MedicalVisitID, TotalAmount, PatientAmount, InvoiceNumber ) "
            "VALUES ( 21, 3, 80, 10, 'INV-2' )");
        // A second bill for visit 3, to show which of the two the row keeps.
        exec(
            "INSERT INTO MedicalBill ( Identifier, MedicalVisitID, TotalAmount, PatientAmount, InvoiceNumber ) "
            "VALUES ( 22, 3, 95, 15, 'INV-3' )");
        // Belongs to the visit of nobody, so it must not enter the bill count.
        exec("INSERT INTO MedicalBill ( Identifier, MedicalVisitID, TotalAmount ) VALUES ( 23, 7, 50 )");
        // Amounts, invoice number and statement date stay NULL here, to test how missing values
        // are read.
        exec("INSERT INTO MedicalBill ( Identifier, MedicalVisitID ) VALUES ( 24, 5 )");
        exec(
            "INSERT INTO ExplanationOfBenefits ( Identifier, MedicalVisitID, TotalBenefitsApproved, "
            "TotalPatientResponsibility, ClaimNumber ) VALUES ( 30, 2, 100.5, 20, 'CLM-9' )");
        // Gives visit 4 an EOB but no bill, so a row can have a later kind of record without an
        // earlier one.
        exec(
            "INSERT INTO ExplanationOfBenefits ( Identifier, MedicalVisitID, ClaimNumber ) VALUES ( 31, 4, 'CLM-10' )");
        exec(QStringLiteral("INSERT INTO Payment ( Identifier, MedicalVisitID, DatePaid, Amount ) "
                            "VALUES ( 40, 2, %1, 20 )")
                 .arg(date(2024, 2, 1)));
    }

    // Shows the one finder, creating it if there is none. The size is set before showing, so that
    // mouse clicks and pictures work on the same layout in each run.
    TInformationFinderController* open()
    {
        TInformationFinderController* finder = TInformationFinderController::instance();
        finder->view()->resize(870, 628);
        finder->show();
        return finder;
    }

    // Lists the visits in the order of the finder's entries, which is the order of the search and
    // not that of a grid sorted later.
    static QList<int> visitIDs(const TInformationFinderController& finder)
    {
        QList<int> ids;
        for (const TFinderRow& row : finder.rows())
            ids << row.VisitID;
        return ids;
    }

    // Reads the eight cells of a result row. Items count from 0 below the heading, while getCell()
    // counts the heading rows too, so item 0 is row 1 with one heading row.
    static QStringList gridRow(const TfrmInformationFinder& view, int item)
    {
        QStringList cells;
        for (int c = 0; c < 8; ++c)
            cells << view.list()->getCell(c, item + view.list()->getFixedRows());
        return cells;
    }

    // Clicks the cell of a visit's row in a column.
    static void clickCell(TInformationFinderController& finder, int visitID, int column, bool twice = false)
    {
        TGridListBox* list = finder.view()->list();
        // An entry is an index into rows(). The grid stores it as the item data of each row, so
        // the row is found by that number and not by its place, which changes with sorting.
        const int entry = finder.indexOfVisit(visitID);
        // Here and below a failed assertion leaves only this helper; the calling test continues,
        // already marked as failed.
        ASSERT_GE(entry, 0);
        for (int item = 0; item < list->itemCount(); ++item) {
            if (list->getItemData(item + list->getFixedRows()) != entry)
                continue;
            // The row must be scrolled into view first, since a click at a position outside the
            // viewport would not hit the cell. The model index takes the item number without the
            // heading rows.
            list->scrollTo(list->model()->index(item, column));
            const QRect cell = list->visualRect(list->model()->index(item, column));
            ASSERT_TRUE(cell.isValid());
            if (twice)
                doubleClick(list->viewport(), cell.center());
            else
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            return;
        }
        FAIL() << "no row for visit " << visitID;
    }

    // GoogleTest builds a new fixture object for every test, so the log starts empty each time.
    HostLog log;
};

// Puts a table of filter settings through the form one after another in the same finder, so each
// case also checks that nothing of the case before it lingers.
TEST_P(InformationFinderTest, FiltersTheVisitsByEveryConstraint)
{
    household();
    TInformationFinderController* finder = open();
    TfrmInformationFinder* view = finder->view();
    EXPECT_EQ(view->list()->itemCount(), 0);  // nothing is searched at first

    struct Case {
        const char* name;
        int provider;  // -1: none chosen
        int patient;
        TDateTime first;  // 0: empty
        TDateTime last;
        bool any;
        const char* notes;
        QList<int> visits;  // newest first; on one day the later entered first
    };
    const TDateTime feb5 = day(2024, 2, 5);
    // Under "all" the sets are cut, under "any" they are joined: provider 10 has 8, 3, 2 and
    // patient 2 has 6, 4, 2, which gives 2 or 6, 8, 4, 3, 2. With "any" a first date of March 1
    // brings 6 and 5, a last date of January 31 brings 2. Notes narrow the result even under
    // "any": provider 11 or patient 3 gives 6, 5, 8, 4, 3, and only 5 contains "check".
    const QList<Case> cases = {
        {"no constraint", -1, -1, 0, 0, false, "", {6, 5, 8, 4, 3, 2}},
        {"a provider", 10, -1, 0, 0, false, "", {8, 3, 2}},
        {"a patient", -1, 2, 0, 0, false, "", {6, 4, 2}},
        {"provider and patient, all", 10, 2, 0, 0, false, "", {2}},
        {"provider or patient, any", 10, 2, 0, 0, true, "", {6, 8, 4, 3, 2}},
        {"only a first date", -1, -1, feb5, 0, false, "", {6, 5, 8, 4, 3}},
        {"only a last date, late visits of that day included", -1, -1, 0, feb5, false, "", {8, 4, 3, 2}},
        {"one day", -1, -1, feb5, feb5, false, "", {8, 4, 3}},
        {"a range with no visit", -1, -1, day(2023, 1, 1), day(2023, 12, 31), false, "", {}},
        {"dates, any", -1, -1, day(2024, 3, 1), day(2024, 1, 31), true, "", {6, 5, 2}},
        {"notes in the same case only", -1, -1, 0, 0, false, "checkup", {5}},
        {"notes, capitalised", -1, -1, 0, 0, false, "Checkup", {2}},
        {"notes with a percent sign", -1, -1, 0, 0, false, "100%", {3}},
        {"a lone percent sign", -1, -1, 0, 0, false, "%", {3}},
        {"notes with an underscore", -1, -1, 0, 0, false, "_", {4}},
        {"notes with double quotes", -1, -1, 0, 0, false, "\"winter\"", {4}},
        {"notes with a single quote", -1, -1, 0, 0, false, "O'Brien", {8}},
        {"notes that SQL would read as a condition", -1, -1, 0, 0, false, "' OR '1'='1", {}},
        {"notes no visit has", -1, -1, 0, 0, false, "zzz", {}},
        {"notes also under any", 11, 3, 0, 0, true, "check", {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the two lists and the two dates only. The match setting and the notes survive it,
        // so every case sets those two itself, even when the notes are empty.
        view->cmdClearSelectionsClick();
        if (c.provider >= 0)
            view->listHealthcareProvider()->setCurrentItemData(c.provider);
        if (c.patient >= 0)
            view->listPatient()->setCurrentItemData(c.patient);
        if (c.first > 0)
            view->txtFirstServiceDate()->setDate(c.first);
        if (c.last > 0)
            view->txtLastServiceDate()->setDate(c.last);
        (c.any ? view->chkAnyConstraint() : view->chkAllConstraints())->setChecked(true);
        view->txtRemarks()->setText(QString::fromUtf8(c.notes));
        QTest::mouseClick(view->cmdDoIt(), Qt::LeftButton);
        EXPECT_EQ(visitIDs(*finder), c.visits);
        EXPECT_EQ(view->list()->itemCount(), c.visits.size());
        // The count is written for an empty result too, as "0 Visits".
        EXPECT_EQ(view->statusBar()->getPanelText(0), QStringLiteral("%1 Visits").arg(c.visits.size()));
    }

    // Clearing the selections leaves the notes, the match setting and the results.
    view->cmdClearSelectionsClick();
    EXPECT_EQ(view->listHealthcareProvider()->getItemIndex(), -1);
    EXPECT_EQ(view->listPatient()->getItemIndex(), -1);
    EXPECT_TRUE(view->txtFirstServiceDate()->text().isEmpty());
    EXPECT_TRUE(view->txtLastServiceDate()->text().isEmpty());
    EXPECT_EQ(view->txtRemarks()->text(), "check");
    EXPECT_TRUE(view->chkAnyConstraint()->isChecked());
    // This is the result of the last case, still there because clearing does not search.
    EXPECT_EQ(visitIDs(*finder), QList<int>({5}));
}

// Checks the exact text of the SELECT, then that an unreadable date leaves the earlier result
// alone.
TEST_P(InformationFinderTest, ChosenRowsEnterTheSelectAsLiteralsOfTheDatabase)
{
    household();
    TInformationFinderController* finder = open();
    TfrmInformationFinder* view = finder->view();
    TDataController* program = TDataController::instance();
    view->listHealthcareProvider()->setCurrentItemData(11);
    view->txtFirstServiceDate()->setDate(day(2024, 2, 5));
    view->txtLastServiceDate()->setDate(day(2024, 2, 5));
    view->chkAnyConstraint()->setChecked(true);
    // The two join conditions stay outside the OR group, so "any" cannot pair a visit with the
    // wrong person or provider. The last date, February 5, becomes "before February 6", which
    // keeps a visit at 18:30 on the 5th. QDate() of the data controller supplies the date literal
    // of the engine.
    EXPECT_EQ(finder->visitSelect(),
              "SELECT MedicalVisit.Identifier, MedicalVisit.DateOfVisit, Person.Description, "
              "HealthcareProvider.Description, MedicalVisit.ReasonForVisit FROM MedicalVisit, Person, "
              "HealthcareProvider WHERE ( ( Person.Identifier = MedicalVisit.PersonID ) AND ( "
              "HealthcareProvider.Identifier = MedicalVisit.ProviderID ) AND ( ( HealthcareProvider.Identifier = 11 "
              ") OR ( MedicalVisit.DateOfVisit >= " +
                  program->QDate(day(2024, 2, 5)) + " ) OR ( MedicalVisit.DateOfVisit < " +
                  program->QDate(day(2024, 2, 6)) + " )  ) ) ORDER BY DateOfVisit DESC, MedicalVisit.Identifier DESC");

    // A service date that is no date stops the search with a message; the results stay.
    view->cmdClearSelectionsClick();
    QTest::mouseClick(view->cmdDoIt(), Qt::LeftButton);
    // Six of the seven visits, the one without a person being dropped; this is the result that
    // must survive the failed search.
    ASSERT_EQ(finder->rowCount(), 6);
    view->txtLastServiceDate()->setText("31/31/2024");
    // The answer has to be waiting before the click, because the message comes up while the click
    // is still being handled.
    messageBox().answer(mrOk);
    QTest::mouseClick(view->cmdDoIt(), Qt::LeftButton);
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_TRUE(messageBox().requests().at(0).text.contains("\"31/31/2024\" is not a date"));
    EXPECT_EQ(finder->rowCount(), 6);
    EXPECT_EQ(view->list()->itemCount(), 6);
}

// Follows one search from the grid through the status bar and the entries to the detail labels.
TEST_P(InformationFinderTest, ResultsShowTheBillEOBAndPaymentOfEachVisit)
{
    household();
    TInformationFinderController* finder = open();
    TfrmInformationFinder* view = finder->view();
    QTest::mouseClick(view->cmdDoIt(), Qt::LeftButton);
    ASSERT_EQ(visitIDs(*finder), QList<int>({6, 5, 8, 4, 3, 2}));

    // The first cell is a running number, not the visit's identifier: row 3 is visit 8. The last
    // four cells stand for visit, bill, EOB and payment, and read "Edit" where the record exists
    // and "Add" where it does not. The visit cell is "Edit" throughout, since a row exists only
    // for a visit.
    const QList<QStringList> expected = {
        {"1", "04/01/24", "Alice Moss", "Lakeside Clinic", "Edit", "Add", "Add", "Add"},
        {"2", "03/20/24", "Bob Moss", "Lakeside Clinic", "Edit", "Edit", "Add", "Add"},
        {"3", "02/05/24", "Bob Moss", "Dr. Gray", "Edit", "Add", "Add", "Add"},
        {"4", "02/05/24", "Alice Moss", "Lakeside Clinic", "Edit", "Add", "Edit", "Add"},
        {"5", "02/05/24", "Bob Moss", "Dr. Gray", "Edit", "Edit", "Add", "Add"},
        {"6", "01/10/24", "Alice Moss", "Dr. Gray", "Edit", "Edit", "Edit", "Edit"},
    };
    for (int item = 0; item < expected.size(); ++item)
        EXPECT_EQ(gridRow(*view, item), expected.at(item)) << "row " << item;
    // Bills of listed visits are counted, the second bill of a visit too; the bill of a
    // visit not listed is not.
    EXPECT_EQ(view->statusBar()->getPanelText(1), "4 Bills");
    // EOBs 30 and 31 both belong to listed visits. The four bills counted above are 20, 21, 22 and
    // 24.
    EXPECT_EQ(view->statusBar()->getPanelText(2), "2 EOB's");
    EXPECT_EQ(view->statusBar()->getPanelText(3), "1 Payments");

    // Of two bills of a visit the later one is kept; NULL amounts read as 0.
    const TFinderRow& twoBills = finder->rows().at(static_cast<size_t>(finder->indexOfVisit(3)));
    EXPECT_EQ(twoBills.BillID, 22);
    EXPECT_EQ(twoBills.InvoiceNumber, "INV-3");
    // Bill 22 was entered without a statement date, and a NULL date reads as 0, the same value as
    // an empty date.
    EXPECT_EQ(twoBills.StatementDate, 0.0);
    const TFinderRow& nulls = finder->rows().at(static_cast<size_t>(finder->indexOfVisit(5)));
    EXPECT_EQ(nulls.BillID, 24);
    EXPECT_EQ(nulls.TotalAmount, 0.0);
    EXPECT_EQ(nulls.InvoiceNumber, "");
    const TFinderRow& full = finder->rows().at(static_cast<size_t>(finder->indexOfVisit(2)));
    EXPECT_EQ(full.EOBID, 30);
    EXPECT_EQ(full.PaymentID, 40);
    EXPECT_DOUBLE_EQ(full.TotalBenefitsApproved, 100.5);
    EXPECT_EQ(full.DatePaid, day(2024, 2, 1));

    // A click in the first columns selects the row and shows its details, nothing more.
    clickCell(*finder, 2, 2);
    // Columns before the visit column only select, so the host must not have been called.
    EXPECT_TRUE(log.calls.isEmpty());
    // The details spell the date out, while the grid shows the same day as 01/10/24.
    EXPECT_EQ(view->txtServiceDate()->text(), "January 10, 2024");
    EXPECT_EQ(view->txtPatientName()->text(), "Alice Moss");
    EXPECT_EQ(view->txtProviderName()->text(), "Dr. Gray");
    EXPECT_EQ(view->txtInvoiceNumber()->text(), "INV-1");
    EXPECT_EQ(view->txtStatementDate()->text(), "January 15, 2024");
    // Amounts are compared through formatCurrency(), so the expectation does not depend on how
    // currency is written.
    EXPECT_EQ(view->txtTotalAmount()->text(), TToolbox::formatCurrency(120.5));
    EXPECT_EQ(view->txtPatientResponsibility()->text(), TToolbox::formatCurrency(20));
    EXPECT_EQ(view->txtClaimNumber()->text(), "CLM-9");
    EXPECT_EQ(view->txtBenefitsApproved()->text(), TToolbox::formatCurrency(100.5));
    EXPECT_EQ(view->txtEOBPatientResponsibility()->text(), TToolbox::formatCurrency(20));
    EXPECT_EQ(view->txtDatePaid()->text(), "February 1, 2024");
    EXPECT_EQ(view->txtAmountPaid()->text(), TToolbox::formatCurrency(20));
    saveScreen(view, QStringLiteral("InformationFinder"));

    // A visit without them empties the bill, EOB and payment values.
    clickCell(*finder, 6, 1);
    EXPECT_EQ(view->txtServiceDate()->text(), "April 1, 2024");
    // These labels still held the values of visit 2 a moment ago, so the check fails if the finder
    // only fills labels and does not empty them.
    for (TLiteLabel* value :
         {view->txtInvoiceNumber(), view->txtStatementDate(), view->txtTotalAmount(), view->txtClaimNumber(),
          view->txtBenefitsApproved(), view->txtDatePaid(), view->txtAmountPaid()})
        EXPECT_TRUE(value->text().isEmpty()) << value->objectName().toStdString();
}

// Separates the two effects of an include button: its column hides or returns at once, but the
// records are read or left out only with the next search.
TEST_P(InformationFinderTest, IncludeButtonsHideColumnsAndLeaveKindsUnread)
{
    household();
    TInformationFinderController* finder = open();
    TfrmInformationFinder* view = finder->view();
    QTest::mouseClick(view->cmdDoIt(), Qt::LeftButton);
    ASSERT_EQ(view->statusBar()->getPanelText(1), "4 Bills");
    // Remembered to compare with the width after the column has been hidden and brought back.
    const int billWidth = view->list()->columnWidth(TInformationFinderController::kBillColumn);
    EXPECT_GT(billWidth, 0);

    QTest::mouseClick(view->cmdIncludeMedicalBills(), Qt::LeftButton);
    EXPECT_FALSE(view->cmdIncludeMedicalBills()->isChecked());
    // The pop-up item and the button show one state and must agree whichever of them was used;
    // item 1 belongs to bills and item 2 to EOBs.
    EXPECT_FALSE(view->IncludeItem(1)->isChecked());
    EXPECT_TRUE(view->list()->isColumnHidden(TInformationFinderController::kBillColumn));
    // A proportion of 0 keeps the hidden column from claiming a share of the grid's width.
    EXPECT_EQ(view->list()->columnInfo(TInformationFinderController::kBillColumn).proportion, 0);
    // The pop-up item turns the EOB button over the same way.
    view->IncludeItem(2)->trigger();
    EXPECT_FALSE(view->cmdIncludeEOBs()->isChecked());
    EXPECT_FALSE(view->IncludeItem(2)->isChecked());
    EXPECT_TRUE(view->list()->isColumnHidden(TInformationFinderController::kEOBColumn));
    EXPECT_EQ(visitIDs(*finder).size(), 6);  // no new search

    QTest::mouseClick(view->cmdDoIt(), Qt::LeftButton);
    for (const TFinderRow& row : finder->rows()) {
        // An identifier of -1 marks a record that the entry does not have, or that was not read.
        EXPECT_EQ(row.BillID, -1);
        EXPECT_EQ(row.EOBID, -1);
    }
    EXPECT_EQ(view->statusBar()->getPanelText(1), "4 Bills");  // kept from before
    // The Bill items follow the entry's bill, which is now none.
    clickCell(*finder, 2, 0);
    // Called directly to bring the items up to date without opening the menu. QAction::isVisible()
    // tells the action's own setting, so it can be read while no menu is on the screen.
    view->listPopupPopup();
    EXPECT_TRUE(view->AddBill1()->isVisible());
    EXPECT_FALSE(view->EditBill1()->isVisible());
    // Payments were still included, so visit 2 keeps its payment 40 and the item to edit it.
    EXPECT_TRUE(view->EditPayment1()->isVisible());

    view->IncludeItem(1)->trigger();
    EXPECT_TRUE(view->cmdIncludeMedicalBills()->isChecked());
    EXPECT_FALSE(view->list()->isColumnHidden(TInformationFinderController::kBillColumn));
    // The EOB column is still hidden, so the bill column may be given more room than before but
    // not less.
    EXPECT_GE(view->list()->columnWidth(TInformationFinderController::kBillColumn), billWidth);
}

// Checks the three ways to a record, which are the grid cells, the buttons and the pop-up items,
// and that each of them asks the host for the same thing.
TEST_P(InformationFinderTest, RowsOpenTheirRecordsOrStartTheWizardOfWhatIsMissing)
{
    household();
    TInformationFinderController* finder = open();
    TfrmInformationFinder* view = finder->view();
    QTest::mouseClick(view->cmdDoIt(), Qt::LeftButton);

    // With no row selected nothing can be added or edited.
    for (int k = 0; k < 4; ++k) {
        // The index k runs over the four kinds, visit, bill, EOB and payment.
        EXPECT_FALSE(view->cmdAdd(k)->isEnabled());
        EXPECT_FALSE(view->cmdEdit(k)->isEnabled());
    }
    view->listPopupPopup();
    EXPECT_FALSE(view->EditVisit1()->isEnabled());
    // The visit item stays visible but disabled and carries the message, while the items of the
    // other kinds are hidden.
    EXPECT_EQ(view->EditVisit1()->text(), "( invalid row selected )");
    EXPECT_FALSE(view->AddBill1()->isVisible());
    EXPECT_FALSE(view->EditPayment1()->isVisible());

    // A click on an Edit or Add cell opens the record or starts the wizard at once.
    clickCell(*finder, 2, TInformationFinderController::kVisitColumn);
    clickCell(*finder, 2, TInformationFinderController::kBillColumn);
    clickCell(*finder, 2, TInformationFinderController::kEOBColumn);
    clickCell(*finder, 2, TInformationFinderController::kPaymentColumn);
    clickCell(*finder, 6, TInformationFinderController::kBillColumn);
    clickCell(*finder, 6, TInformationFinderController::kEOBColumn);
    clickCell(*finder, 6, TInformationFinderController::kPaymentColumn);
    // Visit 2 has every record, so its four cells open them by table name and identifier. Visit 6
    // has no bill, EOB or payment, so the same columns start the wizards, named by their menu
    // commands.
    EXPECT_EQ(log.calls,
              QStringList({"open MEDICALVISIT 2", "open MEDICALBILL 20", "open EXPLANATIONOFBENEFITS 30",
                           "open PAYMENT 40", "run RecordaHealthcareProvidersBill1",
                           "run EnteranExplanationofBenefits1", "run RecordaPaymenttoaHealthcareProvider1"}));
    log.calls.clear();

    // The buttons and the pop-up items follow the selected row.
    clickCell(*finder, 4, 0);
    // Visit 4 has EOB 31 but no bill or payment, so for each kind exactly one of Add and Edit is
    // enabled. Adding a visit is disabled because the row already is one.
    EXPECT_FALSE(view->cmdAddVisit()->isEnabled());
    EXPECT_TRUE(view->cmdEditVisit()->isEnabled());
    EXPECT_TRUE(view->cmdAddBill()->isEnabled());
    EXPECT_FALSE(view->cmdEditBill()->isEnabled());
    EXPECT_FALSE(view->cmdAddEOB()->isEnabled());
    EXPECT_TRUE(view->cmdEditEOB()->isEnabled());
    EXPECT_TRUE(view->cmdAddPayment()->isEnabled());
    EXPECT_FALSE(view->cmdEditPayment()->isEnabled());
    view->listPopupPopup();
    EXPECT_TRUE(view->EditVisit1()->isEnabled());
    EXPECT_EQ(view->EditVisit1()->text(), "Edit &Visit");
    EXPECT_TRUE(view->AddBill1()->isVisible());
    EXPECT_FALSE(view->EditBill1()->isVisible());
    EXPECT_FALSE(view->AddEOB1()->isVisible());
    EXPECT_TRUE(view->EditEOB1()->isVisible());
    EXPECT_TRUE(view->AddPayment1()->isVisible());
    EXPECT_FALSE(view->EditPayment1()->isVisible());

    QTest::mouseClick(view->cmdEditEOB(), Qt::LeftButton);
    QTest::mouseClick(view->cmdAddBill(), Qt::LeftButton);
    view->EditVisit1()->trigger();
    view->AddPayment1()->trigger();
    // Two buttons and two pop-up items, all acting on visit 4, whose EOB is 31.
    EXPECT_EQ(log.calls,
              QStringList({"open EXPLANATIONOFBENEFITS 31", "run RecordaHealthcareProvidersBill1",
                           "open MEDICALVISIT 4", "run RecordaPaymenttoaHealthcareProvider1"}));
    // Nothing of it searched again.
    EXPECT_EQ(finder->rowCount(), 6);

    // A double click on a cell or a button starts one wizard, not two.
    log.calls.clear();
    clickCell(*finder, 6, TInformationFinderController::kBillColumn, true);
    // The button acts on visit 6, which the double click before it selected. The two lines
    // expected below are therefore one for each double click.
    doubleClick(view->cmdAddBill());
    EXPECT_EQ(log.calls, QStringList({"run RecordaHealthcareProvidersBill1", "run RecordaHealthcareProvidersBill1"}));
}

// The place of a row in the grid and the index of its entry differ once the grid is sorted;
// buttons and details have to go by the entry.
TEST_P(InformationFinderTest, TheSelectedEntryFollowsTheRowShownAfterSortingAndSearching)
{
    household();
    TInformationFinderController* finder = open();
    TfrmInformationFinder* view = finder->view();
    QTest::mouseClick(view->cmdDoIt(), Qt::LeftButton);

    // Sorted by patient, the first row is one of Alice's, not the newest visit.
    view->list()->headingClicked(2);
    // Column 2 holds the patient and row 1 is the first row below the heading.
    ASSERT_EQ(view->list()->getCell(2, 1), "Alice Moss");
    view->list()->setItemIndex(0);
    // This is an index into rows(), taken from the selected row, so it need not be 0 although the
    // first row is selected.
    const int entry = finder->selectedEntry();
    ASSERT_GE(entry, 0);
    EXPECT_EQ(finder->rows().at(static_cast<size_t>(entry)).PatientName, "Alice Moss");
    QTest::mouseClick(view->cmdEditVisit(), Qt::LeftButton);
    EXPECT_EQ(log.calls,
              QStringList({QStringLiteral("open MEDICALVISIT %1").arg(finder->rows().at(size_t(entry)).VisitID)}));
    EXPECT_EQ(view->txtPatientName()->text(), "Alice Moss");

    // A new search shows the details of whatever row is chosen next, even one at the
    // same place as before.
    view->listHealthcareProvider()->setCurrentItemData(10);
    QTest::mouseClick(view->cmdDoIt(), Qt::LeftButton);
    // The new search drops the selection, so the details go empty and the buttons are disabled
    // until a row is chosen.
    EXPECT_TRUE(view->txtPatientName()->text().isEmpty());
    EXPECT_FALSE(view->cmdEditVisit()->isEnabled());
    // Provider 10 has visits 8, 3 and 2, so visit 8 is the first entry of the new result. Its
    // details must appear even if that number was selected before.
    clickCell(*finder, 8, 0);
    EXPECT_EQ(view->txtPatientName()->text(), "Bob Moss");
    EXPECT_EQ(view->txtProviderName()->text(), "Dr. Gray");
}

// Guards against a fixed limit on the number of results, both in the entries and in the grid.
TEST_P(InformationFinderTest, ResultsGrowPastAThousandVisits)
{
    household();
    QStringList values;
    // Adds 1200 visits, 100 to 1299. The remainders keep each date valid, since the day runs from
    // 1 to 28 and so exists in every month: visit 1299 falls on 2020-04-12.
    for (int id = 100; id < 1300; ++id)
        values << QStringLiteral("( %1, 2, 10, %2 )").arg(id).arg(date(2020, 1 + id % 12, 1 + id % 28));
    // One INSERT carries all the rows, which saves 1200 separate statements.
    exec(QStringLiteral("INSERT INTO MedicalVisit ( Identifier, PersonID, ProviderID, DateOfVisit ) VALUES ") +
         values.join(", "));
    exec("INSERT INTO MedicalBill ( Identifier, MedicalVisitID ) VALUES ( 500, 1299 )");
    TInformationFinderController* finder = open();
    TfrmInformationFinder* view = finder->view();
    QTest::mouseClick(view->cmdDoIt(), Qt::LeftButton);
    // The 1200 new visits and the six of the household that have a person.
    EXPECT_EQ(finder->rowCount(), 1206);
    EXPECT_EQ(view->list()->itemCount(), 1206);
    EXPECT_EQ(view->statusBar()->getPanelText(0), "1206 Visits");
    // The bill has to find its own visit among all the entries, wherever the date order has put
    // that visit.
    EXPECT_EQ(finder->rows().at(static_cast<size_t>(finder->indexOfVisit(1299))).BillID, 500);
    // With one heading row, grid row 1206 is the last result, and its running number is 1206.
    EXPECT_EQ(view->list()->getCell(0, 1206), "1206");
}

// A list with one row offers no choice, so it is hidden with its label, though it still holds that
// row as its current one.
TEST_P(InformationFinderTest, SingleRowListsAreHiddenAndTheirRowNeverNarrowsTheSearch)
{
    household(1, 1);
    TInformationFinderController* finder = open();
    TfrmInformationFinder* view = finder->view();
    EXPECT_TRUE(view->listInsurancePolicy()->isHidden());
    EXPECT_TRUE(view->lblInsurancePolicy()->isHidden());
    EXPECT_EQ(view->listInsurancePolicy()->getCurrentItemData(), 1);
    EXPECT_TRUE(view->listPatient()->isHidden());
    EXPECT_TRUE(view->lblPatient()->isHidden());
    EXPECT_FALSE(view->listHealthcareProvider()->isHidden());

    // "Any" with a provider lists that provider's visits, not every visit of the one
    // family member.
    view->listHealthcareProvider()->setCurrentItemData(11);
    view->chkAnyConstraint()->setChecked(true);
    QTest::mouseClick(view->cmdDoIt(), Qt::LeftButton);
    // All the visits belong to the one person here. If the hidden patient row entered the OR
    // group, all six would be listed instead of the three of provider 11.
    EXPECT_EQ(visitIDs(*finder), QList<int>({6, 5, 4}));
}

// instance() returns the open finder as long as there is one; after closing, the next call builds
// a new one with no results and no notes.
TEST_P(InformationFinderTest, OneFinderAtATimeAndANewOneAfterClosing)
{
    household(2, 2);
    TInformationFinderController* finder = open();
    EXPECT_FALSE(finder->view()->listInsurancePolicy()->isHidden());
    EXPECT_FALSE(finder->view()->listPatient()->isHidden());
    // The patient list leaves the placeholder out.
    EXPECT_EQ(finder->view()->listPatient()->list()->itemCount(), 2);
    EXPECT_EQ(TInformationFinderController::instance(), finder);
    QTest::mouseClick(finder->view()->cmdDoIt(), Qt::LeftButton);
    finder->view()->txtRemarks()->setText("x");

    // A QPointer turns null when its object is destroyed, so these two show whether closing really
    // frees both the view and the controller.
    QPointer<TfrmInformationFinder> view = finder->view();
    QPointer<TInformationFinderController> controller = finder;
    view->close();
    // The closed finder is given up at once, before its objects are deleted, so instance() cannot
    // hand out one that is about to go.
    EXPECT_EQ(TInformationFinderController::existing(), nullptr);
    drain();
    EXPECT_TRUE(view.isNull());
    EXPECT_TRUE(controller.isNull());

    TInformationFinderController* again = open();
    EXPECT_EQ(again->rowCount(), 0);
    EXPECT_EQ(again->view()->list()->itemCount(), 0);
    EXPECT_TRUE(again->view()->txtRemarks()->text().isEmpty());
}

// Every test of the suite runs once on each engine, and engineParamName puts the engine into the
// test's name.
INSTANTIATE_TEST_SUITE_P(Engines, InformationFinderTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

// A window whose controller refuses to close.
class RefusingController final : public TController {
public:
    // The answer goes back through the result reference. Only the close query is answered, with 0
    // for "no"; other commands leave the result as it came.
    void viewListener(TViewCommand command, int, int& result, QObject*, const QString&) override
    {
        if (command == vcCloseQuery)
            result = 0;
    }
};

// Here the finder lives in the real main window, and its requests go to the program commands of
// that window, not to a log.
class InformationFinderInMainWindow : public MainWindowFixture {
protected:
    void TearDown() override
    {
        // The command set by the test holds a reference to a local list of that test, which no
        // longer exists here, so an empty function takes its place.
        TfrmMain::setProgramCommand(QStringLiteral("RecordaHealthcareProvidersBill1"), {});
        // The refusing window goes first, so that the main window can close.
        delete refusing.data();
        drain();
        MainWindowFixture::TearDown();
        // The host setting is static and would otherwise last into the next test; it is emptied
        // after the main window has been taken down.
        TInformationFinderController::setHost({});
    }
    // The test may stop before it creates this window, or the window may be gone already. In both
    // cases the pointer is null and the delete in TearDown() does nothing.
    QPointer<TViewForm> refusing;
};

TEST_P(InformationFinderInMainWindow, TheMenuCommandOpensTheFinderThatRunsTheWizardCommands)
{
    markLaterStart();
    ASSERT_TRUE(start());
    window->show();
    QStringList started;
    // Replaces the wizard with a recorder, so a click on Add Bill can be seen to arrive without a
    // wizard opening.
    TfrmMain::setProgramCommand(QStringLiteral("RecordaHealthcareProvidersBill1"),
                                [&started] { started << QStringLiteral("bill wizard"); });
    ASSERT_TRUE(db->exec("INSERT INTO Person ( Identifier, Description ) VALUES ( 2, 'Alice Moss' )"));
    ASSERT_TRUE(db->exec("INSERT INTO HealthcareProvider ( Identifier, Description ) VALUES ( 10, 'Dr. Gray' )"));
    // The visit has no date and no reason; a search without constraints has to list it all the
    // same.
    ASSERT_TRUE(db->exec("INSERT INTO MedicalVisit ( Identifier, PersonID, ProviderID ) VALUES ( 2, 2, 10 )"));

    QAction* command = window->action(QStringLiteral("InformationFinder1"));
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    TInformationFinderController* finder = TInformationFinderController::existing();
    ASSERT_TRUE(finder);
    TfrmInformationFinder* view = finder->view();
    // Inside the main window the view's parent is its MDI frame, and it is the frame that is
    // activated and closed.
    auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->mdiArea(), window->mdiArea());
    EXPECT_EQ(view->windowTitle(), "Information Finder");
    // The tool-bar button names the same command: still one finder.
    window->action(QStringLiteral("cmdInformationFinder"))->trigger();
    EXPECT_EQ(TInformationFinderController::existing(), finder);
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), frame);

    QTest::mouseClick(view->cmdDoIt(), Qt::LeftButton);
    ASSERT_EQ(finder->rowCount(), 1);
    view->list()->setItemIndex(0);
    QTest::mouseClick(view->cmdAddBill(), Qt::LeftButton);
    EXPECT_EQ(started, QStringList({"bill wizard"}));

    // A shut-down that another window refuses leaves the finder open and working.
    auto* other = new TViewForm(nullptr, QStringLiteral("frmRefusing"));
    auto* refuser = new RefusingController;
    // As a child of the window the controller is deleted together with it, so TearDown() has to
    // delete only the window.
    refuser->setParent(other);
    other->setController(refuser);
    other->setViewListener(refuser->listener());
    // Stored as soon as the window is wired up, so TearDown() can remove it even if a later
    // assertion ends the test early.
    refusing = other;
    window->addMdiChild(other);
    other->show();
    window->close();
    // Any deletion that the refused shut-down had already asked for would happen now, so the
    // checks below would notice a lost finder.
    drain();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(TInformationFinderController::existing(), finder);
    EXPECT_EQ(view->controller(), finder);
    // Searching once more shows that the finder still has its controller and its data, and is not
    // merely visible.
    QTest::mouseClick(view->cmdDoIt(), Qt::LeftButton);
    EXPECT_EQ(finder->rowCount(), 1);
    saveScreen(window.get(), QStringLiteral("InformationFinderInMainWindow"));

    // Closing its frame frees the finder.
    frame->close();
    drain();
    EXPECT_EQ(TInformationFinderController::existing(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, InformationFinderInMainWindow, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

}  // namespace finder_test
