// The EOB wizard walked through its real window on a household database (the steps each
// way through visits, the rows Finish writes, the amount check, a Finish whose statements
// fail part-way) and its line-item editor's totals.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/AddEOBWizard.h"
#include "dataentry/wizards/EOBDetails.h"
#include "dataentry/wizards/MatchBillToEOB.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardCommands.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "platform/SystemLocale.h"
#include "schemas/providers/ExplanationOfBenefitsSchema.h"
#include "shell/Main.h"
#include "support/GridListRows.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "support/TallFont.h"
#include "support/WidgetPictures.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"
#include "ui/framework/Marquee.h"
#include "ui/framework/ModalRunner.h"

namespace add_eob_wizard_test {

using quillory::test::Engine;
using quillory::test::HouseholdDatabaseTest;
using quillory::test::messageBox;
using quillory::test::ScriptedModalRunner;
using W = TAddEOBWizard;

namespace {

// One step of a scripted walk. `step` is the number that must be on screen before `set` fills in
// that step's input; `walk` compares the two and then sends the Next command itself, so `set` must
// not move the wizard on.
struct Answer {
    int step;
    std::function<void(TfrmWizard&)> set;
};

// Goes on without touching the input, which accepts whatever the wizard has put there. The class
// steps are answered this way, and the rows written afterwards still carry BenefitClassID 3 and
// NetworkClassID 2.
Answer next(int step)
{
    return {step, [](TfrmWizard&) {}};
}
// `id` is the Identifier of a row, not its position in the chooser: the reason chosen as 50 is
// stored as EOBReasonID 50.
Answer choose(int step, int id)
{
    return {step, [id](TfrmWizard& w) { w.setChooserValue(id); }};
}
Answer text(int step, const QString& value)
{
    return {step, [value](TfrmWizard& w) { w.setTextValue(value); }};
}
Answer yesNo(int step, bool value)
{
    return {step, [value](TfrmWizard& w) { w.setYesNoValue(value); }};
}
// The text has to be month first with slashes, the order SetUp fixes, so 04/01/2026 is the first
// of April.
Answer date(int step, const QString& value)
{
    return {step, [value](TfrmWizard& w) { w.setDateText(value); }};
}
// The amount goes in as text through the currency edit, so its parsing is part of the test. Signs
// are kept as typed, which the "-5" copayment relies on.
Answer amount(int step, const QString& value)
{
    return {step, [value](TfrmWizard& w) { w.currencyEdit()->setText(value); }};
}

// Takes the left list by value, extends that copy and returns it, so walks can be put together
// from shared pieces. A bare braced list cannot be an operand, which is why callers spell out
// std::vector<Answer>{...}.
std::vector<Answer> operator+(std::vector<Answer> a, const std::vector<Answer>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Drives the line-item editor when it opens: what `drive` does, then OK (or Cancel).
class EditorRunner : public IModalRunner {
public:
    // Left empty, the editor is opened and closed without a change. It runs inside `run`, after
    // the editor has been given its totals and lines.
    std::function<void(TfrmEOBDetails&)> drive;
    // When false, mrCancel is returned without calling any handler of the editor.
    bool pressOk = true;
    // Counts openings, so a walk can also prove that the editor did not open. Tests that run
    // several walks set it back to 0 themselves.
    int opened = 0;
    // The cast is to a reference, so a dialog of another type throws std::bad_cast instead of
    // being answered as if it were the editor. Tests that expect another modal window put a
    // ScriptedModalRunner in its place. After OK the result is read from the editor, not assumed
    // to be mrOk.
    int run(QDialog& dialog) override
    {
        ++opened;
        auto& editor = dynamic_cast<TfrmEOBDetails&>(dialog);
        if (drive)
            drive(editor);
        if (pressOk)
            editor.cmdOKClick();
        else
            return mrCancel;
        return editor.modalResult();
    }
};

// The household: Ann (2) and Bob (3) Doe, one policy, the provider Smith Clinic (2) with
// Ann's account (2), a visit of Ann's there (2), a submitted claim (5) and an EOB reason
// (50).
class EOBWizardTest : public HouseholdDatabaseTest {
public:
    // Runs in dependency order: database, locale, main window, rows, and the modal runner last. A
    // fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // before going on.
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // Starts from the current settings and changes only the date order and separator, so the
        // dates typed and expected below do not depend on the machine. The currency format is left
        // alone, which is why the expected amounts are built with TToolbox::formatCurrency.
        TSystemLocale mdy = TSystemLocale::current();
        mdy.dateOrder = TSystemLocale::DateOrder::MDY;
        mdy.dateSeparator = QLatin1Char('/');
        TSystemLocale::setOverride(mdy);
        // The controller manager is one instance shared by the whole process. It is cleared here
        // and again in TearDown so that no test works with the data controller of another.
        TCustomControllerManager::instance().useDataController(nullptr);
        main = std::make_unique<TfrmMain>();
        for (const QString& row : smallHouseholdRows())
            ASSERT_TRUE(db->exec(row)) << row.toStdString();
        const char* rows[] = {
            "INSERT INTO Claim ( Identifier, Description, ClaimStatus, ExpectedAmount ) VALUES ( 5, 'Claim of "
            "March', 1, 120 )",
            "INSERT INTO EOBReasonList ( Identifier, Description ) VALUES ( 50, 'Exceeds usual fee' )",
        };
        for (const char* row : rows)
            ASSERT_TRUE(db->exec(QString::fromUtf8(row))) << row;
        // The runner is a member of the fixture, so the one it replaces is kept and put back in
        // TearDown before the fixture is destroyed.
        previousRunner = IModalRunner::install(&runner);
    }

    // Undoes SetUp from the top down: the wizard and its pending deletions go while the main
    // window and the database still exist, and the base class closes down last.
    void TearDown() override
    {
        IModalRunner::install(previousRunner);
        // The pointer is already null when the wizard ended by itself; only a test that stops
        // half-way leaves one to delete.
        if (wizard)
            delete wizard.data();
        // No event loop runs between tests, so objects waiting for deleteLater are deleted only
        // when this event type is sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        TCustomControllerManager::instance().useDataController(nullptr);
        TSystemLocale::setOverride(std::nullopt);
        HouseholdDatabaseTest::TearDown();
    }

    // Starts the wizard and fetches its window back from it. The wizard must still exist after
    // run(), even if run() decided to close; its deletion is carried out later, in ended(). The
    // ASSERT leaves only this function, not the test that called it.
    void open()
    {
        wizard = new W(std::make_unique<TfrmWizard>());
        wizard->run();
        window = dynamic_cast<TfrmWizard*>(wizard->wizard());
        ASSERT_TRUE(window);
    }
    // Hands the command straight to the wizard's listener, as a stand-alone call without a button
    // click. Whatever the listener puts into `result` is ignored; the tests judge by the step
    // shown, the messages and the database.
    void command(TViewCommand code)
    {
        int result = 0;
        wizard->viewListener(code, -1, result, nullptr, {});
    }
    // Gives the answers in turn; each must find its step on screen. The steps shown.
    QList<int> walk(const std::vector<Answer>& answers)
    {
        // Filled with the step seen before each answer and, after the loop, the step the last
        // answer led to. A complete walk therefore ends with W::sSummary, the last entry that
        // allStepsBut produces.
        QList<int> shown;
        for (const Answer& answer : answers) {
            if (!wizard)
                break;
            shown.append(wizard->getStepNumber());
            EXPECT_EQ(wizard->getStepNumber(), answer.step) << "before the answer for step " << answer.step;
            // The EXPECT above has recorded the failure but does not stop. Going on would put the
            // value into the input of the wrong step and bury the real cause under later failures.
            if (wizard->getStepNumber() != answer.step)
                break;
            answer.set(*window);
            command(vcNextStep);
        }
        if (wizard)
            shown.append(wizard->getStepNumber());
        return shown;
    }
    // Only a panel that is a list yields lines. On any other step the result is empty, so a
    // comparison fails instead of dereferencing a null pointer.
    QStringList summary() const
    {
        QStringList lines;
        if (auto* list = qobject_cast<QListWidget*>(window->currentPanel()))
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text();
        return lines;
    }
    // Not a mere query: it carries out the pending deletions first, and the QPointer turns null if
    // the wizard was among them. After a true result `wizard` must not be dereferenced, nor
    // `window`, a plain pointer that nothing resets.
    bool ended()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return wizard.isNull();
    }
    // `where` is pasted into the statement as SQL; left empty, the whole table is counted. The
    // tests put every expected column into one condition and expect 1, so a single wrong value
    // turns the count into 0.
    int count(const QString& table, const QString& where = QString())
    {
        return db
            ->value(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                    (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toInt();
    }
    QVariant value(const QString& select) { return db->value(select); }

    std::unique_ptr<TfrmMain> main;
    // A QPointer because a finished or cancelled wizard deletes itself; ended() and TearDown
    // depend on it becoming null.
    QPointer<W> wizard;
    TfrmWizard* window = nullptr;
    EditorRunner runner;
    IModalRunner* previousRunner = nullptr;
};

// The answers up to the patient responsibility; visit: the visit chosen (-1: none, and
// the reason-for-visit step follows).
std::vector<Answer> throughTotals(int visit, const QString& responsibility)
{
    // The totals are the same for every caller: 150 billed, 50 not covered, 100 approved. Only the
    // patient's share varies, and with it whether the three steps answered by parts() follow. The
    // policy step has no answer here, since the wizard passes over it for this household.
    std::vector<Answer> answers{next(W::sWelcome), text(W::sClaimNumber, QStringLiteral("CN-1001")),
                                date(W::sDateReceived, QStringLiteral("04/01/2026")), choose(W::sProvider, 2)};
    // Choosing a visit makes the wizard skip the reason step. Without one, "Checkup" becomes the
    // ReasonForVisit by which the new visit row is recognised later.
    if (visit > 0) {
        answers.push_back(choose(W::sVisit, visit));
    } else {
        answers.push_back(next(W::sVisit));
        answers.push_back({W::sReasonForVisit, [](TfrmWizard& w) { w.setMemoValue(QStringLiteral("Checkup")); }});
    }
    return answers +
        std::vector<Answer>{
            {W::sPatient, [](TfrmWizard& w) { EXPECT_EQ(w.getChooserValue(), 2) << "the account's patient"; }},
            next(W::sBenefitClass),
            next(W::sNetworkClass),
            date(W::sDateOfService, QStringLiteral("03/15/2026")),
            amount(W::sTotalBilled, QStringLiteral("150")),
            amount(W::sTotalNotCovered, QStringLiteral("50")),
            choose(W::sNotCoveredReason, 50),
            amount(W::sTotalApproved, QStringLiteral("100")),
            amount(W::sTotalPatientResponsibility, responsibility)};
}

// The three steps that split the patient responsibility. They appear only when that total is not
// zero, and Finish wants their sum to match it: 10 + 5 + 5 for a responsibility of 20.
std::vector<Answer> parts(const QString& fee, const QString& deductible, const QString& copayment)
{
    return {amount(W::sEncounterFee, fee), amount(W::sDeductible, deductible), amount(W::sCopayment, copayment)};
}

// One route through the wizard together with what it must show and store. `check` gets the fixture
// and not the wizard, because it runs after the wizard is gone.
struct Walk {
    const char* name;
    std::vector<Answer> answers;
    // Only the expectation that the editor opens once. What opens it is the Yes given to
    // W::sEditDetails among the answers, so the two have to agree.
    bool editLines;
    // Lists the steps that must not appear instead of those that must. A step added to the wizard
    // then fails each walk until it is answered or listed here.
    QList<int> skipped;
    std::function<void(EOBWizardTest&)> check;
};

// Relies on the steps being numbered from 1 to W::sSummary without gaps, in the order they are
// shown. The result is compared as a list, so a step shown twice or out of turn fails as well.
QList<int> allStepsBut(const QList<int>& skipped)
{
    QList<int> steps;
    for (int step = 1; step <= W::sSummary; ++step)
        if (!skipped.contains(step))
            steps.append(step);
    return steps;
}

// One line with exactly the EOB's totals.
void enterOneLine(TfrmEOBDetails& editor)
{
    // No amounts are typed. A new line already offers what is missing from the totals, here 150,
    // 50, 100 and 20, so saving it balances all four columns at once.
    editor.descriptionEdit()->setText(QStringLiteral("Office visit"));
    editor.explanationEdit()->setText(QStringLiteral("Above the usual fee"));
    // The reason is given by its text; the second walk below finds it stored as EOBReasonID 50.
    editor.setReasonCode(QStringLiteral("Exceeds usual fee"));
    editor.cmdSaveEditsClick();
}

}  // namespace

// All walks run on one database within one test, so each starts by restoring the rows that the one
// before it may have changed.
TEST_P(EOBWizardTest, EachWayThroughVisitsItsStepsAndWritesItsRows)
{
    const std::vector<Walk> walks = {
        {"a recorded visit, no check, no line items",
         throughTotals(2, QStringLiteral("20")) + std::vector<Answer>{yesNo(W::sEditDetails, false)} +
             parts(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("5")) +
             std::vector<Answer>{yesNo(W::sCheckReceived, false)},
         false,
         {W::sReasonForVisit, W::sPolicy, W::sClaim, W::sCheckAmount},
         [](EOBWizardTest& t) {
             EXPECT_EQ(t.count("MedicalVisit"), 2) << "no visit is added";
             ASSERT_EQ(t.count("ExplanationOfBenefits"), 1);
             // The policy and both classes were never chosen in the answers: the policy step was
             // skipped and the class steps were passed with what they showed. This row proves that
             // those preset values are stored too.
             EXPECT_EQ(t.count("ExplanationOfBenefits",
                               "MedicalVisitID = 2 AND ClaimNumber = 'CN-1001' AND ProviderAccountID = 2 AND "
                               "PersonID = 2 AND PolicyID = 2 AND BenefitClassID = 3 AND NetworkClassID = 2 AND "
                               "TotalBilled = 150 AND TotalNotCovered = 50 AND TotalBenefitsApproved = 100 AND "
                               "TotalPatientResponsibility = 20 AND PatientEncounterFee = 10 AND "
                               "PatientDeductible = 5 AND PatientCopayment = 5 AND EOBReasonID = 50"),
                       1);
             // Made from the provider's name and the date of service, not from the date received,
             // which is 04/01/2026 in these answers.
             EXPECT_EQ(t.value("SELECT Description FROM ExplanationOfBenefits").toString(),
                       "Smith Clinic - 03/15/2026");
             EXPECT_EQ(t.count("ExplanationOfBenefitsDetails"), 0);
             // Without a check the claim must keep its submitted state, with no reimbursement
             // recorded.
             EXPECT_EQ(t.count("Claim", "Identifier = 5 AND ClaimStatus = 1 AND ReimbursementAmount IS NULL"), 1);
         }},
        {"a new visit, line items, a check with its claim",
         throughTotals(-1, QStringLiteral("20")) + std::vector<Answer>{yesNo(W::sEditDetails, true)} +
             parts(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("5")) +
             std::vector<Answer>{yesNo(W::sCheckReceived, true), choose(W::sClaim, 5),
                                 amount(W::sCheckAmount, QStringLiteral("120"))},
         true,
         {W::sPolicy},
         [](EOBWizardTest& t) {
             // The household starts with two visits, so three means that exactly one was added.
             // Its Identifier is the highest, which is how the next line finds it.
             ASSERT_EQ(t.count("MedicalVisit"), 3);
             const int visit = t.value("SELECT MAX(Identifier) FROM MedicalVisit").toInt();
             EXPECT_EQ(t.count("MedicalVisit",
                               QStringLiteral("Identifier = %1 AND ProviderID = 2 AND PersonID = 2 AND PolicyID = 2 "
                                              "AND BenefitClassID = 3 AND NetworkClassID = 2 AND "
                                              "ReasonForVisit = 'Checkup' AND Description = 'Smith Clinic - "
                                              "03/15/2026'")
                                   .arg(visit)),
                       1);
             // The EOB has to refer to the visit stored by the same Finish, whose Identifier did
             // not exist while the questions were answered.
             ASSERT_EQ(t.count("ExplanationOfBenefits", QStringLiteral("MedicalVisitID = %1").arg(visit)), 1);
             const int eob = t.value("SELECT Identifier FROM ExplanationOfBenefits").toInt();
             // Ties the line to its EOB and checks the offered amounts along with the typed texts.
             // The count without a condition further down then rules out a second, unexpected
             // line.
             EXPECT_EQ(t.count("ExplanationOfBenefitsDetails",
                               QStringLiteral("ExplanationOfBenefitsID = %1 AND ServiceDescription = 'Office visit' "
                                              "AND AmountBilled = 150 AND AmountNotCovered = 50 AND "
                                              "AmountApproved = 100 AND AmountPatientResponsibility = 20 AND "
                                              "ReasonDescription = 'Above the usual fee' AND EOBReasonID = 50")
                                   .arg(eob)),
                       1);
             EXPECT_EQ(t.count("ExplanationOfBenefitsDetails"), 1);
             // The chosen claim goes from status 1 to 3 and takes the check amount as its
             // reimbursement.
             EXPECT_EQ(t.count("Claim", "Identifier = 5 AND ClaimStatus = 3 AND ReimbursementAmount = 120"), 1);
             // The two dates are compared inside the database, so the test needs no date literal
             // that both engines would have to accept.
             EXPECT_EQ(t.count("Claim",
                               "Identifier = 5 AND ReimbursementDate = ( SELECT DateReceived FROM "
                               "ExplanationOfBenefits )"),
                       1);
         }},
        {"no patient responsibility: its parts are skipped; a check without a claim touches none",
         throughTotals(2, QStringLiteral("0")) +
             std::vector<Answer>{yesNo(W::sEditDetails, false), yesNo(W::sCheckReceived, true), next(W::sClaim),
                                 next(W::sCheckAmount)},
         false,
         {W::sReasonForVisit, W::sPolicy, W::sEncounterFee, W::sDeductible, W::sCopayment},
         [](EOBWizardTest& t) {
             EXPECT_EQ(t.count("ExplanationOfBenefits", "TotalPatientResponsibility = 0 AND MedicalVisitID = 2"), 1);
             // A check was recorded but the claim step was passed without a choice, so the only
             // claim must still have its old status.
             EXPECT_EQ(t.count("Claim", "ClaimStatus = 1"), 1);
         }},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        // Line items go before their EOBs and EOBs before the visits they refer to, the order
        // foreign keys ask for. Visits 1 and 2 belong to the household and stay.
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM ExplanationOfBenefitsDetails")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM ExplanationOfBenefits")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM MedicalVisit WHERE Identifier > 2")));
        ASSERT_TRUE(db->exec(
            QStringLiteral("UPDATE Claim SET ClaimStatus = 1, ReimbursementAmount = NULL, ReimbursementDate = NULL")));
        runner.opened = 0;
        // Set for every walk, but it has an effect only in the one that opens the editor.
        runner.drive = enterOneLine;
        open();
        const QList<int> shown = walk(w.answers);
        EXPECT_EQ(shown, allStepsBut(w.skipped));
        EXPECT_EQ(runner.opened, w.editLines ? 1 : 0);
        // Finish is sent directly to the listener, so this makes sure that the walk really arrived
        // where a user could press it.
        ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
        // Forgets anything recorded during the walk, so the check for an empty list below speaks
        // about Finish alone.
        messageBox().reset();
        command(vcFinish);
        EXPECT_TRUE(messageBox().requests().isEmpty());
        ASSERT_TRUE(ended());
        w.check(*this);
    }
}

// Takes the route with a recorded visit, a check and a claim, which fills in nearly every line of
// the summary. The wizard is not finished; TearDown deletes it.
TEST_P(EOBWizardTest, TheSummaryListsTheAnswers)
{
    open();
    walk(throughTotals(2, QStringLiteral("20")) + std::vector<Answer>{yesNo(W::sEditDetails, false)} +
         parts(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("5")) +
         std::vector<Answer>{yesNo(W::sCheckReceived, true), choose(W::sClaim, 5),
                             amount(W::sCheckAmount, QStringLiteral("120"))});
    // Caption and value are separated by a tab, and the lines follow the order of the steps. The
    // visit shows the date of the recorded visit, 03/01/2026, while the service date is the one
    // typed, 03/15/2026.
    const QStringList expected = {"Claim Number: \tCN-1001",
                                  "Date Received: \t04/01/2026",
                                  "Healthcare Provider: \tJohn Smith For Ann Doe",
                                  "Visit: \tSmith Clinic - 03/01/2026",
                                  "Patient: \tDoe, Ann",
                                  "Policy: \tAcme - PPO",
                                  "Service Date: \t03/15/2026",
                                  "Total Billed: \t$" + TToolbox::formatCurrency(150),
                                  "Total Not Covered: \t$" + TToolbox::formatCurrency(50),
                                  "Not Covered Reason: \tExceeds usual fee",
                                  "Total Benefits Approved: \t$" + TToolbox::formatCurrency(100),
                                  "Total Patient Responsibility: \t$" + TToolbox::formatCurrency(20),
                                  "Encounter Fee: \t$" + TToolbox::formatCurrency(10),
                                  "Deductible: \t$" + TToolbox::formatCurrency(5),
                                  "Copayment: \t$" + TToolbox::formatCurrency(5),
                                  "Check Amount: \t$" + TToolbox::formatCurrency(120)};
    QStringList lines = summary();
    // The class lines name the household's list rows, whatever they are called.
    lines.removeIf([](const QString& l) { return l.startsWith("Benefits Class") || l.startsWith("Network Class"); });
    EXPECT_EQ(lines, expected);
    quillory::test::saveScreen(window, QStringLiteral("eob_wizard_summary"));
}

// The amount check runs before anything is written: a refusal stores nothing (not even
// the new visit), and Cancel then leaves nothing behind.
TEST_P(EOBWizardTest, AnAmountCheckRefusalThenCancelLeavesNothing)
{
    // A credit (a negative part) keeps its sign in the sum.
    struct Case {
        // Kept as text because both values are typed into the wizard, and the copayment is also
        // placed into the SQL condition that looks for the stored row.
        const char* deductible;
        const char* copayment;
        bool refused;
    };
    // The fee is 10 and the responsibility 100 in each case. 10 + 50 + 39.97 is three cents short
    // and refused, while 39.99 leaves one cent, which is let through. 10 + 95 - 5 is exactly 100,
    // and 10 + 50 - 5 is only 55.
    for (const Case& c :
         {Case{"50", "39.97", true}, Case{"50", "39.99", false}, Case{"95", "-5", false}, Case{"50", "-5", true}}) {
        SCOPED_TRACE(std::string(c.deductible) + " " + c.copayment);
        // Counted anew for each case, because the accepted cases leave their new visit in the
        // table.
        const int visits = count("MedicalVisit");
        open();
        walk(throughTotals(-1, QStringLiteral("100")) + std::vector<Answer>{yesNo(W::sEditDetails, false)} +
             parts(QStringLiteral("10"), QString::fromLatin1(c.deductible), QString::fromLatin1(c.copayment)) +
             std::vector<Answer>{yesNo(W::sCheckReceived, false)});
        ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
        messageBox().reset();
        // An answer is queued only where a message is expected; the other cases must finish
        // without asking anything.
        if (c.refused)
            messageBox().answer(mrOk);
        command(vcFinish);
        if (!c.refused) {
            EXPECT_TRUE(messageBox().requests().isEmpty());
            ASSERT_TRUE(ended());
            EXPECT_EQ(count("MedicalVisit"), visits + 1);
            EXPECT_EQ(count("ExplanationOfBenefits", QStringLiteral("PatientCopayment = %1").arg(c.copayment)), 1);
            // Removed so that the later refused case can expect an empty table. The added visit
            // may stay, as the visits are compared with a fresh count.
            ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM ExplanationOfBenefits")));
            continue;
        }
        ASSERT_EQ(messageBox().requests().size(), 1);
        EXPECT_EQ(messageBox().requests().first().text,
                  "The Patient Encounter Fee, Deductible and Copayment must add up to the Total Patient "
                  "Responsibility. Please go back and correct these values.");
        EXPECT_EQ(messageBox().requests().first().kind, mkWarning);
        // A refusal must leave the wizard open on the summary, from where the user can go back and
        // correct the parts.
        ASSERT_FALSE(ended());
        EXPECT_EQ(wizard->getStepNumber(), W::sSummary);
        EXPECT_EQ(count("MedicalVisit"), visits) << "nothing is written before the check";
        // Answers the question that Cancel asks before it gives up the entries.
        messageBox().answer(mrYes);
        command(vcCancel);
        ASSERT_TRUE(ended());
        EXPECT_EQ(count("MedicalVisit"), visits);
        EXPECT_EQ(count("ExplanationOfBenefits"), 0);
    }
}

// Only an unset part counts as nothing; a credit is subtracted.
TEST(EOBAmountCheck, APartCountsAsNothingOnlyWhenItIsNotSet)
{
    struct Case {
        // -1 stands for a part that was not set; other negative values are credits.
        double fee, deductible, copayment, responsibility;
        bool addUp;
    };
    // The first two rows belong together: 10 + 50 - 5 is 55, so 55 passes and 60 fails. A check
    // that dropped negative parts would compute 60 and get both wrong. In {-1, 50, -1} only the 50
    // counts, and a lone credit of -10 matches a responsibility of -10.
    const Case cases[] = {
        {10, 50, -5, 55, true},     {10, 50, -5, 60, false},     {-1, -1, -1, 0, true},  {-1, 50, -1, 50, true},
        {10, 50, 39.99, 100, true}, {10, 50, 39.97, 100, false}, {-10, 0, 0, -10, true}, {0, 0, -1, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(W::patientAmountsAddUp(c.fee, c.deductible, c.copayment, c.responsibility), c.addUp)
            << c.fee << " " << c.deductible << " " << c.copayment << " " << c.responsibility;
}

// With the setting on, the matching window opens on the stored EOB.
TEST_P(EOBWizardTest, AfterTheFinishTheSettingOpensTheMatchingOnTheNewEOB)
{
    ASSERT_TRUE(main->setPermanentValue(QStringLiteral("MatchAfterEOB"), QStringLiteral("YES")));
    open();
    walk(throughTotals(-1, QStringLiteral("100")) + std::vector<Answer>{yesNo(W::sEditDetails, false)} +
         parts(QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("40")) +
         std::vector<Answer>{yesNo(W::sCheckReceived, false)});
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    int runs = 0;
    {
        // Takes the place of the fixture's EditorRunner, whose cast would throw for this window.
        // The inner block ends its life right after Finish.
        ScriptedModalRunner matchRunner([&](QDialog& dialog) {
            auto* match = dynamic_cast<TfrmMatchBillToEOB*>(&dialog);
            EXPECT_TRUE(match);
            // The lambda returns a value, so an ASSERT, which returns nothing, cannot be used
            // here; the EXPECT reports and this test does the leaving.
            if (!match)
                return mrCancel;
            ++runs;
            EXPECT_EQ(match->pickMode(), TfrmMatchBillToEOB::kEOB);
            // The query runs while Finish is still in progress, so it also shows that the EOB has
            // its row by the time the window opens. The window must have picked that row, not an
            // older one.
            EXPECT_EQ(match->step1Identifier(),
                      value(QStringLiteral("SELECT MAX( Identifier ) FROM ExplanationOfBenefits")).toInt());
            // The EOB is already known, so the window has to be past its picking page.
            EXPECT_EQ(match->page(), TfrmMatchBillToEOB::pgMatch);
            messageBox().answer(mrYes);  // "cancel this match?"
            return mrCancel;
        });
        command(vcFinish);
        ASSERT_TRUE(ended());
    }
    // The expectations above sit in a callback; without this count the test would also pass if the
    // window never opened.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(count("ExplanationOfBenefits"), 1);
    EXPECT_EQ(count("MedicalBillToEOB"), 0);
}

// The parts 10, 5 and 5 are entered first and the total is then changed to zero. Their steps are
// skipped from then on, so parts that were kept would sum to 20 against 0 with no step left to
// correct them.
TEST_P(EOBWizardTest, APatientResponsibilitySetToZeroLaterDropsItsParts)
{
    open();
    walk(throughTotals(2, QStringLiteral("20")) + std::vector<Answer>{yesNo(W::sEditDetails, false)} +
         parts(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("5")));
    wizard->gotoStep(W::sTotalPatientResponsibility);
    // After the zero the walk goes from the line-item question straight to the check question,
    // which proves that the three steps are gone.
    walk({amount(W::sTotalPatientResponsibility, QStringLiteral("0")), yesNo(W::sEditDetails, false),
          yesNo(W::sCheckReceived, false)});
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    messageBox().reset();
    command(vcFinish);
    EXPECT_TRUE(messageBox().requests().isEmpty()) << "no check refuses parts that can no longer be corrected";
    ASSERT_TRUE(ended());
    // The dropped fee must be stored as NULL, neither as the 10 typed before nor as 0.
    EXPECT_EQ(count("ExplanationOfBenefits", "TotalPatientResponsibility = 0 AND PatientEncounterFee IS NULL"), 1);
}

// A Finish that stores a new visit, the EOB, a line item and the claim update, with one of
// those statements failing: nothing is kept, the wizard stays open with its answers, and
// the next Finish writes every row once.
TEST_P(EOBWizardTest, AFailingStatementAnywhereInTheFinishLeavesNothing)
{
    // Names the column whose removal makes one statement of Finish fail, and the type with which
    // it is added again.
    struct Break {
        const char* table;
        const char* column;
        const char* type;
    };
    // One entry for each kind of row that Finish touches: visit, EOB, line item and claim. A
    // column that is dropped and added again is NULL in the rows already there, so nothing later
    // in the test may count on, say, the descriptions of the household's visits.
    const Break breaks[] = {{"MedicalVisit", "Description", "VARCHAR(72)"},
                            {"ExplanationOfBenefits", "Description", "VARCHAR(72)"},
                            {"ExplanationOfBenefitsDetails", "ServiceDescription", "VARCHAR(50)"},
                            {"Claim", "ReimbursementAmount", "NUMERIC(19,4)"}};
    for (const Break& broken : breaks) {
        SCOPED_TRACE(broken.table);
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM ExplanationOfBenefitsDetails")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM ExplanationOfBenefits")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM MedicalVisit WHERE Identifier > 2")));
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE Claim SET ClaimStatus = 1, ReimbursementDate = NULL")));
        runner.drive = enterOneLine;
        open();
        walk(throughTotals(-1, QStringLiteral("20")) + std::vector<Answer>{yesNo(W::sEditDetails, true)} +
             parts(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("5")) +
             std::vector<Answer>{yesNo(W::sCheckReceived, true), choose(W::sClaim, 5),
                                 amount(W::sCheckAmount, QStringLiteral("120"))});
        ASSERT_EQ(wizard->getStepNumber(), W::sSummary);

        // Dropped only now, with all steps answered, so that the wizard's own reads on the way are
        // not disturbed and the failure falls into Finish.
        ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(broken.table, broken.column)));
        messageBox().reset();
        // How many messages appear depends on which statement fails, so a few more answers are
        // queued than one message would need.
        for (int i = 0; i < 4; ++i)
            messageBox().answer(mrCancel);
        // A failing read raises (for the main window's handler) after the rollback; a
        // failing write is shown and answered false.
        bool raised = false;
        try {
            command(vcFinish);
        } catch (const std::exception&) {
            raised = true;
        }
        EXPECT_TRUE(raised || !messageBox().requests().isEmpty()) << "the database error is shown";
        ASSERT_FALSE(ended()) << "the wizard stays open";
        // Put back before anything is counted, because the same wizard has to succeed with its
        // second Finish on an intact table.
        ASSERT_TRUE(
            db->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(broken.table, broken.column, broken.type)));
        // Two visits again means that the insert of the new visit was undone, also in the rounds
        // where it had succeeded and a later statement failed.
        EXPECT_EQ(count("MedicalVisit"), 2);
        EXPECT_EQ(count("ExplanationOfBenefits"), 0);
        EXPECT_EQ(count("ExplanationOfBenefitsDetails"), 0);
        EXPECT_EQ(count("Claim", "ClaimStatus = 1"), 1);
        // If the Identifier of the undone visit stayed in the EOB, the next Finish would take it
        // for a chosen visit, store no new one and refer to a row that does not exist.
        EXPECT_EQ(wizard->eob().getMedicalVisitID(), -1) << "the visit choice is as it was";

