/*
 * Turns one image of dots into another in steps. The render functions make the target image; begin
 * picks a style and prepares step 0 in frame, and each advance flushes the frame to the canvas and
 * prepares the next step. The frame thus runs one step ahead of the screen plane, which records
 * what has been drawn so that flush can send only the differences.
 */
#include "ui/framework/MarqueeMatrix.h"

#include <algorithm>

#include "ui/framework/MarqueeFont.h"

namespace marquee {

int frameDelayOf(TAnimationSpeed speed)
{
    switch (speed) {
    case anSlow: return 80;
    case anMedium: return 15;
    case anFast: return 5;
    case anInstantaneous: return 0;
    }
    return 0;
}

void TDotPlane::clear()
{
    for (auto& row : m_dots)
        row.fill(false);
}

QString TDotPlane::rowText(int row, int columns) const
{
    QString text;
    for (int c = 0; c < columns; ++c)
        text += at(row, c) ? QLatin1Char('#') : QLatin1Char('.');
    return text;
}

TLayout layoutFor(int width, int height, int pipSize, int maxChars)
{
    TLayout layout;
    const int pip = std::max(pipSize, 2);
    // A width of 200 at pitch 3 holds 200 / 18 = 11 cells, which take 198 pixels, so left becomes
    // (200 - 198) / 2 + 1 = 2.
    if (maxChars <= 0)
        layout.cells = std::clamp(width / (kCellWidth * pip), 0, kMaxCells);
    else
        layout.cells = std::min(maxChars, kMaxCells);
    layout.columns = kCellWidth * layout.cells;
    layout.left = std::max(0, (width - kCellWidth * layout.cells * pip) / 2 + 1);
    layout.top = std::max(0, (height - kRows * pip) / 2 + 1);
    return layout;
}

// Only leading blanks are added, so the result may be shorter than the cells: "AB" in 5 cells gets
// three blanks when right-justified and one when centred. A text that does not fit loses its end.
QString padCaption(const QString& caption, int cells, TAlignment alignment)
{
    const qsizetype length = caption.size();
    QString padded;
    switch (alignment) {
    case taLeftJustify: padded = caption.left(cells); break;
    case taRightJustify:
        if (cells - length < 1)
            padded = caption.left(cells);
        else
            padded = QString(cells - length, QLatin1Char(' ')) + caption;
        break;
    case taCenter: {
        const qsizetype blanks = (cells - length) / 2;
        if (blanks < 1)
            padded = caption.left(cells);
        else
            padded = QString(blanks, QLatin1Char(' ')) + caption;
        break;
    }
    }
    return padded.left(kMaxCells);
}

TDotPlane renderText(const QString& text, int codePage)
{
    TDotPlane plane;
    const int count = int(std::min<qsizetype>(text.size(), kMaxCells));
    for (int i = 0; i < count; ++i) {
        const quint8* glyph = glyphOf(text.at(i), codePage);
        for (int r = 0; r < kRows; ++r) {
            // Bit 4 is the leftmost dot, so a row of 0x11 lights the first and the fifth; the
            // cell's sixth column stays dark as the gap to the next character.
            for (int bit = 0; bit < 5; ++bit)
                plane.set(r, kCellWidth * i + bit, (glyph[r] >> (4 - bit)) & 1);
        }
    }
    return plane;
}

int progressPercent(int value, int maxValue)
{
    if (maxValue <= 0)
        return 0;
    // The 64-bit product cannot overflow, and the fraction is dropped: 1 of 3 gives 33, while 250
    // of 200 is held at 100.
    return int(std::clamp<qint64>(qint64(value) * 100 / maxValue, 0, 100));
}

TDotPlane renderProgress(int value, int maxValue, int columns, bool showPercent, int codePage)
{
    TDotPlane plane;
    if (maxValue <= 0)
        return plane;
    // lastLit is counted in, so even value 0 lights the first column; 50 of 200 over 66 columns
    // gives 16 and lights 17 columns.
    const qint64 lastLit = qint64(value) * columns / maxValue;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < kRows; ++r)
            plane.set(r, c, c <= lastLit);
    }
    if (!showPercent)
        return plane;
    const QString text = QStringLiteral("%1%").arg(progressPercent(value, maxValue), 2, 10, QLatin1Char('0'));
    const int start = (columns - kCellWidth * int(text.size())) / 2;
    for (int i = 0; i < text.size(); ++i) {
        const quint8* glyph = glyphOf(text.at(i), codePage);
        for (int r = 0; r < kRows; ++r) {
            for (int bit = 0; bit < 5; ++bit) {
                // The text inverts the bar's dots, so it can be read on the lit and on the dark
                // part. For "25%" in 66 columns start is 24 and the first glyph takes columns 26
                // to 30.
                const int c = start + kCellWidth * i + 2 + bit;
                // A bar too narrow for its text keeps the part of the text that fits.
                if (c >= 0 && c < columns && ((glyph[r] >> (4 - bit)) & 1))
                    plane.set(r, c, !plane.at(r, c));
            }
        }
    }
    return plane;
}

