#include "ExecuteFixture.h"
#include "FormEdit.h"
#include "HeldLineCount.h"
#include "RClipboard.h"
#include "RCompileConnect.h"
#include "RFile.h"

// Scripts on the real interpreter thread against the main window and its documents: what the window's answers to
// the document, clipboard and text-line requests make of the built-ins.

namespace {

class BuiltinDocWindow : public ExecuteFixture
{
protected:
    // Runs a script on the document and gives its output.
    QString RunScript(TFormEdit* target, const QByteArray& text)
    {
        EXPECT_EQ(Queue(1, target, Source(QStringLiteral("s.zsc"), text)), 0);
        EXPECT_TRUE(WaitIdle(60000));
        return Output();
    }
    static QByteArray Bytes(TFormEdit* document)
    {
        RFile* file = document->GetFile();
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }
};

using BuiltinDocFilesWindow = BuiltinDocWindow;
using BuiltinClipboardWindow = BuiltinDocWindow;
using BuiltinDocSettingsWindow = BuiltinDocWindow;

} // namespace

TEST_F(BuiltinDocFilesWindow, AnOpenUnchangedFileIsUsedAsItIsAndAMissingOneFails)
{
    TFormEdit* document = Open(QStringLiteral("a.bin"), "0123456789");
    ASSERT_NE(document, nullptr);
    const int open = int(gEditList.size());
    const QString output =
        RunScript(document, "int i = FileOpen(\"" + document->GetFilename().toUtf8() + "\");\n" +
                                "int j = FileOpen(\"" + fDir.Path(QStringLiteral("missing.bin")).toUtf8() + "\");\n" +
                                "Printf(\"[%d %d %d]\", i, j, FileCount());\n");
    EXPECT_TRUE(output.contains(QStringLiteral("[0 -1 1]"))) << output.toStdString();
    EXPECT_EQ(int(gEditList.size()), open);
    EXPECT_TRUE(fQuestions.empty()) << "no question for the default openDuplicate";
}

TEST_F(BuiltinClipboardWindow, TheScriptsSlotIsTheEditorsToo)
{
    TFormEdit* document = Open(QStringLiteral("s.bin"), "ABCDEFGH");
    ASSERT_NE(document, nullptr);
    const QString output = RunScript(document, "SetClipboardIndex(3);\nSetSelection(2, 3);\nCopyToClipboard();\n"
                                               "Printf(\"[%s %d %Ld]\", GetClipboardString(), GetClipboardIndex(), "
                                               "GetSelSize());\n");
    EXPECT_TRUE(output.contains(QStringLiteral("[CDE 3 3]"))) << output.toStdString();
    ASSERT_NE(fWindow->GetClipboard(), nullptr);
    EXPECT_EQ(fWindow->GetClipboard()->GetCurrentSlot(), 3);

    // The editor's own Paste uses the slot the script chose.
    document->SetSelection(8, 0, 0, -1, -1000000.0, -1000000.0);
    document->SetCursor(8, 0, -1, 0, 0);
    fWindow->on_ActionEditPaste_triggered();
    EXPECT_EQ(Bytes(document), "ABCDEFGHCDE");

    // Nothing selected: nothing copied, the status says so (asked directly: a run's end has its own status).
    document->SetSelection(0, 0, 0, -1, -1000000.0, -1000000.0);
    emit fWindow->GetCompileThread()->GetConnect()->onEditorCopy(document, -1);
    EXPECT_EQ(Status(), "No bytes selected.");
    EXPECT_TRUE(RunScript(document, "Printf(\"<%s>\", GetClipboardString());\n").contains(QStringLiteral("<CDE>")));

    // A read-only document refuses the cut.
    document->GetFile()->SetReadOnly(1);
    RunScript(document, "SetSelection(0, 2);\nCutToClipboard();\n");
    EXPECT_EQ(Bytes(document), "ABCDEFGHCDE");
}

TEST_F(BuiltinDocSettingsWindow, SettingsReachTheDocument)
{
    TFormEdit* document = Open(QStringLiteral("d.bin"), QByteArray(64, 'x'));
    ASSERT_NE(document, nullptr);
    const QString output = RunScript(
        document,
        "SetStartingAddress(0x1000);\n"
        "Printf(\"[%Ld %Ld %Ld]\", GetStartingAddress(), AddressLocalToFile(0), AddressFileToLocal(0x1000));\n"
        "Printf(\"[%d %d]\", SetFileInterface(\"nope\"), SetFileCharSet(CHARSET_EBCDIC));\n"
        "Printf(\"[%d]\", GetFileCharSet());\n"
        "SetReadOnly(1);\nPrintf(\"[%d]\", GetReadOnly());\n");
    EXPECT_TRUE(output.contains(QStringLiteral("[4096 4096 0]"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[-1 0]"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[3]"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[1]"))) << output.toStdString();
    EXPECT_EQ(document->GetStartingAddress(), 0x1000);
    EXPECT_EQ(document->GetCharSetID(), 3);
    EXPECT_EQ(document->GetUseDefaultCharSet(), 0) << "no longer the profile's set";
    EXPECT_TRUE(document->GetFile()->IsReadOnly());
}

// The column built-ins agree with the editor's own layout: the character after a tab stands at the tab stop.
TEST_F(BuiltinDocSettingsWindow, TextColumnsFollowTheEditorsLayout)
{
    TFormEdit* document = Open(QStringLiteral("t.txt"), "a\tb\r\ncd\r\n");
    ASSERT_NE(document, nullptr);
    const QString output = RunScript(document, "Printf(\"[%d]\", SetFileInterface(\"Text\"));\n"
                                               "Printf(\"[%s]\", GetFileInterface());\n"
                                               "Printf(\"[%d %Ld %d]\", TextAddressToColumn(2), "
                                               "TextColumnToAddress(0, 4), TextGetLineSize(0));\n");
    EXPECT_TRUE(output.contains(QStringLiteral("[0]"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[Text]"))) << output.toStdString();
    // The layout counts columns only in a fixed-pitch font; in any other it has none to give (-1).
    Rint64 line = 0;
    int column = 0;
    document->PosToLineCol(2, &line, &column);
    EXPECT_EQ(column == -1 || column == 4, true) << column;
    EXPECT_TRUE(output.contains(QStringLiteral("[%1 2 5]").arg(column))) << output.toStdString();
}

// A script asks about the lines of a big text file whose lines are still counted, the count held halfway: it gets
// the whole file's lines, not those counted so far and one line over the rest.
TEST_F(BuiltinDocSettingsWindow, TextLinesOfABigFileAreAllCountedFirst)
{
    QByteArray text;
    for (int i = 0; i < 400000; ++i)
        text += "row " + QByteArray::number(i).rightJustified(7, '0') + '\n';
    TFormEdit* document = Open(QStringLiteral("big.txt"), text);
    ASSERT_NE(document, nullptr);
    if (!document->HasTextInterface())
        GTEST_SKIP() << "the profile chosen for .txt is not a text view";
    RLinefeeds* index = document->GetLinefeeds();
    ASSERT_NE(index, nullptr);
    QString output;
    {
        const HeldLineCount held(index, text.size() / 2);
        ASSERT_TRUE(index->IsScanning());
        output = RunScript(document, "Printf(\"[%Ld %Ld %Ld]\", TextGetNumLines(), TextLineToAddress(399999), "
                                     "TextAddressToLine(4799990));\n");
    }
    index->WaitForScan();
    EXPECT_TRUE(output.contains(QStringLiteral("[%1 4799988 399999]").arg(index->GetNumLines())))
        << output.toStdString();
}
