// The program's controls on a real view: messages to the controller, colours, keys,
// buttons, lists and the status bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGridLayout>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/IntList.h"
#include "foundation/UndoStack.h"
#include "support/DatabaseFixture.h"
#include "support/PaintChecks.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/controls/Spacer.h"
#include "ui/framework/View.h"

namespace {

// Drives the controls on real, shown windows with simulated keys and clicks, then compares what
// they report, show and hold with fixed values or with plain Qt widgets. The fixture shows a
// dialog wired to a recording controller, so a click or key travels from control to dialog to
// controller and ends in a list of messages that a test reads back. Some messages arrive through
// the event queue, so tests let pending events run before they read or empty that list. Tests that
// need no controller build their own small widgets. The lookup tests fill combo boxes and check
// lists from a real table, on two database engines.
struct Heard {
    TViewCommand command;
    int argument;
    QObject* sender;
};

// Stands in for the program's controller and keeps the messages in the order they arrive. Nothing
// here empties the list, so a test clears it before the step it wants to judge.
class RecordingController : public TController {
public:
    // The reference parameter stays untouched, so this controller gives no answer of its own to a
    // command. The sender is kept as a bare pointer, which the tests compare by address and never
    // follow.
    void viewListener(TViewCommand command, int argument, int&, QObject* sender, const QString&) override
    {
        heard.push_back({command, argument, sender});
    }
    // Drops arguments and senders so that a whole sequence can be compared in one expectation.
    // Where the sender matters, the test looks it up in the recorded list by position.
    std::vector<TViewCommand> commands() const
    {
        std::vector<TViewCommand> result;
        for (const Heard& h : heard)
            result.push_back(h.command);
        return result;
    }
    std::vector<Heard> heard;
};

// A small dialog made of the program's controls.
class ProbeDialog : public TViewDialog {
public:
    // Every control gets the dialog as its parent, so Qt deletes them together with it and the
    // bare pointers below need no cleanup.
    ProbeDialog() : TViewDialog(nullptr, QStringLiteral("dlgProbe"))
    {
        auto* grid = new QGridLayout(this);
        label = new TLiteLabel(QStringLiteral("Invoice number:"), this);
        edit = new TLiteEdit(this);
        edit->setObjectName(QStringLiteral("txtInvoice"));
        other = new TLiteEdit(this);
        check = new TLiteCheckBox(QStringLiteral("Paid in full"), this);
        combo = new TLiteComboBox(this);
        combo->addItem(QStringLiteral("Deductible"), QString(), 3);
        combo->addItem(QStringLiteral("Co-payment"), QString(), 7);
        list = new TLiteCheckListBox(this);
        list->addItem(11, QStringLiteral("Dana"));
        list->addItemChecked(12, QStringLiteral("Robin"), true);
        save = new TLiteSpeedButton(this);
        save->setText(QStringLiteral("&Save"));
        ok = new TLiteSpeedButton(this);
        ok->setText(QStringLiteral("&OK"));
        // With a modal result set, the button ends a modal run with that value, so this dialog can
        // be left through Enter or Escape without handlers of its own.
        ok->setModalResult(mrOk);
        cancel = new TLiteSpeedButton(this);
        cancel->setText(QStringLiteral("&Cancel"));
        cancel->setModalResult(mrCancel);
        status = new TLiteStatusBar(this);
        status->addPanel(75);
        // A width of -1 makes the panel take what the fixed panel before it leaves over.
        status->addPanel(-1);
        status->setPanelText(0, QStringLiteral("READY!"));
        status->setPanelText(1, QStringLiteral("Bill 2024-117"));
        grid->addWidget(label, 0, 0);
        grid->addWidget(edit, 0, 1, 1, 3);
        grid->addWidget(new TLiteLabel(QStringLiteral("Other:"), this), 1, 0);
        grid->addWidget(other, 1, 1, 1, 3);
        grid->addWidget(check, 2, 1);
        grid->addWidget(combo, 2, 2, 1, 2);
        grid->addWidget(list, 3, 1, 1, 3);
        grid->addWidget(save, 4, 1);
        grid->addWidget(ok, 4, 2);
        grid->addWidget(cancel, 4, 3);
        grid->addWidget(status, 5, 0, 1, 4);
        resize(420, 300);
        // The button itself is passed as the sender, which lets the controller tell who raised the
        // command. The argument is always 0 here.
        QObject::connect(save, &TLiteSpeedButton::OnClick, this, [this] {
            callListener(vcSave, 0, save);
            ++saveClicks;
        });
    }
    TLiteLabel* label;
    TLiteEdit* edit;
    TLiteEdit* other;
    TLiteCheckBox* check;
    TLiteComboBox* combo;
    TLiteCheckListBox* list;
    TLiteSpeedButton* save;
    TLiteSpeedButton* ok;
    TLiteSpeedButton* cancel;
    TLiteStatusBar* status;
    int saveClicks = 0;
};

class ControlsTest : public ::testing::Test {
protected:
    // The controller and its listener are attached before the dialog is shown, so a control has
    // somewhere to report to from its first event on.
    void SetUp() override
    {
        dialog.setController(&controller);
        dialog.setViewListener(controller.listener());
        dialog.show();
        // Qt gives keyboard focus to widgets of the active window, so the focus and key tests
        // would mean nothing before the window is active. The ASSERT ends the test here if that
        // never happens.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // Start with nothing focused and nothing heard.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        // Showing the dialog and clearing the focus can leave messages in the queue. They are
        // delivered first and thrown away next; in the other order they would turn up at the head
        // of a test's own list.
        QCoreApplication::processEvents();
        controller.heard.clear();
    }
    ProbeDialog dialog;
    RecordingController controller;
};

TEST_F(ControlsTest, ViewCommandsTravelFromTheControlsToTheController)
{
    // The button's command, argument and sender.
    QTest::mouseClick(dialog.save, Qt::LeftButton);
    // Asserted, not merely expected, because the lines below index the first entry and an empty
    // list has none.
    ASSERT_EQ(controller.heard.size(), 1u);
    EXPECT_EQ(controller.heard[0].command, vcSave);
    EXPECT_EQ(controller.heard[0].argument, 0);
    EXPECT_EQ(controller.heard[0].sender, dialog.save);
    // Lets any late messages of the click arrive before the list is emptied, so that the sequence
    // below starts with the edit's focus.
    QCoreApplication::processEvents();
    controller.heard.clear();

    // Focus, keys and clicks of the edits, check box and combo box, in order.
    dialog.edit->setFocus();
    QTest::keyClick(dialog.edit, Qt::Key_A);
    dialog.check->setFocus();
    QTest::mouseClick(dialog.check, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Traced in order: focus enters the edit, the A key goes down and up, focus leaves the edit
    // and enters the check box, and the check box is clicked. That makes six messages, with the
    // edit as sender of entry 0 and the check box as sender of entry 5.
    const std::vector<TViewCommand> expected = {vcChildEnabled,  vcChildKeyDown, vcChildKeyUp,
                                                vcChildDisabled, vcChildEnabled, vcChildClick};
    EXPECT_EQ(controller.commands(), expected);
    EXPECT_EQ(controller.heard[0].sender, dialog.edit);
    EXPECT_EQ(controller.heard[5].sender, dialog.check);
    EXPECT_TRUE(dialog.isDirty());
}

TEST_F(ControlsTest, EditColoursUndoKeyLockAndNumbers)
{
    dialog.edit->setText(QStringLiteral("A-17"));
    // From here on the edit has an undo list of its own beside the dialog's, and taking the focus
    // must add an entry to both.
    dialog.edit->setUndoStack(new TUndoStack(&dialog));
    // The count is taken after setText and before the focus, so the comparison below measures the
    // focus change alone, whatever the list held already.
    const int viewUndo = dialog.undoStack()->count();
    dialog.edit->setFocus();
    EXPECT_EQ(dialog.edit->shownColor(), clFocusYellow);
    EXPECT_EQ(dialog.undoStack()->count(), viewUndo + 1);  // the view's list and its own
    EXPECT_EQ(dialog.edit->getUndoStack()->count(), 1);
    dialog.other->setFocus();
    // Losing the focus brings back the normal window colour. Disabling and enabling the edit while
    // it is unfocused must return to that same colour, not to the focus yellow.
    EXPECT_EQ(dialog.edit->shownColor(), clWindow);
    dialog.edit->setEnabled(false);
    EXPECT_EQ(dialog.edit->palette().color(QPalette::Disabled, QPalette::Base), toQColor(clBtnFace));
    dialog.edit->setEnabled(true);
    EXPECT_EQ(dialog.edit->shownColor(), clWindow);

    dialog.edit->setFocus();
    dialog.edit->setKeyPressLock(true);
    QCoreApplication::processEvents();
    // The focus message has been delivered by now and is dropped, which leaves the key messages
    // alone in the list.
    controller.heard.clear();
    QTest::keyClicks(dialog.edit, QStringLiteral("xy"));
    EXPECT_EQ(dialog.edit->text(), QStringLiteral("A-17"));
    QCoreApplication::processEvents();
    // A locked edit still reports its keys although its text stays as it was. Two keys give two
    // down and up pairs, four messages in all.
    EXPECT_EQ(controller.commands(),
              (std::vector<TViewCommand>{vcChildKeyDown, vcChildKeyUp, vcChildKeyDown, vcChildKeyUp}));
    // The edit's pointer is the test's way to reach the list, so the list is deleted through it
    // first and the pointer is cleared straight after. The setText calls below then run with no
    // undo list attached.
    delete dialog.edit->getUndoStack();
    dialog.edit->setUndoStack(nullptr);

    // An empty text reads as -1. A leading dollar sign marks a hexadecimal number, so $1F gives 1
    // * 16 + 15 = 31.
    const std::pair<QString, int> numbers[] = {
        {QString(), -1}, {QStringLiteral("12"), 12}, {QStringLiteral("$1F"), 31}};
    for (const auto& [text, value] : numbers) {
        dialog.edit->setText(text);
        EXPECT_EQ(dialog.edit->getLongint(), value) << text.toStdString();
    }
}

// A one-line edit shows tabs and line breaks as blanks; it holds them as blanks too,
// however they came in: pasted by key, inserted as the Edit menu pastes, or set.
TEST_F(ControlsTest, AOneLineEditHoldsTabsAndLineBreaksAsTheBlanksItShows)
{
    // Holds a tab, a line feed, a carriage return with a line feed, and the Unicode line separator
    // U+2028. Characters are replaced one for one, so the CR LF pair becomes two blanks and both
    // strings are ten characters long.
    const QString pasted = QStringLiteral("A\tB\nC\r\nD") + QChar(0x2028) + QStringLiteral("E");
    const QString shown = QStringLiteral("A B C  D E");
    TLiteEdit* edit = dialog.edit;
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Ctrl+V",
         [&] {
             QGuiApplication::clipboard()->setText(pasted);
             QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
         }},
        {"inserted", [&] { edit->insert(pasted); }},
        {"set", [&] { edit->setText(pasted); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        // Starts each way from an empty edit, since pasting and inserting add to the text that is
        // there while setText replaces it.
        edit->clear();
        edit->setFocus();
        way();
        EXPECT_EQ(edit->text(), shown);
        // What the edit shows and what it holds must be the same string, not just look alike.
        EXPECT_EQ(edit->displayText(), edit->text());
        // Typing goes on where the text ended.
        edit->end(false);
        // The cursor was moved to the end without selecting, so the typed character is appended
        // and replaces nothing.
        QTest::keyClicks(edit, QStringLiteral("!"));
        EXPECT_EQ(edit->text(), shown + QStringLiteral("!"));
    }
}

// Through focus changes, enabling, new colours and a parent given other colours, an
// edit's palette holds the colours it shows on top of its parent's; showing the colour
// it shows already changes nothing.
TEST(LiteEditColourTest, ThePaletteFollowsTheShownColourAndTheParent)
{
    QWidget host;
    host.resize(200, 80);
    auto* edit = new TLiteEdit(&host);
    edit->setGeometry(10, 10, 150, 22);
    auto* other = new TLiteEdit(&host);
    other->setGeometry(10, 40, 150, 22);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Makes the host the active window so that the setFocus calls in the steps really move the
    // focus.
    QApplication::setActiveWindow(&host);

    const auto expectShown = [&](const char* step) {
        SCOPED_TRACE(step);
        const QPalette shown = edit->palette();
        const QPalette parent = host.palette();
        // A disabled edit carries its disabled colour in the active and inactive groups too, not
        // just in the disabled one. An enabled edit has the shown colour in those two groups and
        // keeps the disabled colour ready in the third.
        const QColor base = toQColor(edit->isEnabled() ? edit->shownColor() : edit->getDisabledColor());
        EXPECT_EQ(shown.color(QPalette::Active, QPalette::Base), base);
        EXPECT_EQ(shown.color(QPalette::Inactive, QPalette::Base), base);
        EXPECT_EQ(shown.color(QPalette::Disabled, QPalette::Base), toQColor(edit->getDisabledColor()));
        EXPECT_EQ(shown.color(QPalette::Disabled, QPalette::Text), toQColor(clGrayText));
        // The active text colour stays the normal window text even while the edit is disabled; the
        // grey belongs to the disabled group alone.
        EXPECT_EQ(shown.color(QPalette::Active, QPalette::Text), toQColor(clWindowText));
        // The other roles come from the parent.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Highlight})
                EXPECT_EQ(shown.color(group, role), parent.color(group, role)) << group << " " << role;
    };
    // The steps build on one another, so their order matters. The focus colour is changed while
    // the edit has the focus, and the disabled colour while it is disabled, so both must show at
    // once. The parent's colours change while the edit is disabled, and the later steps check that
    // they survive enabling and a focus change.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"focused", [&] { edit->setFocus(); }},
        {"enabled again while focused", [&] { edit->setEnabled(true); }},
        {"focus colour", [&] { edit->setFocusColor(0x80FF80); }},
        {"unfocused", [&] { other->setFocus(); }},
        {"focused again", [&] { edit->setFocus(); }},
        {"disabled", [&] { edit->setEnabled(false); }},
        {"disabled colour", [&] { edit->setDisabledColor(0x808080); }},
        {"parent colours",
         [&] {
             QPalette p = host.palette();
             p.setColor(QPalette::Window, Qt::darkCyan);
             // The parent's new Base must not reach the edit, which keeps its own, while the new
             // Window and Button colours must come through.
             p.setColor(QPalette::Base, Qt::magenta);
             p.setColor(QPalette::Button, Qt::darkRed);
             host.setPalette(p);
         }},
        {"enabled", [&] { edit->setEnabled(true); }},
        {"enabled again", [&] { edit->setEnabled(true); }},
        {"unfocused again", [&] { other->setFocus(); }},
    };
    expectShown("new");
    for (const auto& [step, act] : steps) {
        act();
        // Lets posted events such as palette changes arrive before the palette is compared.
        QApplication::processEvents();
        expectShown(step);
    }

    // Enabling an enabled edit that shows its colour already sends it no palette change.
    int changes = 0;
    // Counts through a reference to the local variable above, so the total can be read directly
    // between the steps.
    struct PaletteChanges : QObject {
        int& count;
        explicit PaletteChanges(int& c) : count(c) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::PaletteChange)
                ++count;
            // The base class answers false, so a counted event still goes on to the edit.
            return QObject::eventFilter(watched, event);
        }
    } counter(changes);
    // Installed after the steps, so their palette changes are not counted. The edit is now enabled
    // and unfocused: enabling it again must add nothing, and taking the focus must add exactly one
    // change.
    edit->installEventFilter(&counter);
    edit->setEnabled(true);
    EXPECT_EQ(changes, 0);
    edit->setFocus();
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, SpeedButtonsAnswerKeysAndTakeTheFocusFirst)
{
    TLiteSpeedButton b;
    b.setDefault(true);
    b.setCancel(true);
    // Default and Cancel exclude each other, and the one set last wins: setting Cancel has
    // switched Default off. After Help and a modal result of 3, Cancel is gone as well and Help
    // remains.
    EXPECT_FALSE(b.getDefault());
    EXPECT_TRUE(b.getCancel());
    b.setModalResult(mrCancel);
    EXPECT_TRUE(b.getCancel());
    b.setHelp(true);
    b.setModalResult(3);
    EXPECT_FALSE(b.getDefault());
    EXPECT_FALSE(b.getCancel());
    EXPECT_TRUE(b.getHelp());

    // The edit's exit runs before the button's action.
    dialog.edit->setFocus();
    // Starts out true so that the test also fails if the click never reaches the handler.
    bool editHadFocusAtClick = true;
    QObject::connect(dialog.save, &TLiteSpeedButton::OnClick, &dialog,
                     [&] { editHadFocusAtClick = dialog.edit->hasFocus(); });
    QTest::mouseClick(dialog.save, Qt::LeftButton);
    EXPECT_FALSE(editHadFocusAtClick);

    // Default with no modal result: Enter clicks; hidden or disabled buttons ignore keys.
    dialog.ok->setModalResult(mrNone);
    // The modal result was taken away first. With mrNone the button has nothing to end a modal run
    // with, so Enter must reach its click handler instead.
    dialog.ok->setDefault(true);
    int okClicks = 0;
    QObject::connect(dialog.ok, &TLiteSpeedButton::OnClick, &dialog, [&] { ++okClicks; });
    // The key goes to the dialog, not to the button, so it is the dialog that has to find the
    // default button.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);
    dialog.ok->setEnabled(false);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);
    dialog.ok->setEnabled(true);
    dialog.ok->setModalResult(mrOk);

    // A modal run: Enter ends it with mrOk without clicking.
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Return); });
    // exec does not return until the dialog is closed, so the key press was queued beforehand and
    // runs once the modal event loop has started.
    EXPECT_EQ(dialog.exec(), mrOk);
    EXPECT_EQ(okClicks, 1);
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    // Escape finds the cancel button, whose modal result becomes the answer. It also shows that
    // the dialog can be run a second time after the first run has ended.
    EXPECT_EQ(dialog.exec(), mrCancel);
}

