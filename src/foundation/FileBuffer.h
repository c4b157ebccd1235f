#pragma once
// Text lines in memory with a read position: a table built line by line, a file loaded
// whole, or the lines of an in-memory text file.
#include <QString>
#include <QStringList>

#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(EFileBufferError, "TFileBuffer::");

class TFileBuffer {
public:
    TFileBuffer() = default;
    TFileBuffer(const TFileBuffer&) = delete;
    TFileBuffer& operator=(const TFileBuffer&) = delete;

    // Replaces the lines with those of the file (CR LF or LF line ends) and reads from the
    // first. A file that cannot be read raises 3604 after the text file's own line.
    void load(const QString& fileName);
    // The line at the read position, which then advances; empty past the last line.
    QString getLine();
    bool eof() const { return m_position >= m_lines.size(); }
    // Appends to the pending part of the next line.
    void put(const QString& text) { m_pending += text; }
    // Adds the pending text + the text as a new line.
    void putLine(const QString& text);
    // Drops every line (and the pending text); reads from the start again.
    void reset();
    // Every line followed by "\r\n".
    QString asString() const;

    int getCount() const { return static_cast<int>(m_lines.size()); }
    const QString& getFileName() const { return m_fileName; }

private:
    QString m_pending;
    QString m_fileName;
    QStringList m_lines;
    qsizetype m_position = 0;
};
