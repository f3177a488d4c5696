#include "DocumentRequestsSupport.h"

#include <QFile>

// Reading and changing the target document's settings: readers answer from the document, changes go to the main
// window as requests, and requests that would change nothing are not sent.

namespace {

class BuiltinDocSettings : public DocumentBuiltinFixture
{
protected:
    void SetUp() override { document = MakeDocument(QStringLiteral("doc.bin"), "0123456789abcdef"); }

    // Runs a script on the document (file index 1 of the run).
    TemplateRun RunOnDocument(const std::string& body, int isScript = 1)
    {
        return RunWith("FileSelect(1);\n" + body, {document.get()}, isScript);
    }

    std::unique_ptr<TextDocument> document;
};

} // namespace

TEST_F(BuiltinDocSettings, ReadersAndWaitedChangesGiveTheirResults)
{
    document->charSet = 1;
    const BuiltinCase cases[] = {
        {"the selection just set", "SetSelection(2, 3);\nreturn GetSelStart() * 10 + GetSelSize();", "23"},
        {"bytes per row shown", "return GetBytesPerLine();", "16"},
        {"the profile's name without its accelerator", "return GetFileInterface();", "Hex"},
        {"an unknown profile changes nothing", "return SetFileInterface(\"nope\");", "-1"},
        {"a known profile", "return SetFileInterface(\"Text\");", "0"},
        {"a character set", "SetFileCharSet(CHARSET_EBCDIC);\nreturn GetFileCharSet();", "3"},
        {"an unknown character set is ignored", "SetFileCharSet(999);\nreturn GetFileCharSet();", "3"},
        {"no starting address: both conversions give their argument",
         "return AddressLocalToFile(5) * 100 + AddressFileToLocal(7);", "507"},
        {"starting address 0x1000", "SetStartingAddress(0x1000);\nreturn AddressLocalToFile(0);", "4096"},
        {"and back", "SetStartingAddress(0x1000);\nreturn AddressFileToLocal(0x1000);", "0"},
        {"the starting address read back", "SetStartingAddress(0x20);\nreturn GetStartingAddress();", "32"},
        {"keep-file-time", "SetKeepFileTime(1);\nreturn GetKeepFileTime();", "1"},
        {"a run's own edits are no modification yet", "WriteByte(0, 1);\nreturn IsModified();", "0"},
        {"no target: the editor has no focus", "FileSelect(-2);\nreturn IsEditorFocused();", "0"},
        {"the target's editor without focus", "return IsEditorFocused();", "0"},
    };
    for (const BuiltinCase& c : cases) {
        SCOPED_TRACE(std::string(c.what));
        document->GetFile()->SetStartingAddress(0);
        const TemplateRun run = RunOnDocument(c.source);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), c.expected);
    }
    EXPECT_EQ(requests.Last("charset")->a, 3);
    EXPECT_EQ(requests.Count("charset"), 1) << "999 names no set";
    document->focused = true;
    ASSERT_EQ(RunOnDocument("return IsEditorFocused();").startResult, 0);
    EXPECT_EQ(ResultText(), "1");
}

TEST_F(BuiltinDocSettings, BytesPerLineSendsOnlyAChange)
{
    document->bytesPerLineSetting = 8;
    const struct
    {
        const char* value;
        int sent;
    } cases[] = {{"2000", 0}, {"-1", 0}, {"8", 0}, {"0", 1}, {"1024", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const int before = requests.Count("bytes per line");
        const TemplateRun run = RunOnDocument(std::string("return SetBytesPerLine(") + c.value + ");");
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), "0");
        EXPECT_EQ(requests.Count("bytes per line") - before, c.sent);
    }
}

TEST_F(BuiltinDocSettings, ReadOnlyCannotBeClearedOnAFileThatCannotBeWritten)
{
    ASSERT_EQ(RunOnDocument("SetReadOnly(1);\nreturn GetReadOnly();").startResult, 0);
    EXPECT_EQ(ResultText(), "1");
    EXPECT_EQ(requests.Count("read-only"), 1);

    const QString path = folder.Write(QStringLiteral("locked.bin"), "xy");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    auto locked = std::make_unique<TextDocument>(path, false);
    if (locked->GetFile()->IsWritable())
        GTEST_SKIP() << "the file stays writable (run as root)";
    document = std::move(locked);
    const TemplateRun run = RunOnDocument("return SetReadOnly(0) * 10 + GetReadOnly();");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "-9");
    EXPECT_EQ(requests.Count("read-only"), 1) << "nothing sent, so no error box either";
}

TEST_F(BuiltinDocSettings, ExpandAllIsForScriptsAndSetCursorIsSent)
{
    ASSERT_EQ(RunOnDocument("SetCursorPos(7);\nreturn ExpandAll();").startResult, 0);
    EXPECT_EQ(requests.Count("expand all"), 1);
    EXPECT_EQ(requests.Last("expand all")->document, document.get());
    EXPECT_EQ(requests.Last("cursor")->a, 7);

    const TemplateRun temp = RunWith("ExpandAll();", {}, 0);
    ExpectError(temp, "Function 'ExpandAll' can only be executed in a script.");
    EXPECT_EQ(requests.Count("expand all"), 1);
}
