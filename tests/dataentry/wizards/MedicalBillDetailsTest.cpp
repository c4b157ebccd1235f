// The bill's line-item editor: totals kept to the cent, the cost it proposes, the
// questions before edits are lost, and a Cancel that leaves the wizard's lines alone.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QTest>
#include <QTimer>

#include <functional>

#include "dataentry/wizards/MedicalBillDetails.h"
#include "dataentry/wizards/WizardDatabaseFixture.h"
#include "foundation/Toolbox.h"
#include "platform/SystemLocale.h"
#include "support/GridListRows.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/Calculator.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"
#include "ui/framework/Marquee.h"

namespace medical_bill_details_test {

using quillory::test::Engine;
using quillory::test::messageBox;
using quillory::test::ScriptedModalRunner;
using quillory::test::WizardDatabaseTest;

namespace {

// Each test starts with its own editor, built on the database that the base fixture prepares. The
// helpers count bill lines from zero and leave the list's heading rows out, so item 0 is the first
// line of the bill.
class BillDetailsTest : public WizardDatabaseTest {
protected:
    void SetUp() override
    {
        WizardDatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be looked for here, or the editor would be built on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        editor = std::make_unique<TfrmMedicalBillDetails>();
    }
    void TearDown() override
    {
        // The window goes first, so that it never outlives what the base fixture takes down.
        editor.reset();
        WizardDatabaseTest::TearDown();
    }

    // Types a line into the editors and saves it.
    void enter(const QString& description, const QString& cost, const QString& benefitClass = {})
    {
        editor->descriptionEdit()->setText(description);
        editor->costEdit()->setText(cost);
        // Without a class the box is left alone, and the line is saved with whatever the box holds
        // at that moment.
        if (!benefitClass.isEmpty())
            editor->benefitClassBox()->setTextValue(benefitClass);
        // A failed ASSERT here leaves only this helper. The calling test runs on with the line not
        // stored, so its later line counts and sums fail as well.
        ASSERT_TRUE(editor->saveButton()->isEnabled()) << "a changed line can be saved";
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    }
    QString cell(int column, int item) const
    {
        // The grid counts its heading rows too, so they are added to reach the line. Columns 1 to
        // 4 hold description, benefit class, cost and status.
        return editor->lineList()->getCell(column, item + editor->lineList()->getFixedRows());
    }
    // Unlike getCell, setItemIndex takes the line's own number, so no heading rows are added here.
    void select(int item) { editor->lineList()->setItemIndex(item); }

