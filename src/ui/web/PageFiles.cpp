#include "ui/web/PageFiles.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

QSet<QString>& TPageFiles::files()
{
    static QSet<QString> set;
    return set;
}

QString TPageFiles::key(const QString& path)
{
    // A path that starts with a slash has no scheme: it is read as the path it is.
    if (path.startsWith(QLatin1Char('/')))
        return QFileInfo(path).absoluteFilePath();
    const QUrl url(path);
    const QString local = url.isLocalFile() ? url.toLocalFile() : path;
    return QFileInfo(local).absoluteFilePath();
}

QString TPageFiles::randomName(const QString& base)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const int first = QRandomGenerator::global()->bounded(256);
    const int second = QRandomGenerator::global()->bounded(256);
    const char16_t tail[] = {u'_', kDigits[first >> 4], kDigits[first & 15], kDigits[second >> 4],
                             kDigits[second & 15]};
    QString name = base;
    name.append(reinterpret_cast<const QChar*>(tail), 5);
    return name;
}

void TPageFiles::add(const QString& path)
{
    files().insert(key(path));
}

bool TPageFiles::contains(const QString& path)
{
    return !path.isEmpty() && files().contains(key(path));
}

void TPageFiles::remove(const QString& path)
{
    files().remove(key(path));
}
