/*
 * Answers questions about the desktop, the user, the program's version and its folders, holds the
 * single-copy lock and opens documents. Many methods run their body inside failure::guardedShort,
 * which is given an error number and the method's name. The version parts are cached in members: a
 * getter first calls the method that fills them and then reads the member. The lock is shared
 * state too: setMutex takes it, and resetMutex or the destructor gives it back.
 */
#include "foundation/System.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QStyle>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QTextStream>

#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <stdexcept>

#include "Version.h"
#include "platform/FontFiles.h"
#include "platform/ShellOpen.h"
#include "platform/SystemLocale.h"

TSystem& TSystem::instance()
{
    static TSystem system;
    return system;
}

TSystem::TSystem() = default;

TSystem::~TSystem()
{
    if (m_lock)
        m_lock->unlock();
}

QString TSystem::getRegistryRoot() const
{
    QString application = QCoreApplication::applicationName();
    if (application.isEmpty())
        application = QStringLiteral(QUILLORY_PRODUCT_NAME);
    return QStringLiteral("Software\\") + m_companyName + QLatin1Char('\\') + application;
}

int TSystem::getDateOrder() const
{
    // The answer is 0 for month first, 1 for day first and 2 for year first; the MDY case leaves
    // the switch and reaches the 0 below.
    return failure::guardedShort<ESystemError>(7200, "getDateOrder", [] {
        switch (TSystemLocale::current().dateOrder) {
        case TSystemLocale::DateOrder::DMY: return 1;
        case TSystemLocale::DateOrder::YMD: return 2;
        case TSystemLocale::DateOrder::MDY: break;
        }
        return 0;
    });
}

QString TSystem::getShellFolderPath(const QString& name, const QString& defaultPath) const
{
    return failure::guardedShort<ESystemError>(7201, "getShellFolderPath", [&] {
        struct Folder {
            const char* name;
            QStandardPaths::StandardLocation location;
        };
        static const Folder folders[] = {
            {"Desktop", QStandardPaths::DesktopLocation},           {"Personal", QStandardPaths::DocumentsLocation},
            {"My Pictures", QStandardPaths::PicturesLocation},      {"My Music", QStandardPaths::MusicLocation},
            {"My Video", QStandardPaths::MoviesLocation},           {"AppData", QStandardPaths::GenericDataLocation},
            {"Local AppData", QStandardPaths::GenericDataLocation}, {"Cache", QStandardPaths::GenericCacheLocation},
        };
        // The fonts are asked of TFontFiles and so have no row in the table. The first folder it
        // lists wins, and the default serves only when it lists none.
        if (name.compare(QLatin1String("Fonts"), Qt::CaseInsensitive) == 0) {
            const QStringList fontFolders = TFontFiles::fontFolders();
            return fontFolders.isEmpty() ? defaultPath : fontFolders.first();
        }
        // The default is for unknown names only. For a known name the location is returned as Qt
        // gives it, even when that is empty.
        for (const Folder& folder : folders)
            if (name.compare(QLatin1String(folder.name), Qt::CaseInsensitive) == 0)
                return QStandardPaths::writableLocation(folder.location);
        return defaultPath;
    });
}

QString TSystem::getFontFolder() const
{
    return getShellFolderPath(QStringLiteral("Fonts"), QStringLiteral("/usr/share/fonts"));
}

QString TSystem::getTrueTypeFilename(const QString& typeface, bool withFolder) const
{
    // The typeface is part of the method name, so that an error tells which font was being looked
    // up.
    const QString method = QStringLiteral("getTrueTypeFilename( ") + typeface + QStringLiteral(" )");
    return failure::guardedShort<ESystemError>(7226, method, [&] {
        // The typeface may name a style after the family, as in "Arial Bold".
        QString file = TFontFiles::fileOf(typeface, QStringLiteral("Regular"), true);
        // The longest suffix is tried first: "Arial Bold Italic" must split into "Arial" and "Bold
        // Italic", not into "Arial Bold" and "Italic". The loop runs only while the whole
        // typeface, taken as a family in Regular, has found no file.
        for (const QString& style : {QStringLiteral("Bold Italic"), QStringLiteral("Bold"), QStringLiteral("Italic")}) {
            if (!file.isEmpty())
                break;
            const QString suffix = QLatin1Char(' ') + style;
            if (typeface.endsWith(suffix, Qt::CaseInsensitive))
                file = TFontFiles::fileOf(typeface.left(typeface.size() - suffix.size()), style, true);
        }
        if (file.isEmpty() || withFolder)
            return file;
        return QFileInfo(file).fileName();
    });
}

