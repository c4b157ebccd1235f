/*
 * Reserves a loopback port, runs an openssl child process on it and hands out the addresses of
 * files written for it to serve. The constructor makes the key and certificate first, then calls
 * start() until a server is seen listening; after that the serve functions write answer files into
 * the folder the child reads from. A nonzero m_port is the one sign of success, so check
 * isRunning() before using port() or address(). SilentPort stands apart from this: it holds a
 * listening socket of its own, for callers that need a peer which connects but stays quiet.
 */
#pragma once
// A local HTTPS server for tests: "openssl s_server -HTTP" on a free loopback port, with
// a certificate made for the run. Each served path is a file holding the complete
// answer (status line, headers, body), so a test can serve any status or redirect.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillory::test {

// A loopback port that nothing listens on at the moment of asking.
inline int freeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, and getsockname() below reads which one it took.
    // The socket is closed before returning so that the server can bind the port; another process
    // may grab it in between, which is why start() checks its child again after connecting.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

// Tries a plain TCP connect and closes it at once, with no TLS handshake, so success says only
// that some process listens on the port, not which one.
inline bool acceptsConnections(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
}

// A port that accepts connections into its backlog but never answers.
class SilentPort {
public:
    SilentPort()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in the address is still zero from the initialiser, so the kernel picks one.
        // m_port is set only when every step succeeds, so port() answers 0 after a failure.
        // Nothing calls accept(): the kernel completes the connections itself, and clients then
        // wait for data.
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_socket, 4) == 0 && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentPort()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    // A copy would close the same descriptor a second time.
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

class HttpsTestServer {
public:
    // The certificate names the given host names and addresses ("DNS:localhost,IP:127.0.0.1").
    explicit HttpsTestServer(const QString& subjectAltNames = QStringLiteral("DNS:localhost,IP:127.0.0.1"))
    {
        m_openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (m_openssl.isEmpty() || !m_dir.isValid()) {
            m_error = QStringLiteral("openssl is not installed");
            return;
        }
        // The served files get a subfolder of their own, which keeps the key, the certificate and
        // the log out of the folder the server runs in.
        QDir(m_dir.path()).mkpath(QStringLiteral("www"));
        QProcess req;
        req.setProcessChannelMode(QProcess::MergedChannels);
        req.start(
            m_openssl,
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), keyFile(), QStringLiteral("-out"), certificateFile(), QStringLiteral("-days"),
             QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Quillory test server"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + subjectAltNames});
        if (!req.waitForFinished(30000) || req.exitCode() != 0) {
            m_error =
                QStringLiteral("the test certificate could not be made: ") + QString::fromLocal8Bit(req.readAll());
            return;
        }
        // Each attempt asks for a new port, so losing one to another process costs only that
        // attempt. start() leaves m_port at 0 when it fails.
        for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt)
            start();
    }

    ~HttpsTestServer()
    {
        // The child must be gone before m_dir removes the folder it works in.
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    bool isRunning() const { return m_port != 0; }
    QString error() const { return m_error; }
    int port() const { return m_port; }
    QString certificateFile() const { return m_dir.path() + QStringLiteral("/cert.pem"); }
    QString keyFile() const { return m_dir.path() + QStringLiteral("/key.pem"); }

    // The address of a path on this server, by its IP address or another host name.
    QString address(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("https://%1:%2/%3").arg(host).arg(m_port).arg(path);
    }

    // Serves the body with status 200 at the path (which may carry a query).
    void serve(const QString& path, const QByteArray& body)
    {
        serveRaw(path,
                 "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }
    void serveStatus(const QString& path, int status, const QByteArray& reason)
    {
        serveRaw(path,
                 "HTTP/1.0 " + QByteArray::number(status) + " " + reason +
                     "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    void serveRedirect(const QString& path, const QString& location)
    {
        serveRaw(path,
                 "HTTP/1.0 302 Found\r\nLocation: " + location.toUtf8() +
                     "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    void serveRaw(const QString& path, const QByteArray& answer)
    {
        // The path is used as the file name as it stands, query included: "list?page=2" is a file
        // of that name. Subfolders are not created, so a path with a slash fails unless its folder
        // exists. Serving a path again replaces its answer. A failed ASSERT leaves only this
        // function; the calling test runs on.
        QFile file(m_dir.path() + QStringLiteral("/www/") + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(file.write(answer), answer.size());
    }

private:
    void start()
    {
        const int port = freeLoopbackPort();
        if (port == 0)
            return;
        m_server.setWorkingDirectory(m_dir.path() + QStringLiteral("/www"));
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.setStandardOutputFile(m_dir.path() + QStringLiteral("/server.log"));
        m_server.start(m_openssl,
                       {QStringLiteral("s_server"), QStringLiteral("-accept"), QStringLiteral("127.0.0.1:%1").arg(port),
                        QStringLiteral("-cert"), certificateFile(), QStringLiteral("-key"), keyFile(),
                        QStringLiteral("-HTTP"), QStringLiteral("-quiet")});
        if (!m_server.waitForStarted(10000)) {
            m_error = QStringLiteral("openssl s_server did not start");
            return;
        }
        // Polls up to 200 times with 25 ms between tries, about 5 seconds in all, and stops early
        // when the child has ended.
        for (int i = 0; i < 200; ++i) {
            if (acceptsConnections(port)) {
                // Someone else may hold the port, in which case this server has ended
                // on failing to take it.
                QThread::msleep(100);
                if (m_server.state() != QProcess::Running)
                    break;
                // Set only here, once the port answers and the child is still alive.
                m_port = port;
                return;
            }
            if (m_server.state() == QProcess::NotRunning)
                break;
            QThread::msleep(25);
        }
        // The same QProcess is started again by the next attempt, which needs the old child to
        // have ended.
        m_server.kill();
        m_server.waitForFinished(5000);
        m_error = QStringLiteral("openssl s_server did not listen on port %1").arg(port);
    }

    // Declared before m_server, so it is destroyed after it.
    QTemporaryDir m_dir;
    QString m_openssl;
    QProcess m_server;
    QString m_error;
    int m_port = 0;
};

}  // namespace quillory::test
