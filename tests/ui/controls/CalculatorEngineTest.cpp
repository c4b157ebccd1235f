// The calculator's logic without a window: key sequences against the display, in both
// logics and under a decimal point and a decimal comma.
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/SystemLocale.h"
#include "ui/controls/CalculatorEngine.h"

namespace {

using K = TCalculatorKey;

// Keys written as characters: digits, ".", "+", "-", "*", "/", "=", and
//   E Enter   r roll   C clear   c clear entry   Q square root   I reciprocal
//   s sine    o cosine t tangent x natural exponent  l natural log  L common log  n sign
//   D degrees F floating point (decimal places -1)   0..4 after "P": decimal places
void run(TCalculatorEngine& engine, const QString& keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        switch (c.unicode()) {
        case u'E': engine.press(K::Enter); break;
        case u'r': engine.press(K::RollStack); break;
        case u'C': engine.press(K::Clear); break;
        case u'c': engine.press(K::ClearEntry); break;
        case u'Q': engine.press(K::SquareRoot); break;
        case u'I': engine.press(K::Reciprocal); break;
        case u's': engine.press(K::Sine); break;
        case u'o': engine.press(K::Cosine); break;
        case u't': engine.press(K::Tangent); break;
        case u'x': engine.press(K::NaturalExponent); break;
        case u'l': engine.press(K::NaturalLog); break;
        case u'L': engine.press(K::CommonLog); break;
        case u'n': engine.press(K::InvertSign); break;
        case u'D': engine.setDegrees(true); break;
        case u'F': engine.setDecimalPlaces(TCalculatorEngine::floatingPoint); break;
        case u'P': engine.setDecimalPlaces(keys.at(++i).digitValue()); break;
        case u' ': break;
        default: ASSERT_TRUE(engine.type(c)) << "no key " << QString(c).toStdString();
        }
    }
}

struct Case {
    int logic;
    const char* keys;
    const char* x;  // the X line
    const char* y = "";  // the Y line (RPN), "" when not checked
};

constexpr int A = TCalculatorEngine::algebraicLogic;
constexpr int R = TCalculatorEngine::rpnLogic;

const Case kCases[] = {
    // Algebraic: strictly left to right, the last entry stays readable.
    {A, "2+3=", "5.00"},
    {A, "2+3*4=", "20.00"},
    {A, "2+3*", "5.00"},
    {A, "5/0=", "Error"},
    {A, "5/0=2=", "2.50"},
    {A, "2+=", "4.00"},
    {A, "10-4=", "6.00"},
    {A, "7/2=", "3.50"},
    {A, "1.", "1.00"},
    {A, "1.5", "1.50"},
    {A, "F1.5", "1.5"},
    {A, "F1.", "1"},
    {A, "1..5", "1.50"},  // a second point is not typed
    {A, "2Q", "1.41"},
    {A, "2Q*2=", "2.82"},  // the entry was rounded to 1.41
    {A, "2+Q", "1.41"},  // with no entry: the accumulator
    {A, "1+x", "2.72"},
    {A, "1+xl", "1.00"},
    {A, "D90s", "1.00"},
    {A, "90s", "0.89"},
    {A, "100L", "2.00"},
    {A, "0I", "Error"},
    {A, "0l", "Error"},
    {A, "9nQ", "Error"},
    {A, "5n", "-5.00"},
    {A, "12c", "0.00"},
    {A, "12+3C", "0.00"},
    {A, "12+3C4=", "0.00"},  // nothing pending after C: the accumulator (0) stays
    {A, "4=", "0.00"},  // with nothing pending "=" leaves the accumulator as it is
    {A, "2+3==", "5.00"},
    {A, "2+3=4=", "5.00"},
    // C and CE start a new number; the old characters are still read until then.
    {A, "2+3c=", "5.00"},
    {A, "2+3c4=", "6.00"},
    {A, "2+3C+=", "6.00"},
    {A, "P01.5", "2"},
    {A, "P41.23456", "1.2346"},
    {A, "F1/3=", "0.333333333333"},
    {A, "F2Q", "1.41"},
    {A, "F2+Q", "1.414213562373"},
    // Too wide for 13 cells: "Error", never a number missing its leftmost digits.
    {A, "99999999999*99999999999=", "Error"},
    {A, "F123456789*987654321=", "1.219326311E17"},
    {A, "1234567890123", "12345678901.00"},  // typing stops where the display ends
    {A, "F1234567890123456", "1234567890123"},
    // RPN: the stack, the lift, and the entry as the right operand.
    {R, "2E3+", "5.00", ""},
    {R, "1E2E3+", "5.00", "1.00"},
    {R, "1E2E3+4", "4.00", "5.00"},
    {R, "12=3", "3.00", "12.00"},
    {R, "2E3E+", "6.00", "2.00"},
    {R, "6E3/", "2.00", ""},
    {R, "6E3-", "3.00", ""},
    // A division by zero leaves the stack as it was.
    {R, "5E0/", "Error", "5.00"},
    {R, "5E0/2/", "2.50", ""},
    // With no entry a function acts on X and replaces it.
    {R, "2E3+Q", "2.24", ""},
    {R, "2E3+Q2*", "4.47", ""},
    {R, "4E9Q+", "7.00", ""},
    {R, "0E", "0.00", "0.00"},
    {R, "1E2E3r", "2.00", "1.00"},
    {R, "9E7c", "0.00", "9.00"},
    // C clears neither the stack nor the entry's characters: 3 stays the right operand.
    {R, "5E3C+", "8.00", ""},
    {R, "5E3c+", "8.00", ""},
    {R, "5E3c4+", "9.00", ""},
};

class CalculatorEngineTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        TSystemLocale::setOverride(TSystemLocale::fromLocale(QLocale(QString::fromLatin1(GetParam()))));
    }
    void TearDown() override { TSystemLocale::setOverride(std::nullopt); }
};

TEST_P(CalculatorEngineTest, KeySequencesShowTheirResults)
{
    for (const Case& c : kCases) {
        TCalculatorEngine engine(c.logic);
        engine.drawEntry();
        run(engine, QString::fromLatin1(c.keys));
        const std::string where = std::string(c.logic == A ? "algebraic " : "RPN ") + c.keys;
        EXPECT_EQ(engine.lineText(TCalculatorEngine::lineX).toStdString(), c.x) << where;
        if (*c.y) {
            EXPECT_EQ(engine.lineText(TCalculatorEngine::lineY).toStdString(), c.y) << where;
        }
    }
}

TEST_P(CalculatorEngineTest, TheAnswerReadsBackExactlyInTheUsersForm)
{
    const TSystemLocale& locale = TSystemLocale::current();
    TCalculatorEngine engine;
    run(engine, QStringLiteral("F2+Q"));
    // sqrt(2) as shown: never 141 under a decimal comma.
    EXPECT_EQ(engine.answerText(), QStringLiteral("1.414213562373"));
    EXPECT_EQ(engine.userAnswer(), QStringLiteral("1") + locale.decimalSeparator + QStringLiteral("414213562373"));
    EXPECT_TRUE(engine.hasAnswer());

    TCalculatorEngine negative;
    run(negative, QStringLiteral("1234.5n"));
    EXPECT_EQ(negative.userAnswer(),
              locale.negativeSign + QStringLiteral("1234") + locale.decimalSeparator + QStringLiteral("50"));

    TCalculatorEngine failed;
    run(failed, QStringLiteral("5/0="));
    EXPECT_FALSE(failed.hasAnswer());

    // The user's decimal mark types a decimal point.
    TCalculatorEngine typed;
    typed.type(QLatin1Char('1'));
    typed.type(locale.decimalSeparator);
    typed.type(QLatin1Char('5'));
    EXPECT_EQ(typed.answerText(), QStringLiteral("1.50"));
}

INSTANTIATE_TEST_SUITE_P(DecimalMarks, CalculatorEngineTest, ::testing::Values("en_US", "de_DE"));

TEST(CalculatorStackTest, TheStackHoldsSixAndPopsZeroWhenEmpty)
{
    TCalculatorEngine engine(TCalculatorEngine::rpnLogic, true);
    run(engine, QStringLiteral("1E2E3E4E5E6E"));
    EXPECT_EQ(engine.stackCount(), 6);
    EXPECT_EQ(engine.stack(1), 6.0);
    EXPECT_EQ(engine.stack(5), 2.0);  // 1 fell off the top
    EXPECT_EQ(engine.lineText(TCalculatorEngine::lineT).toStdString(), "4.00");

    // One entry only: the missing left operand is 0.
    TCalculatorEngine single(TCalculatorEngine::rpnLogic);
    run(single, QStringLiteral("7-"));
    EXPECT_EQ(single.stackCount(), 1);
    EXPECT_EQ(single.stack(0), -7.0);

    // Roll moves X to the top of the live entries and takes it into the accumulator.
    TCalculatorEngine roll(TCalculatorEngine::rpnLogic);
    run(roll, QStringLiteral("1E2E3"));
    roll.press(K::RollStack);
    EXPECT_EQ(roll.stack(0), 2.0);
    EXPECT_EQ(roll.stack(1), 1.0);
    EXPECT_EQ(roll.stack(2), 3.0);
    EXPECT_EQ(roll.accumulator(), 2.0);
}

TEST(CalculatorCellsTest, TextsFillTheCellsFromTheRight)
{
    using E = TCalculatorEngine;
    const E::Cells cells = E::cellsOf(QStringLiteral("-12.50"));
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(cells[static_cast<std::size_t>(k)], E::Cell{}) << k;
    EXPECT_EQ(cells[8], (E::Cell{E::imgMinus, false}));
    EXPECT_EQ(cells[9], (E::Cell{1, false}));
    EXPECT_EQ(cells[10], (E::Cell{2, true}));
    EXPECT_EQ(cells[11], (E::Cell{5, false}));
    EXPECT_EQ(cells[12], (E::Cell{0, false}));
    const E::Cells error = E::cellsOf(QStringLiteral("Error"));
    EXPECT_EQ(error[8].image, E::imgE);
    EXPECT_EQ(error[11].image, E::imgO);
    EXPECT_EQ(error[12].image, E::imgR);
    EXPECT_EQ(E::cellsNeeded(QStringLiteral("1.5E-7")), 5);
    EXPECT_EQ(E::segments(8), 0x7F);
    EXPECT_EQ(E::segments(E::imgBlank), 0);
    EXPECT_EQ(E::displayText(1e15, 2), QString());
    EXPECT_EQ(E::displayText(-1.5e-7, -1), QStringLiteral("-1.5E-7"));
}

}  // namespace
