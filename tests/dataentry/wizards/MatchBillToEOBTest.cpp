// The matching window on a household database, driven through its real widgets: what
// each page lists, matching from either side, the refusal of a pair matched already, and
// a match whose statements fail part-way, which must leave nothing behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/MatchBillToEOB.h"
#include "dataentry/wizards/WizardCommands.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/SystemLocale.h"
#include "shell/Main.h"
#include "shell/MainWindowFixture.h"
#include "support/GridListRows.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/Controller.h"

namespace match_bill_to_eob_test {

using namespace quillory::test;
using M = TfrmMatchBillToEOB;

namespace {

// The day the fixed clock reports and so the date a match stamps. It is later than every date in
// the household, including the May 1 match of EOB 22, so a stamp of this day can come only from
// the match under test.
const QDate kToday(2026, 6, 15);

// Sends a real press and release through the widget's event handling, so what a test does here is
// what a person's mouse does, and the button's own state decides whether anything happens.
void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces the whole text and ends with Return, after which the tests read the rewritten text and
// the narrowed list at once. An empty text types nothing, so the call then just clears the field
// and commits that, which is how a date filter is lifted.
void typeDate(TLiteEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Every table-changed command broadcast while it lives.
class TableSpy final : public TController {
public:
    void viewListener(TViewCommand command, int argument, int& result, QObject* sender, const QString& text) override
    {
        (void)argument;
        (void)result;
        (void)sender;
        // Other commands are dropped, so the list holds nothing but table names in the order they
        // were broadcast. One test compares that order in full, others count the names or expect
        // none.
        if (command == vcTableChanged)
            tables << text;
    }
    QStringList tables;
};

// The household: Smith Clinic (provider 2, account 2) and Lab Corp (provider 3, account
// 3); bills 10 and 11 from Smith Clinic, 12 from the lab; EOBs 20 for Smith Clinic, 21
// for the lab, and 22 for Smith Clinic, matched long ago (with no pair row).
void seedHousehold(TestDatabase& database, std::function<void(const QString&)> fail)
{
    TDataController* dc = TDataController::instance();
    // Turns a calendar day into the serial the application uses and then into the text the data
    // controller writes for SQL. The statements below insert that text without quotes of their
    // own, so it has to be a complete literal.
    const auto date = [dc](int y, int m, int d) { return dc->QDate(toDateTimeSerial(QDate(y, m, d))); };
    // The order matters where rows refer to each other: person and providers come before the
    // accounts that name them, and the accounts before bills and EOBs. Each EOB shares its day and
    // amount with one bill: 20 with 10 (120.5), 21 with 12 (45.25) and 22 with 11 (80).
    const QStringList rows = {
        "INSERT INTO Person ( Identifier, Description, FirstName, LastName ) VALUES ( 2, 'Doe, Ann', 'Ann', 'Doe' )",
        "INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName ) VALUES ( 2, 'Smith Clinic', "
        "'Smith Clinic' )",
        "INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName ) VALUES ( 3, 'Lab Corp', 'Lab Corp' )",
        "INSERT INTO HealthcareProviderAccount ( Identifier, Description, HealthcareProviderID, PersonID ) VALUES "
        "( 2, 'Smith Clinic For Ann Doe', 2, 2 )",
        "INSERT INTO HealthcareProviderAccount ( Identifier, Description, HealthcareProviderID, PersonID ) VALUES "
        "( 3, 'Lab Corp For Ann Doe', 3, 2 )",
        QStringLiteral("INSERT INTO MedicalBill ( Identifier, ProviderAccountID, ServiceDate, InvoiceNumber, "
                       "TotalAmount ) VALUES ( 10, 2, %1, 'INV-10', 120.5 )")
            .arg(date(2026, 3, 1)),
        QStringLiteral("INSERT INTO MedicalBill ( Identifier, ProviderAccountID, ServiceDate, InvoiceNumber, "
                       "TotalAmount ) VALUES ( 11, 2, %1, 'INV-11', 80 )")
            .arg(date(2026, 4, 2)),
        QStringLiteral("INSERT INTO MedicalBill ( Identifier, ProviderAccountID, ServiceDate, InvoiceNumber, "
                       "TotalAmount ) VALUES ( 12, 3, %1, 'LAB-12', 45.25 )")
            .arg(date(2026, 3, 5)),
        QStringLiteral("INSERT INTO ExplanationOfBenefits ( Identifier, ProviderAccountID, DateOfService, "
                       "ClaimNumber, TotalBilled ) VALUES ( 20, 2, %1, 'CLM-20', 120.5 )")
            .arg(date(2026, 3, 1)),
        QStringLiteral("INSERT INTO ExplanationOfBenefits ( Identifier, ProviderAccountID, DateOfService, "
                       "ClaimNumber, TotalBilled ) VALUES ( 21, 3, %1, 'CLM-21', 45.25 )")
            .arg(date(2026, 3, 5)),
        QStringLiteral("INSERT INTO ExplanationOfBenefits ( Identifier, ProviderAccountID, DateOfService, "
                       "ClaimNumber, TotalBilled, DateMatched ) VALUES ( 22, 2, %1, 'CLM-22', 80, %2 )")
            .arg(date(2026, 4, 2), date(2026, 5, 1)),
    };
    // A row that cannot be inserted is handed to the callback and the loop goes on, so one run
    // reports every broken statement.
    for (const QString& row : rows)
        if (!database.exec(row))
            fail(row);
}

// Runs each test on a freshly seeded household, once per database engine, with clock and date
// format pinned. The helpers read the tables directly through the database, not through the
// window, so what they report is what was really stored.
class MatchBillToEOBTest : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the seeding below would go on with a database that was not set up.
        if (HasFatalFailure())
            return;
        TSystemLocale::setOverride(TSystemLocale{});  // month/day/year
        // The time is deliberately not midnight: a stamp stored with its time of day would not
        // equal the bare day that stamped() and stampedToday() look for.
        TClock::setFixed(QDateTime(kToday, QTime(9, 30)));
        // The manager is a single instance shared by the whole process, so its data controller is
        // cleared here and again in TearDown to keep one test's controller out of the next.
        TCustomControllerManager::instance().useDataController(nullptr);
        seedHousehold(*db, [](const QString& row) { ADD_FAILURE() << row.toStdString(); });
    }

    // Undoes the process-wide settings of SetUp, in reverse order, before the base class takes its
    // own part down. Left in place, the fixed clock and the locale would reach whatever test runs
    // next.
    void TearDown() override
    {
        TCustomControllerManager::instance().useDataController(nullptr);
        TClock::setFixed(std::nullopt);
        TSystemLocale::setOverride(std::nullopt);
        HouseholdDatabaseTest::TearDown();
    }

