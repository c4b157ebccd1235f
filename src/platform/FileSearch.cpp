/*
 * Answers a path without wildcards as it was given, if it exists; a pattern becomes a regular
 * expression that is matched against the name-sorted listing of its folder.
 */
#include "platform/FileSearch.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QStringList findEntries(const QString& pathOrPattern)
{
    if (pathOrPattern.isEmpty())
        return {};
    const QFileInfo info(pathOrPattern);
    const QString name = info.fileName();
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) {
        // exists() follows links, so a link whose target is gone needs the second test.
        if (info.exists() || info.isSymLink())
            return {pathOrPattern};
        return {};
    }
    // Other characters are escaped: "a?.t*" becomes "a.\.t.*", where the escaped dot matches only
    // a dot.
    QString expression;
    for (const QChar c : name) {
        if (c == QLatin1Char('*'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression matcher(QRegularExpression::anchoredPattern(expression),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QDir dir(info.path());
    QStringList found;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (matcher.match(entry).hasMatch())
            found << dir.filePath(entry);
    return found;
}
