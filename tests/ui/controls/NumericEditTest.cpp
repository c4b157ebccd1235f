// The numeric edit, button edit, memo and notepad on real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <random>

#include "platform/SystemLocale.h"
#include "support/WidgetPictures.h"
#include "ui/controls/ButtonEdit.h"
#include "ui/controls/Calculator.h"
#include "ui/controls/LiteMemo.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/Notepad.h"
#include "ui/controls/RealEdit.h"
#include "ui/framework/ClipboardController.h"

namespace {

// Puts the named locale in force for the whole program while the object lives. The amount checks
// build their expected texts from fixed marks, so a test declares one of these before it formats
// or reads anything.
class LocaleScope {
public:
    explicit LocaleScope(const char* name)
    {
        TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QString::fromLatin1(name))));
    }
    // Clears the override and does not bring back an earlier one, so scopes do not stack: when an
    // inner scope ends, the outer scope's locale is gone too.
    ~LocaleScope() { TSystemLocale::setOverride(std::nullopt); }
};

// Two edits on a window, so that the focus can leave the one under test.
struct EditWindow {
    // Waits until the window is active, because Qt gives keyboard focus to a widget only in the
    // active window. Without it typeAndLeave() would move no focus and the field would never be
    // left. Both edits are children of the window and are deleted with it.
    EditWindow()
    {
        window.resize(300, 80);
        edit = new TRealEdit(&window);
        edit->setGeometry(10, 10, 160, 24);
        other = new TRealEdit(&window);
        other->setGeometry(10, 44, 160, 24);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Replaces the field's text by real key events, one a character, then moves the focus to the
    // other edit. That focus change is what makes the field reformat, so the text to check is the
    // one found after this returns.
    void typeAndLeave(const QString& text)
    {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        other->setFocus();
    }
    QWidget window;
    TRealEdit* edit;
    TRealEdit* other;
};

// The parameter is the locale's name, handed to LocaleScope at the start of the test.
class RealEditRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(RealEditRoundTrip, ShownAmountsReadBackExactly)
{
    const LocaleScope scope(GetParam());
    // Do not add -1.0 here: the field shows that value as an empty text, which checkText() reports
    // as Empty and not as Amount.
    const double amounts[] = {0.0, 0.01, 1.5, 12.5, 999.99, 1234.5, 1234567.89, -5.0, -1234.56, 100000000.1};
    TRealEdit edit;
    struct Settings {
        bool thousands, currency;
        int places;
    };
    // Each row sets all three properties on the one shared edit, so nothing carries over from the
    // row before. With three places 1234.5 is shown as 1234.500 before the marks of the locale are
    // put in.
    const Settings settings[] = {
        {true, true, 2}, {true, false, 2}, {false, true, 2}, {false, false, 2}, {false, false, 3}};
    for (const Settings& s : settings) {
        edit.setThousandsSeparator(s.thousands);
        edit.setCurrencySymbol(s.currency);
        edit.setFixedDecimalPlaces(s.places);
        for (const double amount : amounts) {
            edit.setValue(amount);
            // The comparison is exact, without a tolerance: the shown text must lead back to the
            // very same double, also for values such as 0.01 that have no exact binary form.
            EXPECT_EQ(edit.getValue(), amount) << GetParam() << " " << edit.text().toStdString();
            double read = 0.0;
            EXPECT_EQ(TRealEdit::checkText(edit.text(), &read), numbertext::TAmountText::Amount)
                << edit.text().toStdString();
            EXPECT_EQ(read, amount) << edit.text().toStdString();
            // Leaving the field changes nothing.
            const QString shown = edit.text();
            // Formatting must be stable: reading the shown text and writing it again has to give
            // the same characters, or an amount could drift each time the user passes through the
            // field.
            edit.reformat();
            EXPECT_EQ(edit.text(), shown);
        }
    }
    // What the user types in the locale's own way, and plain numbers.
    const TSystemLocale& locale = TSystemLocale::current();
    // Built from the marks in force, so it is 1,234.5 under en_US and 1.234,5 under de_DE; both
    // must read as 1234.5.
    const QString typed = QStringLiteral("1") + locale.groupSeparator + QStringLiteral("234") +
        locale.decimalSeparator + QStringLiteral("5");
    EXPECT_EQ(TRealEdit::readValue(typed), 1234.5);
    EXPECT_EQ(TRealEdit::readValue(QStringLiteral("1234") + locale.decimalSeparator + QStringLiteral("5")), 1234.5);
    // Under de_DE the point is the group mark, yet with four digits before it and one after it
    // this is no grouped number, and the point is read as the decimal mark.
    EXPECT_EQ(TRealEdit::readValue(QStringLiteral("1234.5")), 1234.5);
    EXPECT_EQ(TRealEdit::readValue(QStringLiteral("12")), 12.0);

