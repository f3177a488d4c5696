#include "ConfigFixture.h"
#include "RTemplate.h"

#include <cstdio>
#include <memory>

namespace {

struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

void Fill(RTemplate& t, const QString& tag)
{
    t.fName = QStringLiteral("Header ") + tag;
    t.fFileMask = QStringLiteral("*.hdr;*.") + tag;
    t.fShowInMenu = 0;
    t.fFilename = QStringLiteral("($BASEDIR)/") + tag + QStringLiteral(".bt");
    t.fRunOnLoad = 0;
    t.fShowEditorOnLoad = 1;
    t.fRepositoryID = 4711;
    t.fCategory = QStringLiteral("Images");
    t.fIDBytes = QStringLiteral("89 50 4E 47");
    t.fCheckIDBytes = 0;
}

// Which field groups a version's record holds.
struct VersionCase
{
    int version;
    bool repository; // repository id, category, ID bytes
    bool check;      // check ID bytes
};

class TemplateRecordVersions : public ::testing::TestWithParam<VersionCase>
{
};

// Written and read at one version, a record keeps the fields that version has and the construction values of the
// others; and it reads over an earlier record without keeping any of that one's values.
TEST_P(TemplateRecordVersions, WriteAndReadAgree)
{
    const VersionCase& c = GetParam();
    RTemplate written;
    Fill(written, QStringLiteral("png"));
    FilePtr f(std::tmpfile());
    ASSERT_TRUE(f);
    ASSERT_EQ(written.Write(f.get(), c.version), 0);
    ASSERT_EQ(std::fputc(0x5A, f.get()), 0x5A); // the next record's first byte
    std::rewind(f.get());

    RTemplate read;
    Fill(read, QStringLiteral("old"));
    ASSERT_EQ(read.Read(f.get(), c.version), 0);
    EXPECT_EQ(std::fgetc(f.get()), 0x5A) << "the reader took other than what the writer wrote";

    EXPECT_EQ(read.fName, written.fName);
    EXPECT_EQ(read.fFileMask, written.fFileMask);
    EXPECT_EQ(read.fShowInMenu, 0);
    EXPECT_EQ(read.fFilename, written.fFilename);
    EXPECT_EQ(read.fRunOnLoad, 0);
    EXPECT_EQ(read.fShowEditorOnLoad, 1);
    EXPECT_EQ(read.fRepositoryID, c.repository ? 4711 : 0);
    EXPECT_EQ(read.fCategory, c.repository ? written.fCategory : QString());
    EXPECT_EQ(read.fIDBytes, c.repository ? written.fIDBytes : QString());
    EXPECT_EQ(read.fCheckIDBytes, c.check ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(TemplateRecord, TemplateRecordVersions,
                         ::testing::Values(VersionCase{62, false, false}, VersionCase{63, true, false},
                                           VersionCase{71, true, false}, VersionCase{72, true, true},
                                           VersionCase{RConfig::kVersion, true, true}),
                         [](const auto& info) { return std::to_string(info.param.version); });

// A record cut at any byte reads as a failure.
TEST(TemplateRecord, CutRecordReadsNegative)
{
    RTemplate written;
    Fill(written, QStringLiteral("png"));
    FilePtr whole(std::tmpfile());
    ASSERT_TRUE(whole);
    written.Write(whole.get(), RConfig::kVersion);
    const long size = std::ftell(whole.get());
    ASSERT_GT(size, 0);
    std::rewind(whole.get());
    QByteArray bytes(int(size), '\0');
    ASSERT_EQ(std::fread(bytes.data(), 1, size_t(size), whole.get()), size_t(size));

    for (long cut = 0; cut < size; ++cut) {
        FilePtr f(std::tmpfile());
        ASSERT_TRUE(f);
        std::fwrite(bytes.constData(), 1, size_t(cut), f.get());
        std::rewind(f.get());
        RTemplate read;
        EXPECT_LT(read.Read(f.get(), RConfig::kVersion), 0) << "cut at " << cut;
    }
}

TEST(TemplateRecord, CopyKeepsEveryField)
{
    RTemplate source;
    Fill(source, QStringLiteral("zip"));
    std::unique_ptr<RTemplate> copy(source.Copy());
    FilePtr a(std::tmpfile()), b(std::tmpfile());
    source.Write(a.get(), RConfig::kVersion);
    copy->Write(b.get(), RConfig::kVersion);
    const long size = std::ftell(a.get());
    ASSERT_EQ(size, std::ftell(b.get()));
    std::rewind(a.get());
    std::rewind(b.get());
    QByteArray left(int(size), '\0'), right(int(size), '\0');
    std::fread(left.data(), 1, size_t(size), a.get());
    std::fread(right.data(), 1, size_t(size), b.get());
    EXPECT_EQ(left, right);
}

using TemplateRecordConfig = ConfigFixture;

TEST_F(TemplateRecordConfig, TwoTemplatesRoundTripThroughTheConfigurationFile)
{
    fConfig->CreateDefaults();
    for (int i = 0; i < fConfig->fTemplates.GetCount(); ++i)
        delete static_cast<RTemplate*>(fConfig->fTemplates.Get(i));
    fConfig->fTemplates.Clear();
    for (const char* tag : {"png", "zip"}) {
        auto* t = new RTemplate;
        Fill(*t, QLatin1String(tag));
        fConfig->fTemplates.Add(t);
    }
    static_cast<RTemplate*>(fConfig->fTemplates.Get(1))->fCheckIDBytes = 1;
    ASSERT_TRUE(fConfig->WriteFixture(RConfig::kVersion));

    auto again = MakeConfig();
    ASSERT_TRUE(again->ReadBack());
    ASSERT_EQ(again->fTemplates.GetCount(), 2);
    const auto* first = static_cast<RTemplate*>(again->fTemplates.Get(0));
    const auto* second = static_cast<RTemplate*>(again->fTemplates.Get(1));
    EXPECT_EQ(first->fFilename, QStringLiteral("($BASEDIR)/png.bt"));
    EXPECT_EQ(first->fIDBytes, QStringLiteral("89 50 4E 47"));
    EXPECT_EQ(first->fCheckIDBytes, 0);
    EXPECT_EQ(second->fName, QStringLiteral("Header zip"));
    EXPECT_EQ(second->fRepositoryID, 4711);
    EXPECT_EQ(second->fCheckIDBytes, 1);
}

} // namespace
