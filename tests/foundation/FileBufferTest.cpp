/*
 * Checks a text buffer that gathers put calls into one pending line, closes it on putLine and
 * hands lines back in order through getLine. The read position matters: eof turns true once the
 * last line has been taken, and reading on gives an empty string. Loading a file replaces what the
 * buffer held, and a failed load arrives as an exception with a code and a trace.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/FileBuffer.h"

namespace {

TEST(TFileBuffer, LinesAreBuiltFromPendingTextAndReadInOrder)
{
    TFileBuffer buffer;
    EXPECT_TRUE(buffer.eof());
    EXPECT_EQ(buffer.asString(), "");

    buffer.put(QStringLiteral("<td>"));
    buffer.put(QStringLiteral("1"));
    buffer.putLine(QStringLiteral("</td>"));
    buffer.putLine(QStringLiteral("two"));
    // Four calls make two lines, because text from put waits until the next putLine completes it.
    EXPECT_EQ(buffer.getCount(), 2);
    EXPECT_EQ(buffer.asString(), "<td>1</td>\r\ntwo\r\n");

    EXPECT_FALSE(buffer.eof());
    EXPECT_EQ(buffer.getLine(), "<td>1</td>");
    EXPECT_EQ(buffer.getLine(), "two");
    EXPECT_TRUE(buffer.eof());
    EXPECT_EQ(buffer.getLine(), "");
    EXPECT_TRUE(buffer.eof());

    // This text never gets its putLine, so reset has to drop it too; otherwise the next line would
    // read "left overfresh".
    buffer.put(QStringLiteral("left over"));
    buffer.reset();
    EXPECT_EQ(buffer.getCount(), 0);
    buffer.putLine(QStringLiteral("fresh"));
    EXPECT_EQ(buffer.asString(), "fresh\r\n");
    EXPECT_EQ(buffer.getLine(), "fresh");
}

TEST(TFileBuffer, LoadReadsEveryLineOfAFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("letter.html"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Mixed line endings and an unended last line: the result must still be three lines, each
    // written back with CRLF.
    file.write("<html>\r\n<body>\n</html>");
    file.close();

    TFileBuffer buffer;
    buffer.putLine(QStringLiteral("replaced by the file"));
    buffer.load(name);
    EXPECT_EQ(buffer.getFileName(), name);
    EXPECT_EQ(buffer.asString(), "<html>\r\n<body>\r\n</html>\r\n");
    EXPECT_EQ(buffer.getLine(), "<html>");
}

TEST(TFileBuffer, LoadOfAMissingFileRaises3604AfterTheFilesLine)
{
    TFileBuffer buffer;
    try {
        buffer.load(QStringLiteral("/no/such/file.html"));
        // Reached only when load returns without throwing.
        FAIL();
    } catch (const EFileBufferError& e) {
        EXPECT_EQ(e.code(), 3604);
        EXPECT_EQ(e.message(), "TFileBuffer::load");
        ASSERT_EQ(e.trace().size(), 2);
        EXPECT_TRUE(e.trace()[0].startsWith("7314 - TTextFile::openForReading - Error "));
        EXPECT_EQ(e.trace()[1], "3604 - TFileBuffer::load");
    }
    EXPECT_EQ(buffer.getCount(), 0);
}

}  // namespace