    // Reads the query's single value as a number. A value that does not convert comes back as 0,
    // so an expected count of 0 relies on the statement itself being right.
    int count(const QString& sql) { return db->value(sql).toInt(); }
    // The pairs stored, "key:bill-eob" in key order.
    QStringList pairs()
    {
        QStringList result;
        // The database helper gives one value per query, so the rows are counted first and then
        // each is read by its position, one query for each of its three columns.
        const int rows = count(QStringLiteral("SELECT COUNT(*) FROM MedicalBillToEOB"));
        for (int i = 0; i < rows; ++i) {
            // The ordering is what makes the three queries for one position land on the same row.
            // With pairs 7 and 8 stored, position 1 reads key 8, bill 12 and EOB 21 and gives
            // "8:12-21".
            const QString at = QStringLiteral(" FROM MedicalBillToEOB ORDER BY Identifier LIMIT 1 OFFSET %1").arg(i);
            result << QStringLiteral("%1:%2-%3")
                          .arg(count(QStringLiteral("SELECT Identifier") + at))
                          .arg(count(QStringLiteral("SELECT MedicalBillID") + at))
                          .arg(count(QStringLiteral("SELECT ExplanationOfBenefitsID") + at));
        }
        return result;
    }
    // True when the one record with this key carries today's date. A record that is missing,
    // unstamped or stamped on another day counts 0 and gives false, so EOB 22 with its May 1 date
    // is not stamped in this sense.
    bool stamped(const QString& table, int id)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Identifier = %2 AND DateMatched = %3")
                         .arg(table)
                         .arg(id)
                         .arg(TDataController::instance()->QDate(toDateTimeSerial(kToday)))) == 1;
    }
    // Counts over the whole table, which stamped() does not: together they show that the right
    // record was stamped and that no other was. The seeded household gives 0 for both tables, as
    // the old match of EOB 22 is from May 1.
    int stampedToday(const QString& table)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DateMatched = %2")
                         .arg(table, TDataController::instance()->QDate(toDateTimeSerial(kToday))));
    }

    // Chooses the step-2 row and walks to "Confirm".
    static void toConfirm(M& window, int id)
    {
        // The window has to be on the "Match" page with the row listed. A row that cannot be
        // clicked ends this helper alone, and the calling script carries on, so later failures in
        // the same test may follow from this one.
        ASSERT_TRUE(clickRow(window.list(2), id));
        EXPECT_EQ(window.step2Identifier(), id);
        click(window.nextButton());
        // Nothing needs choosing on the conflicts page in these tests, so a second Next leads
        // straight on to the last page.
        EXPECT_EQ(window.page(), M::pgConflicts);
        click(window.nextButton());
        EXPECT_EQ(window.page(), M::pgConfirm);
        // On the last page Next is hidden and MATCH! takes over, which is also why Alt+N can
        // finish the match there.
        EXPECT_FALSE(window.nextButton()->isVisible());
        EXPECT_TRUE(window.matchButton()->isEnabled());
    }
};

// After a new bill: the "Match" page, only the unmatched EOBs of the bill's provider;
// MATCH! stamps both, stores pair 1 and names the three tables; neither record is listed
// among the unmatched ones afterwards.
TEST_P(MatchBillToEOBTest, MatchingANewBillStampsBothAndStoresTheFirstPair)
{
    TableSpy spy;
    // The script runs while matchNewRecord has the window open, so it must be set up before that
    // call. The checks inside it see the live window, and those after the call see what it left
    // behind.
    ScriptedModalRunner runner([&](QDialog& dialog) {
        auto& window = dynamic_cast<M&>(dialog);
        EXPECT_EQ(window.page(), M::pgMatch);
        // The new bill is already the choice of step 1, so the window skips the "Select" page and
        // takes the provider from the bill's account: account 2 leads to provider 2.
        EXPECT_EQ(window.step1Identifier(), 10);
        EXPECT_EQ(window.providerIdentifier(), 2);
        EXPECT_TRUE(window.pickBillButton()->isChecked());
        // Both filters are at work: EOB 21 belongs to the lab and EOB 22, though from the same
        // clinic, is matched already, which leaves 20.
        EXPECT_EQ(listed(window.list(2)), std::vector<int>{20});
        EXPECT_EQ(window.aboutText(0), QStringLiteral("Smith Clinic"));
        EXPECT_EQ(window.aboutText(1), QStringLiteral("March 1, 2026"));
        EXPECT_EQ(window.aboutText(2), QStringLiteral("INV-10"));
        EXPECT_EQ(window.aboutText(3), QStringLiteral("$120.50"));
        // The arguments are column, then row, and row 1 is the first record. Columns 1 to 3 hold
        // provider, day and claim number; the list writes the day in the short form, while the
        // "About" box above spells it out.
        EXPECT_EQ(window.list(2)->getTextAt(1, 1), QStringLiteral("Smith Clinic"));
        EXPECT_EQ(window.list(2)->getTextAt(2, 1), QStringLiteral("03/01/26"));
        EXPECT_EQ(window.list(2)->getTextAt(3, 1), QStringLiteral("CLM-20"));
        EXPECT_FALSE(window.nextButton()->isEnabled()) << "nothing chosen in step 2 yet";
        saveScreen(&dialog, QStringLiteral("MatchBillToEOB-Match"));
        toConfirm(window, 20);
        EXPECT_EQ(window.confirmText(M::kBill, 2), QStringLiteral("INV-10"));
        EXPECT_EQ(window.confirmText(M::kEOB, 2), QStringLiteral("CLM-20"));
        EXPECT_EQ(window.confirmText(M::kEOB, 1), QStringLiteral("March 1, 2026"));
        saveScreen(&dialog, QStringLiteral("MatchBillToEOB-Confirm"));
        // Walking the pages must write and announce nothing; the tables are named only once MATCH!
        // has been pressed.
        EXPECT_TRUE(spy.tables.isEmpty());
        click(window.matchButton());
        // The code returned here does not decide the outcome. Scripts in this suite end with
        // mrCancel both where matchNewRecord gives true and where it gives false; what counts is
        // whether the match was stored.
        return mrCancel;
    });
    EXPECT_TRUE(matchNewRecord(M::kBill, 10));
    EXPECT_EQ(runner.runs(), 1);
    EXPECT_TRUE(messageBox().requests().isEmpty());
    EXPECT_EQ(pairs(), QStringList{QStringLiteral("1:10-20")});
    EXPECT_TRUE(stamped(QStringLiteral("MedicalBill"), 10));
    EXPECT_TRUE(stamped(QStringLiteral("ExplanationOfBenefits"), 20));
    // One stamp per table: the update reached the chosen record and left bills 11 and 12 and EOBs
    // 21 and 22 alone.
    EXPECT_EQ(stampedToday(QStringLiteral("MedicalBill")), 1);
    EXPECT_EQ(stampedToday(QStringLiteral("ExplanationOfBenefits")), 1);
    EXPECT_EQ(spy.tables,
              (QStringList{QStringLiteral("MedicalBill"), QStringLiteral("ExplanationOfBenefits"),
                           QStringLiteral("MedicalBillToEOB")}));

    // A fresh window, driven without being run as a dialog, reads the lists anew from the
    // database. Bill 10 is gone from the bills, and EOB 20 from the EOBs, where 22 was hidden from
    // the start.
    M window;
    window.initialize();
    window.setPickMode(M::kBill);
    EXPECT_EQ(listed(window.list(1)), (std::vector<int>{11, 12}));
    window.setPickMode(M::kEOB);
    EXPECT_EQ(listed(window.list(1)), std::vector<int>{21});
    EXPECT_FALSE(window.preselect(20)) << "a matched EOB is not listed";
}

