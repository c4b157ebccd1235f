/*
 * Checks a text file class that works line by line, using real files in a temporary folder, a file
 * kept in memory and the device /dev/full, which refuses all data. The fixture writes and reads
 * raw bytes by itself, so line ends and permissions are judged without the class under test.
 * Errors are raised as EFileError with a code for the operation. The tests keep two states apart:
 * writing to a file that is not open raises, while a file that has failed answers reads with empty
 * texts and ignores writes until it is opened again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

#include "foundation/TextFile.h"
#include "support/TestHelpers.h"

namespace {

using quillory::test::raised;

// GoogleTest builds a new fixture object for each test, so every test starts with an empty folder,
// which is removed with its files afterwards.
class TTextFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // The bytes are certain to be on disk only once the local QFile is destroyed, which closes it.
    // That happens before the caller gets the path, so the caller can open the file at once.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    QByteArray contents(const QString& name) const
    {
        QFile file(path(name));
        // A file that cannot be opened gives a marker text, so it cannot pass for an empty file in
        // a comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    int modeOf(const QString& name) const
    {
        struct stat info {};
        // A failed stat gives -1, which no real mode can equal, since the mask leaves values from
        // 0 to 0777.
        return ::stat(QFile::encodeName(path(name)).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    }

    QTemporaryDir dir;
};

TEST_F(TTextFileTest, ReadsEveryLineEndAndALastLineWithoutOne)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    // A line end closes a line and does not begin another: three ended lines give three entries,
    // "\r\n" alone gives one empty line, and an empty file gives none. Both kinds of line end may
    // be mixed in one file.
    const QList<Case> cases = {
        {"crlf", "one\r\ntwo\r\nthree\r\n", {"one", "two", "three"}},
        {"lf", "one\ntwo\nthree\n", {"one", "two", "three"}},
        {"no final line end", "one\r\ntwo\r\nthree", {"one", "two", "three"}},
        {"mixed", "one\ntwo\r\n\nfour", {"one", "two", "", "four"}},
        {"one empty line", "\r\n", {""}},
        {"empty file", "", {}},
        {"utf-8", "Zürich\n", {"Zürich"}},
    };
    for (const Case& c : cases) {
        TTextFile file;
        file.openForReading(write(QStringLiteral("in.txt"), c.bytes));
        QStringList lines;
        // For the empty file eof() must already be true before the first read, or the list would
        // gain an empty line.
        while (!file.eof())
            lines.append(file.getLn());
        EXPECT_EQ(lines, c.lines) << c.name;

        // The file is opened again without a close in between, which has to start over at the
        // beginning. readAll joins the lines with CR LF whatever the file used and adds none at
        // the end, so "one\ntwo\nthree\n" reads as "one\r\ntwo\r\nthree".
        file.openForReading(path(QStringLiteral("in.txt")));
        EXPECT_EQ(file.readAll(), c.lines.join(QStringLiteral("\r\n"))) << c.name;
        EXPECT_TRUE(file.eof()) << c.name;
        file.close();
    }
}

TEST_F(TTextFileTest, WritesCrLfLinesIntoAPrivateFile)
{
    TTextFile file;
    file.open(path(QStringLiteral("out.html")));
    file.putLn(QStringLiteral("a"));
    // put adds no line end, so this text and the next one share a line, "bc".
    file.put(QStringLiteral("b"));
    file.putLn(QStringLiteral("c"));
    file.close();
    EXPECT_EQ(contents(QStringLiteral("out.html")), "a\r\nbc\r\n");
    EXPECT_EQ(modeOf(QStringLiteral("out.html")), 0600);

    file.open(path(QStringLiteral("out.html")));  // an existing file is emptied
    file.putLn(QStringLiteral("new"));
    file.close();
    EXPECT_EQ(contents(QStringLiteral("out.html")), "new\r\n");
}

TEST_F(TTextFileTest, AppendToCreatesAMissingFileAndAppendsToAnExistingOne)
{
    TTextFile file;
    file.appendTo(path(QStringLiteral("trace.log")));
    file.putLn(QStringLiteral("first"));
    file.close();
    // A file that appendTo has to create gets the same private permissions as one made by open.
    EXPECT_EQ(modeOf(QStringLiteral("trace.log")), 0600);

    file.appendTo(path(QStringLiteral("trace.log")));
    file.putLn(QStringLiteral("second"));
    file.close();
    EXPECT_EQ(contents(QStringLiteral("trace.log")), "first\r\nsecond\r\n");
}

TEST_F(TTextFileTest, VirtualFileKeepsItsLinesInMemory)
{
    // The special name is recognized in any letter case.
    for (const QString& name : {QStringLiteral("virtual:"), QStringLiteral("VIRTUAL:"), QStringLiteral("Virtual:")}) {
        TTextFile file;
        file.open(name);
        file.putLn(QStringLiteral("a"));
        file.put(QStringLiteral("b"));
        file.putLn(QStringLiteral("c"));
        // What was written can be read at once from the first line on, without closing or opening
        // again. Reading past the last line gives an empty text and raises nothing.
        EXPECT_FALSE(file.eof());
        EXPECT_EQ(file.getLn(), "a");
        EXPECT_FALSE(file.eof());
        EXPECT_EQ(file.getLn(), "bc");
        EXPECT_TRUE(file.eof());
        EXPECT_EQ(file.getLn(), "");
        file.close();
        EXPECT_FALSE(QFileInfo::exists(name)) << "no disk file";
    }
    // Only the name alone is virtual.
    TTextFile file;
    file.open(path(QStringLiteral("VIRTUAL:")));
    file.putLn(QStringLiteral("on disk"));
    file.close();
    EXPECT_EQ(contents(QStringLiteral("VIRTUAL:")), "on disk\r\n");
}

TEST_F(TTextFileTest, UsingAFileThatIsNotOpenRaises)
{
    TTextFile fresh;
    EFileError e = raised<EFileError>([&] { fresh.putLn(QStringLiteral("x")); });
    EXPECT_EQ(e.code(), 7304);
    // The two blanks in a row are right: the empty name stands between them. The message of put
    // has no place for a name.
    EXPECT_EQ(e.message(), "TTextFile::putLn - File  not open");  // no name given yet
    e = raised<EFileError>([&] { fresh.put(QStringLiteral("x")); });
    EXPECT_EQ(e.code(), 7308);
    EXPECT_EQ(e.message(), "TTextFile::put - File not open");

    TTextFile closed;
    closed.open(path(QStringLiteral("a.txt")));
    closed.close();
    e = raised<EFileError>([&] { closed.putLn(QStringLiteral("x")); });
    // The name outlives the close, so the message can still tell which file was meant.
    EXPECT_EQ(e.message(), QStringLiteral("TTextFile::putLn - File %1 not open").arg(path(QStringLiteral("a.txt"))));
    closed.close();  // closing twice does nothing
}

TEST_F(TTextFileTest, OpenErrorsNameTheFileAndFailTheFile)
{
    // The folder does not exist, so all three ways of opening fail, whatever rights the user of
    // the test run has.
    const QString missing = path(QStringLiteral("no/such/folder/file.txt"));
    struct Case {
        const char* name;
        std::function<void(TTextFile&)> call;
        int code;
        QString ending;
    };
    const QList<Case> cases = {
        {"read", [&](TTextFile& f) { f.openForReading(missing); }, 7314, " opening file " + missing},
        {"append", [&](TTextFile& f) { f.appendTo(missing); }, 7318,
         " opening file " + missing + ". Are you viewing another copy of it?"},
        {"create", [&](TTextFile& f) { f.open(missing); }, 7319,
         " creating output file " + missing + "; are you viewing another copy of it?"},
    };
    for (const Case& c : cases) {
        TTextFile file;
        const EFileError e = raised<EFileError>([&] { c.call(file); });
        EXPECT_EQ(e.code(), c.code) << c.name;
        EXPECT_TRUE(e.message().startsWith("TTextFile::")) << qPrintable(e.message());
        // The part between this and the ending comes from the system error, so the test leaves it
        // uncompared.
        EXPECT_TRUE(e.message().contains(" - Error ")) << qPrintable(e.message());
        EXPECT_TRUE(e.message().endsWith(c.ending)) << qPrintable(e.message());
        EXPECT_TRUE(file.eof()) << c.name;
        // A failed file ignores reads and writes.
        EXPECT_EQ(file.getLn(), "") << c.name;
        // Unlike a file that was never opened, a failed one does not raise here. The caller gets
        // the error once and may finish its writing loop and close.
        file.putLn(QStringLiteral("x"));
        file.put(QStringLiteral("x"));
        file.close();
    }
}

TEST_F(TTextFileTest, WriteErrorsFailTheFile)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";

    TTextFile file;
    file.open(QStringLiteral("/dev/full"));
    // A single character already raises, so the text given to put does not wait in a buffer, as a
    // short line given to putLn does further down.
    EFileError e = raised<EFileError>([&] { file.put(QStringLiteral("x")); });
    EXPECT_EQ(e.code(), 7309);
    EXPECT_TRUE(e.message().startsWith("TTextFile::put - Error ")) << qPrintable(e.message());
    EXPECT_TRUE(e.message().endsWith(" writing to file /dev/full")) << qPrintable(e.message());
    EXPECT_TRUE(file.eof());
    file.putLn(QStringLiteral("ignored"));
    file.put(QStringLiteral("ignored"));
    EXPECT_EQ(file.getLn(), "");
    // Closing a failed file raises nothing more, and the same object can then be opened again.
    file.close();

    // A long line overflows the write buffer at once.
    file.open(QStringLiteral("/dev/full"));
    e = raised<EFileError>([&] { file.putLn(QString(100000, QLatin1Char('x'))); });
    EXPECT_EQ(e.code(), 7305);
    EXPECT_TRUE(e.message().startsWith("TTextFile::putLn - InOutError ")) << qPrintable(e.message());

    // A short line waits in the buffer; closing reports the failure.
    file.open(QStringLiteral("/dev/full"));
    file.putLn(QStringLiteral("short"));
    // The error of a buffered line appears only here, so a caller that skips close would not learn
    // that the text was lost.
    e = raised<EFileError>([&] { file.close(); });
    EXPECT_EQ(e.code(), 7312);
    EXPECT_TRUE(e.message().endsWith(" closing file /dev/full")) << qPrintable(e.message());
}

TEST_F(TTextFileTest, ReadingAFileOpenForWritingFails)
{
    TTextFile file;
    file.open(path(QStringLiteral("w.txt")));
    // Reading is refused because the file was opened for writing only. This also puts the file
    // into the failed state, which eof() shows.
    const EFileError e = raised<EFileError>([&] { file.getLn(); });
    EXPECT_EQ(e.code(), 7303);
    EXPECT_TRUE(e.message().startsWith("TTextFile::getLn - Error ")) << qPrintable(e.message());
    EXPECT_TRUE(file.eof());
}

}  // namespace
