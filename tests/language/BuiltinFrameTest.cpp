#include "RAppGlobals.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFunctionList.h"
#include "RSettings.h"
#include "TemplateTestDriver.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

// The call frame of the built-ins: the table's rows, dispatch and argument messages at the call's line, the
// context checks and the rules that pick the file a built-in works on.

namespace {

// Every built-in name by category in table order, then the names whose call leaves a structure's layout alone.
struct CategoryRows
{
    const char* names;
    const char* layoutFree;
};
const CategoryRows kCategories[5] = {
    // Interface
    {"AddBookmark AddressFileToLocal AddressLocalToFile Assert Beautify BeautifyString ClearClipboard "
     "CopyBytesToClipboard CopyStringToClipboard CopyToClipboard CutToClipboard DeleteFile DisableUndo "
     "DisplayFormatBinary DisplayFormatDecimal DisplayFormatDecimalHex DisplayFormatHex DisplayFormatOctal "
     "EnableUndo Exec Exit ExpandAll ExportCSV ExportXML FileClose FileCount FileExists FileNew FileOpen FileSave "
     "FileSaveRange FileSelect FindOpenFile FindOpenFileW GetArg GetArgW GetBackColor GetBookmarkArraySize "
     "GetBookmarkBackColor GetBookmarkForeColor GetBookmarkName GetBookmarkMoveWithCursor GetBookmarkPos "
     "GetBookmarkType GetBytesPerLine GetClipboardBytes GetClipboardIndex GetClipboardString GetCurrentDate "
     "GetCurrentDateTime GetCurrentTime GetCursorPos GetDefaultDateFormat GetDefaultDateTimeFormat "
     "GetDefaultTimeFormat GetDisplayFormat GetEnv GetFileAttributesUnix GetFileAttributesWin GetFileCharSet "
     "GetFileInterface GetFileName GetFileNameW GetFileNum GetForeColor GetKeepFileTime GetMouseWheelScrollSpeed "
     "GetNumArgs GetNumBookmarks GetReadOnly GetScriptName GetScriptNameW GetScriptFileName GetScriptFileNameW "
     "GetSelSize GetSelStart GetStartingAddress GetStyle GetStyleBackColor GetStyleForeColor GetTempDirectory "
     "GetTempFileName GetTemplateName GetTemplateNameW GetTemplateFileName GetTemplateFileNameW "
     "GetUnoptimizedArraysCollapsible GetWorkingDirectory GetWorkingDirectoryW HighlightAllowInstanceSharing "
     "HighlightApplyColor HighlightApplyStyle HighlightBuildKeywordList HighlightCheckCommentRule "
     "HighlightCheckKeywordRule HighlightCheckMultiLineRule HighlightCheckSingleLineRule HighlightCheckTagRule "
     "HighlightCheckTagTokenRule HighlightColorPattern HighlightFindString HighlightFindStyle "
     "HighlightGetNextToken HighlightGetStyleForeColor HighlightGetStyleBackColor HighlightMatchKeyword "
     "HighlightMatchString InputDirectory InputFloat InputNumber InputOpenFileName InputOpenFileNames "
     "InputRadioButtonBox InputSaveFileName InputString InputWString InsertFile IsEditorFocused IsModified "
     "IsNoUIMode IsUndoEnabled MessageBox OffsetClear OffsetGetLimitSize OffsetGetStart OffsetSetLimitSize "
     "OffsetSetStart OutputPaneClear OutputPaneCopy OutputPaneSave PasteFromClipboard Printf "
     "ProcessGetHeapLocalAddress ProcessGetHeapModule ProcessGetHeapSize ProcessGetHeapStartAddress "
     "ProcessGetNumHeaps ProcessHeapToLocalAddress ProcessLocalToHeapAddress ProjectClose ProjectOpen "
     "RemoveBookmark RenameFile RequiresFile RequiresVersion RunTemplate SetBackColor SetBytesPerLine "
     "SetClipboardIndex SetColor SetCursorPos SetDisplayFormat SetEnv SetFileAttributesUnix SetFileAttributesWin "
     "SetFileCharSet SetFileInterface SetForeColor SetKeepFileTime SetMouseWheelScrollSpeed SetReadOnly "
     "SetSelection SetStartingAddress SetStyle SetUnoptimizedArraysCollapsible SetWorkingDirectory "
     "SetWorkingDirectoryW Sleep StatusMessage Terminate ThemeAutoScaleColors ThemeIsDark Warning ",
     "Assert ClearClipboard DisplayFormatBinary DisplayFormatDecimal DisplayFormatDecimalHex DisplayFormatHex "
     "DisplayFormatOctal Exit ExpandAll ExportCSV GetBackColor GetBytesPerLine GetDefaultDateFormat "
     "GetDefaultDateTimeFormat GetDefaultTimeFormat GetDisplayFormat GetForeColor GetKeepFileTime "
     "GetMouseWheelScrollSpeed GetReadOnly GetStyle GetStyleBackColor GetStyleForeColor GetTempDirectory "
     "IsEditorFocused IsModified IsUndoEnabled OffsetGetLimitSize OffsetGetStart OutputPaneClear Printf "
     "RequiresFile RequiresVersion SetBackColor SetBytesPerLine SetColor SetDisplayFormat SetForeColor SetStyle "
     "StatusMessage ThemeAutoScaleColors ThemeIsDark Warning "},
    // I/O
    {"BigEndian BitfieldDisablePadding BitfieldEnablePadding BitfieldGetAutoCheckBox BitfieldGetCurrentShift "
     "BitfieldLeftToRight BitfieldRightToLeft BitfieldSetAutoCheckBox ConvertBytesToDouble ConvertBytesToFloat "
     "ConvertBytesToHFloat ConvertDataToBytes DeleteBytes DirectoryExists DisasmGetMode DisasmNumOps "
     "DisasmOpSizeFromFile DisasmOpString DisasmOpStringFromFile DisasmSetMode FEof FileSize FindFiles FPrintf "
     "FSeek FSkip FTell InsertBytes IsBigEndian IsBitfieldLeftToRight IsBitfieldPaddingEnabled IsLittleEndian "
     "LittleEndian MakeDir OverwriteBytes ReadByte ReadBytes ReadDouble ReadFloat ReadHFloat ReadInt ReadInt64 "
     "ReadLine ReadQuad ReadShort ReadString ReadStringLength ReadUByte ReadUInt ReadUInt64 ReadUQuad ReadUShort "
     "ReadWLine ReadWString ReadWStringLength TextAddressToLine TextAddressToColumn TextColumnToAddress "
     "TextGetNumLines TextGetLineSize TextLineToAddress TextReadLine TextReadLineW TextWriteLine TextWriteLineW "
     "WriteByte WriteBytes WriteDouble WriteFloat WriteHFloat WriteInt WriteInt64 WriteQuad WriteShort "
     "WriteString WriteUByte WriteUInt WriteUInt64 WriteUQuad WriteUShort WriteWString ",
     "BigEndian BitfieldDisablePadding BitfieldEnablePadding BitfieldGetAutoCheckBox BitfieldGetCurrentShift "
     "BitfieldLeftToRight BitfieldRightToLeft BitfieldSetAutoCheckBox DirectoryExists FindFiles IsBigEndian "
     "IsBitfieldLeftToRight IsBitfieldPaddingEnabled IsLittleEndian LittleEndian MakeDir "},
    // Math
    {"Abs Ceil Cos Exp Floor Log Log10 Max Min Pow Random Sin Sqrt SRand SwapBytes Tan ",
     "Abs Ceil Cos Exp Floor Log Log10 Max Min Pow Sin Sqrt Tan "},
    // String
    {"Atof Atoi BinaryStrToInt ConvertString DosDateToString DosTimeToString EnumFlagsToString EnumStringToFlags "
     "EnumToString FileNameGetBase FileNameGetBaseW FileNameGetExtension FileNameGetExtensionW FileNameGetPath "
     "FileNameGetPathW FileNameSetExtension FileNameSetExtensionW FileTimeToString GUIDToString IntToBinaryStr "
     "IsCharAlpha IsCharAlphaNum IsCharAlphaW IsCharAlphaNumW IsCharNum IsCharNumW IsCharPunct IsCharPunctW "
     "IsCharSymbol IsCharSymbolW IsCharWhitespace IsCharWhitespaceW Memcmp Memcpy Memset OleTimeToString "
     "RegExMatch RegExMatchW RegExSearch RegExSearchW SPrintf SScanf Str Strcat Strchr Strcmp Strcpy StrDel "
     "Stricmp StringToDosDate StringToDosTime StringToGUID StringToFileTime StringToOleTime StringToTime64T "
     "StringToTimeT StringToUTF8 StringToWString Strlen Strncmp Strncpy Strnicmp Strstr SubStr Time64TToString "
     "TimeTToString ToLower ToLowerW ToUpper ToUpperW WMemcmp WMemcpy WMemset WStrcat WStrchr WStrcmp WStrcpy "
     "WStrDel WStricmp WStringToString WStringToUTF8 WStrlen WStrncmp WStrncpy WStrnicmp WStrstr WSubStr ",
     "Atof Atoi BinaryStrToInt ConvertString DosDateToString DosTimeToString EnumFlagsToString EnumStringToFlags "
     "EnumToString FileNameGetBase FileNameGetBaseW FileNameGetExtension FileNameGetExtensionW FileNameGetPath "
     "FileNameGetPathW FileNameSetExtension FileNameSetExtensionW FileTimeToString IntToBinaryStr IsCharAlpha "
     "IsCharAlphaNum IsCharAlphaW IsCharAlphaNumW IsCharNum IsCharNumW IsCharPunct IsCharPunctW IsCharSymbol "
     "IsCharSymbolW IsCharWhitespace IsCharWhitespaceW OleTimeToString StringToDosDate StringToDosTime "
     "StringToGUID StringToFileTime StringToOleTime StringToTime64T StringToTimeT StringToUTF8 Time64TToString "
     "TimeTToString ToLower ToLowerW ToUpper ToUpperW "},
    // Tools
    {"Checksum ChecksumAlgArrayStr ChecksumAlgArrayBytes ChecksumAlgStr ChecksumAlgBytes Compare "
     "ConvertASCIIToEBCDIC ConvertASCIIToUNICODE ConvertASCIIToUNICODEW ConvertEBCDICToASCII "
     "ConvertUNICODEToASCII ConvertUNICODEToASCIIW ExportFile FindAll FindFirst FindInFiles FindNext FindStrings "
     "GetSectorSize HexOperation Histogram ImportFile IsDrive IsLogicalDrive IsPhysicalDrive IsProcess "
     "OpenLogicalDrive OpenPhysicalDrive OpenProcessById OpenProcessByName ReplaceAll SortLines SortRecords ",
     "ConvertASCIIToEBCDIC ConvertEBCDICToASCII IsDrive IsLogicalDrive IsPhysicalDrive IsProcess "},
};

std::vector<std::string> Split(const char* text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// Rows present must each be named in their category, in its order, with the flag that category gives; this stays
// true as rows are added.
TEST(BuiltinFrame, RowsFollowTheirCategoryOrderAndLayoutFlag)
{
    std::set<std::string> seen;
    int lastCategory = 0;
    size_t lastIndex = 0;
    for (int i = 0; i < gFunctionCount; ++i) {
        const RFunctionEntry& row = gFunctionList[i];
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(seen.insert(row.name).second) << "name twice";
        ASSERT_GE(row.category, 0);
        ASSERT_LT(row.category, 5);
        const std::vector<std::string> names = Split(kCategories[row.category].names);
        const auto at = std::find(names.begin(), names.end(), row.name);
        ASSERT_NE(at, names.end()) << "not a name of category " << row.category;
        const size_t index = size_t(at - names.begin());
        // Categories follow each other, and names keep their order inside one.
        EXPECT_GE(row.category, lastCategory);
        if (row.category == lastCategory && i > 0) {
            EXPECT_GT(index, lastIndex);
        }
        lastCategory = row.category;
        lastIndex = index;
        const std::vector<std::string> layoutFree = Split(kCategories[row.category].layoutFree);
        const bool free = std::find(layoutFree.begin(), layoutFree.end(), row.name) != layoutFree.end();
        EXPECT_EQ(row.layoutFlag, free ? 0 : 1);
        EXPECT_NE(row.handler, nullptr);
        EXPECT_EQ(R_FindBaseFunction(row.name), &row);
    }
}

class BuiltinFrameRun : public ::testing::Test
{
protected:
    void SetUp() override { driver.SetData(QByteArray::fromHex("0102030405060708")); }
    void TearDown() override { RTestCompile::probe = nullptr; }

    TemplateRun Run(const char* source, int isScript, const TemplateRunOptions& base = TemplateRunOptions())
    {
        TemplateRunOptions options = base;
        options.isScript = isScript;
        return driver.Run(QByteArray(source), options);
    }
    int ReturnedInt()
    {
        int value = -12345;
        EXPECT_EQ(driver.compile.GetReturnValInteger(&value), 0);
        return value;
    }

    TemplateTestDriver driver;
};

// A run that fails reports exactly this message, at the line of the call (from 1).
struct MessageCase
{
    const char* what;
    int isScript;
    const char* source;
    const char* message; // null: the run succeeds and returns result
    int line;
    int result;
};

const MessageCase kMessageCases[] = {
    {"names are case-sensitive", 1, "local int a;\nfilecount();", "Function 'filecount' not found.", 2, 0},
    {"exact count", 1, "\n\nFileSelect(1, 2);", "Function 'FileSelect' requires 1 arguments, but 2 were received.", 3,
     0},
    {"none for a count of one", 1, "Exit();", "Function 'Exit' requires 1 arguments, but 0 were received.", 1, 0},
    {"structure where a value is expected", 0, "struct S { uchar a; } s;\nExit(s);",
     "For function 'Exit', argument 1 was an incompatible type.", 2, 0},
    {"char string where an int is expected", 1, "FileSelect(\"1\");",
     "For function 'FileSelect', argument 1 was an incompatible type.", 1, 0},
    {"wide string where a char string is expected converts", 1, "return FindOpenFile(L\"nothing\");", nullptr, 0, -1},
    {"double where an int is expected converts", 1, "Exit(7.9);", nullptr, 0, 7},
    {"Terminate checks its run kind before its argument", 0, "Terminate(\"x\");",
     "Function 'Terminate' can only be executed in a script.", 1, 0},
    {"Terminate checks its argument", 1, "Terminate(\"x\");",
     "For function 'Terminate', argument 1 was an incompatible type.", 1, 0},
};

TEST_F(BuiltinFrameRun, DispatchAndArgumentMessagesAtTheCallLine)
{
    for (const MessageCase& c : kMessageCases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = Run(c.source, c.isScript);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        if (!c.message) {
            EXPECT_TRUE(run.errorLines.empty()) << run.output.toStdString();
            EXPECT_EQ(ReturnedInt(), c.result);
            continue;
        }
        EXPECT_EQ(run.startResult, -2);
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.message))) << run.output.toStdString();
        ASSERT_FALSE(run.errorLines.empty());
        EXPECT_EQ(run.errorLines.back().line, c.line);
    }
}

