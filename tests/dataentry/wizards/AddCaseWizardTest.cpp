// The case wizard on SQLite and PostgreSQL, driven through its real window: answer
// sequences against the row written, the skipped patient and state steps, the summary,
// a household without family members, and a failing store that leaves nothing behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/AddCaseWizard.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardCommands.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "platform/SystemLocale.h"
#include "schemas/household/CasesSchema.h"
#include "shell/Main.h"
#include "shell/MainWindowFixture.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"

namespace add_case_wizard_test {

using quillory::test::messageBox;
using W = TAddCaseWizard;

namespace {

// What the user answers; an empty date text leaves the date step empty.
struct Answers {
    // The description and the brief summary are both required; Finish returns to the step of one
    // that is empty.
    QString description;
    QString brief;
    int person = -1;  // -1: the step is expected to be skipped
    // Kept as typed text, not as a date, so that the wizard's parsing in the current locale is
    // part of what is tested.
    QString firstDate;
    QString lastDate;
    bool employment = false;
    bool workers = false;
    bool autoAccident = false;
    // Used only when autoAccident is true, since the state step isn't shown otherwise.
    QString state;
    bool other = false;
    bool pregnancy = false;
    QStringList remarks;  // Remarks, Subjective, Objective, Action, Plan; missing ones empty
};

// Holds one wizard and its window. start() creates them, answer() and walk() fill in steps through
// the window and send the commands, and ended() tells whether the wizard has deleted itself. What
// was stored is then read from the Cases table with column() and cases().
class AddCaseWizardTest : public quillory::test::HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp() returns only from that function, so the rest must be
        // skipped here.
        if (HasFatalFailure())
            return;
        TCustomControllerManager::instance().useDataController(nullptr);
        // Dates are typed month first.
        TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    }

    void TearDown() override
    {
        // Tests that leave the wizard open end here with it alive. One that has finished and been
        // deleted has already turned the pointer null.
        if (wizard)
            delete wizard.data();
        // No event loop runs in these tests, so deletions requested with deleteLater() are carried
        // out by hand, before the base fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TCustomControllerManager::instance().useDataController(nullptr);
        HouseholdDatabaseTest::TearDown();
    }

