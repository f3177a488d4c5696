// The editor frame: its form, the wiring Initialize makes, the scroll updates that flow through it, the mini-map
// pane and the splitter buttons.

#include "EditorFixture.h"
#include "LinefeedsFixture.h"
#include "QuietFrame.h"
#include "RDockHeader.h"
#include "RMiniMap.h"
#include "RRuler.h"
#include "RScrollAreaZyq.h"
#include "RSplitterButton.h"
#include "RToolButton.h"
#include "TestDocumentAdapter.h"

#include <QLabel>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <functional>

namespace {

// The main window's two rows of the frame's table, counted.
class MainWindowLink : public QuietFrame
{
public:
    int contextMenus = 0;
    int addressClicks = 0;
    void On_EditorContextMenu(const QPoint&, int) override { ++contextMenus; }
    void On_EditorAddressClicked(Rint64) override { ++addressClicks; }
};

QByteArray Mebibyte()
{
    QByteArray bytes(1 << 20, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + (i >> 9));
    return bytes;
}

class EditorFrame : public LinefeedsFixture
{
protected:
    void SetUp() override
    {
        LinefeedsFixture::SetUp();
        fSavedLink = R_GetDocumentFrameLink();
        fFrame = std::make_unique<RScrollAreaZyq>();
        QFont font = TestFont();
        fFrame->Editor->SetEditorFont(&font);
        fFrame->Editor->SetCharSetID(kAnsiSet);
        fFrame->resize(800, 500);
    }

    void TearDown() override
    {
        fFrame.reset();
        fAdapter.reset();
        R_SetDocumentFrameLink(fSavedLink);
        LinefeedsFixture::TearDown();
    }

    // The frame over a file as the document window sets it up: the mini map follows the frame's editor.
    void Open(const QByteArray& bytes, bool withMainWindow = true)
    {
        if (withMainWindow)
            R_SetDocumentFrameLink(&fLink);
        fFile = OpenBytes(bytes);
        fAdapter = std::make_unique<TestDocumentAdapter>(fFrame->Editor, fFile, TestDocumentAdapter::kFrameConnects);
        fFrame->MiniMap->SetEditor(fFrame->Editor);
        fFrame->MiniMap->SetDataSize(fFile->GetSize());
        fFrame->Initialize(fFile, fAdapter.get());
    }

    void Show()
    {
        fFrame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fFrame.get()));
    }

    std::unique_ptr<RScrollAreaZyq> fFrame;
    std::unique_ptr<TestDocumentAdapter> fAdapter;
    RFile* fFile = nullptr;
    MainWindowLink fLink;
    RDocumentFrameLink* fSavedLink = nullptr;
};

// ---- The form ----

struct FileBarButton
{
    const char* name;
    QRect geometry;
    const char* text;
    const char* icon; // empty: none
    QSize iconSize;
    const char* toolTip;
    bool optionMenu;
};

void PrintTo(const FileBarButton& b, std::ostream* os)
{
    *os << b.name;
}

class EditorFrameFileBar : public EditorFrame, public ::testing::WithParamInterface<FileBarButton>
{
};

