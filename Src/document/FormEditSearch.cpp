#include "FormEdit.h"
#include "RSyntaxTree.h"
#include "RTemplateGrid.h"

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
