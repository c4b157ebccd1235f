/*
 * Asks the update service for the state of the running version, and fetches the offered setup
 * program into the destination folder. An answer is parsed in full before it is used, and
 * checkForUpdates stores it so that downloadUpdate can act on the same offer without asking twice.
 * The download goes to a temporary file, is hashed from disk, and takes its final name only when
 * the hash matches. Inner steps raise plain runtime errors; the two entry points turn them into
 * the main window's error type.
 */
#include "shell/ProgramUpdate.h"

#include <QCryptographicHash>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <unistd.h>

#include "Version.h"
#include "foundation/MessageDlg.h"
#include "foundation/Settings.h"
#include "shell/MainErrors.h"

const QString TProgramUpdate::kSetupFileName = QStringLiteral("zezuvuza.exe");
const QString TProgramUpdate::kServiceAddressKey = QStringLiteral("UpdateServiceAddress");
const QString TProgramUpdate::kDefaultServiceAddress =
    QStringLiteral("https://www.vantrell.example/updates/quillory.txt");

namespace {

// Only builds the exception; the caller throws it, which keeps the throw visible in the parser's
// flow.
std::runtime_error unreadable(const QString& reason)
{
    return std::runtime_error(("The update service's answer could not be read: " + reason).toStdString());
}

// The wait cursor while the program blocks on the network.
class TWaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // gives it on exceptions too, and copying is barred because a copy would restore a second
    // time.
    TWaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

// Collects the known values first and judges them after the last line, so the order of the lines
// does not matter.
TUpdateAnswer TUpdateAnswer::parse(const QByteArray& text)
{
    TUpdateAnswer answer;
    bool haveState = false;
    bool haveAddress = false;
    bool haveSha = false;
    QString stateText;
    QString shaText;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& raw : lines) {
        // Trimming also drops the carriage return that splitting at "\n" leaves on lines ending in
        // "\r\n".
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Refuses a line without "=" (-1) and one with an empty name (0).
        if (equals <= 0)
            throw unreadable(QStringLiteral("the line \"%1\" is not of the form name=value.").arg(line.left(80)));
        const QString name = line.left(equals).trimmed().toLower();
        // Only the first "=" separates, so an address may hold more of them: "a=b=c" gives the
        // name "a" and the value "b=c".
        const QString value = line.mid(equals + 1).trimmed();
        // Points at the flag that belongs to the name, or at nothing for an unknown name, which is
        // then skipped. A new name needs its flag here and its branch below.
        bool* seen = name == QLatin1String("state") ? &haveState
            : name == QLatin1String("address")      ? &haveAddress
            : name == QLatin1String("sha256")       ? &haveSha
                                                    : nullptr;
        if (!seen)
            continue;
        if (*seen)
            throw unreadable(QStringLiteral("\"%1\" is given more than once.").arg(name));
        *seen = true;
        if (name == QLatin1String("state"))
            stateText = value;
        else if (name == QLatin1String("address"))
            answer.address = value;
        else
            shaText = value;
    }
    if (!haveState)
        throw unreadable(QStringLiteral("it gives no state."));
    bool ok = false;
    // Text such as "1x" is refused, but any whole number passes. A state outside 0 to 2 therefore
    // offers no download and is no error.
    answer.state = stateText.toInt(&ok);
    if (!ok)
        throw unreadable(QStringLiteral("the state \"%1\" is not a number.").arg(stateText.left(20)));
    // From here on the answer offers a download. Without one, the address is returned unchecked
    // and the checksum stays empty.
    if (!answer.offersDownload())
        return answer;
    // The message leaves out a user name and password held in the address, and is cut to 200
    // characters.
    if (!THttpsClient::isHttpsAddress(answer.address))
        throw unreadable(QStringLiteral("the download address \"%1\" is not a secure (https) address.")
                             .arg(QUrl(answer.address).toString(QUrl::RemoveUserInfo).left(200)));
    static const QString hexDigits = QStringLiteral("0123456789abcdefABCDEF");
    // Checked by hand because QByteArray::fromHex skips characters that are not hexadecimal
    // instead of failing. The 64 digits become the 32 bytes compared in saveVerified.
    const bool hex = shaText.size() == 64 &&
        std::all_of(shaText.cbegin(), shaText.cend(), [](QChar c) { return hexDigits.contains(c); });
    if (!hex)
        throw unreadable(QStringLiteral("the SHA-256 checksum is not 64 hexadecimal digits."));
    answer.sha256 = QByteArray::fromHex(shaText.toLatin1());
    return answer;
}

TProgramUpdate::TProgramUpdate(THttpsOptions options) : m_options(std::move(options)) {}

QString TProgramUpdate::serviceAddress()
{
    return TQLRSettings::instance().readStringOr(kServiceAddressKey, kDefaultServiceAddress);
}

void TProgramUpdate::setServiceAddress(const QString& address)
{
    TQLRSettings::instance().writeString(kServiceAddressKey, address);
}

