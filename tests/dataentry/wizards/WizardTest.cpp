// The wizard engine driven through a small wizard with one step of every input type,
// and the window that shows it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>

#include <vector>

#include "data/Schema.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardController.h"
#include "dataentry/wizards/WizardTexts.h"
#include "foundation/Date.h"
#include "platform/SystemLocale.h"
#include "support/ScriptedMessageBox.h"
#include "support/TallFont.h"
#include "support/WidgetPictures.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteMemo.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"

namespace wizard_test {

using quillory::test::messageBox;

namespace {

// Identifier and Description rows held in memory.
class MemoryList : public TSchema {
public:
    // Field 0 is the id and field 1 the text. Any field but 0 reads as the text, while a write to
    // a field other than 1 is dropped, so an id can't be set from outside.
    struct Row {
        int id;
        QString text;
    };
    std::vector<Row> rows;
    // Makes store() return false before it touches the rows, so a test can see how the window
    // treats a row the list won't take.
    bool refuseStore = false;

    int getRecordCount() const override { return static_cast<int>(rows.size()); }
    // Clears the text waiting to be stored. The reading position is left alone; first() sets that.
    void reset() override { m_new = {}; }
    bool restore() override { return true; }
    // The new id is one more than the largest in use: ids 1, 2, 3 give 4, and an empty list gives
    // 1. The row goes at the end even if the rows were sorted before, and the pending text stays
    // until reset() clears it.
    bool store() override
    {
        if (refuseStore)
            return false;
        int next = 1;
        for (const Row& row : rows)
            next = std::max(next, row.id + 1);
        rows.push_back({next, m_new});
        return true;
    }
    bool deleteRecords() override { return false; }
    // Returns false on an empty list, where position 0 is already past the end and eof() is true.
    bool first() override
    {
        m_at = 0;
        return !rows.empty();
    }
    // Moves first and then reports whether a row is there. With three rows the third call returns
    // false and leaves the position at 3, where eof() is true and reading a field would throw,
    // since rows.at() checks its index.
    bool next() override { return ++m_at < rows.size(); }
    bool eof() const override { return m_at >= rows.size(); }
    using TSchema::setFieldValue;
    void setFieldValue(int field, const QString& value) override
    {
        if (field == 1)
            m_new = value;
    }
    QString getFieldValue(int field) const override
    {
        return field == 0 ? QString::number(rows.at(m_at).id) : rows.at(m_at).text;
    }
    // The text field has no number to give, so fields other than the id read as 0.
    int getFieldIntegerValue(int field) const override { return field == 0 ? rows.at(m_at).id : 0; }
    // Ignores the field and the direction it is given and puts the rows in ascending order of
    // their text. The rows themselves move, so a row's position says nothing about its id
    // afterwards; tests have to look rows up by id.
    void sort(int, bool) override
    {
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.text < b.text; });
    }

private:
    size_t m_at = 0;
    QString m_new;
};

// The values are the engine's step numbers, counted from 1, which leaves 0 free to mean "no step"
// in finishTarget. sSummary is the last and so doubles as the step count, 14. A step added in the
// middle renumbers those after it, and the tests that list plain numbers, such as 1 to 13 for the
// stored steps, must follow.
enum Step {
    sWelcome = 1,
    sText,
    sInteger,
    sDate,
    sCurrency,
    sTelephone,
    sYesNo,
    sChooser,
    sCheckList,
    sMemo,
    sAddress,
    sName,
    sTypeface,
    sSummary
};

// Stands in for a real wizard: it notes the calls the engine makes (stored, formLoads, formStores,
// finished) and answers the engine's questions from fields a test sets (storeResults, skipped,
// finishTarget). It also keeps the answers of the text-like steps, so that coming back to a step
// shows what was accepted there.
class SampleWizard : public TWizardController {
public:
    explicit SampleWizard(MemoryList* list) : TWizardController(std::make_unique<TfrmWizard>())
    {
        setStepCount(sSummary);
        const std::pair<Step, TWizardInputType> types[] = {
            {sWelcome, witNil},         {sText, witText},           {sInteger, witInteger}, {sDate, witDate},
            {sCurrency, witCurrency},   {sTelephone, witTelephone}, {sYesNo, witYesNo},     {sChooser, witChooser},
            {sCheckList, witCheckList}, {sMemo, witMemo},           {sAddress, witAddress}, {sName, witName},
            {sTypeface, witTypeface},   {sSummary, witSummary}};
        // The caption carries the number of the input type, not of the step, which is why the
        // welcome, step 1, reads "Step of type 0". The false marks the answer as required, so Next
        // stays disabled until there is one.
        for (const auto& [number, type] : types) {
            setStepCaption(number, QStringLiteral("Step of type %1").arg(static_cast<int>(type)));
            setStepType(number, type, false);
        }
        // Replaces what the loop set for two steps. The date becomes optional, so Next works with
        // an empty field, and the telephone gets a limit of 16 characters, which decides whether a
        // number can be laid out or stays as typed.
        setStepType(sDate, witDate, true);
        setStepType(sTelephone, witTelephone, false, 16);
        // An empty caption for the second button leaves it with the standard "No"; the walk
        // through the steps checks both texts.
        setStepYesNoCaptions(sYesNo, QStringLiteral("&Married"), QString());
        // Both steps read the same list, and the wizard holds a plain pointer to it, so the list
        // must outlive the wizard.
        setStepChooser(sChooser, QStringLiteral("Choose a provider"), list);
        setStepChooser(sCheckList, QStringLiteral("Pick the members"), list);
    }

    // What storeStep() returns, by step number. A step without an entry gives srGoOn, so a test
    // fills in just the step it wants to stop, restart or end at.
    QMap<int, int> storeResults;
    // Accepted text by step number, written by storeStep() and put back by doStep(). It covers the
    // text, integer, telephone and date steps; the other steps are not remembered here.
    QMap<int, QString> held;
    // Step numbers in the order storeStep() was called, so a test can check both that a step was
    // stored and that none was stored twice.
    QList<int> stored;
    QList<int> skipped;
    // The step Finish should go to because something there needs fixing, or 0 to let the wizard
    // finish.
    int finishTarget = 0;
    int finished = 0;
    int formLoads = 0;
    int formStores = 0;

