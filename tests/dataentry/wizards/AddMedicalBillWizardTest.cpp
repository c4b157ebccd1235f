// The bill wizard walked through its real window on a household database: the steps each
// way through visits and skips, the rows a Finish writes (visit, bill, line items), the
// follow-ups after the commit, and a Finish whose statements fail part-way.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/AddMedicalBillWizard.h"
#include "dataentry/wizards/ExpectedBenefits.h"
#include "dataentry/wizards/MatchBillToEOB.h"
#include "dataentry/wizards/MedicalBillDetails.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardCommands.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "platform/SystemLocale.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "shell/Main.h"
#include "support/GridListRows.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"

namespace add_medical_bill_wizard_test {

using quillory::test::Engine;
using quillory::test::HouseholdDatabaseTest;
using quillory::test::messageBox;
using quillory::test::ScriptedModalRunner;
using W = TAddMedicalBillWizard;

namespace {

// One scripted turn at the window: walk() first checks that `step` is on screen, then lets `set`
// fill the window's controls, and at last sends `move` to the wizard. An answer without a third
// member moves on to the next step.
struct Answer {
    int step;
    std::function<void(TfrmWizard&)> set;
    TViewCommand move = vcNextStep;
};

// Leaves the step as the wizard presented it, which accepts a preset (the account's patient) or
// passes an optional choice (no visit, no follow-up).
Answer next(int step)
{
    return {step, [](TfrmWizard&) {}};
}
// The id is the stored identifier or code, not the row in the list: choose(W::sVisit, 5) ends up
// as MedicalVisitID = 5, and choose(W::sStatus, 6) as Status = 6.
Answer choose(int step, int id)
{
    return {step, [id](TfrmWizard& w) { w.setChooserValue(id); }};
}
// The value is captured by copy because the closure is kept in the vector and runs long after this
// call returned.
Answer text(int step, const QString& value)
{
    return {step, [value](TfrmWizard& w) { w.setTextValue(value); }};
}
Answer yesNo(int step, bool value)
{
    return {step, [value](TfrmWizard& w) { w.setYesNoValue(value); }};
}
// The text is read in the locale in force when the answer is given, so it must be written in that
// locale's order. SetUp makes that month first with slashes.
Answer date(int step, const QString& value)
{
    return {step, [value](TfrmWizard& w) { w.setDateText(value); }};
}
// Goes through the edit's text instead of setting a number, so the wizard has to parse what a
// person would have typed.
Answer amount(int step, const QString& value)
{
    return {step, [value](TfrmWizard& w) { w.currencyEdit()->setText(value); }};
}

// The left side is taken by value, so appending works on a copy and the shared beginnings can be
// reused by several walks.
std::vector<Answer> operator+(std::vector<Answer> a, const std::vector<Answer>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Steps 1 to 5 with the given invoice number.
std::vector<Answer> billDates(const QString& invoice)
{
    // The service date is the day of Ann's visit 5, and the statement date is the one that shows
    // up in the bill's Description. An empty invoice number is accepted too, and the Description
    // then goes without it.
    return {next(W::sWelcome), text(W::sInvoiceNumber, invoice), date(W::sStatementDate, QStringLiteral("03/20/2026")),
            date(W::sServiceDate, QStringLiteral("03/10/2026")), date(W::sDateReceived, QStringLiteral("03/25/2026"))};
}

// The steps up to how the patient's amount is determined, with the given invoice number: a
// bill of 150.00 for Ann's visit, 10.00 of it the patient's.
std::vector<Answer> throughPatientAmount(const QString& invoice)
{
    // Stops just before W::sEditDetails, so the caller decides whether the line-item editor opens
    // and which script runs it. The total of 150 is what twoLines() expects and adds up to (120 +
    // 30).
    return billDates(invoice) +
        std::vector<Answer>{choose(W::sProviderAccount, 2),
                            choose(W::sVisit, 5),
                            next(W::sPatient),
                            next(W::sFollowUpTo),
                            amount(W::sTotalAmount, QStringLiteral("150")),
                            amount(W::sPatientAmount, QStringLiteral("10")),
                            choose(W::sHowPatientAmount, 2)};
}

// The household: Ann (2) and Bob (3) Doe, the policy Acme - PPO (2), Smith Clinic (2)
// with Ann's account there (2), Ann's visit there on 03/10/2026 (5) and an earlier bill
// of that account (7).
class BillWizardTest : public HouseholdDatabaseTest {
public:
    // Besides the framework, some tests call TearDown() and SetUp() themselves to start a round on
    // a fresh household, so the two must stay exact counterparts.
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        // A fatal failure in the base only returns from the base's own SetUp. Without this check
        // the code below would go on with a database that was not opened.
        if (HasFatalFailure())
            return;
        // Pins the date order and separator, so that literals such as 03/10/2026 mean 10 March
        // whatever the locale of the machine.
        TSystemLocale mdy = TSystemLocale::current();
        mdy.dateOrder = TSystemLocale::DateOrder::MDY;
        mdy.dateSeparator = QLatin1Char('/');
        TSystemLocale::setOverride(mdy);
        // The manager is a single instance that outlives a test, so it is reset here and again in
        // TearDown to keep one test's data from reaching the next.
        TCustomControllerManager::instance().useDataController(nullptr);
        // The main window must exist before a wizard opens: the tests set and read the permanent
        // settings through it.
        main = std::make_unique<TfrmMain>();
        // Parents come before the rows that refer to them. The highest bill is 7 and the highest
        // visit will be 5, so a Finish creates bill 8 and visit 6; many checks name those numbers,
        // and a row added here with a higher identifier would shift them.
        const char* rows[] = {
            "INSERT INTO Person ( Identifier, Description, FirstName, LastName ) VALUES ( 2, 'Doe, Ann', 'Ann', 'Doe' "
            ")",
            "INSERT INTO Person ( Identifier, Description, FirstName, LastName ) VALUES ( 3, 'Doe, Bob', 'Bob', 'Doe' "
            ")",
            "INSERT INTO Policy ( Identifier, Description ) VALUES ( 2, 'Acme - PPO' )",
            "INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName ) VALUES ( 2, 'Smith Clinic', "
            "'Smith Clinic' )",
            "INSERT INTO HealthcareProviderAccount ( Identifier, Description, HealthcareProviderID, PersonID, "
            "PolicyID ) VALUES ( 2, 'John Smith For Ann Doe', 2, 2, 2 )",
            "INSERT INTO MedicalBill ( Identifier, Description, InvoiceNumber, ProviderAccountID, PersonID, PolicyID, "
            "TotalAmount ) VALUES ( 7, 'Smith Clinic - A-1  02/01/2026', 'A-1', 2, 2, 2, 80 )",
        };
        // The statement itself is streamed into the failure message, as the loop would otherwise
        // not tell which row was refused.
        for (const char* row : rows)
            ASSERT_TRUE(db->exec(QString::fromUtf8(row))) << row;
        // The date is written by the data controller instead of as a literal, so the same
        // statement serves each engine the suite runs on. Checks on DateOfVisit build their date
        // the same way.
        ASSERT_TRUE(
            db->exec(QStringLiteral("INSERT INTO MedicalVisit ( Identifier, Description, ProviderID, PersonID, "
                                    "DateOfVisit ) VALUES ( 5, 'Smith Clinic - 03/10/2026', 2, 2, %1 )")
                         .arg(TDataController::instance()->QDate(TDate::valueOf(QStringLiteral("03/10/2026"))))));
    }

    // The order matters: first the writer, then the wizard, then objects waiting for deletion,
    // then the main window they may still use, and the database last.
    void TearDown() override
    {
        // The writer is kept by the class, not by a wizard, and the tests install closures that
        // refer to their own local variables. Left in place, it would outlive them.
        W::setBillLetterWriter({});
        // A wizard that finished has already deleted itself and left the pointer null, so this
        // catches one that a test abandoned half-way.
        if (wizard)
            delete wizard.data();
        // Carries out pending deleteLater() calls now, since no event loop runs between the tests
        // to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        TCustomControllerManager::instance().useDataController(nullptr);
        TSystemLocale::setOverride(std::nullopt);
        HouseholdDatabaseTest::TearDown();
    }

    // Starts a new wizard, which takes over the window given to it. The previous one must be gone
    // by then, finished or deleted, because its pointer is simply overwritten. A wizard that ends
    // within run() still passes the check on the window, as its deletion is deferred until ended()
    // lets it happen.
    void open()
    {
        wizard = new W(std::make_unique<TfrmWizard>());
        wizard->run();
        window = dynamic_cast<TfrmWizard*>(wizard->wizard());
        ASSERT_TRUE(window);
    }
    // Hands the command directly to the wizard's listener, without a click on a button. The result
    // is dropped, since the tests judge by the step, the database and the message boxes.
    void command(TViewCommand code)
    {
        int result = 0;
        wizard->viewListener(code, -1, result, nullptr, {});
    }
    // Gives the answers in turn; each must find its step on screen.
    void walk(const std::vector<Answer>& answers)
    {
        // The ASSERTs leave only walk(), not the test that called it, so tests check the step
        // reached after a walk before they go on to Finish.
        for (const Answer& answer : answers) {
            // An ending wizard still exists until its deferred deletion runs, so a pointer that is
            // not null is no proof that it can take an answer.
            ASSERT_TRUE(wizard && !wizard->isEnding()) << "ended before step " << answer.step;
            ASSERT_EQ(wizard->getStepNumber(), answer.step) << "before the answer for step " << answer.step;
            answer.set(*window);
            command(answer.move);
        }
    }
    // Reads the rows of the panel on screen. On a step whose panel is not a list widget the result
    // is empty, which lets a comparison fail instead of crashing.
    QStringList summary() const
    {
        QStringList lines;
        if (auto* list = qobject_cast<QListWidget*>(window->currentPanel()))
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text();
        return lines;
    }
    // Lets the deferred deletion happen and then asks whether the wizard is gone, so the call has
    // a side effect. After a true result neither `wizard` nor `window` may be used until the next
    // open(); `window` is a plain pointer and is not cleared.
    bool ended()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return wizard.isNull();
    }
    // Without a condition it counts the whole table. The condition is pasted into the statement as
    // it stands, so its text values need their own quotes.
    int count(const QString& table, const QString& where = QString())
    {
        return db
            ->value(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                    (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toInt();
    }
    QVariant value(const QString& select) { return db->value(select); }
    bool exec(const QString& sql) { return db->exec(sql); }

    std::unique_ptr<TfrmMain> main;
    // A guarded pointer because the wizard deletes itself after a Finish or a cancel; it then
    // turns null, which is what ended() looks at.
    QPointer<W> wizard;
    // Belongs to the wizard and is good only as long as the wizard lives; open() sets it anew.
    TfrmWizard* window = nullptr;
};

// The line-item editor's script: two lines, one of a class the list knows and one of a
// class it does not, then OK.
int twoLines(QDialog& dialog)
{
    auto* editor = dynamic_cast<TfrmMedicalBillDetails*>(&dialog);
    EXPECT_TRUE(editor);
    // EXPECT followed by a return takes the place of ASSERT here, because the ASSERT macros cannot
    // be used in a function that returns a value.
    if (!editor)
        return mrCancel;
    EXPECT_EQ(editor->getExpectedTotal(), 150.0) << "the bill's total is expected";
    editor->descriptionEdit()->setText(QStringLiteral("Office visit"));
    editor->costEdit()->setText(QStringLiteral("120.00"));
    // The name is matched to the class list and stored as BenefitClassID 3. The second line sets
    // no class and is stored with NULL, which also shows that saveLine() does not carry the first
    // line's class over.
    editor->benefitClassBox()->setTextValue(QStringLiteral("Specialist Care"));
    editor->saveLine();
    editor->descriptionEdit()->setText(QStringLiteral("Strep test"));
    editor->costEdit()->setText(QStringLiteral("30.00"));
    // Stored as status 4, while the first line, given no status, is stored with NULL.
    editor->statusBox()->setTextValue(QStringLiteral("Partly Paid"));
    editor->saveLine();
    // OK becomes available because 120.00 + 30.00 meets the expected 150.00; with lines that fall
    // short of the total it is disabled.
    EXPECT_TRUE(editor->okButton()->isEnabled());
    quillory::test::saveScreen(editor, QStringLiteral("bill_wizard_line_items"));
    // accept() already closes the editor with its own result, so the script has none to give and
    // returns mrNone.
    editor->accept();
    return mrNone;
}

// One row of the table below. `prepare` may be null and runs on the fresh household before the
// wizard opens; `check` runs after the wizard is gone, so it can look at the database only.
struct Walk {
    const char* name;
    std::function<void(BillWizardTest&)> prepare;
    std::vector<Answer> answers;
    std::function<void(BillWizardTest&)> check;
    int letters = 0;  // letters written after the Finish
};

// A day written for a person, as the locale's date fields take it back: it reads as that
// day, and (with `shownAlike`) the field shows the day in the same text.
::testing::AssertionResult readsAsDay(const QString& text, const QDate& day, bool shownAlike = true)
{
    // The text goes in as if typed and is compared as a date serial, so a day and month that
    // changed places are caught: 03/04/2024 is 3 April in one locale and 4 March in another.
    TDateTimeEdit field;
    field.setText(text);
    const TDateTime read = field.getDate();
    // A text the field cannot read gives an unset date, which has no day to format; the message
    // then says "no date".
    if (read != toDateTimeSerial(day))
        return ::testing::AssertionFailure()
            << '"' << text.toStdString() << "\" reads as "
            << (TDate::isDateSet(read) ? TDate(read).asFormattedString(QStringLiteral("mmmm d, yyyy")).toStdString()
                                       : std::string("no date"));
    // Makes the field write its date in its own form, so the comparison that follows is between
    // two spellings of the same day.
    field.refreshText();
    if (shownAlike && field.text() != text)
        return ::testing::AssertionFailure()
            << '"' << text.toStdString() << "\" is shown by the field as \"" << field.text().toStdString() << '"';
    return ::testing::AssertionSuccess();
}

// An amount written for a person (a "$" and blanks around it aside), as the locale's money
// fields take it back: it reads as that amount, and the field shows it in the same form.
::testing::AssertionResult readsAsAmount(const QString& text, double amount)
{
    // The number is compared exactly, which holds because the text is expected to give the very
    // value of the literal, with no arithmetic in between.
    TRealEdit field;
    field.setText(text);
    if (field.getValue() != amount)
        return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" reads as " << field.getValue();
    // Setting the number replaces the text with the field's own spelling, which is then compared
    // without the currency sign: "$1,234.56" from the summary and the field's text both come down
    // to "1,234.56".
    field.setValue(amount);
    QString written = text.trimmed();
    if (written.startsWith(QLatin1Char('$')))
        written = written.mid(1).trimmed();
    if (QString(field.text()).remove(QLatin1Char('$')) != written)
        return ::testing::AssertionFailure()
            << '"' << text.toStdString() << "\" is shown by the field as \"" << field.text().toStdString() << '"';
    return ::testing::AssertionSuccess();
}

// The value of the summary line with that caption.
QString summaryValue(const QStringList& lines, const QString& caption)
{
    // A summary line is the caption, a colon, a blank and a tab, then the value: "Total Bill:
    // \t$1,234.56" gives "$1,234.56". When no line has the caption, the placeholder returned
    // cannot be read as a day or an amount, so the caller's check fails and shows it.
    const QString lead = caption + QStringLiteral(": \t");
    for (const QString& line : lines)
        if (line.startsWith(lead))
            return line.mid(lead.size());
    return QStringLiteral("(no line)");
}

}  // namespace

// Walks through a table of answers, each on a household of its own. Since walk() insists on the
// step number before each answer, the list of answers is at the same time the check of which steps
// are shown and which are passed over.
TEST_P(BillWizardTest, EachWayThroughVisitsItsStepsAndWritesItsRows)
{
    // What decides the path: one policy leaves out the policy step, one family member leaves out
    // the patient step, and a chosen visit leaves out the benefit class, network class and reason.
    // A chosen prior bill adds the question how the bill follows it up.
    const std::vector<Walk> walks = {
        {"an existing visit, two family members, one policy, no follow-up, no lines", nullptr,
         billDates(QStringLiteral("B-100")) +
             std::vector<Answer>{
                 choose(W::sProviderAccount, 2),
                 choose(W::sVisit, 5),
                 {W::sPatient, [](TfrmWizard& w) { EXPECT_EQ(w.getChooserValue(), 2) << "the account's patient"; }},
                 {W::sFollowUpTo, [](TfrmWizard& w) { EXPECT_EQ(w.chooserList()->count(), 1) << "bill 7"; }},
                 amount(W::sTotalAmount, QStringLiteral("150.00")),
                 amount(W::sPatientAmount, QStringLiteral("30.00")),
                 choose(W::sHowPatientAmount, 2),
                 yesNo(W::sEditDetails, false),
                 choose(W::sStatus, 1)},
         [](BillWizardTest& t) {
             // Two visits are the count before the Finish: visit 5 and one that the database held
             // before SetUp added its rows.
             EXPECT_EQ(t.count("MedicalVisit"), 2) << "no visit made";
             ASSERT_EQ(t.count("MedicalBill"), 2);
             // The Description is made of the provider, the invoice number, two blanks and the
             // statement date. Without an invoice number the two blanks go as well, as the second
             // walk shows.
             EXPECT_EQ(t.value("SELECT Description FROM MedicalBill WHERE Identifier = 8").toString(),
                       "Smith Clinic - B-100  03/20/2026");
             // Person and policy were not chosen on the way; they come from account 2.
             EXPECT_EQ(t.count("MedicalBill",
                               "Identifier = 8 AND InvoiceNumber = 'B-100' AND ProviderAccountID = 2 AND "
                               "MedicalVisitID = 5 AND PersonID = 2 AND PolicyID = 2 AND TotalAmount = 150 AND "
                               "PatientAmount = 30 AND HowPatientAmount = 2 AND Status = 1 AND FollowUpTo IS NULL"),
                       1);
             EXPECT_EQ(t.count("MedicalBillDetails"), 0);
         }},
        {"a new visit, one family member, two policies, a follow-up, two lines, a letter",
         [](BillWizardTest& t) {
             // With Bob gone a single person remains and the patient step drops out, and with a
             // second policy there is something to choose, so the policy step appears.
             ASSERT_TRUE(t.exec(QStringLiteral("DELETE FROM Person WHERE Identifier = 3")));
             ASSERT_TRUE(t.exec(QStringLiteral("INSERT INTO Policy ( Identifier, Description ) VALUES ( 3, 'Beta')")));
         },
         billDates(QString()) +
             std::vector<Answer>{choose(W::sProviderAccount, 2),
                                 next(W::sVisit),
                                 {W::sPolicy, [](TfrmWizard& w) { w.setChooserValue(3); }},
                                 next(W::sFollowUpTo),
                                 choose(W::sBenefitClass, 3),
                                 choose(W::sNetworkClass, 2),
                                 {W::sReasonForVisit, [](TfrmWizard& w) { w.setMemoValue(QStringLiteral("Sore")); }},
                                 amount(W::sTotalAmount, QStringLiteral("150.00")),
                                 amount(W::sPatientAmount, QStringLiteral("40.00")),
                                 choose(W::sHowPatientAmount, 3),
                                 yesNo(W::sEditDetails, true),
                                 choose(W::sStatus, 6),
                                 yesNo(W::sWriteLetter, true)},
         [](BillWizardTest& t) {
             // Asserted first, as the checks below all rest on the new visit having the identifier
             // 6.
             ASSERT_EQ(t.count("MedicalVisit", "Identifier = 6"), 1);
             EXPECT_EQ(t.count("MedicalVisit",
                               "Identifier = 6 AND ProviderID = 2 AND PersonID = 2 AND PolicyID = 3 AND "
                               "BenefitClassID = 3 AND NetworkClassID = 2 AND ReasonForVisit = 'Sore' AND "
                               "Description = 'Smith Clinic - 03/10/2026'"),
                       1);
             EXPECT_EQ(
                 t.count("MedicalVisit",
                         QStringLiteral("Identifier = 6 AND DateOfVisit = %1")
                             .arg(TDataController::instance()->QDate(TDate::valueOf(QStringLiteral("03/10/2026"))))),
                 1);
             // The policy chosen on its step wins over the account's: 3 is stored although account
             // 2 has policy 2. The visit and the bill both get it.
             EXPECT_EQ(t.count("MedicalBill",
                               "Identifier = 8 AND MedicalVisitID = 6 AND PersonID = 2 AND PolicyID = 3 AND "
                               "Description = 'Smith Clinic - 03/20/2026' AND Status = 6 AND TotalAmount = 150"),
                       1);
             ASSERT_EQ(t.count("MedicalBillDetails", "MedicalBillID = 8"), 2);
             EXPECT_EQ(t.count("MedicalBillDetails",
                               "MedicalBillID = 8 AND ServiceDescription = 'Office visit' AND Cost = 120 AND "
                               "BenefitClassID = 3 AND Status IS NULL"),
                       1);
             EXPECT_EQ(t.count("MedicalBillDetails",
                               "MedicalBillID = 8 AND ServiceDescription = 'Strep test' AND Cost = 30 AND "
                               "BenefitClassID IS NULL AND Status = 4"),
                       1);
         },
         1},
        {"a follow-up chosen asks how it follows up; a letter status answered No", nullptr,
         billDates(QStringLiteral("A-2")) +
             std::vector<Answer>{choose(W::sProviderAccount, 2), choose(W::sVisit, 5), next(W::sPatient),
                                 choose(W::sFollowUpTo, 7), choose(W::sHowFollowUp, 5),
                                 amount(W::sTotalAmount, QStringLiteral("80.00")),
                                 amount(W::sPatientAmount, QStringLiteral("20.00")), choose(W::sHowPatientAmount, 1),
                                 yesNo(W::sEditDetails, false), choose(W::sStatus, 2), yesNo(W::sWriteLetter, false)},
         [](BillWizardTest& t) {
             // HowFollowUp is asked for and stored only together with a prior bill. Status 2 is
             // one that offers a letter, and the answer No leaves the row itself unaffected.
             EXPECT_EQ(t.count("MedicalBill", "Identifier = 8 AND FollowUpTo = 7 AND HowFollowUp = 5 AND Status = 2"),
                       1);
         }},
    };

    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        // Throws away the household of the round before (in the first round the one the framework
        // made), so that the new rows get the identifiers 8 and 6 in each round.
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        if (w.prepare)
            w.prepare(*this);
        // Both are written by the closure below and must therefore be declared in the loop body,
        // outside the closure, where the checks can see them after the Finish.
        std::vector<int> letters;
        int billsAtLetter = -1;
        // Counts the bills at the very moment the letter is asked for: 2 means bill 7 and the new
        // one, so the new row was stored before the writer was called.
        W::setBillLetterWriter([&](int bill) {
            letters.push_back(bill);
            billsAtLetter = count("MedicalBill");
        });
        // Must be in place before the walk, because answering Yes at W::sEditDetails opens the
        // editor at once. In the walks that answer No it has nothing to do.
        ScriptedModalRunner runner(twoLines);
        open();
        walk(w.answers);
        ASSERT_TRUE(wizard);
        // The last answer has to lead to the summary; otherwise the Finish below would be given
        // from some other step.
        ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
        command(vcFinish);
        EXPECT_TRUE(ended());
        w.check(*this);
        EXPECT_EQ(static_cast<int>(letters.size()), w.letters);
        if (w.letters > 0) {
            // The writer gets the identifier of the stored bill, which did not exist before the
            // Finish.
            EXPECT_EQ(letters.front(), 8);
            EXPECT_EQ(billsAtLetter, 2) << "the letter follows the commit";
        }
        // The wizard remembers whether it was finished on its steps or in its form. Finished on
        // the steps it stores NO, and the next one opens on the steps again.
        EXPECT_EQ(main->getPermanentValue(QStringLiteral("FormView.AddMedicalBill.Add")), "NO");
    }
}

TEST_P(BillWizardTest, AStatusThatWantsALetterAsksOnlyWithAWriterInstalled)
{
    // No writer: the letter step is passed over.
    open();
    // Status 2 is one that wants a letter, so arriving at the summary directly after it shows that
    // the question was left out.
    walk(billDates(QStringLiteral("Z-1")) +
         std::vector<Answer>{choose(W::sProviderAccount, 2), choose(W::sVisit, 5), next(W::sPatient),
                             next(W::sFollowUpTo), amount(W::sTotalAmount, QStringLiteral("10")),
                             amount(W::sPatientAmount, QStringLiteral("10")), choose(W::sHowPatientAmount, 2),
                             yesNo(W::sEditDetails, false), choose(W::sStatus, 2)});
    EXPECT_EQ(wizard->getStepNumber(), W::sSummary);
    // The status alone makes a letter offered; wanted it is only with a Yes on the letter step,
    // which was not shown here.
    EXPECT_TRUE(wizard->letterOffered());
    EXPECT_FALSE(wizard->letterWanted());
    // This wizard is not finished, so it has to be deleted by hand before open() overwrites the
    // pointer. No bill Z-1 is stored.
    delete wizard.data();

    // With a writer, Yes under a letter status and then a status that wants none: no letter.
    int written = 0;
    W::setBillLetterWriter([&](int) { ++written; });
    open();
    walk(billDates(QStringLiteral("Z-2")) +
         std::vector<Answer>{choose(W::sProviderAccount, 2), choose(W::sVisit, 5), next(W::sPatient),
                             next(W::sFollowUpTo), amount(W::sTotalAmount, QStringLiteral("10")),
                             amount(W::sPatientAmount, QStringLiteral("10")), choose(W::sHowPatientAmount, 2),
                             yesNo(W::sEditDetails, false), choose(W::sStatus, 6), yesNo(W::sWriteLetter, true)});
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    // Goes back with the Yes already given. The new status passes over the letter step, so that
    // answer can no longer be changed on screen and must not count at the Finish.
    wizard->gotoStep(W::sStatus);
    walk({choose(W::sStatus, 5)});
    EXPECT_EQ(wizard->getStepNumber(), W::sSummary) << "Paid in Full asks for no letter";
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(written, 0);
    // The status stored is the last one chosen, 5, and not the 6 given first.
    EXPECT_EQ(count("MedicalBill", "InvoiceNumber = 'Z-2' AND Status = 5"), 1);
}

// Bill 7 is followed up so that the two follow-up lines, which depend on a prior bill, are part of
// the list.
TEST_P(BillWizardTest, TheSummaryListsTheAnswers)
{
    open();
    walk(billDates(QStringLiteral("B-9")) +
         std::vector<Answer>{choose(W::sProviderAccount, 2), choose(W::sVisit, 5), next(W::sPatient),
                             choose(W::sFollowUpTo, 7), choose(W::sHowFollowUp, 1),
                             amount(W::sTotalAmount, QStringLiteral("1234.5")),
                             amount(W::sPatientAmount, QStringLiteral("30")), choose(W::sHowPatientAmount, 2),
                             yesNo(W::sEditDetails, false), choose(W::sStatus, 3)});
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    // The order counts as well as the text. The provider line shows the account's Description and
    // not the provider's, and codes appear as their captions: status 3, way of arriving at the
    // amount 2 and type of follow-up 1.
    const QStringList expected = {
        "Statement Number: \tB-9",
        "Statement Date: \t03/20/2026",
        "Service Date: \t03/10/2026",
        "Date Received: \t03/25/2026",
        "Healthcare Provider: \tJohn Smith For Ann Doe",
        "Visit: \tSmith Clinic - 03/10/2026",
        "Patient: \tDoe, Ann",
        "Policy: \tAcme - PPO",
        "Status: \tWaiting for the Explanation of Benefits",
        "Total Bill: \t$" + TToolbox::formatCurrency(1234.5),
        "Patient Responsibility: \t$" + TToolbox::formatCurrency(30),
        "How Arrived at: \tAs Stated on the Bill",
        "Follow-Up To Bill: \tSmith Clinic - A-1  02/01/2026",
        "Type of Follow-Up: \tSecond Notice",
    };
    EXPECT_EQ(summary(), expected);
    quillory::test::saveScreen(window, QStringLiteral("bill_wizard_summary"));
    wizard->gotoStep(W::sEditDetails, false);
    // The instructions break their lines as written: each "*" item on a line of its own.
    QLabel* instructions = nullptr;
    // The label is found by how its text begins. isHidden() is used rather than isVisible(), which
    // is also false for a label whose window has not been shown.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (!label->isHidden() && label->text().startsWith(QStringLiteral("Would you like to enter")))
            instructions = label;
    ASSERT_NE(instructions, nullptr);
    // The text handed to the window separates its lines with carriage returns, which a label does
    // not break at; the window turns each into a line feed. "now.\r\r*" therefore arrives as
    // "now.\n\n*", and getInstructions() still returns the text as it was given.
    EXPECT_FALSE(instructions->text().contains(QLatin1Char('\r')));
    EXPECT_EQ(instructions->text().count(QStringLiteral("\n*  ")), 3);
    EXPECT_TRUE(instructions->text().contains(QStringLiteral("line items now.\n\n*  Different")));
    EXPECT_TRUE(window->getInstructions().contains(QStringLiteral("now.\r\r*  Different")));
    quillory::test::saveScreen(window, QStringLiteral("bill_wizard_details_step"));
}

// Under each locale a household runs, the days and amounts that the wizard writes for a
// person (its summary, the Descriptions of the bill and its new visit) and that the
// matching window after it shows (its list, its "About" box and what its date filter
// makes of the list's day) read back in that locale's fields as the day and amount
// entered, and are written as those fields write them. 3 April has a day that could be
// read as a month; 13 April has not.
TEST_P(BillWizardTest, ItsDaysAndAmountsReadBackInTheFieldsOfEachLocale)
{
    // The same two days and the same amount, spelled as each locale writes them. In en_GB the
    // service date is 03/04/2024, which read month first would be 4 March, and in de_DE the point
    // and the comma change places in the amount.
    const struct {
        const char* locale;
        const char* statementDate;  // 13 April 2024
        const char* serviceDate;  // 3 April 2024
        const char* total;  // 1234.56
    } cases[] = {
        {"en_US", "04/13/2024", "04/03/2024", "1,234.56"},
        {"en_GB", "13/04/2024", "03/04/2024", "1,234.56"},
        {"de_DE", "13.04.2024", "03.04.2024", "1.234,56"},
        {"C", "04/13/2024", "04/03/2024", "1234.56"},  // month first, as the system's own short date
    };
    const QDate statementDay(2024, 4, 13);
    const QDate serviceDay(2024, 4, 3);
    const double total = 1234.56;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // A new household for each locale, so invoice B-9 is not taken for a duplicate of the one
        // stored in the round before.
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Has to come after SetUp(), which sets its own month-first override and would replace
        // this one.
        TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QString::fromLatin1(c.locale))));
        // Both settings belong to the main window just made by SetUp(). With the estimate switched
        // off the matching window is the one dialog of the Finish, which the count of one run
        // below relies on.
        ASSERT_TRUE(main->setPermanentValue(QStringLiteral("ShowExpectedBenefits"), QStringLiteral("NO")));
        ASSERT_TRUE(main->setPermanentValue(QStringLiteral("MatchAfterBill"), QStringLiteral("YES")));
        open();
        // No visit is chosen, so the Finish makes one and composes its Description from the
        // service date; that gives a second stored text with a day in it.
        walk({next(W::sWelcome), text(W::sInvoiceNumber, QStringLiteral("B-9")),
              date(W::sStatementDate, QString::fromLatin1(c.statementDate)),
              date(W::sServiceDate, QString::fromLatin1(c.serviceDate)),
              date(W::sDateReceived, QString::fromLatin1(c.statementDate)), choose(W::sProviderAccount, 2),
              next(W::sVisit), next(W::sPatient), next(W::sFollowUpTo), choose(W::sBenefitClass, 1),
              choose(W::sNetworkClass, 1), next(W::sReasonForVisit),
              amount(W::sTotalAmount, QString::fromLatin1(c.total)), amount(W::sPatientAmount, QStringLiteral("30")),
              choose(W::sHowPatientAmount, 2), yesNo(W::sEditDetails, false), choose(W::sStatus, 1)});
        ASSERT_TRUE(wizard);
        ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
        // Read before the Finish, as the list goes away with the wizard.
        const QStringList lines = summary();
        quillory::test::saveScreen(window, QStringLiteral("bill_wizard_summary_") + QString::fromLatin1(c.locale));
        EXPECT_TRUE(readsAsDay(summaryValue(lines, QStringLiteral("Statement Date")), statementDay));
        EXPECT_TRUE(readsAsDay(summaryValue(lines, QStringLiteral("Service Date")), serviceDay));
        EXPECT_TRUE(readsAsAmount(summaryValue(lines, QStringLiteral("Total Bill")), total));

        // Filled in by the script and used after the Finish to find the stored rows.
        int bill = -1;
        // Installed after the walk, which opens no dialog because the line items were declined,
        // and before the Finish, which opens the matching window.
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto* match = dynamic_cast<TfrmMatchBillToEOB*>(&dialog);
            EXPECT_TRUE(match);
            if (!match)
                return mrCancel;
            // The window opens with the new bill already picked, so its identifier need not be
            // looked up in the database.
            bill = match->step1Identifier();
            TGridListBox* list = match->list(1);
            // The identifiers in the order of the rows shown, so that the position of the bill in
            // it tells its row.
            const std::vector<int> rows = quillory::test::listed(list);
            const auto at = std::find(rows.begin(), rows.end(), bill);
            EXPECT_NE(at, rows.end());
            if (at == rows.end())
                return mrCancel;
            // The grid counts its heading rows too, so the position in the list is moved down by
            // them: the first bill under one heading row is row 1.
            const int row = static_cast<int>(at - rows.begin()) + list->getFixedRows();
            const QString listedDay = list->getTextAt(2, row);
            // The list is held to the day alone and not to the spelling, since its column may
            // write a day in another form than the date field does.
            EXPECT_TRUE(readsAsDay(listedDay, serviceDay, false)) << "the list";
            EXPECT_TRUE(readsAsAmount(list->getTextAt(4, row), total)) << "the list";
            EXPECT_TRUE(readsAsAmount(match->aboutText(3), total)) << "the About box";
            // The list's day typed into the date filter: the filter shows that day as the
            // fields do, and the list keeps the bill of that day.
            QTest::mouseClick(match->backButton(), Qt::LeftButton);
            // With the oldest and the most recent date both set to the listed day, the range is
            // that single day. The text is typed and closed with Return, as a filter takes over
            // its entry at that point.
            for (TLiteEdit* filter : {match->oldestDate(1), match->mostRecentDate(1)}) {
                filter->setFocus();
                QTest::keyClicks(filter, listedDay);
                QTest::keyClick(filter, Qt::Key_Return);
                EXPECT_TRUE(readsAsDay(filter->text(), serviceDay)) << "the date filter";
            }
            // A day misread by the filter would either empty the list or leave other rows in it.
            EXPECT_EQ(quillory::test::listed(list), std::vector<int>{bill}) << "filtered on the listed day";
            quillory::test::saveScreen(match,
                                       QStringLiteral("MatchBillToEOB-Filtered-") + QString::fromLatin1(c.locale));
            messageBox().answer(mrYes);  // "cancel this match?"
            return mrCancel;
        });
        command(vcFinish);
        ASSERT_TRUE(ended());
        // One run: neither the estimate nor the line-item editor came up besides the matching
        // window.
        EXPECT_EQ(runner.runs(), 1);
        // The Description is cut after provider, invoice number and two blanks; what is left must
        // be the statement date and nothing else.
        const QString billText =
            value(QStringLiteral("SELECT Description FROM MedicalBill WHERE Identifier = %1").arg(bill)).toString();
        const QString billLead = QStringLiteral("Smith Clinic - B-9  ");
        ASSERT_TRUE(billText.startsWith(billLead)) << billText.toStdString();
        EXPECT_TRUE(readsAsDay(billText.mid(billLead.size()), statementDay)) << "the bill's Description";
        // The visit is found through the bill, which at the same time shows that the two rows are
        // linked.
        const QString visitText =
            value(QStringLiteral("SELECT Description FROM MedicalVisit WHERE Identifier = ( SELECT MedicalVisitID "
                                 "FROM MedicalBill WHERE Identifier = %1 )")
                      .arg(bill))
                .toString();
        const QString visitLead = QStringLiteral("Smith Clinic - ");
        ASSERT_TRUE(visitText.startsWith(visitLead)) << visitText.toStdString();
        EXPECT_TRUE(readsAsDay(visitText.mid(visitLead.size()), serviceDay)) << "the visit's Description";
    }
}

