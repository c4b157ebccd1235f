/*
 * Does the calculator's arithmetic and produces the texts and segment cells of its display,
 * without any widget. Keys arrive through press(), or as characters through type(), and go to
 * number entry, an operator, a function or the stack. Algebraic logic works with an accumulator
 * and one pending operator, RPN logic with a stack, and both share the typed entry. A
 * typed-character count of zero means that the next character starts a new number. Results end as
 * line texts; the X line's text is also the answer that is copied or pasted.
 */
#include "ui/controls/CalculatorEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/SystemLocale.h"
#include "ui/controls/NumberText.h"

namespace {

// Each of its letters needs a picture in imageOf, or it would be left out of the display. It must
// not read as a number either, since hasAnswer() is how an error is told from a result.
const QString kError = QStringLiteral("Error");

// Degrees to radians, as the calculator has always converted them.
constexpr double kRadiansPerDegree = 0.0174532925;

// Accepts ASCII digits only, unlike QChar::isDigit, because callers subtract '0' to get the
// digit's value.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The result of a two-operand operation; false when it has none (division by zero,
// overflow).
bool operate(TCalculatorEngine::Operator op, double left, double right, double& result)
{
    switch (op) {
    case TCalculatorEngine::opAdd: result = left + right; break;
    case TCalculatorEngine::opSubtract: result = left - right; break;
    case TCalculatorEngine::opMultiply: result = left * right; break;
    case TCalculatorEngine::opDivide:
        if (right == 0.0)
            return false;
        result = left / right;
        break;
    case TCalculatorEngine::opNone: result = left; break;
    }
    // Catches overflow: 1e200 * 1e200 becomes infinity and is reported as no result. The result
    // variable has been written by then, so callers must look at the return value first.
    return std::isfinite(result);
}

}  // namespace

TCalculatorEngine::TCalculatorEngine(int logic, bool fourLines) : m_fourLines(fourLines)
{
    setLogic(logic);
}

void TCalculatorEngine::setLogic(int logic)
{
    // Changes the mode alone; entry, accumulator, pending operator and stack stay as they are.
    m_logic = logic == rpnLogic ? rpnLogic : algebraicLogic;
}

void TCalculatorEngine::setDecimalPlaces(int places)
{
    // Everything outside 0 to 4 means floating point. displayText tells the two modes apart by the
    // sign, so floatingPoint has to be negative.
    m_places = places < 0 || places > 4 ? floatingPoint : places;
}

bool TCalculatorEngine::hasAnswer() const
{
    double value = 0.0;
    // Judges the text of the X line, not a stored number, so a blank line or an error gives false.
    return numbertext::readFixed(m_answer, value);
}

QString TCalculatorEngine::userAnswer() const
{
    // The answer has the precision of the display: with two places a third is handed out as 0.33,
    // not with its further digits.
    return hasAnswer() ? numbertext::toUser(m_answer, false, TSystemLocale::current()) : m_answer;
}

// --- Keys ---

void TCalculatorEngine::press(TCalculatorKey key)
{
    const bool rpn = m_logic == rpnLogic;
    switch (key) {
    case TCalculatorKey::Digit0:
    case TCalculatorKey::Digit1:
    case TCalculatorKey::Digit2:
    case TCalculatorKey::Digit3:
    case TCalculatorKey::Digit4:
    case TCalculatorKey::Digit5:
    case TCalculatorKey::Digit6:
    case TCalculatorKey::Digit7:
    case TCalculatorKey::Digit8:
    case TCalculatorKey::Digit9:
        // Relies on Digit0 to Digit9 being consecutive in the key enumeration, as type() does in
        // the other direction.
        addCharacter(QChar(u'0' + static_cast<int>(key) - static_cast<int>(TCalculatorKey::Digit0)));
        break;
    case TCalculatorKey::DecimalPoint: addCharacter(QLatin1Char('.')); break;
    case TCalculatorKey::Clear: clearEntry(true); break;
    case TCalculatorKey::ClearEntry: clearEntry(false); break;
    case TCalculatorKey::Add: operatorKey(opAdd); break;
    case TCalculatorKey::Subtract: operatorKey(opSubtract); break;
    case TCalculatorKey::Multiply: operatorKey(opMultiply); break;
    case TCalculatorKey::Divide: operatorKey(opDivide); break;
    case TCalculatorKey::Equals:
        // Equals is ignored in RPN, and Enter and RollStack below are ignored in algebraic logic,
        // so a key that does not belong to the mode changes nothing.
        if (!rpn)
            equals();
        break;
    case TCalculatorKey::Enter:
        if (rpn) {
            enter();
            // Ends the entry, so that the next digit starts a new number in the X place that
            // enter() has just opened.
            m_count = 0;
        }
        break;
    case TCalculatorKey::RollStack:
        if (rpn) {
            rollStack();
            m_accumulator = m_stack[0];
        }
        break;
    default: function(key); break;
    }
}

