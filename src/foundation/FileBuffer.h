#pragma once
// Text lines in memory with a read position: a table built line by line, or a file
// loaded whole.
#include <QString>
#include <QStringList>

#include "foundation/LineBuffer.h"
#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(EFileBufferError, "TFileBuffer::");

class TFileBuffer : public TLineBuffer {
public:
    TFileBuffer() = default;
    TFileBuffer(const TFileBuffer&) = delete;
    TFileBuffer& operator=(const TFileBuffer&) = delete;

    // Replaces the lines with those of the file (CR LF or LF line ends) and reads from the
    // first. A file that cannot be read raises 3604 after the text file's own line.
    void load(const QString& fileName);
    // The line at the read position, which then advances; empty past the last line.
    QString getLine();
    // Adds the pending text + the text as a new line.
    void putLine(const QString& text);
    // Drops every line (and the pending text); reads from the start again.
    void reset();
    // Every line followed by "\r\n".
    QString asString() const;

    const QString& getFileName() const { return m_fileName; }

private:
    QString m_fileName;
};