        messageBox().reset();
        // The same wizard finishes again without a single answer being repeated, so its entries
        // and its line item must have survived the failure.
        command(vcFinish);
        EXPECT_TRUE(messageBox().requests().isEmpty());
        ASSERT_TRUE(ended());
        EXPECT_EQ(count("MedicalVisit"), 3);
        const int visit = value("SELECT MAX(Identifier) FROM MedicalVisit").toInt();
        ASSERT_EQ(count("ExplanationOfBenefits", QStringLiteral("MedicalVisitID = %1").arg(visit)), 1);
        EXPECT_EQ(count("ExplanationOfBenefitsDetails",
                        "ExplanationOfBenefitsID = ( SELECT MAX(Identifier) FROM ExplanationOfBenefits )"),
                  1);
        EXPECT_EQ(count("Claim", "Identifier = 5 AND ClaimStatus = 3"), 1);
    }
}

// Here the wizard is created by the menu command and not by open(), so the fixture's pointer stays
// null and the test has to clean up itself.
TEST_P(EOBWizardTest, TheMainWindowsCommandStartsTheWizard)
{
    installWizards();
    const QString item = QStringLiteral("EnteranExplanationofBenefits1");
    ASSERT_TRUE(main->hasCommandHandler(item));
    ASSERT_TRUE(main->action(item));
    main->action(item)->trigger();
    QList<TfrmWizard*> started;
    // The command hands back no pointer, so the window is looked up among all widgets of the
    // application by its type and caption.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* w = qobject_cast<TfrmWizard*>(widget);
            w && w->getWizardCaption() == "Record an Explanation of Benefits")
            started.append(w);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first()->getStepNumber(), W::sWelcome);
    // Deleted and flushed before the command is unregistered. The handler is set through a static
    // function and would otherwise stay in place for the tests that follow.
    delete started.first();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TfrmMain::setProgramCommand(item, {});
}

