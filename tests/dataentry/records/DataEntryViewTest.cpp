// The record window: the commands its buttons, lists, menu, timer and close post to the
// listener, the status bar and detail caption, the panels, its size, and the ID dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

#include "dataentry/records/AskIDNumber.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/records/RecordTestSupport.h"
#include "platform/Color.h"
#include "platform/SystemLocale.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/controls/Rolodex.h"

using namespace quillory::test;
using B = TDataEntryButton;

namespace {

// Each test drives a fresh record window that holds one field of every kind and starts out clean,
// and reads back what the window does through its widgets and through the commands caught by the
// recorder. A test has to pass recorder.listener() to the view itself, and clicks made before that
// leave no trace in recorder.commands. The recorder also supplies the listener's reply:
// recorder.answer decides whether a close goes through. Tests clear the recorder between steps, so
// a comparison with the whole list also proves that nothing extra was posted.
class DataEntryViewTest : public ::testing::Test {
protected:
    // The order matters: the date order is fixed before the window exists, the fields are added
    // before initDisplay() lays them out, and the dirty flag is cleared last so that building the
    // window cannot count as an edit.
    void SetUp() override
    {
        // A copy of the current settings with only the date order replaced, so a date such as
        // "03/15/1971" reads as March 15 on any machine while the other settings stay the
        // system's.
        TSystemLocale mdy = TSystemLocale::current();
        mdy.dateOrder = TSystemLocale::DateOrder::MDY;
        TSystemLocale::setOverride(mdy);
        view = std::make_unique<TfrmDataEntryView>(nullptr, QStringLiteral("PersonDataEntryView"));
        view->setWindowTitle(QStringLiteral("Family Members"));
        addEveryKind(*view);
        view->initDisplay();
        view->setDirty(false);
    }
    void TearDown() override
    {
        // The window goes first, while the date order it was built with is still in force. This
        // also ends it before the recorder, which as the later member would otherwise be destroyed
        // before the view that posts to it.
        view.reset();
        // An empty override brings the system's own settings back, so that the fixed date order
        // does not leak into tests that run later in the same process.
        TSystemLocale::setOverride(std::nullopt);
    }

