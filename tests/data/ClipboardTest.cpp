#include "ClipboardFixture.h"
#include "RClipboardFactory.h"
#include "RLazyMimeData.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCodec>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kLimitMessage = QStringLiteral("message: Clipboard operation cancelled since clipboard limit reached.");

using ClipboardCopy = ClipboardFixture;

// Windows-1252 text with a character above 127, so that rendering to UTF-8 visibly converts.
QByteArray Text1252(Rint64 size)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    const char pattern[] = "Caf\xE9 au lait\n";
    while (bytes.size() < size)
        bytes.append(pattern, std::min<qsizetype>(qsizetype(sizeof pattern) - 1, qsizetype(size) - bytes.size()));
    return bytes;
}

QByteArray Utf8From1252(const QByteArray& bytes)
{
    return QTextCodec::codecForName("Windows-1252")->toUnicode(bytes).toUtf8();
}

TEST_F(ClipboardCopy, TenMegabytesPasteExactInsideAndRenderOnlyWithoutTheLimit)
{
    const QByteArray text = Text1252(10000000);
    RFile* document = OpenBytes(QStringLiteral("ten.txt"), text);
    Copy(0, document, 0, document->GetSize(), 0);
    ASSERT_TRUE(fPort.clipboard.owned);
    EXPECT_EQ(QStringList({QStringLiteral("application/zyqeditor-binary"), QStringLiteral("text/plain")}),
              fPort.clipboard.data->formats());

    unsigned char* raw = nullptr;
    RFile* file = nullptr;
    Rint64 size = -1;
    int charSet = -1;
    int byteOrder = -1;
    double column = -1;
    QString format;
    EXPECT_EQ(0, fClipboard->ReadClipboardData(&raw, &file, &size, &charSet, &byteOrder, &column, format));
    EXPECT_EQ(nullptr, raw);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(10000000, size);
    EXPECT_EQ(0, charSet);
    EXPECT_EQ(0, byteOrder);
    EXPECT_EQ(0.0, column);
    EXPECT_EQ(QStringLiteral("application/zyqeditor-binary"), format);
    EXPECT_EQ(ToVector(text), Read(file));
    Status();

    EXPECT_TRUE(fPort.Request().isEmpty());
    EXPECT_EQ(QStringList({kLimitMessage}), Status());

    gSettings->clipboardLimitOn = 0;
    EXPECT_EQ(Utf8From1252(text), fPort.Request());
    EXPECT_TRUE(Status().isEmpty());
}

TEST_F(ClipboardCopy, RenderingHonoursTheLimitExactly)
{
    gSettings->clipboardLimit = 1000;
    RFile* document = OpenBytes(QStringLiteral("small.txt"), Text1252(1001));
    Copy(0, document, 0, 1000, 0);
    EXPECT_EQ(Utf8From1252(Text1252(1000)), fPort.Request());
    Copy(0, document, 0, 1001, 0);
    EXPECT_TRUE(fPort.Request().isEmpty());
    EXPECT_EQ(QStringList({kLimitMessage}), Status());
}

TEST_F(ClipboardCopy, UserSlotsLeaveTheSystemClipboardUntouched)
{
    fPort.ForeignCopy(QStringLiteral("text/plain"), "theirs");
    RFile* document = OpenBytes(QStringLiteral("a.bin"), RandomBytes(100000, 3));
    for (int slot = 1; slot <= 9; ++slot)
        Copy(slot, document, 0, document->GetSize(), 0);
    EXPECT_EQ(0, fPort.clipboard.sets);
    EXPECT_EQ(0, fPort.selection.sets);
    EXPECT_EQ(QByteArray("theirs"), fPort.Request());
    EXPECT_EQ(0, fClipboard->CheckLocalDataOnClipboard(0));

    // Each slot pastes its own bytes from inside the program.
    fClipboard->SetCurrentSlot(3);
    unsigned char* raw = nullptr;
    RFile* file = nullptr;
    Rint64 size = 0;
    int charSet = -1, byteOrder = -1;
    double column = 0;
    QString format;
    fClipboard->ReadClipboardData(&raw, &file, &size, &charSet, &byteOrder, &column, format);
    EXPECT_EQ(fClipboard->GetSlotFile(3), file);
    EXPECT_EQ(100000, size);
}

