#include "RScript.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

// Scripts-menu entries: their record in each version of the configuration file, copies and file names.

namespace {

std::unique_ptr<RScript> Full()
{
    auto made = std::make_unique<RScript>();
    RScript& s = *made;
    s.name = QStringLiteral("Name");
    s.visible = 0;
    s.fileName = QStringLiteral("/x/run.zsc");
    s.runOnLoad = 0;
    s.showEditorOnLoad = 1;
    s.mask = QStringLiteral("*.bin");
    s.runOnStartup = 1;
    s.runOnShutdown = 1;
    s.repositoryId = 77;
    s.category = QStringLiteral("Tools");
    s.idBytes = QStringLiteral("4D5A");
    s.idBytesRequired = 0;
    return made;
}

struct Fields
{
    QString name, fileName, mask, category, idBytes;
    int visible, runOnLoad, showEditorOnLoad, runOnStartup, runOnShutdown, repositoryId, idBytesRequired;
    bool operator==(const Fields&) const = default;
};

Fields Of(const RScript& s)
{
    return {s.name,      s.fileName,         s.mask,         s.category,      s.idBytes,      s.visible,
            s.runOnLoad, s.showEditorOnLoad, s.runOnStartup, s.runOnShutdown, s.repositoryId, s.idBytesRequired};
}

std::ostream& operator<<(std::ostream& os, const Fields& f)
{
    return os << f.name.toStdString() << '|' << f.fileName.toStdString() << '|' << f.mask.toStdString() << '|'
              << f.category.toStdString() << '|' << f.idBytes.toStdString() << '|' << f.visible << f.runOnLoad
              << f.showEditorOnLoad << f.runOnStartup << f.runOnShutdown << '|' << f.repositoryId << '|'
              << f.idBytesRequired;
}

struct VersionCase
{
    int version;
    bool runOptions; // mask, run on startup and shutdown
    bool repository; // repository id, category, ID bytes
    bool idRequired; // ID bytes required
    int recordBytes; // what the version's record takes for Full()
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << "version " << c.version;
}

// name 4+8, visible 4, file 4+20, run on load 4, show editor 4 | mask 4+10, startup 4, shutdown 4 |
// repository id 4, category 4+10, ID bytes 4+8 | required 4
const VersionCase kVersions[] = {
    {4, false, false, false, 48},
    {63, true, false, false, 70},
    {71, true, true, false, 100},
    {72, true, true, true, 104},
};

class ScriptEntryVersions : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(ScriptEntryVersions, WriteWritesExactlyWhatReadReads)
{
    const VersionCase& c = GetParam();
    MemStream out;
    EXPECT_EQ(Full()->Write(out.f(), c.version), 0);
    const QByteArray bytes = out.Bytes();
    EXPECT_EQ(bytes.size(), c.recordBytes);

    // A trailing marker shows that Read stops exactly at the record's end.
    MemStream in(bytes + QByteArray("\x5A\x5A\x5A\x5A", 4));
    RScript read;
    EXPECT_EQ(read.Read(in.f(), c.version), 0);
    EXPECT_EQ(std::ftell(in.f()), long(bytes.size()));

    const RScript fresh;
    Fields expected = Of(*Full());
    if (!c.runOptions) {
        expected.mask = fresh.mask;
        expected.runOnStartup = fresh.runOnStartup;
        expected.runOnShutdown = fresh.runOnShutdown;
    }
    if (!c.repository) {
        expected.repositoryId = fresh.repositoryId;
        expected.category = fresh.category;
        expected.idBytes = fresh.idBytes;
    }
    if (!c.idRequired)
        expected.idBytesRequired = fresh.idBytesRequired;
    EXPECT_EQ(Of(read), expected);
}

INSTANTIATE_TEST_SUITE_P(ScriptEntry, ScriptEntryVersions, ::testing::ValuesIn(kVersions),
                         [](const auto& info) { return "V" + std::to_string(info.param.version); });

TEST(ScriptEntry, Version63LeavesTheRepositoryFieldsAtTheirDefaults)
{
    MemStream out;
    Full()->Write(out.f(), 63);
    MemStream in(out.Bytes());
    RScript read;
    ASSERT_EQ(read.Read(in.f(), 63), 0);
    EXPECT_EQ(read.repositoryId, 0);
    EXPECT_TRUE(read.category.isEmpty());
    EXPECT_TRUE(read.idBytes.isEmpty());
    EXPECT_EQ(read.idBytesRequired, 1);
}

TEST(ScriptEntry, ACutRecordIsReported)
{
    MemStream out;
    Full()->Write(out.f(), 72);
    const QByteArray bytes = out.Bytes();
    MemStream in(bytes.left(bytes.size() - 1));
    RScript read;
    EXPECT_EQ(read.Read(in.f(), 72), -1);
    EXPECT_EQ(read.category, QStringLiteral("Tools"));
}

TEST(ScriptEntry, ConstructionValues)
{
    const RScript s;
    EXPECT_EQ(Of(s), (Fields{{}, {}, {}, {}, {}, 1, 1, 0, 0, 0, 0, 1}));
}

TEST(ScriptEntry, CopyCopiesEveryField)
{
    const std::unique_ptr<RScript> full = Full();
    const std::unique_ptr<RScript> copy = full->Copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Of(*copy), Of(*full));
}

TEST(ScriptEntry, FullFilenameExpandsPathVariables)
{
    qputenv("ZYQ_SCRIPT_ENTRY_DIR", "/opt/scripts");
    RScript s;
    s.fileName = QStringLiteral("($ZYQ_SCRIPT_ENTRY_DIR)/a.zsc");
    EXPECT_EQ(s.GetFullFilename(), QStringLiteral("/opt/scripts/a.zsc"));
    qunsetenv("ZYQ_SCRIPT_ENTRY_DIR");
    EXPECT_EQ(s.GetFullFilename(), QString());
    s.fileName = QStringLiteral("/plain/b.zsc");
    EXPECT_EQ(s.GetFullFilename(), QStringLiteral("/plain/b.zsc"));
}

} // namespace
