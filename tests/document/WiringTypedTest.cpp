// The document window's editors joined to it: every signal of both frames reaches the document's handler once
// (also after the document attached its file again), the main window's two rows reach the registered frame link,
// and the handlers the document answers itself give what the editor asks for.

#include "DocumentFixture.h"
#include "QuietFrame.h"
#include "RDockHeader.h"
#include "REditZyq.h"
#include "RListUInt64.h"
#include "RMiniMap.h"
#include "RRuler.h"

#include <QMetaMethod>
#include <functional>
#include <map>
#include <string>

namespace {

// The document as the program builds it, with each editor handler counted instead of carried out.
class CountingFormEdit : public TFormEdit
{
public:
    std::map<std::string, int> calls;

    void EditorGetHexData(Ruint64, int, uchar*, RColor*, RColor*) override { ++calls["EditorGetHexData"]; }
    void EditorCursorMove() override { ++calls["EditorCursorMove"]; }
    void EditorSelect(int) override { ++calls["EditorSelect"]; }
    void EditorEdit(Ruint64, int, QChar, int, int&, bool&) override { ++calls["EditorEdit"]; }
    void EditorDelete(int, int) override { ++calls["EditorDelete"]; }
    void EditorFocus(Qt::FocusReason) override { ++calls["EditorFocus"]; }
    void EditorSynchronize(Rint64, Rint64, int) override { ++calls["EditorSynchronize"]; }
    void EditorGetHighlightVariable(Rint64, int, Rint64&, Rint64&, int, Rint64&, Rint64&, RListUInt64*) override
    {
        ++calls["EditorGetHighlightVariable"];
    }
    void EditorMiddleClick(const QPoint&) override { ++calls["EditorMiddleClick"]; }
    void EditorProcessTab(int) override { ++calls["EditorProcessTab"]; }
    void EditorTemplateHint(Rint64, int, QString&) override { ++calls["EditorTemplateHint"]; }
    void EditorDebugHint(Rint64, int, Rint64, Rint64, QString&) override { ++calls["EditorDebugHint"]; }
    void EditorInputMethodEditRemove(Rint64, Rint64, int, bool&) override { ++calls["EditorInputMethodEditRemove"]; }
    void EditorInputMethodEditInsert(Rint64, uchar*, int, int, bool&) override
    {
        ++calls["EditorInputMethodEditInsert"];
    }
    void On_InvalidateRange(qint64, qint64, int) override { ++calls["On_InvalidateRange"]; }
    void On_InvalidateByte(qint64, int) override { ++calls["On_InvalidateByte"]; }
    void On_HighlightStructChanged(qint64, qint64) override { ++calls["On_HighlightStructChanged"]; }
    void On_CalculateMatchingBraces(qint64, qint64*, qint64*, qint64*, qint64*) override
    {
        ++calls["On_CalculateMatchingBraces"];
    }
    void On_PushNavigationHistory(int) override { ++calls["On_PushNavigationHistory"]; }
    void On_FileBar_customContextMenuRequested(const QPoint&) override
    {
        ++calls["On_FileBar_customContextMenuRequested"];
    }
    void On_MiniMap_customContextMenuRequested(const QPoint&) override
    {
        ++calls["On_MiniMap_customContextMenuRequested"];
    }
    void On_Ruler_customContextMenuRequested(const QPoint&) override { ++calls["On_Ruler_customContextMenuRequested"]; }
};

// The main window's side: the two editor rows it answers, and the debugger's hint.
class MenuFrame : public QuietFrame
{
public:
    int contextMenus = 0;
    int lastKind = -1;
    QPoint lastPoint;
    int addressClicks = 0;
    Rint64 lastLine = -1;
    int debugHints = 0;

