#pragma once
// The calculator's logic, without a window: the entry being typed, the accumulator with
// its pending operator (algebraic logic, strictly left to right), the stack of six
// entries X, Y, Z, T, S4, S5 (RPN logic), the decimal places and angle unit, and the
// texts of the four display lines of 13 seven-segment cells each.
//
// Internal texts (the entry, the line texts, the answer) are in one fixed form that
// reads back exactly ("1234.5", "-0.25", "1.5E-7"); userAnswer() gives the answer in the
// user's form, for the clipboard and the numeric edit.
#include <QChar>
#include <QString>

#include <array>
#include <cstdint>

enum class TCalculatorKey {
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    DecimalPoint,
    Clear,
    ClearEntry,
    Add,
    Subtract,
    Multiply,
    Divide,
    Equals,
    Enter,
    RollStack,
    SquareRoot,
    Reciprocal,
    Sine,
    Cosine,
    Tangent,
    NaturalExponent,
    NaturalLog,
    CommonLog,
    InvertSign,
};

class TCalculatorEngine {
public:
    static constexpr int algebraicLogic = 1;
    static constexpr int rpnLogic = 2;
    static constexpr int cellCount = 13;
    static constexpr int maxEntry = 27;
    static constexpr int stackSize = 6;
    static constexpr int floatingPoint = -1;
    enum Line { lineX = 0, lineY = 1, lineZ = 2, lineT = 3 };
    enum Operator { opNone = 0, opAdd = 1, opSubtract = 2, opMultiply = 3, opDivide = 4 };
    // The segment pictures: 0 to 9 the digits, then these.
    enum Image : std::uint8_t { imgBlank = 10, imgMinus = 11, imgE = 12, imgR = 13, imgO = 14 };
    struct Cell {
        std::uint8_t image = imgBlank;
        bool point = false;  // the decimal point lit after this cell's digit
        bool operator==(const Cell&) const = default;
    };
    using Cells = std::array<Cell, cellCount>;

    // A new calculator: X = 0 alone on the stack, accumulator 0, nothing pending, two
    // decimal places, radians, empty answer.
    TCalculatorEngine(int logic = algebraicLogic, bool fourLines = false);

    int logic() const { return m_logic; }
    void setLogic(int logic);
    bool fourLines() const { return m_fourLines; }
    void setFourLines(bool value) { m_fourLines = value; }
    bool degrees() const { return m_degrees; }
    void setDegrees(bool value) { m_degrees = value; }
    // -1 (floating point) or 0 to 4; does not redraw.
    int decimalPlaces() const { return m_places; }
    void setDecimalPlaces(int places);

    // One key of the keyboard.
    void press(TCalculatorKey key);
    // A character typed on the keyboard: digits, "." (and the user's decimal mark), "+",
    // "-", "*", "/", "=" and Enter (character 13). False for any other character.
    bool type(QChar c);
    // Shows the entry on the X line (the window does it when it opens).
    void drawEntry();

    // The text last drawn on a line (empty: blank), and its cells.
    const QString& lineText(Line line) const { return m_lines[line]; }
    Cells cells(Line line) const { return cellsOf(m_lines[line]); }
    // The text last shown on the X line, in the fixed form.
    const QString& answerText() const { return m_answer; }
    // True when the answer is a number (not empty, not "Error").
    bool hasAnswer() const;
    // The answer in the user's form (decimal mark and minus sign; no grouping).
    QString userAnswer() const;

    // The state, for the window and for tests.
    double accumulator() const { return m_accumulator; }
    Operator pendingOperator() const { return m_pending; }
    const QString& entry() const { return m_entry; }
    int entryCount() const { return m_count; }
    int stackCount() const { return m_stackCount; }
    double stack(int index) const { return m_stack.at(static_cast<std::size_t>(index)); }
    bool stackLift() const { return m_lift; }

    // The cells of a text, filled from the right: digits, "-", "E", "r", "o"; "." lights
    // the point of the digit before it; any other character is skipped.
    static Cells cellsOf(const QString& text);
    // How many cells the text takes.
    static int cellsNeeded(const QString& text);
    // The seven segments a, b, c, d, e, f, g (bits 0 to 6) lit in a picture.
    static std::uint8_t segments(std::uint8_t image);
    // The value as the display shows it with the given decimal places; empty when it
    // is no number or does not fit into the 13 cells.
    static QString displayText(double value, int places);

private:
    void addCharacter(QChar c);
    void clearEntry(bool all);
    void operatorKey(Operator op);
    void equals();
    void function(TCalculatorKey key);
    void enter();
    void push(double value);
    double pop();
    void rollStack();
    void stackOperation(Operator op);
    void drawText(Line line, const QString& text);
    void drawValue(Line line, double value);
    void drawAccumulator() { drawValue(lineX, m_accumulator); }
    void drawStack();
    double entryValue() const;
    void setX(double value) { m_stack[0] = value; }

    int m_logic = algebraicLogic;
    bool m_fourLines = false;
    bool m_degrees = false;
    int m_places = 2;
    QString m_entry;
    int m_count = 0;
    double m_accumulator = 0.0;
    Operator m_pending = opNone;
    std::array<double, stackSize> m_stack{};
    int m_stackCount = 1;
    bool m_lift = false;
    QString m_answer;
    std::array<QString, 4> m_lines;
};
