#include "RUtilCore.h"
#include "TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>

TEST(CStringsStream, GetFileSizeLeavesTheStreamAtTheStart)
{
    MemStream stream(QByteArray("hello world"));
    ASSERT_NE(stream.f(), nullptr);
    ASSERT_EQ(R_FSeek(stream.f(), 5, SEEK_SET), 0);
    EXPECT_EQ(R_GetFileSize(stream.f()), 11);
    EXPECT_EQ(R_FTell(stream.f()), 0);
    EXPECT_EQ(std::fgetc(stream.f()), 'h');

    MemStream empty;
    EXPECT_EQ(R_GetFileSize(empty.f()), 0);
    EXPECT_EQ(std::fgetc(empty.f()), EOF);
}

TEST(CStringsStream, PositionsBeyondFourGiB)
{
    // A sparse file: extending it costs no disk space.
    MemStream stream;
    FILE* f = stream.f();
    ASSERT_NE(f, nullptr);
    const Rint64 fiveGiB = Rint64(5) << 30;
    const Rint64 past4GiB = (Rint64(4) << 30) + 10;
    ASSERT_EQ(R_FTruncate(f, fiveGiB), 0);
    EXPECT_EQ(R_GetFileSize(f), fiveGiB);

    ASSERT_EQ(R_FSeek(f, past4GiB, SEEK_SET), 0);
    EXPECT_EQ(R_FTell(f), past4GiB);
    ASSERT_EQ(std::fputc('Z', f), 'Z');
    ASSERT_EQ(R_FSeek(f, -1, SEEK_CUR), 0);
    EXPECT_EQ(R_FTell(f), past4GiB);
    EXPECT_EQ(std::fgetc(f), 'Z');

    ASSERT_EQ(R_FSeek(f, -5, SEEK_END), 0);
    EXPECT_EQ(R_FTell(f), fiveGiB - 5);

    EXPECT_EQ(R_FSeek(f, -1, SEEK_SET), -1);

    ASSERT_EQ(R_FTruncate(f, 0), 0);
    EXPECT_EQ(R_GetFileSize(f), 0);
}

TEST(CStringsStream, TruncateFlushesPendingWritesFirst)
{
    // Unflushed bytes written after the cut would grow the file again.
    MemStream stream;
    FILE* f = stream.f();
    ASSERT_EQ(std::fwrite("abcdef", 1, 6, f), 6u);
    ASSERT_EQ(R_FTruncate(f, 3), 0);
    EXPECT_EQ(stream.Bytes(), QByteArray("abc"));

    ASSERT_EQ(R_FTruncate(f, 5), 0);
    EXPECT_EQ(stream.Bytes(), QByteArray("abc\0\0", 5));
}
