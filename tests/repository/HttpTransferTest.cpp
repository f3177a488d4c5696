#include "HttpFixture.h"
#include "RApplication.h"
#include "RHttpAnswer.h"
#include "RProgress.h"
#include "RSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kPrefix = QStringLiteral("Transfer failed.");

QByteArray Counting(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

// Where a case delivers: memory with a limit, a file in a writable folder, a file below a plain file (no folder
// can be made there, whoever runs the test), or the full device.
enum class Target
{
    Memory,
    File,
    Unwritable,
    DevFull
};

struct TransferCase
{
    const char* name;
    Target target;
    int limit;          // memory only
    int served;         // bytes served as "files/x.bin"; -1 serves nothing
    const char* behave; // JSON for the path, or empty
    bool closedPort;
    int timeout; // 0 keeps the default
    int result;
    int error;
    int delivered; // bytes delivered into memory or the file
    // The message HttpGetErrorMsg makes; "%1" stands for the target file.
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const TransferCase& c)
{
    return out << c.name;
}

const TransferCase kCases[] = {
    {"MemoryShorterThanLimit", Target::Memory, 100, 26, "", false, 0, 0, 0, 26, ""},
    {"MemoryCutAtLimit", Target::Memory, 10, 1000, "", false, 0, 0, 0, 10, ""},
    {"MemoryEmptyAnswer", Target::Memory, 10, 0, "", false, 0, 0, 0, 0, ""},
    {"IntoFile", Target::File, 0, 5000, "", false, 0, 0, 0, 5000, ""},
    {"NotFound", Target::Memory, 100, -1, "", false, 0, -1, 203, -1, "Transfer failed. Error code: (203)."},
    {"ClosedPort", Target::Memory, 100, 10, "", true, 0, -1, 1, -1, "Transfer failed. Error code: (1)."},
    {"SlowerThanTimeout", Target::Memory, 100, 10, R"({"delay": 3})", false, 300, -1, -87, -1,
     "Timed out connecting to the server. Please check that your internet connection is working properly."},
    {"TrickleOutlastsTimeout", Target::Memory, 100, 20, R"({"trickle": 1})", false, 1500, -1, -87, -1,
     "Timed out connecting to the server. Please check that your internet connection is working properly."},
    {"UnwritableTarget", Target::Unwritable, 0, 10, "", false, 0, -99, 0, -1, "Could not open file '%1' for writing."},
    {"FullDevice", Target::DevFull, 0, 5000, "", false, 0, -102, 0, -1, "Could not write to file '/dev/full'."},
};

class HttpTransferCases : public ::testing::TestWithParam<TransferCase>
{
protected:
    void TearDown() override { RApplication::SetHttpTimeoutForTest(0); }
    HttpFixture fServer;
    QTemporaryDir fDir;
};

} // namespace

TEST_P(HttpTransferCases, DeliversOrReports)
{
    const TransferCase& c = GetParam();
    ASSERT_TRUE(fServer.Started());
    ASSERT_NE(gApplication, nullptr);
    const QByteArray bytes = Counting(std::max(0, c.served));
    if (c.served >= 0)
        fServer.Serve(QStringLiteral("x.bin"), bytes);
    if (*c.behave)
        fServer.Behave(QStringLiteral("files/x.bin"), c.behave);
    RApplication::SetHttpTimeoutForTest(c.timeout);
    const QString url =
        (c.closedPort ? QStringLiteral("http://127.0.0.1:9/") : fServer.Url()) + QStringLiteral("files/x.bin");

    int error = 12345;
    int result = 0;
    QString target;
    if (c.target == Target::Memory) {
        char* buffer = nullptr;
        int size = c.limit;
        result = gApplication->HttpDownloadString(url, &buffer, &size, 0, &error);
        const std::unique_ptr<char[]> owned(buffer);
        if (c.delivered >= 0) {
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(size, c.delivered);
            EXPECT_EQ(QByteArray(buffer, size), bytes.left(c.delivered));
        } else {
            EXPECT_EQ(buffer, nullptr);
        }
    } else {
        if (c.target == Target::File)
            target = fDir.filePath(QStringLiteral("out.bin"));
        else if (c.target == Target::Unwritable) {
            ASSERT_TRUE(QFile(fDir.filePath(QStringLiteral("plain"))).open(QIODevice::WriteOnly));
            target = fDir.filePath(QStringLiteral("plain/out.bin"));
        } else {
            target = QStringLiteral("/dev/full");
        }
        result = gApplication->HttpDownloadFile(url, target, 0, &error);
        if (c.delivered >= 0) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), bytes.left(c.delivered));
        }
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(error, c.error);
    if (*c.message) {
        EXPECT_EQ(RApplication::HttpGetErrorMsg(result, error, kPrefix, target),
                  QString::fromUtf8(c.message).replace(QStringLiteral("%1"), target));
    }
}

