#include "platform/DesktopHelper.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// The most of a helper's error output that is shown: its last lines say what went wrong.
constexpr qsizetype kMostSaid = 2000;

QString errorOutput(QTemporaryFile& file)
{
    file.seek(0);
    QString said = QString::fromLocal8Bit(file.readAll()).trimmed();
    if (said.size() > kMostSaid)
        said = QStringLiteral("...") + said.right(kMostSaid);
    return said;
}

// What an exit code of the desktop's helper programs means ("" when it is none of theirs).
QString exitCodeMeaning(int code)
{
    switch (code) {
    case 1: return QStringLiteral("error in command line syntax");
    case 2: return QStringLiteral("one of the files passed on the command line did not exist");
    case 3: return QStringLiteral("a required tool could not be found");
    case 4: return QStringLiteral("the action failed");
    case 5: return QStringLiteral("no permission to read one of the files passed on the command line");
    default: return {};
    }
}

}  // namespace

TDesktopAnswer TDesktopHelper::run(const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return {false, QStringLiteral("The program %1 was not found.").arg(program)};
    // The error output goes to a file: a helper that runs on with the program it started
    // may write for hours without anyone reading a pipe.
    QTemporaryFile errors;
    if (!errors.open())
        return {false, QStringLiteral("%1 could not be started: %2").arg(program, errors.errorString())};
    auto* process = new QProcess;
    process->setProgram(path);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(errors.fileName());
    process->start();
    if (!process->waitForStarted(kHandOverMs)) {
        const QString why = process->errorString();
        delete process;
        return {false, QStringLiteral("%1 could not be started: %2").arg(program, why)};
    }
    if (!process->waitForFinished(kHandOverMs)) {
        // Still running: the process is left to end by itself (deleting it would stop it)
        // and is deleted then.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return {true};
    }
    const bool crashed = process->exitStatus() != QProcess::NormalExit;
    const int code = process->exitCode();
    delete process;
    if (!crashed && code == 0)
        return {true};
    const QString said = errorOutput(errors);
    if (!said.isEmpty())
        return {false, said};
    if (crashed)
        return {false, QStringLiteral("%1 stopped unexpectedly.").arg(program)};
    const QString meaning = exitCodeMeaning(code);
    return {false,
            QStringLiteral("%1 ended with exit code %2%3.")
                .arg(program)
                .arg(code)
                .arg(meaning.isEmpty() ? QString() : QStringLiteral(": ") + meaning)};
}
