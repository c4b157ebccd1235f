// The base window: forwarding of the controls' messages, dialog keys, saved placement
// and dialog values.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "foundation/Settings.h"
#include "support/TestHelpers.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/View.h"

namespace {

// One message as the listener received it. The sender is kept just to be compared with the control
// that was expected, so the pointer may outlive the control as long as nobody follows it.
struct Heard {
    TViewCommand command;
    int argument;
    QObject* sender;
};

// Stands in for a program's controller: it notes what a view forwards and, with raise set, throws
// out of the listener so that the view's error handling can be seen.
class RecordingController : public TController {
public:
    void viewListener(TViewCommand command, int argument, int&, QObject* sender, const QString&) override
    {
        // Recorded before the throw, so a raising listener still leaves its entry in heard.
        heard.push_back({command, argument, sender});
        if (raise)
            throw std::runtime_error("listener broke");
    }
    std::vector<Heard> heard;
    bool raise = false;
};

// A plain checkable list for the check-mask values.
class CheckList : public QListWidget, public ICheckListTarget {
public:
    CheckList(int items, QWidget* parent) : QListWidget(parent)
    {
        for (int i = 0; i < items; ++i) {
            // Passing the list as the item's parent appends the item to it and gives the list its
            // ownership, so row i ends up holding the text i.
            auto* item = new QListWidgetItem(QString::number(i), this);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The explicit state is what makes Qt draw a box for the item, and it lets the tests
            // start from a list with nothing ticked.
            item->setCheckState(Qt::Unchecked);
        }
    }
    int checkItemCount() const override { return count(); }
    // item() returns null outside 0 to count() - 1, so callers must keep the index in that range.
    // The same holds for setItemChecked.
    bool isItemChecked(int index) const override { return item(index)->checkState() == Qt::Checked; }
    void setItemChecked(int index, bool checked) override
    {
        item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
};

// A control answering the dialog keys, as the program's buttons do.
class KeyTarget : public QWidget, public IDialogKeyTarget {
public:
    KeyTarget(int key, QWidget* parent) : QWidget(parent), m_key(key) {}
    // Answers exactly one key code. A press of another key leaves answered as it was, which lets a
    // test tell two targets in one window apart.
    bool answersDialogKey(int key) const override { return key == m_key; }
    void dialogKey(int) override { ++answered; }
    int answered = 0;

private:
    int m_key;
};

// Empties one section value by value. Tests that expect values to be missing call this first,
// since settings outlast the process and an earlier run may have left some.
void clearSection(const QString& section)
{
    TQLRSettings settings;
    settings.useAlternateKey(section);
    for (const QString& name : settings.getValueNames())
        settings.deleteValue(name);
    settings.closeAlternateKey();
}

TEST(ViewTest, ViewsRegisterAndForwardTheirControlsMessagesToTheController)
{
    // Counted relative to the views already registered, so the test does not depend on what else
    // is alive in the process.
    const int before = TViewCollection::instance().getCount();
    auto view = std::make_unique<TViewForm>(nullptr, QStringLiteral("frmProbe"));
    EXPECT_EQ(TViewCollection::instance().getCount(), before + 1);
    EXPECT_EQ(TView::ofWidget(view.get()), view.get());
    auto* edit = new QLineEdit(view.get());

    // A click with no controller still marks the view dirty.
    EXPECT_FALSE(view->isDirty());
    // sendEvent delivers at once and does not take the event over, so it can live on the stack.
    // The posted events further down must come from new, because Qt's queue deletes them.
    TChildEvent click(cm::ChildClick, edit, 0);
    QCoreApplication::sendEvent(view.get(), &click);
    EXPECT_TRUE(view->isDirty());

    RecordingController controller;
    view->setController(&controller);
    // Event types paired with the commands they must turn into. Posted events of equal priority
    // arrive in the order they were posted, so heard[i] can be compared with table[i].
    const std::pair<QEvent::Type, TViewCommand> table[] = {{cm::ChildEnabled, vcChildEnabled},
                                                           {cm::ChildDisabled, vcChildDisabled},
                                                           {cm::ChildClick, vcChildClick},
                                                           {cm::ChildKeyUp, vcChildKeyUp},
                                                           {cm::ChildKeyDown, vcChildKeyDown}};
    for (const auto& [type, command] : table)
        QCoreApplication::postEvent(view.get(), new TChildEvent(type, edit, 5));
    QCoreApplication::processEvents();
    // Fatal on purpose: the loop below indexes five entries and must not run on a shorter vector.
    ASSERT_EQ(controller.heard.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(controller.heard[i].command, table[i].second);
        // The events were made with 5, yet the listener's argument is -1 for these five commands.
        EXPECT_EQ(controller.heard[i].argument, -1);
        EXPECT_EQ(controller.heard[i].sender, edit);
    }

    // Suppressed forwarding, and a sender freed before its message arrived.
    view->setForwardingSuppressed(true);
    QCoreApplication::postEvent(view.get(), new TChildEvent(cm::ChildClick, edit, 0));
    // The click must be delivered while suppression is still on. A posted event waits in the
    // queue, so lifting the flag first would leave suppression untested.
    QCoreApplication::processEvents();
    view->setForwardingSuppressed(false);
    QCoreApplication::postEvent(view.get(), new TChildEvent(cm::ChildKeyDown, edit, 0));
    // Qt drops queued events when their receiver dies, but the receiver here is the view. The
    // message therefore still arrives, and the view has to notice that its sender is gone.
    delete edit;
    QCoreApplication::processEvents();
    // Still the five from the table: neither the suppressed click nor the key message of the
    // deleted edit reached the listener.
    EXPECT_EQ(controller.heard.size(), 5u);

    // A listener that raises: the handler's code and text.
    controller.raise = true;
    auto* other = new QLineEdit(view.get());
    // Called directly instead of through an event, so the exception travels straight to the helper
    // that catches it and not through Qt's event delivery.
    const auto error =
        quillory::test::raised<EViewError>([&] { view->forwardChildMessage(TChildEvent(cm::ChildKeyUp, other, 0)); });
    EXPECT_EQ(error.code(), 7727);
    EXPECT_EQ(error.message(), QStringLiteral("TView::CMChildKeyUp - listener broke"));

    // Destroys the view while its controller still exists. Left to the end of the scope, the
    // controller would go first, being declared later.
    view.reset();
    EXPECT_EQ(TViewCollection::instance().getCount(), before);
}

// Keys are pressed in the edit that has the focus, and must travel from there to whichever child
// of the dialog says it answers them.
TEST(ViewTest, DialogKeysReachTheButtonsOfTheWindowAndEscapeAloneClosesNothing)
{
    TViewDialog dialog(nullptr, QStringLiteral("frmKeys"));
    auto* edit = new QLineEdit(&dialog);
    auto* enter = new KeyTarget(Qt::Key_Return, &dialog);
    auto* help = new KeyTarget(Qt::Key_F1, &dialog);
    dialog.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter);
    QTest::keyClick(edit, Qt::Key_F1);
    // Return and the keypad's Enter both count for the target that was made with Key_Return alone,
    // so two presses give 2.
    EXPECT_EQ(enter->answered, 2);
    EXPECT_EQ(help->answered, 1);
    // Nothing answers Escape yet. A plain QDialog would reject itself on this key; this dialog has
    // to stay open.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());

