#include "RFindCommands.h"

#include "FormAddBookmark.h"
#include "FormBookmarks.h"
#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormFindStrings.h"
#include "FormGotoBar.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormVariables.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFind.h"
#include "RFindCommandsHost.h"
#include "RFindRanges.h"
#include "RFindStrings.h"
#include "RInterface.h"
#include "RMessages.h"

#include <QDockWidget>
#include <algorithm>

namespace {

// The navigation history's reasons for the jumps made here.
constexpr int kNavigationPlain = 0;
constexpr int kNavigationBookmark = 8;
constexpr int kNavigationBrace = 12;

// The find results panel's number among the output panels.
constexpr int kOutputFind = 1;

// Dialogs made here carry only a title bar with its system menu and close button.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

void CollapseSelection(TFormEdit* edit, Rint64 position)
{
    edit->SetSelection(position, 0, 0, 0, REditZyq::kNoX, REditZyq::kNoX);
}

} // namespace

RFindCommands::RFindCommands(RFindCommandsHost& host) : fHost(host) {}

RFindCommands::~RFindCommands() = default;

// ---- Bars and dialogs, made on first use ----

RFind* RFindCommands::FindObject()
{
    if (!fFindObject)
        fFindObject = std::make_unique<RFind>();
    return fFindObject.get();
}

TFormFindBar* RFindCommands::FindBar()
{
    if (!FormFindBar) {
        FormFindBar = new TFormFindBar(fHost.BarParent());
        FormFindBar->hide();
        QObject::connect(FormFindBar, &TFormFindBar::ShowOutput, &fReceiver,
                         [this](int index) { fHost.ShowOutput(index); });
    }
    return FormFindBar;
}

TFormGotoBar* RFindCommands::GotoBar()
{
    if (!FormGotoBar) {
        FormGotoBar = new TFormGotoBar(fHost.BarParent());
        FormGotoBar->hide();
    }
    return FormGotoBar;
}

TFormAddBookmark* RFindCommands::BookmarkDialog()
{
    if (!FormAddBookmark)
        FormAddBookmark = new TFormAddBookmark(fHost.DialogParent(), kDialogFlags);
    return FormAddBookmark;
}

TFormFindStrings* RFindCommands::FindStringsDialog()
{
    if (!FormFindStrings)
        FormFindStrings = new TFormFindStrings(fHost.DialogParent());
    return FormFindStrings;
}

void RFindCommands::CreatePanels(QDockWidget* find, QDockWidget* findInFiles, QDockWidget* bookmarks,
                                 QAction* addBookmark, QAction* clearAllBookmarks, RConfig& config)
{
    FormOutputFind = new TFormOutputFind(find);
    find->setWidget(FormOutputFind);
    FormOutputFindInFiles = new TFormOutputFindInFiles(findInFiles);
    findInFiles->setWidget(FormOutputFindInFiles);
    FormBookmarks = new TFormBookmarks(bookmarks);
    bookmarks->setWidget(FormBookmarks);
    TFormBookmarks::fAddBookmarkCommand = addBookmark;
    TFormBookmarks::fClearAllBookmarksCommand = clearAllBookmarks;
    config.RegisterBlock(RConfigBlock::FormOutputFind, R_PanelBlock(FormOutputFind));
    config.RegisterBlock(RConfigBlock::FormOutputFindInFiles, R_PanelBlock(FormOutputFindInFiles));
    config.RegisterBlock(RConfigBlock::FormBookmarks, R_PanelBlock(FormBookmarks));
}

// ---- Find, replace and go to ----

bool RFindCommands::RefusesReplace()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!document->GetFile() || !document->GetFile()->IsReadOnly())
        return false;
    fHost.HideBar();
    R_ShowError(QStringLiteral("Replace not allowed. File is read only."));
    return true;
}

void RFindCommands::ShowFindBar(int mode)
{
    const bool inFiles = mode == TFormFindBar::kFindInFiles || mode == TFormFindBar::kReplaceInFiles;
    if (!fHost.ActiveDocument() && !inFiles)
        return;
    if (mode == TFormFindBar::kReplace && RefusesReplace())
        return;
    TFormFindBar* bar = FindBar();
    if (!bar)
        return;
    fHost.ShowBar(bar);
    bar->Setup(mode);
}

void RFindCommands::ReplaceAgain(int forward)
{
    if (!fHost.ActiveDocument() || RefusesReplace())
        return;
    TFormFindBar* bar = FindBar();
    if (!bar)
        return;
    if (bar->isHidden() && !bar->GetReplaceExecuted()) {
        ShowFindBar(TFormFindBar::kReplace);
        return;
    }
    bar->PerformReplace(0, forward);
}