// The question comes when the account is chosen, since an invoice number is a duplicate only
// together with its account: A-1 at account 2 is bill 7.
TEST_P(BillWizardTest, DuplicateAnswersReturnToTheStartOrEndWithoutStoring)
{
    // Bill 7 has the invoice number A-1 at account 2.
    const struct {
        int answer;
        int stepAfter;  // 0: the wizard ended
    } answers[] = {{mrYes, W::sInvoiceNumber}, {mrNo, W::sVisit}, {mrCancel, 0}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        // Clears the requests of the round before, so that the size of 1 checked below counts this
        // round's question alone.
        messageBox().reset();
        open();
        walk(billDates(QStringLiteral("A-1")));
        // The reply has to be waiting before the walk, because the box is raised inside the
        // command that leaves the account step.
        messageBox().answer(a.answer);
        walk({choose(W::sProviderAccount, 2)});
        ASSERT_EQ(messageBox().requests().size(), 1);
        if (a.stepAfter == 0) {
            EXPECT_TRUE(ended());
            // The one bill counted is bill 7 from SetUp.
            EXPECT_EQ(count("MedicalBill"), 1) << "nothing stored";
            continue;
        }
        // Yes goes back to the invoice number to correct it, and No goes on as if there were no
        // duplicate.
        EXPECT_EQ(wizard->getStepNumber(), a.stepAfter);
        // Neither of these wizards is finished; each is deleted so that the next round can open
        // its own.
        delete wizard.data();
    }
}