    // The identifier fills %1 first, then both names are put in together. person(2, "Doe", "Jane")
    // stores the description 'Doe, Jane', the last name 'Doe' and the first name 'Jane'; the
    // description is what the summary shows.
    void person(int id, const QString& last, const QString& first)
    {
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Person ( Identifier, Description, LastName, FirstName ) "
                                            "VALUES ( %1, '%2, %3', '%2', '%3' )")
                                 .arg(id)
                                 .arg(last, first)));
    }

    void start()
    {
        // The wizard takes ownership of its window. It is made with plain new because it deletes
        // itself when it ends; the earlier wizard must be gone by then, as the pointer to it is
        // overwritten.
        wizard = new TAddCaseWizard(std::make_unique<TfrmWizard>());
        window = dynamic_cast<TfrmWizard*>(wizard->wizard());
        // run() can already end the wizard, as it does without family members. The window is
        // therefore fetched before, and a test of that case must look at ended() and not at the
        // window.
        wizard->run();
    }

    void command(TViewCommand code)
    {
        // The listener needs a place for its result, but no test reads it; they look at the step
        // shown, the messages and the rows instead.
        int result = 0;
        wizard->viewListener(code, -1, result, nullptr, {});
    }
    void next() { command(vcNextStep); }
    int shown() const { return wizard->getStepNumber(); }

    bool ended()
    {
        // A finished wizard is deleted with a delay, so the pending deletions must run before the
        // pointer can be trusted to be null. Once this returns true, wizard is null and window
        // points to nothing usable.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return wizard.isNull();
    }

    // Answers the step shown and goes on.
    void answer(const Answers& a)
    {
        // Read once before anything is set, so that the value goes to the step that is actually
        // shown, whichever steps the wizard has skipped.
        const int step = shown();
        switch (step) {
        case W::sDescription: window->setTextValue(a.description); break;
        case W::sBriefDescription: window->setTextValue(a.brief); break;
        case W::sPatient: window->setChooserValue(a.person); break;
        case W::sFirstDate: window->setDateText(a.firstDate); break;
        case W::sLastDate: window->setDateText(a.lastDate); break;
        case W::sEmploymentRelated: window->setYesNoValue(a.employment); break;
        case W::sWorkersCompensation: window->setYesNoValue(a.workers); break;
        case W::sAutoAccident: window->setYesNoValue(a.autoAccident); break;
        case W::sAutoAccidentState: window->setTextValue(a.state); break;
        case W::sOtherAccident: window->setYesNoValue(a.other); break;
        case W::sPregnancy: window->setYesNoValue(a.pregnancy); break;
        default:
            // The five memo steps follow one another, so their distance from sRemarks is the index
            // into remarks: 0 for Remarks up to 4 for Plan. value() gives an empty string beyond
            // the end, so a short list is allowed.
            if (step >= W::sRemarks && step <= W::sPlan)
                window->setMemoValue(a.remarks.value(step - W::sRemarks));
            break;
        }
        next();
    }

    // From the welcome to the summary; the steps seen on the way.
    QList<int> walk(const Answers& a)
    {
        QList<int> seen;
        // Leaves the welcome, which is why the returned list starts at step 2 and doesn't include
        // it.
        next();
        // The second condition stops a walk whose step refuses Next. The same step would be
        // answered over and over, and the list, full of repeats, would no longer match.
        while (shown() < W::sSummary && seen.size() < W::sSummary) {
            seen.append(shown());
            answer(a);
        }
        return seen;
    }

    // The query has no WHERE, so the table must hold exactly one case when this is called; the
    // tests check cases() first or store only one. The name goes straight into the SQL and must be
    // a column of Cases.
    QVariant column(const char* name)
    {
        return db->value(QStringLiteral("SELECT %1 FROM Cases").arg(QString::fromLatin1(name)));
    }
    int cases() { return db->value(QStringLiteral("SELECT COUNT(*) FROM Cases")).toInt(); }

    // Turns null by itself when the wizard is deleted, which is what ended() relies on.
    QPointer<TAddCaseWizard> wizard;
    // Owned by the wizard and valid only as long as it lives.
    TfrmWizard* window = nullptr;
};

// The summary list's lines.
QStringList summaryLines(TfrmWizard* window)
{
    QStringList lines;
    for (TLiteListBox* list : window->findChildren<TLiteListBox*>()) {
        // The list of persons to choose from is a control of the same class in the same window, so
        // it has to be left out or its names would mix with the summary.
        if (list == window->chooserList())
            continue;
        for (int row = 0; row < list->count(); ++row)
            lines.append(list->item(row)->text());
    }
    return lines;
}

