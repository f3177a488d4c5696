#include "RSymbolCursor.h"

#include "RSymbolNode.h"
#include "RSymbolTable.h"

Rint64 RSymbolCursor::GetCurrentStart() const
{
    return fCurrentNode ? GetCurrentOffset() + fCurrentNode->fOffset : 0;
}

const std::vector<RSymbolNode*>* RSymbolCursor::CurrentChildren() const
{
    return fCurrentNode ? fCurrentNode->fChildren : &fTable->GetChildren();
}

bool RSymbolCursor::Enter(int index)
{
    const std::vector<RSymbolNode*>* children = CurrentChildren();
    if (!children || index < 0 || size_t(index) >= children->size())
        return false;
    const Rint64 start = GetCurrentStart();
    fParents.push_back(fCurrentNode);
    fIndexes.push_back(index);
    fOffsets.push_back(start);
    fCurrentNode = (*children)[size_t(index)];
    return true;
}

bool RSymbolCursor::GotoFirstChild()
{
    return Enter(0);
}

bool RSymbolCursor::GotoFirstChildByPos(Rint64 position)
{
    const std::vector<RSymbolNode*>* children = CurrentChildren();
    if (!children)
        return false;
    return Enter(RSymbolTable::FindSymbol(children, position - GetCurrentStart()));
}

bool RSymbolCursor::GotoNextSibling()
{
    if (fParents.empty())
        return false;
    RSymbolNode* parent = fParents.back();
    const std::vector<RSymbolNode*>* siblings = parent ? parent->fChildren : &fTable->GetChildren();
    const int next = fIndexes.back() + 1;
    if (!siblings || size_t(next) >= siblings->size())
        return false;
    fIndexes.back() = next;
    fCurrentNode = (*siblings)[size_t(next)];
    return true;
}

bool RSymbolCursor::GotoParent()
{
    if (fParents.empty())
        return false;
    fCurrentNode = fParents.back();
    fParents.pop_back();
    fIndexes.pop_back();
    fOffsets.pop_back();
    return true;
}