TEST_P(BillWizardTest, LineItemsChangeOnlyWhenTheEditorIsClosedWithOk)
{
    open();
    walk(throughPatientAmount(QStringLiteral("L-1")));
    {
        // The runner lives in a block of its own, so that it is gone before the next script is
        // installed.
        ScriptedModalRunner runner(twoLines);
        walk({yesNo(W::sEditDetails, true)});
        EXPECT_EQ(runner.runs(), 1);
    }
    ASSERT_EQ(wizard->lines().size(), 2);
    // Reviewed again and cancelled: the lines stay.
    wizard->gotoStep(W::sEditDetails, false);
    {
        // The editor starts with the two lines the wizard holds. One is deleted in it and the
        // editor is then cancelled; the replies are queued just before each call that asks, first
        // for the deletion and then for giving up the changes.
        ScriptedModalRunner runner([](QDialog& dialog) {
            auto* editor = dynamic_cast<TfrmMedicalBillDetails*>(&dialog);
            EXPECT_EQ(editor->lineCount(), 2);
            editor->lineList()->setItemIndex(0);
            messageBox().answer(mrYes);
            editor->deleteLine();
            messageBox().answer(mrYes);
            editor->cancelDetails();
            return mrNone;
        });
        walk({yesNo(W::sEditDetails, true)});
    }
    // Still two, so the editor works on lines of its own and hands them over only with OK.
    EXPECT_EQ(wizard->lines().size(), 2);
    walk({choose(W::sStatus, 1)});
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(count("MedicalBillDetails"), 2);
}

