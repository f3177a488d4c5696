// Where things are in a document: the selection kept out of a byte-order mark, navigation history around cursor
// jumps, sectors, byte order and its mark, and scrolling documents together.

#include "DocumentFixture.h"
#include "InProcessSource.h"
#include "QuietFrame.h"
#include "RAddressMap.h"
#include "RConfigSettings.h"
#include "REditZyq.h"
#include "RFileUnix.h"
#include "RInterface.h"
#include "RProcess.h"
#include "RUndoStack.h"

#include <ostream>
#include <utility>
#include <vector>

namespace {

void StopAnimation(REditZyq* editor)
{
    REditOptions options = editor->GetOptions();
    options.fAnimatedScrolling = 0;
    editor->SetOptions(options);
}

constexpr int kUtf16 = 4;
constexpr int kUtf8 = 20;
constexpr int kAscii = 1;

// The main window's side of a document, recording what the document asks of it.
class RecordingFrame : public QuietFrame
{
public:
    std::vector<std::pair<Rint64, int>> history;
    std::vector<TFormEdit*> documents;
    int synchronizing = 1;
    int insert = 1;

    void PushNavigationHistory(TFormEdit*, Rint64 position, int reason) override
    {
        history.emplace_back(position, reason);
    }
    int GetSynchronizing(int) override { return synchronizing; }
    void SynchronizedScroll(REditZyq* source, Rint64 scrollX, Rint64 line, int isCode) override
    {
        for (TFormEdit* document : documents)
            document->SynchronizedScroll(source, scrollX, line, isCode);
    }
    void SynchronizedTemplateScroll(QWidget* source, Rint64 dx, Rint64 dy) override
    {
        for (TFormEdit* document : documents)
            document->SynchronizedTemplateScroll(source, dx, dy);
    }
    int GetInsertMode() override { return insert; }
};

// A disk file that reports the sector size of a drive.
class SectorFile : public RFileUnix
{
public:
    explicit SectorFile(int sectorSize) : RFileUnix(RFile::kDocument) { fSectorSize = sectorSize; }
};

class DocPositions : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        R_SetDocumentFrameLink(&fFrame);
    }

    void TearDown() override
    {
        R_SetDocumentFrameLink(nullptr);
        DocumentFixture::TearDown();
    }

    std::unique_ptr<RInterface> MakeProfile(int text, int charSet, int endian = 0, int id = 1)
    {
        auto profile = std::make_unique<RInterface>();
        profile->fTextMode = text;
        profile->fCharSetID = charSet;
        profile->fEndian = endian;
        profile->fID = id;
        profile->fUseDefaultFont = 0;
        profile->fFont = TestFont();
        return profile;
    }

    // A document over bytes that takes on a profile before Initialize, as the frame opens one.
    TFormEdit* OpenWithProfile(RFile* file, RInterface* profile)
    {
        fDocuments.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = fDocuments.back().get();
        document->resize(800, 500);
        document->SetFile(file);
        file->AddView(document);
        document->SetInterface(profile, 1);
        document->ApplyInterface(0);
        document->Initialize();
        return document;
    }

    TFormEdit* OpenWithProfile(const QByteArray& bytes, RInterface* profile)
    {
        return OpenWithProfile(OpenBytes(bytes), profile);
    }

    static QByteArray Bytes(RFile* file)
    {
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    RecordingFrame fFrame;
};

struct SelectionCase
{
    const char* name;
    int text;
    Rint64 start, size;
    Rint64 expectStart, expectSize;
};