    // A child added after its parent was shown stays hidden until it is shown itself, and the key
    // must reach it all the same.
    auto* cancel = new KeyTarget(Qt::Key_Escape, &dialog);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(cancel->answered, 1);
}

// One key press is one command: the buttons that answer it are settled before any of them
// acts. The broadcast goes on after the first answer, so every button that answered acts;
// a button that an answer makes the default one waits for the next press, and one that an
// answer disables stays quiet.
TEST(ViewTest, TheButtonsThatAnswerAKeyAreSettledBeforeAnyOfThemActs)
{
    TViewForm view(nullptr, QStringLiteral("frmBroadcast"));
    auto* edit = new QLineEdit(&view);
    TLiteSpeedButton* buttons[3] = {};
    int clicks[3] = {};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new TLiteSpeedButton(&view);
        QObject::connect(buttons[i], &TLiteSpeedButton::OnClick, &view, [&clicks, i] { ++clicks[i]; });
    }
    // Two buttons are default at once: setting the second does not take the mark from the first,
    // as the first press shows by clicking both.
    buttons[0]->setDefault(true);
    buttons[1]->setDefault(true);
    bool disableSecond = false;
    // Slots run in the order they were connected, so this one follows the counter of button 0. It
    // changes the other buttons in the middle of the broadcast, before button 1 has acted.
    QObject::connect(buttons[0], &TLiteSpeedButton::OnClick, &view, [&] {
        buttons[2]->setDefault(true);
        if (disableSecond)
            buttons[1]->setEnabled(false);
    });
    view.show();
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 1) << "the broadcast goes on after the first answer";
    EXPECT_EQ(clicks[2], 0) << "made the default button by this very press";

    // Button 2 was made default during the first press, so now three buttons answer: the counts go
    // from 1, 1, 0 to 2, 2, 1.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks[0], 2);
    EXPECT_EQ(clicks[1], 2);
    EXPECT_EQ(clicks[2], 1);

    disableSecond = true;
    // Buttons 0, 1 and 2 are settled as answering, then button 0 disables button 1. The counts go
    // from 2, 2, 1 to 3, 2, 2, so a button's enabled state still matters at the moment it would
    // act.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks[0], 3);
    EXPECT_EQ(clicks[1], 2) << "disabled by an earlier answer to the same press";
    EXPECT_EQ(clicks[2], 2);
}