// A list of the new line looked at and closed again is no line: OK asks nothing and the
// Finish stores only the line that was entered.
TEST_P(BillWizardTest, AListOpenedInTheLineItemsStoresNoLine)
{
    open();
    walk(throughPatientAmount(QStringLiteral("L-2")));
    // Clears earlier requests, because the check after the editor is that there are none at all.
    messageBox().reset();
    {
        ScriptedModalRunner runner([](QDialog& dialog) {
            auto* editor = dynamic_cast<TfrmMedicalBillDetails*>(&dialog);
            // Mouse clicks and keys are sent to the real controls from here on, and those need a
            // window that is shown.
            editor->show();
            // No cost is typed. The editor offers what is still missing from the bill's total,
            // here the whole 150, and that is the Cost found in the stored line.
            QTest::keyClicks(editor->descriptionEdit(), QStringLiteral("Office visit"));
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            EXPECT_EQ(editor->lineCount(), 1);
            // Each list is dropped down with its button and closed with Escape, which must leave
            // the new line as empty as it was.
            for (TGridComboBox* box : {editor->benefitClassBox(), editor->statusBox()}) {
                QTest::mouseClick(box->getButton(0), Qt::LeftButton);
                EXPECT_TRUE(box->isListVisible());
                QTest::keyClick(box->list(), Qt::Key_Escape);
            }
            // The person who is asked answers Yes.
            messageBox().answer(mrYes);
            QTest::mouseClick(editor->okButton(), Qt::LeftButton);
            return mrNone;
        });
        walk({yesNo(W::sEditDetails, true)});
        EXPECT_EQ(runner.runs(), 1);
    }
    EXPECT_TRUE(messageBox().requests().isEmpty()) << "OK asked about a line nobody entered";
    // The Yes queued for the editor was not used; it is dropped here so that it cannot answer a
    // later box.
    messageBox().reset();
    ASSERT_EQ(wizard->lines().size(), 1);
    walk({choose(W::sStatus, 1)});
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(count("MedicalBillDetails"), 1);
    EXPECT_EQ(count("MedicalBillDetails", "ServiceDescription = 'Office visit' AND Cost = 150"), 1);
}