int TSystem::getScrollBarWidth() const
{
    const QStyle* style = QApplication::style();
    return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
}

int TSystem::getCaptionHeight() const
{
    const QStyle* style = QApplication::style();
    return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 20;
}

QString TSystem::getEnvironmentVariable(const QString& name) const
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString TSystem::getTempFolder() const
{
    // TEMP counts only when it names an existing folder; otherwise Qt's own choice of temporary
    // folder is used.
    const QString temp = getEnvironmentVariable(QStringLiteral("TEMP"));
    if (!temp.isEmpty() && QFileInfo(temp).isDir())
        return QDir::cleanPath(temp);
    return QDir::cleanPath(QDir::tempPath());
}

std::unique_ptr<QTemporaryFile> TSystem::createTempFile(const QString& nameTemplate) const
{
    return failure::guardedShort<ESystemError>(7225, "createTempFile", [&] {
        // The caller owns the open file, and QTemporaryFile deletes it from the disk when the
        // object is destroyed, so the pointer must live as long as the file is needed.
        auto file = std::make_unique<QTemporaryFile>(getTempFolder() + QLatin1Char('/') + nameTemplate);
        if (!file->open())
            throw std::runtime_error(("cannot create a temporary file: " + file->errorString()).toStdString());
        // Only the owner may read and write the file. When that cannot be set, the exception
        // destroys the object and the file goes with it.
        if (!file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw std::runtime_error(("cannot protect " + file->fileName() + ": " + file->errorString()).toStdString());
        return file;
    });
}

QString TSystem::versionOf(bool present)
{
    // The version of Qt stands in for that of the component asked about; an empty text means that
    // the component is not there.
    return present ? QString::fromLatin1(qVersion()) : QString();
}

void TSystem::parseVersion(const QString& text, int& major, int& minor)
{
    major = 0;
    minor = 0;
    int number = 0;
    int parts = 0;
    // The index runs one past the last character, so that the end of the text closes a number as
    // any other non-digit does. "6.5.3" gives 6 and 5 and stops there, "6" gives 6 and 0, and an
    // empty text gives 0 and 0.
    for (qsizetype i = 0; i <= text.size() && parts < 2; ++i) {
        // isDigit also accepts the digits of other scripts; the limit of 128 leaves only those for
        // which subtracting '0' gives the value.
        if (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            number = number * 10 + (text.at(i).unicode() - '0');
            continue;
        }
        (parts == 0 ? major : minor) = number;
        number = 0;
        ++parts;
    }
}

QString TSystem::getMDACVersion()
{
    return failure::guardedShort<ESystemError>(7202, "getMDACVersion", [&] {
        const QString version = versionOf(QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));
        // A major number of -1 means not parsed yet. A missing driver parses as 0 and 0, so that
        // result is kept as well, while the text is worked out again on each call.
        if (m_dataAccessMajor == -1)
            parseVersion(version, m_dataAccessMajor, m_dataAccessMinor);
        return version;
    });
}

int TSystem::getMDACMajorVersion()
{
    // Called for its effect on the members; the text it answers is not needed.
    getMDACVersion();
    return m_dataAccessMajor;
}

int TSystem::getMDACMinorVersion()
{
    getMDACVersion();
    return m_dataAccessMinor;
}

QStringList TSystem::missingSqlDrivers()
{
    QStringList missing;
    for (const QString& driver : {QStringLiteral("QSQLITE"), QStringLiteral("QPSQL"), QStringLiteral("QODBC")})
        if (!QSqlDatabase::isDriverAvailable(driver))
            missing.append(driver);
    return missing;
}

