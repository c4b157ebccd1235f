/*
 * Hands a message with subject, text and attachments to the desktop's mail program. SendMail
 * checks that a mailer is available and that the attachments exist, copies each into a private
 * folder, and passes the message to the mailer in use: an installed one, or else TXdgMailer, which
 * runs xdg-email. The installed mailer and the private folder are static and shared by all TEmail
 * objects.
 */
#include "ui/web/Email.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/DesktopHelper.h"

namespace {

// Answers a reference to the pointer so that setMailer can replace it. The mailer is not owned:
// whoever installs it keeps it alive while it is in use.
IMailer*& installedMailer()
{
    static IMailer* mailer = nullptr;
    return mailer;
}

// Made on first use and removed with its contents when the program ends normally. A folder that
// could not be made stays invalid for the whole run.
QTemporaryDir& privateFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quillory-mail-XXXXXX"));
    return folder;
}

// A private copy of the file under its own name in a new folder of its own (mode 0700
// folders, mode 0600 file); empty, with what the system said in *failure, when it cannot
// be made.
QString privateCopy(const QString& path, QString* failure)
{
    const auto noFolder = [&](const QTemporaryDir& folder) {
        *failure = QStringLiteral("No private folder for the attachment could be made in ") +
            QDir::toNativeSeparators(QDir::tempPath()) + QStringLiteral(": ") + folder.errorString();
        return QString();
    };
    QTemporaryDir& root = privateFolder();
    if (!root.isValid())
        return noFolder(root);
    // A folder for each copy lets two attachments share a file name; QFile::copy does not
    // overwrite an existing file.
    QTemporaryDir slot(root.filePath(QStringLiteral("XXXXXX")));
    if (!slot.isValid())
        return noFolder(slot);
    // The copy must outlive this function, since the mail program reads it later. The slot is
    // removed together with the root folder.
    slot.setAutoRemove(false);
    const QString copy = QDir(slot.path()).filePath(QFileInfo(path).fileName());
    QFile source(path);
    if (!source.copy(copy)) {
        *failure = QStringLiteral("The attachment could not be copied: ") + source.errorString();
        return {};
    }
    // QFile::copy takes over the permissions of the source, so they are narrowed here.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copy;
}

}  // namespace

bool TXdgMailer::isAvailable() const
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
}

QStringList TXdgMailer::arguments(const TMailMessage& message)
{
    QStringList args{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        args << QStringLiteral("--body") << message.body;
    // Each path follows its own --attach as a separate argument, so spaces in a name need no
    // quoting.
    for (const QString& file : message.attachments)
        args << QStringLiteral("--attach") << file;
    return args;
}

bool TXdgMailer::canCarryBody(const QString& body) const
{
    // Encoding can lengthen the text several times: "é" becomes the six bytes "%C3%A9", so 20000
    // of them just fit into 120000.
    return QUrl::toPercentEncoding(body).size() <= MaxBodyBytes;
}

int TXdgMailer::send(const TMailMessage& message, QString& systemText)
{
    if (!canCarryBody(message.body))
        return MAPI_E_FAILURE;
    const TDesktopAnswer answer = TDesktopHelper::run(QStringLiteral("xdg-email"), arguments(message));
    systemText = answer.systemText;
    return answer.handedOver ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}

TEmail::TEmail() = default;
TEmail::~TEmail() = default;

void TEmail::setSubject(const QString& subject)
{
    m_subject = subject.left(MaxSubject);
}

void TEmail::setText(const QString& text)
{
    // m_longText is left alone, and messageText prefers it while it is not empty.
    m_text = text.left(MaxSubject);
}

void TEmail::setLongText(const QString& text)
{
    m_longText = text;
    m_text.clear();
}

// The answer is null when the real mailer was in use; passing it back later restores that state.
IMailer* TEmail::setMailer(IMailer* mailer)
{
    IMailer* before = installedMailer();
    installedMailer() = mailer;
    return before;
}

IMailer& TEmail::mailer()
{
    static TXdgMailer real;
    return installedMailer() ? *installedMailer() : real;
}

QString TEmail::attachmentFolder()
{
    return privateFolder().isValid() ? privateFolder().path() : QString();
}

void TEmail::checkMapi() const
{
    if (!mailer().isAvailable())
        throw EMapiUnavailable();
}

int TEmail::SendMail()
{
    m_failure.clear();
    checkMapi();
    TMailMessage message;
    message.subject = m_subject;
    message.body = messageText();
    // All files are checked before the first copy is made, so a missing one leaves no copies
    // behind. A folder counts as missing too.
    for (const QString& file : m_attachments) {
        if (!QFileInfo(file).isFile())
            return MAPI_E_ATTACHMENT_NOT_FOUND;
    }
    for (const QString& file : m_attachments) {
        const QString copy = privateCopy(file, &m_failure);
        if (copy.isEmpty())
            return MAPI_E_FAILURE;
        message.attachments.append(copy);
    }
    return mailer().send(message, m_failure);
}
