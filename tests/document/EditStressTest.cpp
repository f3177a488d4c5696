// The editing stress test of a document: seeded edits through the file engine and the document's own Copy and
// Paste over a clipboard inside the test, then the zero-byte check and its message.

#include "DocumentFixture.h"
#include "FakeClipboardPort.h"
#include "MessagesTestSupport.h"
#include "QuietFrame.h"
#include "RClipboardGeneric.h"
#include "RConfig.h"
#include "RInterface.h"
#include "RUndoStack.h"

#include <memory>
#include <vector>

namespace {

constexpr int kAscii = 1;

// The main window's side: the clipboard manager over a system clipboard the test owns.
class StressFrame : public QuietFrame
{
public:
    RClipboard* GetClipboard() override { return clipboard.get(); }

    FakeClipboardPort port;
    std::unique_ptr<RClipboardGeneric> clipboard = std::make_unique<RClipboardGeneric>(nullptr, &port);
};

class EditStressTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        R_SetDocumentFrameLink(&fFrame);
        R_SetMainWindowLink(&fWindow);
    }

    void TearDown() override
    {
        fCloser.reset();
        // The slot files go while the file engine is still there.
        fFrame.clipboard.reset();
        QCoreApplication::sendPostedEvents();
        R_SetMainWindowLink(nullptr);
        R_SetDocumentFrameLink(nullptr);
        gConfig = fSavedConfig;
        DocumentFixture::TearDown();
    }

    // A document in a text (1) or hex (0) profile; text profiles keep a line index.
    TFormEdit* Open(const QByteArray& bytes, int text)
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
        fDocuments.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = fDocuments.back().get();
        document->resize(800, 500);
        RFile* file = OpenBytes(bytes);
        document->SetFile(file);
        file->AddView(document);
        document->SetInterface(profile, 1);
        document->ApplyInterface(0);
        document->Initialize();
        document->SetActive(1);
        return document;
    }

    // Runs the test with its closing box answered; the box texts land in fBoxes.
    int Run(TFormEdit* document)
    {
        fCloser = std::make_unique<BoxCloser>();
        const int result = document->StressTest(0);
        for (const SeenBox& box : fCloser->seen)
            fBoxes << box.text;
        fCloser.reset();
        return result;
    }

    static QByteArray Bytes(RFile* file)
    {
        QByteArray bytes(qsizetype(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    StressFrame fFrame;
    FakeMainWindow fWindow;
    RConfig fConfig;
    RConfig* fSavedConfig = nullptr;
    std::vector<std::unique_ptr<RInterface>> fProfiles;
    std::unique_ptr<BoxCloser> fCloser;
    QStringList fBoxes;
};

TEST_F(EditStressTest, HexDocumentHasNoLineIndexAndIsLeftAlone)
{
    const QByteArray bytes("ab\ncd\n", 6);
    TFormEdit* document = Open(bytes, 0);
    ASSERT_FALSE(document->GetLinefeeds());

    EXPECT_EQ(Run(document), -1);
    EXPECT_EQ(Bytes(document->GetFile()), bytes);
    EXPECT_EQ(document->GetFile()->GetUndoStack()->GetUndoCount(), 0);
    EXPECT_TRUE(fBoxes.isEmpty());
    EXPECT_EQ(fFrame.port.clipboard.sets, 0);
}

TEST_F(EditStressTest, EmptyTextDocumentPassesAndStaysEmpty)
{
    // What another program left on the clipboard never reaches the document: nothing was copied here.
    fFrame.port.ForeignCopy(QStringLiteral("text/plain"), QByteArray("\0\0zz", 4));
    TFormEdit* document = Open(QByteArray(), 1);
    ASSERT_TRUE(document->GetLinefeeds());

    EXPECT_EQ(Run(document), 0);
    EXPECT_EQ(document->GetFile()->GetSize(), 0);
    EXPECT_EQ(fBoxes, QStringList{QStringLiteral("Passed stress test.")});
}

TEST_F(EditStressTest, RunsOnCopiesLeaveIdenticalFilesOfLettersAndLineFeeds)
{
    const QByteArray start = QByteArray("the quick\nbrown fox\n").repeated(20).replace(' ', 'x');
    TFormEdit* first = Open(start, 1);
    TFormEdit* second = Open(start, 1);

    EXPECT_EQ(Run(first), 0);
    const int copiesAfterFirst = fFrame.port.clipboard.sets;
    EXPECT_EQ(Run(second), 0);
    EXPECT_EQ(fBoxes, (QStringList{QStringLiteral("Passed stress test."), QStringLiteral("Passed stress test.")}));

    const QByteArray a = Bytes(first->GetFile());
    EXPECT_EQ(a, Bytes(second->GetFile()));
    EXPECT_NE(a, start);
    for (char c : a) {
        ASSERT_TRUE((c >= 'a' && c <= 'z') || c == '\n') << int(c);
    }
    // Copy went through the clipboard manager, the same number of times in each run.
    EXPECT_GT(copiesAfterFirst, 0);
    EXPECT_EQ(fFrame.port.clipboard.sets, 2 * copiesAfterFirst);
    // Every edit was recorded for undo.
    EXPECT_GT(first->GetFile()->GetUndoStack()->GetUndoCount(), 0);
}

TEST_F(EditStressTest, ZeroByteLeftInTheFileFailsTheTest)
{
    // Read-only, so that no edit can take the zero byte away.
    const QByteArray bytes("ab\ncd\0ef\n", 9);
    TFormEdit* document = Open(bytes, 1);
    document->GetFile()->SetReadOnly(1);

    EXPECT_EQ(Run(document), -1);
    EXPECT_EQ(fBoxes, QStringList{QStringLiteral("Error: Failed stress test.")});
    EXPECT_EQ(Bytes(document->GetFile()), bytes);
}

} // namespace
