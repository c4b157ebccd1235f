#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace {

TShellOpen::Opener& opener()
{
    static TShellOpen::Opener value;
    return value;
}

// False only when the desktop says that no program opens files of the local file's
// type: the opener would start, find nothing and tell no one but its error output.
// When the desktop cannot be asked, the opener is tried.
bool desktopOpensTypeOf(const QUrl& url)
{
    if (!url.isLocalFile())
        return true;
    const QString type = QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name();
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

// How long the desktop's opener may take to hand an address to a program. One that has
// not ended by then runs the program it started in its own place (a web browser that
// was not yet running), which counts as opened.
constexpr int kHandOverMs = 4000;

// A web or mail address through the desktop's opener, watched: the opener tells by its
// exit code whether a program took the address. An opener that fails (no web browser or
// mail program, none that starts) is a failure the caller hears of, where a detached
// start would have reported success and left the user with nothing.
bool openAddress(const QUrl& url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(kHandOverMs)) {
        delete process;
        return false;
    }
    if (process->waitForFinished(kHandOverMs)) {
        const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return opened;
    }
    // Still running: the process is left to end by itself (deleting it would stop it)
    // and is deleted then.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}

bool openWithDesktop(const QUrl& url)
{
    if (!url.isLocalFile())
        return openAddress(url);
    return desktopOpensTypeOf(url) && QDesktopServices::openUrl(url);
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
    const bool opened = opener() ? opener()(url) : openWithDesktop(url);
    return opened ? Opened : NoAssociation;
}

void TShellOpen::setOpener(Opener value)
{
    opener() = std::move(value);
}
