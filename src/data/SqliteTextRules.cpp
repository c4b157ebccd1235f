#include "data/SqliteTextRules.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>

#include "foundation/IsXxx.h"

namespace {

QString textOf(const void* data, int bytes)
{
    return QString::fromUtf8(static_cast<const char*>(data), bytes);
}

// UTF-16 code units put in code point order: units of a surrogate pair come after every
// other unit of the basic plane.
int codePointRank(char16_t unit)
{
    if (unit >= 0xE000)
        return unit - 0x800;
    if (unit >= 0xD800)
        return unit + 0x2000;
    return unit;
}

int nocase(void*, int bytesA, const void* a, int bytesB, const void* b)
{
    return sqliteTextRules::compareFoldedUtf8(static_cast<const char*>(a), bytesA, static_cast<const char*>(b), bytesB);
}

void upper(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const unsigned char* data = sqlite3_value_text(arguments[0]);
    const int bytes = sqlite3_value_bytes(arguments[0]);
    if (!data) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const QByteArray result = upperCaseLetters(textOf(data, bytes)).toUtf8();
    sqlite3_result_text(context, result.constData(), static_cast<int>(result.size()), SQLITE_TRANSIENT);
}

}  // namespace

namespace sqliteTextRules {

int compareFolded(const QString& a, const QString& b)
{
    const QString x = a.toCaseFolded();
    const QString y = b.toCaseFolded();
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t p = x.at(i).unicode();
        const char16_t q = y.at(i).unicode();
        if (p != q)
            return codePointRank(p) < codePointRank(q) ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

int compareFoldedUtf8(const char* a, int bytesA, const char* b, int bytesB)
{
    // Case folding maps every character on its own, so two texts are ordered by their first
    // characters whose folded forms differ. As long as both texts go on in ASCII, whose
    // folded form is the character with A-Z lower-cased and whose code points are their
    // bytes, the bytes tell. From the first character outside ASCII in either text on
    // (a character of its own, as all before it are single bytes), the rests of both are
    // compared folded: a character outside ASCII may fold into it (the Kelvin sign into "k").
    const auto folded = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c + 0; };
    const int n = std::min(bytesA, bytesB);
    for (int i = 0; i < n; ++i) {
        const auto p = static_cast<unsigned char>(a[i]);
        const auto q = static_cast<unsigned char>(b[i]);
        if ((p | q) >= 0x80)
            return compareFolded(textOf(a + i, bytesA - i), textOf(b + i, bytesB - i));
        if (p != q) {
            const int x = folded(p);
            const int y = folded(q);
            if (x != y)
                return x < y ? -1 : 1;
        }
    }
    // One text is the other's beginning, folded: the longer one goes on with at least one
    // more character, which folds into at least one.
    return bytesA == bytesB ? 0 : (bytesA < bytesB ? -1 : 1);
}

bool install(const QSqlDatabase& db, QSqlError* error)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return true;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (!connection)
        return true;
    // UTF-8, the encoding the built-in ones are registered for: only then do these take
    // their place.
    int result = sqlite3_create_collation_v2(connection, "NOCASE", SQLITE_UTF8, nullptr, nocase, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_create_function_v2(connection, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, upper,
                                            nullptr, nullptr, nullptr);
    if (result == SQLITE_OK)
        return true;
    if (error)
        *error = QSqlError(QStringLiteral("The letter-case rules could not be installed"),
                           QString::fromUtf8(sqlite3_errmsg(connection)), QSqlError::ConnectionError,
                           QString::number(result));
    return false;
}

}  // namespace sqliteTextRules
