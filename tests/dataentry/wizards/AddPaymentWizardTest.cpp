// The payment wizard walked through its real window on a household database: the steps
// each way through visits, the Payment and PaymentDetails rows a Finish writes, the
// breakdown taken from its editor, and a Finish whose statements fail part-way, which
// must leave nothing behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "data/DataController.h"
#include "dataentry/wizards/AddPaymentWizard.h"
#include "dataentry/wizards/HouseholdWizardFixture.h"
#include "dataentry/wizards/PaymentDetails.h"
#include "dataentry/wizards/WizardCommands.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "schemas/providers/PaymentSchema.h"
#include "shell/Main.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"

namespace add_payment_wizard_test {

using quillory::test::Engine;
using quillory::test::messageBox;
using W = TAddPaymentWizard;

namespace {

// Kept as text because the same characters are set in the date step, shown in the summary and
// expected at the end of the stored description, as in 'Lab Corp - 03/14/2026'. Where a real date
// is needed, it is converted with TDate::valueOf.
const QString kDatePaid = QStringLiteral("03/14/2026");

// What the breakdown editor gets when it opens: amounts typed by payment type, then OK
// (pressed with the mouse, so nothing happens while it is disabled) or Cancel.
struct Breakdown {
    // Keyed by payment type identifier, not by row number. The values are the characters to type,
    // so an amount such as "0.004" reaches the editor exactly as written.
    QMap<int, QString> typed;
    // When false, the amounts are still typed and the dialog is then answered with mrCancel, which
    // lets a test prove that typed amounts are thrown away.
    bool ok = true;
};

// Runs the wizard through two cooperating scripts. walk() feeds Answers to the step window, while
// the modal runner hands the breakdown dialog to answerEditor(), which reads `next`. An Answer
// that leads to the dialog must therefore fill `next` before its move is sent.
class AddPaymentWizardTest : public quillory::test::HouseholdWizardFixture {
public:
    // One answer: the step expected on screen, what is put into the window, and the move.
    struct Answer {
        // Compared with the window's step number before `set` runs, so a wizard that skipped or
        // added a step fails at that point and not at some later value.
        int step;
        // Gets the fixture as well as the window because some answers prepare something outside
        // the step, as breakdown() does with `next`.
        std::function<void(AddPaymentWizardTest&, TfrmWizard&)> set;
        TViewCommand move = vcNextStep;
    };

    // The order matters: the base fixture provides `db`, the seeds need `db`, and the runner comes
    // last because no dialog is expected before a wizard is open. The first test also calls this
    // directly for each of its walks.
    void SetUp() override
    {
        HouseholdWizardFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // test the code below would go on with a database that may not be there.
        if (HasFatalFailure())
            return;
        main = std::make_unique<TfrmMain>();
        // Two parallel sets of rows, numbered 2 and 3: account, bill and visit 2 belong to
        // provider 2, and those numbered 3 to provider 3. Provider 2 differs in ClaimSubmissionBy
        // = 2, which the walks rely on to get payment type 6 preset. Parents are inserted before
        // the rows that refer to them. No visit is seeded as 1, the number the tests expect on a
        // payment without a chosen visit.
        const char* seeds[] = {
            "INSERT INTO Person ( Identifier, Description, FirstName, LastName ) VALUES ( 2, 'Doe, Ann', 'Ann', 'Doe' "
            ")",
            "INSERT INTO Policy ( Identifier, Description ) VALUES ( 2, 'Acme - PPO' )",
            "INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName, ClaimSubmissionBy ) VALUES ( 2, "
            "'Smith Clinic', 'Smith Clinic', 2 )",
            "INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName, ClaimSubmissionBy ) VALUES ( 3, "
            "'Lab Corp', 'Lab Corp', 1 )",
            "INSERT INTO HealthcareProviderAccount ( Identifier, Description, HealthcareProviderID, PersonID ) VALUES "
            "( 2, 'John Smith For Ann Doe', 2, 2 )",
            "INSERT INTO HealthcareProviderAccount ( Identifier, Description, HealthcareProviderID, PersonID ) VALUES "
            "( 3, 'Lab Corp For Ann Doe', 3, 2 )",
            "INSERT INTO MedicalBill ( Identifier, Description, ProviderAccountID ) VALUES ( 2, 'Smith Clinic - INV-1 "
            "03/01/2026', 2 )",
            "INSERT INTO MedicalBill ( Identifier, Description, ProviderAccountID ) VALUES ( 3, 'Lab Corp - L-9 "
            "03/02/2026', 3 )",
            "INSERT INTO MedicalVisit ( Identifier, Description, ProviderID, PersonID ) VALUES ( 2, 'Smith Clinic - "
            "03/01/2026', 2, 2 )",
            "INSERT INTO MedicalVisit ( Identifier, Description, ProviderID, PersonID ) VALUES ( 3, 'Lab Corp - "
            "03/02/2026', 3, 2 )",
        };
        for (const char* seed : seeds)
            ASSERT_TRUE(db->exec(QString::fromUtf8(seed))) << seed;
        // The cast is to a reference, so a dialog other than the breakdown editor throws
        // std::bad_cast instead of being answered by mistake.
        editor = std::make_unique<quillory::test::ScriptedModalRunner>(
            [this](QDialog& dialog) { return answerEditor(dynamic_cast<TfrmPaymentDetails&>(dialog)); });
    }

