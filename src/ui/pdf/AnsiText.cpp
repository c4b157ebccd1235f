/*
 * Converts between UTF-16 text and single bytes, one QChar at a time: a table covers the bytes
 * 0x80 to 0x9F, and the others equal their character codes. Checking and encoding both go through
 * byteOf, so isEncodable is true exactly when encode has nothing to replace.
 */
#include "ui/pdf/AnsiText.h"

namespace {

// The characters of the bytes 0x80 to 0x9F; 0 where the code page assigns none.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

char16_t TAnsiText::charOf(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return char16_t(byte);
}

int TAnsiText::byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c && c != 0)
            return 0x80 + i;
    }
    return -1;
}

bool TAnsiText::isEncodable(const QString& text)
{
    for (QChar c : text) {
        if (byteOf(c.unicode()) < 0)
            return false;
    }
    return true;
}

QByteArray TAnsiText::encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const int b = byteOf(c.unicode());
        bytes.append(b < 0 ? '?' : char(b));
    }
    return bytes;
}

QString TAnsiText::decode(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes) {
        const char16_t c = charOf(static_cast<unsigned char>(b));
        // charOf gives 0 both for byte 0 and for unassigned bytes; only the latter, such as 0x81,
        // become U+FFFD.
        text.append(QChar(c == 0 && b != 0 ? char16_t(0xFFFD) : c));
    }
    return text;
}

QString TAnsiText::withoutControls(const QString& text)
{
    QString clean = text;
    for (QChar& c : clean) {
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char(' ');
    }
    return clean;
}
