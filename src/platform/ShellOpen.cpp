#include "platform/ShellOpen.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

namespace {

TShellOpen::Opener& opener()
{
    static TShellOpen::Opener value;
    return value;
}

// False only when the desktop says that no program opens files of the local file's
// type: the opener would start, find nothing and try whatever else it knows (a terminal
// viewer, a web browser). When the desktop cannot be asked, the opener is tried.
bool desktopOpensType(const QString& type)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

TDesktopAnswer openWithDesktop(const QUrl& url)
{
    if (!url.isLocalFile())
        return TDesktopHelper::run(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    const QMimeType type = QMimeDatabase().mimeTypeForFile(url.toLocalFile());
    if (!desktopOpensType(type.name()))
        return {false,
                QStringLiteral("xdg-mime knows no program that opens files of the type %1 (%2).")
                    .arg(type.name(), type.comment())};
    return TDesktopHelper::run(QStringLiteral("xdg-open"), {url.toLocalFile()});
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

int TShellOpen::open(const QString& document, QString* systemText)
{
    if (systemText)
        systemText->clear();
    int refusal = FileNotFound;
    const QUrl url = acceptedUrl(document, &refusal);
    if (url.isEmpty())
        return refusal;
    const TDesktopAnswer answer = opener() ? opener()(url) : openWithDesktop(url);
    if (answer.handedOver)
        return Opened;
    if (systemText)
        *systemText = answer.systemText;
    return NoAssociation;
}

void TShellOpen::setOpener(Opener value)
{
    opener() = std::move(value);
}
