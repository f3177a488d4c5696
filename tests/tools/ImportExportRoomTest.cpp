// Insert File and Overwrite File below the window, over a host that hands out the source file and records what the
// commands ask of it: where the bytes land (a position past the end appends), what an overwrite replaces and what it
// appends, the selection over the new bytes, the status line and the undo menu's refresh.

#include "RFile.h"
#include "RImportExportCommands.h"
#include "RImportExportHost.h"
#include "SortDocumentFixture.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

class SourceImportExportHost : public RImportExportHost
{
public:
    explicit SourceImportExportHost(RMainWindowLink& link) : fLink(link) {}

    TFormEdit* ActiveDocument() override { return fDocument; }
    QWidget* DialogParent() override { return nullptr; }
    void SaveFocus() override {}
    void ReturnFocus() override {}
    RMainWindowLink& WindowLink() override { return fLink; }
    RFile* FindOpenFile(const QString& name, int purpose) override
    {
        fAsked.emplace_back(name, purpose);
        return fSource && name == fSource->GetName() ? fSource : nullptr;
    }
    QString FreeDocumentName(const QString& name) override { return name; }
    TFormEdit* ShowNewDocument(RFile*) override { return nullptr; }
    void CheckValidInterface(TFormEdit*) override {}
    void UpdateUndoMenu() override { ++fUndoMenus; }
    int MatchImportType(const QString&) override { return 0; }

    RMainWindowLink& fLink;
    TFormEdit* fDocument = nullptr;
    RFile* fSource = nullptr;
    std::vector<std::pair<QString, int>> fAsked;
    int fUndoMenus = 0;
};

struct InsertFileCase
{
    const char* name;
    int overwrite;
    Rint64 position;
    const char* after;
    Rint64 selStart;
    const char* status; // how the status line starts
};

void PrintTo(const InsertFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImportExportRoomInsert : public SortDocumentFixture, public ::testing::WithParamInterface<InsertFileCase>
{
protected:
    SourceImportExportHost fHost{fWindow};
    RImportExportCommands fCommands{fHost};
};

TEST_P(ImportExportRoomInsert, TheSourcesBytesLandAtThePositionAndAreSelected)
{
    const InsertFileCase& c = GetParam();
    TFormEdit* document = OpenHexDocument(QByteArray("abcdef"));
    fHost.fDocument = document;
    fHost.fSource = OpenBytes(QByteArray("XYZ"));
    const QString sourceName = fHost.fSource->GetName();

    ASSERT_EQ(fCommands.InsertFile(document, sourceName, c.position, c.overwrite), 0);

    EXPECT_EQ(Bytes(document->GetFile()), QByteArray(c.after));
    EXPECT_EQ(document->GetSelStart(), c.selStart);
    EXPECT_EQ(document->GetSelSize(), 3);
    EXPECT_EQ(document->GetCursorPos(), c.selStart + 3);
    // An open source is read where it is, never opened a second time.
    ASSERT_EQ(fHost.fAsked.size(), 1u);
    EXPECT_EQ(fHost.fAsked[0].first, sourceName);
    EXPECT_EQ(fHost.fAsked[0].second, int(RFile::kTemporary));
    EXPECT_EQ(fHost.fUndoMenus, 1);
    const std::vector<std::string> messages = Status("message");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind(c.status, 0), 0u) << messages.back();
}

INSTANTIATE_TEST_SUITE_P(
    , ImportExportRoomInsert,
    ::testing::Values(InsertFileCase{"InsertInside", 0, 2, "abXYZcdef", 2, "Inserted"},
                      InsertFileCase{"InsertPastTheEndAppends", 0, 100, "abcdefXYZ", 6, "Inserted"},
                      InsertFileCase{"OverwriteInside", 1, 1, "aXYZef", 1, "Overwrote"},
                      InsertFileCase{"OverwriteOverTheEndAppendsTheRest", 1, 4, "abcdXYZ", 4, "Overwrote"}),
    [](const ::testing::TestParamInfo<InsertFileCase>& info) { return std::string(info.param.name); });

} // namespace
