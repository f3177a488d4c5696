// The bookmark file: its layout, reading the records and loading each set's block on demand, the upgrade of older
// versions, a failed write that keeps the old file, and damaged files.

#include "ConfigFixture.h"
#include "MessagesTestSupport.h"
#include "RBookmark.h"
#include "RCompile.h"
#include "RQuickList.h"
#include "RSettingsStream.h"
#include "RVariable.h"

#include <QFile>
#include <QtEndian>
#include <cstdio>

namespace {

qint64 Int64At(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<qint64>(bytes.constData() + at);
}

void AddMark(RCompile* compile, const char* name, Rint64 start, Rint64 size)
{
    if (!compile->variables)
        compile->variables = std::make_unique<RQuickList>();
    auto* variable = new RVariable();
    variable->name = name;
    variable->start = start;
    variable->size = size;
    compile->variables->Add(variable->name.c_str(), variable, false);
}

void WriteBytes(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class BookmarkFile : public ConfigFixture
{
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        fConfig->fBookmarkFilename = folder() + QStringLiteral("Bookmark170.zbk");
    }
    QString file() const { return fConfig->fBookmarkFilename; }
};

TEST_F(BookmarkFile, AnEmptyListWritesTwelveBytes)
{
    ASSERT_TRUE(fConfig->WriteBookmarks());
    const QByteArray bytes = ReadAll(file());
    ASSERT_EQ(bytes.size(), 12);
    EXPECT_EQ(bytes.left(4), QByteArray("%ZBK"));
    EXPECT_EQ(IntAt(bytes, 4), 6);
    EXPECT_EQ(IntAt(bytes, 8), 0);
}

TEST_F(BookmarkFile, OneSetsBlockFollowsItsRecordAfterSixteenZeroBytesAndLoadsOnDemand)
{
    RBookmark* set = fConfig->NewBookmark(QStringLiteral("/d/abc.bin")); // 10 units
    AddMark(set->GetCompile(), "hdr", 0x20, 16);
    ASSERT_TRUE(fConfig->WriteBookmarks());
    const QByteArray bytes = ReadAll(file());
    EXPECT_EQ(IntAt(bytes, 8), 1);
    EXPECT_EQ(IntAt(bytes, 12), 10);
    EXPECT_EQ(Int64At(bytes, 12 + 4 + 20), 68) << "the record's block offset";
    EXPECT_EQ(bytes.mid(52, 16), QByteArray(16, '\0'));
    EXPECT_GT(bytes.size(), 68);
    EXPECT_EQ(set->dataPosition, 68);

    TestConfig again;
    again.fBookmarkFilename = file();
    int version = 0;
    ASSERT_TRUE(again.ReadBookmarks(version));
    EXPECT_EQ(version, 6);
    ASSERT_EQ(again.GetNumBookmarks(), 1);
    RBookmark* read = again.FindBookmark(QStringLiteral("/d/abc.bin"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetCompile(), nullptr) << "blocks stay on disk until their file opens";
    RCompile* loaded = again.ReadBookmark(read);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetNumVariables(), 1);
    EXPECT_EQ(loaded->GetVariable(0)->name, "hdr");
    EXPECT_EQ(loaded->GetVariable(0)->start, 0x20);
    EXPECT_EQ(read->dataPosition, -1) << "loaded: no offset until the next write";
    ASSERT_TRUE(again.WriteBookmarks());
    EXPECT_EQ(read->dataPosition, 68);
}

TEST_F(BookmarkFile, AnOlderVersionIsRewrittenAtOnce)
{
    RCompile state;
    AddMark(&state, "old", 4, 2);
    FILE* f = std::fopen(QFile::encodeName(file()).constData(), "wb");
    ASSERT_TRUE(f);
    R_WriteTag("%ZBK", 5, f);
    R_WriteInt(1, f);
    R_WriteString(QStringLiteral("/x"), f);
    const Rint64 block = 12 + 4 + 4 + 8 + 8;
    R_WriteInt64(block, f);
    R_WriteInt(-1, f);
    R_WriteInt(0xFFFFC4, f);
    ASSERT_EQ(state.Write(f, 5), 0);
    std::fclose(f);

    fConfig->ReadBookmarksAtStartup();
    const QByteArray bytes = ReadAll(file());
    EXPECT_EQ(IntAt(bytes, 4), 6);
    ASSERT_EQ(fConfig->GetNumBookmarks(), 1);
    RCompile* loaded = fConfig->ReadBookmark(fConfig->FindBookmark(QStringLiteral("/x")));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetVariable(0)->name, "old");
}