TEST(LabelAndSpacerTest, FocusColourAndLines)
{
    TLiteLabel label;
    // Mouse events pass through the label to whatever lies beneath it.
    EXPECT_TRUE(label.testAttribute(Qt::WA_TransparentForMouseEvents));
    label.setFocused(true);
    EXPECT_EQ(label.shownColor(), 0xC0FFFF);
    label.setFocused(false);
    EXPECT_EQ(label.shownColor(), clBtnFace);
    // A colour set by hand becomes the resting colour. After gaining and losing the focus, the
    // label must go back to white and not to the button face it started with.
    label.setColor(clWhite);
    label.setFocused(true);
    label.setFocused(false);
    EXPECT_EQ(label.shownColor(), clWhite);

    const QList<QLine> vertical = TSpacer::lines(QSize(9, 30), false);
    // Three lines lie side by side around the middle of the short side, 9 / 2 = 4, so x runs from
    // 3 to 5. They keep 2 pixels clear at both ends, from 2 to 30 - 2 = 28.
    EXPECT_EQ(vertical, (QList<QLine>{QLine(3, 2, 3, 28), QLine(4, 2, 4, 28), QLine(5, 2, 5, 28)}));
    // The same rule lying down: the middle is 6 / 2 = 3, the first line is one above it at y = 2,
    // and it runs from 2 to 40 - 2 = 38.
    EXPECT_EQ(TSpacer::lines(QSize(40, 6), true).first(), QLine(2, 2, 38, 2));
}