QString TSystem::getIEVersion()
{
    return failure::guardedShort<ESystemError>(7203, "getIEVersion", [&] {
        // The test is whether xdg-open can be found on the search path; no browser is started or
        // asked.
        const QString version = versionOf(!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty());
        if (m_browserMajor == -1)
            parseVersion(version, m_browserMajor, m_browserMinor);
        return version;
    });
}

int TSystem::getIEMajorVersion()
{
    getIEVersion();
    return m_browserMajor;
}

int TSystem::getIEMinorVersion()
{
    getIEVersion();
    return m_browserMinor;
}

QString TSystem::getUser() const
{
    return failure::guardedShort<ESystemError>(7207, "getUser", [] {
        // The effective user id counts, so a program run under another user's rights reports that
        // user.
        const uid_t uid = geteuid();
        const passwd* entry = getpwuid(uid);
        if (!entry || !entry->pw_name)
            throw std::runtime_error("no user name for user id " + std::to_string(uid));
        // getpwuid answers a pointer to storage that a later call may overwrite, so the name is
        // copied into a QString before returning.
        return QString::fromLocal8Bit(entry->pw_name);
    });
}

QString TSystem::getComputer() const
{
    return failure::guardedShort<ESystemError>(7208, "getComputer", [] { return QSysInfo::machineHostName(); });
}

void TSystem::fetchVersionInfo()
{
    failure::guardedShort<ESystemError>(7215, "fetchVersionInfo", [&] {
        if (m_versionRead)
            return;
        m_major = QUILLORY_VERSION_MAJOR;
        m_minor = QUILLORY_VERSION_MINOR;
        m_release = QUILLORY_VERSION_PATCH;
        // With 0 here formatVersion leaves out the build part, whatever the detail.
        m_build = 0;
        m_versionRead = true;
    });
}

int TSystem::getMajorVersion()
{
    fetchVersionInfo();
    return m_major;
}

int TSystem::getMinorVersion()
{
    fetchVersionInfo();
    return m_minor;
}

QString TSystem::getVersionString(int detail)
{
    fetchVersionInfo();
    return formatVersion(m_major, m_minor, m_release, m_build, detail);
}

QString TSystem::formatVersion(int major, int minor, int release, int build, int detail)
{
    // Each level of detail adds a part, but a release or build of 0 is left out. Version 3, 5, 12
    // with build 40 gives "3" at detail 0, "3.05" at 1, "3.05.012" at 2 and "3.05.012 (Build 40)"
    // at 3.
    QString text = QString::number(major);
    if (detail > 0)
        text += QLatin1Char('.') + QString::number(minor).rightJustified(2, QLatin1Char('0'));
    if (detail > 1 && release > 0)
        text += QLatin1Char('.') + QString::number(release).rightJustified(3, QLatin1Char('0'));
    if (detail > 2 && build > 0)
        text += QStringLiteral(" (Build ") + QString::number(build) + QLatin1Char(')');
    return text;
}

QString TSystem::getProgramFolder() const
{
    return QCoreApplication::applicationDirPath();
}

QString TSystem::getDataFolder() const
{
    const QString programFolder = getProgramFolder();
    // A program in /usr/bin looks in /usr/share/quillory, so the installed tree can be moved as a
    // whole.
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/quillory"));
    if (QFileInfo(installed).isDir())
        return installed;
    // In a build tree the program lies below the folder of CMakeCache.txt, which names
    // the source tree.
    QDir folder(programFolder);
    // Looks in the program's own folder and in up to three folders above it, and stops early at
    // the root.
    for (int level = 0; level < 4; ++level) {
        QFile cache(folder.filePath(QStringLiteral("CMakeCache.txt")));
        if (cache.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream in(&cache);
            const QString key = QStringLiteral("CMAKE_HOME_DIRECTORY:INTERNAL=");
            while (!in.atEnd()) {
                const QString line = in.readLine();
                // The rest of the line after the key is the path of the source tree, whose
                // resources folder is the answer; it is not checked for existence.
                if (line.startsWith(key))
                    return QDir::cleanPath(line.mid(key.size()) + QStringLiteral("/resources"));
            }
        }
        if (!folder.cdUp())
            break;
    }
    // Nothing was found: the installed path is answered although it is not a folder, so a caller
    // must be ready for files that cannot be opened there.
    return installed;
}

