#include "RThreadSymbols.h"

#include "FormEdit.h"
#include "REditZyq.h"
#include "RFoldGuideProvider.h"
#include "RInterface.h"
#include "RProgress.h"
#include "RSymbolTable.h"
#include "RSyntax.h"
#include "RSyntaxMap.h"
#include "RSyntaxTree.h"

#include <QReadLocker>
#include <shared_mutex>

void RThreadSymbols::Process(TFormEdit* document)
{
    if (fBeforeScan)
        fBeforeScan(document);
    ScanForSymbols(document);
}

namespace {
RSyntaxMap* MapOf(RSyntax* syntax, int mode)
{
    return mode == 1 ? syntax->fFoldMap.get() : syntax->fSymbolMap.get();
}
} // namespace

int RThreadSymbols::ScanForSymbols(TFormEdit* document)
{
    // The document changes its tables only after stopping this scan of it.
    auto* table = dynamic_cast<RSymbolTable*>(document->GetSymbolTable(fMode));
    if (!table)
        return 0;
    QReadLocker syntaxLock(document->GetSyntaxLock());
    QReadLocker treeLock(document->GetSyntaxTreeLock());
    auto* tree = dynamic_cast<RSyntaxTree*>(document->GetSyntaxTree());
    RSyntax* syntax = tree ? tree->GetSyntax() : nullptr;
    if (!syntax)
        return 1;
    std::shared_lock ownLock(*syntax->fLock);
    table->ScanForSymbols(tree, MapOf(syntax, fMode));
    return 1;
}

namespace {

// The engine side of the documents' tables: maps come from the document's syntax.
class SymbolTables : public RDocumentSymbolsEngine
{
public:
    int HasMap(TFormEdit* document, int index) override
    {
        RSyntax* syntax = document ? RSyntax::GetSyntaxFromID(document->GetSyntaxID()) : nullptr;
        if (!syntax || syntax->fDLLFile.isEmpty() || syntax->CreateMaps() < 0)
            return 0;
        std::shared_lock lock(*syntax->fLock);
        RSyntaxMap* map = MapOf(syntax, index);
        return map && map->fQuery ? 1 : 0;
    }
    RDocumentSymbols* CreateTable(TFormEdit* document) override { return new RSymbolTable(document); }
    void StartScan(TFormEdit* document, int index) override
    {
        R_ThreadSymbols(index, true)->StartFindSymbols(document);
    }
    void StopScan(TFormEdit* document, int index) override
    {
        if (RThreadSymbols* thread = R_ThreadSymbols(index, false))
            thread->StopFindSymbols(document);
    }
};

// The editor's guides come from its document's fold table.
class FoldGuides : public RFoldGuideProvider
{
public:
    int CalculateFoldLinePositions(Rint64 lineStart, uint16_t* columns, int capacity, REditZyq* editor) override
    {
        auto* document = editor ? dynamic_cast<TFormEdit*>(editor->GetDocument()) : nullptr;
        // The profile's folding switch hides the guides at once; the table goes when the tree is next reset.
        if (!document || !document->GetInterface() || !document->GetInterface()->fSyntaxLines)
            return 0;
        QReadLocker lock(document->GetSymbolLock());
        auto* folds = dynamic_cast<RSymbolTable*>(document->GetSymbolTable(1));
        return folds ? folds->CalculateFoldLinePositions(lineStart, columns, capacity, editor) : 0;
    }
};

} // namespace

RThreadSymbols* R_ThreadSymbols(int mode, bool create)
{
    QThread*& thread = mode == 1 ? gThreadFold : gThreadSymbols;
    if (!thread && create)
        thread = new RThreadSymbols(mode);
    return static_cast<RThreadSymbols*>(thread);
}

void R_InstallSymbolTables()
{
    static SymbolTables tables;
    static FoldGuides guides;
    R_SetDocumentSymbolsEngine(&tables);
    R_SetFoldGuideProvider(&guides);
}
