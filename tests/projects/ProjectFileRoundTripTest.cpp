#include "MessagesTestSupport.h"
#include "RProject.h"
#include "TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// A hand-made project file and the tree it must read as. In both "%D" stands for the folder of the project file
// (absolute, without trailing slash). The tree lists one record a line, indented by depth: the kind, the name in
// brackets, "open" when open, and for live records the directory, the filter and "subdirs" when set.
struct RoundTripCase
{
    const char* name;
    bool relativePaths;
    const char* records;
    const char* tree;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

const RoundTripCase kCases[] = {
    {"LiveFolderOfTheRootWithRelativePaths", true,
     "<folder name=\"everything\" open=\"false\" dir=\"/\" filter=\"\" subdirs=\"true\">\n</folder>\n",
     "live [everything] / () subdirs\n"},
    {"LiveFolderOfTheRootWithAbsolutePaths", false,
     "<folder name=\"everything\" open=\"true\" dir=\"/\" filter=\"*.bin\" subdirs=\"false\">\n</folder>\n",
     "live [everything] open / (*.bin)\n"},
    {"LivePlainLive", true,
     "<folder name=\"outer\" open=\"true\" dir=\"src\" filter=\"*.c\" subdirs=\"true\">\n"
     " <folder name=\"expanded\" open=\"true\" dir=\"src/lib\" filter=\"*.c\" subdirs=\"true\">\n </folder>\n"
     " <folder name=\"mine\" open=\"true\">\n"
     "  <folder name=\"inner\" open=\"false\" dir=\"%D/other\" filter=\"\" subdirs=\"false\">\n  </folder>\n"
     "  <file>notes.txt</file>\n"
     "  <folder name=\"empty\" open=\"false\">\n  </folder>\n"
     " </folder>\n"
     "</folder>\n",
     "live [outer] open %D/src (*.c) subdirs\n"
     " sub [expanded] open %D/src/lib (*.c) subdirs\n"
     " folder [mine] open\n"
     "  live [inner] %D/other ()\n"
     "  file [%D/notes.txt]\n"
     "  folder [empty]\n"},
    {"RelativePathsInsideAndOutsideTheFolder", true,
     "<file>a.bin</file>\n<file>sub/b.bin</file>\n<file>../up.bin</file>\n<file>/abs/c.bin</file>\n"
     "<folder name=\"here\" open=\"true\" dir=\".\" filter=\"\" subdirs=\"true\">\n</folder>\n"
     "<folder name=\"above\" open=\"false\" dir=\"..\" filter=\"\" subdirs=\"true\">\n</folder>\n",
     "file [%D/a.bin]\nfile [%D/sub/b.bin]\nfile [%U/up.bin]\nfile [/abs/c.bin]\n"
     "live [here] open %D () subdirs\nlive [above] %U () subdirs\n"},
    {"AbsolutePaths", false,
     "<folder name=\"f\" open=\"true\">\n <file>%D/a.bin</file>\n</folder>\n"
     "<folder name=\"live\" open=\"false\" dir=\"%D/src\" filter=\"*.h;*.c\" subdirs=\"true\">\n</folder>\n",
     "folder [f] open\n file [%D/a.bin]\nlive [live] %D/src (*.h;*.c) subdirs\n"},
    {"MissingFolder", true,
     "<folder name=\"gone\" open=\"true\" dir=\"no/such/folder\" filter=\"\" subdirs=\"true\">\n"
     " <folder name=\"deeper\" open=\"true\" dir=\"no/such/folder/x\" filter=\"\" subdirs=\"true\">\n </folder>\n"
     "</folder>\n",
     "live [gone] open %D/no/such/folder () subdirs\n sub [deeper] open %D/no/such/folder/x () subdirs\n"},
};

class ProjectFileRoundTrip : public MessagesFixture, public ::testing::WithParamInterface<RoundTripCase>
{
protected:
    void SetUp() override
    {
        MessagesFixture::SetUp();
        Register();
        // The project lies two levels down, so that ".." has a folder to name.
        fFolder = fDir.Path(S("up/project"));
        ASSERT_TRUE(QDir().mkpath(fFolder));
        for (const char* sub : {"src/lib", "other"})
            ASSERT_TRUE(QDir().mkpath(fFolder + S("/") + S(sub)));
    }
    QString Expand(const char* text) const
    {
        return S(text).replace(S("%D"), fFolder).replace(S("%U"), fDir.Path(S("up")));
    }
    static void Dump(const RProject& project, const RProjectRecord* parent, int depth, QString& out)
    {
        static const char* const kKinds[] = {"file", "folder", "live", "sub"};
        for (int i = 0; i < project.GetNumRecords(parent); ++i) {
            const RProjectRecord* record = project.GetRecord(i, parent);
            out += QString(depth, QLatin1Char(' ')) + S(kKinds[record->kind & 3]) + S(" [") + record->name + S("]");
            if (record->open)
                out += S(" open");
            if (record->IsLive()) {
                out += S(" ") + record->directory + S(" (") + record->filter + S(")");
                if (record->includeSubFolders)
                    out += S(" subdirs");
            }
            out += S("\n");
            Dump(project, record, depth + 1, out);
        }
    }
    // Reads the named file into a fresh project: its tree, or a note of the failed result.
    QString ReadTree(const QString& name, std::unique_ptr<RProject>& project) const
    {
        project = std::make_unique<RProject>();
        project->fFilename = name;
        const int result = project->Read();
        if (result != 0)
            return S("read result ") + QString::number(result);
        QString tree;
        Dump(*project, nullptr, 0, tree);
        return tree;
    }

    TestDir fDir;
    QString fFolder;
};

} // namespace

TEST_P(ProjectFileRoundTrip, ReadsSavesAndReadsTheSameTree)
{
    const RoundTripCase& c = GetParam();
    BoxCloser boxes;
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<_zyqeditor_project version=\"1.0\">\n"
                            " <include_workspace>false</include_workspace>\n <relative_paths>" +
                            QByteArray(c.relativePaths ? "true" : "false") +
                            "</relative_paths>\n <auto_save>true</auto_save>\n" + Expand(c.records).toUtf8() +
                            "</_zyqeditor_project>\n";
    const QString name = fDir.Write(S("up/project/hand.zpj"), file);

    std::unique_ptr<RProject> first;
    const QString tree = ReadTree(name, first);
    EXPECT_EQ(tree, Expand(c.tree));
    EXPECT_EQ(first->fAbsolutePaths, c.relativePaths ? 0 : 1);
    ASSERT_EQ(first->Write(), 0);

    std::unique_ptr<RProject> second;
    EXPECT_EQ(ReadTree(name, second), tree) << ReadAll(name).toStdString();
    // Saved once more, the file stays as it is.
    const QByteArray saved = ReadAll(name);
    ASSERT_EQ(second->Write(), 0);
    EXPECT_EQ(ReadAll(name), saved);
    EXPECT_TRUE(boxes.seen.empty());
}

INSTANTIATE_TEST_SUITE_P(, ProjectFileRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
