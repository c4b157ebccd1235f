// The Edit commands follow the focused control and act on editable editors only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "support/TestHelpers.h"
#include "ui/framework/ClipboardController.h"
#include "ui/framework/ViewCommands.h"

namespace {

// Runs the shared clipboard controller against a real, active main window holding several kinds of
// input control. Each test moves the focus, lets pending events run, then reads the controller's
// answers or calls its commands and looks at the system clipboard and the control's text. The main
// window counts the change events it is sent, which shows when the controller reports a new state.
// Controller and clipboard outlive a single test, so the fixture registers its window, puts known
// text on the clipboard and unregisters the window afterwards.
class MainForm : public QMainWindow {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == cm::ClipboardChanged) {
            ++changes;
            return true;
        }
        // Everything else must go on to the base class, or the window would no longer handle its
        // own show, layout and activation events.
        return QMainWindow::event(e);
    }
    int changes = 0;
};

class ClipboardControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        // The layout hands the controls to body, and main takes body as its central widget, so
        // destroying main frees them all.
        for (QWidget* w : std::initializer_list<QWidget*>{edit, other, readOnly, password, memo, list, editableCombo})
            layout->addWidget(w);
        readOnly->setReadOnly(true);
        readOnly->setText(QStringLiteral("fixed"));
        password->setEchoMode(QLineEdit::Password);
        password->setText(QStringLiteral("secret"));
        list->addItems({QStringLiteral("one"), QStringLiteral("two")});
        editableCombo->setEditable(true);
        main.setCentralWidget(body);
        setApplicationMainForm(&main);
        main.show();
        // A widget gets the keyboard focus only in an active window, so without this wait the
        // focus changes in the tests could come to nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        // Text on the clipboard is what lets canPaste answer true for the editable editors.
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    }
    // Runs before the member main is destroyed, so the registered main form never points at a dead
    // window.
    void TearDown() override { setApplicationMainForm(nullptr); }

    void focus(QWidget* w)
    {
        w->setFocus();
        QCoreApplication::processEvents();
    }

    TClipboardController& cc = TClipboardController::instance();
    MainForm main;
    QLineEdit* edit = new QLineEdit;
    QLineEdit* other = new QLineEdit;
    QLineEdit* readOnly = new QLineEdit;
    QLineEdit* password = new QLineEdit;
    QPlainTextEdit* memo = new QPlainTextEdit;
    QComboBox* list = new QComboBox;
    QComboBox* editableCombo = new QComboBox;
};

TEST_F(ClipboardControllerTest, AnswersFollowTheFocusedControl)
{
    // Edit and memo are empty here, so a true answer for cut or copy depends on the kind of
    // control and not on a selection.
    const struct {
        const char* name;
        QWidget* widget;
        bool cut, copy, paste, del;
    } cases[] = {
        {"edit", edit, true, true, true, true},
        {"memo", memo, true, true, true, true},
        {"read-only edit", readOnly, false, true, false, false},
        {"password edit", password, false, false, true, true},
        {"drop-down list", list, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        focus(c.widget);
        EXPECT_EQ(cc.canCut(), c.cut);
        EXPECT_EQ(cc.canCopy(), c.copy);
        EXPECT_EQ(cc.canPaste(), c.paste);
        EXPECT_EQ(cc.canDelete(), c.del);
    }
    // Non-text data: nothing to paste.
    focus(edit);
    auto* image = new QMimeData;
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    // The clipboard takes ownership of image, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(image);
    EXPECT_FALSE(cc.canPaste());
}

TEST_F(ClipboardControllerTest, TheMainFormHearsOfChangesOnlyWhileItIsVisible)
{
    focus(edit);
    QCoreApplication::processEvents();
    // Giving edit the focus may itself have caused an event, so the checks below count from this
    // value.
    const int before = main.changes;
    focus(list);  // cut, paste and delete turn off
    QCoreApplication::processEvents();
    // Three answers change at once, yet the window gets one event: the count rises by one, not
    // three.
    EXPECT_EQ(main.changes, before + 1);
    EXPECT_FALSE(cc.lastCanCut());
    focus(edit);
    focus(other);  // between two edits nothing changes
    QCoreApplication::processEvents();
    // The second event comes from going back to edit; the step on to other adds none because its
    // answers are the same.
    EXPECT_EQ(main.changes, before + 2);

    main.hide();
    const bool lastCut = cc.lastCanCut();
    readOnly->setFocus();
    // The read-only edit would turn cut off, so an unchanged lastCanCut shows that a hidden main
    // form stops the state from being refreshed.
    EXPECT_FALSE(cc.checkState());
    EXPECT_EQ(cc.lastCanCut(), lastCut);
}

TEST_F(ClipboardControllerTest, CommandsActOnTheFocusedEditableEditorOnly)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    focus(edit);
    edit->setText(QStringLiteral("whole text"));
    edit->deselect();
    cc.cut();  // nothing selected: everything goes
    EXPECT_EQ(clipboard->text(), QStringLiteral("whole text"));
    EXPECT_EQ(edit->text(), QString());

    edit->setText(QStringLiteral("abcdef"));
    edit->setSelection(1, 3);
    cc.copy();
    EXPECT_EQ(clipboard->text(), QStringLiteral("bcd"));
    edit->setSelection(0, 2);
    cc.paste();
    // Paste replaces the selected "ab" with "bcd", which gives "bcd" + "cdef"; deleting the first
    // three characters then leaves "cdef".
    EXPECT_EQ(edit->text(), QStringLiteral("bcdcdef"));
    edit->setSelection(0, 3);
    cc.deleteSelection();
    EXPECT_EQ(edit->text(), QStringLiteral("cdef"));

    // Read-only: copy works, cut, paste and delete change nothing.
    focus(readOnly);
    cc.copy();
    EXPECT_EQ(clipboard->text(), QStringLiteral("fixed"));
    // With different text on the clipboard, a cut that wrongly copied "fixed" or a paste that got
    // through would show up in the two checks below.
    clipboard->setText(QStringLiteral("intruder"));
    cc.cut();
    cc.paste();
    cc.deleteSelection();
    EXPECT_EQ(readOnly->text(), QStringLiteral("fixed"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("intruder"));

    // Password: the secret never reaches the clipboard.
    focus(password);
    cc.copy();
    cc.cut();
    EXPECT_EQ(clipboard->text(), QStringLiteral("intruder"));
    EXPECT_EQ(password->text(), QStringLiteral("secret"));

    // A drop-down list copies empty text.
    focus(list);
    cc.copy();
    // The clipboard still held "intruder" before this copy, so empty text proves that the copy
    // replaced it.
    EXPECT_EQ(clipboard->text(), QString());

    // The memo.
    focus(memo);
    memo->setPlainText(QStringLiteral("line one"));
    cc.cut();
    EXPECT_EQ(clipboard->text(), QStringLiteral("line one"));
    EXPECT_TRUE(memo->toPlainText().isEmpty());

    // Takes its text from the argument; the focused memo is empty by now and plays no part.
    cc.copyText(QStringLiteral("given"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("given"));
}

}  // namespace