    std::unique_ptr<TfrmMedicalBillDetails> editor;
};

}  // namespace

// Each case saves its costs one by one through the editors, then compares the OK button, the
// indicator picture and both captions with the outcome in the table.
TEST_P(BillDetailsTest, OkIsEnabledOnlyWhileTheLinesAddUpToTheBillToTheCent)
{
    struct Case {
        const char* name;
        double total;
        std::vector<const char*> costs;
        bool agree;
        // The bill less its lines, so it turns negative when the lines exceed the bill: 10.00 -
        // 10.01 gives -0.01.
        double difference;
    };
    // The cases sit on or one step beside the cent. 0.10 + 0.20 as doubles is slightly more than
    // 0.30, so comparing the raw sums would keep OK disabled; counted in cents both are 30. Three
    // times 33.33 is 99.99 and must still be refused for a single cent.
    const Case cases[] = {
        {"60.00 + 40.00 make 100.00", 100.0, {"60.00", "40.00"}, true, 0.0},
        {"60.00 + 39.98 leave two cents", 100.0, {"60.00", "39.98"}, false, 0.02},
        {"thirds of a hundred in cents", 100.0, {"33.33", "33.33", "33.34"}, true, 0.0},
        {"three times 33.33 miss a cent", 100.0, {"33.33", "33.33", "33.33"}, false, 0.01},
        {"a negative adjustment", 84.50, {"100.00", "-15.50"}, true, 0.0},
        {"an adjustment too many", 84.50, {"100.00", "-15.50", "-0.01"}, false, 0.01},
        {"tenths that binary cannot hold", 0.30, {"0.10", "0.20"}, true, 0.0},
        {"0.29 of 0.30 is a cent short", 0.30, {"0.29"}, false, 0.01},
        {"lines above the bill", 10.0, {"10.01"}, false, -0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One editor serves all the cases, so both the total and the list are set anew, or the
        // lines of the case before would count in this sum.
        editor->setExpectedTotal(c.total);
        editor->loadLines({});
        for (const char* cost : c.costs)
            enter(QStringLiteral("Service"), QString::fromLatin1(cost));
        EXPECT_EQ(editor->okButton()->isEnabled(), c.agree);
        // The indicator shows picture 2 when the lines agree with the bill and picture 1 when they
        // do not.
        EXPECT_EQ(editor->indicatorImage(), c.agree ? 2 : 1);
        // The difference comes from subtracting doubles, and 100.0 - 99.98 is not exactly 0.02.
        // Both sides are therefore turned into cents before they are compared.
        EXPECT_EQ(TfrmMedicalBillDetails::toCents(editor->getDifference()),
                  TfrmMedicalBillDetails::toCents(c.difference));
        // The expected caption goes through the same formatter as the display, so this checks the
        // amount and the dollar sign rather than one fixed way of writing numbers.
        EXPECT_EQ(editor->differenceDisplay()->getCaption(),
                  QStringLiteral("$") + TToolbox::formatCurrency(c.difference));
        EXPECT_EQ(editor->expectedTotalDisplay()->getCaption(),
                  QStringLiteral("$") + TToolbox::formatCurrency(c.total));
    }
}

TEST_P(BillDetailsTest, ANewLineProposesWhatIsLeftOfTheBill)
{
    editor->setExpectedTotal(100.0);
    editor->loadLines({});
    // With no lines yet the whole bill is open. Whole amounts are exact as doubles, so they can be
    // compared directly.
    EXPECT_EQ(editor->costEdit()->getValue(), 100.0);
    EXPECT_FALSE(editor->isDirty()) << "the proposal is no edit";
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    enter(QStringLiteral("Office visit"), QStringLiteral("60.00"));
    // Saving starts the next new line at once, with 100.00 - 60.00 as its cost and an empty
    // description.
    EXPECT_EQ(editor->costEdit()->getValue(), 40.0);
    EXPECT_TRUE(editor->descriptionEdit()->text().isEmpty());
    enter(QStringLiteral("Lab work"), QStringLiteral("40.00"));
    // With nothing left over the field stays blank and does not show a zero.
    EXPECT_TRUE(editor->costEdit()->text().isEmpty()) << "nothing left to propose";
    EXPECT_EQ(editor->getItemTotal(), 100.0);
    EXPECT_EQ(editor->itemTotalDisplay()->getCaption(), QStringLiteral("$") + TToolbox::formatCurrency(100.0));
}

TEST_P(BillDetailsTest, DeletingTheOnlyLineLeavesTheWholeBillAsTheDifference)
{
    editor->setExpectedTotal(100.0);
    editor->loadLines({{QStringLiteral("Office visit"), QStringLiteral("General Medical Care"), 100.0, {}}});
    EXPECT_TRUE(editor->okButton()->isEnabled());
    // Loading lines selects none of them, and Delete depends on a selection, not just on the list
    // having lines.
    EXPECT_FALSE(editor->deleteButton()->isEnabled()) << "no line selected";
    select(0);
    // The selection was made from code, so the button states are brought up to date explicitly
    // before Delete is checked.
    editor->enableControls();
    ASSERT_TRUE(editor->deleteButton()->isEnabled());
    // The answer has to be in place before the call, because deleteLine asks its question and acts
    // on the reply before it returns.
    messageBox().answer(mrNo);
    editor->deleteLine();
    EXPECT_EQ(editor->lineCount(), 1) << "No keeps the line";
    // The line is selected again so that the second attempt does not depend on the selection
    // surviving a refused delete.
    select(0);
    messageBox().answer(mrYes);
    editor->deleteLine();
    // One question for the No and one for the Yes: a refused delete does not spare the user the
    // next question.
    ASSERT_EQ(messageBox().requests().size(), 2);
    EXPECT_EQ(messageBox().requests().last().text, "Are you sure that you want to delete the selected item?");
    EXPECT_EQ(messageBox().requests().last().topic, 1025);
    EXPECT_EQ(editor->lineCount(), 0);
    EXPECT_EQ(editor->getDifference(), 100.0);
    EXPECT_FALSE(editor->okButton()->isEnabled());
    EXPECT_EQ(editor->costEdit()->getValue(), 100.0) << "the new line proposes the whole bill";
}

TEST_P(BillDetailsTest, EditingALineShowsItsOwnClassAndCostAndWritesOverIt)
{
    editor->setExpectedTotal(80.0);
    editor->loadLines({{QStringLiteral("X-ray"), QStringLiteral("Laboratory and X-Ray"), 95.0, {}},
                       {QStringLiteral("Courtesy discount"), QStringLiteral("Specialist Care"), -15.0,
                        QStringLiteral("Partly Paid")}});
    // 95.00 - 15.00 makes the 80.00 of the bill.
    EXPECT_TRUE(editor->okButton()->isEnabled());
    // The second line is used because the two lines differ in every field, so reading a
    // neighbouring row or list entry would show.
    select(1);
    editor->editLine();
    EXPECT_EQ(editor->editedRow(), 1);
    EXPECT_EQ(editor->descriptionEdit()->text(), "Courtesy discount");
    EXPECT_EQ(editor->benefitClassBox()->getTextValue(), "Specialist Care") << "the entry itself, not the one before";
    EXPECT_EQ(editor->statusBox()->getTextValue(), "Partly Paid");
    EXPECT_EQ(editor->costEdit()->getValue(), -15.0) << "a negative adjustment is shown, not dropped";
    // Filling the editors from a stored line must not count as a change, or merely opening a line
    // would lead to a question about saving it.
    EXPECT_FALSE(editor->isDirty());
    editor->costEdit()->setText(QStringLiteral("-20.00"));
    editor->benefitClassBox()->setTextValue(QStringLiteral("Urgent Care"));
    editor->saveLine();
    // Saving while a line is being edited replaces that line. Still two lines means that none was
    // appended.
    EXPECT_EQ(editor->lineCount(), 2);
    EXPECT_EQ(cell(2, 1), "Urgent Care");
    EXPECT_EQ(cell(3, 1), "-20.00");
    // The status was not touched, so it must pass through the editors and back unchanged.
    EXPECT_EQ(cell(4, 1), "Partly Paid");
    // 95.00 - 20.00 is 75.00, five short of the bill, so OK is disabled again.
    EXPECT_EQ(editor->getItemTotal(), 75.0);
    EXPECT_FALSE(editor->okButton()->isEnabled());
    // What goes back to the wizard is read after the edit, and the whole item is compared, so a
    // field lost on the way would show even if the list looks right.
    const TBillLineItems lines = editor->saveLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1],
              (TBillLineItem{QStringLiteral("Courtesy discount"), QStringLiteral("Urgent Care"), -20.0,
                             QStringLiteral("Partly Paid")}));
}

