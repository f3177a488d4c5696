#include "MessagesTestSupport.h"
#include "RProject.h"
#include "TestFiles.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Kind = uint8_t;
constexpr Kind kFile = RProjectRecord::kFile;
constexpr Kind kFolder = RProjectRecord::kFolder;
constexpr Kind kLive = RProjectRecord::kLiveFolder;
constexpr Kind kLiveSub = RProjectRecord::kLiveSubFolder;

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// The names of a list, in order.
std::vector<std::string> Names(const RProject& project, const RProjectRecord* parent)
{
    std::vector<std::string> names;
    for (int i = 0; i < project.GetNumRecords(parent); ++i)
        names.push_back(project.GetRecord(i, parent)->name.toStdString());
    return names;
}

class ProjectModel : public MessagesFixture
{
protected:
    void SetUp() override
    {
        MessagesFixture::SetUp();
        Register();
    }

public:
    RProjectRecord* Folder(const char* name, RProjectRecord* parent = nullptr, Kind kind = kFolder)
    {
        return fProject.AddFile(S(name), parent, kind, 0, 0, -1);
    }
    RProjectRecord* File(const char* name, RProjectRecord* parent = nullptr)
    {
        return fProject.AddFile(S(name), parent, kFile, 0, 0, -1);
    }

protected:
    std::vector<FakeMainWindow::Call> Warnings() const
    {
        std::vector<FakeMainWindow::Call> warnings;
        for (const auto& call : fWindow.calls) {
            if (call.what == QLatin1String("warning"))
                warnings.push_back(call);
        }
        return warnings;
    }

    RProject fProject;
};

} // namespace

// Sorted insertion: one case per order the model must produce.
struct SortCase
{
    const char* label;
    std::vector<std::pair<Kind, const char*>> added;
    std::vector<std::string> expected;
};

void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << c.label;
}

class ProjectModelSort : public ProjectModel, public ::testing::WithParamInterface<SortCase>
{
};

