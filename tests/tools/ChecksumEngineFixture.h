#pragma once

// Shared by the checksum engine tests: the file engine started around each test, a progress, a fake main window for
// the status bar, and an I/O seam that counts the bytes read and can fail or cancel on a chosen read.

#include "MessagesTestSupport.h"
#include "RCache.h"
#include "RChecksum.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFileIO.h"
#include "RProgress.h"
#include "RSettings.h"
#include "TestFiles.h"

#include <QByteArray>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

// Named apart from the line-index fixture's counter, which the same test binary links.
class ChecksumCountingIO : public RFileIO
{
public:
    std::atomic<Rint64> bytesRead{0};
    std::atomic<int> reads{0};
    int failFromRead = -1;        // this read and every later one comes back empty, as from a truncated file
    std::function<void()> onRead; // runs after every read

    Rint64 PRead(int fd, void* buffer, Rint64 count, Rint64 offset) override
    {
        const int number = reads++;
        Rint64 got = 0;
        if (failFromRead < 0 || number < failFromRead)
            got = RFileIO::PRead(fd, buffer, count, offset);
        if (got > 0)
            bytesRead += got;
        if (onRead)
            onRead();
        return got;
    }
};

inline QByteArray RandomBytes(qsizetype size, unsigned seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    std::mt19937 random(seed);
    for (char& c : bytes)
        c = char(random() >> 7);
    return bytes;
}

class ChecksumEngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fSavedSettings = *gSettings;
        R_InitDataEngine();
        gSettings->swapDir = fDir.Path(QStringLiteral("swap"));
        R_SetFileIO(&fIO);
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        R_SetMainWindowLink(&fWindow);
    }

    void TearDown() override
    {
        R_SetMainWindowLink(nullptr);
        fFiles.clear();
        if (fOwnProgress)
            RProgress::DestroyProgress();
        R_ShutdownDataEngine();
        R_SetFileIO(nullptr);
        *gSettings = fSavedSettings;
    }

    RFile* Open(const QByteArray& bytes)
    {
        const QString path = fDir.Write(QStringLiteral("file%1.bin").arg(fFiles.size()), bytes);
        fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        RFile* file = fFiles.back().get();
        EXPECT_EQ(0, file->Open(path, 0));
        return file;
    }

    // The status-bar warnings shown so far.
    QStringList Warnings() const
    {
        QStringList texts;
        for (const FakeMainWindow::Call& call : fWindow.calls) {
            if (call.what == QLatin1String("warning"))
                texts << call.text;
        }
        return texts;
    }

    // The hex text of the only result.
    static QByteArray OnlyHex(const RChecksum& checksum, int index = 0)
    {
        EXPECT_EQ(1, checksum.GetNumResults());
        const RChecksumResult* result = checksum.GetResult(0);
        return result ? QByteArray(result->hex[index].get()) : QByteArray();
    }

    TestDir fDir;
    ChecksumCountingIO fIO;
    FakeMainWindow fWindow;
    std::vector<std::unique_ptr<RFile>> fFiles;
    bool fOwnProgress = false;

private:
    RSettings fSavedSettings;
};
