/*
 * Builds the SQL text for values and small expressions, spelled for the dialect or driver that
 * will read it. Text values go through storable and have their quotes doubled before they are
 * delimited; dates are split by partsOf, which throws for a day outside the calendar, and put
 * together again by isoDate, usDate and clock. The values that mean "no value" (an empty text, -1,
 * -1.0, kNullDate) come out as the word null. Column names, table names and expressions are pasted
 * in as given, so they must already be valid SQL. The functions keep no state between calls and
 * can be called in any order.
 */
#include "data/SqlLiterals.h"

#include <QDateTime>

#include "data/DriverKind.h"
#include "data/EngineDescription.h"
#include "foundation/IsXxx.h"

#include <cmath>
#include <stdexcept>

namespace {

// The text as a literal may hold it: half of a surrogate pair becomes U+FFFD (an engine
// that reads the statement as UTF-16 would take the half and the quote after it for one
// character, and the literal would run on into the statement), and NUL is dropped.
QString storable(const QString& text)
{
    QString result = wellFormedText(text);
    if (result.contains(QChar(0)))
        result.remove(QChar(0));
    return result;
}

// Single quotes doubled, inside single quotes.
QString quoted(const QString& text)
{
    // The text is cleaned first, so the doubling works on exactly the characters that are sent:
    // O'Brien becomes 'O''Brien'.
    return QLatin1Char('\'') + doubleSingleQuotes(storable(text)) + QLatin1Char('\'');
}

// Pads but does not cut: 7 gives 07, while a longer number keeps all its digits.
QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}
QString four(int n)
{
    return QString::number(n).rightJustified(4, QLatin1Char('0'));
}

struct Parts {
    int year, month, day, hour, minute, second;
};

