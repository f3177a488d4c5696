// Find in files: the places, walking a folder tree with masks, sub-folders and links, the records it leaves, the
// result codes, the open files and the project.

#include "FindInFilesFixture.h"
#include "RCache.h"
#include "RFindProjectProvider.h"

#include <cstdint>
#include <map>
#include <memory>

namespace {

TEST(FindInFilesPlaces, NamesAndLookupsAreExactAndCaseSensitive)
{
    EXPECT_EQ(RFind::GetNumSpecialFindPlaces(), 2);
    EXPECT_EQ(RFind::GetSpecialFindPlace(0), QStringLiteral("All Open Files"));
    EXPECT_EQ(RFind::GetSpecialFindPlace(1), QStringLiteral("Current Project"));
    EXPECT_EQ(RFind::GetSpecialFindPlace(2), QString());
    EXPECT_EQ(RFind::GetSpecialFindPlace(-1), QString());
    EXPECT_EQ(RFind::IsSpecialFindPlace(QStringLiteral("All Open Files")), 1);
    EXPECT_EQ(RFind::IsSpecialFindPlace(QStringLiteral("all open files")), 0);
    EXPECT_EQ(RFind::FindSpecialFindPlace(QStringLiteral("Current Project")), 1);
    EXPECT_EQ(RFind::FindSpecialFindPlace(QStringLiteral("/tmp/")), -1);
}

struct WalkCase
{
    const char* masks;
    int subdirectories;
    int links;
    QStringList searched;
};

class FindInFilesWalk : public FindInFilesFixture
{
};

TEST_F(FindInFilesWalk, MasksSubfoldersAndLinksChooseTheFilesSearched)
{
    MakeTree();
    const QStringList all = {QStringLiteral("x.bin"), QStringLiteral("y.txt"), QStringLiteral("a/b.bin"),
                             QStringLiteral("a/sub/c.BIN")};
    const WalkCase cases[] = {
        {"x.bin;b.bin", 1, 0, {QStringLiteral("x.bin"), QStringLiteral("a/b.bin")}},
        {"x.bin|c.bin", 1, 0, {QStringLiteral("x.bin"), QStringLiteral("a/sub/c.BIN")}},
        {"*.bin", 1, 0, {QStringLiteral("x.bin"), QStringLiteral("a/b.bin"), QStringLiteral("a/sub/c.BIN")}},
        {"", 1, 0, all},
        {"*.*", 1, 0, all},
        {"*", 0, 1, {QStringLiteral("x.bin"), QStringLiteral("y.txt")}},
        {"*", 1, 0, all},
        // The link to a/ and the link from a/sub/ back to the root form a cycle: each folder is entered once.
        {"*", 1, 1, all},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.masks << " sub " << c.subdirectories << " links " << c.links);
        fOptions.fListAllFiles = 1;
        fOptions.fSubdirectories = c.subdirectories;
        fOptions.fSymbolicLinks = c.links;
        StartFindInFiles(QStringLiteral("MARK"));
        RFindRanges ranges;
        fFind.FindInFiles(&ranges, fRoot, QString::fromLatin1(c.masks), 0);
        EXPECT_EQ(RecordFiles(ranges), Canonical(c.searched));
        EXPECT_EQ(ranges.fFileCount, c.searched.size());
        if (!c.links) {
            for (int i = 0; i < ranges.GetNumRecords(); ++i) {
                EXPECT_FALSE(ranges.GetRecord(i)->fFileName.contains(QStringLiteral("/link/")));
                EXPECT_FALSE(ranges.GetRecord(i)->fFileName.contains(QStringLiteral("/up/")));
            }
        }
    }
}

TEST_F(FindInFilesWalk, FilesWithHitsAreWhatGrepFinds)
{
    MakeTree();
    WriteFile(QStringLiteral("a/sub/d.dat"), QByteArray(70000, 'z') + "MARK");
    fOptions.fSymbolicLinks = 0;
    StartFindInFiles(QStringLiteral("MARK"));
    RFindRanges ranges;
    EXPECT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 0), 0);
    EXPECT_EQ(RecordFiles(ranges), GrepFiles(QStringLiteral("MARK")));
}

