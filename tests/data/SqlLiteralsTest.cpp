// The literal builders of every dialect, by their exact texts.
#include <gtest/gtest.h>

#include <limits>

#include "data/DataController.h"
#include "foundation/IsXxx.h"
#include "platform/SystemLocale.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessageBox.h"

namespace {

// Provider text and ADO dialect are given separately because either may decide the literal:
// Oracle, DB2 and the generic provider all carry addNIL, so only the provider text tells them
// apart.
struct DialectCase {
    const char* provider;
    TADODialect adoDialect;  // as the open connection would set it
};

// A controller whose literals are those of the provider (no connection needed).
std::unique_ptr<TDataController> controllerFor(const DialectCase& c)
{
    // The provider must be set before applyProvider. The dialect comes last, so the case's value
    // stands whatever applyProvider does.
    auto dc = std::make_unique<TDataController>();
    dc->setProvider(QString::fromLatin1(c.provider));
    dc->applyProvider();
    dc->setADODialect(c.adoDialect);
    return dc;
}

const DialectCase kAccess{"OLE: Microsoft Jet 4.0 OLE DB Provider", addAccess};
const DialectCase kSQLServer{"ODBC: SQL Server", addSQLServer};
const DialectCase kOracle{"ORACLE", addNIL};
const DialectCase kDB2{"DB2", addNIL};
const DialectCase kGeneric{"OLE: Some Provider", addNIL};
const DialectCase kSQLite{"OLE: SQLite Embedded Database", addSQLite};
const DialectCase kPostgreSQL{"OLE: PostgreSQL Database Server", addPostgreSQL};

// A TDateTime counts days from 30 December 1899, with the time of day as the fraction: 37685 is 5
// March 2003, and .5 is noon.
const TDateTime k5March2003 = 37685.0;
const TDateTime kNoon31Dec2003 = 37986.5;
// The time is 50829 seconds of 86400, or 0.5882986 of a day, which is the fraction expected in the
// Access timestamp below.
const TDateTime kAfternoon = 37685.0 + (14 * 3600 + 7 * 60 + 9) / 86400.0;  // 14:07:09

}  // namespace

TEST(SqlLiterals, TextsPerDialect)
{
    // Doubling the single quote is common to the dialects, while only Access turns a bar into a
    // slash. Backslashes and double quotes pass through unchanged.
    struct Row {
        DialectCase dialect;
        const char* input;
        const char* expected;
    } rows[] = {
        {kAccess, "O'Brien", "'O''Brien'"},
        {kAccess, "a|b", "'a/b'"},
        {kSQLServer, "a|b", "'a|b'"},
        {kOracle, "O'Brien", "'O''Brien'"},
        {kDB2, "it's", "'it''s'"},
        // Outside Access a text is never delimited by double quotes.
        {kGeneric, "say \"hi\"", "'say \"hi\"'"},
        {kGeneric, "O'Brien", "'O''Brien'"},
        {kSQLite, "back\\slash 'q' |", "'back\\slash ''q'' |'"},
        {kPostgreSQL, "back\\slash 'q' |", "'back\\slash ''q'' |'"},
    };
    for (const Row& row : rows) {
        auto dc = controllerFor(row.dialect);
        EXPECT_EQ(dc->Q(QString::fromUtf8(row.input)), QString::fromUtf8(row.expected)) << row.dialect.provider;
    }
    // A null QString becomes the bare word null, without quotes, so that the engine reads a
    // missing value and not a text.
    for (const DialectCase& c : {kAccess, kSQLServer, kOracle, kDB2, kGeneric, kSQLite, kPostgreSQL})
        EXPECT_EQ(controllerFor(c)->Q(QString()), "null") << c.provider;
    // A NUL would cut the statement on some engines: it is dropped.
    EXPECT_EQ(controllerFor(kPostgreSQL)->Q(QStringLiteral("a") + QChar(0) + QStringLiteral("'b")), "'a''b'");
}

