#include "RCompare.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RepositoryFixture.h"

#include <JlCompress.h>
#include <QCoreApplication>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

const QByteArray kV1 = "struct A { int x; } a;\n// version one of the template, long enough to diff well\n";
const QByteArray kV2 = "struct A { int x; int y; } a;\n// version one of the template, long enough to diff well\n";

// The binary difference from one text to another, as the repository publishes it.
QByteArray MakeDiff(const QByteArray& from, const QByteArray& to)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a");
    const QString b = dir.filePath("b");
    const QString patch = dir.filePath("p");
    for (const auto& [path, bytes] : {std::pair{a, from}, std::pair{b, to}}) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    std::unique_ptr<RFile> fa(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    std::unique_ptr<RFile> fb(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    if (fa->Open(a, 1) == -1 || fb->Open(b, 1) == -1)
        return {};
    RCompare compare;
    if (compare.CompareFiles(1, fa.get(), fb.get(), 0, from.size(), 0, to.size(), 10000, 8, 512, 0, 0) != 0 ||
        compare.OutputBinaryDiff(patch) != 0)
        return {};
    QFile file(patch);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

using RepoDownload = RepositoryFixture;

TEST_F(RepoDownload, CacheThenDownloadThenCacheAgain)
{
    WriteWorking(Published(1, "A.bt", "1.0", kV1));
    fRepository->Read();
    QString path;
    ASSERT_EQ(fRepository->CheckFileDownloaded(1, path, 0, 1), 0);
    EXPECT_EQ(path, Cache("A.v1.0.bt"));
    EXPECT_EQ(ReadAll(path), kV1);
    EXPECT_EQ(fServer.Count("GET", "/files/A.v1.0.bt"), 1);
    // Cached with the right hash: no request.
    ASSERT_EQ(fRepository->CheckFileDownloaded(1, path, 0, 1), 0);
    EXPECT_EQ(fServer.Log().size(), 1);
    // Changed on disk: fetched again.
    WriteAll(path, "tampered");
    ASSERT_EQ(fRepository->CheckFileDownloaded(1, path, 0, 1), 0);
    EXPECT_EQ(ReadAll(path), kV1);
    EXPECT_EQ(fServer.Count("GET", "/files/A.v1.0.bt"), 2);
}

TEST_F(RepoDownload, ShippedArchiveNeedsNoRequest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteAll(dir.filePath("A.v1.0.bt"), kV1));
    ASSERT_TRUE(JlCompress::compressFiles(Path("data/ZyqRepository.zip"), {dir.filePath("A.v1.0.bt")}));
    WriteWorking(Published(1, "A.bt", "1.0", kV1));
    fServer.Unserve("A.v1.0.bt");
    fRepository->Read();
    QString path;
    ASSERT_EQ(fRepository->CheckFileDownloaded(1, path, 0, 1), 0);
    EXPECT_EQ(ReadAll(path), kV1);
    EXPECT_TRUE(fServer.Log().isEmpty());
}

TEST_F(RepoDownload, AlteredBytesAreNeverUsed)
{
    WriteWorking(Published(1, "A.bt", "1.0", kV1));
    fServer.Serve("A.v1.0.bt", "altered");
    fRepository->Read();
    QString path;
    EXPECT_EQ(fRepository->CheckFileDownloaded(1, path, 1, 1), -1);
    EXPECT_EQ(fBoxes.texts, QStringList{"Error: The file 'A.v1.0.bt' was successfully downloaded but the file hashes "
                                        "did not properly match. The operation could not be completed."});
    EXPECT_FALSE(QFile::exists(fRepository->GetRepositoryTempDir(1) + "A.v1.0.bt"));
}

TEST_F(RepoDownload, DifferenceRebuildsFromTheCachedBase)
{
    const QByteArray diff = MakeDiff(kV1, kV2);
    ASSERT_FALSE(diff.isEmpty());
    fServer.Serve("A.v1.0-v2.0.bt.bdiff", diff);
    WriteWorking(
        Published(1, "A.bt", "1.0", kV1) +
        Published(2, "A.bt", "2.0", kV2)
            .replace(
                "</template>",
                ("<updatesversion>1.0</updatesversion><diffhash>" + Sha1(diff) + "</diffhash></template>").toUtf8()));
    WriteAll(Cache("A.v1.0.bt"), kV1);
    fRepository->Read();
    QString path;
    ASSERT_EQ(fRepository->CheckFileDownloaded(2, path, 0, 1), 0);
    EXPECT_EQ(ReadAll(path), kV2);
    EXPECT_EQ(fServer.Count("GET", "/files/A.v1.0-v2.0.bt.bdiff"), 1);
    EXPECT_EQ(fServer.Count("GET", "/files/A.v2.0.bt"), 0);
}

// A damaged difference, a missing base or a record that names itself as its base: the whole file instead.
TEST_F(RepoDownload, FallsBackToTheWholeFile)
{
    const QByteArray diff = MakeDiff(kV1, kV2);
    QByteArray hostile = diff;
    hostile[hostile.size() - 1] = char(hostile[hostile.size() - 1] ^ 0x55);
    fServer.Serve("A.v1.0-v2.0.bt.bdiff", hostile);
    auto upgraded = [&](int id, const char* from, const QByteArray& patch) {
        return Published(id, "A.bt", "2.0", kV2)
            .replace("</template>", (QStringLiteral("<updatesversion>") + from + "</updatesversion><diffhash>" +
                                     Sha1(patch) + "</diffhash></template>")
                                        .toUtf8());
    };
    // The hostile patch carries a hash of its own bytes: it passes the download check, the rebuilt file does not.
    WriteWorking(Published(1, "A.bt", "1.0", kV1) + upgraded(2, "1.0", hostile));
    WriteAll(Cache("A.v1.0.bt"), kV1);
    fRepository->Read();
    QString path;
    ASSERT_EQ(fRepository->CheckFileDownloaded(2, path, 0, 1), 0);
    EXPECT_EQ(ReadAll(path), kV2);
    EXPECT_EQ(fServer.Count("GET", "/files/A.v2.0.bt"), 1);

    fServer.ClearLog();
    QFile::remove(path);
    WriteWorking(upgraded(2, "1.5", diff)); // no base record
    fRepository->Read();
    ASSERT_EQ(fRepository->CheckFileDownloaded(2, path, 0, 1), 0);
    EXPECT_EQ(fServer.Count("GET", "/files/A.v2.0.bt"), 1);

    fServer.ClearLog();
    QFile::remove(path);
    WriteWorking(upgraded(2, "2.0", diff)); // its own base
    fRepository->Read();
    ASSERT_EQ(fRepository->CheckFileDownloaded(2, path, 0, 1), 0);
    EXPECT_EQ(fServer.Count("GET", "/files/A.v2.0-v2.0.bt.bdiff"), 0);
    EXPECT_EQ(fServer.Count("GET", "/files/A.v2.0.bt"), 1);
}

TEST_F(RepoDownload, TemporaryCopyLiesInTheTemporaryFolder)
{
    WriteWorking(Published(1, "A.bt", "1.0", kV1));
    fRepository->Read();
    QString path;
    ASSERT_EQ(fRepository->CheckFileDownloaded(1, path, 1, 1), 0);
    EXPECT_EQ(path, Path("tmp/ZyqRepos/A.v1.0.bt"));
    EXPECT_NE(path, Cache("A.v1.0.bt"));
    EXPECT_EQ(ReadAll(path), kV1);
}

// The versioned name travels as one percent-encoded path segment.
TEST_F(RepoDownload, NamesWithSpecialCharactersReachTheServerAsTheyAre)
{
    WriteWorking(Published(1, "A #1% b.bt", "1.0", kV1));
    fRepository->Read();
    QString path;
    ASSERT_EQ(fRepository->CheckFileDownloaded(1, path, 0, 1), 0);
    EXPECT_EQ(ReadAll(path), kV1);
    const QList<QJsonObject> log = fServer.Log();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value("path").toString(), "/files/A #1% b.v1.0.bt");
    EXPECT_EQ(log[0].value("rawPath").toString(), "/files/A%20%231%25%20b.v1.0.bt");
}