TEST_F(FindInFilesWalk, RecordsCarryTheFileAndSearchAndTheHitLines)
{
    MakeTree();
    fOptions.fSymbolicLinks = 0;
    StartFindInFiles(QStringLiteral("MARK"));
    RFindRanges ranges;
    ASSERT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 0), 0);
    EXPECT_EQ(ranges.fFileCount, 4);
    EXPECT_EQ(ranges.fMatchedFileCount, 3);
    EXPECT_EQ(ranges.fTextMode, 1);
    EXPECT_EQ(ranges.GetTotalFindResults(), 4);
    RFindRecord* found = nullptr;
    int foundIndex = -1;
    for (int i = 0; i < ranges.GetNumRecords(); ++i) {
        RFindRecord* record = ranges.GetRecord(i);
        EXPECT_EQ(record->fFindText, QStringLiteral("MARK"));
        EXPECT_EQ(record->fValueEncoded, 1);
        EXPECT_EQ(record->fFileWasOpen, 0);
        EXPECT_EQ(record->fCharSet, 1);
        EXPECT_EQ(record->fByteOrder, 0);
        EXPECT_EQ(record->fFindType, RFind::kTypeText);
        EXPECT_EQ(record->fFileSize, QFileInfo(record->fFileName).size());
        if (record->fFileName.endsWith(QStringLiteral("c.BIN"))) {
            found = record;
            foundIndex = i;
        }
    }
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->fHits.GetCount(), 1);
    EXPECT_EQ(found->fHits.Get(0)->start, 14);
    // The value was read right after the file: its line and 1-based line number are there without the file.
    const QString* value = found->fHits.GetText(0);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(RFindRanges::DecodeLineString(*value), QStringLiteral("2"));
    EXPECT_EQ(RFindRanges::DecodeFindString(*value), QStringLiteral("line MARK two"));
    (void)foundIndex;
}

TEST_F(FindInFilesWalk, SearchingFilesLeavesTheBlockCacheAsItWas)
{
    QDir().mkpath(fRoot);
    for (int i = 0; i < 100; ++i)
        WriteFile(QStringLiteral("f%1.txt").arg(i), QByteArray(20000, 'a') + (i % 10 ? "" : "MARK"));
    const Rint64 before = gCache->GetBytesInMemory();
    StartFindInFiles(QStringLiteral("MARK"));
    RFindRanges ranges;
    ASSERT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 0), 0);
    EXPECT_EQ(ranges.fMatchedFileCount, 10);
    EXPECT_EQ(gCache->GetBytesInMemory(), before);
}

TEST_F(FindInFilesWalk, TheFirstFileReadDecidesTextOrHex)
{
    QDir().mkpath(fRoot);
    WriteFile(QStringLiteral("only.dat"), QByteArray("\x00\x01\x02MARK\x00\xff\xfe", 10));
    StartFindInFiles(QStringLiteral("MARK"));
    RFindRanges ranges;
    ASSERT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 0), 0);
    EXPECT_EQ(ranges.fTextMode, 0);
}

TEST_F(FindInFilesWalk, ResultCodesOfARun)
{
    MakeTree();
    fOptions.fSymbolicLinks = 0;
    RFindRanges ranges;
    StartFindInFiles(QStringLiteral("absent"));
    EXPECT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 0), -1);
    EXPECT_EQ(ranges.GetNumRecords(), 0);
    EXPECT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*.none"), 0), -202);
    fOptions.fCurrentProject = 1;
    StartFindInFiles(QStringLiteral("MARK"));
    EXPECT_EQ(fFind.FindInFiles(&ranges, QStringLiteral("Current Project"), QStringLiteral("*"), 0), -202);
    fOptions.fCurrentProject = 0;

    // At the limit the run stops and keeps what it found.
    fOptions.fMaxOccurrences = 1;
    StartFindInFiles(QStringLiteral("MARK"));
    WriteFile(QStringLiteral("x.bin"), "MARK MARK MARK");
    EXPECT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("x.bin"), 0), -203);
    EXPECT_GE(ranges.GetTotalFindResults(), 1);
    fOptions.fMaxOccurrences = 10000000;

    // A cancel during the search ends it at once.
    StartFindInFiles(QStringLiteral("MARK"));
    fFailIO.cancelAfterReads = 1;
    EXPECT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 0), -90);
    fFailIO.cancelAfterReads = -1;
}

