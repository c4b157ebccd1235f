// The calculator window: keys through the keyboard and the key buttons, the display's
// picture, the two ways in, and Paste To.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "platform/SystemLocale.h"
#include "support/WidgetPictures.h"
#include "ui/controls/Calculator.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"

namespace {

// Drives the calculator window with simulated key presses and mouse clicks and checks the engine's
// X line, the window's geometry and the pasted or copied text. The free calculator is a single
// window reached through static functions, so the fixture puts the static settings back and
// deletes the window after each test. The paste calculator is opened by a real click on an edit's
// button, which does not return until the window has closed; its script therefore runs from a
// timer queued before the click. Display pictures are compared with stored images in the directory
// named here.
const QString kGolden = QStringLiteral("ui/controls/golden");

class CalculatorWindowTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // These settings are static and would carry over into the next test. TearDown also runs
        // after a fatal assertion, so a free calculator left open halfway through a test is
        // deleted here too.
        TfrmCalculator::setDefaultLogic(TCalculatorEngine::algebraicLogic);
        TfrmCalculator::setDefaultStackLines(0);
        TfrmCalculator::setCloseAfterPaste(false);
        if (TfrmCalculator* free = TfrmCalculator::freeCalculator())
            delete free;
        TSystemLocale::setOverride(std::nullopt);
    }
    // Reads the text from the engine, not from the painted cells; only the golden test looks at
    // pixels.
    static QString x(TfrmCalculator* c) { return c->engine().lineText(TCalculatorEngine::lineX); }

    // The keyboard panel has its designed height and every shown key lies wholly inside it,
    // the bottom row with its lower frame included.
    static void expectWholeKeyboard(TfrmCalculator* calc)
    {
        auto* keyboard = calc->findChild<QWidget*>(QStringLiteral("panelKeyboard"));
        // A fatal assertion in this helper leaves the helper only, and the calling test goes on.
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(keyboard->height(), 252);
        // The panel must end on the window's last pixel row. In a window 313 high the bottom row
        // is 312, so a panel of 252 starts at row 61.
        EXPECT_EQ(keyboard->geometry().bottom(), calc->rect().bottom());
        for (const char* name : {"cmdDivide", "cmd0", "cmdDecimalPoint", "cmdEquals", "cmdRollStack", "cmdSIN"}) {
            // Geometry is checked whether or not the key is visible: cmdEquals is hidden in RPN
            // and must still lie inside the panel.
            TLiteSpeedButton* key = calc->key(QString::fromLatin1(name));
            ASSERT_NE(key, nullptr) << name;
            EXPECT_TRUE(keyboard->rect().contains(key->geometry())) << name;
        }
    }
};

TEST_F(CalculatorWindowTest, TheFreeCalculatorTakesTheKeyboardWhenItOpens)
{
    QLineEdit other;
    other.show();
    other.activateWindow();
    other.setFocus();
    // The other edit must really hold the focus first, or the calculator taking it over would
    // prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    TfrmCalculator::showCalculator();
    TfrmCalculator* calc = TfrmCalculator::freeCalculator();
    ASSERT_NE(calc, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(calc));
    // Fatal, because the next line sends its key to whatever widget has the focus, and that can be
    // null.
    ASSERT_EQ(QApplication::focusWidget(), calc);
    // The key goes to the focus widget and not directly to calc, so a calculator that opened
    // without the focus would leave the 7 in the other edit.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    EXPECT_EQ(x(calc), QStringLiteral("7.00"));
    EXPECT_TRUE(other.text().isEmpty());
}