// The wrapped label remembers its heights, but every change that shapes the text is seen:
// each answer equals a plain word-wrapped label's for the same text, font and width.
TEST(LabelAndSpacerTest, WrappedLabelHeightsFollowTextFontAndMargin)
{
    const QString words = QStringLiteral(
        "From the list below, select a Medical Bill that you will match with an "
        "Explanation of Benefits; click Next when you are done.");
    TWrappedLabel wrapped(words);
    QLabel plain(words);
    plain.setWordWrap(true);
    const auto expectSame = [&](const char* when) {
        // The widths 60 and 120 come twice, so the second time the label may answer from what it
        // remembers. The same widths are asked again after every change, so a height kept from
        // before the change would differ from the plain label's.
        for (const int width : {60, 120, 300, 60, 120})
            EXPECT_EQ(wrapped.heightForWidth(width), plain.heightForWidth(width)) << when << ", width " << width;
    };
    expectSame("first");
    wrapped.setText(words + words);
    plain.setText(words + words);
    expectSame("longer text");
    QFont big = wrapped.font();
    // Doubling the size makes the words wrap at other places, so the heights must be worked out
    // anew.
    big.setPointSize(big.pointSize() * 2);
    wrapped.setFont(big);
    plain.setFont(big);
    expectSame("larger font");
    wrapped.setMargin(12);
    plain.setMargin(12);
    expectSame("margin");
    // Margin and indent both narrow the room for the text without touching the text or the font.
    wrapped.setIndent(30);
    plain.setIndent(30);
    expectSame("indent");
}

