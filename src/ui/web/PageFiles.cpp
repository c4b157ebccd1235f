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
    const QUrl url(path);
    const QString local = url.isLocalFile() ? url.toLocalFile() : path;
    return QFileInfo(local).absoluteFilePath();
}

QString TPageFiles::randomName(const QString& base)
{
    return base +
        QString::asprintf("_%2.2X%2.2X", QRandomGenerator::global()->bounded(256),
                          QRandomGenerator::global()->bounded(256));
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
