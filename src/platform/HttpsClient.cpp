/*
 * Downloads an https address through libcurl and hands the body on piece by piece. get and
 * getToDevice are thin sinks over fetch, which checks the address, sets up a new handle and runs
 * the transfer. During it, libcurl calls receive, which checks status and size before passing data
 * to the sink. If receive stops the transfer, it leaves the reason in TTransfer, and fetch raises
 * it as EHttpsError once libcurl has returned.
 */
#include "platform/HttpsClient.h"

#include <QIODevice>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "Version.h"

namespace {

// Has to run before the first curl_easy_init. call_once makes threads that start their first
// transfers together wait for one initialisation.
void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The address as it may be shown: never with a user name or password in it.
QString shownAddress(const QString& address)
{
    return QUrl(address).toString(QUrl::RemoveUserInfo);
}

// The state receive needs, reached through libcurl's user pointer. It lives on fetch's stack for
// one transfer, so transfers do not share counts or messages.
struct TTransfer {
    const THttpsClient::Sink* sink = nullptr;
    CURL* handle = nullptr;
    qint64 received = 0;
    qint64 maxBytes = 0;
    // Why the transfer was stopped from here, when it was.
    QString stopped;
};

bool successful(long status)
{
    return status >= 200 && status < 300;
}

// Returns the number of bytes taken; a smaller number, here 0, makes libcurl end the transfer with
// CURLE_WRITE_ERROR.
size_t receive(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<TTransfer*>(user);
    const size_t bytes = size * count;
    // The status is known before the body arrives, so the body of an error page never reaches the
    // sink.
    long status = 0;
    curl_easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &status);
    if (!successful(status)) {
        transfer->stopped = QStringLiteral("The server answered with status %1.").arg(status);
        return 0;
    }
    const auto length = static_cast<qint64>(bytes);
    // Checked before the sink sees the piece: with a limit of 1000 and 900 received, 100 more
    // bytes pass and 101 stop the transfer with none of them delivered.
    if (transfer->maxBytes > 0 && transfer->received + length > transfer->maxBytes) {
        transfer->stopped = QStringLiteral("The answer is larger than the %1 bytes allowed.").arg(transfer->maxBytes);
        return 0;
    }
    // An exception must not unwind through libcurl's C code, so only its text is kept. The write
    // failure raised in getToDevice travels this way too.
    try {
        if (!(*transfer->sink)(data, length)) {
            if (transfer->stopped.isEmpty())
                transfer->stopped = QStringLiteral("The received data could not be stored.");
            return 0;
        }
    } catch (const std::exception& e) {
        transfer->stopped = QString::fromUtf8(e.what());
        return 0;
    } catch (...) {
        transfer->stopped = QStringLiteral("The received data could not be stored.");
        return 0;
    }
    // Counted only after the sink took the piece, so fetch answers the bytes really delivered.
    transfer->received += length;
    return bytes;
}

QString describe(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("The server's name could not be found.");
    case CURLE_COULDNT_CONNECT: return QStringLiteral("The server could not be reached.");
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("The server did not answer in time.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return QStringLiteral(
            "The server's certificate could not be verified, so the server may not be the one it claims to be.");
    case CURLE_SSL_CONNECT_ERROR: return QStringLiteral("A secure connection to the server could not be made.");
    // Can come from a redirect to another scheme, as fetch has already checked the first address.
    case CURLE_UNSUPPORTED_PROTOCOL: return QStringLiteral("Only secure (https) addresses are followed.");
    case CURLE_TOO_MANY_REDIRECTS: return QStringLiteral("The server redirected too many times.");
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING: return QStringLiteral("The connection broke off before the whole answer arrived.");
    case CURLE_FILESIZE_EXCEEDED: return QStringLiteral("The answer is larger than allowed.");
    default: return QStringLiteral("The transfer failed.");
    }
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

}  // namespace

