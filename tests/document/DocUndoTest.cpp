// Undo and Redo of a document: the status-bar reports, the wait cursor of big steps, the keep-bookmarks flag of
// overwrite steps, read-only files, and the step a script's edits are closed into.

#include "DocumentFixture.h"
#include "MessagesTestSupport.h"
#include "QuietFrame.h"
#include "RFile.h"
#include "RUndoStack.h"

#include <QCursor>
#include <QGuiApplication>
#include <string>
#include <vector>

namespace {

// The main window's side: counts undo-menu refreshes and, during each range update, what the document showed.
class ProbeFrame : public QuietFrame
{
public:
    struct Seen
    {
        bool waitCursor;
        int keepBookmarks;
    };
    std::vector<Seen> seen;
    int menuRefreshes = 0;

    void UpdateNavigation(TFormEdit* document, int, Rint64, Rint64) override
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        seen.push_back({cursor && cursor->shape() == Qt::WaitCursor, document->GetKeepBookmarks()});
    }
    void UpdateMenuEditUndo() override
    {
        ++menuRefreshes;
        if (QThread::currentThread() != qApp->thread())
            ++offMainThread;
    }
    int offMainThread = 0;
};

class DocUndo : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        R_ShowNormalCursor();
        R_SetDocumentFrameLink(&fFrame);
        R_SetMainWindowLink(&fWindow);
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        R_SetMainWindowLink(nullptr);
        R_SetDocumentFrameLink(nullptr);
        DocumentFixture::TearDown();
    }

    static QByteArray Bytes(RFile* file)
    {
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    // The texts of the status-bar calls of one kind ("message", "warning"), then forgets every call.
    std::vector<std::string> Take(const char* what)
    {
        std::vector<std::string> texts;
        for (const FakeMainWindow::Call& call : fWindow.calls)
            if (call.what == QLatin1String(what))
                texts.push_back(call.text.toStdString());
        fWindow.calls.clear();
        return texts;
    }

    ProbeFrame fFrame;
    FakeMainWindow fWindow;
};

using Texts = std::vector<std::string>;

TEST_F(DocUndo, UndoAndRedoReportTheOperationAndRestoreTheBytes)
{
    const QByteArray original = Counting(64);
    TFormEdit* document = OpenDocument(original);
    RFile* file = document->GetFile();
    ASSERT_EQ(3, file->InsertBytes(10, 3, reinterpret_cast<const unsigned char*>("xyz"), 0, 1));
    const QByteArray edited = Bytes(file);
    fWindow.calls.clear();
    fFrame.menuRefreshes = 0;

    document->EditorUndo();
    EXPECT_EQ(original, Bytes(file));
    EXPECT_EQ((Texts{"Undoing operation 'Insert...", "Undo operation 'Insert'"}), Take("message"));
    EXPECT_GE(fFrame.menuRefreshes, 1);

    fFrame.menuRefreshes = 0;
    document->EditorRedo();
    EXPECT_EQ(edited, Bytes(file));
    EXPECT_EQ((Texts{"Redoing operation 'Insert...", "Redo operation 'Insert'"}), Take("message"));
    EXPECT_GE(fFrame.menuRefreshes, 1);

    // Nothing left to redo: no report, nothing changes.
    document->EditorRedo();
    EXPECT_EQ(edited, Bytes(file));
    EXPECT_EQ(Texts{}, Take("message"));
}