// Under a decimal comma the list shows each cost as the cost field does, and the costs
// add up and go back to the wizard as typed.
TEST_P(BillDetailsTest, CostsUnderADecimalCommaShowAndAddUpAsTyped)
{
    // The editor already exists when the locale changes, so the decimal sign cannot be something
    // it settles once while it is being built.
    TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QStringLiteral("de_DE"))));
    editor->setExpectedTotal(1250.75);
    editor->loadLines({{QStringLiteral("X-ray"), QStringLiteral("Laboratory and X-Ray"), 1000.5, {}}});
    // A comma for the decimals and no point between the thousands: the text is the one the cost
    // field would take back.
    EXPECT_EQ(cell(3, 0), "1000,50");
    enter(QStringLiteral("Visit"), QStringLiteral("250,25"));
    EXPECT_EQ(cell(3, 1), "250,25");
    // 1000.5, 250.25 and their sum are exact in binary, so no rounding hides a misread cost. A
    // lost comma would turn 1000,50 into 100050.
    EXPECT_EQ(editor->getItemTotal(), 1250.75);
    EXPECT_TRUE(editor->okButton()->isEnabled()) << "the lines add up to the bill";
    select(0);
    editor->editLine();
    EXPECT_EQ(editor->costEdit()->getValue(), 1000.5);
    const TBillLineItems lines = editor->saveLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].cost, 1000.5);
    EXPECT_EQ(lines[1].cost, 250.25);
}

