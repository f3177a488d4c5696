// The language's bookmark functions, run by scripts on the interpreter thread against a real document whose
// bookmarks the main thread keeps.

#include "BookmarkTestSupport.h"
#include "BridgeTestSupport.h"
#include "RTypedef.h"

namespace {

// The main window's part: bookmark requests of the bridge go to the bookmark operations.
class BookmarkBridgeWindow : public RCompileWindowLink
{
public:
    void UpdateMenuEdit() override {}
    int AddBookmark(TFormEdit* edit, Rint64 position, const QString& name, int type, Rint64 arraySize, int bigEndian,
                    int foreground, int background, int moveWithCursor) override
    {
        onMainThread = onMainThread && OnMainThread();
        return FormAddBookmark->AddBookmark(edit, position, name, type, arraySize, bigEndian, foreground, background,
                                            moveWithCursor);
    }
    int RemoveBookmark(TFormEdit* edit, int index) override
    {
        onMainThread = onMainThread && OnMainThread();
        return FormAddBookmark->RemoveBookmark(edit, index);
    }
    bool onMainThread = true;
};

} // namespace

class BuiltinBookmarks : public BookmarkFixture
{
protected:
    void SetUp() override
    {
        BookmarkFixture::SetUp();
        thread.GetReceiver()->SetWindowLink(&window);
        thread.GetReceiver()->SetOutputPanel(&panel);
        document = OpenCounting();
    }

    // Runs the script on the interpreter thread; the run stays for its return value and messages.
    RCompile* RunScript(const QByteArray& source)
    {
        runs.push_back(std::make_unique<RCompile>());
        RCompile* run = runs.back().get();
        run->connect = thread.GetConnect();
        const QString path = driver.AddFile(QStringLiteral("bookmarks.1sc"), source);
        ScopedDocumentList list({document});
        EXPECT_EQ(run->Compile(path, 1, path, document, nullptr, 0, 0, 0, QStringList(), 0, 0, 0, 0), 0)
            << driver.receiver.PlainOutput().toStdString();
        thread.compile = run;
        thread.done = false;
        thread.start();
        EXPECT_TRUE(thread.FinishThroughEvents());
        QCoreApplication::sendPostedEvents();
        thread.compile = nullptr;
        return run;
    }

    int IntResult(const QByteArray& source)
    {
        int value = -12345;
        EXPECT_EQ(RunScript(source)->GetReturnValInteger(&value), 0) << source.constData();
        return value;
    }

    TFormEdit* document = nullptr;
    BookmarkBridgeWindow window;
    FakeBridgePanel panel;
    MarkedCompileThread thread;
    std::vector<std::unique_ptr<RCompile>> runs;
};

TEST_F(BuiltinBookmarks, AddingWithThreeArgumentsTakesTheDefaults)
{
    EXPECT_EQ(IntResult("return AddBookmark(0, \"a\", \"int\");"), 0);
    ASSERT_EQ(Starts(document), std::vector<Rint64>{0});
    RVariable* added = At(document, 0);
    EXPECT_EQ(added->color, RTextColor(-1, 0xFFFFC4));
    EXPECT_EQ(added->size, 4);
    EXPECT_EQ(added->flags & FLAG_MOVE_WITH_CURSOR, 0u);
    EXPECT_TRUE(window.onMainThread);
    EXPECT_EQ(IntResult("return GetNumBookmarks();"), 1);
    EXPECT_EQ(RunScript("return GetBookmarkType(0);")->GetReturnValCopyString(), QStringLiteral("int"));
    EXPECT_EQ(RunScript("return GetBookmarkName(0);")->GetReturnValCopyString(), QStringLiteral("a"));

    // Inside it: the same index, redefined.
    EXPECT_EQ(IntResult("return AddBookmark(2, \"b\", \"short\", -1, 0x112233);"), 0);
    ASSERT_EQ(Starts(document), std::vector<Rint64>{2});
    EXPECT_EQ(At(document, 0)->name, "b");
    EXPECT_EQ(At(document, 0)->color.fore, 0x112233);
}

TEST_F(BuiltinBookmarks, IndicesFollowTheOrderAndTheStartOffset)
{
    EXPECT_EQ(IntResult("AddBookmark(50, \"x\", \"uchar\"); AddBookmark(10, \"y\", \"uchar\");"
                        "AddBookmark(0, \"m\", \"uchar\", -1, -1, 0xFFFFC4, 1);"
                        "return GetBookmarkPos(0) * 10000 + GetBookmarkPos(1) * 100 + GetBookmarkMoveWithCursor(2);"),
              10 * 10000 + 50 * 100 + 1);
    EXPECT_EQ(IntResult("OffsetSetStart(100); AddBookmark(0, \"o\", \"uchar\"); return GetBookmarkPos(2);"), 0);
    EXPECT_EQ(Starts(document), (std::vector<Rint64>{10, 50, 100, 0}));
}

TEST_F(BuiltinBookmarks, BadIndicesGiveTheNoBookmarkResults)
{
    EXPECT_EQ(IntResult("AddBookmark(0, \"a\", \"int\"); return RemoveBookmark(GetNumBookmarks());"), -1);
    EXPECT_EQ(IntResult("return GetBookmarkPos(-1) + GetBookmarkArraySize(-1) + GetBookmarkForeColor(-1) +"
                        " GetBookmarkBackColor(-1) + GetBookmarkMoveWithCursor(-1);"),
              -4);
    EXPECT_EQ(RunScript("return GetBookmarkName(-1);")->GetReturnValCopyString(), QString());
    EXPECT_EQ(RunScript("return GetBookmarkType(7);")->GetReturnValCopyString(), QString());
    EXPECT_EQ(IntResult("return RemoveBookmark(0);"), 0);
    EXPECT_TRUE(Starts(document).empty());
}

TEST_F(BuiltinBookmarks, AnUnknownTypeStopsTheRunAndAHugeArrayIsEmpty)
{
    RunScript("AddBookmark(0, \"a\", \"nope\");");
    EXPECT_TRUE(panel.AllText().contains(QStringLiteral(
        "Type name 'nope' could not be located. The type must exist in a template that has been run on the target "
        "file.")))
        << panel.AllText().toStdString();
    EXPECT_TRUE(Starts(document).empty());
    EXPECT_EQ(IntResult("return AddBookmark(0, \"big\", \"int\", 0x4000000000000000);"), 0);
    ASSERT_EQ(Starts(document), std::vector<Rint64>{0});
    EXPECT_EQ(At(document, 0)->size, 0);
}