TEST_F(DocUndo, WaitCursorOnlyWhileABigStepRuns)
{
    const struct
    {
        int size;
        bool wait;
    } cases[] = {{2000, true}, {1024, true}, {1023, false}, {10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TFormEdit* document = OpenDocument(Counting(64));
        RFile* file = document->GetFile();
        const QByteArray bytes(c.size, 'a');
        ASSERT_EQ(c.size, file->InsertBytes(5, c.size, reinterpret_cast<const unsigned char*>(bytes.data()), 0, 1));

        for (bool redo : {false, true}) {
            SCOPED_TRACE(redo ? "redo" : "undo");
            fFrame.seen.clear();
            redo ? document->EditorRedo() : document->EditorUndo();
            ASSERT_FALSE(fFrame.seen.empty());
            for (const ProbeFrame::Seen& seen : fFrame.seen) {
                EXPECT_EQ(c.wait, seen.waitCursor);
            }
            EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
        }
        Close(document);
    }
}

TEST_F(DocUndo, OnlyAnOverwriteStepKeepsBookmarksWhileItRuns)
{
    const struct
    {
        const char* name;
        int deleted; // joined delete before the insert, 0 none
        int inserted;
        bool keep;
    } cases[] = {
        {"4 over 4", 4, 4, true},
        {"5 over 4", 4, 5, false},
        {"plain insert", 0, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* document = OpenDocument(Counting(64));
        RFile* file = document->GetFile();
        if (c.deleted) {
            ASSERT_EQ(c.deleted, file->DeleteBytes(8, c.deleted, 0));
        }
        ASSERT_EQ(c.inserted, file->InsertBytes(8, c.inserted, reinterpret_cast<const unsigned char*>("PQRST"), 0, 1));
        const QByteArray edited = Bytes(file);

        for (bool redo : {false, true}) {
            SCOPED_TRACE(redo ? "redo" : "undo");
            fFrame.seen.clear();
            redo ? document->EditorRedo() : document->EditorUndo();
            ASSERT_FALSE(fFrame.seen.empty());
            for (const ProbeFrame::Seen& seen : fFrame.seen) {
                EXPECT_EQ(c.keep ? 1 : 0, seen.keepBookmarks);
            }
            EXPECT_EQ(0, document->GetKeepBookmarks());
        }
        EXPECT_EQ(edited, Bytes(file));
        Close(document);
    }
}

TEST_F(DocUndo, ReadOnlyFileRefusesUndoAndRedo)
{
    TFormEdit* document = OpenDocument(Counting(64));
    RFile* file = document->GetFile();
    ASSERT_EQ(2, file->InsertBytes(0, 2, reinterpret_cast<const unsigned char*>("ab"), 0, 1));
    ASSERT_EQ(1, file->DeleteBytes(30, 1, 1));
    document->EditorUndo(); // one step on each list
    const QByteArray before = Bytes(file);
    RUndoStack* stack = file->GetUndoStack();
    file->SetReadOnly(1);
    fWindow.calls.clear();

    document->EditorUndo();
    document->EditorRedo();
    EXPECT_EQ(before, Bytes(file));
    EXPECT_EQ(1, stack->GetUndoCount());
    EXPECT_EQ(1, stack->GetRedoCount());
    EXPECT_EQ((Texts{"File is read only.", "File is read only."}), Take("warning"));
    EXPECT_EQ(Texts{}, Take("message"));
}

TEST_F(DocUndo, ScriptEditsBecomeOneScriptStepOfTheNewestKind)
{
    const auto* text = reinterpret_cast<const unsigned char*>("scripted");
    const struct
    {
        const char* name;
        void (*edit)(RFile*, const unsigned char*);
        int type;
    } cases[] = {
        {"insert then delete",
         [](RFile* f, const unsigned char* t) {
             f->InsertBytes(4, 8, t, 0, 0);
             f->DeleteBytes(20, 3, 0);
         },
         22},
        {"delete then insert",
         [](RFile* f, const unsigned char* t) {
             f->DeleteBytes(20, 3, 0);
             f->InsertBytes(4, 8, t, 0, 0);
         },
         20},
        {"change", [](RFile* f, const unsigned char* t) { f->ChangeBytes(2, 4, t, 0, 0); }, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = Counting(64);
        TFormEdit* document = OpenDocument(original);
        RFile* file = document->GetFile();
        document->SaveUndoStatus();
        c.edit(file, text);
        fWindow.calls.clear();
        fFrame.menuRefreshes = 0;

        document->CheckUndoStatus(-1);
        RUndoStack* stack = file->GetUndoStack();
        EXPECT_EQ(c.type, stack->GetLastUndoType());
        EXPECT_EQ("Script", RUndoStack::GetOpName(stack->GetLastUndoType()).toStdString());
        EXPECT_EQ(Texts{"File was modified by script."}, Take("message"));
        EXPECT_NE(0, file->IsModified());
        EXPECT_GE(fFrame.menuRefreshes, 1);

        // Asked again with nothing new: no second report.
        document->CheckUndoStatus(-1);
        EXPECT_EQ(Texts{}, Take("message"));

        // The whole run is one step, which restores the unmodified file.
        document->EditorUndo();
        EXPECT_EQ(original, Bytes(file));
        EXPECT_EQ(0, file->IsModified());
        EXPECT_EQ((Texts{"Undoing operation 'Script...", "Undo operation 'Script'"}), Take("message"));
        Close(document);
    }
}

// A run edits on the interpreter thread; the undo commands are still refreshed on the main thread.
TEST_F(DocUndo, ScriptOnAWorkerThreadRefreshesTheMenuOnTheMainThread)
{
    const QByteArray original = Counting(64);
    TFormEdit* document = OpenDocument(original);
    RFile* file = document->GetFile();
    Worker run([&] {
        document->SaveUndoStatus();
        file->InsertBytes(4, 3, reinterpret_cast<const unsigned char*>("abc"), 0, 0);
        document->CheckUndoStatus(-1);
    });
    ASSERT_TRUE(run.WaitThroughEventLoop());
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(fFrame.menuRefreshes, 1);
    EXPECT_EQ(0, fFrame.offMainThread);
    EXPECT_EQ(20, file->GetUndoStack()->GetLastUndoType());
    EXPECT_NE(0, file->IsModified());
    document->EditorUndo();
    EXPECT_EQ(original, Bytes(file));
}

TEST_F(DocUndo, ScriptThatChangedNothingLeavesTheFileAlone)
{
    TFormEdit* document = OpenDocument(Counting(64));
    RFile* file = document->GetFile();
    ASSERT_EQ(1, file->InsertBytes(0, 1, reinterpret_cast<const unsigned char*>("a"), 0, 1));
    file->SetModified(0);
    fWindow.calls.clear();

    document->SaveUndoStatus();
    document->CheckUndoStatus(-1);
    EXPECT_EQ(Texts{}, Take("message"));
    EXPECT_EQ(0, file->IsModified());
    EXPECT_EQ(2, file->GetUndoStack()->GetLastUndoType());
}

TEST_F(DocUndo, TypeOfAnotherKindIsRefusedAndTheStepKeepsItsType)
{
    TFormEdit* document = OpenDocument(Counting(64));
    RFile* file = document->GetFile();
    document->SaveUndoStatus();
    file->DeleteBytes(3, 2, 0);
    fWindow.calls.clear();

    document->CheckUndoStatus(20); // an insert type for a delete step
    EXPECT_EQ(Texts{"Internal error: undo stack"}, Take("warning"));
    EXPECT_EQ(1, file->GetUndoStack()->GetLastUndoType());
    EXPECT_NE(0, file->IsModified());
}

} // namespace
