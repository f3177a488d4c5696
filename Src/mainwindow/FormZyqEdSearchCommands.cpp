#include "FormAddBookmark.h"
#include "FormBookmarks.h"
#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormFindStrings.h"
#include "FormGotoBar.h"
#include "FormOutputCompare.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormOutputProcess.h"
#include "FormVariables.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RFindStrings.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RTabWidgetStack.h"

#include <QBoxLayout>
#include <QDockWidget>
#include <QStackedWidget>
#include <algorithm>

namespace {

// The navigation history's reasons for the jumps made here.
constexpr int kNavigationPlain = 0;
constexpr int kNavigationBookmark = 8;
constexpr int kNavigationBrace = 12;

// Dialogs made here carry only a title bar with its system menu and close button.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

void CollapseSelection(TFormEdit* edit, Rint64 position)
{
    edit->SetSelection(position, 0, 0, 0, REditZyq::kNoX, REditZyq::kNoX);
}

} // namespace

void TFormZyqEd::ConnectSearchRelays()
{
    connect(this, &TFormZyqEd::onUpdateOutputFindResults, this, &TFormZyqEd::On_UpdateOutputFindResults);
    connect(this, &TFormZyqEd::onUpdateOutputFindInFilesResults, this, &TFormZyqEd::On_UpdateOutputFindInFilesResults);
    connect(this, &TFormZyqEd::onUpdateCompareResults, this, &TFormZyqEd::On_UpdateCompareResults);
}

// ---- Bars and dialogs, made on first use ----

RFind* TFormZyqEd::GetFindObject()
{
    if (!fFindObject)
        fFindObject = std::make_unique<RFind>();
    return fFindObject.get();
}

TFormFindBar* TFormZyqEd::AllocateFindDialog()
{
    if (!FormFindBar) {
        FormFindBar = new TFormFindBar(this);
        FormFindBar->hide();
        connect(FormFindBar, &TFormFindBar::ShowOutput, this, &TFormZyqEd::On_ShowOutput);
    }
    return FormFindBar;
}

TFormGotoBar* TFormZyqEd::AllocateGotoBar()
{
    if (!FormGotoBar) {
        FormGotoBar = new TFormGotoBar(this);
        FormGotoBar->hide();
    }
    return FormGotoBar;
}

TFormAddBookmark* TFormZyqEd::AllocateBookmarkDialog()
{
    if (!FormAddBookmark)
        FormAddBookmark = new TFormAddBookmark(FormZyqEdWindow, kDialogFlags);
    return FormAddBookmark;
}

TFormFindStrings* TFormZyqEd::AllocateFindStringsDialog()
{
    if (!FormFindStrings)
        FormFindStrings = new TFormFindStrings(FormZyqEdWindow);
    return FormFindStrings;
}

void TFormZyqEd::ShowAppBar(QWidget* bar)
{
    if (!bar)
        return;
    if (fAppBar && fAppBar != bar)
        fAppBar->hide();
    ApplyThemeToAppBar(bar);
    fAppBar = bar;

    QWidget* container = fTabWidgetStack;
    if (gEdit) {
        if (RTabWidgetStack* stack = gEdit->GetTabWidgetStack())
            container = stack;
    } else if (fCentralStack && fCentralStack->currentIndex() == 1 && fCentralStack->currentWidget()) {
        container = fCentralStack->currentWidget();
    }
    if (container && container->layout()) {
        auto* box = qobject_cast<QBoxLayout*>(container->layout());
        if (box && gConfig && gConfig->fBarsAbove)
            box->insertWidget(0, bar);
        else
            container->layout()->addWidget(bar);
    }
    bar->show();
}

// ---- Bookmarks ----

void TFormZyqEd::on_ActionSearchAddBookmark_triggered()
{
    if (!gEdit)
        return;
    TFormAddBookmark* dialog = AllocateBookmarkDialog();
    if (!dialog)
        return;
    const Rint64 size = gEdit->GetSelSize();
    SaveFocus();
    if (size > 0)
        dialog->Setup(gEdit->GetSelStart(), size);
    else
        dialog->Setup(gEdit->GetCursorPos(), 0);
    dialog->exec();
    RestoreFocus(1);
}