TEST(ViewTest, ModalResultEndsADialogRunWithThatResult)
{
    TViewDialog dialog(nullptr, QStringLiteral("frmModal"));
    // A zero timer fires once exec() is running its event loop, so the result is set during the
    // run and must end it. Without that the test would hang here.
    QTimer::singleShot(0, &dialog, [&] { dialog.setModalResult(mrRetry); });
    EXPECT_EQ(dialog.exec(), mrRetry);
    // The result stays readable after the run is over.
    EXPECT_EQ(dialog.modalResult(), mrRetry);
}

// Each axis is treated alike. Overflow is how far the far edge passes the area: 300 + 600 - 800 =
// 100 moves x from 300 to 200. Where the overflow exceeds the position, as with 100 + 1024 - 800 =
// 324, the window goes to the area's edge and a sizeable one is cut to the area's size.
TEST(ViewTest, FitToScreenMovesAndShrinksOntoTheAvailableArea)
{
    const QRect screen(0, 0, 800, 600);
    struct Case {
        QRect stored;
        // False is the case of a dialog, which is moved but keeps its size even when that is
        // larger than the area.
        bool sizeable;
        QRect expected;
    } cases[] = {
        {QRect(100, 10, 1024, 300), true, QRect(0, 10, 800, 300)},  // overflow 324 > 100
        {QRect(300, 10, 600, 300), true, QRect(200, 10, 600, 300)},  // overflow 100 <= 300
        {QRect(-20, -5, 200, 100), true, QRect(0, 0, 200, 100)},  // negative becomes 0
        {QRect(100, 400, 300, 700), true, QRect(100, 0, 300, 600)},  // height alike
        {QRect(2500, 1900, 300, 200), false, QRect(500, 400, 300, 200)},  // dialog from a screen that is gone
        {QRect(700, 10, 900, 200), false, QRect(0, 10, 900, 200)},  // a dialog wider than the screen keeps its size
    };
    // The stored position is printed with a failure, since the loop's line number alone does not
    // tell the cases apart.
    for (const Case& c : cases)
        EXPECT_EQ(TView::fitToScreen(c.stored, screen, c.sizeable), c.expected) << c.stored.x() << "," << c.stored.y();
    // The area need not start at 0 (a task bar at the top).
    EXPECT_EQ(TView::fitToScreen(QRect(10, 0, 100, 100), QRect(0, 30, 800, 570), false), QRect(10, 30, 100, 100));
}

