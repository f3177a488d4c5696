// Typing into a document: real key presses in a real frame change a real file with undo; digits in hex views,
// characters over selections and line breaks, Delete and Backspace, Delete Word, Tab around the views, input
// methods, and blocks inserted by commands with their undo names.

#include "DocumentFixture.h"
#include "MessagesTestSupport.h"
#include "QuietFrame.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFileUnix.h"
#include "RFormat.h"
#include "RFormatLink.h"
#include "RInterface.h"
#include "RUndoStack.h"

#include <QInputMethodEvent>
#include <QTest>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kAscii = 1;
constexpr int kUtf16 = 4;
constexpr int kUtf8 = 20;

// The main window's side: one insert mode per kind of profile, and what the Tab key's indentation was asked.
class TypingFrame : public QuietFrame, public RFormatLink
{
public:
    int hexInsert = 1;
    int textInsert = 1;
    std::vector<std::pair<TFormEdit*, int>> indents;

    int GetProfileInsertMode(int textProfile) override { return textProfile ? textInsert : hexInsert; }
    int Indent(TFormEdit* document, int backwards, int tabKey) override
    {
        EXPECT_EQ(tabKey, 1);
        indents.emplace_back(document, backwards);
        return 0;
    }
};

// A disk file that reports a fixed size, as a drive does.
class FixedSizeFile : public RFileUnix
{
public:
    FixedSizeFile() : RFileUnix(RFile::kDocument) {}
    void MakeFixedSize() { fSourceKind = kPhysicalDrive; }
};

// The editor hotkeys (Delete, Backspace, Return) are class-wide and made once, as the main window makes them.
void EnsureHotkeys()
{
    static QWidget* owner = [] {
        auto* widget = new QWidget;
        REditZyq::InitializeEditorHotkeys(widget);
        return widget;
    }();
    (void)owner;
}

QByteArray Hex(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

using Texts = std::vector<std::string>;

class DocTyping : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        EnsureHotkeys();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        R_SetDocumentFrameLink(&fFrame);
        R_SetFormatLink(&fFrame);
        R_SetMainWindowLink(&fWindow);
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        R_SetMainWindowLink(nullptr);
        R_SetFormatLink(nullptr);
        R_SetDocumentFrameLink(nullptr);
        gConfig = fSavedConfig;
        DocumentFixture::TearDown();
    }

    // A hex profile of 16 bytes per line, with a character area on the right unless right is -1.
    TFormEdit* OpenHex(RFile* file, int charSet = kAscii, int right = 1)
    {
        RInterface* profile = NewProfile(0, charSet);
        profile->fTypeRight = right;
        return Open(file, profile);
    }

    TFormEdit* OpenText(RFile* file, int charSet = kAscii) { return Open(file, NewProfile(1, charSet)); }

    RInterface* NewProfile(int text, int charSet)
    {
        fProfiles.push_back(std::make_unique<RInterface>());
        RInterface* profile = fProfiles.back().get();
        profile->fID = text ? 2 : 1;
        profile->fTextMode = text;
        profile->fBytesPerLine = 16;
        profile->fCharSetID = charSet;
        profile->fWordWrap = 0;
        profile->fUseDefaultFont = 0;
        profile->fFont = TestFont();
        return profile;
    }

    TFormEdit* Open(RFile* file, RInterface* profile)
    {
        fDocuments.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = fDocuments.back().get();
        document->resize(800, 500);
        document->SetFile(file);
        file->AddView(document);
        document->SetInterface(profile, 1);
        document->ApplyInterface(0);
        document->Initialize();
        document->SetActive(1);
        REditOptions options = document->GetMainEditor()->GetOptions();
        options.fAnimatedScrolling = 0;
        document->GetMainEditor()->SetOptions(options);
        return document;
    }

    static QByteArray Bytes(RFile* file)
    {
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    // The texts of the status-bar calls of one kind ("message", "warning"), then forgets every call.
    Texts Take(const char* what)
    {
        Texts texts;
        for (const FakeMainWindow::Call& call : fWindow.calls)
            if (call.what == QLatin1String(what))
                texts.push_back(call.text.toStdString());
        fWindow.calls.clear();
        return texts;
    }

    // The texts of the status-bar calls of one kind, kept.
    Texts Of(const char* what) const
    {
        Texts texts;
        for (const FakeMainWindow::Call& call : fWindow.calls)
            if (call.what == QLatin1String(what))
                texts.push_back(call.text.toStdString());
        return texts;
    }

    // Whether any status call of any kind carried the text.
    bool Shown(const char* text) const
    {
        for (const FakeMainWindow::Call& call : fWindow.calls)
            if (call.text == QLatin1String(text))
                return true;
        return false;
    }

    static QString UndoName(RFile* file) { return RUndoStack::GetOpName(file->GetUndoStack()->GetLastUndoType()); }

    TypingFrame fFrame;
    FakeMainWindow fWindow;
    RConfig fConfig;
    RConfig* fSavedConfig = nullptr;
    std::vector<std::unique_ptr<RInterface>> fProfiles;
    std::vector<std::unique_ptr<FixedSizeFile>> fFixed;
};

// ---- Digits and characters in a hex view ----

