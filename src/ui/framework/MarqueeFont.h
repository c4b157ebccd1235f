#pragma once
// The marquee's dot font: 5 × 10 dots a glyph, one byte a row from top to bottom, the
// low five bits the row's dots (bit 4 the leftmost). Characters 0 to 127 share one
// block; the characters 128 to 255 come from the block of the marquee's code page
// (1250, 1253, or any other as 1252).
#include <QChar>
#include <QtGlobal>

namespace marquee {

constexpr int kGlyphRows = 10;

extern const quint8 kFont[4][128][kGlyphRows];
extern const char16_t kCodePageChars[3][128];

// The block that serves the characters 128 to 255 of a code page.
int fontBlockOf(int codePage);
// The glyph of a character: characters below 128 directly, others by their byte in the
// code page; a character the code page cannot show takes the glyph of "?".
const quint8* glyphOf(QChar ch, int codePage);

}  // namespace marquee