    void On_EditorContextMenu(const QPoint& pt, int kind) override
    {
        ++contextMenus;
        lastKind = kind;
        lastPoint = pt;
    }
    void On_EditorAddressClicked(Rint64 line) override
    {
        ++addressClicks;
        lastLine = line;
    }
    QString GetDebugHint(TFormEdit*, Rint64 position, Rint64, Rint64) override
    {
        ++debugHints;
        return QStringLiteral("at %1").arg(position);
    }
};

struct Row
{
    const char* handler;
    std::function<QObject*(RScrollAreaZyq&)> sender;
    QMetaMethod signal;
    std::function<void(RScrollAreaZyq&)> emitOnce;
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.handler;
}

QObject* EditorOf(RScrollAreaZyq& area)
{
    return area.Editor;
}

const Row kRows[] = {
    {"EditorGetHexData", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnGetHexData),
     [](RScrollAreaZyq& a) {
         uchar data[4] = {};
         emit a.Editor->OnGetHexData(0, 4, data, nullptr, nullptr);
     }},
    {"EditorCursorMove", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnCursorMove),
     [](RScrollAreaZyq& a) { emit a.Editor->OnCursorMove(); }},
    {"EditorSelect", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnSelect),
     [](RScrollAreaZyq& a) { emit a.Editor->OnSelect(1); }},
    {"EditorEdit", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnEdit),
     [](RScrollAreaZyq& a) {
         int count = 0;
         bool cancel = false;
         emit a.Editor->OnEdit(0, 0, QChar(u'a'), 1, count, cancel);
     }},
    {"EditorDelete", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnDelete),
     [](RScrollAreaZyq& a) { emit a.Editor->OnDelete(1, 0); }},
    {"EditorFocus", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnFocus),
     [](RScrollAreaZyq& a) { emit a.Editor->OnFocus(Qt::TabFocusReason); }},
    {"EditorSynchronize", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnSynchronize),
     [](RScrollAreaZyq& a) { emit a.Editor->OnSynchronize(0, 1, 0); }},
    {"EditorGetHighlightVariable", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnHighlightVar),
     [](RScrollAreaZyq& a) {
         Rint64 s = 0, e = 0, ss = 0, se = 0;
         emit a.Editor->OnHighlightVar(0, 1, s, e, 1, ss, se, nullptr);
     }},
    {"EditorMiddleClick", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnMiddleClick),
     [](RScrollAreaZyq& a) { emit a.Editor->OnMiddleClick(QPoint(1, 1)); }},
    {"EditorProcessTab", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnTabPress),
     [](RScrollAreaZyq& a) { emit a.Editor->OnTabPress(0); }},
    {"EditorTemplateHint", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnTemplateHint),
     [](RScrollAreaZyq& a) {
         QString hint;
         emit a.Editor->OnTemplateHint(0, 0, hint);
     }},
    {"EditorDebugHint", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnDebugHint),
     [](RScrollAreaZyq& a) {
         QString hint;
         emit a.Editor->OnDebugHint(0, 0, 0, 0, hint);
     }},
    {"EditorInputMethodEditRemove", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnInputMethodEditRemove),
     [](RScrollAreaZyq& a) {
         bool cancel = false;
         emit a.Editor->OnInputMethodEditRemove(0, 1, 1, cancel);
     }},
    {"EditorInputMethodEditInsert", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnInputMethodEditInsert),
     [](RScrollAreaZyq& a) {
         bool cancel = false;
         uchar data[1] = {'x'};
         emit a.Editor->OnInputMethodEditInsert(0, data, 1, 1, cancel);
     }},
    {"On_InvalidateRange", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnInvalidateRange),
     [](RScrollAreaZyq& a) { emit a.Editor->OnInvalidateRange(0, 4, 1, 0); }},
    {"On_InvalidateByte", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnInvalidateByte),
     [](RScrollAreaZyq& a) { emit a.Editor->OnInvalidateByte(2, 1); }},
    {"On_HighlightStructChanged", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnHighlightStructChanged),
     [](RScrollAreaZyq& a) { emit a.Editor->OnHighlightStructChanged(0, 8); }},
    {"On_CalculateMatchingBraces", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnCalculateMatchingBraces),
     [](RScrollAreaZyq& a) {
         qint64 s1 = 0, n1 = 0, s2 = 0, n2 = 0;
         emit a.Editor->OnCalculateMatchingBraces(0, &s1, &n1, &s2, &n2);
     }},
    {"On_PushNavigationHistory", EditorOf, QMetaMethod::fromSignal(&REditZyq::OnPushNavigationHistory),
     [](RScrollAreaZyq& a) { emit a.Editor->OnPushNavigationHistory(3); }},
    {"On_FileBar_customContextMenuRequested", [](RScrollAreaZyq& a) -> QObject* { return a.FileBar; },
     QMetaMethod::fromSignal(&QWidget::customContextMenuRequested),
     [](RScrollAreaZyq& a) { emit a.FileBar->customContextMenuRequested(QPoint(1, 1)); }},
    {"On_MiniMap_customContextMenuRequested", [](RScrollAreaZyq& a) -> QObject* { return a.MiniMap; },
     QMetaMethod::fromSignal(&QWidget::customContextMenuRequested),
     [](RScrollAreaZyq& a) { emit a.MiniMap->customContextMenuRequested(QPoint(1, 1)); }},
    {"On_Ruler_customContextMenuRequested", [](RScrollAreaZyq& a) -> QObject* { return a.Ruler; },
     QMetaMethod::fromSignal(&QWidget::customContextMenuRequested),
     [](RScrollAreaZyq& a) { emit a.Ruler->customContextMenuRequested(QPoint(1, 1)); }},
};