TEST(LiteEditReplaceTest, ReplacingATextLeavesNoUndoAndPaintsOnlyWhatChanged)
{
    TLiteEdit edit;
    edit.setFocusPolicy(Qt::NoFocus);  // no blinking cursor to paint
    edit.resize(120, 20);
    edit.setText(QStringLiteral("abc"));
    edit.setCursorPosition(0);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QApplication::processEvents();
    quillory::test::PaintCounter counter;
    // Installed after the first paint has been handled, so the counter sees just what the
    // replacements below cause.
    edit.installEventFilter(&counter);
    QSignalSpy changes(&edit, &QLineEdit::textChanged);

    // The same text with nothing to undo: left alone, not painted, cursor placed.
    edit.replaceText(QStringLiteral("abc"), 0);
    // Repaints are queued, so without this call a count of zero would prove nothing.
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(edit.cursorPosition(), 0);
    edit.replaceText(QStringLiteral("abc"));
    // Without a cursor position the cursor goes to the end of the text, here 3 for a text of three
    // characters.
    EXPECT_EQ(edit.cursorPosition(), 3);

    // Another text is set as setText sets it.
    edit.replaceText(QStringLiteral("xyz"), 0);
    EXPECT_EQ(edit.text(), QStringLiteral("xyz"));
    // The total covers all replacements so far: none for the two with the same text and one for
    // this one.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(edit.cursorPosition(), 0);

    // Typing and undoing back to the same text leaves history: the text is set again, so
    // nothing of the user's edits can be undone or redone afterwards.
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("q"));
    edit.undo();
    // The precondition of this case: the text is the same again, yet the typed q still waits to be
    // redone. Comparing the texts alone would miss that.
    ASSERT_EQ(edit.text(), QStringLiteral("xyz"));
    ASSERT_TRUE(edit.isRedoAvailable());
    edit.replaceText(QStringLiteral("xyz"), 0);
    EXPECT_FALSE(edit.isUndoAvailable());
    EXPECT_FALSE(edit.isRedoAvailable());
    EXPECT_FALSE(edit.isModified());

    // A selection goes.
    edit.selectAll();
    edit.replaceText(QStringLiteral("xyz"), 0);
    // The text is unchanged here too, but the selection must not outlive the replacement.
    EXPECT_FALSE(edit.hasSelectedText());
    EXPECT_EQ(edit.cursorPosition(), 0);

    // A read-only edit does not tell whether it holds an undo: its text is always set.
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("m"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QStringLiteral("m"));
    // Typing m, erasing it and typing it again ends at xyzm with an undo history. The replacement
    // below therefore passes exactly the text the edit holds.
    ASSERT_TRUE(edit.isUndoAvailable());
    edit.setReadOnly(true);
    edit.replaceText(QStringLiteral("xyzm"), 0);
    // QLineEdit reports no undo while it is read-only, whatever it holds. Write access has to come
    // back before the question below can tell anything.
    edit.setReadOnly(false);
    EXPECT_FALSE(edit.isUndoAvailable());
}