    TfrmWizard* window() const { return dynamic_cast<TfrmWizard*>(wizard()); }

    // The base class shows the step first, because the lines after it go by getStepNumber(), the
    // step now on screen, and write into the panel just shown. Writing before the base call would
    // look up the answer of the step being left.
    void doStep(int step) override
    {
        TWizardController::doStep(step);
        // What the step's answer was when it was left (the text as the check rewrote it).
        if (const auto answer = held.constFind(getStepNumber()); answer != held.constEnd()) {
            // The date has an editor of its own; the text, integer and telephone steps share the
            // plain text edit that setRawText() fills.
            if (getStepNumber() == sDate)
                window()->setDateText(*answer);
            else
                window()->setRawText(*answer);
        }
        if (getStepNumber() == sWelcome)
            window()->showWelcome(getStepCount());
        if (getStepNumber() == sChooser)
            window()->setChooserOptions(3);
    }
    // Runs once the engine's check has accepted the step, so the text read here is already the
    // rewritten one: "15551234567" typed into the telephone step is held as "(555) 123-4567". The
    // step is noted before the result is looked up, so one that answers srStay is in the stored
    // list too.
    int storeStep(int step) override
    {
        stored.append(step);
        if (getStepNumber() == sDate)
            held[sDate] = window()->getDateText();
        else if (getStepNumber() == sText || getStepNumber() == sInteger || getStepNumber() == sTelephone)
            held[getStepNumber()] = window()->getRawText();
        return storeResults.value(step, srGoOn);
    }
    bool skipStep(int step) override { return skipped.contains(step); }
    // A fixed answer that doesn't look at the window: steps 1 to 3 count as answered, the date and
    // those after it don't.
    bool isStepAnswered(int step) override { return step < sDate; }
    int checkBeforeFinish() override { return finishTarget; }
    // Counts the call and fills no rows, so the form's rows hold just what a test puts in them.
    void loadFormView() override { ++formLoads; }
    void storeFormView() override { ++formStores; }
    // endWizard() leads to a deferred delete, not an immediate one, so a test can still read the
    // finished count until it calls ended().
    void finish() override
    {
        ++finished;
        endWizard();
    }
    // Shows step 1 straight away, so a test that has called run() starts on the welcome.
    void run() override
    {
        TWizardController::run();
        doStep(1);
    }
};

// Gives each test a running wizard on its welcome step over a list of three rows. The tests drive
// it through the window's buttons and fields or through command(), and look at the results in the
// window, the wizard's notes and the list.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ids don't follow the alphabet: sorted by text the rows come as ids 2, 3, 1. That
        // lets the tests tell a row's id from its place in the list.
        list.rows = {
            {1, QStringLiteral("Zeta Clinic")}, {2, QStringLiteral("Alpha Care")}, {3, QStringLiteral("Mid Lab")}};
        wizard = new SampleWizard(&list);
        wizard->run();
        window = wizard->window();
    }
    // A wizard that ended and was deleted during the test leaves the QPointer null, and there is
    // nothing more to delete. One that is still running goes here, before the fixture's members
    // are destroyed, so the list is still there while the wizard closes down.
    void TearDown() override
    {
        if (wizard)
            delete wizard.data();
    }
    // Hands a command straight to the controller, without a button, so it gets through even where
    // the matching button is disabled. The result is not looked at; tests check the state
    // afterwards.
    void command(TViewCommand code)
    {
        int result = 0;
        wizard->viewListener(code, -1, result, nullptr, {});
    }
    // Next from the step shown, with the answer already in the window.
    void next() { command(vcNextStep); }
    // Jumps to a step without checking the one being left, so a test can walk away from a refused
    // entry. A failed ASSERT returns from this helper alone, and the test that called it carries
    // on.
    void reach(int step)
    {
        wizard->gotoStep(step, false);
        ASSERT_EQ(wizard->getStepNumber(), step);
    }
    // The wizard goes through deleteLater(), which needs the event loop to come round. Sending the
    // pending DeferredDelete events does that at once, and the QPointer then tells whether the
    // wizard is gone. After true, neither wizard nor window may be used.
    bool ended()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return wizard.isNull();
    }

    MemoryList list;
    // Becomes null by itself when the wizard is deleted, which is what ended() and TearDown() rely
    // on.
    QPointer<SampleWizard> wizard;
    // Belongs to the wizard, whose constructor hands it over in a unique_ptr. It is not cleared
    // when the wizard goes, so it must not be used after ended() has returned true.
    TfrmWizard* window = nullptr;
};

TEST_F(WizardTest, StartsOnTheWelcomeWithOnlyNextAndCancel)
{
    EXPECT_EQ(window->getStepNumber(), 1);
    EXPECT_TRUE(window->isWelcomeShown());
    EXPECT_TRUE(window->nextButton()->isEnabled());
    EXPECT_FALSE(window->backButton()->isEnabled());
    EXPECT_FALSE(window->finishButton()->isEnabled());
    EXPECT_TRUE(window->cancelButton()->isEnabled());
    EXPECT_EQ(window->getFrameCaption(), QStringLiteral("Step of type 0"));
}