// Line items entered before the total was changed no longer add up to it: Finish stores
// nothing and goes back to the line items, and once they add up again the bill and its
// lines are stored.
TEST_P(BillWizardTest, LinesThatNoLongerAddUpToTheTotalAreReviewedBeforeTheFinish)
{
    // Uses the total of 150 first, so that twoLines() can close its editor with OK, and only
    // afterwards raises the total.
    open();
    walk(throughPatientAmount(QStringLiteral("L-2")));
    {
        ScriptedModalRunner runner(twoLines);
        walk({yesNo(W::sEditDetails, true)});
    }
    ASSERT_EQ(wizard->lines().size(), 2);
    walk({choose(W::sStatus, 1)});
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    // The total corrected afterwards; the lines are not reviewed on the way.
    wizard->gotoStep(W::sTotalAmount, false);
    // The amounts after the total are taken as they stand, and the No at the line items moves on
    // without opening the editor, so the old lines worth 150.00 reach the summary under a total of
    // 160.00.
    walk({amount(W::sTotalAmount, QStringLiteral("160")), next(W::sPatientAmount), next(W::sHowPatientAmount),
          yesNo(W::sEditDetails, false), next(W::sStatus)});
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    // Counted just before the Finish, so the check after it does not depend on how many bills
    // SetUp makes.
    const int bills = count("MedicalBill");
    messageBox().reset();
    // The reply for the box that explains the refusal; it must be queued before the Finish raises
    // it.
    messageBox().answer(mrOk);
    command(vcFinish);
    ASSERT_FALSE(ended()) << "lines of 150.00 are not stored under a bill of 160.00";
    EXPECT_EQ(messageBox().requests().size(), 1) << "the user is told why";
    EXPECT_EQ(wizard->getStepNumber(), W::sEditDetails);
    EXPECT_EQ(count("MedicalBill"), bills);
    EXPECT_EQ(count("MedicalBillDetails"), 0);

    {
        // The editor comes up with the new total and the two old lines, 160 against 150, so OK is
        // disabled until a third line closes the gap.
        ScriptedModalRunner runner([](QDialog& dialog) {
            auto* editor = dynamic_cast<TfrmMedicalBillDetails*>(&dialog);
            EXPECT_EQ(editor->getExpectedTotal(), 160.0);
            EXPECT_FALSE(editor->okButton()->isEnabled());
            // Again no cost is entered: the line takes the 160 - 150 = 10 still missing.
            editor->descriptionEdit()->setText(QStringLiteral("Late fee"));
            editor->saveLine();
            EXPECT_TRUE(editor->okButton()->isEnabled()) << "the new line takes the 10.00 missing";
            editor->accept();
            return mrNone;
        });
        // The status keeps its earlier answer, so next() is enough to come back to the summary.
        walk({yesNo(W::sEditDetails, true), next(W::sStatus)});
    }
    messageBox().reset();
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(messageBox().requests().isEmpty());
    EXPECT_EQ(count("MedicalBill", "TotalAmount = 160"), 1);
    // The two old lines and the late fee. None is stored twice, although this is the second
    // Finish.
    EXPECT_EQ(count("MedicalBillDetails"), 3);
}

