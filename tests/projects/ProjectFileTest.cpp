#include "MessagesTestSupport.h"
#include "RProject.h"
#include "RUtilFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<_zyqeditor_project version=\"1.0\">\n"
                         " <include_workspace>true</include_workspace>\n"
                         " <relative_paths>true</relative_paths>\n"
                         " <auto_save>true</auto_save>\n";
const QByteArray kTail = "</_zyqeditor_project>\n";

class ProjectFile : public MessagesFixture
{
protected:
    void SetUp() override
    {
        MessagesFixture::SetUp();
        Register();
    }
    QString Dir() const
    {
        QString path = fDir.Path(QString());
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        return path;
    }
    // Reads the bytes as a project file of that name into fRead: Read's result.
    int ReadBytes(const QByteArray& bytes, const char* name = "p.zpj")
    {
        fRead = std::make_unique<RProject>();
        fRead->fFilename = fDir.Write(S(name), bytes);
        return fRead->Read();
    }
    // Reads the written file back and writes it again under another name: both files must be equal.
    void ExpectRoundTrip(RProject& project)
    {
        ASSERT_EQ(project.Write(), 0);
        RProject again;
        again.fFilename = project.fFilename;
        ASSERT_EQ(again.Read(), 0);
        again.fFilename = fDir.Path(S("again.zpj"));
        ASSERT_EQ(again.Write(), 0);
        EXPECT_EQ(ReadAll(again.fFilename), ReadAll(project.fFilename));
    }

    TestDir fDir;
    std::unique_ptr<RProject> fRead;
};

} // namespace

TEST_F(ProjectFile, AFolderWithAnEmptySubFolderAndTwoFilesGivesTheExactLines)
{
    RProject project;
    project.fFilename = fDir.Path(S("p.zpj"));
    RProjectRecord* folder = project.AddFile(S("Folder1"), nullptr, RProjectRecord::kFolder, 1, 0, -1);
    project.AddFile(S("empty"), folder, RProjectRecord::kFolder, 0, 0, -1);
    project.AddFile(Dir() + S("/a.bin"), folder, RProjectRecord::kFile, 0, 0, -1);
    project.AddFile(Dir() + S("/sub/b.txt"), folder, RProjectRecord::kFile, 0, 0, -1);
    ASSERT_EQ(project.Write(), 0);
    EXPECT_EQ(ReadAll(project.fFilename), kHead +
                                              " <folder name=\"Folder1\" open=\"true\">\n"
                                              "  <folder name=\"empty\" open=\"false\">\n"
                                              "  </folder>\n"
                                              "  <file>a.bin</file>\n"
                                              "  <file>sub/b.txt</file>\n"
                                              " </folder>\n" +
                                              kTail);
    EXPECT_FALSE(QFile::exists(project.fFilename + S(".tmp")));
    EXPECT_EQ(project.fFileTime, R_GetFileModifiedTime(project.fFilename));
}

TEST_F(ProjectFile, ALiveFolderStoresOnlyItsExpandedSubFolders)
{
    ASSERT_TRUE(QDir().mkpath(fDir.Path(S("lib"))));
    ASSERT_TRUE(QDir().mkpath(fDir.Path(S("other"))));
    for (const char* name : {"a.c", "b.c", "c.c", "lib/x.c", "other/y.c"})
        fDir.Write(S(name), "x");
    RProject project;
    project.fFilename = fDir.Path(S("p.zpj"));
    project.fAbsolutePaths = 1;
    project.fAutoSave = 0;
    RProjectRecord* live = project.AddFile(S("src \"main\""), nullptr, RProjectRecord::kLiveFolder, 1, 0, -1);
    live->directory = Dir();
    live->filter = S("*.c");
    project.ScanFolderForFiles(live);
    ASSERT_EQ(live->GetNumChildren(), 5);
    live->GetChild(0)->open = 1;
    project.ScanFolderForFiles(live->GetChild(0));
    ASSERT_EQ(project.Write(), 0);
    const QByteArray dir = Dir().toUtf8();
    EXPECT_EQ(ReadAll(project.fFilename),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<_zyqeditor_project version=\"1.0\">\n"
              " <include_workspace>true</include_workspace>\n <relative_paths>false</relative_paths>\n"
              " <auto_save>false</auto_save>\n"
              " <folder name=\"src &quot;main&quot;\" open=\"true\" dir=\"" +
                  dir + "\" filter=\"*.c\" subdirs=\"true\">\n  <folder name=\"lib\" open=\"true\" dir=\"" + dir +
                  "/lib\" filter=\"*.c\" subdirs=\"true\">\n  </folder>\n </folder>\n" + kTail);

    ASSERT_EQ(ReadBytes(ReadAll(project.fFilename), "copy.zpj"), 0);
    EXPECT_EQ(fRead->fAbsolutePaths, 1);
    EXPECT_EQ(fRead->fAutoSave, 0);
    EXPECT_EQ(fRead->fHasLiveFolders, 1);
    ASSERT_EQ(fRead->GetNumRecords(nullptr), 1);
    const RProjectRecord* read = fRead->GetRecord(0, nullptr);
    EXPECT_EQ(read->kind, RProjectRecord::kLiveFolder);
    EXPECT_EQ(read->name, S("src \"main\""));
    EXPECT_EQ(read->directory, Dir());
    ASSERT_EQ(read->GetNumChildren(), 1);
    EXPECT_EQ(read->GetChild(0)->kind, RProjectRecord::kLiveSubFolder);
    EXPECT_EQ(read->GetChild(0)->open, 1);
    EXPECT_EQ(read->GetChild(0)->directory, Dir() + S("/lib"));
}