TEST_F(WizardTest, NextWalksEveryInputTypeAndShowsItsPanel)
{
    QTest::mouseClick(window->nextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard->getStepNumber(), sText);
    EXPECT_EQ(window->currentPanel(), window->textEdit()->parentWidget());
    EXPECT_FALSE(window->nextButton()->isEnabled()) << "a required text step without an answer";
    // The value read back has the outer spaces removed and the inner runs cut to a single space.
    QTest::keyClicks(window->textEdit(), QStringLiteral("  Dr.   Who "));
    EXPECT_TRUE(window->nextButton()->isEnabled());
    EXPECT_EQ(window->getTextValue(), QStringLiteral("Dr. Who"));
    QTest::mouseClick(window->nextButton(), Qt::LeftButton);

    ASSERT_EQ(wizard->getStepNumber(), sInteger);
    window->setRawText(QStringLiteral("-12"));
    next();
    ASSERT_EQ(wizard->getStepNumber(), sDate);
    EXPECT_EQ(window->currentPanel(), window->dateEdit()->parentWidget());
    EXPECT_TRUE(window->nextButton()->isEnabled()) << "an optional step";
    next();
    ASSERT_EQ(wizard->getStepNumber(), sCurrency);
    window->currencyEdit()->setText(QStringLiteral("1,234.50"));
    next();
    ASSERT_EQ(wizard->getStepNumber(), sTelephone);
    window->setRawText(QStringLiteral("5551234"));
    next();
    ASSERT_EQ(wizard->getStepNumber(), sYesNo);
    EXPECT_EQ(window->yesButton()->text(), QStringLiteral("&Married"));
    EXPECT_EQ(window->noButton()->text(), QStringLiteral("No"));
    EXPECT_FALSE(window->nextButton()->isEnabled());
    window->noButton()->click();
    EXPECT_TRUE(window->nextButton()->isEnabled());
    EXPECT_FALSE(window->getYesNoValue());
    next();
    ASSERT_EQ(wizard->getStepNumber(), sChooser);
    ASSERT_EQ(window->chooserList()->count(), 3);
    EXPECT_EQ(window->chooserList()->item(0)->text(), QStringLiteral("Alpha Care")) << "sorted by description";
    EXPECT_FALSE(window->nextButton()->isEnabled());
    // Takes the id of a row, not its place: 3 is "Mid Lab", the second line of the sorted list.
    window->setChooserValue(3);
    EXPECT_EQ(window->getChooserValue(), 3);
    EXPECT_TRUE(window->nextButton()->isEnabled());
    // This command is the chooser's clear button here, and -1 is the value for no selection.
    command(vcViewAsWizard);
    EXPECT_EQ(window->getChooserValue(), -1) << "the clear button clears the selection";
    window->setChooserValue(3);
    next();
    ASSERT_EQ(wizard->getStepNumber(), sCheckList);
    ASSERT_EQ(window->checkList()->count(), 3);
    EXPECT_FALSE(window->nextButton()->isEnabled());
    window->setCheckedItems({1, 2});
    // The ids come back in the order of the list, not in the order given: "Alpha Care" (2) stands
    // above "Zeta Clinic" (1).
    EXPECT_EQ(window->getCheckedItems(), (QList<int>{2, 1}));
    EXPECT_TRUE(window->nextButton()->isEnabled());
    next();
    ASSERT_EQ(wizard->getStepNumber(), sMemo);
    window->setMemoValue(QStringLiteral("A note"));
    next();
    ASSERT_EQ(wizard->getStepNumber(), sAddress);
    // The second line and the last field stay empty and the step still lets Next through, so those
    // two are not required.
    window->setAddress(QStringLiteral("1 Main St"), {}, QStringLiteral("Springfield"), QStringLiteral("IL"), {});
    next();
    ASSERT_EQ(wizard->getStepNumber(), sName);
    // The first name alone is not enough; Next waits for the last name as well.
    window->setFirstName(QStringLiteral("Ann"));
    EXPECT_FALSE(window->nextButton()->isEnabled());
    window->setLastName(QStringLiteral("Lee"));
    next();
    ASSERT_EQ(wizard->getStepNumber(), sTypeface);
    EXPECT_FALSE(window->nextButton()->isEnabled());
    // Needs a font family of this name on the machine, since a face the list doesn't have leaves
    // the value empty.
    window->setTypefaceValue(QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(window->getTypefaceValue(), QStringLiteral("DejaVu Sans"));
    next();
    ASSERT_EQ(wizard->getStepNumber(), sSummary);
    EXPECT_FALSE(window->nextButton()->isEnabled()) << "the summary has no Next";
    EXPECT_TRUE(window->finishButton()->isEnabled());
    EXPECT_TRUE(window->finishButton()->getDefault());
    // The steps left with Next are stored once each and in order. The summary, 14, is missing
    // because the wizard is still on it.
    EXPECT_EQ(wizard->stored, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST_F(WizardTest, ValidationRefusesByInputTypeAndRewritesWhatItAccepts)
{
    struct Case {
        Step step;
        QString text;
        bool passes;
        // The text expected when the step is shown again; empty means it isn't checked.
        QString rewritten;
    };
    // "99999999999" is made of digits alone but lies beyond the 2,147,483,647 a 32-bit int can
    // hold, so it is refused like "12a". The empty date passes because that step is optional. The
    // telephone loses its leading 1 and is laid out in 14 characters, within the limit of 16.
    const QList<Case> cases = {
        {sInteger, QStringLiteral("12a"), false, {}},
        {sInteger, QStringLiteral("99999999999"), false, {}},
        {sInteger, QStringLiteral(" -12 "), true, {}},
        {sCurrency, QStringLiteral("12.3.4"), false, {}},
        {sCurrency, QStringLiteral("$1,200.50"), true, {}},
        {sDate, QStringLiteral("13/45/2001"), false, {}},
        {sDate, QStringLiteral(""), true, {}},
        {sTelephone, QStringLiteral("15551234567"), true, QStringLiteral("(555) 123-4567")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        reach(c.step);
        if (c.step == sCurrency)
            window->currencyEdit()->setText(c.text);
        else if (c.step == sDate)
            window->setDateText(c.text);
        else
            window->setRawText(c.text);
        next();
        // No step is skipped in this test, so an accepted answer leads to the very next number.
        EXPECT_EQ(wizard->getStepNumber(), c.passes ? c.step + 1 : c.step);
        EXPECT_EQ(window->isErrorShown(), !c.passes);
        if (!c.rewritten.isEmpty()) {
            // Going back to the step makes doStep() write the held text into the window, so this
            // reads what storeStep() was given and not merely what was left in the edit.
            reach(c.step);
            EXPECT_EQ(window->getRawText(), c.rewritten) << "as the step kept it";
        }
    }
    reach(sInteger);
    window->setRawText(QStringLiteral("12a"));
    next();
    EXPECT_TRUE(window->errorMessage().startsWith(QStringLiteral("We were expecting an integer value here.")));
    // The number is read from the leading digits, so "12a" gives 12. The value alone can't show
    // that an entry is wrong; the check has to look at the text.
    EXPECT_EQ(window->getIntValue(), 12);
}

// A step whose check refuses what was typed keeps the step and the text however Next is
// pressed: with the mouse (the button first takes the keyboard, so the field is left and
// a date field warns as it is left) or with Alt+N. The form view's Finish leaves the form
// for the refused step the same way, with the text and the error shown.
TEST_F(WizardTest, ARefusedEntryKeepsItsStepAndWhatWasTyped)
{
    // Keyboard focus moves for real only in an active window. Without it the field would not be
    // left when Next is clicked, and the date's warning would not come.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const TSystemLocale dayFirst = TSystemLocale::fromLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The locale override is shared by the whole program. The guard puts it back even when a
    // failed ASSERT leaves the test early, so later tests don't run under a foreign locale.
    const auto restore = qScopeGuard([] { TSystemLocale::setOverride(std::nullopt); });
    const struct {
        Step step;
        const char* typed;
        const char* locale;  // nullptr: month first with "/"
        const char* told = nullptr;  // how the error panel says to type a date
    } cases[] = {
        {sDate, "03/15/1975", "en_GB"},  // month first where the day comes first
        {sDate, "13/45/2001", nullptr},
        {sDate, "45.13.2001", "de_DE", "a date in the form dd.mm.yyyy. For example, enter 25.12.2001 to"},
        {sCurrency, "12.3.4", nullptr},
        {sInteger, "12a", nullptr},
    };
    for (const auto& c : cases) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(c.typed) + (byKey ? " and Alt+N" : " and a click on Next"));
            TSystemLocale::setOverride(c.locale ? TSystemLocale::fromLocale(QLocale(QString::fromLatin1(c.locale)))
                                                : TSystemLocale{});
            reach(c.step);
            // The casts give the three editors one common type, which the conditional expression
            // needs.
            QLineEdit* editor = c.step == sDate       ? static_cast<QLineEdit*>(window->dateEdit())
                                : c.step == sCurrency ? static_cast<QLineEdit*>(window->currencyEdit())
                                                      : static_cast<QLineEdit*>(window->textEdit());
            editor->setFocus();
            // The edit may still hold the entry of the pass before, so it is selected and the
            // first key typed replaces it.
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromLatin1(c.typed));
            // Starts the count of requests afresh, so that the check further down covers this one
            // press of Next.
            messageBox().reset();
            const bool warns = c.step == sDate;
            // The date field is the one that opens a message box when it is left. The answer has
            // to be ready beforehand, because the box is asked for in the middle of the click.
            if (warns)
                messageBox().answer(mrOk);
            if (byKey)
                QTest::keyClick(editor, Qt::Key_N, Qt::AltModifier);
            else
                QTest::mouseClick(window->nextButton(), Qt::LeftButton);
            // The access key clicks the button a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->isErrorShown(); }, 2000));
            EXPECT_EQ(wizard->getStepNumber(), c.step);
            EXPECT_EQ(editor->text(), QString::fromLatin1(c.typed));
            EXPECT_EQ(messageBox().requests().size(), warns ? 1 : 0);
            if (c.told) {
                EXPECT_TRUE(window->errorMessage().contains(QString::fromLatin1(c.told)))
                    << window->errorMessage().toStdString();
            }
        }
    }

    // The form view: the date typed into its row, then Finish.
    TSystemLocale::setOverride(dayFirst);
    // The form view is opened from the text step, so ending up on the date step shows that Finish
    // moved the wizard there.
    reach(sText);
    // In this wizard this command opens the form view; vcWizardView goes back to the steps.
    command(vcCustomSort);
    TDateTimeEdit* row = window->formRow(sDate)->date;
    row->setFocus();
    // Read day first this would be the 3rd of month 15, so it is no date.
    QTest::keyClicks(row, QStringLiteral("03/15/1975"));
    messageBox().reset();
    messageBox().answer(mrOk);
    QTest::mouseClick(window->finishButton(), Qt::LeftButton);
    EXPECT_EQ(wizard->finished, 0);
    EXPECT_EQ(wizard->getStepNumber(), sDate);
    EXPECT_TRUE(window->dateEdit()->isVisible());
    EXPECT_EQ(window->getDateText(), QStringLiteral("03/15/1975"));
    EXPECT_TRUE(window->isErrorShown());
    EXPECT_EQ(messageBox().requests().size(), 1) << "the row's warning as it was left";
}

