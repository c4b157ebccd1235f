#include "ui/web/PageFiles.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

QSet<QString>& TPageFiles::files()
{
    static QSet<QString> set;
    return set;
}

namespace {

// An absolute path with no empty, "." or ".." part and no slash at its end: its own
// absolute form. (A part that merely starts with a dot is taken for one of those.)
bool isPlainAbsolutePath(const QString& path)
{
    const QChar* const c = path.constData();
    const qsizetype size = path.size();
    if (size < 2 || c[0] != QLatin1Char('/') || c[size - 1] == QLatin1Char('/'))
        return false;
    for (qsizetype i = 0; i + 1 < size; ++i)
        if (c[i] == QLatin1Char('/') && (c[i + 1] == QLatin1Char('/') || c[i + 1] == QLatin1Char('.')))
            return false;
    return true;
}

}  // namespace

QString TPageFiles::key(const QString& path)
{
    // A path that starts with a slash has no scheme: it is read as the path it is.
    if (isPlainAbsolutePath(path))
        return path;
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
