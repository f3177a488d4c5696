#include "RApplication.h"
#include "RepositoryFixture.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <ostream>

namespace {

const QByteArray kBytes = "struct Real { int x; } real;\n// the published version of the template\n";
const QString kName = QStringLiteral("Real.v1.0.bt");

// What the cache may hold for one version: its file and the two names a download passes through.
QStringList CacheEntries(const QString& path)
{
    QStringList present;
    for (const QString& name : {path, path + QStringLiteral(".download"), path + QStringLiteral(".download.part")})
        if (QFile::exists(name))
            present << name;
    return present;
}

struct DownloadCase
{
    const char* name;
    QByteArray served;   // what "files/Real.v1.0.bt" holds; the record's hash is always that of kBytes
    const char* behave;  // JSON for that path; "%P" stands for the server's port
    const char* allowed; // a host the options name, or empty
    QByteArray cached;   // a cached copy before the install, or empty
    int result;          // of the install
    const char* message; // how the one error shown begins, or empty for none
    int redirectedGets;  // requests that reached "files/Moved.bt"
};

// While it lives, the process trusts the certificate; the manager forgets the connections made before.
class TrustedCertificate
{
public:
    explicit TrustedCertificate(const QString& cert) : fSaved(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = fSaved;
        trusting.setCaCertificates(trusting.caCertificates() + QSslCertificate::fromPath(cert));
        QSslConfiguration::setDefaultConfiguration(trusting);
        gApplication->GetNetworkAccessManager()->clearConnectionCache();
    }
    ~TrustedCertificate()
    {
        QSslConfiguration::setDefaultConfiguration(fSaved);
        gApplication->GetNetworkAccessManager()->clearConnectionCache();
    }
    TrustedCertificate(const TrustedCertificate&) = delete;
    TrustedCertificate& operator=(const TrustedCertificate&) = delete;

private:
    const QSslConfiguration fSaved;
};

std::ostream& operator<<(std::ostream& out, const DownloadCase& c)
{
    return out << c.name;
}

const char* const kDownloadFailed = "Error: Could not download the file from the server.";
const char* const kMismatch = "Error: The file 'Real.v1.0.bt' was successfully downloaded but the file hashes did not "
                              "properly match. The operation could not be completed.";

const DownloadCase kCases[] = {
    {"WholeAnswer", kBytes, "", "", "", 0, "", 0},
    {"WrongBytes", "struct Fake {} fake;", "", "", "", -1, kMismatch, 0},
    // A copy that failed its check before goes with the new one.
    {"WrongBytesOverABadCachedCopy", "struct Fake {} fake;", "", "", "tampered", -1, kMismatch, 0},
    {"ConnectionCutMidway", kBytes, R"({"cut": 20})", "", "", -1, kDownloadFailed, 0},
    {"RedirectOnItsOwnHost", "", R"({"status": 302, "location": "/files/Moved.bt"})", "", "", 0, "", 1},
    {"RedirectToAnotherHost", "", R"({"status": 302, "location": "http://localhost:%P/files/Moved.bt"})", "", "", -1,
     kDownloadFailed, 0},
    {"RedirectToAHostTheOptionsName", "", R"({"status": 302, "location": "http://localhost:%P/files/Moved.bt"})",
     "localhost", "", 0, "", 1},
};

class RepositoryDownloadStream : public RepositoryFixture, public ::testing::WithParamInterface<DownloadCase>
{
protected:
    void WriteRecord()
    {
        WriteWorking(Rec("template", {{"id", QStringLiteral("1")},
                                      {"filename", QStringLiteral("Real.bt")},
                                      {"version", QStringLiteral("1.0")},
                                      {"hash", Sha1(kBytes)}}));
        fRepository->Read();
    }
};

} // namespace