// From the EOB side: the bills of the EOB's provider, the EOB's update first, the key one
// above the highest.
TEST_P(MatchBillToEOBTest, MatchingFromAnEOBPicksABillOfTheSameProvider)
{
    // This pair names a bill and an EOB that are not in the household. It is there for its key
    // alone: with 7 the highest, the match below has to be stored as 8.
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO MedicalBillToEOB ( Identifier, MedicalBillID, "
                                "ExplanationOfBenefitsID ) VALUES ( 7, 99, 98 )")));
    ScriptedModalRunner runner([&](QDialog& dialog) {
        auto& window = dynamic_cast<M&>(dialog);
        EXPECT_EQ(window.page(), M::pgMatch);
        EXPECT_EQ(window.providerIdentifier(), 3);
        // Bills 10 and 11 are unmatched too, but they belong to provider 2, and EOB 21 comes from
        // provider 3.
        EXPECT_EQ(listed(window.list(2)), std::vector<int>{12});
        // Title, help text and check box are worded by the side chosen in step 1. From an EOB the
        // box is about the EOB, and the list and its check box are about bills.
        EXPECT_EQ(window.aboutBox()->title(), QStringLiteral("About the Explanation of Benefits You Chose ..."));
        EXPECT_EQ(window.step2Help()->text(),
                  QStringLiteral("From the list below, select the Medical Bill that "
                                 "matches with the Explanation of Benefits you chose in "
                                 "Step 1."));
        EXPECT_EQ(window.showMatched(2)->text(),
                  QStringLiteral("Show Medical Bills that have already been Matched (not recommended)"));
        toConfirm(window, 12);
        EXPECT_EQ(window.confirmText(M::kBill, 3), QStringLiteral("$45.25"));
        EXPECT_EQ(window.confirmText(M::kEOB, 0), QStringLiteral("Lab Corp"));
        // Back walks the pages in order; Back on "Match" returns to "Select".
        click(window.backButton());
        // Going back from the last page must bring Next back as well, since the next click uses it
        // to return to "Confirm" before MATCH! is pressed.
        EXPECT_EQ(window.page(), M::pgConflicts);
        click(window.nextButton());
        click(window.matchButton());
        return mrCancel;
    });
    EXPECT_TRUE(matchNewRecord(M::kEOB, 21));
    // The older pair is untouched and the new one has key 7 + 1 = 8. Its bill comes before its EOB
    // in the row although the match was started from the EOB.
    EXPECT_EQ(pairs(), (QStringList{QStringLiteral("7:99-98"), QStringLiteral("8:12-21")}));
    EXPECT_TRUE(stamped(QStringLiteral("MedicalBill"), 12));
    EXPECT_TRUE(stamped(QStringLiteral("ExplanationOfBenefits"), 21));
}

// The whole match by keyboard: the row of step 2 chosen with Home and Return, Alt+N
// to the last page, and there MATCH! answers Return, or Alt+N in Next's place.
TEST_P(MatchBillToEOBTest, TheLastPageIsFinishedByKeyboard)
{
    // One match from each side and with each finishing key. The two touch different records, so
    // both can run on the same household one after the other and leave pairs 1 and 2.
    const struct {
        int pickMode;
        int chosen;
        int other;
        Qt::Key finish;
        Qt::KeyboardModifiers modifiers;
    } walks[] = {{M::kBill, 10, 20, Qt::Key_Return, Qt::NoModifier}, {M::kEOB, 21, 12, Qt::Key_N, Qt::AltModifier}};
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.finish == Qt::Key_Return ? "Return" : "Alt+N");
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto& window = dynamic_cast<M&>(dialog);
            window.activateWindow();
            // Key presses are steered by the focus widget, and that is dependable only once the
            // window is the active one.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            // Looks up the focus at the moment of each press, because turning a page can move it.
            // If nothing inside the window has the focus, the key goes to the window itself.
            const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
                QWidget* focused = QApplication::focusWidget();
                QTest::keyClick(focused && window.isAncestorOf(focused) ? focused : &window, key, modifiers);
            };
            // An access key clicks its button a moment later.
            const auto nextPage = [&](int page) {
                press(Qt::Key_N, Qt::AltModifier);
                // Waits for the page instead of checking it at once, and keeps handling events
                // meanwhile so that the delayed click can happen. After two seconds without the
                // page the check fails.
                EXPECT_TRUE(QTest::qWaitFor([&] { return window.page() == page; }, 2000)) << page;
            };
            EXPECT_EQ(window.page(), M::pgMatch);
            window.list(2)->setFocus();
            // Home goes to the first row and Return chooses it. Each walk has one candidate there:
            // EOB 20 for bill 10 and bill 12 for EOB 21.
            QTest::keyClick(window.list(2), Qt::Key_Home);
            QTest::keyClick(window.list(2), Qt::Key_Return);
            EXPECT_EQ(window.step2Identifier(), walk.other);
            nextPage(M::pgConflicts);
            nextPage(M::pgConfirm);
            press(walk.finish, walk.modifiers);
            // A finished match closes the window by itself, so its disappearance is the sign that
            // the key reached MATCH!.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000)) << "MATCH! did not answer";
            return int(mrCancel);
        });
        EXPECT_TRUE(matchNewRecord(walk.pickMode, walk.chosen));
        EXPECT_EQ(runner.runs(), 1);
    }
    EXPECT_EQ(pairs(), (QStringList{QStringLiteral("1:10-20"), QStringLiteral("2:12-21")}));
    for (const int bill : {10, 12})
        EXPECT_TRUE(stamped(QStringLiteral("MedicalBill"), bill)) << bill;
    for (const int eob : {20, 21})
        EXPECT_TRUE(stamped(QStringLiteral("ExplanationOfBenefits"), eob)) << eob;
    // No message in either walk: neither a question nor a database error came up on the way.
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