// The form view's amount and whole-number rows keep a text that is no amount as it was
// typed, and Finish refuses it on the row's own step, with the text and the error shown,
// as a date row's. Amounts in the locale's own form or the program's pass.
TEST_F(WizardTest, AFormRowThatIsNoAmountOrWholeNumberIsRefusedOnItsStep)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const auto restore = qScopeGuard([] { TSystemLocale::setOverride(std::nullopt); });
    // "1,2,3" has commas that don't part groups of three, and "12,50.1" has a point after the
    // German decimal comma. "99999999999999.99" is well formed but has one digit more before the
    // point than the largest amount kept whole, which the test tries further down.
    const struct {
        Step step;
        const char* typed;
        const char* locale;
    } cases[] = {
        {sCurrency, "12.3.4", "en_US"},
        {sCurrency, "12a.50", "en_US"},
        {sCurrency, "abc", "en_GB"},
        {sCurrency, "12 34", "en_US"},
        {sCurrency, "1,2,3", "en_US"},
        {sCurrency, "12,50.1", "de_DE"},
        {sCurrency, "99999999999999.99", "en_US"},
        {sInteger, "12a", "en_US"},
        {sInteger, "abc", "de_DE"},
    };
    reach(sText);
    command(vcCustomSort);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + ", " + c.locale);
        TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QString::fromLatin1(c.locale))));
        ASSERT_TRUE(wizard->getFormViewMode());
        // Empties both number rows, as text left by an earlier case in the other row could be what
        // Finish refuses, and the wizard would land on the wrong step.
        for (const Step step : {sCurrency, sInteger})
            window->formRow(step)->number->clear();
        TRealEdit* row = window->formRow(c.step)->number;
        row->setFocus();
        QTest::keyClicks(row, QString::fromLatin1(c.typed));
        QTest::mouseClick(window->finishButton(), Qt::LeftButton);
        EXPECT_EQ(wizard->finished, 0);
        // The refusal itself leaves the form view. That is why the loop ends by opening it again,
        // and why the next round first asserts that it is open.
        EXPECT_FALSE(wizard->getFormViewMode());
        EXPECT_EQ(wizard->getStepNumber(), c.step);
        const QLineEdit* step = c.step == sCurrency ? static_cast<QLineEdit*>(window->currencyEdit())
                                                    : static_cast<QLineEdit*>(window->textEdit());
        EXPECT_TRUE(step->isVisible());
        EXPECT_EQ(step->text(), QString::fromLatin1(c.typed));
        EXPECT_TRUE(window->isErrorShown());
        // The step refuses it too.
        next();
        EXPECT_EQ(wizard->getStepNumber(), c.step);
        command(vcCustomSort);
    }

    // The step shows the largest amount kept whole, and reads it back to the cent.
    TSystemLocale::setOverride(std::nullopt);
    // The loop left the form view open; the step's own amount field is used next, so the wizard
    // goes back to the steps first.
    command(vcWizardView);
    reach(sCurrency);
    // At this size neighbouring doubles lie about 0.002 apart, so the cents survive and the value
    // can be compared exactly.
    window->setFloatValue(9999999999999.99);
    EXPECT_EQ(window->getCurrencyText(), QStringLiteral("$9,999,999,999,999.99"));
    EXPECT_EQ(window->getFloatValue(), 9999999999999.99);
    command(vcCustomSort);

    // What reads as an amount and a whole number is finished.
    TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QStringLiteral("de_DE"))));
    // The last refused case is still in the integer row and would stop Finish again.
    window->formRow(sCurrency)->number->clear();
    window->formRow(sInteger)->number->clear();
    window->formRow(sCurrency)->number->setFocus();
    // Under the German locale the point parts the thousands and the comma the cents, giving
    // 1234.56; the dollar sign in front is accepted as well.
    QTest::keyClicks(window->formRow(sCurrency)->number, QStringLiteral("$1.234,56"));
    window->formRow(sInteger)->number->setFocus();
    QTest::keyClicks(window->formRow(sInteger)->number, QStringLiteral("12"));
    EXPECT_EQ(window->getFormFloatValue(sCurrency), 1234.56);
    EXPECT_EQ(window->getFormIntValue(sInteger), 12);
    QTest::mouseClick(window->finishButton(), Qt::LeftButton);
    EXPECT_TRUE(ended());
}