std::vector<bool> changedCells(const QString& padded, const QString& lastDrawn, int cells, const TDotPlane& target,
                               const TDotPlane& frame)
{
    std::vector<bool> changed(size_t(std::max(cells, 0)), false);
    for (int k = 0; k < cells; ++k) {
        // A different length marks every cell of the text, which also keeps lastDrawn from being
        // read past its end. The dot comparison below catches changes without a new caption, such
        // as a progress bar.
        bool differs = k < padded.size() && (padded.size() != lastDrawn.size() || padded.at(k) != lastDrawn.at(k));
        for (int r = 0; r < kRows && !differs; ++r) {
            for (int c = kCellWidth * k; c < kCellWidth * (k + 1) && !differs; ++c)
                differs = target.at(r, c) != frame.at(r, c);
        }
        changed[size_t(k)] = differs;
    }
    return changed;
}

void TDotMatrix::setCells(int cells)
{
    m_columns = kCellWidth * std::clamp(cells, 0, kMaxCells);
}

// Brings the canvas up to date in one of three ways: a new bright colour redraws the lit dots
// only, a full repaint draws every dot on a fresh background, and otherwise only the differences
// are drawn.
void TDotMatrix::flush(IDotCanvas& canvas)
{
    if (m_brightChanged) {
        m_brightChanged = false;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < m_columns; ++c) {
                screen.set(r, c, frame.at(r, c));
                if (frame.at(r, c))
                    canvas.drawDot(r, c, true, m_white);
            }
        }
    } else if (m_fullRepaint) {
        canvas.fillBackground();
        m_fullRepaint = false;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < m_columns; ++c) {
                screen.set(r, c, frame.at(r, c));
                canvas.drawDot(r, c, frame.at(r, c), m_white);
            }
        }
    } else {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < m_columns; ++c) {
                if (frame.at(r, c) != screen.at(r, c)) {
                    screen.set(r, c, frame.at(r, c));
                    canvas.drawDot(r, c, frame.at(r, c), m_white);
                }
            }
        }
    }
}

// Ends a running animation at the image on the screen. The frame holds a step that is not drawn
// yet, so it goes back to the screen plane and the next change starts from there.
void TDotMatrix::abandon()
{
    if (!running())
        return;
    frame = screen;
    // dmNewWhite leaves white dots that the screen plane does not know of.
    if (m_style == dmNewWhite)
        m_fullRepaint = true;
    m_white = false;
    m_step = m_steps;
}

// Returns how many calls of advance the change takes; dmNormal is drawn right here and takes none.
int TDotMatrix::begin(int style, const std::vector<bool>& changed, IDotCanvas& canvas, const RandomFn& random)
{
    abandon();
    m_style = style == dmRandom ? random(14) + 1 : style;
    m_changed = changed;
    // prepare indexes m_changed by cell, so its size has to match.
    m_changed.resize(size_t(cells()), false);
    m_step = 0;
    m_steps = 0;
    const int c = cells();
    switch (m_style) {
    case dmNormal:
        frame = target;
        flush(canvas);
        break;
    case dmSlide: m_steps = 2 * c; break;
    case dmVerticalSlide:
    case dmPopUp:
    case dmPopDown: m_steps = 2 * kRows; break;
    case dmSlideChase:
    case dmChaseLeft:
    case dmChaseRight: m_steps = c; break;
    case dmWipe: m_steps = 2 * kCellWidth; break;
    case dmNewWhite:
        frame.clear();
        flush(canvas);
        m_steps = c + 1;
        break;
    case dmRunLeft:
    case dmRunRight: m_steps = m_columns; break;
    case dmPaintRandom: {
        m_steps = kRows;
        const int total = kRows * m_columns;
        m_order.assign(size_t(total), -1);
        // m_order becomes a permutation of all dots. Of 660 dots, 647 are placed at random and the
        // last 13 fill the free places in order, as random hits get rare when few places are left.
        const int placedAtRandom = total - total / 50;
        for (int v = 0; v < placedAtRandom; ++v) {
            int p = random(total);
            // A generator that keeps hitting taken places falls back to the next free one.
            for (int tries = 0; m_order[size_t(p)] != -1; ++tries)
                p = tries < 1000 ? random(total) : (p + 1) % total;
            m_order[size_t(p)] = v;
        }
        int next = 0;
        for (int v = placedAtRandom; v < total; ++v) {
            while (m_order[size_t(next)] != -1)
                ++next;
            m_order[size_t(next)] = v;
        }
        break;
    }
    case dmPopUpNew:
    case dmPopDownNew: m_steps = kRows; break;
    default: break;
    }
    if (m_steps > 0)
        prepare(0, canvas);
    return m_steps;
}

