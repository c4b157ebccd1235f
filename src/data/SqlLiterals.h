#pragma once
// SQL literals in the dialect of the connected database. The data controller's Q...
// builders are the public face of these functions; they are kept apart so that every
// dialect's exact texts can be built and checked without a connection.
#include <QString>
#include <QStringList>

#include "data/Dialect.h"
#include "foundation/Date.h"
#include "platform/DateTime.h"

namespace sqlLiteral {

// A date equal to the date value's null date is written as null.
inline constexpr TDateTime kNullDate = TDate::nullDate();

// The dialect override that an ADO dialect stands for (0 for addNIL).
int dialectOfADODialect(TADODialect dialect);

// Format("%*.*f") with a point as the decimal separator, whatever the locale says.
QString formatDouble(int width, int decimals, double value);

// A text literal; an empty text is null. Texts are always delimited by single quotes
// with every single quote doubled; Access also turns "|" into "/". NUL characters are
// dropped: no engine stores them in a text and some cut the statement there. Half of a
// surrogate pair becomes U+FFFD: every literal is well-formed text.
QString text(int dialect, const QString& value);
QString integer(int value);
// Dates and timestamps: a value outside the calendar (years 1 to 9999, see
// isCalendarSerial) raises std::invalid_argument.
QString date(int dialect, TDateTime value, bool allTimestamp);
QString timestamp(int dialect, TDateTime value);
// Two decimals; null for -1.0. A value that is not a number gives null and sets *invalid.
QString real(double value, bool* invalid = nullptr);
// By driver kind and ADO dialect.
QString boolean(int driverKind, TADODialect adoDialect, bool value);
// The 1-based position of the search text in the column, case-insensitive. The search
// text is made storable as a text literal is.
QString inStr(int dialect, const QString& search, const QString& column);
// Texts joined into one: NULL parts count as empty on SQLite and PostgreSQL.
QString concat(int dialect, const QStringList& expressions);
// The table name, owner-qualified with its bare name as alias when a schema is given.
QString table(const QString& schemaName, const QString& name);

}  // namespace sqlLiteral
