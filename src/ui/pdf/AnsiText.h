#pragma once
// The single-byte code page of the texts in a PDF file: Windows-1252, from a built-in
// table, so that the bytes do not depend on the machine's locale. Characters that the
// code page cannot hold are reported, so the caller can choose the Unicode form.
#include <QByteArray>
#include <QString>

class TAnsiText {
public:
    TAnsiText() = delete;

    // True when every character of the text has a Windows-1252 byte.
    static bool isEncodable(const QString& text);
    // The Windows-1252 bytes of the text; a character without one becomes "?".
    static QByteArray encode(const QString& text);
    // The text of Windows-1252 bytes (the five unassigned bytes map to U+FFFD).
    static QString decode(const QByteArray& bytes);
    // The Windows-1252 byte of one character, or -1.
    static int byteOf(char16_t c);
    // The character of one byte (0 for an unassigned byte).
    static char16_t charOf(unsigned char byte);
    // The text with every control character (below 32, and 127) made a blank: what a
    // one-line comment may hold.
    static QString withoutControls(const QString& text);
};
