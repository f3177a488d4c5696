#include "DocumentRequestsSupport.h"
#include "FakeClipboardPort.h"
#include "RClipboardGeneric.h"
#include "RScriptClipboard.h"

// The clipboard built-ins over a clipboard manager of the test's own, whose system clipboard is a fake: writing,
// reading and emptying the current slot, choosing the slot, and the editor's copy, cut and paste as requests.

namespace {

class BuiltinClipboard : public DocumentBuiltinFixture
{
protected:
    void SetUp() override
    {
        R_SetScriptClipboard(&clipboard);
        clipboard.SetCurrentSlot(1);
    }
    void TearDown() override { R_SetScriptClipboard(nullptr); }

    QByteArray SlotBytes(int slot) const
    {
        RFile* file = clipboard.GetSlotFile(slot);
        if (!file)
            return QByteArray();
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    FakeClipboardPort port;
    RClipboardGeneric clipboard{nullptr, &port};
};

} // namespace

TEST_F(BuiltinClipboard, WritingAndReadingTheCurrentSlot)
{
    const BuiltinCase cases[] = {
        {"a string comes back as it went", "CopyStringToClipboard(\"hi\");\nreturn GetClipboardString();", "hi"},
        {"bytes of a size", "uchar b[4] = {65, 66, 67, 68};\nCopyBytesToClipboard(b, 3);\nreturn GetClipboardString();",
         "ABC"},
        {"a size past the buffer takes the buffer",
         "uchar b[2] = {65, 66};\nCopyBytesToClipboard(b, 100);\nreturn GetClipboardString();", "AB"},
        {"a maximum above the content copies all of it",
         "CopyStringToClipboard(\"hello\");\nuchar b[16];\nint n = GetClipboardBytes(b, 16);\nreturn n * 1000 + b[4];",
         "5111"},
        {"a maximum below it copies the maximum",
         "CopyStringToClipboard(\"hello\");\nuchar b[16];\nreturn GetClipboardBytes(b, 2);", "2"},
        {"maximum 0 never passes the array",
         "CopyStringToClipboard(\"hello\");\nuchar b[3];\nint n = GetClipboardBytes(b, 0);\nreturn n * 1000 + b[2];",
         "3108"},
        {"size 0 empties the slot",
         "CopyStringToClipboard(\"x\");\nuchar b[1];\nCopyBytesToClipboard(b, 0);\n"
         "return Strlen(GetClipboardString());",
         "0"},
        {"as clearing does", "CopyStringToClipboard(\"x\");\nClearClipboard();\nreturn Strlen(GetClipboardString());",
         "0"},
        {"the slot chosen", "return GetClipboardIndex();", "1"},
    };
    for (const BuiltinCase& c : cases) {
        SCOPED_TRACE(std::string(c.what));
        clipboard.SetCurrentSlot(1);
        ExpectCase(c);
    }
    clipboard.SetCurrentSlot(1);
    ASSERT_EQ(Run("CopyStringToClipboard(\"hi\");").startResult, 0);
    EXPECT_EQ(SlotBytes(1), "hi") << "no terminator stored";
    EXPECT_EQ(clipboard.GetSlot(1).charSet, 1);
}

TEST_F(BuiltinClipboard, AnArraySmallerThanTheMaximumIsAnError)
{
    ExpectCase(
        {"16 elements, maximum 17", "uchar b[16];\nGetClipboardBytes(b, 17);", "Error on read clipboard.", true});
}

TEST_F(BuiltinClipboard, OnlyTheSystemSlotIsOfferedToOtherPrograms)
{
    ASSERT_EQ(Run("CopyStringToClipboard(\"one\");").startResult, 0);
    EXPECT_EQ(port.clipboard.sets, 0) << "slot 1 is the editor's own";
    clipboard.SetCurrentSlot(0);
    ASSERT_EQ(Run("CopyStringToClipboard(\"zero\");").startResult, 0);
    EXPECT_TRUE(port.clipboard.owned);
    EXPECT_EQ(port.Request(), "zero");
}

TEST_F(BuiltinClipboard, SetClipboardIndexSendsOnlyTheTenSlots)
{
    const struct
    {
        const char* index;
        const char* result;
        int sent;
    } cases[] = {{"3", "0", 1}, {"0", "0", 1}, {"10", "-1", 0}, {"-1", "-1", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const int before = requests.Count("clipboard index");
        const TemplateRun run = Run(std::string("return SetClipboardIndex(") + c.index + ");");
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), c.result);
        ASSERT_EQ(requests.Count("clipboard index") - before, c.sent);
        if (c.sent) {
            EXPECT_EQ(requests.Last("clipboard index")->a, std::stoi(c.index));
        }
    }
}

TEST_F(BuiltinClipboard, CopyCutAndPasteAreTheEditorsCommandsOnTheTarget)
{
    ASSERT_EQ(Run("CopyToClipboard();\nCutToClipboard();\nreturn PasteFromClipboard();").startResult, 0);
    EXPECT_EQ(ResultText(), "0");
    ASSERT_EQ(requests.requests.size(), 3u);
    EXPECT_EQ(requests.requests[0].what, "copy");
    EXPECT_EQ(requests.requests[0].a, -1) << "the bytes as they stand";
    EXPECT_EQ(requests.requests[1].what, "cut");
    EXPECT_EQ(requests.requests[2].what, "paste");
    EXPECT_EQ(requests.requests[2].document, driver.Document());

    ExpectCase({"no target", "FileSelect(-2);\nCopyToClipboard();",
                "Function 'CopyToClipboard' can only be executed when the script is being run on a file.", true});
}