// Opened from the menu, the window is worked by keyboard alone from its first page: it has
// the keyboard on "Pick a Medical Bill"; Space, Return, an arrow or an access letter picks
// a side; Tab reaches the list, Down chooses a row, Alt+N goes on, and on the last page
// Return is MATCH!. Two walks match, one from each side; the others pick and cancel.
TEST_P(MatchBillToEOBTest, TheWholeMatchIsMadeByKeyboardFromTheFirstPage)
{
    using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    // Each walk gives the keys to press, the side they should end on, and the first rows of the
    // two lists. The two Alt walks first pick one side and then move to the other with an arrow:
    // Alt+E takes the EOBs and Up leads back to the bills, Alt+M takes the bills and Right leads
    // on to the EOBs.
    const struct {
        const char* name;
        Keys pick;
        int pickMode;
        int step1;  // the first row listed, chosen with Down; -1: cancelled after the pick
        int step2;
    } walks[] = {
        {"Space", {{Qt::Key_Space, Qt::NoModifier}}, M::kBill, 10, 20},
        {"Return", {{Qt::Key_Return, Qt::NoModifier}}, M::kBill, -1, -1},
        {"Alt+E, then Up", {{Qt::Key_E, Qt::AltModifier}, {Qt::Key_Up, Qt::NoModifier}}, M::kBill, -1, -1},
        {"Alt+M, then Right", {{Qt::Key_M, Qt::AltModifier}, {Qt::Key_Right, Qt::NoModifier}}, M::kEOB, -1, -1},
        {"Down", {{Qt::Key_Down, Qt::NoModifier}}, M::kEOB, 21, 12},
    };
    // The walks share one household, and their order matters. "Space" matches bill 10 with EOB 20,
    // so when "Down" comes last, EOB 21 is the first one listed and can be its expected row.
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.name);
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto& window = dynamic_cast<M&>(dialog);
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            // Gives the focus widget if it lies inside the window and nothing otherwise, including
            // when the window itself has the focus; press() then sends the key to the window.
            const auto focused = [&] {
                QWidget* focus = QApplication::focusWidget();
                return focus && window.isAncestorOf(focus) ? focus : nullptr;
            };
            // A person's keys come one at a time, with what each one set going on between them.
            const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
                QTest::keyClick(focused() ? focused() : &window, key, modifiers);
                QCoreApplication::processEvents();
            };
            // The first press of each walk relies on this: Space and Return pick the bills because
            // they act on this button, and Down reaches the EOBs because it starts from here.
            EXPECT_EQ(focused(), window.pickBillButton()) << "the window opens with the keyboard on its first pick";
            for (const auto& [key, modifiers] : walk.pick) {
                press(key, modifiers);
                // An access key clicks its button a moment later.
                QTest::qWait(modifiers == Qt::AltModifier ? 300 : 0);
            }
            // The side is the one the last key led to, not the first one picked, so the two Alt
            // walks also show that an arrow changes an earlier pick.
            EXPECT_EQ(window.pickMode(), walk.pickMode);
            TLiteSpeedButton* picked = walk.pickMode == M::kBill ? window.pickBillButton() : window.pickEOBButton();
            EXPECT_TRUE(picked->isChecked());
            // If filling the list took the focus away, the arrow keys of the longer walks would
            // move in the list and not between the two picks.
            EXPECT_EQ(focused(), picked) << "the keyboard stays on the pick";
            EXPECT_GT(window.list(1)->itemCount(), 0);
            saveScreen(&dialog, QStringLiteral("MatchBillToEOB-PickedByKeyboard-") + QString::number(walk.pickMode));
            if (walk.step1 < 0) {
                // The answer is queued before the key is pressed, since the question comes up and
                // must be answered while Escape is still being handled.
                messageBox().answer(mrYes);  // "cancel this match?"
                press(Qt::Key_Escape, Qt::NoModifier);
                EXPECT_FALSE(window.isVisible());
                return int(mrCancel);
            }
            // Tab to a list and Down to its first row, then Alt+N to the next page.
            const auto chooseFirstRow = [&](int step, int expected) {
                // Tab is pressed at most ten times, so a list that cannot be reached makes the
                // check below fail and does not keep the loop running.
                for (int tabs = 0; tabs < 10 && focused() != window.list(step); ++tabs)
                    press(Qt::Key_Tab, Qt::NoModifier);
                // Ends this helper alone; the walk goes on and may report further failures that
                // follow from this one.
                ASSERT_EQ(focused(), window.list(step)) << "Tab reaches the list of step " << step;
                // No row is current when the list is reached, so the first Down lands on the first
                // row, and that is enough to choose it without Return.
                press(Qt::Key_Down, Qt::NoModifier);
                EXPECT_EQ(step == 1 ? window.step1Identifier() : window.step2Identifier(), expected);
            };
            const auto nextPage = [&](int page) {
                press(Qt::Key_N, Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor([&] { return window.page() == page; }, 2000)) << page;
            };
            chooseFirstRow(1, walk.step1);
            nextPage(M::pgMatch);
            chooseFirstRow(2, walk.step2);
            nextPage(M::pgConflicts);
            nextPage(M::pgConfirm);
            press(Qt::Key_Return, Qt::NoModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000)) << "MATCH! did not answer";
            return int(mrCancel);
        });
        // Forgets the requests and answers of the previous walk, so that the count after the
        // window closes is of this walk alone.
        messageBox().reset();
        showMatchBillToEOB();
        EXPECT_EQ(runner.runs(), 1);
        // A cancelled walk asks its one question; a matching walk must get through without any
        // message.
        EXPECT_EQ(messageBox().requests().size(), walk.step1 < 0 ? 1 : 0);
    }
    EXPECT_EQ(pairs(), (QStringList{QStringLiteral("1:10-20"), QStringLiteral("2:12-21")}));
    for (const int bill : {10, 12})
        EXPECT_TRUE(stamped(QStringLiteral("MedicalBill"), bill)) << bill;
    for (const int eob : {20, 21})
        EXPECT_TRUE(stamped(QStringLiteral("ExplanationOfBenefits"), eob)) << eob;
    // Exactly the two matches are stamped in each table, so the three cancelled walks left no
    // stamp.
    EXPECT_EQ(stampedToday(QStringLiteral("MedicalBill")), 2);
    EXPECT_EQ(stampedToday(QStringLiteral("ExplanationOfBenefits")), 2);
}