// Each sequence is typed in, compared with the steps and the summary, stored, and then compared
// column by column with the row.
TEST_P(AddCaseWizardTest, AnswerSequencesAndTheRowWritten)
{
    // Two persons, so that the patient step is shown; with one it would be skipped.
    person(2, QStringLiteral("Doe"), QStringLiteral("Jane"));
    person(3, QStringLiteral("Doe"), QStringLiteral("John"));

    struct Sequence {
        const char* name;
        Answers answers;
        QList<int> steps;
        QStringList summary;
        // A case counts as open exactly when no resolved date was given: only the second sequence
        // leaves it empty and expects true.
        bool isOpen;
        const char* locale = "en_US";  // the locale the days are typed and shown in
    };
    const QList<int> all = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    QList<int> withoutState = all;
    // The state is asked for only after Yes to the automobile accident, so both sequences
    // answering No go from that step straight to the next question.
    withoutState.removeOne(W::sAutoAccidentState);
    // The dates also test the formatting: "1/5/2025" comes back as 01/05/2025. In the British
    // sequence "13/04/2024" is a date only when the day is read first, and "2/5/2024" is the
    // second of May, after it.
    const Sequence sequences[] = {
        {"everything answered",
         {"My Broken Arm",
          "Fell off a ladder",
          3,
          "03/10/2024",
          "04/02/2024",
          true,
          true,
          true,
          "IL",
          true,
          true,
          {"r", "s", "o", "a", "p"}},
         all,
         {"Description: \tMy Broken Arm", "Brief Summary: \tFell off a ladder", "Person: \tDoe, John",
          "First Date: \t03/10/2024", "Date Resolved: \t04/02/2024", "Employment Related Injury: \tYES",
          "Worker's Compensation: \tYES", "Automobile Accident: \tYES", "Auto Accident State: \tIL",
          "Other Accident: \tYES", "Pregnancy: \tYES", "Remarks: \tr", "Subjective: \ts", "Objective: \to",
          "Action: \ta", "Plan: \tp"},
         false},
        {"the least",
         {"Flu", "Fever", 2, "1/5/2025", "", false, false, false, "", false, false, {}},
         withoutState,
         {"Description: \tFlu", "Brief Summary: \tFever", "Person: \tDoe, Jane", "First Date: \t01/05/2025",
          "Employment Related Injury: \tNO", "Worker's Compensation: \tNO", "Automobile Accident: \tNO",
          "Other Accident: \tNO", "Pregnancy: \tNO"},
         true},
        {"the days of a day-first locale",
         {"Sprain", "Twisted ankle", 2, "13/04/2024", "2/5/2024", false, false, false, "", false, false, {}},
         withoutState,
         {"Description: \tSprain", "Brief Summary: \tTwisted ankle", "Person: \tDoe, Jane", "First Date: \t13/04/2024",
          "Date Resolved: \t02/05/2024", "Employment Related Injury: \tNO", "Worker's Compensation: \tNO",
          "Automobile Accident: \tNO", "Other Accident: \tNO", "Pregnancy: \tNO"},
         false,
         "en_GB"},
    };
    const TSystemLocale before = TSystemLocale::current();
    // Restores the locale on every way out, also when an ASSERT returns from the middle of the
    // loop.
    const auto restore = qScopeGuard([before] { TSystemLocale::setOverride(before); });
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // Set before the wizard starts and kept until the row is checked, because the wizard and
        // the expected values below both read the typed dates in this locale.
        TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QString::fromLatin1(sequence.locale))));
        // Emptied for each sequence, so that column() has a single row to read and the new case
        // gets identifier 1 again.
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Cases")));
        start();
        EXPECT_EQ(window->getWizardCaption(), QStringLiteral("Record a Case"));
        EXPECT_EQ(walk(sequence.answers), sequence.steps);
        ASSERT_EQ(shown(), W::sSummary);
        EXPECT_EQ(summaryLines(window), sequence.summary);
        command(vcFinish);
        EXPECT_TRUE(ended());
        ASSERT_EQ(cases(), 1);
        const Answers& a = sequence.answers;
        EXPECT_EQ(column("Description").toString(), a.description);
        EXPECT_EQ(column("BriefDescription").toString(), a.brief);
        EXPECT_EQ(column("PersonID").toInt(), a.person);
        // The same text is parsed again here and compared as a date, so the stored value doesn't
        // depend on how the engine writes dates.
        EXPECT_EQ(fieldAsDateTime(column("StartDate")), TDate::valueOf(a.firstDate));
        // An empty resolved date must be stored as no date at all and not as some default day.
        EXPECT_EQ(fieldAsDateTime(column("EndDate")),
                  a.lastDate.isEmpty() ? TDate::nullDate() : TDate::valueOf(a.lastDate));
        EXPECT_EQ(fieldAsBoolean(column("IsOpen")), sequence.isOpen);
        EXPECT_EQ(fieldAsBoolean(column("EmploymentRelatedInjury")), a.employment);
        EXPECT_EQ(fieldAsBoolean(column("WorkersCompensation")), a.workers);
        EXPECT_EQ(fieldAsBoolean(column("AutoAccident")), a.autoAccident);
        EXPECT_EQ(fieldAsString(column("AutoAccidentState")), a.state);
        EXPECT_EQ(fieldAsBoolean(column("OtherAccident")), a.other);
        EXPECT_EQ(fieldAsBoolean(column("IsPregnancy")), a.pregnancy);
        const char* memos[] = {"Remarks", "Subjective", "Objective", "Action", "Plan"};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(fieldAsString(column(memos[i])), a.remarks.value(i)) << memos[i];
        EXPECT_EQ(column("Identifier").toInt(), 1);
    }
}