TEST_P(EOBWizardTest, WithoutAProviderTheWizardWarnsAndCloses)
{
    // Accounts and visits refer to providers, so they are removed first.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM HealthcareProviderAccount")));
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM MedicalVisit WHERE Identifier > 1")));
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM HealthcareProvider")));
    // Queued before open(), since the warning appears while the wizard is starting.
    messageBox().answer(mrOk);
    open();
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().text,
              "Add at least one Healthcare Provider before entering an Explanation of Benefits!");
    // The wizard closes itself during run(), but the object goes only with the deletions carried
    // out here; until then open() could still ask it for its window.
    EXPECT_TRUE(ended());
}

// Line items entered before a total was changed no longer add up to it: Finish stores
// nothing and goes back to the line items; once they add up again everything is stored.
TEST_P(EOBWizardTest, LinesThatNoLongerAddUpToATotalAreReviewedBeforeTheFinish)
{
    open();
    runner.drive = enterOneLine;
    walk(throughTotals(2, QStringLiteral("20")) + std::vector<Answer>{yesNo(W::sEditDetails, true)} +
         parts(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("5")) +
         std::vector<Answer>{yesNo(W::sCheckReceived, false)});
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    // The wizard now holds one line with 150, 50, 100 and 20, matching the totals as first
    // entered.
    ASSERT_EQ(wizard->details().count(), 1);
    // No drive and a count of zero: if the editor opened during the second pass, the count would
    // give it away.
    runner.drive = nullptr;
    runner.opened = 0;
    // The approved total corrected afterwards; the lines are not reviewed on the way.
    wizard->gotoStep(W::sTotalApproved, false);
    // Only the approved total changes, from 100 to 110. The responsibility stays at 20, so its
    // three parts are asked for again and get the same answers.
    walk(std::vector<Answer>{amount(W::sTotalApproved, QStringLiteral("110")), next(W::sTotalPatientResponsibility),
                             yesNo(W::sEditDetails, false)} +
         parts(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("5")) +
         std::vector<Answer>{yesNo(W::sCheckReceived, false)});
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    EXPECT_EQ(runner.opened, 0);
    messageBox().reset();
    messageBox().answer(mrOk);
    command(vcFinish);
    ASSERT_FALSE(ended()) << "a line approving 100.00 is not stored under an approved total of 110.00";
    EXPECT_EQ(messageBox().requests().size(), 1) << "the user is told why";
    // Finish does more than refuse: it moves the wizard to the question from which the line items
    // can be opened.
    EXPECT_EQ(wizard->getStepNumber(), W::sEditDetails);
    EXPECT_EQ(count("ExplanationOfBenefits"), 0);
    EXPECT_EQ(count("ExplanationOfBenefitsDetails"), 0);

    // The editor opens with 10.00 missing from the approved column, so OK is disabled. Raising the
    // approved amount of the only line, column 2, to 110.00 closes the gap and enables it.
    runner.drive = [](TfrmEOBDetails& editor) {
        EXPECT_FALSE(editor.okButton()->isEnabled());
        editor.list()->setItemIndex(0);
        editor.cmdEditItemClick();
        editor.amountEdit(2)->setText(QStringLiteral("110.00"));
        editor.cmdSaveEditsClick();
        EXPECT_TRUE(editor.okButton()->isEnabled());
    };
    // Carries on from the line-item question, where the refused Finish left the wizard.
    walk(std::vector<Answer>{yesNo(W::sEditDetails, true)} +
         parts(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("5")) +
         std::vector<Answer>{yesNo(W::sCheckReceived, false)});
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    messageBox().reset();
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(messageBox().requests().isEmpty());
    EXPECT_EQ(count("ExplanationOfBenefits", "TotalBenefitsApproved = 110"), 1);
    EXPECT_EQ(count("ExplanationOfBenefitsDetails", "AmountApproved = 110"), 1);
}