// A built-in that leaves the layout alone keeps an array of the structure optimised without the warning.
TEST_F(BuiltinFrameRun, LayoutFlagDecidesTheArrayOptimisationWarning)
{
    const bool savedWarnings = gSettings->showCompileWarnings;
    gSettings->showCompileWarnings = true;
    const struct
    {
        const char* call;
        bool warned;
    } cases[] = {{"FileCount();", true},
                 {"GetFileNum();", true},
                 {"ReadUInt(0);", true},
                 {"LittleEndian();", false},
                 {"IsBigEndian();", false},
                 {"TestProbe();", false},
                 {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string source = std::string("struct S { uchar a; ") + c.call + " }; S s[4];";
        const TemplateRun run = Run(source.c_str(), 0);
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(run.output.contains("Optimizing array of structures may cause incorrect results."), c.warned)
            << run.output.toStdString();
    }
    gSettings->showCompileWarnings = savedWarnings;
}

// Three documents of their own files; the run's document comes first in the list.
class BuiltinFrameFiles : public BuiltinFrameRun
{
protected:
    void SetUp() override
    {
        BuiltinFrameRun::SetUp();
        for (int i = 0; i < 2; ++i) {
            const QString path = dir.Write(QStringLiteral("other%1.bin").arg(i), QByteArray(4, char(0x10 * (i + 1))));
            files[i].reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
            ASSERT_EQ(files[i]->Open(path, 0), 0);
            others[i] = std::make_unique<FakeDocument>(files[i].get(), path);
        }
        options.otherDocuments = {others[0].get(), others[1].get()};
    }

    TestDir dir;
    std::unique_ptr<RFile> files[2];
    std::unique_ptr<FakeDocument> others[2];
    TemplateRunOptions options;
};

TEST_F(BuiltinFrameFiles, FileIndexRules)
{
    // The active document is the second one.
    options.activeDocument = others[0].get();
    const struct
    {
        const char* what;
        const char* source;
        int result;
    } cases[] = {
        {"count of open documents", "return FileCount();", 3},
        {"target starts as the run's document", "return GetFileNum();", 0},
        {"index selects its slot", "FileSelect(2); return GetFileNum();", 2},
        {"minus one selects the active document", "FileSelect(2); FileSelect(-1); return GetFileNum();", 1},
        {"past the list selects the active document", "FileSelect(2); FileSelect(3); return GetFileNum();", 1},
        {"minus two selects none", "FileSelect(-2); return GetFileNum();", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = Run(c.source, 1, options);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ReturnedInt(), c.result);
    }
}

TEST_F(BuiltinFrameFiles, SelectingNoneLeavesNoFileForFileFunctions)
{
    const TemplateRun run = Run("FileSelect(-2);\nFTell();", 1, options);
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains(
        QStringLiteral("Function 'FTell' can only be executed when the script is being run on a file.")))
        << run.output.toStdString();
    EXPECT_EQ(driver.compile.targetFile, nullptr);
}

