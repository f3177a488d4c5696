// Copy, cut and paste of a document through its clipboard slots; column copies, deletes, pastes and typing; the
// selection commands, marks and the saved selection; the range dialog and the select bar answered from timers.

#include "DocumentFixture.h"
#include "FakeClipboardPort.h"
#include "FormPasteSpecial.h"
#include "FormSelect.h"
#include "FormSelectBar.h"
#include "HeldLineCount.h"
#include "MessagesTestSupport.h"
#include "QuietFrame.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RClipboardGeneric.h"
#include "RCodecs.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFileUnix.h"
#include "RInterface.h"
#include "RSettings.h"
#include "RSettingsStream.h"
#include "RUndoStack.h"

#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryFile>
#include <QTimer>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kAscii = 1;

// The main window's side: the insert mode of each kind of profile and the clipboard.
class ClipFrame : public QuietFrame
{
public:
    int hexInsert = 1;
    int textInsert = 1;
    RClipboard* clipboard = nullptr;
    int GetProfileInsertMode(int textProfile) override { return textProfile ? textInsert : hexInsert; }
    RClipboard* GetClipboard() override { return clipboard; }
};

// A disk file that reports a fixed size, as a drive does.
class DriveFile : public RFileUnix
{
public:
    DriveFile() : RFileUnix(RFile::kDocument) {}
    void MakeFixedSize() { fSourceKind = kPhysicalDrive; }
};

// Closes every message box that opens while it lives and keeps its text.
class BoxCatcher : public QObject
{
public:
    BoxCatcher()
    {
        fTimer.setInterval(5);
        connect(&fTimer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                box->done(0);
            }
        });
        fTimer.start();
    }
    std::vector<std::string> texts;

private:
    QTimer fTimer;
};

QByteArray Hex(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

class SelectionDoc : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        fClipboard = std::make_unique<RClipboardGeneric>(nullptr, &fPort);
        fFrame.clipboard = fClipboard.get();
        R_SetDocumentFrameLink(&fFrame);
        R_SetMainWindowLink(&fWindow);
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        fClipboard->RemoveEdit(nullptr);
        for (auto& document : fDocuments)
            fClipboard->RemoveEdit(document.get());
        R_SetMainWindowLink(nullptr);
        R_SetDocumentFrameLink(nullptr);
        gEdit = nullptr;
        fClipboard.reset();
        gConfig = fSavedConfig;
        DocumentFixture::TearDown();
    }

    RInterface* NewProfile(int text)
    {
        fProfiles.push_back(std::make_unique<RInterface>());
        RInterface* profile = fProfiles.back().get();
        profile->fID = text ? 2 : 1;
        profile->fTextMode = text;
        profile->fBytesPerLine = 16;
        profile->fCharSetID = kAscii;
        profile->fWordWrap = 0;
        profile->fUseDefaultFont = 0;
        profile->fFont = TestFont();
        if (fNewLinefeeds >= 0)
            profile->fDefaultLinefeeds = fNewLinefeeds;
        return profile;
    }

    TFormEdit* Open(RFile* file, int text)
    {
        fDocuments.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = fDocuments.back().get();
        document->resize(800, 500);
        document->SetFile(file);
        file->AddView(document);
        document->SetInterface(NewProfile(text), 1);
        document->ApplyInterface(0);
        document->Initialize();
        document->SetActive(1);
        gEdit = document;
        return document;
    }

    TFormEdit* OpenBytesAs(const QByteArray& bytes, int text) { return Open(OpenBytes(bytes), text); }

    static QByteArray Bytes(RFile* file)
    {
        QByteArray bytes(int(file->GetSize()), '\0');
        if (!bytes.isEmpty())
            file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    // Puts bytes into a user slot, as a copy from elsewhere would, and makes it current.
    void Fill(const QByteArray& bytes, double column = 0, int charSet = kAscii)
    {
        fClipboard->SetCurrentSlot(1);
        RFile* file = fClipboard->GetCurrentClipboardFile();
        file->ClearFile();
        if (!bytes.isEmpty())
            file->InsertBytes(0, bytes.size(), reinterpret_cast<const uchar*>(bytes.constData()), 0, -1);
        fClipboard->PromiseClipboardData(-1, nullptr, charSet, 0, 0, column, -1);
    }

    QByteArray Slot(int slot) const
    {
        RFile* file = fClipboard->GetSlotFile(slot);
        return file ? Bytes(file) : QByteArray();
    }

    std::string Last(const char* what) const
    {
        for (auto it = fWindow.calls.rbegin(); it != fWindow.calls.rend(); ++it)
            if (it->what == QLatin1String(what))
                return it->text.toStdString();
        return {};
    }

    bool Shown(const QString& text) const
    {
        for (const FakeMainWindow::Call& call : fWindow.calls)
            if (call.text == text)
                return true;
        return false;
    }

    static int NewestUndoType(RFile* file) { return file->GetUndoStack()->GetLastUndoType(); }

    ClipFrame fFrame;
    FakeMainWindow fWindow;
    RConfig fConfig;
    RConfig* fSavedConfig = nullptr;
    FakeClipboardPort fPort;
    std::unique_ptr<RClipboardGeneric> fClipboard;
    std::vector<std::unique_ptr<RInterface>> fProfiles;
    // The line break of new lines in profiles made from here on; -1 keeps the profile's own.
    int fNewLinefeeds = -1;
};

// ---- Paste ----

struct PasteCase
{
    const char* name;
    int text;
    int insertMode;
    Rint64 cursor;
    Rint64 selStart, selSize; // selSize 0: none
    QByteArray clip;
    QByteArray expected;
    const char* kind; // "message" or "warning"
    const char* verb;
    Rint64 selectedAfter; // size selected afterwards
};

void PrintTo(const PasteCase& c, std::ostream* os)
{
    *os << c.name;
}

const QByteArray kEight = Hex({0, 1, 2, 3, 4, 5, 6, 7});

class CopyPasteTable : public SelectionDoc, public ::testing::WithParamInterface<PasteCase>
{
};