// The reason code list of the new line looked at and closed again is no line: OK asks
// nothing and the Finish stores only the line that was entered.
TEST_P(EOBWizardTest, AReasonListOpenedInTheLineItemsStoresNoLine)
{
    open();
    runner.drive = [](TfrmEOBDetails& editor) {
        // Real mouse and key events are sent below, and the drop-down list can only become visible
        // in a window that is shown.
        editor.show();
        // Saving this line leaves the editors on a fresh, empty one; the reason list is then
        // opened for that new line.
        enterOneLine(editor);
        TGridComboBox* reasons = editor.reasonCodeBox();
        QTest::mouseClick(reasons->getButton(0), Qt::LeftButton);
        EXPECT_TRUE(reasons->isListVisible());
        QTest::keyClick(reasons->list(), Qt::Key_Escape);
        EXPECT_FALSE(editor.isDirty());
        // The person who is asked answers Yes.
        messageBox().answer(mrYes);
    };
    walk(throughTotals(2, QStringLiteral("20")) + std::vector<Answer>{yesNo(W::sEditDetails, true)} +
         parts(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("5")) +
         std::vector<Answer>{yesNo(W::sCheckReceived, false)});
    EXPECT_TRUE(messageBox().requests().isEmpty()) << "OK asked about a line nobody entered";
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    ASSERT_EQ(wizard->details().count(), 1);
    messageBox().reset();
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(count("ExplanationOfBenefitsDetails"), 1);
    EXPECT_EQ(count("ExplanationOfBenefitsDetails", "ServiceDescription = 'Office visit' AND AmountBilled = 150"), 1);
}

