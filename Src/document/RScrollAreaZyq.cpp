#include "RScrollAreaZyq.h"

#include "REditDocument.h"
#include "RFile.h"
#include "RMainWindowLink.h"

#include <QMetaMethod>
#include <QSplitter>

namespace {

QMetaMethod FindSignal(const QObject* sender, const char* name)
{
    const QMetaObject* meta = sender->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && method.name() == name)
            return method;
    }
    return {};
}

// A collapsed splitter pane keeps its visibility; only its size tells.
bool PaneHidden(QSplitter* splitter, QWidget* pane)
{
    if (!pane || pane->isHidden())
        return true;
    const int index = splitter ? splitter->indexOf(pane) : -1;
    if (index < 0)
        return false;
    const QList<int> sizes = splitter->sizes();
    return index < sizes.size() && sizes[index] == 0;
}

} // namespace

RScrollAreaZyq::RScrollAreaZyq(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    fMiniMapSide = 1;
    // The ruler's height follows its font; the form's placeholder minimum would leave it taller than its maximum.
    Ruler->ResizeRuler();

    ScrollBarRight->SetEditor(Editor);
    ScrollBarBottom->SetEditor(Editor);
    ScrollBarBottom->SetCompanion(ImageCorner);
    Editor->SetRuler(Ruler);
    Ruler->SetEditor(Editor);

    UpdateSplitterButtons();

    FrameRight->setAutoFillBackground(true);
    SplitterMiniMap->setStretchFactor(0, 1);
    SplitterMiniMap->setStretchFactor(1, 0);
    MiniMap->setContextMenuPolicy(Qt::CustomContextMenu);
    Ruler->setContextMenuPolicy(Qt::CustomContextMenu);
    SpacerMiniMapBottom->hide();
    FileBar->ShowCloseButton(0);

    // The caption with a drop-down arrow beside it.
    for (RToolButton* button :
         {ButtonEditAs, ButtonChooseScript, ButtonChooseTemplate, ButtonChooseFile, ButtonRepository})
        button->setArrowType(Qt::DownArrow);

    ButtonSplitterTop->bottomLine = 1;
    ButtonSplitterBottom->topLine = 1;
    ButtonSplitterTop->AdjustHeight();
    ButtonSplitterBottom->AdjustHeight();

    const int w = ScrollBarRight->sizeHint().width();
    ImageCorner->setFixedSize(w, w);
    FrameRight->setMinimumWidth(w);
    FrameRight->setMaximumWidth(w);

    MiniMap->SetScrollBar(ScrollBarRight);
}

void RScrollAreaZyq::Initialize(RFile* file, REditDocument* document)
{
    for (const QMetaObject::Connection& connection : fDocumentConnections)
        disconnect(connection);
    fDocumentConnections.clear();

    Editor->SetDocument(document);
    Editor->ResizeControl();
    Editor->ResizeColumns();
    Editor->SetDataSize(file ? file->GetSize() : 0, 0);
    EditorScroll();

    QObject* doc = document ? document->GetObject() : nullptr;
    RMainWindowLink* link = R_GetMainWindowLink();
    QObject* mainWindow = link ? link->GetObject() : nullptr;

    ConnectByName(Editor, "OnGetHexData", doc, "EditorGetHexData");
    ConnectByName(Editor, "OnCursorMove", doc, "EditorCursorMove");
    ConnectByName(Editor, "OnSelect", doc, "EditorSelect");
    ConnectByName(Editor, "OnEdit", doc, "EditorEdit");
    ConnectByName(Editor, "OnDelete", doc, "EditorDelete");
    ConnectByName(Editor, "OnFocus", doc, "EditorFocus");
    ConnectByName(Editor, "OnSynchronize", doc, "EditorSynchronize");
    ConnectByName(Editor, "OnHighlightVar", doc, "EditorGetHighlightVariable");
    ConnectByName(Editor, "OnScroll", this, "EditorScroll");
    ConnectByName(Editor, "OnContextMenu", mainWindow, "On_EditorContextMenu");
    ConnectByName(Editor, "OnMiddleClick", doc, "EditorMiddleClick");
    ConnectByName(Editor, "OnTabPress", doc, "EditorProcessTab");
    ConnectByName(Editor, "OnTemplateHint", doc, "EditorTemplateHint");
    ConnectByName(Editor, "OnDebugHint", doc, "EditorDebugHint");
    ConnectByName(Editor, "OnInputMethodEditRemove", doc, "EditorInputMethodEditRemove");
    ConnectByName(Editor, "OnInputMethodEditInsert", doc, "EditorInputMethodEditInsert");
    ConnectByName(FileBar, "customContextMenuRequested", doc, "On_FileBar_customContextMenuRequested");
    ConnectByName(Editor, "OnAddressClicked", mainWindow, "On_EditorAddressClicked");
    ConnectByName(Editor, "OnInvalidateRange", doc, "On_InvalidateRange");
    ConnectByName(Editor, "OnInvalidateByte", doc, "On_InvalidateByte");
    ConnectByName(Editor, "OnHighlightStructChanged", doc, "On_HighlightStructChanged");
    ConnectByName(Editor, "OnLineChanged", MiniMap, "On_LineChanged");
    ConnectByName(Editor, "OnWrapWidthChanged", MiniMap, "On_WrapWidthChanged");
    ConnectByName(MiniMap, "customContextMenuRequested", doc, "On_MiniMap_customContextMenuRequested");
    ConnectByName(Ruler, "customContextMenuRequested", doc, "On_Ruler_customContextMenuRequested");
    ConnectByName(Editor, "OnCalculateMatchingBraces", doc, "On_CalculateMatchingBraces");
    ConnectByName(Editor, "OnPushNavigationHistory", doc, "On_PushNavigationHistory");
}

