// Reading files that end early or carry impossible counts.
#include "RSettingsStream.h"
#include "RStringList.h"
#include "TestFiles.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZYQ_HAVE_MALLOC_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZYQ_HAVE_MALLOC_HOOKS 1
#endif
#endif

#ifdef ZYQ_HAVE_MALLOC_HOOKS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

#ifdef ZYQ_HAVE_MALLOC_HOOKS
std::atomic<bool> gRecording{false};
std::atomic<size_t> gAllocated{0};

void OnMalloc(const volatile void*, size_t size)
{
    if (gRecording.load(std::memory_order_relaxed))
        gAllocated.fetch_add(size, std::memory_order_relaxed);
}

void OnFree(const volatile void*) {}
#endif

// Total bytes allocated while fn ran; 0 in a build without sanitizer hooks, where it cannot be measured.
size_t AllocatedDuring(const std::function<void()>& fn)
{
#ifdef ZYQ_HAVE_MALLOC_HOOKS
    static const int installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    (void)installed;
    gAllocated = 0;
    gRecording = true;
    fn();
    gRecording = false;
    return gAllocated;
#else
    fn();
    return 0;
#endif
}

// A stream whose size cannot be queried and that cannot seek.
class PipeStream
{
public:
    explicit PipeStream(const QByteArray& bytes)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        // Test inputs are far below the pipe's capacity, so this does not block.
        const bool written = write(fds[1], bytes.constData(), size_t(bytes.size())) == bytes.size();
        close(fds[1]);
        fFile = fdopen(fds[0], "rb");
        if (!fFile)
            close(fds[0]);
        if (!written && fFile) {
            std::fclose(fFile);
            fFile = nullptr;
        }
    }
    ~PipeStream()
    {
        if (fFile)
            std::fclose(fFile);
    }
    PipeStream(const PipeStream&) = delete;
    PipeStream& operator=(const PipeStream&) = delete;

    FILE* f() const { return fFile; }

private:
    FILE* fFile = nullptr;
};

struct NumberReader
{
    const char* name;
    int width;
    std::function<bool(FILE*)> readLeavesSentinel;
};

template <typename T, typename R> NumberReader Reader(const char* name, T sentinel, R read)
{
    return {name, int(sizeof(T)), [=](FILE* f) {
                T value = sentinel;
                return read(&value, f) == 0 && value == sentinel;
            }};
}

#define LIFT(fn) [](auto&&... a) { return fn(std::forward<decltype(a)>(a)...); }

TEST(SettingsStreamEof, NumberReadersKeepDestinationWhenCutOff)
{
    const NumberReader readers[] = {
        Reader("int", -77, LIFT(R_ReadInt)),
        Reader("unsigned int", 77u, LIFT(R_ReadInt)),
        Reader("int64", Rint64(-77), LIFT(R_ReadInt64)),
        Reader("uint64", Ruint64(77), LIFT(R_ReadUInt64)),
        Reader("offset", Rint64(77), LIFT(R_ReadOffset)),
        Reader("float", 7.5f, LIFT(R_ReadFloat)),
        Reader("double", -7.5, LIFT(R_ReadDouble)),
        Reader("short", (unsigned short)77, LIFT(R_ReadShort)),
        Reader("byte", (unsigned char)77, LIFT(R_ReadByte)),
        Reader("colour", RColor(-1), LIFT(R_ReadColor)),
    };
    for (const NumberReader& r : readers) {
        for (int left = 0; left < r.width; ++left) {
            SCOPED_TRACE(std::string(r.name) + " with bytes left: " + std::to_string(left));
            MemStream m(QByteArray(left, '\x11'));
            EXPECT_TRUE(r.readLeavesSentinel(m.f()));
            EXPECT_TRUE(r.readLeavesSentinel(m.f())) << "a second read past the end";
        }
    }
}

TEST(SettingsStreamEof, RecordValuesKeepDestinationWhenCutOff)
{
    {
        MemStream m(Hex("0a000000 14000000 64000000 3200"));
        const QRect before(1, 2, 3, 4);
        QRect rect = before;
        EXPECT_EQ(R_ReadRect(&rect, m.f()), 0);
        EXPECT_EQ(rect, before);
    }
    {
        MemStream m(Hex("e8030000000000"));
        const QDateTime before = QDateTime::fromMSecsSinceEpoch(5000);
        QDateTime date = before;
        R_ReadDate(&date, m.f());
        EXPECT_EQ(date, before);
    }
    {
        MemStream m(QByteArray("%CFG") + Hex("7542"));
        int version = 3;
        EXPECT_TRUE(R_ReadTag("%CFG", m.f(), &version));
        EXPECT_EQ(version, 3);
    }
}