// --- The line-item editor ---

class EOBDetailsTest : public EOBWizardTest {
public:
    // The columns are numbered 0 billed, 1 not covered, 2 approved, 3 patient. Totals and lines
    // must both be in place before newLine(), because the amounts it offers are the differences
    // between them: a total of 92.50 with 12.50 already itemized offers 80.00.
    std::unique_ptr<TfrmEOBDetails> editorWith(double billed, double notCovered, double approved, double patient,
                                               const TEOBDetailList& list = {})
    {
        auto editor = std::make_unique<TfrmEOBDetails>();
        editor->setExpectedTotal(0, billed);
        editor->setExpectedTotal(1, notCovered);
        editor->setExpectedTotal(2, approved);
        editor->setExpectedTotal(3, patient);
        editor->loadDetails(list);
        editor->newLine();
        return editor;
    }
};

// Goes from four open differences to a balanced list and back, then tests the limit of the
// tolerance by itself.
TEST_P(EOBDetailsTest, TheTotalsBalanceOnlyWithinACent)
{
    auto editor = editorWith(150, 50, 100, 20);
    for (int c = 0; c < 4; ++c)
        EXPECT_FALSE(editor->showsSuccess(c));
    EXPECT_FALSE(editor->okButton()->isEnabled());
    EXPECT_EQ(editor->amountEdit(0)->text(), "150.00") << "a new line offers what is missing";
    EXPECT_EQ(editor->amountEdit(3)->text(), "20.00");

    editor->descriptionEdit()->setText(QStringLiteral("Visit"));
    // The description is what makes this a line worth saving. Offered amounts alone do not count
    // as an edit, as the test of stored lines below shows.
    EXPECT_TRUE(editor->saveEditsButton()->isEnabled());
    editor->cmdSaveEditsClick();
    for (int c = 0; c < 4; ++c) {
        EXPECT_DOUBLE_EQ(editor->getDifference(c), 0.0);
        EXPECT_TRUE(editor->showsSuccess(c));
    }
    EXPECT_TRUE(editor->okButton()->isEnabled());
    EXPECT_EQ(editor->amountEdit(0)->text(), "") << "nothing missing: an empty editor";

    // Approved 99.98 on the line: two cents missing.
    editor->list()->setItemIndex(0);
    editor->cmdEditItemClick();
    editor->amountEdit(2)->setText(QStringLiteral("99.98"));
    editor->cmdSaveEditsClick();
    EXPECT_FALSE(editor->okButton()->isEnabled());
    EXPECT_FALSE(editor->showsSuccess(2));
    // Compared with a tolerance because 100 - 99.98 is not exactly 0.02 in binary floating point.
    EXPECT_NEAR(editor->getDifference(2), 0.02, 1e-9);

    struct Edge {
        double value;
        bool balanced;
    };
    // The limit itself is outside: a full cent does not balance, 0.009 does, in either direction.
    // 100.00 - 99.99 comes out near 0.01 and must still count as a missing cent, while 0.1 + 0.2 -
    // 0.3 leaves a tiny rounding remainder that must not.
    for (const Edge& e : {Edge{0.009, true}, Edge{-0.009, true}, Edge{0.01, false}, Edge{-0.01, false},
                          Edge{100.00 - 99.99, false}, Edge{0.1 + 0.2 - 0.3, true}})
        EXPECT_EQ(TfrmEOBDetails::isBalancedDifference(e.value), e.balanced) << e.value;
}

