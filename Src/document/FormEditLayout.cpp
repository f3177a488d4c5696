#include "FormEdit.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RDockHeader.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RInterface.h"
#include "RScrollAreaZyq.h"
#include "RScrollBarEdit.h"
#include "RTemplateGrid.h"
#include "RToolButton.h"
#include "RUtilPath.h"

#include <QResizeEvent>
#include <QSet>
#include <QShowEvent>
#include <cmath>

namespace {

constexpr int kColumnTimerMs = 1000;

// A fraction from a damaged profile could be anything: keep it within 0..1, NaN counting as 0.
float ClampFraction(float fraction)
{
    if (std::isnan(fraction) || fraction < 0)
        return 0;
    return fraction > 1 ? 1 : fraction;
}

} // namespace

// ---- Split view ----

void TFormEdit::SplitWindow()
{
    if (IsSplitVisible()) {
        HideScrollArea(0);
    } else {
        ScrollAreaTop->show();
        const QList<int> sizes = SplitterTop->sizes();
        const int total = sizes.size() > 1 ? sizes[0] + sizes[1] : SplitterTop->height();
        const int half = total / 2;
        SplitterTop->setSizes({half, total - half});
    }
    CheckSplitterPositions();
}

void TFormEdit::HideScrollArea(int index)
{
    QSplitter* splitter = index >= 2 ? static_cast<QSplitter*>(SplitterBottom) : static_cast<QSplitter*>(SplitterTop);
    QList<int> sizes = splitter->sizes();
    if (sizes.size() < 2)
        return;
    // The split view sits first in its splitter, the panel second.
    const int entry = index >= 2 ? 1 : (index == 0 ? 0 : 1);
    sizes[entry] = 0;
    if (sizes[0] == 0 && sizes[1] == 0) {
        const int mainEntry = index >= 2 ? 0 : 1;
        sizes[mainEntry] = height();
    }
    splitter->setSizes(sizes);
    if (index == 2)
        if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
            link->UpdateMenuView(0);
}

void TFormEdit::CheckSplitterOrientation()
{
    const Qt::Orientation wanted = gConfig && gConfig->fSplitPosition == 1 ? Qt::Horizontal : Qt::Vertical;
    if (SplitterBottom->orientation() != wanted)
        SplitterBottom->setOrientation(wanted);
}

void TFormEdit::CheckSplitterPositions()
{
    CheckSplitterOrientation();

    // The main view is never the part collapsed: it takes the split view's space instead.
    QList<int> top = SplitterTop->sizes();
    if (top.size() > 1 && top[0] > 0 && top[1] == 0) {
        top[1] = top[0];
        top[0] = 0;
        SplitterTop->setSizes(top);
    }
    const bool splitShows = top.size() > 1 && top[0] != 0;
    ScrollAreaTop->setVisible(splitShows);
    const QList<int> bottom = SplitterBottom->sizes();
    ScrollAreaBottom->setVisible(bottom.size() > 1 && bottom[1] != 0);
    ScrollArea->UpdateSplitterButtons();

    if (int(splitShows) != fSplitVisible) {
        fSplitVisible = splitShows ? 1 : 0;
        // The ruler moves to the upper view.
        ApplyInterface(0);
        GetMainEditor()->SetScrollFriend(splitShows ? GetSplitEditor() : nullptr);
        GetSplitEditor()->SetScrollFriend(splitShows ? GetMainEditor() : nullptr);
    }

    if (IsActiveDocument())
        if (RDocumentFrameLink* link = R_GetDocumentFrameLink()) {
            const int checked = link->GetTemplateResultsChecked();
            if (checked >= 0 && checked != int(IsTemplateVisible(1)))
                link->UpdateMenuView(0);
        }
}

// ---- Template panel ----

float* TFormEdit::TemplatePanelSlot() const
{
    if (!fInterface)
        return nullptr;
    if (!fTemplate)
        return &fInterface->fTemplatePanelSizeNoTemplate;
    return fTemplate->highlightLineFunction >= 0 ? &fInterface->fTemplatePanelSizeHighlighter
                                                 : &fInterface->fTemplatePanelSize;
}

void TFormEdit::RecordSplitterPositions()
{
    float* slot = TemplatePanelSlot();
    if (!slot || fCalculator)
        return;
    const QList<int> sizes = SplitterBottom->sizes();
    if (sizes.size() < 2)
        return;
    const int total = sizes[0] + sizes[1];
    *slot = float(sizes[1]) / float(total == 0 ? 1 : total);
}

int TFormEdit::ResizeTemplatePanel(float fraction)
{
    fraction = ClampFraction(fraction);
    if (fLayoutPending) {
        fPendingPanelSize = fraction;
        return 0;
    }
    // A calculator's panel holds its keypad, at the keypad's own height.
    if (fCalculatorKeypad)
        return SizeCalculatorPanel();
    if (fraction > 0.98f)
        fraction = 1;
    const QList<int> sizes = SplitterBottom->sizes();
    if (sizes.size() < 2)
        return 0;
    const int total = sizes[0] + sizes[1];
    const int panel = int(float(total) * fraction);
    if (panel > 0)
        ScrollAreaBottom->show();
    if (panel == sizes[1])
        return 0;
    SplitterBottom->setSizes({total - panel, panel});
    return 1;
}