// Follows one walk with its refusals. Three things can hold a step: an empty required answer
// disables Next, an invalid date is refused when Next is given, and the optional steps let the
// walk pass.
TEST_P(AddCaseWizardTest, RequiredStepsHoldTheWalkAndBackAndForthKeepsAnswers)
{
    person(2, QStringLiteral("Doe"), QStringLiteral("Jane"));
    person(3, QStringLiteral("Doe"), QStringLiteral("John"));
    start();
    next();
    ASSERT_EQ(shown(), W::sDescription);
    EXPECT_FALSE(window->nextButton()->isEnabled()) << "no description yet";
    window->setTextValue(QStringLiteral("Sprain"));
    next();
    window->setTextValue(QStringLiteral("Left ankle"));
    next();
    ASSERT_EQ(shown(), W::sPatient);
    EXPECT_EQ(window->chooserList()->count(), 2);
    EXPECT_FALSE(window->nextButton()->isEnabled()) << "no patient chosen";
    quillory::test::saveScreen(window, QStringLiteral("AddCaseWizard-patient"));
    window->setChooserValue(2);
    next();
    ASSERT_EQ(shown(), W::sFirstDate);
    // Neither month first nor day first makes this a date. Next stays available for it, so the
    // check happens on the command: the step stays and shows its error.
    window->setDateText(QStringLiteral("13/45/2024"));
    next();
    EXPECT_EQ(shown(), W::sFirstDate) << "not a date";
    EXPECT_TRUE(window->isErrorShown());
    window->setDateText(QStringLiteral("06/01/2024"));
    next();
    ASSERT_EQ(shown(), W::sLastDate);
    next();  // optional
    // Yes or No questions need no answer; passing them leaves No.
    for (const int step : {W::sEmploymentRelated, W::sWorkersCompensation}) {
        ASSERT_EQ(shown(), step);
        next();
    }
    ASSERT_EQ(shown(), W::sAutoAccident);
    window->setYesNoValue(true);
    next();
    ASSERT_EQ(shown(), W::sAutoAccidentState);
    EXPECT_FALSE(window->nextButton()->isEnabled()) << "an automobile accident needs its state";
    window->setTextValue(QStringLiteral("CA"));
    next();
    // Back to the automobile step: the answers are shown again; No skips the state.
    command(vcBackStep);
    ASSERT_EQ(shown(), W::sAutoAccidentState);
    EXPECT_EQ(window->getTextValue(), QStringLiteral("CA"));
    command(vcBackStep);
    ASSERT_EQ(shown(), W::sAutoAccident);
    EXPECT_TRUE(window->getYesNoValue());
    window->setYesNoValue(false);
    next();
    EXPECT_EQ(shown(), W::sOtherAccident);
    // From the step after the state, Back must use the current answer: with No now given it goes
    // to the automobile step directly, though the state was visited earlier.
    command(vcBackStep);
    EXPECT_EQ(shown(), W::sAutoAccident) << "back past the skipped state too";
    next();
    // All that is left from here on is optional, so Next alone reaches the summary.
    while (shown() < W::sSummary)
        next();
    const QStringList lines = summaryLines(window);
    EXPECT_TRUE(lines.contains(QStringLiteral("Automobile Accident: \tNO")));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Auto Accident State")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Person: \tDoe, Jane")));
    QCoreApplication::processEvents();
    quillory::test::saveScreen(window, QStringLiteral("AddCaseWizard-summary"));
    command(vcFinish);
    ASSERT_TRUE(ended());
    ASSERT_EQ(cases(), 1);
    EXPECT_FALSE(fieldAsBoolean(column("AutoAccident")));
    EXPECT_EQ(fieldAsString(column("AutoAccidentState")), QStringLiteral("CA"))
        << "a state typed before No stays stored, though the summary leaves it out";
    EXPECT_TRUE(fieldAsBoolean(column("IsOpen")));
}

