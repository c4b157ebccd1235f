#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {

TShellOpen::Opener& opener()
{
    static TShellOpen::Opener value;
    return value;
}

}  // namespace

QUrl TShellOpen::acceptedUrl(const QString& document, int* refusal)
{
    auto refuse = [refusal](int code) {
        if (refusal)
            *refusal = code;
        return QUrl();
    };
    const QString text = document.trimmed();
    if (text.isEmpty())
        return refuse(FileNotFound);

    // A scheme of one letter would be a drive, so only longer ones count as schemes.
    const QUrl url(text, QUrl::TolerantMode);
    QString localPath = text;
    if (url.isValid() && url.scheme().size() > 1) {
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
            if (url.host().isEmpty())
                return refuse(AccessDenied);
            return url;
        }
        if (scheme == QLatin1String("mailto"))
            return url;
        // A file on another machine is not a local file.
        if (scheme != QLatin1String("file") || !url.host().isEmpty())
            return refuse(AccessDenied);
        localPath = url.toLocalFile();
    }
    const QFileInfo file(localPath);
    if (!file.isFile())
        return refuse(FileNotFound);
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

int TShellOpen::open(const QString& document)
{
    int refusal = FileNotFound;
    const QUrl url = acceptedUrl(document, &refusal);
    if (url.isEmpty())
        return refusal;
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    return opened ? Opened : NoAssociation;
}

void TShellOpen::setOpener(Opener value)
{
    opener() = std::move(value);
}
