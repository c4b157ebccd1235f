// The single-page form of the wizard window: its rows, their values, the switch between
// the two views, the highlight that follows the focus and the setting that remembers
// the view a wizard was finished in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <vector>

#include "data/Schema.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardController.h"
#include "foundation/Date.h"
#include "shell/MainWindowFixture.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteMemo.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"

namespace wizard_form_view_test {

using namespace quillory::test;

namespace {

// Identifier and Description rows held in memory, in the order given.
class RowList : public TSchema {
public:
    // Field 0 is read as the id and other field numbers as the text, so a list filled from this
    // schema gets its Identifier from the first and its caption from the second.
    struct Row {
        int id;
        QString text;
    };
    explicit RowList(std::vector<Row> rows) : m_rows(std::move(rows)) {}

    int getRecordCount() const override { return static_cast<int>(m_rows.size()); }
    void reset() override {}
    // Restoring reports success without touching the rows: they were complete at construction.
    // Storing and deleting report failure, as the list is read-only.
    bool restore() override { return true; }
    bool store() override { return false; }
    bool deleteRecords() override { return false; }
    // Puts the cursor back on the first row. The cursor belongs to the list and not to its reader,
    // so a reader has to start here: two editors filled from the same list share m_at. An empty
    // list returns false and eof() is true at once.
    bool first() override
    {
        m_at = 0;
        return !m_rows.empty();
    }
    // Steps first and tests afterwards, so with three rows the calls from row 0 return true, true,
    // false, and the last one leaves m_at at 3, where eof() is true.
    bool next() override { return ++m_at < m_rows.size(); }
    bool eof() const override { return m_at >= m_rows.size(); }
    QString getFieldValue(int field) const override
    {
        // at() checks the index, so reading a field past the last row or in an empty list throws
        // instead of returning an arbitrary row.
        return field == 0 ? QString::number(m_rows.at(m_at).id) : m_rows.at(m_at).text;
    }
    int getFieldIntegerValue(int field) const override { return field == 0 ? m_rows.at(m_at).id : 0; }
    // Sorting is ignored so that the order given to the constructor survives whatever a caller
    // asks for; the tests compare list positions against that order.
    void sort(int, bool) override {}

private:
    std::vector<Row> m_rows;
    size_t m_at = 0;
};

// Step numbers count from 1 in the order of the form's rows, up to 15 for sSummary. The first and
// the last take no input, so loops over the form's rows run from sShortText up to but not
// including sSummary.
enum Step {
    sWelcome = 1,
    sShortText,
    sLongText,
    sInteger,
    sCurrency,
    sDate,
    sYesNo,
    sChooser,
    sCheckList,
    sMemo,
    sAddress,
    sName,
    sTypeface,
    sTelephone,
    sSummary
};

// The answers as a wizard keeps them between the views.
struct Answers {
    QString shortText, longText, memo, telephone, typeface;
    // Minus one stands for "nothing given" in the number, the money and the two lists, matching
    // what the form's getters return when there is no value to read.
    int integer = -1;
    double money = -1.0;
    TDateTime date = TDate::nullDate();
    bool yes = false;
    int chooser = -1;
    QList<int> checked;
    QString address[5];
    int salutation = -1;
    QString first, mi, last;
};

// A wizard with one step for each kind of input. Its answers member is the meeting point of the
// two views: doStep and storeStep move three of the answers to and from the step panels,
// loadFormView and storeFormView move the whole set to and from the form. A value that survives a
// switch of views has therefore passed through answers.
class FormWizard : public TWizardController {
public:
    FormWizard(RowList* providers, RowList* salutations)
        : TWizardController(std::make_unique<TfrmWizard>()), m_salutations(salutations)
    {
        // Names the permanent value under which the last used view is remembered; the setting
        // tests below read and write the same key.
        setFormViewKey(QStringLiteral("FormView.AddCase"));
        const std::pair<Step, TWizardInputType> types[] = {
            {sWelcome, witNil},         {sShortText, witText},      {sLongText, witText},   {sInteger, witInteger},
            {sCurrency, witCurrency},   {sDate, witDate},           {sYesNo, witYesNo},     {sChooser, witChooser},
            {sCheckList, witCheckList}, {sMemo, witMemo},           {sAddress, witAddress}, {sName, witName},
            {sTypeface, witTypeface},   {sTelephone, witTelephone}, {sSummary, witSummary}};
        for (const auto& [number, type] : types) {
            setStepCaption(number, QStringLiteral("Answer number %1").arg(static_cast<int>(number)));
            setStepType(number, type, true);
        }
        // The loop has already given both steps their type; these calls repeat it with a maximum
        // length, 16 and 40 characters. The form's short text editor is checked for the 16.
        setStepType(sShortText, witText, true, 16);
        setStepType(sLongText, witText, true, 40);
        // These captions differ on purpose from the form's: its row is expected to keep "&Yes" and
        // "&No" in spite of them.
        setStepYesNoCaptions(sYesNo, QStringLiteral("&Married"), QStringLiteral("&Single"));
        // Both steps read the same provider rows, so the chooser and the check list must show
        // equal contents in equal order.
        setStepChooser(sChooser, QStringLiteral("Provider"), providers);
        setStepChooser(sCheckList, QStringLiteral("Family members"), providers);
    }