TEST_F(CalculatorWindowTest, TheFreeCalculatorAnswersKeysAndButtons)
{
    TfrmCalculator::showCalculator();
    TfrmCalculator* calc = TfrmCalculator::freeCalculator();
    ASSERT_NE(calc, nullptr);
    TfrmCalculator::showCalculator();  // one at a time
    EXPECT_EQ(TfrmCalculator::freeCalculator(), calc);
    EXPECT_TRUE(calc->windowFlags() & Qt::Tool);
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("Calculator"));
    // The 2-pixel lines above the display and above the keyboard, X, the switches and the
    // whole 252-pixel keyboard.
    EXPECT_EQ(calc->height(), 313);
    expectWholeKeyboard(calc);
    // The free calculator was opened for no edit, so there is nothing to paste to.
    EXPECT_FALSE(calc->key(QStringLiteral("cmdPasteTo"))->isEnabled());
    EXPECT_FALSE(calc->key(QStringLiteral("cmdEnter"))->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(calc));
    EXPECT_EQ(x(calc), QStringLiteral("0.00"));

    // In algebraic logic Return completes the calculation as "=" does, strictly left to right: 2+3
    // is 5, times 4 is 20, not 14.
    QTest::keyClicks(calc, QStringLiteral("2+3*4"));
    QTest::keyClick(calc, Qt::Key_Return);
    EXPECT_EQ(x(calc), QStringLiteral("20.00"));
    QTest::mouseClick(calc->key(QStringLiteral("cmdClear")), Qt::LeftButton);
    QTest::mouseClick(calc->key(QStringLiteral("cmd5")), Qt::LeftButton);
    QTest::mouseClick(calc->key(QStringLiteral("cmdDivide")), Qt::LeftButton);
    QTest::mouseClick(calc->key(QStringLiteral("cmd0")), Qt::LeftButton);
    QTest::mouseClick(calc->key(QStringLiteral("cmdEquals")), Qt::LeftButton);
    EXPECT_EQ(x(calc), QStringLiteral("Error"));
    // The failed division keeps its left operand and its operator, so 2 simply replaces the 0: 5/2
    // is 2.50.
    QTest::keyClicks(calc, QStringLiteral("2="));
    EXPECT_EQ(x(calc), QStringLiteral("2.50"));

    // The track bars: degrees, and floating point shown as "FP".
    calc->degRadBar()->setValue(2);
    // Position 5 of this bar stands for floating point, which is why the sine below reads "0.5"
    // and not "0.50".
    calc->decimalPlacesBar()->setValue(5);
    EXPECT_EQ(calc->decimalPlacesLabel()->text(), QStringLiteral("FP"));
    QTest::mouseClick(calc->key(QStringLiteral("cmdClear")), Qt::LeftButton);
    // The sine of 30 is 0.5 only in degrees, so the result also proves that the first bar reached
    // the engine.
    QTest::keyClicks(calc, QStringLiteral("30"));
    QTest::mouseClick(calc->key(QStringLiteral("cmdSIN")), Qt::LeftButton);
    EXPECT_EQ(x(calc), QStringLiteral("0.5"));

    // Copy hands over the user's form.
    TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QStringLiteral("de_DE"))));
    // The locale changes while the window is open, so the decimal comma must be looked up after
    // construction. The sine result is the left operand: 0.5+2 is 2.5, copied as "2,5".
    QTest::keyClicks(calc, QStringLiteral("+2="));
    QTest::mouseClick(calc->key(QStringLiteral("cmdCopy")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2,5"));
    quillory::test::saveScreen(calc, QStringLiteral("calculator_algebraic"));

    calc->close();
    QCoreApplication::processEvents();
    // No event loop is running here, so processEvents leaves deferred deletions queued. They are
    // delivered explicitly, before the static pointer is expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TfrmCalculator::freeCalculator(), nullptr);
}

TEST_F(CalculatorWindowTest, RpnWithFourLinesShowsTheStack)
{
    // Both defaults have to be set before showCalculator creates the window that uses them.
    TfrmCalculator::setDefaultLogic(TCalculatorEngine::rpnLogic);
    TfrmCalculator::setDefaultStackLines(1);
    TfrmCalculator::showCalculator();
    TfrmCalculator* calc = TfrmCalculator::freeCalculator();
    ASSERT_NE(calc, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(calc));
    // The extra stack lines add 87 pixels to the 313 of the one-line window; the keyboard keeps
    // its height.
    EXPECT_EQ(calc->height(), 400);
    expectWholeKeyboard(calc);
    EXPECT_TRUE(calc->key(QStringLiteral("cmdEnter"))->isVisible());
    EXPECT_TRUE(calc->key(QStringLiteral("cmdRollStack"))->isVisible());
    EXPECT_FALSE(calc->key(QStringLiteral("cmdEquals"))->isVisible());
    EXPECT_TRUE(calc->display(TCalculatorEngine::lineT)->isVisible());

    QTest::keyClicks(calc, QStringLiteral("1"));
    // In RPN Return acts as Enter and pushes the entry. After 1, 2 and 3 the "+" takes the upper
    // two, leaving 5 in X and 1 in Y.
    QTest::keyClick(calc, Qt::Key_Return);
    QTest::keyClicks(calc, QStringLiteral("2"));
    QTest::mouseClick(calc->key(QStringLiteral("cmdEnter")), Qt::LeftButton);
    QTest::keyClicks(calc, QStringLiteral("3+"));
    EXPECT_EQ(x(calc), QStringLiteral("5.00"));
    EXPECT_EQ(calc->engine().lineText(TCalculatorEngine::lineY), QStringLiteral("1.00"));
    // Division by zero: "Error", and the stack as it was.
    QTest::keyClicks(calc, QStringLiteral("0/"));
    EXPECT_EQ(x(calc), QStringLiteral("Error"));
    // Typing 0 lifted the 5, so the stack holds 0, 5 and 1 with X at index 0. The failed division
    // removes none of them, and the next 2 replaces only the 0, giving 5/2.
    EXPECT_EQ(calc->engine().stackCount(), 3);
    EXPECT_EQ(calc->engine().stack(1), 5.0);
    QTest::keyClicks(calc, QStringLiteral("2/"));
    EXPECT_EQ(x(calc), QStringLiteral("2.50"));
    quillory::test::saveScreen(calc, QStringLiteral("calculator_rpn"));
    calc->close();
}

TEST_F(CalculatorWindowTest, TheDisplayMatchesItsGoldenPicture)
{
    TfrmCalculator calc(nullptr, nullptr);
    calc.engine().drawEntry();
    QTest::keyClicks(&calc, QStringLiteral("-1234.5"));  // "-" is an operator: the entry is 1234.5
    // The sign is inverted through the engine, because the "-" key would subtract.
    calc.engine().press(TCalculatorKey::InvertSign);
    EXPECT_EQ(x(&calc), QStringLiteral("-1234.50"));
    // grab() renders the widget off screen, so this calculator never has to be shown. The same
    // display is grabbed again after the error.
    QWidget* display = calc.display(TCalculatorEngine::lineX);
    EXPECT_TRUE(
        quillory::test::matchesGolden(display->grab().toImage(), QStringLiteral("calculator_display"), 0, 0, kGolden));
    QTest::keyClicks(&calc, QStringLiteral("/0="));
    EXPECT_TRUE(
        quillory::test::matchesGolden(display->grab().toImage(), QStringLiteral("calculator_error"), 0, 0, kGolden));
}

// Opens the paste calculator on the edit, runs `act` in it, and returns when it closed.
void withPasteCalculator(TRealEdit& edit, const std::function<void(TfrmCalculator&)>& act)
{
    // The timer must be queued before the click below, since that click only returns once the
    // calculator has closed. Capturing act by reference is valid for the same reason: this
    // function is still running when the timer fires.
    QTimer::singleShot(0, &edit, [&act] {
        TfrmCalculator* calc = TfrmCalculator::pasteCalculator();
        ASSERT_NE(calc, nullptr);
        act(*calc);
        // The pointer is fetched again because act may already have closed the calculator by
        // pasting, and calc must not be used after that.
        if (TfrmCalculator::pasteCalculator())
            TfrmCalculator::pasteCalculator()->close();
    });
    QTest::mouseClick(edit.button(), Qt::LeftButton);
}

TEST_F(CalculatorWindowTest, PasteToHandsTheEditATextItReadsExactly)
{
    for (const char* name : {"en_US", "de_DE"}) {
        TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QString::fromLatin1(name))));
        QWidget window;
        auto* edit = new TRealEdit(&window);
        edit->setGeometry(10, 10, 160, 24);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Starts from a value unlike the expected ones, so that 2.41 can only come from the paste.
        edit->setValue(10.0);
        withPasteCalculator(*edit, [&](TfrmCalculator& calc) {
            EXPECT_TRUE(calc.isModal());
            EXPECT_EQ(calc.engine().logic(), TCalculatorEngine::algebraicLogic);
            EXPECT_TRUE(calc.key(QStringLiteral("cmdPasteTo"))->isEnabled());
            // The window opens with its corner at the edit's lower left: the point (0, 24) in the
            // edit, mapped to the screen.
            EXPECT_EQ(calc.pos(), edit->mapToGlobal(QPoint(0, edit->height())));
            calc.decimalPlacesBar()->setValue(5);
            QTest::keyClicks(&calc, QStringLiteral("2"));
            // The root of a typed entry is rounded to two places even in floating point, so 2
            // gives 1.41 and adding 1 gives exactly 2.41, not 2.414213562373.
            QTest::mouseClick(calc.key(QStringLiteral("cmdSQRT")), Qt::LeftButton);
            QTest::keyClicks(&calc, QStringLiteral("+1="));
            quillory::test::saveScreen(&calc, QStringLiteral("calculator_paste_") + QString::fromLatin1(name));
            QTest::mouseClick(calc.key(QStringLiteral("cmdPasteTo")), Qt::LeftButton);
        });
        // Compared without a tolerance. Under de_DE a decimal mark that was lost on the way would
        // give 241.
        EXPECT_EQ(edit->getValue(), 2.41) << name << " " << edit->text().toStdString();
        // Formatting the text anew and reading it again must not shift the value.
        edit->reformat();
        EXPECT_EQ(edit->getValue(), 2.41) << name;

        // A failed answer is not pasted; Close After Paste closes the window.
        TfrmCalculator::setCloseAfterPaste(true);
        withPasteCalculator(*edit, [](TfrmCalculator& calc) {
            QTest::keyClicks(&calc, QStringLiteral("1/0="));
            QTest::mouseClick(calc.key(QStringLiteral("cmdPasteTo")), Qt::LeftButton);
            // With Close After Paste on, a paste would have closed the window, so a window still
            // open shows that "Error" was refused.
            EXPECT_NE(TfrmCalculator::pasteCalculator(), nullptr);
            QTest::keyClicks(&calc, QStringLiteral("C7"));
            QTest::mouseClick(calc.key(QStringLiteral("cmdPasteTo")), Qt::LeftButton);
        });
        EXPECT_EQ(edit->getValue(), 7.0);
        // Put back before the next locale, whose first part runs with the setting off.
        TfrmCalculator::setCloseAfterPaste(false);
    }
}