TEST_P(AddCaseWizardTest, FinishReachedPastAnEmptyAnswerShowsThatStep)
{
    person(2, QStringLiteral("Doe"), QStringLiteral("Jane"));
    person(3, QStringLiteral("Doe"), QStringLiteral("John"));
    start();
    next();
    window->setTextValue(QStringLiteral("Sprain"));
    next();
    // The index jumps to the summary with the brief description still empty.
    wizard->gotoStep(W::sSummary);
    ASSERT_EQ(shown(), W::sSummary);
    // The patient and the first date are missing as well. Finish stops at the earliest gap in step
    // order, the brief description, and must not store anything.
    command(vcFinish);
    EXPECT_FALSE(ended());
    EXPECT_EQ(shown(), W::sBriefDescription);
    EXPECT_EQ(cases(), 0);
}

// A last date before the first would store a case that ends before it begins: Finish says
// so and shows the last date; the same day for both is a case of one day.
TEST_P(AddCaseWizardTest, ALastDateBeforeTheFirstIsRefusedAtFinish)
{
    // With only one person the patient is filled in by the wizard, so a.person can stay -1 in this
    // test.
    person(2, QStringLiteral("Doe"), QStringLiteral("Jane"));
    start();
    Answers a;
    a.description = QStringLiteral("Sprain");
    a.brief = QStringLiteral("Left ankle");
    a.firstDate = QStringLiteral("03/01/2024");
    // 2024 is a leap year, so this is a valid date exactly one day before the first date. The
    // refusal must come from the order of the two days and not from a bad date.
    a.lastDate = QStringLiteral("02/29/2024");
    walk(a);
    ASSERT_EQ(shown(), W::sSummary);
    messageBox().answer(mrOk);
    command(vcFinish);
    EXPECT_FALSE(ended());
    ASSERT_EQ(messageBox().requests().size(), 1);
    // The message names the first date, so the user can see what the last date was compared with.
    EXPECT_TRUE(messageBox().requests().first().text.contains(QStringLiteral("03/01/2024")));
    EXPECT_EQ(shown(), W::sLastDate);
    EXPECT_EQ(cases(), 0);

    window->setDateText(QStringLiteral("03/01/2024"));
    // Only the last date is changed; the jump keeps its new text and the other answers, and the
    // second Finish goes through with both days equal.
    wizard->gotoStep(W::sSummary);
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(cases(), 1);
    // A last date closes the case, also when it is the same as the first.
    EXPECT_FALSE(fieldAsBoolean(column("IsOpen")));
}