// Opened from the menu: nothing listed and the filters disabled until a pick button is
// pressed; the filters narrow the list; Cancel asks first.
TEST_P(MatchBillToEOBTest, TheSelectPageListsNothingUntilAPickAndFiltersWhatItLists)
{
    ScriptedModalRunner runner([&](QDialog& dialog) {
        auto& window = dynamic_cast<M&>(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Match Medical Bills and EOB's"));
        EXPECT_EQ(window.page(), M::pgSelect);
        EXPECT_EQ(window.list(1)->itemCount(), 0);
        EXPECT_FALSE(window.pickBillButton()->isChecked());
        // Neither side is picked in advance, which is why there is nothing to list and the filters
        // have nothing to act on.
        EXPECT_FALSE(window.pickEOBButton()->isChecked());
        for (QWidget* control :
             std::initializer_list<QWidget*>{window.providerFilter(), window.oldestDate(1), window.mostRecentDate(1),
                                             window.showMatched(1), window.list(1)})
            EXPECT_FALSE(control->isEnabled());
        EXPECT_FALSE(window.nextButton()->isEnabled());
        EXPECT_FALSE(window.backButton()->isEnabled());
        saveScreen(&dialog, QStringLiteral("MatchBillToEOB-Opened"));
        // The provider filter is as wide as a stock combo box holding its names.
        TLiteComboBox stock;
        // The size hint of a combo box is worked out from its font and its texts, so both must be
        // the same before the two can be compared.
        stock.setFont(window.providerFilter()->font());
        for (int i = 0; i < window.providerFilter()->count(); ++i)
            stock.addItem(window.providerFilter()->itemText(i), QString(), i);
        // Showing the box makes Qt apply its style settings to it, as has already happened to the
        // filter in the open window, before the hints are read.
        stock.show();
        EXPECT_EQ(window.providerFilter()->sizeHint(), stock.sizeHint());
        // Its rows are the ones addItem makes: the same texts, item data, second texts and flags.
        TLiteComboBox added;
        std::vector<int> identifiers;
        for (int i = 0; i < window.providerFilter()->count(); ++i) {
            identifiers.push_back(window.providerFilter()->getItemData(i));
            added.addItem(window.providerFilter()->itemText(i), QString(), identifiers.back());
        }
        // The first row carries -1 in place of a provider key and stands for no restriction; the
        // other two carry the keys of the household's providers.
        EXPECT_EQ(identifiers, (std::vector<int>{-1, 2, 3}));
        for (int i = 0; i < added.count(); ++i) {
            const QModelIndex row = window.providerFilter()->model()->index(i, 0);
            const QModelIndex expected = added.model()->index(i, 0);
            // Compares the complete role data of each row, so a text, a key or any other role set
            // differently from addItem shows up.
            EXPECT_EQ(row.model()->itemData(row), expected.model()->itemData(expected)) << i;
            EXPECT_EQ(row.flags(), expected.flags()) << i;
        }

        click(window.pickBillButton());
        EXPECT_TRUE(window.list(1)->isEnabled());
        EXPECT_EQ(listed(window.list(1)), (std::vector<int>{10, 11, 12}));
        // Trimmed because the check is about the written amount with its two decimals, not about
        // padding around it.
        EXPECT_EQ(window.list(1)->getTextAt(4, 1).trimmed(), QStringLiteral("120.50"));
        saveScreen(&dialog, QStringLiteral("MatchBillToEOB-Select"));

        // The provider filter (its first row lifts it again).
        window.providerFilter()->setCurrentIndex(window.providerFilter()->findText(QStringLiteral("Lab Corp")));
        // Setting the index from code does not send activated, which Qt keeps for a person's
        // choice. It is sent by hand so that the window filters as it would after a real pick.
        emit window.providerFilter()->activated(window.providerFilter()->currentIndex());
        EXPECT_EQ(listed(window.list(1)), std::vector<int>{12});
        window.providerFilter()->setCurrentIndex(0);
        emit window.providerFilter()->activated(0);
        EXPECT_EQ(listed(window.list(1)), (std::vector<int>{10, 11, 12}));

        // Dates: rewritten as the locale writes them; a text that is no date is emptied.
        typeDate(window.oldestDate(1), QStringLiteral("3/2/2026"));
        EXPECT_EQ(window.oldestDate(1)->text(), QStringLiteral("03/02/2026"));
        // March 2 as the oldest day drops bill 10 of March 1 and keeps 12 of March 5 and 11 of
        // April 2.
        EXPECT_EQ(listed(window.list(1)), (std::vector<int>{11, 12}));
        typeDate(window.mostRecentDate(1), QStringLiteral("3/31/26"));
        // Both bounds hold together: March 31 as the latest day drops bill 11 as well and leaves
        // 12, inside the range.
        EXPECT_EQ(listed(window.list(1)), std::vector<int>{12});
        // The quote and the statement in this text are treated like any other text that is no
        // date: the field is emptied and the upper bound lifted, while the lower one still keeps
        // bill 10 out. The last check of the test counts the bills again.
        typeDate(window.mostRecentDate(1), QStringLiteral("'); DROP TABLE MedicalBill; --"));
        EXPECT_EQ(window.mostRecentDate(1)->text(), QString());
        EXPECT_EQ(listed(window.list(1)), (std::vector<int>{11, 12}));

        // The EOBs: the matched one only with the show-matched box.
        click(window.pickEOBButton());
        EXPECT_EQ(window.showMatched(1)->text(),
                  QStringLiteral("Show EOB's that have already been Matched (not recommended)"));
        // Cleared before the EOBs are compared, as a bound of March 2 would keep out EOB 20, which
        // is of March 1.
        typeDate(window.oldestDate(1), QString());
        EXPECT_EQ(listed(window.list(1)), (std::vector<int>{20, 21}));
        click(window.showMatched(1));
        EXPECT_EQ(listed(window.list(1)), (std::vector<int>{20, 21, 22}));

        // A click chooses; Next goes on, Back returns.
        EXPECT_TRUE(clickRow(window.list(1), 22));
        EXPECT_EQ(window.step1Identifier(), 22);
        EXPECT_TRUE(window.nextButton()->isEnabled());
        click(window.nextButton());
        EXPECT_EQ(window.page(), M::pgMatch);
        // A matched EOB can still be taken to step 2. Bills 10 and 11 are both listed: bill 11 has
        // the day and amount of EOB 22 but carries no match date of its own.
        EXPECT_EQ(listed(window.list(2)), (std::vector<int>{10, 11}));
        click(window.backButton());
        EXPECT_EQ(window.page(), M::pgSelect);

        // Cancel asks; No keeps the window open, Yes closes it.
        messageBox().answer(mrNo);
        click(window.cancelButton());
        // The question has been answered by the time the click returns, so the window can be
        // checked directly after it: still open after No, and hidden after the Yes that follows.
        EXPECT_TRUE(dialog.isVisible());
        messageBox().answer(mrYes);
        click(window.cancelButton());
        EXPECT_FALSE(dialog.isVisible());
        return mrOk;
    });
    showMatchBillToEOB();
    // Two requests, one for each press of Cancel. This stops the test if there are none, because
    // the lines below read the first one.
    ASSERT_EQ(messageBox().requests().size(), 2);
    EXPECT_EQ(messageBox().requests().first().text, QStringLiteral("Are you sure that you want to cancel this match?"));
    EXPECT_EQ(messageBox().requests().first().kind, mkConfirmation);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBillToEOB")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBill WHERE DateMatched IS NOT NULL")), 0);
    // Still the three seeded bills, so neither the odd date text nor the cancelled match changed
    // the table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBill")), 3);
}