    Answers answers;
    int finished = 0;

    TfrmWizard* window() const { return dynamic_cast<TfrmWizard*>(wizard()); }

    // Shows a step and then fills its panel from answers. The base call comes first because the
    // switch below asks which step is now current, which need not be the number passed in.
    void doStep(int step) override
    {
        TWizardController::doStep(step);
        IWizardView* view = wizard();
        switch (getStepNumber()) {
        case sShortText: view->setTextValue(answers.shortText); break;
        case sMemo: view->setMemoValue(answers.memo); break;
        case sYesNo: view->setYesNoValue(answers.yes); break;
        default: break;
        }
    }
    // Takes the panel's value into answers when a step is left. Steps without a case keep their
    // answer untouched, which lets a test set answers directly while the welcome step is shown.
    // The result is srGoOn for any step, so no input is refused here.
    int storeStep(int step) override
    {
        IWizardView* view = wizard();
        switch (step) {
        case sShortText: answers.shortText = view->getTextValue(); break;
        case sMemo: answers.memo = view->getMemoValue(); break;
        case sYesNo: answers.yes = view->getYesNoValue(); break;
        default: break;
        }
        return srGoOn;
    }
    // Copies the answers into the form's editors, the counterpart of storeFormView. A field added
    // to Answers has to appear in both, or a trip through the form would lose it.
    void loadFormView() override
    {
        setFormTextValue(sShortText, answers.shortText);
        setFormTextValue(sLongText, answers.longText);
        setFormIntValue(sInteger, answers.integer);
        setFormFloatValue(sCurrency, answers.money);
        setFormDateValue(sDate, answers.date);
        setFormYesNoValue(sYesNo, answers.yes);
        setFormChooserValue(sChooser, answers.chooser);
        setFormCheckedItems(sCheckList, answers.checked);
        setFormMemoValue(sMemo, answers.memo);
        setFormAddress1(sAddress, answers.address[0]);
        setFormAddress2(sAddress, answers.address[1]);
        setFormCity(sAddress, answers.address[2]);
        setFormState(sAddress, answers.address[3]);
        setFormPostalCode(sAddress, answers.address[4]);
        setFormSalutation(sName, answers.salutation);
        setFormFirstName(sName, answers.first);
        setFormMI(sName, answers.mi);
        setFormLastName(sName, answers.last);
        setFormTypefaceValue(sTypeface, answers.typeface);
        setFormTextValue(sTelephone, answers.telephone);
    }
    // Reads the form back into answers, overwriting each field. It must run only while the form
    // holds the current values: run with the step view showing, it would replace newer answers
    // with old editor contents.
    void storeFormView() override
    {
        answers.shortText = getFormTextValue(sShortText);
        answers.longText = getFormTextValue(sLongText);
        answers.integer = getFormIntValue(sInteger);
        answers.money = getFormFloatValue(sCurrency);
        answers.date = getFormDateValue(sDate);
        answers.yes = getFormYesNoValue(sYesNo);
        answers.chooser = getFormChooserValue(sChooser);
        answers.checked = getFormCheckedItems(sCheckList);
        answers.memo = getFormMemoValue(sMemo);
        answers.address[0] = getFormAddress1(sAddress);
        answers.address[1] = getFormAddress2(sAddress);
        answers.address[2] = getFormCity(sAddress);
        answers.address[3] = getFormState(sAddress);
        answers.address[4] = getFormPostalCode(sAddress);
        answers.salutation = getFormSalutation(sName);
        answers.first = getFormFirstName(sName);
        answers.mi = getFormMI(sName);
        answers.last = getFormLastName(sName);
        answers.typeface = getFormTypefaceValue(sTypeface);
        answers.telephone = getFormTextValue(sTelephone);
    }
    // The view is remembered before endWizard, while the wizard is still running in the view to be
    // recorded. Cancelling does not come through here, so it leaves the setting alone.
    void finish() override
    {
        ++finished;
        rememberFormView();
        endWizard();
    }
    // The base run may already have opened the form because of the remembered setting; going to
    // step 1 then would mix the step view into it. Otherwise the wizard starts on the welcome
    // step.
    void run() override
    {
        TWizardController::run();
        if (!getFormViewMode())
            doStep(1);
    }

protected:
    // Supplies the rows of the salutation list. The pointer is borrowed: the fixture's Lists must
    // outlive the wizard, and the tear-down deletes a remaining wizard before the fixture's
    // members go.
    TSchema* salutationSchema() override { return m_salutations; }

private:
    RowList* m_salutations;
};

// The ids are chosen to tell an Identifier from a position and the given order from a sorted one:
// "Dr." has id 4 but stands at index 2, and the providers are in order neither of id nor of name.
struct Lists {
    RowList providers{
        {{7, QStringLiteral("Zeta Clinic")}, {3, QStringLiteral("Alpha Care")}, {5, QStringLiteral("Mid Lab")}}};
    RowList salutations{{{1, QStringLiteral("Mr.")}, {2, QStringLiteral("Mrs.")}, {4, QStringLiteral("Dr.")}}};
};

// Sends a command the way the window's buttons reach the controller, through viewListener, with no
// item, no data and an ignored result.
void command(TWizardController* wizard, TViewCommand code)
{
    int result = 0;
    wizard->viewListener(code, -1, result, nullptr, {});
}

// Runs a wizard without the main window, so no setting is at hand and it opens in steps. The
// wizard is held by a QPointer because it may delete itself when it ends; the window pointer is
// good only as long as the wizard lives.
class WizardFormViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wizard = new FormWizard(&lists.providers, &lists.salutations);
        wizard->run();
        window = wizard->window();
    }
    void TearDown() override
    {
        if (wizard)
            delete wizard.data();
        // Drops scripted answers and recorded questions, so that they do not reach the next test.
        messageBox().reset();
    }
    // Looks up a step's form row. A missing row fails the test and yields an empty static one,
    // since a reference has to be returned.
    const TfrmWizard::TFormRow& row(int step)
    {
        const TfrmWizard::TFormRow* found = window->formRow(step);
        EXPECT_NE(found, nullptr) << "step " << step;
        static const TfrmWizard::TFormRow none;
        return found ? *found : none;
    }
    // Keyboard focus is given only to widgets of the active window, so tests that ask hasFocus()
    // or send keys must wait here first.
    void showActive()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    Lists lists;
    QPointer<FormWizard> wizard;
    TfrmWizard* window = nullptr;
};

