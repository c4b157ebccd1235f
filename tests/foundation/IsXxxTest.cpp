/*
 * Runs the free helper functions for text, numbers, telephone numbers, colours, paths, icons,
 * dates and times against expected results. The usual pattern is a local table of inputs and
 * answers walked by one loop, with the input or its case streamed into the failure message, so a
 * new case is a new row. The two-digit year and time layout tests first fix the clock or the
 * locale through static setters, because those helpers take the current year and the separators
 * from there rather than from arguments.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include "foundation/IsXxx.h"
#include "platform/Clock.h"
#include "platform/SystemLocale.h"
#include "support/TestHelpers.h"

namespace {

TEST(IsXxxTrim, DropsOuterBlanksOnly)
{
    // A NUL character at either end counts as a blank just as tabs and line ends do, while the two
    // spaces between a and b stay.
    const struct {
        QString in, out;
    } cases[] = {
        {"  a  b  ", "a  b"}, {"", ""},       {" \t\r\n", ""}, {QString(QChar(0)) + "x" + QChar(0), "x"},
        {"\tabc\n", "abc"},   {"abc", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trim(c.in), c.out) << c.in.toStdString();
}

TEST(IsXxxTrim, LongMemosPass)
{
    // Ten thousand characters must pass through whole. These three helpers put no short limit on
    // their text, unlike trimDigits below, which stops at 31 digits.
    const QString body = QString(10000, QLatin1Char('x'));
    EXPECT_EQ(trim(QStringLiteral("  ") + body + QStringLiteral(" \r\n")), body);
    EXPECT_EQ(doubleDoubleQuotes(body + QLatin1Char('"')), body + QStringLiteral("\"\""));
    EXPECT_EQ(substitutePipeCharacter(body + QLatin1Char('|')), body + QLatin1Char('/'));
}

TEST(IsXxxTrimDigits, KeepsDigitsUpToThirtyOne)
{
    EXPECT_EQ(trimDigits("(555) 123-4567"), "5551234567");
    // The limit counts the digits kept, not the characters read: 31 sevens and a hyphen are 32
    // characters and still pass, while the 8 after the hyphen is digit 32 and raises.
    const QString digits31(31, QLatin1Char('7'));
    EXPECT_EQ(trimDigits(digits31 + "-"), digits31);
    const EStringTooLongException e =
        quillory::test::raised<EStringTooLongException>([&] { trimDigits(digits31 + "-8"); });
    EXPECT_EQ(e.code(), 4905);
    EXPECT_EQ(e.message(), "IsXXX::trimDigits - string too long");
}

TEST(IsXxxDuration, ReadsAndWritesMinutes)
{
    // A colon or a period parts hours from minutes, with blanks allowed around it: 1:30 is 1 * 60
    // + 30 = 90. A number with no separator is minutes alone. Empty text means 0, while -1 marks
    // text that cannot be read, including a number too large for an int.
    const struct {
        QString text;
        int minutes;
    } read[] = {
        {"1:30", 90}, {"1.30", 90}, {"1 : 30", 90}, {"45", 45},      {":05", 5},
        {"", 0},      {"1h30", -1}, {"-5", -1},     {"1:30:00", -1}, {"99999999999", -1},
    };
    for (const auto& c : read)
        EXPECT_EQ(durationFromString(c.text), c.minutes) << c.text.toStdString();

    // Zero and negative durations both become empty text. Below one hour the hour is left out but
    // the colon stays, and minutes take two digits: 605 = 10 * 60 + 5 gives 10:05.
    const struct {
        int minutes;
        QString text;
    } write[] = {{0, ""}, {-5, ""}, {5, ":05"}, {59, ":59"}, {60, "1:00"}, {90, "1:30"}, {605, "10:05"}};
    for (const auto& c : write)
        EXPECT_EQ(durationToString(c.minutes), c.text) << c.minutes;

    // Each length from one minute to a full day must survive writing and reading back. ASSERT ends
    // the test at the first mismatch instead of reporting up to 1440 of them.
    for (int n = 1; n <= 24 * 60; ++n)
        ASSERT_EQ(durationFromString(durationToString(n)), n);
}

TEST(IsXxxTelephone, FormatsBySevenTenOrMoreDigits)
{
    // Punctuation is ignored and a leading 1 is dropped before the digits are counted: 15551234
    // has eight digits and is shown as the seven of 555-1234. Digits after the tenth go in
    // brackets as an extension. A count that fits neither form, such as the five of 12345, comes
    // back as it was.
    const struct {
        QString in, out;
    } cases[] = {
        {"1 (555) 123-4567", "(555) 123-4567"},
        {"555 1234", "555-1234"},
        {"15551234", "555-1234"},
        {"5551234567", "(555) 123-4567"},
        {"5551234567 89", "(555) 123-4567 [89]"},
        {"1-555-123-4567 x89", "(555) 123-4567 [89]"},
        {"12345", "12345"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatTelephone(c.in), c.out) << c.in.toStdString();
    EXPECT_THROW(formatTelephone(QString(32, QLatin1Char('5'))), EStringTooLongException);
}

TEST(IsXxxNumberTests, SignsPointsAndCurrency)
{
    // The tests widen from left to right: in these rows each integer is also a real, and each real
    // is also a currency amount. Only currency accepts outer blanks, a dollar sign and thousands
    // commas. A sign or a point with no digit is not a number.
    const struct {
        QString text;
        bool integer, real, currency;
    } cases[] = {
        {"", false, false, false},      {"+", false, false, false},        {"-12", true, true, true},
        {"+7", true, true, true},       {"1-2", false, false, false},      {"--1", false, false, false},
        {"1.5", false, true, true},     {"-.5", false, true, true},        {".", false, false, false},
        {"1.2.3", false, false, false}, {"$1,234.50", false, false, true}, {"  $12  ", false, false, true},
        {"12a", false, false, false},   {" 12", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(isInteger(c.text), c.integer);
        EXPECT_EQ(isReal(c.text), c.real);
        EXPECT_EQ(isCurrency(c.text), c.currency);
    }
}

TEST(IsXxxWholeCharacters, HalvesOfPairsNeverSurvive)
{
    // The two UTF-16 halves of U+1F600: the high one has to come first, and neither is a character
    // alone.
    const QString hi(QChar(char16_t(0xD83D)));
    const QString lo(QChar(char16_t(0xDE00)));
    const QString r(QChar::ReplacementCharacter);
    const QString smile = hi + lo;
    // Each stray half is replaced by one replacement character, so the length stays the same. In
    // hi + hi + lo the first half has no partner, but the second still pairs with the low half
    // after it.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {smile, smile},
        {hi + "a", r + "a"},
        {"a" + hi + "b", "a" + r + "b"},
        {"a" + hi, "a" + r},
        {lo + "a", r + "a"},
        {"a" + lo + "b", "a" + r + "b"},
        {"a" + lo, "a" + r},
        {lo + hi, r + r},
        {hi + hi + lo, r + smile},
        {smile + lo, smile + r},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wellFormedText(c.in), c.out) << c.in.toStdString();

    // Cuts leave a pair out whole rather than split it.
    const QString text = "ab" + smile + "cd" + smile;  // a b H L c d H L
    // Positions count UTF-16 units, 0 to 7 here. Start 3 falls on a low half, so of units 3 and 4
    // only c is returned. Start 0 with count 3 ends on a high half, which is dropped. A count of
    // -1 runs to the end, and a start of -3 is taken as 0 with the count unchanged.
    const struct {
        qsizetype start;
        qsizetype count;
        QString out;
    } cuts[] = {
        {0, 2, "ab"},          {0, 3, "ab"},         {0, 4, "ab" + smile}, {3, 2, "c"},
        {3, -1, "cd" + smile}, {2, 5, smile + "cd"}, {2, 1, ""},           {0, 7, "ab" + smile + "cd"},
        {0, 99, text},         {-3, 2, "ab"},        {7, 1, ""},           {8, 1, ""},
    };
    for (const auto& c : cuts) {
        const QString cut = wholeCharacters(text, c.start, c.count);
        EXPECT_EQ(cut, c.out) << c.start << "," << c.count;
        // A cut with no lone half in it has nothing to replace, so wellFormedText must return it
        // unchanged.
        EXPECT_EQ(wellFormedText(cut), cut) << c.start << "," << c.count;
    }
}

TEST(IsXxxQuotes, DoublesQuotesAndReplacesPipes)
{
    EXPECT_EQ(doubleSingleQuotes("O'Neil"), "O''Neil");
    EXPECT_EQ(doubleSingleQuotes("'''"), "''''''");
    EXPECT_EQ(doubleSingleQuotes("plain"), "plain");
    EXPECT_EQ(doubleDoubleQuotes("say \"hi\""), "say \"\"hi\"\"");
    EXPECT_EQ(substitutePipeCharacter("a|b||c"), "a/b//c");
}

TEST(IsXxxBlendToGray, MovesChannelsTowardTheGreyLevel)
{
    // The last argument is the share of grey in 256ths: 0 keeps the colour and 256 gives pure
    // grey. A grey level of -1 means the colour's own grey, here (30 + 60 + 90) / 3 = 60.
    const TColor c = rgbColor(30, 60, 90);
    EXPECT_EQ(blendToGray(c, 200, 0), c);
    EXPECT_EQ(blendToGray(c, 200, 256), rgbColor(200, 200, 200));
    EXPECT_EQ(blendToGray(c, -1, 256), rgbColor(60, 60, 60));
    // (30 * 128 + 60 * 128) div 256 = 45, and so on.
    EXPECT_EQ(blendToGray(c, -1, 128), rgbColor(45, 60, 75));
    // A system colour is resolved first.
    EXPECT_EQ(blendToGray(clBtnFace, 0, 0), resolveColor(clBtnFace));
}

TEST(IsXxxPathExists, FindsPathsAndPatterns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.htm", "b.htm", ".hidden.htm", "c.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Brackets are ordinary characters in a name here, so this folder must be found both by its
    // exact name and by a pattern in which only the question mark is a wildcard.
    QDir(dir.path()).mkdir("sub [1]");
    // The link's target is never created. The link itself still counts as an existing path,
    // although QFile::exists would follow it and answer false.
    QFile::link(dir.filePath("gone"), dir.filePath("dangling"));

    EXPECT_TRUE(pathExists(dir.path()));
    EXPECT_TRUE(pathExists(dir.filePath("c.txt")));
    EXPECT_TRUE(pathExists(dir.filePath("sub [1]")));
    EXPECT_TRUE(pathExists(dir.filePath("dangling")));
    EXPECT_TRUE(pathExists(dir.filePath("*.htm")));
    EXPECT_TRUE(pathExists(dir.filePath("?.txt")));
    EXPECT_TRUE(pathExists(dir.filePath("sub [?]")));
    EXPECT_FALSE(pathExists(dir.filePath("*.pdf")));
    // Each question mark stands for exactly one character, so two of them do not match the single
    // c of c.txt.
    EXPECT_FALSE(pathExists(dir.filePath("??.txt")));
    EXPECT_FALSE(pathExists(dir.filePath("missing")));
    EXPECT_FALSE(pathExists(dir.filePath("missing/*")));
    EXPECT_FALSE(pathExists(QString()));
}

TEST(IsXxxWidgets, ParentFormAndSystemIcons)
{
    // The control sits two levels down, so the lookup has to climb past inner to the top widget.
    // The form owns both children and deletes them when it leaves scope.
    QWidget form;
    auto* inner = new QWidget(&form);
    auto* control = new QWidget(inner);
    EXPECT_EQ(parentFormHandle(control), &form);
    EXPECT_EQ(parentFormHandle(&form), &form);
    EXPECT_EQ(parentFormHandle(nullptr), nullptr);

    // Draws one icon on a transparent image and counts the pixels it touched. The offset of 4
    // leaves a margin, so paint that strays outside the icon's square on any side is caught.
    auto painted = [](int id) {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawSystemIcon(&painter, 4, 4, id);
        painter.end();
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (qAlpha(image.pixel(x, y)) != 0) {
                    EXPECT_TRUE(x >= 4 && y >= 4 && x < 4 + kSystemIconSize && y < 4 + kSystemIconSize);
                    ++count;
                }
        return count;
    };
    // Walks the identifiers by number, so each value between the two ends must draw something. An
    // unknown identifier such as 0 draws nothing.
    for (int id = IDI_APPLICATION; id <= IDI_SHIELD; ++id)
        EXPECT_GT(painted(id), 0) << id;
    EXPECT_EQ(painted(0), 0);
    drawSystemIcon(nullptr, 0, 0, IDI_HAND);  // no canvas: nothing happens
}

TEST(IsXxxCalendar, GregorianMonthsAndDaysOfYear)
{
    // Century years are leap years only when 400 divides them: 2000 has a 29 February, 1900 and
    // 2100 do not. A month outside 1 to 12 has 0 days.
    const struct {
        int month, year, days;
    } months[] = {
        {2, 1900, 28}, {2, 2000, 29}, {2, 2024, 29},  {2, 2023, 28}, {2, 2100, 28},
        {1, 2023, 31}, {4, 2023, 30}, {12, 2023, 31}, {0, 2023, 0},  {13, 2023, 0},
    };
    for (const auto& c : months)
        EXPECT_EQ(daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;

    // In a common year 1 March is day 31 + 28 + 1 = 60, and one more in a leap year.
    EXPECT_EQ(dayOfYear(2023, 1, 1), 1);
    EXPECT_EQ(dayOfYear(2023, 3, 1), 60);
    EXPECT_EQ(dayOfYear(2024, 3, 1), 61);
    EXPECT_EQ(dayOfYear(1900, 3, 1), 60);
    EXPECT_EQ(dayOfYear(2024, 12, 31), 366);
}

TEST(IsXxxCalendar, TwoDigitYearsFollowTheClock)
{
    // With the clock in 2026 the hundred years run from 1950 to 2049, so 49 and 50 fall on either
    // side of the edge. In 2060 they run from 2010 to 2109, which moves 75 to 2075 and 9 to 2109.
    TClock::setFixed(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
    EXPECT_EQ(expandTwoDigitYear(30), 2030);
    EXPECT_EQ(expandTwoDigitYear(49), 2049);
    EXPECT_EQ(expandTwoDigitYear(50), 1950);
    EXPECT_EQ(expandTwoDigitYear(75), 1975);
    TClock::setFixed(QDateTime(QDate(2060, 5, 1), QTime(12, 0)));
    EXPECT_EQ(expandTwoDigitYear(30), 2030);
    EXPECT_EQ(expandTwoDigitYear(75), 2075);
    EXPECT_EQ(expandTwoDigitYear(9), 2109);
    EXPECT_EQ(expandTwoDigitYear(10), 2010);
}

TEST(IsXxxFormatTime, LayoutsUseTheLocalesSeparatorAndDesignators)
{
    TSystemLocale locale;
    locale.timeSeparator = QLatin1Char('.');
    locale.amDesignator = QStringLiteral("vorm");
    locale.pmDesignator = QStringLiteral("nachm");
    TSystemLocale::setOverride(locale);
    // Layout 5 keeps a colon whatever separator the locale names, pads the hour with a blank and
    // ends in character 30 for afternoon or 31 for morning.
    const QString afternoon5 = QStringLiteral(" 2:05") + QChar(30);
    const QString morning5 = QStringLiteral("12:05") + QChar(31);
    // In the twelve-hour layouts hour 0 is 12 in the morning and hour 12 is 12 in the afternoon,
    // while layout 3 writes hour 0 as it is. Layouts 2 and 4 shorten the designator to its first
    // letter. Layout 9 is unknown and gives empty text.
    const struct {
        int hour, minute, second, layout;
        QString text;
    } cases[] = {
        {14, 5, 9, 0, "2.05 nachm"}, {0, 5, 0, 0, "12.05 vorm"},    {12, 0, 0, 0, "12.00 nachm"},
        {14, 5, 9, 1, ".05"},        {14, 5, 9, 2, " 205n"},        {11, 59, 0, 2, "1159v"},
        {14, 5, 9, 3, "14.05"},      {0, 5, 0, 3, "0.05"},          {14, 5, 9, 4, "2.05n"},
        {14, 5, 9, 5, afternoon5},   {0, 5, 0, 5, morning5},        {14, 5, 9, 6, "14.05.09"},
        {7, 5, 9, 6, "07.05.09"},    {14, 5, 9, 7, "\"14.05.09\""}, {14, 5, 9, 8, "TIME( '14.05.09.000000' )"},
        {14, 5, 9, 9, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatTime(c.hour, c.minute, c.second, c.layout), c.text)
            << "layout " << c.layout << " hour " << c.hour;
    TSystemLocale::setOverride(std::nullopt);

    // A default TSystemLocale already holds a colon, AM and PM.
    TSystemLocale us;
    TSystemLocale::setOverride(us);
    EXPECT_EQ(formatTime(0, 5, 0, 0), "12:05 AM");
    EXPECT_EQ(formatTime(14, 5, 9, 4), "2:05P");
}

}  // namespace
