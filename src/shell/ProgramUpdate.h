#pragma once
// The program update: asking the maker's update service whether the running version has
// an update, and fetching the setup program over HTTPS. The setup program is kept only
// when its SHA-256 checksum is the one the service published; it is never started, and
// it never becomes executable.
//
// The service's address is the setting "UpdateServiceAddress" in the section "General"
// of the program's own settings ("Vantrell Software" / "Quillory"); when it is missing
// or empty, kDefaultServiceAddress. The program asks
//     <service address>?product=Quillory&version=<running version, e.g. 1.4.2>
// and the service answers a short UTF-8 text, one "name=value" per line (names in any
// case, blank lines and lines beginning with "#" ignored, unknown names ignored, a
// name given twice refused):
//     state=1
//     address=https://downloads.vantrell.example/quillory/zezuvuza.exe
//     sha256=<the setup program's SHA-256 as 64 hexadecimal digits>
// state: 0 no update, 1 a no-cost update, 2 a version upgrade. With state 1 or 2 the
// address (https only) and the checksum are required; with state 0 they are not read.
//
// The setup program is saved as "zezuvuza.exe" in the user's download folder (the
// program folder is not writable): first into a private temporary file beside it
// (created exclusively, mode 0600), then renamed over the earlier file, so that a
// failure never leaves a partial or unchecked file behind.
#include <QByteArray>
#include <QString>

#include <optional>

#include "platform/HttpsClient.h"

struct TUpdateAnswer {
    static constexpr int None = 0;
    static constexpr int Update = 1;
    static constexpr int Upgrade = 2;

    int state = None;
    QString address;
    // The 32 bytes of the published SHA-256.
    QByteArray sha256;

    bool offersDownload() const { return state == Update || state == Upgrade; }

    // Reads the service's answer; an answer that cannot be read raises
    // std::runtime_error with the reason.
    static TUpdateAnswer parse(const QByteArray& text);
};

class TProgramUpdate {
public:
    static const QString kSetupFileName;  // "zezuvuza.exe"
    static const QString kServiceAddressKey;  // "UpdateServiceAddress"
    static const QString kDefaultServiceAddress;
    // The largest service answer and setup program accepted.
    static constexpr qint64 kMaxAnswerBytes = 64 * 1024;
    static constexpr qint64 kMaxSetupBytes = qint64(1) << 30;
    // The download may take this long on a slow line; one that stalls fails sooner.
    static constexpr int kSetupTimeoutMs = 60 * 60 * 1000;

    // Tests give their own certificate authority and time limits.
    explicit TProgramUpdate(THttpsOptions options = {});

    // Help > Check for Program Updates: asks the service, shows the answer and, when the
    // user accepts an offered update, downloads it. Failures raise EMainError.
    void checkForUpdates();
    // Fetches the update the last check offered (or asks the service first) and answers
    // the saved file. Any failure raises EMainError "TFrmMain::downloadUpdate - An error
    // occurred during the file transfer: " + two carriage returns + the cause.
    QString downloadUpdate();

    // The service's answer for the running version; failures raise std::runtime_error
    // or EHttpsError.
    TUpdateAnswer askService() const;

    // Where the setup program is saved; by default defaultDestinationFolder().
    void setDestinationFolder(const QString& folder) { m_destination = folder; }
    QString destinationFolder() const;
    QString destinationFile() const;

    // The user's download folder when it exists, else the program's data folder.
    static QString defaultDestinationFolder();
    // The setting, or the maker's address.
    static QString serviceAddress();
    static void setServiceAddress(const QString& address);
    // The service address with the product and the running version added.
    static QString queryAddress();

private:
    QString saveVerified(const TUpdateAnswer& answer) const;

    THttpsOptions m_options;
    QString m_destination;
    std::optional<TUpdateAnswer> m_answer;
};