class WiringTyped : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fSavedFrame = R_GetDocumentFrameLink();
        R_SetDocumentFrameLink(&fFrame);
    }
    void TearDown() override
    {
        DocumentFixture::TearDown();
        R_SetDocumentFrameLink(fSavedFrame);
    }

    MenuFrame fFrame;
    RDocumentFrameLink* fSavedFrame = nullptr;
};

class WiringTypedRows : public WiringTyped, public ::testing::WithParamInterface<Row>
{
};

TEST_P(WiringTypedRows, EachFrameOfTheDocumentReachesItsHandlerOnce)
{
    const Row& row = GetParam();
    CountingFormEdit* document = Attach<CountingFormEdit>(OpenBytes(QByteArray(64, 'a')));
    // The document attaching its file again replaces the joins, never doubles them.
    document->Initialize();
    for (RScrollAreaZyq* area : {document->ScrollArea, document->ScrollAreaTop}) {
        SCOPED_TRACE(area == document->ScrollArea ? "main view" : "split view");
        document->calls.clear();
        row.emitOnce(*area);
        EXPECT_EQ(document->calls[row.handler], 1);
        // Nothing else of the document answered the one signal.
        int total = 0;
        for (const auto& [name, count] : document->calls)
            total += count;
        EXPECT_EQ(total, 1);
    }
}

TEST_P(WiringTypedRows, ThePlainDocumentIsTheJoinsReceiver)
{
    const Row& row = GetParam();
    TFormEdit* document = OpenDocument(QByteArray(64, 'a'));
    for (RScrollAreaZyq* area : {document->ScrollArea, document->ScrollAreaTop}) {
        QObject* sender = row.sender(*area);
        // Removing the joins to the document leaves the signal without a receiver there.
        EXPECT_TRUE(QObject::disconnect(sender, row.signal, document, QMetaMethod())) << row.handler;
        EXPECT_FALSE(QObject::disconnect(sender, row.signal, document, QMetaMethod())) << row.handler;
    }
}

INSTANTIATE_TEST_SUITE_P(WiringTyped, WiringTypedRows, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.handler); });

