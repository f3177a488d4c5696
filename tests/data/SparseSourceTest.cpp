#include "DataEngineFixture.h"

// A big sparse file reads its holes as zeros without a system call, and never once its own writes may have filled
// them.

namespace {

constexpr Rint64 kMiB = Rint64(1) << 20;
constexpr Rint64 kSize = 512 * kMiB;
constexpr Rint64 kDataAt = 300 * kMiB;

class SparseSource : public EngineFixture
{
protected:
    // 512 MiB with four bytes at the start and four at 300 MiB; the rest never written.
    QString MakeSparse()
    {
        const QString path = fDir.Path(QStringLiteral("sparse.bin"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("head");
        EXPECT_TRUE(out.seek(kDataAt));
        out.write("data");
        EXPECT_TRUE(out.resize(kSize));
        return path;
    }
    std::string Read(RFile* file, Rint64 position, Rint64 count)
    {
        std::string bytes(size_t(count), '?');
        EXPECT_EQ(file->ReadDataFromSource(reinterpret_cast<unsigned char*>(bytes.data()), position, count, nullptr),
                  0);
        return bytes;
    }
};

TEST_F(SparseSource, HolesReadAsZerosWithoutASystemCall)
{
    RFile* file = OpenFile(MakeSparse());
    ASSERT_EQ(file->GetSize(), kSize);
    const std::string zeros(4, '\0');
    EXPECT_EQ(Read(file, 0, 4), "head");
    EXPECT_EQ(Read(file, kDataAt, 4), "data");
    // Straddling the data's edge reads the source itself.
    EXPECT_EQ(Read(file, kDataAt - 2, 4), std::string(2, '\0') + "da");
    const int before = fIO.reads;
    EXPECT_EQ(Read(file, 100 * kMiB, 4), zeros);
    EXPECT_EQ(Read(file, kSize - 4, 4), zeros);
    EXPECT_EQ(fIO.reads, before);

    // The same through the file's reads around the cache.
    unsigned char bytes[4] = {1, 1, 1, 1};
    EXPECT_EQ(file->ReadBytes(200 * kMiB, 4, bytes, 0), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), zeros);
    EXPECT_EQ(fIO.reads, before);
}

TEST_F(SparseSource, WritingThroughTheDescriptorGivesTheMapUp)
{
    RFile* file = OpenFile(MakeSparse());
    ASSERT_EQ(file->ReopenHandle(1), 0);
    EXPECT_EQ(Read(file, 400 * kMiB, 3), std::string(3, '\0'));
    const unsigned char text[] = {'x', 'y', 'z'};
    ASSERT_EQ(file->WriteDataToSource(text, 400 * kMiB, 3, nullptr), 0);
    EXPECT_EQ(Read(file, 400 * kMiB, 3), "xyz");
    const int before = fIO.reads;
    EXPECT_EQ(Read(file, 100 * kMiB, 3), std::string(3, '\0'));
    EXPECT_GT(fIO.reads, before);
}

} // namespace