INSTANTIATE_TEST_SUITE_P(HttpTransfer, HttpTransferCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TransferCase>& info) { return info.param.name; });

using HttpTransfer = ::testing::Test;

TEST_F(HttpTransfer, MessagesOfTheOtherCodes)
{
    EXPECT_EQ(RApplication::HttpGetErrorMsg(-1, 3, kPrefix, QString()),
              "Could not contact the server. Please check that your internet connection is working properly.");
    EXPECT_EQ(RApplication::HttpGetErrorMsg(-1, 6, kPrefix, QString()), "Transfer failed. Error code: (6).");
}

// A reply that ends without an error but short of its Content-Length was cut: the network library does not always
// report the closed connection. A chunked or encoded answer's bytes are not what the header counts.
TEST_F(HttpTransfer, AnAnswerShortOfItsAnnouncedLengthIsCut)
{
    struct Case
    {
        const char* length;
        const char* encoding;
        const char* transfer;
        qint64 received;
        bool cut;
    };
    const Case cases[] = {
        {"132", "", "", 113, true},
        {"132", "", "", 132, false},
        {"132", "", "", 140, false},
        {" 132 ", "identity", "", 0, true},
        {"", "", "", 0, false},
        {"many", "", "", 0, false},
        {"-1", "", "", 0, false},
        {"132", "gzip", "", 20, false},
        {"132", "", "chunked", 20, false},
        {"0", "", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length '" << c.length << "', encoding '" << c.encoding << "', transfer '"
                                        << c.transfer << "', received " << c.received);
        EXPECT_EQ(R_HttpAnswerShort(c.length, c.encoding, c.transfer, c.received), c.cut);
    }
}

// Every part reaches the server with the form-data disposition and its quoted name.
TEST_F(HttpTransfer, PostsEveryPartOfAMultipartBody)
{
    HttpFixture server;
    ASSERT_TRUE(server.Started());
    server.Answer(QStringLiteral("submit.php"), "thanks");
    auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const QList<std::pair<QString, QByteArray>> parts = {
        {"ID", "17"}, {"FileName", "A b.bt"}, {"Text", "\xc3\xa9t\xc3\xa9"}};
    for (const auto& [name, data] : parts) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; charset=UTF-8; name=\"") + name + QStringLiteral("\""));
        part.setBody(data);
        body->append(part);
    }
    char* buffer = nullptr;
    int size = 100;
    int error = -1;
    ASSERT_EQ(
        gApplication->HttpDownloadString(server.Url() + QStringLiteral("submit.php"), body, &buffer, &size, 0, &error),
        0);
    const std::unique_ptr<char[]> owned(buffer);
    EXPECT_EQ(QByteArray(buffer, size), "thanks");
    const QList<QJsonObject> log = server.Log();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value("method").toString(), "POST");
    const QJsonArray sent = log[0].value("parts").toArray();
    ASSERT_EQ(sent.size(), parts.size());
    for (int i = 0; i < parts.size(); ++i) {
        const QJsonObject part = sent[i].toObject();
        EXPECT_EQ(part.value("name").toString(), parts[i].first);
        EXPECT_EQ(part.value("disposition").toString(),
                  QStringLiteral("form-data; charset=UTF-8; name=\"") + parts[i].first + QStringLiteral("\""));
        EXPECT_EQ(part.value("text").toString().toUtf8(), parts[i].second);
    }
}

namespace {

// Collects what background transfers deliver to it.
class Receiver : public QObject
{
public:
    int Take(char* buffer, int length)
    {
        answers << QByteArray(buffer, length);
        return 0;
    }
    QList<QByteArray> answers;
};

} // namespace

// Only the latest background request is delivered, once, to the receiver given with it; the older reply goes.
TEST_F(HttpTransfer, OnlyTheLatestBackgroundRequestIsDelivered)
{
    HttpFixture server;
    ASSERT_TRUE(server.Started());
    server.Answer(QStringLiteral("first"), "one");
    server.Behave(QStringLiteral("first"), R"({"delay": 0.5})");
    server.Answer(QStringLiteral("second"), "two");
    Receiver first;
    Receiver second;
    ASSERT_EQ(gApplication->HttpDownloadStringDelay(server.Url() + "first", nullptr, &first, &Receiver::Take), 0);
    const QList<QNetworkReply*> replies = gApplication->GetNetworkAccessManager()->findChildren<QNetworkReply*>();
    ASSERT_FALSE(replies.isEmpty());
    QPointer<QNetworkReply> older = replies.last();
    ASSERT_EQ(gApplication->HttpDownloadStringDelay(server.Url() + "second", nullptr, &second, &Receiver::Take), 0);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000 && (second.answers.isEmpty() || clock.elapsed() < 1200))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.answers.isEmpty());
    EXPECT_EQ(second.answers, QList<QByteArray>{"two"});
    EXPECT_TRUE(older.isNull());
}

