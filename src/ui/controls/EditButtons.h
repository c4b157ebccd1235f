#pragma once
// What the edits with a pop-up tool share: the border style, where their embedded
// 20-pixel button sits, and the glyphs of the calculator and notepad buttons.
#include <QIcon>
#include <QRect>
#include <QSize>

enum class TBorderStyle { bsNone, bsSingle };

namespace editbuttons {

inline constexpr int buttonWidth = 20;

// The button at the right end of a one-line edit of the given size: flat inside a
// borderless edit, within the frame of a bordered one.
QRect lineButtonRect(QSize size, TBorderStyle style);
// The 20 x 20 button in the bottom-right corner of a memo.
QRect memoButtonRect(QSize size, TBorderStyle style);
// The 16 x 16 glyphs (the disabled look comes from the icon).
QIcon calculatorGlyph();
QIcon notepadGlyph();

}  // namespace editbuttons
