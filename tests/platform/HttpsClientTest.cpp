#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>

#include "platform/HttpsClient.h"
#include "support/HttpsTestServer.h"
#include "support/TestHelpers.h"

using namespace quillory::test;

namespace {

class HttpsClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new HttpsTestServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << server->error().toStdString(); }

    THttpsClient trusting(qint64 maxBytes = 0) const
    {
        THttpsOptions options;
        options.caFile = server->certificateFile();
        options.timeoutMs = 10000;
        options.maxBytes = maxBytes;
        return THttpsClient(options);
    }

    static QString failure(const THttpsClient& client, const QString& address)
    {
        return QString::fromUtf8(raised<EHttpsError>([&] { client.get(address); }).what());
    }

    static HttpsTestServer* server;
};

HttpsTestServer* HttpsClientTest::server = nullptr;

TEST_F(HttpsClientTest, FetchesIntoMemoryAndIntoAnOpenFileByNameOrAddress)
{
    QByteArray body(100000, '\0');
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7);
    server->serve(QStringLiteral("blob.bin"), body);
    server->serve(QStringLiteral("answer.txt?version=1.2.3"), "state=0\n");

    const THttpsClient client = trusting();
    EXPECT_EQ(client.get(server->address(QStringLiteral("blob.bin"))), body);
    EXPECT_EQ(client.get(server->address(QStringLiteral("blob.bin"), QStringLiteral("localhost"))), body);
    EXPECT_EQ(client.get(server->address(QStringLiteral("answer.txt?version=1.2.3"))), QByteArray("state=0\n"));

    QBuffer file;
    file.open(QIODevice::WriteOnly);
    EXPECT_EQ(client.getToDevice(server->address(QStringLiteral("blob.bin")), file), body.size());
    EXPECT_EQ(file.data(), body);
}

TEST_F(HttpsClientTest, FollowsRedirectsOnlyToHttps)
{
    server->serve(QStringLiteral("target"), "arrived");
    server->serveRedirect(QStringLiteral("moved"), server->address(QStringLiteral("target")));
    server->serveRedirect(QStringLiteral("downgrade"),
                          QStringLiteral("http://127.0.0.1:%1/target").arg(server->port()));
    server->serveRedirect(QStringLiteral("loop"), server->address(QStringLiteral("loop")));

    const THttpsClient client = trusting();
    EXPECT_EQ(client.get(server->address(QStringLiteral("moved"))), QByteArray("arrived"));
    EXPECT_TRUE(failure(client, server->address(QStringLiteral("downgrade"))).contains("Only secure (https)"));
    EXPECT_TRUE(failure(client, server->address(QStringLiteral("loop"))).contains("redirected too many times"));
}

TEST_F(HttpsClientTest, RefusesWhatIsNotAnHttpsAddress)
{
    const THttpsClient client = trusting();
    for (const char* address :
         {"http://127.0.0.1/x", "ftp://127.0.0.1/zezuvuza.exe", "file:///etc/passwd", "/etc/passwd", "https://", ""}) {
        SCOPED_TRACE(address);
        EXPECT_TRUE(failure(client, QString::fromUtf8(address)).contains("is not a secure (https) address"));
    }
    // A user name and password in an address are never repeated in a message.
    EXPECT_FALSE(failure(client, QStringLiteral("http://me:secret@127.0.0.1/x")).contains("secret"));
}

TEST_F(HttpsClientTest, ChecksTheCertificateAndTheHostName)
{
    server->serve(QStringLiteral("page"), "content");
    // Not trusted: the system's authorities never signed the test certificate.
    EXPECT_TRUE(failure(THttpsClient(), server->address(QStringLiteral("page"))).contains("could not be verified"));

    // Trusted, but made out for another host.
    HttpsTestServer elsewhere(QStringLiteral("DNS:elsewhere.invalid"));
    ASSERT_TRUE(elsewhere.isRunning()) << elsewhere.error().toStdString();
    elsewhere.serve(QStringLiteral("page"), "content");
    THttpsOptions options;
    options.caFile = elsewhere.certificateFile();
    const QString message = failure(THttpsClient(options), elsewhere.address(QStringLiteral("page")));
    EXPECT_TRUE(message.contains("could not be verified")) << message.toStdString();
    EXPECT_TRUE(message.contains(elsewhere.address(QStringLiteral("page")))) << message.toStdString();
}

TEST_F(HttpsClientTest, ReportsUnreachableSilentAndFailingServersClearly)
{
    const THttpsClient client = trusting();
    const int closed = freeLoopbackPort();
    EXPECT_TRUE(failure(client, QStringLiteral("https://127.0.0.1:%1/x").arg(closed)).contains("could not be reached"));
    EXPECT_TRUE(failure(client, QStringLiteral("https://no-such-host.invalid/x")).contains("name could not be found"));

    SilentPort silent;
    THttpsOptions options;
    options.timeoutMs = 800;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(failure(THttpsClient(options), QStringLiteral("https://127.0.0.1:%1/x").arg(silent.port()))
                    .contains("did not answer in time"));
    EXPECT_LT(timer.elapsed(), 5000);

    server->serveStatus(QStringLiteral("gone"), 404, "Not Found");
    server->serveStatus(QStringLiteral("broken"), 500, "Internal Server Error");
    EXPECT_TRUE(failure(client, server->address(QStringLiteral("gone"))).contains("status 404"));
    EXPECT_TRUE(failure(client, server->address(QStringLiteral("broken"))).contains("status 500"));
}

TEST_F(HttpsClientTest, RefusesAnAnswerLargerThanAllowed)
{
    server->serve(QStringLiteral("big"), QByteArray(5000, 'x'));
    EXPECT_EQ(trusting(5000).get(server->address(QStringLiteral("big"))).size(), 5000);
    EXPECT_TRUE(failure(trusting(4999), server->address(QStringLiteral("big"))).contains("larger than"));

    // Without a declared length the limit holds as the data arrives.
    server->serveRaw(QStringLiteral("undeclared"),
                     "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(5000, 'y'));
    EXPECT_TRUE(failure(trusting(4999), server->address(QStringLiteral("undeclared"))).contains("larger than"));
}

TEST_F(HttpsClientTest, AFailingFileStopsTheTransfer)
{
    server->serve(QStringLiteral("blob"), QByteArray(1000, 'z'));
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_THROW(trusting().getToDevice(server->address(QStringLiteral("blob")), readOnly), EHttpsError);

    int calls = 0;
    const auto refusing = [&calls](const char*, qint64) {
        ++calls;
        return false;
    };
    const EHttpsError e =
        raised<EHttpsError>([&] { trusting().fetch(server->address(QStringLiteral("blob")), refusing); });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains("could not be stored"));
}

}  // namespace
