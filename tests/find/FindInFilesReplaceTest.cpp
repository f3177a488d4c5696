// Replace in files: each file with hits is replaced and saved in place, the others keep their bytes and times,
// read-only files are listed and left alone, and save failures end the walk with a report.

#include "FindInFilesFixture.h"

#include <QSignalSpy>
#include <utime.h>

namespace {

class FindInFilesReplace : public FindInFilesFixture
{
protected:
    // What sed makes of the file: the expected bytes of a replaced file.
    static QByteArray Sed(const QString& path, const QString& find, const QString& replace)
    {
        QProcess sed;
        sed.start(QStringLiteral("sed"), {QStringLiteral("s/%1/%2/g").arg(find, replace), path});
        EXPECT_TRUE(sed.waitForFinished(60000));
        return sed.readAllStandardOutput();
    }

    static void AgeFile(const QString& path)
    {
        utimbuf times{1000000000, 1000000000};
        ASSERT_EQ(0, ::utime(QFile::encodeName(path).constData(), &times));
    }
};

TEST_F(FindInFilesReplace, FilesWithHitsBecomeWhatSedMakesAndOthersStayAsTheyWere)
{
    QDir().mkpath(fRoot + QStringLiteral("/sub"));
    QByteArray big;
    for (int i = 0; i < 5000; ++i)
        big += "line " + QByteArray::number(i) + (i % 7 == 0 ? " MARK MARK\n" : " plain\n");
    const QStringList withHits = {WriteFile(QStringLiteral("one.txt"), "MARK at start and end MARK"),
                                  WriteFile(QStringLiteral("sub/big.txt"), big)};
    const QString without = WriteFile(QStringLiteral("sub/none.txt"), "no hit here\n");
    AgeFile(without);
    QList<QByteArray> expected;
    for (const QString& path : withHits)
        expected << Sed(path, QStringLiteral("MARK"), QStringLiteral("Zq"));

    StartReplaceInFiles(QStringLiteral("MARK"), QStringLiteral("Zq"));
    QSignalSpy saving(&fFind, &RFind::ShowSavingFile);
    QSignalSpy errors(&fFind, &RFind::ShowSavingFileError);
    RFindRanges ranges;
    EXPECT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 1), 0);
    for (int i = 0; i < withHits.size(); ++i)
        EXPECT_EQ(ReadAll(withHits[i]), expected[i]) << withHits[i].toStdString();
    EXPECT_EQ(ReadAll(without), QByteArray("no hit here\n"));
    EXPECT_EQ(QFileInfo(without).lastModified().toSecsSinceEpoch(), 1000000000);
    EXPECT_EQ(saving.count(), 2);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(ranges.fMatchedFileCount, 2);
    EXPECT_EQ(ranges.fReplaceResults, 1);
}

TEST_F(FindInFilesReplace, AReadOnlyDocumentIsListedWithoutHitsAndUnchanged)
{
    QDir().mkpath(fRoot);
    const QString path = WriteFile(QStringLiteral("locked.txt"), "MARK");
    RFile* document = fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile)).get();
    ASSERT_EQ(document->Open(path, 0), 0);
    document->SetReadOnly(1);
    StartReplaceInFiles(QStringLiteral("MARK"), QStringLiteral("Zq"));
    RFindRanges ranges;
    EXPECT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 1), -1);
    ASSERT_EQ(ranges.GetNumRecords(), 1);
    EXPECT_EQ(ranges.GetRecord(0)->fHits.GetCount(), 0);
    EXPECT_EQ(ReadAll(path), QByteArray("MARK"));
    EXPECT_EQ(Contents(document), QByteArray("MARK"));
}

TEST_F(FindInFilesReplace, AnOpenModifiedDocumentIsReplacedInAndSaved)
{
    QDir().mkpath(fRoot);
    const QString path = WriteFile(QStringLiteral("open.txt"), "head MARK tail");
    RFile* document = fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile)).get();
    ASSERT_EQ(document->Open(path, 0), 0);
    document->InsertBytes(0, 5, reinterpret_cast<const unsigned char*>("MARK "), 0, -1);
    StartReplaceInFiles(QStringLiteral("MARK"), QStringLiteral("Zq"));
    RFindRanges ranges;
    EXPECT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 1), 0);
    ASSERT_EQ(ranges.GetNumRecords(), 1);
    EXPECT_EQ(ranges.GetRecord(0)->fFileWasOpen, 1);
    EXPECT_EQ(Contents(document), QByteArray("Zq head Zq tail"));
    EXPECT_EQ(ReadAll(path), QByteArray("Zq head Zq tail"));
    EXPECT_FALSE(document->IsModified());
}

TEST_F(FindInFilesReplace, NoTemporaryNameReportsTheFileAndEndsTheWalk)
{
    QDir().mkpath(fRoot + QStringLiteral("/sub"));
    // Each file needs a temporary file: the bytes after the hit move.
    const QString first = WriteFile(QStringLiteral("first.txt"), "MARK" + QByteArray(64 << 20, 'x'));
    const QString second = WriteFile(QStringLiteral("sub/second.txt"), "MARK" + QByteArray(64 << 20, 'x'));
    fFind.SetTempFileName([](const QString&, Rint64) { return QString(); });
    StartReplaceInFiles(QStringLiteral("MARK"), QStringLiteral("Zq"));
    QSignalSpy errors(&fFind, &RFind::ShowSavingFileError);
    RFindRanges ranges;
    EXPECT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 1), 0);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toString(), first);
    EXPECT_EQ(errors[0][1].toInt(), -2);
    EXPECT_EQ(ranges.GetNumRecords(), 1);
    EXPECT_EQ(ReadAll(first).left(4), QByteArray("MARK"));
    EXPECT_EQ(ReadAll(second).left(4), QByteArray("MARK"));
}

TEST_F(FindInFilesReplace, FileNamesAreReportedAtMostEveryQuarterSecond)
{
    QDir().mkpath(fRoot);
    for (int i = 0; i < 10; ++i)
        WriteFile(QStringLiteral("f%1.txt").arg(i), "MARK");
    // Each look at the clock is 100 ms later: a name every third look at most.
    fFind.SetClock([this] { return fNow += 100; });
    StartReplaceInFiles(QStringLiteral("MARK"), QStringLiteral("Zq"));
    QSignalSpy searching(&fFind, &RFind::ShowSearchingFile);
    QSignalSpy saving(&fFind, &RFind::ShowSavingFile);
    RFindRanges ranges;
    EXPECT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 1), 0);
    EXPECT_EQ(saving.count(), 10);
    EXPECT_GE(searching.count(), 1);
    EXPECT_LT(searching.count(), 10);
}

} // namespace