QString TSystem::getAppDataFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString TSystem::getDefaultReportFolder() const
{
    // The path ends with a slash, so a file name can be added directly. The folder is not created
    // here.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Quillory/");
}

QString TSystem::lockFileName() const
{
    // The runtime folder belongs to one user and the name comes from the executable, so the lock
    // separates users and differently named programs.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName() +
        QStringLiteral(".lock");
}

bool TSystem::setMutex()
{
    return failure::guardedShort<ESystemError>(7217, "setMutex", [&] {
        // A second call by the copy that already holds the lock succeeds without trying again; a
        // new attempt on the same file would fail against its own lock.
        if (m_lock)
            return true;
        const QString fileName = lockFileName();
        // False also means that there is no place for the lock file, so it does not prove that
        // another copy is running.
        if (fileName.isEmpty() || !QDir().mkpath(QFileInfo(fileName).path()))
            return false;
        auto lock = std::make_unique<QLockFile>(fileName);
        // Never stale by age: a copy that runs for days keeps its lock. A lock whose
        // process has died is still detected and taken over.
        lock->setStaleLockTime(0);
        // A wait of 0 answers at once when another copy holds the lock.
        if (!lock->tryLock(0))
            return false;
        // Stored only after success, so a set m_lock always means a held lock, and the destructor
        // and resetMutex can rely on it.
        m_lock = std::move(lock);
        return true;
    });
}

void TSystem::resetMutex()
{
    failure::guardedShort<ESystemError>(7218, "resetMutex", [&] {
        if (!m_lock)
            return;
        m_lock->unlock();
        m_lock.reset();
    });
}

void TSystem::URL(const QString& document)
{
    // Results above 32 mean success, as with the Windows call ShellExecute; 32 and below are the
    // error codes that shellErrorText explains.
    const int result = failure::guardedShort<ESystemError>(7224, "URL", [&] { return TShellOpen::open(document); });
    if (result > 32)
        return;
    const QString head = QStringLiteral("URL( ") + document + QStringLiteral(" ) - ");
    // This error is built only for its message and is not thrown itself.
    const ESystemError refused(head + QStringLiteral("Error ") + QString::number(result) + QStringLiteral(": ") +
                                   shellErrorText(result) + QStringLiteral("\r\rwhile trying to run program."),
                               7223);
    // As the method's handler passes it on: 7224 with the method and the inner message.
    throw ESystemError(head + refused.message(), 7224);
}

bool TSystem::openLink(const QString& document)
{
    try {
        URL(document);
        return true;
    } catch (const TVantrellException& e) {
        // The user is told here, so the caller needs only the result. An exception that is not a
        // TVantrellException passes through.
        e.show();
        return false;
    }
}

QString TSystem::shellErrorText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("Out of memory or resources");
    case 2: return QStringLiteral("File was not found");
    case 3: return QStringLiteral("Path was not found");
    case 5: return QStringLiteral("Access to the specified file was denied");
    case 8: return QStringLiteral("There was not enough memory to complete the operation");
    case 11: return QStringLiteral("Specified program was not a valid Windows 32-bit application");
    case 26: return QStringLiteral("A sharing violation occurred.");
    case 27: return QStringLiteral("Specified document type is not correctly associated with a program");
    case 28: return QStringLiteral("The DDE transaction could not be completed because the request timed out");
    case 29: return QStringLiteral("This DDE transaction failed");
    case 30: return QStringLiteral("This DDE transaction could not be completed at this time");
    case 31:
        return QStringLiteral(
            "There is no application associated with the given file name extension. This error "
            "will also be returned if you attempt to print a file that is not printable.");
    case 32: return QStringLiteral("The specified dynamic-link library was not found");
    // A code without a text gives an empty one, and the message in URL then shows just the number.
    default: return {};
    }
}

QString TSystem::getLastErrorText()
{
    // errno is saved first, because the string work below may change it. The number is shown in
    // hexadecimal: 13 gives "Error D".
    const int error = errno;
    return QStringLiteral("Error ") + QString::number(error, 16).toUpper();
}