// Each block builds a window under a name used before and destroys it at the end, which stands for
// a restart: just the settings carry over from one block to the next.
TEST(ViewTest, PlacementSurvivesARestart)
{
    clearSection(QStringLiteral("Window Settings"));
    // Positions are taken relative to the available area, so they lie on the screen whatever its
    // origin, for example below a bar at the top.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {
        TViewForm window(nullptr, QStringLiteral("frmPlaced"));
        // With nothing stored the call reports false, which lets a caller keep the window's
        // designed place.
        EXPECT_FALSE(window.restoreDimensionsNormal());
        EXPECT_EQ(window.restoreDimension(QStringLiteral("List.Height")), -1);  // no section yet
        window.move(area.left() + 40, area.top() + 30);
        window.resize(300, 200);
        window.storeDimensions();
        window.storeDimension(QStringLiteral("List.Height"), 123);
    }
    {
        TViewForm window(nullptr, QStringLiteral("frmPlaced"));
        EXPECT_TRUE(window.restoreDimensionsNormal());
        EXPECT_EQ(window.pos(), QPoint(area.left() + 40, area.top() + 30));
        EXPECT_EQ(window.size(), QSize(300, 200));
        EXPECT_EQ(window.restoreDimension(QStringLiteral("List.Height")), 123);
        // Once the section exists, a missing value is an error and no longer the -1 of the first
        // run.
        const auto error =
            quillory::test::raised<EViewError>([&] { window.restoreDimension(QStringLiteral("Never")); });
        EXPECT_EQ(error.code(), 7733);
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("TView::restoreDimension( Never ) - ")));
    }
    {
        // A dialog keeps no size; one stored far off a screen comes back onto it.
        TViewDialog dialog(nullptr, QStringLiteral("dlgPlaced"));
        dialog.resize(200, 100);
        dialog.move(area.left() + 5000, area.top() + 4000);
        dialog.storeDimensions();
        TQLRSettings settings;
        settings.useAlternateKey(QStringLiteral("Window Settings"));
        // The width is left out for a dialog while Visible is written, which shows that the
        // section was stored and the width is missing by rule.
        EXPECT_FALSE(settings.valueExists(QStringLiteral("dlgPlaced.Width")));
        EXPECT_TRUE(settings.valueExists(QStringLiteral("dlgPlaced.Visible")));
    }
    {
        TViewDialog dialog(nullptr, QStringLiteral("dlgPlaced"));
        // The size has to be given again, because the settings hold none for a dialog. Fitting
        // onto the screen then works with this size.
        dialog.resize(200, 100);
        EXPECT_TRUE(dialog.restoreDimensionsNormal());
        EXPECT_TRUE(area.contains(QRect(dialog.pos(), dialog.size())));
    }
    {
        // Maximized restores maximized, over the normal place stored with it.
        TQLRSettings settings;
        settings.useAlternateKey(QStringLiteral("Window Settings"));
        // The flag is written by hand beside the normal place stored in the first block, so the
        // test needs no real maximized session to begin with.
        settings.writeBool(QStringLiteral("frmPlaced.Maximized"), true);
        settings.closeAlternateKey();
        TViewForm window(nullptr, QStringLiteral("frmPlaced"));
        EXPECT_TRUE(window.restoreDimensionsNormal());
        EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
        // Over its normal place, which a session spent maximised stores again unchanged.
        window.show();
        // Stored while maximized: what must reach the settings is the normal place, 300 by 200 at
        // its old position, and not the geometry that fills the screen.
        window.storeDimensions();
        window.close();
        settings.useAlternateKey(QStringLiteral("Window Settings"));
        EXPECT_EQ(settings.readInteger(QStringLiteral("frmPlaced.Left")), area.left() + 40);
        EXPECT_EQ(settings.readInteger(QStringLiteral("frmPlaced.Top")), area.top() + 30);
        EXPECT_EQ(settings.readInteger(QStringLiteral("frmPlaced.Width")), 300);
        EXPECT_EQ(settings.readInteger(QStringLiteral("frmPlaced.Height")), 200);
        EXPECT_TRUE(settings.readBool(QStringLiteral("frmPlaced.Maximized")));
    }
}

