/*
 * Splits each login record between a settings section and the secret store: named connections go
 * under the "Common" application key, the automatic login under the section its registry key text
 * names. Each call opens its own settings object and drops it on return, so nothing is shared
 * between calls but the stored data. The save functions write the plain values first, then drop a
 * leftover "Password" value, then handle the secret. Load, save and delete must build the same
 * secret key from the same text, or a kept password is no longer found.
 */
#include "ui/login/LoginStore.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "foundation/Settings.h"
#include "foundation/System.h"
#include "platform/SecretStore.h"

namespace {

const QString kLoginSection = QStringLiteral("Login");

// Settings of any application key of the company.
class TKeySettings final : public TSettings {
public:
    // The key is stored before create() runs. Within this constructor's body virtual calls already
    // reach this class, so getApplicationKey() can answer create() with the right key.
    explicit TKeySettings(const QString& applicationKey) : m_applicationKey(applicationKey) { create(); }
    QString getApplicationKey() const override { return m_applicationKey; }

private:
    QString m_applicationKey;
};

std::unique_ptr<TSettings> openSection(const QString& applicationKey, const QString& section)
{
    auto settings = std::make_unique<TKeySettings>(applicationKey);
    // "General" needs no switch: the object stays on the section that create() selected. The
    // comparison is case-sensitive.
    if (section != QLatin1String("General"))
        settings->useAlternateKey(section);
    return settings;
}

std::unique_ptr<TSettings> openConnection(const QString& name)
{
    // The name "Office" opens the section "Login\Office" of "Common", which is why
    // connectionNames() can list the connections as the keys below "Login".
    return openSection(QStringLiteral("Common"), kLoginSection + QLatin1Char('\\') + name);
}

// A value that is stored, as text; nothing when it is not.
std::optional<QString> storedText(const TSettings& settings, const QString& name)
{
    if (!settings.valueExists(name))
        return std::nullopt;
    return settings.readString(name);
}

std::optional<bool> storedBool(const TSettings& settings, const QString& name)
{
    if (!settings.valueExists(name))
        return std::nullopt;
    // A value that readBool rejects with ERegistryException counts as not stored, so one damaged
    // entry does not stop the rest of an automatic login from loading.
    try {
        return settings.readBool(name);
    } catch (const ERegistryException&) {
        return std::nullopt;
    }
}

}  // namespace

QStringList TLoginStore::connectionNames()
{
    return openSection(QStringLiteral("Common"), kLoginSection)->getKeyNames();
}

bool TLoginStore::connectionExists(const QString& name)
{
    // The match is case-sensitive: "office" does not find "Office". An empty name is refused first
    // because it would stand for no single connection.
    return !name.isEmpty() && connectionNames().contains(name);
}

QString TLoginStore::connectionSecretKey(const QString& name)
{
    return QStringLiteral("Common\\Login\\") + name + QStringLiteral("\\Password");
}

bool TLoginStore::saveConnection(const QString& name, const TSavedConnection& connection, bool rememberPassword,
                                 ISecretStore& secrets)
{
    // There is no check for an existing connection: saving under a name in use overwrites its
    // values.
    const std::unique_ptr<TSettings> settings = openConnection(name);
    settings->writeString(QStringLiteral("Host"), connection.host);
    settings->writeString(QStringLiteral("Database"), connection.database);
    settings->writeString(QStringLiteral("Source"), connection.source);
    settings->writeString(QStringLiteral("Username"), connection.username);
    settings->deleteValue(QStringLiteral("Password"));
    const QString key = connectionSecretKey(name);
    if (rememberPassword && secrets.isAvailable())
        return secrets.writeSecret(key, connection.password);
    // Without this a password kept by an earlier save would come back with the next
    // loadConnection, although the user has since turned remembering off.
    if (secrets.isAvailable())
        secrets.deleteSecret(key);
    return false;
}

bool TLoginStore::loadConnection(const QString& name, TSavedConnection& connection, ISecretStore& secrets)
{
    if (!connectionExists(name))
        return false;
    const std::unique_ptr<TSettings> settings = openConnection(name);
    connection.host = settings->readString(QStringLiteral("Host"));
    connection.database = settings->readString(QStringLiteral("Database"));
    connection.source = settings->readString(QStringLiteral("Source"));
    connection.username = settings->readString(QStringLiteral("Username"));
    // Cleared first, so that a structure used for a second load does not carry the previous
    // connection's password when the store is unavailable.
    connection.password.clear();
    if (secrets.isAvailable())
        connection.password = secrets.readSecret(connectionSecretKey(name)).value_or(QString());
    return true;
}