// A value outside the calendar has no literal: it is refused, never written as a day
// that no engine reads back. The day and time are taken as they stand, without the local
// clock, which skips some of them when summer time begins.
Parts partsOf(TDateTime value)
{
    const QDate d = dateOfSerial(value);
    const QTime t = timeOfSerial(value);
    if (!d.isValid() || !t.isValid())
        throw std::invalid_argument("the date is outside the calendar (years 1 to 9999)");
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

QString isoDate(const Parts& p)
{
    return four(p.year) + QLatin1Char('-') + two(p.month) + QLatin1Char('-') + two(p.day);
}
QString usDate(const Parts& p)
{
    return two(p.month) + QLatin1Char('/') + two(p.day) + QLatin1Char('/') + four(p.year);
}
QString clock(const Parts& p, QChar separator)
{
    return two(p.hour) + separator + two(p.minute) + separator + two(p.second);
}

// PATINDEX reads %, _ and [ as wildcards: each is bracketed so it stands for itself.
QString patternEscaped(const QString& text)
{
    QString result;
    // Room for four wildcards, which grow by two characters each; more of them only cost a
    // reallocation. For example 50%_a becomes 50[%][_]a. A lone closing bracket is no wildcard and
    // stays as it is.
    result.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            result += QLatin1Char('[') + c + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

}  // namespace

namespace sqlLiteral {

int dialectOfADODialect(TADODialect dialect)
{
    switch (dialect) {
    case addAccess: return sdAccess;
    case addSQLServer: return sdSQLServer;
    case addOracle: return sdOracle;
    case addDB2: return sdDB2;
    case addSQLite: return sdSQLite;
    case addPostgreSQL: return sdPostgreSQL;
    default: return 0;
    }
}

// The width is a minimum, filled with blanks on the left: width 13 with 7 decimals turns 2.25 into
// four blanks and 2.2500000.
QString formatDouble(int width, int decimals, double value)
{
    // asprintf always formats in the C locale.
    return QString::asprintf("%*.*f", width, decimals, value);
}

QString text(int dialect, const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("null");
    if (dialect == sdAccess)
        return substitutePipeCharacter(quoted(value));
    return quoted(value);
}

// -1 is the null value of whole numbers, so a real -1 cannot be written through this function.
QString integer(int value)
{
    return value == -1 ? QStringLiteral("null") : QString::number(value);
}

QString date(int dialect, TDateTime value, bool allTimestamp)
{
    // Tested before partsOf, so the null date does not have to pass the calendar check.
    if (value == kNullDate)
        return QStringLiteral("null");
    const Parts p = partsOf(value);
    // The time of day is dropped. 5 March 2024 becomes #03/05/2024# for Access and '03/05/2024' in
    // the default case; allTimestamp matters for DB2 alone, where it gives '2024-03-05-00.00.00'.
    switch (dialect) {
    case sdAccess: return QLatin1Char('#') + usDate(p) + QLatin1Char('#');
    case sdOracle: return QStringLiteral("DATE( '") + isoDate(p) + QStringLiteral("', 'YYYY-MM-DD' )");
    case sdDB2:
        return QLatin1Char('\'') + isoDate(p) + (allTimestamp ? QStringLiteral("-00.00.00") : QString()) +
            QLatin1Char('\'');
    case sdSQLite:
    case sdPostgreSQL:
        return engineDescriptionOfDialect(dialect)->dateLiteralPrefix + QLatin1Char('\'') + isoDate(p) +
            QStringLiteral(" 00:00:00'");
    default: return QLatin1Char('\'') + usDate(p) + QLatin1Char('\'');
    }
}

QString timestamp(int dialect, TDateTime value)
{
    if (value == kNullDate)
        return QStringLiteral("null");
    // Access does not use the parts, but splitting first makes a value outside the calendar throw
    // there too.
    const Parts p = partsOf(value);
    if (dialect == sdAccess)
        return formatDouble(13, 7, value);
    switch (dialect) {
    case sdOracle:
        return QStringLiteral("DATE( '") + isoDate(p) + QLatin1Char(' ') + clock(p, QLatin1Char('.')) +
            QStringLiteral("', 'YYYY-MM-DD HH:MI:SS' )");
    case sdDB2:
        return QLatin1Char('\'') + isoDate(p) + QLatin1Char('-') + clock(p, QLatin1Char('.')) + QLatin1Char('\'');
    case sdSQLServer:
        // With the T between day and time, SQL Server reads the literal the same way under every
        // language and date format setting.
        return QLatin1Char('\'') + isoDate(p) + QLatin1Char('T') + clock(p, QLatin1Char(':')) + QLatin1Char('\'');
    case sdSQLite:
    case sdPostgreSQL:
        return engineDescriptionOfDialect(dialect)->dateLiteralPrefix + QLatin1Char('\'') + isoDate(p) +
            QLatin1Char(' ') + clock(p, QLatin1Char(':')) + QLatin1Char('\'');
    default: return QLatin1Char('\'') + isoDate(p) + QLatin1Char(' ') + clock(p, QLatin1Char(':')) + QLatin1Char('\'');
    }
}

QString real(double value, bool* invalid)
{
    if (invalid)
        *invalid = false;
    // Catches NaN and both infinities, which printf would write as words such as nan or inf.
    if (!std::isfinite(value)) {
        if (invalid)
            *invalid = true;
        return QStringLiteral("null");
    }
    // An exact comparison: -1.001 is not null and is written as -1.00.
    if (value == -1.0)
        return QStringLiteral("null");
    return formatDouble(4, 2, value);
}

QString boolean(int driverKind, TADODialect adoDialect, bool value)
{
    // The driver kind decides by itself except for OLE and ODBC, which can reach several engines;
    // there the ADO dialect decides. An ODBC connection to Access gets true, one to SQL Server
    // gets 1.
    bool numeric = driverKind == dkOracle || driverKind == dkMSSQL || driverKind == dkDB2;
    if (driverKind == dkOLE || driverKind == dkODBCDriver)
        numeric =
            adoDialect == addSQLServer || adoDialect == addOracle || adoDialect == addDB2 || adoDialect == addSQLite;
    if (numeric)
        return value ? QStringLiteral("1") : QStringLiteral("0");
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString inStr(int dialect, const QString& search, const QString& column)
{
    const QString plain = doubleSingleQuotes(storable(search));
    const QString upper = upperCaseLetters(plain);
    // The argument order differs: PATINDEX and LOCATE take the search text first, the others the
    // column. A result of 0 means not found.
    switch (dialect) {
    case sdAccess:
        return QStringLiteral("InStr( UCase( ") + column + QStringLiteral(" ), '") + upper + QStringLiteral("' ) ");
    case sdOracle:
        return QStringLiteral("INSTR( UPPER( ") + column + QStringLiteral(" ), '") + upper + QStringLiteral("' ) ");
    case sdSQLServer:
        return QStringLiteral("PATINDEX( '%") + patternEscaped(upper) + QStringLiteral("%', UPPER( ") + column +
            QStringLiteral(" ) ) ");
    case sdDB2:
        return QStringLiteral("POSSTR( UCASE( ") + column + QStringLiteral(" ), '") + upper + QStringLiteral("' ) ");
    // The engine upper-cases both sides itself, so both follow the same case rules.
    case sdSQLite:
        return QStringLiteral("instr( upper( ") + column + QStringLiteral(" ), upper( '") + plain +
            QStringLiteral("' ) ) ");
    case sdPostgreSQL:
        return QStringLiteral("strpos( upper( ") + column + QStringLiteral(" ), upper( '") + plain +
            QStringLiteral("' ) ) ");
    default:
        // The ODBC scalar functions, which every ODBC driver translates.
        return QStringLiteral("{fn LOCATE( '") + upper + QStringLiteral("', {fn UCASE( ") + column +
            QStringLiteral(" )} )} ");
    }
}

QString concat(int dialect, const QStringList& expressions)
{
    switch (dialect) {
    case sdSQLite:
    case sdPostgreSQL: {
        QStringList parts;
        // NULL joined with || gives NULL on these engines, so one empty column would wipe out the
        // whole text without COALESCE.
        for (const QString& e : expressions)
            parts << QStringLiteral("COALESCE( ") + e + QStringLiteral(", '' )");
        return parts.join(QStringLiteral(" || "));
    }
    case sdOracle:
    case sdDB2: return expressions.join(QStringLiteral(" || "));
    // The plus sign adds numbers instead of joining them, so the expressions must be texts here.
    default: return expressions.join(QStringLiteral(" + "));
    }
}

QString table(const QString& schemaName, const QString& name)
{
    if (schemaName.isEmpty())
        return name;
    // Schema app and table Account give "app.Account Account", so columns written as Account.Name
    // still resolve.
    return schemaName + QLatin1Char('.') + name + QLatin1Char(' ') + name;
}

}  // namespace sqlLiteral