// A dialog with one control of every kind that keeps a value.
struct ValueDialog {
    // The keys in the settings are made of the view's name and the control's object name, as in
    // dlgValues.lstPeople. Changing a name here breaks the tests that write or read those keys
    // directly.
    ValueDialog()
    {
        view = std::make_unique<TViewDialog>(nullptr, QStringLiteral("dlgValues"));
        name = new QLineEdit(view.get());
        name->setObjectName(QStringLiteral("txtName"));
        check = new QCheckBox(view.get());
        check->setObjectName(QStringLiteral("chkPaid"));
        radioA = new QRadioButton(view.get());
        radioB = new QRadioButton(view.get());
        group = new QButtonGroup(view.get());
        // The group carries the name and the two radio buttons have none, so their choice is kept
        // as one value of the group.
        group->setObjectName(QStringLiteral("grpOrder"));
        group->addButton(radioA);
        group->addButton(radioB);
        combo = new QComboBox(view.get());
        combo->setObjectName(QStringLiteral("cboYear"));
        combo->addItems({QStringLiteral("2023"), QStringLiteral("2024"), QStringLiteral("2025")});
        // Forty items go eight past what a 32-bit mask can hold.
        list = new CheckList(40, view.get());
        list->setObjectName(QStringLiteral("lstPeople"));
        // Created after the other controls, so it comes last among the dialog's children. Its
        // value shows whether a pass got beyond them.
        last = new QLineEdit(view.get());
        last->setObjectName(QStringLiteral("txtLast"));
    }
    // Owns the dialog and, through Qt's parent links, the controls below. The raw pointers are
    // valid as long as this one holds the dialog.
    std::unique_ptr<TViewDialog> view;
    QLineEdit* name;
    QCheckBox* check;
    QRadioButton* radioA;
    QRadioButton* radioB;
    QButtonGroup* group;
    QComboBox* combo;
    CheckList* list;
    QLineEdit* last;
};

TEST(ViewTest, DialogValuesSurviveARestartWithTicksPastThe32ndItem)
{
    clearSection(QStringLiteral("Dialogs"));
    {
        ValueDialog d;
        d.name->setText(QStringLiteral("Dana"));
        d.check->setChecked(true);
        d.radioB->setChecked(true);
        d.combo->setCurrentIndex(2);
        // Both ends of the list and both sides of the mask's limit: 31 is the last item with a
        // bit, 32 the first without.
        for (int i : {0, 31, 32, 39})
            d.list->setItemChecked(i, true);
        d.last->setText(QStringLiteral("end"));
        TQLRSettings settings;
        settings.useAlternateKey(QStringLiteral("Dialogs"));
        // Items 0 and 31 give 1 + 0x80000000 = 0x80000001. Items 32 and 39 do not show in this
        // value, yet they come back below, so they are stored apart from it.
        d.view->storeControlValues(settings);
        // The stored mask keeps its designed form: items 0 to 31, bit 31 included.
        EXPECT_EQ(quint32(settings.readInteger(QStringLiteral("dlgValues.lstPeople"))), 0x80000001u);
    }
    ValueDialog d;
    TQLRSettings settings;
    settings.useAlternateKey(QStringLiteral("Dialogs"));
    d.view->restoreControlValues(settings);
    EXPECT_EQ(d.name->text(), QStringLiteral("Dana"));
    EXPECT_TRUE(d.check->isChecked());
    EXPECT_TRUE(d.radioB->isChecked());
    EXPECT_EQ(d.combo->currentIndex(), 2);
    // Checks the unticked items too, so a tick restored to the wrong row is caught.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(d.list->isItemChecked(i), i == 0 || i == 31 || i == 32 || i == 39) << i;
    EXPECT_EQ(d.last->text(), QStringLiteral("end"));
}