    // Takes things down in reverse: a wizard the test left open, then objects waiting for
    // deletion, then the runner and the main window, and the database fixture last.
    void TearDown() override
    {
        if (controller)
            delete controller.data();
        // deleteLater() takes effect when its event is delivered, and no event loop is running
        // here. Delivering those events now destroys the waiting objects while the main window and
        // the database still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        editor.reset();
        main.reset();
        // The writer is static and so outlives the test. The letter test installs a lambda that
        // refers to its local variables, and the walks without a letter step depend on no writer
        // being set.
        W::setClaimLetterWriter({});
        HouseholdWizardFixture::TearDown();
    }

    // Plays the user in the breakdown dialog. It first records what the dialog shows, then types
    // the amounts from `next`, then presses OK or cancels. Recording comes first so that
    // shownInEditor holds what the wizard passed in and not what was typed here.
    int answerEditor(TfrmPaymentDetails& details)
    {
        shownInEditor.clear();
        // A negative row amount means the row is empty, so such rows stay out of the map and a
        // test can ask whether the editor opened with nothing entered.
        for (int row = 0; row < TfrmPaymentDetails::kRowCount; ++row)
            if (details.getRowAmount(row) >= 0)
                shownInEditor[details.getRowType(row)] = details.getRowAmount(row);
        expectedInEditor = details.expectedTotal();
        // Rows are found by their payment type, so the order of the rows does not matter. A type
        // without a row is passed over silently, and a row whose type is not in `typed` keeps the
        // amount it opened with.
        for (auto it = next.typed.cbegin(); it != next.typed.cend(); ++it)
            for (int row = 0; row < TfrmPaymentDetails::kRowCount; ++row)
                if (details.getRowType(row) == it.key()) {
                    // Selecting the old text first makes the keys replace it; otherwise 10.00
                    // would be typed into an existing 50.00. The Tab moves the focus out of the
                    // field, as a user would before reaching for OK.
                    TRealEdit* edit = details.rowEditor(row);
                    edit->setFocus();
                    edit->selectAll();
                    QTest::keyClicks(edit, it.value());
                    QTest::keyClick(edit, Qt::Key_Tab);
                }
        if (!next.ok)
            return mrCancel;
        QTest::mouseClick(details.okButton(), Qt::LeftButton);
        return mrCancel;  // OK was disabled: the window is still open
    }

    // Usable only while the wizard is open: once the controller is gone, the cast gives null and
    // the dereference is invalid. Tests therefore read the payment and the breakdown before a
    // Finish that succeeds.
    W& wizard() { return *dynamic_cast<W*>(controller.data()); }

    void open()
    {
        auto* started = new W(std::make_unique<TfrmWizard>());
        // Set before run(), because run() may already end the wizard, as it does when there is no
        // provider, and the test must be able to see that afterwards.
        controller = started;
        started->run();
        window = dynamic_cast<TfrmWizard*>(started->wizard());
    }

    // Gives the answers in turn; each must find its step on screen.
    void walk(const std::vector<Answer>& answers)
    {
        // A failed ASSERT here returns from walk() and not from the test. That is why the tests
        // check the step number again after a walk before they send Finish.
        for (const Answer& answer : answers) {
            ASSERT_FALSE(controller.isNull());
            ASSERT_EQ(window->getStepNumber(), answer.step) << "before the answer for step " << answer.step;
            // The value goes into the window before the move, since the move is what makes the
            // wizard take the answer and pick the next step.
            answer.set(*this, *window);
            command(answer.move);
        }
    }

