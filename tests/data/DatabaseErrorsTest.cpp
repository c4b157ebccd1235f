// The error reports: their layout, and never a password.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "data/ConnectionString.h"
#include "data/DatabaseErrors.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessageBox.h"

// All three arguments are null, so the formatters must cope with no error, no connection and no
// statement at once. Only the start of the report is checked.
TEST(DatabaseErrors, WithoutAnErrorTheReportSaysUndefined)
{
    EXPECT_TRUE(formatADOError(nullptr, nullptr, nullptr).startsWith("Undefined exception\r\n"));
    EXPECT_TRUE(formatBDEError(nullptr, nullptr, nullptr).startsWith("Undefined exception\r\n"));
    EXPECT_TRUE(formatDatabaseError(nullptr, nullptr, nullptr).startsWith("Undefined exception\r\n"));
}

// An entry whose code equals the previous entry's code adds only its message. SQLCODE takes no
// part in that comparison: the fourth entry has 0 where the third has 77, yet only "again" is
// printed.
TEST(DatabaseErrors, EngineEntriesRepeatOnlyTheirMessage)
{
    const QList<TEngineErrorEntry> entries{
        {0x3303, 0, "first"}, {0x3303, 0, "same code"}, {0x2908, 77, "other"}, {0x2908, 0, "again"}};
    const QString statement = QStringLiteral("SELECT a\nFROM b");
    // 0x3303 is 13059 and its low byte is 3, hence 13059.3; 0x2908 likewise gives 10504.8. A
    // SQLCODE of 0 is left out, and the statement's bare \n comes out as \r\n.
    EXPECT_EQ(formatBDEError(&entries, nullptr, &statement),
              "\r\nCode=13059.3: first\r\nsame code\r\nCode=10504.8 (SQLCODE=77): other\r\nagain\r\n\r\n\r\nQuery: "
              "SELECT a\r\nFROM b\r\n");
    // Code 0 prints no "Code=" prefix even on the first entry.
    const QList<TEngineErrorEntry> zero{{0, 0, "plain"}};
    EXPECT_EQ(formatBDEError(&zero, nullptr, nullptr), "\r\nplain\r\n\r\n\r\n");
}

TEST(DatabaseErrors, ConnectionStringsLoseTheirPassword)
{
    EXPECT_EQ(withoutPassword("DRIVER={SQL Server};Server={h};UID=sa;PWD=secret;Database=d"),
              "DRIVER={SQL Server};Server={h};UID=sa;Database=d");
    // Inside braces a semicolon does not end the value and }} stands for one brace, so the entry
    // runs to the brace after "et". Splitting at every semicolon would leave "cr}}et}" in the
    // report. Keys match in any case, and both spellings go.
    EXPECT_EQ(withoutPassword("DRIVER={x};pwd={se;cr}}et};Password=two"), "DRIVER={x}");
    EXPECT_EQ(connectionStringEntries("A={1;2};B=3"), (QStringList{"A={1;2}", "B=3"}));
}

class ErrorReports : public quillory::test::DatabaseTest {};

TEST_P(ErrorReports, NameTheErrorTheConnectionAndTheQuery)
{
    dc->setPassword(QStringLiteral("never-shown"));
    // The answer is queued before the statement fails; Cancel ends the attempt, and actionQuery
    // returns true for failure.
    quillory::test::messageBox().answer(mrCancel);
    EXPECT_TRUE(dc->actionQuery("DELETE FROM NoSuchTable"));
    ASSERT_EQ(quillory::test::messageBox().requests().size(), 1);
    const QString report = quillory::test::messageBox().requests().first().text;
    const QString driver = dc->connection(0)->driverName();
    EXPECT_TRUE(report.startsWith(driver + ": Error ")) << report.toStdString();
    EXPECT_TRUE(report.contains("\r\n\r\nSession: " + dc->connection(0)->connectionName() + "\r\n\r\n"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("Data Source: ")) << report.toStdString();
    EXPECT_TRUE(report.endsWith("Query: DELETE FROM NoSuchTable\r\n")) << report.toStdString();
    const QString password = db->postgres().password;
    // Every text contains the empty string, so the check below would fail for an engine without a
    // password.
    if (!password.isEmpty()) {
        EXPECT_FALSE(report.contains(password));
    }
    EXPECT_FALSE(report.contains("never-shown"));

    // The classic names' report, from the same connection.
    QSqlError error(QStringLiteral("driver"), QStringLiteral("no such table"), QSqlError::StatementError,
                    QStringLiteral("1"));
    const QString statement = QStringLiteral("DELETE FROM X");
    const QString engineReport = formatDatabaseError(&error, dc->connection(0), &statement);
    EXPECT_TRUE(engineReport.startsWith("Code=1: no such table\r\n\r\nSession: ")) << engineReport.toStdString();
    // Only the key matters: the database's own path (a random temporary name) may hold those letters.
    EXPECT_FALSE(engineReport.contains(QRegularExpression(QStringLiteral("(^|[;{ ])PWD="),
                                                         QRegularExpression::CaseInsensitiveOption)))
        << engineReport.toStdString();
}

QUILLORY_INSTANTIATE_ALL_ENGINES(ErrorReports);