// An install fetches the version, checks its hash and only then copies it into the template folder; every
// failure leaves nothing in the cache, nothing installed and one message.
TEST_P(RepositoryDownloadStream, InstallsOnlyACheckedWholeFile)
{
    const DownloadCase& c = GetParam();
    WriteRecord();
    if (!c.served.isEmpty())
        fServer.Serve(kName, c.served);
    fServer.Serve(QStringLiteral("Moved.bt"), kBytes);
    if (*c.behave)
        fServer.Behave(QStringLiteral("files/") + kName,
                       QByteArray(c.behave).replace("%P", QByteArray::number(fServer.Port())));
    if (*c.allowed)
        fConfig->redirectHosts = QStringList{QString::fromUtf8(c.allowed)};
    const QString cached = Cache(kName);
    if (!c.cached.isEmpty()) {
        ASSERT_TRUE(WriteAll(cached, c.cached));
    }

    EXPECT_EQ(fRepository->Install(1, 0, 0, nullptr), c.result);
    EXPECT_EQ(fServer.Count(QStringLiteral("GET"), QStringLiteral("/files/Moved.bt")), c.redirectedGets);
    if (c.result == 0) {
        EXPECT_EQ(ReadAll(Installed(QStringLiteral("Real.bt"))), kBytes);
        EXPECT_EQ(CacheEntries(cached), QStringList{cached});
        EXPECT_EQ(fConfig->fTemplates.GetCount(), 1);
        EXPECT_TRUE(fBoxes.texts.isEmpty()) << fBoxes.texts.join(QLatin1Char('\n')).toStdString();
    } else {
        EXPECT_FALSE(QFile::exists(Installed(QStringLiteral("Real.bt"))));
        EXPECT_EQ(CacheEntries(cached), QStringList());
        EXPECT_EQ(fConfig->fTemplates.GetCount(), 0);
        ASSERT_EQ(fBoxes.texts.size(), 1);
        EXPECT_TRUE(fBoxes.texts[0].startsWith(QString::fromUtf8(c.message))) << fBoxes.texts[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(RepositoryDownloadStream, RepositoryDownloadStream, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DownloadCase>& info) { return info.param.name; });

// The refused redirect says why, in the download's own message.
TEST_F(RepositoryDownloadStream, ARefusedRedirectIsNamedInTheMessage)
{
    WriteRecord();
    fServer.Behave(QStringLiteral("files/") + kName, R"({"status": 301, "location": "http://localhost:)" +
                                                         QByteArray::number(fServer.Port()) + R"(/files/Moved.bt"})");
    QString path;
    EXPECT_EQ(fRepository->CheckFileDownloaded(1, path, 0, 1), -1);
    EXPECT_EQ(fBoxes.texts, QStringList{QStringLiteral(
                                "Error: Could not download the file from the server. Please check your internet "
                                "connection. The server sent the transfer on to another host, which the options do "
                                "not name, and it was not followed.")});
}

// A large answer reaches its file through a bounded buffer: what the transfer held at once stays near the network
// library's read buffer, whatever the size of the answer and however slowly this thread reads. Over TLS, as the
// repository is reached, the bound is in place before the request goes out, so no byte of the answer precedes it.
TEST_F(RepositoryDownloadStream, ALargeAnswerIsHeldOnlyAPieceAtATime)
{
    ASSERT_NE(gApplication, nullptr);
    QTemporaryDir certificates;
    QString cert;
    QString key;
    ASSERT_TRUE(MakeCertificate(certificates.path(), &cert, &key));
    HttpFixture server(cert, key);
    ASSERT_TRUE(server.Started());
    fConfig->repositoryAddress = server.Url();
    const TrustedCertificate trusted(cert);

    constexpr qint64 kSize = qint64(48) << 20;
    QByteArray seed(4096, '\0');
    for (int i = 0; i < seed.size(); ++i)
        seed[i] = char(i * 7 + 3);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (qint64 done = 0; done < kSize; done += seed.size())
        hash.addData(seed);
    WriteWorking(Rec("template", {{"id", QStringLiteral("1")},
                                  {"filename", QStringLiteral("Big.bt")},
                                  {"version", QStringLiteral("1.0")},
                                  {"hash", QString::fromLatin1(hash.result().toHex())}}));
    fRepository->Read();
    server.Serve(QStringLiteral("Big.v1.0.bt"), seed);
    server.Behave(QStringLiteral("files/Big.v1.0.bt"), "{\"repeat\": " + QByteArray::number(kSize) + "}");
    RApplication::SetHttpTimeoutForTest(120000);

    QString path;
    const int result = fRepository->CheckFileDownloaded(1, path, 0, 1);
    RApplication::SetHttpTimeoutForTest(0);
    ASSERT_EQ(result, 0) << fBoxes.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QFileInfo(path).size(), kSize);
    EXPECT_EQ(CacheEntries(path), QStringList{path});
    EXPECT_GT(gApplication->GetHttpFileHeldPeak(), 0);
    EXPECT_LE(gApplication->GetHttpFileHeldPeak(), 4 * RApplication::kHttpFileBuffer);
}