TEST(SettingsStreamShort, NegativeStringCountConsumesOnlyTheCount)
{
    MemStream m(Hex("fbffffff 4100"));
    QString s = QStringLiteral("old");
    EXPECT_EQ(R_ReadString(&s, m.f()), 1);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(std::ftell(m.f()), 4);
    unsigned short next = 0;
    R_ReadShort(&next, m.f());
    EXPECT_EQ(next, 0x41);
}

TEST(SettingsStreamShort, StringEmptiesDestinationWithoutCount)
{
    for (const char* bytes : {"00000000", "0300", ""}) {
        SCOPED_TRACE(bytes);
        MemStream m(Hex(bytes));
        QString s = QStringLiteral("old");
        R_ReadString(&s, m.f());
        EXPECT_TRUE(s.isEmpty());
    }
}

TEST(SettingsStreamShort, StringPaddedWithZeroUnits)
{
    MemStream m(Hex("03000000 61006200"));
    QString s;
    EXPECT_EQ(R_ReadString(&s, m.f()), 0);
    EXPECT_EQ(s, QString::fromUtf16(u"ab\0", 3));
}

TEST(SettingsStreamShort, StringListAppendsToExistingStrings)
{
    MemStream m(Hex("03000000 01000000 6300 00000000 01000000 6500"));
    QList<QString> list{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(R_ReadStringList(&list, m.f()), 1);
    EXPECT_EQ(list, (QList<QString>{"a", "b", "c", "", "e"}));
}

TEST(SettingsStreamShort, StringListWithoutCountIsUntouched)
{
    MemStream m(Hex("0300"));
    QList<QString> list{QStringLiteral("a")};
    EXPECT_EQ(R_ReadStringList(&list, m.f()), 0);
    EXPECT_EQ(list, QList<QString>{"a"});
}

TEST(SettingsStreamShort, ListFillsCountWithEmptyEntries)
{
    MemStream m(Hex("03000000 01000000 7800"));
    RStringList list;
    list.Add(QStringLiteral("stale"));
    EXPECT_EQ(R_ReadList(&list, m.f()), 0);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(*list.Get(0), QStringLiteral("x"));
    EXPECT_TRUE(list.Get(1)->isEmpty());
    EXPECT_TRUE(list.Get(2)->isEmpty());
}

TEST(SettingsStreamShort, ListEmptiedWhenCountMissing)
{
    MemStream m;
    RStringList list;
    list.Add(QStringLiteral("stale"));
    R_ReadList(&list, m.f());
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(SettingsStreamShort, ByteBlockZeroPadded)
{
    MemStream m(Hex("05000000 010203"));
    unsigned char* data = nullptr;
    int length = 0;
    EXPECT_EQ(R_ReadBytes(&data, &length, m.f()), 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data), length), Hex("0102030000"));
    delete[] data;
}

TEST(SettingsStreamShort, ByteBlockWithoutPositiveLengthMakesNoBuffer)
{
    struct
    {
        const char* bytes;
        int length;
    } cases[] = {{"00000000ff", 0}, {"fdffffffff", -3}, {"0100", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        MemStream m(Hex(c.bytes));
        unsigned char sentinel = 0;
        unsigned char* data = &sentinel;
        int length = 99;
        R_ReadBytes(&data, &length, m.f());
        EXPECT_EQ(data, &sentinel);
        EXPECT_EQ(length, c.length);
    }
}

TEST(SettingsStreamShort, LongByteBlockReadsWhole)
{
    QByteArray block(5000, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 7);
    MemStream m;
    R_WriteBytes(block.constData(), int(block.size()), m.f());
    std::rewind(m.f());
    unsigned char* data = nullptr;
    int length = 0;
    EXPECT_EQ(R_ReadBytes(&data, &length, m.f()), 1);
    ASSERT_EQ(length, block.size());
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data), length), block);
    delete[] data;
}

// Below 1024 a count is honoured even when the file cannot fill it; from 1024 only what the file holds is kept.
// A run of ints is one value after another: written from a list or an array alike, and read back until the first
// one the stream cannot hold, which and everything after it keep what they held.
TEST(SettingsStreamShort, IntRunStopsAtTheCut)
{
    MemStream m;
    const int array[] = {3, 4};
    ASSERT_TRUE(R_WriteInts({1, -2}, m.f()));
    ASSERT_TRUE(R_WriteInts(array, m.f()));
    EXPECT_EQ(m.Bytes().toHex(), Hex("01000000 feffffff 03000000 04000000").toHex());

    std::rewind(m.f());
    int whole[4] = {};
    EXPECT_TRUE(R_ReadInts(whole, m.f()));
    EXPECT_EQ(std::vector<int>(std::begin(whole), std::end(whole)), (std::vector<int>{1, -2, 3, 4}));

    MemStream cut(Hex("05000000 0600"));
    int partial[3] = {7, 8, 9};
    EXPECT_FALSE(R_ReadInts(partial, cut.f()));
    EXPECT_EQ(std::vector<int>(std::begin(partial), std::end(partial)), (std::vector<int>{5, 8, 9}));
}