TEST_F(ClipboardCopy, FourGiBRangeOfASparseFileReadsNoByte)
{
    const QString name = fDir.Path(QStringLiteral("sparse.bin"));
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ::ftruncate(fd, Rint64(5) << 30));
    ::close(fd);
    RFile* document = OpenFile(name);
    fIO.reads = 0;
    for (int slot : {0, 1, 10}) {
        RFile* file = Copy(slot, document, 1000, Rint64(4) << 30, 20);
        EXPECT_EQ(Rint64(4) << 30, file->GetSize()) << slot;
    }
    EXPECT_EQ(0, fIO.reads.load());
    EXPECT_TRUE(fPort.clipboard.owned);
    EXPECT_TRUE(fPort.selection.owned);
}

TEST_F(ClipboardCopy, SlotRecordKeepsWhatWasPromised)
{
    FakeView view;
    RFile* document = OpenBytes(QStringLiteral("a.bin"), "abcdef");
    fClipboard->SetCurrentSlot(5);
    document->CopyToFile(0, 6, fClipboard->GetCurrentClipboardFile(), 1);
    fClipboard->PromiseClipboardData(7, &view, 4, 1, 1, 2.5, 3);
    const RClipboard::Slot& slot = fClipboard->GetSlot(5);
    EXPECT_EQ(7, slot.copyFormat);
    EXPECT_EQ(&view, slot.sourceWindow);
    EXPECT_EQ(4, slot.charSet);
    EXPECT_EQ(1, slot.byteOrder);
    EXPECT_EQ(1, slot.textFlag);
    EXPECT_EQ(2.5, slot.column);
    EXPECT_EQ(3, slot.conversionFormat);
    // Untouched slots keep their start values.
    const RClipboard::Slot& fresh = fClipboard->GetSlot(6);
    EXPECT_EQ(-1, fresh.fileID);
    EXPECT_EQ(0, fresh.copyFormat);
    EXPECT_EQ(-1, fresh.charSet);
    EXPECT_EQ(-1, fresh.conversionFormat);

    fClipboard->ClearAllClipboards();
    EXPECT_EQ(-1, fClipboard->GetSlot(5).fileID);
    EXPECT_EQ(nullptr, fClipboard->GetSlotFile(5));
}

TEST_F(ClipboardCopy, ConversionFormatRendersThroughTheSourceWindow)
{
    FakeView view;
    RFile* document = OpenBytes(QStringLiteral("a.bin"), QByteArray("\x01\xAB\xFF", 3));
    Copy(0, document, 0, 3, 4, &view, 2);
    EXPECT_EQ(QByteArray("01 AB FF "), fPort.Request());
    EXPECT_EQ(1, view.exports);
}

TEST_F(ClipboardCopy, PromisesAreWithdrawnWhenTheManagerGoes)
{
    RFile* document = OpenBytes(QStringLiteral("a.txt"), "abc");
    Copy(0, document, 0, 3, 0);
    Copy(10, document, 0, 3, 0);
    fClipboard.reset();
    EXPECT_EQ(nullptr, fPort.clipboard.data);
    EXPECT_EQ(nullptr, fPort.selection.data);
}

TEST_F(ClipboardCopy, PromiseGivesNoBytesForItsOwnMarkOrOtherFormats)
{
    RFile* document = OpenBytes(QStringLiteral("a.txt"), "abc");
    Copy(0, document, 0, 3, 20);
    EXPECT_TRUE(fPort.clipboard.data->hasFormat(QStringLiteral("application/zyqeditor-binary")));
    EXPECT_FALSE(fPort.clipboard.data->hasFormat(QStringLiteral("text/html")));
    EXPECT_TRUE(fPort.Request(QClipboard::Clipboard, QStringLiteral("application/zyqeditor-binary")).isEmpty());
    EXPECT_TRUE(fPort.Request(QClipboard::Clipboard, QStringLiteral("text/html")).isEmpty());
    EXPECT_EQ(QStringLiteral("abc"), fPort.clipboard.data->text());
}