TEST(SqlLiterals, HalfCharactersBecomeTheReplacementCharacterInEveryDialect)
{
    // These are the two halves of one surrogate pair. Alone, neither is a character; together, in
    // this order, they are U+1F600.
    const QString hi(QChar(char16_t(0xD83D)));
    const QString lo(QChar(char16_t(0xDE00)));
    const QString r(QChar::ReplacementCharacter);
    // Each half stands at the start, in the middle and at the end, next to a quote, so replacing
    // it must not disturb the doubling of quotes. The last row holds a whole pair, which must
    // survive.
    const struct {
        QString in;
        QString out;  // inside the quotes
    } texts[] = {
        {hi + "x'", r + "x''"},         {"x" + hi + "'y", "x" + r + "''y"}, {"x'" + hi, "x''" + r},
        {lo + "x'", r + "x''"},         {"x" + lo + "'y", "x" + r + "''y"}, {"x'" + lo, "x''" + r},
        {"x" + hi + lo, "x" + hi + lo},
    };
    for (const DialectCase& c : {kAccess, kSQLServer, kOracle, kDB2, kGeneric, kSQLite, kPostgreSQL}) {
        auto dc = controllerFor(c);
        for (const auto& t : texts) {
            EXPECT_EQ(dc->Q(t.in), "'" + t.out + "'") << c.provider;
            // Some dialects upper-case the search text here and others leave that to the engine,
            // so either form is accepted.
            const QString inStr = dc->QInStr(t.in, QStringLiteral("c"));
            EXPECT_TRUE(inStr.contains(t.out.toUpper()) || inStr.contains(t.out))
                << c.provider << " " << inStr.toStdString();
            // wellFormedText giving the expression back unchanged shows that no lone half is left
            // anywhere in it, not just in the searched part.
            EXPECT_EQ(wellFormedText(inStr), inStr) << c.provider;
        }
    }
}

TEST(SqlLiterals, DatesPerDialect)
{
    // Both columns are built from the same afternoon value: the date drops the time or writes
    // midnight. The allTimestamp flag is tried on DB2, where it turns the plain date into a
    // midnight timestamp.
    struct Row {
        DialectCase dialect;
        bool allTimestamp;
        const char* date;
        const char* timestamp;
    } rows[] = {
        {kAccess, false, "#03/05/2003#", "37685.5882986"},
        {kSQLServer, false, "'03/05/2003'", "'2003-03-05T14:07:09'"},
        {kOracle, false, "DATE( '2003-03-05', 'YYYY-MM-DD' )", "DATE( '2003-03-05 14.07.09', 'YYYY-MM-DD HH:MI:SS' )"},
        {kDB2, false, "'2003-03-05'", "'2003-03-05-14.07.09'"},
        {kDB2, true, "'2003-03-05-00.00.00'", "'2003-03-05-14.07.09'"},
        {kGeneric, false, "'03/05/2003'", "'2003-03-05 14:07:09'"},
        {kSQLite, false, "'2003-03-05 00:00:00'", "'2003-03-05 14:07:09'"},
        {kPostgreSQL, false, "TIMESTAMP '2003-03-05 00:00:00'", "TIMESTAMP '2003-03-05 14:07:09'"},
    };
    // The user's separators never reach a literal.
    TSystemLocale odd;
    // With these settings the day would read 05.03.2003 and the time 14-07-09, so a literal that
    // followed the locale would differ from every row.
    odd.dateSeparator = QLatin1Char('.');
    odd.timeSeparator = QLatin1Char('-');
    odd.dateOrder = TSystemLocale::DateOrder::DMY;
    TSystemLocale::setOverride(odd);
    for (const Row& row : rows) {
        auto dc = controllerFor(row.dialect);
        dc->setAllTimestamp(row.allTimestamp);
        EXPECT_EQ(dc->QDate(kAfternoon), QString::fromLatin1(row.date)) << row.dialect.provider;
        EXPECT_EQ(dc->QTimestamp(kAfternoon), QString::fromLatin1(row.timestamp)) << row.dialect.provider;
        EXPECT_EQ(dc->QDate(sqlLiteral::kNullDate), "null");
        EXPECT_EQ(dc->QTimestamp(sqlLiteral::kNullDate), "null");
    }
    // The override is shared by the whole process, so it is taken back here before other tests
    // run. A failed EXPECT does not leave the test, so this line is still reached.
    TSystemLocale::setOverride(std::nullopt);
    EXPECT_EQ(controllerFor(kAccess)->QDate(k5March2003), "#03/05/2003#");
    EXPECT_EQ(controllerFor(kAccess)->QTimestamp(kNoon31Dec2003), "37986.5000000");
}

