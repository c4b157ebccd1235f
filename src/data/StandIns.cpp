/*
 * Small helpers around the Qt application and the system: a busy cursor pushed and popped in
 * pairs, a wait that keeps events running, a line appended to a file, and the user's login name.
 */
#include "data/StandIns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

namespace standin {

void pushStatementCursor()
{
    // Override cursors belong to the GUI thread; elsewhere, or without a GUI application, both
    // cursor calls do nothing.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QThread::currentThread() == qApp->thread())
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

void popStatementCursor()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QThread::currentThread() == qApp->thread())
        QGuiApplication::restoreOverrideCursor();
}

void waitMilliseconds(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // The body runs before the first test, so even 0 milliseconds handles pending events once.
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (timer.elapsed() < milliseconds)
            QThread::msleep(1);
    } while (timer.elapsed() < milliseconds);
}

void appendLine(const QString& fileName, const QString& line)
{
    QFile file(fileName);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

QString userName()
{
    if (const passwd* entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return {};
}

}  // namespace standin
