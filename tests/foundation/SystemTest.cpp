/*
 * Checks the program's system services: version texts, date order, temporary files, font files,
 * opening addresses and the folders it uses. The tests share one TSystem instance, so they steer
 * it from outside, through the TEMP variable, the locale override and the function that opens
 * addresses. Two helper classes change the variable and the opener in their constructors and undo
 * this in their destructors, which also run when an ASSERT leaves a test early. Expected failures
 * arrive as ESystemError, and the tests compare its code and its text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

#include <sys/stat.h>

#include "Version.h"
#include "foundation/System.h"
#include "platform/ShellOpen.h"
#include "platform/SystemLocale.h"

namespace {

// Sets an environment variable for the length of a test.
class ScopedEnvironment {
public:
    // The old state is read in the initializers, before the body changes the variable. A null
    // value removes the variable and an empty one sets it to an empty text, so a test can try both
    // "not set" and "set to nothing".
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // m_had decides here because m_old alone is not enough: putting back an empty text would
        // leave a variable that did not exist before now existing.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, and the destructor uses it again, so the name must outlive the
    // object. The tests pass string literals.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Records what would be opened instead of starting the user's programs.
class RecordingOpener {
public:
    explicit RecordingOpener(bool succeed = true)
    {
        // The function holds the address of this object, so the recorder must stay alive and in
        // place as long as it is installed. The answer is copied, so it stays fixed for the
        // recorder's life.
        TShellOpen::setOpener([this, succeed](const QUrl& url) {
            opened.append(url);
            return succeed;
        });
    }
    // The destructor body runs before the members are destroyed, so the recording function is
    // replaced while the list it writes to still exists.
    ~RecordingOpener() { TShellOpen::setOpener({}); }
    QList<QUrl> opened;
};

}  // namespace

TEST(TSystem, VersionStringsByDetail)
{
    struct Case {
        int major, minor, release, build, detail;
        const char* text;
    };
    // The minor number is padded to two digits and the release to three, so 2, 5, 12, 340 at
    // detail 3 reads "2.05.012 (Build 340)". A release or build of zero is left out even when the
    // detail asks for it: 2, 5, 0, 340 gives "2.05 (Build 340)".
    const Case cases[] = {
        {2, 5, 12, 340, 0, "2"},        {2, 5, 12, 340, 1, "2.05"},
        {2, 5, 12, 340, 2, "2.05.012"}, {2, 5, 12, 340, 3, "2.05.012 (Build 340)"},
        {2, 5, 0, 0, 3, "2.05"},        {2, 5, 0, 340, 3, "2.05 (Build 340)"},
        {1, 10, 3, 0, 2, "1.10.003"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSystem::formatVersion(c.major, c.minor, c.release, c.build, c.detail), c.text) << c.text;

    TSystem& system = TSystem::instance();
    EXPECT_EQ(system.getMajorVersion(), QUILLORY_VERSION_MAJOR);
    EXPECT_EQ(system.getMinorVersion(), QUILLORY_VERSION_MINOR);
    EXPECT_TRUE(system.getVersionString(2).startsWith(QString::number(QUILLORY_VERSION_MAJOR) + "."));
}

TEST(TSystem, ComponentVersionsParseTheirFirstTwoNumbers)
{
    struct Case {
        const char* text;
        int major, minor;
    };
    const Case cases[] = {{"2.81.1117.0", 2, 81}, {"6.0.2900.2180", 6, 0}, {"6.4", 6, 4}, {"6", 6, 0}, {"", 0, 0}};
    for (const Case& c : cases) {
        // Starting at -1 shows whether the parser writes both results. A number that is not in the
        // text must come back as 0, so "6" gives 6 and 0, and an empty text gives 0 and 0.
        int major = -1, minor = -1;
        TSystem::parseVersion(QString::fromLatin1(c.text), major, minor);
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
    }
    // The embedded database driver and xdg-open are installed here, so both checks see
    // the Qt version (at least 6.0, which passes the data-access and browser checks).
    TSystem& system = TSystem::instance();
    EXPECT_GE(system.getMDACMajorVersion(), 6);
    EXPECT_GE(system.getIEMajorVersion(), 6);
    EXPECT_FALSE(TSystem::missingSqlDrivers().contains("QSQLITE"));
}

TEST(TSystem, DateOrderFollowsTheLocale)
{
    const std::pair<TSystemLocale::DateOrder, int> cases[] = {
        {TSystemLocale::DateOrder::MDY, 0}, {TSystemLocale::DateOrder::DMY, 1}, {TSystemLocale::DateOrder::YMD, 2}};
    for (const auto& [order, expected] : cases) {
        TSystemLocale locale;
        locale.dateOrder = order;
        // The same instance answers in each round, so the order has to be read from the current
        // locale at every call. A value remembered from the first round would still be 0 in the
        // second, where 1 is expected.
        TSystemLocale::setOverride(locale);
        EXPECT_EQ(TSystem::instance().getDateOrder(), expected);
    }
}

TEST(TSystem, TempFolderFallsBackToTheSystemOne)
{
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    {
        // The slash at the end makes the test check that the folder comes back in its cleaned
        // form, without it.
        ScopedEnvironment temp("TEMP", own.path().toLocal8Bit() + "/");
        EXPECT_EQ(TSystem::instance().getTempFolder(), QDir::cleanPath(own.path()));
    }
    // An unset variable, an empty one and one that names a missing folder must all lead to the
    // system's folder. On Unix QDir::tempPath looks at TMPDIR and not at TEMP, so the expected
    // value does not move with the variable under test.
    for (const QByteArray& value : {QByteArray(), QByteArray(""), QByteArray("/no/such/folder")}) {
        ScopedEnvironment temp("TEMP", value);
        EXPECT_EQ(TSystem::instance().getTempFolder(), QDir::cleanPath(QDir::tempPath())) << value.constData();
    }
}

TEST(TSystem, TemporaryFilesAreNewAndPrivate)
{
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    // Locals are destroyed in reverse order: the files made below go first, then TEMP is restored,
    // and last the folder is removed.
    ScopedEnvironment temp("TEMP", own.path().toLocal8Bit());

    auto first = TSystem::instance().createTempFile(QStringLiteral("Dialog_XXXXXX.html"));
    auto second = TSystem::instance().createTempFile(QStringLiteral("Dialog_XXXXXX.html"));
    ASSERT_TRUE(first && second);
    // Both files exist at the same time and come from the same template, so their names can differ
    // only in the part that replaces the X characters.
    EXPECT_NE(first->fileName(), second->fileName());
    EXPECT_EQ(QFileInfo(first->fileName()).path(), QDir::cleanPath(own.path()));
    EXPECT_TRUE(QFileInfo(first->fileName()).fileName().startsWith("Dialog_"));
    EXPECT_TRUE(first->fileName().endsWith(".html"));
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(first->fileName()).constData(), &status), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds. 0600
    // lets the owner read and write and gives nobody else access.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_GT(first->write("<html></html>"), 0);

    try {
        TSystem::instance().createTempFile(QStringLiteral("missing/x_XXXXXX"));
        FAIL() << "no temporary file can be made in a missing folder";
    } catch (const ESystemError& e) {
        EXPECT_EQ(e.code(), 7225);
        EXPECT_TRUE(e.message().startsWith("TSystem::createTempFile - ")) << e.message().toStdString();
    }
}

TEST(TSystem, TrueTypeFilesOnlyForInstalledTypefaces)
{
    TSystem& system = TSystem::instance();
    // The test needs the DejaVu fonts on the machine. The second argument chooses between the full
    // path and the bare file name.
    const QString regular = system.getTrueTypeFilename(QStringLiteral("DejaVu Sans"), true);
    ASSERT_FALSE(regular.isEmpty());
    EXPECT_TRUE(QFileInfo(regular).isAbsolute());
    EXPECT_TRUE(QFileInfo::exists(regular));
    EXPECT_EQ(system.getTrueTypeFilename(QStringLiteral("DejaVu Sans"), false), QFileInfo(regular).fileName());
    // The style is part of the typeface name here, so the bold face must lead to its own file and
    // not to the regular one.
    EXPECT_EQ(QFileInfo(system.getTrueTypeFilename(QStringLiteral("DejaVu Sans Bold"), true)).fileName(),
              "DejaVuSans-Bold.ttf");
    // An unknown typeface gives an empty text, not the file of some substitute font.
    EXPECT_EQ(system.getTrueTypeFilename(QStringLiteral("Quillory Missing Face"), true), "");
    EXPECT_FALSE(system.getFontFolder().isEmpty());
}

TEST(TSystem, UrlOpensOnlyAllowedAddresses)
{
    RecordingOpener opener;
    TSystem::instance().URL(QStringLiteral("https://example.com/Support"));
    // This has to stop the test when nothing was recorded, because first() needs a list that is
    // not empty.
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.first(), QUrl("https://example.com/Support"));

    struct Case {
        QString document;
        int code;
    };
    const Case cases[] = {{"/no/such/report.html", 2}, {"javascript:alert(1)", 5}};
    for (const Case& c : cases) {
        try {
            TSystem::instance().URL(c.document);
            ADD_FAILURE() << c.document.toStdString();
        } catch (const ESystemError& e) {
            const QString head = "URL( " + c.document + " ) - ";
            EXPECT_EQ(e.code(), 7224);
            // The head stands twice in the message. For the missing file it reads "TSystem::URL(
            // /no/such/report.html ) - " two times and then "Error 2: " with the text for that
            // code.
            EXPECT_EQ(e.message(),
                      "TSystem::" + head + "TSystem::" + head + "Error " + QString::number(c.code) + ": " +
                          TSystem::shellErrorText(c.code) + "\r\rwhile trying to run program.");
        }
    }
    // The count is still 1 from the first address, so neither refused document got as far as the
    // opener.
    EXPECT_EQ(opener.opened.size(), 1);
}

TEST(TSystem, UrlReportsAFileThatNoProgramOpens)
{
    RecordingOpener opener(false);
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    try {
        TSystem::instance().URL(file.fileName());
        FAIL();
    } catch (const ESystemError& e) {
        EXPECT_EQ(e.code(), 7224);
        // The opener was called but answered false, and that answer becomes error 31. The text is
        // looked for in the trace, which carries the reason as well.
        EXPECT_TRUE(e.getTrace().contains(TSystem::shellErrorText(31)));
        EXPECT_TRUE(e.getTrace().contains("Error 31: "));
    }
    ASSERT_EQ(opener.opened.size(), 1);
    // A plain path must reach the opener as a file URL.
    EXPECT_EQ(opener.opened.first(), QUrl::fromLocalFile(file.fileName()));
    EXPECT_EQ(TSystem::shellErrorText(4), "");
}

TEST(TSystem, FoldersKeepWritableFilesOutOfTheProgramFolder)
{
    TSystem& system = TSystem::instance();
    // A build tree: the read-only resources are the source tree's.
    EXPECT_EQ(system.getDataFolder(), QDir::cleanPath(QStringLiteral(QUILLORY_SOURCE_DIR "/resources")));
    // The expected path is built from XDG_DATA_HOME, so the test run has to set this variable to
    // the folder that the program will use.
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    EXPECT_EQ(system.getAppDataFolder(), home + "/Vantrell Software/Quillory");
    EXPECT_TRUE(system.getDefaultReportFolder().endsWith("/Quillory/"));
    EXPECT_FALSE(system.getAppDataFolder().startsWith(system.getProgramFolder()));
    EXPECT_EQ(system.getRegistryRoot(), "Software\\Vantrell Software\\Quillory");
    // The second argument is the answer for a folder name that is not known; for a known name it
    // is ignored.
    EXPECT_EQ(system.getShellFolderPath("No Such Folder", "/fallback"), "/fallback");
    EXPECT_EQ(system.getShellFolderPath("Fonts", "/fallback"), system.getFontFolder());
}