TEST_F(WizardFormViewTest, EveryStepGetsTheEditorsOfItsInputTypeAtItsPlace)
{
    // Steps without input have no row, yet the rows of the others exist before the form has been
    // opened for the first time: the form is still hidden here.
    EXPECT_EQ(window->formRow(sWelcome), nullptr);
    EXPECT_EQ(window->formRow(sSummary), nullptr);
    EXPECT_TRUE(window->formArea()->isHidden());

    struct Case {
        Step step;
        QWidget* editor;
        int left, width, height;
    };
    // The tall editors are 53 high, three lines of 17 with two gaps of 1. The left edge and the
    // full width, 220 and 265, put the right edge of the wide editors at 485.
    const Case cases[] = {
        {sShortText, row(sShortText).text, 220, 160, 17}, {sLongText, row(sLongText).text, 220, 265, 17},
        {sInteger, row(sInteger).number, 220, 100, 17},   {sCurrency, row(sCurrency).number, 220, 100, 17},
        {sDate, row(sDate).date, 220, 100, 17},           {sYesNo, row(sYesNo).yesNoPanel, 220, 170, 17},
        {sChooser, row(sChooser).chooser, 220, 265, 17},  {sCheckList, row(sCheckList).checkList, 220, 265, 53},
        {sMemo, row(sMemo).memo, 220, 265, 53},           {sAddress, row(sAddress).address[0], 220, 265, 17},
        {sName, row(sName).salutation, 220, 50, 17},      {sTypeface, row(sTypeface).chooser, 220, 265, 17},
        {sTelephone, row(sTelephone).text, 220, 265, 17},
    };
    // The running top: 18 a row, 36 more after a memo, a check list and an address.
    int top = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        ASSERT_NE(c.editor, nullptr);
        EXPECT_EQ(c.editor->geometry(), QRect(c.left, top, c.width, c.height));
        // The Tag property links an editor to its step number, so it must agree with the row the
        // editor was found in.
        EXPECT_EQ(c.editor->property("Tag").toInt(), c.step);
        QLabel* label = row(c.step).label;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), QRect(0, top, 214, 17));
        EXPECT_EQ(label->text(), wizard->stepInfo(c.step).caption);
        EXPECT_TRUE(label->alignment() & Qt::AlignRight);
        // Worked through: the check list starts at 126, the memo at 180, the address at 234, the
        // name at 288 and the telephone at 324, after which top is 342.
        top += c.step == sMemo || c.step == sCheckList || c.step == sAddress ? 54 : 18;
    }
    // With top at 342 the bound is 324, the top of the last row.
    EXPECT_GE(window->formPanel()->height(), top - 18);

    // The parts of the composite rows.
    const TfrmWizard::TFormRow& address = row(sAddress);
    const int addressTop = address.address[0]->y();
    EXPECT_EQ(address.address[1]->geometry(), QRect(220, addressTop + 18, 265, 17));
    // City, state and postal code share the third line with gaps of 1: 220 + 165 ends at 385, the
    // state runs from 386 to 412, and 413 + 72 ends at 485, flush with the lines above.
    EXPECT_EQ(address.address[2]->geometry(), QRect(220, addressTop + 36, 165, 17));
    EXPECT_EQ(address.address[3]->geometry(), QRect(386, addressTop + 36, 26, 17));
    EXPECT_EQ(address.address[3]->maxLength(), 2);
    EXPECT_EQ(address.address[4]->geometry(), QRect(413, addressTop + 36, 72, 17));
    EXPECT_EQ(address.address[4]->maxLength(), 10);
    const TfrmWizard::TFormRow& name = row(sName);
    // The name row is packed the same way: the salutation ends at 270, the first name at 361, the
    // middle initial at 382 and the last name at 485.
    EXPECT_EQ(name.firstName->geometry(), QRect(271, name.salutation->y(), 90, 17));
    EXPECT_EQ(name.mi->geometry(), QRect(362, name.salutation->y(), 20, 17));
    EXPECT_EQ(name.mi->maxLength(), 2);
    EXPECT_EQ(name.lastName->geometry(), QRect(383, name.salutation->y(), 102, 17));
    EXPECT_EQ(row(sShortText).text->maxLength(), 16);

    // The form's own yes/no captions; the number editors' formats.
    EXPECT_EQ(row(sYesNo).yes->text(), QStringLiteral("&Yes"));
    EXPECT_EQ(row(sYesNo).no->text(), QStringLiteral("&No"));
    EXPECT_EQ(row(sYesNo).no->x(), 75);
    EXPECT_FALSE(row(sInteger).number->getCurrencySymbol());
    EXPECT_EQ(row(sInteger).number->getFixedDecimalPlaces(), 0);
    EXPECT_TRUE(row(sCurrency).number->getCurrencySymbol());
    EXPECT_EQ(row(sCurrency).number->getFixedDecimalPlaces(), 2);
    EXPECT_EQ(row(sDate).date->getDateTimeStyle(), dtDateOnly);

    // Lists hold the rows as the schema held them, with their Identifiers.
    TGridListBox* chooser = row(sChooser).chooser->list();
    ASSERT_EQ(chooser->itemCount(), 3);
    // Rows are counted with the heading included, so the first item stands at the row after the
    // fixed ones.
    EXPECT_EQ(chooser->getCell(0, chooser->getFixedRows()), QStringLiteral("Zeta Clinic"));
    EXPECT_EQ(row(sCheckList).checkList->count(), 3);
    // Position 1 holds "Alpha Care" with id 3. Sorting by id or by name would both put id 5 there,
    // so this one check rules out either.
    EXPECT_EQ(row(sCheckList).checkList->getIdentifier(1), 3);
    EXPECT_EQ(row(sName).salutation->list()->itemCount(), 3);
    EXPECT_EQ(row(sTypeface).chooser->list()->itemCount(), QFontDatabase::families().size());
}