TEST(SqlLiterals, DaysOutsideTheCalendarAreRefusedInEveryDialect)
{
    // The first two values lie one day outside the range 0001-01-01 (-693593) to 9999-12-31
    // (2958465). NaN needs its own case because it compares false with both bounds, so a check for
    // "below or above" would let it pass.
    const TDateTime outside[] = {-693594.0, 2958466.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const DialectCase& c : {kAccess, kSQLServer, kOracle, kDB2, kGeneric, kSQLite, kPostgreSQL}) {
        auto dc = controllerFor(c);
        for (const TDateTime value : outside) {
            EXPECT_THROW(dc->QDate(value), EDataControllerError) << c.provider << " " << value;
            EXPECT_THROW(dc->QTimestamp(value), EDataControllerError) << c.provider << " " << value;
        }
        // The bounds themselves are still accepted. Only the year is looked for, since the rest of
        // the literal differs by dialect.
        EXPECT_EQ(dc->QDate(-693593.0).contains(QStringLiteral("0001")), true) << c.provider;
        EXPECT_EQ(dc->QDate(2958465.0).contains(QStringLiteral("9999")), true) << c.provider;
    }
}

TEST(SqlLiterals, NumbersAlwaysUseAPoint)
{
    auto dc = controllerFor(kSQLite);
    // -1 is the mark for "no value". It is compared before rounding: -1.004 is written as -1.00
    // and does not become null.
    EXPECT_EQ(dc->QDbl(-1.0), "null");
    EXPECT_EQ(dc->QDbl(-1.004), "-1.00");
    EXPECT_EQ(dc->QDbl(0.5), "0.50");
    EXPECT_EQ(dc->QDbl(1234.567), "1234.57");
    EXPECT_EQ(dc->QInt(-1), "null");
    EXPECT_EQ(dc->QInt(-2), "-2");
    EXPECT_EQ(dc->formatDouble(13, 7, 37986.5), "37986.5000000");
    const QLocale before;
    // A German default locale writes a decimal comma, which SQL would read as a separator between
    // two values.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(dc->QDbl(1234.5), "1234.50");
    // The default locale is global to the process, so the one saved above is put back for later
    // tests.
    QLocale::setDefault(before);
}

TEST(SqlLiterals, NotANumberIsNullAndReported)
{
    auto dc = controllerFor(kSQLite);
    // The answer is queued before the call, because QDbl shows its message box while it runs.
    quillory::test::messageBox().answer(mrOk);
    EXPECT_EQ(dc->QDbl(std::nan("")), "null");
    // ASSERT stops the test here if nothing was reported, since first() must not be called on an
    // empty list.
    ASSERT_EQ(quillory::test::messageBox().requests().size(), 1);
    const TMessageRequest& box = quillory::test::messageBox().requests().first();
    EXPECT_EQ(box.text, "QDbl: error processing value");
    EXPECT_EQ(box.kind, mkError);
    EXPECT_EQ(box.topic, 3);
}