TEST_F(WizardTest, TodayIsReadAndWrittenInTheStandardLayout)
{
    reach(sDate);
    // The single letter T is read as today's date. Once accepted, the step holds the date written
    // out, which is what shows when it is reached again.
    window->setDateText(QStringLiteral("T"));
    next();
    EXPECT_EQ(wizard->getStepNumber(), sCurrency);
    reach(sDate);
    EXPECT_EQ(window->getDateText(), TDate(TDate::today()).asDateString(1));
    EXPECT_EQ(window->getDateValue(), TDate::today());
}

TEST_F(WizardTest, DatesAreWrittenInTheDayFirstOrderTheyAreReadIn)
{
    TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)));
    const auto restore = qScopeGuard([] { TSystemLocale::setOverride(std::nullopt); });
    // The 15th can't be taken for a month, so a mix-up of the order between writing and reading
    // would make Next refuse the text.
    const TDateTime july15 = toDateTimeSerial(QDate(2024, 7, 15));

    // The step-by-step date panel: what the window writes, Next reads back as the same day.
    reach(sDate);
    window->setDateValue(july15);
    EXPECT_EQ(window->getDateText(), QStringLiteral("15/07/2024"));
    next();
    EXPECT_FALSE(window->isErrorShown());
    EXPECT_EQ(wizard->getStepNumber(), sCurrency);
    reach(sDate);
    // This one is a date in either order, 3 April or March 4, so the value read back settles which
    // was used. It also comes back with both parts padded to two digits.
    window->setDateText(QStringLiteral("3/4/2024"));
    next();
    ASSERT_EQ(wizard->getStepNumber(), sCurrency);
    reach(sDate);
    EXPECT_EQ(window->getDateText(), QStringLiteral("03/04/2024"));
    EXPECT_EQ(window->getDateValue(), toDateTimeSerial(QDate(2024, 4, 3))) << "day first";
    // A date refused is told how to type one in the same order.
    window->setDateText(QStringLiteral("12/25/2001"));
    next();
    ASSERT_EQ(wizard->getStepNumber(), sDate);
    EXPECT_TRUE(window->errorMessage().contains(
        QStringLiteral("a date in the form dd/mm/yyyy. For example, enter 25/12/2001 to indicate Christmas Day")))
        << window->errorMessage().toStdString();
    // Puts a readable date in place of the refused one before the form view is opened.
    window->setDateValue(july15);

    // The form view's date editor keeps the day through a write, a read and leaving it.
    command(vcCustomSort);
    window->setFormDateValue(sDate, july15);
    EXPECT_EQ(window->formRow(sDate)->date->text(), QStringLiteral("15/07/2024"));
    EXPECT_EQ(window->getFormDateValue(sDate), july15);
    TDateTimeEdit* editor = window->formRow(sDate)->date;
    // The month has one digit here. validate() reads the text into a date and refreshText() writes
    // it out again, so the text gains its zero and the day stays the same.
    editor->setText(QStringLiteral("15/7/2024"));
    editor->validate();  // what leaving the editor does
    editor->refreshText();
    EXPECT_EQ(editor->text(), QStringLiteral("15/07/2024"));
    EXPECT_EQ(window->getFormDateValue(sDate), july15);
}

