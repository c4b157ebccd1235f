#pragma once
// The program's line-oriented text file. Lines are written with CR LF; CR LF and LF line
// ends are both read, and a last line without a line end is read too. The name
// "VIRTUAL:" (any letter case) keeps the lines in memory instead of a disk file.
// Files the program creates are readable and writable by their owner only (0600).
//
// An input/output error ends the file's use: it is closed, EFileError is raised, and
// every later read or write does nothing while eof() is true.
#include <QFile>
#include <QString>

#include <memory>

#include "foundation/LineBuffer.h"
#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(EFileError, "TTextFile::");

class TTextFile {
public:
    TTextFile() = default;
    ~TTextFile();
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    // Creates or empties an output file (7319), or an in-memory file for "VIRTUAL:".
    void open(const QString& name);
    // Opens a file for appending, creating it when missing (7318).
    void appendTo(const QString& name);
    // Opens an existing file for reading (7314).
    void openForReading(const QString& name);

    // The next line without its line end (7303).
    QString getLn();
    // Every remaining line joined with "\r\n", no line end after the last.
    QString readAll();
    // Writes the text and a line end (7304 not open, 7305).
    void putLn(const QString& text);
    // Writes the text without a line end and flushes it (7308 not open, 7309).
    void put(const QString& text);
    // The end was reached, or the file failed.
    bool eof() const { return m_eof || m_failed; }
    // Flushes and closes (7312); an in-memory file drops its lines.
    void close();

    const QString& getFileName() const { return m_fileName; }

private:
    void openDisk(const QString& name, QIODevice::OpenMode mode);
    // Marks the file failed, closes it when asked, and raises the error (format arguments:
    // error number, message, file name), by default the device's own error.
    [[noreturn]] void ioError(int code, const QString& format, bool closeFile);
    [[noreturn]] void ioError(int code, const QString& format, bool closeFile, QFileDevice::FileError error,
                              const QString& message);

    bool m_virtual = false;
    std::unique_ptr<TLineBuffer> m_buffer;
    QString m_fileName;
    bool m_eof = false;
    QFile m_file;
    bool m_open = false;
    bool m_failed = false;
};
