#pragma once
// Text lines in memory with a read position and a pending part of the next line: what
// an in-memory text file keeps, and the base of the file buffer.
#include <QString>
#include <QStringList>

class TLineBuffer {
public:
    TLineBuffer() = default;
    TLineBuffer(const TLineBuffer&) = delete;
    TLineBuffer& operator=(const TLineBuffer&) = delete;

    // The line at the read position, which then advances; empty past the last line.
    QString getLine() { return eof() ? QString() : m_lines.at(m_position++); }
    bool eof() const { return m_position >= m_lines.size(); }
    // Appends to the pending part of the next line.
    void put(const QString& text) { m_pending += text; }
    // Adds the pending text + the text as a new line; without a pending text the line is
    // kept as given (shared, not copied).
    void putLine(const QString& text)
    {
        if (m_pending.isEmpty()) {
            m_lines.append(text);
            return;
        }
        m_lines.append(m_pending + text);
        m_pending.clear();
    }

    int getCount() const { return static_cast<int>(m_lines.size()); }

protected:
    QString m_pending;
    QStringList m_lines;
    qsizetype m_position = 0;
};