// What edits show on screen after their texts are replaced is what painting them afresh
// gives, in each state an edit can be in: a new text repaints the inside of the frame
// only, and the whole edit when something else about it changed with the text.
TEST(LiteEditReplaceTest, AReplacedTextOnScreenIsWhatAFreshPaintShows)
{
    const quillory::test::SteadyCursor steady;
    QWidget host;
    host.resize(420, 200);
    // Sets the edits out in two columns, 200 pixels apart, with 30 pixels between rows. Number 5
    // lands at x = 10 + 1 * 200 = 210 and y = 10 + 2 * 30 = 70.
    const auto place = [&](int row, int width) {
        auto* edit = new TLiteEdit(&host);
        edit->setGeometry(10 + (row % 2) * 200, 10 + (row / 2) * 30, width, 22);
        return edit;
    };
    TLiteEdit* left = place(0, 150);
    TLiteEdit* right = place(1, 150);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TLiteEdit* narrow = place(2, 50);  // long texts scroll
    TLiteEdit* readOnly = place(3, 150);
    readOnly->setReadOnly(true);
    TLiteEdit* disabled = place(4, 150);
    disabled->setEnabled(false);
    TLiteEdit* focused = place(5, 150);
    TLiteEdit* recoloured = place(6, 150);  // its new text changes the colours of its frame
    // Runs inside the replacement, so the looks change together with the text. The long text
    // starts with an A and disables this edit; the next one, 77, enables it again and turns it
    // green because its length is even.
    QObject::connect(recoloured, &QLineEdit::textChanged, recoloured, [recoloured](const QString& text) {
        QPalette p = recoloured->palette();
        p.setColor(QPalette::Window, text.size() % 2 == 0 ? Qt::green : Qt::magenta);
        recoloured->setPalette(p);
        recoloured->setEnabled(!text.startsWith(QLatin1Char('A')));
    });
    TLiteEdit* unframed = place(7, 150);  // its new text takes its frame away
    // Texts of ten or more characters take the frame away and shorter ones bring it back, so the
    // list of texts switches it in both directions.
    QObject::connect(unframed, &QLineEdit::textChanged, unframed,
                     [unframed](const QString& text) { unframed->setFrame(text.size() < 10); });
    // The order matters: the first six edits keep their looks and are checked for untouched frames
    // below. The two that change their looks must stay at the end.
    const std::vector<TLiteEdit*> edits = {left, right, narrow, readOnly, disabled, focused, recoloured, unframed};
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::setActiveWindow(&host);
    focused->setFocus();
    QApplication::processEvents();

    // Long and short texts alternate, with an empty one among them, so leftovers of a longer text
    // would show up beside a shorter one.
    const QString texts[] = {
        QStringLiteral("Dr. Smith - 1001"),
        QString(),
        QStringLiteral("A much longer text than any of these edits shows at once"),
        QStringLiteral("77"),
        QStringLiteral("Jones"),
    };
    for (const QString& text : texts) {
        // New recorders for every text, so a region never includes what an earlier replacement
        // painted.
        std::vector<std::unique_ptr<quillory::test::PaintedRegion>> regions;
        for (TLiteEdit* edit : edits) {
            regions.push_back(std::make_unique<quillory::test::PaintedRegion>());
            edit->installEventFilter(regions.back().get());
        }
        for (TLiteEdit* edit : edits)
            edit->replaceText(text, 0);
        // Handling one event may post others, such as a repaint after a colour change, so the
        // queue is run several times before the screen is read.
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
        // The frames of the edits whose looks stay are left as they are.
        for (size_t i = 0; i < 6; ++i) {
            // Taking one pixel off each side leaves the inside of the frame: 148 by 20 of an edit
            // of 150 by 22. Whatever was painted beyond that belongs to the frame.
            const QRegion outside = regions[i]->painted.subtracted(edits[i]->rect().adjusted(1, 1, -1, -1));
            EXPECT_TRUE(outside.isEmpty()) << text.toStdString() << " edit " << i;
        }
        regions.clear();  // the fresh paint below paints every edit whole
        // grabWindow reads the pixels that are on the screen, while grab has the widgets paint
        // themselves again. Both are brought to the same format so that comparing the images
        // compares their pixels.
        const QImage shown = host.screen()->grabWindow(host.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), fresh.size());
        EXPECT_TRUE(shown == fresh) << text.toStdString();
    }
}