// The wait state is shared: a transfer started from an event handled during another's wait is refused.
TEST_F(HttpTransfer, ASecondSynchronousTransferDuringTheWaitIsRefused)
{
    HttpFixture server;
    ASSERT_TRUE(server.Started());
    server.Serve(QStringLiteral("slow"), "slow");
    server.Behave(QStringLiteral("files/slow"), R"({"delay": 0.5})");
    server.Serve(QStringLiteral("fast"), "fast");
    int inner = 0;
    QTimer::singleShot(100, [&] {
        char* buffer = nullptr;
        int size = 10;
        inner = gApplication->HttpDownloadString(server.Url() + "files/fast", &buffer, &size, 0, nullptr);
        delete[] buffer;
    });
    char* buffer = nullptr;
    int size = 10;
    EXPECT_EQ(gApplication->HttpDownloadString(server.Url() + "files/slow", &buffer, &size, 0, nullptr), 0);
    const std::unique_ptr<char[]> owned(buffer);
    EXPECT_EQ(QByteArray(buffer, size), "slow");
    EXPECT_EQ(inner, -1);
    EXPECT_EQ(server.Count("GET", "/files/fast"), 0);
}

// A cancelled transfer delivers nothing and says so: a partial answer is not an answer.
TEST_F(HttpTransfer, CancelDeliversNothing)
{
    HttpFixture server;
    ASSERT_TRUE(server.Started());
    server.Serve(QStringLiteral("slow"), "slow");
    server.Behave(QStringLiteral("files/slow"), R"({"delay": 2})");
    QTimer::singleShot(200, [] {
        if (RProgress* progress = RProgress::FindProgress())
            progress->cancelState = 1;
    });
    QTemporaryDir dir;
    const QString target = dir.filePath("out");
    EXPECT_EQ(gApplication->HttpDownloadFile(server.Url() + "files/slow", target, 1, nullptr), -90);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(HttpTransfer, ProxiesFollowTheSystemConfiguration)
{
    ASSERT_NE(gApplication->GetNetworkAccessManager(), nullptr);
    EXPECT_TRUE(QNetworkProxyFactory::usesSystemConfiguration());
}

// The built addresses are https; under test every address leads to a closed loopback port.
TEST_F(HttpTransfer, AddressesAreHttpsBuiltAndLoopbackUnderTest)
{
    for (const QString& built :
         {RSettings::GetBuiltRepositoryAddress(), RSettings::GetBuiltUpdateAddress(), RSettings::GetBuiltWebAddress()})
        EXPECT_TRUE(built.startsWith("https://")) << built.toStdString();
    RSettings settings;
    for (const QString& used : {settings.GetRepositoryAddress(), settings.GetUpdateAddress(), settings.GetWebAddress()})
        EXPECT_EQ(used, "http://127.0.0.1:9/");
}

// TLS stays checked: a certificate the process does not trust fails the transfer, without falling back to plain
// HTTP; once the process trusts it the same request succeeds.
TEST_F(HttpTransfer, TlsIsCheckedAndNeverFallsBack)
{
    QTemporaryDir dir;
    QString cert;
    QString key;
    ASSERT_TRUE(MakeCertificate(dir.path(), &cert, &key));
    HttpFixture tls(cert, key);
    HttpFixture plain;
    ASSERT_TRUE(tls.Started());
    ASSERT_TRUE(plain.Started());
    tls.Serve("x.bin", "secret");
    const QString target = dir.filePath("out.bin");
    const QString url = tls.Url() + "files/x.bin";
    ASSERT_TRUE(url.startsWith("https://"));

    int error = 0;
    EXPECT_EQ(gApplication->HttpDownloadFile(url, target, 0, &error), -1);
    EXPECT_EQ(error, int(QNetworkReply::SslHandshakeFailedError));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(plain.Log().isEmpty());

    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    QList<QSslCertificate> roots = trusting.caCertificates();
    roots << QSslCertificate::fromPath(cert);
    trusting.setCaCertificates(roots);
    QSslConfiguration::setDefaultConfiguration(trusting);
    // The manager keeps the refused connection's settings for its host; a trust set at start-up has none.
    gApplication->GetNetworkAccessManager()->clearConnectionCache();
    EXPECT_EQ(gApplication->HttpDownloadFile(url, target, 0, &error), 0) << error;
    QSslConfiguration::setDefaultConfiguration(saved);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "secret");
}
