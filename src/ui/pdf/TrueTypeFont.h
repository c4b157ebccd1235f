#pragma once
// The few numbers that a PDF font descriptor needs from a TrueType font file: bounding
// box, ascent, descent, italic angle and fixed pitch. The file is read into memory and
// every count, offset and length in it is checked against the file and table sizes, so
// a damaged file gives the font error naming the file, never a read outside it.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

#include "foundation/VantrellException.h"

// Messages begin with "TTrueTypeFont::"; the code is 0, so trace lines carry none.
class ETrueTypeFontError : public TVantrellException {
public:
    static QString prefix() { return QStringLiteral("TTrueTypeFont::"); }
    explicit ETrueTypeFontError(const QString& message) : TVantrellException(QStringList(), prefix() + message) {}
    ETrueTypeFontError(const QStringList& inner, const QString& message) : TVantrellException(inner, prefix() + message)
    {
    }
};

struct TTruetypeDirTabEntry {
    QByteArray tag;  // four characters
    quint32 checkSum = 0;
    quint32 offset = 0;
    quint32 length = 0;
};

// Big-endian readers over the bytes of a font file. Every read is checked against the
// end of the data (and, after setLimit, against the end of the table being read).
class TTruetypeFileStream {
public:
    TTruetypeFileStream(const QByteArray& data, const QString& fileName);

    quint8 readByte();
    quint16 readUInt16();
    qint16 readInt16();
    quint32 readUInt32();
    // That many bytes, kept up to the first zero byte.
    QByteArray readString(quint32 length);

    qint64 position() const { return m_position; }
    qint64 size() const { return m_data.size(); }
    // Moves to an absolute position at or before the end.
    void seek(qint64 position);
    const QString& fileName() const { return m_fileName; }

private:
    void need(qint64 bytes) const;

    const QByteArray& m_data;
    QString m_fileName;
    qint64 m_position = 0;
};

class TTruetypeFont {
public:
    // The largest font file read (font files of the program's typefaces are far smaller).
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    TTruetypeFont() = default;
    TTruetypeFont(const QString& name, int style) : m_name(name), m_style(style) {}

    void setName(const QString& name) { m_name = name; }
    const QString& name() const { return m_name; }
    // Bit 0 bold, bit 1 italic.
    void setStyle(int style) { m_style = style; }
    int style() const { return m_style; }
    void setFileName(const QString& path) { m_fileName = path; }
    const QString& fileName() const { return m_fileName; }

    // Finds the file when none is set, then reads the metrics.
    void loadMetrics();
    // The same on bytes already in memory (the file name only names them in errors).
    void loadMetricsFrom(const QByteArray& data);

    const TTruetypeDirTabEntry& getTableEntry(const QByteArray& tag) const;
    bool hasTable(const QByteArray& tag) const;
    // Positions the stream at the table's start plus the offset; false when the table
    // is missing.
    bool seekTable(TTruetypeFileStream& stream, const QByteArray& tag, quint32 offset) const;
    const std::vector<TTruetypeDirTabEntry>& directory() const { return m_directory; }

    qint16 xMin() const { return m_xMin; }
    qint16 yMin() const { return m_yMin; }
    qint16 xMax() const { return m_xMax; }
    qint16 yMax() const { return m_yMax; }
    qint16 ascender() const { return m_ascender; }
    qint16 descender() const { return m_descender; }
    // The stored 16.16 value.
    qint32 italicAngle() const { return m_italicAngle; }
    quint32 isFixedPitch() const { return m_isFixedPitch; }

    // The whole file, refused when it cannot be read or is too large.
    static QByteArray readFontFile(const QString& path);

private:
    void readDirectory(TTruetypeFileStream& stream);

    QString m_name;
    int m_style = 0;
    QString m_fileName;
    std::vector<TTruetypeDirTabEntry> m_directory;
    qint16 m_xMin = 0, m_yMin = 0, m_xMax = 0, m_yMax = 0;
    qint16 m_ascender = 0, m_descender = 0;
    qint32 m_italicAngle = 0;
    quint32 m_isFixedPitch = 0;
};

// The first font file in the font folders whose family name is the typeface's; empty
// when there is none. The style is not used.
QString findFontFile(const QString& typefaceName, int style = 0);
// True when the file's Macintosh-platform family name is the typeface name exactly.
// A file that cannot be read or is damaged does not match.
bool fontFileHasFamily(const QString& path, const QString& typefaceName);
// The same test on the bytes of a file.
bool fontDataHasFamily(const QByteArray& data, const QString& typefaceName);
// The font file the PDF writer is to draw the typeface in the style with, found without
// searching the font folders (which takes far longer than a page): the file given when it
// exists (it is read only when drawing), else the TrueType file that the font
// configuration names for the typeface; empty when there is neither. A file given may be
// gone: moved by an update since it was chosen, or chosen on another computer sharing
// the data.
QString typefaceFile(const QString& name, const QString& fileName, int style);
