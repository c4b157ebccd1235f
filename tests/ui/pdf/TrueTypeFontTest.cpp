// The TrueType reader on the installed fonts, and on truncated and damaged copies.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>

#include "foundation/PleaseWait.h"
#include "support/TestHelpers.h"
#include "ui/pdf/TrueTypeFont.h"

namespace {

// The tests read real font files from these folders, so the Liberation and DejaVu fonts must be
// installed there.
const QString kLiberation = QStringLiteral("/usr/share/fonts/truetype/liberation2/");
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// Returns an empty array when the file cannot be read; several tests check for that before they
// damage the bytes.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Font files store numbers with the high byte first. The bytes are overwritten in place, so the
// position must lie within the data.
void putU16(QByteArray& data, qint64 at, quint16 value)
{
    data[at] = char(value >> 8);
    data[at + 1] = char(value & 0xFF);
}

// The shifts are 24, 16, 8 and 0, again with the high byte first.
void putU32(QByteArray& data, qint64 at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

// The directory record of a table, by its tag.
qint64 recordOf(const QByteArray& data, const char* tag)
{
    // The number of tables is in bytes 4 and 5, and the records follow from byte 12. Each has 16
    // bytes: tag, checksum, offset at 8 and length at 12.
    const int count = (uchar(data[4]) << 8) | uchar(data[5]);
    for (int i = 0; i < count; ++i) {
        if (data.mid(12 + i * 16, 4) == tag)
            return 12 + i * 16;
    }
    // No such table. The callers use the result as a position without checking it, so they must
    // ask for tags that the font has.
    return -1;
}

// Stands in for the please-wait window and records what the scan tells it, so a test can see
// whether a scan ran, with which texts, and whether it was stopped.
class ScanForm : public IPleaseWaitForm {
public:
    void start(const QString& m, const QString& p, bool c, int s) override
    {
        message = m;
        progress = p;
        cancel = c;
        steps = s;
        ++starts;
    }
    bool step() override
    {
        ++stepped;
        return false;
    }
    void stop() override { ++stops; }
    QString message, progress;
    // These start with values the scan should not leave behind: cancel has to become false, and
    // steps has to match the number of steps taken.
    bool cancel = true;
    int steps = -1, starts = 0, stepped = 0, stops = 0;
};

}  // namespace

TEST(TrueTypeFont, ReadsTheKnownMetricsOfInstalledFonts)
{
    const struct {
        QString file;
        qint16 xMin, yMin, xMax, yMax, ascender, descender;
        // The angle is a 16.16 fixed-point number, so -12 degrees is -12 * 65536.
        qint32 italicAngle;
        quint32 fixedPitch;
    } fonts[] = {
        {kLiberation + "LiberationSans-Regular.ttf", -1114, -621, 2666, 2007, 1854, -434, 0, 0},
        {kLiberation + "LiberationSans-BoldItalic.ttf", -977, -771, 2780, 2109, 1854, -434, -12 * 65536, 0},
        {kLiberation + "LiberationMono-Regular.ttf", -987, -615, 1521, 2009, 1705, -615, 0, 1},
        {kDejaVu + "DejaVuSans.ttf", -2090, -948, 3673, 2524, 1901, -483, 0, 0},
        {kDejaVu + "DejaVuSansMono-Oblique.ttf", -863, -767, 1528, 2043, 1901, -483, -11 * 65536, 1},
    };
    for (const auto& f : fonts) {
        TTruetypeFont font;
        font.setFileName(f.file);
        ASSERT_NO_THROW(font.loadMetrics()) << f.file.toStdString();
        EXPECT_EQ(font.xMin(), f.xMin);
        EXPECT_EQ(font.yMin(), f.yMin);
        EXPECT_EQ(font.xMax(), f.xMax);
        EXPECT_EQ(font.yMax(), f.yMax);
        EXPECT_EQ(font.ascender(), f.ascender);
        EXPECT_EQ(font.descender(), f.descender);
        EXPECT_EQ(font.italicAngle(), f.italicAngle);
        // Any nonzero value means fixed pitch, so only zero and nonzero are told apart.
        EXPECT_EQ(font.isFixedPitch() != 0, f.fixedPitch != 0);
        EXPECT_TRUE(font.hasTable("glyf"));
        // Tags have four bytes, hence the blank at the end.
        EXPECT_FALSE(font.hasTable("CFF "));
    }
}

TEST(TrueTypeFont, FindsTheFileOfAnInstalledTypefaceWithoutScanning)
{
    ScanForm form;
    TPleaseWait::setForm(&form);
    // Style 1 is bold, which has to lead to the bold file of the family.
    TTruetypeFont font(QStringLiteral("Liberation Sans"), 1);
    font.loadMetrics();
    // The form lives on this function's stack, so it is taken away again before the checks.
    TPleaseWait::setForm(nullptr);
    EXPECT_TRUE(font.fileName().endsWith("LiberationSans-Bold.ttf")) << font.fileName().toStdString();
    // The file was found without starting a scan.
    EXPECT_EQ(form.starts, 0);

    TTruetypeFont missing(QStringLiteral("No Such Typeface Anywhere"), 0);
    TPleaseWait::setForm(&form);
    // A scan comes before the error, since the typeface has no file to be found directly.
    const auto e = quillory::test::raised<ETrueTypeFontError>([&] { missing.loadMetrics(); });
    TPleaseWait::setForm(nullptr);
    EXPECT_EQ(e.message(),
              QStringLiteral("TTrueTypeFont::Cannot locate a filename for font No Such Typeface Anywhere"));
    EXPECT_EQ(e.code(), 0);
    // The scan ran under the please-wait form and stopped it.
    EXPECT_EQ(form.starts, 1);
    EXPECT_EQ(form.stops, 1);
    EXPECT_FALSE(form.cancel);
    EXPECT_EQ(form.progress, QStringLiteral("Scanning Font Files"));
    EXPECT_EQ(form.message,
              QStringLiteral("Your application is locating the Truetype font program for No Such Typeface Anywhere."));
    // The scan took as many steps as it had announced.
    EXPECT_EQ(form.stepped, form.steps);
}

TEST(TrueTypeFont, TheScanMatchesTheMacintoshFamilyName)
{
    const QByteArray dejavu = fileBytes(kDejaVu + "DejaVuSans.ttf");
    EXPECT_TRUE(fontDataHasFamily(dejavu, "DejaVu Sans"));
    // The family name must match in case and as a whole; "DejaVu Sans" is no match for "DejaVu
    // Sans Mono".
    EXPECT_FALSE(fontDataHasFamily(dejavu, "dejavu sans"));
    EXPECT_FALSE(fontDataHasFamily(dejavu, "DejaVu Sans Mono"));
    // Data that is no font, and a file that cannot be read, count as no match and raise nothing,
    // so one bad file does not end a scan.
    EXPECT_FALSE(fontDataHasFamily(QByteArray("not a font"), "DejaVu Sans"));
    EXPECT_FALSE(fontFileHasFamily("/no/such/file.ttf", "DejaVu Sans"));
    const QString found = findFontFile("DejaVu Sans");
    // Several files can carry the same family name, so the check is on the family and not on a
    // certain file.
    EXPECT_TRUE(fontFileHasFamily(found, "DejaVu Sans")) << found.toStdString();
}

TEST(TrueTypeFont, MissingTablesRaiseTheirOwnErrorAndDamagedDirectoriesNameTheFile)
{
    const QByteArray good = fileBytes(kLiberation + "LiberationSans-Regular.ttf");
    ASSERT_FALSE(good.isEmpty());
    const QString name = QStringLiteral("/fonts/Damaged.ttf");

    // Loads the damaged bytes and returns the error they raise. The metrics come from the data
    // passed in; the file name serves only the messages, so no such file needs to exist.
    const auto failure = [&](QByteArray data) {
        TTruetypeFont font;
        font.setFileName(name);
        try {
            font.loadMetricsFrom(data);
        } catch (const ETrueTypeFontError& e) {
            return e;
        }
        ADD_FAILURE() << "the damaged font was read";
        return ETrueTypeFontError(QStringLiteral("nothing"));
    };
    // Overwrites the tag in the directory only. Sizes and offsets stay valid, so the table is
    // missing but nothing else is damaged.
    const auto renamed = [&](const char* tag) {
        QByteArray data = good;
        data.replace(recordOf(data, tag), 4, "zzzz");
        return data;
    };

    // A missing table is the error itself, as getTableEntry raises it.
    for (const char* tag : {"head", "hhea", "post", "glyf"}) {
        const auto e = failure(renamed(tag));
        EXPECT_EQ(e.message(), QStringLiteral("TTrueTypeFont::getTableEntry - No such table: ") + tag);
        // The trace holds this one message alone: the error was not wrapped in another that names
        // the file.
        EXPECT_EQ(e.trace(), QStringList{e.message()});
    }

    QByteArray manyTables = good;
    // 65535 records of 16 bytes would need more than a million bytes.
    putU16(manyTables, 4, 65535);  // a directory far longer than the file
    EXPECT_TRUE(failure(manyTables).message().contains(name));

    QByteArray outside = good;
    // The table now starts ten bytes before the end of the file, less than its recorded length.
    putU32(outside, recordOf(outside, "head") + 8, quint32(good.size()) - 10);  // head runs past the end
    EXPECT_TRUE(failure(outside).message().contains("damaged"));

    QByteArray shortHead = good;
    // The bounding box lies at bytes 36 to 43 of the table, beyond a length of 20.
    putU32(shortHead, recordOf(shortHead, "head") + 12, 20);  // too short for the bounding box
    EXPECT_TRUE(failure(shortHead).message().contains(name));

    EXPECT_TRUE(failure(QByteArray("%PDF-1.3 this is no font")).getTrace().contains("is not a TrueType font file"));
    EXPECT_TRUE(failure(QByteArray()).message().contains(name));

    TTruetypeFont unreadable;
    unreadable.setFileName("/no/such/font.ttf");
    EXPECT_TRUE(quillory::test::raised<ETrueTypeFontError>([&] { unreadable.loadMetrics(); })
                    .message()
                    .contains("/no/such/font.ttf"));
}

TEST(TrueTypeFont, ALongDirectoryIsReadWhole)
{
    // A directory of 80 tables (the real ones, then copies of "OS/2" under new tags).
    const QByteArray good = fileBytes(kDejaVu + "DejaVuSans.ttf");
    const int count = (uchar(good[4]) << 8) | uchar(good[5]);
    // The added records copy a real one, so they point at data that exists.
    const QByteArray os2 = good.mid(recordOf(good, "OS/2"), 16);
    QByteArray data = good.left(12 + count * 16);
    const int extra = 80 - count;
    for (int i = 0; i < extra; ++i) {
        QByteArray record = os2;
        // The numbers from 1000 on have four digits, just the length of a tag.
        record.replace(0, 4, QByteArray::number(1000 + i));
        data += record;
    }
    // Every table moves by the length of the added records.
    const quint32 shift = quint32(extra * 16);
    // Offsets count from the start of the file, and the longer directory pushes all table data
    // back. With 20 real tables, for example, 60 records are added and each offset grows by 960.
    for (int i = 0; i < 80; ++i) {
        const qint64 at = 12 + i * 16 + 8;
        const quint32 offset = (quint32(uchar(data[at])) << 24) | (quint32(uchar(data[at + 1])) << 16) |
            (quint32(uchar(data[at + 2])) << 8) | quint32(uchar(data[at + 3]));
        putU32(data, at, offset + shift);
    }
    putU16(data, 4, 80);
    data += good.mid(12 + count * 16);

    TTruetypeFont font;
    font.setFileName("long.ttf");
    ASSERT_NO_THROW(font.loadMetricsFrom(data));
    EXPECT_EQ(int(font.directory().size()), 80);
    EXPECT_EQ(font.ascender(), 1901);
    // The last record added is found, so the directory was read to its end.
    EXPECT_TRUE(font.hasTable(QByteArray::number(1000 + extra - 1)));
}

TEST(TrueTypeFont, ALongNameRecordDoesNotOverrunAnything)
{
    // Every name record made longer than the name table: a family name of more than
    // 1,024 bytes, running past its table, is not read.
    QByteArray data = fileBytes(kDejaVu + "DejaVuSans.ttf");
    const qint64 record = recordOf(data, "name");
    const qint64 at = (qint64(uchar(data[record + 8])) << 24) | (qint64(uchar(data[record + 9])) << 16) |
        (qint64(uchar(data[record + 10])) << 8) | qint64(uchar(data[record + 11]));
    // The table holds its record count at byte 2, and the records of 12 bytes start at byte 6. The
    // length of a name is at byte 8 of its record.
    const int records = (uchar(data[at + 2]) << 8) | uchar(data[at + 3]);
    for (int r = 0; r < records; ++r)
        putU16(data, at + 6 + r * 12 + 8, 65535);
    // With these lengths no family name fits into the table any more, so nothing matches, although
    // the text itself is still there.
    EXPECT_FALSE(fontDataHasFamily(data, "DejaVu Sans"));
}

TEST(TrueTypeFont, TruncatedAndRandomlyDamagedCopiesNeverCrash)
{
    const QByteArray good = fileBytes(kLiberation + "LiberationSans-Regular.ttf");
    ASSERT_FALSE(good.isEmpty());
    // The places worth damaging: the directory and the first bytes of every table.
    std::vector<qint64> hot;
    const int count = (uchar(good[4]) << 8) | uchar(good[5]);
    for (qint64 i = 0; i < 12 + count * 16; ++i)
        hot.push_back(i);
    for (const char* tag : {"head", "hhea", "post", "name", "glyf", "maxp"}) {
        const qint64 record = recordOf(good, tag);
        const qint64 at = (qint64(uchar(good[record + 8])) << 24) | (qint64(uchar(good[record + 9])) << 16) |
            (qint64(uchar(good[record + 10])) << 8) | qint64(uchar(good[record + 11]));
        for (qint64 i = at; i < at + 64; ++i)
            hot.push_back(i);
    }

    // The fixed seed gives the same damage on every run, so a failure can be repeated.
    std::mt19937 random(20240601);
    int loaded = 0, refused = 0;
    // Two outcomes are allowed: the font loads, or an ETrueTypeFontError is raised. An exception
    // of another type would leave the lambda and fail the test.
    const auto attempt = [&](const QByteArray& data) {
        TTruetypeFont font;
        font.setFileName("fuzz.ttf");
        try {
            font.loadMetricsFrom(data);
            ++loaded;
        } catch (const ETrueTypeFontError& e) {
            // A damaged file is named; a missing table is told as getTableEntry tells it.
            EXPECT_TRUE(e.getTrace().contains("fuzz.ttf") ||
                        e.message().startsWith("TTrueTypeFont::getTableEntry - No such table: "))
                << e.getTrace().toStdString();
            ++refused;
        }
        // The answer does not matter here; the call just has to return on the same damaged bytes.
        fontDataHasFamily(data, "Liberation Sans");
    };

    // Cuts the file at every length from 0 to seven bytes past the directory, so each header field
    // and record is split once.
    for (qint64 length = 0; length < 12 + count * 16 + 8; ++length)
        attempt(good.left(length));
    for (int i = 0; i < 200; ++i)
        attempt(good.left(qsizetype(random() % quint32(good.size()))));
    for (int i = 0; i < 3000; ++i) {
        QByteArray data = good;
        // One to eight bytes are changed. A byte may get its old value back or not matter to the
        // reader, so some copies still load.
        const int changes = 1 + int(random() % 8);
        for (int c = 0; c < changes; ++c) {
            const qint64 at = hot[random() % hot.size()];
            data[at] = char(random() & 0xFF);
        }
        attempt(data);
    }
    // Both outcomes have to occur. If every copy loaded or every copy was refused, the damage
    // would test only one path.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}