void PrintTo(const SelectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocPositionsSelection : public DocPositions, public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P(DocPositionsSelection, StartMovesOutOfTheMarkEndStays)
{
    const SelectionCase& c = GetParam();
    auto profile = MakeProfile(c.text, kUtf16);
    TFormEdit* document = OpenWithProfile(QByteArray("\xFF\xFE"
                                                     "A\0B\0C\0D\0E\0F\0",
                                                     14),
                                          profile.get());
    ASSERT_EQ(2, document->GetBOMSize());
    document->SetSelection(c.start, c.size, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    EXPECT_EQ(c.expectStart, document->GetSelStart());
    EXPECT_EQ(c.expectSize, document->GetSelSize());
}

INSTANTIATE_TEST_SUITE_P(DocPositions, DocPositionsSelection,
                         ::testing::Values(SelectionCase{"TextFromZero", 1, 0, 10, 2, 8},
                                           SelectionCase{"HexFromZero", 0, 0, 10, 0, 10},
                                           // Ending inside the mark leaves nothing, never a negative size.
                                           SelectionCase{"EndsInsideTheMark", 1, 0, 1, 2, 0},
                                           SelectionCase{"StartsInsideTheMark", 1, 1, 5, 2, 4},
                                           SelectionCase{"PastTheMark", 1, 4, 2, 4, 2}),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

struct MarkCase
{
    const char* name;
    int charSet;
    QByteArray bytes;
    int expected;
};

void PrintTo(const MarkCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocPositionsMark : public DocPositions, public ::testing::WithParamInterface<MarkCase>
{
};

TEST_P(DocPositionsMark, SizeFollowsCharacterSetAndBytes)
{
    const MarkCase& c = GetParam();
    auto profile = MakeProfile(1, c.charSet);
    TFormEdit* document = OpenWithProfile(c.bytes, profile.get());
    EXPECT_EQ(c.expected, document->GetBOMSize());
}

INSTANTIATE_TEST_SUITE_P(DocPositions, DocPositionsMark,
                         ::testing::Values(MarkCase{"Utf16OneByte", kUtf16, QByteArray("\xFF", 1), 0},
                                           MarkCase{"Utf16Little", kUtf16, QByteArray("\xFF\xFE", 2), 2},
                                           MarkCase{"Utf16Big", kUtf16,
                                                    QByteArray("\xFE\xFF"
                                                               "\0A",
                                                               4),
                                                    2},
                                           MarkCase{"Utf16None", kUtf16, QByteArray("A\0B\0", 4), 0},
                                           MarkCase{"Utf8", kUtf8, QByteArray("\xEF\xBB\xBF", 3), 3},
                                           MarkCase{"Utf8Partial", kUtf8,
                                                    QByteArray("\xEF\xBB"
                                                               "A",
                                                               3),
                                                    0},
                                           MarkCase{"OtherSet", kAscii,
                                                    QByteArray("\xEF\xBB\xBF"
                                                               "abc",
                                                               6),
                                                    0}),
                         [](const ::testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

TEST_F(DocPositions, InitializeMovesCursorsOutOfTheMark)
{
    auto profile = MakeProfile(1, kUtf8);
    TFormEdit* document = OpenWithProfile(QByteArray("\xEF\xBB\xBF"
                                                     "hello\n",
                                                     9),
                                          profile.get());
    EXPECT_EQ(3, document->GetMainEditor()->GetCursorPos());
    EXPECT_EQ(3, document->GetSplitEditor()->GetCursorPos());
}

TEST_F(DocPositions, SetCursorRecordsBothEndsOfAJump)
{
    TFormEdit* document = OpenDocument(Counting(4096));
    document->SetCursor(100, 0, -1, 0, -1);
    EXPECT_EQ(100, document->GetCursorPos());
    EXPECT_TRUE(fFrame.history.empty());

    document->SetCursor(200, 0, -1, 0, 8);
    EXPECT_EQ(200, document->GetCursorPos());
    const std::vector<std::pair<Rint64, int>> expected = {{100, 0}, {200, 8}};
    EXPECT_EQ(expected, fFrame.history);
}

struct SectorCase
{
    const char* name;
    int fileSectorSize;
    int profileSize, profileOffset;
    Rint64 cursor;
    Rint64 sector, offset, sectors;
};

void PrintTo(const SectorCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocPositionsSectors : public DocPositions, public ::testing::WithParamInterface<SectorCase>
{
};

TEST_P(DocPositionsSectors, CursorSectorAndCount)
{
    const SectorCase& c = GetParam();
    RFile* file = nullptr;
    if (c.fileSectorSize) {
        const QString path = fDir.Write(QStringLiteral("drive.bin"), Counting(4096));
        fFiles.emplace_back(std::make_unique<SectorFile>(c.fileSectorSize));
        file = fFiles.back().get();
        ASSERT_EQ(0, file->Open(path, 0));
    } else {
        file = OpenBytes(Counting(4096));
    }
    auto profile = MakeProfile(0, kAscii);
    profile->fSectorSize = c.profileSize;
    profile->fSectorLinesOffset = c.profileOffset;
    TFormEdit* document = OpenWithProfile(file, profile.get());
    document->SetCursor(c.cursor, 0, -1, 0, -1);

    Rint64 offset = -1;
    EXPECT_EQ(c.sector, document->GetCursorSector(&offset));
    EXPECT_EQ(c.offset, offset);
    EXPECT_EQ(c.sector, document->GetCursorSector(nullptr));
    EXPECT_EQ(c.sectors, document->GetNumSectors());

    // The editors draw the same sectors.
    for (REditZyq* editor : {document->GetMainEditor(), document->GetSplitEditor()}) {
        EXPECT_EQ(c.fileSectorSize ? c.fileSectorSize : c.profileSize, editor->GetSectorLinesSize());
        EXPECT_EQ(c.fileSectorSize ? 0 : c.profileOffset, editor->GetSectorLinesOffset());
    }
}

INSTANTIATE_TEST_SUITE_P(DocPositions, DocPositionsSectors,
                         ::testing::Values(SectorCase{"Profile", 0, 512, 0, 1030, 2, 6, 8},
                                           SectorCase{"ProfileOffset", 0, 512, 8, 1030, 1, 510, 7},
                                           // The drive's own sectors win over the profile's.
                                           SectorCase{"Drive", 512, 100, 3, 1030, 2, 6, 8},
                                           SectorCase{"SizeZero", 0, 0, 0, 1030, 0, 1030, 0}),
                         [](const ::testing::TestParamInfo<SectorCase>& info) { return info.param.name; });

TEST_F(DocPositions, SetEndianRewritesTheUnicodeMark)
{
    auto profile = MakeProfile(1, kUtf16, 0);
    TFormEdit* document = OpenWithProfile(QByteArray("\xFF\xFE"
                                                     "A\0",
                                                     4),
                                          profile.get());
    RFile* file = document->GetFile();

    document->SetEndian(1);
    EXPECT_EQ(QByteArray("\xFE\xFF"
                         "A\0",
                         4),
              Bytes(file));
    EXPECT_EQ(38, file->GetUndoStack()->GetLastUndoType());

    document->SetEndian(0);
    EXPECT_EQ(QByteArray("\xFF\xFE"
                         "A\0",
                         4),
              Bytes(file));
    EXPECT_EQ(37, file->GetUndoStack()->GetLastUndoType());
}

TEST_F(DocPositions, SetEndianLeavesAReadOnlyFileAlone)
{
    auto profile = MakeProfile(1, kUtf16, 0);
    TFormEdit* document = OpenWithProfile(QByteArray("\xFF\xFE"
                                                     "A\0",
                                                     4),
                                          profile.get());
    document->GetFile()->SetReadOnly(1);
    document->SetEndian(1);
    EXPECT_EQ(1, document->GetEndian());
    EXPECT_EQ(QByteArray("\xFF\xFE"
                         "A\0",
                         4),
              Bytes(document->GetFile()));
    EXPECT_EQ(0, document->GetFile()->GetUndoStack()->GetUndoCount());
}

struct BomCase
{
    const char* name;
    QByteArray before;
    int charSet, writeBOM, endian;
    QByteArray after;
};

void PrintTo(const BomCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocPositionsAddMark : public DocPositions, public ::testing::WithParamInterface<BomCase>
{
};

TEST_P(DocPositionsAddMark, OneUndoStep)
{
    const BomCase& c = GetParam();
    auto profile = MakeProfile(1, c.charSet, c.endian);
    profile->fWriteBOM = c.writeBOM;
    TFormEdit* document = OpenWithProfile(c.before, profile.get());
    RFile* file = document->GetFile();

    document->CheckAddBOMMark();
    EXPECT_EQ(c.after, Bytes(file));
    const int expectedMark = c.after.startsWith("\xEF\xBB\xBF")                                 ? 3
                             : c.after.startsWith("\xFF\xFE") || c.after.startsWith("\xFE\xFF") ? 2
                                                                                                : 0;
    EXPECT_EQ(expectedMark, document->GetBOMSize());
    if (expectedMark > 0) {
        EXPECT_GE(document->GetMainEditor()->GetCursorPos(), expectedMark);
    }

    if (c.before != c.after) {
        ASSERT_EQ(1, file->Undo());
        EXPECT_EQ(c.before, Bytes(file));
        EXPECT_EQ(0, file->GetUndoStack()->GetUndoCount());
    } else {
        EXPECT_EQ(0, file->GetUndoStack()->GetUndoCount());
    }
}

INSTANTIATE_TEST_SUITE_P(DocPositions, DocPositionsAddMark,
                         ::testing::Values(BomCase{"AddsUtf8", QByteArray("abc"), kUtf8, 1, 0,
                                                   QByteArray("\xEF\xBB\xBF"
                                                              "abc")},
                                           BomCase{"ReplacesUtf16",
                                                   QByteArray("\xFF\xFE"
                                                              "A\0",
                                                              4),
                                                   kUtf16, 1, 1,
                                                   QByteArray("\xFE\xFF"
                                                              "A\0",
                                                              4)},
                                           BomCase{"RemovesUnasked",
                                                   QByteArray("\xEF\xBB\xBF"
                                                              "abc"),
                                                   kUtf8, 0, 0, QByteArray("abc")},
                                           BomCase{"KeepsTheRightMark",
                                                   QByteArray("\xEF\xBB\xBF"
                                                              "abc"),
                                                   kUtf8, 1, 0,
                                                   QByteArray("\xEF\xBB\xBF"
                                                              "abc")},
                                           BomCase{"NoMarkForTheSet", QByteArray("abc"), kAscii, 1, 0,
                                                   QByteArray("abc")}),
                         [](const ::testing::TestParamInfo<BomCase>& info) { return info.param.name; });

struct OperatorCase
{
    const char* name;
    std::vector<int> sets;
    int endianAfter;
    int expected;
};

void PrintTo(const OperatorCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocPositionsOperator : public DocPositions, public ::testing::WithParamInterface<OperatorCase>
{
};

TEST_P(DocPositionsOperator, FollowsTheDocumentUntilSet)
{
    const OperatorCase& c = GetParam();
    TFormEdit* document = OpenDocument(Counting(64));
    ASSERT_EQ(0, document->GetEndian());
    for (int endian : c.sets)
        document->SetOperatorEndian(endian);
    document->SetEndian(c.endianAfter);
    EXPECT_EQ(c.expected, document->GetOperatorEndian());
}

INSTANTIATE_TEST_SUITE_P(DocPositions, DocPositionsOperator,
                         ::testing::Values(OperatorCase{"Unset", {}, 1, 1},
                                           OperatorCase{"SameAsDocumentKeepsFollowing", {0}, 1, 1},
                                           OperatorCase{"OtherIsStored", {1}, 0, 1},
                                           OperatorCase{"OnceSetAnyValueIsStored", {1, 0}, 1, 0}),
                         [](const ::testing::TestParamInfo<OperatorCase>& info) { return info.param.name; });

TEST_F(DocPositions, SynchronizedScrollMovesOtherDataDocumentsOnly)
{
    auto hex = MakeProfile(0, kAscii);
    auto code = MakeProfile(1, kAscii, 0, -200);
    QByteArray lines;
    for (int i = 0; i < 400; ++i)
        lines += "line\n";
    TFormEdit* sender = OpenWithProfile(Counting(8192), hex.get());
    TFormEdit* follower = OpenWithProfile(Counting(8192), hex.get());
    TFormEdit* templ = OpenWithProfile(lines, code.get());
    TFormEdit* hidden = OpenWithProfile(Counting(8192), hex.get());
    ASSERT_TRUE(templ->IsTemplate());
    fFrame.documents = {sender, follower, templ, hidden};
    for (TFormEdit* document : {sender, follower, templ}) {
        document->show();
        for (REditZyq* editor : {document->GetMainEditor(), document->GetSplitEditor()})
            StopAnimation(editor);
    }
    StopAnimation(hidden->GetMainEditor());
    QCoreApplication::processEvents();

    sender->GetMainEditor()->ScrollY(5, 0, 0, 0, 0);
    EXPECT_EQ(5, sender->GetMainEditor()->GetTopLine());
    EXPECT_EQ(5, follower->GetMainEditor()->GetTopLine());
    EXPECT_EQ(0, templ->GetMainEditor()->GetTopLine());
    EXPECT_EQ(0, hidden->GetMainEditor()->GetTopLine());

    // The mode off: nothing follows.
    fFrame.synchronizing = 0;
    sender->GetMainEditor()->ScrollY(3, 0, 0, 0, 0);
    EXPECT_EQ(8, sender->GetMainEditor()->GetTopLine());
    EXPECT_EQ(5, follower->GetMainEditor()->GetTopLine());
}

TEST_F(DocPositions, StartingAddressReachesTheEditorsAndVirtualPositions)
{
    TFormEdit* document = OpenDocument(Counting(4096));
    document->SetCursor(0x10, 0, -1, 0, -1);
    EXPECT_EQ(1, document->SetStartingAddress(0x1000, 0));
    EXPECT_EQ(0x1000, document->GetStartingAddress());
    EXPECT_EQ(0x1010, document->GetVirtualCursorPos());
    EXPECT_EQ(0x20, document->VirtualToLocalAddress(0x1020));
    EXPECT_EQ(0, document->SetStartingAddress(0x1000, 0));
    EXPECT_EQ(1, document->SetStartingAddress(0x1000, 1));
}

// A process's heaps become the file's address map; without a process the map is only emptied.
TEST_F(DocPositions, ProcessHeapsMakeTheAddressMap)
{
    auto source = std::make_unique<InProcessSource>(false);
    InProcessSource::Process& described = source->Add(QStringLiteral("p"), 5);
    for (const auto& [start, size] : {std::pair<Ruint64, Ruint64>{0x400000, 0x100}, {0x7F0000, 0x300}}) {
        RProcessHeap heap;
        heap.startAddress = start;
        heap.size = size;
        heap.flags = RProcessHeap::kRead;
        described.heaps.push_back(heap);
    }
    RProcess::InstallSource(std::move(source));
    RProcess process(QStringLiteral("p"), 5);
    process.ReadHeapsAndModules();
    RProcess::Deinitialize();
    TFormEdit* document = OpenDocument(Counting(1024));
    document->BuildAddresMapForProcess(nullptr);
    EXPECT_EQ(nullptr, document->GetFile()->GetAddressMap()) << "no process, no map made";

    document->BuildAddresMapForProcess(&process);
    ASSERT_NE(nullptr, document->GetFile()->GetAddressMap());
    EXPECT_EQ(2, document->GetFile()->GetAddressMap()->GetCount());
    EXPECT_EQ(0x400010, document->LocalToVirtualAddress(0x10));
    EXPECT_EQ(0x7F0020, document->LocalToVirtualAddress(0x120));
    EXPECT_EQ(0x120, document->VirtualToLocalAddress(0x7F0020));

    document->BuildAddresMapForProcess(nullptr);
    EXPECT_EQ(0, document->GetFile()->GetAddressMap()->GetCount());
    EXPECT_EQ(0x10, document->LocalToVirtualAddress(0x10));
}

TEST_F(DocPositions, RowsCountWrappedSubLinesOnlyInText)
{
    auto hex = MakeProfile(0, kAscii);
    TFormEdit* hexDocument = OpenWithProfile(Counting(1024), hex.get());
    Rint64 line = -1;
    int subLine = -1;
    EXPECT_EQ(1, hexDocument->RowToLine(5, line, subLine));
    EXPECT_EQ(5, line);
    EXPECT_EQ(0, subLine);
    EXPECT_EQ(7, hexDocument->LineToRow(7, 0));
    EXPECT_EQ(hexDocument->GetNumLines(), hexDocument->GetNumRows(0));

    auto text = MakeProfile(1, kAscii);
    text->fWrapWidth = 10;
    QByteArray bytes = "short\n" + QByteArray(45, 'x') + "\nend\n";
    TFormEdit* document = OpenWithProfile(bytes, text.get());
    document->SetWordWrap(1);
    const Rint64 rows = document->GetNumRows(0);
    EXPECT_GT(rows, document->GetNumLines());
    for (Rint64 row = 0; row < rows; ++row) {
        ASSERT_EQ(1, document->RowToLine(row, line, subLine)) << row;
        EXPECT_EQ(row, document->LineToRow(line, subLine)) << row;
    }
}

TEST_F(DocPositions, CursorWidthFollowsTheInsertMode)
{
    const RConfigSettings defaults;
    TFormEdit* document = OpenDocument(Counting(64));
    for (int insert : {1, 0}) {
        fFrame.insert = insert;
        document->ApplyCursorSize();
        for (REditZyq* editor : {document->GetMainEditor(), document->GetSplitEditor()}) {
            EXPECT_EQ(insert ? defaults.fCaretInsert : defaults.fCaretOverwrite, editor->GetCursorWidth());
            EXPECT_EQ(insert, editor->GetOptions().fInsertMode);
        }
    }
}

} // namespace
