#include "RScrollAreaZyq.h"

#include "RDocumentFrameLink.h"
#include "REditDocumentSlots.h"
#include "RFile.h"

#include <QSplitter>
#include <functional>
#include <type_traits>

namespace {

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
    connect(SplitterMiniMap, &QSplitter::splitterMoved, this, &RScrollAreaZyq::on_SplitterMiniMap_splitterMoved);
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

template <class Sender, class Signal, class Handler>
void RScrollAreaZyq::JoinDocument(Sender* sender, Signal signal, REditDocumentSlots* document, Handler handler)
{
    if constexpr (std::is_member_function_pointer_v<Handler>)
        Keep(connect(sender, signal, document->GetObject(), std::bind_front(handler, document)));
    else
        Keep(connect(sender, signal, document->GetObject(), handler));
}

void RScrollAreaZyq::Initialize(RFile* file, REditDocumentSlots* document)
{
    for (const QMetaObject::Connection& connection : fDocumentConnections)
        disconnect(connection);
    fDocumentConnections.clear();

    Editor->SetDocument(document);
    Editor->ResizeControl();
    Editor->ResizeColumns();
    Editor->SetDataSize(file ? file->GetSize() : 0, 0);
    EditorScroll();

    // The frame's own parts.
    Keep(connect(Editor, &REditZyq::OnScroll, this, &RScrollAreaZyq::EditorScroll));
    Keep(connect(Editor, &REditZyq::OnLineChanged, MiniMap, &RMiniMap::On_LineChanged));
    Keep(connect(Editor, &REditZyq::OnWrapWidthChanged, MiniMap, &RMiniMap::On_WrapWidthChanged));
    // The main window, found when the request comes, so that a frame made before it registers still reaches it.
    Keep(connect(Editor, &REditZyq::OnContextMenu, this, [](const QPoint& pt, int area) {
        if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
            link->On_EditorContextMenu(pt, area);
    }));
    Keep(connect(Editor, &REditZyq::OnAddressClicked, this, [](Rint64 line) {
        if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
            link->On_EditorAddressClicked(line);
    }));
    if (!document)
        return;

    using Slots = REditDocumentSlots;
    JoinDocument(Editor, &REditZyq::OnGetHexData, document, &Slots::EditorGetHexData);
    JoinDocument(Editor, &REditZyq::OnCursorMove, document, &Slots::EditorCursorMove);
    JoinDocument(Editor, &REditZyq::OnSelect, document, &Slots::EditorSelect);
    JoinDocument(Editor, &REditZyq::OnEdit, document, &Slots::EditorEdit);
    JoinDocument(Editor, &REditZyq::OnDelete, document, &Slots::EditorDelete);
    JoinDocument(Editor, &REditZyq::OnFocus, document, &Slots::EditorFocus);
    JoinDocument(Editor, &REditZyq::OnSynchronize, document, &Slots::EditorSynchronize);
    JoinDocument(Editor, &REditZyq::OnHighlightVar, document, &Slots::EditorGetHighlightVariable);
    JoinDocument(Editor, &REditZyq::OnMiddleClick, document, &Slots::EditorMiddleClick);
    JoinDocument(Editor, &REditZyq::OnTabPress, document, &Slots::EditorProcessTab);
    JoinDocument(Editor, &REditZyq::OnTemplateHint, document, &Slots::EditorTemplateHint);
    JoinDocument(Editor, &REditZyq::OnDebugHint, document, &Slots::EditorDebugHint);
    JoinDocument(Editor, &REditZyq::OnInputMethodEditRemove, document, &Slots::EditorInputMethodEditRemove);
    JoinDocument(Editor, &REditZyq::OnInputMethodEditInsert, document, &Slots::EditorInputMethodEditInsert);
    // The widget's last argument says whether the document's views are marked dirty; the document decides that.
    JoinDocument(Editor, &REditZyq::OnInvalidateRange, document,
                 [document](qlonglong b1, qlonglong b2, int dataChanged, int) {
                     document->On_InvalidateRange(b1, b2, dataChanged);
                 });
    JoinDocument(Editor, &REditZyq::OnInvalidateByte, document, &Slots::On_InvalidateByte);
    JoinDocument(Editor, &REditZyq::OnHighlightStructChanged, document, &Slots::On_HighlightStructChanged);
    JoinDocument(Editor, &REditZyq::OnCalculateMatchingBraces, document, &Slots::On_CalculateMatchingBraces);
    JoinDocument(Editor, &REditZyq::OnPushNavigationHistory, document, &Slots::On_PushNavigationHistory);
    JoinDocument(FileBar, &QWidget::customContextMenuRequested, document,
                 &Slots::On_FileBar_customContextMenuRequested);
    JoinDocument(MiniMap, &QWidget::customContextMenuRequested, document,
                 &Slots::On_MiniMap_customContextMenuRequested);
    JoinDocument(Ruler, &QWidget::customContextMenuRequested, document, &Slots::On_Ruler_customContextMenuRequested);
}

void RScrollAreaZyq::Keep(const QMetaObject::Connection& connection)
{
    fDocumentConnections.append(connection);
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
