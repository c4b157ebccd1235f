#pragma once
// The marquee's dot matrix without any widget: layout of the character cells, the
// placing of a caption in them, the rendering of texts and progress bars into dots, and
// the sixteen animation styles that turn the shown image into the next one step by step.
// The widget (Marquee.h) draws what this model tells it and runs the steps on a timer.
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace marquee {

constexpr int kRows = 10;
constexpr int kCellWidth = 6;
constexpr int kMaxCells = 40;
constexpr int kMaxColumns = kCellWidth * kMaxCells;  // 240

enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

enum TAnimationSpeed { anSlow = 0, anMedium = 1, anFast = 2, anInstantaneous = 3 };

enum TDrawMode {
    dmRandom = 0,
    dmNormal = 1,
    dmSlide = 2,
    dmVerticalSlide = 3,
    dmSlideChase = 4,
    dmWipe = 5,
    dmNewWhite = 6,
    dmRunLeft = 7,
    dmRunRight = 8,
    dmChaseLeft = 9,
    dmChaseRight = 10,
    dmPopUp = 11,
    dmPaintRandom = 12,
    dmPopUpNew = 13,
    dmPopDownNew = 14,
    dmPopDown = 15
};

// The wait between two animation steps in milliseconds (0: none).
int frameDelayOf(TAnimationSpeed speed);

// Ten rows of 240 dots, on or off.
class TDotPlane {
public:
    bool at(int row, int column) const { return m_dots[size_t(row)][size_t(column)]; }
    void set(int row, int column, bool lit) { m_dots[size_t(row)][size_t(column)] = lit; }
    void clear();
    bool operator==(const TDotPlane& other) const { return m_dots == other.m_dots; }
    // One row as a text of '#' and '.' for the first columns (for tests and traces).
    QString rowText(int row, int columns) const;

private:
    std::array<std::array<bool, kMaxColumns>, kRows> m_dots{};
};

// Where the cells lie in the control.
struct TLayout {
    int cells = 0;  // C
    int columns = 0;  // N = 6 × C
    int left = 0;  // left margin in pixels
    int top = 0;  // top margin in pixels
};

// The layout of a control of this size. maxChars 0 fits as many cells as the width
// holds (at most 40); otherwise maxChars cells (at most 40), centred.
TLayout layoutFor(int width, int height, int pipSize, int maxChars);
// The caption placed in the cells by the alignment, at most 40 characters.
QString padCaption(const QString& caption, int cells, TAlignment alignment);
// The text's glyphs, cell by cell from column 0.
TDotPlane renderText(const QString& text, int codePage);
// The bar of value out of maxValue over the columns, with the percentage written over
// it inverted when showPercent; maxValue must be above 0.
TDotPlane renderProgress(int value, int maxValue, int columns, bool showPercent, int codePage);
// The percentage a progress value shows, 0 to 100.
int progressPercent(int value, int maxValue);
// The cells that dmPopUpNew and dmPopDownNew animate: those whose character changed
// between the captions, and those whose dots still differ from the new image.
std::vector<bool> changedCells(const QString& padded, const QString& lastDrawn, int cells, const TDotPlane& target,
                               const TDotPlane& frame);

// What flush and the animations draw on: one dot at a time, lit or unlit, the lit ones
// in white when `white` (dmNewWhite's newest character); and the whole background.
class IDotCanvas {
public:
    virtual ~IDotCanvas() = default;
    virtual void fillBackground() = 0;
    virtual void drawDot(int row, int column, bool lit, bool white) = 0;
};

// The three planes of a marquee and the animation that runs between them.
class TDotMatrix {
public:
    using RandomFn = std::function<int(int)>;  // 0 .. n − 1

    TDotPlane target;  // the image to be shown
    TDotPlane frame;  // the image being built
    TDotPlane screen;  // what has been drawn

    int columns() const { return m_columns; }
    int cells() const { return m_columns / kCellWidth; }
    void setCells(int cells);

    // Draws the frame plane: every dot after a colour or size change, else only those
    // that differ from the screen plane.
    void flush(IDotCanvas& canvas);
    void setFullRepaint() { m_fullRepaint = true; }
    bool fullRepaintPending() const { return m_fullRepaint; }
    void setBrightChanged() { m_brightChanged = true; }

    // Starts an animation of the style towards the target plane (dmRandom picks its style
    // here), running what comes before the first wait; answers the number of steps
    // still to run, each a wait and then advance(). An animation still running is given
    // up first, from the frame that was last drawn.
    int begin(int style, const std::vector<bool>& changed, IDotCanvas& canvas, const RandomFn& random);
    // The step after a wait: flush, then the next step's work. False once it was the last.
    bool advance(IDotCanvas& canvas);
    // Runs every step still pending, without waits.
    void finish(IDotCanvas& canvas);
    bool running() const { return m_step < m_steps; }
    // The style of the running (or last) animation, after dmRandom's choice.
    int style() const { return m_style; }
    int stepsDone() const { return m_step; }
    int stepCount() const { return m_steps; }
    // Gives the running animation up: the frame goes back to what is on the screen.
    void abandon();

private:
    // The work of step k before its wait.
    void prepare(int k, IDotCanvas& canvas);
    void copyCell(TDotPlane& to, int toCell, const TDotPlane& from, int fromCell, int firstRow, int lastRow,
                  int rowStep);
    void moveColumns(int row, int from, int to, int count);
    void blankColumns(int row, int from, int count);
    void moveRows(int column, int from, int to, int count);
    void verticalStep(int k, bool oddRule, bool evenRule);

    int m_columns = 0;
    bool m_fullRepaint = true;
    bool m_brightChanged = false;
    bool m_white = false;
    int m_style = dmNormal;
    int m_steps = 0;
    int m_step = 0;
    std::vector<bool> m_changed;
    std::vector<int> m_order;  // dmPaintRandom's order of the dots
};

}  // namespace marquee
