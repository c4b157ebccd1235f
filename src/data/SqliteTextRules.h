#pragma once
// Letter case on SQLite as on PostgreSQL. SQLite's own NOCASE collation and upper()
// know the 26 ASCII letters only, so "müller" would never find "MÜLLER". Every SQLite
// connection gets a NOCASE collation that compares by Unicode case folding (it takes the
// place of the built-in one, so the text columns declared COLLATE NOCASE use it) and an
// upper() that upper-cases every letter. Nothing is written into the file: the standard
// sqlite3 tool reads it with its own ASCII rules.
#include <QSqlDatabase>
#include <QSqlError>

namespace sqliteTextRules {

// Installs the rules on an open connection of Qt's SQLite driver; any other connection
// is left as it is. False, with the error, when SQLite refuses them.
bool install(const QSqlDatabase& db, QSqlError* error = nullptr);

// The collation's order: 0 when the texts are equal but for letter case, else the sign
// of their difference in code point order of their case-folded forms.
int compareFolded(const QString& a, const QString& b);
// compareFolded of two UTF-8 texts as SQLite hands them to the collation, read as Qt
// reads them; the texts are walked and folded a character at a time, without copies.
int compareFoldedUtf8(const char* a, int bytesA, const char* b, int bytesB);

}  // namespace sqliteTextRules