TEST_P(BillDetailsTest, UnsavedEditsAreAskedAboutBeforeTheyAreLost)
{
    editor->setExpectedTotal(50.0);
    editor->loadLines({{QStringLiteral("Visit"), QString(), 50.0, {}}});
    // A description alone is enough to mark the line as changed; the proposed cost need not be
    // touched.
    editor->descriptionEdit()->setText(QStringLiteral("Typed, not saved"));
    ASSERT_TRUE(editor->isDirty());
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    EXPECT_TRUE(editor->cancelEditsButton()->isEnabled());

    // Cancel stops the Add; the typing stays.
    messageBox().answer(mrCancel);
    // Add would clear the editors, so it asks first. Cancel must stop it before anything is
    // cleared or stored.
    editor->addLine();
    EXPECT_EQ(editor->descriptionEdit()->text(), "Typed, not saved");
    EXPECT_EQ(messageBox().requests().last().text, "Do you want to save the changes you made to this line item?");
    EXPECT_EQ(messageBox().requests().last().topic, 1024);
    // No drops it.
    messageBox().answer(mrNo);
    editor->addLine();
    EXPECT_TRUE(editor->descriptionEdit()->text().isEmpty());
    // Dropping the typed text must not store it either: the loaded line is still the only one.
    EXPECT_EQ(editor->lineCount(), 1);
    // Yes saves it before the Edit goes on.
    editor->descriptionEdit()->setText(QStringLiteral("Second"));
    // The bill of 50.00 is already covered, so this line takes the sum to 55.00. Saving a line
    // does not require the lines to agree with the bill; only OK does.
    editor->costEdit()->setText(QStringLiteral("5"));
    select(0);
    messageBox().answer(mrYes);
    editor->editLine();
    EXPECT_EQ(editor->lineCount(), 2);
    EXPECT_EQ(cell(1, 1), "Second");
    EXPECT_EQ(editor->editedRow(), 0);
    EXPECT_EQ(editor->descriptionEdit()->text(), "Visit");
    // Cancel edits: Yes clears the flag and leaves the texts.
    editor->descriptionEdit()->setText(QStringLiteral("Visit again"));
    // Cancelling the edits is itself confirmed, so this answer is used up by cancelEdits.
    messageBox().answer(mrYes);
    editor->cancelEdits();
    EXPECT_FALSE(editor->isDirty());
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_EQ(editor->descriptionEdit()->text(), "Visit again");
}