// With both settings on, the stored bill's estimate is shown and then the matching window
// opens on it; the letter comes last.
TEST_P(BillWizardTest, AfterTheFinishTheSettingsShowTheEstimateAndTheMatching)
{
    // Both settings are written out instead of left to their defaults, as the test is about the
    // order of the two windows.
    ASSERT_TRUE(main->setPermanentValue(QStringLiteral("ShowExpectedBenefits"), QStringLiteral("YES")));
    ASSERT_TRUE(main->setPermanentValue(QStringLiteral("MatchAfterBill"), QStringLiteral("YES")));
    // The dialogs and the letter writer all add to this one list, so its order is the order in
    // which they came.
    QStringList shown;
    W::setBillLetterWriter([&](int) { shown << QStringLiteral("letter"); });
    open();
    walk(billDates(QStringLiteral("M-1")) +
         std::vector<Answer>{choose(W::sProviderAccount, 2), choose(W::sVisit, 5), next(W::sPatient),
                             next(W::sFollowUpTo), amount(W::sTotalAmount, QStringLiteral("10")),
                             amount(W::sPatientAmount, QStringLiteral("10")), choose(W::sHowPatientAmount, 2),
                             yesNo(W::sEditDetails, false), choose(W::sStatus, 6), yesNo(W::sWriteLetter, true)});
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    int bill = -1;
    {
        // Called once for each dialog. The bill is looked up by its invoice number at each call,
        // so finding it at all shows that the row was stored before the window opened.
        ScriptedModalRunner runner([&](QDialog& dialog) {
            bill = value(QStringLiteral("SELECT Identifier FROM MedicalBill WHERE InvoiceNumber = 'M-1'")).toInt();
            if (auto* estimate = dynamic_cast<TfrmExpectedBenefits*>(&dialog)) {
                shown << QStringLiteral("estimate");
                EXPECT_EQ(estimate->getBillIdentifier(), bill);
            } else if (auto* match = dynamic_cast<TfrmMatchBillToEOB*>(&dialog)) {
                shown << QStringLiteral("match");
                EXPECT_EQ(match->pickMode(), TfrmMatchBillToEOB::kBill);
                EXPECT_EQ(match->step1Identifier(), bill);
                // The window opens on the matching page and not on the list of bills, since the
                // bill is already decided.
                EXPECT_EQ(match->page(), TfrmMatchBillToEOB::pgMatch);
                messageBox().answer(mrYes);  // "cancel this match?"
            }
            return mrCancel;
        });
        command(vcFinish);
        ASSERT_TRUE(ended());
    }
    EXPECT_GT(bill, 0);
    EXPECT_EQ(shown, QStringList({QStringLiteral("estimate"), QStringLiteral("match"), QStringLiteral("letter")}));
    // A match that was cancelled must leave no link between the bill and an explanation of
    // benefits.
    EXPECT_EQ(count("MedicalBillToEOB"), 0);
    // The writer refers to the local `shown`, so it is removed before that list goes out of scope.
    W::setBillLetterWriter({});
}

TEST_P(BillWizardTest, TheMainWindowsCommandStartsTheWizard)
{
    // Installs the handlers behind the menu commands; the wizard can be started by its action only
    // after this.
    installWizards();
    const QString item = QStringLiteral("RecordaHealthcareProvidersBill1");
    ASSERT_TRUE(main->hasCommandHandler(item));
    ASSERT_TRUE(main->action(item));
    main->action(item)->trigger();
    QList<TfrmWizard*> started;
    // The handler makes its own wizard, out of reach of the fixture's pointers, so its window is
    // searched for among all widgets and told from others by its caption.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* w = qobject_cast<TfrmWizard*>(widget); w && w->getWizardCaption() == "Record a Medical Bill")
            started.append(w);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first()->getStepNumber(), W::sWelcome);
    // TearDown knows nothing of this wizard, so the window is deleted here and the objects waiting
    // for deletion are cleared while the main window still exists.
    delete started.first();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The handler is registered with the class and not with the window, so it would stay for the
    // tests that follow; an empty one takes it out.
    TfrmMain::setProgramCommand(item, {});
}

TEST_P(BillWizardTest, WithoutAHealthcareProviderTheWizardWarnsAndCloses)
{
    // The clinic is the only thing removed; the steps that come before the provider would still
    // have worked. The wizard checks at its start, so nobody fills in dates for nothing.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM HealthcareProvider")));
    // Queued before open(), as the warning is raised within run().
    messageBox().answer(mrOk);
    open();
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().kind, mkWarning);
    EXPECT_EQ(messageBox().requests().first().topic, 1022);
    EXPECT_TRUE(ended());
}

