// The open project as Find in Files reads it: its records as entries (a live folder as its folder on disk), a
// folder that left the project meanwhile, and a provider whose project closed.

#include "RProject.h"
#include "RProjectFindProvider.h"
#include "RProjectRecord.h"

#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Entry
{
    int kind;
    std::string path;
    std::string masks;
    int subdirectories;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << "{" << e.kind << " " << e.path << " " << e.masks << " " << e.subdirectories << "}";
}

std::vector<Entry> Plain(const std::vector<RFindProjectEntry>& entries)
{
    std::vector<Entry> plain;
    for (const RFindProjectEntry& e : entries)
        plain.push_back({e.kind, e.path.toStdString(), e.masks.toStdString(), e.subdirectories});
    return plain;
}

TEST(ProjectFindProvider, RecordsBecomeEntriesAndAGoneFolderIsRefused)
{
    RProject project;
    project.AddFile(QStringLiteral("/w/one.txt"), nullptr, RProjectRecord::kFile, 0, 0, -1);
    RProjectRecord* group = project.AddFile(QStringLiteral("group"), nullptr, RProjectRecord::kFolder, 0, 0, -1);
    project.AddFile(QStringLiteral("/w/two.txt"), group, RProjectRecord::kFile, 0, 0, -1);
    RProjectRecord* live = project.AddFile(QStringLiteral("live"), nullptr, RProjectRecord::kLiveFolder, 0, 0, -1);
    live->directory = QStringLiteral("/w/live");
    live->filter = QStringLiteral("*.txt;*.c");
    live->includeSubFolders = 0;
    RProjectRecord* all = project.AddFile(QStringLiteral("all"), nullptr, RProjectRecord::kLiveFolder, 0, 0, -1);
    all->directory = QStringLiteral("/w/all");

    RProjectFindProvider provider(&project);
    EXPECT_EQ(provider.IsProjectOpen(), 1);
    std::vector<RFindProjectEntry> entries;
    ASSERT_EQ(provider.GetRecords(nullptr, &entries), 0);
    const std::vector<Entry> top = {{RFindProjectEntry::kFile, "/w/one.txt", "*", 1},
                                    {RFindProjectEntry::kFolder, "group", "*", 1},
                                    {RFindProjectEntry::kDirectory, "/w/live", "*.txt;*.c", 0},
                                    // No filter lists every file.
                                    {RFindProjectEntry::kDirectory, "/w/all", "*", 1}};
    EXPECT_EQ(Plain(entries), top);
    ASSERT_EQ(entries[1].folder, group);
    ASSERT_EQ(provider.GetRecords(entries[1].folder, &entries), 0);
    EXPECT_EQ(Plain(entries), (std::vector<Entry>{{RFindProjectEntry::kFile, "/w/two.txt", "*", 1}}));

    // A folder removed while a walk held it is not read.
    ASSERT_EQ(project.RemoveRecord(group, nullptr, 1), 1);
    EXPECT_EQ(provider.GetRecords(group, &entries), -1);

    provider.Detach();
    EXPECT_EQ(provider.IsProjectOpen(), 0);
    EXPECT_EQ(provider.GetRecords(nullptr, &entries), -1);
}

// A find thread's question is answered on the main thread, while that thread goes on with its events.
TEST(ProjectFindProvider, AFindThreadIsAnsweredFromTheMainThread)
{
    RProject project;
    project.AddFile(QStringLiteral("/w/one.txt"), nullptr, RProjectRecord::kFile, 0, 0, -1);
    RProjectFindProvider provider(&project);
    std::atomic<bool> done{false};
    std::vector<RFindProjectEntry> entries;
    int result = 1;
    std::thread walker([&] {
        result = provider.GetRecords(nullptr, &entries);
        done = true;
    });
    const bool answered = QTest::qWaitFor([&] { return done.load(); }, 30000);
    walker.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Plain(entries), (std::vector<Entry>{{RFindProjectEntry::kFile, "/w/one.txt", "*", 1}}));
}

TEST(ProjectFindProvider, InstallReplacesTheProviderTheFindLayerSees)
{
    RProject project;
    RProjectFindProvider::Install(&project);
    const std::shared_ptr<RFindProjectProvider> open = R_GetFindProjectProvider();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->IsProjectOpen(), 1);
    RProjectFindProvider::Install(nullptr);
    const std::shared_ptr<RFindProjectProvider> none = R_GetFindProjectProvider();
    ASSERT_TRUE(none);
    EXPECT_NE(none, open);
    EXPECT_EQ(none->IsProjectOpen(), 0);
    EXPECT_EQ(open->IsProjectOpen(), 0) << "the replaced provider lets go of its project";
    R_SetFindProjectProvider(nullptr);
}

} // namespace