bool TDotMatrix::advance(IDotCanvas& canvas)
{
    if (!running())
        return false;
    flush(canvas);
    ++m_step;
    if (m_step >= m_steps)
        return false;
    prepare(m_step, canvas);
    return true;
}

void TDotMatrix::finish(IDotCanvas& canvas)
{
    while (advance(canvas)) {
    }
}

void TDotMatrix::moveColumns(int row, int from, int to, int count)
{
    if (count <= 0)
        return;
    // Source and destination overlap when a row shifts, so the dots go through a copy; moved in
    // place, some could be overwritten before they are read.
    std::array<bool, kMaxColumns> copy{};
    for (int i = 0; i < count; ++i)
        copy[size_t(i)] = frame.at(row, from + i);
    for (int i = 0; i < count; ++i)
        frame.set(row, to + i, copy[size_t(i)]);
}

void TDotMatrix::blankColumns(int row, int from, int count)
{
    for (int i = 0; i < count; ++i)
        frame.set(row, from + i, false);
}

void TDotMatrix::moveRows(int column, int from, int to, int count)
{
    if (count <= 0)
        return;
    std::array<bool, kRows> copy{};
    for (int i = 0; i < count; ++i)
        copy[size_t(i)] = frame.at(from + i, column);
    for (int i = 0; i < count; ++i)
        frame.set(to + i, column, copy[size_t(i)]);
}

void TDotMatrix::copyCell(TDotPlane& to, int toCell, const TDotPlane& from, int fromCell, int firstRow, int lastRow,
                          int rowStep)
{
    for (int r = firstRow; r <= lastRow; r += rowStep) {
        for (int x = 0; x < kCellWidth; ++x)
            to.set(r, kCellWidth * toCell + x, from.at(r, kCellWidth * fromCell + x));
    }
}

// dmVerticalSlide's step k for the columns whose rule is asked: the odd-column rule lets
// the old image drop out at the bottom and the new one rise from it, the even-column rule
// the other way round.
void TDotMatrix::verticalStep(int k, bool oddRule, bool evenRule)
{
    const int n = m_columns;
    for (int c = 0; c < n; ++c) {
        // With both rules the odd columns follow one and the even columns the other; with a single
        // rule all columns follow it, as in dmPopUp and dmPopDown.
        const bool odd = (c % 2 == 1 && oddRule && evenRule) || (oddRule && !evenRule);
        if (k < kRows) {
            const int i = k;
            if (odd) {
                moveRows(c, i, i + 1, 9 - i);
                frame.set(i, c, false);
            } else {
                moveRows(c, 1, 0, 9 - i);
                frame.set(9 - i, c, false);
            }
        } else {
            // The new image enters one row a step: at k = 12 the odd rule moves rows 8 and 9 up to
            // 7 and 8 and puts target row 2 in row 9.
            const int i = k - kRows;
            if (odd) {
                moveRows(c, 10 - i, 9 - i, i);
                frame.set(9, c, target.at(i, c));
            } else {
                moveRows(c, 0, 1, i);
                frame.set(0, c, target.at(9 - i, c));
            }
        }
    }
}