    // With the default empty condition the whole table is counted, which is how tests show that no
    // extra rows were written beside the expected ones.
    int count(const QString& table, const QString& where = QString()) { return rows(table, where); }
    QVariant value(const QString& select) { return db->value(select); }
    // Builds the condition through the data controller rather than a fixed literal, because the
    // same tests run on two database engines.
    QString datePaidIs() const
    {
        return QStringLiteral("DatePaid = ") + TDataController::instance()->QDate(TDate::valueOf(kDatePaid));
    }

    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<quillory::test::ScriptedModalRunner> editor;
    // Stays in force until another breakdown() answer replaces it; answerEditor() does not reset
    // it after use.
    Breakdown next;
    // Amounts by payment type as they stood at the latest opening of the editor, before anything
    // was typed.
    QMap<int, double> shownInEditor;
    double expectedInEditor = 0.0;
};

using Answer = AddPaymentWizardTest::Answer;

// Moves on without touching the step, so whatever the wizard preset or remembered there is what
// gets stored.
Answer pass(int step)
{
    return {step, [](AddPaymentWizardTest&, TfrmWizard&) {}};
}
Answer choose(int step, int id)
{
    return {step, [id](AddPaymentWizardTest&, TfrmWizard& w) { w.setChooserValue(id); }};
}
// Checks a value the wizard itself should have filled in, then moves on without changing it. The
// check is not fatal, so the rest of the walk and the database checks still run. An identifier of
// -1 stands for nothing chosen.
Answer expectChosen(int step, int id)
{
    return {step, [id](AddPaymentWizardTest&, TfrmWizard& w) {
                EXPECT_EQ(w.getChooserValue(), id) << "on step " << w.getStepNumber();
            }};
}
Answer datePaid(int step = W::sDatePaid)
{
    return {step, [](AddPaymentWizardTest&, TfrmWizard& w) { w.setDateText(kDatePaid); }};
}
Answer amount(const QString& value)
{
    return {W::sAmount, [value](AddPaymentWizardTest&, TfrmWizard& w) { w.currencyEdit()->setText(value); }};
}
// Answering No makes the wizard ask for a single payment type next, while Yes with the editor
// leads straight to the bill step. The lists of answers in the tests differ accordingly.
Answer noBreakdown()
{
    return {W::sBreakdown, [](AddPaymentWizardTest&, TfrmWizard& w) { w.setYesNoValue(false); }};
}
// Says Yes and leaves the script for the editor in `next`, to be picked up when the move that
// follows opens the dialog. The Breakdown is captured by value because callers pass a temporary
// that is gone by the time the answer runs.
Answer breakdown(const Breakdown& entered)
{
    return {W::sBreakdown, [entered](AddPaymentWizardTest& t, TfrmWizard& w) {
                w.setYesNoValue(true);
                t.next = entered;
            }};
}
// The step given is the one being left, not the one arrived at: back(W::sMedicalBill) expects the
// bill step on screen and then presses Back.
Answer back(int step)
{
    return {step, [](AddPaymentWizardTest&, TfrmWizard&) {}, vcBackStep};
}

// The answers up to the breakdown question, for an account.
std::vector<Answer> upToBreakdown(int account, const QString& paid = QStringLiteral("80.00"))
{
    // Leaves the wizard on the breakdown question. The default of 80.00 is the sum that the 50.00
    // and 30.00 breakdowns in the tests are made to match.
    return {pass(W::sWelcome), datePaid(), choose(W::sProviderAccount, account), amount(paid)};
}

// Lets a test write the common opening followed by its own answers. The right side has to be
// spelled std::vector<Answer>{...}, since a bare braced list cannot be an operand of an operator.
std::vector<Answer> operator+(std::vector<Answer> a, const std::vector<Answer>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A way through the wizard and what Finish must have written.
struct Walk {
    const char* name;
    std::vector<Answer> answers;
    // Runs after the wizard has ended, so it may look at the database but not at the window or
    // wizard().
    std::function<void(AddPaymentWizardTest&)> check;
};

}  // namespace

// Each walk must arrive at the summary before Finish is sent, so a wrong route is reported as such
// and not as a missing row. The walks then share the checks on broadcasts and the remembered view,
// and add their own on the rows.
TEST_P(AddPaymentWizardTest, EachWayThroughVisitsItsStepsAndWritesItsRows)
{
    const std::vector<Walk> walks = {
        {"no breakdown, type 3, no bill or visit",
         upToBreakdown(3) +
             std::vector<Answer>{noBreakdown(), choose(W::sPaymentType, 3), pass(W::sMedicalBill),
                                 pass(W::sMedicalVisit)},
         [](AddPaymentWizardTest& t) {
             ASSERT_EQ(t.count("Payment"), 1);
             // The two skipped choices are stored differently: no bill becomes NULL, but no visit
             // becomes MedicalVisitID 1.
             EXPECT_EQ(t.count("Payment",
                               "Amount = 80 AND PaymentTypeID = 3 AND ProviderAccountID = 3 AND "
                               "MedicalVisitID = 1 AND MedicalBillID IS NULL AND Description = "
                               "'Lab Corp - 03/14/2026' AND " +
                                   t.datePaidIs()),
                       1);
             // Even without a breakdown the payment gets one detail row, holding the whole amount
             // and the type of the payment itself.
             ASSERT_EQ(t.count("PaymentDetails"), 1);
             EXPECT_EQ(t.count("PaymentDetails",
                               "Amount = 80 AND PaymentTypeID = 3 AND PaymentID = ( SELECT "
                               "Identifier FROM Payment )"),
                       1);
         }},
        {"a breakdown, tied to a bill and a visit",
         upToBreakdown(3) +
             std::vector<Answer>{breakdown({{{1, "50.00"}, {2, "30.00"}}, true}),
                                 {W::sMedicalBill,
                                  [](AddPaymentWizardTest&, TfrmWizard& w) {
                                      // Two bills are seeded, but bill 2 belongs to account 2, so
                                      // account 3 must leave one in the list.
                                      ASSERT_EQ(w.chooserList()->count(), 1) << "the account's bills only";
                                      EXPECT_EQ(w.chooserList()->item(0)->text(), "Lab Corp - L-9 03/02/2026");
                                      w.setChooserValue(3);
                                  }},
                                 {W::sMedicalVisit,
                                  [](AddPaymentWizardTest&, TfrmWizard& w) {
                                      ASSERT_EQ(w.chooserList()->count(), 1) << "the provider's visits only";
                                      w.setChooserValue(3);
                                  }}},
         [](AddPaymentWizardTest& t) {
             // With a breakdown the payment row has no type of its own; the types 1 and 2 are
             // found on the two detail rows, whose 50 and 30 make up the 80.
             EXPECT_EQ(t.count("Payment",
                               "Amount = 80 AND PaymentTypeID IS NULL AND ProviderAccountID = 3 AND "
                               "MedicalVisitID = 3 AND MedicalBillID = 3"),
                       1);
             EXPECT_EQ(t.count("PaymentDetails"), 2);
             EXPECT_EQ(t.count("PaymentDetails", "Amount = 50 AND PaymentTypeID = 1"), 1);
             EXPECT_EQ(t.count("PaymentDetails", "Amount = 30 AND PaymentTypeID = 2"), 1);
         }},
        {"a provider whose claims the patient submits presets type 6; no letter writer: no letter step",
         upToBreakdown(2, QStringLiteral("25")) +
             std::vector<Answer>{noBreakdown(), expectChosen(W::sPaymentType, 6), pass(W::sMedicalBill),
                                 pass(W::sMedicalVisit)},
         [](AddPaymentWizardTest& t) {
             // Type 6 was not chosen in the walk. It comes from provider 2, seeded with
             // ClaimSubmissionBy = 2, and has to reach both the payment and its detail row.
             EXPECT_EQ(t.count("Payment",
                               "Amount = 25 AND PaymentTypeID = 6 AND ProviderAccountID = 2 AND "
                               "Description = 'Smith Clinic - 03/14/2026'"),
                       1);
             EXPECT_EQ(t.count("PaymentDetails", "Amount = 25 AND PaymentTypeID = 6"), 1);
         }},
        {"a type chosen before the claim provider is not replaced",
         upToBreakdown(3, QStringLiteral("40")) +
             std::vector<Answer>{noBreakdown(), choose(W::sPaymentType, 3), back(W::sMedicalBill),
                                 back(W::sPaymentType), back(W::sBreakdown), back(W::sAmount),
                                 choose(W::sProviderAccount, 2), pass(W::sAmount), noBreakdown(),
                                 expectChosen(W::sPaymentType, 3), pass(W::sMedicalBill), pass(W::sMedicalVisit)},
         [](AddPaymentWizardTest& t) {
             // Account 2 would preset type 6, as the walk before this one shows. Here type 3 was
             // picked by hand while account 3 was chosen, and it must survive going back and
             // changing the account.
             EXPECT_EQ(t.count("Payment", "PaymentTypeID = 3 AND ProviderAccountID = 2"), 1);
             EXPECT_EQ(t.count("PaymentDetails", "Amount = 40 AND PaymentTypeID = 3"), 1);
         }},
        {"a breakdown entered, then No: one row for the whole amount",
         upToBreakdown(3) +
             std::vector<Answer>{breakdown({{{1, "50.00"}, {2, "30.00"}}, true}), back(W::sMedicalBill), noBreakdown(),
                                 choose(W::sPaymentType, 5), pass(W::sMedicalBill), pass(W::sMedicalVisit)},
         [](AddPaymentWizardTest& t) {
             EXPECT_EQ(t.count("Payment", "PaymentTypeID = 5"), 1);
             EXPECT_EQ(t.count("PaymentDetails"), 1);
             // The 50 and 30 entered earlier must leave no trace: the count of one row and this
             // amount of 80 together show that the later No won.
             EXPECT_EQ(t.count("PaymentDetails", "Amount = 80 AND PaymentTypeID = 5"), 1);
         }},
        {"a bill and a visit chosen, then another account: they are not kept",
         upToBreakdown(3) +
             std::vector<Answer>{noBreakdown(), choose(W::sPaymentType, 3), choose(W::sMedicalBill, 3),
                                 choose(W::sMedicalVisit, 3), back(W::sSummary), back(W::sMedicalVisit),
                                 back(W::sMedicalBill), back(W::sPaymentType), back(W::sBreakdown), back(W::sAmount),
                                 choose(W::sProviderAccount, 2), pass(W::sAmount), noBreakdown(), pass(W::sPaymentType),
                                 expectChosen(W::sMedicalBill, -1), expectChosen(W::sMedicalVisit, -1)},
         [](AddPaymentWizardTest& t) {
             // Bill 3 and visit 3 belong to the first provider, so keeping them would tie a
             // payment for account 2 to someone else's bill. Both are stored as if nothing had
             // been chosen: NULL and 1.
             EXPECT_EQ(t.count("Payment", "ProviderAccountID = 2 AND MedicalBillID IS NULL AND MedicalVisitID = 1"), 1);
         }},
    };

    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        // Every way starts from the same household.
        TearDown();
        // gtest has already run SetUp once before the body and will run TearDown once after it.
        // Tearing down first and setting up second keeps the calls paired and leaves the last
        // household for gtest to take down.
        SetUp();
        // An ASSERT that fails inside SetUp ends only that call, so the failure has to be looked
        // for here before a wizard is opened.
        ASSERT_FALSE(HasFatalFailure());
        open();
        walk(w.answers);
        ASSERT_FALSE(controller.isNull());
        ASSERT_EQ(window->getStepNumber(), W::sSummary);
        command(vcFinish);
        ASSERT_TRUE(ended());
        w.check(*this);
        // One broadcast per table and not per row: the walk with two detail rows expects the same
        // two entries, with the payment first.
        EXPECT_EQ(listener->tables(), (QStringList{"Payment", "PaymentDetails"}));
        // Finishing from the step view remembers "NO" for the form view; the form test further
        // down expects "YES" after finishing from the form.
        EXPECT_EQ(main->getPermanentValue(QStringLiteral("FormView.AddPayment.Add")), "NO");
    }
}

// One Enter is one command: on the visit, the step before the summary, Enter shows the
// summary and stores nothing yet; the next Enter finishes and stores what was given.
TEST_P(AddPaymentWizardTest, OneEnterOnTheStepBeforeTheSummaryShowsTheSummaryAndStoresNothing)
{
    open();
    activate();
    walk(upToBreakdown(3) + std::vector<Answer>{noBreakdown(), choose(W::sPaymentType, 3), pass(W::sMedicalBill)});
    ASSERT_EQ(window->getStepNumber(), int(W::sMedicalVisit));
    // The visit chosen with a click on its row; Enter in the list.
    TLiteListBox* visits = window->chooserList();
    ASSERT_EQ(visits->count(), 1);
    // visualItemRect() gives viewport coordinates, so the click has to be sent to the viewport and
    // not to the list box itself.
    QTest::mouseClick(visits->viewport(), Qt::LeftButton, {}, visits->visualItemRect(visits->item(0)).center());
    ASSERT_EQ(window->getChooserValue(), 3);
    pressEnter();
    EXPECT_EQ(window->getStepNumber(), int(W::sSummary));
    ASSERT_FALSE(ended()) << "the wizard finished on the press that showed its summary";
    EXPECT_EQ(count("Payment"), 0);

    pressEnter();
    ASSERT_TRUE(ended());
    EXPECT_EQ(
        count("Payment",
              "Amount = 80 AND PaymentTypeID = 3 AND ProviderAccountID = 3 AND MedicalVisitID = 3 AND " + datePaidIs()),
        1);
    EXPECT_EQ(count("PaymentDetails", "Amount = 80 AND PaymentTypeID = 3"), 1);
}

TEST_P(AddPaymentWizardTest, TheBreakdownEditorGetsTheAmountAndTheRowsEnteredSoFar)
{
    open();
    // 0.004 is no amount to keep; OK stays disabled while the rows do not add up, and
    // Cancel keeps what was entered before.
    walk(upToBreakdown(3) + std::vector<Answer>{breakdown({{{1, "50.00"}, {2, "29.99"}, {4, "0.004"}}, true})});
    EXPECT_EQ(editor->runs(), 1);
    EXPECT_DOUBLE_EQ(expectedInEditor, 80.0);
    EXPECT_TRUE(wizard().breakdown().isEmpty()) << "OK could not be pressed";
    walk({back(W::sMedicalBill), breakdown({{{1, "50.00"}, {2, "30.00"}, {4, "0.004"}}, true})});
    // Three amounts were typed, but 0.004 leaves no entry, so the two that remain add up to the
    // 80.00 paid.
    ASSERT_EQ(wizard().breakdown().size(), 2);
    EXPECT_EQ(wizard().breakdown()[0], (W::TBreakdownEntry{50.0, 1}));
    EXPECT_EQ(wizard().breakdown()[1], (W::TBreakdownEntry{30.0, 2}));
    // Opened again: the rows entered are shown; Cancel keeps them.
    walk({back(W::sMedicalBill), breakdown({{{1, "10.00"}}, false})});
    // Still 50 although 10.00 was typed during this opening, because the amounts are recorded
    // before the typing. The check on the breakdown further down shows that the 10.00 was dropped
    // with Cancel.
    EXPECT_EQ(shownInEditor.value(1), 50.0);
    EXPECT_EQ(shownInEditor.value(2), 30.0);
    EXPECT_EQ(wizard().breakdown().size(), 2);
    EXPECT_EQ(wizard().breakdown()[0].amount, 50.0);
    EXPECT_EQ(window->getStepNumber(), W::sMedicalBill) << "the type step is skipped with a breakdown";
    quillory::test::saveScreen(window, QStringLiteral("payment_wizard_bill"));
}

// A payment type removed from the list while the wizard is open: its row is gone from the
// editor, Cancel keeps its amount in the breakdown and OK drops it.
TEST_P(AddPaymentWizardTest, ABreakdownTypeNoRowShowsIsDroppedOnlyOnOk)
{
    open();
    walk(upToBreakdown(3) + std::vector<Answer>{breakdown({{{7, "80.00"}}, true})});
    ASSERT_EQ(wizard().breakdown(), (QList<W::TBreakdownEntry>{{80.0, 7}}));
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM PaymentTypeList WHERE Identifier = 7")));
    int result = 0;
    // The DELETE went straight to the database, so the test itself announces that the table
    // changed, which gives the open wizard the chance to load the shortened list.
    TCustomControllerManager::instance().viewListener(vcTableChanged, -1, result, nullptr,
                                                      QStringLiteral("PaymentTypeList"));
    walk({back(W::sMedicalBill), breakdown({{}, false})});
    // The wizard still holds 80.0 for type 7, but there is no row left to show it in, so the
    // editor opens empty.
    EXPECT_TRUE(shownInEditor.isEmpty());
    EXPECT_EQ(wizard().breakdown(), (QList<W::TBreakdownEntry>{{80.0, 7}}));
    // Type 1 alone now covers the 80.00. Had the hidden entry for type 7 been kept as well, the
    // breakdown would hold two entries worth 160.
    walk({back(W::sMedicalBill), breakdown({{{1, "80.00"}}, true})});
    EXPECT_EQ(wizard().breakdown(), (QList<W::TBreakdownEntry>{{80.0, 1}}));
}

// The amount changed after the breakdown was entered: Finish says so and goes back to the
// breakdown question instead of storing rows that do not add up to the payment.
TEST_P(AddPaymentWizardTest, ABreakdownThatNoLongerAddsUpIsAskedForAgain)
{
    open();
    // The way back goes from the bill step straight to the breakdown question, since the type step
    // is skipped with a breakdown. After the amount becomes 90.00, the editor is cancelled, which
    // keeps 50 + 30 = 80 and lets the walk reach the summary with a mismatch of 10.
    walk(upToBreakdown(3) +
         std::vector<Answer>{breakdown({{{1, "50.00"}, {2, "30.00"}}, true}), pass(W::sMedicalBill),
                             pass(W::sMedicalVisit), back(W::sSummary), back(W::sMedicalVisit), back(W::sMedicalBill),
                             back(W::sBreakdown), amount(QStringLiteral("90.00")), breakdown({{}, false}),
                             pass(W::sMedicalBill), pass(W::sMedicalVisit)});
    ASSERT_EQ(window->getStepNumber(), W::sSummary);
    messageBox().reset();
    // Queued before Finish, because the message is shown while the command is still running.
    messageBox().answer(mrOk);
    command(vcFinish);
    EXPECT_FALSE(ended());
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_TRUE(messageBox().requests().first().text.startsWith(
        QStringLiteral("The breakdown of this payment does not add up to its Amount Paid.")));
    EXPECT_EQ(window->getStepNumber(), W::sBreakdown);
    EXPECT_EQ(count("Payment"), 0);
    // Only type 1 is retyped. Type 2 keeps the 30.00 it opened with, so 60 + 30 matches the new
    // amount of 90 and OK can be pressed.
    walk({breakdown({{{1, "60.00"}}, true}), pass(W::sMedicalBill), pass(W::sMedicalVisit)});
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(count("Payment", "Amount = 90"), 1);
    EXPECT_EQ(count("PaymentDetails", "Amount = 60 AND PaymentTypeID = 1"), 1);
    EXPECT_EQ(count("PaymentDetails", "Amount = 30 AND PaymentTypeID = 2"), 1);
    EXPECT_EQ(count("PaymentDetails"), 2);
}

TEST_P(AddPaymentWizardTest, TheSummaryListsTheAnswers)
{
    // The two cases differ in which lines appear as well as in their values: type 6 adds a line
    // about the reimbursement letter, and a skipped bill or visit is listed as "Not Specified."
    // instead of being left out.
    const struct {
        const char* name;
        std::vector<Answer> answers;
        QStringList lines;
    } cases[] = {
        {"with a bill and a visit",
         upToBreakdown(3) +
             std::vector<Answer>{noBreakdown(), choose(W::sPaymentType, 3), choose(W::sMedicalBill, 3),
                                 choose(W::sMedicalVisit, 3)},
         {"Date Paid: \t03/14/2026", "Amount Paid: \t$" + TToolbox::formatCurrency(80.0),
          "Healthcare Provider: \tLab Corp For Ann Doe", "Payment Type: \tCo-insurance",
          "Bill: \tLab Corp - L-9 03/02/2026", "Visit: \tLab Corp - 03/02/2026"}},
        {"the claim type, without bill or visit",
         upToBreakdown(2, QStringLiteral("12.50")) +
             std::vector<Answer>{noBreakdown(), pass(W::sPaymentType), pass(W::sMedicalBill), pass(W::sMedicalVisit)},
         {"Date Paid: \t03/14/2026", "Amount Paid: \t$" + TToolbox::formatCurrency(12.5),
          "Healthcare Provider: \tJohn Smith For Ann Doe", "Payment Type: \tTo Be Reimbursed by the Insurer",
          "Reimbursement Letter: \tWrite the claim for this payment later.", "Bill: \tNot Specified.",
          "Visit: \tNot Specified."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        walk(c.answers);
        ASSERT_EQ(window->getStepNumber(), W::sSummary);
        EXPECT_EQ(summary(), c.lines);
        quillory::test::saveScreen(window, QStringLiteral("payment_wizard_summary"));
        // The wizard is still on its summary, so it is deleted before the next case opens another.
        // Nothing has been stored, and the household can be used again as it is.
        delete controller.data();
    }
}

TEST_P(AddPaymentWizardTest, TheLetterStepAndTheLetterFollowThePaymentType)
{
    const struct {
        const char* name;
        std::vector<Answer> answers;
        // Expected calls of the letter writer. The wish for a letter comes from the provider and
        // can outlast the type: in the third case type 6 is replaced by 3, no letter step appears,
        // and the letter is still written.
        int lettersWritten;
    } cases[] = {
        {"type 6 preset, the letter wanted",
         upToBreakdown(2) +
             std::vector<Answer>{noBreakdown(),
                                 pass(W::sPaymentType),
                                 pass(W::sMedicalBill),
                                 pass(W::sMedicalVisit),
                                 {W::sClaimLetter,
                                  [](AddPaymentWizardTest&, TfrmWizard& w) {
                                      // Looks at the preset answer and leaves it alone, so the
                                      // letter that follows is due to the provider and not to the
                                      // test.
                                      EXPECT_TRUE(w.getYesNoValue()) << "preset by the provider";
                                  }}},
         1},
        {"type 6 chosen, the letter declined",
         upToBreakdown(3) +
             std::vector<Answer>{
                 noBreakdown(),
                 choose(W::sPaymentType, 6),
                 pass(W::sMedicalBill),
                 pass(W::sMedicalVisit),
                 {W::sClaimLetter, [](AddPaymentWizardTest&, TfrmWizard& w) { w.setYesNoValue(false); }}},
         0},
        {"type 6 preset, then another type: no letter step, the letter still wanted",
         upToBreakdown(2) +
             std::vector<Answer>{noBreakdown(), choose(W::sPaymentType, 3), pass(W::sMedicalBill),
                                 pass(W::sMedicalVisit)},
         1},
        {"another type from the start: no letter step and no letter",
         upToBreakdown(3) +
             std::vector<Answer>{noBreakdown(), choose(W::sPaymentType, 3), pass(W::sMedicalBill),
                                 pass(W::sMedicalVisit)},
         0},
    };
    // The household is not renewed between cases, so payments pile up. The four cases use
    // different pairs of account and type; a new case repeating a pair with the same amount and
    // date would bring up the question about a similar payment.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int written = 0;
        // Starts at -1, a value no row count can have, so a writer that was not called cannot be
        // mistaken for one that saw an empty table.
        int paymentsSeen = -1;
        // Captures this iteration's locals by reference. It is replaced at the start of the next
        // case, and TearDown() clears the last one.
        W::setClaimLetterWriter([&] {
            ++written;
            paymentsSeen = count("Payment");
        });
        const int before = count("Payment");
        open();
        walk(c.answers);
        ASSERT_EQ(window->getStepNumber(), W::sSummary);
        command(vcFinish);
        ASSERT_TRUE(ended());
        EXPECT_EQ(written, c.lettersWritten);
        if (written) {
            EXPECT_EQ(paymentsSeen, before + 1) << "the letter is written once the payment is stored";
        }
    }
}

// Another payment of the same type and amount to the same account on the same day.
TEST_P(AddPaymentWizardTest, ASimilarPaymentIsQuestionedAndTheAnswerDecidesWhereTheWizardGoes)
{
    // Matches the walk below in account 3, type 3, amount 80 and date, the four things that make a
    // payment similar.
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO Payment ( Identifier, Description, ProviderAccountID, "
                                "PaymentTypeID, Amount, %1 ) VALUES ( 7, 'Lab Corp - 03/14/2026', 3, 3, 80, %2 )")
                     .arg(QStringLiteral("DatePaid"), TDataController::instance()->QDate(TDate::valueOf(kDatePaid)))));
    const struct {
        int answer;
        int stepAfter;  // 0: the wizard ended
    } answers[] = {{mrYes, W::sDatePaid}, {mrNo, W::sMedicalBill}, {mrCancel, 0}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        messageBox().reset();
        open();
        walk(upToBreakdown(3) + std::vector<Answer>{noBreakdown()});
        // Queued while the type step is on screen: the type is the last of the compared values to
        // be given, so the question comes with the move off this step.
        messageBox().answer(a.answer);
        walk({choose(W::sPaymentType, 3)});
        ASSERT_EQ(messageBox().requests().size(), 1);
        if (a.stepAfter == 0) {
            EXPECT_TRUE(ended());
            // The one row is the payment inserted at the top of the test.
            EXPECT_EQ(count("Payment"), 1) << "nothing stored";
            continue;
        }
        EXPECT_EQ(window->getStepNumber(), a.stepAfter);
        // Yes sends the wizard back to the date and clears the type to -1, whereas No carries on
        // with the type just chosen.
        EXPECT_EQ(wizard().payment().getPaymentTypeID(), a.answer == mrNo ? 3 : -1);
        delete controller.data();
    }
}