TEST_F(WizardFormViewTest, ValuesRoundTripThroughEveryAccessor)
{
    wizard->setFormTextValue(sShortText, QStringLiteral("Ann's claim"));
    EXPECT_EQ(wizard->getFormTextValue(sShortText), QStringLiteral("Ann's claim"));
    wizard->setFormMemoValue(sMemo, QStringLiteral("line one\nline two"));
    EXPECT_EQ(wizard->getFormMemoValue(sMemo), QStringLiteral("line one\nline two"));
    wizard->setFormIntValue(sInteger, -42);
    EXPECT_EQ(wizard->getFormIntValue(sInteger), -42);
    // Text with decimals put straight into the editor is cut and not rounded: 12.7 reads as 12,
    // where rounding would give 13.
    row(sInteger).number->setText(QStringLiteral("12.7"));
    EXPECT_EQ(wizard->getFormIntValue(sInteger), 12);
    wizard->setFormFloatValue(sCurrency, 1234.5);
    EXPECT_DOUBLE_EQ(wizard->getFormFloatValue(sCurrency), 1234.5);
    // Minus one is also what the getter returns for a step with no number editor, so it has to
    // pass through the currency editor unchanged.
    wizard->setFormFloatValue(sCurrency, -1.0);
    EXPECT_DOUBLE_EQ(wizard->getFormFloatValue(sCurrency), -1.0);
    const TDateTime christmas = toDateTimeSerial(QDate(2024, 12, 25));
    wizard->setFormDateValue(sDate, christmas);
    EXPECT_EQ(wizard->getFormDateValue(sDate), christmas);
    wizard->setFormDateValue(sDate, TDate::nullDate());
    EXPECT_FALSE(TDate::isDateSet(wizard->getFormDateValue(sDate)));
    // An unset date is shown as an empty editor, not as a formatted date.
    EXPECT_TRUE(row(sDate).date->text().isEmpty());

    wizard->setFormYesNoValue(sYesNo, true);
    EXPECT_TRUE(wizard->getFormYesNoValue(sYesNo));
    wizard->setFormYesNoValue(sYesNo, false);
    EXPECT_FALSE(wizard->getFormYesNoValue(sYesNo));
    // False is an answer of its own: it checks the No button and does not merely leave Yes
    // unchecked.
    EXPECT_TRUE(row(sYesNo).no->isChecked());

    EXPECT_EQ(wizard->getFormChooserValue(sChooser), -1);
    wizard->setFormChooserValue(sChooser, 5);
    EXPECT_EQ(wizard->getFormChooserValue(sChooser), 5);
    EXPECT_EQ(row(sChooser).chooser->getTextValue(), QStringLiteral("Mid Lab"));
    // An Identifier that is not in the list clears the choice; the earlier 5 must not stay
    // selected.
    wizard->setFormChooserValue(sChooser, 99);
    EXPECT_EQ(wizard->getFormChooserValue(sChooser), -1);

    wizard->setFormCheckedItems(sCheckList, {7, 5});
    EXPECT_EQ(wizard->getFormCheckedItems(sCheckList), (QList<int>{7, 5}));
    // Setting the checks replaces the old ones: 7 and 5 are unchecked, so {3} comes back and not
    // all three.
    wizard->setFormCheckedItems(sCheckList, {3});
    EXPECT_EQ(wizard->getFormCheckedItems(sCheckList), QList<int>{3});

    // The value is the Identifier 4 of "Dr.", not its position 2.
    wizard->setFormSalutation(sName, 4);
    EXPECT_EQ(wizard->getFormSalutation(sName), 4);
    wizard->setFormFirstName(sName, QStringLiteral("Ann"));
    wizard->setFormMI(sName, QStringLiteral("Q"));
    wizard->setFormLastName(sName, QStringLiteral("O'Hara"));
    EXPECT_EQ(wizard->getFormFirstName(sName), QStringLiteral("Ann"));
    EXPECT_EQ(wizard->getFormMI(sName), QStringLiteral("Q"));
    EXPECT_EQ(wizard->getFormLastName(sName), QStringLiteral("O'Hara"));

    wizard->setFormAddress1(sAddress, QStringLiteral("1 Elm St"));
    wizard->setFormAddress2(sAddress, QStringLiteral("Apt 2"));
    wizard->setFormCity(sAddress, QStringLiteral("Springfield"));
    wizard->setFormState(sAddress, QStringLiteral("IL"));
    wizard->setFormPostalCode(sAddress, QStringLiteral("62704"));
    EXPECT_EQ(wizard->getFormAddress1(sAddress), QStringLiteral("1 Elm St"));
    EXPECT_EQ(wizard->getFormAddress2(sAddress), QStringLiteral("Apt 2"));
    EXPECT_EQ(wizard->getFormCity(sAddress), QStringLiteral("Springfield"));
    EXPECT_EQ(wizard->getFormState(sAddress), QStringLiteral("IL"));
    EXPECT_EQ(wizard->getFormPostalCode(sAddress), QStringLiteral("62704"));

    // The typeface is found whatever its case, and the entry shown is the one found.
    const QStringList families = QFontDatabase::families();
    // The check below uses the entry at index 1, so that a chooser stuck on its first entry would
    // be noticed.
    ASSERT_GE(families.size(), 2);
    const QString family = families.at(1);
    wizard->setFormTypefaceValue(sTypeface, family.toUpper());
    EXPECT_EQ(wizard->getFormTypefaceValue(sTypeface), family);
    EXPECT_EQ(row(sTypeface).chooser->getItemIndex(), 1);
    wizard->setFormTypefaceValue(sTypeface, QStringLiteral("No Such Typeface"));
    EXPECT_TRUE(wizard->getFormTypefaceValue(sTypeface).isEmpty());

    // A step asked for an editor it has not: empty, and nothing is set.
    wizard->setFormTextValue(sMemo, QStringLiteral("lost"));
    EXPECT_TRUE(wizard->getFormTextValue(sMemo).isEmpty());
    // Two kinds of miss are covered: the welcome step has no row at all, while the short text and
    // the chooser steps have a row that lacks the editor asked for.
    EXPECT_EQ(wizard->getFormChooserValue(sWelcome), -1);
    EXPECT_DOUBLE_EQ(wizard->getFormFloatValue(sShortText), -1.0);
    EXPECT_EQ(wizard->getFormSalutation(sChooser), -1);
}