TEST(ViewTest, MissingOrUnreadableDialogValuesLeaveTheirControlsAndThePassGoesOn)
{
    clearSection(QStringLiteral("Dialogs"));
    TQLRSettings settings;
    settings.useAlternateKey(QStringLiteral("Dialogs"));
    // The name and the check box have no value; the combo box's is text; the last edit's is there.
    settings.writeString(QStringLiteral("dlgValues.cboYear"), QStringLiteral("not a number"));
    settings.writeString(QStringLiteral("dlgValues.txtLast"), QStringLiteral("restored"));
    // 2 is bit 1 alone: item 1 gets ticked and item 0 stays unticked. No value is written for the
    // items past 31.
    settings.writeInteger(QStringLiteral("dlgValues.lstPeople"), 2);

    ValueDialog d;
    // The controls are set away from their initial state, so a restore that reset them instead of
    // leaving them would be seen.
    d.name->setText(QStringLiteral("design value"));
    d.check->setChecked(true);
    d.combo->setCurrentIndex(1);
    d.list->setItemChecked(35, true);
    // Must return normally although values are missing and one is unreadable; txtLast then proves
    // that the pass reached the end.
    d.view->restoreControlValues(settings);
    EXPECT_EQ(d.name->text(), QStringLiteral("design value"));
    EXPECT_TRUE(d.check->isChecked());
    EXPECT_EQ(d.combo->currentIndex(), 1);
    EXPECT_TRUE(d.list->isItemChecked(1));
    EXPECT_FALSE(d.list->isItemChecked(0));
    EXPECT_TRUE(d.list->isItemChecked(35));  // no value for the items past 31: left as they were
    EXPECT_EQ(d.last->text(), QStringLiteral("restored"));
}

TEST(ViewTest, CheckMaskHoldsItems0To31)
{
    // Declared before the list, so the list is destroyed first and leaves its parent. The other
    // way round the parent would delete an object on the stack.
    QWidget parent;
    CheckList list(40, &parent);
    // 0x80000004 is bit 31 plus bit 2. As an int it is negative, so the top item also checks that
    // the sign bit is handled as an ordinary bit.
    TView::setCheckMask(int(0x80000004u), list);
    EXPECT_TRUE(list.isItemChecked(2));
    EXPECT_TRUE(list.isItemChecked(31));
    EXPECT_FALSE(list.isItemChecked(32));
    list.setItemChecked(35, true);
    // Item 35 is ticked but has no bit, so the mask reads back unchanged.
    EXPECT_EQ(quint32(TView::getCheckMask(list)), 0x80000004u);
    // Setting a mask also unticks the items beyond its 32 bits. That differs from restoring a
    // dialog's values, which leaves those items alone when nothing is stored for them.
    TView::setCheckMask(0, list);
    EXPECT_FALSE(list.isItemChecked(35));
}

TEST(ViewTest, WindowStateHooksAndCaption)
{
    // Writes down the hooks in the order they run. The exact comparison below also shows that
    // show() by itself calls none of them.
    struct Hooked : TViewForm {
        void afterMinimize() override { calls.append(QStringLiteral("min")); }
        void afterMaximize() override { calls.append(QStringLiteral("max")); }
        void afterRestore() override { calls.append(QStringLiteral("restore")); }
        QStringList calls;
    } view;
    view.show();
    view.maximize();
    view.restoreWindow();
    EXPECT_EQ(view.calls, (QStringList{QStringLiteral("max"), QStringLiteral("restore")}));
    // The result tells whether anything changed: true for the first call, false when the caption
    // is already hidden.
    EXPECT_TRUE(view.hideCaption());
    EXPECT_FALSE(view.hideCaption());
    EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(view.showCaption());
}

}  // namespace