TEST_P(EditorFrameFileBar, ButtonHasItsPlaceCaptionIconAndTip)
{
    const FileBarButton& want = GetParam();
    auto* button = fFrame->findChild<RToolButton*>(QString::fromLatin1(want.name));
    ASSERT_NE(button, nullptr);
    const bool onRuler = QByteArray(want.name) == "ButtonShow";
    EXPECT_EQ(button->parentWidget(), onRuler ? static_cast<QWidget*>(fFrame->Ruler) : fFrame->FileBar);
    EXPECT_EQ(button->geometry(), want.geometry);
    EXPECT_EQ(button->text(), QString::fromLatin1(want.text));
    EXPECT_EQ(button->toolTip(), QString::fromLatin1(want.toolTip));
    EXPECT_EQ(button->iconSize(), want.iconSize);
    if (*want.icon) {
        // The image itself must load from the resources, not only be named.
        const QIcon expected(QString::fromLatin1(want.icon));
        ASSERT_FALSE(expected.pixmap(want.iconSize).isNull()) << want.icon;
        EXPECT_EQ(button->icon().pixmap(want.iconSize).toImage(), expected.pixmap(want.iconSize).toImage());
    } else {
        EXPECT_TRUE(button->icon().isNull());
    }
    // The choose buttons: caption with a down arrow beside it, not the triangle over the caption.
    EXPECT_EQ(button->arrowType(), want.optionMenu ? Qt::DownArrow : Qt::NoArrow);
    EXPECT_EQ(button->showOptionMenu, 0);
    EXPECT_EQ(button->popupMode(),
              QByteArray(want.name) == "ButtonEditAs" ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
}

const char* const kRun = ":/Icons/resources/ArrowRun.png";
INSTANTIATE_TEST_SUITE_P(
    EditorFrame, EditorFrameFileBar,
    ::testing::Values(
        FileBarButton{"ButtonEditAs", {26, 3, 100, 19}, "Edit As...", "", {9, 7}, "", true},
        FileBarButton{"ButtonChooseScript", {136, 3, 101, 19}, "Run Script", "", {9, 7}, "", true},
        FileBarButton{"ButtonRunScript", {242, 1, 14, 22}, "...", kRun, {6, 11}, "Run", false},
        FileBarButton{"ButtonHide", {0, 2, 21, 19}, "...", ":/Icons/resources/FileBarHide.png", {7, 8}, "", false},
        FileBarButton{"ButtonChooseTemplate", {268, 3, 101, 19}, "Run Template", "", {9, 7}, "", true},
        FileBarButton{"ButtonRunTemplate", {372, 1, 14, 22}, "...", kRun, {6, 11}, "Run", false},
        FileBarButton{"ButtonChooseFile", {397, 3, 81, 19}, "Run on File", "", {9, 7}, "", true},
        FileBarButton{"ButtonRunFile", {483, 1, 14, 22}, "...", kRun, {6, 11}, "Run", false},
        FileBarButton{"ButtonRepository", {500, 3, 81, 19}, "Repository", "", {9, 7}, "", true},
        FileBarButton{
            "ButtonRepositoryIcon", {590, 1, 14, 22}, "...", ":/Icons/resources/RepFile.png", {11, 13}, "Run", false},
        FileBarButton{"ButtonShow", {0, 0, 21, 19}, "...", ":/Icons/resources/FileBarShow.png", {7, 8}, "", false}),
    [](const ::testing::TestParamInfo<FileBarButton>& info) { return std::string(info.param.name); });

TEST_F(EditorFrame, FormHoldsEachWidgetByNameAndClass)
{
    const std::pair<const char*, const char*> widgets[] = {{"FileBar", "RDockHeader"},
                                                           {"SplitterMiniMap", "QSplitter"},
                                                           {"layoutWidget", "QWidget"},
                                                           {"Ruler", "RRuler"},
                                                           {"Editor", "REditZyq"},
                                                           {"layoutWidget_1", "QWidget"},
                                                           {"SpacerMiniMapTop", "QWidget"},
                                                           {"MiniMap", "RMiniMap"},
                                                           {"SpacerMiniMapBottom", "QWidget"},
                                                           {"ScrollBarBottom", "RScrollBarEdit"},
                                                           {"FrameRight", "QFrame"},
                                                           {"ButtonSplitterTop", "RSplitterButton"},
                                                           {"ScrollBarRight", "RScrollBarEdit"},
                                                           {"ButtonSplitterBottom", "RSplitterButton"},
                                                           {"ImageCorner", "QLabel"}};
    for (const auto& [name, className] : widgets) {
        QWidget* widget = fFrame->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_STREQ(widget->metaObject()->className(), className) << name;
    }
    EXPECT_EQ(fFrame->objectName(), "RScrollAreaZyq");
    EXPECT_EQ(fFrame->windowTitle(), "Form");
    EXPECT_EQ(fFrame->ScrollBarBottom->orientation(), Qt::Horizontal);
    EXPECT_EQ(fFrame->ScrollBarRight->orientation(), Qt::Vertical);
    EXPECT_EQ(fFrame->SplitterMiniMap->orientation(), Qt::Horizontal);
    EXPECT_EQ(fFrame->SplitterMiniMap->widget(0), fFrame->layoutWidget);
    EXPECT_EQ(fFrame->SplitterMiniMap->widget(1), fFrame->layoutWidget_1);
    EXPECT_EQ(fFrame->FileBar->minimumHeight(), 25);
    EXPECT_EQ(fFrame->FileBar->maximumHeight(), 30);
    // The ruler is as high as its labels want, never squeezed or stretched by the layout.
    const int rulerHeight = QFontMetrics(fFrame->Ruler->font()).ascent() + 4;
    EXPECT_EQ(fFrame->Ruler->minimumHeight(), rulerHeight);
    EXPECT_EQ(fFrame->Ruler->maximumHeight(), rulerHeight);
    EXPECT_EQ(fFrame->Ruler->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(fFrame->SpacerMiniMapTop->maximumHeight(), 2);
    EXPECT_EQ(fFrame->SpacerMiniMapBottom->maximumHeight(), 1);
    EXPECT_EQ(fFrame->ScrollBarRight->sizePolicy().verticalPolicy(), QSizePolicy::Ignored);
    EXPECT_EQ(fFrame->ButtonSplitterTop->cursor().shape(), Qt::SplitVCursor);
}

TEST_F(EditorFrame, ConstructionLinksAndSettlesTheParts)
{
    // Editor, ruler and bars know each other.
    EXPECT_EQ(fFrame->ScrollBarRight->GetEditor(), fFrame->Editor);
    EXPECT_EQ(fFrame->ScrollBarBottom->GetEditor(), fFrame->Editor);
    EXPECT_EQ(fFrame->Ruler->GetEditor(), fFrame->Editor);

    // The editor pane takes the extra width.
    EXPECT_EQ(fFrame->layoutWidget->sizePolicy().horizontalStretch(), 1);
    EXPECT_EQ(fFrame->layoutWidget_1->sizePolicy().horizontalStretch(), 0);
    EXPECT_EQ(fFrame->MiniMap->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(fFrame->Ruler->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_TRUE(fFrame->SpacerMiniMapBottom->isHidden());
    EXPECT_FALSE(fFrame->SpacerMiniMapTop->isHidden());
    EXPECT_TRUE(fFrame->FileBar->closeButton()->isHidden());
    EXPECT_TRUE(fFrame->FrameRight->autoFillBackground());

    // The corner and the right column are as wide as the vertical bar wants to be.
    const int w = fFrame->ScrollBarRight->sizeHint().width();
    EXPECT_EQ(fFrame->ImageCorner->size(), QSize(w, w));
    EXPECT_EQ(fFrame->FrameRight->minimumWidth(), w);
    EXPECT_EQ(fFrame->FrameRight->maximumWidth(), w);

    // The bottom button draws its top line and is a pixel lower.
    EXPECT_EQ(fFrame->ButtonSplitterTop->height(), 5);
    EXPECT_EQ(fFrame->ButtonSplitterTop->bottomLine, 1);
    EXPECT_EQ(fFrame->ButtonSplitterTop->topLine, 0);
    EXPECT_EQ(fFrame->ButtonSplitterBottom->height(), 4);
    EXPECT_EQ(fFrame->ButtonSplitterBottom->topLine, 1);
    // No splitters yet: neither button shows.
    EXPECT_TRUE(fFrame->ButtonSplitterTop->isHidden());
    EXPECT_TRUE(fFrame->ButtonSplitterBottom->isHidden());
}

// ---- Initialize ----

enum class Receiver
{
    Document,
    MainWindow,
    Frame,
    MiniMap
};

struct Wiring
{
    const char* sender; // object name in the frame
    const char* signal; // normalised signature
    Receiver receiver;
    const char* slot;                                // the slot's name, as counted by the receiver
    std::function<void(RScrollAreaZyq&)> emitSignal; // emits once
};

void PrintTo(const Wiring& w, std::ostream* os)
{
    *os << w.signal;
}

// Whether the signal had a connection (to the receiver, or to anyone); removes it. isSignalConnected is not
// public.
bool Disconnects(QObject* sender, const QMetaMethod& signal, QObject* receiver = nullptr)
{
    return QObject::disconnect(sender, signal, receiver, QMetaMethod());
}

QMetaMethod SignalOf(QObject* sender, const char* signature)
{
    const int index = sender->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature));
    return index < 0 ? QMetaMethod() : sender->metaObject()->method(index);
}

class EditorFrameWiring : public EditorFrame, public ::testing::WithParamInterface<Wiring>
{
};

TEST_P(EditorFrameWiring, SignalReachesItsSlotOnce)
{
    const Wiring& row = GetParam();
    QByteArray bytes(4096, 'a');
    Open(bytes);
    QObject* sender = fFrame->findChild<QObject*>(QString::fromLatin1(row.sender));
    ASSERT_NE(sender, nullptr);
    const QMetaMethod signal = SignalOf(sender, row.signal);
    ASSERT_TRUE(signal.isValid()) << row.signal;

    // A second Initialize (the document re-attaching its file) replaces the connections, never doubles them.
    fFrame->Initialize(fFile, fAdapter.get());
    fAdapter->frameCalls.clear();
    row.emitSignal(*fFrame);
    switch (row.receiver) {
    case Receiver::Document:
        EXPECT_EQ(fAdapter->frameCalls.value(QString::fromLatin1(row.slot)), 1) << row.slot;
        break;
    case Receiver::MainWindow:
        EXPECT_EQ(QByteArray(row.slot) == "On_EditorContextMenu" ? fLink.contextMenus : fLink.addressClicks, 1);
        break;
    case Receiver::Frame:
    case Receiver::MiniMap:
        break;
    }
    // The main window's rows are joined through the frame, which finds the main window when a request comes.
    QObject* const receivers[] = {fAdapter.get(), fFrame.get(), fFrame.get(), fFrame->MiniMap};
    EXPECT_TRUE(Disconnects(sender, signal, receivers[int(row.receiver)])) << row.signal;
}

// Document slots the test adapter counts; EditorGetHexData, EditorEdit and EditorDelete act on the file instead.
INSTANTIATE_TEST_SUITE_P(
    EditorFrame, EditorFrameWiring,
    ::testing::Values(
        Wiring{"Editor", "OnCursorMove()", Receiver::Document, "EditorCursorMove",
               [](RScrollAreaZyq& f) { emit f.Editor->OnCursorMove(); }},
        Wiring{"Editor", "OnSelect(int)", Receiver::Document, "EditorSelect",
               [](RScrollAreaZyq& f) { emit f.Editor->OnSelect(1); }},
        Wiring{"Editor", "OnFocus(Qt::FocusReason)", Receiver::Document, "EditorFocus",
               [](RScrollAreaZyq& f) { emit f.Editor->OnFocus(Qt::TabFocusReason); }},
        Wiring{"Editor", "OnSynchronize(Rint64,Rint64,int)", Receiver::Document, "EditorSynchronize",
               [](RScrollAreaZyq& f) { emit f.Editor->OnSynchronize(1, 2, 0); }},
        Wiring{"Editor", "OnHighlightVar(Rint64,int,Rint64&,Rint64&,int,Rint64&,Rint64&,RListUInt64*)",
               Receiver::Document, "EditorGetHighlightVariable",
               [](RScrollAreaZyq& f) {
                   Rint64 a = 0, b = 0, c = 0, d = 0;
                   emit f.Editor->OnHighlightVar(3, 1, a, b, 1, c, d, nullptr);
                   EXPECT_EQ(a, -1);
                   EXPECT_EQ(d, -1);
               }},
        Wiring{"Editor", "OnMiddleClick(QPoint)", Receiver::Document, "EditorMiddleClick",
               [](RScrollAreaZyq& f) { emit f.Editor->OnMiddleClick(QPoint(4, 5)); }},
        Wiring{"Editor", "OnTabPress(int)", Receiver::Document, "EditorProcessTab",
               [](RScrollAreaZyq& f) { emit f.Editor->OnTabPress(0); }},
        Wiring{"Editor", "OnTemplateHint(Rint64,int,QString&)", Receiver::Document, "EditorTemplateHint",
               [](RScrollAreaZyq& f) {
                   QString hint;
                   emit f.Editor->OnTemplateHint(0, 0, hint);
               }},
        Wiring{"Editor", "OnDebugHint(Rint64,int,Rint64,Rint64,QString&)", Receiver::Document, "EditorDebugHint",
               [](RScrollAreaZyq& f) {
                   QString hint;
                   emit f.Editor->OnDebugHint(0, 0, 0, 0, hint);
               }},
        Wiring{"Editor", "OnInputMethodEditRemove(Rint64,Rint64,int,bool&)", Receiver::Document,
               "EditorInputMethodEditRemove",
               [](RScrollAreaZyq& f) {
                   bool cancel = false;
                   emit f.Editor->OnInputMethodEditRemove(0, 2, 1, cancel);
                   EXPECT_FALSE(cancel);
                   EXPECT_EQ(f.Editor->GetDataSize(), 4094);
               }},
        Wiring{"Editor", "OnInputMethodEditInsert(Rint64,uchar*,int,int,bool&)", Receiver::Document,
               "EditorInputMethodEditInsert",
               [](RScrollAreaZyq& f) {
                   bool cancel = false;
                   uchar data[3] = {'x', 'y', 'z'};
                   emit f.Editor->OnInputMethodEditInsert(0, data, 3, 1, cancel);
                   EXPECT_FALSE(cancel);
                   EXPECT_EQ(f.Editor->GetDataSize(), 4099);
               }},
        Wiring{"FileBar", "customContextMenuRequested(QPoint)", Receiver::Document,
               "On_FileBar_customContextMenuRequested",
               [](RScrollAreaZyq& f) { emit f.FileBar->customContextMenuRequested(QPoint(1, 1)); }},
        Wiring{"Editor", "OnInvalidateRange(qlonglong,qlonglong,int,int)", Receiver::Document, "On_InvalidateRange",
               [](RScrollAreaZyq& f) { emit f.Editor->OnInvalidateRange(0, 10, 1, 0); }},
        Wiring{"Editor", "OnInvalidateByte(qlonglong,int)", Receiver::Document, "On_InvalidateByte",
               [](RScrollAreaZyq& f) { emit f.Editor->OnInvalidateByte(5, 1); }},
        Wiring{"Editor", "OnHighlightStructChanged(qlonglong,qlonglong)", Receiver::Document,
               "On_HighlightStructChanged", [](RScrollAreaZyq& f) { emit f.Editor->OnHighlightStructChanged(0, 8); }},
        Wiring{"MiniMap", "customContextMenuRequested(QPoint)", Receiver::Document,
               "On_MiniMap_customContextMenuRequested",
               [](RScrollAreaZyq& f) { emit f.MiniMap->customContextMenuRequested(QPoint(1, 1)); }},
        Wiring{"Ruler", "customContextMenuRequested(QPoint)", Receiver::Document, "On_Ruler_customContextMenuRequested",
               [](RScrollAreaZyq& f) { emit f.Ruler->customContextMenuRequested(QPoint(1, 1)); }},
        Wiring{"Editor", "OnCalculateMatchingBraces(qlonglong,qint64*,qint64*,qint64*,qint64*)", Receiver::Document,
               "On_CalculateMatchingBraces",
               [](RScrollAreaZyq& f) {
                   qint64 s1 = 7, n1 = 7, s2 = 7, n2 = 7;
                   emit f.Editor->OnCalculateMatchingBraces(0, &s1, &n1, &s2, &n2);
                   EXPECT_EQ(n1, 0);
               }},
        Wiring{"Editor", "OnPushNavigationHistory(int)", Receiver::Document, "On_PushNavigationHistory",
               [](RScrollAreaZyq& f) { emit f.Editor->OnPushNavigationHistory(2); }},
        Wiring{"Editor", "OnContextMenu(QPoint,int)", Receiver::MainWindow, "On_EditorContextMenu",
               [](RScrollAreaZyq& f) { emit f.Editor->OnContextMenu(QPoint(3, 3), 0); }},
        Wiring{"Editor", "OnAddressClicked(Rint64)", Receiver::MainWindow, "On_EditorAddressClicked",
               [](RScrollAreaZyq& f) { emit f.Editor->OnAddressClicked(4); }},
        Wiring{"Editor", "OnScroll()", Receiver::Frame, "EditorScroll",
               [](RScrollAreaZyq& f) { emit f.Editor->OnScroll(); }},
        Wiring{"Editor", "OnLineChanged(qlonglong,int,qlonglong,int)", Receiver::MiniMap, "On_LineChanged",
               [](RScrollAreaZyq& f) { emit f.Editor->OnLineChanged(0, 0, 1, 0); }},
        Wiring{"Editor", "OnWrapWidthChanged()", Receiver::MiniMap, "On_WrapWidthChanged",
               [](RScrollAreaZyq& f) { emit f.Editor->OnWrapWidthChanged(); }}),
    [](const ::testing::TestParamInfo<Wiring>& info) { return std::string(info.param.slot); });

TEST_F(EditorFrame, EditorReadsAndEditsThroughTheDocumentOnceAfterTwoInitializes)
{
    Open(QByteArray(4096, 'a'));
    fFrame->Initialize(fFile, fAdapter.get());
    REditZyq* editor = fFrame->Editor;
    const int before = fAdapter->dataRequests;
    uchar data[4] = {};
    emit editor->OnGetHexData(0, 4, data, nullptr, nullptr);
    EXPECT_EQ(fAdapter->dataRequests, before + 1);
    EXPECT_EQ(data[0], 'a');
    // One byte at the cursor goes, not two.
    emit editor->OnDelete(1, 0);
    EXPECT_EQ(fFile->GetSize(), 4095);
    EXPECT_EQ(editor->GetDataSize(), 4095);
    int count = 0;
    bool cancel = false;
    emit editor->OnEdit(0, 0, QChar(u'z'), 1, count, cancel);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(cancel);
    uchar first = 0;
    fFile->ReadBytes(0, 1, &first, 1);
    EXPECT_EQ(first, 'z');
}

TEST_F(EditorFrame, WithoutADocumentOnlyTheFramesOwnRowsAndTheMainWindowAreJoined)
{
    fFile = OpenBytes(QByteArray(100, 'b'));
    fFrame->MiniMap->SetEditor(fFrame->Editor);
    fFrame->Initialize(fFile, nullptr);
    REditZyq* editor = fFrame->Editor;
    EXPECT_FALSE(Disconnects(editor, QMetaMethod::fromSignal(&REditZyq::OnCursorMove)));
    EXPECT_FALSE(Disconnects(editor, QMetaMethod::fromSignal(&REditZyq::OnGetHexData)));
    EXPECT_FALSE(Disconnects(fFrame->FileBar, QMetaMethod::fromSignal(&QWidget::customContextMenuRequested)));
    EXPECT_TRUE(Disconnects(editor, QMetaMethod::fromSignal(&REditZyq::OnContextMenu), fFrame.get()));
    EXPECT_TRUE(Disconnects(editor, QMetaMethod::fromSignal(&REditZyq::OnAddressClicked), fFrame.get()));
    EXPECT_TRUE(Disconnects(editor, QMetaMethod::fromSignal(&REditZyq::OnScroll), fFrame.get()));
    EXPECT_TRUE(Disconnects(editor, QMetaMethod::fromSignal(&REditZyq::OnLineChanged), fFrame->MiniMap));
    EXPECT_TRUE(Disconnects(editor, QMetaMethod::fromSignal(&REditZyq::OnWrapWidthChanged), fFrame->MiniMap));
    EXPECT_EQ(editor->GetDataSize(), 100);
}

TEST_F(EditorFrame, MainWindowRegisteredAfterTheFrameStillGetsItsRequests)
{
    R_SetDocumentFrameLink(nullptr);
    Open(QByteArray(100, 'c'), false);
    // Nobody to ask yet: the request goes nowhere.
    emit fFrame->Editor->OnContextMenu(QPoint(), 1);
    EXPECT_EQ(fLink.contextMenus, 0);
    // Registered later: the same joins reach it, without a new Initialize.
    R_SetDocumentFrameLink(&fLink);
    emit fFrame->Editor->OnContextMenu(QPoint(), 1);
    emit fFrame->Editor->OnAddressClicked(3);
    EXPECT_EQ(fLink.contextMenus, 1);
    EXPECT_EQ(fLink.addressClicks, 1);
}

TEST_F(EditorFrame, InitializeShowsTheFileSizeInEditorAndBarsAtOnce)
{
    // Narrow, so that the horizontal bar is needed too.
    fFrame->resize(300, 400);
    Show();
    fFrame->Editor->SetDataWidth(32);
    Open(Mebibyte());
    // No event processed since: Initialize itself brought the bars up to date.
    REditZyq* editor = fFrame->Editor;
    EXPECT_EQ(editor->GetDataSize(), 1 << 20);
    EXPECT_GE(editor->GetNumLines(), (1 << 20) / 32);
    EXPECT_EQ(fFrame->ScrollBarRight->GetMaximum(), editor->GetNumLines() - 1);
    EXPECT_EQ(fFrame->ScrollBarRight->GetPageStep(), editor->GetNumRows());
    EXPECT_TRUE(fFrame->ScrollBarRight->isEnabled());
    EXPECT_GT(editor->GetScrollXMax(), 0);
    EXPECT_EQ(fFrame->ScrollBarBottom->GetMaximum(), editor->GetScrollXMax());
    EXPECT_FALSE(fFrame->ScrollBarBottom->isHidden());
    EXPECT_FALSE(fFrame->ImageCorner->isHidden());
}

// ---- Scrolling ----

TEST_F(EditorFrame, OneVerticalScrollUpdatesBothBarsAndTheMiniMapThroughTheFrame)
{
    Show();
    Open(Mebibyte());
    // Attached twice, as a document re-attaching its file does.
    fFrame->Initialize(fFile, fAdapter.get());
    QCoreApplication::processEvents();
    REditZyq* editor = fFrame->Editor;
    RMiniMap* map = fFrame->MiniMap;
    auto scrolls = std::make_unique<QSignalSpy>(editor, &REditZyq::OnScroll);
    ASSERT_EQ(map->GetTopLine(), 0);
    ASSERT_EQ(map->GetHandleTop(), 0);

    editor->SetScrollY(2000, 0, 0, 0, 1);
    EXPECT_EQ(scrolls->count(), 1);
    scrolls.reset();
    EXPECT_EQ(fFrame->ScrollBarRight->GetValue(), 2000);
    // The map followed: the handle stands where the editor's top line lies within the map's view.
    const Rint64 mapTop = map->GetTopLine();
    EXPECT_GT(mapTop, 0);
    EXPECT_EQ(map->GetHandleTop(), 2000 * editor->GetDataWidth() / map->GetDataWidth() - mapTop);

    // Only the frame's one connection carries the update: without it the bars and the map stay.
    EXPECT_TRUE(Disconnects(editor, QMetaMethod::fromSignal(&REditZyq::OnScroll), fFrame.get()));
    EXPECT_FALSE(Disconnects(editor, QMetaMethod::fromSignal(&REditZyq::OnScroll)));
    editor->SetScrollY(100, 0, 0, 0, 1);
    EXPECT_EQ(fFrame->ScrollBarRight->GetValue(), 2000);
    EXPECT_EQ(map->GetTopLine(), mapTop);
}

TEST_F(EditorFrame, HorizontalScrollMovesTheBottomBar)
{
    fFrame->resize(300, 400);
    Show();
    Open(Mebibyte());
    fFrame->Editor->SetScrollX(40);
    EXPECT_EQ(fFrame->ScrollBarBottom->GetValue(), 40);
    EXPECT_EQ(fFrame->Editor->GetScrollX(), 40);
}

// ---- The mini-map pane ----

struct PaneCase
{
    int side;
    int width;
};

class EditorFrameMiniMapPane : public EditorFrame, public ::testing::WithParamInterface<PaneCase>
{
};

TEST_P(EditorFrameMiniMapPane, ResizeSetsThePanesOnTheMapsSide)
{
    const PaneCase c = GetParam();
    Show();
    fFrame->SetMiniMapSide(c.side);
    QCoreApplication::processEvents();
    QSplitter* splitter = fFrame->SplitterMiniMap;
    const QList<int> before = splitter->sizes();
    const int total = before[0] + before[1];
    QWidget* mapPane = fFrame->layoutWidget_1;
    ASSERT_EQ(splitter->indexOf(mapPane), c.side);

    // The current width changes nothing.
    EXPECT_FALSE(fFrame->ResizeMiniMap(mapPane->width()));
    EXPECT_EQ(splitter->sizes(), before);

    EXPECT_TRUE(fFrame->ResizeMiniMap(c.width));
    const QList<int> want = c.side == 1 ? QList<int>{total - c.width, c.width} : QList<int>{c.width, total - c.width};
    EXPECT_EQ(splitter->sizes(), want);
    EXPECT_EQ(mapPane->width(), c.width);
    EXPECT_FALSE(fFrame->ResizeMiniMap(c.width));
}

INSTANTIATE_TEST_SUITE_P(EditorFrame, EditorFrameMiniMapPane,
                         ::testing::Values(PaneCase{1, 60}, PaneCase{1, 200}, PaneCase{0, 60}, PaneCase{0, 150}));

TEST_F(EditorFrame, MiniMapSideMovesThePaneOnlyOnChange)
{
    QSplitter* splitter = fFrame->SplitterMiniMap;
    EXPECT_EQ(fFrame->GetMiniMapSide(), 1);
    fFrame->SetMiniMapSide(1);
    EXPECT_EQ(splitter->widget(1), fFrame->layoutWidget_1);
    fFrame->SetMiniMapSide(0);
    EXPECT_EQ(fFrame->GetMiniMapSide(), 0);
    EXPECT_EQ(splitter->widget(0), fFrame->layoutWidget_1);
    EXPECT_EQ(splitter->widget(1), fFrame->layoutWidget);
    // Still the editor pane takes the extra width.
    EXPECT_EQ(splitter->widget(1)->sizePolicy().horizontalStretch(), 1);
    fFrame->SetMiniMapSide(0);
    EXPECT_EQ(splitter->widget(0), fFrame->layoutWidget_1);
    fFrame->SetMiniMapSide(1);
    EXPECT_EQ(splitter->widget(1), fFrame->layoutWidget_1);
}

TEST_F(EditorFrame, DraggingTheMiniMapSplitterReportsTheMapsWidth)
{
    for (int side : {1, 0}) {
        fFrame->SetMiniMapSide(side);
        Show();
        fFrame->ResizeMiniMap(80);
        QSignalSpy resized(fFrame.get(), &RScrollAreaZyq::splitterResized);
        QSplitterHandle* handle = fFrame->SplitterMiniMap->handle(1);
        const QPoint middle = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, middle);
        // Map right: dragging left widens it; map left: dragging right does.
        const int dx = side == 1 ? -30 : 30;
        QMouseEvent move(QEvent::MouseMove, QPointF(middle + QPoint(dx, 0)),
                         QPointF(handle->mapToGlobal(middle + QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, middle + QPoint(dx, 0));
        ASSERT_GE(resized.count(), 1) << side;
        EXPECT_EQ(resized.last().at(0).toInt(), fFrame->layoutWidget_1->width()) << side;
        EXPECT_EQ(fFrame->layoutWidget_1->width(), 110) << side;
    }
}

// ---- Splitter buttons ----

enum class Pane
{
    None,
    Shown,
    Collapsed,
    Hidden
};

struct ButtonsCase
{
    bool splitter;
    Pane pane;
    bool hex;
    bool calculator;
    bool topShown;
    bool bottomShown;
};

void PrintTo(const ButtonsCase& c, std::ostream* os)
{
    *os << "splitter " << c.splitter << " pane " << int(c.pane) << " hex " << c.hex << " calc " << c.calculator;
}

class EditorFrameSplitterButtons : public EditorFrame, public ::testing::WithParamInterface<ButtonsCase>
{
};

TEST_P(EditorFrameSplitterButtons, ShownWhileThePaneTheyOpenIsClosed)
{
    const ButtonsCase c = GetParam();
    // The document's layout: a top pane above this frame, the frame above a bottom pane.
    QWidget host;
    QSplitter outer(Qt::Vertical, &host);
    QSplitter inner(Qt::Vertical, &outer);
    QWidget topPane, bottomPane;
    inner.addWidget(&topPane);
    inner.addWidget(fFrame.get());
    // The frame goes with the fixture, not with the splitter, however the test ends.
    struct Release
    {
        QWidget* frame;
        ~Release() { frame->setParent(nullptr); }
    } release{fFrame.get()};
    outer.addWidget(&bottomPane);
    outer.resize(600, 600);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    if (c.pane == Pane::Collapsed) {
        inner.setSizes({0, 500});
        outer.setSizes({500, 0});
    } else if (c.pane == Pane::Hidden) {
        topPane.hide();
        bottomPane.hide();
    }
    fFile = OpenBytes(QByteArray(256, 'd'));
    if (!c.hex) {
        fFrame->Editor->SetLinefeeds(Index(fFile, kAnsiSet));
        fFrame->Editor->SetTextMode(1);
    }
    fFrame->SetCalculator(c.calculator);
    const bool pane = c.pane != Pane::None;
    fFrame->SetTopSplitter(c.splitter ? &inner : nullptr, pane ? &topPane : nullptr);
    fFrame->SetBottomSplitter(c.splitter ? &outer : nullptr, pane ? &bottomPane : nullptr);
    fFrame->ConnectSplitterButtons();
    fFrame->UpdateSplitterButtons();
    EXPECT_EQ(!fFrame->ButtonSplitterTop->isHidden(), c.topShown);
    EXPECT_EQ(!fFrame->ButtonSplitterBottom->isHidden(), c.bottomShown);

    RSplitterButton* top = fFrame->ButtonSplitterTop;
    RSplitterButton* bottom = fFrame->ButtonSplitterBottom;
    EXPECT_EQ(top->splitter, c.splitter ? &inner : nullptr);
    EXPECT_EQ(top->handle, c.splitter ? inner.handle(1) : nullptr);
    EXPECT_EQ(top->paneWidget, c.splitter && pane ? &topPane : nullptr);
    EXPECT_EQ(bottom->splitter, c.splitter ? &outer : nullptr);
    EXPECT_EQ(bottom->handle, c.splitter ? outer.handle(1) : nullptr);
}

INSTANTIATE_TEST_SUITE_P(EditorFrame, EditorFrameSplitterButtons,
                         ::testing::Values(
                             // No splitter: nothing to open.
                             ButtonsCase{false, Pane::None, true, false, false, false},
                             // Panes open: nothing to open either.
                             ButtonsCase{true, Pane::Shown, true, false, false, false},
                             ButtonsCase{true, Pane::Shown, false, true, false, false},
                             // Collapsed or hidden panes: the top always, the bottom (template results) in hex mode or
                             // for a calculator.
                             ButtonsCase{true, Pane::Collapsed, true, false, true, true},
                             ButtonsCase{true, Pane::Collapsed, false, false, true, false},
                             ButtonsCase{true, Pane::Collapsed, false, true, true, true},
                             ButtonsCase{true, Pane::Hidden, true, false, true, true},
                             ButtonsCase{true, Pane::Hidden, false, false, true, false},
                             ButtonsCase{true, Pane::Hidden, false, true, true, true}));

} // namespace
