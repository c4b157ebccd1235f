// The preferences wizard on SQLite and PostgreSQL, driven through its real window in a
// started main window: the steps a household with or without family members is asked,
// every setting and the user's Person row it writes (through the hidden preferences
// window), the salutation kept as its Identifier, a finish that is stored whole or not at
// all, and the starts from the menu and from the program's first run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QListWidget>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/PreferencesWizard.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardCommands.h"
#include "foundation/Date.h"
#include "foundation/Settings.h"
#include "platform/Clock.h"
#include "platform/SystemLocale.h"
#include "schemas/household/PersonSchema.h"
#include "shell/Hello.h"
#include "shell/Main.h"
#include "shell/MainWindowFixture.h"
#include "shell/SettingsGateway.h"
#include "shell/ToDoList.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/Controller.h"

namespace preferences_wizard_test {

using namespace quillory::test;
using W = TPreferencesWizard;

namespace {

TDateTime day(int year, int month, int dayOfMonth)
{
    return toDateTimeSerial(QDate(year, month, dayOfMonth));
}

// Three installed typefaces (the same one when fewer are installed).
QString typeface(int index)
{
    // Past the end of the list value() answers its default. With two families installed
    // typeface(2) is the first one again, and with none it is an empty name.
    const QStringList families = QFontDatabase::families();
    return families.value(index, families.value(0));
}

using Answers = QMap<int, std::function<void(TfrmWizard&)>>;

// A test prepares the database, calls startMain() and startWizard(), answers steps with walk(),
// sends vcFinish through command() and asks ended(). Rows the wizard should see when it opens have
// to be written before startWizard().
class PreferencesWizardTest : public MainWindowFixture {
protected:
    // Hears the table-changed broadcasts.
    class Listener : public TController {
    public:
        // Keeps the text of vcTableChanged, which is the name of the table, and ignores the other
        // commands. The names stay in the order they were sent, and the tests compare that order
        // too.
        void viewListener(TViewCommand command, int, int&, QObject*, const QString& text) override
        {
            if (command == vcTableChanged)
                tables.append(text);
        }
        QStringList tables;
    };

    // The fixed clock and locale keep dates and their layout the same on any computer. The flag
    // for automatic login is deleted because a value left by an earlier run would otherwise be
    // what the wizard loads.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        TClock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        TSystemLocale::setOverride(TSystemLocale{});  // dates typed month, day, year
        TQLRSettings::instance().deleteValue(QStringLiteral("AutomaticLogin"));
        listener = std::make_unique<Listener>();
    }

    void TearDown() override
    {
        // The pointer is null when the wizard has ended and deleted itself. A wizard still open,
        // as after a failed check, is deleted here while the main window exists.
        if (controller)
            delete controller.data();
        // Runs the deletions still waiting, before the listener and the main window go.
        settle();
        listener.reset();
        MainWindowFixture::TearDown();
        settle();
        // The commands are set on the class and not on one window, so they would outlive this
        // test. Empty functions put them back to nothing.
        TfrmMain::setProgramCommand(QStringLiteral("PreferencesWizard1"), {});
        TfrmMain::setProgramCommand(QStringLiteral("PreferencesWizard.firstRun"), {});
        // A missing flag reads as automatic login, which the next test's start needs.
        TQLRSettings::instance().deleteValue(QStringLiteral("AutomaticLogin"));
        // The controller manager, the clock and the locale are shared by the whole program, so
        // they are reset for the tests that follow.
        TCustomControllerManager::instance().useDataController(nullptr);
        TClock::setFixed(std::nullopt);
        TSystemLocale::setOverride(std::nullopt);
    }

    // A fresh database and main window for the next case of a table.
    void again()
    {
        // Afterwards the pointers taken from the old window are no longer valid, and the case has
        // to call startMain() and startWizard() again. The TearDown() for the last case comes from
        // GoogleTest.
        TearDown();
        SetUp();
    }