TEST_P(CopyPasteTable, WritesReportsAndSelects)
{
    const PasteCase& c = GetParam();
    fFrame.hexInsert = fFrame.textInsert = c.insertMode;
    TFormEdit* document = OpenBytesAs(c.text ? QByteArray("abcdefgh") : kEight, c.text);
    RFile* file = document->GetFile();
    const QByteArray before = Bytes(file);
    document->SetCursor(c.cursor, 0, -1, 0, -1);
    document->SetSelection(c.selSize ? c.selStart : c.cursor, c.selSize, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    Fill(c.clip);
    fWindow.calls.clear();

    EXPECT_EQ(document->EditorPaste(-1, 1, QString(), -1, 0), c.clip.size());
    EXPECT_EQ(Bytes(file), c.expected);
    EXPECT_EQ(Last(c.kind), RFile::OpMessage(c.verb, c.clip.size(), 0).toStdString());
    EXPECT_EQ(NewestUndoType(file), 5);
    EXPECT_EQ(document->GetSelSize(), c.selectedAfter);
    // One Undo takes the whole paste back, a replaced selection included.
    EXPECT_EQ(file->Undo(), 1);
    EXPECT_EQ(Bytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(CopyPaste, CopyPasteTable,
                         ::testing::Values(PasteCase{"OverwriteNearTheEndAppends", 0, 0, 6, 0, 0, Hex({9, 9, 9, 9}),
                                                     Hex({0, 1, 2, 3, 4, 5, 9, 9, 9, 9}), "message", "Overwrote", 4},
                                           PasteCase{"InsertModeInsertsWithAWarning", 0, 1, 6, 0, 0, Hex({9, 9, 9, 9}),
                                                     Hex({0, 1, 2, 3, 4, 5, 9, 9, 9, 9, 6, 7}), "warning", "Inserted",
                                                     4},
                                           PasteCase{"OverASelectionReplacesIt", 0, 0, 2, 2, 3, Hex({9, 9, 9, 9, 9}),
                                                     Hex({0, 1, 9, 9, 9, 9, 9, 5, 6, 7}), "message", "Inserted", 5},
                                           PasteCase{"AtTheEndIsAPlainInsert", 0, 1, 8, 0, 0, Hex({9, 9}),
                                                     Hex({0, 1, 2, 3, 4, 5, 6, 7, 9, 9}), "message", "Inserted", 2},
                                           PasteCase{"TextViewsSelectNothing", 1, 1, 3, 0, 0, QByteArray("XY"),
                                                     QByteArray("abcXYdefgh"), "message", "Inserted", 0}),
                         [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

using CopyPaste = SelectionDoc;

TEST_F(CopyPaste, CopyAndCutWithoutASelectionSayNoBytes)
{
    TFormEdit* document = OpenBytesAs(kEight, 0);
    document->EditorCopy(-1);
    EXPECT_EQ(Last("message"), "No bytes selected.");
    fWindow.calls.clear();
    document->EditorCut(1);
    EXPECT_EQ(Last("message"), "No bytes selected.");
    EXPECT_EQ(Bytes(document->GetFile()), kEight);
}

TEST_F(CopyPaste, EmptyAndMissingDataAreReported)
{
    TFormEdit* document = OpenBytesAs(kEight, 0);
    Fill(QByteArray());
    document->EditorPaste(-1, 1, QString(), -1, 0);
    EXPECT_EQ(Last("message"), "No data on clipboard to paste.");
    // The system clipboard with nothing on it.
    fClipboard->SetCurrentSlot(0);
    EXPECT_EQ(document->EditorPaste(-1, 1, QString(), -1, 0), -1);
    EXPECT_EQ(Last("warning"), "No data could be read from the clipboard.");
    EXPECT_EQ(Bytes(document->GetFile()), kEight);
}

TEST_F(CopyPaste, ADriveTakesOnlyOverwritesOfTheSameLength)
{
    auto drive = std::make_unique<DriveFile>();
    const QString name = fDir.Write(QStringLiteral("drive.bin"), kEight);
    ASSERT_EQ(drive->Open(name, 0), 0);
    drive->MakeFixedSize();
    fFrame.hexInsert = 0;
    TFormEdit* document = Open(drive.get(), 0);
    BoxCatcher boxes;

    // Over an equal selection, and in overwrite mode with room before the end.
    Fill(Hex({9, 9}));
    document->SetSelection(1, 2, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    EXPECT_EQ(document->EditorPaste(-1, 1, QString(), -1, 0), 2);
    document->SetCursor(5, 0, -1, 0, -1);
    document->SetSelection(5, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    EXPECT_EQ(document->EditorPaste(-1, 1, QString(), -1, 0), 2);
    const QByteArray written = Hex({0, 9, 9, 3, 4, 9, 9, 7});
    EXPECT_EQ(Bytes(drive.get()), written);

    // Near the end, or over a selection of another size: refused by the file, nothing changes.
    document->SetCursor(7, 0, -1, 0, -1);
    document->SetSelection(7, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    EXPECT_EQ(document->EditorPaste(-1, 1, QString(), -1, 0), -1);
    document->SetSelection(0, 3, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    EXPECT_EQ(document->EditorPaste(-1, 1, QString(), -1, 0), -1);
    EXPECT_EQ(Bytes(drive.get()), written);
    Close(document);
}

TEST_F(CopyPaste, AReadOnlyFileRefusesEveryPaste)
{
    TFormEdit* document = OpenBytesAs(kEight, 0);
    document->GetFile()->SetReadOnly(1);
    Fill(Hex({9}));
    BoxCatcher boxes;
    EXPECT_EQ(document->EditorPaste(-1, 1, QString(), -1, 0), -1);
    EXPECT_EQ(Bytes(document->GetFile()), kEight);
}

struct ConvertCase
{
    const char* name;
    int text;
    int area; // 0 left, 1 right
    int expected;
};

class CopyPasteAutoConvert : public SelectionDoc, public ::testing::WithParamInterface<ConvertCase>
{
};

TEST_P(CopyPasteAutoConvert, TheCopyPromisesTheAreasFormat)
{
    const ConvertCase& c = GetParam();
    fConfig.fCopyAsHexText = 1;
    TFormEdit* document = OpenBytesAs(c.text ? QByteArray("abcdefgh") : kEight, c.text);
    document->SetCursor(2, 0, c.area, 0, -1);
    document->SetSelection(2, 3, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    fClipboard->SetCurrentSlot(1);
    ASSERT_EQ(document->EditorCopy(-1), 1);
    EXPECT_EQ(fClipboard->GetSlot(1).conversionFormat, c.expected);
    EXPECT_EQ(Slot(1), Bytes(document->GetFile()).mid(2, 3));
}

INSTANTIATE_TEST_SUITE_P(CopyPaste, CopyPasteAutoConvert,
                         ::testing::Values(ConvertCase{"HexArea", 0, 0, 0}, ConvertCase{"CharacterArea", 0, 1, -1},
                                           ConvertCase{"TextView", 1, 0, -1}),
                         [](const ::testing::TestParamInfo<ConvertCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CopyPaste, EverySelectionIsOfferedAsThePrimarySelection)
{
    TFormEdit* document = OpenBytesAs(kEight, 0);
    document->SetSelection(1, 3, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
    document->EditorSelect(1);
    EXPECT_EQ(fClipboard->GetSelectionOwner(), document);
    EXPECT_EQ(fClipboard->GetSlot(RClipboard::kSelectionSlot).sourceWindow, document);
    EXPECT_EQ(fClipboard->GetCurrentSlot(), 0);
    // Another program asking for it gets the selected bytes rendered as text.
    EXPECT_EQ(fPort.Request(QClipboard::Selection), Hex({1, 2, 3}));
}

TEST_F(CopyPaste, ASelectionPasteInsertsAtItsPositionAndShiftsTheSelection)
{
    TFormEdit* document = OpenBytesAs(kEight, 0);
    fClipboard->SetCurrentSlot(RClipboard::kSelectionSlot);
    RFile* slot = fClipboard->GetCurrentClipboardFile();
    slot->InsertBytes(0, 2, reinterpret_cast<const uchar*>("\x09\x09"), 0, -1);
    fClipboard->PromiseClipboardData(-1, nullptr, kAscii, 0, 0, 0, -1);
    fClipboard->SetCurrentSlot(1);
    document->SetSelection(4, 2, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    fPort.selection.owned = true;
    EXPECT_EQ(document->EditorPaste(-1, 1, QString(), 1, 0), 2);
    EXPECT_EQ(Bytes(document->GetFile()), Hex({0, 9, 9, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(document->GetSelStart(), 6);
    EXPECT_EQ(document->GetSelSize(), 2);
    EXPECT_EQ(fClipboard->GetCurrentSlot(), 1);
}

// ---- Column editing ----

using ColumnEdit = SelectionDoc;

QByteArray Counting64()
{
    QByteArray bytes(64, '\0');
    for (int i = 0; i < 64; ++i)
        bytes[i] = char(i);
    return bytes;
}

TEST_F(ColumnEdit, HexRectangleCopiesDeletesAndPastes)
{
    TFormEdit* document = OpenBytesAs(Counting64(), 0);
    RFile* file = document->GetFile();
    // Rows 0 to 2, columns 2 to 5.
    document->SetSelection(2, 36, 0, 2, 2, 6);
    ASSERT_TRUE(document->HasColumnSelection());
    fClipboard->SetCurrentSlot(1);
    ASSERT_EQ(document->EditorCopy(-1), 1);
    EXPECT_EQ(Slot(1), Hex({2, 3, 4, 5, 18, 19, 20, 21, 34, 35, 36, 37}));
    EXPECT_EQ(fClipboard->GetSlot(1).column, 4.0);

    document->EditorDelete(1, 0);
    QByteArray expected = Counting64();
    expected.remove(34, 4);
    expected.remove(18, 4);
    expected.remove(2, 4);
    EXPECT_EQ(Bytes(file), expected);
    EXPECT_EQ(NewestUndoType(file), 41);
    EXPECT_EQ(file->Undo(), 1);
    EXPECT_EQ(Bytes(file), Counting64());

    // Eight bytes of width 4 at column 2 overwrite two successive rows.
    document->SetSelection(0, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    const QByteArray eight = Hex({0xA0, 0xA1, 0xA2, 0xA3, 0xB0, 0xB1, 0xB2, 0xB3});
    EXPECT_EQ(
        document->EditorPasteColumns(0, 8, nullptr, reinterpret_cast<const uchar*>(eight.constData()), 2, 4, 0, 1), 8);
    expected = Counting64();
    expected.replace(2, 4, eight.left(4));
    expected.replace(18, 4, eight.mid(4));
    EXPECT_EQ(Bytes(file), expected);
    EXPECT_EQ(NewestUndoType(file), 40);
}

TEST_F(ColumnEdit, AHexDigitChangesTheSameNibbleOnEveryRow)
{
    TFormEdit* document = OpenBytesAs(Counting64(), 0);
    RFile* file = document->GetFile();
    document->SetSelection(3, 33, 0, 2, 3, 4);
    document->SetCursor(3, 0, 0, 0, -1);
    document->SetSelection(3, 33, 0, 2, 3, 4);
    int count = 1;
    bool cancel = false;
    document->EditorEdit(3, 0, QChar(0xE), REditZyq::kAreaHex, count, cancel);
    EXPECT_FALSE(cancel);
    QByteArray expected = Counting64();
    for (int row = 0; row < 3; ++row)
        expected[3 + 16 * row] = char(0xE0 | ((3 + 16 * row) & 0x0F));
    EXPECT_EQ(Bytes(file), expected);
    EXPECT_EQ(file->Undo(), 1);
    EXPECT_EQ(Bytes(file), Counting64());
}

TEST_F(ColumnEdit, TextRowsJoinWithTheLineBreakAndTakeTypingAsOneStep)
{
    TFormEdit* document = OpenBytesAs(QByteArray("abcd\nabcd\nabcd\nabcd\n"), 1);
    RFile* file = document->GetFile();
    REditZyq* editor = document->GetMainEditor();
    // Whole pixels, as the mouse gives them, on the outer side of the character bounds.
    const double x1 = std::floor(editor->PosToColumn(1, 0, 0));
    const double x3 = std::ceil(editor->PosToColumn(3, 0, 0));
    // Rows 0 to 2, characters 1 and 2.
    document->SetSelection(1, 12, 0, 2, x1, x3);
    fClipboard->SetCurrentSlot(1);
    ASSERT_EQ(document->EditorCopy(-1), 1);
    EXPECT_EQ(Slot(1), QByteArray("bc\nbc\nbc"));

    // A zero-width column over four rows takes "a" on each of them.
    document->SetSelection(1, 15, 0, 2, x1, x1);
    document->SetCursor(1, 0, 0, 0, -1);
    document->SetSelection(1, 15, 0, 2, x1, x1);
    int count = 1;
    bool cancel = false;
    document->EditorEdit(1, 0, QChar(u'a'), REditZyq::kAreaChar, count, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(Bytes(file), QByteArray("aabcd\naabcd\naabcd\naabcd\n"));
    EXPECT_EQ(file->Undo(), 1);
    EXPECT_EQ(Bytes(file), QByteArray("abcd\nabcd\nabcd\nabcd\n"));
}

TEST_F(ColumnEdit, TextRowsOfEveryKindCopyTheirOwnCells)
{
    // Rows alike in length, a short row, a row with a byte outside ASCII and a last row without a line break.
    const QByteArray bytes("abcdefgh\nABCDEFGH\nab\nxy\xE9"
                           "defgh\n0123456789\nqrstuvwx");
    TFormEdit* document = OpenBytesAs(bytes, 1);
    REditZyq* editor = document->GetMainEditor();
    const double x1 = std::floor(editor->PosToColumn(2, 0, 0));
    const double x2 = std::ceil(editor->PosToColumn(6, 0, 0));
    document->SetSelection(2, bytes.size() - 2 - 2, 0, 2, x1, x2);
    fClipboard->SetCurrentSlot(1);
    ASSERT_EQ(document->EditorCopy(-1), 1);
    EXPECT_EQ(Slot(1), QByteArray("cdef\nCDEF\n\n\xE9"
                                  "def\n2345\nstuv"));
}

TEST_F(ColumnEdit, OneLinePastedIntoAColumnLandsOnEveryRow)
{
    TFormEdit* document = OpenBytesAs(QByteArray("abcd\nabcd\nabcd\nabcd\nabcd\n"), 1);
    REditZyq* editor = document->GetMainEditor();
    const double x2 = editor->PosToColumn(2, 0, 0);
    document->SetSelection(2, 20, 0, 2, x2, x2);
    Fill(QByteArray("XY"));
    EXPECT_GT(document->EditorPaste(-1, 1, QString(), -1, 0), 0);
    EXPECT_EQ(Bytes(document->GetFile()), QByteArray("abXYcd\nabXYcd\nabXYcd\nabXYcd\nabXYcd\n"));
}

TEST_F(ColumnEdit, ExtraLinesAreAppendedIndentedToTheColumn)
{
    TFormEdit* document = OpenBytesAs(QByteArray("line\nabcd"), 1);
    REditZyq* editor = document->GetMainEditor();
    const double x2 = editor->PosToColumn(7, 0, 0);
    document->SetSelection(7, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    const QByteArray lines("1\n2\n3");
    EXPECT_GT(document->EditorPasteColumns(7, lines.size(), nullptr, reinterpret_cast<const uchar*>(lines.constData()),
                                           x2, 0, 0, 1),
              0);
    EXPECT_EQ(Bytes(document->GetFile()), QByteArray("line\nab1cd\n  2\n  3"));
}

// A column edit over rows whose lines are counted while the count of the rest of a big file is held: the first
// change starts the count over, so the edit must not go on with row places the index no longer holds.
TEST_F(ColumnEdit, RowsOfABigFileChangeWhileItsLinesAreCounted)
{
    constexpr int kLines = 1000000;
    QByteArray bytes;
    bytes.reserve(kLines * 5);
    for (int i = 0; i < kLines; ++i)
        bytes += "abcd\n";
    // Rows 10,000 to 20,000, between columns 1 and 3.
    constexpr int kFirst = 10000;
    constexpr int kLast = 20000;
    auto rowsChanged = [&](const std::function<QByteArray(const QByteArray&)>& change) {
        QByteArray out = bytes.left(kFirst * 5);
        for (int row = kFirst; row <= kLast; ++row)
            out += change("abcd") + '\n';
        return out + bytes.mid((kLast + 1) * 5);
    };
    struct Case
    {
        const char* name;
        std::function<void(TFormEdit*, double, double)> run;
        QByteArray expect;
    } cases[] = {
        {"type into a zero-width column",
         [](TFormEdit* d, double x1, double) {
             d->SetSelection(kFirst * 5 + 1, (kLast - kFirst) * 5, 0, 2, x1, x1);
             int count = 1;
             bool cancel = false;
             d->EditorEdit(kFirst * 5 + 1, 0, QChar(u'x'), REditZyq::kAreaChar, count, cancel);
             EXPECT_FALSE(cancel);
         },
         rowsChanged([](const QByteArray& l) { return l.left(1) + "x" + l.mid(1); })},
        {"delete a rectangle",
         [](TFormEdit* d, double x1, double x3) {
             d->SetSelection(kFirst * 5 + 1, (kLast - kFirst) * 5 + 2, 0, 2, x1, x3);
             d->EditorDelete(1, 0);
         },
         rowsChanged([](const QByteArray& l) { return l.left(1) + l.mid(3); })},
        {"paste lines into a column",
         [](TFormEdit* d, double x1, double) {
             QByteArray lines;
             for (int row = kFirst; row <= kLast; ++row)
                 lines += "YZ\n";
             lines.chop(1);
             d->SetSelection(kFirst * 5 + 1, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
             EXPECT_GT(d->EditorPasteColumns(kFirst * 5 + 1, lines.size(), nullptr,
                                             reinterpret_cast<const uchar*>(lines.constData()), x1, 0, 0, 1),
                       0);
         },
         rowsChanged([](const QByteArray& l) { return l.left(1) + "YZ" + l.mid(1); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* document = OpenBytesAs(bytes, 1);
        RLinefeeds* index = document->GetLinefeeds();
        ASSERT_NE(index, nullptr);
        REditZyq* editor = document->GetMainEditor();
        const double x1 = std::floor(editor->PosToColumn(1, 0, 0));
        const double x3 = std::ceil(editor->PosToColumn(3, 0, 0));
        {
            const HeldLineCount held(index, bytes.size() / 2);
            ASSERT_TRUE(index->IsScanning());
            c.run(document, x1, x3);
        }
        index->WaitForScan();
        const QByteArray after = Bytes(document->GetFile());
        EXPECT_EQ(c.expect.size(), after.size());
        EXPECT_TRUE(c.expect == after);
        EXPECT_EQ(document->GetFile()->Undo(), 1);
        EXPECT_TRUE(bytes == Bytes(document->GetFile()));
    }
}

TEST_F(ColumnEdit, TypingLeftOfAHexRectangleWarns)
{
    TFormEdit* document = OpenBytesAs(Counting64(), 0);
    document->SetSelection(4, 34, 0, 2, 4, 6);
    // A later keystroke at the cursor's own column, left of the rectangle.
    int count = 1;
    bool cancel = false;
    document->SetCursor(4, 0, 0, 0, -1);
    document->SetSelection(4, 34, 0, 2, 4, 6);
    document->EditorEdit(4, 0, QChar(0x1), REditZyq::kAreaHex, count, cancel);
    ASSERT_FALSE(cancel);
    document->SetCursor(1, 0, 0, 0, -1);
    document->SetSelection(4, 34, 0, 2, 4, 6);
    document->EditorEdit(1, 0, QChar(0x2), REditZyq::kAreaHex, count, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Last("warning"), "Invalid overwrite column position.");
}

TEST_F(ColumnEdit, TheStatusCountsLinesAndColumns)
{
    TFormEdit* document = OpenBytesAs(Counting64(), 0);
    document->SetSelection(2, 36, 0, 2, 2, 7);
    fWindow.calls.clear();
    document->EditorSelect(1);
    EXPECT_EQ(Last("message"), "Selected: 3 lines, 5 cols");
}

// ---- Selection commands ----

using SelectionCommands = SelectionDoc;

TEST_F(SelectionCommands, MarksSelectBetweenThemOrOnlyMoveTheCursor)
{
    TFormEdit* document = OpenBytesAs(Counting64(), 0);
    document->SetCursor(20, 0, -1, 0, -1);
    document->MarkSelection(1);
    EXPECT_EQ(Last("message"), "Marked end of selection.");
    document->SetCursor(4, 0, -1, 0, -1);
    document->MarkSelection(0);
    EXPECT_EQ(document->GetSelStart(), 4);
    EXPECT_EQ(document->GetSelSize(), 16);
    EXPECT_EQ(document->GetCursorPos(), 4);

    // A start after the end only moves the cursor.
    document->SetSelection(30, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    document->SetCursor(30, 0, -1, 0, -1);
    document->MarkSelection(0);
    EXPECT_EQ(document->GetSelSize(), 0);
    EXPECT_EQ(document->GetCursorPos(), 30);
    EXPECT_EQ(Last("message"), "Marked start of selection.");
}

TEST_F(SelectionCommands, DeletingTheMarkClearsItAndJumpsReport)
{
    TFormEdit* document = OpenBytesAs(Counting64(), 0);
    document->SetCursor(10, 0, -1, 0, -1);
    document->MarkSelection(1);
    document->GetFile()->DeleteBytes(8, 4, 1);
    EXPECT_EQ(document->GetMarkEnd(), -1);
    document->SetSelection(0, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    document->GotoSelection(1);
    EXPECT_EQ(Last("warning"), "Could not jump to selection since no selection exists.");

    document->SetSelection(16, 16, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    document->GotoSelection(1);
    EXPECT_EQ(Last("message"), "Jumped to selection end 32 [20h]");
    EXPECT_EQ(document->GetCursorPos(), 32);
    EXPECT_EQ(document->GetSelSize(), 16);
}

struct MoveCase
{
    const char* name;
    Rint64 start, size, cursor;
    int forward;
    Rint64 newStart, newCursor;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class SelectionCommandsMove : public SelectionDoc, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(SelectionCommandsMove, StaysInsideTheFile)
{
    const MoveCase& c = GetParam();
    TFormEdit* document = OpenBytesAs(Counting64(), 0);
    document->SetCursor(c.cursor, 0, -1, 0, -1);
    document->SetSelection(c.start, c.size, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    EXPECT_EQ(document->MoveSelection(c.forward), 0);
    EXPECT_EQ(document->GetSelStart(), c.newStart);
    EXPECT_EQ(document->GetSelSize(), c.size);
    EXPECT_EQ(document->GetCursorPos(), c.newCursor);
    EXPECT_EQ(Last("message"), QString::asprintf("Moved selection to address %lld [%llXh]", (long long)c.newStart,
                                                 (unsigned long long)c.newStart)
                                   .toStdString());
}

INSTANTIATE_TEST_SUITE_P(SelectionCommands, SelectionCommandsMove,
                         ::testing::Values(MoveCase{"BackStopsAtZero", 4, 10, 14, 0, 0, 10},
                                           MoveCase{"ForwardByItsLength", 4, 10, 14, 1, 14, 24},
                                           MoveCase{"ForwardStopsAtTheEnd", 50, 10, 60, 1, 54, 64}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(SelectionCommands, WithoutASelectionNothingMovesOrReverses)
{
    TFormEdit* document = OpenBytesAs(Counting64(), 0);
    EXPECT_EQ(document->MoveSelection(1), -1);
    EXPECT_EQ(Last("message"), "Could not move selection since no bytes were selected.");
    document->ReverseSelection();
    EXPECT_EQ(Last("message"), "No selection has been made. Could not reverse selection.");
    document->SetCursor(90, 0, -1, 0, -1);
    document->GotoLine(0, 0, 0, -1);
    EXPECT_EQ(document->GetCursorPos(), 0);
}

TEST_F(SelectionCommands, RangesWidenToWholeLinesButKeepAnEndAtALineStart)
{
    TFormEdit* document = OpenBytesAs(QByteArray("one\ntwo\nthree\n"), 1);
    Rint64 start = 5, size = 3; // "wo\n" ends at the start of "three"
    EXPECT_EQ(document->ExpandRangeByLines(&start, &size), 1);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(size, 4);
    // Otherwise the end goes to the end of its line, its line break included.
    start = 1, size = 5;
    document->ExpandRangeByLines(&start, &size);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(size, 8);
}

struct SavedCase
{
    const char* name;
    int kind; // 1 deletion, 2 insertion
    Rint64 position, size;
    Rint64 start, length, cursor;
};

void PrintTo(const SavedCase& c, std::ostream* os)
{
    *os << c.name;
}

class SelectionCommandsSaved : public SelectionDoc, public ::testing::WithParamInterface<SavedCase>
{
};

// A saved selection of 20..30 with the cursor at 30.
TEST_P(SelectionCommandsSaved, FollowsTheEdit)
{
    const SavedCase& c = GetParam();
    TFormEdit* document = OpenBytesAs(Counting64(), 0);
    document->SetCursor(30, 0, -1, 0, -1);
    document->SetSelection(20, 10, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    document->SaveSelection();
    document->UpdateSavedSelection(c.kind, c.position, c.size);
    EXPECT_EQ(document->GetSavedSelStart(), c.start);
    EXPECT_EQ(document->GetSavedSelSize(), c.length);
    EXPECT_EQ(document->GetSavedCursor(), c.cursor);
}

INSTANTIATE_TEST_SUITE_P(SelectionCommands, SelectionCommandsSaved,
                         ::testing::Values(SavedCase{"DeletionBefore", 1, 5, 5, 15, 10, 25},
                                           SavedCase{"DeletionAfter", 1, 40, 5, 20, 10, 30},
                                           SavedCase{"DeletionOverItsStart", 1, 15, 10, 15, 5, 20},
                                           SavedCase{"DeletionInside", 1, 22, 4, 20, 6, 26},
                                           SavedCase{"DeletionOfAllOfIt", 1, 18, 14, 18, 0, 18},
                                           SavedCase{"InsertionBefore", 2, 5, 5, 25, 10, 35},
                                           SavedCase{"InsertionInside", 2, 25, 5, 20, 15, 35},
                                           SavedCase{"InsertionAfter", 2, 40, 5, 20, 10, 30}),
                         [](const ::testing::TestParamInfo<SavedCase>& info) { return std::string(info.param.name); });

// ---- The range dialog ----

struct RangeCase
{
    const char* name;
    int mode;
    int method;
    const char* start;
    const char* size;
    const char* value;
    const char* error; // null: accepted
    Rint64 gotStart, gotSize;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class RangeDialogTable : public SelectionDoc, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(RangeDialogTable, ChecksAsTheModeSays)
{
    const RangeCase& c = GetParam();
    gEdit = nullptr;
    TFormSelect::fMethod[c.mode] = c.method;
    TFormSelect dialog(c.mode, nullptr);
    dialog.Setup(c.mode, 0, 0, 100);
    dialog.ComboStart->setEditText(QString::fromLatin1(c.start));
    dialog.ComboSize->setEditText(QString::fromLatin1(c.size));
    dialog.EditValueHex->setText(QString::fromLatin1(c.value));
    {
        BoxCatcher boxes;
        dialog.Perform();
        QCoreApplication::processEvents();
        if (c.error) {
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_EQ(boxes.texts[0], std::string("Error: ") + c.error);
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.GetStart(), c.gotStart);
            EXPECT_EQ(dialog.GetSize(), c.gotSize);
        }
    }
    TFormSelect::fMethod[c.mode] = 0;
}

INSTANTIATE_TEST_SUITE_P(
    RangeDialog, RangeDialogTable,
    ::testing::Values(
        RangeCase{"InsertAtTheEnd", 1, 0, "100", "1", "0", nullptr, 100, 1},
        RangeCase{"InsertPastTheEnd", 1, 0, "101", "1", "0", "Start address is past the end of the file.", 0, 0},
        RangeCase{"OverwriteToTheEnd", 2, 0, "90", "10", "0", nullptr, 90, 10},
        RangeCase{"OverwritePastTheEnd", 2, 0, "90", "11", "0", "Selection is past the end of the file.", 0, 0},
        RangeCase{"EndEqualToStart", 2, 1, "5", "5", "0",
                  "Invalid end value. End address should be greater than the start address.", 0, 0},
        RangeCase{"EndOneAfterStart", 2, 1, "5", "6", "0", nullptr, 5, 1},
        RangeCase{"SizeZero", 1, 0, "5", "0", "0", "Size is zero.", 0, 0},
        RangeCase{"SizeZeroSetsTheFileSize", 3, 0, "", "0", "0", nullptr, 0, 0},
        RangeCase{"ByteAboveFF", 1, 0, "0", "1", "1FF", "Invalid byte value.", 0, 0},
        RangeCase{"NegativeStart", 1, 0, "-5", "1", "0", "Invalid start value.", 0, 0},
        RangeCase{"TrailingBlank", 1, 0, "5 ", "1", "0", "Invalid start value.", 0, 0},
        RangeCase{"HexPrefixInDecimal", 1, 0, "0x10", "1", "0", nullptr, 16, 1},
        RangeCase{"HexSuffixInDecimal", 1, 0, "10h", "1", "0", nullptr, 16, 1},
        RangeCase{"NoStart", 1, 0, "", "1", "0", "Enter a start value.", 0, 0}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

using RangeDialog = SelectionDoc;

TEST_F(RangeDialog, ByteFieldsKeepInStep)
{
    gEdit = nullptr;
    TFormSelect dialog(TFormSelect::kInsertBytes, nullptr);
    dialog.on_EditValueHex_textEdited(QStringLiteral("1FF"));
    EXPECT_EQ(dialog.EditValueDecimal->text(), QStringLiteral("511"));
    EXPECT_TRUE(dialog.EditValueChar->text().isEmpty());
    dialog.on_EditValueChar_textEdited(QString(QChar(233)));
    EXPECT_EQ(dialog.EditValueDecimal->text(), QStringLiteral("233"));
    EXPECT_EQ(dialog.EditValueHex->text().toUpper(), QStringLiteral("E9"));
    dialog.on_EditValueChar_textEdited(QString(QChar(0x416)));
    EXPECT_EQ(dialog.EditValueDecimal->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.EditValueHex->text(), QStringLiteral("0"));
}

TEST_F(RangeDialog, TextIsReadInTheFormatChosenLastAndHistoriesKeepItAsTyped)
{
    gEdit = nullptr;
    TFormSelect dialog(TFormSelect::kOverwriteBytes, nullptr);
    dialog.Setup(TFormSelect::kOverwriteBytes, 0, 0, 1000);
    dialog.ComboStart->setEditText(QStringLiteral("100"));
    dialog.ComboSize->setEditText(QStringLiteral("1"));
    dialog.EditValueHex->setText(QStringLiteral("0"));
    dialog.on_RadioHex_clicked();
    dialog.Perform();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetStart(), 256);
    EXPECT_EQ(fConfig.fSelectStartHistory.Get(0), QStringLiteral("100"));
    TFormSelect::fFormat[TFormSelect::kOverwriteBytes] = TFormSelect::kDecimal;
}

TEST_F(RangeDialog, StartingAddressOffersTheNewestHistoryEntry)
{
    gEdit = nullptr;
    TFormSelect dialog(TFormSelect::kStartingAddress, nullptr);
    dialog.Setup(TFormSelect::kStartingAddress, 0, -1, 0);
    EXPECT_EQ(dialog.ComboStart->currentText(), QStringLiteral("0"));
    fConfig.fSelectStartHistory.Add(QStringLiteral("4000"));
    dialog.Setup(TFormSelect::kStartingAddress, 0, -1, 0);
    EXPECT_EQ(dialog.ComboStart->currentText(), QStringLiteral("4000"));
    // No range or byte checks in this mode.
    dialog.EditValueHex->setText(QStringLiteral("zz"));
    dialog.Perform();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(RangeDialog, DamagedRecordsReadInStep)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    FILE* out = std::fopen(file.fileName().toLocal8Bit().constData(), "wb");
    ASSERT_TRUE(out);
    // A byte value, a count of nine records (two more than there are modes) with a bad format, then a marker.
    R_WriteInt(7, out);
    R_WriteInt(9, out);
    for (int record = 0; record < 9; ++record)
        for (int field : {record == 0 ? 5 : 2, 400, 300, 1, 1})
            R_WriteInt(field, out);
    R_WriteInt(12345, out);
    std::fclose(out);
    FILE* in = std::fopen(file.fileName().toLocal8Bit().constData(), "rb");
    ASSERT_TRUE(in);
    EXPECT_EQ(TFormSelect::ReadOptions(in, 20000), 0);
    int marker = 0;
    EXPECT_TRUE(R_ReadInt(&marker, in));
    EXPECT_EQ(marker, 12345);
    std::fclose(in);
    EXPECT_EQ(TFormSelect::fValue, 7);
    EXPECT_EQ(TFormSelect::fFormat[0], TFormSelect::kDecimal);
    EXPECT_EQ(TFormSelect::fFormat[6], TFormSelect::kHex);
    for (int mode = 0; mode < TFormSelect::kModeCount; ++mode) {
        TFormSelect::fFormat[mode] = 1;
        TFormSelect::fMethod[mode] = TFormSelect::fExpanded[mode] = 0;
        TFormSelect::fFormWidth[mode] = TFormSelect::fFormHeight[mode] = 0;
    }
    TFormSelect::fValue = 0;
}

// ---- The select bar ----

using SelectBar = SelectionDoc;

TEST_F(SelectBar, SelectsTheRangeOrSaysWhyNot)
{
    TFormEdit* document = OpenBytesAs(Counting64(), 0);
    TFormSelectBar bar(nullptr);
    bar.Setup();
    EXPECT_EQ(bar.GetViewKind(), 1);
    bar.EditStart->setText(QStringLiteral("10"));
    bar.EditSize->setText(QStringLiteral("20"));
    EXPECT_EQ(bar.SelectRange(), 0);
    EXPECT_EQ(document->GetSelStart(), 16);
    EXPECT_EQ(document->GetSelSize(), 32);
    EXPECT_EQ(document->GetCursorPos(), 48);
    EXPECT_EQ(fConfig.fSelectStartHistory.Get(0), QStringLiteral("16"));

    struct
    {
        const char* start;
        const char* size;
        const char* error;
    } refused[] = {{"40", "0", "Size is zero."},
                   {"41", "1", "Start address is past the end of the file."},
                   {"3F", "2", "Selection is past the end of the file."},
                   {"", "1", "Enter a start value."},
                   {"xyz", "1", "Invalid start value."},
                   {"1", "", "Enter a size value."}};
    for (const auto& r : refused) {
        bar.EditStart->setText(QString::fromLatin1(r.start));
        bar.EditSize->setText(QString::fromLatin1(r.size));
        BoxCatcher boxes;
        EXPECT_EQ(bar.SelectRange(), -1) << r.error;
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.texts.size(), 1u) << r.error;
        EXPECT_EQ(boxes.texts[0], std::string("Error: ") + r.error);
    }
    EXPECT_EQ(document->GetSelStart(), 16);

    // Without an active document Enter does nothing.
    gEdit = nullptr;
    EXPECT_EQ(bar.SelectRange(), -1);
}

TEST_F(SelectBar, FormatSwitchRewritesWhatReadsAndHistoriesStep)
{
    OpenBytesAs(Counting64(), 0);
    TFormSelectBar bar(nullptr);
    bar.Setup();
    bar.EditStart->setText(QStringLiteral("100h"));
    bar.EditSize->setText(QStringLiteral("xyz"));
    bar.On_ListFormat_selected(QStringLiteral("Decimal"), 0);
    EXPECT_EQ(bar.EditStart->text(), QStringLiteral("256"));
    EXPECT_EQ(bar.EditSize->text(), QStringLiteral("xyz"));
    EXPECT_FALSE(TFormSelectBar::GetUseHexFormat(gEdit));
    TFormSelectBar::fFormat[1] = TFormSelectBar::kHex;

    // Up on an empty history does nothing; Down stops at the oldest.
    bar.EditStart->setText(QStringLiteral("kept"));
    bar.SelectStartHistory(-1);
    EXPECT_EQ(bar.EditStart->text(), QStringLiteral("kept"));
    fConfig.fSelectStartHistory.Add(QStringLiteral("16"));
    fConfig.fSelectStartHistory.Add(QStringLiteral("FFh"));
    EXPECT_EQ(bar.GetStartHistoryList(), QStringList({QStringLiteral("FFh"), QStringLiteral("10")}));
    for (int i = 0; i < 4; ++i)
        bar.SelectStartHistory(1);
    EXPECT_EQ(bar.EditStart->text(), QStringLiteral("10"));
    EXPECT_EQ(bar.GetStartHistoryPosition(), 1);
}

// ---- Column copies as lines ----

struct ColumnLinesCase
{
    const char* name;
    QByteArray bytes;
    int text;            // the document's profile
    Rint64 left, right;  // hex: the byte columns; text: positions whose cell edges bound the rectangle
    Rint64 start, end;   // the selection, end exclusive
    QByteArray expected; // what another program and a pasted text document get: one line per row

    friend void PrintTo(const ColumnLinesCase& c, std::ostream* os) { *os << c.name; }
};

class ColumnCopyLines : public SelectionDoc, public ::testing::WithParamInterface<ColumnLinesCase>
{
};

TEST_P(ColumnCopyLines, EachRowStaysALineOnTheClipboardAndInATextDocument)
{
    const ColumnLinesCase& c = GetParam();
    TFormEdit* document = OpenBytesAs(c.bytes, c.text);
    REditZyq* editor = document->GetMainEditor();
    const double x1 = c.text ? std::floor(editor->PosToColumn(c.left, 0, 0)) : double(c.left);
    const double x2 = c.text ? std::ceil(editor->PosToColumn(c.right, 0, 0)) : double(c.right);
    document->SetSelection(c.start, c.end - c.start, 0, 2, x1, x2);
    ASSERT_TRUE(document->HasColumnSelection());
    fClipboard->SetCurrentSlot(0);
    ASSERT_EQ(document->EditorCopy(-1), 1);
    EXPECT_EQ(fPort.Request(QClipboard::Clipboard), c.expected);

    // Pasted at the start of an empty text document, whose new lines end as the platform's do: one line per row.
    fNewLinefeeds = gSettings->defaultLinefeeds[0];
    TFormEdit* target = OpenBytesAs(QByteArray(), 1);
    EXPECT_GT(target->EditorPaste(-1, 1, QString(), -1, 0), 0);
    EXPECT_EQ(Bytes(target->GetFile()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ColumnCopyLines, ColumnCopyLines,
    ::testing::Values(
        ColumnLinesCase{"Hex", "ABCDEFGHIJKLMNOPabcdefghijklmnop0123456789ABCDEF", 0, 2, 6, 2, 38, "CDEF\ncdef\n2345"},
        ColumnLinesCase{"Text", "abcd\nabcd\nabcd\n", 1, 1, 3, 1, 13, "bc\nbc\nbc"},
        ColumnLinesCase{"TextWithCarriageReturns", "abcd\r\nabcd\r\nabcd\r\n", 1, 1, 3, 1, 15, "bc\nbc\nbc"},
        ColumnLinesCase{"AcrossAShortLine", "abcdefgh\nab\nABCDEFGH\n", 1, 2, 6, 2, 18, "cdef\n\nCDEF"},
        ColumnLinesCase{"TabCutByTheLeftEdge", "a\tbcdefgh\n0123456789\n", 1, 12, 16, 1, 16, "  bc\n2345"}),
    [](const ::testing::TestParamInfo<ColumnLinesCase>& info) { return std::string(info.param.name); });

// ---- Paste Special ----

using PasteSpecial = SelectionDoc;

TEST_F(PasteSpecial, ListsTheClipboardsFormatsWithTheFirstSelected)
{
    TFormPasteSpecial dialog(nullptr);
    fClipboard->SetCurrentSlot(0);
    EXPECT_EQ(dialog.BuildList(), 0);
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), "a");
    data->setData(QStringLiteral("text/html"), "<b>a</b>");
    fPort.SetMimeData(data, QClipboard::Clipboard);
    fPort.clipboard.owned = false;
    const int count = dialog.BuildList();
    ASSERT_EQ(count, int(data->formats().size()));
    EXPECT_EQ(dialog.ListSpecial->currentRow(), 0);
    EXPECT_EQ(dialog.ListSpecial->item(0)->text(), data->formats().at(0));
    dialog.On_PasteSelected();
    EXPECT_EQ(dialog.GetChosenFormat(), data->formats().at(0));

    dialog.ListSpecial->setCurrentRow(-1);
    BoxCatcher boxes;
    dialog.On_PasteSelected();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Error: Please select a type from the list.");
}

} // namespace