template <typename Step> void RFindCommands::FindWith(Step step)
{
    if (!fHost.ActiveDocument())
        return;
    if (TFormFindBar* bar = FindBar())
        step(bar);
}

void RFindCommands::Find()
{
    ShowFindBar(TFormFindBar::kFind);
}

void RFindCommands::Replace()
{
    ShowFindBar(TFormFindBar::kReplace);
}

void RFindCommands::FindInFiles()
{
    ShowFindBar(TFormFindBar::kFindInFiles);
}

void RFindCommands::ReplaceInFiles()
{
    ShowFindBar(TFormFindBar::kReplaceInFiles);
}

void RFindCommands::FindNext()
{
    FindWith([](TFormFindBar* bar) { bar->FindNext(1); });
}

void RFindCommands::FindPrevious()
{
    FindWith([](TFormFindBar* bar) { bar->FindNext(0); });
}

void RFindCommands::ReplaceNext()
{
    ReplaceAgain(1);
}

void RFindCommands::ReplacePrevious()
{
    ReplaceAgain(0);
}

void RFindCommands::Count()
{
    FindWith([](TFormFindBar* bar) { bar->Count(); });
}

void RFindCommands::ClearFindResults()
{
    if (fHost.ActiveDocument() && FormOutputFind)
        FormOutputFind->on_ActionClear_triggered();
}

void RFindCommands::Goto()
{
    if (!fHost.ActiveDocument())
        return;
    TFormGotoBar* bar = GotoBar();
    if (!bar)
        return;
    fHost.ShowBar(bar);
    bar->Setup();
}

void RFindCommands::GotoAgain()
{
    if (!fHost.ActiveDocument())
        return;
    TFormGotoBar* bar = GotoBar();
    if (!bar || bar->GetLastGotoText().isEmpty()) {
        Goto();
        return;
    }
    bar->GotoAddress(bar->GetLastGotoText(), TFormGotoBar::kCurrentType, false);
}

int RFindCommands::GotoFromCommandLine(const QString& value, bool isLine)
{
    if (!fHost.ActiveDocument()) {
        R_ShowError(QStringLiteral("Could not goto ") + (isLine ? QStringLiteral("line") : QStringLiteral("address")) +
                    QStringLiteral(" since no file is currently open."));
        return -1;
    }
    TFormGotoBar* bar = GotoBar();
    if (!bar)
        return -1;
    return bar->GotoAddress(value, isLine ? TFormGotoBar::kLine : TFormGotoBar::kByte, true);
}

// ---- Bookmarks ----

void RFindCommands::AddBookmark()
{
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit)
        return;
    const Rint64 size = edit->GetSelSize();
    fHost.SaveFocus();
    if (size > 0)
        BookmarkDialog()->Setup(edit->GetSelStart(), size);
    else
        BookmarkDialog()->Setup(edit->GetCursorPos(), 0);
    BookmarkDialog()->exec();
    fHost.ReturnFocus();
}

void RFindCommands::ToggleBookmark()
{
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit)
        return;
    TFormAddBookmark* dialog = BookmarkDialog();
    const Rint64 size = edit->GetSelSize();
    const Rint64 position = size > 0 ? edit->GetSelStart() : edit->GetCursorPos();
    if (dialog->FindBookmark(edit, position, nullptr)) {
        CollapseSelection(edit, position);
        edit->SetCursor(position, 0, -1, REditZyq::kScrollCentred, kNavigationBookmark);
        dialog->RemoveBookmark(position);
    } else {
        dialog->AddSimpleBookmark(position, size);
    }
}

void RFindCommands::GotoBookmark(int forward)
{
    if (fHost.ActiveDocument())
        BookmarkDialog()->GotoBookmark(forward);
}

void RFindCommands::NextBookmark()
{
    GotoBookmark(1);
}

void RFindCommands::PreviousBookmark()
{
    GotoBookmark(0);
}

void RFindCommands::ClearAllBookmarks()
{
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit)
        return;
    if (!edit->HasBookmarks()) {
        R_ShowStatusMessage(QStringLiteral("No bookmarks exist to delete."));
        return;
    }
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

void RFindCommands::JumpToTemplateVariable()
{
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit || !edit->GetTemplate()) {
        R_ShowStatusWarning(
            QStringLiteral("No template has been run on the current file. Could not jump to a variable."));
        return;
    }
    const Rint64 position = edit->GetCursorPos();
    const int subPos = edit->GetCursorSubPos();
    const int place = FormVariables ? FormVariables->DetermineWhichTemplateGrid(1) : TFormVariables::kDocumentGrid;
    if (place == TFormVariables::kDocumentGrid)
        edit->JumpToTemplateVariable(position, subPos, 1);
    else
        FormVariables->JumpToTemplateVariable(position, subPos, 1);
}