TEST_F(ClipboardCopy, FactoryMakesAManagerOverTheApplicationsClipboard)
{
    std::unique_ptr<RClipboard> clipboard(RClipboardFactory::NewClipboard(nullptr));
    ASSERT_NE(nullptr, dynamic_cast<RClipboardGeneric*>(clipboard.get()));
    RFile* document = OpenBytes(QStringLiteral("a.txt"), "hello");
    clipboard->SetCurrentSlot(0);
    document->CopyToFile(0, 5, clipboard->GetCurrentClipboardFile(), 1);
    clipboard->PromiseClipboardData(-1, nullptr, 20, 0, 0, 0, -1);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(nullptr, data);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/zyqeditor-binary")));
    EXPECT_EQ(QStringLiteral("hello"), data->text());
    clipboard.reset();
    const QMimeData* after = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!after || !after->hasFormat(QStringLiteral("application/zyqeditor-binary")));
}

// Text that other programs put on the clipboard pastes as bytes with a guessed character set.
struct ForeignCase
{
    const char* name;
    QByteArray bytes;
    int charSet;
};

void PrintTo(const ForeignCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClipboardForeign : public ClipboardFixture, public ::testing::WithParamInterface<ForeignCase>
{
};

TEST_P(ClipboardForeign, PastesAsBytesWithAGuessedCharSet)
{
    fPort.ForeignCopy(QStringLiteral("text/plain"), GetParam().bytes);
    unsigned char* raw = nullptr;
    RFile* file = reinterpret_cast<RFile*>(this);
    Rint64 size = -1;
    int charSet = -1;
    int byteOrder = -1;
    double column = -1;
    QString format;
    EXPECT_EQ(0, fClipboard->ReadClipboardData(&raw, &file, &size, &charSet, &byteOrder, &column, format));
    ClipBytes data(raw, &std::free);
    EXPECT_EQ(nullptr, file);
    EXPECT_EQ(GetParam().bytes, Bytes(data, size));
    EXPECT_EQ(GetParam().charSet, charSet);
    EXPECT_EQ(0, byteOrder);
    EXPECT_EQ(0.0, column);
    EXPECT_EQ(QStringLiteral("text/plain"), format);
}

INSTANTIATE_TEST_SUITE_P(Clipboard, ClipboardForeign,
                         ::testing::Values(ForeignCase{"Utf16", QByteArray("A\0B\0", 4), 4},
                                           ForeignCase{"Utf16ThreeBytes", QByteArray("A\0B", 3), 4},
                                           ForeignCase{"TwoBytesAreUtf8", QByteArray("A\0", 2), 20},
                                           ForeignCase{"LeadingZero", QByteArray("\0A\0B", 4), 20},
                                           ForeignCase{"Utf8", QByteArray("caf\xC3\xA9"), 20}),
                         [](const auto& info) { return std::string(info.param.name); });

using ClipboardForeignFormats = ClipboardFixture;

TEST_F(ClipboardForeignFormats, WindowsMimeBridgeFormatsAreNotRead)
{
    const QString windows = QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\"");
    fPort.ForeignCopy(windows, "{\\rtf1}");
    unsigned char* raw = nullptr;
    RFile* file = nullptr;
    Rint64 size = -1;
    int charSet = -1, byteOrder = -1;
    double column = 0;
    QString format = windows;
    EXPECT_EQ(0, fClipboard->ReadClipboardData(&raw, &file, &size, &charSet, &byteOrder, &column, format));
    EXPECT_EQ(nullptr, raw);
    EXPECT_EQ(0, size);
}

TEST_F(ClipboardForeignFormats, OwnMarkAsFormatAsksForText)
{
    fPort.ForeignCopy(QStringLiteral("text/plain"), "plain");
    unsigned char* raw = nullptr;
    RFile* file = nullptr;
    Rint64 size = 0;
    int charSet = -1, byteOrder = -1;
    double column = 0;
    QString format = QStringLiteral("application/zyqeditor-binary");
    fClipboard->ReadClipboardData(&raw, &file, &size, &charSet, &byteOrder, &column, format);
    ClipBytes data(raw, &std::free);
    EXPECT_EQ(QByteArray("plain"), Bytes(data, size));
    EXPECT_EQ(QStringLiteral("text/plain"), format);
}