// Returns true when the character belongs to a key, even if that key then changed nothing; the
// window repaints on true.
bool TCalculatorEngine::type(QChar c)
{
    if (isDigit(c)) {
        press(static_cast<TCalculatorKey>(static_cast<int>(TCalculatorKey::Digit0) + (c.unicode() - u'0')));
    } else if (c == QLatin1Char('.') || c == TSystemLocale::current().decimalSeparator) {
        press(TCalculatorKey::DecimalPoint);
    } else if (c == QLatin1Char('+')) {
        press(TCalculatorKey::Add);
    } else if (c == QLatin1Char('-')) {
        press(TCalculatorKey::Subtract);
    } else if (c == QLatin1Char('*')) {
        press(TCalculatorKey::Multiply);
    } else if (c == QLatin1Char('/')) {
        press(TCalculatorKey::Divide);
    } else if (c == QLatin1Char('=') || c == QChar(13)) {
        // The equals sign and the carriage return both finish the number in the way of the current
        // logic.
        press(m_logic == rpnLogic ? TCalculatorKey::Enter : TCalculatorKey::Equals);
    } else {
        return false;
    }
    return true;
}

void TCalculatorEngine::addCharacter(QChar c)
{
    // The count is tested as well because the old entry remains in place after an operation: its
    // point must not stop a new number from starting with one.
    if (c == QLatin1Char('.') && m_count > 0 && m_entry.contains(QLatin1Char('.')))
        return;  // one decimal point to a number
    // After an operation the result lies in X. The first character typed next pushes it up: with 7
    // in X, typing 5 gives Y 7 and X 5.
    if (m_logic == rpnLogic && m_lift) {
        m_lift = false;
        enter();
    }
    const QString candidate = m_count == 0 ? QString(c) : m_entry + c;
    if (candidate.size() > maxEntry)
        return;
    // A number that the display could not show is not typed any further.
    const QString previous = m_entry;
    // Stored before the test, because entryValue() reads m_entry; a refused character is taken
    // back below.
    m_entry = candidate;
    // With fixed places the formatted value is measured, not the typed text: at two places 11
    // whole digits need 13 cells and fit, while a twelfth would need 14.
    const bool fits = m_places == floatingPoint ? cellsNeeded(candidate) <= cellCount
                                                : !displayText(entryValue(), m_places).isEmpty();
    if (!fits) {
        m_entry = previous;
        return;
    }
    m_count = static_cast<int>(m_entry.size());
    if (m_logic == rpnLogic)
        setX(entryValue());
    drawEntry();
}

void TCalculatorEngine::clearEntry(bool all)
{
    // A new number starts with the next character; until then the old characters stay
    // readable to the operations (2 + 3 CE = still gives 5), and in RPN the stack keeps
    // its values. The display shows the cleared entry as 0.
    m_count = 0;
    // Clear All also forgets the left operand and the waiting operator, so an equals directly
    // afterwards gives 0.
    if (all) {
        m_accumulator = 0.0;
        m_pending = opNone;
    }
    drawValue(lineX, 0.0);
}

void TCalculatorEngine::operatorKey(Operator op)
{
    if (m_logic == rpnLogic) {
        stackOperation(op);
        return;
    }
    // A waiting operation is worked out first, strictly from left to right without precedence: 2 +
    // 3 × 4 makes 5 at the × and 20 at the equals.
    if (m_pending != opNone)
        equals();
    else
        m_accumulator = entryValue();
    m_count = 0;
    m_pending = op;
}

void TCalculatorEngine::equals()
{
    double result = 0.0;
    // The operands in the order of the operation: A op x (x + A and x * A alike). With
    // nothing pending the accumulator stays as it is.
    const bool ok =
        m_pending == opNone ? (result = m_accumulator, true) : operate(m_pending, m_accumulator, entryValue(), result);
    if (ok) {
        m_accumulator = result;
        m_pending = opNone;
        drawAccumulator();
    } else {
        // Accumulator and pending operator survive a failure, so the right operand can be typed
        // again: 8 ÷ 0 = shows the error, and 2 = after it gives 4.
        drawText(lineX, kError);
    }
    m_count = 0;
}

