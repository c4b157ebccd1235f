// The desktop secret store through QtKeychain, on a private session bus with an unlocked
// test keyring. The test runs itself again as a child process under dbus-run-session, so
// that no other test sees that bus or keyring.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/SecretStore.h"

namespace {

constexpr int kKeyringDidNotStart = 77;
const char* const kChildVariable = "QUILLORY_SECRET_STORE_CHILD";

// The part that runs inside the private session.
void storeAndReadBack()
{
    TKeychainSecretStore store(QStringLiteral("Quillory Test"), 20000);
    ASSERT_TRUE(store.isAvailable()) << store.lastError().toStdString();
    const QString key = QStringLiteral("Common\\Login\\Household\\Password");
    const QString secret = QStringLiteral("p;a}s=s w\u00f6rd");
    ASSERT_TRUE(store.writeSecret(key, secret)) << store.lastError().toStdString();
    EXPECT_EQ(store.readSecret(key), std::optional<QString>(secret));
    EXPECT_TRUE(store.writeSecret(key, QStringLiteral("second")));
    EXPECT_EQ(store.readSecret(key), std::optional<QString>(QStringLiteral("second")));
    EXPECT_TRUE(store.deleteSecret(key));
    EXPECT_EQ(store.readSecret(key), std::nullopt);
    EXPECT_EQ(store.readSecret(QStringLiteral("never written")), std::nullopt);
}

}  // namespace

TEST(SecretStore, KeychainStoresAndReadsBackAPassword)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        storeAndReadBack();
        return;
    }
    for (const char* tool : {"dbus-run-session", "gnome-keyring-daemon"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed, so no test keyring can be started";

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // The keyring is unlocked with a known test password given on its standard input.
    const QString script =
        QStringLiteral(
            "printf %s quillory-test-keyring | gnome-keyring-daemon --unlock --components=secrets "
            ">/dev/null 2>&1 || exit %1; exec \"$0\" --gtest_filter=SecretStore.KeychainStoresAndReadsBackAPassword")
            .arg(kKeyringDidNotStart);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("dbus-run-session"),
                {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                 QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    ASSERT_TRUE(child.waitForFinished(120000)) << "the child test did not end";
    const QByteArray output = child.readAll();
    if (child.exitCode() == kKeyringDidNotStart)
        GTEST_SKIP() << "the test keyring could not be started: " << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}

TEST(SecretStore, InstalledStoreReplacesTheDesktopOne)
{
    class Fixed final : public ISecretStore {
    public:
        bool isAvailable() override { return false; }
        bool writeSecret(const QString&, const QString&) override { return false; }
        std::optional<QString> readSecret(const QString&) override { return std::nullopt; }
        bool deleteSecret(const QString&) override { return false; }
    } fixed;
    EXPECT_EQ(TSecretStore::install(&fixed), nullptr);
    EXPECT_EQ(&TSecretStore::instance(), &fixed);
    EXPECT_EQ(TSecretStore::install(nullptr), &fixed);
    EXPECT_NE(&TSecretStore::instance(), &fixed);
}
