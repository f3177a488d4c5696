#include "ProbeChild.h"
#include "RProcess.h"
#include "RProcessSourceLinux.h"

#include <QFile>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
std::vector<unsigned char> PatternBytes()
{
    std::vector<unsigned char> bytes(ProbeChild::kSize);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = ProbeChild::Pattern(i);
    return bytes;
}

std::vector<RProcessSourceLinux::MapsLine> MapsOf(int pid)
{
    std::vector<RProcessSourceLinux::MapsLine> lines;
    std::ifstream file("/proc/" + std::to_string(pid) + "/maps");
    std::string text;
    while (std::getline(file, text)) {
        RProcessSourceLinux::MapsLine line;
        if (RProcessSourceLinux::ParseMapsLine(text, line))
            lines.push_back(line);
    }
    return lines;
}
} // namespace

// The real process source over a child this test starts.
class ProcessOpenLinux : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string reason = fChild.MemoryUnavailableReason();
        if (!reason.empty())
            GTEST_SKIP() << reason;
    }
    void TearDown() override { RProcess::Deinitialize(); }

    ProbeChild fChild;
    RProcessSourceLinux fSource;
};

TEST_F(ProcessOpenLinux, ListsTheChildByNameAndId)
{
    const std::vector<RProcessSource::Entry> list = fSource.ListProcesses();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const RProcessSource::Entry& e) { return e.id == fChild.Pid(); });
    ASSERT_NE(found, list.end());
    EXPECT_EQ(found->name, QString::fromLatin1(ProbeChild::kName));
    const auto self =
        std::find_if(list.begin(), list.end(), [](const RProcessSource::Entry& e) { return e.id == int(::getpid()); });
    EXPECT_NE(self, list.end());
}

TEST_F(ProcessOpenLinux, HeapsAreTheLinesOfMapsWithTheirPermissions)
{
    std::vector<RProcessHeap> heaps;
    ASSERT_TRUE(fSource.ListHeaps(fChild.Pid(), heaps));
    const std::vector<RProcessSourceLinux::MapsLine> maps = MapsOf(fChild.Pid());
    ASSERT_EQ(heaps.size(), maps.size());
    for (size_t i = 0; i < maps.size(); ++i) {
        EXPECT_EQ(heaps[i].startAddress, maps[i].start) << i;
        EXPECT_EQ(heaps[i].size, maps[i].end - maps[i].start) << i;
        const bool special = maps[i].path.rfind("[vvar", 0) == 0 || maps[i].path == "[vsyscall]";
        EXPECT_EQ((heaps[i].flags & RProcessHeap::kRead) != 0, maps[i].read && !special) << maps[i].path;
        EXPECT_EQ((heaps[i].flags & RProcessHeap::kWrite) != 0, maps[i].write && !special) << maps[i].path;
        EXPECT_EQ((heaps[i].flags & RProcessHeap::kExecute) != 0, maps[i].execute) << maps[i].path;
    }
    // The probe's region and the inaccessible page before it.
    const auto at = [&](Ruint64 address) {
        return std::find_if(heaps.begin(), heaps.end(),
                            [&](const RProcessHeap& h) { return h.startAddress == address; });
    };
    const auto region = at(fChild.Address());
    ASSERT_NE(region, heaps.end());
    EXPECT_EQ(region->size, ProbeChild::kSize);
    EXPECT_EQ(region->flags,
              RProcessHeap::kRead | RProcessHeap::kWrite | RProcessHeap::kCommitted | RProcessHeap::kPrivate);
    const auto guard = at(fChild.Address() - ProbeChild::kPage);
    ASSERT_NE(guard, heaps.end());
    EXPECT_FALSE(guard->IsCounted());

    // The program itself is a module, its mappings part of the image.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(fChild.Pid()));
    const std::vector<RProcessModule> modules = fSource.ListModules(fChild.Pid());
    const auto module =
        std::find_if(modules.begin(), modules.end(), [&](const RProcessModule& m) { return m.name == exe; });
    ASSERT_NE(module, modules.end()) << exe.toStdString();
    const auto code = std::find_if(heaps.begin(), heaps.end(),
                                   [&](const RProcessHeap& h) { return h.startAddress == module->baseAddress; });
    ASSERT_NE(code, heaps.end());
    EXPECT_TRUE(code->flags & RProcessHeap::kImage);
}

TEST_F(ProcessOpenLinux, ReadsThePatternAndReportsWhatCannotBeRead)
{
    std::vector<unsigned char> bytes(ProbeChild::kSize, 0);
    Rint64 done = -1;
    ASSERT_EQ(fSource.ReadMemory(fChild.Pid(), fChild.Address(), bytes.data(), Rint64(bytes.size()), &done), 0);
    EXPECT_EQ(done, Rint64(ProbeChild::kSize));
    EXPECT_EQ(bytes, PatternBytes());

    struct Case
    {
        const char* label;
        int pid;
        Ruint64 address;
    };
    for (const Case& c :
         {Case{"unmapped page", fChild.Pid(), 0}, Case{"past the offset range", fChild.Pid(), ~0ull - 8},
          Case{"no such process", 0, fChild.Address()}}) {
        unsigned char buffer[16] = {};
        done = -1;
        EXPECT_EQ(fSource.ReadMemory(c.pid, c.address, buffer, 16, &done), -1) << c.label;
        EXPECT_EQ(done, 0) << c.label;
        EXPECT_EQ(fSource.WriteMemory(c.pid, c.address, buffer, 16, &done), -1) << c.label;
        EXPECT_EQ(done, 0) << c.label;
    }
}