TEST_F(WiringTyped, ContextMenusAndAddressClicksReachTheMainWindow)
{
    TFormEdit* document = OpenDocument(QByteArray(64, 'a'));
    RScrollAreaZyq* area = document->ScrollArea;
    emit area->Editor->OnContextMenu(QPoint(30, 40), 1);
    EXPECT_EQ(fFrame.contextMenus, 1);
    EXPECT_EQ(fFrame.lastKind, 1);
    EXPECT_EQ(fFrame.lastPoint, QPoint(30, 40));
    emit area->Editor->OnAddressClicked(7);
    EXPECT_EQ(fFrame.addressClicks, 1);
    EXPECT_EQ(fFrame.lastLine, 7);

    // The ruler's menu is the main window's, in ruler mode, at the point on the screen.
    area->show();
    emit area->Ruler->customContextMenuRequested(QPoint(5, 2));
    EXPECT_EQ(fFrame.contextMenus, 2);
    EXPECT_EQ(fFrame.lastKind, 2);
    EXPECT_EQ(fFrame.lastPoint, area->Ruler->mapToGlobal(QPoint(5, 2)));
}

TEST_F(WiringTyped, AMainWindowRegisteredLaterIsStillReached)
{
    R_SetDocumentFrameLink(nullptr);
    TFormEdit* document = OpenDocument(QByteArray(64, 'a'));
    emit document->ScrollArea->Editor->OnContextMenu(QPoint(1, 1), 0);
    R_SetDocumentFrameLink(&fFrame);
    emit document->ScrollArea->Editor->OnContextMenu(QPoint(2, 2), 0);
    EXPECT_EQ(fFrame.contextMenus, 1);
    EXPECT_EQ(fFrame.lastKind, 0);
}

TEST_F(WiringTyped, TheDocumentAnswersTheEditorsQuestions)
{
    TFormEdit* document = OpenDocument(QByteArray("abcdefgh", 8));
    REditZyq* editor = document->ScrollArea->Editor;

    uchar data[4] = {};
    emit editor->OnGetHexData(2, 4, data, nullptr, nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data), 4), QByteArray("cdef"));

    // Without a syntax tree there is no brace pair; without template results no variable or structure.
    qint64 s1 = 7, n1 = 7, s2 = 7, n2 = 7;
    emit editor->OnCalculateMatchingBraces(0, &s1, &n1, &s2, &n2);
    EXPECT_LE(n1, 0);
    Rint64 start = 0, end = 0, startStruct = 0, endStruct = 0;
    RListUInt64 bounds;
    emit editor->OnHighlightVar(3, 1, start, end, 1, startStruct, endStruct, &bounds);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    EXPECT_EQ(startStruct, -1);
    EXPECT_EQ(endStruct, -1);
    QString hint = QStringLiteral("stale");
    hint.clear();
    emit editor->OnTemplateHint(3, 0, hint);
    EXPECT_TRUE(hint.isEmpty());

    // The debugger's hint comes from the main window.
    emit editor->OnDebugHint(5, 0, 0, 0, hint);
    EXPECT_EQ(fFrame.debugHints, 1);
    EXPECT_EQ(hint, QStringLiteral("at 5"));

    // A typed character reaches the file through the document.
    int count = 0;
    bool cancel = false;
    emit editor->OnEdit(0, 0, QChar(u'z'), 1, count, cancel);
    EXPECT_FALSE(cancel);
    uchar first = 0;
    document->GetFile()->ReadBytes(0, 1, &first, 1);
    EXPECT_EQ(first, 'z');
}

TEST_F(WiringTyped, StructureOutlineGoesToTheMiniMapOfTheSendingFrame)
{
    TFormEdit* document = OpenDocument(Counting(4096));
    emit document->ScrollArea->Editor->OnHighlightStructChanged(16, 48);
    EXPECT_EQ(document->ScrollArea->MiniMap->GetHighlightStructRange(), std::make_pair(Rint64(16), Rint64(48)));
    emit document->ScrollAreaTop->Editor->OnHighlightStructChanged(64, 80);
    EXPECT_EQ(document->ScrollAreaTop->MiniMap->GetHighlightStructRange(), std::make_pair(Rint64(64), Rint64(80)));
    EXPECT_EQ(document->ScrollArea->MiniMap->GetHighlightStructRange(), std::make_pair(Rint64(16), Rint64(48)));
}

} // namespace