TEST_P(AddCaseWizardTest, TheFormViewShowsAndStoresEveryAnswer)
{
    person(2, QStringLiteral("Doe"), QStringLiteral("Jane"));
    person(3, QStringLiteral("Doe"), QStringLiteral("John"));
    start();
    next();
    window->setTextValue(QStringLiteral("Sprain"));
    next();
    // The answers given so far appear in the form.
    command(vcCustomSort);
    // The form shows all answers at once. The setForm and getForm calls take the step number to
    // say which answer is meant, so the same constants serve both views.
    ASSERT_TRUE(wizard->getFormViewMode());
    EXPECT_EQ(wizard->getFormTextValue(W::sDescription), QStringLiteral("Sprain"));
    quillory::test::saveScreen(window, QStringLiteral("AddCaseWizard-form"));

    // Finish with a required answer missing shows its step.
    command(vcFinish);
    EXPECT_FALSE(ended());
    // A step can only be pointed out in the step view, so Finish must leave the form to show the
    // one that is missing.
    EXPECT_FALSE(wizard->getFormViewMode());
    EXPECT_EQ(shown(), W::sBriefDescription);
    EXPECT_EQ(cases(), 0);

    command(vcCustomSort);
    wizard->setFormTextValue(W::sBriefDescription, QStringLiteral("Left ankle"));
    // The value is the person's identifier and not the row in the list, where 3 would be out of
    // range with two persons.
    wizard->setFormChooserValue(W::sPatient, 3);
    wizard->setFormDateValue(W::sFirstDate, TDate::valueOf(QStringLiteral("06/01/2024")));
    wizard->setFormDateValue(W::sLastDate, TDate::valueOf(QStringLiteral("06/20/2024")));
    wizard->setFormYesNoValue(W::sAutoAccident, true);
    wizard->setFormTextValue(W::sAutoAccidentState, QStringLiteral("NV"));
    wizard->setFormYesNoValue(W::sPregnancy, true);
    wizard->setFormMemoValue(W::sPlan, QStringLiteral("Rest"));
    // Back to the steps and into the form again: nothing is lost on the way.
    command(vcWizardView);
    // The form's values must be taken over into the answers when it closes and filled in again
    // when it opens. The two checks after reopening cover one chosen value and one text.
    EXPECT_FALSE(wizard->getFormViewMode());
    command(vcCustomSort);
    EXPECT_EQ(wizard->getFormChooserValue(W::sPatient), 3);
    EXPECT_EQ(wizard->getFormTextValue(W::sAutoAccidentState), QStringLiteral("NV"));
    command(vcFinish);
    ASSERT_TRUE(ended());
    ASSERT_EQ(cases(), 1);
    EXPECT_EQ(column("Description").toString(), QStringLiteral("Sprain"));
    EXPECT_EQ(column("BriefDescription").toString(), QStringLiteral("Left ankle"));
    EXPECT_EQ(column("PersonID").toInt(), 3);
    EXPECT_EQ(fieldAsDateTime(column("StartDate")), TDate::valueOf(QStringLiteral("06/01/2024")));
    // The form stores by the same rule as the steps: the last date set above closes the case.
    EXPECT_FALSE(fieldAsBoolean(column("IsOpen")));
    EXPECT_TRUE(fieldAsBoolean(column("AutoAccident")));
    EXPECT_EQ(fieldAsString(column("AutoAccidentState")), QStringLiteral("NV"));
    EXPECT_TRUE(fieldAsBoolean(column("IsPregnancy")));
    EXPECT_FALSE(fieldAsBoolean(column("OtherAccident")));
    EXPECT_EQ(fieldAsString(column("Plan")), QStringLiteral("Rest"));
}

// With no one else to choose, the step is left out and the person is set by the wizard. The person
// must still appear in the summary and in the row, though walk() never answered it.
TEST_P(AddCaseWizardTest, ASingleFamilyMemberIsThePatient)
{
    person(5, QStringLiteral("Roe"), QStringLiteral("Ann"));
    start();
    Answers a;
    a.description = QStringLiteral("Checkup");
    a.brief = QStringLiteral("Yearly");
    a.firstDate = QStringLiteral("02/29/2024");
    const QList<int> seen = walk(a);
    EXPECT_FALSE(seen.contains(W::sPatient));
    EXPECT_TRUE(summaryLines(window).contains(QStringLiteral("Person: \tRoe, Ann")));
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(column("PersonID").toInt(), 5);
}

TEST_P(AddCaseWizardTest, NoFamilyMemberWarnsAndCloses)
{
    // Queued before start(), because the warning appears while the wizard is being run and needs
    // its reply at once.
    messageBox().answer(mrOk);
    start();
    ASSERT_EQ(messageBox().requests().size(), 1);
    const TMessageRequest& request = messageBox().requests().at(0);
    EXPECT_EQ(request.text, QStringLiteral("Add at least one Family Member before entering a Case!"));
    EXPECT_EQ(request.kind, mkWarning);
    EXPECT_EQ(request.buttons, mbOK);
    EXPECT_EQ(request.topic, 1018);
    EXPECT_TRUE(ended());
    EXPECT_EQ(cases(), 0);
}

