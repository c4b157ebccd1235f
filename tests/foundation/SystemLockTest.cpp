// The single-instance lock across real processes: the test program starts itself again
// as the second copy, which runs only the helper test below.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <utime.h>
#include <iostream>
#include <string>

#include "foundation/System.h"

namespace {

constexpr char HelperMode[] = "QUILLORY_LOCK_HELPER";  // "hold" or "try"
constexpr char HelperFolder[] = "QUILLORY_LOCK_FOLDER";  // the runtime folder to share

// The temporary folder of the copies: a copy that is killed leaves its files behind, so
// they go in a folder of this program, which is removed when it ends.
QString copiesTemporaryFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

// Starts a second copy of this program that takes the lock; answers "held" or
// "refused" once the copy has tried.
QString startCopy(QProcess& process, const char* mode)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(HelperMode), QString::fromLatin1(mode));
    environment.insert(QString::fromLatin1(HelperFolder), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), copiesTemporaryFolder());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TSystemLockCopy.TakeLock")});
    if (!process.waitForStarted(20000))
        return QStringLiteral("not started");
    QByteArray output;
    while (process.waitForReadyRead(20000) || process.bytesAvailable() > 0) {
        output += process.readAll();
        if (output.contains("LOCK-HELD"))
            return QStringLiteral("held");
        if (output.contains("LOCK-REFUSED"))
            return QStringLiteral("refused");
    }
    return QStringLiteral("no answer: ") + QString::fromLocal8Bit(output);
}

QString tryCopy()
{
    QProcess process;
    const QString answer = startCopy(process, "try");
    process.waitForFinished(20000);
    return answer;
}

// Sets the lock file's times an hour back, as if it had been held for long.
void ageLockFile()
{
    const QByteArray path = QFile::encodeName(TSystem::instance().lockFileName());
    const time_t hourAgo = QDateTime::currentSecsSinceEpoch() - 3600;
    const utimbuf times{hourAgo, hourAgo};
    ASSERT_EQ(utime(path.constData(), &times), 0);
}

}  // namespace

// Runs only as the second copy (the environment names the mode).
TEST(TSystemLockCopy, TakeLock)
{
    const QString mode = qEnvironmentVariable(HelperMode);
    if (mode.isEmpty())
        GTEST_SKIP() << "runs only as the second copy of the lock tests";
    qputenv("XDG_RUNTIME_DIR", qgetenv(HelperFolder));
    const bool held = TSystem::instance().setMutex();
    std::cout << (held ? "LOCK-HELD" : "LOCK-REFUSED") << std::endl;
    if (held && mode == QLatin1String("hold")) {
        std::string line;
        std::getline(std::cin, line);  // until the first copy closes the pipe or kills this one
    }
    TSystem::instance().resetMutex();
}

TEST(TSystemLock, SecondCopyIsRefusedAndADeadHoldersLockIsTakenOver)
{
    TSystem& system = TSystem::instance();
    system.resetMutex();

    QProcess holder;
    ASSERT_EQ(startCopy(holder, "hold"), "held");
    EXPECT_FALSE(system.setMutex());
    EXPECT_EQ(tryCopy(), "refused");

    // A lock held for long is still held while its process lives.
    ageLockFile();
    EXPECT_FALSE(system.setMutex());
    EXPECT_EQ(tryCopy(), "refused");

    // The holder dies without releasing: its lock is taken over.
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(20000));
    EXPECT_TRUE(system.setMutex());
    EXPECT_TRUE(system.setMutex()) << "asking again while holding the lock";
    EXPECT_EQ(tryCopy(), "refused");

    system.resetMutex();
    EXPECT_EQ(tryCopy(), "held");
    EXPECT_TRUE(system.setMutex()) << "the copy released its lock when it ended";
    system.resetMutex();
}

TEST(TSystemLock, ReleasedByTheHolderWhenItEndsNormally)
{
    TSystem& system = TSystem::instance();
    system.resetMutex();
    QProcess holder;
    ASSERT_EQ(startCopy(holder, "hold"), "held");
    EXPECT_FALSE(system.setMutex());
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(20000));
    EXPECT_EQ(holder.exitCode(), 0);
    EXPECT_TRUE(system.setMutex());
    system.resetMutex();
}
