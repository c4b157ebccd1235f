/*
 * Splits a connection string at the semicolons outside braces and drops the entries that carry a
 * password; withoutPassword joins the rest again.
 */
#include "data/ConnectionString.h"

QStringList connectionStringEntries(const QString& connectionString)
{
    QStringList entries;
    QString current;
    bool inBraces = false;
    for (int i = 0; i < connectionString.size(); ++i) {
        const QChar c = connectionString.at(i);
        if (inBraces) {
            current += c;
            if (c == QLatin1Char('}')) {
                // A doubled closing brace belongs to the value, so both characters are kept and
                // the value goes on: {a}};b} stays one piece.
                if (i + 1 < connectionString.size() && connectionString.at(i + 1) == QLatin1Char('}'))
                    current += connectionString.at(++i);
                else
                    inBraces = false;
            }
        } else if (c == QLatin1Char(';')) {
            entries << current;
            current.clear();
        } else {
            if (c == QLatin1Char('{'))
                inBraces = true;
            current += c;
        }
    }
    entries << current;
    QStringList kept;
    for (const QString& entry : entries) {
        // The key ends at the first equals sign and is trimmed, so "pwd = x=y" has the key "pwd"
        // and is dropped. Kept entries go out untrimmed.
        const QString key = entry.section(QLatin1Char('='), 0, 0).trimmed();
        if (entry.trimmed().isEmpty() || key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            continue;
        kept << entry;
    }
    return kept;
}

QString withoutPassword(const QString& connectionString)
{
    return connectionStringEntries(connectionString).join(QLatin1Char(';'));
}