TEST_F(ProcessOpenLinux, WritesReachTheChildAndTheViewReadsThem)
{
    const unsigned char edit[4] = {'Z', 'Y', 'Q', '!'};
    Rint64 done = 0;
    ASSERT_EQ(fSource.WriteMemory(fChild.Pid(), fChild.Address() + 100, edit, 4, &done), 0);
    EXPECT_EQ(done, 4);
    std::vector<unsigned char> expected = PatternBytes();
    std::copy(edit, edit + 4, expected.begin() + 100);
    EXPECT_EQ(fChild.Dump(), expected);

    // The process view over the same source: the region limited by area, read and written end to end.
    RProcess::InstallSource(std::make_unique<RProcessSourceLinux>());
    RProcess process(QString::fromLatin1(ProbeChild::kName), fChild.Pid());
    ASSERT_GT(process.ReadHeapsAndModules(), 0);
    ASSERT_EQ(process.LimitProcessByArea(RProcessHeap::kRead, fChild.Address(), ProbeChild::kSize), 0);
    ASSERT_EQ(process.GetViewSize(), Rint64(ProbeChild::kSize));
    std::vector<unsigned char> view(ProbeChild::kSize);
    ASSERT_EQ(process.ReadView(0, view.data(), Rint64(view.size()), &done), 0);
    EXPECT_EQ(view, expected);
    ASSERT_EQ(process.WriteView(Rint64(ProbeChild::kSize) - 2, edit, 2, &done), 0);
    expected[ProbeChild::kSize - 2] = 'Z';
    expected[ProbeChild::kSize - 1] = 'Y';
    EXPECT_EQ(fChild.Dump(), expected);
}

TEST_F(ProcessOpenLinux, AProcessTheUserMayNotInspectListsNothing)
{
    if (::geteuid() != 0) {
        struct stat info
        {
        };
        if (::stat("/proc/1", &info) != 0 || info.st_uid == ::geteuid())
            GTEST_SKIP() << "not root and no process of another user to try";
        std::vector<RProcessHeap> heaps;
        EXPECT_FALSE(fSource.ListHeaps(1, heaps));
        EXPECT_TRUE(heaps.empty());
        EXPECT_TRUE(fSource.ListModules(1).empty());
        return;
    }
    // As root: a child that gives up root tries the probe, which still belongs to root.
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(10);
        std::vector<RProcessHeap> heaps;
        int code = 0;
        if (fSource.ListHeaps(fChild.Pid(), heaps) || !heaps.empty())
            code |= 1;
        if (!fSource.ListModules(fChild.Pid()).empty())
            code |= 2;
        unsigned char byte = 0;
        Rint64 done = -1;
        if (fSource.ReadMemory(fChild.Pid(), fChild.Address(), &byte, 1, &done) != -1 || done != 0)
            code |= 4;
        ::_exit(code);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 10)
        GTEST_SKIP() << "this machine does not let a child give up root";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: heaps listed, 2: modules listed, 4: memory read";
}

TEST(ProcessOpenLinuxMaps, LinesParseIntoRangesPermissionsAndPaths)
{
    struct Case
    {
        const char* line;
        bool ok;
        Ruint64 start;
        Ruint64 end;
        const char* perms;
        const char* path;
    };
    const Case cases[] = {
        {"7f0000001000-7f0000003000 r-xp 00001000 08:01 1234    /usr/lib/libc.so.6\n", true, 0x7f0000001000,
         0x7f0000003000, "r-xp", "/usr/lib/libc.so.6"},
        {"00400000-00401000 rw-s 00000000 00:05 77 /dev/shm/a b (deleted)", true, 0x400000, 0x401000, "rw-s",
         "/dev/shm/a b (deleted)"},
        {"ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0                  [vsyscall]", true,
         0xffffffffff600000ull, 0xffffffffff601000ull, "--xp", "[vsyscall]"},
        {"1000-2000 ---p 00000000 00:00 0", true, 0x1000, 0x2000, "---p", ""},
        {"2000-1000 rw-p 00000000 00:00 0", false, 0, 0, "", ""},
        {"1000-2000 rw 00000000 00:00 0", false, 0, 0, "", ""},
        {"garbage", false, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        RProcessSourceLinux::MapsLine line;
        ASSERT_EQ(RProcessSourceLinux::ParseMapsLine(c.line, line), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(line.start, c.start) << c.line;
        EXPECT_EQ(line.end, c.end) << c.line;
        EXPECT_EQ(line.read, c.perms[0] == 'r') << c.line;
        EXPECT_EQ(line.write, c.perms[1] == 'w') << c.line;
        EXPECT_EQ(line.execute, c.perms[2] == 'x') << c.line;
        EXPECT_EQ(line.shared, c.perms[3] == 's') << c.line;
        EXPECT_EQ(line.path, c.path) << c.line;
    }
}
