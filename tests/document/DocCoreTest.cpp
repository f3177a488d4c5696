// The document window's lists and what it lets go of when it closes: the most-recently-used chain, the shared
// compare object, a cached template compile and the interpreter's view of the open documents.

#include "DocumentFixture.h"
#include "QuietFrame.h"
#include "RCompile.h"
#include "REditZyq.h"
#include "RInterface.h"

#include <QCoreApplication>
#include <map>
#include <string>

namespace {

using DocCore = DocumentFixture;

// The chain from head forwards, as names; also checks that every back link matches.
std::string Chain(TFormEdit* head, const std::map<TFormEdit*, char>& names)
{
    std::string text;
    TFormEdit* previous = nullptr;
    for (TFormEdit* edit = head; edit; edit = edit->GetNextEdit()) {
        if (edit->GetPrevEdit() != previous)
            return "broken back link at " + std::string(1, names.at(edit));
        text += names.at(edit);
        previous = edit;
    }
    return text;
}

TEST_F(DocCore, MostRecentlyUsedChain)
{
    TFormEdit a, b, c;
    const std::map<TFormEdit*, char> names{{&a, 'a'}, {&b, 'b'}, {&c, 'c'}};
    TFormEdit* docs[] = {&a, &b, &c};
    struct Step
    {
        char op; // m: MoveToTopOfList, r: RemoveFromList
        int doc;
        const char* chain; // after the step
        char head;         // the returned head, '-' for null
    };
    const Step steps[] = {
        {'m', 0, "a", 'a'},   {'m', 1, "ba", 'b'},
        {'m', 2, "cba", 'c'}, {'m', 2, "cba", 'c'}, // the head passed again changes nothing
        {'m', 0, "acb", 'a'},                       // from the end to the front
        {'m', 2, "cab", 'c'},                       // from the middle
        {'r', 0, "cb", 'c'},                        // removing from the middle keeps the head
        {'r', 2, "b", 'b'},                         // removing the head gives its successor
        {'r', 1, "", '-'},                          // the last one leaves no head
    };
    TFormEdit* head = nullptr;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.op << " " << names.at(docs[step.doc]));
        head = step.op == 'm' ? docs[step.doc]->MoveToTopOfList(head) : docs[step.doc]->RemoveFromList(head);
        EXPECT_EQ(step.head, head ? names.at(head) : '-');
        EXPECT_EQ(step.chain, Chain(head, names));
    }
    EXPECT_EQ(nullptr, a.GetNextEdit());
    EXPECT_EQ(nullptr, a.GetPrevEdit());
}

TEST_F(DocCore, CompareObjectGoesWithTheLastDocument)
{
    TFormEdit* first = OpenDocument(Counting(100));
    TFormEdit* second = OpenDocument(Counting(100));
    int deleted = 0;
    auto* compare = new FakeCompare(&deleted);
    compare->SetDocument(0, first);
    compare->SetDocument(1, second);
    first->SetCompare(compare);
    second->SetCompare(compare);

    Close(first);
    EXPECT_EQ(0, deleted);
    EXPECT_EQ(nullptr, compare->GetDocument(0));
    EXPECT_EQ(second, compare->GetDocument(1));
    Close(second);
    EXPECT_EQ(1, deleted);
}

TEST_F(DocCore, CachedTemplateOutlivesItsDocument)
{
    auto cached = std::make_unique<RCompile>();
    cached->cached = 1;
    TFormEdit* document = OpenDocument(Counting(100));
    document->SetTemplate(cached.get());
    document->GetTemplateRanges(1)->AddRange(0, 4, RTextColor(1, 2));
    Close(document);
    // Still whole: the sanitizer reports a use after free here otherwise.
    cached->fileName = QStringLiteral("kept.bt");
    EXPECT_EQ(QStringLiteral("kept.bt"), cached->fileName);

    // An own compile goes with the document (the sanitizer reports a leak otherwise).
    TFormEdit* other = OpenDocument(Counting(100));
    other->SetTemplate(new RCompile());
    Close(other);
}

TEST_F(DocCore, InterpreterSeesTheDocumentList)
{
    TFormEdit* first = OpenDocument(Counting(10));
    TFormEdit* second = OpenDocument(Counting(10));
    gEditList = {first, second};
    gEdit = second;
    const std::vector<RDocumentLink*> open = R_GetOpenDocuments();
    ASSERT_EQ(2u, open.size());
    EXPECT_EQ(static_cast<RDocumentLink*>(first), open[0]);
    EXPECT_EQ(static_cast<RDocumentLink*>(second), open[1]);
    EXPECT_EQ(static_cast<RDocumentLink*>(second), R_GetActiveDocument());
    EXPECT_EQ(first->GetFile()->GetName(), open[0]->GetFilename());

    // A closing document leaves both.
    Close(second);
    EXPECT_EQ(nullptr, R_GetActiveDocument());
    ASSERT_EQ(1u, R_GetOpenDocuments().size());
    gEditList.clear();
}