TEST_F(ClipboardForeignFormats, ListsTheOfferedTypesOfTheCurrentMode)
{
    EXPECT_TRUE(fClipboard->ListAvailableFormats(0).isEmpty());
    fPort.ForeignCopy(QStringLiteral("text/html"), "<b>x</b>");
    fPort.ForeignCopy(QStringLiteral("text/uri-list"), "file:///x", QClipboard::Selection);
    EXPECT_EQ(QStringList({QStringLiteral("text/html")}), fClipboard->ListAvailableFormats(10));
    fClipboard->SetCurrentSlot(10);
    EXPECT_EQ(QStringList({QStringLiteral("text/uri-list")}), fClipboard->ListAvailableFormats(0));
    fPort.selectionSupported = false;
    EXPECT_TRUE(fClipboard->ListAvailableFormats(0).isEmpty());
}

TEST_F(ClipboardForeignFormats, LocalDataOnlyWhileOwnedAndMarked)
{
    RFile* document = OpenBytes(QStringLiteral("a.txt"), "abc");
    EXPECT_EQ(0, fClipboard->CheckLocalDataOnClipboard(0));
    Copy(0, document, 0, 3, 0);
    EXPECT_EQ(1, fClipboard->CheckLocalDataOnClipboard(0));
    EXPECT_EQ(0, fClipboard->CheckLocalDataOnClipboard(10));
    fPort.clipboard.owned = false; // another program took the clipboard
    EXPECT_EQ(0, fClipboard->CheckLocalDataOnClipboard(0));
    fPort.ForeignCopy(QStringLiteral("text/plain"), "x");
    fPort.clipboard.owned = true; // ours, but not marked as our bytes
    EXPECT_EQ(0, fClipboard->CheckLocalDataOnClipboard(0));
}

// At exit slot 0 may be rendered and left on the system clipboard.
struct ExitCase
{
    const char* name;
    int limitOn;
    Rint64 limit;
    int leaveLarge;
    Rint64 size;
    bool owned;
    bool left;
};