    static void settle()
    {
        // processEvents() alone does not carry out a deleteLater() when no event loop is running,
        // so those events are sent by name. The rounds are repeated because one deletion can post
        // the next.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // A main window of a later start (no welcome page, no welcome center).
    void startMain()
    {
        // Must come before start(), which otherwise takes the start for the program's first and
        // brings up the welcome page.
        markLaterStart();
        ASSERT_TRUE(start());
        TCustomControllerManager::instance().useDataController(nullptr);
    }

    void startWizard(bool firstRun = false)
    {
        // No delete follows: a finished wizard deletes itself, and TearDown() removes one that is
        // still open. The QPointer merely watches it.
        auto* started = new TPreferencesWizard();
        controller = started;
        // The mode has to be set before run(), which opens the window.
        started->setFirstRunMode(firstRun);
        started->run();
        wizardWindow = dynamic_cast<TfrmWizard*>(started->wizard());
    }
    // Dereferences the controller without a check, so it may be called just between startWizard()
    // and the wizard's end.
    TPreferencesWizard& wizard() const { return *dynamic_cast<TPreferencesWizard*>(controller.data()); }
    // Sends the command straight to the controller, without a button. The result it may fill in is
    // not looked at.
    void command(TViewCommand code)
    {
        int result = 0;
        controller->viewListener(code, -1, result, nullptr, {});
    }
    // The wizard is deleted through the event loop, so pending events are run before the pointer
    // is asked.
    bool ended()
    {
        settle();
        return controller.isNull();
    }
    // The wizard window open in the main window's area.
    TfrmWizard* openWizard() const
    {
        // Serves the tests that start the wizard from the menu or the first run, where the fixture
        // has no controller of its own to ask.
        for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
            if (auto* found = qobject_cast<TfrmWizard*>(sub->widget()))
                return found;
        return nullptr;
    }

    // Answers each step shown and presses Next up to the summary; the steps shown.
    static QList<int> walk(TfrmWizard* w, const Answers& answers)
    {
        QList<int> visited;
        // The second bound ends the loop if steps should ever lead in a circle: twice the number
        // of the summary step is more than a straight walk needs.
        for (int guard = 0; guard < 2 * W::sSummary && w->getStepNumber() < W::sSummary; ++guard) {
            const int step = w->getStepNumber();
            visited.append(step);
            // A step without an answer is left as the wizard shows it, so the loaded or proposed
            // value goes on.
            if (answers.contains(step))
                answers[step](*w);
            QTest::mouseClick(w->nextButton(), Qt::LeftButton);
            // Next has refused the step, for instance because a needed answer is missing. One
            // failure naming the step is better than pressing on until the guard runs out.
            if (w->getStepNumber() == step) {
                ADD_FAILURE() << "Next did not leave step " << step;
                break;
            }
        }
        // The step where the walk stopped is added too, so a complete walk ends with the summary,
        // as the lists from stepsBut() do.
        visited.append(w->getStepNumber());
        return visited;
    }
    QList<int> walk(const Answers& answers) { return walk(wizardWindow, answers); }
    // Steps are numbered from 1 and the summary is the last. stepsBut({2}) is 1, 3, 4 and so on up
    // to the summary.
    static QList<int> stepsBut(const QList<int>& skipped)
    {
        QList<int> steps;
        for (int step = 1; step <= W::sSummary; ++step)
            if (!skipped.contains(step))
                steps.append(step);
        return steps;
    }
    QStringList summary() const
    {
        QStringList lines;
        // The summary is shown in a list widget. When the current panel is something else the
        // answer is an empty list, and the comparison with the expected lines fails.
        if (auto* list = qobject_cast<QListWidget*>(wizardWindow->currentPanel()))
            for (int i = 0; i < list->count(); ++i)
                lines.append(list->item(i)->text());
        return lines;
    }

    // What a user answers on every step; the cases change some of it.
    static Answers everything()
    {
        // Two steps have no answer here on purpose. The gender follows from the specific
        // relationship, and the default state is proposed from the address; a test that needs its
        // own value adds it. The telephone numbers are given as raw digits, so that the wizard has
        // to lay them out.
        return {
            {W::sName,
             [](TfrmWizard& w) {
                 w.setSalutation(3);
                 w.setFirstName(QStringLiteral("Ann"));
                 w.setLastName(QStringLiteral("Walker"));
             }},
            {W::sAddress,
             [](TfrmWizard& w) {
                 w.setAddress(QStringLiteral("12 Elm St"), QString(), QStringLiteral("Springfield"),
                              QStringLiteral("IL"), QStringLiteral("62701"));
             }},
            {W::sHomePhone, [](TfrmWizard& w) { w.setRawText(QStringLiteral("2175550100")); }},
            {W::sWorkPhone, [](TfrmWizard& w) { w.setRawText(QStringLiteral("217 555 0142 77")); }},
            {W::sMobilePhone, [](TfrmWizard& w) { w.setRawText(QStringLiteral("5550199")); }},
            {W::sEMail, [](TfrmWizard& w) { w.setTextValue(QStringLiteral("ann@example.org")); }},
            {W::sRelationship, [](TfrmWizard& w) { w.setChooserValue(2); }},
            {W::sSpecificRelationship, [](TfrmWizard& w) { w.setChooserValue(2); }},
            {W::sBirthdate, [](TfrmWizard& w) { w.setDateValue(day(1982, 9, 30)); }},
            {W::sMaritalStatus, [](TfrmWizard& w) { w.setChooserValue(2); }},
            {W::sEmploymentStatus, [](TfrmWizard& w) { w.setChooserValue(1); }},
            {W::sEmployer, [](TfrmWizard& w) { w.setTextValue(QStringLiteral("Elm School")); }},
            {W::sSSN, [](TfrmWizard& w) { w.setTextValue(QStringLiteral("123-45-6789")); }},
            {W::sAutomaticLogin, [](TfrmWizard& w) { w.setYesNoValue(false); }},
            {W::sShowExpectedBenefits, [](TfrmWizard& w) { w.setYesNoValue(true); }},
            {W::sMatchAfterBill, [](TfrmWizard& w) { w.setYesNoValue(false); }},
            {W::sMatchAfterEOB, [](TfrmWizard& w) { w.setYesNoValue(true); }},
            {W::sShowReportsInBrowser, [](TfrmWizard& w) { w.setYesNoValue(false); }},
            {W::sShowHelloDialog, [](TfrmWizard& w) { w.setYesNoValue(true); }},
            {W::sHeadingsTypeface, [](TfrmWizard& w) { w.setTypefaceValue(typeface(0)); }},
            {W::sNormalTypeface, [](TfrmWizard& w) { w.setTypefaceValue(typeface(1)); }},
            {W::sSmallTypeface, [](TfrmWizard& w) { w.setTypefaceValue(typeface(2)); }},
        };
    }

    // The setting as the program reads it (the row's Description, else its default).
    QString setting(const QString& key) const { return window->getPermanentValue(key); }
    // The row's Description: what was written.
    QString stored(const QString& key)
    {
        // Reads the row past the program's own access. A NULL and a missing row both come out as
        // an empty text, where setting() might answer a default.
        return db->value(QStringLiteral("SELECT Description FROM PermanentValues WHERE Identifier = '%1'").arg(key))
            .toString();
    }
    // Person 1 is in the table on its own account and is left out, so a household without members
    // counts 0.
    int people() { return db->value(QStringLiteral("SELECT COUNT(*) FROM Person WHERE Identifier <> 1")).toInt(); }
    void addFamilyMember()
    {
        // With this row in place before the wizard starts, the user is no longer the first person
        // and the personal steps are left out.
        ASSERT_TRUE(
            db->exec(QStringLiteral("INSERT INTO Person ( Identifier, Description, LastName, FirstName ) "
                                    "VALUES ( 2, 'Walker, Joe', 'Walker', 'Joe' )")));
    }
    // Finds the row by the first name that the tests enter, and fails unless there is exactly one.
    // The family member of addFamilyMember() has another first name and does not match.
    std::unique_ptr<TPersonSchema> user()
    {
        auto person = std::make_unique<TPersonSchema>();
        person->reset();
        person->setFirstName(QStringLiteral("Ann"));
        EXPECT_TRUE(person->restore());
        EXPECT_EQ(person->getRecordCount(), 1);
        return person;
    }

    std::unique_ptr<Listener> listener;
    // Becomes null by itself when the controller is deleted, which is how ended() and TearDown()
    // know.
    QPointer<TWizardController> controller;
    // A plain pointer that is not cleared when the wizard ends, so it may be used just while the
    // controller lives.
    TfrmWizard* wizardWindow = nullptr;
};

TEST_P(PreferencesWizardTest, EveryAnswerIsStoredAsItsSettingAndTheFirstPersonAsThePersonRow)
{
    struct Case {
        // unanswered lists the steps whose answer is taken out of everything(); skipped lists
        // those that the wizard must not show at all. automaticLogin stands apart because it is
        // read through the settings gateway and not from the rows in settings.
        const char* name;
        bool family;  // a family member is recorded before the wizard starts
        QList<int> unanswered;
        QList<int> skipped;
        QMap<QString, QString> settings;
        bool automaticLogin;
    };
    const QList<int> personal = {W::sRelationship,  W::sSpecificRelationship, W::sGender,   W::sBirthdate,
                                 W::sMaritalStatus, W::sEmploymentStatus,     W::sEmployer, W::sSSN};
    // What the answers become once stored. The digits 2175550100 turn into (217) 555-0100, the two
    // after a full number become an extension in brackets, and seven digits do without an area
    // code. DefaultState has no answer of its own and takes IL from the address.
    const QMap<QString, QString> answered = {
        {"Salutation", "3"},
        {"FirstName", "Ann"},
        {"LastName", "Walker"},
        {"Address", "12 Elm St"},
        {"City", "Springfield"},
        {"State", "IL"},
        {"PostalCode", "62701"},
        {"HomePhone", "(217) 555-0100"},
        {"WorkPhone", "(217) 555-0142 [77]"},
        {"CellPhone", "555-0199"},
        {"EMail", "ann@example.org"},
        {"ShowExpectedBenefits", "YES"},
        {"MatchAfterBill", "NO"},
        {"MatchAfterEOB", "YES"},
        {"ShowReportsInBrowser", "NO"},
        {"ShowHelloDialog", "YES"},
        {"DefaultState", "IL"},
        {"DisplayHeadingsTypeface.Name", typeface(0)},
        {"DisplayNormalTypeface.Name", typeface(1)},
        {"DisplaySmallTypeface.Name", typeface(2)},
    };
    // Starts from the full set, so the third case differs from it just in the entries changed
    // below.
    QMap<QString, QString> leftEmpty = answered;
    for (const char* key : {"HomePhone", "WorkPhone", "CellPhone", "EMail"})
        leftEmpty[QString::fromLatin1(key)] = QString();
    leftEmpty["ShowExpectedBenefits"] = "NO";  // as loaded
    const QList<Case> cases = {
        {"no family yet: every step", false, {}, {}, answered, false},
        {"a family recorded: the personal steps are skipped", true, {}, personal, answered, false},
        {"no family yet: the optional steps left empty",
         false,
         {W::sHomePhone, W::sWorkPhone, W::sMobilePhone, W::sEMail, W::sRelationship, W::sSpecificRelationship,
          W::sGender, W::sBirthdate, W::sSSN, W::sAutomaticLogin, W::sShowExpectedBenefits},
         {},
         leftEmpty,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() has already prepared the first case. The address of the element tells whether
        // this is the first one.
        if (&c != &*std::begin(cases))
            again();
        // Comes before the wizard starts, since the wizard decides with it whether the user is the
        // first person.
        if (c.family)
            addFamilyMember();
        startMain();
        ASSERT_FALSE(HasFatalFailure());
        startWizard();
        EXPECT_EQ(wizardWindow->getWizardCaption(), QStringLiteral("Select your Preferences"));
        EXPECT_EQ(wizard().isFirstPerson(), !c.family);
        Answers answers = everything();
        for (const int step : c.unanswered)
            answers.remove(step);
        // Compares the steps in their order, so a personal step that is shown or left out wrongly
        // fails here even if the stored values are right.
        EXPECT_EQ(walk(answers), stepsBut(c.skipped));
        command(vcFinish);
        ASSERT_TRUE(ended());

        for (auto it = c.settings.begin(); it != c.settings.end(); ++it)
            EXPECT_EQ(setting(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(TSettingsGateway::getAutomaticLogin(), c.automaticLogin);
        // The steps were in use at the finish and not the form, and that choice is stored as well.
        EXPECT_EQ(stored(QStringLiteral("FormView.Preferences")), QStringLiteral("NO"));
        // One row in both situations: the family member entered before, with no second row for the
        // user, or else the new row for the user.
        EXPECT_EQ(people(), 1);
        if (c.family) {
            EXPECT_EQ(listener->tables, QStringList{"PermanentValues"});
        } else {
            // The broadcast for Person comes first. With a family recorded no row is written
            // there, and the name of that table must not be heard.
            EXPECT_EQ(listener->tables, (QStringList{"Person", "PermanentValues"}));
            const auto person = user();
            // The description is put together from the names as "last name, first name".
            EXPECT_EQ(person->getDescription(), QStringLiteral("Walker, Ann"));
            EXPECT_EQ(person->getSalutation(), 3);
            EXPECT_EQ(person->getLastName(), QStringLiteral("Walker"));
            EXPECT_EQ(person->getEmploymentStatus(), 1);
            EXPECT_EQ(person->getMaritalStatus(), 2);
            EXPECT_EQ(person->getEmployerOrSchoolName(), QStringLiteral("Elm School"));
            // The address and telephone numbers stay settings only.
            EXPECT_EQ(person->getAddress(), QString());
            EXPECT_EQ(person->getHomePhone(), QString());
            // True for the first case alone. In the third, the steps left empty must reach the row
            // as -1, as no date and as an empty text.
            const bool full = c.unanswered.isEmpty();
            EXPECT_EQ(person->getRelationshipToInsured(), full ? 2 : -1);
            EXPECT_EQ(person->getRelationshipDetailID(), full ? 2 : -1);
            // No answer sets the gender: 2 comes from the specific relationship 2, and without one
            // it stays -1.
            EXPECT_EQ(person->getGender(), full ? 2 : -1) << "Wife gives the gender";
            EXPECT_EQ(TDate::isDateSet(person->getBirthdate()), full);
            if (full) {
                EXPECT_EQ(person->getBirthdate(), day(1982, 9, 30));
            }
            EXPECT_EQ(person->getSSN(), full ? QStringLiteral("123-45-6789") : QString());
        }
    }
}

TEST_P(PreferencesWizardTest, TheSummaryListsTheAnswersAndThePersonalOnesOnlyForTheFirstPerson)
{
    // The first round has no family and sees the personal lines. The second runs on a fresh
    // database, with a member entered before the start.
    for (const bool family : {false, true}) {
        SCOPED_TRACE(family ? "family recorded" : "no family yet");
        if (family)
            again();
        if (family)
            addFamilyMember();
        startMain();
        ASSERT_FALSE(HasFatalFailure());
        startWizard();
        Answers answers = everything();
        // The two yes/no steps with captions of their own.
        answers[W::sAutomaticLogin] = [&](TfrmWizard& w) {
            // The captions are checked while the step is shown, from inside the answer that walk()
            // runs there.
            EXPECT_EQ(w.yesButton()->text(), QStringLiteral("Yes (Recommended)"));
            EXPECT_EQ(w.noButton()->text(), QStringLiteral("No"));
            EXPECT_TRUE(w.getYesNoValue()) << "a missing flag reads as Yes";
            if (!family && !qEnvironmentVariable("QUILLORY_SCREENS").isEmpty())
                saveScreen(&w, QStringLiteral("PreferencesWizardAutomaticLogin"));
            w.setYesNoValue(false);
        };
        answers[W::sShowReportsInBrowser] = [](TfrmWizard& w) {
            EXPECT_EQ(w.yesButton()->text(), QStringLiteral("Show Reports in your Browser"));
            EXPECT_EQ(w.noButton()->text(), QStringLiteral("Show Reports in a Window"));
            w.setYesNoValue(false);
        };
        walk(answers);
        // A tab parts the caption from the value. The second line of the address begins with the
        // tab, as it has no caption of its own.
        QStringList expected = {
            "Your Name: \tAnn Walker",           "Address: \t12 Elm St",
            "\tSpringfield, IL  62701",          "Home Phone: \t(217) 555-0100",
            "Work Phone: \t(217) 555-0142 [77]", "Mobile Phone: \t555-0199",
            "EMail Address: \tann@example.org",
        };
        // The chosen identifiers appear as words: relationship 2 is Spouse, detail 2 is Wife, and
        // the serial date is written month first, as the locale set in SetUp() asks.
        if (!family)
            expected << "Relationship: \tSpouse"
                     << "Specific Relationship: \tWife"
                     << "Gender: \tFemale"
                     << "Birthdate: \t09/30/1982"
                     << "Marital Status: \tMarried"
                     << "Employment Status: \tEmployed"
                     << "Employer or School: \tElm School"
                     << "Social Security Nr.: \t123-45-6789";
        expected << "Automatic Login: \tNo"
                 << "Show Expected Benefits: \tYes"
                 << "Match After Entering a Bill: \tNo"
                 << "Match After Entering an EOB: \tYes"
                 << "Show Reports in Browser: \tNo"
                 << "Show \"Welcome!\" Dialog: \tYes"
                 << "State: \tIL"
                 << "Display Headings Typeface: \t" + typeface(0) << "Display Normal Typeface: \t" + typeface(1)
                 << "Display Small Typeface: \t" + typeface(2);
        EXPECT_EQ(summary(), expected);
        // Pictures are taken just when the environment variable is set; the checks do not depend
        // on them.
        if (!family && !qEnvironmentVariable("QUILLORY_SCREENS").isEmpty()) {
            QCoreApplication::processEvents();
            saveScreen(wizardWindow, QStringLiteral("PreferencesWizardSummary"));
        }
    }
}

// The stored salutation is read through the hidden preferences window and shown by its
// Identifier; the one chosen goes back as its Identifier, into the setting and the row.
TEST_P(PreferencesWizardTest, AltNAdvancesEveryStepFromTheKeyboard)
{
    // Walks the wizard as walk() does, but leaves each step with Alt+N sent to whichever widget
    // has the keyboard. A step that loses the focus, or a Next button without its access key,
    // stops the walk.
    startMain();
    window->show();
    window->activateWindow();
    // Without an active window there is no focus widget to send the keys to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    startWizard();
    ASSERT_NE(wizardWindow, nullptr);
    const Answers answers = everything();
    for (int guard = 0; guard < 2 * W::sSummary && wizardWindow->getStepNumber() < W::sSummary; ++guard) {
        const int step = wizardWindow->getStepNumber();
        if (answers.contains(step))
            answers[step](*wizardWindow);
        // The keyboard is in the wizard, where its access keys are.
        QWidget* focus = QApplication::focusWidget();
        // Fatal, because the next lines use the pointer.
        ASSERT_NE(focus, nullptr) << "step " << step;
        EXPECT_TRUE(focus == wizardWindow || wizardWindow->isAncestorOf(focus))
            << "step " << step << ": the keyboard is in " << focus->metaObject()->className();
        // The key goes to the focus widget and not to the wizard, so the test follows the way a
        // real key press takes.
        QTest::keyClick(focus, Qt::Key_N, Qt::AltModifier);
        // The access key clicks the button as a click shows itself: a moment later.
        for (int wait = 0; wait < 50 && wizardWindow->getStepNumber() == step; ++wait)
            QTest::qWait(20);
        // The wait above is at most 50 times 20 milliseconds, about a second, and ends as soon as
        // the step changes.
        if (wizardWindow->getStepNumber() == step) {
            ADD_FAILURE() << "Alt+N did not leave step " << step;
            break;
        }
    }
    EXPECT_EQ(wizardWindow->getStepNumber(), W::sSummary);
}

// Each typeface step chosen with the keys alone, from nothing chosen and after a click
// chose another face: Next is enabled, the sample shows the face the keys chose, and
// that face is what is stored.
TEST_P(PreferencesWizardTest, EachTypefaceStepIsChosenByKeysAndTheSampleShowsTheFaceStored)
{
    // With a member recorded the personal steps fall away, which shortens the way to the
    // typefaces.
    addFamilyMember();
    startMain();
    ASSERT_FALSE(HasFatalFailure());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    startWizard();
    ASSERT_NE(wizardWindow, nullptr);
    // One list serves all three typeface steps, so the pointer is taken once and used in each
    // answer below.
    QListWidget* list = wizardWindow->typefaceList();
    // From nothing chosen, Down takes row 0. After a click on row 0, Down takes row 1. Down, End
    // and Up lead to the row above the last, which is why that case has -2.
    const struct {
        int step;
        const char* key;
        int clicked;  // the row a click chose first; -1: none
        std::vector<Qt::Key> keys;
        int chosen;  // the row the keys chose; -1: the last row, -2: the one above it
    } steps[] = {
        {W::sHeadingsTypeface, "DisplayHeadingsTypeface.Name", -1, {Qt::Key_Down}, 0},
        {W::sNormalTypeface, "DisplayNormalTypeface.Name", 0, {Qt::Key_Down}, 1},
        {W::sSmallTypeface, "DisplaySmallTypeface.Name", -1, {Qt::Key_Down, Qt::Key_End, Qt::Key_Up}, -2},
    };
    QMap<QString, QString> chosen;
    Answers answers = everything();
    for (const auto& s : steps) {
        answers[s.step] = [&](TfrmWizard& w) {
            SCOPED_TRACE(s.key);
            // Row 1 and the row above the last need at least two faces in the list.
            ASSERT_GE(list->count(), 2);
            ASSERT_TRUE(list->selectedItems().isEmpty()) << "the delivered face is no font here";
            // Next stays off until a face is chosen, so it cannot be left on by the step before.
            EXPECT_FALSE(w.nextButton()->isEnabled());
            if (s.clicked >= 0) {
                QListWidgetItem* item = list->item(s.clicked);
                // visualItemRect() counts in the coordinates of the viewport, so the item is
                // scrolled into view first and the click goes to the viewport.
                list->scrollToItem(item);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
                ASSERT_EQ(w.getTypefaceValue(), item->text());
            }
            // The keys below are sent to the list directly. This check shows that a user's keys
            // would land there too, after a click as well as without one.
            ASSERT_EQ(QApplication::focusWidget(), list) << "the list has the keyboard";
            for (const Qt::Key key : s.keys)
                QTest::keyClick(list, key);
            // A negative value counts from the end: with 40 faces, -2 gives row 38.
            const int row = s.chosen >= 0 ? s.chosen : list->count() + s.chosen;
            const QString face = list->item(row)->text();
            EXPECT_EQ(w.getTypefaceValue(), face);
            EXPECT_TRUE(w.nextButton()->isEnabled());
            EXPECT_EQ(w.typefaceSample()->text(), face + QStringLiteral(" ABC def 123"));
            EXPECT_EQ(w.typefaceSample()->font().family(), face);
            // Reached when the fatal checks above have passed. Those end just this function and
            // not the test, so the size of the map is checked after the walk.
            chosen[QString::fromLatin1(s.key)] = face;
        };
    }
    walk(answers);
    ASSERT_EQ(chosen.size(), 3);
    command(vcFinish);
    ASSERT_TRUE(ended());
    // The face compared is the one noted when the sample showed it, so sample and stored name are
    // tied together.
    for (auto it = chosen.begin(); it != chosen.end(); ++it)
        EXPECT_EQ(stored(it.key()), it.value()) << it.key().toStdString();
}

TEST_P(PreferencesWizardTest, TheSalutationTravelsAsItsIdentifier)
{
    // Both settings are written before the main window starts, so the wizard finds them when it
    // loads.
    ASSERT_TRUE(
        db->exec(QStringLiteral("UPDATE PermanentValues SET Description = '5' WHERE Identifier = 'Salutation'")));
    ASSERT_TRUE(
        db->exec(QStringLiteral("UPDATE PermanentValues SET Description = 'Ann' WHERE Identifier = 'FirstName'")));
    startMain();
    ASSERT_FALSE(HasFatalFailure());
    startWizard();
    EXPECT_EQ(wizard().answer(QStringLiteral("Salutation")), QStringLiteral("5"));
    // The name is not the first step, so one Next leads to it.
    QTest::mouseClick(wizardWindow->nextButton(), Qt::LeftButton);
    ASSERT_EQ(wizardWindow->getStepNumber(), W::sName);
    EXPECT_EQ(wizardWindow->getSalutation(), 5) << "Dr.";
    EXPECT_EQ(wizardWindow->getFirstName(), QStringLiteral("Ann"));
    if (!qEnvironmentVariable("QUILLORY_SCREENS").isEmpty())
        saveScreen(wizardWindow, QStringLiteral("PreferencesWizardName"));
    // The first name is not entered again. It has to come from the stored setting, and user()
    // finds the new row by it at the end.
    Answers answers = everything();
    answers[W::sName] = [](TfrmWizard& w) {
        w.setSalutation(2);
        w.setLastName(QStringLiteral("Walker"));
    };
    walk(answers);
    command(vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(stored(QStringLiteral("Salutation")), QStringLiteral("2"));
    EXPECT_EQ(user()->getSalutation(), 2);
}

TEST_P(PreferencesWizardTest, AnEmptyDefaultStateTakesTheAddressStateAndAStoredOneStays)
{
    // storedDefault is what the database holds before the start; proposed is what the step must
    // show, and what is stored if nobody changes it.
    struct Case {
        const char* name;
        QString storedDefault;
        QString proposed;
    };
    const Case cases[] = {
        {"no default state", QString(), QStringLiteral("TX")},
        {"a default state", QStringLiteral("IL"), QStringLiteral("IL")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &*std::begin(cases))
            again();
        if (!c.storedDefault.isEmpty()) {
            ASSERT_TRUE(db->exec(QStringLiteral("UPDATE PermanentValues SET Description = '%1' WHERE Identifier = "
                                                "'DefaultState'")
                                     .arg(c.storedDefault)));
        }
        addFamilyMember();
        startMain();
        ASSERT_FALSE(HasFatalFailure());
        startWizard();
        Answers answers = everything();
        // TX differs from the IL of the stored default, so the value shown tells which of the two
        // was taken.
        answers[W::sAddress] = [](TfrmWizard& w) {
            w.setAddress(QStringLiteral("1 Main St"), QString(), QStringLiteral("Austin"), QStringLiteral("TX"),
                         QStringLiteral("78701"));
        };
        answers.remove(W::sHeadingsTypeface);
        answers[W::sDefaultState] = [&](TfrmWizard& w) {
            // Asked while the step is shown, after the address has been entered, since the
            // proposal depends on it.
            EXPECT_EQ(w.getTextValue(), c.proposed);
            w.setTypefaceValue(typeface(0));
        };
        answers[W::sHeadingsTypeface] = [](TfrmWizard& w) { w.setTypefaceValue(typeface(0)); };
        walk(answers);
        command(vcFinish);
        ASSERT_TRUE(ended());
        EXPECT_EQ(stored(QStringLiteral("DefaultState")), c.proposed);
        // The address keeps its own state, also where the default state stayed IL.
        EXPECT_EQ(stored(QStringLiteral("State")), QStringLiteral("TX"));
    }
}

// A refused statement of the finish: nothing is stored (settings, Person row, automatic
// login), the wizard stays open with its answers, and a second Finish stores it all once.
TEST_P(PreferencesWizardTest, AFinishIsStoredWholeOrNotAtAll)
{
    struct Case {
        const char* table;
        const char* condition;
        int answer;  // to the one message shown
    };
    // The first case refuses the new Person row, the second a single row among the settings. In
    // the second no person may remain either, though its statement was not the one refused. The
    // message is answered once with Cancel and once with OK, and the outcome must be the same.
    const Case cases[] = {
        {"Person", "$.FirstName = 'Ann'", mrCancel},
        {"PermanentValues", "$.Identifier = 'City' AND $.Description = 'Springfield'", mrOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        if (&c != &*std::begin(cases))
            again();
        startMain();
        ASSERT_FALSE(HasFatalFailure());
        // Set after the main window has started, and with a narrow condition, so it is the finish
        // that runs into it.
        ASSERT_TRUE(db->refuse(QString::fromLatin1(c.table), QString::fromLatin1(c.condition)));
        startWizard();
        walk(everything());
        // The answer is laid ready before the command, because the message appears while the
        // command is running.
        messageBox().answer(c.answer);
        command(vcFinish);
        EXPECT_EQ(messageBox().requests().size(), 1);
        ASSERT_FALSE(ended());
        EXPECT_EQ(people(), 0);
        // These are the values from before the finish. ShowHelloDialog starts as NO and was
        // answered with Yes, so NO shows that the answer was not written.
        for (const char* key : {"FirstName", "City", "HomePhone", "ShowHelloDialog", "DefaultState"})
            EXPECT_EQ(stored(QString::fromLatin1(key)),
                      std::string(key) == "ShowHelloDialog" ? QStringLiteral("NO") : QString())
                << key;
        // The flag is not among the rows that stored() reads, so it needs a check of its own. The
        // answer was No; a flag still missing reads as Yes.
        EXPECT_TRUE(TSettingsGateway::getAutomaticLogin()) << "the flag keeps its value";
        // No table is announced as changed when nothing was stored.
        EXPECT_TRUE(listener->tables.isEmpty());
        EXPECT_EQ(wizardWindow->getStepNumber(), W::sSummary);
        // The row must still count as new after the refusal, so that the second Finish inserts it.
        EXPECT_TRUE(wizard().person().isNew());
        EXPECT_EQ(wizard().answer(QStringLiteral("City")), QStringLiteral("Springfield"));

        ASSERT_TRUE(db->allow(QString::fromLatin1(c.table)));
        // Clears the message of the first attempt, so that none is expected from the second.
        messageBox().reset();
        command(vcFinish);
        ASSERT_TRUE(ended());
        EXPECT_EQ(people(), 1);
        EXPECT_EQ(stored(QStringLiteral("City")), QStringLiteral("Springfield"));
        EXPECT_EQ(stored(QStringLiteral("FirstName")), QStringLiteral("Ann"));
        EXPECT_FALSE(TSettingsGateway::getAutomaticLogin());
        // Two entries in all: the refused finish added none, and the second announced each table
        // once.
        EXPECT_EQ(listener->tables, (QStringList{"Person", "PermanentValues"}));
        EXPECT_TRUE(messageBox().requests().isEmpty());
    }
}

TEST_P(PreferencesWizardTest, TheFormViewShowsAndStoresTheSameValues)
{
    // This setting makes the wizard open as the form instead of the steps.
    ASSERT_TRUE(db->exec(
        QStringLiteral("UPDATE PermanentValues SET Description = 'YES' WHERE Identifier = 'FormView.Preferences'")));
    ASSERT_TRUE(
        db->exec(QStringLiteral("UPDATE PermanentValues SET Description = '1' WHERE Identifier = 'Salutation'")));
    ASSERT_TRUE(
        db->exec(QStringLiteral("UPDATE PermanentValues SET Description = 'YES' WHERE Identifier = 'MatchAfterBill'")));
    startMain();
    ASSERT_FALSE(HasFatalFailure());
    startWizard();
    ASSERT_TRUE(wizard().getFormViewMode());
    EXPECT_EQ(wizard().getFormSalutation(W::sName), 1);
    EXPECT_TRUE(wizard().getFormYesNoValue(W::sMatchAfterBill));
    EXPECT_TRUE(wizard().getFormYesNoValue(W::sAutomaticLogin)) << "a missing flag reads as Yes";
    if (!qEnvironmentVariable("QUILLORY_SCREENS").isEmpty())
        saveScreen(wizardWindow, QStringLiteral("PreferencesWizardForm"));

    // A relationship chosen in the steps narrows their list; the form keeps offering all.
    command(vcWizardView);
    // Child is chosen in the steps, where it limits the next list. The form is then expected to
    // accept a specific relationship of another kind.
    wizard().gotoStep(W::sRelationship);
    wizardWindow->setChooserValue(3);
    QTest::mouseClick(wizardWindow->nextButton(), Qt::LeftButton);
    ASSERT_EQ(wizardWindow->getStepNumber(), W::sSpecificRelationship);
    // This command leads back to the form and vcWizardView to the steps, as the check of the mode
    // after it shows.
    command(vcCustomSort);
    ASSERT_TRUE(wizard().getFormViewMode());

    // The form shows many steps at once, so each of its setters takes the number of the step that
    // the value belongs to.
    wizard().setFormFirstName(W::sName, QStringLiteral("Ann"));
    wizard().setFormLastName(W::sName, QStringLiteral("Walker"));
    wizard().setFormAddress1(W::sAddress, QStringLiteral("12 Elm St"));
    wizard().setFormCity(W::sAddress, QStringLiteral("Springfield"));
    wizard().setFormState(W::sAddress, QStringLiteral("IL"));
    // Raw digits again. The summary and the stored setting must both show the number laid out, so
    // the form formats it as the steps do.
    wizard().setFormTextValue(W::sHomePhone, QStringLiteral("2175550100"));
    wizard().setFormChooserValue(W::sRelationship, 3);
    // Not narrowed to the relationship in the form, and no gender taken from it.
    wizard().setFormChooserValue(W::sSpecificRelationship, 2);
    wizard().setFormChooserValue(W::sMaritalStatus, 1);
    wizard().setFormChooserValue(W::sEmploymentStatus, 3);
    wizard().setFormTextValue(W::sEmployer, QStringLiteral("Elm School"));
    wizard().setFormYesNoValue(W::sMatchAfterBill, false);
    wizard().setFormYesNoValue(W::sAutomaticLogin, false);
    wizard().setFormTypefaceValue(W::sHeadingsTypeface, typeface(1));
    // To the steps and back: nothing is lost on the way, and the summary knows the choices.
    command(vcWizardView);
    EXPECT_EQ(wizard().person().getGender(), -1) << "the form takes no gender from the specific relationship";
    wizard().gotoStep(W::sSummary);  // step 9 is stored as the steps store it: Wife gives her gender
    EXPECT_TRUE(summary().contains(QStringLiteral("Specific Relationship: \tWife")));
    EXPECT_TRUE(summary().contains(QStringLiteral("Home Phone: \t(217) 555-0100")));
    // Back in the form, the specific relationship must still be 2 although it does not belong to
    // Child; changing views may not drop it.
    command(vcCustomSort);
    EXPECT_EQ(wizard().getFormChooserValue(W::sSpecificRelationship), 2);
    command(vcFinish);
    ASSERT_TRUE(ended());

    EXPECT_EQ(stored(QStringLiteral("HomePhone")), QStringLiteral("(217) 555-0100"));
    EXPECT_EQ(stored(QStringLiteral("DefaultState")), QStringLiteral("IL")) << "taken from the address";
    EXPECT_EQ(stored(QStringLiteral("MatchAfterBill")), QStringLiteral("NO"));
    EXPECT_EQ(stored(QStringLiteral("DisplayHeadingsTypeface.Name")), typeface(1));
    // The salutation was not touched in either view and keeps the value from before the start.
    EXPECT_EQ(stored(QStringLiteral("Salutation")), QStringLiteral("1"));
    // The wizard was finished in the form, so the next one opens there again.
    EXPECT_EQ(stored(QStringLiteral("FormView.Preferences")), QStringLiteral("YES"));
    EXPECT_FALSE(TSettingsGateway::getAutomaticLogin());
    const auto person = user();
    EXPECT_EQ(person->getSalutation(), 1);
    EXPECT_EQ(person->getRelationshipToInsured(), 3);
    EXPECT_EQ(person->getRelationshipDetailID(), 2);
    // The form alone left the gender at -1. It became 2 when the way to the summary stored the
    // specific relationship as the steps do.
    EXPECT_EQ(person->getGender(), 2);
}

// Back stores a step without the check that Next makes: a telephone number is laid out
// all the same, and a typeface that this computer lacks (so the list shows no choice)
// keeps the stored name instead of becoming empty.
TEST_P(PreferencesWizardTest, BackKeepsTheAnswersInTheirStoredForm)
{
    addFamilyMember();
    startMain();
    ASSERT_FALSE(HasFatalFailure());
    startWizard();
    // The loaded name is kept for the comparison. The check after it makes sure that no such
    // typeface is installed, since otherwise the list would have a choice and the case would not
    // arise.
    const QString before = wizard().answer(QStringLiteral("DisplaySmallTypeface.Name"));
    ASSERT_FALSE(QFontDatabase::families().contains(before)) << "the delivered name is no font here";
    wizard().gotoStep(W::sHomePhone);
    // gotoStep() opened the step directly, and Back leaves it without the check that Next makes.
    // The number must be laid out all the same.
    wizardWindow->setRawText(QStringLiteral("2175550100"));
    command(vcBackStep);
    EXPECT_EQ(wizard().answer(QStringLiteral("HomePhone")), QStringLiteral("(217) 555-0100"));

    wizard().gotoStep(W::sSmallTypeface);
    EXPECT_FALSE(wizardWindow->nextButton()->isEnabled()) << "nothing listed is chosen";
    command(vcBackStep);
    EXPECT_EQ(wizard().answer(QStringLiteral("DisplaySmallTypeface.Name")), before);
    wizard().gotoStep(W::sSmallTypeface);
    // The opposite case: once a face is chosen in the list, Back does store it.
    wizardWindow->setTypefaceValue(typeface(2));
    command(vcBackStep);
    EXPECT_EQ(wizard().answer(QStringLiteral("DisplaySmallTypeface.Name")), typeface(2));
}

// Storing the relationship narrows the specific ones to it: an only one is taken, and one
// of another relationship is dropped; the specific one gives its gender to a person
// without one.
TEST_P(PreferencesWizardTest, TheRelationshipNarrowsTheSpecificRelationships)
{
    // A relationship with a single specific one is added for this test: Ward with Nephew, whose
    // gender is 1.
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO RelationshipToInsured ( Identifier, Description ) VALUES ( 5, 'Ward' )")));
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO RelationshipDetailsList ( Identifier, Description, "
                                "RelationshipID, Gender ) VALUES ( 99, 'Nephew', 5, 1 )")));
    startMain();
    ASSERT_FALSE(HasFatalFailure());
    startWizard();
    Answers answers = everything();
    // Spouse is chosen and the specific step left alone. With two to choose from the wizard takes
    // neither, and the gender has to be answered by hand.
    answers.remove(W::sSpecificRelationship);
    answers[W::sGender] = [](TfrmWizard& w) { w.setChooserValue(2); };
    walk(answers);
    EXPECT_EQ(wizard().person().getRelationshipDetailID(), -1) << "Spouse has two specific relationships";

    wizard().gotoStep(W::sSpecificRelationship);
    wizardWindow->setChooserValue(1);  // Husband
    QTest::mouseClick(wizardWindow->nextButton(), Qt::LeftButton);
    // Husband would bring another gender, but one that is already set is not overwritten.
    EXPECT_EQ(wizard().person().getGender(), 2) << "the gender chosen before stays";
    wizard().gotoStep(W::sRelationship);
    wizardWindow->setChooserValue(3);  // Child
    QTest::mouseClick(wizardWindow->nextButton(), Qt::LeftButton);
    // Moving on from Child drops the specific relationship 1, which belongs to Spouse.
    EXPECT_EQ(wizard().person().getRelationshipDetailID(), -1) << "a husband is no child";
    EXPECT_EQ(wizardWindow->chooserList()->count(), 5);

    // Back from the specific step returns to the relationship, where Ward is chosen next.
    QTest::mouseClick(wizardWindow->backButton(), Qt::LeftButton);
    wizardWindow->setChooserValue(5);  // Ward
    QTest::mouseClick(wizardWindow->nextButton(), Qt::LeftButton);
    EXPECT_EQ(wizardWindow->getChooserValue(), 99) << "the only one is proposed";
    // Cleared directly on the record, because a specific relationship gives its gender to a person
    // without one.
    wizard().person().setGender(-1);
    QTest::mouseClick(wizardWindow->nextButton(), Qt::LeftButton);
    // The wizard now stands on the gender step, and its list already shows the 1 taken from
    // Nephew.
    EXPECT_EQ(wizardWindow->getChooserValue(), 1) << "Nephew gives the gender";
    wizard().gotoStep(W::sSummary);
    command(vcFinish);
    ASSERT_TRUE(ended());
    const auto person = user();
    EXPECT_EQ(person->getRelationshipToInsured(), 5);
    EXPECT_EQ(person->getRelationshipDetailID(), 99);
    EXPECT_EQ(person->getGender(), 1);
}

// Covers the tests written for this class. The class derived from it below has tests of its own
// and is instantiated separately.
QUILLORY_INSTANTIATE_SCHEMA_ENGINES(PreferencesWizardTest);

// The starts: the menu item, and the program's first start, whose Finish (not its Cancel)
// opens the welcome center.
class PreferencesWizardStartTest : public PreferencesWizardTest {};

TEST_P(PreferencesWizardStartTest, TheMenuAndTheFirstRunStartTheWizardAndOnlyAFirstRunFinishOpensTheWelcomeCenter)
{
    struct Case {
        const char* name;
        bool firstRun;
        bool finish;
        bool welcomeCenter;
    };
    // The welcome center needs both: a first run and a finish. Each of the other two cases lacks
    // one of them.
    const Case cases[] = {
        {"menu, finish", false, true, false},
        {"first run, finish", true, true, true},
        {"first run, cancel", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &*std::begin(cases))
            again();
        // Sets the commands for the menu item and for the first run, so it has to come before the
        // start. TearDown() takes them away again.
        installWizards();
        addFamilyMember();
        if (c.firstRun) {
            // Calls start() without marking a later one, so the program behaves as on its first
            // run.
            ASSERT_TRUE(start());
            TCustomControllerManager::instance().useDataController(nullptr);
            messageBox().answer(mrOk);  // the first start's welcome page
            // Showing the window is what brings up the welcome page, whose answer is already
            // waiting, and then the wizard.
            window->show();
            settle();
            EXPECT_EQ(messageBox().requests().size(), 1);
            // The welcome page has been counted. Its answer must not be left for the question that
            // Cancel asks below.
            messageBox().reset();
        } else {
            startMain();
            ASSERT_FALSE(HasFatalFailure());
            QAction* item = window->action(QStringLiteral("PreferencesWizard1"));
            ASSERT_TRUE(item && item->isEnabled());
            item->trigger();
        }
        // The wizard was started by the program itself, so it is looked up in the main window's
        // area.
        TfrmWizard* opened = openWizard();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->getWizardCaption(), QStringLiteral("Select your Preferences"));
        // The welcome center may not be there before the wizard has ended, in a first run either.
        EXPECT_FALSE(window->helloDialog());
        if (c.finish) {
            walk(opened, everything());
            QTest::mouseClick(opened->finishButton(), Qt::LeftButton);
        } else {
            // Cancel asks before it leaves the wizard, and Yes confirms it.
            messageBox().answer(mrYes);
            QTest::mouseClick(opened->cancelButton(), Qt::LeftButton);
        }
        // The wizard is deleted and the welcome center opened through the event loop, so both
        // checks wait for it.
        settle();
        EXPECT_FALSE(openWizard());
        EXPECT_EQ(window->helloDialog() != nullptr, c.welcomeCenter);
        // After a cancel the setting is still empty, although the wizard had been open.
        EXPECT_EQ(stored(QStringLiteral("City")), c.finish ? QStringLiteral("Springfield") : QString());
        if (c.welcomeCenter && !qEnvironmentVariable("QUILLORY_SCREENS").isEmpty())
            saveScreen(window.get(), QStringLiteral("PreferencesWizardFirstRunWelcome"));
    }
}

// The to-do list open beside the wizard asks for the name and address; once the wizard
// stored them, the list no longer does (its other items stay).
TEST_P(PreferencesWizardStartTest, TheToDoListStopsAskingForThePreferencesTheWizardStored)
{
    for (const bool firstRun : {true, false}) {
        SCOPED_TRACE(firstRun ? "first run" : "menu");
        if (!firstRun)
            again();
        installWizards();
        addFamilyMember();
        if (firstRun) {
            ASSERT_TRUE(start());
            TCustomControllerManager::instance().useDataController(nullptr);
            messageBox().answer(mrOk);  // the first start's welcome page
            window->show();
            settle();
            messageBox().reset();
        } else {
            startMain();
            ASSERT_FALSE(HasFatalFailure());
            // Here a later start is shown as well and its events are run, so that the to-do list
            // is up before the menu item is used.
            window->show();
            settle();
            window->action(QStringLiteral("PreferencesWizard1"))->trigger();
        }
        // Reads the list anew at each call, so it shows the state before and after the finish. A
        // list that is not open gives no lines, which would fail both comparisons.
        const auto listed = [&] {
            QStringList texts;
            if (TToDoController* list = window->toDoController(); list && list->view())
                for (int i = 0; i < list->view()->list()->count(); ++i)
                    texts.append(list->view()->list()->item(i)->text());
            return texts;
        };
        // One item names all the missing settings together, so it can go just when the last of
        // them is stored.
        const QString preferencesItem =
            QStringLiteral("Enter Preferences for Address, City, First Name, Last Name, ZIP Code, State");
        EXPECT_EQ(
            listed(),
            (QStringList{preferencesItem, QStringLiteral("You must have at least one Insurance Policy defined.")}));
        TfrmWizard* opened = openWizard();
        ASSERT_TRUE(opened);
        Answers answers = everything();
        // Without the welcome center the list goes on checking the preferences.
        answers[W::sShowHelloDialog] = [](TfrmWizard& w) { w.setYesNoValue(false); };
        walk(opened, answers);
        // Finish is pressed as a button, because this wizard has no controller in the fixture to
        // send a command to.
        QTest::mouseClick(opened->finishButton(), Qt::LeftButton);
        settle();
        ASSERT_FALSE(openWizard());
        EXPECT_EQ(stored(QStringLiteral("PostalCode")), QStringLiteral("62701"));
        // The item about the insurance policy stays, which shows that the list was checked again
        // and not merely emptied or closed.
        EXPECT_EQ(listed(), QStringList{QStringLiteral("You must have at least one Insurance Policy defined.")});
    }
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(PreferencesWizardStartTest);

}  // namespace

}  // namespace preferences_wizard_test