TEST(LabelAndSpacerTest, PanelPassesItsOwnClicksOnButNotItsChildrens)
{
    QWidget form;
    form.resize(200, 100);
    auto* panel = new TLitePanel(&form);
    panel->setGeometry(0, 0, 200, 100);
    auto* button = new TLiteSpeedButton(panel);
    button->setGeometry(10, 10, 60, 30);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    form.show();
    // The child is found under the pointer and takes a real click.
    EXPECT_EQ(form.childAt(QPoint(20, 20)), button);
    QWidget* target = form.childAt(QPoint(20, 20));
    // The click position has to be in the target's own coordinates: (20, 20) on the form is (10,
    // 10) on the button.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&form, QPoint(20, 20)));
    EXPECT_EQ(clicks, 1);
    // A press on the panel's own surface goes on to the form.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(150, 80), QPointF(150, 80), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The point (150, 80) lies outside the button. A new event counts as accepted, so the flag is
    // false afterwards because neither the panel nor the form took the press.
    QApplication::sendEvent(panel, &press);
    EXPECT_FALSE(press.isAccepted());
}

TEST(ListControlsTest, ListBoxItemDataAndImages)
{
    TLiteListBox list;
    list.addItem(QStringLiteral("Call the insurer"), 4);
    // The return value is the new item's position, 1 for the second item.
    EXPECT_EQ(list.addItemWithText(QStringLiteral("Pay the bill"), QStringLiteral("second"), 9), 1);
    EXPECT_EQ(list.getCurrentItemData(), -1);
    list.setCurrentItemData(9);
    EXPECT_EQ(list.getCurrentItemData(), 9);
    EXPECT_EQ(list.getSecondText(1), QStringLiteral("second"));
    list.setCurrentItemData(5);
    // No item carries the data 5, so the selection is cleared instead of staying on the item
    // chosen before.
    EXPECT_EQ(list.getCurrentItemData(), -1);
    EXPECT_EQ(TLiteListBox::imageIndexFor(2, 3), 2);
    // The valid indexes for three images are 0 to 2. The count itself and negative numbers give
    // -1, meaning no image.
    EXPECT_EQ(TLiteListBox::imageIndexFor(3, 3), -1);
    EXPECT_EQ(TLiteListBox::imageIndexFor(-1, 3), -1);
    list.clear();
    EXPECT_EQ(list.count(), 0);
}