// A list of the line opened and closed again without a choice changes nothing: the new line
// stays unchanged, Add and OK ask nothing and no line is added. An entry chosen in a list,
// or a cost from the calculator, does change the line.
TEST_P(BillDetailsTest, OnlyAChoiceInAListChangesTheLine)
{
    // 99.00 of 100.00 leaves a proposal of 1.00 for each new line. The calculator step at the end
    // relies on that amount.
    editor->setExpectedTotal(100.0);
    editor->loadLines({{QStringLiteral("Visit"), QString(), 99.0, {}}});
    editor->show();
    editor->activateWindow();
    // Keyboard focus and the lists that drop down need an active window, so the test stops here if
    // it does not get one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    const struct {
        const char* name;
        std::function<void(TGridComboBox*)> act;
        bool chooses;
    } ways[] = {
        {"button, then Escape",
         [](TGridComboBox* box) {
             QTest::mouseClick(box->getButton(0), Qt::LeftButton);
             ASSERT_TRUE(box->isListVisible());
             // Moving the highlight before Escape makes the case stricter: the entry passed over
             // must not end up in the box.
             QTest::keyClick(box->list(), Qt::Key_Down);
             QTest::keyClick(box->list(), Qt::Key_Escape);
         },
         false},
        {"a letter typed, then Escape",
         [](TGridComboBox* box) {
             box->setFocus(Qt::TabFocusReason);
             // The letter goes to the box itself and opens the list. Being highlighted by a typed
             // letter is not yet a choice.
             QTest::keyClicks(box, QStringLiteral("P"));
             ASSERT_TRUE(box->isListVisible());
             QTest::keyClick(box->list(), Qt::Key_Escape);
         },
         false},
        {"button, then an entry clicked",
         [](TGridComboBox* box) {
             QTest::mouseClick(box->getButton(0), Qt::LeftButton);
             TGridListBox* list = box->list();
             // Index 1 is the second entry. visualRect is given in viewport coordinates, which is
             // why the click goes to the viewport and not to the list.
             const QRect second = list->visualRect(list->model()->index(1, 0));
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
         },
         true},
        {"a letter typed, then Enter",
         [](TGridComboBox* box) {
             box->setFocus(Qt::TabFocusReason);
             QTest::keyClicks(box, QStringLiteral("P"));
             // Return is sent to the open list and takes the entry that the letter reached, where
             // Escape in the case above gives it up.
             QTest::keyClick(box->list(), Qt::Key_Return);
         },
         true},
    };
    // Both lists go through all four ways, eight runs in one window, so each run has to begin from
    // an unchanged line.
    for (TGridComboBox* box : {editor->benefitClassBox(), editor->statusBox()})
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << box->objectName().toStdString() << ": " << way.name);
            editor->newLine();
            // Questions recorded in earlier runs are cleared, so that the check after Add sees
            // only what this run asked.
            messageBox().reset();
            way.act(box);
            // An ASSERT inside the lambda returns only from the lambda. This stops the test
            // instead of checking a box whose list never opened.
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_FALSE(box->isListVisible());
            EXPECT_EQ(box->getTextValue().isEmpty(), !way.chooses);
            EXPECT_EQ(editor->isDirty(), way.chooses);
            EXPECT_EQ(editor->saveButton()->isEnabled(), way.chooses);
            // After a choice Add would rightly ask about saving, so only the runs without a choice
            // go on to press it.
            if (way.chooses)
                continue;
            QTest::mouseClick(editor->addButton(), Qt::LeftButton);
            EXPECT_TRUE(messageBox().requests().isEmpty()) << "Add asks nothing";
            EXPECT_EQ(editor->lineCount(), 1);
        }

    // The cost the calculator pastes.
    editor->newLine();
    // The script is queued before the click that opens the calculator, because that click does not
    // return until the calculator closes. The timer fires while it is open, works the keys, pastes
    // and closes it.
    QTimer::singleShot(0, editor.get(), [] {
        QTest::keyClicks(TfrmCalculator::pasteCalculator(), QStringLiteral("0.5+0.5="));
        QTest::mouseClick(TfrmCalculator::pasteCalculator()->key(QStringLiteral("cmdPasteTo")), Qt::LeftButton);
        TfrmCalculator::pasteCalculator()->close();
    });
    QTest::mouseClick(editor->costEdit()->button(), Qt::LeftButton);
    // 0.5 + 0.5 is the same 1.00 that the new line had already proposed. The line must still count
    // as changed, so the paste itself marks it, not a comparison of old and new cost.
    EXPECT_EQ(editor->costEdit()->getValue(), 1.0);
    EXPECT_TRUE(editor->isDirty());
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    EXPECT_EQ(editor->lineCount(), 2);
    // 99.00 + 1.00 covers the bill.
    EXPECT_TRUE(editor->okButton()->isEnabled());
}