struct HexCase
{
    const char* name;
    QByteArray bytes;
    Rint64 pos;
    int subPos;
    int area;
    int insert;
    const char* keys;
    QByteArray expect;
    Rint64 cursor;
};

void PrintTo(const HexCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocTypingHex : public DocTyping, public ::testing::WithParamInterface<HexCase>
{
};

TEST_P(DocTypingHex, KeysChangeTheFileAndOneUndoPerKeyTakesThemBack)
{
    const HexCase& c = GetParam();
    fFrame.hexInsert = c.insert;
    TFormEdit* document = OpenHex(OpenBytes(c.bytes));
    RFile* file = document->GetFile();
    document->SetCursor(c.pos, c.subPos, c.area, 0, -1);

    QTest::keyClicks(document->GetMainEditor(), QString::fromLatin1(c.keys));

    EXPECT_EQ(c.expect.toHex(' '), Bytes(file).toHex(' '));
    EXPECT_EQ(c.cursor, document->GetCursorPos());
    for (size_t i = 0; i < std::strlen(c.keys); ++i)
        document->EditorUndo();
    EXPECT_EQ(c.bytes.toHex(' '), Bytes(file).toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    DocTyping, DocTypingHex,
    ::testing::Values(
        // The second digit of the last byte changes only its low nibble.
        HexCase{"OverwriteLowNibbleOfLastByte", Hex({0x11, 0x5C}), 1, 1, 0, 0, "3", Hex({0x11, 0x53}), 2},
        HexCase{"OverwriteHighNibble", Hex({0x11, 0x5C}), 0, 0, 0, 0, "9", Hex({0x91, 0x5C}), 0},
        // At the data end a digit always makes a new byte whose other nibble is 0.
        HexCase{"DigitAtDataEndInserts", Hex({0x11}), 1, 0, 0, 0, "a", Hex({0x11, 0xA0}), 1},
        HexCase{"TwoDigitsAtDataEnd", Hex({0x11}), 1, 0, 0, 0, "ab", Hex({0x11, 0xAB}), 2},
        HexCase{"InsertModeFirstDigitInserts", Hex({0x11, 0x22}), 0, 0, 0, 1, "7", Hex({0x70, 0x11, 0x22}), 0},
        HexCase{"InsertModeSecondDigitChanges", Hex({0x11, 0x22}), 0, 0, 0, 1, "7b", Hex({0x7B, 0x11, 0x22}), 1},
        HexCase{"InsertModeSecondNibbleOverwrites", Hex({0x11, 0x22}), 0, 1, 0, 1, "f", Hex({0x1F, 0x22}), 1},
        HexCase{"CharacterAreaOverwrites", Hex({0x11, 0x22}), 0, 0, 1, 0, "zy", Hex({'z', 'y'}), 2},
        HexCase{"CharacterAreaInserts", Hex({0x11, 0x22}), 1, 0, 1, 1, "q", Hex({0x11, 'q', 0x22}), 2}),
    [](const ::testing::TestParamInfo<HexCase>& info) { return std::string(info.param.name); });

TEST_F(DocTyping, InsertedMessageFollowsWarnOnInsertAndTextViewsShowNone)
{
    const struct
    {
        int text;
        int warn;
        Texts warnings;
        Texts messages;
    } cases[] = {
        {0, 1, {"Inserted: 1 byte"}, {}},
        {0, 0, {}, {"Inserted: 1 byte"}},
        {1, 1, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << c.text << " warn " << c.warn);
        fConfig.fWarnOnInsert = c.warn;
        RFile* file = OpenBytes(QByteArray("ab"));
        TFormEdit* document = c.text ? OpenText(file) : OpenHex(file);
        document->SetCursor(2, 0, 0, 0, -1);
        fWindow.calls.clear();
        QTest::keyClick(document->GetMainEditor(), 'c');
        EXPECT_EQ(3, file->GetSize());
        EXPECT_EQ(c.warnings, Of("warning"));
        EXPECT_EQ(c.messages, Of("message"));
        fWindow.calls.clear();
    }
}

TEST_F(DocTyping, WideCharacterOverTheLastByteGrowsTheFileAndUndoesAsOne)
{
    fFrame.hexInsert = 0;
    const QByteArray original = Hex({'A', 0, 'B'});
    TFormEdit* document = OpenHex(OpenBytes(original), kUtf16);
    RFile* file = document->GetFile();
    document->SetCursor(2, 0, 1, 0, -1);
    ASSERT_EQ(2, document->GetCursorPos());

    QTest::keyClick(document->GetMainEditor(), 'C');

    EXPECT_EQ(Hex({'A', 0, 'C', 0}).toHex(' '), Bytes(file).toHex(' '));
    document->EditorUndo();
    EXPECT_EQ(original.toHex(' '), Bytes(file).toHex(' '));
    document->EditorRedo();
    EXPECT_EQ(Hex({'A', 0, 'C', 0}).toHex(' '), Bytes(file).toHex(' '));
}

// ---- Typing over a selection ----

struct SelectionCase
{
    const char* name;
    int text;
    int area; // 0 hex digits, 1 characters
    Rint64 start, size;
    char key;
    QByteArray expect;
    const char* deleted; // the status message of a size change, "" when the bytes were overwritten
    Rint64 cursor;
};

void PrintTo(const SelectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocTypingSelection : public DocTyping, public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P(DocTypingSelection, TypedCharacterReplacesTheSelectionAsOneStep)
{
    const SelectionCase& c = GetParam();
    const QByteArray original("abcdefgh");
    RFile* file = OpenBytes(original);
    TFormEdit* document = c.text ? OpenText(file) : OpenHex(file);
    document->SetCursor(c.start + c.size, 0, c.area, 0, -1);
    document->SetSelection(c.start, c.size, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    fWindow.calls.clear();

    QTest::keyClick(document->GetMainEditor(), c.key);

    EXPECT_EQ(c.expect, Bytes(file));
    EXPECT_EQ(0, document->GetSelSize());
    EXPECT_EQ(c.cursor, document->GetCursorPos());
    if (*c.deleted) {
        EXPECT_TRUE(Shown(c.deleted));
    }
    document->EditorUndo();
    EXPECT_EQ(original, Bytes(file));
}

INSTANTIATE_TEST_SUITE_P(
    DocTyping, DocTypingSelection,
    ::testing::Values(SelectionCase{"ThreeBytesBecomeOneInHex", 0, 1, 2, 3, 'X', "abXfgh", "Deleted: 3 bytes", 3},
                      SelectionCase{"ThreeBytesBecomeOneInText", 1, 0, 2, 3, 'X', "abXfgh", "Deleted: 3 bytes", 3},
                      // A digit starts from the byte value 0; the cursor waits on the byte's second digit.
                      SelectionCase{"DigitOverThreeBytes", 0, 0, 2, 3, '7',
                                    "ab\x70"
                                    "fgh",
                                    "Deleted: 3 bytes", 2},
                      SelectionCase{"OneByteIsOverwritten", 0, 1, 7, 1, 'Z', "abcdefgZ", "", 8},
                      SelectionCase{"WholeFile", 1, 0, 0, 8, 'q', "q", "Deleted: 8 bytes", 1}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

TEST_F(DocTyping, ReadOnlyFileRefusesEveryEdit)
{
    const QByteArray original("abcdef");
    RFile* file = OpenBytes(original);
    TFormEdit* document = OpenHex(file);
    file->SetReadOnly(1);
    ASSERT_TRUE(file->IsReadOnly());
    document->SetCursor(1, 0, 1, 0, -1);
    fWindow.calls.clear();

    int count = 0;
    bool cancel = false;
    document->EditorEdit(1, 0, QChar(u'x'), 1, count, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Texts{"File is read only."}, Take("warning"));

    QTest::keyClick(document->GetMainEditor(), 'x');
    QTest::keyClick(document->GetMainEditor(), Qt::Key_Delete);
    QTest::keyClick(document->GetMainEditor(), Qt::Key_Backspace);
    bool imeCancel = false;
    uchar data[] = {'y'};
    document->EditorInputMethodEditInsert(0, data, 1, 1, imeCancel);
    EXPECT_TRUE(imeCancel);
    EXPECT_EQ(-1, document->EditorInsertData(data, 1, 25, 26));
    document->InsertBytes(0, 4, 0xFF);
    EXPECT_EQ(original, Bytes(file));
    EXPECT_FALSE(file->GetUndoStack()->GetUndoList());
}

TEST_F(DocTyping, UnencodableCharacterKeepsTheSelectionAndTheBytes)
{
    const QByteArray original("abcdef");
    RFile* file = OpenBytes(original);
    TFormEdit* document = OpenText(file, kAscii);
    document->SetSelection(1, 3, 0, -1, REditZyq::kNoX, REditZyq::kNoX);

    int count = 0;
    bool cancel = false;
    document->EditorEdit(4, 0, QChar(0x4E2D), 1, count, cancel);

    EXPECT_TRUE(cancel);
    EXPECT_EQ(original, Bytes(file));
    EXPECT_EQ(1, document->GetSelStart());
    EXPECT_EQ(3, document->GetSelSize());
    EXPECT_FALSE(file->GetUndoStack()->GetUndoList());
}

TEST_F(DocTyping, FixedSizeFileRefusesEditsThatWouldChangeItsSize)
{
    const struct
    {
        const char* name;
        int charSet;
        Rint64 pos, selSize;
        int area;
        char key;
    } cases[] = {
        {"CharacterOverThreeBytes", kAscii, 1, 3, 1, 'X'},
        {"WideCharacterOverTheLastByte", kUtf16, 4, 0, 1, 'C'},
        {"DigitAtTheEnd", kAscii, 5, 0, 0, '7'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = Hex({'A', 0, 'B', 0, 'C'});
        const QString path = fDir.Write(QStringLiteral("drive%1.bin").arg(fFixed.size()), original);
        fFixed.push_back(std::make_unique<FixedSizeFile>());
        FixedSizeFile* file = fFixed.back().get();
        ASSERT_EQ(0, file->Open(path, 0));
        file->MakeFixedSize();
        fFrame.hexInsert = 0;
        TFormEdit* document = OpenHex(file, c.charSet);
        document->SetCursor(c.pos, 0, c.area, 0, -1);
        document->SetSelection(c.pos - c.selSize, c.selSize, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
        fWindow.calls.clear();

        QTest::keyClick(document->GetMainEditor(), c.key);

        EXPECT_EQ(original, Bytes(file));
        EXPECT_EQ(Texts{"Cannot insert bytes into a drive. The drive size is fixed."}, Take("warning"));
        EXPECT_EQ(c.selSize, document->GetSelSize());
        EXPECT_FALSE(file->GetUndoStack()->GetUndoList());
        Close(document);
    }
}

// ---- Text views: line breaks, Delete and Backspace ----

struct TextKeyCase
{
    const char* name;
    QByteArray bytes;
    int insert;
    Rint64 pos;
    int key; // a Qt key, or a printable character
    QByteArray expect;
    Rint64 cursor;
};

void PrintTo(const TextKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocTypingText : public DocTyping, public ::testing::WithParamInterface<TextKeyCase>
{
};

TEST_P(DocTypingText, KeyInATextView)
{
    const TextKeyCase& c = GetParam();
    fFrame.textInsert = c.insert;
    TFormEdit* document = OpenText(OpenBytes(c.bytes));
    RFile* file = document->GetFile();
    document->SetCursor(c.pos, 0, 0, 0, -1);

    if (c.key < 0x80)
        QTest::keyClick(document->GetMainEditor(), char(c.key));
    else
        QTest::keyClick(document->GetMainEditor(), Qt::Key(c.key));

    EXPECT_EQ(c.expect, Bytes(file));
    EXPECT_EQ(c.cursor, document->GetCursorPos());
    if (c.expect != c.bytes) {
        document->EditorUndo();
        EXPECT_EQ(c.bytes, Bytes(file));
    }
}

INSTANTIATE_TEST_SUITE_P(
    DocTyping, DocTypingText,
    ::testing::Values(
        // Overwrite mode never types over a line break.
        TextKeyCase{"OverwriteAtLineBreakInserts", "ab\r\ncd", 0, 2, 'x', "abx\r\ncd", 3},
        TextKeyCase{"OverwriteReplacesACharacter", "ab\r\ncd", 0, 1, 'x', "ax\r\ncd", 2},
        TextKeyCase{"OverwriteAtDataEndInserts", "ab", 0, 2, 'x', "abx", 3},
        TextKeyCase{"InsertModeInserts", "ab\r\ncd", 1, 1, 'x', "axb\r\ncd", 2},
        // CR LF is one line break for Delete and Backspace.
        TextKeyCase{"DeleteOnCrRemovesCrLf", "ab\r\ncd", 1, 2, Qt::Key_Delete, "abcd", 2},
        TextKeyCase{"DeleteOnLfRemovesCrLf", "ab\r\ncd", 1, 3, Qt::Key_Delete, "abcd", 2},
        TextKeyCase{"BackspaceAfterCrLfRemovesBoth", "ab\r\ncd", 1, 4, Qt::Key_Backspace, "abcd", 2},
        TextKeyCase{"DeleteACharacter", "ab\r\ncd", 1, 0, Qt::Key_Delete, "b\r\ncd", 0},
        TextKeyCase{"DeleteAtDataEndDoesNothing", "ab\r\ncd", 1, 6, Qt::Key_Delete, "ab\r\ncd", 6},
        TextKeyCase{"DeleteInOverwriteModeOfText", "abc", 0, 1, Qt::Key_Delete, "ac", 1}),
    [](const ::testing::TestParamInfo<TextKeyCase>& info) { return std::string(info.param.name); });

TEST_F(DocTyping, TwoByteCharacterOverwritesAOneByteCharacterAsOneStep)
{
    fFrame.textInsert = 0;
    const QByteArray original("abc");
    TFormEdit* document = OpenText(OpenBytes(original), kUtf8);
    RFile* file = document->GetFile();
    document->SetCursor(1, 0, 0, 0, -1);
    int count = 0;
    bool cancel = false;
    document->EditorEdit(1, 0, QChar(0xE9), 1, count, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(2, count);
    EXPECT_EQ(QByteArray("a\xC3\xA9"
                         "c"),
              Bytes(file));
    document->EditorUndo();
    EXPECT_EQ(original, Bytes(file));
}

TEST_F(DocTyping, BackspaceAfterAnAutoIndentedLineRemovesOneStep)
{
    const QByteArray original("        x");
    TFormEdit* document = OpenText(OpenBytes(original));
    RFile* file = document->GetFile();
    REditZyq* editor = document->GetMainEditor();
    document->SetCursor(original.size(), 0, 0, 0, -1);

    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(original + "\r\n        ", Bytes(file));
    EXPECT_EQ(file->GetSize(), document->GetCursorPos());

    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(original + "\r\n    ", Bytes(file));
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(original + "\r\n", Bytes(file));
    // Without indentation left, Backspace removes the line break.
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(original, Bytes(file));
}

TEST_F(DocTyping, NewLineIndentsOneStepMoreAfterABraceInACTemplate)
{
    const struct
    {
        const char* tmpl;
        const char* line;
        const char* expect;
    } cases[] = {
        {"/t/cpp.bt", "  if (a) {", "  if (a) {\r\n      "},
        {"/t/Python.bt", "  if (a) {", "  if (a) {\r\n  "},
        {"/t/Python.bt", "  if a:", "  if a:\r\n      "},
        {"", "  f(", "  f(\r\n  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmpl);
        TFormEdit* document = OpenText(OpenBytes(QByteArray(c.line)));
        document->SetActiveTemplate(QString::fromLatin1(c.tmpl));
        document->SetCursor(Rint64(std::strlen(c.line)), 0, 0, 0, -1);
        QTest::keyClick(document->GetMainEditor(), Qt::Key_Return);
        EXPECT_EQ(QByteArray(c.expect), Bytes(document->GetFile()));
    }
}

TEST_F(DocTyping, AutoIndentModeFollowsTheTemplateName)
{
    const std::pair<const char*, int> cases[] = {
        {"cpp.bt", 1},     {"/home/u/Templates/CPP.bt", 1},
        {"zyq.bt", 1},     {"Python.bt", 2},
        {"PYTHON.BT", 2},  {"python.txt.bt", 0},
        {"c.bt", 0},       {"", 0},
        {"cppfile.bt", 0}, {"Python", 2},
    };
    TFormEdit* document = OpenText(OpenBytes(QByteArray("a")));
    for (const auto& [name, mode] : cases) {
        document->SetActiveTemplate(QString::fromLatin1(name));
        EXPECT_EQ(mode, document->CalculateAutoIndentMode()) << name;
    }
}

TEST_F(DocTyping, DeleteWord)
{
    const struct
    {
        const char* name;
        Rint64 cursor, selStart, selSize;
        int forward;
        QByteArray expect;
        Rint64 expectCursor;
    } cases[] = {
        {"LeftWithSelectionDeletesTheSelection", 11, 2, 3, 0, "he world", 2},
        {"LeftAtLineEnd", 11, 0, 0, 0, "hello ", 6},
        {"RightAtLineStart", 0, 0, 0, 1, "world", 0},
        {"LeftAtFileStartDoesNothing", 0, 0, 0, 0, "hello world", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original("hello world");
        TFormEdit* document = OpenText(OpenBytes(original));
        RFile* file = document->GetFile();
        document->SetCursor(c.cursor, 0, 0, 0, -1);
        document->SetSelection(c.selStart, c.selSize, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
        document->EditorDeleteWord(c.forward);
        EXPECT_EQ(c.expect, Bytes(file));
        EXPECT_EQ(c.expectCursor, document->GetCursorPos());
        EXPECT_EQ(0, document->GetSelSize());
        if (c.expect != original) {
            document->EditorUndo();
            EXPECT_EQ(original, Bytes(file));
        }
    }
}

TEST_F(DocTyping, DeleteInHexOverwriteModeFollowsTheOption)
{
    const struct
    {
        int insert;
        int allow;
        QByteArray expect;
        Texts warnings;
    } cases[] = {
        {0, 0, "abcd", {"Delete not allowed in overwrite mode."}},
        {0, 1, "acd", {}},
        {1, 0, "acd", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "insert " << c.insert << " allow " << c.allow);
        fFrame.hexInsert = c.insert;
        fConfig.fDeleteInOverwrite = c.allow;
        TFormEdit* document = OpenHex(OpenBytes(QByteArray("abcd")));
        document->SetCursor(1, 0, 0, 0, -1);
        fWindow.calls.clear();
        QTest::keyClick(document->GetMainEditor(), Qt::Key_Delete);
        EXPECT_EQ(c.expect, Bytes(document->GetFile()));
        EXPECT_EQ(c.warnings, Take("warning"));
    }
}

TEST_F(DocTyping, DeleteInAUnicodeHexViewTakesTwoBytes)
{
    TFormEdit* document = OpenHex(OpenBytes(Hex({'A', 0, 'B', 0, 'C', 0})), kUtf16, 1);
    document->SetCursor(2, 0, 1, 0, -1);
    ASSERT_EQ(1, document->GetMainEditor()->IsEditingUnicode(-1));
    QTest::keyClick(document->GetMainEditor(), Qt::Key_Delete);
    EXPECT_EQ(Hex({'A', 0, 'C', 0}), Bytes(document->GetFile()));
}

// ---- Blocks from commands ----

TEST_F(DocTyping, InsertDataOverwritesAnEqualSelectionAndInsertsOtherwise)
{
    const uchar block[] = {'1', '2', '3'};
    const struct
    {
        const char* name;
        Rint64 selStart, selSize;
        Rint64 cursor;
        int fixedSize;
        int result;
        QByteArray expect;
        int type;
        Rint64 expectSelStart, expectSelSize, expectCursor;
    } cases[] = {
        {"EqualSelectionOverwrites", 2, 3, 0, 0, 3, "ab123fgh", 26, 2, 3, 5},
        {"NoSelectionInserts", 0, 0, 4, 0, 3, "abcd123efgh", 25, 7, 0, 7},
        {"OtherSelectionIsReplaced", 1, 5, 0, 0, 3, "a123gh", 25, 1, 3, 4},
        {"FixedSizeOverwritesAtTheCursor", 0, 0, 4, 1, 3, "abcd123h", 26, 7, 0, 7},
        {"FixedSizeCannotGrow", 0, 0, 6, 1, -1, "abcdefgh", 0, 0, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original("abcdefgh");
        const QString path = fDir.Write(QStringLiteral("fixed%1.bin").arg(fFixed.size()), original);
        fFixed.push_back(std::make_unique<FixedSizeFile>());
        FixedSizeFile* file = fFixed.back().get();
        ASSERT_EQ(0, file->Open(path, 0));
        if (c.fixedSize)
            file->MakeFixedSize();
        TFormEdit* document = OpenHex(file);
        document->SetCursor(c.cursor, 0, 0, 0, -1);
        document->SetSelection(c.selStart, c.selSize, 0, -1, REditZyq::kNoX, REditZyq::kNoX);

        EXPECT_EQ(c.result, document->EditorInsertData(block, 3, 25, 26));

        EXPECT_EQ(c.expect, Bytes(file));
        EXPECT_EQ(c.expectSelStart, document->GetSelStart());
        EXPECT_EQ(c.expectSelSize, document->GetSelSize());
        EXPECT_EQ(c.expectCursor, document->GetCursorPos());
        if (c.result > 0) {
            EXPECT_EQ(c.type, file->GetUndoStack()->GetLastUndoType());
            EXPECT_EQ(QStringLiteral("Insert Date"), UndoName(file));
            document->EditorUndo();
            EXPECT_EQ(original, Bytes(file));
        }
        Close(document);
    }
}

TEST_F(DocTyping, InsertBytesFillsSelectsAndNamesTheStep)
{
    const QByteArray original("abcdefgh");
    TFormEdit* document = OpenHex(OpenBytes(original));
    RFile* file = document->GetFile();
    document->SetCursor(7, 0, 0, 0, -1);
    fWindow.calls.clear();

    document->InsertBytes(3, 5, 0xFF);

    EXPECT_EQ(QByteArray("abc\xFF\xFF\xFF\xFF\xFF"
                         "defgh"),
              Bytes(file));
    EXPECT_EQ(7, file->GetUndoStack()->GetLastUndoType());
    EXPECT_EQ(QStringLiteral("Insert Bytes"), UndoName(file));
    EXPECT_EQ(3, document->GetSelStart());
    EXPECT_EQ(5, document->GetSelSize());
    EXPECT_EQ(3, document->GetCursorPos());
    EXPECT_EQ(Texts{"Inserted: 5 bytes"}, Take("message"));
    document->EditorUndo();
    EXPECT_EQ(original, Bytes(file));
}

// ---- Input methods ----

TEST_F(DocTyping, InputMethodCommitInsertsTheComposedBytes)
{
    TFormEdit* document = OpenText(OpenBytes(QByteArray("ab")), kUtf8);
    REditZyq* editor = document->GetMainEditor();
    editor->SetAllowIMEs(1);
    document->SetCursor(1, 0, 0, 0, -1);

    QInputMethodEvent compose(QStringLiteral("\u00E9"), QList<QInputMethodEvent::Attribute>());
    QCoreApplication::sendEvent(editor, &compose);
    EXPECT_EQ(QByteArray("a\xC3\xA9"
                         "b"),
              Bytes(document->GetFile()));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u00E8"));
    QCoreApplication::sendEvent(editor, &commit);
    EXPECT_EQ(QByteArray("a\xC3\xA8"
                         "b"),
              Bytes(document->GetFile()));
    EXPECT_EQ(3, document->GetCursorPos());
}

TEST_F(DocTyping, InputMethodEditsOutsideTheDataChangeNothing)
{
    const QByteArray original("abcd");
    TFormEdit* document = OpenText(OpenBytes(original));
    bool cancel = false;
    document->EditorInputMethodEditRemove(4, 2, 1, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(original, Bytes(document->GetFile()));
    document->EditorInputMethodEditRemove(2, 10, 1, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(QByteArray("ab"), Bytes(document->GetFile()));
}

// ---- Tab ----

TEST_F(DocTyping, TabInATextViewIndentsThroughTheFormatter)
{
    TFormEdit* document = OpenText(OpenBytes(QByteArray("a\r\nb")));
    QTest::keyClick(document->GetMainEditor(), Qt::Key_Tab);
    QTest::keyClick(document->GetMainEditor(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ((std::vector<std::pair<TFormEdit*, int>>{{document, 0}, {document, 1}}), fFrame.indents);
    EXPECT_EQ(QByteArray("a\r\nb"), Bytes(document->GetFile()));
}

struct TabCase
{
    const char* name;
    bool split;
    int right;
    bool grid;
    int backwards;
    std::vector<int> reached; // the slots reached by successive Tab presses from the main view's left area
};

void PrintTo(const TabCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocTypingTab : public DocTyping, public ::testing::WithParamInterface<TabCase>
{
protected:
    static int Slot(TFormEdit* document)
    {
        if (document->IsGridFocused())
            return 4;
        REditZyq* editor = document->GetCurrentEditor();
        const int base = editor == document->GetSplitEditor() ? 0 : 2;
        EXPECT_TRUE(editor->hasFocus());
        return base + editor->GetCursorArea();
    }
};

TEST_P(DocTypingTab, TabMovesAroundTheRing)
{
    const TabCase& c = GetParam();
    TFormEdit* document = OpenHex(OpenBytes(Counting(64)), kAscii, c.right);
    document->show();
    document->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(document));
    if (c.split) {
        document->ScrollAreaTop->show();
        document->SplitterTop->setSizes({200, 200});
    }
    if (c.grid) {
        document->ScrollAreaBottom->show();
        document->SplitterBottom->setSizes({200, 200});
    }
    ASSERT_EQ(c.split, document->IsSplitVisible());
    ASSERT_EQ(c.grid, document->IsTemplateVisible(1));
    document->GetMainEditor()->setFocus(Qt::OtherFocusReason);
    document->SetCursor(5, 0, 0, 0, -1);
    ASSERT_EQ(2, Slot(document));

    std::vector<int> reached;
    for (size_t i = 0; i < c.reached.size(); ++i) {
        // The grid hands Tab on to the document as the editors do.
        if (document->IsGridFocused())
            document->EditorProcessTab(c.backwards);
        else
            QTest::keyClick(document->GetCurrentEditor(), Qt::Key_Tab,
                            c.backwards ? Qt::ShiftModifier : Qt::NoModifier);
        reached.push_back(Slot(document));
        // The main view's cursor keeps its position whichever of its areas it moves into.
        if (!document->IsGridFocused() && document->GetCurrentEditor() == document->GetMainEditor()) {
            EXPECT_EQ(5, document->GetCurrentEditor()->GetCursorPos());
        }
    }
    EXPECT_EQ(c.reached, reached);
}

INSTANTIATE_TEST_SUITE_P(DocTyping, DocTypingTab,
                         ::testing::Values(TabCase{"MainLeftOnlyKeepsTheFocus", false, -1, false, 0, {2, 2}},
                                           TabCase{"MainLeftOnlyBackwards", false, -1, false, 1, {2}},
                                           TabCase{"MainViewBothAreas", false, 1, false, 0, {3, 2, 3}},
                                           TabCase{"AllFiveForwards", true, 1, true, 0, {3, 4, 0, 1, 2}},
                                           TabCase{"AllFiveBackwards", true, 1, true, 1, {1, 0, 4, 3, 2}},
                                           TabCase{"SplitWithoutRightArea", true, -1, false, 0, {0, 2}},
                                           TabCase{"GridWithoutSplit", false, 1, true, 1, {4, 3, 2}}),
                         [](const ::testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

// ---- Tab in a text view through the formatter ----

struct TextTabCase
{
    const char* name;
    QByteArray bytes;
    int charSet;
    int tabSize, indentSize, spaces;
    Rint64 selStart, selSize; // selSize 0: the cursor at selStart
    int shift;
    QByteArray expect;
    Rint64 expectSelStart, expectSelSize, expectCursor;
    const char* undoName;
};

void PrintTo(const TextTabCase& c, std::ostream* os)
{
    *os << c.name;
}

// The key reaches the formatter the program installs.
class TextTab : public DocTyping, public ::testing::WithParamInterface<TextTabCase>
{
protected:
    void SetUp() override
    {
        DocTyping::SetUp();
        R_SetFormatLink(RFormat::Link());
    }

    TFormEdit* OpenTextWith(const QByteArray& bytes, int charSet, int tabSize, int indentSize, int spaces)
    {
        RInterface* profile = NewProfile(1, charSet);
        profile->fTabSize = tabSize;
        profile->fIndentSize = indentSize;
        profile->fInsertSpaces = spaces;
        return Open(OpenBytes(bytes), profile);
    }
};

QByteArray Utf16(const char* text)
{
    QByteArray out;
    for (const char* c = text; *c; ++c)
        out.append(*c).append('\0');
    return out;
}

TEST_P(TextTab, KeyChangesTheLinesAsOneUndoStep)
{
    const TextTabCase& c = GetParam();
    TFormEdit* document = OpenTextWith(c.bytes, c.charSet, c.tabSize, c.indentSize, c.spaces);
    REditZyq* editor = document->GetMainEditor();
    document->SetCursor(c.selStart + c.selSize, 0, -1, 0, -1);
    if (c.selSize > 0)
        document->SetSelection(c.selStart, c.selSize, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    QTest::keyClick(editor, Qt::Key_Tab, c.shift ? Qt::ShiftModifier : Qt::NoModifier);

    EXPECT_EQ(c.expect, Bytes(document->GetFile()));
    EXPECT_EQ(c.expectCursor, editor->GetCursorPos());
    EXPECT_EQ(c.expectSelSize, editor->GetSelSize());
    if (c.expectSelSize > 0) {
        EXPECT_EQ(c.expectSelStart, editor->GetSelStart());
    }
    if (c.undoName) {
        EXPECT_EQ(QString::fromLatin1(c.undoName), UndoName(document->GetFile()));
        document->EditorUndo();
        EXPECT_EQ(c.bytes, Bytes(document->GetFile()));
    } else {
        EXPECT_FALSE(document->GetFile()->IsModified());
    }
}

INSTANTIATE_TEST_SUITE_P(
    TextTab, TextTab,
    ::testing::Values(
        TextTabCase{"TabAtTheCursorInsertsATab", "ab", kAscii, 4, 4, 0, 1, 0, 0, "a\tb", 2, 0, 2, "Insert Tab"},
        TextTabCase{"SpacesFillToTheNextIndentStop", "ab", kAscii, 4, 4, 1, 1, 0, 0, "a   b", 4, 0, 4, "Insert Tab"},
        TextTabCase{"SpacesAtTheLineStartAreTheIndentSize", "ab", kAscii, 8, 3, 1, 0, 0, 0, "   ab", 3, 0, 3,
                    "Insert Tab"},
        // Tabs only while one indent step is one tab stop; otherwise spaces.
        TextTabCase{"IndentUnlikeTabSizeUsesSpaces", "ab", kAscii, 8, 4, 0, 0, 0, 0, "    ab", 4, 0, 4, "Insert Tab"},
        TextTabCase{"SelectionWithinALineIsReplaced", "abcd", kAscii, 4, 4, 0, 1, 2, 0, "a\td", 2, 0, 2, "Insert Tab"},
        TextTabCase{"SelectionOverTwoLinesIndentsBoth", "a\nb\nc", kAscii, 4, 4, 1, 0, 3, 0, "    a\n    b\nc", 0, 12,
                    12, "Indent"},
        // A selection ending right after a linefeed does not take in the next line.
        TextTabCase{"SelectionEndingAfterALinefeed", "a\nb\nc", kAscii, 4, 4, 0, 0, 4, 0, "\ta\n\tb\nc", 0, 6, 6,
                    "Indent"},
        TextTabCase{"IndentKeepsTabsOnTheirStops", "a\n  b\n", kAscii, 4, 4, 0, 0, 5, 0, "\ta\n      b\n", 0, 11, 11,
                    "Indent"},
        TextTabCase{"ShiftTabRemovesOneIndentStep", "      x", kAscii, 4, 4, 1, 7, 0, 1, "  x", 0, 0, 3, "Unindent"},
        TextTabCase{"ShiftTabRemovesShortIndentation", "   x", kAscii, 4, 4, 1, 4, 0, 1, "x", 0, 0, 1, "Unindent"},
        TextTabCase{"ShiftTabSplitsAWideTab", "\tx", kAscii, 8, 4, 0, 1, 0, 1, "    x", 0, 0, 4, "Unindent"},
        TextTabCase{"ShiftTabLeavesAnUnindentedLine", "x\n", kAscii, 4, 4, 1, 1, 0, 1, "x\n", 0, 0, 1, nullptr},
        TextTabCase{"ShiftTabOverSelectedLines", "\ta\n\tb\nc", kAscii, 4, 4, 0, 1, 4, 1, "a\nb\nc", 0, 4, 4,
                    "Unindent"},
        TextTabCase{"Utf16IndentationIsTwoBytesACharacter", Utf16("ab"), kUtf16, 4, 4, 0, 2, 0, 0, Utf16("a\tb"), 4, 0,
                    4, "Insert Tab"}),
    [](const ::testing::TestParamInfo<TextTabCase>& info) { return std::string(info.param.name); });

TEST_F(TextTab, HexViewStillMovesBetweenTheAreas)
{
    TFormEdit* document = OpenHex(OpenBytes(Counting(64)));
    document->show();
    document->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(document));
    document->GetMainEditor()->setFocus(Qt::OtherFocusReason);
    document->SetCursor(5, 0, 0, 0, -1);
    QTest::keyClick(document->GetMainEditor(), Qt::Key_Tab);
    EXPECT_EQ(1, document->GetMainEditor()->GetCursorArea());
    QTest::keyClick(document->GetMainEditor(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(0, document->GetMainEditor()->GetCursorArea());
    EXPECT_EQ(Counting(64), Bytes(document->GetFile()));
}

TEST_F(TextTab, ReadOnlyFileRefusesTheIndent)
{
    TFormEdit* document = OpenTextWith("ab", kAscii, 4, 4, 0);
    document->GetFile()->SetReadOnly(1);
    QTest::keyClick(document->GetMainEditor(), Qt::Key_Tab);
    EXPECT_EQ(QByteArray("ab"), Bytes(document->GetFile()));
}

// ---- Two views ----

TEST_F(DocTyping, TwoViewsOfOneFileBothShowAnEdit)
{
    RFile* file = OpenBytes(QByteArray("abcd"));
    TFormEdit* first = OpenHex(file);
    TFormEdit* second = OpenText(file);
    second->SetCursor(4, 0, 0, 0, -1);
    QTest::keyClick(second->GetMainEditor(), 'e');
    first->SetCursor(0, 0, 1, 0, -1);
    fFrame.hexInsert = 0;
    QTest::keyClick(first->GetMainEditor(), 'z');

    EXPECT_EQ(QByteArray("zbcde"), Bytes(file));
    for (TFormEdit* document : {first, second}) {
        EXPECT_EQ(5, document->GetMainEditor()->GetDataSize());
        uchar shown[5] = {};
        document->EditorGetHexData(0, 5, shown, nullptr, nullptr);
        EXPECT_EQ(QByteArray("zbcde"), QByteArray(reinterpret_cast<const char*>(shown), 5));
    }
}

} // namespace
