#pragma once

// Files from bytes searched by a real engine, and a naive scanner to check it against.

#include "LinefeedsFixture.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFileIO.h"
#include "RFind.h"
#include "RFindRanges.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <vector>

// A source whose reads fail when they cover one offset.
class FailingIO : public CountingIO
{
public:
    std::atomic<Rint64> failAt{-1};

    Rint64 PRead(int fd, void* buffer, Rint64 count, Rint64 offset) override
    {
        const Rint64 at = failAt;
        if (at >= offset && at < offset + count)
            return -1;
        return CountingIO::PRead(fd, buffer, count, offset);
    }
};

struct Hit
{
    Rint64 start, size;
    bool operator==(const Hit&) const = default;
};

inline void PrintTo(const Hit& h, std::ostream* os)
{
    *os << "(" << h.start << ", " << h.size << ")";
}

class FindFixture : public LinefeedsFixture
{
protected:
    void SetUp() override
    {
        LinefeedsFixture::SetUp();
        R_SetFileIO(&fFailIO);
    }

    // On disk, for the tests that read through the I/O seam. A write the disk had no room for would leave an empty
    // file that finds nothing: that shows as what it is.
    RFile* OpenBytes(const QByteArray& bytes)
    {
        RFile* file = LinefeedsFixture::OpenBytes(bytes);
        EXPECT_EQ(file->GetSize(), bytes.size()) << "the test file was not written whole: is its disk full?";
        return file;
    }

    // A new document holding the bytes in memory, for the tests of what is searched rather than how it is read:
    // no temporary file, so a disk that fills up cannot empty what they search.
    RFile* BytesInMemory(const QByteArray& bytes)
    {
        fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        RFile* file = fFiles.back().get();
        EXPECT_EQ(file->Create(QStringLiteral("m%1.txt").arg(fFiles.size()), 0), 0);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        if (!bytes.isEmpty())
            EXPECT_EQ(file->InsertBytes(0, bytes.size(), data, 0, -1), bytes.size());
        return file;
    }

    // Prepares a find over the whole file (or the range given) with the options' defaults changed by the caller.
    void Start(RFile* file, const QString& value, int type = RFind::kTypeText, int charSet = 1, int byteOrder = 0,
               Rint64 start = 0, Rint64 size = -1)
    {
        fFind.StartFind(nullptr, fOptions, value, nullptr, 0, type, byteOrder, charSet, start,
                        size < 0 ? file->GetSize() - start : size, file);
    }

    void StartReplace(RFile* file, const QString& value, const QString& replacement, int type = RFind::kTypeText,
                      int charSet = 1)
    {
        fFind.StartReplace(nullptr, fOptions, value, nullptr, 0, type, replacement, nullptr, 0, type, 0, charSet, 0,
                           file->GetSize(), file);
    }

    // Every hit of the current record, in list order.
    static std::vector<Hit> Hits(RFindRanges& ranges)
    {
        std::vector<Hit> hits;
        RFindRecord* record = ranges.GetRecord(ranges.GetCurrentRecord());
        if (!record)
            return hits;
        RRangeList::Locker lock(record->fHits);
        for (int i = 0; i < record->fHits.GetCount(); ++i)
            hits.push_back({record->fHits.Get(i)->start, record->fHits.Get(i)->size});
        return hits;
    }

    static QByteArray Contents(RFile* file)
    {
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    FailingIO fFailIO;
    RFindOptions fOptions{1};
    RFind fFind;
};