TEST_F(BookmarkFile, AFailedWriteKeepsTheOldFile)
{
    fConfig->NewBookmark(QStringLiteral("/d/a.bin"));
    ASSERT_TRUE(fConfig->WriteBookmarks());
    const QByteArray before = ReadAll(file());
    ASSERT_TRUE(QDir().mkpath(file() + QStringLiteral(".tmp")));
    fConfig->NewBookmark(QStringLiteral("/d/b.bin"));
    BoxCloser closer;
    EXPECT_FALSE(fConfig->WriteBookmarks());
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("Could not open file '%1' for writing.").arg(file())));
    EXPECT_EQ(ReadAll(file()), before);
}

struct DamagedBookmarkCase
{
    const char* what;
    QByteArray bytes;
    bool message;
};

class BookmarkFileDamaged : public BookmarkFile, public ::testing::WithParamInterface<DamagedBookmarkCase>
{
};

TEST_P(BookmarkFileDamaged, LeavesTheListAsItWas)
{
    const DamagedBookmarkCase& c = GetParam();
    RBookmark* kept = fConfig->NewBookmark(QStringLiteral("/kept"));
    WriteBytes(file(), c.bytes);
    BoxCloser closer;
    int version = 0;
    EXPECT_FALSE(fConfig->ReadBookmarks(version));
    ASSERT_EQ(fConfig->GetNumBookmarks(), 1);
    EXPECT_EQ(fConfig->FindBookmark(QStringLiteral("/kept")), kept);
    ASSERT_EQ(closer.seen.size(), c.message ? 1u : 0u);
    if (c.message) {
        EXPECT_TRUE(closer.seen[0].text.contains(
            QStringLiteral("The bookmark file '%1' is corrupt. File will be overwritten.").arg(file())));
    }
}

QByteArray Header(const char* tag, int version, int count)
{
    QByteArray bytes(tag, 4);
    bytes += QByteArray(reinterpret_cast<const char*>(&version), 4);
    bytes += QByteArray(reinterpret_cast<const char*>(&count), 4);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Cases, BookmarkFileDamaged,
                         ::testing::Values(DamagedBookmarkCase{"wrong tag", Header("%ZBX", 6, 0), true},
                                           DamagedBookmarkCase{"version seven", Header("%ZBK", 7, 0), false},
                                           DamagedBookmarkCase{"a count the file cannot hold",
                                                               Header("%ZBK", 6, 0x7FFFFFFF) + "12345678", true},
                                           DamagedBookmarkCase{"a record cut short",
                                                               Header("%ZBK", 6, 1) + QByteArray("\x02\0\0\0a", 5),
                                                               true}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(BookmarkFile, ABlockPastTheEndOrAFileCutAnywhereLoadsNothing)
{
    RBookmark* set = fConfig->NewBookmark(QStringLiteral("/d/abc.bin"));
    AddMark(set->GetCompile(), "a", 1, 2);
    AddMark(set->GetCompile(), "b", 3, 4);
    ASSERT_TRUE(fConfig->WriteBookmarks());
    const QByteArray whole = ReadAll(file());
    gSuppressErrors = true;
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        WriteBytes(file(), whole.left(cut));
        TestConfig reader;
        reader.fBookmarkFilename = file();
        int version = 0;
        if (reader.ReadBookmarks(version) && reader.GetNumBookmarks() == 1) {
            EXPECT_EQ(reader.ReadBookmark(reader.FindBookmark(QStringLiteral("/d/abc.bin"))), nullptr) << cut;
        }
    }
    // An offset past the end of the file.
    QByteArray moved = whole;
    qToLittleEndian<qint64>(qint64(1) << 40, moved.data() + 12 + 4 + 20);
    WriteBytes(file(), moved);
    TestConfig reader;
    reader.fBookmarkFilename = file();
    int version = 0;
    ASSERT_TRUE(reader.ReadBookmarks(version));
    RBookmark* read = reader.FindBookmark(QStringLiteral("/d/abc.bin"));
    EXPECT_EQ(reader.ReadBookmark(read), nullptr);
    EXPECT_EQ(reader.GetNumBookmarks(), 1) << "a set without its block stays in the list";
}