TEST_F(WizardFormViewTest, SwitchingViewsKeepsTheAnswersBothWaysAndReturnsToTheStepShown)
{
    wizard->gotoStep(sShortText, false);
    window->setTextValue(QStringLiteral("typed in a step"));
    wizard->gotoStep(sYesNo);
    window->setYesNoValue(true);
    wizard->gotoStep(sMemo);
    // No step change follows, so the memo is still only in its panel when the next command comes.
    // It can reach the form only if the switch stores the shown step before it loads the form.
    window->setMemoValue(QStringLiteral("a memo"));

    // vcCustomSort is the command that opens the form, in spite of its name; vcWizardView leads
    // back to the steps.
    command(wizard, vcCustomSort);
    EXPECT_TRUE(wizard->getFormViewMode());
    EXPECT_EQ(window->currentPanel(), static_cast<QWidget*>(window->formArea()));
    EXPECT_EQ(wizard->getFormTextValue(sShortText), QStringLiteral("typed in a step"));
    EXPECT_TRUE(wizard->getFormYesNoValue(sYesNo));
    EXPECT_EQ(wizard->getFormMemoValue(sMemo), QStringLiteral("a memo"));
    const TWizardButtons buttons = window->getButtons();
    EXPECT_FALSE(buttons.formView);
    EXPECT_FALSE(buttons.index);
    EXPECT_TRUE(buttons.wizardView);
    EXPECT_FALSE(buttons.back);
    EXPECT_FALSE(buttons.next);
    EXPECT_TRUE(buttons.finish);
    EXPECT_TRUE(buttons.finishIsDefault);
    EXPECT_FALSE(window->isErrorShown());
    EXPECT_FALSE(window->isWelcomeShown());

    wizard->setFormTextValue(sShortText, QStringLiteral("changed in form"));
    wizard->setFormYesNoValue(sYesNo, false);
    wizard->setFormMemoValue(sMemo, QStringLiteral("another memo"));
    command(wizard, vcWizardView);
    EXPECT_FALSE(wizard->getFormViewMode());
    // The wizard comes back to the memo step, where it was when the form opened, and the panel is
    // filled again with the value stored from the form.
    EXPECT_EQ(wizard->getStepNumber(), sMemo);
    EXPECT_EQ(window->currentPanel(), window->memo());
    EXPECT_EQ(window->getMemoValue(), QStringLiteral("another memo"));
    EXPECT_TRUE(window->getButtons().formView);
    EXPECT_TRUE(window->getButtons().index);
    EXPECT_FALSE(window->getButtons().wizardView);
    wizard->gotoStep(sShortText);
    EXPECT_EQ(window->getTextValue(), QStringLiteral("changed in form"));
    wizard->gotoStep(sYesNo);
    EXPECT_FALSE(window->getYesNoValue());

    // A view asked for while it is shown changes nothing: no stale panel or form is
    // stored over the answers.
    wizard->setFormMemoValue(sMemo, QStringLiteral("stale form"));
    // The steps are showing, so the form's editors are out of date. Storing them now would turn
    // the memo answer into "stale form".
    command(wizard, vcWizardView);
    EXPECT_EQ(wizard->answers.memo, QStringLiteral("another memo"));
    EXPECT_EQ(wizard->getStepNumber(), sYesNo);
    command(wizard, vcCustomSort);
    EXPECT_FALSE(wizard->answers.yes);
    // The reverse case: the form is showing and the hidden step panel is changed to yes. The
    // second vcCustomSort must not store that panel, or the answer would turn true.
    window->setYesNoValue(true);
    command(wizard, vcCustomSort);
    EXPECT_FALSE(wizard->answers.yes);
    EXPECT_TRUE(wizard->getFormViewMode());
}

