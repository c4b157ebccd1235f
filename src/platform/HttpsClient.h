#pragma once
// Fetching an https address (libcurl). The server's certificate and host name are always
// checked, only https is spoken, also after a redirect, and every transfer has a time
// limit. A failure raises EHttpsError with a text a user can read.
#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

class QIODevice;

class EHttpsError : public std::runtime_error {
public:
    explicit EHttpsError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct THttpsOptions {
    // Certificates of the authorities to trust, in PEM; empty: the system's store.
    QString caFile;
    // The whole transfer, connection included.
    int timeoutMs = 60000;
    // Establishing the connection.
    int connectTimeoutMs = 15000;
    // A transfer during which nothing arrives for this long fails (whole seconds).
    int stallTimeoutMs = 30000;
    // A larger answer is refused (0: no limit).
    qint64 maxBytes = 0;
    int maxRedirects = 5;
};

class THttpsClient {
public:
    explicit THttpsClient(THttpsOptions options = {});

    const THttpsOptions& options() const { return m_options; }

    // The body of a successful answer (status 2xx).
    QByteArray get(const QString& address) const;
    // Writes the body into the device, which is open for writing; answers the number of
    // bytes written. On a failure the device may hold part of the body.
    qint64 getToDevice(const QString& address, QIODevice& device) const;

    // Receives the body piece by piece; answering false stops the transfer as failed.
    using Sink = std::function<bool(const char* data, qint64 size)>;
    qint64 fetch(const QString& address, const Sink& sink) const;

    // True for an absolute https address with a host.
    static bool isHttpsAddress(const QString& address);

private:
    THttpsOptions m_options;
};