// A click on a heading sorts the lists by the numbers, days and amounts they show, by
// value: "12/31/25" before "01/02/26", row 2 before row 10.
TEST_P(MatchBillToEOBTest, HeadingsSortTheListsNumbersDaysAndAmountsByValue)
{
    // The values are picked so that sorting their texts would give another order: "10000" would
    // come before "5.5" and "99", and "01/02/26" before "12/31/25".
    const struct {
        QDate day;
        const char* amount;
    } bills[] = {{{2026, 1, 2}, "1234.56"}, {{2025, 12, 31}, "99"},     {{2019, 7, 4}, "10000"},
                 {{2026, 2, 1}, "5.5"},     {{2024, 10, 15}, "100.25"}, {{2026, 1, 20}, "2345.5"},
                 {{2023, 2, 28}, "7"},      {{2025, 11, 3}, "880"}};
    int id = 30;
    // The key fills both places marked %1, so key 30 gets invoice INV-30; day and amount follow in
    // the other two. The eight bills take keys 30 to 37, which with the household makes eleven
    // rows, enough for row 10 to be compared with row 2.
    for (const auto& bill : bills)
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO MedicalBill ( Identifier, ProviderAccountID, ServiceDate, "
                                            "InvoiceNumber, TotalAmount ) VALUES ( %1, 2, %2, 'INV-%1', %3 )")
                                 .arg(id++)
                                 .arg(TDataController::instance()->QDate(toDateTimeSerial(bill.day)),
                                      QString::fromLatin1(bill.amount))));
    // The bills by Identifier, the three of the household first.
    const std::vector<int> filled = {10, 11, 12, 30, 31, 32, 33, 34, 35, 36, 37};
    // Works out the expected order from the stored values and not from the texts on screen. The
    // sort is stable, so equal values would keep the order in which they were listed.
    const auto byValue = [&](auto valueOf) {
        std::vector<int> ids = filled;
        std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) { return valueOf(a) < valueOf(b); });
        return ids;
    };
    // By day the order is 32, 36, 34, 37, 31, 30, 35, 33, 10, 12, 11: from July 2019 through the
    // turn of 2025 to April 2, 2026.
    const auto day = [&](int bill) {
        return db->value(QStringLiteral("SELECT ServiceDate FROM MedicalBill WHERE Identifier = %1").arg(bill))
            .toDate();
    };
    // By amount the order is 33, 36, 12, 11, 31, 34, 10, 37, 30, 35, 32: from 5.5 up to 10000.
    const auto amount = [&](int bill) {
        return db->value(QStringLiteral("SELECT TotalAmount FROM MedicalBill WHERE Identifier = %1").arg(bill))
            .toDouble();
    };
    // These locales differ in the order of day and month and in the decimal sign, so a sort that
    // read the shown texts one fixed way would fail in at least one of them.
    for (const char* name : {"en_US", "en_GB", "de_DE", "C"}) {
        SCOPED_TRACE(name);
        const QLocale locale(QString::fromLatin1(name));
        // Both the Qt default and the application's own setting are changed, and the window is
        // made only afterwards so that its lists are written in the new format.
        QLocale::setDefault(locale);
        TSystemLocale::setOverride(TSystemLocale::fromLocale(locale));
        M window;
        window.initialize();
        window.show();
        // The headings are clicked with the mouse, so the window has to be on screen and laid out
        // first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.setPickMode(M::kBill);
        TGridListBox* list = window.list(1);
        ASSERT_EQ(listed(list), filled);
        // Column 2 holds the days, 4 the amounts and 0 the row numbers. The first click on a
        // heading sorts upwards.
        clickHeading(list, 2);
        EXPECT_EQ(listed(list), byValue(day)) << columnTexts(list, 2).join(QStringLiteral(", ")).toStdString();
        clickHeading(list, 4);
        EXPECT_EQ(listed(list), byValue(amount)) << columnTexts(list, 4).join(QStringLiteral(", ")).toStdString();
        // The row numbers: the rows in the order they were listed.
        clickHeading(list, 0);
        // Sorting by row number restores the order of the first listing, also after two other
        // sorts. Compared as text the numbers would run 1, 10, 11, 2.
        EXPECT_EQ(listed(list), filled) << columnTexts(list, 0).join(QStringLiteral(", ")).toStdString();
        clickHeading(list, 0);
        // A second click on the same heading turns the order round.
        EXPECT_EQ(listed(list), std::vector<int>(filled.rbegin(), filled.rend()));
    }
}

// With the show-matched boxes a matched record matches again (a second pair row); the
// very same pair is refused with a message and the window stays open.
TEST_P(MatchBillToEOBTest, AMatchedRecordMatchesAgainButTheSamePairIsRefused)
{
    // An ordinary match of bill 10 with EOB 20 comes first, so that there is a stored pair to be
    // refused and a matched record to be matched again.
    ScriptedModalRunner first([&](QDialog& dialog) {
        toConfirm(dynamic_cast<M&>(dialog), 20);
        click(dynamic_cast<M&>(dialog).matchButton());
        return mrCancel;
    });
    ASSERT_TRUE(matchNewRecord(M::kBill, 10));
    ASSERT_EQ(pairs(), QStringList{QStringLiteral("1:10-20")});

    // Made after the first match, so it hears only what the second window announces.
    TableSpy spy;
    ScriptedModalRunner again([&](QDialog& dialog) {
        auto& window = dynamic_cast<M&>(dialog);
        click(window.pickBillButton());
        EXPECT_EQ(listed(window.list(1)), (std::vector<int>{11, 12}));
        click(window.showMatched(1));
        EXPECT_TRUE(clickRow(window.list(1), 10));
        click(window.nextButton());
        EXPECT_TRUE(listed(window.list(2)).empty()) << "EOB 20 and 22 are matched";
        // Each step has a check box of its own: showing matched bills in step 1 did not bring the
        // matched EOBs into step 2.
        click(window.showMatched(2));
        EXPECT_EQ(listed(window.list(2)), (std::vector<int>{20, 22}));

        // The same pair again: refused, nothing written, still open.
        toConfirm(window, 20);
        // The refusal is a message that has to be closed, so its answer is queued before MATCH! is
        // clicked.
        messageBox().answer(mrOk);
        click(window.matchButton());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(window.saved());
        EXPECT_EQ(messageBox().requests().size(), 1);
        EXPECT_TRUE(spy.tables.isEmpty());

        // Another EOB for the same bill.
        click(window.backButton());
        click(window.backButton());
        toConfirm(window, 22);
        click(window.matchButton());
        return mrCancel;
    });
    showMatchBillToEOB();
    // One message in the whole run: the refusal. Matching bill 10 with another EOB afterwards
    // raised none.
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().kind, mkWarning);
    EXPECT_TRUE(messageBox().requests().first().text.contains(QStringLiteral("already matched")));
    EXPECT_EQ(pairs(), (QStringList{QStringLiteral("1:10-20"), QStringLiteral("2:10-22")}));
    // Three names are those of a single stored match, so the refused attempt added nothing to
    // them.
    EXPECT_EQ(spy.tables.size(), 3);
}