TEST_F(DocCore, SaveToTempFileHoldsTheEditedBytes)
{
    TFormEdit* document = OpenDocument(QByteArray("abcdef"));
    const unsigned char x = 'X';
    document->GetFile()->ChangeBytes(2, 1, &x, 0, 1);
    QString name;
    ASSERT_EQ(0, document->SaveToTempFile(0, &name));
    QFile saved(name);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("abXdef"), saved.readAll());
    saved.remove();
}

} // namespace

namespace {

// What the file engine and the interpreter ask of a view about the byte-order mark and the selection.
TEST_F(DocCore, ByteOrderMarkAndSelection)
{
    const QByteArray utf16("\xFF\xFE"
                           "A\0B\0C\0D\0E\0F\0",
                           14);
    TFormEdit* document = OpenDocument(utf16, 1);
    document->SetCharSetIDValue(4);
    document->ReadBOMSize();
    EXPECT_EQ(2, document->GetBOMSize());

    struct Case
    {
        Rint64 start, size;
        Rint64 selStart, selSize;
    };
    // The start leaves the mark, the end stays; an end inside the mark leaves nothing selected.
    const Case cases[] = {{0, 10, 2, 8}, {0, 1, 2, 0}, {1, 1, 2, 0}, {4, 4, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.size);
        document->SetSelection(c.start, c.size, 0, -1, 0);
        EXPECT_EQ(c.selStart, document->GetSelStart());
        EXPECT_EQ(c.selSize, document->GetSelSize());
    }

    // An edit of the mark reads it again; one past it does not need to.
    document->GetFile()->DeleteBytes(0, 1, 1);
    EXPECT_EQ(0, document->GetBOMSize());
    const unsigned char ff = 0xFF;
    document->GetFile()->InsertBytes(0, 1, &ff, 0, 1);
    EXPECT_EQ(2, document->GetBOMSize());
}

TEST_F(DocCore, OperatorByteOrderFollowsTheDocument)
{
    TFormEdit document;
    EXPECT_EQ(0, document.GetOperatorEndian());
    document.SetOperatorEndian(0); // the document's own order: still following
    document.SetEndian(1);
    EXPECT_EQ(1, document.GetOperatorEndian());
    document.SetOperatorEndian(0);
    document.SetEndian(0);
    document.SetEndian(1);
    EXPECT_EQ(0, document.GetOperatorEndian());
}

} // namespace

namespace {

// The main window's side, recording the navigation entries a document pushes.
class RecordingFrame : public QuietFrame
{
public:
    std::vector<std::pair<Rint64, int>> pushed;
    void PushNavigationHistory(TFormEdit*, Rint64 position, int reason) override
    {
        pushed.emplace_back(position, reason);
    }
};

TEST_F(DocCore, CursorJumpsAndTheNavigationHistory)
{
    RecordingFrame frame;
    R_SetDocumentFrameLink(&frame);
    TFormEdit* document = OpenDocument(Counting(4096));
    using Entries = std::vector<std::pair<Rint64, int>>;
    document->SetCursor(100, 0, -1, 0, -1);
    EXPECT_EQ(100, document->GetCursorPos());
    EXPECT_EQ(Entries{}, frame.pushed);
    document->SetCursor(300, 0, -1, 0, 8);
    EXPECT_EQ(300, document->GetCursorPos());
    EXPECT_EQ((Entries{{100, 0}, {300, 8}}), frame.pushed);

    // The file engine moves the cursor of every view without history.
    frame.pushed.clear();
    document->GetFile()->UpdateAllCursors(50, 0);
    EXPECT_EQ(50, document->GetCursorPos());
    EXPECT_EQ(Entries{}, frame.pushed);
    Close(document);
    R_SetDocumentFrameLink(nullptr);
}

TEST_F(DocCore, TheEditorFocusedLastAnswers)
{
    TFormEdit* document = OpenDocument(Counting(4096));
    // Focus follows the editors only once the document shows its file through a profile.
    RInterface profile;
    document->SetInterfacePointer(&profile);
    document->GetMainEditor()->SetCursor(10, 0, 0, 0, 0, 1);
    document->GetSplitEditor()->SetCursor(20, 0, 0, 0, 0, 1);
    EXPECT_EQ(10, document->GetCursorPos());
    emit document->GetSplitEditor()->OnFocus(Qt::MouseFocusReason);
    EXPECT_EQ(document->GetSplitEditor(), document->GetCurrentEditor());
    EXPECT_EQ(20, document->GetCursorPos());
    emit document->GetMainEditor()->OnFocus(Qt::TabFocusReason);
    EXPECT_EQ(10, document->GetCursorPos());
}

} // namespace