TEST(SettingsStreamShort, TrustedCountBoundary)
{
    const QByteArray units = QByteArray(2000, 'a'); // 1000 units
    for (int count : {1023, 1024}) {
        SCOPED_TRACE(count);
        const int expected = count < 1024 ? count : 1000;
        QByteArray file;
        file.append(char(count & 0xff)).append(char(count >> 8)).append(2, '\0');
        {
            MemStream m(file + units);
            QString s;
            R_ReadString(&s, m.f());
            EXPECT_EQ(s.size(), expected);
            EXPECT_EQ(s.at(999), QChar(0x6161));
        }
        {
            MemStream m(file + units.left(1000));
            unsigned char* data = nullptr;
            int length = 0;
            R_ReadBytes(&data, &length, m.f());
            EXPECT_EQ(length, expected);
            delete[] data;
        }
        {
            MemStream m(file + Hex("01000000 7800"));
            QList<QString> list;
            R_ReadStringList(&list, m.f());
            EXPECT_EQ(list.size(), count < 1024 ? count : 1);
        }
    }
}

enum class StreamKind
{
    File,
    Pipe
};

void PrintTo(StreamKind kind, std::ostream* os)
{
    *os << (kind == StreamKind::File ? "file" : "pipe");
}

class SettingsStreamHostile : public testing::TestWithParam<StreamKind>
{
protected:
    // Opens the bytes as the parameter's kind of stream.
    FILE* Open(const QByteArray& bytes)
    {
        if (GetParam() == StreamKind::File) {
            fMem = std::make_unique<MemStream>(bytes);
            return fMem->f();
        }
        fPipe = std::make_unique<PipeStream>(bytes);
        return fPipe->f();
    }

    // Generous next to the 12 bytes of the file (stdio's own buffer is made on the first read), tiny next to
    // anything sized by the count.
    static constexpr size_t kAllocationLimit = 64 * 1024;

private:
    std::unique_ptr<MemStream> fMem;
    std::unique_ptr<PipeStream> fPipe;
};

TEST_P(SettingsStreamHostile, StringKeepsOnlyUnitsPresent)
{
    FILE* f = Open(Hex("ffffff7f 6100620063006400"));
    ASSERT_NE(f, nullptr);
    QString s;
    int result = -1;
    EXPECT_LT(AllocatedDuring([&] { result = R_ReadString(&s, f); }), kAllocationLimit);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(s, QStringLiteral("abcd"));
}

TEST_P(SettingsStreamHostile, ListsStopAtEndOfStream)
{
    const QByteArray file = Hex("ffffff7f 02000000 68006900");
    {
        FILE* f = Open(file);
        ASSERT_NE(f, nullptr);
        QList<QString> list{QStringLiteral("kept")};
        int result = -1;
        EXPECT_LT(AllocatedDuring([&] { result = R_ReadStringList(&list, f); }), kAllocationLimit);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(list, (QList<QString>{"kept", "hi"}));
    }
    {
        FILE* f = Open(file);
        ASSERT_NE(f, nullptr);
        RStringList list;
        EXPECT_LT(AllocatedDuring([&] { R_ReadList(&list, f); }), kAllocationLimit);
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(*list.Get(0), QStringLiteral("hi"));
    }
}

TEST_P(SettingsStreamHostile, ByteBlockCutToBytesPresent)
{
    FILE* f = Open(Hex("ffffff7f 0102030405060708"));
    ASSERT_NE(f, nullptr);
    unsigned char* data = nullptr;
    int length = 0;
    int result = -1;
    EXPECT_LT(AllocatedDuring([&] { result = R_ReadBytes(&data, &length, f); }), kAllocationLimit);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(length, 8);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data), length), Hex("0102030405060708"));
    delete[] data;
}

TEST_P(SettingsStreamHostile, ByteBlockWithNothingPresentMakesNoBuffer)
{
    FILE* f = Open(Hex("ffffff7f"));
    ASSERT_NE(f, nullptr);
    unsigned char sentinel = 0;
    unsigned char* data = &sentinel;
    int length = -1;
    EXPECT_LT(AllocatedDuring([&] { R_ReadBytes(&data, &length, f); }), kAllocationLimit);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(data, &sentinel);
}

INSTANTIATE_TEST_SUITE_P(, SettingsStreamHostile, testing::Values(StreamKind::File, StreamKind::Pipe),
                         [](const testing::TestParamInfo<StreamKind>& info) {
                             return info.param == StreamKind::File ? "File" : "Pipe";
                         });

} // namespace