// Every record of the shipped catalogue comes out of the shipped archive with its SHA-1, without a request.
TEST_F(RepoDownload, ShippedCatalogueMatchesItsArchive)
{
    // The program's data folder of this build: bin/Data beside tests/.
    const QString data = QCoreApplication::applicationDirPath() + "/../../bin/Data";
    for (const char* name : {"ZyqRepository.xml", "ZyqRepository.zip"})
        ASSERT_TRUE(QFile::copy(data + "/" + name, Path("data/") + name)) << name;
    fRepository->Read();
    ASSERT_GE(fRepository->GetNumChangeRecords(), 4);
    EXPECT_EQ(fRepository->GetLocalID(), fRepository->GetLatestID());
    QStringList names;
    for (int i = 0; i < fRepository->GetNumChangeRecords(); ++i) {
        RChangeRecord* record = fRepository->GetChangeRecord(i);
        QString path;
        EXPECT_EQ(fRepository->CheckFileDownloaded(record, path, 0, 1), 0) << record->filename.toStdString();
        names << record->filename + " " + record->version;
    }
    EXPECT_TRUE(fServer.Log().isEmpty());
    for (const char* wanted :
         {"ZIP.bt 1.0", "BMP.bt 2.2", "BMP.bt 2.3", "WAV.bt 1.0", "BMP.bt 2.4", "WAV.bt 1.1", "ZIP.bt 1.1",
          "Zyq.bt 1.0", "CPP.bt 1.0", "PHP.bt 1.0", "XML.bt 1.0", "HTML.bt 1.0", "Randomize.zsc 1.0", "IsASCII.zsc 1.0",
          "MultiplePaste.zsc 1.0", "SplitFile.zsc 1.0", "JoinFile.zsc 1.0"})
        EXPECT_TRUE(names.contains(QLatin1String(wanted))) << wanted;
    // The shipped BMP.bt is the newest of the three.
    EXPECT_EQ(fRepository->FindChangeRecord(0, "BMP.bt", QString(), 0, 1, 1)->version, "2.4");
}