TEST_F(BuiltinFrameFiles, EachDocumentKeepsItsReadPosition)
{
    const TemplateRun run = Run("FSeek(3); FileSelect(1); FSeek(1); FileSelect(0);\n"
                                "local int64 a = FTell(); FileSelect(1); return a * 10 + FTell();",
                                1, options);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ReturnedInt(), 31);
    // The document left behind remembers where the run was in it.
    EXPECT_EQ(driver.Document()->scriptPosition, 3);
}

TEST_F(BuiltinFrameFiles, FindOpenFileMatchesTheWholeNameExactly)
{
    const QString name = others[1]->fileName;
    const std::string upper = name.left(name.size() - 3).toStdString() + "BIN";
    const struct
    {
        std::string call;
        int result;
    } cases[] = {
        {"FindOpenFile(\"" + name.toStdString() + "\")", 2},
        {"FindOpenFileW(L\"" + name.toStdString() + "\")", 2},
        {"FindOpenFile(\"" + upper + "\")", -1},
        {"FindOpenFile(\"" + QFileInfo(name).fileName().toStdString() + "\")", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string source = "return " + c.call + ";";
        const TemplateRun run = Run(source.c_str(), 1, options);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ReturnedInt(), c.result);
    }
}

// A template selecting a file asks once; a script never does.
TEST_F(BuiltinFrameFiles, TemplateSelectionAsksForReadPermission)
{
    gSuppressErrors = false;
    driver.receiver.answers = {{0, 0}};
    TemplateRun run = Run("FileSelect(1); FileSelect(2); FileSelect(0); return GetFileNum();", 0, options);
    gSuppressErrors = true;
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    ASSERT_EQ(driver.receiver.boxes.size(), 1u);
    EXPECT_EQ(driver.receiver.boxes[0].text,
              QStringLiteral("Template 'main.bt' is attempting to read from other files. Would you like to give "
                             "permission to this Template to access other files on your computer?"));
    EXPECT_EQ(driver.compile.permissions, 0x1);

    driver.receiver.boxes.clear();
    run = Run("FileSelect(1); return GetFileNum();", 1, options);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ReturnedInt(), 1);
    EXPECT_TRUE(driver.receiver.boxes.empty());
}

} // namespace