// A record deleted (by another user of the database) after it was chosen is not matched:
// no pair names it, the other record keeps no stamp, and the user is told.
TEST_P(MatchBillToEOBTest, ARecordDeletedAfterItWasChosenIsNotMatched)
{
    struct Case {
        const char* name;
        const char* deleted;
    };
    // Both sides are tried because the two records are written one after the other: whichever is
    // missing, the one that still exists must end up without a stamp.
    for (const Case& c : {Case{"the bill", "DELETE FROM MedicalBill WHERE Identifier = 10"},
                          Case{"the EOB", "DELETE FROM ExplanationOfBenefits WHERE Identifier = 20"}}) {
        SCOPED_TRACE(c.name);
        messageBox().reset();
        TableSpy spy;
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto& window = dynamic_cast<M&>(dialog);
            toConfirm(window, 20);
            // Deleted behind the window's back, straight in the database and after the last page
            // is reached. The window still shows the record, so it can find out only when it
            // writes.
            EXPECT_TRUE(db->exec(QString::fromLatin1(c.deleted)));
            messageBox().answer(mrOk);
            click(window.matchButton());
            EXPECT_FALSE(window.saved());
            EXPECT_TRUE(dialog.isVisible()) << "the window stays open";
            return mrCancel;
        });
        EXPECT_FALSE(matchNewRecord(M::kBill, 10));
        EXPECT_EQ(messageBox().requests().size(), 1) << "the user is told";
        // No pair, no stamp and no announcement: the match is dropped as a whole, not just the
        // part that concerned the deleted record.
        EXPECT_TRUE(pairs().isEmpty());
        EXPECT_EQ(stampedToday(QStringLiteral("MedicalBill")), 0);
        EXPECT_EQ(stampedToday(QStringLiteral("ExplanationOfBenefits")), 0);
        EXPECT_TRUE(spy.tables.isEmpty());
        // The household again for the next case.
        for (const char* seeded :
             {"DELETE FROM MedicalBill WHERE Identifier IN ( 10, 11, 12 )",
              "DELETE FROM ExplanationOfBenefits WHERE Identifier IN ( 20, 21, 22 )",
              "DELETE FROM HealthcareProviderAccount WHERE Identifier IN ( 2, 3 )",
              "DELETE FROM HealthcareProvider WHERE Identifier IN ( 2, 3 )", "DELETE FROM Person WHERE Identifier = 2"})
            ASSERT_TRUE(db->exec(QString::fromLatin1(seeded)));
        // Seeding inserts the entire household, so the rows that survived had to be deleted above
        // as well; otherwise their keys would be there twice and the inserts would fail.
        seedHousehold(*db, [](const QString& row) { ADD_FAILURE() << row.toStdString(); });
    }
}