// OK while a line's changes in the editors are not saved asks about them, as Add, Edit and
// Delete do, instead of dropping them: Yes keeps them in the lines handed back (or keeps
// the window open when the lines then no longer add up), No drops them, Cancel stays.
TEST_P(BillDetailsTest, OkAsksAboutALineChangedButNotSaved)
{
    const struct {
        int answer;
        const char* cost;  // nullptr: the cost is left as it was
        // Whether OK closes the window, which is also what editLines must return.
        bool accepted;
        const char* firstLine;
    } cases[] = {{mrYes, nullptr, true, "Office visit"},
                 {mrNo, nullptr, true, "Visit"},
                 {mrCancel, nullptr, false, nullptr},
                 {mrYes, "50.00", false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << (c.cost ? c.cost : ""));
        // Built anew for each case, since an accepted run writes into them. 60.00 + 40.00 covers
        // the bill, so OK can be pressed at the start.
        TBillLineItems lines = {{QStringLiteral("Visit"), QString(), 60.0, {}},
                                {QStringLiteral("Shot"), QString(), 40.0, {}}};
        messageBox().reset();
        // The runner has to exist before editLines is called: its script plays the user while
        // editLines is running.
        ScriptedModalRunner runner([&](QDialog&) {
            select(0);
            editor->editLine();
            editor->descriptionEdit()->setText(QStringLiteral("Office visit"));
            if (c.cost)
                editor->costEdit()->setText(QString::fromLatin1(c.cost));
            // OK goes by the saved lines, not by the text in the editors. With 50.00 typed but not
            // saved the sum is still 100.00; only the Yes stores it, makes the sum 90.00 and keeps
            // the window open.
            EXPECT_TRUE(editor->okButton()->isEnabled()) << "the saved lines still add up";
            messageBox().answer(c.answer);
            QTest::mouseClick(editor->okButton(), Qt::LeftButton);
            EXPECT_EQ(editor->isVisible(), !c.accepted);
            // Ends the cases in which OK left the window open. Where OK has closed it, its own
            // result counts, as the true from editLines shows.
            return mrCancel;
        });
        editor->setExpectedTotal(100.0);
        EXPECT_EQ(editor->editLines(lines), c.accepted);
        // Exactly one question in each case: pressing OK must neither skip it nor ask it twice.
        ASSERT_EQ(messageBox().requests().size(), 1) << "the unsaved change is asked about";
        EXPECT_EQ(messageBox().requests().first().text, "Do you want to save the changes you made to this line item?");
        if (!c.accepted)
            continue;
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0].description, QString::fromLatin1(c.firstLine));
        // The cost was not edited in the accepted cases, so it stays at 60.00 whichever answer was
        // given.
        EXPECT_EQ(lines[0].cost, 60.0);
        EXPECT_EQ(lines[1].description, "Shot");
    }
}

