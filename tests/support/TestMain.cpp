// The one main of every test program: a QApplication on the offscreen platform,
// settings and data in private temporary folders, and no message box left unscripted.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <utility>

#ifdef QUILLORY_TEST_MESSAGE_BOX
#include "support/ScriptedMessageBox.h"
#endif
#ifdef QUILLORY_TEST_PROGRAM_STYLE
#include "ui/framework/ProgramStyle.h"
#endif

namespace {

// Removes everything in the folder but the entries kept.
void empty(const QString& path, const QStringList& kept = {})
{
    const QDir folder(path);
    const auto entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (kept.contains(entry.fileName()))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// Several tests share one process, and each starts as if it had the process to itself:
// no settings (the files of every settings key), nothing in the program's data folder
// (but the browser engine's profile, which the engine keeps open) and no documents.
class FreshFolders final : public ::testing::EmptyTestEventListener {
public:
    FreshFolders(QString config, QString appData, QString documents)
        : m_config(std::move(config)), m_appData(std::move(appData)), m_documents(std::move(documents))
    {
    }

private:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        empty(m_config, {QStringLiteral("user-dirs.dirs")});
        empty(m_appData, {QStringLiteral("QtWebEngine")});
        QDir(m_documents).removeRecursively();
    }

    QString m_config;
    QString m_appData;
    QString m_documents;
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The browser engine of the page windows: no GPU on a headless run, and, as root
    // (containers, CI), without its sandbox, which refuses to start for root.
    QByteArray engineFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!engineFlags.contains("--disable-gpu"))
        engineFlags = (engineFlags + " --disable-gpu").trimmed();
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", engineFlags.constData(), 1);
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);

    // Text is drawn and measured alike on every machine: the run's own fonts (for this
    // process and the tools it starts, pdftoppm among them), and none of the desktop's
    // settings that change Qt's style, scale or font resolution.
    setenv("FONTCONFIG_FILE", QUILLORY_BINARY_DIR "/test-fonts/fonts.conf", 1);
    for (const char* name : {"FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME",
                             "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                             "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI",
                             "QT_QPA_FONTDIR", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        unsetenv(name);

    QTemporaryDir home;  // removed at exit
    if (!home.isValid())
        return 2;
    const QByteArray config = (home.path() + "/config").toUtf8();
    const QByteArray data = (home.path() + "/data").toUtf8();
    const QByteArray cache = (home.path() + "/cache").toUtf8();
    const QByteArray runtime = (home.path() + "/runtime").toUtf8();
    QDir().mkpath(QString::fromUtf8(runtime));
    QFile::setPermissions(QString::fromUtf8(runtime),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_CONFIG_HOME", config.constData(), 1);
    setenv("XDG_DATA_HOME", data.constData(), 1);
    setenv("XDG_CACHE_HOME", cache.constData(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    // The user's documents folder (where reports go) is private too.
    QDir().mkpath(QString::fromUtf8(config));
    QFile userDirs(QString::fromUtf8(config) + QStringLiteral("/user-dirs.dirs"));
    if (userDirs.open(QIODevice::WriteOnly))
        userDirs.write("XDG_DOCUMENTS_DIR=\"" + home.path().toUtf8() + "/Documents\"\n");
    userDirs.close();

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Vantrell Software");
    QApplication::setApplicationName("Quillory");
    // The program's own style where the layer has it; Fusion, which it is made of, below.
#ifdef QUILLORY_TEST_PROGRAM_STYLE
    TProgramStyle::install();
#else
    QApplication::setStyle(QStringLiteral("Fusion"));
#endif
    // Icons from the theme that the scripts install, whatever the machine's desktop uses.
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Tango"));

    ::testing::UnitTest::GetInstance()->listeners().Append(
        new FreshFolders(QString::fromUtf8(config), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                         home.path() + QStringLiteral("/Documents")));
#ifdef QUILLORY_TEST_MESSAGE_BOX
    ::testing::AddGlobalTestEnvironment(new quillory::test::ScriptedMessageBoxEnvironment);
#endif
    return RUN_ALL_TESTS();
}