void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClipboardExit : public ClipboardFixture, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(ClipboardExit, LeavesSlotZeroOnlyByTheRules)
{
    const ExitCase& c = GetParam();
    gSettings->clipboardLimitOn = c.limitOn;
    gSettings->clipboardLimit = c.limit;
    gSettings->clipboardLeaveLargeOnExit = c.leaveLarge;
    const QByteArray text(qsizetype(c.size), 'x');
    RFile* document = OpenBytes(QStringLiteral("exit.txt"), text);
    Copy(0, document, 0, c.size, 0);
    fPort.clipboard.owned = c.owned;
    EXPECT_EQ(0, fClipboard->CopyDataToClipboardOnExit());
    fClipboard.reset();
    if (c.left) {
        ASSERT_NE(nullptr, fPort.clipboard.data);
        EXPECT_EQ(QStringList({QStringLiteral("text/plain")}), fPort.clipboard.data->formats());
        EXPECT_TRUE(fPort.Request() == text);
    } else {
        EXPECT_TRUE(fPort.Request().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Clipboard, ClipboardExit,
                         ::testing::Values(ExitCase{"LargeBlockStays", 0, 1000000, 0, 4194304, true, false},
                                           ExitCase{"JustBelowLargeIsLeft", 0, 1000000, 0, 4194303, true, true},
                                           ExitCase{"LargeLeftWithTheOption", 0, 1000000, 1, 4194304, true, true},
                                           ExitCase{"DefaultLimitRendersNothingAbove", 1, 1000000, 0, 1000001, true,
                                                    false},
                                           ExitCase{"DefaultLimitRendersUpTo", 1, 1000000, 0, 1000000, true, true},
                                           ExitCase{"NotOursAnyMore", 0, 1000000, 0, 100, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipboardCopy, ExitWithoutASlotZeroFileDoesNothing)
{
    EXPECT_EQ(-1, fClipboard->CopyDataToClipboardOnExit());
    EXPECT_EQ(0, fPort.clipboard.sets);
}

// The primary selection: the owner's selection reaches slot 10 only when another program asks for it.
class ClipboardSelection : public ClipboardFixture
{
protected:
    void SetUp() override
    {
        ClipboardFixture::SetUp();
        fDocument = OpenBytes(QStringLiteral("sel.txt"), "0123456789abcdef");
        fDocument->AddView(&fView);
    }
    void TearDown() override
    {
        fDocument->RemoveView(&fView);
        ClipboardFixture::TearDown();
    }
    // What a document window does when the user selects bytes.
    void Select(Rint64 start, Rint64 size)
    {
        fView.selStart = start;
        fView.selSize = size;
        const int saved = fClipboard->GetCurrentSlot();
        fClipboard->SetCurrentSlot(10);
        fClipboard->PromiseClipboardData(-1, &fView, 0, 0, 1, 0, -1);
        fClipboard->SetSelectionOwner(&fView);
        fClipboard->SetCurrentSlot(saved);
    }

    RFile* fDocument = nullptr;
    FakeView fView;
};

TEST_F(ClipboardSelection, CopiedOnlyWhenAnotherProgramAsks)
{
    Select(4, 6);
    EXPECT_EQ(nullptr, fClipboard->GetSlotFile(10));
    EXPECT_EQ(0, fClipboard->GetCurrentSlot());
    fView.selStart = 10; // the selection moves on before anyone asks
    EXPECT_EQ(QByteArray("abcdef"), fPort.Request(QClipboard::Selection));
    ASSERT_NE(nullptr, fClipboard->GetSlotFile(10));
    EXPECT_EQ(ToVector("abcdef"), Read(fClipboard->GetSlotFile(10)));
    EXPECT_EQ(0, fClipboard->GetCurrentSlot());
    EXPECT_EQ(1, fClipboard->CheckLocalDataOnClipboard(10));
}

TEST_F(ClipboardSelection, AboveTheLimitGivesNothingAndSaysNothing)
{
    gSettings->clipboardLimit = 5;
    Select(0, 6);
    Status();
    EXPECT_TRUE(fPort.Request(QClipboard::Selection).isEmpty());
    EXPECT_TRUE(Status().isEmpty());
    EXPECT_EQ(nullptr, fClipboard->GetSlotFile(10));
    gSettings->clipboardLimitOn = 0;
    EXPECT_EQ(QByteArray("012345"), fPort.Request(QClipboard::Selection));
}

TEST_F(ClipboardSelection, EmptySelectionClearsTheSlot)
{
    Select(0, 4);
    EXPECT_EQ(QByteArray("0123"), fPort.Request(QClipboard::Selection));
    fView.selSize = 0;
    EXPECT_TRUE(fPort.Request(QClipboard::Selection).isEmpty());
    EXPECT_EQ(0, fClipboard->GetSlotFile(10)->GetSize());
}

TEST_F(ClipboardSelection, RemoveEditForgetsTheClosingWindowEverywhere)
{
    Select(0, 4);
    Copy(0, fDocument, 0, 3, 0, &fView, 5);
    Copy(4, fDocument, 0, 3, 0, &fView);
    fClipboard->RemoveEdit(&fView);
    for (int slot = 0; slot < RClipboard::kSlotCount; ++slot)
        EXPECT_EQ(nullptr, fClipboard->GetSlot(slot).sourceWindow) << slot;
    EXPECT_EQ(nullptr, fClipboard->GetSelectionOwner());
    EXPECT_TRUE(fPort.Request(QClipboard::Selection).isEmpty());
    // Without its window the conversion format of slot 0 is skipped: the bytes render as text.
    EXPECT_EQ(QByteArray("012"), fPort.Request());
    EXPECT_EQ(0, fView.exports);
}

TEST_F(ClipboardSelection, NoSelectionModeNoPromise)
{
    fPort.selectionSupported = false;
    Select(0, 4);
    EXPECT_EQ(0, fPort.selection.sets);
    EXPECT_EQ(0, fClipboard->CheckLocalDataOnClipboard(10));
}

} // namespace