TEST_P(EOBDetailsTest, ThreeLinesWithOddCentsAndANegativeAdjustment)
{
    auto editor = editorWith(100.00, 0.00, 66.67, 33.33);
    // Enters and saves one whole line. It overwrites the amounts that Add offers and leaves the
    // not-covered column blank, as its expected total is zero.
    const auto line = [&](const char* billed, const char* approved, const char* patient) {
        editor->cmdAddClick();
        editor->descriptionEdit()->setText(QStringLiteral("Part"));
        editor->amountEdit(0)->setText(QString::fromLatin1(billed));
        editor->amountEdit(1)->setText(QString());
        editor->amountEdit(2)->setText(QString::fromLatin1(approved));
        editor->amountEdit(3)->setText(QString::fromLatin1(patient));
        editor->cmdSaveEditsClick();
    };
    // A third of 100.00 three times is 99.99; the last line carries the odd cent.
    line("33.33", "22.22", "11.11");
    line("33.33", "22.22", "11.11");
    // 100.00 less two lines of 33.33 leaves 33.34, so the odd cent turns up in the offer.
    EXPECT_EQ(editor->amountEdit(0)->text(), "33.34") << "the remaining difference is offered";
    line("33.34", "22.23", "11.11");
    EXPECT_NEAR(editor->getItemizedTotal(0), 100.00, 1e-9);
    EXPECT_NEAR(editor->getItemizedTotal(2), 66.67, 1e-9);
    EXPECT_TRUE(editor->okButton()->isEnabled());

    // A negative adjustment line overshoots nothing but lowers the patient's share.
    line("0", "0", "-5.00");
    // The patient column was balanced at 33.33; with -5.00 added it stands at 28.33, and 5.00 is
    // missing again.
    EXPECT_NEAR(editor->getDifference(3), 5.00, 1e-9);
    EXPECT_FALSE(editor->okButton()->isEnabled());
    // The lines now exceed the approved total: a negative difference, no offer.
    line("0", "5.00", "5.00");
    // The approved column now holds 71.67 against 66.67. The 5.00 in the patient column cancels
    // the earlier credit, so the approved total is what keeps OK disabled.
    EXPECT_NEAR(editor->getDifference(2), -5.00, 1e-9);
    EXPECT_FALSE(editor->showsSuccess(2));
    EXPECT_EQ(editor->amountEdit(2)->text(), "");
    EXPECT_EQ(editor->differenceDisplay(2)->getCaption(), TToolbox::formatCurrency(-5.0));

    // Deleting lines returns the differences.
    messageBox().reset();
    // The first line is deleted five times, as the rest move up after each deletion. Each deletion
    // asks for confirmation and uses up one answer.
    for (int i = 0; i < 5; ++i) {
        editor->list()->setItemIndex(0);
        messageBox().answer(mrYes);
        editor->cmdDeleteItemClick();
    }
    EXPECT_EQ(editor->list()->itemCount(), 0);
    EXPECT_NEAR(editor->getDifference(0), 100.00, 1e-9);
    EXPECT_NEAR(editor->getDifference(3), 33.33, 1e-9);
}