TEST_F(WizardFormViewTest, TheHighlightFollowsTheFocusFromRowToRow)
{
    showActive();
    command(wizard, vcCustomSort);
    // The welcome step has no row, so the form opens on the first step that has one.
    EXPECT_EQ(wizard->getCurrentFormStep(), sShortText);
    EXPECT_TRUE(row(sShortText).text->hasFocus());
    EXPECT_TRUE(window->isFormLabelHighlighted(sShortText));

    // The key goes to the focused editor and the controller is not called, so the new current step
    // can come only from the change of focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(row(sLongText).text->hasFocus());
    EXPECT_EQ(wizard->getCurrentFormStep(), sLongText);
    EXPECT_TRUE(window->isFormLabelHighlighted(sLongText));
    EXPECT_FALSE(window->isFormLabelHighlighted(sShortText));
    EXPECT_EQ(row(sLongText).label->palette().color(QPalette::WindowText), toQColor(clHighlight));
    EXPECT_EQ(row(sShortText).label->palette().color(QPalette::WindowText), toQColor(clWindowText));

    // Focus order within a row: the chooser first, the first address line.
    wizard->setCurrentFormStep(sAddress);
    EXPECT_TRUE(row(sAddress).address[0]->hasFocus());
    EXPECT_TRUE(window->isFormLabelHighlighted(sAddress));
    EXPECT_FALSE(window->isFormLabelHighlighted(sLongText));
    wizard->setCurrentFormStep(sYesNo);
    // Yes takes the focus although the answer is false and No is the checked button.
    EXPECT_TRUE(row(sYesNo).yes->hasFocus());
    // A check list is not among the editors a step is focused by.
    wizard->setCurrentFormStep(sCheckList);
    // The current step and the highlight still move on, even though the check list is not given
    // the focus.
    EXPECT_EQ(wizard->getCurrentFormStep(), sCheckList);
    EXPECT_FALSE(window->isFormLabelHighlighted(sYesNo));
}

