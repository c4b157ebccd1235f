/*
 * Keeps secrets in a map behind a switch fixed at construction: when unavailable, reads find
 * nothing and writes and deletes answer false, leaving the map untouched.
 */
#pragma once
// A secret store for tests: secrets in memory, available or not as the test says.
#include <QMap>

#include "platform/SecretStore.h"

namespace quillory::test {

class MemorySecretStore final : public ISecretStore {
public:
    explicit MemorySecretStore(bool available = true) : m_available(available) {}

    bool isAvailable() override { return m_available; }
    bool writeSecret(const QString& key, const QString& secret) override
    {
        if (!m_available)
            return false;
        secrets.insert(key, secret);
        return true;
    }
    std::optional<QString> readSecret(const QString& key) override
    {
        // A stored empty secret is still returned as a value; only a missing key gives nullopt.
        if (!m_available || !secrets.contains(key))
            return std::nullopt;
        return secrets.value(key);
    }
    bool deleteSecret(const QString& key) override
    {
        if (!m_available)
            return false;
        // Deleting an absent key also succeeds.
        secrets.remove(key);
        return true;
    }

    QMap<QString, QString> secrets;

private:
    bool m_available;
};

}  // namespace quillory::test
