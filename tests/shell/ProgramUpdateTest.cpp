/*
 * Checks the update client from parsing the service's text answer to saving a downloaded file,
 * against a local HTTPS server. The fixture points the global service address at that server,
 * registers an answer and a file on it, and hands each test a client that saves into a temporary
 * folder. Tests then queue replies in the scripted message box, run the client, and inspect the
 * shown messages, the raised errors and the folder's contents. The server is shared by the whole
 * fixture, so what a test needs must be registered before it runs the client.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

#include "Version.h"
#include "foundation/MessageDlg.h"
#include "shell/MainErrors.h"
#include "shell/ProgramUpdate.h"
#include "support/HttpsTestServer.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestHelpers.h"

using namespace quillory::test;

namespace {

const QString kDownloadFailed =
    QStringLiteral("TFrmMain::downloadUpdate - An error occurred during the file transfer: \r\r");

// Gives 64 lower-case hexadecimal digits, the form the service's sha256 line carries; a parsed
// answer holds the 32 raw bytes instead.
QByteArray sha256Hex(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// The server is static and lives for the suite, while the folder is an ordinary member, so each
// test starts with an empty one. The service address is global state of the program, which is why
// it is set before and cleared after each test.
class ProgramUpdateTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { server = new HttpsTestServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so the tests can rely on a
        // running server and a usable folder.
        ASSERT_TRUE(server->isRunning()) << server->error().toStdString();
        ASSERT_TRUE(folder.isValid());
        TProgramUpdate::setServiceAddress(server->address(QStringLiteral("update.txt")));
    }
    void TearDown() override { TProgramUpdate::setServiceAddress(QString()); }

    // What the service answers for the running version.
    void answer(const QByteArray& text)
    {
        // The answer is registered under the complete query, so a client that sent another
        // product, version or parameter order would not be asking for this entry.
        server->serve(QStringLiteral("update.txt?product=Quillory&version=") + QStringLiteral(QUILLORY_VERSION_TEXT),
                      text);
    }
    // Serves the setup program and an answer of the state that publishes the given checksum.
    void publish(int state, const QByteArray& setup, const QByteArray& checksum)
    {
        // The checksum is passed separately from the file, so a test can publish one that does not
        // belong to it.
        server->serve(QStringLiteral("zezuvuza.exe"), setup);
        answer("state=" + QByteArray::number(state) +
               "\naddress=" + server->address(QStringLiteral("zezuvuza.exe")).toUtf8() + "\nsha256=" + checksum + "\n");
    }
    void publish(int state, const QByteArray& setup) { publish(state, setup, sha256Hex(setup)); }

    // Without trust the certificate file is left out of the options, so verification of the test
    // server's certificate has to fail.
    TProgramUpdate update(bool trustTheServer = true) const
    {
        THttpsOptions options;
        if (trustTheServer)
            options.caFile = server->certificateFile();
        options.timeoutMs = 10000;
        TProgramUpdate result(options);
        // Keeps downloads out of the application's own folder, and lets a test see exactly what
        // was written.
        result.setDestinationFolder(folder.path());
        return result;
    }

    QString target() const { return folder.filePath(QStringLiteral("zezuvuza.exe")); }
    // Every entry of the destination folder, hidden ones included.
    QStringList entries() const
    {
        // Hidden and system entries count too, so a partial or temporary file left by a download
        // shows up in the comparisons.
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QByteArray saved() const
    {
        // A file that cannot be opened reads as empty, so compare the result only with contents
        // that are not empty.
        QFile file(target());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static HttpsTestServer* server;
    QTemporaryDir folder;
};

HttpsTestServer* ProgramUpdateTest::server = nullptr;

TEST(UpdateAnswerTest, ReadsTheServiceAnswer)
{
    const QByteArray sum = sha256Hex("setup");
    // Mixes the variations the parser has to accept: a # line, blank lines, CRLF endings, spaces
    // around the equals sign, a name in capitals, a checksum in capitals and an unknown name.
    const TUpdateAnswer offered = TUpdateAnswer::parse(
        "# Quillory\r\nState = 2\r\n\r\nADDRESS=https://example.com/z.exe\r\n"
        "sha256=" +
        sum.toUpper() + "\r\nnotes=ignored\r\n");
    EXPECT_EQ(offered.state, TUpdateAnswer::Upgrade);
    EXPECT_EQ(offered.address, QStringLiteral("https://example.com/z.exe"));
    EXPECT_EQ(offered.sha256, QCryptographicHash::hash("setup", QCryptographicHash::Sha256));

    EXPECT_EQ(TUpdateAnswer::parse("state=0").state, TUpdateAnswer::None);
    // A state that the program does not know offers nothing, and needs nothing more.
    EXPECT_FALSE(TUpdateAnswer::parse("state=7\n").offersDownload());

    struct Case {
        QByteArray text;
        const char* reason;
    };
    // Starts with a line break so that it can be appended directly to a state line.
    const QByteArray good = "\naddress=https://example.com/z.exe\nsha256=" + sum;
    // Each entry spoils one thing. A repeated state is refused instead of the last one winning,
    // and a missing address gives the same reason as an insecure one. The last two checksums are
    // one digit short, and of the right length but ending in g, which is no hexadecimal digit.
    const Case refused[] = {
        {"", "gives no state"},
        {"<html><body>Welcome to the hotel network</body></html>", "not of the form name=value"},
        {"address=https://example.com/z.exe", "gives no state"},
        {"state=one", "not a number"},
        {"state=1\nstate=0", "more than once"},
        {"state=1\naddress=http://example.com/z.exe\nsha256=" + sum, "not a secure (https) address"},
        {"state=1\naddress=ftp://example.com/z.exe\nsha256=" + sum, "not a secure (https) address"},
        {"state=1\nsha256=" + sum, "not a secure (https) address"},
        {"state=1\naddress=https://example.com/z.exe", "64 hexadecimal digits"},
        {"state=1\naddress=https://example.com/z.exe\nsha256=" + sum.left(63), "64 hexadecimal digits"},
        {"state=1\naddress=https://example.com/z.exe\nsha256=" + sum.left(63) + "g", "64 hexadecimal digits"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text.toStdString());
        const std::runtime_error e = raised<std::runtime_error>([&] { TUpdateAnswer::parse(c.text); });
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("The update service's answer could not be read: "));
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.reason)) << e.what();
    }
    // The counterpart to the refusals: with state, address and checksum all in order, the same
    // parser raises nothing.
    EXPECT_NO_THROW(TUpdateAnswer::parse("state=2" + good));
}

TEST_F(ProgramUpdateTest, TheServiceAddressIsASettingWithTheMakersDefault)
{
    TProgramUpdate::setServiceAddress(QString());
    EXPECT_EQ(TProgramUpdate::serviceAddress(), TProgramUpdate::kDefaultServiceAddress);
    EXPECT_TRUE(TProgramUpdate::kDefaultServiceAddress.startsWith("https://"));

    // The configured address has a query of its own. Its channel parameter must survive, while its
    // version=0 must give way to the running version instead of appearing twice.
    TProgramUpdate::setServiceAddress(QStringLiteral("https://updates.example.com/check?channel=stable&version=0"));
    EXPECT_EQ(TProgramUpdate::queryAddress(),
              QStringLiteral("https://updates.example.com/check?channel=stable&product=Quillory&version=") +
                  QStringLiteral(QUILLORY_VERSION_TEXT));
}

TEST_F(ProgramUpdateTest, EachStateShowsItsMessageAndNoDownloadsNothing)
{
    struct Case {
        int state;
        const char* text;
        int kind;
        int buttons;
        int topic;
    };
    const Case cases[] = {
        {0, "No updates are available; you have the most current version.", mkInformation, mbOK, 1004},
        {1, "A no-cost update is available for download. Install it now?", mkConfirmation, mbYesNo, 1005},
        {2, "A version upgrade is available for download. Install it now?", mkWarning, mbYesNo, 1006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Drops the previous case's request; otherwise the count below would be 2 in the second
        // round.
        messageBox().reset();
        // State 0 is published with a valid address and checksum as well, so the empty folder
        // shows that the state alone prevents the download.
        publish(c.state, "setup program");
        // Replies are queued before the call, because the box is answered while checkForUpdates is
        // still running.
        messageBox().answer(c.buttons == mbOK ? mrOk : mrNo);
        update().checkForUpdates();
        // Must be fatal, since first() on an empty list is invalid.
        ASSERT_EQ(messageBox().requests().size(), 1);
        const TMessageRequest& shown = messageBox().requests().first();
        EXPECT_EQ(shown.text, QString::fromUtf8(c.text));
        EXPECT_EQ(shown.kind, c.kind);
        EXPECT_EQ(shown.buttons, c.buttons);
        EXPECT_EQ(shown.topic, c.topic);
        EXPECT_TRUE(entries().isEmpty()) << entries().join(' ').toStdString();
    }

    // Any other state shows nothing.
    messageBox().reset();
    answer("state=3\n");
    update().checkForUpdates();
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

TEST_F(ProgramUpdateTest, YesDownloadsTheCheckedFileAndASecondDownloadReplacesIt)
{
    // A TLS record carries at most 16384 bytes, so 300000 bytes need at least 19 records and the
    // file has to be put together from several pieces.
    const QByteArray first(300000, 'A');
    publish(1, first);
    // The first reply accepts the offer, the second closes the message that reports the finished
    // download.
    messageBox().answer(mrYes);
    messageBox().answer(mrOk);
    update().checkForUpdates();

    ASSERT_EQ(messageBox().requests().size(), 2);
    const TMessageRequest& done = messageBox().requests().at(1);
    EXPECT_EQ(done.text,
              QStringLiteral("The update has been downloaded into your application's folder as ") + target() + ".");
    EXPECT_EQ(done.kind, mkInformation);
    EXPECT_EQ(done.buttons, mbOK);
    EXPECT_EQ(done.topic, 1003);
    EXPECT_EQ(saved(), first);
    EXPECT_EQ(entries(), QStringList{"zezuvuza.exe"});
    // Private to the user, and never made executable.
    struct stat status {};
    // The mask drops the file type and keeps the permission, set-id and sticky bits, so 0600 means
    // read and write for the owner and nothing else.
    ASSERT_EQ(::stat(QFile::encodeName(target()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    // Only 21 bytes against the earlier 300000, so a file overwritten without being shortened
    // would keep a tail of the old contents and fail the comparison.
    const QByteArray second = "a newer setup program";
    publish(2, second);
    messageBox().reset();
    messageBox().answer(mrOk);
    TProgramUpdate again = update();
    EXPECT_EQ(again.downloadUpdate(), target());  // asks the service itself
    EXPECT_EQ(saved(), second);
    EXPECT_EQ(entries(), QStringList{"zezuvuza.exe"});
}

TEST_F(ProgramUpdateTest, AFileThatIsNotThePublishedOneIsRefusedAndLeavesNothing)
{
    const QByteArray earlier = "the earlier setup program";
    // Puts a file at the target beforehand, to show that a refused download leaves the existing
    // one untouched.
    QFile file(target());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(earlier);
    file.close();

    // The checksum belongs to other contents, so the transfer itself succeeds and only the
    // comparison can refuse the file.
    publish(1, "a tampered setup program", sha256Hex("the genuine setup program"));
    messageBox().answer(mrYes);
    // Through checkForUpdates the download's error is found in the trace of the raised error,
    // whereas a direct call of downloadUpdate carries it in the message itself.
    const EMainError e = raised<EMainError>([&] { update().checkForUpdates(); });
    // The download's own error is in the trace, with the designed wording.
    ASSERT_FALSE(e.trace().isEmpty());
    EXPECT_TRUE(e.trace().first().contains(kDownloadFailed)) << e.trace().first().toStdString();
    EXPECT_TRUE(e.trace().first().contains("checksum does not match"));
    EXPECT_EQ(messageBox().requests().size(), 1);  // no "downloaded" message

    EXPECT_EQ(saved(), earlier);
    EXPECT_EQ(entries(), QStringList{"zezuvuza.exe"});
}

TEST_F(ProgramUpdateTest, TransferFailuresGiveTheDesignedErrorAndLeaveNoFile)
{
    // A case prepares the server or folder in arrange, chooses whether the client trusts the
    // certificate, and names the words its cause must add after the common prefix.
    struct Case {
        const char* name;
        std::function<void(ProgramUpdateTest&)> arrange;
        bool trust;
        const char* cause;
    };
    const int closed = freeLoopbackPort();
    const Case cases[] = {
        {"server unreachable",
         [closed](ProgramUpdateTest& t) {
             // The service still answers; only the file's address leads to the closed port, so the
             // failure belongs to the transfer and not to the query.
             t.answer("state=1\naddress=https://127.0.0.1:" + QByteArray::number(closed) +
                      "/zezuvuza.exe\nsha256=" + sha256Hex("x"));
         },
         true, "could not be reached"},
        {"file missing",
         [](ProgramUpdateTest& t) {
             t.publish(1, "x");
             // Has to follow publish, which registers the file under the same name and would
             // otherwise undo the status.
             server->serveStatus(QStringLiteral("zezuvuza.exe"), 404, "Not Found");
         },
         true, "status 404"},
        {"transfer cut short",
         [](ProgramUpdateTest& t) {
             t.publish(1, QByteArray(1000, 'x'));
             // Promises 5000 bytes and delivers 1000. The published checksum matches exactly those
             // 1000, so it could not expose the loss; the missing 4000 bytes must be noticed from
             // the length.
             server->serveRaw(QStringLiteral("zezuvuza.exe"),
                              "HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n" + QByteArray(1000, 'x'));
         },
         true, "broke off before the whole answer arrived"},
        {"certificate not trusted", [](ProgramUpdateTest& t) { t.publish(1, "x"); }, false, "could not be verified"},
        {"no update offered", [](ProgramUpdateTest& t) { t.answer("state=0\n"); }, true, "offers no update"},
        {"target cannot be replaced",
         [](ProgramUpdateTest& t) {
             t.publish(1, "x");
             // A directory that occupies the target's name cannot be replaced by a file, so the
             // failure comes at the last step, after a good download.
             QDir(t.folder.path()).mkdir(QStringLiteral("zezuvuza.exe"));
         },
         true, "could not be replaced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears a directory that an earlier case may have left at the target, so the cases do not
        // depend on their order.
        QDir(folder.filePath(QStringLiteral("zezuvuza.exe"))).removeRecursively();
        c.arrange(*this);
        // Taken after arrange, because a case may itself put an entry into the folder that has to
        // be there afterwards.
        const QStringList before = entries();
        TProgramUpdate program = update(c.trust);
        const EMainError e = raised<EMainError>([&] { program.downloadUpdate(); });
        EXPECT_TRUE(e.message().startsWith(kDownloadFailed)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(c.cause)) << e.message().toStdString();
        EXPECT_EQ(entries(), before);
        EXPECT_TRUE(messageBox().requests().isEmpty());
    }
}

TEST_F(ProgramUpdateTest, AServiceThatCannotBeAskedIsReported)
{
    // Here the service itself is unreachable, so the error carries the wording for the query and
    // not that for the file transfer.
    TProgramUpdate::setServiceAddress(QStringLiteral("https://127.0.0.1:%1/update.txt").arg(freeLoopbackPort()));
    EMainError e = raised<EMainError>([&] { update().checkForUpdates(); });
    EXPECT_TRUE(e.message().startsWith(
        "TFrmMain::CheckforProgramUpdates1Click - The update service could not be asked for updates: "))
        << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("could not be reached"));

    // A server whose certificate names another host is refused.
    HttpsTestServer elsewhere(QStringLiteral("DNS:elsewhere.invalid"));
    ASSERT_TRUE(elsewhere.isRunning()) << elsewhere.error().toStdString();
    TProgramUpdate::setServiceAddress(elsewhere.address(QStringLiteral("update.txt")));
    THttpsOptions options;
    // The certificate is trusted as such, which leaves the host name as the only ground for
    // refusing it.
    options.caFile = elsewhere.certificateFile();
    e = raised<EMainError>([&] { TProgramUpdate(options).checkForUpdates(); });
    EXPECT_TRUE(e.message().contains("could not be verified")) << e.message().toStdString();

    answer("<html>Sign in to the network</html>");
    // The address still points to the other server; without this the answer registered on the
    // shared one would not be requested.
    TProgramUpdate::setServiceAddress(server->address(QStringLiteral("update.txt")));
    e = raised<EMainError>([&] { update().checkForUpdates(); });
    EXPECT_TRUE(e.message().contains("answer could not be read")) << e.message().toStdString();
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

}  // namespace
