/*
 * Finds the dot pattern of a character, by a direct index below 128 and by a search through the
 * code page's characters above that.
 */
#include "ui/framework/MarqueeFont.h"

namespace marquee {

int fontBlockOf(int codePage)
{
    switch (codePage) {
    case 1250: return 1;
    case 1253: return 3;
    default: return 2;
    }
}

const quint8* glyphOf(QChar ch, int codePage)
{
    const char16_t code = ch.unicode();
    if (code < 128)
        return kFont[0][code];
    const int block = fontBlockOf(codePage);
    const char16_t* chars = kCodePageChars[block - 1];
    // Position i stands for byte 128 + i in both tables.
    for (int i = 0; i < 128; ++i) {
        if (chars[i] == code)
            return kFont[block][i];
    }
    return kFont[0][int('?')];
}

}  // namespace marquee