// Works out step k from the frame that step k - 1 left, so the steps must run in order from 0.
void TDotMatrix::prepare(int k, IDotCanvas& canvas)
{
    const int n = m_columns;
    const int c = cells();
    switch (m_style) {
    case dmSlide:
        for (int r = 0; r < kRows; ++r) {
            const bool odd = r % 2 == 1;
            // The first c steps push the old image out, odd rows to the left and even rows to the
            // right, and blank the cells it leaves.
            if (k < c) {
                const int i = k;
                if (odd) {
                    moveColumns(r, 6, 0, n - 6 * i - 6);
                    blankColumns(r, n - 6 * i - 6, 6);
                } else {
                    moveColumns(r, 6 * i, 6 * i + 6, n - 6 * i - 6);
                    blankColumns(r, 6 * i, 6);
                }
            } else {
                // The new image comes in from the side where the old one left. In odd rows its
                // last cell enters first: of 3 cells, cell 2 enters at cell 0 and is in place two
                // steps later.
                const int i = k - c;
                if (odd) {
                    moveColumns(r, 0, 6, 6 * i);
                    copyCell(frame, 0, target, c - 1 - i, r, r, 1);
                } else {
                    moveColumns(r, n - 6 * i, n - 6 * i - 6, 6 * i);
                    copyCell(frame, c - 1, target, i, r, r, 1);
                }
            }
        }
        break;
    case dmVerticalSlide: verticalStep(k, true, true); break;
    case dmPopUp: verticalStep(k, true, false); break;
    case dmPopDown: verticalStep(k, false, true); break;
    case dmSlideChase:
        for (int r = 0; r < kRows; ++r) {
            if (r % 2 == 1) {
                moveColumns(r, 6, 0, n - 6);
                copyCell(frame, c - 1, target, k, r, r, 1);
            } else {
                moveColumns(r, 0, 6, n - 6);
                copyCell(frame, 0, target, c - 1 - k, r, r, 1);
            }
        }
        break;
    case dmWipe:
        for (int cell = 0; cell < c; ++cell) {
            // Steps 0 to 5 darken one column in every cell and steps 6 to 11 fill it from the
            // target; step 8 fills each cell's column 2.
            const int column = kCellWidth * cell + k % kCellWidth;
            for (int r = 0; r < kRows; ++r)
                frame.set(r, column, k < kCellWidth ? false : target.at(r, column));
        }
        break;
    case dmNewWhite:
        // Cell k is flushed in white before cell k - 1 is marked dark on the screen plane. The
        // next flush then redraws that cell's lit dots in the bright colour; marked earlier, they
        // would come out white again. The extra step k = c does this for the last cell.
        m_white = true;
        if (k < c) {
            copyCell(frame, k, target, k, 0, kRows - 1, 1);
            flush(canvas);
        }
        m_white = false;
        if (k > 0) {
            copyCell(frame, k - 1, target, k - 1, 0, kRows - 1, 1);
            copyCell(screen, k - 1, TDotPlane(), 0, 0, kRows - 1, 1);
        }
        break;
    case dmRunLeft:
        for (int r = 0; r < kRows; ++r) {
            moveColumns(r, 1, 0, n - 1);
            frame.set(r, n - 1, target.at(r, k));
        }
        break;
    case dmRunRight:
        for (int r = 0; r < kRows; ++r) {
            moveColumns(r, 0, 1, n - 1);
            frame.set(r, 0, target.at(r, n - 1 - k));
        }
        break;
    case dmChaseLeft:
        for (int r = 0; r < kRows; ++r)
            moveColumns(r, 6, 0, n - 6);
        copyCell(frame, c - 1, target, k, 0, kRows - 1, 1);
        break;
    case dmChaseRight:
        for (int r = 0; r < kRows; ++r)
            moveColumns(r, 0, 6, n - 6);
        copyCell(frame, 0, target, c - 1 - k, 0, kRows - 1, 1);
        break;
    case dmPaintRandom:
        for (int i = k * n; i < (k + 1) * n; ++i) {
            // A number v stands for row v / n and column v % n: with 66 columns, 140 is row 2,
            // column 8. Ten steps of n numbers cover every dot once.
            const int v = m_order[size_t(i)];
            frame.set(v / n, v % n, target.at(v / n, v % n));
        }
        break;
    case dmPopUpNew:
    case dmPopDownNew:
        for (int cell = 0; cell < c; ++cell) {
            // Cells without a change stand still while the others roll: dmPopUpNew feeds target
            // row k in at the bottom, dmPopDownNew row 9 - k at the top.
            if (!m_changed[size_t(cell)])
                continue;
            for (int x = kCellWidth * cell; x < kCellWidth * (cell + 1); ++x) {
                if (m_style == dmPopUpNew) {
                    moveRows(x, 1, 0, 9);
                    frame.set(9, x, target.at(k, x));
                } else {
                    moveRows(x, 0, 1, 9);
                    frame.set(0, x, target.at(9 - k, x));
                }
            }
        }
        break;
    default: break;
    }
}

}  // namespace marquee