void RFindCommands::JumpToSector(int direction)
{
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit)
        return;
    // A drive's own sector size wins; otherwise the display profile's sectors apply.
    Rint64 size = edit->GetFile() ? edit->GetFile()->GetSectorSize() : 0;
    Rint64 offset = 0;
    if (size <= 0) {
        RInterface* profile = edit->GetInterface();
        size = profile ? profile->fSectorSize : 0;
        offset = profile ? profile->fSectorLinesOffset : 0;
    }
    // A damaged profile may hold a negative size: it counts as none rather than being divided by.
    if (size < 1) {
        R_ShowStatusWarning(QStringLiteral("The current file has no sector size."));
        return;
    }

    const Rint64 position = edit->GetCursorPos();
    Rint64 target;
    if (direction < 0) {
        target = offset < position ? (position - offset) / size * size + offset : 0;
        if (target == position)
            target = position - size;
    } else {
        target = position >= offset ? (position - offset) / size * size + offset + size : offset;
    }
    // The document keeps the cursor inside the file.
    edit->SetCursor(std::max<Rint64>(target, 0), 0, -1, REditZyq::kScrollCentred, kNavigationPlain);

    const Rint64 cursor = edit->GetCursorPos();
    const Rint64 sector = (cursor - offset) / size;
    // Before the first sector there is no sector number to give.
    if (cursor >= offset && (cursor - offset) % size == 0)
        R_ShowStatusMessage(QString::asprintf("Jumped to sector %lld [%llXh]", static_cast<long long>(sector),
                                              static_cast<unsigned long long>(sector)));
    else
        R_ShowStatusMessage(QString::asprintf("Jumped to address %lld [%llXh]", static_cast<long long>(cursor),
                                              static_cast<unsigned long long>(cursor)));
}

void RFindCommands::JumpToMatchingBrace()
{
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit)
        return;
    if (edit->GetSyntaxID() < 0) {
        R_ShowStatusWarning(QStringLiteral("A syntax using tree-sitter is required to locate a brace/tag."));
        return;
    }
    const Rint64 position = edit->GetCursorPos();
    Rint64 openStart = -1, openSize = 0, closeStart = -1, closeSize = 0;
    int kind = 0;
    edit->CalculateMatchingBraces(position, &openStart, &openSize, &closeStart, &closeSize, &kind);
    if (openSize <= 0) {
        R_ShowStatusMessage(QStringLiteral("No matching brace/tag found."));
        return;
    }

    Rint64 target;
    if (kind == 1) {
        // Inside the block: to the start of the closing brace.
        target = std::max(openStart, closeStart);
        CollapseSelection(edit, target);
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
        if (edit->GetSelStart() == sourceStart && edit->GetSelSize() == sourceSize)
            edit->SetSelection(destStart, destSize, 0, 0, REditZyq::kNoX, REditZyq::kNoX);
        else
            CollapseSelection(edit, target);
    }
    edit->SetCursor(target, 0, -1, REditZyq::kScrollCentred, kNavigationBrace);
    R_ShowStatusMessage(QStringLiteral("Jumped to matching brace/tag."));
    fHost.FocusDocument();
}

// ---- Find Strings ----

void RFindCommands::FindStrings()
{
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit)
        return;
    const Rint64 selSize = edit->GetSelSize();
    TFormFindStrings* dialog = FindStringsDialog();
    fHost.SaveFocus();
    dialog->Setup(selSize > 0);
    if (dialog->exec() != QDialog::Accepted || !gEditList.contains(edit)) {
        fHost.ReturnFocus();
        return;
    }

    Rint64 start = 0;
    Rint64 size = edit->GetDataSize();
    if (TFormFindStrings::fRange == 1 && selSize > 0) {
        start = edit->GetSelStart();
        size = edit->GetSelSize();
    }
    RFindStrings search;
    // The first hits show the panel while the scan goes on.
    QObject::connect(&search, &RFindStrings::FindStringsUpdated, &fReceiver, [this](RFindRanges* results) {
        if (results && results->GetCurNumRanges() >= 1) {
            results->BuildFindViews();
            fHost.ShowOutput(kOutputFind);
        }
        if (FormOutputFind)
            FormOutputFind->Refresh();
    });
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
    fHost.ShowOutput(kOutputFind);
    if (FormOutputFind) {
        FormOutputFind->Refresh();
        FormOutputFind->FocusGrid();
    }
    QObject::disconnect(&search, nullptr, &fReceiver, nullptr);
    edit->On_InvalidateAll(0);
    R_ShowStatusMessage(QStringLiteral("Found %1 strings.").arg(results->GetTotalFindResults()));
}
