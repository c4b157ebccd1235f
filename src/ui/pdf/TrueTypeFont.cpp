/*
 * Reads the metrics of a TrueType font from its bytes and finds the file that holds a typeface. A
 * bounds-checked big-endian stream serves both jobs. For metrics, the table directory is read
 * first and the head, hhea and post tables are then located through it; for a search, the name
 * table of each candidate file is compared with the typeface name. The file comes from the font
 * configuration where possible, and loadMetrics falls back to a scan of the font folders. A range
 * failure in the stream becomes a font error when loading and a plain mismatch when scanning.
 */
#include "ui/pdf/TrueTypeFont.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "foundation/PleaseWait.h"
#include "foundation/System.h"
#include "platform/FontFiles.h"

namespace {

// Carries no file name because the stream's checks don't add one; loadMetricsFrom turns it into an
// ETrueTypeFontError that names the file, and fontDataHasFamily into false.
class TDamagedFont : public std::exception {
public:
    const char* what() const noexcept override { return "damaged font data"; }
};

const QByteArray kHead("head");
const QByteArray kHhea("hhea");
const QByteArray kPost("post");
const QByteArray kGlyf("glyf");
const QByteArray kName("name");

// Stops the please-wait form however the scan ends.
class TScanForm {
public:
    // The form may be null, so each call on it is guarded and the scan runs the same without one.
    TScanForm(const QString& message, int steps) : m_form(TPleaseWait::form())
    {
        if (m_form)
            m_form->start(message, QStringLiteral("Scanning Font Files"), false, steps);
    }
    ~TScanForm()
    {
        if (m_form)
            m_form->stop();
    }
    void step()
    {
        if (m_form)
            m_form->step();
    }

private:
    IPleaseWaitForm* m_form;
};

// The file the font configuration names for the typeface in the style (the styled name
// first, then the plain one); empty when it names none.
QString configuredFontFile(const QString& name, int style)
{
    if (name.isEmpty())
        return QString();
    QStringList candidates;
    // Style 3 on "Serif" tries "Serif Bold Italic" and then "Serif"; it does not try bold or
    // italic alone. Bits above the lowest two are ignored.
    if ((style & 3) == 3)
        candidates << name + QStringLiteral(" Bold Italic");
    else if (style & 1)
        candidates << name + QStringLiteral(" Bold");
    else if (style & 2)
        candidates << name + QStringLiteral(" Italic");
    candidates << name;
    for (const QString& typeface : candidates) {
        const QString file = TSystem::instance().getTrueTypeFilename(typeface, true);
        if (!file.isEmpty())
            return file;
    }
    return QString();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TTruetypeFileStream

TTruetypeFileStream::TTruetypeFileStream(const QByteArray& data, const QString& fileName)
    : m_data(data), m_fileName(fileName)
{
}

// The remaining length is found by subtraction, after the position is known to lie within the
// data, so a huge request cannot overflow a sum. With 100 bytes and position 98, two bytes pass
// and three throw.
void TTruetypeFileStream::need(qint64 bytes) const
{
    if (bytes < 0 || m_position < 0 || m_position > m_data.size() || bytes > m_data.size() - m_position)
        throw TDamagedFont();
}

// The position just past the last byte is accepted, so an empty table at the end of the file can
// be sought; a read from there then fails in need.
void TTruetypeFileStream::seek(qint64 position)
{
    if (position < 0 || position > m_data.size())
        throw TDamagedFont();
    m_position = position;
}

quint8 TTruetypeFileStream::readByte()
{
    need(1);
    return static_cast<quint8>(m_data[m_position++]);
}

quint16 TTruetypeFileStream::readUInt16()
{
    need(2);
    const auto* p = reinterpret_cast<const uchar*>(m_data.constData() + m_position);
    m_position += 2;
    // The high byte comes first whatever the machine's own byte order: 0x01 0x02 gives 258.
    return quint16((p[0] << 8) | p[1]);
}

qint16 TTruetypeFileStream::readInt16()
{
    // The same 16 bits taken as signed: 0xFFF6 is 65526 unsigned and -10 here.
    return static_cast<qint16>(readUInt16());
}

quint32 TTruetypeFileStream::readUInt32()
{
    need(4);
    const auto* p = reinterpret_cast<const uchar*>(m_data.constData() + m_position);
    m_position += 4;
    // Each byte is widened before its shift, as a byte of 128 or more shifted by 24 would not fit
    // a signed int.
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

QByteArray TTruetypeFileStream::readString(quint32 length)
{
    need(qint64(length));
    QByteArray bytes = m_data.mid(m_position, qsizetype(length));
    // Moves past the full length even when the text is cut at a zero byte, so the field that
    // follows is read from its right place.
    m_position += qint64(length);
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

// ---------------------------------------------------------------------------------------
// TTruetypeFont

QByteArray TTruetypeFont::readFontFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ETrueTypeFontError(QStringLiteral("loadMetrics - Cannot open the font file ") + path +
                                 QStringLiteral(": ") + file.errorString());
    // Tested before readAll, so an oversized file is refused without being loaded into memory.
    if (file.size() > MaxFileSize)
        throw ETrueTypeFontError(QStringLiteral("loadMetrics - The font file ") + path +
                                 QStringLiteral(" is too large."));
    QByteArray data = file.readAll();
    // readAll returns what it got when reading breaks off, so the error state is the way to tell a
    // partial file from a whole one.
    if (file.error() != QFileDevice::NoError)
        throw ETrueTypeFontError(QStringLiteral("loadMetrics - Cannot read the font file ") + path +
                                 QStringLiteral(": ") + file.errorString());
    return data;
}

void TTruetypeFont::loadMetrics()
{
    // A file name already set skips both lookups, and a name found here is kept for the next call.
    // The configuration is asked first because the folder scan opens font files one after another
    // until a name matches.
    if (m_fileName.isEmpty()) {
        m_fileName = configuredFontFile(m_name, m_style);
        if (m_fileName.isEmpty() && !m_name.isEmpty())
            m_fileName = findFontFile(m_name, m_style);
        if (m_fileName.isEmpty())
            throw ETrueTypeFontError(QStringLiteral("Cannot locate a filename for font ") + m_name);
    }
    loadMetricsFrom(readFontFile(m_fileName));
}

void TTruetypeFont::readDirectory(TTruetypeFileStream& stream)
{
    stream.seek(0);
    const quint32 version = stream.readUInt32();
    // TrueType outlines: version 1.0 or the tag "true".
    if (version != 0x00010000u && version != 0x74727565u)
        throw ETrueTypeFontError(QStringLiteral("loadMetrics - ") + stream.fileName() +
                                 QStringLiteral(" is not a TrueType font file."));
    const quint16 count = stream.readUInt16();
    // The header takes 12 bytes and each directory record 16, so ten tables need 172 bytes.
    // Checking this first keeps a false count from driving the reserve and the loop.
    if (qint64(12) + qint64(count) * 16 > stream.size())
        throw TDamagedFont();
    stream.seek(12);
    // Drops the entries of an earlier load, so a second file's tables are not mixed with the
    // first's.
    m_directory.clear();
    m_directory.reserve(count);
    for (quint16 i = 0; i < count; ++i) {
        TTruetypeDirTabEntry entry;
        entry.tag = stream.readString(4);
        // Byte 4 of the record, just after the tag; for the third record (i = 2) that is 12 + 32 +
        // 4 = 48.
        stream.seek(12 + qint64(i) * 16 + 4);
        entry.checkSum = stream.readUInt32();
        entry.offset = stream.readUInt32();
        entry.length = stream.readUInt32();
        // Both values are widened to 64 bits before the sum, since two large 32-bit numbers could
        // wrap round to a small one and pass.
        if (qint64(entry.offset) + qint64(entry.length) > stream.size())
            throw TDamagedFont();
        m_directory.push_back(entry);
    }
}

void TTruetypeFont::loadMetricsFrom(const QByteArray& data)
{
    // Bytes loaded without a file name are named in errors by their typeface instead.
    const QString file = m_fileName.isEmpty() ? m_name : m_fileName;
    try {
        TTruetypeFileStream stream(data, file);
        readDirectory(stream);

        // Each table must be present and long enough for the values read from it.
        const auto table = [&](const QByteArray& tag, quint32 needed) {
            // A missing table raises getTableEntry's own error, which the handler below does not
            // catch, so it reaches the caller with the tag in its text.
            const TTruetypeDirTabEntry& entry = getTableEntry(tag);
            if (entry.length < needed)
                throw TDamagedFont();
            seekTable(stream, tag, 0);
            return qint64(entry.offset);
        };
        // Four 16-bit values starting at byte 36 end at byte 44, hence the length asked for. The
        // hhea and post lengths below follow in the same way: 4 + 2 * 2 = 8 and 12 + 4 = 16.
        qint64 at = table(kHead, 44);
        stream.seek(at + 36);
        m_xMin = stream.readInt16();
        m_yMin = stream.readInt16();
        m_xMax = stream.readInt16();
        m_yMax = stream.readInt16();

        at = table(kHhea, 8);
        stream.seek(at + 4);
        m_ascender = stream.readInt16();
        m_descender = stream.readInt16();

        at = table(kPost, 16);
        stream.seek(at + 4);
        // The cast keeps the sign of the 16.16 number: 0xFFF40000 becomes -786432, which divided
        // by 65536 is -12 degrees.
        m_italicAngle = static_cast<qint32>(stream.readUInt32());
        stream.seek(at + 12);
        m_isFixedPitch = stream.readUInt32();

        // Nothing is read from the table; the call is made for the error it raises when the font
        // has no glyf outlines.
        getTableEntry(kGlyf);
    } catch (const TDamagedFont&) {
        throw ETrueTypeFontError(QStringLiteral("loadMetrics - The font file ") + file +
                                 QStringLiteral(" is damaged: a table lies outside the file."));
    }
}

// The reference points into the directory, so it holds until the next load clears that list. The
// first entry with the tag wins.
const TTruetypeDirTabEntry& TTruetypeFont::getTableEntry(const QByteArray& tag) const
{
    for (const TTruetypeDirTabEntry& entry : m_directory) {
        if (entry.tag == tag)
            return entry;
    }
    throw ETrueTypeFontError(QStringLiteral("getTableEntry - No such table: ") + QString::fromLatin1(tag));
}

bool TTruetypeFont::hasTable(const QByteArray& tag) const
{
    for (const TTruetypeDirTabEntry& entry : m_directory) {
        if (entry.tag == tag)
            return true;
    }
    return false;
}

// Asks hasTable first, so a missing table gives false and not getTableEntry's exception. An offset
// beyond the table's length also gives false; one equal to the length is accepted.
bool TTruetypeFont::seekTable(TTruetypeFileStream& stream, const QByteArray& tag, quint32 offset) const
{
    if (!hasTable(tag))
        return false;
    const TTruetypeDirTabEntry& entry = getTableEntry(tag);
    if (qint64(offset) > qint64(entry.length))
        return false;
    stream.seek(qint64(entry.offset) + qint64(offset));
    return true;
}

// ---------------------------------------------------------------------------------------
// The scan of the font folders

bool fontDataHasFamily(const QByteArray& data, const QString& typefaceName)
{
    try {
        TTruetypeFileStream stream(data, QString());
        stream.seek(4);
        const quint16 count = stream.readUInt16();
        qint64 nameAt = -1;
        qint64 nameLength = 0;
        for (quint16 i = 0; i < count; ++i) {
            stream.seek(12 + qint64(i) * 16);
            const QByteArray tag = stream.readString(4);
            stream.readUInt32();
            const quint32 offset = stream.readUInt32();
            const quint32 length = stream.readUInt32();
            if (tag == kName) {
                nameAt = offset;
                nameLength = length;
                break;
            }
        }
        // The name table must lie within the file and hold at least its 6-byte header, which the
        // reads below rely on.
        if (nameAt < 0 || nameAt + nameLength > stream.size() || nameLength < 6)
            return false;
        stream.seek(nameAt + 2);
        const quint16 records = stream.readUInt16();
        const quint16 storage = stream.readUInt16();
        QByteArray family;
        // Goes on until a family name that is not empty turns up. A UTF-16 name in Latin letters
        // starts with a zero byte, so readString returns nothing for it and the search moves to
        // the next record.
        for (quint16 r = 0; r < records && family.isEmpty(); ++r) {
            const qint64 recordAt = nameAt + 6 + qint64(r) * 12;
            if (recordAt + 12 > nameAt + nameLength)
                break;
            stream.seek(recordAt);
            const quint16 platform = stream.readUInt16();
            const quint16 encoding = stream.readUInt16();
            stream.readUInt16();  // language
            const quint16 nameId = stream.readUInt16();
            const quint16 length = stream.readUInt16();
            const quint16 offset = stream.readUInt16();
            if ((platform != 1 && platform != 3) || encoding > 1 || (nameId != 1 && nameId != 2))
                continue;
            // The text's offset counts from the storage area, whose own offset counts from the
            // start of the table. Text reaching beyond the table is skipped, not treated as
            // damage.
            const qint64 textAt = nameAt + storage + offset;
            if (textAt + length > nameAt + nameLength)
                continue;
            stream.seek(textAt);
            const QByteArray text = stream.readString(length);
            if (nameId == 1)
                family = text;
        }
        return !family.isEmpty() && QString::fromLatin1(family) == typefaceName;
    } catch (const std::exception&) {
        return false;
    }
}

bool fontFileHasFamily(const QString& path, const QString& typefaceName)
{
    try {
        return fontDataHasFamily(TTruetypeFont::readFontFile(path), typefaceName);
    } catch (const std::exception&) {
        return false;
    }
}

QString findFontFile(const QString& typefaceName, int)
{
    // The paths are gathered before the form starts, because it is given the number of steps at
    // once.
    QStringList files;
    for (const QString& folder : TFontFiles::fontFolders()) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QStringLiteral(".ttf"), Qt::CaseInsensitive))
                files << path;
        }
    }
    TScanForm form(
        QStringLiteral("Your application is locating the Truetype font program for ") + typefaceName + QLatin1Char('.'),
        int(files.size()));
    for (const QString& path : files) {
        form.step();
        if (fontFileHasFamily(path, typefaceName))
            return path;
    }
    return QString();
}

// The configured file is loaded in full as a trial, so a damaged or non-TrueType one gives an
// empty result and not an exception. Setting the file name first keeps loadMetrics from falling
// into its folder scan.
QString typefaceFile(const QString& name, const QString& fileName, int style)
{
    if (name.trimmed().isEmpty())
        return QString();
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile())
        return fileName;
    const QString file = configuredFontFile(name, style);
    if (file.isEmpty())
        return QString();
    try {
        TTruetypeFont metrics(name, style);
        metrics.setFileName(file);
        metrics.loadMetrics();
        return file;
    } catch (const std::exception&) {
        return QString();
    }
}
