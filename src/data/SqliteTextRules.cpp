#include "data/SqliteTextRules.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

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

int asciiFolded(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + 32 : c + 0;
}

// The well-formed UTF-8 sequences of more than one byte, by their first byte: the
// sequence's length, the bits of the first byte that belong to the code point, and the
// range of the second byte (the bytes after it lie in 80..BF). The narrowed ranges leave
// out overlong forms, surrogates and values past U+10FFFF.
struct LeadByte {
    unsigned char first, last;
    int length;
    char32_t bits;
    unsigned char low, high;
};
constexpr LeadByte kLeadBytes[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80, 0xBF},  // U+0080..U+07FF
    {0xE0, 0xE0, 3, 0x0F, 0xA0, 0xBF},  // U+0800..U+0FFF, not overlong
    {0xE1, 0xEC, 3, 0x0F, 0x80, 0xBF},  // U+1000..U+CFFF
    {0xED, 0xED, 3, 0x0F, 0x80, 0x9F},  // U+D000..U+D7FF, no surrogate
    {0xEE, 0xEF, 3, 0x0F, 0x80, 0xBF},  // U+E000..U+FFFF
    {0xF0, 0xF0, 4, 0x07, 0x90, 0xBF},  // U+10000..U+3FFFF, not overlong
    {0xF1, 0xF3, 4, 0x07, 0x80, 0xBF},  // U+40000..U+FFFFF
    {0xF4, 0xF4, 4, 0x07, 0x80, 0x8F},  // U+100000..U+10FFFF, nothing past it
};

// The character of well-formed UTF-8 at byte i of a text of n bytes: its code point, and i
// moved past it. False for bytes that are no character (a stray continuation byte, a cut
// or overlong sequence, a surrogate, a value past U+10FFFF); i then stays.
bool nextCharacter(const unsigned char* s, int n, int& i, char32_t& character)
{
    const unsigned char lead = s[i];
    if (lead < 0x80) {
        character = lead;
        ++i;
        return true;
    }
    const LeadByte* kind = std::find_if(std::begin(kLeadBytes), std::end(kLeadBytes),
                                        [lead](const LeadByte& k) { return lead >= k.first && lead <= k.last; });
    if (kind == std::end(kLeadBytes) || n - i < kind->length)
        return false;
    char32_t value = lead & kind->bits;
    for (int k = 1; k < kind->length; ++k) {
        const unsigned char next = s[i + k];
        if (next < (k == 1 ? kind->low : 0x80) || next > (k == 1 ? kind->high : 0xBF))
            return false;
        value = (value << 6) | (next & 0x3Fu);
    }
    character = value;
    i += kind->length;
    return true;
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
    // Case folding maps every character on its own to one character, so two texts are
    // ordered by their first characters whose folded forms differ, and when there are none,
    // the shorter text comes first. Both texts are walked a character at a time, each
    // folded as it comes; nothing is copied. As long as both go on in ASCII, whose folded
    // form is the character with A-Z lower-cased and whose code points are their bytes, the
    // bytes tell; a character outside ASCII may fold into ASCII (the Kelvin sign into "k").
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    // Qt drops a byte order mark that begins a text; in what is not well-formed UTF-8
    // (SQLite hands over what it was given) it reads replacement characters. Such texts are
    // compared as the texts that Qt reads from them.
    const auto readByQt = [&] { return compareFolded(textOf(a, bytesA), textOf(b, bytesB)); };
    const auto byteOrderMark = [](const unsigned char* s, int n) {
        return n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF;
    };
    if (byteOrderMark(x, bytesA) || byteOrderMark(y, bytesB))
        return readByQt();
    int i = 0;
    int j = 0;
    // Where both texts go on with the same eight bytes, they go on alike: the two walk past
    // them at once, back to where a character begins in both (a character cut by the
    // difference is read whole; what was passed is read the same way in both texts, well
    // formed or not). Texts that are alike for long stretches (a household's descriptions)
    // spend most of their comparison here.
    const auto continues = [](const unsigned char* s, int n, int at) { return at < n && (s[at] & 0xC0) == 0x80; };
    const auto skipSame = [&] {
        const int from = i;
        while (bytesA - i >= 8 && bytesB - j >= 8) {
            std::uint64_t p = 0;
            std::uint64_t q = 0;
            std::memcpy(&p, x + i, 8);
            std::memcpy(&q, y + j, 8);
            if (p != q)
                break;
            i += 8;
            j += 8;
        }
        while (i > from && (continues(x, bytesA, i) || continues(y, bytesB, j))) {
            --i;
            --j;
        }
    };
    skipSame();
    while (i < bytesA && j < bytesB) {
        const unsigned char p = x[i];
        const unsigned char q = y[j];
        if ((p | q) < 0x80) {
            if (p != q) {
                const int foldedP = asciiFolded(p);
                const int foldedQ = asciiFolded(q);
                if (foldedP != foldedQ)
                    return foldedP < foldedQ ? -1 : 1;
            }
            ++i;
            ++j;
            continue;
        }
        int nextI = i;
        int nextJ = j;
        char32_t c = 0;
        char32_t d = 0;
        if (!nextCharacter(x, bytesA, nextI, c) || !nextCharacter(y, bytesB, nextJ, d))
            return readByQt();
        if (c != d) {
            c = QChar::toCaseFolded(c);
            d = QChar::toCaseFolded(d);
            if (c != d)
                return c < d ? -1 : 1;
        }
        i = nextI;
        j = nextJ;
        skipSame();
    }
    // One text is the other's beginning, folded: the longer one goes on with at least one
    // more character.
    const bool moreA = i < bytesA;
    const bool moreB = j < bytesB;
    return moreA == moreB ? 0 : (moreA ? 1 : -1);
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