TEST_P(BillWizardTest, TheFormViewStoresWhatItsRowsHoldAndKeepsTheChosenVisit)
{
    // The steps chose visit 5; the form's visit row has nothing to list and keeps it.
    open();
    // The walk ends after the visit is chosen, so the remaining fields are left for the form.
    walk(billDates(QStringLiteral("F-1")) + std::vector<Answer>{choose(W::sProviderAccount, 2), choose(W::sVisit, 5)});
    // This command switches between the steps and the form, in both directions; the answers given
    // so far go along.
    command(vcCustomSort);
    ASSERT_TRUE(wizard->getFormViewMode());
    // Bob replaces the preset patient Ann. The bill is stored for him while it still points to
    // visit 5, since the account is the same.
    wizard->setFormChooserValue(W::sPatient, 3);
    wizard->setFormFloatValue(W::sTotalAmount, 75.0);
    wizard->setFormFloatValue(W::sPatientAmount, 15.0);
    wizard->setFormChooserValue(W::sHowPatientAmount, 2);
    wizard->setFormChooserValue(W::sStatus, 1);
    quillory::test::saveScreen(window, QStringLiteral("bill_wizard_form"));
    command(vcFinish);
    ASSERT_TRUE(ended());
    // The same two visits as before the Finish, so none was made beside the chosen one.
    EXPECT_EQ(count("MedicalVisit"), 2);
    EXPECT_EQ(count("MedicalBill",
                    "InvoiceNumber = 'F-1' AND MedicalVisitID = 5 AND PersonID = 3 AND TotalAmount = 75 AND "
                    "PatientAmount = 15 AND Status = 1 AND Description = 'Smith Clinic - F-1  03/20/2026'"),
              1);
    EXPECT_EQ(main->getPermanentValue(QStringLiteral("FormView.AddMedicalBill.Add")), "YES");

    // Opened in the form: no visit chosen, so one is made from the bill.
    open();
    // The YES stored by the first Finish makes this wizard open in its form without a command, so
    // no walk is needed.
    ASSERT_TRUE(wizard->getFormViewMode());
    EXPECT_EQ(wizard->getFormChooserValue(W::sPolicy), 2) << "the only policy is preset";
    // The form is filled by value instead of by text, step number by step number; the steps it
    // stands for are not visited. The benefit and network classes are given because this bill
    // makes a new visit.
    wizard->setFormTextValue(W::sInvoiceNumber, QStringLiteral("F-2"));
    wizard->setFormDateValue(W::sStatementDate, TDate::valueOf(QStringLiteral("04/02/2026")));
    wizard->setFormDateValue(W::sServiceDate, TDate::valueOf(QStringLiteral("04/01/2026")));
    wizard->setFormDateValue(W::sDateReceived, TDate::valueOf(QStringLiteral("04/03/2026")));
    wizard->setFormChooserValue(W::sProviderAccount, 2);
    wizard->setFormChooserValue(W::sPatient, 2);
    wizard->setFormChooserValue(W::sBenefitClass, 1);
    wizard->setFormChooserValue(W::sNetworkClass, 1);
    wizard->setFormFloatValue(W::sTotalAmount, 20.0);
    wizard->setFormFloatValue(W::sPatientAmount, 20.0);
    wizard->setFormChooserValue(W::sHowPatientAmount, 2);
    wizard->setFormChooserValue(W::sStatus, 1);
    command(vcFinish);
    ASSERT_TRUE(ended());
    // The new visit is named after the service date, 04/01/2026, and not after the statement date.
    EXPECT_EQ(count("MedicalVisit", "ProviderID = 2 AND PersonID = 2 AND Description = 'Smith Clinic - 04/01/2026'"),
              1);
    // The highest identifier is the visit just made, so this shows that the bill points to it and
    // not to visit 5.
    EXPECT_EQ(count("MedicalBill",
                    "InvoiceNumber = 'F-2' AND MedicalVisitID = ( SELECT MAX(Identifier) FROM "
                    "MedicalVisit )"),
              1);
}

// An amount row of the form holding a text that is no amount is refused at Finish on its
// step, with the text, and nothing is stored; mended on the step, the form finishes with
// the amounts shown.
TEST_P(BillWizardTest, TheFormRefusesAnAmountRowThatIsNoAmount)
{
    // Each round spoils one amount and leaves the other good. The mended texts give the 75 and the
    // 15 that the form held before, so one check at the end serves both rounds; "$75.00" shows
    // that the currency sign is accepted.
    const struct {
        int step;
        const char* typed;
        const char* mended;
    } cases[] = {{W::sTotalAmount, "12a.50", "$75.00"}, {W::sPatientAmount, "abc", "15"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        open();
        walk(billDates(QStringLiteral("F-1")) +
             std::vector<Answer>{choose(W::sProviderAccount, 2), choose(W::sVisit, 5)});
        command(vcCustomSort);
        ASSERT_TRUE(wizard->getFormViewMode());
        // The row must really have the keyboard for the typing below, and a widget gets the focus
        // only in an active window.
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get())) << window->isVisible();
        wizard->setFormChooserValue(W::sPatient, 3);
        wizard->setFormFloatValue(W::sTotalAmount, 75.0);
        wizard->setFormFloatValue(W::sPatientAmount, 15.0);
        wizard->setFormChooserValue(W::sHowPatientAmount, 2);
        wizard->setFormChooserValue(W::sStatus, 1);
        // The edit of the form's row itself. A text that is no number cannot be given with
        // setFormFloatValue(), so it has to be typed there.
        TRealEdit* row = window->formRow(c.step)->number;
        row->setFocus();
        ASSERT_TRUE(row->hasFocus());
        // Selects the amount already in the row, so that the typing replaces it instead of adding
        // to it.
        row->selectAll();
        QTest::keyClicks(row, QString::fromLatin1(c.typed));
        // Clicked while the caret is still in the row, so the Finish has to take in an entry that
        // was not left first.
        QTest::mouseClick(window->finishButton(), Qt::LeftButton);
        ASSERT_FALSE(ended()) << "stored "
                              << value(QStringLiteral("SELECT TotalAmount || ' ' || PatientAmount FROM MedicalBill "
                                                      "WHERE InvoiceNumber = 'F-1'"))
                                     .toString()
                                     .toStdString();
        EXPECT_EQ(count("MedicalBill", "InvoiceNumber = 'F-1'"), 0);
        // The form is left for the step of the amount in question, where the error can be shown
        // next to the text.
        EXPECT_FALSE(wizard->getFormViewMode());
        EXPECT_EQ(wizard->getStepNumber(), c.step);
        EXPECT_EQ(window->getCurrencyText(), QString::fromLatin1(c.typed));
        EXPECT_TRUE(window->isErrorShown());

        window->currencyEdit()->setText(QString::fromLatin1(c.mended));
        // Back to the form, which must now take the mended amount from the step.
        command(vcCustomSort);
        ASSERT_TRUE(wizard->getFormViewMode());
        QTest::mouseClick(window->finishButton(), Qt::LeftButton);
        ASSERT_TRUE(ended());
        EXPECT_EQ(count("MedicalBill", "InvoiceNumber = 'F-1' AND TotalAmount = 75 AND PatientAmount = 15"), 1);
        // Otherwise F-1 at account 2 would be a duplicate in the next round and bring up the
        // question about it.
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM MedicalBill WHERE InvoiceNumber = 'F-1'")));
        // The next wizard starts with its steps again.
        ASSERT_TRUE(main->setPermanentValue(QStringLiteral("FormView.AddMedicalBill.Add"), QStringLiteral("NO")));
    }
}

// The visit and prior bill chosen on the steps belong to their account: another account
// chosen in the form leaves neither, and the bill gets a visit of its own provider.
TEST_P(BillWizardTest, AnotherAccountChosenInTheFormDropsTheVisitAndPriorBillOfTheFirst)
{
    // A second provider with an account for the same patient and policy, so that the account is
    // the only thing that changes between the two.
    ASSERT_TRUE(
        exec(QStringLiteral("INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName ) VALUES "
                            "( 3, 'Oak Lab', 'Oak Lab' )")));
    ASSERT_TRUE(
        exec(QStringLiteral("INSERT INTO HealthcareProviderAccount ( Identifier, Description, "
                            "HealthcareProviderID, PersonID, PolicyID ) VALUES ( 3, 'Oak Lab For Ann Doe', 3, "
                            "2, 2 )")));
    // The rows were inserted behind the controllers' backs; resetting them makes the new account
    // available to the wizard.
    TCustomControllerManager::instance().useDataController(nullptr);
    open();
    // Both the visit and the prior bill are chosen on the steps, and both belong to account 2.
    walk(billDates(QStringLiteral("F-3")) +
         std::vector<Answer>{choose(W::sProviderAccount, 2), choose(W::sVisit, 5), next(W::sPatient),
                             choose(W::sFollowUpTo, 7)});
    command(vcCustomSort);
    ASSERT_TRUE(wizard->getFormViewMode());
    // Only the account is changed. The form is not told to clear the visit or the follow-up; that
    // has to follow from this value.
    wizard->setFormChooserValue(W::sProviderAccount, 3);
    // Needed now that visit 5 no longer applies: the bill gets a new visit, which has classes of
    // its own.
    wizard->setFormChooserValue(W::sBenefitClass, 1);
    wizard->setFormChooserValue(W::sNetworkClass, 1);
    wizard->setFormFloatValue(W::sTotalAmount, 60.0);
    wizard->setFormFloatValue(W::sPatientAmount, 10.0);
    wizard->setFormChooserValue(W::sHowPatientAmount, 2);
    wizard->setFormChooserValue(W::sStatus, 1);
    command(vcFinish);
    ASSERT_TRUE(ended());
    // The new visit keeps the service date entered on the steps, but under the provider of account
    // 3.
    EXPECT_EQ(count("MedicalVisit", "ProviderID = 3 AND PersonID = 2 AND Description = 'Oak Lab - 03/10/2026'"), 1);
    EXPECT_EQ(count("MedicalBill",
                    "InvoiceNumber = 'F-3' AND ProviderAccountID = 3 AND FollowUpTo IS NULL AND MedicalVisitID = ( "
                    "SELECT Identifier FROM MedicalVisit WHERE ProviderID = 3 )"),
              1);
}