TEST_P(EOBDetailsTest, UnsavedEditsAreAskedAboutAndCancelEditsLeavesTheLine)
{
    TEOBDetailList list;
    // The values are the description, then billed, not covered, approved and patient amounts, then
    // the explanation and the reason text.
    list.items.push_back({QStringLiteral("X-ray"), 80, 0, 60, 20, QString(), QString()});
    auto editor = editorWith(80, 0, 60, 20, list);
    EXPECT_TRUE(editor->okButton()->isEnabled());
    editor->list()->setItemIndex(0);
    editor->cmdEditItemClick();
    // The item index counts from 0 and grid rows from 1, with the headings in row 0. Item 0 is
    // therefore row 1, the row that getCell reads below.
    EXPECT_EQ(editor->getEditingRow(), 1);
    editor->descriptionEdit()->setText(QStringLiteral("Chest X-ray"));
    messageBox().reset();
    // Here Yes means giving up the edits, not saving them.
    messageBox().answer(mrYes);
    editor->cmdCancelEditsClick();
    EXPECT_EQ(editor->descriptionEdit()->text(), "Chest X-ray") << "the fields keep their text";
    EXPECT_FALSE(editor->saveEditsButton()->isEnabled()) << "the edits are given up";
    EXPECT_EQ(editor->list()->getCell(1, 1), "X-ray");
    messageBox().reset();
    editor->cmdAddClick();
    EXPECT_TRUE(messageBox().requests().isEmpty()) << "nothing is left to ask about";
    EXPECT_EQ(editor->list()->itemCount(), 1);

    editor->list()->setItemIndex(0);
    editor->cmdEditItemClick();
    editor->descriptionEdit()->setText(QStringLiteral("Chest X-ray"));
    messageBox().reset();
    // The same Add is tried twice on one unsaved change: first Cancel, which must leave the typed
    // text alone, then Yes, which must save it into the existing line without adding another.
    messageBox().answer(mrCancel);
    editor->cmdAddClick();
    EXPECT_EQ(editor->descriptionEdit()->text(), "Chest X-ray") << "Cancel keeps the edits";
    messageBox().answer(mrYes);
    editor->cmdAddClick();
    // One question for each of the two attempts, as the messages were last cleared before the
    // first.
    ASSERT_EQ(messageBox().requests().size(), 2);
    EXPECT_EQ(messageBox().requests().first().text, "Do you want to save the changes you made to this line item?");
    EXPECT_EQ(editor->list()->getCell(1, 1), "Chest X-ray");
    EXPECT_EQ(editor->list()->itemCount(), 1);

    TEOBDetailList out;
    editor->saveDetails(out);
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(out.items[0].serviceDescription, "Chest X-ray");
    EXPECT_DOUBLE_EQ(out.items[0].approved, 60.0);
}

// OK (also the Enter key) while a line's changes in the editors are not saved asks about
// them, as Add does, instead of dropping them: Yes keeps them (or keeps the window open
// when the lines then no longer add up), No drops them, Cancel stays.
TEST_P(EOBDetailsTest, OkAsksAboutALineChangedButNotSaved)
{
    const struct {
        int answer;
        const char* approved;  // nullptr: the amount is left as it was
        bool accepted;
        const char* firstLine;
    } cases[] = {{mrYes, nullptr, true, "Chest X-ray"},
                 {mrNo, nullptr, true, "X-ray"},
                 {mrCancel, nullptr, false, nullptr},
                 {mrYes, "50.00", false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << (c.approved ? c.approved : ""));
        TEOBDetailList list;
        list.items.push_back({QStringLiteral("X-ray"), 80, 0, 60, 20, QString(), QString()});
        // Built without the list, because execute() below is what loads it.
        auto editor = editorWith(80, 0, 60, 20);
        messageBox().reset();
        // execute() runs the dialog through the installed runner, so the edits and the click on OK
        // have to happen in this callback, while the editor is open.
        ScriptedModalRunner scripted([&](QDialog&) {
            editor->list()->setItemIndex(0);
            editor->cmdEditItemClick();
            editor->descriptionEdit()->setText(QStringLiteral("Chest X-ray"));
            if (c.approved)
                editor->amountEdit(2)->setText(QString::fromLatin1(c.approved));
            // The totals count saved lines only, so OK stays enabled although an amount in the
            // editors may differ. That is how a user can press OK with a change still unsaved.
            EXPECT_TRUE(editor->okButton()->isEnabled()) << "the saved lines still add up";
            messageBox().answer(c.answer);
            editor->cmdOKClick();
            EXPECT_EQ(editor->isVisible(), !c.accepted);
            // Returned in the accepted cases as well, so a true result of execute() comes from
            // what cmdOKClick did and not from this value.
            return mrCancel;
        });
        // In the last case Yes saves an approved amount of 50.00 against a total of 60, so OK can
        // no longer be accepted and the editor stays open.
        EXPECT_EQ(editor->execute(list), c.accepted);
        ASSERT_EQ(messageBox().requests().size(), 1) << "the unsaved change is asked about";
        EXPECT_EQ(messageBox().requests().first().text, "Do you want to save the changes you made to this line item?");
        if (!c.accepted)
            continue;
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.items[0].serviceDescription, QString::fromLatin1(c.firstLine));
        EXPECT_DOUBLE_EQ(list.items[0].approved, 60.0);
    }
}

TEST_P(EOBDetailsTest, CancelLeavesTheListAsItWasAndAFullListRefusesALine)
{
    TEOBDetailList list;
    list.items.push_back({QStringLiteral("Lab"), 10, 0, 10, 0, QString(), QString()});
    runner.pressOk = false;
    // The extra line is really saved in the editor before Cancel. The caller's list must still
    // hold only "Lab", so the editor may write to it only when accepted.
    runner.drive = [](TfrmEOBDetails& e) {
        e.descriptionEdit()->setText(QStringLiteral("More"));
        e.cmdSaveEditsClick();
    };
    {
        TfrmEOBDetails editor;
        EXPECT_FALSE(editor.execute(list));
    }
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.items[0].serviceDescription, "Lab");

    TEOBDetailList full;
    // Filled exactly to its capacity, so that the next line saved is the first one over the limit.
    for (int i = 0; i < TEOBDetailList::capacity; ++i)
        full.items.push_back({QStringLiteral("Line %1").arg(i), 1, 0, 1, 0, QString(), QString()});
    auto editor = editorWith(65, 0, 65, 0, full);
    editor->descriptionEdit()->setText(QStringLiteral("One too many"));
    messageBox().reset();
    messageBox().answer(mrOk);
    editor->cmdSaveEditsClick();
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(editor->list()->itemCount(), TEOBDetailList::capacity);
    EXPECT_EQ(editor->descriptionEdit()->text(), "One too many") << "the line stays in the fields";
}

TEST_P(EOBDetailsTest, AmountsTypedUnderADecimalCommaAddUpAsTyped)
{
    // Kept so that the month-first setting made by SetUp can be put back, not just the override
    // removed.
    const TSystemLocale before = TSystemLocale::current();
    TSystemLocale comma = before;
    // Both separators are changed together, since a point that still grouped nothing while the
    // comma became decimal would leave "80.00" and "80,00" ambiguous.
    comma.decimalSeparator = QLatin1Char(',');
    comma.groupSeparator = QLatin1Char('.');
    TSystemLocale::setOverride(comma);

    TEOBDetailList stored;
    stored.items.push_back({QStringLiteral("X-ray"), 12.5, 0, 10.25, 2.25, QString(), QString()});
    auto editor = editorWith(92.50, 0, 70.25, 22.25, stored);
    EXPECT_NEAR(editor->getItemizedTotal(0), 12.50, 1e-9) << "a loaded line counts as its amount";
    EXPECT_EQ(editor->amountEdit(0)->text(), "80,00") << "the missing amount is offered";
    editor->descriptionEdit()->setText(QStringLiteral("Visit"));
    editor->amountEdit(0)->setText(QStringLiteral("80,00"));
    editor->amountEdit(2)->setText(QStringLiteral("60"));
    editor->amountEdit(3)->setText(QStringLiteral("20,00"));
    editor->cmdSaveEditsClick();
    // Grid column 1 is the description, so amount column 0 is grid column 2; row 2 is the second
    // line.
    EXPECT_EQ(editor->list()->getCell(2, 2), "80,00");
    EXPECT_NEAR(editor->getItemizedTotal(0), 92.50, 1e-9);
    EXPECT_NEAR(editor->getItemizedTotal(2), 70.25, 1e-9);
    EXPECT_TRUE(editor->okButton()->isEnabled()) << "the typed lines add up to the totals";

    TEOBDetailList out;
    // Done while the comma is still in force, as the cells show text such as "80,00". The locale
    // is put back before the first ASSERT, which could leave the test early.
    editor->saveDetails(out);
    TSystemLocale::setOverride(before);
    ASSERT_EQ(out.count(), 2);
    EXPECT_DOUBLE_EQ(out.items[0].billed, 12.5);
    EXPECT_DOUBLE_EQ(out.items[1].billed, 80.0);
    EXPECT_DOUBLE_EQ(out.items[1].approved, 60.0);
    EXPECT_DOUBLE_EQ(out.items[1].patientResponsibility, 20.0);
}