TEST_P(BillDetailsTest, CancelLeavesTheLinesAsTheyWereAndOkWritesThemBack)
{
    // An untouched copy to compare with, because editLines is handed the other list and may write
    // into it.
    const TBillLineItems before = {{QStringLiteral("Visit"), QStringLiteral("General Medical Care"), 70.0, {}}};
    TBillLineItems lines = before;
    {
        // This runner lives only within the block, so it is gone before the second one below is
        // set up for the next run.
        ScriptedModalRunner runner([&](QDialog&) {
            // 70.00 + 30.00 covers the bill, so there is finished work to lose and OK would have
            // accepted it.
            enter(QStringLiteral("Shot"), QStringLiteral("30.00"));
            EXPECT_TRUE(editor->okButton()->isEnabled());
            messageBox().answer(mrNo);
            QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
            EXPECT_TRUE(editor->isVisible()) << "No keeps the window open";
            messageBox().answer(mrYes);
            QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
            // The click on Cancel has already closed the window, so the script adds no result of
            // its own.
            return mrNone;
        });
        editor->setExpectedTotal(100.0);
        EXPECT_FALSE(editor->editLines(lines));
        EXPECT_EQ(messageBox().requests().last().text, "Are you sure that you want to cancel the details you entered?");
    }
    // The line stored during the cancelled run stayed in the editor's own list and never reached
    // the caller's.
    EXPECT_EQ(lines, before);

    ScriptedModalRunner runner([&](QDialog&) {
        // The same editor is opened a second time. The line given up in the first run must not
        // reappear, or there would be two.
        EXPECT_EQ(editor->lineCount(), 1) << "the lines are loaded afresh";
        enter(QStringLiteral("Shot"), QStringLiteral("30.00"), QStringLiteral("Preventive Care"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        return mrNone;
    });
    EXPECT_TRUE(editor->editLines(lines));
    ASSERT_EQ(lines.size(), 2);
    // No status was chosen, so it comes back empty.
    EXPECT_EQ(lines[1], (TBillLineItem{QStringLiteral("Shot"), QStringLiteral("Preventive Care"), 30.0, QString()}));
}

TEST_P(BillDetailsTest, TwentyLinesFitTheWindow)
{
    TBillLineItems lines;
    const char* classes[] = {"General Medical Care", "Laboratory and X-Ray", "Specialist Care", "Preventive Care"};
    double total = 0;
    for (int i = 1; i <= 20; ++i) {
        const double cost = i % 7 == 0 ? -12.5 : i == 20 ? 1234.56 : 17.25 * i;
        total += cost;
        lines.append({QStringLiteral("Service line %1").arg(i), QString::fromLatin1(classes[i % 4]), cost,
                      i % 5 == 0 ? QStringLiteral("Partly Paid") : QString()});
    }
    // Half a dollar more than the lines add up to, so OK must stay disabled with the list full.
    editor->setExpectedTotal(total + 0.5);
    editor->loadLines(lines);
    EXPECT_EQ(editor->lineCount(), 20);
    EXPECT_FALSE(editor->okButton()->isEnabled());
    editor->show();
    // Lets the pending layout and paint events run before the picture is taken and the column
    // widths are read.
    QApplication::processEvents();
    quillory::test::saveScreen(editor.get(), QStringLiteral("bill_details_20_lines"));
    // Two-digit line numbers and four-digit costs are shown whole, never cut to fewer
    // digits.
    TGridListBox* list = editor->lineList();
    // Measured in the list's own font, so the check follows whatever font the list uses. The 4
    // pixels leave some room around the text.
    const QFontMetrics metrics(list->font());
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("20")) + 4, list->getColWidth(0)) << "line number";
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("1234.56")) + 4, list->getColWidth(3)) << "cost";
    EXPECT_EQ(editor->saveLines().size(), 20);
    EXPECT_EQ(editor->saveLines()[6].cost, -12.5);
}

