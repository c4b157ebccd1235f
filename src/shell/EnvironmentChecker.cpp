/*
 * Checks screen, database driver, document opener and Qt version, and asks the user whether to
 * start in spite of failures. The checker gets its facts through a replaceable probe and holds the
 * limits itself. The control runs from check to problems, which collects one line per failed test,
 * and ends in a message box when there is any line.
 */
#include "shell/EnvironmentChecker.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QVersionNumber>

#include "foundation/MessageDlg.h"

const QString TEnvironmentChecker::kScreenProblem =
    QStringLiteral("* Minimum screen resolution is 800 x 600. We recommend 1024 x 768 or higher.");
const QString TEnvironmentChecker::kDriverProblem = QStringLiteral(
    "* Cannot locate the SQLite database driver of Qt (QSQLITE). Install the Qt 6 SQL drivers (package "
    "libqt6sql6-sqlite), or install the Full version of Quillory.");
const QString TEnvironmentChecker::kOpenerProblem = QStringLiteral(
    "* Cannot locate xdg-open. Reports might not open in your web browser. Install the package xdg-utils.");
const QString TEnvironmentChecker::kQtProblem = QStringLiteral(
    "* You are running an older version of Qt. This software may not function correctly. Consider updating to "
    "Qt 6 or later.");

int TSystemEnvironmentProbe::screenWidth() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the width is 0, which fails the check instead of reading a null
    // pointer.
    return screen ? screen->geometry().width() : 0;
}

bool TSystemEnvironmentProbe::hasDatabaseDriver() const
{
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"));
}

bool TSystemEnvironmentProbe::hasDocumentOpener() const
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
}

int TSystemEnvironmentProbe::qtMajorVersion() const
{
    // This is the version of the Qt library loaded at run time, not that of the headers used to
    // build.
    return QLibraryInfo::version().majorVersion();
}

TEnvironmentChecker& TEnvironmentChecker::instance()
{
    static TEnvironmentChecker checker;
    return checker;
}

TEnvironmentChecker::TEnvironmentChecker() : m_probe(std::make_unique<TSystemEnvironmentProbe>()) {}

// Takes ownership of the probe. A null argument puts the system probe back, so m_probe is not null
// and the checks can use it without a test.
void TEnvironmentChecker::setProbe(std::unique_ptr<IEnvironmentProbe> probe)
{
    m_probe = probe ? std::move(probe) : std::make_unique<TSystemEnvironmentProbe>();
}

bool TEnvironmentChecker::checkScreenWidth() const
{
    // A width of 800 passes and 799 fails. The height is not looked at.
    return m_probe->screenWidth() > 799;
}

bool TEnvironmentChecker::checkDatabaseDriver() const
{
    return m_probe->hasDatabaseDriver();
}

bool TEnvironmentChecker::checkDocumentOpener() const
{
    return m_probe->hasDocumentOpener();
}

bool TEnvironmentChecker::checkQtVersion() const
{
    return m_probe->qtMajorVersion() >= 6;
}

QStringList TEnvironmentChecker::problems() const
{
    QStringList lines;
    if (!checkScreenWidth())
        lines << kScreenProblem;
    if (!checkDatabaseDriver())
        lines << kDriverProblem;
    if (!checkDocumentOpener())
        lines << kOpenerProblem;
    if (!checkQtVersion())
        lines << kQtProblem;
    return lines;
}

bool TEnvironmentChecker::check() const
{
    const QStringList lines = problems();
    // With nothing to report no box appears.
    if (lines.isEmpty())
        return true;
    // A carriage return goes before each line, and the introduction ends with one of its own,
    // which leaves an empty line ahead of the first problem.
    QString list;
    for (const QString& line : lines)
        list += QLatin1Char('\r') + line;
    const QString text =
        QStringLiteral(
            "The following problems with your system environment will probably prevent the Quillory from "
            "working correctly:\r") +
        list +
        QStringLiteral(
            "\r\rWe recommend that you exit immediately and correct the problems. Do you still wish to "
            "stubbornly ignore our sage advice and try to start the program anyhow?");
    // An answer other than Yes counts as a refusal to start.
    return TfrmMessageDlg::showMessageWithCaption(QStringLiteral("Problems with Environment"), text, mkError, mbYesNo,
                                                  1033) == mrYes;
}