// A Finish that stores the payment and two breakdown rows, with one of those statements
// refused: nothing is kept, nothing is broadcast, the wizard stays open with its answers,
// and the next Finish writes every row once.
TEST_P(AddPaymentWizardTest, AFailingStatementAnywhereInTheFinishLeavesNothing)
{
    // The refused statement is the payment itself, then the first detail row, then the second. In
    // the later cases, earlier statements of the same Finish have already succeeded and must be
    // undone.
    const struct {
        const char* table;
        const char* condition;
    } cases[] = {{"Payment", "$.Amount = 80"},
                 {"PaymentDetails", "$.PaymentTypeID = 1"},
                 {"PaymentDetails", "$.PaymentTypeID = 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.condition);
        // The previous case ended with a successful Finish, so its rows are removed to let the
        // counts below start from zero. The details go first because they refer to the payment.
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM PaymentDetails")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Payment")));
        listener->heard.clear();
        open();
        walk(upToBreakdown(3) +
             std::vector<Answer>{breakdown({{{1, "50.00"}, {2, "30.00"}}, true}), pass(W::sMedicalBill),
                                 pass(W::sMedicalVisit)});
        ASSERT_EQ(window->getStepNumber(), W::sSummary);

        // Set up only once the summary is reached, so the refusal meets the statements of Finish
        // and nothing on the way there.
        ASSERT_TRUE(db->refuse(QString::fromLatin1(c.table), QString::fromLatin1(c.condition)));
        messageBox().reset();
        // More answers than the test insists on: it requires at least one message and leaves their
        // exact number open.
        for (int i = 0; i < 4; ++i)
            messageBox().answer(mrCancel);
        command(vcFinish);
        EXPECT_FALSE(messageBox().requests().isEmpty()) << "the database error is shown";
        ASSERT_FALSE(ended()) << "the wizard stays open";
        EXPECT_EQ(window->getStepNumber(), W::sSummary);
        EXPECT_EQ(count("Payment"), 0);
        EXPECT_EQ(count("PaymentDetails"), 0);
        EXPECT_TRUE(listener->heard.isEmpty());
        // The payment object has to be rolled back along with the database. If it kept an
        // identifier or counted as stored, the second Finish could not insert it as a new row.
        EXPECT_TRUE(wizard().payment().isNewRecord());
        EXPECT_EQ(wizard().payment().getIdentifier(), -1);
        // The row gets MedicalVisitID 1 when no visit is chosen, as the second Finish shows. That
        // substitute must not stay behind in the wizard's own payment.
        EXPECT_EQ(wizard().payment().getMedicalVisitID(), -1) << "no visit chosen stays so";
        EXPECT_EQ(wizard().breakdown().size(), 2);

        ASSERT_TRUE(db->allow(QString::fromLatin1(c.table)));
        messageBox().reset();
        // Sent without walking again, which proves that the answers and both breakdown rows
        // survived the failure.
        command(vcFinish);
        EXPECT_TRUE(messageBox().requests().isEmpty());
        ASSERT_TRUE(ended());
        ASSERT_EQ(count("Payment"), 1);
        const int payment = value(QStringLiteral("SELECT Identifier FROM Payment")).toInt();
        EXPECT_EQ(count("Payment", QStringLiteral("Amount = 80 AND MedicalVisitID = 1")), 1);
        EXPECT_EQ(count("PaymentDetails"), 2);
        // Both details must carry the identifier of the payment that was stored in the end, not
        // one left over from the failed attempt.
        EXPECT_EQ(count("PaymentDetails", QStringLiteral("PaymentID = %1").arg(payment)), 2);
        ASSERT_EQ(listener->tables(), (QStringList{"Payment", "PaymentDetails"}));
        EXPECT_EQ(listener->heard[0].rowsSeen, 1) << "broadcast after the commit";
        // The broadcast for the details comes when both rows can be read, not after the first.
        EXPECT_EQ(listener->heard[1].rowsSeen, 2);
    }
}