// Damaged or unusual files: the result, the options and the top-level names read.
struct ReadCase
{
    const char* label;
    QByteArray bytes;
    int result;
    int includeWorkspace;
    int absolutePaths;
    int autoSave;
    int records;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.label;
}

class ProjectFileRead : public ProjectFile, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(ProjectFileRead, ReadsWhatItCan)
{
    const ReadCase& c = GetParam();
    BoxCloser boxes;
    EXPECT_EQ(ReadBytes(c.bytes), c.result);
    EXPECT_EQ(fRead->fIncludeWorkspace, c.includeWorkspace);
    EXPECT_EQ(fRead->fAbsolutePaths, c.absolutePaths);
    EXPECT_EQ(fRead->fAutoSave, c.autoSave);
    EXPECT_EQ(fRead->GetNumRecords(nullptr), c.records);
    EXPECT_TRUE(boxes.seen.empty());
}

INSTANTIATE_TEST_SUITE_P(
    , ProjectFileRead,
    ::testing::Values(ReadCase{"OptionsDifferingByCaseOrBlanksReadFalse",
                               "<_zyqeditor_project><include_workspace>True</include_workspace><relative_paths> true"
                               "</relative_paths><auto_save>true </auto_save></_zyqeditor_project>",
                               0, 0, 1, 0, 0},
                      ReadCase{"ACommentPushesTheDepth",
                               "<_zyqeditor_project>\n<!-- note -->\n<include_workspace>false</include_workspace>"
                               "<file>a</file></_zyqeditor_project>\n",
                               203, 1, 0, 1, 1},
                      ReadCase{"TruncatedKeepsWhatWasRead",
                               kHead + " <folder name=\"f\" open=\"true\">\n  <file>a</file>\n <fi", 203, 1, 0, 1, 1},
                      ReadCase{"FolderWithoutNameAndStrayTags",
                               kHead + " <folder>\n <file></file>\n <other>x</other>\n </folder>\n </folder>\n" + kTail,
                               0, 1, 0, 1, 1},
                      ReadCase{"DuplicatesStayDuplicates", kHead + " <file>a</file>\n <file>a</file>\n" + kTail, 0, 1,
                               0, 1, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProjectFile, FilesWithoutTheRootOrMissingAreRefusedWithAWarning)
{
    BoxCloser boxes;
    EXPECT_EQ(ReadBytes("<?xml version=\"1.0\"?>\n<_zyqeditor_workspace>\n</_zyqeditor_workspace>\n"), -1);
    EXPECT_EQ(ReadBytes(QByteArray()), -1);
    RProject missing;
    missing.fFilename = fDir.Path(S("gone.zpj"));
    EXPECT_EQ(missing.Read(), -1);
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[0].text,
              S("Warning: File '") + fDir.Path(S("p.zpj")) + S("' does not contain a valid project."));
    EXPECT_EQ(boxes.seen[2].text, S("Warning: Could not open project file ") + missing.fFilename);
}

TEST_F(ProjectFile, AFailedWriteLeavesTheOldFile)
{
    RProject project;
    project.fFilename = fDir.Path(S("p.zpj"));
    project.AddFile(S("/a"), nullptr, RProjectRecord::kFile, 0, 0, -1);
    ASSERT_EQ(project.Write(), 0);
    const QByteArray before = ReadAll(project.fFilename);
    // The temporary name is taken by a folder: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(project.fFilename + S(".tmp")));
    project.AddFile(S("/b"), nullptr, RProjectRecord::kFile, 0, 0, -1);
    EXPECT_EQ(project.Write(), -1);
    EXPECT_EQ(ReadAll(project.fFilename), before);
}

TEST_F(ProjectFile, RelativePathsFollowTheProjectToItsNewPlace)
{
    RProject project;
    project.fFilename = fDir.Path(S("one/p.zpj"));
    ASSERT_TRUE(QDir().mkpath(fDir.Path(S("one"))));
    project.AddFile(fDir.Path(S("one/x.bin")), nullptr, RProjectRecord::kFile, 0, 0, -1);
    ASSERT_EQ(project.Write(), 0);
    EXPECT_TRUE(ReadAll(project.fFilename).contains(" <file>x.bin</file>\n"));
    ASSERT_EQ(ReadBytes(ReadAll(project.fFilename), "moved.zpj"), 0);
    EXPECT_EQ(fRead->GetRecord(0, nullptr)->name, Dir() + S("/x.bin"));
}

TEST_F(ProjectFile, MarkupCharactersInNamesSurviveASaveAndARead)
{
    RProject project;
    project.fFilename = fDir.Path(S("p.zpj"));
    project.fAbsolutePaths = 1;
    RProjectRecord* folder = project.AddFile(S("a > b & <c>"), nullptr, RProjectRecord::kFolder, 0, 0, -1);
    for (const char* name : {"/d/x<y>.bin", "/d/a&b.bin", "/d/&lt;.bin", "/d/&amp;gt;"})
        project.AddFile(S(name), folder, RProjectRecord::kFile, 0, 0, -1);
    ExpectRoundTrip(project);
    ASSERT_EQ(ReadBytes(ReadAll(project.fFilename), "copy.zpj"), 0);
    const RProjectRecord* read = fRead->GetRecord(0, nullptr);
    EXPECT_EQ(read->name, S("a > b & <c>"));
    ASSERT_EQ(read->GetNumChildren(), 4);
    EXPECT_EQ(read->GetChild(0)->name, S("/d/x<y>.bin"));
    EXPECT_EQ(read->GetChild(1)->name, S("/d/a&b.bin"));
    EXPECT_EQ(read->GetChild(2)->name, S("/d/&lt;.bin"));
    EXPECT_EQ(read->GetChild(3)->name, S("/d/&amp;gt;"));
}

TEST_F(ProjectFile, InvalidUtf8IsReplacedNotFatal)
{
    ASSERT_EQ(
        ReadBytes(kHead + " <folder name=\"a\xff\xfe\" open=\"true\">\n  <file>/x\xc3</file>\n </folder>\n" + kTail),
        0);
    const RProjectRecord* folder = fRead->GetRecord(0, nullptr);
    EXPECT_TRUE(folder->name.startsWith(QLatin1Char('a')));
    EXPECT_TRUE(folder->name.contains(QChar::ReplacementCharacter));
    ASSERT_EQ(folder->GetNumChildren(), 1);
    EXPECT_TRUE(folder->GetChild(0)->name.contains(QChar::ReplacementCharacter));
}

TEST_F(ProjectFile, EveryCutOfASampleLoadsAPrefix)
{
    RProject project;
    project.fFilename = fDir.Path(S("full.zpj"));
    RProjectRecord* parent = nullptr;
    for (int i = 0; i < 16; ++i) {
        parent = project.AddFile(S("folder %1").arg(i), i % 3 ? parent : nullptr, RProjectRecord::kFolder, 1, 0, -1);
        for (int j = 0; j < 4; ++j)
            project.AddFile(fDir.Path(S("d%1/file %2.bin").arg(i).arg(j)), parent, RProjectRecord::kFile, 0, 0, -1);
    }
    ASSERT_EQ(project.Write(), 0);
    const QByteArray full = ReadAll(project.fFilename);
    ASSERT_GT(full.size(), 2500);
    // The cuts before the root would each show a warning box.
    gSuppressErrors = true;
    int previous = 0;
    for (qsizetype cut = 0; cut < full.size(); ++cut) {
        const int result = ReadBytes(full.left(cut), "cut.zpj");
        // Before the root is complete nothing is a project; after it, a prefix with the end tag missing (the
        // reader takes a closing tag cut before its ">" as whole).
        ASSERT_TRUE(result == -1 || result == 203 || (result == 0 && cut >= full.size() - 2)) << cut;
        int records = 0;
        std::vector<const RProjectRecord*> pending;
        for (int i = 0; i < fRead->GetNumRecords(nullptr); ++i)
            pending.push_back(fRead->GetRecord(i, nullptr));
        while (!pending.empty()) {
            const RProjectRecord* record = pending.back();
            pending.pop_back();
            ++records;
            for (int i = 0; i < record->GetNumChildren(); ++i)
                pending.push_back(record->GetChild(i));
        }
        ASSERT_GE(records, previous) << cut;
        previous = records;
    }
    EXPECT_EQ(previous, 16 * 5);
}

namespace {

// The file a chain of depth folders named "f" around one file "leaf.bin" must be written as, line by line: some
// gigabytes for a deep chain, so it is made piece by piece and never held.
class DeepChainLines
{
public:
    explicit DeepChainLines(int depth) : fDepth(depth) {}

    // Puts the next lines, about a megabyte of them, in out; false once the file is complete.
    bool Next(QByteArray& out)
    {
        out.resize(0);
        const qint64 last = 2 * qint64(fDepth) + 2;
        for (; fLine <= last && out.size() < (1 << 20); ++fLine) {
            if (fLine == 0) {
                out += kHead;
            } else if (fLine <= fDepth) {
                out.append(qsizetype(fLine), ' ');
                out += "<folder name=\"f\" open=\"true\">\n";
            } else if (fLine == fDepth + 1) {
                out.append(qsizetype(fDepth + 1), ' ');
                out += "<file>leaf.bin</file>\n";
            } else if (fLine < last) {
                out.append(qsizetype(last - fLine), ' ');
                out += "</folder>\n";
            } else {
                out += kTail;
            }
        }
        return !out.isEmpty();
    }

private:
    int fDepth;
    qint64 fLine = 0;
};

// Reads up to size bytes, fewer only at the end of the stream.
qint64 ReadFull(int fd, char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

} // namespace

TEST_F(ProjectFile, DeepNestingReadsWritesBackAndClosesWithoutRecursion)
{
    // Deep enough that a walk per level would overflow the stack; unindented, as a hostile file would be.
    QByteArray deep = kHead;
    constexpr int kDeep = 100000;
    for (int i = 0; i < kDeep; ++i)
        deep += "<folder name=\"f\" open=\"true\">";
    deep += "<file>leaf.bin</file>";
    for (int i = 0; i < kDeep; ++i)
        deep += "</folder>";
    deep += "\n" + kTail;
    ASSERT_EQ(ReadBytes(deep), 0);
    const RProjectRecord* record = fRead->GetRecord(0, nullptr);
    int depth = 1;
    while (record->GetNumChildren() == 1 && record->GetChild(0)->IsFolder()) {
        record = record->GetChild(0);
        ++depth;
    }
    EXPECT_EQ(depth, kDeep);
    EXPECT_EQ(record->GetChild(0)->name, Dir() + S("/leaf.bin"));

    // Written back, one more blank per level makes some 10 GB: the write goes into a FIFO in place of its temporary
    // file, and what comes out is compared as it comes with the lines the file must hold.
    const QString back = fDir.Path(S("back.zpj"));
    const QByteArray fifo = (back + S(".tmp")).toUtf8();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0) << std::strerror(errno);
    std::atomic<bool> opened{false};
    qint64 compared = 0;
    qint64 firstDifference = -1;
    qint64 extra = 0;
    std::thread reader([&] {
        const int fd = ::open(fifo.constData(), O_RDONLY);
        opened = true;
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
        DeepChainLines lines(kDeep);
        QByteArray want;
        QByteArray got;
        while (lines.Next(want)) {
            got.resize(want.size());
            const qint64 n = ReadFull(fd, got.data(), want.size());
            if (n != want.size() || std::memcmp(got.constData(), want.constData(), size_t(n)) != 0) {
                qint64 i = 0;
                while (i < n && got[i] == want[i])
                    ++i;
                firstDifference = compared + i;
                break;
            }
            compared += n;
        }
        // Drained to the end either way, so that the writer never waits on a full pipe.
        char rest[1 << 16];
        for (qint64 n; (n = ReadFull(fd, rest, sizeof rest)) > 0;)
            extra += n;
        ::close(fd);
    });
    fRead->fFilename = back;
    const int written = fRead->Write();
    // A write that never opened its file leaves the reader waiting for a writer.
    while (!opened) {
        const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        std::this_thread::yield();
    }
    reader.join();
    EXPECT_EQ(written, 0);
    EXPECT_EQ(firstDifference, -1) << "after " << compared << " equal bytes";
    EXPECT_EQ(extra, 0) << "bytes past the end of the file";
    EXPECT_GT(compared, qint64(kDeep) * kDeep);
    EXPECT_TRUE(QFileInfo(back).exists());
    fRead.reset();

    // A chain in the written form, indented, reads back to the same file.
    RProject project;
    project.fFilename = fDir.Path(S("deep.zpj"));
    RProjectRecord* parent = nullptr;
    for (int i = 0; i < 2000; ++i)
        parent = project.AddFile(S("f"), parent, RProjectRecord::kFolder, 1, 0, -1);
    ExpectRoundTrip(project);
}
