#pragma once
// Sending a shown page by e-mail. The program never addresses a message: the user's mail
// program opens its composer with the subject, the text or the attachment filled in, and
// the user addresses and sends it there. The mail program is reached through a mailer
// (xdg-email with an argument list, never a shell line, watched while it hands the
// message on); tests install their own.
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>

// Simple MAPI result codes that the send answers.
enum TMapiResult : int {
    SUCCESS_SUCCESS = 0,
    MAPI_USER_ABORT = 1,
    MAPI_E_FAILURE = 2,
    MAPI_E_LOGIN_FAILURE = 3,
    MAPI_E_TOO_MANY_FILES = 9,
    MAPI_E_TOO_MANY_RECIPIENTS = 10,
    MAPI_E_ATTACHMENT_NOT_FOUND = 11
};

// Raised when no mail program can be reached.
class EMapiUnavailable : public std::exception {
public:
    EMapiUnavailable() = default;
    const char* what() const noexcept override { return "MAPI services are not available on this system"; }
    static QString message() { return QStringLiteral("MAPI services are not available on this system"); }
};

// One message as the mailer receives it: no recipients; attachments are private copies.
struct TMailMessage {
    QString subject;
    QString body;
    QStringList attachments;
};

class IMailer {
public:
    virtual ~IMailer() = default;
    virtual bool isAvailable() const = 0;
    // Whether a message text of this length reaches the mail program whole.
    virtual bool canCarryBody(const QString& body) const
    {
        (void)body;
        return true;
    }
    // Hands the message to the mail program; answers a TMapiResult. When it failed,
    // systemText holds what the system said (it stays empty when nothing was said).
    virtual int send(const TMailMessage& message, QString& systemText) = 0;
};

// The real mailer: xdg-email found on PATH, run with an argument list (TDesktopHelper).
class TXdgMailer : public IMailer {
public:
    bool isAvailable() const override;
    // The text travels inside a mailto address, percent-encoded, as one argument of the
    // mail program: the encoded text must fit into the system's limit of one argument.
    bool canCarryBody(const QString& body) const override;
    int send(const TMailMessage& message, QString& systemText) override;
    // The arguments of xdg-email for a message.
    static QStringList arguments(const TMailMessage& message);
    // The longest body, percent-encoded, that one argument can carry (the system's limit
    // of one argument is 128 KiB).
    static constexpr qsizetype MaxBodyBytes = 120000;
};

class TEmail {
public:
    static constexpr int MaxSubject = 255;

    TEmail();
    ~TEmail();
    TEmail(const TEmail&) = delete;
    TEmail& operator=(const TEmail&) = delete;

    // At most 255 characters are kept.
    void setSubject(const QString& subject);
    QString getSubject() const { return m_subject; }
    // A short text (at most 255 characters); a long text set later takes its place.
    void setText(const QString& text);
    // A message text of any length; it empties the short text.
    void setLongText(const QString& text);
    QString messageText() const { return m_longText.isEmpty() ? m_text : m_longText; }
    QStringList& attachment() { return m_attachments; }
    void setTruncAttFN(bool on) { m_truncAttFN = on; }

    // Raises EMapiUnavailable when no mailer can send.
    void checkMapi() const;
    // Hands the message to the mail program: 0 when it was handed over, 11 when an
    // attachment is missing (nothing is sent), 2 when it could not be handed over.
    // Each attachment goes as a private copy (mode 0600) that keeps the file's name.
    int SendMail();
    // What the system said when the last send failed (empty when it said nothing).
    QString failure() const { return m_failure; }

    // The mailer in use (the program's xdg-email one unless one is installed); answers
    // the one installed before. nullptr restores the real mailer.
    static IMailer* setMailer(IMailer* mailer);
    static IMailer& mailer();
    // The private folder of this run that holds the attachment copies.
    static QString attachmentFolder();

private:
    QString m_subject;
    QString m_text;
    QString m_longText;
    QStringList m_attachments;
    bool m_truncAttFN = true;
    QString m_failure;
};