TEST_P(AddPaymentWizardTest, ALongProviderDescriptionIsCutToTheColumn)
{
    const QString longName = QString(70, QLatin1Char('X'));
    ASSERT_TRUE(db->exec(
        QStringLiteral("UPDATE HealthcareProvider SET Description = '%1' WHERE Identifier = 3").arg(longName)));
    int result = 0;
    // The UPDATE bypasses the program, so the change of the provider's description is announced by
    // hand before the wizard opens.
    TCustomControllerManager::instance().viewListener(vcTableChanged, -1, result, nullptr,
                                                      QStringLiteral("HealthcareProvider"));
    open();
    walk(upToBreakdown(3) +
         std::vector<Answer>{noBreakdown(), choose(W::sPaymentType, 3), pass(W::sMedicalBill), pass(W::sMedicalVisit)});
    command(vcFinish);
    ASSERT_TRUE(ended());
    // 70 letters and the 13 characters of " - 03/14/2026" make 83. Cut to 72, the stored text
    // keeps all the letters and ends in " -".
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM Payment")).toString(),
              (longName + QStringLiteral(" - 03/14/2026")).left(72));
}

TEST_P(AddPaymentWizardTest, TheFormViewStoresWhatItsRowsHold)
{
    // Set before open(), because the wizard decides from this stored value whether it starts as a
    // form.
    ASSERT_TRUE(main->setPermanentValue(QStringLiteral("FormView.AddPayment.Add"), QStringLiteral("YES")));
    open();
    ASSERT_TRUE(wizard().getFormViewMode());
    wizard().setFormDateValue(W::sDatePaid, TDate::valueOf(kDatePaid));
    wizard().setFormChooserValue(W::sProviderAccount, 3);
    wizard().setFormFloatValue(W::sAmount, 30.0);
    wizard().setFormYesNoValue(W::sBreakdown, false);
    quillory::test::saveScreen(window, QStringLiteral("payment_wizard_form"));
    // Without a payment type the form cannot be stored: its step is shown.
    command(vcFinish);
    EXPECT_FALSE(ended());
    EXPECT_FALSE(wizard().getFormViewMode());
    // The refused Finish also leaves the form view, so the user lands on the step that lacks its
    // answer.
    EXPECT_EQ(window->getStepNumber(), W::sPaymentType);
    EXPECT_EQ(count("Payment"), 0);
    // Switches the wizard back from its steps to the form. The date, account and amount are not
    // entered again, so the final check also shows that they survived both switches.
    command(vcCustomSort);
    ASSERT_TRUE(wizard().getFormViewMode());
    wizard().setFormChooserValue(W::sPaymentType, 5);
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(count("Payment",
                    "Amount = 30 AND PaymentTypeID = 5 AND ProviderAccountID = 3 AND MedicalVisitID = 1 "
                    "AND " +
                        datePaidIs()),
              1);
    EXPECT_EQ(count("PaymentDetails", "Amount = 30 AND PaymentTypeID = 5"), 1);
    EXPECT_EQ(main->getPermanentValue(QStringLiteral("FormView.AddPayment.Add")), "YES");
}