TEST_F(WizardFormViewTest, PictureOfTheForm)
{
    showActive();
    // The answers are set directly. The wizard is on the welcome step, for which storeStep does
    // nothing, so opening the form loads them as they stand.
    wizard->answers.shortText = QStringLiteral("Short answer");
    wizard->answers.money = 1234.56;
    wizard->answers.date = toDateTimeSerial(QDate(2024, 12, 25));
    wizard->answers.yes = true;
    wizard->answers.chooser = 3;
    wizard->answers.checked = {7};
    wizard->answers.memo = QStringLiteral("A memo over\ntwo lines");
    wizard->answers.address[0] = QStringLiteral("1 Elm Street");
    wizard->answers.address[2] = QStringLiteral("Springfield");
    wizard->answers.address[3] = QStringLiteral("IL");
    wizard->answers.address[4] = QStringLiteral("62704-1234");
    wizard->answers.salutation = 2;
    wizard->answers.first = QStringLiteral("Margaret");
    wizard->answers.last = QStringLiteral("Featherstone");
    command(wizard, vcCustomSort);
    QCoreApplication::processEvents();
    saveScreen(window, QStringLiteral("wizard_form_view"));
    // The form can be taller than its scroll area, so a second picture is taken from the bottom.
    window->formArea()->verticalScrollBar()->setValue(window->formArea()->verticalScrollBar()->maximum());
    saveScreen(window, QStringLiteral("wizard_form_view_end"));
}

// A wizard one of whose captions is wider than the designed label column.
class LongCaptionWizard : public FormWizard {
public:
    LongCaptionWizard(RowList* providers, RowList* salutations) : FormWizard(providers, salutations)
    {
        // Replaces the short caption set by the base constructor, and does so before run(), so the
        // form is laid out with the long one.
        setStepCaption(sDate, QStringLiteral("Last Day to Claim the Maximum Out of Pocket Expenses for the Year"));
    }
};

TEST_F(WizardFormViewTest, ALongCaptionWidensTheLabelColumnAndTheWindowInsteadOfBeingCut)
{
    EXPECT_EQ(window->width(), 514) << "every caption fits: the designed width";

    QPointer<LongCaptionWizard> wide = new LongCaptionWizard(&lists.providers, &lists.salutations);
    wide->run();
    TfrmWizard* wideWindow = wide->window();
    // This wizard is not the fixture's, so TearDown would not free it. The guard does, also when
    // an ASSERT leaves the test early, and it runs before the QPointer it uses is destroyed.
    const auto cleanup = qScopeGuard([&] {
        if (wide)
            delete wide.data();
    });
    const TfrmWizard::TFormRow* date = wideWindow->formRow(sDate);
    ASSERT_NE(date, nullptr);
    const int labelWidth = date->label->width();
    EXPECT_GT(labelWidth, 214);
    // Everything right of the labels moves by the extra width. With a label of 300, for example,
    // shift is 86, the date editor starts at 306 and the window is 600 wide.
    const int shift = labelWidth - 214;
    for (int step = sShortText; step < sSummary; ++step) {
        SCOPED_TRACE(step);
        const TfrmWizard::TFormRow* row = wideWindow->formRow(step);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->label->width(), labelWidth) << "one column for all the rows";
        EXPECT_LE(row->label->sizeHint().width(), row->label->width()) << "the whole caption shows";
    }
    // The editors keep their places relative to the column.
    EXPECT_EQ(date->date->x(), 220 + shift);
    const TfrmWizard::TFormRow* address = wideWindow->formRow(sAddress);
    EXPECT_EQ(address->address[3]->x(), 386 + shift);
    EXPECT_EQ(wideWindow->formRow(sName)->lastName->x(), 383 + shift);
    EXPECT_EQ(wideWindow->formRow(sYesNo)->yesNoPanel->x(), 220 + shift);
    EXPECT_EQ(wideWindow->width(), 514 + shift);

    // Shown, the form needs no sideways scrolling, also after the window's typeface changes.
    command(wide, vcCustomSort);
    wideWindow->show();
    QCoreApplication::processEvents();
    // The viewport is measured and not the scroll area, because a vertical scroll bar takes its
    // width from the viewport.
    EXPECT_LE(wideWindow->formPanel()->width(), wideWindow->formArea()->viewport()->width());
    QFont bigger = wideWindow->font();
    // Only the size grows; the family passed to setTypeface below is the one already in use. The
    // captions need more room, so the column has to be measured again.
    bigger.setPointSize(bigger.pointSize() + 3);
    wideWindow->setFont(bigger);
    wideWindow->setTypeface(bigger.family());
    QCoreApplication::processEvents();
    EXPECT_LE(date->label->sizeHint().width(), date->label->width());
    EXPECT_LE(wideWindow->formPanel()->width(), wideWindow->formArea()->viewport()->width());
    saveScreen(wideWindow, QStringLiteral("wizard_form_view_long_caption"));
}