TEST_P(EOBDetailsTest, EditingALineKeepsItsNegativeAdjustment)
{
    TEOBDetailList list;
    list.items.push_back({QStringLiteral("Visit"), 100, 0, 80, 20, QString(), QString()});
    list.items.push_back({QStringLiteral("Discount"), -10, 0, -8, -2, QString(), QString()});
    // The discount lowers each total: 100 - 10, 80 - 8 and 20 - 2 give 90, 72 and 18, so the
    // loaded lines balance from the start.
    auto editor = editorWith(90, 0, 72, 18, list);
    ASSERT_TRUE(editor->okButton()->isEnabled());
    editor->list()->setItemIndex(1);
    editor->cmdEditItemClick();
    ASSERT_EQ(editor->getEditingRow(), 2);
    // If the sign or the amount were lost on the way into the editor, saving a mere change of name
    // would store a wrong amount and upset the totals.
    EXPECT_DOUBLE_EQ(editor->getAmount(0), -10.0) << "the adjustment comes back into its editor";
    editor->descriptionEdit()->setText(QStringLiteral("Prompt-pay discount"));
    editor->cmdSaveEditsClick();
    EXPECT_TRUE(editor->okButton()->isEnabled()) << "renaming a line leaves its amounts";
    TEOBDetailList out;
    editor->saveDetails(out);
    ASSERT_EQ(out.count(), 2);
    EXPECT_EQ(out.items[1].serviceDescription, "Prompt-pay discount");
    EXPECT_DOUBLE_EQ(out.items[1].billed, -10.0);
    EXPECT_DOUBLE_EQ(out.items[1].approved, -8.0);
    EXPECT_DOUBLE_EQ(out.items[1].patientResponsibility, -2.0);
}

// A line the user stores shows in the list at once: in an empty list, and below lines that
// already fill it (the list scrolls to it).
TEST_P(EOBDetailsTest, AStoredLineShowsInTheList)
{
    // With 20 earlier lines the list is already full, so a new line is visible only if the list
    // scrolls to it.
    for (const int earlier : {0, 20}) {
        SCOPED_TRACE(earlier);
        TEOBDetailList list;
        for (int i = 1; i <= earlier; ++i)
            list.items.push_back({QStringLiteral("Earlier item %1").arg(i), 10.0, 0.0, 10.0, 0.0, QString(), QString()});
        // Leaves room for three lines of 10.00 beyond those loaded, so the totals balance only
        // when the last one is stored.
        const double billed = 10.0 * (earlier + 3);
        auto editor = editorWith(billed, 0.0, billed, 0.0, list);
        editor->show();
        // The clicks and keys below go to real widgets, which need a window that is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(editor->descriptionEdit(), Qt::LeftButton);
            QTest::keyClicks(editor->descriptionEdit(), QStringLiteral("New item %1").arg(i + 1));
            // Only billed and approved are typed; the other two totals are zero. Ctrl+A selects
            // the offered amount, 30.00 for the first line, so that typing replaces it instead of
            // adding to it.
            for (const int c : {0, 2}) {
                QTest::mouseClick(editor->amountEdit(c), Qt::LeftButton);
                QTest::keyClick(editor->amountEdit(c), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(editor->amountEdit(c), QStringLiteral("10.00"));
            }
            QTest::mouseClick(editor->saveEditsButton(), Qt::LeftButton);
            ASSERT_EQ(editor->list()->itemCount(), earlier + i + 1);
            EXPECT_EQ(editor->list()->getCell(1, earlier + i + 1), QStringLiteral("New item %1").arg(i + 1));
            // rowShows is given the item's index counted from 0, one less than the grid row used
            // with getCell above.
            EXPECT_TRUE(quillory::test::rowShows(editor->list(), earlier + i)) << "line " << i + 1;
            // The keys and clicks that stored it leave the next line untouched.
            EXPECT_FALSE(editor->isDirty());
            EXPECT_FALSE(editor->saveEditsButton()->isEnabled());
        }
        EXPECT_TRUE(editor->okButton()->isEnabled());
        EXPECT_TRUE(quillory::test::scrollsNoFurtherThanItsLastRow(editor->list()));
        quillory::test::saveScreen(editor.get(), QStringLiteral("eob_details_stored_after_%1").arg(earlier));
    }
}

TEST_P(EOBDetailsTest, TwentyLinesLookTidy)
{
    TEOBDetailList list;
    for (int i = 1; i <= 20; ++i)
        list.items.push_back({QStringLiteral("Service item %1").arg(i), 12.5 * i, 2.5, 12.5 * i - 2.5, 1.25,
                              QStringLiteral("Explanation %1").arg(i),
                              i % 3 == 0 ? QStringLiteral("Exceeds usual fee") : QString()});
    // The billed amounts add up to 12.5 * 210 = 2625, with 50 not covered and 2575 approved. The
    // patient column holds 20 * 1.25 = 25 against an expected 20, so OK has to stay disabled.
    auto editor = editorWith(2625.00, 50.00, 2575.00, 20.00, list);
    editor->resize(900, 640);
    editor->show();
    editor->list()->setItemIndex(2);
    // The item is selected from code, so the click handler is called by hand; the delete button is
    // checked after it.
    editor->listClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->deleteButton()->isEnabled());
    EXPECT_NEAR(editor->getItemizedTotal(0), 2625.00, 1e-9);
    EXPECT_NEAR(editor->getItemizedTotal(3), 25.00, 1e-9);
    EXPECT_FALSE(editor->okButton()->isEnabled());
    quillory::test::saveScreen(editor.get(), QStringLiteral("eob_details_20_lines"));
}

TEST_P(EOBDetailsTest, EveryHeadingAndCaptionShowsWholeInATallerFont)
{
    // As many lines as make the list scroll: its scroll bar takes its room from the columns.
    quillory::test::TallFont tall;
    // The tall font is declared before the editor, so it is in place when the editor is built and,
    // as locals are destroyed in reverse order, outlives it.
    TEOBDetailList lines;
    for (int i = 1; i <= 30; ++i)
        lines.items.push_back({QStringLiteral("Office visit %1").arg(i), 125.0, 25.0, 100.0, 20.0,
                               QStringLiteral("Deductible"), QString()});
    auto editor = editorWith(3750.00, 750.00, 3000.00, 600.00, lines);
    // Narrower than it opens: the service and explanation columns still have room to spare.
    editor->resize(640, 560);
    editor->show();
    QCoreApplication::processEvents();
    TGridListBox* list = editor->list();
    // Without this check the widths below could pass with the ordinary font and prove nothing.
    ASSERT_EQ(list->getColumnHeadingFont().family(), QString::fromLatin1(quillory::test::TallFont::family));
    const QFontMetrics heading(list->getColumnHeadingFont());
    for (int c = 1; c < list->getColCount(); ++c) {
        const QString text = list->getTextAt(c, 0);
        // A heading needs its text width plus the gutter and two more pixels on either side.
        // Column 0 is left out of the loop.
        EXPECT_GE(list->getColWidth(c), heading.horizontalAdvance(text) + 2 * (list->getGutter() + 2))
            << text.toStdString();
    }
    for (const QLabel* label : editor->findChildren<QLabel*>()) {
        // Hidden and empty labels have no text on screen that could be cut off.
        if (label->isVisible() && !label->text().isEmpty()) {
            EXPECT_TRUE(quillory::test::showsWholeText(label));
        }
    }
    quillory::test::saveScreen(editor.get(), QStringLiteral("eob_details_tall_font"));
}

// Runs each test once per database engine. Parameterized tests are registered under the name of
// their own suite, so EOBDetailsTest needs its own line although it derives from EOBWizardTest.
INSTANTIATE_TEST_SUITE_P(Engines, EOBWizardTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         quillory::test::engineParamName);
INSTANTIATE_TEST_SUITE_P(Engines, EOBDetailsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         quillory::test::engineParamName);

}  // namespace add_eob_wizard_test