// A line the user stores shows in the list at once: in an empty list, and below lines that
// already fill it (the list scrolls to it).
TEST_P(BillDetailsTest, AStoredLineShowsInTheList)
{
    for (const int earlier : {0, 20}) {
        SCOPED_TRACE(earlier);
        TBillLineItems lines;
        for (int i = 1; i <= earlier; ++i)
            lines.append({QStringLiteral("Earlier line %1").arg(i), QString(), 10.0, QString()});
        // A new window for each starting count replaces the fixture's editor. The new one is built
        // before the assignment destroys the old, so for a moment both exist.
        editor = std::make_unique<TfrmMedicalBillDetails>();
        // Room for the earlier lines and three more at 10.00: 30.00 for an empty list, 230.00 for
        // twenty lines. OK therefore agrees only after the third new line.
        editor->setExpectedTotal(10.0 * (earlier + 3));
        editor->loadLines(lines);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(editor->descriptionEdit(), Qt::LeftButton);
            QTest::keyClicks(editor->descriptionEdit(), QStringLiteral("New line %1").arg(i + 1));
            QTest::mouseClick(editor->costEdit(), Qt::LeftButton);
            // The field already holds a proposal, 30.00 for the first new line. Selecting it all
            // lets the typed cost replace it instead of being added to it.
            QTest::keyClick(editor->costEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor->costEdit(), QStringLiteral("10.00"));
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            ASSERT_EQ(editor->lineCount(), earlier + i + 1);
            EXPECT_EQ(cell(1, earlier + i), QStringLiteral("New line %1").arg(i + 1));
            EXPECT_EQ(cell(3, earlier + i), QStringLiteral("10.00"));
            // A line can be stored and counted and still lie below the visible part, so its place
            // on the screen is checked separately.
            EXPECT_TRUE(quillory::test::rowShows(editor->lineList(), earlier + i)) << "line " << i + 1;
            // The keys and clicks that stored it leave the next line untouched.
            EXPECT_FALSE(editor->isDirty());
            EXPECT_FALSE(editor->saveButton()->isEnabled());
        }
        EXPECT_TRUE(editor->okButton()->isEnabled());
        // Scrolling down to the new line must not go past the end and leave empty space under the
        // last row.
        EXPECT_TRUE(quillory::test::scrollsNoFurtherThanItsLastRow(editor->lineList()));
        quillory::test::saveScreen(editor.get(), QStringLiteral("bill_details_stored_after_%1").arg(earlier));
    }
}

// A person who keeps the hands on the keyboard: each access key of the editor reaches one
// control, and the Save button's own key stores the line as typed.
TEST_P(BillDetailsTest, EachAccessKeyReachesOneControlAndSavesByKeyboard)
{
    editor->setExpectedTotal(100.0);
    editor->loadLines({});
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));

    // Maps each access key to the visible controls that claim it. Qt treats a shortcut with
    // several enabled owners as ambiguous and does not simply press one of them.
    QMap<QString, QStringList> owners;
    for (QWidget* control : editor->findChildren<QWidget*>()) {
        if (!control->isVisible())
            continue;
        QKeySequence key;
        // Buttons carry the key themselves. A label's key works only through its buddy, so labels
        // without one are passed over.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            key = button->shortcut();
        else if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy())
            key = QKeySequence::mnemonic(label->text());
        if (!key.isEmpty())
            owners[key.toString()].append(control->objectName().isEmpty() ? control->property("text").toString()
                                                                           : control->objectName());
    }
    // Without this an editor with no access keys at all would pass the loop below.
    EXPECT_FALSE(owners.isEmpty());
    for (auto at = owners.cbegin(); at != owners.cend(); ++at)
        EXPECT_EQ(at.value().size(), 1) << at.key().toStdString() << ": " << at.value().join(", ").toStdString();

    QTest::mouseClick(editor->descriptionEdit(), Qt::LeftButton);
    QTest::keyClicks(editor->descriptionEdit(), QStringLiteral("Office visit"));
    QTest::keyClick(editor->descriptionEdit(), Qt::Key_Tab);
    // Tab must lead from the description straight to the cost, because the next keys are sent
    // there.
    ASSERT_EQ(QApplication::focusWidget(), editor->costEdit());
    QTest::keyClick(editor->costEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor->costEdit(), QStringLiteral("60.00"));
    const QKeySequence save = editor->saveButton()->shortcut();
    ASSERT_FALSE(save.isEmpty()) << "Save has an access key";
    // The key is pressed while the focus is still in the cost field, so the cost just typed has to
    // be stored without first leaving the field.
    QTest::keySequence(QApplication::focusWidget(), save);
    // A shortcut presses a Qt button with a short animation, and the click may follow a moment
    // later, so the stored line is waited for, up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([this] { return editor->lineCount() == 1; }, 2000));
    EXPECT_EQ(cell(1, 0), "Office visit");
    EXPECT_EQ(cell(3, 0), "60.00");
    EXPECT_FALSE(editor->isDirty());
}

// Runs every test of the suite once on each database engine.
INSTANTIATE_TEST_SUITE_P(Engines, BillDetailsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         quillory::test::engineParamName);

}  // namespace medical_bill_details_test