TEST_F(CalculatorWindowTest, ReadOnlyAndDisabledEditsAreNotChanged)
{
    QWidget window;
    auto* edit = new TRealEdit(&window);
    edit->setGeometry(10, 10, 160, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit->setText(QStringLiteral("12"));
    edit->setReadOnly(true);
    withPasteCalculator(*edit, [](TfrmCalculator& calc) {
        EXPECT_FALSE(calc.key(QStringLiteral("cmdPasteTo"))->isEnabled());
        QTest::keyClicks(&calc, QStringLiteral("99"));
        // click() does nothing on a disabled Qt button, so the 99 stays in the calculator.
        calc.key(QStringLiteral("cmdPasteTo"))->click();
    });
    EXPECT_EQ(edit->text(), QStringLiteral("12"));

    // Disabled while the calculator is open.
    edit->setReadOnly(false);
    withPasteCalculator(*edit, [&](TfrmCalculator& calc) {
        QTest::keyClicks(&calc, QStringLiteral("99"));
        // The edit was still enabled when the calculator opened, so the state found at opening is
        // not enough to decide whether to paste.
        edit->setEnabled(false);
        calc.key(QStringLiteral("cmdPasteTo"))->click();
    });
    EXPECT_EQ(edit->getValue(), 12.0);

    // No paste calculator while the free one is open.
    edit->setEnabled(true);
    TfrmCalculator::showCalculator();
    // Called without the helper's timer, as no window is expected to open. The free calculator
    // stays open and TearDown deletes it.
    TfrmCalculator::showForEdit(edit);
    EXPECT_EQ(TfrmCalculator::pasteCalculator(), nullptr);
}

}  // namespace