void RScrollAreaZyq::ConnectByName(QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    if (!receiver)
        return;
    const QMetaMethod signalMethod = FindSignal(sender, signal);
    if (!signalMethod.isValid())
        return;
    const QMetaObject* meta = receiver->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Slot || method.name() != slot ||
            !QMetaObject::checkConnectArgs(signalMethod, method))
            continue;
        const QMetaObject::Connection connection = connect(sender, signalMethod, receiver, method);
        if (connection)
            fDocumentConnections.append(connection);
        return;
    }
}

void RScrollAreaZyq::EditorScroll()
{
    ScrollBarRight->UpdateScroll();
    ScrollBarBottom->UpdateScroll();
    MiniMap->UpdateScroll();
}

void RScrollAreaZyq::SetTopSplitter(QSplitter* splitter, QWidget* pane)
{
    fTopSplitter = splitter;
    fTopPane = pane;
}

void RScrollAreaZyq::SetBottomSplitter(QSplitter* splitter, QWidget* pane)
{
    fBottomSplitter = splitter;
    fBottomPane = pane;
}

void RScrollAreaZyq::SetCalculator(int calculator)
{
    fCalculator = calculator;
}

void RScrollAreaZyq::ConnectSplitterButtons()
{
    QSplitterHandle* topHandle = fTopSplitter && fTopSplitter->count() > 1 ? fTopSplitter->handle(1) : nullptr;
    ButtonSplitterTop->ConnectToSplitter(fTopSplitter ? fTopPane.data() : nullptr, fTopSplitter, topHandle);
    QSplitterHandle* bottomHandle =
        fBottomSplitter && fBottomSplitter->count() > 1 ? fBottomSplitter->handle(1) : nullptr;
    ButtonSplitterBottom->ConnectToSplitter(fBottomSplitter ? fBottomPane.data() : nullptr, fBottomSplitter,
                                            bottomHandle);
}

void RScrollAreaZyq::UpdateSplitterButtons()
{
    ButtonSplitterTop->setVisible(fTopSplitter && PaneHidden(fTopSplitter, fTopPane));
    ButtonSplitterBottom->setVisible(fBottomPane && PaneHidden(fBottomSplitter, fBottomPane) &&
                                     (fCalculator || !Editor->GetTextMode()));
}

QWidget* RScrollAreaZyq::MiniMapPane() const
{
    return SplitterMiniMap->widget(fMiniMapSide);
}

void RScrollAreaZyq::SetMiniMapSide(int side)
{
    if (side == fMiniMapSide || side < 0 || side >= SplitterMiniMap->count())
        return;
    QWidget* pane = SplitterMiniMap->widget(fMiniMapSide);
    SplitterMiniMap->insertWidget(side, pane);
    fMiniMapSide = side;
}

void RScrollAreaZyq::on_SplitterMiniMap_splitterMoved(int, int)
{
    emit splitterResized(MiniMapPane()->width());
}

bool RScrollAreaZyq::ResizeMiniMap(int width)
{
    const QList<int> sizes = SplitterMiniMap->sizes();
    if (sizes.size() < 2 || width == MiniMapPane()->width())
        return false;
    const int total = sizes[0] + sizes[1];
    if (fMiniMapSide == 1)
        SplitterMiniMap->setSizes({total - width, width});
    else
        SplitterMiniMap->setSizes({width, total - width});
    return true;
}