// --- The setting, with the program's main window ---

class WizardFormViewSettingTest : public MainWindowFixture {
protected:
    // Prepares the fixture but leaves the program unstarted, so that a test can write the setting
    // into the database before the main window comes up.
    void SetUp() override { SetUpLaterStart(); }
    void TearDown() override
    {
        if (wizard)
            delete wizard.data();
        // Objects that were told to delete themselves later are freed now, while the main window
        // still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowFixture::TearDown();
    }
    // Starts the program first and the wizard second, since the remembered view is looked up
    // through the main window. False means that the program did not start and there is no wizard.
    bool startWizard()
    {
        if (!start())
            return false;
        window->resize(1000, 700);
        window->show();
        wizard = new FormWizard(&lists.providers, &lists.salutations);
        wizard->run();
        return true;
    }
    QString key() const { return window->getPermanentValue(QStringLiteral("FormView.AddCase")); }
    // A finished or cancelled wizard is deleted through a posted event. No event loop runs in the
    // test, so the event is delivered here, and the QPointer then turns null.
    bool ended()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return wizard.isNull();
    }

    Lists lists;
    QPointer<FormWizard> wizard;
};

TEST_P(WizardFormViewSettingTest, OpensInTheFormWhenLastFinishedThereAndKeepsTheKeyOnFinish)
{
    // An UPDATE changes only a row that is there, so the test relies on the key being among the
    // household's permanent values. It must come before startWizard().
    ASSERT_TRUE(
        db->exec(QStringLiteral("UPDATE PermanentValues SET Description = 'YES' "
                                "WHERE Identifier = 'FormView.AddCase'")));
    ASSERT_TRUE(startWizard());
    TfrmWizard* form = wizard->window();
    EXPECT_TRUE(wizard->getFormViewMode());
    EXPECT_EQ(form->currentPanel(), static_cast<QWidget*>(form->formArea()));
    EXPECT_EQ(wizard->getCurrentFormStep(), sShortText);
    EXPECT_TRUE(form->isFormLabelHighlighted(sShortText));
    // The window is asked for its own focus widget, which does not depend on the window being
    // active as hasFocus() does.
    EXPECT_EQ(form->focusWidget(), form->formRow(sShortText)->text);

    wizard->setFormTextValue(sShortText, QStringLiteral("from the form"));
    command(wizard, vcFinish);
    ASSERT_TRUE(ended());
    EXPECT_EQ(key(), QStringLiteral("YES"));
}

TEST_P(WizardFormViewSettingTest, FinishingInStepsWritesNoAndCancellingWritesNothing)
{
    ASSERT_TRUE(
        db->exec(QStringLiteral("UPDATE PermanentValues SET Description = 'YES' "
                                "WHERE Identifier = 'FormView.AddCase'")));
    ASSERT_TRUE(startWizard());
    // Cancelled from the step-by-step view: the key stays as it was.
    command(wizard, vcWizardView);
    // In this view finishing would write NO, so the YES found after the cancel shows that nothing
    // was written.
    ASSERT_FALSE(wizard->getFormViewMode());
    // Cancelling asks for confirmation inside the command, so the answer has to be queued
    // beforehand.
    messageBox().answer(mrYes);
    command(wizard, vcCancel);
    ASSERT_TRUE(ended());
    EXPECT_EQ(key(), QStringLiteral("YES"));

    // The first wizard is gone, as ended() has just shown, so the pointer can take a new one. The
    // key still says YES and this wizard opens in the form again.
    wizard = new FormWizard(&lists.providers, &lists.salutations);
    wizard->run();
    ASSERT_TRUE(wizard->getFormViewMode());
    command(wizard, vcWizardView);
    command(wizard, vcFinish);
    ASSERT_TRUE(ended());
    // The same program run now holds the new value; the wizard started next reads it without a
    // restart.
    EXPECT_EQ(key(), QStringLiteral("NO"));

    // And the next wizard opens in steps.
    wizard = new FormWizard(&lists.providers, &lists.salutations);
    wizard->run();
    EXPECT_FALSE(wizard->getFormViewMode());
    EXPECT_EQ(wizard->getStepNumber(), sWelcome);
}

// Only the setting tests touch a database and run once for each engine; the tests above them need
// none and run once.
INSTANTIATE_TEST_SUITE_P(Engines, WizardFormViewSettingTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

}  // namespace

}  // namespace wizard_form_view_test
