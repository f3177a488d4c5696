// The document window as a workspace records it.

#include "FormEdit.h"
#include "RDocumentChromeLink.h"
#include "RFile.h"
#include "RWorkspaceFileEntry.h"

bool TFormEdit::GetWorkspaceEntry(RWorkspaceFileEntry* entry) const
{
    *entry = RWorkspaceFileEntry();
    if (!fFile)
        return REditPage::GetWorkspaceEntry(entry);
    // An untitled file reopens only through its recovery data.
    if (fFile->IsNew() && !fFile->HasRecovery())
        return false;
    entry->fileName = GetFilenameWithUID();
    entry->readOnly = fFile->IsReadOnly() ? 1 : 0;
    entry->scrollX = GetScrollX();
    entry->scrollY = GetScrollY();
    entry->cursor = GetCursorPos();
    entry->selectionStart = GetSelStart();
    entry->selectionSize = GetSelSize();
    if (HasColumnSelection()) {
        entry->columnStart = GetSelColumnStart();
        entry->columnSize = GetSelColumnSize();
    }
    entry->startAddress = GetStartingAddress();
    // Only what the user chose is remembered; what a file's mask picked is picked again when it opens.
    if (IsScriptChosen())
        entry->script = GetActiveScript();
    if (IsTemplateChosen())
        entry->templateName = GetActiveTemplate();
    if (IsFileTargetChosen())
        entry->target = GetFileTargetName();
    if (IsSyntaxChosen()) {
        if (GetSyntaxID() <= 0)
            entry->syntax = QStringLiteral("Plain");
        else if (RDocumentChromeLink* link = R_GetDocumentChromeLink())
            entry->syntax = link->GetSyntaxName(GetSyntaxID());
    }
    entry->highlights = GetFileHighlights();
    return true;
}