// Picks its operand by state: the number being typed, otherwise X in RPN, otherwise the
// accumulator. A failure leaves the operand unchanged and only puts the error on the X line.
void TCalculatorEngine::function(TCalculatorKey key)
{
    const auto apply = [&](double x) {
        switch (key) {
        case TCalculatorKey::SquareRoot: return std::sqrt(x);
        // NAN stands for a value that does not exist; the checks after the call turn it into the
        // error text. The square root of a negative number yields it by itself.
        case TCalculatorKey::Reciprocal: return x == 0.0 ? NAN : 1.0 / x;
        // The factor has ten decimals, so 180 degrees becomes 3.14159265 and the sine about 3.6e-9
        // instead of 0, which two places do not show.
        case TCalculatorKey::Sine: return std::sin(m_degrees ? x * kRadiansPerDegree : x);
        case TCalculatorKey::Cosine: return std::cos(m_degrees ? x * kRadiansPerDegree : x);
        case TCalculatorKey::Tangent: return std::tan(m_degrees ? x * kRadiansPerDegree : x);
        case TCalculatorKey::NaturalExponent: return std::exp(x);
        case TCalculatorKey::NaturalLog: return x <= 0.0 ? NAN : std::log(x);
        case TCalculatorKey::CommonLog: return x <= 0.0 ? NAN : std::log10(x);
        case TCalculatorKey::InvertSign: return -x;
        default: return x;
        }
    };
    const bool rpn = m_logic == rpnLogic;
    if (m_count > 0) {
        // A number being typed is replaced by the result, to two decimals.
        const QString result = numbertext::fixed(apply(entryValue()), 2);
        if (result.isEmpty() || result.size() > maxEntry) {
            m_count = 0;
            drawText(lineX, kError);
            return;
        }
        m_entry = result;
        // The result counts as an entry still being typed, so a second function works on it: 81
        // with two square roots gives 9.00 and then 3.00.
        m_count = static_cast<int>(result.size());
        if (rpn)
            setX(entryValue());
        drawEntry();
        return;
    }
    if (rpn) {
        // With no entry the function acts on X and replaces it.
        const double result = apply(m_stack[0]);
        if (!std::isfinite(result)) {
            drawText(lineX, kError);
            return;
        }
        setX(result);
        drawStack();
        return;
    }
    // Works on the stored value and not on the rounded text, so after an equals the function sees
    // the full precision of the result.
    const double result = apply(m_accumulator);
    if (!std::isfinite(result)) {
        drawText(lineX, kError);
        return;
    }
    m_accumulator = result;
    drawAccumulator();
}

// --- The stack ---

void TCalculatorEngine::enter()
{
    // The zero only holds the place for the next number: with 3 in X it leaves 3 in Y and 0 in X.
    push(0.0);
}

void TCalculatorEngine::push(double value)
{
    // Copies from the top downwards, so no value is overwritten before it has moved. When the
    // stack is full, the topmost value drops out.
    for (int i = std::min(m_stackCount, stackSize - 1); i >= 1; --i)
        m_stack[static_cast<std::size_t>(i)] = m_stack[static_cast<std::size_t>(i - 1)];
    m_stack[0] = value;
    m_stackCount = std::min(m_stackCount + 1, stackSize);
    drawStack();
}

double TCalculatorEngine::pop()
{
    // An empty stack gives 0 rather than an error; stackOperation relies on this when an operand
    // is missing.
    if (m_stackCount < 1)
        return 0.0;
    const double result = m_stack[0];
    for (int i = 0; i < m_stackCount - 1; ++i)
        m_stack[static_cast<std::size_t>(i)] = m_stack[static_cast<std::size_t>(i) + 1];
    // The freed level is cleared and the count lowered, so drawStack shows that line blank.
    m_stack[static_cast<std::size_t>(m_stackCount - 1)] = 0.0;
    --m_stackCount;
    drawStack();
    return result;
}

void TCalculatorEngine::rollStack()
{
    if (m_stackCount >= 1) {
        const double x = m_stack[0];
        // Only the levels in use take part: X 1, Y 2, Z 3 become X 2, Y 3, Z 1.
        for (int i = 0; i < m_stackCount - 1; ++i)
            m_stack[static_cast<std::size_t>(i)] = m_stack[static_cast<std::size_t>(i) + 1];
        m_stack[static_cast<std::size_t>(m_stackCount - 1)] = x;
    }
    drawStack();
}

