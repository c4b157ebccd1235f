#pragma once
// The user's secret store: where passwords are kept instead of a settings file. The
// program's store is the desktop's secret service through QtKeychain; tests install
// their own. Without a reachable secret service the store says so (isAvailable), and
// nothing is ever written anywhere else in its place.
#include <QString>

#include <optional>

class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    // True when secrets can be kept and read back.
    virtual bool isAvailable() = 0;
    // True when the secret was stored under the key.
    virtual bool writeSecret(const QString& key, const QString& secret) = 0;
    // The secret under the key; nothing when there is none or the store cannot answer.
    virtual std::optional<QString> readSecret(const QString& key) = 0;
    // True when no secret remains under the key.
    virtual bool deleteSecret(const QString& key) = 0;
};

// The desktop secret service through QtKeychain (never its plain-text fallback). Each
// call waits for the service, at most the timeout; an unanswered call counts as failed.
class TKeychainSecretStore final : public ISecretStore {
public:
    explicit TKeychainSecretStore(const QString& service = QStringLiteral("Vantrell Software"), int timeoutMs = 10000);

    bool isAvailable() override;
    bool writeSecret(const QString& key, const QString& secret) override;
    std::optional<QString> readSecret(const QString& key) override;
    bool deleteSecret(const QString& key) override;

    QString service() const { return m_service; }
    // The last failure's text (never a secret); empty after a success.
    QString lastError() const { return m_lastError; }

private:
    QString m_service;
    int m_timeoutMs;
    std::optional<bool> m_available;
    QString m_lastError;
};

class TSecretStore {
public:
    // The installed store; the desktop secret service when none was installed.
    static ISecretStore& instance();
    // Installs a store (not owned); nullptr goes back to the desktop secret service.
    // Answers the one installed before (nullptr for the built-in one).
    static ISecretStore* install(ISecretStore* store);
};