TEST_P(AddPaymentWizardTest, TheFormKeepsTheBillAndVisitChosenOnTheirSteps)
{
    open();
    walk(upToBreakdown(3) + std::vector<Answer>{noBreakdown(), choose(W::sPaymentType, 3), choose(W::sMedicalBill, 3)});
    ASSERT_EQ(window->getStepNumber(), W::sMedicalVisit);
    // The visit is put into the window without pressing Next, so the switch to the form has to
    // take the answer from the step on screen or visit 3 would be lost.
    window->setChooserValue(3);
    command(vcCustomSort);
    ASSERT_TRUE(wizard().getFormViewMode());
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(count("Payment", "MedicalBillID = 3 AND MedicalVisitID = 3 AND PaymentTypeID = 3"), 1);
}

TEST_P(AddPaymentWizardTest, WithoutAProviderTheWizardWarnsAndCloses)
{
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM HealthcareProvider")));
    // Queued before open(), since the warning appears while the wizard is starting and nothing
    // could answer it afterwards.
    messageBox().answer(mrOk);
    open();
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().text,
              "Add at least one Healthcare Provider before adding a payment to a Healthcare Provider!");
    EXPECT_EQ(messageBox().requests().first().kind, mkWarning);
    EXPECT_TRUE(ended());
}

