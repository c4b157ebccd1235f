// The display fields: the editor of each field type, values in and out, the label, the
// sizes, the enter/change/exit commands and the dirty flag, and the layout on the pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "dataentry/records/DataEntryView.h"
#include "dataentry/records/RecordTestSupport.h"
#include "foundation/Toolbox.h"
#include "platform/SystemLocale.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteMemo.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"

using namespace quillory::test;

namespace {

class DisplayFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TSystemLocale mdy = TSystemLocale::current();
        mdy.dateOrder = TSystemLocale::DateOrder::MDY;
        TSystemLocale::setOverride(mdy);
        view = std::make_unique<TfrmDataEntryView>(nullptr, QStringLiteral("ProbeDataEntryView"));
        addEveryKind(*view);
        view->initDisplay();
        view->setDirty(false);
    }
    void TearDown() override { TSystemLocale::setOverride(std::nullopt); }

    TDisplayField* field(int i) const { return view->fields().getField(i); }

    void showAndActivate()
    {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    // Focus to a field's editor as the Tab key gives it.
    void enter(int i)
    {
        field(i)->editor()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    std::unique_ptr<TfrmDataEntryView> view;
};

TEST_F(DisplayFieldTest, EachTypeGetsItsEditorAndGivesBackItsValue)
{
    const struct {
        int field;
        const char* editorName;
        QString value;
        QString expected;
    } cases[] = {
        {ekName, "txtField1", "O'Brien-Smith", "O'Brien-Smith"},
        {ekNotes, "txtField2", "Dr. Who", "Dr. Who"},
        {ekAge, "txtField3", "42", "42"},
        {ekActive, "chkField4", "true", "1"},
        {ekActive, "chkField4", "false", "0"},
        {ekBorn, "calField7", "03/15/1971", "03/15/1971"},
        {ekGender, "cboField8", "2", "2"},
        {ekGender, "cboField8", "", ""},
        {ekMemo, "memoField10", "first line\nsecond line", "first line\nsecond line"},
        {ekName, "txtField1", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editorName);
        TDisplayField* f = field(c.field);
        ASSERT_NE(f->editor(), nullptr);
        EXPECT_EQ(f->editor()->objectName(), QString::fromLatin1(c.editorName));
        f->setValue(c.value);
        EXPECT_EQ(f->value(), c.value);
        EXPECT_EQ(f->asString(), c.expected);
    }
    // Amounts are shown formatted and read back as the same amount.
    field(ekAmount)->setValue(QStringLiteral("1234.50"));
    EXPECT_EQ(field(ekAmount)->editor()->objectName(), QStringLiteral("realField5"));
    EXPECT_EQ(field(ekAmount)->asString(), TRealEdit::formatValue(1234.5, true, false, 2));
    EXPECT_DOUBLE_EQ(TRealEdit::readValue(field(ekAmount)->asString()), 1234.5);
    field(ekFee)->setValue(QStringLiteral("12.5"));
    EXPECT_EQ(field(ekFee)->asString(), TRealEdit::formatValue(12.5, true, true, 2));
    EXPECT_TRUE(field(ekFee)->asString().contains(QLatin1Char('$')));
    field(ekAmount)->setValue(QString());
    EXPECT_EQ(field(ekAmount)->asString(), QString());

    // The lookup shows the Description of the chosen Identifier.
    field(ekGender)->setValue(QStringLiteral("3"));
    EXPECT_EQ(field(ekGender)->comboBox()->text(), QStringLiteral("Prefer not to say"));
    EXPECT_EQ(view->getLookupValue(ekGender, 1), QStringLiteral("Female"));
    EXPECT_EQ(view->getLookupValue(ekGender, 99), QString());
    EXPECT_EQ(view->getLookupValue(ekName, 1), QString());

    // Fields without an editor keep the value they were given.
    EXPECT_EQ(field(ekIdentifier)->controls().size(), 0);
    field(ekIdentifier)->setValue(QStringLiteral("12"));
    EXPECT_EQ(field(ekIdentifier)->asString(), QStringLiteral("12"));
    EXPECT_EQ(field(ekPolicy)->asString(), QStringLiteral("7"));
    EXPECT_EQ(field(ekPolicy)->editor(), nullptr);
    // A read-only link names the linked record, also after the record was loaded again.
    EXPECT_EQ(field(ekPolicy)->displayLabel()->text(), QStringLiteral("Acme Health - PPO"));
    field(ekPolicy)->setValue(QStringLiteral("7"));
    EXPECT_EQ(field(ekPolicy)->displayLabel()->text(), QStringLiteral("Acme Health - PPO"));
    // A field with an editor has no display label to name.
    EXPECT_THROW(field(ekName)->setDisplayValue(QStringLiteral("x")), EDisplayFieldError);
}

TEST_F(DisplayFieldTest, LabelsAndEditorSizesFollowTheField)
{
    // A caption's "&" shows as one "&" (not an accelerator), followed by a colon.
    EXPECT_EQ(field(ekNotes)->captionLabel()->text(), QStringLiteral("Doctor && Nurse:"));
    EXPECT_EQ(field(ekNotes)->captionLabel()->buddy(), field(ekNotes)->editor());
    EXPECT_EQ(field(ekNotes)->captionLabel()->objectName(), QStringLiteral("lblField2"));
    // Required fields have their label underlined.
    EXPECT_TRUE(field(ekName)->captionLabel()->font().underline());
    EXPECT_FALSE(field(ekNotes)->captionLabel()->font().underline());
    EXPECT_TRUE(field(ekGender)->captionLabel()->font().underline());
    field(ekName)->setRequired(false);
    EXPECT_FALSE(field(ekName)->captionLabel()->font().underline());
    // A check box carries its caption itself.
    EXPECT_EQ(field(ekActive)->captionLabel(), nullptr);
    EXPECT_EQ(field(ekActive)->checkBox()->text(), QStringLiteral("Active"));

    // Widths: 11 pixels a character and 7, or the widest editor past 23 characters.
    EXPECT_EQ(field(ekName)->textEdit()->width(), 271);
    EXPECT_EQ(field(ekName)->textEdit()->maxLength(), 50);
    EXPECT_EQ(field(ekNotes)->textEdit()->width(), 117);
    EXPECT_EQ(field(ekNotes)->textEdit()->maxLength(), 10);
    EXPECT_EQ(field(ekAge)->textEdit()->maxLength(), 9);
    // An amount field has room for the longest amount it writes; its width is that of 15
    // characters.
    EXPECT_EQ(field(ekAmount)->realEdit()->maxLength(), field(ekAmount)->realEdit()->longestTextLength());
    EXPECT_EQ(field(ekAmount)->realEdit()->width(), 11 * 15 + 7);
    EXPECT_EQ(field(ekBorn)->dateEdit()->width(), 11 * 15 + 7);
    EXPECT_EQ(field(ekMemo)->memo()->size(), QSize(319, 77));
    EXPECT_EQ(TDisplayField::editorWidthFor(23), 260);
    EXPECT_EQ(TDisplayField::editorWidthFor(24), 271);
    EXPECT_EQ(TDisplayField::editorWidthFor(0), 120);
    EXPECT_GE(view->fields().editorWidth(), 319);
    EXPECT_EQ(view->fields().memoCount(), 1);

    // A stored text longer than the editor's limit is shown and saved whole.
    const QString longer = QStringLiteral("Rheumatology & Sports");
    field(ekNotes)->setValue(longer);
    EXPECT_EQ(field(ekNotes)->asString(), longer);

    // Whole-number fields take digits only from the keyboard.
    field(ekAge)->setValue(QString());
    QTest::keyClicks(field(ekAge)->textEdit(), QStringLiteral("4x2"));
    EXPECT_EQ(field(ekAge)->asString(), QStringLiteral("42"));
}

TEST_F(DisplayFieldTest, ReadOnlyLocksEveryEditor)
{
    view->setReadOnly(true);
    EXPECT_TRUE(field(ekName)->textEdit()->isReadOnly());
    EXPECT_TRUE(field(ekBorn)->dateEdit()->isReadOnly());
    EXPECT_TRUE(field(ekAmount)->realEdit()->isReadOnly());
    EXPECT_TRUE(field(ekMemo)->memo()->isReadOnly());
    EXPECT_FALSE(field(ekActive)->checkBox()->isEnabled());
    EXPECT_FALSE(field(ekGender)->comboBox()->isEnabled());
    view->setReadOnly(false);
    EXPECT_FALSE(field(ekName)->textEdit()->isReadOnly());
    EXPECT_TRUE(field(ekActive)->checkBox()->isEnabled());
    EXPECT_TRUE(field(ekGender)->comboBox()->isEnabled());
}

TEST_F(DisplayFieldTest, EnterChangeAndExitReachTheListenerAndTheDirtyFlag)
{
    CommandRecorder recorder;
    view->setViewListener(recorder.listener());
    showAndActivate();

    // Loading values is not an edit.
    field(ekName)->setValue(QStringLiteral("Smith"));
    field(ekAmount)->setValue(QStringLiteral("10"));
    field(ekGender)->setValue(QStringLiteral("1"));
    field(ekMemo)->setValue(QStringLiteral("memo"));
    EXPECT_TRUE(recorder.commands.isEmpty());
    EXPECT_FALSE(view->isDirty());

    // Passing through fields without changing them: enter and exit only, with the text
    // the field shows on leaving (an amount rewritten in full is no change).
    enter(ekName);
    enter(ekAmount);
    enter(ekActive);
    enter(ekName);
    EXPECT_EQ(recorder.commands,
              (QList<TPostedCommand>{{vcFieldEnter, ekName, ""},
                                     {vcFieldExit, ekName, "Smith"},
                                     {vcFieldEnter, ekAmount, ""},
                                     {vcFieldExit, ekAmount, field(ekAmount)->asString()},
                                     {vcFieldEnter, ekActive, ""},
                                     {vcFieldExit, ekActive, "false"},
                                     {vcFieldEnter, ekName, ""}}));
    EXPECT_FALSE(view->isDirty());
    recorder.clear();

    // The user's change in each kind of editor: modified, dirty, command 12, and the exit
    // carries the new text.
    const struct {
        int field;
        std::function<void(TDisplayField*)> edit;
        QString exitText;
    } cases[] = {
        {ekName,
         [](TDisplayField* f) {
             QTest::keyClick(f->editor(), Qt::Key_End);
             QTest::keyClicks(f->editor(), QStringLiteral("-Jones"));
         },
         "Smith-Jones"},
        {ekMemo, [](TDisplayField* f) { QTest::keyClicks(f->editor(), QStringLiteral("!")); }, "!memo"},
        {ekActive, [](TDisplayField* f) { QTest::keyClick(f->editor(), Qt::Key_Space); }, "true"},
        {ekBorn, [](TDisplayField* f) { QTest::keyClicks(f->editor(), QStringLiteral("7/4/1976")); }, "07/04/1976"},
        {ekAmount,
         [](TDisplayField* f) {
             f->realEdit()->selectAll();
             QTest::keyClicks(f->editor(), QStringLiteral("25"));
         },
         TRealEdit::formatValue(25, true, false, 2)},
        {ekGender,
         [](TDisplayField* f) {
             // A row chosen in the drop-down list (the list itself is the combo box's).
             f->comboBox()->setItemIndex(1);
             QMetaObject::invokeMethod(f->comboBox(), "OnSelectItem");
         },
         "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        view->setDirty(false);
        EXPECT_FALSE(field(c.field)->isModified());
        enter(c.field);
        recorder.clear();
        c.edit(field(c.field));
        QApplication::processEvents();
        EXPECT_TRUE(field(c.field)->isModified());
        EXPECT_TRUE(view->isDirty());
        ASSERT_FALSE(recorder.commands.isEmpty());
        EXPECT_EQ(recorder.commands.first(), (TPostedCommand{vcFieldChange, c.field, ""}));
        recorder.clear();
        enter(ekNotes);
        ASSERT_GE(recorder.commands.size(), 1);
        EXPECT_EQ(recorder.commands.first(), (TPostedCommand{vcFieldExit, c.field, c.exitText}));
        EXPECT_EQ(field(c.field)->asString(),
                  c.field == ekActive ? QStringLiteral("1") : c.exitText);  // what is stored
    }

    // Clearing the dirty flag clears every field's modified flag; a new change sets both.
    view->setDirty(false);
    for (int i = 0; i < ekCount; ++i)
        EXPECT_FALSE(field(i)->isModified()) << i;
    enter(ekName);
    QTest::keyClick(field(ekName)->editor(), Qt::Key_Backspace);
    EXPECT_TRUE(field(ekName)->isModified());
    EXPECT_TRUE(view->isDirty());
}

TEST_F(DisplayFieldTest, LookupExitSendsMinusOneWhenNothingIsChosen)
{
    CommandRecorder recorder;
    view->setViewListener(recorder.listener());
    showAndActivate();
    field(ekGender)->setValue(QString());
    enter(ekGender);
    enter(ekName);
    EXPECT_EQ(field(ekGender)->asString(), QString());
    EXPECT_TRUE(recorder.commands.contains(TPostedCommand{vcFieldExit, ekGender, "-1"}));
    // The clear button takes the choice away: a change.
    field(ekGender)->setValue(QStringLiteral("2"));
    view->setDirty(false);
    enter(ekGender);
    recorder.clear();
    QTest::mouseClick(field(ekGender)->comboBox()->getButton(2), Qt::LeftButton);
    EXPECT_EQ(field(ekGender)->asString(), QString());
    EXPECT_TRUE(view->isDirty());
    EXPECT_TRUE(recorder.codes().contains(vcFieldChange));
}

TEST(DisplayFieldLayout, FieldsFlowOntoFurtherPagesAndIntoColumns)
{
    QWidget host;
    QTabWidget pages(&host);
    for (int i = 1; i <= 9; ++i)
        pages.addTab(new QWidget, QString::number(i));
    TDisplayFieldCollection fields(&host, &pages);
    fields.setPageHeight(100);  // five rows of 18 pixels a page
    for (int i = 0; i < 12; ++i) {
        TDisplayField* f = fields.addField();
        f->setCaption(QStringLiteral("Field %1").arg(i));
        f->setType(i == 3 ? dftInteger : dftText);
        f->setHidden(i == 3);
        f->initDisplay();
    }
    fields.setLabelWidth(70);
    fields.layout();
    EXPECT_EQ(fields.pagesUsed(), 3);
    EXPECT_TRUE(pages.isTabVisible(2));
    EXPECT_FALSE(pages.isTabVisible(3));
    // Rows of 18 pixels from y = 2; the hidden field takes no row.
    EXPECT_EQ(fields.getField(0)->top(), 2);
    EXPECT_EQ(fields.getField(4)->top(), 2 + 3 * 18);
    EXPECT_EQ(fields.getField(0)->textEdit()->pos(), QPoint(10 + 70, 2));
    EXPECT_EQ(fields.getField(0)->textEdit()->parentWidget(), pages.widget(0));
    EXPECT_EQ(fields.getField(6)->textEdit()->parentWidget(), pages.widget(1));
    EXPECT_EQ(fields.getField(6)->top(), 2);
    EXPECT_EQ(fields.getField(11)->textEdit()->parentWidget(), pages.widget(2));
    EXPECT_TRUE(fields.getField(3)->controls().isEmpty());

    // Without pages the fields go into columns side by side.
    QWidget plain;
    TDisplayFieldCollection columns(&plain, nullptr);
    columns.setPageHeight(100);
    for (int i = 0; i < 7; ++i) {
        TDisplayField* f = columns.addField();
        f->setCaption(QStringLiteral("F%1").arg(i));
        f->setType(dftText);
        f->initDisplay();
    }
    TDisplayField* shown = columns.addField();
    shown->setCaption(QStringLiteral("Policy"));
    shown->setType(dftInteger);
    shown->setDisplayOnly(true);
    shown->initDisplay();
    columns.setLabelWidth(50);
    columns.layout();
    EXPECT_EQ(columns.columns(), 2);
    // A display label stands 2 pixels above its row, its text level with the editors'.
    ASSERT_TRUE(shown->displayLabel());
    EXPECT_EQ(shown->displayLabel()->pos(), QPoint(shown->left() + 50, shown->top() - 2));
    EXPECT_EQ(columns.getField(5)->left(), 10 + 50 + columns.editorWidth());
    EXPECT_EQ(columns.getField(5)->top(), 2);
}

}  // namespace
