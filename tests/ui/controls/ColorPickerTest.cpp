// The colour dialog driven through its lists, swatches, sliders and edits, and the
// rolodex strip of index letters.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "foundation/MessageDlg.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/Rolodex.h"

using quillory::test::ScriptedModalRunner;

namespace {

// Drives the colour dialog by clicking and typing into its controls, then checks the resulting
// colour, and checks the layout and click signal of the letter strip. Colours are integers with
// red in the lowest byte, then green, then blue. Dialog tests set a starting colour and call
// runPicker, which runs a script while the dialog is open, presses OK or Cancel and returns
// execute's answer; components are then read from the same picker. List entries are scrolled into
// view before the click, because their rectangles are relative to the visible area.
void clickEntry(TLiteListBox* list, const QString& name)
{
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

void clickSwatch(TfrmColorPicker& picker, int row, int column)
{
    // Swatches are 8 pixels square and the click lands in the middle. The column gives x and the
    // row gives y: row 9, column 26 is clicked at (212, 76).
    QTest::mouseClick(picker.swatchField(), Qt::LeftButton, {}, QPoint(column * 8 + 4, row * 8 + 4));
}

// Runs the dialog with a script; answers execute's result.
bool runPicker(TfrmColorPicker& picker, const std::function<void(TfrmColorPicker&)>& script, bool ok = true)
{
    // The runner has to exist before execute is called. The cast relies on the picker being the
    // only dialog opened during the run.
    ScriptedModalRunner runner([&](QDialog& dialog) {
        auto& p = static_cast<TfrmColorPicker&>(dialog);
        script(p);
        QTest::mouseClick(ok ? p.okButton() : p.cancelButton(), Qt::LeftButton);
        // The button click decides what execute answers: mrNone is returned for OK and Cancel
        // alike.
        return mrNone;
    });
    return picker.execute();
}

TEST(ColorPickerTest, TheColourIsSplitIntoItsComponents)
{
    TfrmColorPicker picker;
    // Before the dialog runs or a colour is set, its controls change nothing.
    picker.bar(TfrmColorPicker::cRed)->setValue(200);
    EXPECT_EQ(picker.getTheColor(), 0);
    // 0x56 is 86 for red, 0x34 is 52 for green and 0x12 is 18 for blue.
    picker.setTheColor(0x123456);
    EXPECT_EQ(picker.getRed(), 0x56);
    EXPECT_EQ(picker.getGreen(), 0x34);
    EXPECT_EQ(picker.getBlue(), 0x12);
    EXPECT_EQ(picker.edit(TfrmColorPicker::cRed)->text(), QStringLiteral("86"));
    EXPECT_EQ(picker.edit(TfrmColorPicker::cGreen)->text(), QStringLiteral("52"));
    EXPECT_EQ(picker.edit(TfrmColorPicker::cBlue)->text(), QStringLiteral("18"));
    EXPECT_EQ(picker.bar(TfrmColorPicker::cGreen)->value(), 52);
    // Filling the edits and sliders must not feed a changed value back into the colour.
    EXPECT_EQ(picker.getTheColor(), 0x123456);
    EXPECT_EQ(picker.sampleShape()->palette().color(QPalette::Window), toQColor(0x123456));
}

TEST(ColorPickerTest, TypedComponentsAreClampedAndNeverSpillIntoTheirNeighbours)
{
    // Typed key by key, or pasted over the whole edit.
    struct Case {
        // Also used as an index into expected below, so the constants must count red, green, blue
        // from 0.
        int component;
        bool pasted;
        const char* text;
        int kept;
        const char* shown;
    };
    // An unclamped 300 is 0x12C: red would keep 0x2C and the 1 would carry into green. The pasted
    // texts add negative numbers, one too large for 32 bits, a hexadecimal form and an empty text,
    // which counts as 0.
    const Case cases[] = {
        {TfrmColorPicker::cRed, false, "300", 255, "255"},
        {TfrmColorPicker::cBlue, false, "256", 255, "255"},
        {TfrmColorPicker::cGreen, false, "128", 128, "128"},
        {TfrmColorPicker::cRed, true, "300", 255, "255"},
        {TfrmColorPicker::cGreen, true, "-5", 0, "0"},
        {TfrmColorPicker::cBlue, true, "-300", 0, "0"},
        {TfrmColorPicker::cRed, true, "99999999999", 255, "255"},
        {TfrmColorPicker::cBlue, true, "$FF", 255, "255"},
        {TfrmColorPicker::cRed, true, "", 0, "0"},
    };
    for (const Case& c : cases) {
        // The cases share the same assertion lines, so the trace tells which input failed.
        SCOPED_TRACE(c.text);
        TfrmColorPicker picker;
        // Three different non-zero bytes, so that a carry or a mixed-up component shows in the
        // comparison.
        picker.setTheColor(0x405060);
        const bool ok = runPicker(picker, [&](TfrmColorPicker& p) {
            TLiteEdit* edit = p.edit(c.component);
            edit->setFocus();
            // The new text must replace the old number; without the selection it would be added to
            // it.
            edit->selectAll();
            if (c.pasted)
                edit->insert(QString::fromLatin1(c.text));
            else
                QTest::keyClicks(edit, QString::fromLatin1(c.text));
            // The text is already corrected while the dialog is open, not first on OK.
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(p.bar(c.component)->value(), c.kept);
        });
        ASSERT_TRUE(ok);
        // The starting colour 0x405060 in the order red, green, blue. Only the edited component is
        // replaced, so the other two must come back unchanged.
        int expected[3] = {0x60, 0x50, 0x40};
        expected[c.component] = c.kept;
        EXPECT_EQ(picker.getRed(), expected[0]);
        EXPECT_EQ(picker.getGreen(), expected[1]);
        EXPECT_EQ(picker.getBlue(), expected[2]);
    }
}

TEST(ColorPickerTest, TheSlidersSetTheirComponent)
{
    TfrmColorPicker picker;
    picker.setTheColor(0x000000);
    ASSERT_TRUE(runPicker(picker, [](TfrmColorPicker& p) {
        p.bar(TfrmColorPicker::cBlue)->setFocus();
        // End moves the slider to its maximum, 255, and PageUp raises green from 0 by one page
        // step. Red is not touched and has to stay 0.
        QTest::keyClick(p.bar(TfrmColorPicker::cBlue), Qt::Key_End);
        QTest::keyClick(p.bar(TfrmColorPicker::cGreen), Qt::Key_PageUp);
        EXPECT_EQ(p.edit(TfrmColorPicker::cBlue)->text(), QStringLiteral("255"));
    }));
    EXPECT_EQ(picker.getBlue(), 255);
    // Compared with the slider's own step, so a different page step does not break the test.
    EXPECT_EQ(picker.getGreen(), picker.bar(TfrmColorPicker::cGreen)->pageStep());
    EXPECT_EQ(picker.getRed(), 0);
}

TEST(ColorPickerTest, TheListsPickTheirEntriesAndNothingBesideThem)
{
    TfrmColorPicker picker;
    picker.setTheColor(0x010203);
    ASSERT_TRUE(runPicker(picker, [](TfrmColorPicker& p) {
        EXPECT_EQ(p.pageControl()->currentIndex(), 1);  // "Common" first
        EXPECT_EQ(p.commonColorList()->count(), 29);
        EXPECT_EQ(p.systemColorList()->count(), 26);
        quillory::test::saveScreen(&p, QStringLiteral("color_picker_common"));
        clickEntry(p.commonColorList(), QStringLiteral("Pastel Green"));
        // Red and blue are 0xB0, or 176, and green is 255.
        EXPECT_EQ(p.getTheColor(), 0xB0FFB0);
        EXPECT_EQ(p.edit(TfrmColorPicker::cRed)->text(), QStringLiteral("176"));

        // The system list is on another page, which must be in front before its entries can be
        // clicked.
        p.pageControl()->setCurrentIndex(0);
        clickEntry(p.systemColorList(), QStringLiteral("Button Face"));
        EXPECT_EQ(p.getTheColor(), resolveColor(clBtnFace));
        EXPECT_GE(p.getTheColor(), 0);  // a plain colour, not a system colour reference
        quillory::test::saveScreen(&p, QStringLiteral("color_picker_system"));
    }));
    EXPECT_EQ(picker.getTheColor(), resolveColor(clBtnFace));

    // A short list leaves room below its entries: a click there picks nothing.
    TfrmColorPicker second;
    second.setTheColor(0x010203);
    ASSERT_TRUE(runPicker(second, [](TfrmColorPicker& p) {
        TLiteListBox* list = p.commonColorList();
        // takeItem hands the item over to the caller, hence the delete. Later rows move up, so row
        // 2 is removed until two entries are left.
        while (list->count() > 2)
            delete list->takeItem(2);
        list->clearSelection();
        // Leaves no current row that the click below the entries could pick up by mistake.
        list->setCurrentRow(-1);
        const QPoint below(20, list->visualItemRect(list->item(1)).bottom() + 30);
        // The point must still be inside the list, or the click would prove nothing about its
        // empty area.
        ASSERT_LT(below.y(), list->viewport()->height());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
        EXPECT_EQ(p.getTheColor(), 0x010203);
        clickEntry(list, QStringLiteral("Maroon"));
        EXPECT_EQ(p.getTheColor(), 0x000080);
        // The same click once more, now with Maroon selected: the colour stays as picked.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
        EXPECT_EQ(p.getTheColor(), 0x000080);
    }));
    EXPECT_EQ(second.getTheColor(), 0x000080);
}

TEST(ColorPickerTest, TheSwatchesFollowTheAxisMode)
{
    // Arguments are mode, axis value, row and column. In modes 1 to 3 the axis value fills one
    // component and row and column times 8 the other two: in mode 2, row 31 gives red 248, column
    // 0 gives green 0, and blue is the axis value 128.
    EXPECT_EQ(TfrmColorPicker::swatchColorFor(0, 0, 9, 26), rgbColor(32, 112, 64));
    EXPECT_EQ(TfrmColorPicker::swatchColorFor(2, 128, 31, 0), rgbColor(248, 0, 128));
    EXPECT_EQ(TfrmColorPicker::swatchColorFor(1, 77, 1, 2), rgbColor(8, 77, 16));
    EXPECT_EQ(TfrmColorPicker::swatchColorFor(3, 77, 1, 2), rgbColor(77, 8, 16));

    TfrmColorPicker picker;
    ASSERT_TRUE(runPicker(picker, [](TfrmColorPicker& p) {
        p.pageControl()->setCurrentIndex(2);
        EXPECT_FALSE(p.trackAxis()->isEnabled());  // RGB simplex has no axis
        clickSwatch(p, 9, 26);
        EXPECT_EQ(p.getTheColor(), rgbColor(32, 112, 64));
        quillory::test::saveScreen(&p, QStringLiteral("color_picker_custom_simplex"));

        QTest::mouseClick(p.axisButton(TfrmColorPicker::amRedToGreen), Qt::LeftButton);
        EXPECT_EQ(p.getAxisMode(), TfrmColorPicker::amRedToGreen);
        EXPECT_TRUE(p.trackAxis()->isEnabled());
        // The label pads the axis value to three digits.
        p.trackAxis()->setValue(7);
        EXPECT_EQ(p.labelAxis()->text(), QStringLiteral("007"));
        p.trackAxis()->setValue(128);
        EXPECT_EQ(p.labelAxis()->text(), QStringLiteral("128"));
        // With the axis at 128 this is the mode 2 colour checked above, now reached through the
        // slider and a click.
        clickSwatch(p, 31, 0);
        EXPECT_EQ(p.getTheColor(), rgbColor(248, 0, 128));
        quillory::test::saveScreen(&p, QStringLiteral("color_picker_custom_red_green"));

        // Going back to the simplex disables the axis but keeps the colour already picked, as the
        // check after the dialog shows.
        QTest::mouseClick(p.axisButton(TfrmColorPicker::amRGBSimplex), Qt::LeftButton);
        EXPECT_FALSE(p.trackAxis()->isEnabled());
    }));
    EXPECT_EQ(picker.getTheColor(), rgbColor(248, 0, 128));
}

TEST(ColorPickerTest, CancelAnswersFalse)
{
    TfrmColorPicker picker;
    picker.setTheColor(0x123456);
    // An entry is picked before Cancel, so the answer is false even when the dialog has been used.
    EXPECT_FALSE(runPicker(
        picker, [](TfrmColorPicker& p) { clickEntry(p.commonColorList(), QStringLiteral("Black")); }, false));
}

TEST(RolodexTest, TwentySevenLettersRightAlignedInTheStrip)
{
    TRolodex rolodex;
    rolodex.resize(309, 22);
    rolodex.show();
    ASSERT_TRUE(rolodex.isCreated());
    ASSERT_EQ(rolodex.getButtonCount(), 27);
    EXPECT_EQ(rolodex.height(), 22);
    QString captions;
    for (int i = 0; i < 27; ++i)
        captions += rolodex.button(i)->text();
    EXPECT_EQ(captions, QStringLiteral("#ABCDEFGHIJKLMNOPQRSTUVWXYZ"));

    // Right edges are inclusive: 298 to 307 is 10 pixels, with one pixel free at the end of the
    // 309. Three buttons of 11, 24 of 10 and 26 gaps make 299 pixels, so the first button starts
    // at 9.
    const QRect z = rolodex.button(26)->geometry();
    EXPECT_EQ(z.left(), 298);
    EXPECT_EQ(z.right(), 307);
    EXPECT_EQ(rolodex.button(0)->geometry().left(), 9);
    EXPECT_EQ(rolodex.button(0)->width(), 11);
    EXPECT_EQ(rolodex.button(13)->width(), 11);  // M
    EXPECT_EQ(rolodex.button(23)->width(), 11);  // W
    EXPECT_EQ(rolodex.button(1)->width(), 10);
    // Each button is followed by a one-pixel gap.
    for (int i = 1; i < 27; ++i)
        EXPECT_EQ(rolodex.button(i)->geometry().left(), rolodex.button(i - 1)->geometry().right() + 2) << i;
    EXPECT_EQ(z.top(), 1);
    EXPECT_EQ(z.height(), 20);

    // Wider, the strip stays at the right edge.
    rolodex.resize(500, 22);
    // The strip moves by the added width: 298 + (500 - 309) = 489.
    EXPECT_EQ(rolodex.button(26)->geometry().left(), 489);

    rolodex.setFlat(false);
    EXPECT_FALSE(rolodex.button(5)->autoRaise());
    // Without the flat look the last button covers x 487 to 496, leaving three pixels at the
    // right, and starts at the top edge.
    EXPECT_EQ(rolodex.button(26)->geometry(), QRect(500 - 13, 0, 10, 19));
}

TEST(RolodexTest, AClickReportsItsLetterAndADisabledStripHasNoLiveButtons)
{
    TRolodex rolodex;
    rolodex.resize(309, 22);
    rolodex.show();
    // The spy must be connected before the first click, as it records only later signals.
    QSignalSpy clicks(&rolodex, &TRolodex::OnButtonClick);
    // "#" takes index 0, so each letter's index is its place in the alphabet, and K is 11.
    QTest::mouseClick(rolodex.button(11), Qt::LeftButton);  // K
    QTest::mouseClick(rolodex.button(0), Qt::LeftButton);
    // Fatal, because the lines below index into the recorded signals.
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks.at(0).at(0).value<TRolodex*>(), &rolodex);
    EXPECT_EQ(clicks.at(0).at(1).toString(), QStringLiteral("K"));
    EXPECT_EQ(clicks.at(1).at(1).toString(), QStringLiteral("#"));
    quillory::test::saveScreen(&rolodex, QStringLiteral("rolodex"));

    rolodex.setEnabled(false);
    for (int i = 0; i < 27; ++i)
        EXPECT_FALSE(rolodex.button(i)->isEnabled()) << i;
    // The count must stay at 2: a click on a button of the disabled strip reports nothing.
    QTest::mouseClick(rolodex.button(3), Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 2);
    // Enabling the strip again has to bring back each button, not just the strip itself.
    rolodex.setEnabled(true);
    for (int i = 0; i < 27; ++i)
        EXPECT_TRUE(rolodex.button(i)->isEnabled()) << i;
}

}  // namespace
