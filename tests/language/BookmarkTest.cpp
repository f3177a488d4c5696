#include "RBookmark.h"
#include "RCompile.h"
#include "RQuickList.h"
#include "RSettingsStream.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

// Bookmark types: their record in the bookmark file and the compiled state that lies behind it.

namespace {

QByteArray Record(const RBookmark& bookmark, int version)
{
    MemStream out;
    EXPECT_EQ(bookmark.Write(out.f(), version), 0);
    return out.Bytes();
}

TEST(Bookmark, ConstructionValues)
{
    const RBookmark bookmark;
    EXPECT_TRUE(bookmark.name.isEmpty());
    EXPECT_EQ(bookmark.dataPosition, -1);
    EXPECT_EQ(bookmark.color, RTextColor(0, 0));
    EXPECT_EQ(bookmark.GetCompile(), nullptr);
}

TEST(Bookmark, Version4RecordHasTheOldDefaultColourAndEndsAfterThePosition)
{
    MemStream out;
    R_WriteString(QStringLiteral("Header"), out.f());
    R_WriteInt64(0x1234, out.f());
    R_WriteInt(0x5A5A5A5A, out.f()); // the next record
    MemStream in(out.Bytes());
    RBookmark bookmark;
    ASSERT_EQ(bookmark.Read(in.f(), 4), 0);
    EXPECT_EQ(bookmark.name, QStringLiteral("Header"));
    EXPECT_EQ(bookmark.dataPosition, 0x1234);
    EXPECT_EQ(bookmark.color, RTextColor(-1, 0xFFFFC4));
    EXPECT_EQ(std::ftell(in.f()), 4 + 12 + 8);
}

TEST(Bookmark, RecordRoundTripsFromVersion5)
{
    RBookmark bookmark;
    bookmark.name = QStringLiteral("Entry");
    bookmark.dataPosition = 99;
    bookmark.color = RTextColor(0x112233, 0x445566);
    const QByteArray bytes = Record(bookmark, 6);
    EXPECT_EQ(bytes, Record(bookmark, 3)); // the version changes only what is read
    EXPECT_EQ(bytes.size() + 4, bookmark.SizeOnDisk());

    MemStream in(bytes);
    RBookmark read;
    ASSERT_EQ(read.Read(in.f(), 5), 0);
    EXPECT_EQ(read.name, bookmark.name);
    EXPECT_EQ(read.dataPosition, 99);
    EXPECT_EQ(read.color, bookmark.color);

    MemStream cut(bytes.left(bytes.size() - 1));
    EXPECT_EQ(read.Read(cut.f(), 5), -1);
}

class BookmarkSize : public ::testing::TestWithParam<std::pair<const char*, int>>
{
};

TEST_P(BookmarkSize, IsTwiceTheUtf16LengthPlus24)
{
    RBookmark bookmark;
    bookmark.name = QString::fromUtf8(GetParam().first);
    EXPECT_EQ(bookmark.SizeOnDisk(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Bookmark, BookmarkSize,
                         ::testing::Values(std::pair{"", 24}, std::pair{"abc", 30}, std::pair{"\xC3\xA9", 26},
                                           std::pair{"\xF0\x9F\x98\x80", 28}));

// A bookmark whose state comes from a real run, saved into a bookmark-like file after some leading bytes.
class BookmarkState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        driver.SetData(QByteArray::fromHex("0102030405"));
        const TemplateRun run = driver.Run("struct P { uchar a; struct Q { uchar b <fgcolor=cRed>; uchar c; } q; } p;\n"
                                           "uchar tail;\n");
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        MemStream out;
        std::fwrite("HEADBYTES", 1, 9, out.f());
        ASSERT_EQ(driver.compile.Write(out.f(), RCompile::kStateVersion), 0);
        bytes = out.Bytes();
    }

    TemplateTestDriver driver;
    QByteArray bytes;
};

std::vector<RTextColor> Colors(const RQuickList* list)
{
    std::vector<RTextColor> colors;
    for (int i = 0; list && i < list->GetCount(); i++) {
        const auto* v = static_cast<const RVariable*>(list->Get(i));
        colors.push_back(v->color);
        const std::vector<RTextColor> inner = Colors(v->children);
        colors.insert(colors.end(), inner.begin(), inner.end());
    }
    return colors;
}

TEST_F(BookmarkState, LoadReadsTheStateAtTheDataPosition)
{
    MemStream file(bytes);
    RBookmark bookmark;
    bookmark.dataPosition = 9;
    ASSERT_EQ(bookmark.LoadCompile(file.f(), RCompile::kStateVersion), 0);
    ASSERT_NE(bookmark.GetCompile(), nullptr);
    EXPECT_EQ(bookmark.dataPosition, -1);
    EXPECT_EQ(bookmark.GetCompile()->GetNumVariables(), driver.compile.GetNumVariables());
}

TEST_F(BookmarkState, ADamagedStateIsNotKept)
{
    MemStream file(bytes.left(bytes.size() - 3));
    RBookmark bookmark;
    bookmark.dataPosition = 9;
    EXPECT_LT(bookmark.LoadCompile(file.f(), RCompile::kStateVersion), 0);
    EXPECT_EQ(bookmark.GetCompile(), nullptr);
    EXPECT_EQ(bookmark.dataPosition, 9);
}

TEST_F(BookmarkState, SetDefaultColorRecoloursEveryVariableWearingTheOldPair)
{
    MemStream file(bytes);
    RBookmark bookmark;
    bookmark.dataPosition = 9;
    ASSERT_EQ(bookmark.LoadCompile(file.f(), RCompile::kStateVersion), 0);
    const std::vector<RTextColor> before = Colors(bookmark.GetCompile()->variables.get());
    const RTextColor oldDefault = before.back(); // tail has no colour of its own
    bookmark.color = oldDefault;
    const RTextColor newDefault(0x00AA00, 0x001100);

    EXPECT_EQ(bookmark.SetDefaultColor(newDefault), 1);
    EXPECT_EQ(bookmark.color, newDefault);
    const std::vector<RTextColor> after = Colors(bookmark.GetCompile()->variables.get());
    ASSERT_EQ(after.size(), before.size());
    int recoloured = 0;
    int kept = 0;
    for (size_t i = 0; i < before.size(); i++) {
        if (before[i] == oldDefault) {
            EXPECT_EQ(after[i], newDefault) << i;
            recoloured++;
        } else {
            EXPECT_EQ(after[i], before[i]) << i;
            kept++;
        }
    }
    EXPECT_GE(recoloured, 3); // p, q, c and tail wear the default, children included
    EXPECT_GE(kept, 1);       // b has its own colour

    EXPECT_EQ(bookmark.SetDefaultColor(newDefault), 0);
    EXPECT_EQ(Colors(bookmark.GetCompile()->variables.get()), after);
}

TEST(BookmarkNoState, SetDefaultColorWithoutStateChangesTheDefault)
{
    RBookmark bookmark;
    EXPECT_EQ(bookmark.SetDefaultColor(RTextColor(1, 2)), 1);
    EXPECT_EQ(bookmark.color, RTextColor(1, 2));
}

} // namespace