void TCalculatorEngine::stackOperation(Operator op)
{
    // Copied before the pops, which change the stack in place, so that a failed operation can be
    // undone.
    const auto savedStack = m_stack;
    const int savedCount = m_stackCount;
    pop();
    // The right operand is the entry last typed (or rewritten by a function).
    const double right = entryValue();
    // With a single value on the stack this pop finds nothing and gives 0, so 5 followed by minus
    // leaves -5.
    const double left = pop();
    double result = 0.0;
    m_count = 0;
    if (!operate(op, left, right, result)) {
        // Nothing was done: the stack is as it was, and the X line says why.
        m_stack = savedStack;
        m_stackCount = savedCount;
        drawStack();
        // Has to follow drawStack(), which writes the X line too and would replace the error.
        drawText(lineX, kError);
        return;
    }
    push(result);
    // Makes the next typed number push this result up instead of overwriting it.
    m_lift = true;
}

// --- The display ---

double TCalculatorEngine::entryValue() const
{
    // Completes a copy, since a half-typed number is normal here: "5." is read as 5.0 and ".5" as
    // 0.5, while m_entry keeps what was typed. An empty or unreadable entry counts as 0.
    QString text = m_entry;
    if (text.isEmpty() || text == QLatin1String("."))
        return 0.0;
    if (text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('0');
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    double value = 0.0;
    return numbertext::readFixed(text, value) ? value : 0.0;
}

void TCalculatorEngine::drawEntry()
{
    // Shows the value and not the typed characters: at two places an entry of 1.5 appears as 1.50.
    drawValue(lineX, entryValue());
}

void TCalculatorEngine::drawText(Line line, const QString& text)
{
    m_lines[line] = text;
    // Keeps the answer equal to the X line, so Copy and Paste hand out what the user sees.
    if (line == lineX)
        m_answer = text;
}

void TCalculatorEngine::drawValue(Line line, double value)
{
    const QString text = displayText(value, m_places);
    drawText(line, text.isEmpty() ? kError : text);
}

void TCalculatorEngine::drawStack()
{
    // The line values double as stack levels, so they must run from X at 0 up to T without a gap.
    // Levels not in use are shown blank, not as 0.
    for (int i = lineX; i <= lineT; ++i) {
        if (i < m_stackCount)
            drawValue(static_cast<Line>(i), m_stack[static_cast<std::size_t>(i)]);
        else
            drawText(static_cast<Line>(i), QString());
    }
}

// An empty text means that the value cannot be shown: drawValue turns it into the error, and
// addCharacter refuses the character.
QString TCalculatorEngine::displayText(double value, int places)
{
    if (!std::isfinite(value))
        return QString();
    if (places >= 0) {
        const QString text = numbertext::fixed(value, places);
        return cellsNeeded(text) <= cellCount ? text : QString();
    }
    // As many significant digits as the cells hold.
    for (int precision = 15; precision >= 1; --precision) {
        const QString text = numbertext::general(value, precision);
        if (cellsNeeded(text) <= cellCount)
            return text;
    }
    return QString();
}

namespace {

// Returns -1 for a character without a picture. The decimal point is one of these, which is why it
// takes no cell.
int imageOf(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    switch (c.unicode()) {
    case u'-': return TCalculatorEngine::imgMinus;
    case u'E': return TCalculatorEngine::imgE;
    case u'r': return TCalculatorEngine::imgR;
    case u'o': return TCalculatorEngine::imgO;
    default: return -1;
    }
}

}  // namespace

int TCalculatorEngine::cellsNeeded(const QString& text)
{
    // "-12.50" needs 5 cells: the minus and four digits.
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](QChar c) { return imageOf(c) >= 0; }));
}

TCalculatorEngine::Cells TCalculatorEngine::cellsOf(const QString& text)
{
    Cells cells{};
    int k = cellCount - 1;
    bool point = false;
    // Fills from the right, so a point is met before the digit it belongs to and is remembered
    // until then: in "12.5" the 5 goes to the last cell, and the 2 before it gets the point. In a
    // text that is too long, the leftmost characters would be lost.
    for (qsizetype i = text.size() - 1; i >= 0 && k >= 0; --i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.')) {
            point = true;
            continue;
        }
        const int image = imageOf(c);
        if (image < 0)
            continue;
        cells[static_cast<std::size_t>(k)] = Cell{static_cast<std::uint8_t>(image), point && isDigit(c)};
        point = false;
        --k;
    }
    return cells;
}

std::uint8_t TCalculatorEngine::segments(std::uint8_t image)
{
    //                                  0     1     2     3     4     5     6     7     8     9
    static constexpr std::uint8_t table[] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F,
                                             // blank, minus, E, r, o
                                             0x00, 0x40, 0x79, 0x50, 0x5C};
    // Bit 0 is segment a and bit 6 segment g, the order in which the display widget paints them.
    // The img constants must follow the order of the table; an image beyond its end lights
    // nothing.
    return image < sizeof(table) ? table[image] : 0;
}