TEST_P(ProjectModelSort, InsertsAtTheSortedPlace)
{
    const SortCase& c = GetParam();
    RProjectRecord* parent = Folder("parent");
    for (const auto& [kind, name] : c.added)
        fProject.AddFileSorted(S(name), parent, kind, 0);
    EXPECT_EQ(Names(fProject, parent), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    , ProjectModelSort,
    ::testing::Values(
        SortCase{"FoldersFirstThenUpperCaseBeforeLower",
                 {{kFile, "b.txt"}, {kFile, "A.txt"}, {kFolder, "z"}},
                 {"z", "A.txt", "b.txt"}},
        SortCase{
            "FilesCompareByTheirLastComponent", {{kFile, "/y/a.txt"}, {kFile, "/x/B.txt"}}, {"/x/B.txt", "/y/a.txt"}},
        // A file of equal name goes before the ones already there; a folder after them.
        SortCase{"EqualFileGoesBeforeItsTwins",
                 {{kFile, "/1/a"}, {kFile, "/2/b"}, {kFile, "/3/a"}},
                 {"/3/a", "/1/a", "/2/b"}},
        SortCase{"EqualFolderGoesAfterItsTwins", {{kFolder, "f"}, {kFile, "x"}, {kLive, "f"}}, {"f", "f", "x"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProjectModel, EqualFolderIsTheNewerOneAfterTheOlder)
{
    RProjectRecord* older = fProject.AddFileSorted(S("f"), nullptr, kFolder, 0);
    RProjectRecord* newer = fProject.AddFileSorted(S("f"), nullptr, kLive, 0);
    EXPECT_EQ(fProject.GetRecord(0, nullptr), older);
    EXPECT_EQ(fProject.GetRecord(1, nullptr), newer);
    EXPECT_EQ(fProject.fHasLiveFolders, 1);
}

TEST_F(ProjectModel, UniqueNamesCountOnlyTheSameKindInTheSameList)
{
    Folder("Folder1");
    Folder("Folder2");
    Folder("src", nullptr, kLive);
    EXPECT_EQ(fProject.GetUniqueName(S("Folder"), nullptr, kFolder, 1), S("Folder3"));
    EXPECT_EQ(fProject.GetUniqueName(S("Folder"), nullptr, kFolder, 0), S("Folder"));
    EXPECT_EQ(fProject.GetUniqueName(S("src"), nullptr, kLive, 0), S("src1"));
    EXPECT_EQ(fProject.GetUniqueName(S("src"), nullptr, kFolder, 0), S("src"));
}

TEST_F(ProjectModel, FindFileSearchesOneLevelAndFindRecordTheSubtree)
{
    RProjectRecord* top = Folder("top");
    File("/a.bin");
    RProjectRecord* inner = Folder("inner", top);
    File("/skip.bin", inner);
    RProjectRecord* deep = File("/deep.bin", inner);
    EXPECT_EQ(fProject.FindFile(S("/a.bin"), nullptr, kFile), 1);
    EXPECT_EQ(fProject.FindFile(S("/a.bin"), nullptr, kFolder), -1);
    EXPECT_EQ(fProject.FindFile(S("/deep.bin"), nullptr, kFile), -1);
    EXPECT_EQ(fProject.FindFile(S("/A.bin"), nullptr, kFile), -1);
    EXPECT_EQ(fProject.FindRecord(deep, nullptr), 1);
    EXPECT_EQ(fProject.FindRecord(deep, inner), 1);
    EXPECT_EQ(fProject.FindRecord(top, inner), -1);
    EXPECT_EQ(fProject.GetParent(deep), inner);
    EXPECT_EQ(fProject.GetRecord(5, inner), nullptr);
}

// Moves after a drag: the resulting order of the lists, the result and the warning.
struct MoveCase
{
    const char* label;
    // Builds the tree and answers the record, drop target, index and drop parent.
    std::function<void(ProjectModel&, RProject&, RProjectRecord*&, RProjectRecord*&, int&, RProjectRecord*&)> setup;
    int result;
    bool warned;
    std::vector<std::string> top;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.label;
}

class ProjectModelMove : public ProjectModel, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(ProjectModelMove, MovesOrRefuses)
{
    const MoveCase& c = GetParam();
    RProjectRecord* record = nullptr;
    RProjectRecord* target = nullptr;
    RProjectRecord* parent = nullptr;
    int index = 0;
    c.setup(*this, fProject, record, target, index, parent);
    EXPECT_EQ(fProject.MoveRecord(record, target, index, parent), c.result);
    EXPECT_EQ(!Warnings().empty(), c.warned);
    if (c.warned) {
        EXPECT_EQ(Warnings()[0].text, S("Could not move item into a live folder. Use a new folder instead."));
    }
    EXPECT_EQ(Names(fProject, nullptr), c.top);
    // Whatever happened, the record is still in the tree exactly once.
    EXPECT_GE(fProject.FindRecord(record, nullptr), 0);
}

INSTANTIATE_TEST_SUITE_P(, ProjectModelMove,
                         ::testing::Values(MoveCase{"IntoALiveFolderIsRefused",
                                                    [](auto& t, auto&, auto*& r, auto*& target, int&, auto*&) {
                                                        r = t.File("a");
                                                        target = t.Folder("live", nullptr, kLive);
                                                    },
                                                    -1,
                                                    true,
                                                    {"a", "live"}},
                                           MoveCase{"OntoAFileInsideALiveSubFolderIsRefused",
                                                    [](auto& t, auto&, auto*& r, auto*& target, int&, auto*& parent) {
                                                        r = t.File("a");
                                                        RProjectRecord* live = t.Folder("live", nullptr, kLive);
                                                        parent = t.Folder("sub", live, kLiveSub);
                                                        target = t.File("x", parent);
                                                    },
                                                    -1,
                                                    true,
                                                    {"a", "live"}},
                                           MoveCase{"IntoItsOwnSubtreeIsRefusedSilently",
                                                    [](auto& t, auto&, auto*& r, auto*& target, int&, auto*&) {
                                                        r = t.Folder("outer");
                                                        target = t.Folder("inner", r);
                                                    },
                                                    -1,
                                                    false,
                                                    {"outer"}},
                                           MoveCase{"OntoItselfIsRefusedSilently",
                                                    [](auto& t, auto&, auto*& r, auto*& target, int&, auto*&) {
                                                        r = t.Folder("f");
                                                        target = r;
                                                    },
                                                    -1,
                                                    false,
                                                    {"f"}},
                                           MoveCase{"AfterAFileTarget",
                                                    [](auto& t, auto&, auto*& r, auto*& target, int&, auto*&) {
                                                        r = t.File("a");
                                                        t.File("b");
                                                        target = t.File("c");
                                                        t.File("d");
                                                    },
                                                    0,
                                                    false,
                                                    {"b", "c", "a", "d"}},
                                           MoveCase{"WithinItsOwnListLowersTheIndex",
                                                    [](auto& t, auto&, auto*& r, auto*&, int& index, auto*&) {
                                                        r = t.File("a");
                                                        t.File("b");
                                                        t.File("c");
                                                        index = 2;
                                                    },
                                                    0,
                                                    false,
                                                    {"b", "a", "c"}},
                                           MoveCase{"IntoAFolderAtTheIndex",
                                                    [](auto& t, auto& p, auto*& r, auto*& target, int& index, auto*&) {
                                                        r = t.File("a");
                                                        target = t.Folder("f");
                                                        t.File("x", target);
                                                        index = 0;
                                                        (void)p;
                                                    },
                                                    0,
                                                    false,
                                                    {"f"}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProjectModel, DroppedFileSkipsADuplicateButOpensTheFolder)
{
    RProjectRecord* folder = Folder("f");
    File("/a.bin", folder);
    EXPECT_EQ(fProject.AddRecord(S("/a.bin"), folder, 0, nullptr), 0);
    EXPECT_EQ(Names(fProject, folder), (std::vector<std::string>{"/a.bin"}));
    EXPECT_EQ(folder->open, 1);

    // Onto a file inside the folder: right after it.
    RProjectRecord* first = File("/b.bin", folder);
    File("/c.bin", folder);
    EXPECT_EQ(fProject.AddRecord(S("/new.bin"), first, 0, folder), 0);
    EXPECT_EQ(Names(fProject, folder), (std::vector<std::string>{"/a.bin", "/b.bin", "/new.bin", "/c.bin"}));

    RProjectRecord* live = Folder("live", nullptr, kLive);
    EXPECT_EQ(fProject.AddRecord(S("/z.bin"), live, 0, nullptr), -1);
    EXPECT_EQ(fProject.GetNumRecords(live), 0);
}

TEST_F(ProjectModel, RemoveAndDeleteTakeRecordsOutAndFreeThemWhenAsked)
{
    RProjectRecord* folder = Folder("f");
    RProjectRecord* inner = Folder("inner", folder);
    File("/x", inner);
    RProjectRecord* kept = File("/kept", folder);
    EXPECT_EQ(fProject.RemoveRecord(kept, nullptr, 0), 1);
    EXPECT_EQ(fProject.RemoveRecord(kept, nullptr, 0), 0);
    // Taken out without free: still ours to delete.
    RProject::DeleteRecord(kept);
    EXPECT_EQ(fProject.RemoveRecord(inner, nullptr, 1), 1);
    EXPECT_EQ(fProject.GetNumRecords(folder), 0);

    RProjectRecord* empty = Folder("empty");
    EXPECT_EQ(fProject.DeleteRecord(0, empty, 1), 0);
    RProjectRecord* loose = File("/loose", folder);
    EXPECT_EQ(fProject.DeleteRecord(0, folder, 0), 1);
    delete loose;
    EXPECT_EQ(fProject.DeleteRecord(0, nullptr, 1), 1);
    EXPECT_EQ(Names(fProject, nullptr), (std::vector<std::string>{"empty"}));
}

TEST_F(ProjectModel, SortFileRecordPutsARenamedRecordBack)
{
    File("/a");
    RProjectRecord* renamed = File("/m");
    File("/z");
    renamed->name = S("/zz");
    fProject.SortFileRecord(nullptr, renamed);
    EXPECT_EQ(Names(fProject, nullptr), (std::vector<std::string>{"/a", "/z", "/zz"}));
}

TEST_F(ProjectModel, DeepTreesAreWalkedAndFreedWithoutRecursion)
{
    RProjectRecord* parent = nullptr;
    RProjectRecord* deepest = nullptr;
    for (int i = 0; i < 100000; ++i)
        deepest = parent = Folder("f", parent);
    RProjectRecord* leaf = File("/leaf", deepest);
    EXPECT_EQ(fProject.FindRecord(leaf, nullptr), 0);
    fProject.RefreshFolders(nullptr);
    EXPECT_EQ(fProject.RemoveRecord(fProject.GetRecord(0, nullptr), nullptr, 1), 1);
}

// Paths against the project file /home/u/p/a.zpj.
struct PathCase
{
    const char* label;
    const char* absolute;
    const char* stored;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.label;
}

class ProjectModelPaths : public ProjectModel, public ::testing::WithParamInterface<PathCase>
{
};

TEST_P(ProjectModelPaths, StoreRelativeAndResolveBack)
{
    const PathCase& c = GetParam();
    fProject.fFilename = S("/home/u/p/a.zpj");
    EXPECT_EQ(fProject.AbsoluteToRelativePath(S(c.absolute)), S(c.stored));
    EXPECT_EQ(fProject.ConvertFilePath(S(c.absolute)), S(c.stored));
    EXPECT_EQ(fProject.RelativeToAbsolutePath(S(c.stored)), S(c.absolute));
    fProject.fAbsolutePaths = 1;
    EXPECT_EQ(fProject.ConvertFilePath(S(c.absolute)), S(c.absolute));
    // Reading resolves whatever the option says.
    EXPECT_EQ(fProject.RelativeToAbsolutePath(S(c.stored)), S(c.absolute));
}

INSTANTIATE_TEST_SUITE_P(, ProjectModelPaths,
                         ::testing::Values(PathCase{"Below", "/home/u/p/sub/x.bin", "sub/x.bin"},
                                           PathCase{"Beside", "/home/u/p/x.bin", "x.bin"},
                                           PathCase{"Sibling", "/home/u/q/y.bin", "../q/y.bin"},
                                           PathCase{"Root", "/z.bin", "../../../z.bin"},
                                           PathCase{"PhysicalDrive", "Physical Drive 0:", "Physical Drive 0:"},
                                           PathCase{"Process", "Process: x (1)", "Process: x (1)"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProjectModel, PathsAreCleanedAndLeftAloneWithoutAProjectFolder)
{
    fProject.fFilename = S("/home/u/p/a.zpj");
    EXPECT_EQ(fProject.RelativeToAbsolutePath(S("sub/../x.bin")), S("/home/u/p/x.bin"));
    EXPECT_EQ(fProject.RelativeToAbsolutePath(S("sub/dir/")), S("/home/u/p/sub/dir"));
    EXPECT_EQ(fProject.AbsoluteToRelativePath(S("/home/u/p/dir/")), S("dir"));
    fProject.fFilename = S("a.zpj");
    EXPECT_EQ(fProject.AbsoluteToRelativePath(S("/home/u/p/x.bin")), S("/home/u/p/x.bin"));
    EXPECT_EQ(fProject.RelativeToAbsolutePath(S("x.bin")), S("x.bin"));
}

class ProjectModelLive : public ProjectModel
{
protected:
    void SetUp() override
    {
        ProjectModel::SetUp();
        ASSERT_TRUE(QDir().mkpath(fDir.Path(S("lib/deeper"))));
        ASSERT_TRUE(QDir().mkpath(fDir.Path(S(".hidden"))));
        for (const char* name : {"a.C", "b.h", "c.txt", "lib/in.c", "lib/deeper/d.h", ".hidden/h.c"})
            fDir.Write(S(name), "x");
        fLive = fProject.AddFile(S("src"), nullptr, kLive, 1, 0, -1);
        fLive->directory = Dir();
    }
    QString Dir() const
    {
        QString path = fDir.Path(QString());
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        return path;
    }
    std::vector<std::string> Listing(const RProjectRecord* record) const
    {
        std::vector<std::string> names;
        for (int i = 0; i < record->GetNumChildren(); ++i) {
            const RProjectRecord* child = record->GetChild(i);
            QString name = child->kind == kLiveSub ? child->directory : child->name;
            names.push_back(
                (QString::number(child->kind) + QLatin1Char(' ') + name.mid(Dir().size() + 1)).toStdString());
        }
        return names;
    }

    TestDir fDir;
    RProjectRecord* fLive = nullptr;
};

struct FilterCase
{
    const char* label;
    const char* filter;
    bool subFolders;
    std::vector<std::string> listing;
};

void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.label;
}

class ProjectModelFilter : public ProjectModelLive, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(ProjectModelFilter, ListsSubFoldersThenMatchingFiles)
{
    const FilterCase& c = GetParam();
    fLive->filter = S(c.filter);
    fLive->includeSubFolders = c.subFolders ? 1 : 0;
    fProject.ScanFolderForFiles(fLive);
    EXPECT_EQ(Listing(fLive), c.listing);
    EXPECT_EQ(fLive->scanned, 1);
}

INSTANTIATE_TEST_SUITE_P(
    , ProjectModelFilter,
    ::testing::Values(FilterCase{"TwoMasks", "*.c;*.h", true, {"3 lib", "0 a.C", "0 b.h"}},
                      FilterCase{"ASpaceSpoilsTheSecondMask", "*.c; *.h", true, {"3 lib", "0 a.C"}},
                      FilterCase{"EmptyListsEveryFile", "", true, {"3 lib", "0 a.C", "0 b.h", "0 c.txt"}},
                      FilterCase{"WithoutSubFolders", "*.c;*.h", false, {"0 a.C", "0 b.h"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProjectModelLive, ARescanKeepsExpandedSubFoldersAndDropsVanishedOnes)
{
    fProject.ScanFolderForFiles(fLive);
    RProjectRecord* lib = fLive->GetChild(0);
    ASSERT_EQ(lib->kind, kLiveSub);
    EXPECT_EQ(lib->directory, Dir() + S("/lib"));
    lib->open = 1;
    fProject.ScanFolderForFiles(lib);
    RProjectRecord* deeper = lib->GetChild(0);
    deeper->open = 1;

    fProject.RefreshFolders(nullptr);
    EXPECT_EQ(fLive->scanned, 0);
    fProject.ScanFolderForFiles(fLive);
    lib = fLive->GetChild(0);
    EXPECT_EQ(lib->open, 1);
    EXPECT_EQ(lib->scanned, 1);
    EXPECT_EQ(Listing(lib), (std::vector<std::string>{"3 lib/deeper", "0 lib/in.c"}));
    EXPECT_EQ(lib->GetChild(0)->open, 1);
    EXPECT_EQ(Listing(lib->GetChild(0)), (std::vector<std::string>{"0 lib/deeper/d.h"}));

    ASSERT_TRUE(QDir(Dir() + S("/lib")).removeRecursively());
    fProject.ScanFolderForFiles(fLive);
    EXPECT_EQ(Listing(fLive), (std::vector<std::string>{"0 a.C", "0 b.h", "0 c.txt"}));
}

TEST_F(ProjectModelLive, AMissingDirectoryScansEmptyAndSilently)
{
    fLive->directory = Dir() + S("/gone");
    fProject.ScanFolderForFiles(fLive);
    EXPECT_EQ(fLive->GetNumChildren(), 0);
    EXPECT_EQ(fLive->scanned, 1);
    EXPECT_TRUE(fWindow.calls.empty());
}

TEST_F(ProjectModelLive, RefreshClearsOnlyLiveFoldersBelowTheParent)
{
    RProjectRecord* plain = Folder("plain");
    RProjectRecord* nested = Folder("nested", plain, kLive);
    nested->scanned = 1;
    fLive->scanned = 1;
    fProject.RefreshFolders(plain);
    EXPECT_EQ(nested->scanned, 0);
    EXPECT_EQ(fLive->scanned, 1);
    // Removing every live folder leaves the flag: the refresh command stays on.
    fProject.RemoveRecord(fLive, nullptr, 1);
    fProject.RemoveRecord(plain, nullptr, 1);
    EXPECT_EQ(fProject.fHasLiveFolders, 1);
}

TEST_F(ProjectModelLive, AHostileRootFolderScansOneLevelOnly)
{
    fLive->directory = S("/");
    fLive->filter = S("*");
    fProject.ScanFolderForFiles(fLive);
    for (int i = 0; i < fLive->GetNumChildren(); ++i)
        EXPECT_EQ(fLive->GetChild(i)->GetNumChildren(), 0);
    EXPECT_GT(fLive->GetNumChildren(), 0);
}