TEST(ListControlsTest, CheckListIdentifiersTravelWithTheirItems)
{
    TLiteCheckListBox list;
    list.addItem(5, QStringLiteral("a"));
    list.addItem(7, QStringLiteral("b"));
    list.addItem(5, QStringLiteral("c"));
    list.addItem(9, QStringLiteral("d"));
    list.insertItem(0, 42, QStringLiteral("new"));
    // Inserting at the front moves the identifiers along with their items: 42, 5, 7, 5, 9.
    // Deleting position 2 then leaves 42, 5, 5, 9, so position 2 holds the second 5, item c.
    EXPECT_EQ(list.getIdentifier(1), 5);
    EXPECT_EQ(list.getIdentifier(4), 9);
    list.deleteItem(2);  // "b"
    EXPECT_EQ(list.getIdentifier(2), 5);
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("c"));

    TIntList wanted;
    for (int id : {5, 5, 9})
        wanted.add(id);
    list.setCheckedIdentifiers(wanted);
    EXPECT_TRUE(list.getChecked(1));
    // Two items share the identifier 5, and the first one found is checked. Naming 5 twice in the
    // list does not reach the second.
    EXPECT_FALSE(list.getChecked(2));
    EXPECT_TRUE(list.getChecked(3));
    TIntList checked;
    list.getCheckedIdentifiers(checked);
    EXPECT_EQ(checked.asString(), QStringLiteral("5, 9"));

    list.setState(0, cbGrayed);
    EXPECT_FALSE(list.getChecked(0));
    // A grayed item counts as not checked, so the total stays at the two items checked by
    // identifier.
    EXPECT_EQ(list.getCheckedCount(), 2);
    list.setChecked(0, true);
    EXPECT_EQ(list.getState(0), cbChecked);
    // The list has four items, so position 10 is out of range and raises an error instead of
    // answering false.
    EXPECT_THROW(list.getChecked(10), ELiteCheckListBoxError);
}

TEST(ListControlsTest, StatusBarPanelsArePlacedAsDesigned)
{
    const auto placed = TLiteStatusBar::arrange(600, {75, -1});
    // Panels start 2 from the left with gaps of 4, so the second begins at 2 + 75 + 4 = 81. It
    // fills up to 4 before the right edge: 600 - 4 - 81 = 515.
    EXPECT_EQ(placed, (QList<QPair<int, int>>{{2, 75}, {81, 515}}));
    const auto fixed = TLiteStatusBar::arrange(600, {90, 90, 120, 60, 100});
    QList<int> lefts;
    for (const auto& p : fixed)
        lefts.append(p.first);
    // Every left edge is the one before plus that panel's width plus 4, for example 96 + 90 + 4 =
    // 190 and 190 + 120 + 4 = 314.
    EXPECT_EQ(lefts, (QList<int>{2, 96, 190, 314, 378}));

    TLiteStatusBar bar;
    bar.resize(600, 22);
    bar.addPanel(75);
    bar.addPanel(-1);
    // The text keeps 4 clear on both sides of its panel, 81 + 4 = 85 and 515 - 8 = 507, and 2
    // above and below, 22 - 4 = 18.
    EXPECT_EQ(bar.panelTextRect(1), QRect(85, 2, 507, 18));
    bar.setPanelText(2, QStringLiteral("ignored"));
    // Position 2 is one past the last panel. Writing there is ignored, and reading gives an empty
    // string.
    EXPECT_EQ(bar.getPanelText(2), QString());
    for (int i = 0; i < 20; ++i)  // more panels than the original sixteen
        bar.addPanel(10);
    EXPECT_EQ(bar.panelCount(), 22);
}

TEST_F(ControlsTest, DialogPicture)
{
    dialog.edit->setText(QStringLiteral("INV-2024-117"));
    dialog.edit->setFocus();
    quillory::test::saveScreen(&dialog, QStringLiteral("controls-dialog"));
    // The picture is there to be looked at; its content is compared with nothing here. The focus
    // is set beforehand so that it shows the focus colour.
    SUCCEED();
}