void TFormZyqEd::ToggleBookmark()
{
    if (!gEdit)
        return;
    TFormAddBookmark* dialog = AllocateBookmarkDialog();
    if (!dialog)
        return;
    const Rint64 size = gEdit->GetSelSize();
    const Rint64 position = size > 0 ? gEdit->GetSelStart() : gEdit->GetCursorPos();
    if (dialog->FindBookmark(gEdit, position, nullptr)) {
        CollapseSelection(gEdit, position);
        gEdit->SetCursor(position, 0, -1, REditZyq::kScrollCentred, kNavigationBookmark);
        dialog->RemoveBookmark(position);
    } else {
        dialog->AddSimpleBookmark(position, size);
    }
}

void TFormZyqEd::on_ActionSearchNextBookmark_triggered()
{
    if (gEdit && AllocateBookmarkDialog())
        FormAddBookmark->GotoBookmark(1);
}

void TFormZyqEd::on_ActionSearchPreviousBookmark_triggered()
{
    if (gEdit && AllocateBookmarkDialog())
        FormAddBookmark->GotoBookmark(0);
}

int TFormZyqEd::AddBookmark(TFormEdit* edit, Rint64 position, const QString& name, int typeIndex, Rint64 arraySize,
                            int bigEndian, int foreground, int background, int moveWithCursor)
{
    TFormAddBookmark* dialog = AllocateBookmarkDialog();
    return dialog ? dialog->AddBookmark(edit, position, name, typeIndex, arraySize, bigEndian, foreground, background,
                                        moveWithCursor)
                  : -1;
}

int TFormZyqEd::RemoveBookmark(TFormEdit* edit, int index)
{
    TFormAddBookmark* dialog = AllocateBookmarkDialog();
    return dialog ? dialog->RemoveBookmark(edit, index) : -1;
}

