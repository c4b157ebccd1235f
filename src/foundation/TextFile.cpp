/*
 * Writes and reads UTF-8 text line by line, on disk or in a memory buffer. The three opening
 * methods first close whatever was open and reset the state, so one object can serve several files
 * in turn. Reads and writes then go by m_virtual to the buffer or to the disk file. Disk errors
 * pass through ioError, whose m_failed flag silences later calls until the next opening.
 */
#include "foundation/TextFile.h"

namespace {
// Applies only when opening for output creates the file; one that already exists keeps its
// permissions.
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

TTextFile::~TTextFile()
{
    try {
        close();
    } catch (const TVantrellException&) {
        // A destructor cannot report; the file is closed either way.
    }
}

void TTextFile::ioError(int code, const QString& format, bool closeFile)
{
    // The device's error and text are taken here, before the other overload closes the file,
    // because closing a QFile clears them.
    ioError(code, format, closeFile, m_file.error(), m_file.errorString());
}

void TTextFile::ioError(int code, const QString& format, bool closeFile, QFileDevice::FileError error,
                        const QString& message)
{
    m_failed = true;
    const QString number = QString::number(static_cast<int>(error));
    // The device is closed directly: with m_failed already set, close() would return at once.
    if (closeFile && m_file.isOpen()) {
        m_file.close();
        m_open = false;
    }
    throw EFileError(QString(format).arg(number, message, m_fileName), code);
}

void TTextFile::openDisk(const QString& name, QIODevice::OpenMode mode)
{
    // Runs before the name changes, so a 7312 from the previous file still names that file.
    close();
    m_fileName = name;
    m_failed = false;
    m_eof = false;
    m_virtual = false;
    m_file.setFileName(name);
    // A failed opening only leaves m_open false; the caller raises the error with its own code and
    // text.
    m_open = mode & QIODevice::ReadOnly ? m_file.open(mode) : m_file.open(mode, kOwnerOnly);
}

void TTextFile::open(const QString& name)
{
    if (name.toUpper() == QStringLiteral("VIRTUAL:")) {
        close();
        m_fileName = name;
        m_failed = false;
        m_eof = false;
        m_virtual = true;
        m_buffer = std::make_unique<TLineBuffer>();
        m_open = true;
        return;
    }
    openDisk(name, QIODevice::WriteOnly | QIODevice::Truncate);
    if (!m_open)
        ioError(7319,
                QStringLiteral("open - Error %1: %2 creating output file %3; are you viewing another copy of it?"),
                false);
}

void TTextFile::appendTo(const QString& name)
{
    openDisk(name, QIODevice::WriteOnly | QIODevice::Append);
    if (!m_open)
        ioError(7318, QStringLiteral("appendTo - Error %1: %2 opening file %3. Are you viewing another copy of it?"),
                false);
}

void TTextFile::openForReading(const QString& name)
{
    openDisk(name, QIODevice::ReadOnly);
    if (!m_open)
        ioError(7314, QStringLiteral("openForReading - Error %1: %2 opening file %3"), false);
    // An empty file is at its end from the start, so readAll gives an empty text without reading.
    m_eof = m_file.atEnd();
}

QString TTextFile::getLn()
{
    if (m_failed)
        return QString();
    if (m_open && m_virtual) {
        const QString line = m_buffer->getLine();
        m_eof = m_buffer->eof();
        return line;
    }
    const QString format = QStringLiteral("getLn - Error %1: %2 reading from file %3");
    if (!m_open || !m_file.isReadable())
        ioError(7303, format, true, QFileDevice::ReadError, QStringLiteral("File not open for input"));
    QByteArray bytes = m_file.readLine();
    // An empty result also comes at the end of the file, so only a device error raises.
    if (bytes.isEmpty() && m_file.error() != QFileDevice::NoError)
        ioError(7303, format, true);
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    // Set along with the last line: "a\r\nb" gives "a" with eof false, then "b" with eof true.
    m_eof = m_file.atEnd();
    return QString::fromUtf8(bytes);
}

QString TTextFile::readAll()
{
    QStringList lines;
    while (!eof())
        lines.append(getLn());
    return lines.join(QStringLiteral("\r\n"));
}

void TTextFile::putLn(const QString& text)
{
    // Tested before m_open, which ioError clears; otherwise each write after a failure would raise
    // 7304.
    if (m_failed)
        return;
    if (!m_open)
        throw EFileError(QStringLiteral("putLn - File %1 not open").arg(m_fileName), 7304);
    if (m_virtual) {
        m_buffer->putLine(text);
        return;
    }
    const QString format = QStringLiteral("putLn - InOutError %1: %2 writing to file %3");
    if (!m_file.isWritable())
        ioError(7305, format, true, QFileDevice::WriteError, QStringLiteral("File not open for output"));
    // The bytes may stay in QFile's buffer, so a full disk may show only in close(), as 7312.
    if (m_file.write(text.toUtf8() + "\r\n") < 0)
        ioError(7305, format, true);
}

void TTextFile::put(const QString& text)
{
    if (m_failed)
        return;
    if (!m_open)
        throw EFileError(QStringLiteral("put - File not open"), 7308);
    if (m_virtual) {
        m_buffer->put(text);
        return;
    }
    const QString format = QStringLiteral("put - Error %1: %2 writing to file %3");
    if (!m_file.isWritable())
        ioError(7309, format, true, QFileDevice::WriteError, QStringLiteral("File not open for output"));
    if (m_file.write(text.toUtf8()) < 0 || !m_file.flush())
        ioError(7309, format, true);
}

void TTextFile::close()
{
    if (m_failed || !m_open)
        return;
    // Cleared before the flush can raise, so a second close(), such as the destructor's, does
    // nothing.
    m_open = false;
    if (m_virtual) {
        m_buffer.reset();
        m_virtual = false;
        return;
    }
    const bool flushed = !m_file.isWritable() || m_file.flush();
    if (!flushed) {
        const QString number = QString::number(static_cast<int>(m_file.error()));
        const QString message = m_file.errorString();
        m_file.close();
        throw EFileError(QStringLiteral("close - Error %1: %2 closing file %3").arg(number, message, m_fileName), 7312);
    }
    m_file.close();
}