THttpsClient::THttpsClient(THttpsOptions options) : m_options(std::move(options)) {}

bool THttpsClient::isHttpsAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 &&
        !url.host().isEmpty();
}

// The whole body is held in memory, bounded only by maxBytes when that is set. If fetch raises,
// the part received so far is dropped.
QByteArray THttpsClient::get(const QString& address) const
{
    QByteArray body;
    fetch(address, [&body](const char* data, qint64 size) {
        body.append(data, static_cast<qsizetype>(size));
        return true;
    });
    return body;
}

qint64 THttpsClient::getToDevice(const QString& address, QIODevice& device) const
{
    if (!device.isWritable())
        throw EHttpsError(QStringLiteral("The file for %1 is not open for writing.").arg(shownAddress(address)));
    return fetch(address, [&device](const char* data, qint64 size) {
        qint64 done = 0;
        // A device may take less than it is offered: if 4 of 10 bytes are written, the next round
        // offers the other 6. A result of 0 counts as a failure, or the loop would never end.
        while (done < size) {
            const qint64 written = device.write(data + done, size - done);
            if (written <= 0)
                throw EHttpsError(QStringLiteral("The file could not be written: ") + device.errorString());
            done += written;
        }
        return true;
    });
}

qint64 THttpsClient::fetch(const QString& address, const Sink& sink) const
{
    if (!isHttpsAddress(address))
        throw EHttpsError(QStringLiteral("\"%1\" is not a secure (https) address.").arg(shownAddress(address)));
    initialiseCurl();
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle)
        throw EHttpsError(QStringLiteral("The transfer could not be prepared."));
    CURL* curl = handle.get();

    TTransfer transfer;
    transfer.sink = &sink;
    transfer.handle = curl;
    transfer.maxBytes = m_options.maxBytes;
    char detail[CURL_ERROR_SIZE] = {};
    const QByteArray url = QUrl(address).toEncoded();
    const QByteArray caFile = m_options.caFile.toLocal8Bit();

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(m_options.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_options.caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(m_options.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_options.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Less than one byte a second for this long ends the transfer. The option takes whole seconds:
    // 30000 gives 30, and 500 would give 0, which switches the check off, so it is raised to 1.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(m_options.stallTimeoutMs / 1000)));
    // Keeps libcurl from using signals for its timeouts, which would not suit a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A status of 400 or more ends the transfer as CURLE_HTTP_RETURNED_ERROR. Other unsuccessful
    // ones are left to receive and the last check below.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Refuses an answer by its declared length before the body is read; receive's own count covers
    // one that declares none.
    if (m_options.maxBytes > 0)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_options.maxBytes));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, QUILLORY_PRODUCT_NAME "/" QUILLORY_VERSION_TEXT);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);

    const QString where = QStringLiteral(" (") + shownAddress(address) + QStringLiteral(")");
    // Comes before the general case, since libcurl's own text would say only that writing failed,
    // not why.
    if (result == CURLE_WRITE_ERROR && !transfer.stopped.isEmpty())
        throw EHttpsError(transfer.stopped + where);
    if (result == CURLE_HTTP_RETURNED_ERROR)
        throw EHttpsError(QStringLiteral("The server answered with status %1.").arg(status) + where);
    if (result != CURLE_OK) {
        QString text = describe(result);
        // libcurl's detail for this transfer is preferred; its general text for the code stands in
        // when the buffer stayed empty.
        const QString more = QString::fromLocal8Bit(detail).trimmed();
        text += QStringLiteral(" ") + (more.isEmpty() ? QString::fromUtf8(curl_easy_strerror(result)) : more);
        throw EHttpsError(text + where);
    }
    // An answer without a body, such as status 304, never calls receive and ends as CURLE_OK, so
    // the status is tested once more.
    if (!successful(status))
        throw EHttpsError(QStringLiteral("The server answered with status %1.").arg(status) + where);
    return transfer.received;
}