bool TLoginStore::deleteConnection(const QString& name, ISecretStore& secrets)
{
    if (!connectionExists(name))
        return false;
    // The secret goes independently of the settings: the result tells only whether the section was
    // deleted.
    if (secrets.isAvailable())
        secrets.deleteSecret(connectionSecretKey(name));
    return openSection(QStringLiteral("Common"), kLoginSection)->deleteKey(name);
}

std::unique_ptr<TSettings> TLoginStore::openRegistryKey(const QString& registryKey)
{
    const QString root = QStringLiteral("Software\\") + TSystem::instance().getCompanyName() + QLatin1Char('\\');
    if (!registryKey.startsWith(root, Qt::CaseInsensitive))
        return nullptr;
    // With the company name "Vantrell Software", the text "Software\Vantrell
    // Software\Common\Login\Office" leaves "Common\Login\Office" here: application "Common",
    // section "Login\Office". Only the first backslash splits, so a section may hold further ones.
    // A text that ends right after the root leaves an empty application and gives nullptr.
    const QString rest = registryKey.mid(root.size());
    const qsizetype split = rest.indexOf(QLatin1Char('\\'));
    const QString application = split < 0 ? rest : rest.left(split);
    const QString section = split < 0 ? QString() : rest.mid(split + 1);
    if (application.isEmpty())
        return nullptr;
    return openSection(application, section.isEmpty() ? QStringLiteral("General") : section);
}

QString TLoginStore::autoLoginPrefix()
{
    // Only the last extension is cut: "billing.v2.exe" gives "billing.v2.Autologin.". Renaming the
    // program file therefore makes it look for other values.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".Autologin.");
}

QString TLoginStore::autoLoginSecretKey(const QString& registryKey)
{
    // The registry key text goes in exactly as given, so load and save must be passed the same
    // spelling.
    return registryKey + QLatin1Char('\\') + autoLoginPrefix() + QStringLiteral("Password");
}

bool TLoginStore::loadAutoLogin(const QString& registryKey, TAutoLoginValues& values, ISecretStore& secrets)
{
    const std::unique_ptr<TSettings> settings = openRegistryKey(registryKey);
    if (!settings)
        return false;
    const QString b = autoLoginPrefix();
    values.datasource = storedText(*settings, b + QStringLiteral("Datasource"));
    values.provider = storedText(*settings, b + QStringLiteral("Provider"));
    values.host = storedText(*settings, b + QStringLiteral("Host"));
    values.username = storedText(*settings, b + QStringLiteral("Username"));
    values.rememberPassword = storedBool(*settings, b + QStringLiteral("RememberPassword"));
    values.trustedConnection = storedBool(*settings, b + QStringLiteral("TrustedConnection"));
    values.password.reset();
    // A missing or unreadable RememberPassword counts as off, and the secret store is then not
    // asked.
    if (values.rememberPassword.value_or(false) && secrets.isAvailable())
        values.password = secrets.readSecret(autoLoginSecretKey(registryKey));
    return true;
}

bool TLoginStore::saveAutoLogin(const QString& registryKey, const TAutoLoginValues& values, ISecretStore& secrets)
{
    const std::unique_ptr<TSettings> settings = openRegistryKey(registryKey);
    if (!settings)
        return false;
    const QString b = autoLoginPrefix();
    // A value that is not set is written as empty text or false, so that no older value stays
    // behind it.
    settings->writeString(b + QStringLiteral("Datasource"), values.datasource.value_or(QString()));
    settings->writeString(b + QStringLiteral("Provider"), values.provider.value_or(QString()));
    settings->writeString(b + QStringLiteral("Host"), values.host.value_or(QString()));
    settings->writeString(b + QStringLiteral("Username"), values.username.value_or(QString()));
    settings->writeBool(b + QStringLiteral("TrustedConnection"), values.trustedConnection.value_or(false));
    settings->writeBool(b + QStringLiteral("RememberPassword"), values.rememberPassword.value_or(false));
    settings->deleteValue(b + QStringLiteral("Password"));
    const QString key = autoLoginSecretKey(registryKey);
    // True means that the settings were written; it does not say that the password was kept.
    if (!secrets.isAvailable())
        return true;
    if (values.rememberPassword.value_or(false))
        secrets.writeSecret(key, values.password.value_or(QString()));
    else
        secrets.deleteSecret(key);
    return true;
}
