#pragma once
// The pictures of the welcome center, drawn by the program itself: the nine activity
// icons (in colour, and greyed for an activity that is not yet available), the banner's
// staff with its wings and snakes, and the glyphs of the caption bar's buttons.
#include <QIcon>
#include <QPixmap>

namespace hello_pictures {

// Side of an activity icon in pixels.
constexpr int kIconSize = 36;

// The icon of activity 1 to 9; greyed when the activity is not available.
QPixmap activityIcon(int activity, bool enabled);

// The banner picture, of the given size, on black.
QPixmap caduceus(int width, int height);

enum class TCaptionGlyph { Help, Minimize, Close };
// A light glyph on the black caption bar, w × h pixels.
QIcon captionGlyph(TCaptionGlyph glyph, int width, int height);

}  // namespace hello_pictures
