/*
 * Fills the inherited line list from a text file and wraps the base class's line calls, so that
 * each operation runs under this class's error type with its own code.
 */
#include "foundation/FileBuffer.h"

#include "foundation/TextFile.h"

void TFileBuffer::load(const QString& fileName)
{
    failure::guarded<EFileBufferError>(3604, "load", [&] {
        // The old lines go before the file is opened, so a failed load does not leave them behind.
        reset();
        m_fileName = fileName;
        TTextFile file;
        file.openForReading(fileName);
        while (!file.eof())
            m_lines.append(file.getLn());
        file.close();
    });
}

QString TFileBuffer::getLine()
{
    // The base class is named because a plain call would recurse.
    return failure::guarded<EFileBufferError>(3605, "getLine", [&] { return TLineBuffer::getLine(); });
}

void TFileBuffer::putLine(const QString& text)
{
    failure::guarded<EFileBufferError>(3606, "putLine", [&] { TLineBuffer::putLine(text); });
}

void TFileBuffer::reset()
{
    failure::guarded<EFileBufferError>(3607, "reset", [&] {
        m_lines.clear();
        m_pending.clear();
        m_position = 0;
    });
}

QString TFileBuffer::asString() const
{
    return failure::guarded<EFileBufferError>(3610, "asString", [&] {
        // Adding up the lengths first, with two characters per line end, lets the text be reserved
        // in one go.
        qsizetype size = 0;
        for (const QString& line : m_lines)
            size += line.size() + 2;
        QString text;
        text.reserve(size);
        for (const QString& line : m_lines) {
            text += line;
            text += QLatin1String("\r\n");
        }
        return text;
    });
}