    // The ASSERT macro needs a void function and leaves only this helper when it fails; the
    // calling test is marked as failed but goes on.
    void show()
    {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // Fills a list with names that differ only in their last letter. The count starts at 1, so the
    // first row is "Name B" and six rows run to "Name G"; there is no "Name A". More than 25 rows
    // would run past "Name Z" into other characters.
    void fillList(TGridListBox* list, int rows)
    {
        list->setColCount(2);
        list->setColumnHeading(0, QStringLiteral("Name"));
        list->setColumnHeading(1, QStringLiteral("City"));
        for (int i = 1; i <= rows; ++i)
            list->add({QStringLiteral("Name %1").arg(QChar(u'A' + i)), QStringLiteral("Springfield")}, i);
        list->regen();
    }
    QString panel(int index) const { return view->statusBar()->getPanelText(index); }

    std::unique_ptr<TfrmDataEntryView> view;
    CommandRecorder recorder;
};

TEST_F(DataEntryViewTest, ButtonsPostTheirCommandsOnceAListenerIsInstalled)
{
    show();
    // Before the controller installs its listener, buttons do nothing.
    view->button(B::Save)->click();
    view->button(B::GotoID)->click();
    EXPECT_TRUE(recorder.commands.isEmpty());

    view->setViewListener(recorder.listener());
    // The rows run in order on one window, and the last two depend on it: the first click on
    // SuppressSaveWarnings posts 1 and the second posts 2. Save carries 0 here because the "Reuse
    // Entered Values" button is up. GotoID is left out, as it asks for a number before it posts.
    const struct {
        B button;
        int command;
        int argument;
    } cases[] = {
        {B::Save, vcSave, 0},
        {B::Cancel, vcCancel, -1},
        {B::Delete, vcDelete, -1},
        {B::Print, vcPrint, -1},
        {B::Help, vcHelp, -1},
        {B::Add, vcAdd, -1},
        {B::First, vcFirstRecord, -1},
        {B::Prior, vcPriorRecord, -1},
        {B::Next, vcNextRecord, -1},
        {B::Last, vcLastRecord, -1},
        {B::CopyXML, vcEmitXML, -1},
        {B::CustomSort, vcCustomSort, -1},
        {B::RefreshList, vcRefresh, -1},
        {B::AddDetail, vcAddDetail, -1},
        {B::SuppressSaveWarnings, vcSuppressSaveWarnings, 1},
        {B::SuppressSaveWarnings, vcSuppressSaveWarnings, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        recorder.clear();
        // A click on a disabled button does nothing in Qt, so each button is enabled first and the
        // table tests the command alone, whatever state the window starts in. None of the buttons
        // checked for their disabled start below is in this table, so the loop does not disturb
        // that check.
        view->button(c.button)->setEnabled(true);
        view->button(c.button)->click();
        // Comparing the whole list, not just its last entry, proves that one click posts exactly
        // one command.
        EXPECT_EQ(recorder.commands, (QList<TPostedCommand>{{c.command, c.argument, ""}}));
    }
    // Disabled at start: the wizard view, the filters' clear button, the detail buttons
    // that need a selected row, and the hidden list buttons.
    for (B off : {B::ViewAsWizard, B::EditRelatedList, B::DeleteListItem, B::AddListItem, B::EditDetail,
                  B::DeleteDetail, B::ClearFilters})
        EXPECT_FALSE(view->button(off)->isEnabled()) << int(off);
    // isVisibleTo() asks whether the button would show along with its window, so it reports the
    // button's own hidden state. The clicks above worked all the same, since click() needs an
    // enabled button but not a visible one.
    EXPECT_FALSE(view->button(B::SuppressSaveWarnings)->isVisibleTo(view.get()));
}

// The two buttons form a group in which at most one is down and both may be up. The argument of
// vcAutoRefresh is -1 when the list refreshes itself and 0 when it does not, which is the reverse
// of the AutoRefresh button being down.
TEST_F(DataEntryViewTest, TheListTogglesReleaseEachOtherAndSetAutomaticRefresh)
{
    show();
    view->setViewListener(recorder.listener());
    TLiteSpeedButton* autoRefresh = view->button(B::AutoRefresh);
    TLiteSpeedButton* reuse = view->button(B::ReuseValues);
    EXPECT_FALSE(autoRefresh->isChecked());
    EXPECT_FALSE(reuse->isChecked());

    autoRefresh->click();  // down: the list stops refreshing itself
    EXPECT_EQ(recorder.commands.last(), (TPostedCommand{vcAutoRefresh, 0, ""}));
    reuse->click();  // down: releases the other, and the list refreshes again
    EXPECT_TRUE(reuse->isChecked());
    EXPECT_FALSE(autoRefresh->isChecked());
    EXPECT_EQ(recorder.commands.last(), (TPostedCommand{vcAutoRefresh, -1, ""}));
    // Save with "Reuse Entered Values" down keeps the values for the next record.
    view->button(B::Save)->click();
    EXPECT_EQ(recorder.commands.last(), (TPostedCommand{vcSave, -1, ""}));
    reuse->click();  // up again: both may be up
    EXPECT_FALSE(reuse->isChecked());
    EXPECT_FALSE(autoRefresh->isChecked());
    // Releasing this button posts the refresh state again, although automatic refresh was already
    // on.
    EXPECT_EQ(recorder.commands.last(), (TPostedCommand{vcAutoRefresh, -1, ""}));
}

TEST_F(DataEntryViewTest, ListsFindEditRolodexAndTimerPostOrMoveAsTheyShould)
{
    fillList(view->list(), 6);
    fillList(view->listDetails(), 3);
    // The detail panel is hidden until this call, and its rows need a place on the screen before
    // they can be clicked.
    view->initDetailsPanel();
    show();
    view->setViewListener(recorder.listener());

    // A click on a record row and a key released in the list select the record.
    const QRect row = view->list()->visualRect(view->list()->model()->index(3, 0));
    // visualRect() answers in the viewport's coordinates, so the click has to go to the viewport
    // and not to the list widget itself.
    QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(recorder.codes(), QList<int>{vcListSelect});
    recorder.clear();
    QTest::keyClick(view->list(), Qt::Key_Down);
    EXPECT_EQ(recorder.codes(), QList<int>{vcListSelect});

    // Detail list: a click tells the controller; a double click edits the row.
    recorder.clear();
    const QRect detail = view->listDetails()->visualRect(view->listDetails()->model()->index(1, 0));
    QTest::mouseClick(view->listDetails()->viewport(), Qt::LeftButton, {}, detail.center());
    EXPECT_EQ(recorder.codes(), QList<int>{vcDetailClick});
    recorder.clear();
    QTest::mouseDClick(view->listDetails()->viewport(), Qt::LeftButton, {}, detail.center());
    // A simulated double click also sends ordinary presses and releases, which may post
    // vcDetailClick as well, so the test looks for the edit command among the others.
    EXPECT_TRUE(recorder.codes().contains(vcEditDetail));

    // The find edit and the rolodex move the selection without loading a record.
    recorder.clear();
    QTest::keyClicks(view->findEdit(), QStringLiteral("Name E"));
    EXPECT_EQ(view->list()->getCell(0, view->list()->getRow()), QStringLiteral("Name E"));
    // Every name in the list begins with "N", so the letter leads to the first row. The selection
    // really moves, from "Name E" back to "Name B".
    view->rolodex()->button(14)->click();  // "N"
    EXPECT_EQ(view->list()->getCell(0, view->list()->getRow()), QStringLiteral("Name B"));
    EXPECT_TRUE(recorder.commands.isEmpty());

    // A filter change waits 400 ms, restarts with every change, and posts once.
    EXPECT_TRUE(view->filterTimer()->isSingleShot());
    EXPECT_EQ(view->filterTimer()->interval(), 400);
    // The waits tell a restarted timer from one that merely runs on. The restart comes at 200 ms;
    // the first check at about 450 ms is past the 400 ms of the first start but only 250 ms after
    // the restart, so nothing may be posted yet. The second check, about 550 ms after the restart,
    // must find one command.
    view->restartFilterTimer();
    QTest::qWait(200);
    view->restartFilterTimer();
    QTest::qWait(250);
    EXPECT_TRUE(recorder.commands.isEmpty());
    QTest::qWait(300);
    EXPECT_EQ(recorder.codes(), QList<int>{vcFiltersChanged});
    EXPECT_FALSE(view->filterTimer()->isActive());
}

TEST_F(DataEntryViewTest, PopupMenuFollowsTheButtonsAndPostsTheirCommands)
{
    show();
    view->setViewListener(recorder.listener());
    view->button(B::Print)->setEnabled(false);
    view->button(B::Last)->setEnabled(true);
    // The menu items take over the enabled state of the buttons in this call, so the buttons have
    // to be set before it.
    view->preparePopupMenu();
    QMap<QString, QAction*> items;
    // findChildren() searches recursively, so items in submenus are found too. The map is keyed by
    // the full text, with the "&" of the shortcut letter.
    const auto actions = view->popupMenu()->findChildren<QAction*>();
    for (QAction* action : actions)
        items.insert(action->text(), action);
    // Checked before the lookups below, because the map's [] would insert a null action for a text
    // that is not there.
    ASSERT_TRUE(items.contains(QStringLiteral("&Print")));
    EXPECT_FALSE(items[QStringLiteral("&Print")]->isEnabled());
    EXPECT_TRUE(items[QStringLiteral("&Last Record")]->isEnabled());
    items[QStringLiteral("&Last Record")]->trigger();
    items[QStringLiteral("&XML to Clipboard")]->trigger();
    items[QStringLiteral("&Custom...")]->trigger();
    EXPECT_EQ(recorder.codes(), (QList<int>{vcLastRecord, vcEmitXML, vcCustomSort}));

    // "&Goto Record" asks for the number first, as the button does.
    recorder.clear();
    // The runner has to exist before the menu item is triggered, since the dialog opens inside
    // trigger(). The script plays the user, and the mrCancel it returns does not undo the Return
    // key: the dialog has already accepted 17 by then, and that number is posted.
    ScriptedModalRunner runner([](QDialog& dialog) {
        auto& ask = static_cast<TfrmEnterIDNumber&>(dialog);
        QTest::keyClicks(ask.idEdit(), QStringLiteral("17"));
        QTest::keyClick(&dialog, Qt::Key_Return);
        return mrCancel;
    });
    items[QStringLiteral("&Goto Record")]->trigger();
    EXPECT_EQ(recorder.commands, (QList<TPostedCommand>{{vcGotoID, 17, ""}}));
}

TEST_F(DataEntryViewTest, CloseAsksTheListener)
{
    show();
    view->setViewListener(recorder.listener());
    recorder.answer = 0;  // "Cancel" to the save question: the window stays
    view->close();
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(recorder.commands, (QList<TPostedCommand>{{vcCloseQuery, -1, ""}}));
    // With -1 as the listener's reply the next close goes through; 0 kept the window open.
    recorder.answer = -1;
    view->close();
    EXPECT_FALSE(view->isVisible());
}

TEST_F(DataEntryViewTest, StatusBarDetailCaptionAndPanels)
{
    const struct {
        int mode;
        bool readOnly;
        const char* text;
    } modes[] = {{0, false, "Add Record"},        {1, false, "Edit Record"},        {1, true, "View Record (R/O)"},
                 {4, false, "Add Detail Record"}, {5, false, "Edit Detail Record"}, {3, false, ""}};
    for (const auto& m : modes) {
        // The read-only flag is set before the status, because it helps to choose the text: mode 1
        // reads "Edit Record" or, when read-only, "View Record (R/O)". Setting it in every round
        // also takes it back after the read-only case.
        view->setReadOnly(m.readOnly);
        view->setStatus(m.mode, -1);
        EXPECT_EQ(panel(spStatus), QString::fromLatin1(m.text)) << m.mode;
    }
    // Only the panel's text is set here; the dirty flag of the fields is a separate matter, tested
    // at the end.
    view->setStatusDirty(true);
    EXPECT_EQ(panel(spEdited), QStringLiteral("EDITED"));
    view->setStatusDirty(false);
    EXPECT_EQ(panel(spEdited), QString());
    view->setIdentifier(1234);
    EXPECT_EQ(panel(spIdentifier), QStringLiteral("ID: 1234"));
    // A value of -1 stands for no record and empties the panel; the number of shown items below
    // follows the same rule.
    view->setIdentifier(-1);
    EXPECT_EQ(panel(spIdentifier), QString());
    view->setNumberOfItems(12);
    view->setNumberOfVisibleItems(7);
    EXPECT_EQ(panel(spItems), QStringLiteral("12 Items"));
    EXPECT_EQ(panel(spShown), QStringLiteral("7 Shown"));
    view->setNumberOfVisibleItems(-1);
    EXPECT_EQ(panel(spShown), QString());

    // The detail panel stays hidden until the controller asks for it.
    show();
    // The window must be on screen for this check to mean anything, as isVisible() is false for
    // every child of a hidden window.
    EXPECT_FALSE(view->detailsPanel()->isVisible());
    view->initDetailsPanel();
    EXPECT_TRUE(view->detailsPanel()->isVisible());
    view->setDetailTableName(0, QStringLiteral("Visits"));
    EXPECT_EQ(view->detailCaption(), QStringLiteral("Visits"));
    view->setDetailRecordCount(0, 3);
    EXPECT_EQ(view->detailCaption(), QStringLiteral("Visits (3 Items)"));
    // Only detail table 0 has been named, so a count for index 5 is refused with an exception.
    EXPECT_THROW(view->setDetailRecordCount(5, 1), EDataEntryViewError);

    // Only the first page's tab shows while the fields fit on it.
    EXPECT_TRUE(view->pages()->isTabVisible(0));
    EXPECT_FALSE(view->pages()->isTabVisible(1));
    // All nine pages exist from the start; pages without fields merely have their tabs hidden.
    EXPECT_EQ(view->pages()->count(), 9);

    // Detail windows have no list: the window narrows by the left panel.
    const int wide = view->width();
    view->setLeftPanelVisible(false);
    // Two things disappear together, the panel and the splitter handle beside it, so both widths
    // come off. Showing the panel again must give back exactly the starting width.
    EXPECT_EQ(view->width(), wide - TfrmDataEntryView::leftPanelWidth - view->findChild<QSplitter*>()->handleWidth());
    view->setLeftPanelVisible(true);
    EXPECT_EQ(view->width(), wide);

    // The dirty flag is the fields'.
    view->setDirty(true);
    EXPECT_TRUE(view->fields().isDirty());
    view->setDirty(false);
    EXPECT_FALSE(view->isDirty());
}

TEST_F(DataEntryViewTest, EveryFieldIsReadableAndInTabOrder)
{
    fillList(view->list(), 8);
    view->setNumberOfItems(8);
    view->setNumberOfVisibleItems(8);
    view->setStatus(1, -1);
    view->setIdentifier(42);
    view->setListCaption(QStringLiteral("Family Members"));
    TDisplayFieldCollection& fields = view->fields();
    fields.getField(ekName)->setValue(QStringLiteral("Robinson-Featherstonehaugh"));
    fields.getField(ekNotes)->setValue(QStringLiteral("Dr. Okafor"));
    fields.getField(ekAge)->setValue(QStringLiteral("42"));
    fields.getField(ekActive)->setValue(QStringLiteral("true"));
    fields.getField(ekAmount)->setValue(QStringLiteral("1234567.89"));
    fields.getField(ekFee)->setValue(QStringLiteral("25"));
    fields.getField(ekBorn)->setValue(QStringLiteral("03/15/1971"));
    // Choice 3 is "Prefer not to say", the text whose width is measured against the combo box
    // further down.
    fields.getField(ekGender)->setValue(QStringLiteral("3"));
    fields.getField(ekMemo)->setValue(QStringLiteral("Allergic to penicillin.\nPrefers morning visits."));
    show();
    saveScreen(view.get(), QStringLiteral("DataEntryView"));

    // Every label fits in the label column, and every editor on the page.
    const QWidget* page = view->fields().pageWidget(0);
    // A field without an editor or label has an empty control list and passes through the inner
    // loop untouched.
    for (int i = 0; i < fields.count(); ++i) {
        const TDisplayField* f = fields.getField(i);
        for (const QWidget* control : f->controls()) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_EQ(control->parentWidget(), page);
            EXPECT_TRUE(control->isVisible());
            EXPECT_LE(control->geometry().right(), page->width());
            EXPECT_LE(control->geometry().bottom(), page->height());
        }
        // Check boxes have no separate label, so captionLabel() may be null.
        if (const QLabel* label = f->captionLabel()) {
            // The size hint is the width the text needs, not the width the label was given, so a
            // caption that is cut off is caught here.
            EXPECT_LE(label->sizeHint().width(), fields.labelWidth()) << i;
        }
    }
    // The widest code text fits beside the combo box's buttons.
    const TDisplayField* gender = fields.getField(ekGender);
    // The 45 pixels on top of the text are the room taken by the three buttons.
    EXPECT_GE(gender->comboBox()->width(),
              gender->comboBox()->fontMetrics().horizontalAdvance(QStringLiteral("Prefer not to say")) + 3 * 15);

    // Tab goes through the editors in the fields' order.
    fields.getField(ekName)->editor()->setFocus(Qt::TabFocusReason);
    // Fields without an editor are missing from this list because the Tab key has nowhere to stop
    // in them.
    for (int expected : {ekNotes, ekAge, ekActive, ekAmount, ekFee, ekBorn, ekGender, ekMemo}) {
        QWidget* next = QApplication::focusWidget()->nextInFocusChain();
        // Qt's focus chain links all widgets of the window, including labels and others that
        // refuse the Tab key, so those are skipped. The chain is a ring, so the walk ends at the
        // latest when it returns to the editor it started from.
        while (next && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next, fields.getField(expected)->editor()) << expected;
        // The next round starts from the widget that has the focus, so the focus has to move along
        // with the check.
        next->setFocus(Qt::TabFocusReason);
    }
}

// Of the 45 fields, every fifth is a check box, at indexes 4, 9 and so on to 44, and the rest are
// text. With no date among them, the test needs no fixed date order and so no fixture.
TEST(DataEntryViewPages, ManyFieldsFillFurtherPagesAndTheHighlightMovesBetweenLabels)
{
    TfrmDataEntryView view(nullptr, QStringLiteral("ClaimDataEntryView"));
    view.setWindowTitle(QStringLiteral("Claims"));
    for (int i = 0; i < 45; ++i)
        view.addField(QStringLiteral("Claim Line Number %1").arg(i + 1), i % 5 == 4 ? dftBoolean : dftText, 0,
                      i % 3 == 0, 20);
    // Taken before initDisplay(), which could otherwise fit the window to its fields.
    const int height = view.height();
    view.initDisplay();
    EXPECT_EQ(view.height(), height);  // the fields need every pixel of the page
    EXPECT_GE(view.fields().pagesUsed(), 2);
    EXPECT_TRUE(view.pages()->isTabVisible(1));
    // Pages count from 0, so the number of pages used is also the index of the first unused one;
    // the last field therefore sits on page pagesUsed() - 1.
    EXPECT_FALSE(view.pages()->isTabVisible(view.fields().pagesUsed()));
    TDisplayField* last = view.fields().getField(44);
    EXPECT_EQ(last->editor()->parentWidget(), view.fields().pageWidget(view.fields().pagesUsed() - 1));

    TDisplayField* first = view.fields().getField(0);
    first->setHighlighted(true);
    EXPECT_EQ(first->captionLabel()->palette().color(QPalette::WindowText), toQColor(clHighlight));
    first->setHighlighted(false);
    EXPECT_EQ(first->captionLabel()->palette().color(QPalette::WindowText), toQColor(clWindowText));
    view.fields().getField(4)->setHighlighted(true);  // a check box carries its own caption
    EXPECT_EQ(view.fields().getField(4)->checkBox()->palette().color(QPalette::WindowText), toQColor(clHighlight));

    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    saveScreen(&view, QStringLiteral("DataEntryViewPages"));
    view.pages()->setCurrentIndex(1);
    saveScreen(&view, QStringLiteral("DataEntryViewPage2"));
}

// ---------------------------------------------------------------------------------------
// The ID dialog

TEST(EnterIDNumber, ReadsAWholeNumberAndNamesWhatIsWrong)
{
    // The refusals fall into two groups. Text that is not plain digits is no ID number, which
    // covers "-5" and "12abc", where no leading part is accepted. Digits outside the range get the
    // range message: 0, and 2147483648, which is one more than the largest int. The eleven digits
    // of 99999999999 are refused as no number at all. Blanks around a number are ignored.
    const struct {
        const char* text;
        int id;
        const char* reasonPart;
    } cases[] = {
        {"42", 42, ""},
        {"  7 ", 7, ""},
        {"2147483647", 2147483647, ""},
        {"", -1, "Please enter"},
        {"abc", -1, "is not an ID number"},
        {"12abc", -1, "is not an ID number"},
        {"-5", -1, "is not an ID number"},
        {"1.5", -1, "is not an ID number"},
        {"0", -1, "ID numbers run from 1"},
        {"2147483648", -1, "ID numbers run from 1"},
        {"99999999999", -1, "is not an ID number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString problem;
        EXPECT_EQ(TfrmEnterIDNumber::readIDNumber(QString::fromLatin1(c.text), &problem), c.id);
        // An accepted number has an empty reasonPart, which any text contains, so for those rows
        // the next line does the work: the problem text is empty exactly when an ID is returned.
        EXPECT_TRUE(problem.contains(QString::fromLatin1(c.reasonPart))) << problem.toStdString();
        EXPECT_EQ(problem.isEmpty(), c.id > 0);
    }
}

TEST(EnterIDNumber, AcceptsANumberAndRefusesBadInputWithAMessage)
{
    ScriptedModalRunner runner([](QDialog& dialog) {
        auto& ask = static_cast<TfrmEnterIDNumber&>(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("GoTo Record"));
        EXPECT_EQ(QApplication::focusWidget(), ask.idEdit());
        saveScreen(&dialog, QStringLiteral("EnterIDNumber"));
        // Letters: a warning, and the dialog stays open for a correction.
        messageBox().answer(mrOk);
        QTest::keyClicks(ask.idEdit(), QStringLiteral("twelve"));
        QTest::mouseClick(ask.okButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        // The refused text stays in the edit, so it is removed first; otherwise the digits would
        // be added to "twelve".
        ask.idEdit()->clear();
        QTest::keyClicks(ask.idEdit(), QStringLiteral("12"));
        QTest::keyClick(&dialog, Qt::Key_Return);
        return mrCancel;
    });
    // The typed 12 comes back although the script returns mrCancel, because the Return key had
    // already accepted the dialog.
    EXPECT_EQ(askIDNumber(), 12);
    // One request in all: the letters caused it, and the valid number afterwards caused none.
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().kind, mkWarning);
    EXPECT_TRUE(messageBox().requests().first().text.contains(QStringLiteral("\"twelve\" is not an ID number")));
}

TEST(EnterIDNumber, CancelEscapeAndCloseAnswerMinusOne)
{
    const std::function<void(TfrmEnterIDNumber&)> endings[] = {
        [](TfrmEnterIDNumber& ask) { QTest::mouseClick(ask.cancelButton(), Qt::LeftButton); },
        [](TfrmEnterIDNumber& ask) { QTest::keyClick(&ask, Qt::Key_Escape); },
        [](TfrmEnterIDNumber& ask) { ask.close(); },
    };
    for (const auto& end : endings) {
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto& ask = static_cast<TfrmEnterIDNumber&>(dialog);
            // A valid number is typed first, so the -1 shows that each ending discards the input
            // and not that there was nothing to read.
            QTest::keyClicks(ask.idEdit(), QStringLiteral("5"));
            end(ask);
            return mrCancel;
        });
        EXPECT_EQ(askIDNumber(), -1);
    }
    // Leaving the dialog without accepting it does not check the input or show a message.
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

}  // namespace

TEST(DataEntryViewWidths, TheWidestTextIsTheWidestMeasuredOne)
{
    // Many texts of nearly one width, with kerned pairs, ligatures, accents and a text
    // beyond Latin-1: the answer is the widest exact width every time.
    QStringList texts;
    const QStringList parts{QStringLiteral("AVAVA"),  QStringLiteral("To Wa"), QStringLiteral("office fl"),
                            QStringLiteral("Müller"), QStringLiteral("ll.ii"), QStringLiteral("WWW"),
                            QStringLiteral("Yvonne"), QStringLiteral("r.,")};
    // The three parts are picked like the digits of a number in base 8, so no two of the 400 texts
    // use the same three in the same places. For i = 75 the picks are 3, 1 and 1 with the number
    // 1, which gives "Müller - To Wa1To Wa".
    for (int i = 0; i < 400; ++i)
        texts.append(parts[i % parts.size()] + QStringLiteral(" - ") + parts[(i / 8) % parts.size()] +
                     QString::number(i % 37) + parts[(i / 64) % parts.size()]);
    texts.append(QStringLiteral("Ωμέγα ΑΒΓ"));
    for (const int size : {7, 8, 11, 15}) {
        QFont font = QApplication::font();
        font.setPointSize(size);
        const QFontMetrics metrics(font);
        // The expected value comes from measuring every text in full, the slow way that
        // widestTextWidth() has to match to the pixel at each font size.
        int widest = 0;
        for (const QString& text : texts)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        EXPECT_EQ(TfrmDataEntryView::widestTextWidth(font, texts), widest) << size;
        EXPECT_EQ(
            TfrmDataEntryView::widestTextWidth(font, {QStringLiteral("AV"), QStringLiteral("To")}),
            std::max(metrics.horizontalAdvance(QStringLiteral("AV")), metrics.horizontalAdvance(QStringLiteral("To"))));
    }
    // An empty list has no widest text and gives 0.
    EXPECT_EQ(TfrmDataEntryView::widestTextWidth(QApplication::font(), {}), 0);
}