QString TProgramUpdate::queryAddress()
{
    QUrl url(serviceAddress());
    QUrlQuery query(url);
    // Items of these names already in the configured address are replaced rather than doubled; its
    // other query items stay.
    query.removeAllQueryItems(QStringLiteral("product"));
    query.removeAllQueryItems(QStringLiteral("version"));
    query.addQueryItem(QStringLiteral("product"), QStringLiteral(QUILLORY_PRODUCT_NAME));
    query.addQueryItem(QStringLiteral("version"), QStringLiteral(QUILLORY_VERSION_TEXT));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString TProgramUpdate::defaultDestinationFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QFileInfo info(downloads);
    // The home folder itself is not accepted as a download folder. The fallback need not exist
    // yet, since saveVerified makes the folder.
    if (!downloads.isEmpty() && info.isDir() && info.isWritable() && downloads != QDir::homePath())
        return downloads;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString TProgramUpdate::destinationFolder() const
{
    return m_destination.isEmpty() ? defaultDestinationFolder() : m_destination;
}

QString TProgramUpdate::destinationFile() const
{
    return QDir(destinationFolder()).filePath(kSetupFileName);
}

TUpdateAnswer TProgramUpdate::askService() const
{
    // Works on a copy, so the small size limit for answers does not carry over to the download.
    THttpsOptions options = m_options;
    options.maxBytes = kMaxAnswerBytes;
    const THttpsClient client(options);
    return TUpdateAnswer::parse(client.get(queryAddress()));
}

void TProgramUpdate::checkForUpdates()
{
    failure::guarded<EMainError>(0, "CheckforProgramUpdates1Click", [&] {
        TUpdateAnswer answer;
        // Covers only the request, so a failed download is not reported as a failed check. The
        // cursor object ends with this block, before any message box opens.
        try {
            TWaitCursor wait;
            answer = askService();
        } catch (const std::exception& e) {
            throw std::runtime_error(
                ("The update service could not be asked for updates: " + exceptionMessage(e)).toStdString());
        }
        // Stored before the question is shown, because downloadUpdate reads it. A check that fails
        // leaves the earlier answer in place.
        m_answer = answer;
        int question = 0;
        switch (answer.state) {
        case TUpdateAnswer::None:
            TfrmMessageDlg::showMessage(QStringLiteral("No updates are available; you have the most current version."),
                                        mkInformation, mbOK, 1004);
            return;
        case TUpdateAnswer::Update:
            question = TfrmMessageDlg::showMessage(
                QStringLiteral("A no-cost update is available for download. Install it now?"), mkConfirmation, mbYesNo,
                1005);
            break;
        case TUpdateAnswer::Upgrade:
            question = TfrmMessageDlg::showMessage(
                QStringLiteral("A version upgrade is available for download. Install it now?"), mkWarning, mbYesNo,
                1006);
            break;
        // An unknown state ends the check without a message.
        default: return;
        }
        if (question == mrYes)
            downloadUpdate();
    });
}

QString TProgramUpdate::downloadUpdate()
{
    try {
        TUpdateAnswer answer;
        {
            TWaitCursor wait;
            // Asks the service only when no check has stored an answer; an answer fetched here is
            // not stored.
            answer = m_answer ? *m_answer : askService();
        }
        if (!answer.offersDownload())
            throw std::runtime_error("The update service offers no update for this version.");
        const QString saved = saveVerified(answer);
        TfrmMessageDlg::showMessage(
            QStringLiteral("The update has been downloaded into your application's folder as ") + saved +
                QStringLiteral("."),
            mkInformation, mbOK, 1003);
        return saved;
    } catch (const std::exception& e) {
        throw EMainError(
            QStringLiteral("downloadUpdate - An error occurred during the file transfer: \r\r") + exceptionMessage(e),
            0);
    }
}

// The order matters: write, flush, hash, sync, rename. Each step throws on failure, and until the
// rename the earlier setup file is untouched.
QString TProgramUpdate::saveVerified(const TUpdateAnswer& answer) const
{
    TWaitCursor wait;
    const QString folder = destinationFolder();
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("The folder " + folder + " could not be made.").toStdString());
    const QString target = QDir(folder).filePath(kSetupFileName);

    // Removed with its contents on every way out, unless renamed into place.
    QTemporaryFile part(QDir(folder).filePath(QStringLiteral(".") + kSetupFileName + QStringLiteral(".XXXXXX.part")));
    if (!part.open())
        throw std::runtime_error(
            ("A temporary file could not be made in " + folder + ": " + part.errorString()).toStdString());
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    THttpsOptions options = m_options;
    options.maxBytes = kMaxSetupBytes;
    // Raises a shorter limit to one hour but keeps a longer one: 30000 ms becomes 3600000 ms.
    options.timeoutMs = std::max(options.timeoutMs, kSetupTimeoutMs);
    THttpsClient(options).getToDevice(answer.address, part);
    // After the download the position is at the end of the file. Without the seek the hash would
    // cover no bytes, and without the flush some might still be in the buffer.
    if (!part.flush() || !part.seek(0))
        throw std::runtime_error(("The file could not be written: " + part.errorString()).toStdString());

    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&part))
        throw std::runtime_error(("The downloaded file could not be read: " + part.errorString()).toStdString());
    // Raw bytes are compared, so the case of the published digits makes no difference. Throwing
    // here lets the temporary file remove itself.
    if (hash.result() != answer.sha256)
        throw std::runtime_error(
            "The downloaded file is not the published update: its SHA-256 checksum does not match. It was "
            "discarded.");

    // Forces the contents to disk before the rename, so that after a power failure the final name
    // does not stand for data that was never written.
    if (::fsync(part.handle()) != 0)
        throw std::runtime_error(("The file could not be written: " + systemError(errno)).toStdString());
    const QByteArray from = QFile::encodeName(part.fileName());
    const QByteArray to = QFile::encodeName(target);
    // Replaces an existing target in one step, which QFile::rename would refuse to do. It works
    // because the temporary file lies in the same folder and so on the same file system.
    if (std::rename(from.constData(), to.constData()) != 0)
        throw std::runtime_error(
            ("The file " + target + " could not be replaced: " + systemError(errno)).toStdString());
    // Comes after the successful rename, so the failures above still clean up.
    part.setAutoRemove(false);
    return target;
}