// Opening a file first looks for what an interrupted save left; the walk leaves that out only for folders whose
// listing shows nothing of the kind. A stale sibling of a full save (no save holds it) goes when its file is opened,
// also when the file is reached through a link from a clean folder.
TEST_F(FindInFilesWalk, LeftoversOfASaveAreStillLookedFor)
{
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "in the folder");
        const QString folder = fDir.Path(throughLink ? QStringLiteral("elsewhere") : QStringLiteral("tree"));
        QDir().mkpath(fRoot);
        QDir().mkpath(folder);
        const QString target = folder + QStringLiteral("/data.txt");
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("a MARK here\n");
        }
        WriteFile(QStringLiteral("plain.txt"), "MARK\n");
        if (throughLink) {
            ASSERT_EQ(0, ::symlink(QFile::encodeName(target).constData(),
                                   QFile::encodeName(fRoot + QStringLiteral("/linked.txt")).constData()));
        }
        const QString sibling = folder + QStringLiteral("/.data.txt.zyqsave");
        {
            QFile stale(sibling);
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
            stale.write("half");
        }
        fOptions.fSymbolicLinks = 1;
        StartFindInFiles(QStringLiteral("MARK"));
        RFindRanges ranges;
        ASSERT_EQ(0, fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 0));
        EXPECT_EQ(2, ranges.GetNumRecords());
        EXPECT_FALSE(QFile::exists(sibling));
        QDir(fRoot).removeRecursively();
        QDir(folder).removeRecursively();
    }
}

TEST_F(FindInFilesWalk, SlowCountingLeavesTheTotalOpenAndSearchesOn)
{
    MakeTree();
    fOptions.fSymbolicLinks = 0;
    // Every look at the clock is a second later: the counting pass gives up after three seconds.
    fFind.SetClock([this] { return fNow += 1000; });
    StartFindInFiles(QStringLiteral("MARK"));
    RFindRanges ranges;
    EXPECT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 0), 0);
    EXPECT_EQ(ranges.fFileCount, 4);
    EXPECT_EQ(ranges.fMatchedFileCount, 3);
}

TEST_F(FindInFilesWalk, AllOpenFilesSearchesDocumentsWithTheirEdits)
{
    RFile* edited = OpenBytes(QByteArray("plain text"));
    ASSERT_GT(edited->InsertBytes(5, 4, reinterpret_cast<const unsigned char*>("MARK"), 0, -1), 0);
    RFile* other = OpenBytes(QByteArray("MARK and MARK"));
    std::unique_ptr<RFile> clipboard(RFileFactory::NewFile(RFile::kClipboard, RFile::kDiskFile));
    clipboard->InsertBytes(0, 4, reinterpret_cast<const unsigned char*>("MARK"), 0, -1);
    std::unique_ptr<RFile> undoStore(RFileFactory::NewFile(RFile::kUndoStore, RFile::kDiskFile));
    undoStore->InsertBytes(0, 4, reinterpret_cast<const unsigned char*>("MARK"), 0, -1);

    fOptions.fAllOpenFiles = 1;
    StartFindInFiles(QStringLiteral("MARK"));
    RFindRanges ranges;
    ASSERT_EQ(fFind.FindInFiles(&ranges, QStringLiteral("All Open Files"), QStringLiteral("*"), 0), 0);
    ASSERT_EQ(ranges.GetNumRecords(), 2);
    EXPECT_EQ(ranges.fFileCount, 2);
    for (int i = 0; i < 2; ++i) {
        RFindRecord* record = ranges.GetRecord(i);
        EXPECT_EQ(record->fFileWasOpen, 1);
        if (record->fFileName == edited->GetName()) {
            ASSERT_EQ(record->fHits.GetCount(), 1);
            EXPECT_EQ(record->fHits.Get(0)->start, 5);
        } else {
            EXPECT_EQ(record->fFileName, other->GetName());
            EXPECT_EQ(record->fHits.GetCount(), 2);
        }
    }
}

TEST_F(FindInFilesWalk, AFileOpenInADocumentIsSearchedAsEdited)
{
    MakeTree();
    RFile* document = fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile)).get();
    ASSERT_EQ(document->Open(fRoot + QStringLiteral("/y.txt"), 0), 0);
    document->InsertBytes(0, 4, reinterpret_cast<const unsigned char*>("MARK"), 0, -1);
    fOptions.fSubdirectories = 0;
    StartFindInFiles(QStringLiteral("MARK"));
    RFindRanges ranges;
    ASSERT_EQ(fFind.FindInFiles(&ranges, fRoot, QStringLiteral("y.txt"), 0), 0);
    ASSERT_EQ(ranges.GetNumRecords(), 1);
    EXPECT_EQ(ranges.GetRecord(0)->fFileWasOpen, 1);
}