    // Plain numbers as lists show them, up to fifteen digits with any number of them
    // after the locale's decimal mark, and a mark with no digit on one side: each reads
    // as the double nearest to its decimal value.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> digit(0, 9);
    // Up to 16 digits are drawn, which reaches past the 14-digit 10000000000000 where TooLarge
    // begins, so both outcomes at the end of the loop occur.
    std::uniform_int_distribution<int> length(1, 16);
    for (int i = 0; i < 5000; ++i) {
        QString digits;
        for (int n = length(random); n > 0; --n)
            digits += QChar(u'0' + digit(random));
        // Both ends are included: 0 puts the mark before the first digit, as in .5, and
        // digits.size() puts it after the last, as in 12.
        const qsizetype point = std::uniform_int_distribution<qsizetype>(0, digits.size())(random);
        const bool negative = digit(random) < 3;
        QString plain = (negative ? QStringLiteral("-") : QString()) + digits;
        QString shown = plain;
        // A position behind the last digit gets its mark in one case of ten; otherwise the number
        // stays whole. The extra digit is drawn only for that position, so reordering the
        // condition would change all the numbers that follow.
        if (point < digits.size() || digit(random) == 0) {
            // Skips the minus sign, which is in plain but not in digits: for -123 and point 1 this
            // is 4 - 3 + 1 = 2, giving -1.23. It is worked out before either insert, while plain
            // and shown are still equal.
            const qsizetype at = plain.size() - digits.size() + point;
            plain.insert(at, QLatin1Char('.'));
            shown.insert(at, locale.decimalSeparator);
        }
        bool ok = false;
        // The C locale's reading of the text with a point is the reference. ASSERT is used from
        // here on so that the first bad number ends the test instead of filling the log with
        // thousands.
        const double expected = QLocale::c().toDouble(plain, &ok);
        ASSERT_TRUE(ok) << plain.toStdString();
        ASSERT_EQ(TRealEdit::readValue(shown), expected) << shown.toStdString();
        // The same number is an amount, up to the largest kept to the cent.
        double amount = 0.0;
        const numbertext::TAmountText reading = TRealEdit::checkText(shown, &amount);
        // Values from 9999999999999.99 up to 10000000000000 are left unchecked here, because the
        // outcome there depends on rounding to the cent. The table of amounts further down holds
        // fixed cases for that gap.
        if (std::fabs(expected) < 9999999999999.99) {
            ASSERT_EQ(reading, numbertext::TAmountText::Amount) << shown.toStdString();
            ASSERT_EQ(amount, expected) << shown.toStdString();
        } else if (std::fabs(expected) >= 10000000000000.0) {
            ASSERT_EQ(reading, numbertext::TAmountText::TooLarge) << shown.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, RealEditRoundTrip, ::testing::Values("en_US", "de_DE", "fr_FR"));

TEST(RealEditTest, FormatsAndReadsAsTheFieldShowsThem)
{
    const LocaleScope scope("en_US");
    struct Case {
        double value;
        bool thousands, currency;
        int places;
        const char* text;
    };
    // The places decide more than the digits: with 0 places 1234.6 becomes 1235 without sign or
    // groups, and with 4 places 1234.5 still shows two. A negative value that rounds to zero loses
    // its minus, so -0.001 gives 0.00. The double for 1.005 lies just below it, yet the result
    // must be $1.01.
    const Case cases[] = {
        {1234.5, true, true, 2, "$1,234.50"}, {1234.5, false, false, 3, "1234.500"},
        {1234.6, true, true, 0, "1235"},      {1234.5, true, true, 4, "$1,234.50"},
        {-5.0, true, true, 2, "-$5.00"},      {1234.5, true, false, 2, "1,234.50"},
        {1234.5, false, true, 2, "$1234.50"}, {1.005, true, true, 2, "$1.01"},
        {-0.001, false, false, 2, "0.00"},
        // Halves as the decimal form reads them, whatever the binary value is.
        {2.675, false, false, 2, "2.68"},     {-0.125, false, false, 2, "-0.13"},
        {0.015, false, false, 2, "0.02"},     {99999999.995, true, false, 2, "100,000,000.00"},
        {1.0049, false, false, 2, "1.00"},    {-0.004, true, true, 2, "$0.00"},
        {-1234567.891, true, true, 2, "-$1,234,567.89"}, {123456789012.34, true, false, 2, "123,456,789,012.34"},
        {1e15, false, false, 2, "1000000000000000.00"},  {0.0, true, true, 2, "$0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRealEdit::formatValue(c.value, c.thousands, c.currency, c.places).toStdString(), c.text);

    // An empty or blank text reads as -1.0 and an unreadable one as 0.0, so a caller of
    // readValue() cannot tell either from a real amount; checkText() can. In 0,5 the comma cannot
    // be a group mark, having one digit after it, and is taken as the decimal mark.
    const std::pair<const char*, double> reads[] = {
        {"", -1.0},   {"  ", -1.0},           {"$1,234.56", 1234.56}, {"-$5.00", -5.0},  {"(1,234.50)", -1234.5},
        {"abc", 0.0}, {" 1,234.50 ", 1234.5}, {"0,5", 0.5},           {"1.5E-7", 1.5e-7}};
    for (const auto& [text, value] : reads)
        EXPECT_EQ(TRealEdit::readValue(QString::fromLatin1(text)), value) << text;

    {
        // This replaces the en_US override, and the end of the block clears it. The checks after
        // the block therefore run without an override and must not depend on a locale's marks.
        const LocaleScope german("de_DE");
        // The marks follow the locale but the sign does not: it stays a dollar, before the number.
        EXPECT_EQ(TRealEdit::formatValue(1234.5, true, true, 2), QStringLiteral("$1.234,50"));
        // A decimal comma never turns 1234.50 into 1.2345.
        EXPECT_EQ(TRealEdit::readValue(QStringLiteral("$1.234,50")), 1234.5);
        // Three digits after a single point make it a group mark in this locale, so the result is
        // a thousand times what en_US would read.
        EXPECT_EQ(TRealEdit::readValue(QStringLiteral("1.234")), 1234.0);
        EXPECT_EQ(TRealEdit::readValue(QStringLiteral("(1.234,50)")), -1234.5);
    }

    TRealEdit edit;
    // -1.0 stands for no value: it is written as an empty text, and an empty text reads back as
    // -1.0.
    edit.setValue(-1.0);
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_EQ(edit.getValue(), -1.0);
    edit.setText(QStringLiteral("12.5"));
    // With the floating decimal point on, setValue() leaves the text alone, so the 12.5 set before
    // must survive the 99.0.
    edit.setFloatingDecimalPoint(true);
    edit.setValue(99.0);
    EXPECT_EQ(edit.text(), QStringLiteral("12.5"));
}

// Amounts as people write them, told from texts that are none, in four locales: the value
// read is the one the field reads and shows once it is left.
TEST(RealEditTest, AmountsAreToldFromTextsThatAreNone)
{
    using R = numbertext::TAmountText;
    // The no-break space and its narrow form look like a plain space in a failure message, so they
    // are named here and joined into the German and French texts.
    const QString nbsp(QChar(0x00A0));
    const QString narrow(QChar(0x202F));
    // Groups after the first need exactly three digits, so 1,234,567 is an amount while 1,234,5
    // and 1234,567.89 are none. The limit holds after rounding to the cent: 9999999999999.996
    // would become 10000000000000.00 and is TooLarge. For rows that are no Amount the value is a
    // filler and is not compared.
    const struct {
        const char* locale;
        QString text;
        R reading;
        double value;
    } cases[] = {
        {"en_US", QStringLiteral("$1,234.56"), R::Amount, 1234.56},
        {"en_US", QStringLiteral(" 1234.56 "), R::Amount, 1234.56},
        {"en_US", QStringLiteral("-$5.00"), R::Amount, -5.0},
        {"en_US", QStringLiteral("$-5"), R::Amount, -5.0},
        {"en_US", QStringLiteral("(1,234.50)"), R::Amount, -1234.5},
        {"en_US", QStringLiteral("1,234,567"), R::Amount, 1234567.0},
        {"en_US", QStringLiteral(".5"), R::Amount, 0.5},
        {"en_US", QStringLiteral("0,5"), R::Amount, 0.5},  // the marks the other way round
        {"en_US", QStringLiteral("12 $"), R::Amount, 12.0},
        {"en_US", QStringLiteral("1.5E-7"), R::Amount, 1.5e-7},
        {"en_US", QStringLiteral("9,999,999,999,999.99"), R::Amount, 9999999999999.99},
        {"en_US", QStringLiteral("-9999999999999.99"), R::Amount, -9999999999999.99},
        {"en_US", QString(), R::Empty, 0.0},
        {"en_US", QStringLiteral("   "), R::Empty, 0.0},
        {"en_US", QStringLiteral("abc"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("12a.50"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("12 34"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("12.3.4"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("1,2,3"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("1,234,5"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("1234,567.89"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("1.234.567"), R::NotAnAmount, 0.0},  // read as 1234.567 otherwise
        {"en_US", QStringLiteral("n/a"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("$"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("-"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("--5"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("5-"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("-(5)"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("$$5"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("12e"), R::NotAnAmount, 0.0},
        {"en_US", QStringLiteral("€5"), R::NotAnAmount, 0.0},  // not this locale's sign
        {"en_US", QStringLiteral("10000000000000"), R::TooLarge, 0.0},
        {"en_US", QStringLiteral("9999999999999.996"), R::TooLarge, 0.0},
        {"en_US", QStringLiteral("12."), R::Amount, 12.0},
        {"en_US", QStringLiteral("1E20"), R::TooLarge, 0.0},
        {"en_GB", QStringLiteral("£1,234.56"), R::Amount, 1234.56},
        {"en_GB", QStringLiteral("-£5"), R::Amount, -5.0},
        {"en_GB", QStringLiteral("£12a"), R::NotAnAmount, 0.0},
        {"de_DE", QStringLiteral("1.234,56") + nbsp + QStringLiteral("€"), R::Amount, 1234.56},
        {"de_DE", QStringLiteral("$1.234,56"), R::Amount, 1234.56},
        {"de_DE", QStringLiteral("$1,234.56"), R::Amount, 1234.56},  // the program's own form
        {"de_DE", QStringLiteral("1,234"), R::Amount, 1.234},
        {"de_DE", QStringLiteral("1.234"), R::Amount, 1234.0},
        {"de_DE", QStringLiteral("12.50"), R::Amount, 12.5},
        {"de_DE", QStringLiteral("-1.234.567,89"), R::Amount, -1234567.89},
        {"de_DE", QStringLiteral("12,50.1"), R::NotAnAmount, 0.0},
        {"de_DE", QStringLiteral("1.2.3"), R::NotAnAmount, 0.0},
        {"de_DE", QStringLiteral("12 34"), R::NotAnAmount, 0.0},
        {"fr_FR", QStringLiteral("1") + narrow + QStringLiteral("234,56") + narrow + QStringLiteral("€"), R::Amount,
         1234.56},
        {"fr_FR", QStringLiteral("1 234,56"), R::Amount, 1234.56},
        {"fr_FR", QStringLiteral("12 34"), R::NotAnAmount, 0.0},
    };
    // The locale is set anew for each row and cleared at its end, so rows can be added in any
    // order. The trace names the row, since all of them fail on the same lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << " \"" << c.text.toStdString() << "\"");
        const LocaleScope scope(c.locale);
        double value = 0.0;
        EXPECT_EQ(TRealEdit::checkText(c.text, &value), c.reading);
        if (c.reading == R::Amount) {
            EXPECT_EQ(value, c.value);
            // readValue() has to agree with checkText() wherever the latter finds an amount;
            // otherwise a text accepted by the check would be stored as another value.
            EXPECT_EQ(TRealEdit::readValue(c.text), c.value);
        }
    }
}

// A field that keeps unreadable texts rewrites an amount when it is left, and leaves any
// other text as typed; one that does not (the line items' fields) writes what it read.
TEST(RealEditTest, AFieldThatKeepsUnreadableTextsRewritesOnlyAmounts)
{
    const LocaleScope scope("de_DE");
    EditWindow w;
    w.edit->setKeepsUnreadable(true);
    // An amount in the other form, $1,234.56, is rewritten with the German marks. The last text is
    // a well-formed number of 14 digits but too large to keep, so it stays as typed just as abc
    // does.
    const std::pair<const char*, const char*> leaving[] = {
        {"1234,5", "$1.234,50"}, {"$1,234.56", "$1.234,56"}, {"abc", "abc"},
        {"12,3,4", "12,3,4"},    {"12 34", "12 34"},         {"99999999999999", "99999999999999"},
    };
    for (const auto& [typed, shown] : leaving) {
        w.typeAndLeave(QString::fromLatin1(typed));
        EXPECT_EQ(w.edit->text(), QString::fromLatin1(shown)) << typed;
    }
    // Now the unreadable text is replaced: abc reads as 0.0, and that is written as a zero amount,
    // so what the user typed is lost.
    w.edit->setKeepsUnreadable(false);
    w.typeAndLeave(QStringLiteral("abc"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("$0,00"));

    // The longest text the field writes, and the largest amount it keeps.
    EXPECT_EQ(w.edit->largestText(), QStringLiteral("$9.999.999.999.999,99"));
    // The largest text has 21 characters; the one more is the room for a minus sign, as in
    // -$9.999.999.999.999,99.
    EXPECT_EQ(w.edit->longestTextLength(), 22);
}

TEST(RealEditTest, LeavingTheFieldReformatsAndTheButtonFollowsEnabled)
{
    const LocaleScope scope("de_DE");
    EditWindow w;
    w.typeAndLeave(QStringLiteral("1234,5"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("$1.234,50"));
    EXPECT_EQ(w.edit->getValue(), 1234.5);
    // Leaving it again keeps the value.
    w.edit->setFocus();
    // This time the field reads its own text, $1.234,50, so the point must be taken as a group
    // mark for the value to stay 1234.5.
    w.other->setFocus();
    EXPECT_EQ(w.edit->getValue(), 1234.5);

    // With the refresh off, leaving the field no longer formats: 77 does not become $77,00.
    w.edit->setRefreshOnExit(false);
    w.typeAndLeave(QStringLiteral("77"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("77"));

    w.edit->setEnabled(false);
    EXPECT_FALSE(w.edit->button()->isEnabled());
    w.edit->setEnabled(true);
    EXPECT_TRUE(w.edit->button()->isEnabled());

    w.edit->setBorderStyle(TBorderStyle::bsNone);
    EXPECT_TRUE(w.edit->button()->autoRaise());
    // The edit is 160 by 24. Without a border the button keeps one pixel free on each outer side:
    // it runs from 139 to 159 and is 24 - 2 = 22 high.
    EXPECT_EQ(w.edit->button()->geometry(), QRect(160 - 21, 1, 20, 22));
    w.edit->setBorderStyle(TBorderStyle::bsSingle);
    EXPECT_FALSE(w.edit->button()->autoRaise());
    // With a border the margin is two pixels, so the button starts at 138 and is 24 - 4 = 20 high.
    EXPECT_EQ(w.edit->button()->geometry(), QRect(160 - 22, 2, 20, 20));
    quillory::test::saveScreen(&w.window, QStringLiteral("real_edit"));
}

// A typed amount and one pasted from the calculator are changes of the field (OnChange);
// the field writing an amount again in full (when it is left, or before the calculator
// opens) is not.
TEST(RealEditTest, OnChangeIsEveryChangeButTheFieldsOwnRewrite)
{
    const LocaleScope scope("en_US");
    EditWindow w;
    QSignalSpy changes(w.edit, &TLiteEdit::OnChange);
    w.typeAndLeave(QStringLiteral("12.5"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("$12.50"));
    // The field starts empty, so the clear() in typeAndLeave() adds no change, and the four are
    // the characters of 12.5.
    EXPECT_EQ(changes.count(), 4) << "one a typed character, none for the reformatting";
    changes.clear();
    w.edit->setText(QStringLiteral("7"));
    EXPECT_EQ(changes.count(), 1);
    // Must be queued before the click: the calculator runs inside the click, which returns only
    // after the calculator is closed. The timer fires in the meantime, works out 8, pastes it and
    // closes the calculator so that the test can go on.
    QTimer::singleShot(0, w.edit, [] {
        TfrmCalculator* calc = TfrmCalculator::pasteCalculator();
        QTest::keyClicks(calc, QStringLiteral("2*4="));
        QTest::mouseClick(calc->key(QStringLiteral("cmdPasteTo")), Qt::LeftButton);
        calc->close();
    });
    QTest::mouseClick(w.edit->button(), Qt::LeftButton);
    EXPECT_EQ(w.edit->getValue(), 8.0);
    EXPECT_EQ(changes.count(), 2) << "the 7 written as $7.00 is none; the pasted 8.00 is one";
}

TEST(ButtonEditTest, TheButtonRaisesItsEventAndTheEditorCanBeLocked)
{
    QWidget window;
    auto* edit = new TButtonEdit(&window);
    edit->setGeometry(10, 10, 160, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QObject* heard = nullptr;
    // The event passes the edit itself as the sender, not the inner button that was clicked.
    QObject::connect(edit, &TButtonEdit::OnButtonClick, edit, [&](QObject* sender) { heard = sender; });
    QTest::mouseClick(edit->button(), Qt::LeftButton);
    EXPECT_EQ(heard, edit);
    EXPECT_EQ(edit->getButtonWidth(), 20);

    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    edit->setText(QStringLiteral("kept"));
    // Locks the text against the user, while the button stays usable. The text is set before this
    // and selected after it, so that any paste or cut let through would change all of it and show
    // up.
    edit->setEditorEnabled(false);
    edit->setFocus();
    edit->selectAll();
    QTest::keySequence(edit, QKeySequence::Paste);
    edit->paste();
    edit->cut();
    QTest::keySequence(edit, QKeySequence::Cut);
    EXPECT_EQ(edit->text(), QStringLiteral("kept"));
    // The Edit menu's Cut and Paste act on the focused edit: they are refused alike, and
    // Cut leaves the clipboard as it was.
    TClipboardController& editMenu = TClipboardController::instance();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QCoreApplication::processEvents();
    // Without this the refusals below would prove nothing: with the focus elsewhere the menu would
    // not reach this edit, and its text would stay the same anyway.
    ASSERT_EQ(QApplication::focusWidget(), edit);
    edit->selectAll();
    editMenu.paste();
    EXPECT_EQ(edit->text(), QStringLiteral("kept"));
    edit->deselect();
    editMenu.cut();
    EXPECT_EQ(edit->text(), QStringLiteral("kept"));
    // Checks the other half of a refused Cut: had it copied before refusing to delete, the
    // clipboard would hold kept.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("pasted"));
    edit->setEditorEnabled(true);
    // Nothing has been selected again since deselect(), yet Cut on the unlocked edit takes the
    // whole text and puts it on the clipboard.
    editMenu.cut();
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    // The last Cut left kept on the clipboard, so another text is needed to see that the paste
    // took place.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    edit->selectAll();
    edit->paste();
    EXPECT_EQ(edit->text(), QStringLiteral("pasted"));

    edit->setEnabled(false);
    EXPECT_FALSE(edit->button()->isEnabled());
}

// Runs the memo's notepad, lets `act` work on it, and returns when it has closed.
void withNotepad(TLiteMemo& memo, const std::function<void(TfrmNotepad&)>& act)
{
    // The timer defers act until the notepad handles events, as the signal comes while it is still
    // being opened. act must close the notepad, or buttonClick() does not return. Because that
    // call waits, holding act by reference is enough.
    const QMetaObject::Connection c = QObject::connect(
        &memo, &TLiteMemo::notepadOpened, &memo,
        [&](TfrmNotepad* notepad) { QTimer::singleShot(0, notepad, [notepad, &act] { act(*notepad); }); });
    memo.buttonClick();
    // The memo is used for several notepads in turn. A connection left behind would run an earlier
    // act as well, through a reference that is no longer valid.
    QObject::disconnect(c);
}

TEST(LiteMemoTest, TheNotepadEditsTheTextAndLeavesReadOnlyMemosAlone)
{
    QWidget window;
    window.resize(320, 200);
    auto* memo = new TLiteMemo(&window);
    memo->setGeometry(10, 10, 300, 120);
    memo->setPlainText(QStringLiteral("Claim 2024-117\nsent to the insurer"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The button sits in the lower right corner, two pixels from both edges: 278, 98 in a memo of
    // 300 by 120.
    EXPECT_EQ(memo->button()->geometry(), QRect(300 - 22, 120 - 22, 20, 20));

    // Cancel leaves the memo as it was.
    withNotepad(*memo, [](TfrmNotepad& n) {
        EXPECT_EQ(n.windowTitle(), QStringLiteral("Notepad"));
        EXPECT_EQ(n.memo()->toPlainText(), QStringLiteral("Claim 2024-117\nsent to the insurer"));
        n.memo()->setPlainText(QStringLiteral("changed"));
        QTest::mouseClick(n.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Claim 2024-117\nsent to the insurer"));

    // OK takes the edited lines.
    withNotepad(*memo, [](TfrmNotepad& n) {
        quillory::test::saveScreen(&n, QStringLiteral("notepad"));
        n.memo()->appendPlainText(QStringLiteral("answered 3/2"));
        QTest::mouseClick(n.okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Claim 2024-117\nsent to the insurer\nanswered 3/2"));

    // A read-only memo is shown read-only and not changed by OK; nor is a disabled one.
    for (const bool disable : {false, true}) {
        // One state at a time: the first round is read-only but enabled, the second writable but
        // disabled, so each has to protect the text by itself.
        memo->setReadOnly(!disable);
        memo->setEnabled(!disable);
        withNotepad(*memo, [](TfrmNotepad& n) {
            EXPECT_TRUE(n.memo()->isReadOnly());
            // Read-only stops the user's typing but not setPlainText(), so OK is pressed on a text
            // that really differs from the memo's.
            n.memo()->setPlainText(QStringLiteral("overwritten"));
            QTest::mouseClick(n.okButton(), Qt::LeftButton);
        });
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("Claim 2024-117\nsent to the insurer\nanswered 3/2")) << disable;
    }
    memo->setReadOnly(false);
    memo->setEnabled(true);

    // Focus colours.
    auto* other = new TLiteMemo(&window);
    other->setGeometry(10, 140, 300, 50);
    // A child made after its window is shown stays hidden until it is shown itself, and a hidden
    // widget cannot take the focus.
    other->show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    memo->setFocus();
    EXPECT_EQ(memo->shownColor(), 0xC0FFFFu);
    other->setFocus();
    // The colour must go back when the focus moves on, not only change when it arrives.
    EXPECT_EQ(memo->shownColor(), clWindow);
    quillory::test::saveScreen(&window, QStringLiteral("memo"));
}

}  // namespace