TEST_P(AddPaymentWizardTest, TheMainWindowsCommandStartsTheWizard)
{
    installWizards();
    const QString item = QStringLiteral("RecordaPaymenttoaHealthcareProvider1");
    ASSERT_TRUE(main->hasCommandHandler(item));
    // Guards the trigger below, which would otherwise go through a null pointer if the main window
    // had no action of this name.
    ASSERT_TRUE(main->action(item));
    main->action(item)->trigger();
    QList<TfrmWizard*> started;
    // This wizard was not started by open(), so neither `controller` nor `window` knows it. It is
    // looked up among the application's widgets by its type and caption.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* w = qobject_cast<TfrmWizard*>(widget);
            w && w->getWizardCaption() == "Record a Payment to a Healthcare Provider")
            started.append(w);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first()->getStepNumber(), W::sWelcome);
    quillory::test::saveScreen(started.first(), QStringLiteral("payment_wizard_welcome"));
    // Deleted by hand for the same reason: TearDown() handles the wizard held in `controller`, and
    // this one is not there.
    delete started.first();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The handler is registered through a static function and would outlive this test's main
    // window, so an empty one is put in its place.
    TfrmMain::setProgramCommand(item, {});
}

// Runs each test once per engine, so the conditions passed to count() have to be SQL that both
// SQLite and PostgreSQL accept.
INSTANTIATE_TEST_SUITE_P(Engines, AddPaymentWizardTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         quillory::test::engineParamName);

}  // namespace add_payment_wizard_test
