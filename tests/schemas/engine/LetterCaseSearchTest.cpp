// Searches ignore the case of every letter, not of ASCII letters only, and give the same
// result on SQLite as on PostgreSQL: query by example (equality, begins-with, contains),
// the position search of the builders, and statements that run on the controller's
// worker connection. The SQLite file stays readable by the standard sqlite3 tool.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "data/LiteQuery.h"
#include "schemas/SchemaDatabase.h"
#include "schemas/household/PersonSchema.h"
#include "support/ScriptedMessageBox.h"

namespace {

using quillory::test::Engine;

struct CasePair {
    const char* stored;
    const char* searched;
    const char* start;  // a beginning of the searched text
    const char* inside;  // a part inside the searched text
};

const CasePair kPairs[] = {
    {"Smith", "SMITH", "sm", "MIT"},
    {"müller", "MÜLLER", "MÜ", "ÜLL"},
    {"MÜLLER", "müller", "mü", "üll"},
    {"Ärger", "ärger", "ä", "RGE"},
    {"École", "école", "éc", "COL"},
    {"école", "ÉCOLE", "ÉC", "col"},
    {"Σοφια", "ΣΟΦΙΑ", "σο", "ΦΙ"},
    {"ΣΟΦΙΑ", "σοφια", "ΣΟ", "οφι"},
    {"Øre Ångström", "øre ÅNGSTRÖM", "ØRE å", "E ÅNG"},
    {"Дмитрий", "ДМИТРИЙ", "дм", "итр"},
};

class LetterCaseSearch : public quillory::test::SchemaDatabaseTest {
protected:
    int found(const QString& text, int op)
    {
        TPersonSchema example(dc.get());
        example.setLastName(text);
        example.setSearchOperator(TPersonSchema::fLastName, op);
        example.restore();
        return example.getRecordCount();
    }
};

TEST_P(LetterCaseSearch, EveryLetterMatchesItsOtherCase)
{
    for (const CasePair& pair : kPairs) {
        ASSERT_FALSE(dc->actionQuery(QStringLiteral("DELETE FROM Person WHERE Identifier > 1")));
        TPersonSchema person(dc.get());
        person.setLastName(QString::fromUtf8(pair.stored));
        ASSERT_TRUE(person.store());
        const std::string where = std::string(pair.stored) + " / " + pair.searched;
        const QString searched = QString::fromUtf8(pair.searched);

        EXPECT_EQ(found(searched, soEqual), 1) << where;
        EXPECT_EQ(found(searched, soNotEqual), 0) << where;
        EXPECT_EQ(found(QString::fromUtf8(pair.start), soStartsWith), 1) << where;
        EXPECT_EQ(found(QString::fromUtf8(pair.inside), soContains), 1) << where;
        EXPECT_EQ(found(QString::fromUtf8(pair.inside), soStartsWith), 0) << where;
        // A different letter is still a different letter.
        EXPECT_EQ(found(searched + QStringLiteral("x"), soEqual), 0) << where;

        // The position search of the builders, in a plain statement.
        EXPECT_EQ(
            TLiteQuery::singleLongDC(
                dc.get(),
                QStringLiteral("SELECT COUNT(*) FROM Person WHERE ") +
                    dc->QInStr(QString::fromUtf8(pair.inside), QStringLiteral("LastName")) + QStringLiteral("= ") +
                    QString::number(searched.indexOf(QString::fromUtf8(pair.inside), 0, Qt::CaseInsensitive) + 1)),
            1)
            << where;
        // A statement on the worker connection compares alike.
        ASSERT_FALSE(
            dc->actionQuery(QStringLiteral("UPDATE Person SET City = 'found' WHERE LastName = ") + dc->Q(searched)));
        EXPECT_EQ(dc->getRowsAffected(), 1) << where;
    }
    // Letters that only look alike do not match.
    EXPECT_EQ(found(QStringLiteral("dmitrij"), soEqual), 0);
    EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty());
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(LetterCaseSearch);

TEST(LetterCaseSearchFile, StaysReadableByTheStandardTool)
{
    quillory::test::SchemaDatabaseSession session;
    std::string why;
    ASSERT_TRUE(session.openSession(Engine::SQLite, &why)) << why;
    auto& dc = session.dc;
    auto& db = session.db;
    for (const CasePair& pair : kPairs) {
        TPersonSchema person(dc.get());
        person.setLastName(QString::fromUtf8(pair.stored));
        ASSERT_TRUE(person.store());
    }
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    ASSERT_FALSE(tool.isEmpty()) << "the sqlite3 tool is not installed";
    dc.reset();
    QProcess process;
    process.start(tool,
                  {db->name(),
                   QStringLiteral("PRAGMA integrity_check; SELECT COUNT(*) FROM Person WHERE LastName = 'smith';"
                                  "SELECT COUNT(*) FROM Person WHERE LastName = 'MÜLLER';")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The tool falls back to its own rule: ASCII letters only.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("ok"), QStringLiteral("1"), QStringLiteral("1")}));
    session.closeSession();
}

}  // namespace