TEST_F(WizardTest, TelephonesAreLaidOutWhenTheyFitAndNeverCut)
{
    // The shared rule, with a limit of 16 characters.
    const struct {
        const char* typed;
        // The text to keep, or nullopt when the entry is refused. "555-765-4321 x 12345" is 20
        // characters as it stands, over the 16 allowed, and is refused rather than shortened.
        std::optional<QString> kept;
    } rules[] = {
        {"15551234567", QStringLiteral("(555) 123-4567")},
        {"5551234", QStringLiteral("555-1234")},
        {" 555 765 4321 99 ", QStringLiteral("555 765 4321 99")},  // laid out it would take 19
        {"555-765-4321 x 12345", std::nullopt},  // too long even as typed
    };
    for (const auto& r : rules) {
        SCOPED_TRACE(r.typed);
        EXPECT_EQ(wizardTelephone(QString::fromLatin1(r.typed), 16), r.kept);
    }
    EXPECT_EQ(wizardTelephone(QStringLiteral("5557654321 99"), 0), QStringLiteral("(555) 765-4321 [99]")) << "no limit";

    // The engine's check on Next and the window's rewrite on leaving the edit keep every digit.
    reach(sTelephone);
    window->setRawText(QStringLiteral("555 765 4321 99"));
    next();
    ASSERT_EQ(wizard->getStepNumber(), sTelephone + 1);
    reach(sTelephone);
    EXPECT_EQ(window->getRawText(), QStringLiteral("555 765 4321 99"));
    window->textEdit()->setFocus();
    window->textEdit()->clear();
    // These 13 characters fit the limit, but laid out as "(555) 765-4321 [99]" they would take 19,
    // so the rewrite leaves them as typed. The signal is emitted by hand, which runs the window's
    // rewrite without moving the focus.
    QTest::keyClicks(window->textEdit(), QStringLiteral("5557654321 99"));
    emit window->textEdit()->editingFinished();
    EXPECT_EQ(window->getRawText(), QStringLiteral("5557654321 99"));
    // Ten digits take 14 characters when laid out, so this time the text is rewritten.
    window->setRawText(QStringLiteral("5557654321"));
    emit window->textEdit()->editingFinished();
    EXPECT_EQ(window->getRawText(), QStringLiteral("(555) 765-4321"));
}

TEST_F(WizardTest, NextAndBackPassSkippedSteps)
{
    // Steps 3, 4 and 5 are passed over both ways: Next goes from 2 to 6 and Back from 6 to 2.
    wizard->skipped = {sInteger, sDate, sCurrency};
    reach(sText);
    window->setRawText(QStringLiteral("x"));
    next();
    EXPECT_EQ(wizard->getStepNumber(), sTelephone);
    command(vcBackStep);
    EXPECT_EQ(wizard->getStepNumber(), sText);
    EXPECT_TRUE(window->backButton()->isEnabled());
    // Every step up to the summary skipped: Next lands on the summary, never past it.
    wizard->skipped = {sTelephone, sYesNo, sChooser, sCheckList, sMemo, sAddress, sName, sTypeface, sSummary};
    // The new list no longer holds the currency step, so it can be shown and answered. The summary
    // is in the list itself, and the wizard stops there all the same.
    reach(sCurrency);
    window->currencyEdit()->setText(QStringLiteral("5"));
    next();
    EXPECT_EQ(wizard->getStepNumber(), sSummary);
}

TEST_F(WizardTest, StoreResultsDecideWhereTheWizardGoes)
{
    reach(sMemo);
    window->setMemoValue(QStringLiteral("x"));
    // The answer is valid, so the engine gets as far as storeStep(); it is the result returned
    // there that keeps the wizard on the step.
    wizard->storeResults[sMemo] = srStay;
    next();
    EXPECT_EQ(wizard->getStepNumber(), sMemo);

    wizard->storeResults[sMemo] = srRestart;
    next();
    // A restart goes to step 2, the first one that asks something, and not to the welcome, which
    // Back can still reach.
    EXPECT_EQ(wizard->getStepNumber(), 2);
    EXPECT_TRUE(window->backButton()->isEnabled());

    // Ends the wizard from the middle without the question Cancel asks, so no message box is
    // expected.
    wizard->storeResults[sText] = srEndWizard;
    window->setRawText(QStringLiteral("x"));
    next();
    EXPECT_TRUE(ended());
    EXPECT_EQ(messageBox().requests().size(), 0);
}

TEST_F(WizardTest, FinishCallsFinishOrGoesToTheStepToFix)
{
    reach(sSummary);
    // A step number here makes Finish go to that step, and finish() is not called.
    wizard->finishTarget = sText;
    command(vcFinish);
    EXPECT_EQ(wizard->getStepNumber(), sText);
    EXPECT_EQ(wizard->finished, 0);

    wizard->finishTarget = 0;
    QTest::mouseClick(window->formViewButton(), Qt::LeftButton);
    EXPECT_TRUE(wizard->getFormViewMode());
    EXPECT_EQ(wizard->formLoads, 1);
    EXPECT_FALSE(window->nextButton()->isEnabled());
    EXPECT_FALSE(window->indexButton()->isEnabled());
    EXPECT_TRUE(window->wizardViewButton()->isEnabled());
    command(vcFinish);
    EXPECT_EQ(wizard->formStores, 1) << "the form is stored before finishing";
    // Read before ended(), which deletes the wizard along with its counters.
    EXPECT_EQ(wizard->finished, 1);
    EXPECT_TRUE(ended());
}

