// Texts from outside reach SQL only through the builders: hostile texts and a seeded
// stream of random ones go into INSERT and WHERE on every engine, read back exactly,
// and no statement changes shape.
#include <gtest/gtest.h>

#include <random>

#include "data/LiteQuery.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessageBox.h"

namespace {

QStringList hostileTexts()
{
    QString tenThousand;
    for (int i = 0; i < 10000; ++i)
        tenThousand += QChar(u"a'\\\"%_;\n"[i % 8]);
    return {
        QStringLiteral("O'Brien"),
        QStringLiteral("''"),
        QStringLiteral("'"),
        QStringLiteral("'; DROP TABLE Victim;--"),
        QStringLiteral("x'); DELETE FROM Victim; --"),
        QStringLiteral("\\"),
        QStringLiteral("\\'; DROP TABLE Victim;--"),
        QStringLiteral("ends with a backslash\\"),
        QStringLiteral("Name"),
        QStringLiteral("Identifier"),
        QStringLiteral("100% of a_b"),
        QStringLiteral("%"),
        QStringLiteral("_"),
        QStringLiteral("\"double\" quotes"),
        QStringLiteral("a|b"),
        QStringLiteral("line one\nline two\r\nline three\rend"),
        QStringLiteral("tab\there"),
        QStringLiteral("question? :colon @at $1 {fn UCASE('x')} {d '2003-01-01'}"),
        QStringLiteral("/* comment */ -- dashes"),
        QStringLiteral("Zoë Ünïcødé — 中文 — 😀"),
        QStringLiteral("   spaces around   "),
        tenThousand,
    };
}

// A seeded stream of random texts over a pool of awkward characters.
QStringList randomTexts(int count, unsigned seed)
{
    const QString pool = QStringLiteral("abcXYZ019 '\"\\%_;-/*|?:@${}[]()\n\r\téßÆ中😀\u00a0\u2028");
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(1, 60);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QString text;
        const int n = length(random);
        while (text.size() < n) {
            int index = std::uniform_int_distribution<int>(0, static_cast<int>(pool.size()) - 1)(random);
            if (pool.at(index).isLowSurrogate())
                --index;
            text += pool.at(index);
            if (pool.at(index).isHighSurrogate())
                text += pool.at(index + 1);
        }
        texts << text;
    }
    return texts;
}

}  // namespace

class HostileTexts : public quillory::test::DatabaseTest {};

TEST_P(HostileTexts, ReadBackExactlyAndNeverChangeAStatement)
{
    ASSERT_TRUE(db->exec("CREATE TABLE Victim (Identifier INTEGER PRIMARY KEY, Name TEXT)"));
    // The program's own text columns: case-insensitive (citext, NOCASE).
    ASSERT_TRUE(db->exec("CREATE TABLE Target (Identifier INTEGER PRIMARY KEY, Name " + db->textType() + ")"));
    ASSERT_TRUE(db->exec("INSERT INTO Victim VALUES (1, 'keep me')"));

    QStringList texts = hostileTexts() + randomTexts(300, 20240229u);
    if (engine() == quillory::test::Engine::SQLiteOdbc) {
        // Debian's SQLite ODBC driver has no wide-character entry points, so the driver
        // manager hands it Latin-1: texts beyond Latin-1 cannot travel this route.
        for (QString& text : texts)
            text.removeIf([](QChar c) { return c.unicode() > 0xFF; });
    }
    for (int i = 0; i < texts.size(); ++i) {
        const QString& text = texts.at(i);
        const QString key = dc->QInt(i + 1);
        ASSERT_FALSE(
            dc->actionQuery("INSERT INTO Target ( Identifier, Name ) VALUES ( " + key + ", " + dc->Q(text) + " )"))
            << "text " << i;
        ASSERT_EQ(dc->getRowsAffected(), 1) << "text " << i;
        // Read back by key: the very same text.
        ASSERT_EQ(TLiteQuery::singleStringDC(dc.get(), "SELECT Name FROM Target WHERE Identifier = " + key, false),
                  text)
            << "text " << i;
        // Found by equality and by position, and only that row (by key).
        EXPECT_EQ(TLiteQuery::singleLongDC(
                      dc.get(), "SELECT COUNT(*) FROM Target WHERE Identifier = " + key + " AND Name = " + dc->Q(text)),
                  1)
            << "text " << i;
        EXPECT_EQ(TLiteQuery::singleLongDC(dc.get(),
                                           "SELECT COUNT(*) FROM Target WHERE Identifier = " + key + " AND " +
                                               dc->QInStr(text, "Name") + "> 0"),
                  1)
            << "text " << i;
        // An UPDATE through the builders touches exactly the one row.
        ASSERT_FALSE(dc->actionQuery("UPDATE Target SET Name = " + dc->Q(text) + " WHERE Identifier = " + key +
                                     " AND Name = " + dc->Q(text)));
        EXPECT_EQ(dc->getRowsAffected(), 1) << "text " << i;
    }
    EXPECT_EQ(TLiteQuery::singleLongDC(dc.get(), "SELECT COUNT(*) FROM Target"), texts.size());
    EXPECT_EQ(TLiteQuery::singleStringDC(dc.get(), "SELECT Name FROM Victim", false), "keep me");
    EXPECT_EQ(TLiteQuery::singleLongDC(dc.get(), "SELECT COUNT(*) FROM Victim"), 1);
    EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty());
}

QUILLORY_INSTANTIATE_ALL_ENGINES(HostileTexts);