// A failing statement at each write leaves nothing; the window stays open with its
// choices, and once the table is mended MATCH! stores everything once.
TEST_P(MatchBillToEOBTest, AFailingStatementAtAnyWriteLeavesNothing)
{
    // A trigger that fails the statement named.
    const bool pg = engine() != Engine::SQLite;
    // A PostgreSQL trigger has to call a function, so one is created here and used by all three
    // breaks. SQLite takes the failing statement in the trigger itself.
    if (pg) {
        ASSERT_TRUE(
            db->exec(QStringLiteral("CREATE FUNCTION refuse_write() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                    "BEGIN RAISE EXCEPTION 'refused'; END $$")));
    }
    struct Break {
        const char* table;
        const char* when;
    };
    // Listed in the order in which a match started from a bill writes. The later the break, the
    // more has to be undone: when the insert of the pair fails, both stamps have already been
    // written.
    const std::vector<Break> breaks = {
        {"MedicalBill", "UPDATE"}, {"ExplanationOfBenefits", "UPDATE"}, {"MedicalBillToEOB", "INSERT"}};
    for (const Break& broken : breaks) {
        SCOPED_TRACE(std::string(broken.when) + " " + broken.table);
        const QString table = QString::fromLatin1(broken.table);
        // The trigger has the same name in every round, so each round must drop it again before
        // the next one can create its own.
        ASSERT_TRUE(db->exec(
            pg ? QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION refuse_write()")
                     .arg(QLatin1String(broken.when), table)
               : QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                     .arg(QLatin1String(broken.when), table)));
        // PostgreSQL wants the table named when a trigger is dropped, SQLite just the trigger.
        const QString mendSql =
            pg ? QStringLiteral("DROP TRIGGER refuse ON %1").arg(table) : QStringLiteral("DROP TRIGGER refuse");
        messageBox().reset();
        TableSpy spy;
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto& window = dynamic_cast<M&>(dialog);
            toConfirm(window, 20);
            // Several answers are queued because the test does not fix how many messages a
            // database error brings up; below it only requires that there was at least one.
            for (int i = 0; i < 4; ++i)
                messageBox().answer(mrCancel);
            click(window.matchButton());
            EXPECT_FALSE(messageBox().requests().isEmpty()) << "the database error is shown";
            EXPECT_TRUE(dialog.isVisible()) << "the window stays open";
            EXPECT_EQ(window.step1Identifier(), 10);
            EXPECT_EQ(window.step2Identifier(), 20);
            EXPECT_TRUE(spy.tables.isEmpty());
            // Read while the window is still open and the trigger still in place, so these counts
            // show what the failed attempt left and not the work of the second one.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MedicalBillToEOB")), 0);
            EXPECT_EQ(stampedToday(QStringLiteral("MedicalBill")), 0);
            EXPECT_EQ(stampedToday(QStringLiteral("ExplanationOfBenefits")), 0);

            // Mended, a second MATCH! stores everything once.
            EXPECT_TRUE(db->exec(mendSql));
            // Drops the messages of the failure and any answers left over, so the check after the
            // next click is about the second attempt alone.
            messageBox().reset();
            click(window.matchButton());
            EXPECT_TRUE(messageBox().requests().isEmpty());
            return mrCancel;
        });
        EXPECT_TRUE(matchNewRecord(M::kBill, 10));
        // The pair has key 1, so the failed attempt did not use up a key.
        EXPECT_EQ(pairs(), QStringList{QStringLiteral("1:10-20")});
        EXPECT_TRUE(stamped(QStringLiteral("MedicalBill"), 10));
        EXPECT_TRUE(stamped(QStringLiteral("ExplanationOfBenefits"), 20));
        // Three names for two presses of MATCH!: the failed one announced nothing.
        EXPECT_EQ(spy.tables.size(), 3);
        // Back to the unmatched household for the next break.
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM MedicalBillToEOB")));
        // Can clear every bill, since none is seeded with a match date. The statement for the EOBs
        // leaves out 22, whose date belongs to the household.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE MedicalBill SET DateMatched = NULL")));
        ASSERT_TRUE(
            db->exec(QStringLiteral("UPDATE ExplanationOfBenefits SET DateMatched = NULL WHERE Identifier "
                                    "<> 22")));
    }
}

// Runs every test above on both engines, which differ in how they store dates and in their
// triggers.
INSTANTIATE_TEST_SUITE_P(Engines, MatchBillToEOBTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

// A row's date text read from the stored digits is the text of the date the field reads
// as: every day of the years around the zero serial and the ends of the calendar, in
// both stored forms, and the fields that must go the general way.
void expectStoredDaysReadAsTheirDatesDo()
{
    // The reference for all comparisons below: the field is turned into a date and time first and
    // the list text is made from that, without a look at the stored digits.
    const auto general = [](const QVariant& field) { return TDate::listText(fieldAsDateTime(field)); };
    int days = 0;
    // The ranges take in the special leap years: 1900, which has no February 29, and 2000, which
    // has one. The first and last years are those at the ends of four-digit dates.
    for (const auto& [from, to] :
         {std::pair{QDate(1, 1, 1), QDate(1, 12, 31)}, std::pair{QDate(1896, 1, 1), QDate(1904, 12, 31)},
          std::pair{QDate(1999, 1, 1), QDate(2001, 3, 1)}, std::pair{QDate(9999, 1, 1), QDate(9999, 12, 31)}})
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            // Each day is tried bare and with a midnight time, joined by a blank or by a T. All of
            // them must read as the same day.
            const QString stored = day.toString(QStringLiteral("yyyy-MM-dd"));
            for (const QString& text :
                 {stored, stored + QStringLiteral(" 00:00:00"), stored + QStringLiteral("T00:00:00")})
                ASSERT_EQ(M::listDateText(text), general(text)) << text.toStdString();
            ++days;
        }
    // Makes sure the loops really ran, as a range with an invalid end could pass without comparing
    // anything. The four ranges give 365 + 3287 + 791 + 365 = 4808 days.
    EXPECT_GT(days, 4000);
    // The day of serial zero reads as no date, so its text is empty. It is checked against a fixed
    // result here because the loop above only shows that both ways agree.
    EXPECT_EQ(M::listDateText(QStringLiteral("1899-12-30")), QString());

    // Fields whose digits cannot simply be copied: null and empty ones, days that do not exist,
    // wrong separators or lengths, a letter O among the digits, times other than midnight, and
    // numbers or real dates in place of text. February 29, 2024 is the valid neighbour of the one
    // in 2023. The number 45383 is April 1, 2024, counted in days from December 30, 1899.
    const QVariant others[] = {
        QVariant(),
        QVariant(QMetaType(QMetaType::QString)),
        QString(),
        QStringLiteral("0000-01-01"),
        QStringLiteral("2023-02-29"),
        QStringLiteral("2024-02-29"),
        QStringLiteral("2024-13-01"),
        QStringLiteral("2024-00-10"),
        QStringLiteral("2024-04-31"),
        QStringLiteral("2024-04-00"),
        QStringLiteral(" 2024-04-01"),
        QStringLiteral("2024-04-01 "),
        QStringLiteral("2024/04/01"),
        QStringLiteral("2024-4-01"),
        QStringLiteral("2O24-04-01"),
        QStringLiteral("2024-04-01 13:45:10"),
        QStringLiteral("2024-04-01 00:00:01"),
        QStringLiteral("2024-04-01 24:00:00"),
        QStringLiteral("2024-04-01 00:00:00.000"),
        QStringLiteral("2024-04-01x00:00:00"),
        QStringLiteral("1899-12-30 00:00:00"),
        QStringLiteral("1899-12-30 00:11:15"),
        QStringLiteral("45383"),
        QStringLiteral("garbage"),
        QVariant(45383.0),
        QVariant(45383),
        QVariant(QDate(2024, 4, 1)),
        QVariant(QDateTime(QDate(2024, 4, 1), QTime(0, 0))),
        QVariant(QDate(1899, 12, 30)),
    };
    // What the text should be is not spelled out; whatever the general way gives for such a field,
    // the list must show the same.
    for (const QVariant& field : others)
        EXPECT_EQ(M::listDateText(field), general(field)) << field.toString().toStdString();
}

// ... in the order and with the separator of the date fields, month first and day first.
TEST(MatchBillToEOBDateTextTest, StoredDaysReadAsTheirDatesDo)
{
    // The two locales differ in both respects: month first with slashes, and day first with dots.
    // The fixed texts anchor the result, since the comparison that follows would also pass if both
    // ways were wrong alike.
    const struct {
        const char* locale;
        const char* listed;  // 1 March 2026
    } cases[] = {{"en_US", "03/01/26"}, {"de_DE", "01.03.26"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Set before any text is made, as both ways of writing a date follow the locale in force
        // at the time of the call.
        TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QString::fromLatin1(c.locale))));
        EXPECT_EQ(M::listDateText(QStringLiteral("2026-03-01 00:00:00")), QString::fromLatin1(c.listed));
        expectStoredDaysReadAsTheirDatesDo();
    }
}

// The main window's menu item opens the window.
class MatchBillToEOBCommandTest : public MainWindowFixture {};

TEST_P(MatchBillToEOBCommandTest, TheMenuItemOpensTheWindow)
{
    // Comes ahead of start() so that the wizards are installed by the time the menu item is looked
    // up and triggered.
    installWizards();
    ASSERT_TRUE(start());
    // Clears whatever was recorded while the main window started, so that the menu item begins
    // with an empty record.
    messageBox().reset();
    QAction* item = window->action(QStringLiteral("MatchaMedicalBilltoanExplanationofBenefits1"));
    ASSERT_TRUE(item);
    bool opened = false;
    ScriptedModalRunner runner([&](QDialog& dialog) {
        auto* match = dynamic_cast<M*>(&dialog);
        // The pointer cast gives null for any other dialog, and the chain then stops with false
        // before touching it. The state checked is that of a window with nothing picked: first
        // page, empty list, filter disabled.
        opened = match && match->page() == M::pgSelect && match->list(1)->itemCount() == 0 &&
            !match->providerFilter()->isEnabled();
        return mrCancel;
    });
    // The window is opened and run within this call, so the script has to exist before it, and its
    // result can be read directly afterwards.
    item->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(runner.runs(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, MatchBillToEOBCommandTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

}  // namespace

}  // namespace match_bill_to_eob_test
