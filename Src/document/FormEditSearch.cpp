#include "FormEdit.h"
#include "RDocumentSyntax.h"
#include "RTemplateGrid.h"
#include "RVariableViewList.h"

#include <QReadLocker>

void TFormEdit::CalculateMatchingBraces(Rint64 pos, Rint64* start1, Rint64* size1, Rint64* start2, Rint64* size2,
                                        int* kind)
{
    // The editors' brace highlight does not ask for the kind.
    int unusedKind = 0;
    if (!kind)
        kind = &unusedKind;
    *start1 = *start2 = -1;
    *size1 = *size2 = 0;
    *kind = 0;
    // The parse thread replaces the tree under this lock.
    QReadLocker locker(fSyntaxTreeLock);
    if (fSyntaxTree)
        fSyntaxTree->CalculateMatchingBraces(pos, start1, size1, start2, size2, kind);
}

int TFormEdit::JumpToTemplateVariable(Rint64 position, int subPos, int showStatus)
{
    return fGrid ? fGrid->JumpToTemplateVariable(position, subPos, showStatus) : -1;
}

int TFormEdit::JumpToTemplateRow(int row, Rint64 position, int focus, int acceptLocal)
{
    return fGrid ? fGrid->JumpToTemplateRow(row, position, focus, acceptLocal) : -1;
}

void TFormEdit::RecordIsAtLastLine()
{
    if (fGrid)
        fGrid->RecordIsAtLastLine();
}

void TFormEdit::RestoreIsAtLastLine()
{
    if (fGrid)
        fGrid->RestoreIsAtLastLine();
}

namespace {

std::unique_ptr<RVariableViewList> CopyRows(const RVariableViewList* rows)
{
    auto copy = std::make_unique<RVariableViewList>();
    for (int i = 0; i < rows->GetCount(); ++i) {
        const RVariableView* row = rows->GetRow(i);
        copy->AddRow(row->variable, row->GetLevel(), row->start, row->size, row->element)->flags = row->flags;
    }
    return copy;
}

} // namespace

int TFormEdit::SetStoredFoundNode(const RVariableViewList* nodes, int index)
{
    std::unique_ptr<RVariableViewList> copy = nodes ? CopyRows(nodes) : nullptr;
    std::lock_guard lock(fStoredFoundLock);
    fStoredFoundNodes = std::move(copy);
    fStoredFoundIndex = nodes ? index : 0;
    return 0;
}

void TFormEdit::ClearStoredFoundNode()
{
    SetStoredFoundNode(nullptr, 0);
}

std::unique_ptr<RVariableViewList> TFormEdit::GetStoredFoundNode(int* index) const
{
    std::lock_guard lock(fStoredFoundLock);
    if (index)
        *index = fStoredFoundIndex;
    return fStoredFoundNodes ? CopyRows(fStoredFoundNodes.get()) : nullptr;
}
