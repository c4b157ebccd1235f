/*
 * Keeps secrets in the desktop keychain and lets another store take its place. Callers reach a
 * store through TSecretStore::instance(). In the keychain store, reading, writing and deleting
 * first pass isAvailable(), then run one QtKeychain job through runJob() and leave the outcome in
 * m_lastError. Built without QtKeychain, these operations all fail.
 */
#include "platform/SecretStore.h"

#include <QEventLoop>
#include <QTimer>

#ifdef QUILLORY_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace {

// Not owned: whoever installs a store must keep it alive until another one, or nullptr, replaces
// it.
ISecretStore* g_installed = nullptr;

#ifdef QUILLORY_HAVE_KEYCHAIN
// Runs a job to its end (or the timeout) on a local event loop; true when it finished.
bool runJob(QKeychain::Job& job, int timeoutMs)
{
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job.start();
    // A quit() before exec() has no effect, so a job already finished inside start() must skip the
    // loop. User input is held back while waiting, so clicks cannot re-enter the caller.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}
#endif

// A key that is never used for a real secret: reading it tells whether the service answers.
const QString kProbeKey = QStringLiteral("Quillory.SecretStore.Probe");

}  // namespace

TKeychainSecretStore::TKeychainSecretStore(const QString& service, int timeoutMs)
    : m_service(service), m_timeoutMs(timeoutMs)
{
}

bool TKeychainSecretStore::isAvailable()
{
#ifdef QUILLORY_HAVE_KEYCHAIN
    // Probes once per object and keeps the answer, a failed one included.
    if (!m_available) {
        QKeychain::ReadPasswordJob job(m_service);
        job.setKey(kProbeKey);
        if (!runJob(job, m_timeoutMs)) {
            m_lastError = QStringLiteral("The secret service did not answer.");
            m_available = false;
        } else {
            const QKeychain::Error error = job.error();
            // A missing probe entry is the normal case and still proves that the service answered.
            m_available = error == QKeychain::NoError || error == QKeychain::EntryNotFound;
            m_lastError = *m_available ? QString() : job.errorString();
        }
    }
    return *m_available;
#else
    m_lastError = QStringLiteral("This program was built without a secret store.");
    return false;
#endif
}

bool TKeychainSecretStore::writeSecret(const QString& key, const QString& secret)
{
#ifdef QUILLORY_HAVE_KEYCHAIN
    // After a failed probe each operation stops at this check, so the probe's error text stays in
    // m_lastError.
    if (!isAvailable())
        return false;
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(secret);
    if (!runJob(job, m_timeoutMs)) {
        m_lastError = QStringLiteral("The secret service did not answer.");
        return false;
    }
    m_lastError = job.error() == QKeychain::NoError ? QString() : job.errorString();
    return job.error() == QKeychain::NoError;
#else
    (void)key;
    (void)secret;
    return false;
#endif
}

std::optional<QString> TKeychainSecretStore::readSecret(const QString& key)
{
#ifdef QUILLORY_HAVE_KEYCHAIN
    if (!isAvailable())
        return std::nullopt;
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    if (!runJob(job, m_timeoutMs)) {
        m_lastError = QStringLiteral("The secret service did not answer.");
        return std::nullopt;
    }
    if (job.error() != QKeychain::NoError) {
        // A missing entry is no failure: the caller gets nothing, but with an empty error text.
        m_lastError = job.error() == QKeychain::EntryNotFound ? QString() : job.errorString();
        return std::nullopt;
    }
    m_lastError.clear();
    return job.textData();
#else
    (void)key;
    return std::nullopt;
#endif
}

bool TKeychainSecretStore::deleteSecret(const QString& key)
{
#ifdef QUILLORY_HAVE_KEYCHAIN
    if (!isAvailable())
        return false;
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    if (!runJob(job, m_timeoutMs)) {
        m_lastError = QStringLiteral("The secret service did not answer.");
        return false;
    }
    // Deleting a key that was not there also succeeds, as no secret remains.
    const bool gone = job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
    m_lastError = gone ? QString() : job.errorString();
    return gone;
#else
    (void)key;
    return false;
#endif
}

ISecretStore& TSecretStore::instance()
{
    if (g_installed)
        return *g_installed;
    static TKeychainSecretStore builtIn;
    return builtIn;
}

ISecretStore* TSecretStore::install(ISecretStore* store)
{
    // Passing the returned pointer back to install() restores the earlier state, also when it is
    // nullptr.
    ISecretStore* before = g_installed;
    g_installed = store;
    return before;
}