// A failed INSERT must give back the state from before Finish, so that trying again stores one
// case, not none and not two.
TEST_P(AddCaseWizardTest, AFailingStoreLeavesNothingAndASecondFinishStoresOnce)
{
    person(2, QStringLiteral("Doe"), QStringLiteral("Jane"));
    start();
    Answers a;
    a.description = QStringLiteral("Back pain");
    a.brief = QStringLiteral("Lifting");
    a.firstDate = QStringLiteral("03/01/2024");
    // The apostrophe must survive the way into the database: it has to reach the column as text
    // and not end an SQL string.
    a.remarks = {QStringLiteral("See Dr. O'Hara")};
    walk(a);
    ASSERT_EQ(shown(), W::sSummary);
    // Dropped after the walk, so that Finish is the first to need the column.
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE Cases DROP COLUMN Remarks")));
    messageBox().answer(mrCancel);  // the database error
    command(vcFinish);
    EXPECT_EQ(messageBox().requests().size(), 1);
    EXPECT_FALSE(ended()) << "the wizard stays open with its answers";
    EXPECT_EQ(cases(), 0);
    // Back at -1 the record counts as new, so the second Finish inserts it instead of updating a
    // row that doesn't exist.
    EXPECT_EQ(wizard->cases()->getIdentifier(), -1);
    EXPECT_EQ(shown(), W::sSummary);

    // The column is put back with the engine's own type: citext on PostgreSQL, TEXT on SQLite.
    ASSERT_TRUE(db->exec(quillory::test::isPostgres(engine())
                             ? QStringLiteral("ALTER TABLE Cases ADD COLUMN Remarks citext")
                             : QStringLiteral("ALTER TABLE Cases ADD COLUMN Remarks TEXT")));
    messageBox().reset();
    command(vcFinish);
    // The earlier error was cleared just before, so an entry here would mean that the repeated
    // Finish complained again.
    EXPECT_TRUE(messageBox().requests().isEmpty());
    ASSERT_TRUE(ended());
    EXPECT_EQ(cases(), 1);
    EXPECT_EQ(column("Description").toString(), a.description);
    EXPECT_EQ(column("Remarks").toString(), QStringLiteral("See Dr. O'Hara"));
}