TEST(SqlLiterals, BooleansByDriverKind)
{
    // The MSSQL and MSACCESS rows have no ADO dialect, so there the provider name alone has to
    // choose between 1/0 and true/false.
    struct Row {
        DialectCase dialect;
        const char* truth;
        const char* falsehood;
    } rows[] = {
        {kAccess, "true", "false"},
        {kSQLServer, "1", "0"},
        {{"MSSQL", addNIL}, "1", "0"},
        {{"MSACCESS", addNIL}, "true", "false"},
        {kOracle, "1", "0"},
        {kGeneric, "true", "false"},
        {kSQLite, "1", "0"},
        // PostgreSQL's boolean columns take no integers.
        {kPostgreSQL, "true", "false"},
    };
    for (const Row& row : rows) {
        auto dc = controllerFor(row.dialect);
        EXPECT_EQ(dc->QBool(true), QString::fromLatin1(row.truth)) << row.dialect.provider;
        EXPECT_EQ(dc->QBool(false), QString::fromLatin1(row.falsehood)) << row.dialect.provider;
    }
}

TEST(SqlLiterals, InStrPerDialectIsNeverEmpty)
{
    // The argument order follows each engine's function: PATINDEX and LOCATE take the sought text
    // first, the others the column. SQLite and PostgreSQL get the text as typed and upper-case
    // both sides themselves; the other dialects get it already upper-cased.
    struct Row {
        DialectCase dialect;
        const char* expected;
    } rows[] = {
        {kAccess, "InStr( UCase( Description ), 'AB''C' ) "},
        {kOracle, "INSTR( UPPER( Description ), 'AB''C' ) "},
        {kSQLServer, "PATINDEX( '%AB''C%', UPPER( Description ) ) "},
        {kDB2, "POSSTR( UCASE( Description ), 'AB''C' ) "},
        {kSQLite, "instr( upper( Description ), upper( 'ab''c' ) ) "},
        {kPostgreSQL, "strpos( upper( Description ), upper( 'ab''c' ) ) "},
        {kGeneric, "{fn LOCATE( 'AB''C', {fn UCASE( Description )} )} "},
    };
    for (const Row& row : rows)
        EXPECT_EQ(controllerFor(row.dialect)->QInStr(QStringLiteral("ab'c"), QStringLiteral("Description")),
                  QString::fromLatin1(row.expected))
            << row.dialect.provider;
    // Letters are upper-cased one by one, as the engines do it: "ß" stays one letter.
    EXPECT_EQ(controllerFor(kOracle)->QInStr(QStringLiteral("Straße é 😀"), QStringLiteral("c")),
              QStringLiteral("INSTR( UPPER( c ), 'STRAßE É 😀' ) "));
    // PATINDEX wildcards in the search text stand for themselves.
    EXPECT_EQ(controllerFor(kSQLServer)->QInStr(QStringLiteral("5%_[x"), QStringLiteral("c")),
              "PATINDEX( '%5[%][_][[]X%', UPPER( c ) ) ");
}

TEST(SqlLiterals, ConcatenationAndTables)
{
    // The parts are SQL expressions, not texts: the middle one brings its own quotes and is
    // inserted as it stands.
    const QStringList parts{QStringLiteral("a"), QStringLiteral("' - '"), QStringLiteral("b")};
    // In SQLite and PostgreSQL, joining with a null gives null, so COALESCE keeps one empty column
    // from wiping out the whole result. Oracle's || treats null as an empty text and needs no such
    // wrapping.
    EXPECT_EQ(controllerFor(kSQLite)->QConcat(parts),
              "COALESCE( a, '' ) || COALESCE( ' - ', '' ) || COALESCE( b, '' )");
    EXPECT_EQ(controllerFor(kPostgreSQL)->QConcat(parts),
              "COALESCE( a, '' ) || COALESCE( ' - ', '' ) || COALESCE( b, '' )");
    EXPECT_EQ(controllerFor(kAccess)->QConcat(parts), "a + ' - ' + b");
    EXPECT_EQ(controllerFor(kOracle)->QConcat(parts), "a || ' - ' || b");

    auto dc = controllerFor(kSQLite);
    EXPECT_EQ(dc->QTable(QStringLiteral("Policy")), "Policy");
    // With a schema name the table is qualified and then given its own name as alias, so that
    // columns written as Policy.X still resolve.
    dc->setSchemaName(QStringLiteral("owner"));
    EXPECT_EQ(dc->QTable(QStringLiteral("Policy")), "owner.Policy Policy");
}
