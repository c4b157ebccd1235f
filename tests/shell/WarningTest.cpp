/*
 * Drives the warning dialog with simulated keys and clicks, first as a plain window and then
 * through its modal confirm call. The first test types one text after another into the same dialog
 * and watches whether OK becomes enabled. The second hands a script for each way of leaving to a
 * modal runner, then compares what confirm returns. Both fill the field through the same helper,
 * so the dialog sees real key events rather than a text set from code.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "foundation/MessageDlg.h"
#include "shell/Warning.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"

using namespace quillory::test;

namespace {

void typeInto(TLiteEdit* edit, const QString& text)
{
    // Deleting the selection first matters for an empty text: no key would follow to replace the
    // old content.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

}  // namespace

TEST(WarningDialog, OnlyTheExactWordEnablesOK)
{
    TfrmWarning dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "WARNING!");
    EXPECT_EQ(dialog.txtYes()->text(), "NO");
    EXPECT_FALSE(dialog.cmdOK()->isEnabled());

    struct Case {
        const char* typed;
        bool enabled;
    };
    // "YESS" and "YES " pass through "YES" on the way, so OK must go off again with the fourth
    // key. "YES" stands last because the Backspace after the loop needs OK enabled.
    const Case cases[] = {
        {"yes", false}, {" YES", false}, {"YES ", false}, {"Yes", false}, {"YESS", false}, {"", false}, {"YES", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(dialog.txtYes(), c.typed);
        EXPECT_EQ(dialog.txtYes()->text(), c.typed);
        EXPECT_EQ(dialog.cmdOK()->isEnabled(), c.enabled);
    }
    // Taking a letter away disables OK again.
    QTest::keyClick(dialog.txtYes(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog.cmdOK()->isEnabled());
}

TEST(WarningDialog, ConfirmAnswersTrueOnlyWhenLeftWithOK)
{
    const QString text = "Proceeding will delete <b>everything</b>!";
    struct Case {
        const char* name;
        std::function<int(QDialog&)> script;
        bool confirmed;
    };
    const Case cases[] = {
        {"typed YES, clicked OK",
         [&](QDialog& d) {
             auto& w = dynamic_cast<TfrmWarning&>(d);
             // The caller's text stands as it is given, never as markup.
             EXPECT_EQ(w.lblText()->text(), text);
             // The text comparison alone can't show this, since a label returns the same string
             // whatever its format.
             EXPECT_EQ(w.lblText()->textFormat(), Qt::PlainText);
             typeInto(w.txtYes(), "YES");
             saveScreen(&w, "WarningDialog");
             QTest::mouseClick(w.cmdOK(), Qt::LeftButton);
             return 0;
         },
         true},
        {"typed YES, pressed Enter",
         [](QDialog& d) {
             auto& w = dynamic_cast<TfrmWarning&>(d);
             typeInto(w.txtYes(), "YES");
             QTest::keyClick(w.txtYes(), Qt::Key_Return);
             return 0;
         },
         true},
        {"typed yes, pressed Enter and clicked OK",
         [](QDialog& d) {
             auto& w = dynamic_cast<TfrmWarning&>(d);
             typeInto(w.txtYes(), "yes");
             QTest::keyClick(w.txtYes(), Qt::Key_Return);
             QTest::mouseClick(w.cmdOK(), Qt::LeftButton);
             // Still visible means that neither Enter nor the click on OK closed the dialog.
             EXPECT_TRUE(w.isVisible());
             return static_cast<int>(QDialog::Rejected);
         },
         false},
        {"closed with the close box",
         [](QDialog& d) {
             d.close();
             return 0;
         },
         false},
        {"Escape",
         [](QDialog& d) {
             auto& w = dynamic_cast<TfrmWarning&>(d);
             // With the right word typed, only the way of leaving can make the answer false.
             typeInto(w.txtYes(), "YES");
             QTest::keyClick(&w, Qt::Key_Escape);
             return static_cast<int>(QDialog::Rejected);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModalRunner runner(c.script);
        EXPECT_EQ(TfrmWarning::confirm(nullptr, text), c.confirmed);
        // Without this count, a case expecting false could pass though its script never ran.
        EXPECT_EQ(runner.runs(), 1);
    }
}