TEST_P(AddCaseWizardTest, CancelStoresNothing)
{
    person(2, QStringLiteral("Doe"), QStringLiteral("Jane"));
    start();
    next();
    window->setTextValue(QStringLiteral("Sprain"));
    next();
    // Queued in case Cancel asks before it throws away the answers already typed.
    messageBox().answer(mrYes);
    command(vcCancel);
    EXPECT_TRUE(ended());
    EXPECT_EQ(cases(), 0);
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(AddCaseWizardTest);

// The main window's "Add a Case" item.
class AddCaseCommandTest : public quillory::test::MainWindowFixture {
protected:
    void SetUp() override
    {
        // Leaves the main window unstarted, so that each test can first put its person and its
        // setting into the database and then call start().
        SetUpLaterStart();
        if (HasFatalFailure())
            return;
        TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
        TCustomControllerManager::instance().useDataController(nullptr);
        installWizards();
    }

    void TearDown() override
    {
        // Closed before it is released, so that closing runs as it does in use and while the
        // database is still there.
        if (window) {
            window->close();
            window.reset();
        }
        // One round may not be enough: handling events can request further deletions, which only
        // the next round carries out.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        // The item's command is set on the class and not on a window, so it would outlive this
        // test. It is cleared for the tests that follow.
        TfrmMain::setProgramCommand(QStringLiteral("AddaCase1"), {});
        TCustomControllerManager::instance().useDataController(nullptr);
        MainWindowFixture::TearDown();
    }

    // A wizard that has ended may exist hidden until its deletion runs, so only a visible one
    // counts. Returns null when there is none.
    TfrmWizard* openWizard() const
    {
        for (TfrmWizard* wizard : window->findChildren<TfrmWizard*>())
            if (!wizard->isHidden())
                return wizard;
        return nullptr;
    }
};

TEST_P(AddCaseCommandTest, AddACaseRecordsACaseAndRemembersTheView)
{
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO Person ( Identifier, Description, LastName, FirstName ) "
                                "VALUES ( 2, 'Doe, Jane', 'Doe', 'Jane' )")));
    // Neither YES nor NO. The wizard must then open in its steps, and the setting must hold a
    // proper NO afterwards.
    ASSERT_TRUE(
        db->exec(QStringLiteral("UPDATE PermanentValues SET Description = 'maybe' "
                                "WHERE Identifier = 'FormView.AddCase'")));
    ASSERT_TRUE(start());
    QAction* item = window->action(QStringLiteral("AddaCase1"));
    // An item without a command or missing from the menu stops the test here, before it is
    // triggered.
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    TfrmWizard* wizard = openWizard();
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->getWizardCaption(), QStringLiteral("Record a Case"));
    EXPECT_TRUE(wizard->isWelcomeShown());
    // This test clicks the real buttons, so it also covers the way from the window to the wizard
    // that the commands in the other fixture go around.
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    wizard->setTextValue(QStringLiteral("Broken arm"));
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    wizard->setTextValue(QStringLiteral("Fell"));
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    wizard->setDateText(QStringLiteral("07/04/2024"));
    // Stops as well when a step disables Next. The check after the loop then fails, where the loop
    // would otherwise never end.
    while (wizard->getStepNumber() < W::sSummary && wizard->nextButton()->isEnabled())
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard->getStepNumber(), W::sSummary);
    QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(openWizard());
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM Cases WHERE PersonID = 2")).toInt(), 1);
    EXPECT_EQ(window->getPermanentValue(QStringLiteral("FormView.AddCase")), QStringLiteral("NO"));
}

// With the setting at YES the wizard opens in its form at once. The only family member must
// already be chosen there, since no patient step was passed to do it.
TEST_P(AddCaseCommandTest, TheSettingOpensTheFormAndAFinishThereKeepsIt)
{
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO Person ( Identifier, Description, LastName, FirstName ) "
                                "VALUES ( 2, 'Doe, Jane', 'Doe', 'Jane' )")));
    ASSERT_TRUE(
        db->exec(QStringLiteral("UPDATE PermanentValues SET Description = 'YES' "
                                "WHERE Identifier = 'FormView.AddCase'")));
    ASSERT_TRUE(start());
    window->action(QStringLiteral("AddaCase1"))->trigger();
    TfrmWizard* wizard = openWizard();
    ASSERT_TRUE(wizard);
    EXPECT_FALSE(wizard->formPanel()->isHidden()) << "opened in the form view";
    EXPECT_EQ(wizard->getFormChooserValue(W::sPatient), 2) << "the only family member";
    wizard->setFormTextValue(W::sDescription, QStringLiteral("Allergy"));
    wizard->setFormTextValue(W::sBriefDescription, QStringLiteral("Pollen"));
    wizard->setFormDateValue(W::sFirstDate, TDate::valueOf(QStringLiteral("05/02/2024")));
    // Finish is given from the form without going back to the steps, so the three answers set
    // above must be taken over from it directly.
    QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(openWizard());
    EXPECT_EQ(
        db->value(QStringLiteral("SELECT COUNT(*) FROM Cases WHERE PersonID = 2 AND Description = 'Allergy'")).toInt(),
        1);
    // The view in use at Finish is the one remembered, so finishing in the form keeps YES.
    EXPECT_EQ(window->getPermanentValue(QStringLiteral("FormView.AddCase")), QStringLiteral("YES"));
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(AddCaseCommandTest);

}  // namespace

}  // namespace add_case_wizard_test
