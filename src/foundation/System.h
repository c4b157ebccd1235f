#pragma once
// The singleton of system facts and services: company name and settings root, the date
// order, folders, font files, the data-access and browser checks, user and computer
// names, the program's version, the single-instance lock and opening documents.
#include <QString>
#include <QStringList>

#include <memory>

#include "foundation/VantrellException.h"

class QLockFile;
class QTemporaryFile;

QUILLORY_UNIT_ERROR(ESystemError, "TSystem::");

class TSystem {
public:
    static TSystem& instance();
    ~TSystem();
    TSystem(const TSystem&) = delete;
    TSystem& operator=(const TSystem&) = delete;

    QString getCompanyName() const { return m_companyName; }
    // "Software\" + company name + "\" + the application's name: the key of the
    // program's own settings.
    QString getRegistryRoot() const;
    // 0 month-day-year, 1 day-month-year, 2 year-month-day (the system locale's).
    int getDateOrder() const;

    // A user folder by its shell name ("Desktop", "Personal", "My Pictures", "My Music",
    // "My Video", "AppData", "Local AppData", "Cache", "Templates", "Fonts"); the
    // default for a name that has no folder here.
    QString getShellFolderPath(const QString& name, const QString& defaultPath) const;
    // The first font folder that fontconfig scans.
    QString getFontFolder() const;
    // The file of an installed TrueType or OpenType typeface ("Arial", "Arial Bold"):
    // with the folder the full path, else the file name alone; empty when the typeface
    // is not installed (a substitute font never counts).
    QString getTrueTypeFilename(const QString& typeface, bool withFolder) const;

    int getScrollBarWidth() const;
    int getCaptionHeight() const;
    QString getEnvironmentVariable(const QString& name) const;

    // The environment's TEMP, else the system's temporary folder; no trailing "/".
    QString getTempFolder() const;
    // A new file in the temporary folder, created exclusively with mode 0600 and open
    // for writing. The template's "XXXXXX" is replaced ("Dialog_XXXXXX.html"). The file
    // is removed when the object goes unless setAutoRemove(false) is called.
    std::unique_ptr<QTemporaryFile> createTempFile(const QString& nameTemplate) const;

    // The data-access version: the Qt version when the embedded database driver
    // (QSQLITE) is present, else "" (versions 0.0).
    QString getMDACVersion();
    int getMDACMajorVersion();
    int getMDACMinorVersion();
    // The SQL drivers of the program's database engines that are not installed.
    static QStringList missingSqlDrivers();
    // The browser version: the Qt version when xdg-open is present to open pages in
    // the user's browser, else "" (versions 0.0).
    QString getIEVersion();
    int getIEMajorVersion();
    int getIEMinorVersion();
    // Digits collect into a number; the first non-digit (or the end) gives the major
    // version, the second the minor one: "6.4.2" gives 6 and 4.
    static void parseVersion(const QString& text, int& major, int& minor);

    QString getUser() const;
    QString getComputer() const;

    void fetchVersionInfo();
    int getMajorVersion();
    int getMinorVersion();
    // "2"; detail 1 "2.05"; detail 2 adds ".012" when the release is above 0; detail 3
    // adds " (Build 340)" when the build is above 0.
    QString getVersionString(int detail);
    static QString formatVersion(int major, int minor, int release, int build, int detail);

    // Folders: the program's own, the read-only resources beside it
    // (<program folder>/../share/quillory, or the source tree's resources/ when the
    // program runs from its build tree), the user's data folder (the default database)
    // and the default report folder (documents + "/Quillory/").
    QString getProgramFolder() const;
    QString getDataFolder() const;
    QString getAppDataFolder() const;
    QString getDefaultReportFolder() const;

    // The single-instance lock: a lock file named after the program file in the
    // user's runtime folder. True when this copy holds it; false when another running
    // copy does. The lock of a copy that died is taken over.
    bool setMutex();
    void resetMutex();
    QString lockFileName() const;

    // Opens a document, a local file or an http, https or mailto address with the
    // user's default program; raises 7224 when it cannot be opened.
    void URL(const QString& document);
    // URL for a link the user followed: when the document cannot be opened the user is
    // shown the error, which names the address, so that it can be copied from the box;
    // nothing is raised. True when it was opened.
    bool openLink(const QString& document);
    static QString shellErrorText(int code);
    // "Error %X" of the last system error.
    static QString getLastErrorText();

private:
    TSystem();
    static QString versionOf(bool present);

    int m_browserMajor = -1;
    int m_browserMinor = -1;
    int m_dataAccessMajor = -1;
    int m_dataAccessMinor = -1;
    std::unique_ptr<QLockFile> m_lock;
    QString m_companyName = QStringLiteral("Vantrell Software");
    bool m_versionRead = false;
    int m_major = 0;
    int m_minor = 0;
    int m_release = 0;
    int m_build = 0;
};
