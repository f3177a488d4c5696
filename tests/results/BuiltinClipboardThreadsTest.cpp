#include "FakeClipboardPort.h"
#include "RClipboardGeneric.h"
#include "RFile.h"
#include "RScriptClipboard.h"
#include "ThreadedRunFixture.h"

#include <QTimer>
#include <atomic>

// The clipboard built-ins of a script on the interpreter thread: the clipboard manager is the main thread's, so
// every use of it goes there, and a script that writes and reads a slot while the user copies into the same slot
// reads whole contents only.

namespace {

// Records on which thread the manager is used.
class ThreadCheckingClipboard : public RClipboardGeneric
{
public:
    explicit ThreadCheckingClipboard(RClipboardPort* port) : RClipboardGeneric(nullptr, port) {}

    int PromiseClipboardData(int copyFormat, RFileViewBase* window, int charSet, int byteOrder, int textFlag,
                             double column, int conversionFormat) override
    {
        Note();
        return RClipboardGeneric::PromiseClipboardData(copyFormat, window, charSet, byteOrder, textFlag, column,
                                                       conversionFormat);
    }
    int ReadClipboardData(unsigned char** data, RFile** file, Rint64* size, int* charSet, int* byteOrder,
                          double* column, QString& format) override
    {
        Note();
        return RClipboardGeneric::ReadClipboardData(data, file, size, charSet, byteOrder, column, format);
    }

    std::atomic<int> uses{0};
    std::atomic<int> offMainThread{0};

private:
    void Note()
    {
        ++uses;
        if (!OnMainThread())
            ++offMainThread;
    }
};

class BuiltinClipboardThreads : public ThreadedRunFixture
{
protected:
    void SetUp() override
    {
        ThreadedRunFixture::SetUp();
        clipboard.SetCurrentSlot(1);
        R_SetScriptClipboard(&clipboard);
    }
    void TearDown() override { R_SetScriptClipboard(nullptr); }

    FakeClipboardPort port;
    ThreadCheckingClipboard clipboard{&port};
};

} // namespace

TEST_F(BuiltinClipboardThreads, TheManagerIsUsedOnTheMainThreadOnly)
{
    Compile("CopyStringToClipboard(\"hello\");\nuchar b[8];\nint n = GetClipboardBytes(b, 8);\n"
            "string s = GetClipboardString();\nClearClipboard();\n"
            "return Str(\"%d %s %d %d\", n, s, Strlen(GetClipboardString()), GetClipboardIndex());");
    RunOnThread();
    EXPECT_EQ(driver.compile.GetReturnValCopyString(), "5 hello 0 1");
    EXPECT_GT(clipboard.uses.load(), 0);
    EXPECT_EQ(clipboard.offMainThread.load(), 0);
}

TEST_F(BuiltinClipboardThreads, AScriptReadsWholeContentsWhileTheUserCopiesIntoTheSameSlot)
{
    // The user's copies, between the script's requests.
    QTimer user;
    int copies = 0;
    QObject::connect(&user, &QTimer::timeout, [&] {
        RFile* file = clipboard.GetCurrentClipboardFile();
        file->ClearFile();
        const unsigned char bytes[] = {'x', 'y', 'z', 'w'};
        file->InsertBytes(0, 4, bytes, 0, 0);
        clipboard.PromiseClipboardData(-1, nullptr, 1, 0, 0, 0.0, -1);
        ++copies;
    });
    user.start(0);
    Compile("int i;\nint torn = 0;\nstring s;\nfor (i = 0; i < 300; i++) {\n  CopyStringToClipboard(\"abc\");\n"
            "  s = GetClipboardString();\n  if (s != \"abc\" && s != \"xyzw\") torn++;\n}\nreturn Str(\"%d\", torn);");
    RunOnThread();
    user.stop();
    EXPECT_EQ(driver.compile.GetReturnValCopyString(), "0");
    EXPECT_GT(copies, 0);
    EXPECT_EQ(clipboard.offMainThread.load(), 0);
}