// Each money step shows what the bill holds for it, nothing when it holds nothing: the
// total typed on one step is never offered, nor stored, as the next step's amount.
TEST_P(BillWizardTest, AMoneyStepShowsOnlyItsOwnAmount)
{
    // The total of 240.00 is the last amount typed before the patient's step, so it is the text
    // that would show up there if the shared edit were not cleared.
    open();
    walk(billDates(QStringLiteral("M-1")) +
         std::vector<Answer>{choose(W::sProviderAccount, 2), choose(W::sVisit, 5), next(W::sPatient),
                             next(W::sFollowUpTo), amount(W::sTotalAmount, QStringLiteral("240.00"))});
    ASSERT_EQ(wizard->getStepNumber(), W::sPatientAmount);
    EXPECT_EQ(window->currencyEdit()->text(), QString());
    EXPECT_FALSE(window->nextButton()->isEnabled()) << "a required amount not yet given";
    // Back and forward again, because the edit is filled anew on each arrival: first with the
    // step's own 240, then with nothing.
    command(vcBackStep);
    ASSERT_EQ(wizard->getStepNumber(), W::sTotalAmount);
    EXPECT_DOUBLE_EQ(window->getFloatValue(), 240.0) << "the step's own amount comes back";
    command(vcNextStep);
    EXPECT_EQ(window->currencyEdit()->text(), QString());
}

TEST_P(BillWizardTest, AComposedDescriptionIsCutToItsColumn)
{
    // 70 characters fit the provider's column but leave just two of the 72 in the composed ones.
    const QString longName = QString(70, QLatin1Char('S'));
    ASSERT_TRUE(
        exec(QStringLiteral("UPDATE HealthcareProvider SET Description = '%1' WHERE Identifier = 2").arg(longName)));
    int result = 0;
    // The name was changed by a direct statement, so the controllers are told that the table
    // changed; the wizard would otherwise compose the texts with the name read earlier.
    TCustomControllerManager::instance().viewListener(vcTableChanged, -1, result, nullptr,
                                                      QStringLiteral("HealthcareProvider"));
    open();
    walk(billDates(QStringLiteral("LONG-INVOICE-16C")) +
         std::vector<Answer>{choose(W::sProviderAccount, 2), next(W::sVisit), next(W::sPatient), next(W::sFollowUpTo),
                             choose(W::sBenefitClass, 1), choose(W::sNetworkClass, 1), next(W::sReasonForVisit),
                             amount(W::sTotalAmount, QStringLiteral("5")),
                             amount(W::sPatientAmount, QStringLiteral("5")), choose(W::sHowPatientAmount, 2),
                             yesNo(W::sEditDetails, false), choose(W::sStatus, 1)});
    command(vcFinish);
    ASSERT_TRUE(ended());
    const QString bill = value("SELECT Description FROM MedicalBill WHERE Identifier = 8").toString();
    // Whole, the text would have 70 + 3 + 16 + 2 + 10 = 101 characters. Cut to 72 it keeps the
    // name and the first two characters of the separator.
    EXPECT_EQ(bill.size(), 72);
    EXPECT_TRUE(bill.startsWith(longName));
    const QString visit = value("SELECT Description FROM MedicalVisit WHERE Identifier = 6").toString();
    // The visit's text has no invoice number but still comes to 70 + 3 + 10 = 83 characters, so it
    // is cut as well.
    EXPECT_EQ(visit.size(), 72);
}

// A Finish that stores a new visit, the bill and two line items, with one of those
// statements failing: nothing is kept, the wizard stays open with its answers, and the
// next Finish writes every row once.
TEST_P(BillWizardTest, AFailingStatementAnywhereInTheFinishLeavesNothing)
{
    // A column that is dropped to make the statements on its table fail, with the type needed to
    // add it again.
    struct Break {
        const char* table;
        const char* column;
        const char* type;
    };
    // One round for each kind of row. The later the table in the Finish, the more rows were
    // already written when the failure comes and have to be undone.
    const Break breaks[] = {{"MedicalVisit", "Description", "VARCHAR(72)"},
                            {"MedicalBill", "Description", "VARCHAR(72)"},
                            {"MedicalBillDetails", "ServiceDescription", "VARCHAR(50)"}};
    const QStringList tables = {"MedicalVisit", "MedicalBill", "MedicalBillDetails"};
    for (const Break& broken : breaks) {
        SCOPED_TRACE(broken.table);
        // Taken before the wizard opens; the failed Finish must bring the tables back to these
        // counts, and the second one is measured against them.
        QMap<QString, int> before;
        for (const QString& table : tables)
            before[table] = count(table);
        int letters = 0;
        W::setBillLetterWriter([&](int) { ++letters; });
        // Serves the Yes at the line items, on the way to the summary; the Finish itself opens no
        // editor.
        ScriptedModalRunner runner(twoLines);
        open();
        walk(billDates(QStringLiteral("T-1")) +
             std::vector<Answer>{choose(W::sProviderAccount, 2), next(W::sVisit), next(W::sPatient),
                                 next(W::sFollowUpTo), choose(W::sBenefitClass, 1), choose(W::sNetworkClass, 1),
                                 next(W::sReasonForVisit), amount(W::sTotalAmount, QStringLiteral("150")),
                                 amount(W::sPatientAmount, QStringLiteral("10")), choose(W::sHowPatientAmount, 2),
                                 yesNo(W::sEditDetails, true), choose(W::sStatus, 6), yesNo(W::sWriteLetter, true)});
        ASSERT_EQ(wizard->getStepNumber(), W::sSummary);

        // Done only after the walk, so that the steps could read the table normally and the Finish
        // is the first to meet the missing column.
        ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(broken.table, broken.column)));
        messageBox().reset();
        // More replies than one, as the failure may raise several boxes; what is left over is
        // dropped by the reset before the second Finish.
        for (int i = 0; i < 4; ++i)
            messageBox().answer(mrCancel);
        command(vcFinish);
        EXPECT_FALSE(messageBox().requests().isEmpty()) << "the database error is shown";
        ASSERT_FALSE(ended()) << "the wizard stays open";
        EXPECT_EQ(wizard->getStepNumber(), W::sSummary);
        EXPECT_EQ(letters, 0) << "no letter for a bill not stored";
        // Without this the second Finish would take the bill for a stored one and look for a row
        // that was rolled back.
        EXPECT_EQ(wizard->bill().getIdentifier(), -1) << "the bill is new again";
        // The column comes back without its old texts, which does not matter here because the rows
        // are only counted and compared by their keys.
        ASSERT_TRUE(
            exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(broken.table, broken.column, broken.type)));
        for (const QString& table : tables)
            EXPECT_EQ(count(table), before[table]) << table.toStdString() << " after the failed Finish";

        messageBox().reset();
        // Nothing is entered again in between: the answers, the two lines and the wish for a
        // letter are still held by the wizard.
        command(vcFinish);
        EXPECT_TRUE(messageBox().requests().isEmpty());
        ASSERT_TRUE(ended());
        EXPECT_EQ(count("MedicalVisit"), before["MedicalVisit"] + 1);
        EXPECT_EQ(count("MedicalBill"), before["MedicalBill"] + 1);
        EXPECT_EQ(count("MedicalBillDetails"), before["MedicalBillDetails"] + 2);
        // The highest identifiers are those of the rows just written, whichever numbers the failed
        // attempt may have used up.
        const int visit = value("SELECT MAX(Identifier) FROM MedicalVisit").toInt();
        const int bill = value("SELECT MAX(Identifier) FROM MedicalBill").toInt();
        EXPECT_EQ(count("MedicalBill", QStringLiteral("Identifier = %1 AND MedicalVisitID = %2").arg(bill).arg(visit)),
                  1);
        EXPECT_EQ(count("MedicalBillDetails", QStringLiteral("MedicalBillID = %1").arg(bill)), 2);
        // Counted over both attempts, so the single letter belongs to the one that succeeded.
        EXPECT_EQ(letters, 1);
        // The next round starts from the same household (no duplicate of this bill).
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM MedicalBillDetails")));
        // Keeps bill 7 and the visits up to 5, the rows the fixture started with. The line items
        // go first because they refer to the bill, and the bill goes before its visit.
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM MedicalBill WHERE Identifier > 7")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM MedicalVisit WHERE Identifier > 5")));
    }
}

// Runs each test once per engine, so statements and checks in this suite must be written in SQL
// that both understand.
INSTANTIATE_TEST_SUITE_P(Engines, BillWizardTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         quillory::test::engineParamName);

}  // namespace add_medical_bill_wizard_test