void TFormEdit::ShowTemplatePanel(int show)
{
    // A template source shows its results in the panel of the document it runs on. Targets can point at each
    // other, so each document is visited once.
    TFormEdit* target = this;
    QSet<TFormEdit*> visited{this};
    while (!target->IsTemplateVisible(1) && target->IsTemplate() && target->fFileTarget &&
           !target->fTemplateRunDirect && !visited.contains(target->fFileTarget)) {
        target = target->fFileTarget;
        visited.insert(target);
    }
    float* slot = target->TemplatePanelSlot();
    if (!slot)
        return;
    const bool visible = target->IsTemplateVisible(1);
    if (show && !visible) {
        const float stored = ClampFraction(*slot);
        target->ResizeTemplatePanel(stored > 0 ? stored : 0.5f);
    } else if (!show && visible) {
        target->HideScrollArea(2);
    }
    target->CheckSplitterPositions();
    target->RecordSplitterPositions();
}

void TFormEdit::ShowTemplateResults()
{
    const bool highlighter = fTemplate && fTemplate->highlightLineFunction >= 0;
    if (fInterface) {
        const float fraction = highlighter ? fInterface->fTemplatePanelSizeHighlighter : fInterface->fTemplatePanelSize;
        if (ResizeTemplatePanel(fraction))
            CheckSplitterPositions();
    }
    const int hints = fTemplate && gConfig && gConfig->fVariableHints ? 1 : 0;
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->SetShowHint(hints);
    RefreshTemplateResults();

    const QString active = GetActiveTemplate();
    if (fTemplate && !active.isEmpty() && !(highlighter && !fTemplateRunDirect)) {
        QString title = tr("Template Results - ") + R_GetBaseName(active);
        if (fTemplateStart > 0)
            title += QStringLiteral(" @ ") + fTemplateStartText;
        if (fTemplateSecondValue > 0)
            title += QStringLiteral(" | ") + fTemplateSecondText;
        DockHeader->setText(title);
        DockHeader->SetShowRefreshButton(1);
        DockHeader->SetShowOffsetMenu(fTemplateStart > 0 ? 1 : 0);
    } else {
        DockHeader->setText(tr("Template Results"));
        DockHeader->SetShowRefreshButton(0);
        DockHeader->SetShowOffsetMenu(0);
    }
    DockHeader->layoutButton();
}

void TFormEdit::AttachGrid()
{
    if (!fGrid)
        return;
    const bool hidden = fTemplate && fTemplate->highlightLineFunction >= 0 && !fTemplateRunDirect;
    fGrid->Attach(this, hidden ? nullptr : fTemplate, 1);
}

void TFormEdit::SwitchTemplate(RCompile* compile)
{
    SetTemplate(compile);
    // The run switched to has finished: its colours replace the old run's.
    BuildTemplateRanges();
    RefreshTemplateResults();
    emit onInvalidateAll(1);
}

void TFormEdit::RefreshTemplateResults()
{
    AttachGrid();
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->RefreshVariables();
}

// ---- Floating buttons ----

void TFormEdit::PlaceFloatingButtons()
{
    const int right = width() - ScrollArea->ScrollBarRight->sizeHint().width();
    int edge = right;
    const auto place = [&edge](RToolButton* button) {
        if (!button || button->isHidden())
            return;
        button->move(edge - button->width(), 4);
        edge -= button->width();
        button->raise();
    };
    // Right to left, so that the debug buttons read Continue ... Step Out and Run stands left of Repository. While
    // a run is active only the debug buttons show, otherwise only Run and Repository.
    for (auto it = fFloatingDebug.crbegin(); it != fFloatingDebug.crend(); ++it)
        place(*it);
    place(fFloatingRepository);
    place(fFloatingRun);
    // The syntax button stands against the edge on its own.
    edge = right;
    place(fFloatingSyntax);
}

// ---- Slots ----

void TFormEdit::on_SplitterTop_splitterMoved(int, int)
{
    CheckSplitterPositions();
    RecordSplitterPositions();
}

void TFormEdit::on_SplitterBottom_splitterMoved(int, int)
{
    CheckSplitterPositions();
    RecordSplitterPositions();
}

void TFormEdit::On_Splitter_updated()
{
    CheckSplitterPositions();
    RecordSplitterPositions();
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->UpdateMenuView(0);
}

void TFormEdit::On_CloseButton_clicked()
{
    HideScrollArea(2);
    CheckSplitterPositions();
    RecordSplitterPositions();
}

void TFormEdit::On_SplitterBottom_doubleClicked()
{
    On_CloseButton_clicked();
}

void TFormEdit::On_SplitterTop_doubleClicked()
{
    HideScrollArea(0);
    CheckSplitterPositions();
    RecordSplitterPositions();
}

void TFormEdit::on_ActionPositionBottom_triggered()
{
    if (gConfig)
        gConfig->fSplitPosition = 0;
    CheckSplitterPositions();
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->ApplyAllInterfaces();
}

void TFormEdit::on_ActionPositionRight_triggered()
{
    if (gConfig)
        gConfig->fSplitPosition = 1;
    CheckSplitterPositions();
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->ApplyAllInterfaces();
}

// ---- First show and the address column ----

void TFormEdit::showEvent(QShowEvent* event)
{
    REditPage::showEvent(event);
    if (!fLayoutPending)
        return;
    fLayoutPending = 0;
    ResizeTemplatePanel(fPendingPanelSize);
    ScrollArea->ResizeMiniMap(fPendingMiniMapWidth);
    ScrollAreaTop->ResizeMiniMap(fPendingMiniMapWidth);
    CheckSplitterPositions();
}

void TFormEdit::resizeEvent(QResizeEvent* event)
{
    REditPage::resizeEvent(event);
    PlaceFloatingButtons();
}

void TFormEdit::On_CheckResize()
{
    if (!fColumnTimer.isActive())
        fColumnTimer.start(kColumnTimerMs);
}

void TFormEdit::On_ColumnTimer()
{
    fColumnTimer.stop();
    if (fCurrentEditor)
        fCurrentEditor->ResizeAddressColumn();
}
