#pragma once
// Where logins are kept: the saved connections (settings "Common", section
// "Login\" + name) and the remembered automatic login (the values B + ".Autologin.*"
// under a registry key text, B being the program file's name). Passwords are kept only
// in the secret store, never in a settings file, and a "Password" value found in a
// settings file is never read as a password.
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TSettings;
class ISecretStore;

// One saved connection. Database is the provider entry's text as the list shows it.
struct TSavedConnection {
    QString host;
    QString database;
    QString source;
    QString username;
    QString password;
};

// The remembered automatic login; a value that is not stored is left empty (nullopt).
struct TAutoLoginValues {
    std::optional<QString> datasource;
    std::optional<QString> provider;
    std::optional<QString> host;
    std::optional<QString> username;
    std::optional<bool> rememberPassword;
    std::optional<bool> trustedConnection;
    // Only from the secret store.
    std::optional<QString> password;
};

class TLoginStore {
public:
    // The names of the saved connections.
    static QStringList connectionNames();
    static bool connectionExists(const QString& name);
    // Writes Host, Database, Source and Username; the password goes to the secret store
    // when it is to be remembered (and the store can keep it), else a kept one is
    // removed. A "Password" value left in the settings file is removed. True when the
    // password was kept.
    static bool saveConnection(const QString& name, const TSavedConnection& connection, bool rememberPassword,
                               ISecretStore& secrets);
    // False (nothing read) when no connection of that name exists. The password comes
    // from the secret store only; empty when none is kept there.
    static bool loadConnection(const QString& name, TSavedConnection& connection, ISecretStore& secrets);
    // Removes the saved connection and its kept password.
    static bool deleteConnection(const QString& name, ISecretStore& secrets);
    // The secret store's key of a saved connection's password.
    static QString connectionSecretKey(const QString& name);

    // The settings section that a registry key text names ("Software\Vantrell Software\"
    // + application key + "\" + section; "General" when no section follows); nullptr
    // when the text names no application key of the company.
    static std::unique_ptr<TSettings> openRegistryKey(const QString& registryKey);
    // B + ".Autologin.": B is the program file's name without folder and extension.
    static QString autoLoginPrefix();
    static QString autoLoginSecretKey(const QString& registryKey);
    // False (nothing read) when the key cannot be opened. The password is read only
    // when remember-password is stored as on.
    static bool loadAutoLogin(const QString& registryKey, TAutoLoginValues& values, ISecretStore& secrets);
    // Writes every value but the password, which goes to the secret store when
    // remember-password is on and is removed from it otherwise; a ".Autologin.Password"
    // value left in the settings file is removed. False when the key cannot be opened.
    static bool saveAutoLogin(const QString& registryKey, const TAutoLoginValues& values, ISecretStore& secrets);
};