// Lookup fills on a real database.
class LookupFillTest : public quillory::test::DatabaseTest {};

TEST_P(LookupFillTest, CombosAndCheckListsFillInDescriptionOrder)
{
    // Both %1 marks are filled by the single arg call, so the two text columns get the type name
    // that suits the engine under test.
    ASSERT_TRUE(
        db->exec(QStringLiteral("CREATE TABLE Gender ( Identifier INTEGER, Description %1, ID INTEGER, Name %1 )")
                     .arg(db->textType())));
    // The columns are chosen to sort differently: by Description the first row is Female with the
    // name y, by Name it would be the one with a. ID and Identifier differ too, so a mix-up of
    // columns shows.
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO Gender VALUES ( 1, 'Male', 10, 'z' ), ( 2, 'Female', 20, 'y' ), "
                                "( 3, 'Unknown', 30, 'a' )")));
    TLiteComboBox combo;
    combo.setLookupTableWithDC(dc.get(), QStringLiteral("Gender"), QStringLiteral("ID"), QStringLiteral("Name"));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("y"));  // ordered by Description, not Name
    EXPECT_EQ(combo.getItemData(0), 20);
    combo.setLookupTableWithDC(dc.get(), QStringLiteral("Gender"), QStringLiteral("Identifier"),
                               QStringLiteral("Description"));
    EXPECT_EQ(combo.count(), 6);  // appended, not replaced
    const auto error = quillory::test::raised<ELiteComboBoxError>([&] {
        combo.setLookupTableWithDC(dc.get(), QStringLiteral("Gender; DROP TABLE Gender"), QStringLiteral("ID"),
                                   QStringLiteral("Name"));
    });
    // The table name must be a plain name. Anything more raises the combo box's own error with
    // code 5001.
    EXPECT_EQ(error.code(), 5001);

    TLiteCheckListBox list;
    list.setLookupTableDC(dc.get(), QStringLiteral("Gender"));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Female"));
    // Without column names the list uses Identifier and Description, so Female comes first and
    // brings the identifier 2, not the 20 from ID.
    EXPECT_EQ(list.getIdentifier(0), 2);
}

// Runs the lookup test once for each engine and puts the engine into the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, LookupFillTest,
                         ::testing::Values(quillory::test::Engine::SQLite, quillory::test::Engine::PostgreSQL),
                         quillory::test::engineParamName);

}  // namespace

// The widest item of a combo box, found without measuring every item, is the one a
// measure of every item finds: names that differ by a few characters or by their ends'
// bearings and kerning, in upright and slanted faces, and names beyond Latin-1.
TEST(ListControlsTest, TheWidestNameIsFoundAsMeasuringEveryNameFindsIt)
{
    std::vector<QStringList> nameSets = {
        {QStringLiteral("Lab Corp")},
        {QString(), QStringLiteral("A")},
        {QStringLiteral("Huron Valley Specialty Associates #2"), QStringLiteral("Huron Valley Specialty Associates #3"),
         QStringLiteral("Arbor Hills Specialty Associates #2"), QStringLiteral("Maple Grove Clinic")},
        {QStringLiteral("jiffy staff"), QStringLiteral("WWWW"), QStringLiteral("iiiiiiiiiiiiiiii"),
         QStringLiteral("fjfjfjf"), QStringLiteral("AVAVAVAV"), QStringLiteral("To Wa Ty Yo")},
        {QStringLiteral("llllllllll"), QStringLiteral("mmmm"), QStringLiteral("Dr. Åsa Ñúñez-Ölander"),
         QStringLiteral("Dr. Asa Nunez-Olander")},
        {QStringLiteral("Clinic"), QStringLiteral("Zahnärzte Müller"), QStringLiteral("Клиника Иванова"),
         QStringLiteral("診療所")},
    };
    // Many names of nearly one width.
    QStringList numbered;
    // Since 7919 shares no factor with 1000, the 150 numbers are all different, and they come in
    // no sorted order: 0, 919, 838 and so on.
    for (int i = 0; i < 150; ++i)
        numbered << QStringLiteral("Provider %1 Medical Group").arg(i * 7919 % 1000);
    nameSets.push_back(numbered);
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "Liberation Sans"}) {
        for (const bool italic : {false, true}) {
            QFont font{QString::fromLatin1(family), 11};
            font.setItalic(italic);
            for (const QStringList& names : nameSets) {
                QComboBox combo;
                combo.setFont(font);
                combo.addItems(names);
                // Starts below zero so that even an empty name, whose width is 0, counts as a
                // measured item.
                int widest = -1;
                for (const QString& name : names)
                    widest = std::max(widest, combo.fontMetrics().boundingRect(name).width());
                // Both sides measure with the combo box's own font, so the comparison holds even
                // where Qt has to put another font in place of the named family.
                EXPECT_EQ(widestComboItemWidth(&combo), widest)
                    << family << (italic ? " italic: " : ": ") << names.join(QStringLiteral(" | ")).toStdString();
            }
        }
    }
}