TEST_F(WizardTest, FormViewAndBackReturnToTheStepShown)
{
    reach(sMemo);
    command(vcCustomSort);
    EXPECT_EQ(window->currentPanel(), static_cast<QWidget*>(window->formArea()));
    command(vcWizardView);
    EXPECT_FALSE(wizard->getFormViewMode());
    // Leaving the form view stores the form once, and the wizard is back on the step it was opened
    // from.
    EXPECT_EQ(wizard->formStores, 1);
    EXPECT_EQ(wizard->getStepNumber(), sMemo);
    // The memo is its step's panel itself, unlike the text and date edits, which sit inside a
    // parent panel.
    EXPECT_EQ(window->currentPanel(), window->memo());
    EXPECT_TRUE(window->formViewButton()->isEnabled());
}

TEST_F(WizardTest, CancelAsksAndKeepsEverythingOnNo)
{
    reach(sText);
    window->setRawText(QStringLiteral("typed"));
    // The answer is set before the click, since the question is asked and answered while the click
    // is handled.
    messageBox().answer(mrNo);
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    ASSERT_EQ(messageBox().requests().size(), 1);
    const TMessageRequest& asked = messageBox().requests().first();
    EXPECT_EQ(asked.text,
              QStringLiteral("Are you sure that you want to cancel this Wizard? Your work will not be saved."));
    EXPECT_EQ(asked.kind, mkConfirmation);
    EXPECT_EQ(asked.buttons, mbYes | mbNo);
    EXPECT_EQ(asked.topic, 25);
    // ended() carries out pending deletions, so false here means the wizard was not even marked to
    // go.
    EXPECT_FALSE(ended());
    EXPECT_EQ(window->getRawText(), QStringLiteral("typed"));

    messageBox().answer(mrYes);
    command(vcCancel);
    EXPECT_TRUE(ended());
    EXPECT_EQ(wizard, nullptr);
}

TEST_F(WizardTest, IndexPopupMarksStepsAndMovesAfterValidating)
{
    wizard->skipped = {sCurrency};
    // Fills the index menu with one action per step in step order, so step n is found at position
    // n - 1. Skipped steps are disabled; the date, which isStepAnswered() reports as unanswered,
    // can still be chosen.
    command(vcFiltersChanged);
    const QList<QAction*> actions = window->indexMenu()->actions();
    ASSERT_EQ(actions.size(), sSummary);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("1. Step of type 0"));
    EXPECT_FALSE(actions.at(sCurrency - 1)->isEnabled());
    EXPECT_TRUE(actions.at(sDate - 1)->isEnabled());

    actions.at(0)->trigger();
    EXPECT_TRUE(wizard->stored.isEmpty()) << "choosing the step shown does nothing";
    actions.at(sMemo - 1)->trigger();
    EXPECT_EQ(wizard->getStepNumber(), sMemo);
    // Just the step that was left is stored; the ones jumped over are not.
    EXPECT_EQ(wizard->stored, QList<int>{1});

    reach(sInteger);
    window->setRawText(QStringLiteral("abc"));
    // The menu is asked for again and its actions are fetched anew, not taken from the list above.
    // Choosing the text step then runs the check on "abc" first, which refuses it, so the wizard
    // stays.
    command(vcFiltersChanged);
    window->indexMenu()->actions().at(sText - 1)->trigger();
    EXPECT_EQ(wizard->getStepNumber(), sInteger);
    EXPECT_TRUE(window->isErrorShown());
}

TEST_F(WizardTest, AddingAChooserItemStoresAndSelectsIt)
{
    reach(sChooser);
    window->setNewItemText(QStringLiteral("Beta Dental"));
    // Stores the text as a new row, fills the list again and selects the row by its id: the
    // largest id was 3, so the new one is 4. The box is emptied once the row is in.
    command(vcAddDetail);
    ASSERT_EQ(list.rows.size(), 4u);
    EXPECT_EQ(window->chooserList()->count(), 4);
    EXPECT_EQ(window->getChooserValue(), 4);
    EXPECT_TRUE(window->getNewItemText().isEmpty());

    list.refuseStore = true;
    window->setNewItemText(QStringLiteral("Gamma"));
    command(vcAddDetail);
    EXPECT_EQ(window->getNewItemText(), QStringLiteral("Gamma")) << "a refused row keeps the text for another try";
}

// Text typed into the new-item box but never added is not kept: when the step is shown
// again its box is empty, and the list has no new row.
TEST_F(WizardTest, TextTypedButNotAddedIsGoneWhenTheStepIsShownAgain)
{
    reach(sChooser);
    TLiteEdit* newItem = window->newItemEdit();
    // isVisibleTo() asks whether the box would show if the window did, so the check doesn't depend
    // on the window being on the screen.
    ASSERT_TRUE(newItem->isVisibleTo(window));
    newItem->setFocus();
    QTest::keyClicks(newItem, QStringLiteral("Omega Labs"));
    TLiteListBox* chooser = window->chooserList();
    // The chooser needs a selection before Next is enabled, so a row is clicked. The click also
    // takes the focus out of the new-item box, and that alone must not add its text.
    QTest::mouseClick(chooser->viewport(), Qt::LeftButton, {}, chooser->visualItemRect(chooser->item(0)).center());
    QTest::mouseClick(window->nextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard->getStepNumber(), sCheckList);
    QTest::mouseClick(window->backButton(), Qt::LeftButton);
    ASSERT_EQ(wizard->getStepNumber(), sChooser);
    EXPECT_EQ(newItem->text(), QString());
    EXPECT_EQ(list.rows.size(), 3u);
}