// A project as the find layer sees it: folders are handles it only hands back.
class TestProject : public RFindProjectProvider
{
public:
    int IsProjectOpen() override { return 1; }
    int GetRecords(const RProjectRecord* folder, std::vector<RFindProjectEntry>* entries) override
    {
        const auto found = fFolders.find(folder);
        if (found == fFolders.end())
            return -1;
        *entries = found->second;
        return 0;
    }
    static const RProjectRecord* Handle(uintptr_t n) { return reinterpret_cast<const RProjectRecord*>(n); }
    static RFindProjectEntry Entry(int kind, const QString& path, const char* masks, int subdirectories,
                                   const RProjectRecord* folder = nullptr)
    {
        RFindProjectEntry entry;
        entry.kind = kind;
        entry.path = path;
        entry.masks = QString::fromLatin1(masks);
        entry.subdirectories = subdirectories;
        entry.folder = folder;
        return entry;
    }
    std::map<const RProjectRecord*, std::vector<RFindProjectEntry>> fFolders;
};

struct ProjectCase
{
    const char* masks;
    QStringList searched;
};

TEST_F(FindInFilesWalk, CurrentProjectWalksItsRecords)
{
    MakeTree();
    WriteFile(QStringLiteral("a/sub/d.txt"), "MARK");
    auto provider = std::make_shared<TestProject>();
    const RProjectRecord* group = TestProject::Handle(16);
    provider->fFolders[nullptr] = {
        TestProject::Entry(RFindProjectEntry::kFile, fRoot + QStringLiteral("/y.txt"), "", 1),
        TestProject::Entry(RFindProjectEntry::kFolder, QStringLiteral("group"), "", 1, group),
        // A folder on disk with masks and sub-folder flag of its own.
        TestProject::Entry(RFindProjectEntry::kDirectory, fRoot + QStringLiteral("/a"), "*.txt", 1),
        TestProject::Entry(RFindProjectEntry::kDirectory, fRoot + QStringLiteral("/a"), "*.bin", 0),
        // A folder that left the project while the walk ran is passed by.
        TestProject::Entry(RFindProjectEntry::kFolder, QStringLiteral("gone"), "", 1, TestProject::Handle(32))};
    provider->fFolders[group] = {TestProject::Entry(RFindProjectEntry::kFile, fRoot + QStringLiteral("/x.bin"), "", 1)};
    R_SetFindProjectProvider(provider);

    const ProjectCase cases[] = {
        {"*",
         {QStringLiteral("y.txt"), QStringLiteral("x.bin"), QStringLiteral("a/sub/d.txt"), QStringLiteral("a/b.bin")}},
        {"*.*",
         {QStringLiteral("y.txt"), QStringLiteral("x.bin"), QStringLiteral("a/sub/d.txt"), QStringLiteral("a/b.bin")}},
        // Other masks win over the folders' own; the flat folder still stays at its top.
        {"*.BIN",
         {QStringLiteral("y.txt"), QStringLiteral("x.bin"), QStringLiteral("a/b.bin"), QStringLiteral("a/sub/c.BIN"),
          QStringLiteral("a/b.bin")}},
    };
    for (const ProjectCase& c : cases) {
        SCOPED_TRACE(c.masks);
        fOptions.fCurrentProject = 1;
        fOptions.fListAllFiles = 1;
        fOptions.fSymbolicLinks = 0;
        StartFindInFiles(QStringLiteral("MARK"));
        RFindRanges ranges;
        fFind.FindInFiles(&ranges, QStringLiteral("Current Project"), QString::fromLatin1(c.masks), 0);
        EXPECT_EQ(RecordFiles(ranges), Canonical(c.searched));
    }
    R_SetFindProjectProvider(nullptr);
}

TEST_F(FindInFilesWalk, CurrentProjectWithoutAProjectSearchesNothing)
{
    MakeTree();
    R_SetFindProjectProvider(nullptr);
    fOptions.fCurrentProject = 1;
    StartFindInFiles(QStringLiteral("MARK"));
    RFindRanges ranges;
    EXPECT_EQ(fFind.FindInFiles(&ranges, QStringLiteral("Current Project"), QStringLiteral("*"), 0), RFind::kNoFile);
    EXPECT_EQ(ranges.GetNumRecords(), 0);
}

} // namespace