void TFormZyqEd::ClearAllBookmarks()
{
    if (!gEdit)
        return;
    if (!gEdit->HasBookmarks()) {
        R_ShowStatusMessage(QStringLiteral("No bookmarks exist to delete."));
        return;
    }
    TFormEdit* edit = gEdit;
    const int role = R_MessageBox(
        QMessageBox::Question, QStringLiteral("Are you sure you want to clear all bookmarks?"),
        QStringLiteral("C&lear"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"), QMessageBox::RejectRole);
    // The box runs an event loop: the document may have gone meanwhile.
    if (role != QMessageBox::AcceptRole || !gEditList.contains(edit))
        return;
    edit->ClearBookmarks();
    if (FormBookmarks)
        FormBookmarks->Refresh();
    R_ShowStatusMessage(QStringLiteral("Cleared all bookmarks."));
}

// ---- Jumps ----

void TFormZyqEd::JumpToTemplateVariable()
{
    if (!gEdit || !gEdit->GetTemplate()) {
        R_ShowStatusWarning(
            QStringLiteral("No template has been run on the current file. Could not jump to a variable."));
        return;
    }
    const Rint64 position = gEdit->GetCursorPos();
    const int subPos = gEdit->GetCursorSubPos();
    const int place = FormVariables ? FormVariables->DetermineWhichTemplateGrid(1) : TFormVariables::kDocumentGrid;
    if (place == TFormVariables::kDocumentGrid)
        gEdit->JumpToTemplateVariable(position, subPos, 1);
    else
        FormVariables->JumpToTemplateVariable(position, subPos, 1);
}

void TFormZyqEd::JumpToSector(int direction)
{
    if (!gEdit)
        return;
    // A drive's own sector size wins; otherwise the display profile's sectors apply.
    Rint64 size = gEdit->GetFile() ? gEdit->GetFile()->GetSectorSize() : 0;
    Rint64 offset = 0;
    if (size <= 0) {
        RInterface* profile = gEdit->GetInterface();
        size = profile ? profile->fSectorSize : 0;
        offset = profile ? profile->fSectorLinesOffset : 0;
    }
    // A damaged profile may hold a negative size: it counts as none rather than being divided by.
    if (size < 1) {
        R_ShowStatusWarning(QStringLiteral("The current file has no sector size."));
        return;
    }

    const Rint64 position = gEdit->GetCursorPos();
    Rint64 target;
    if (direction < 0) {
        target = offset < position ? (position - offset) / size * size + offset : 0;
        if (target == position)
            target = position - size;
    } else {
        target = position >= offset ? (position - offset) / size * size + offset + size : offset;
    }
    // The document keeps the cursor inside the file.
    gEdit->SetCursor(std::max<Rint64>(target, 0), 0, -1, REditZyq::kScrollCentred, kNavigationPlain);

    const Rint64 cursor = gEdit->GetCursorPos();
    const Rint64 sector = (cursor - offset) / size;
    // Before the first sector there is no sector number to give.
    if (cursor >= offset && (cursor - offset) % size == 0)
        R_ShowStatusMessage(QString::asprintf("Jumped to sector %lld [%llXh]", static_cast<long long>(sector),
                                              static_cast<unsigned long long>(sector)));
    else
        R_ShowStatusMessage(QString::asprintf("Jumped to address %lld [%llXh]", static_cast<long long>(cursor),
                                              static_cast<unsigned long long>(cursor)));
}

void TFormZyqEd::JumpToMatchingBrace()
{
    if (!gEdit)
        return;
    if (gEdit->GetSyntaxID() < 0) {
        R_ShowStatusWarning(QStringLiteral("A syntax using tree-sitter is required to locate a brace/tag."));
        return;
    }
    const Rint64 position = gEdit->GetCursorPos();
    Rint64 openStart = -1, openSize = 0, closeStart = -1, closeSize = 0;
    int kind = 0;
    gEdit->CalculateMatchingBraces(position, &openStart, &openSize, &closeStart, &closeSize, &kind);
    if (openSize <= 0) {
        R_ShowStatusMessage(QStringLiteral("No matching brace/tag found."));
        return;
    }

    Rint64 target;
    if (kind == 1) {
        // Inside the block: to the start of the closing brace.
        target = std::max(openStart, closeStart);
        CollapseSelection(gEdit, target);
    } else {
        const bool fromOpen = openStart <= position && position <= openStart + openSize;
        const Rint64 sourceStart = fromOpen ? openStart : closeStart;
        const Rint64 sourceSize = fromOpen ? openSize : closeSize;
        const Rint64 destStart = fromOpen ? closeStart : openStart;
        const Rint64 destSize = fromOpen ? closeSize : openSize;
        // Keep the cursor's place relative to the brace: before it, inside a tag, or just after it.
        Rint64 delta = position - sourceStart;
        delta = delta == sourceSize ? destSize : std::min(delta, destSize);
        delta = std::max<Rint64>(delta, 0);
        target = destStart + delta;
        if (gEdit->GetSelStart() == sourceStart && gEdit->GetSelSize() == sourceSize)
            gEdit->SetSelection(destStart, destSize, 0, 0, REditZyq::kNoX, REditZyq::kNoX);
        else
            CollapseSelection(gEdit, target);
    }
    gEdit->SetCursor(target, 0, -1, REditZyq::kScrollCentred, kNavigationBrace);
    R_ShowStatusMessage(QStringLiteral("Jumped to matching brace/tag."));
    On_EnsureCurrentFileFocused();
}

// ---- Find Strings ----

void TFormZyqEd::FindStrings()
{
    if (!gEdit)
        return;
    TFormFindStrings* dialog = AllocateFindStringsDialog();
    TFormEdit* edit = gEdit;
    SaveFocus();
    const Rint64 selSize = edit->GetSelSize();
    dialog->Setup(selSize > 0);
    if (dialog->exec() != QDialog::Accepted || !gEditList.contains(edit)) {
        RestoreFocus(1);
        return;
    }

    Rint64 start = 0;
    Rint64 size = edit->GetDataSize();
    if (TFormFindStrings::fRange == 1 && selSize > 0) {
        start = edit->GetSelStart();
        size = edit->GetSelSize();
    }
    RFindStrings search;
    connect(&search, &RFindStrings::FindStringsUpdated, this, &TFormZyqEd::On_FindStringsUpdated);
    std::unique_ptr<unsigned char[]> table = dialog->GetMatchingCharArray();
    RFindRanges* results = edit->CreateFindRanges();

    R_ShowStatusMessage(QStringLiteral("Finding strings... (press Esc to cancel)"));
    search.FindStrings(edit->GetFile(), start, size, TFormFindStrings::fType, results, table.get(),
                       TFormFindStrings::fMinLength, TFormFindStrings::fRequireNull, edit->GetEndian(),
                       edit->GetCharSetID());
    table.reset();

    // The document may have closed while the scan let events through.
    if (!gEditList.contains(edit))
        return;
    On_ShowOutput(1);
    if (FormOutputFind) {
        FormOutputFind->Refresh();
        FormOutputFind->FocusGrid();
    }
    search.disconnect(this);
    edit->On_InvalidateAll(0);
    R_ShowStatusMessage(QStringLiteral("Found %1 strings.").arg(results->GetTotalFindResults()));
}

void TFormZyqEd::On_FindStringsUpdated(RFindRanges* results, Rint64 position, Rint64 size)
{
    (void)position, (void)size;
    if (results && results->GetCurNumRanges() >= 1) {
        results->BuildFindViews();
        On_ShowOutput(1);
    }
    if (FormOutputFind)
        FormOutputFind->Refresh();
}

// ---- Result panels ----

void TFormZyqEd::On_ShowOutput(int index)
{
    QDockWidget* const docks[] = {DockOutput,          DockOutputFind,     DockOutputFindInFiles, DockOutputCompare,
                                  DockOutputHistogram, DockOutputChecksum, DockOutputProcess,     DockOutputDisasm};
    if (index < 0 || index >= int(std::size(docks)))
        return;
    ShowDockWidget(docks[index]);
}

void TFormZyqEd::UpdateOutputFindResults()
{
    if (FormOutputFind)
        FormOutputFind->RefreshIfVisible();
}

void TFormZyqEd::UpdateOutputFindInFilesResults()
{
    if (FormOutputFindInFiles)
        FormOutputFindInFiles->RefreshIfVisible();
}

void TFormZyqEd::UpdateCompareResults()
{
    if (FormOutputCompare)
        FormOutputCompare->RefreshIfVisible();
}

void TFormZyqEd::UpdateOutputFindPosition(Rint64 position)
{
    if (FormOutputFind)
        FormOutputFind->UpdateFindPositionIfVisible(position);
}

void TFormZyqEd::UpdateOutputComparePosition(Rint64 position)
{
    if (FormOutputCompare)
        FormOutputCompare->UpdateComparePositionIfVisible(position);
}

void TFormZyqEd::UpdateOutputProcessPosition(Rint64 position)
{
    if (FormOutputProcess)
        FormOutputProcess->UpdateProcessPositionIfVisible(position);
}

void TFormZyqEd::UpdateInspectorBookmarks()
{
    if (FormBookmarks)
        FormBookmarks->RefreshIfVisible();
}

RFindRanges* TFormZyqEd::GetFindInFileRanges(int index)
{
    return FormOutputFindInFiles ? FormOutputFindInFiles->GetFindInFilesRanges(index) : nullptr;
}

void TFormZyqEd::ClearFindInFileRanges(int index)
{
    if (FormFindBar)
        FormFindBar->CancelFindInFiles();
    if (RFindRanges* ranges = GetFindInFileRanges(index))
        ranges->Clear();
    if (index == 0) {
        for (TFormEdit* edit : gEditList)
            edit->ClearFindInFilesRanges();
    }
}