TEST_F(WizardTest, WindowPropertiesFollowTheirRules)
{
    // Zero lies below the first step and is kept as given, not raised to 1.
    window->setStepNumber(0);
    EXPECT_EQ(window->getStepNumber(), 0);
    reach(sAddress);
    window->setAddress(QStringLiteral("1 Main"), {}, QStringLiteral("Town"), QStringLiteral("NY"), {});
    // Field 3 is the state. Two Backspaces remove both letters of "NY", and Next goes off as soon
    // as the field is empty.
    QTest::keyClick(window->addressEdit(3), Qt::Key_Backspace);
    QTest::keyClick(window->addressEdit(3), Qt::Key_Backspace);
    EXPECT_FALSE(window->nextButton()->isEnabled()) << "the state is required";
    QTest::keyClicks(window->addressEdit(3), QStringLiteral("NY"));
    EXPECT_TRUE(window->nextButton()->isEnabled());
    // Minus one is an ordinary number here, unlike in the chooser, where it stands for no
    // selection.
    window->setIntValue(-1);
    EXPECT_EQ(window->getIntValue(), -1);
    reach(sTypeface);
    // An unknown face leaves the value empty; no similar one is chosen in its place.
    window->setTypefaceValue(QStringLiteral("No Such Face"));
    EXPECT_TRUE(window->getTypefaceValue().isEmpty());
    reach(sTelephone);
    window->textEdit()->setFocus();
    window->setRawText(QStringLiteral("5551234"));
    emit window->textEdit()->editingFinished();
    EXPECT_EQ(window->getRawText(), QStringLiteral("555-1234"));
}

TEST_F(WizardTest, BroadcastsAndUnknownCommandsAreIgnoredAndHelpNeedsAContext)
{
    reach(sText);
    command(vcTableChanged);
    command(vcHelp);
    EXPECT_EQ(wizard->getStepNumber(), sText);
    // With no help context set, -1, the help command has nothing to open and the step stays as it
    // is.
    EXPECT_EQ(wizard->getHelpContext(), -1);
}

TEST_F(WizardTest, SummaryValuesStartInOneColumnWhateverTheCaptionsLength)
{
    window->resize(514, 509);
    window->show();
    reach(sSummary);
    window->clearSummary();
    const QStringList captions = {QStringLiteral("Name:"), QStringLiteral("Emergency/After-Hours Phone:"),
                                  QStringLiteral("Handicapped Dependant?"), QString()};
    // A tab parts the caption from the value. The captions run from none at all to one of 28
    // characters, and the value is the same on each line.
    for (const QString& caption : captions)
        window->addSummaryLine(caption + QStringLiteral(" \tWXYZ"));
    // A highlighted row or focus frame could have dark pixels of its own, which the scan below
    // would take for text.
    window->summaryList()->setCurrentItem(nullptr);
    window->summaryList()->clearSelection();
    QCoreApplication::processEvents();
    const QImage image = window->summaryList()->viewport()->grab().toImage();
    // The same value drawn in one column ends at the same pixel on every line.
    QList<int> rightEdges;
    for (int row = 0; row < captions.size(); ++row) {
        const QRect line = window->summaryList()->visualItemRect(window->summaryList()->item(row));
        // Finds the rightmost pixel darker than middle grey on the line, or -1 if there is none.
        int right = -1;
        for (int y = line.top(); y <= line.bottom(); ++y)
            for (int x = line.left(); x <= line.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    right = std::max(right, x);
        rightEdges.append(right);
    }
    // Without this check, four lines with nothing drawn would all give -1 and count as equal.
    EXPECT_GT(rightEdges.first(), 0);
    for (int right : rightEdges)
        EXPECT_EQ(right, rightEdges.first());
    quillory::test::saveScreen(window, QStringLiteral("wizard_summary"));
}

TEST_F(WizardTest, PicturesOfSeveralSteps)
{
    window->resize(514, 509);
    window->show();
    for (int step : {int(sWelcome), int(sChooser), int(sAddress), int(sYesNo), int(sName), int(sCheckList)}) {
        reach(step);
        window->setInstructions(
            QStringLiteral("Enter the answer for this step. These instructions wrap over "
                           "several lines when they are long enough to need it."));
        if (step == sWelcome)
            window->showWelcome(wizard->getStepCount());
        quillory::test::saveScreen(window, QStringLiteral("wizard_step_%1").arg(step));
    }
    reach(sInteger);
    window->setRawText(QStringLiteral("12a"));
    next();
    quillory::test::saveScreen(window, QStringLiteral("wizard_error"));
}

// Doesn't use the fixture, because SetUp() would make the window before the test body could put
// the taller font in place.
TEST(WizardTallFont, EveryStepShowsItsWholeInstructionsAndItsLabelsInATallerFont)
{
    // The window is made in the taller face, as the program's windows are on such a
    // desktop, and every step shows the longest instructions of the program's wizards.
    quillory::test::TallFont tall;
    MemoryList list;
    list.rows = {{1, QStringLiteral("Zeta Clinic")}};
    // Lives on the stack and is declared after the list, so it is destroyed first. The test must
    // not finish or cancel it, since an ended wizard is deleted through the event loop.
    SampleWizard wizard(&list);
    wizard.run();
    TfrmWizard* window = wizard.window();
    window->show();
    // If the taller face were not in use, the checks below would pass without having tried
    // anything.
    ASSERT_EQ(window->font().family(), QString::fromLatin1(quillory::test::TallFont::family));
    for (int step = sWelcome; step <= sSummary; ++step) {
        SCOPED_TRACE(step);
        wizard.gotoStep(step, false);
        window->setInstructions(QStringLiteral(
            "This wizard will walk you through the steps necessary to establish your preferences for the basic "
            "appearance and behavior of the Quillory. Many of the steps after the first few might not make sense to "
            "you until you become better acquainted with this program. Because of this, once you start to encounter "
            "questions that you don't feel comfortable answering, simply advance to the end, save your answers, and "
            "return to this Wizard at another time. NOTHING YOU ENTER WILL EVER BE TRANSMITTED NOR STORED ELSEWHERE "
            "WITHOUT YOUR ADVANCE KNOWLEDGE AND PERMISSION."));
        // A change of text posts a layout request. Sending those now gives the labels their new
        // sizes before they are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            // Labels on the panels of other steps are hidden and have no size worth checking.
            if (label->isVisible() && !label->text().isEmpty()) {
                EXPECT_TRUE(quillory::test::showsWholeText(label));
            }
        }
        quillory::test::saveScreen(window, QStringLiteral("wizard_tall_font_step_%1").arg(step));
    }
}

}  // namespace

}  // namespace wizard_test
