// Range upkeep after every edit of the file, and the per-view result objects.

#include "FormEdit.h"
#include "RBookmark.h"
#include "RBreakpoints.h"
#include "RChecksumPass.h"
#include "RCompareRanges.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RDocumentFindThread.h"
#include "RDocumentFrameLink.h"
#include "RDocumentResultFactory.h"
#include "RDocumentSymbols.h"
#include "RDocumentSyntax.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RHistogramResults.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RMainThreadCall.h"
#include "RRangeList.h"
#include "RTemplateGrid.h"
#include "RTheme.h"
#include "RUtilCore.h"

#include <QReadWriteLock>
#include <QThread>

namespace {

constexpr int kUtf16 = 4;

// kind 1 delete, 2 insert, 3 change; record -1 for every record. 1 when a hit went.
int TrackFindHits(RFindRanges& ranges, int kind, Rint64 position, Rint64 count, int record = -1)
{
    if (kind == 2)
        return record < 0 ? ranges.InsertBytes(position, count) : ranges.InsertBytes(position, count, record);
    if (kind == 1)
        return record < 0 ? ranges.DeleteBytes(position, count) : ranges.DeleteBytes(position, count, record);
    return record < 0 ? ranges.ChangeBytes(position, count) : ranges.ChangeBytes(position, count, record);
}

constexpr int kUtf8 = 20;
// The address columns fit the size at most this often while edits go on.
constexpr Ruint64 kColumnResizeInterval = 1000;

} // namespace

int TFormEdit::UpdateRanges(int kind, Rint64 position, Rint64 count)
{
    // Range lists and widgets belong to the main thread; an edit on a worker thread waits for this there.
    if (!RMainThreadCall::InMainThread()) {
        int result = 0;
        RMainThreadCall::Run(this, [&] { result = UpdateRanges(kind, position, count); });
        return result;
    }

    RDocumentFrameLink* link = R_GetDocumentFrameLink();

    // Syntax, then the symbol tables.
    if (fSyntaxTree) {
        QReadLocker lock(fSyntaxTreeLock);
        fSyntaxTree->UpdateRanges(kind, position, count, 0);
    }
    for (RDocumentSymbols* table : fSymbolTables)
        if (table)
            table->UpdateRanges(kind, position, count);

    // The editors' own highlights, main view first.
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->UpdateRanges(kind, position, count);

    // Every list that follows the bytes.
    int result = 0;
    Rint64 otherStart = 0;
    Rint64 otherSize = 0;
    TFormEdit* other = nullptr;
    if (kind == kEditReplaceAll) {
        // The whole file was replaced: a mark may have come or gone, and a text view repaints to the end.
        ReadBOMSize();
        result = fLinefeeds ? 1 : 0;
    } else if (kind >= kEditDelete && kind <= kEditChange) {
        const bool moves = kind != kEditChange;

        if (fLockedFindRange && moves)
            UpdateLockedFindRange(kind, position, count);

        if (fLinefeeds) {
            const int linefeedKind = fLinefeeds->GetLinefeedTypeOrDefault();
            if (kind == kEditDelete)
                result = fLinefeeds->DeleteBytes(position, count);
            else if (kind == kEditInsert)
                result = fLinefeeds->InsertBytes(position, count);
            else
                result = fLinefeeds->ChangeBytes(position, count);
            if (link && fLinefeeds->GetLinefeedTypeOrDefault() != linefeedKind)
                link->UpdateStatusBarCharSet();
        }

        if (fFindRanges && TrackFindHits(*fFindRanges, kind, position, count)) {
            fColorsDirty = true;
            if (link)
                link->RefreshFindResults();
        }

        if (fFindInFilesIndex != -1 && link)
            if (RFindRanges* ranges = link->GetFindInFileRanges(0))
                if (TrackFindHits(*ranges, kind, position, count, fFindInFilesIndex))
                    link->RefreshFindInFiles();

        if (fCompare) {
            const int second = fCompare->GetDocument(1) == this ? 1 : 0;
            if (fCompare->UpdateRanges(kind, position, count, second, &otherStart, &otherSize)) {
                fColorsDirty = true;
                if (link)
                    link->RefreshCompare();
            }
            other = fCompare->GetDocument(second ? 0 : 1);
        }

        if (fBookmarks && !fKeepBookmarks) {
            int changed = 0;
            if (kind == kEditDelete)
                changed = fBookmarks->DeleteBytes(position, count);
            else if (kind == kEditInsert)
                changed = fBookmarks->InsertBytes(position, count);
            else
                changed = fBookmarks->ChangeBytes(position, count);
            if (changed)
                UpdateBookmarks(changed);
        }

        if (moves && (fMarkStart >= 0 || fMarkEnd >= 0))
            UpdateMarkSelection(kind, position, count);
        if (moves && fSelectionSaved)
            UpdateSavedSelection(kind, position, count);

        if (fBreakpoints) {
            bool changed = false;
            if (kind == kEditDelete)
                changed = fBreakpoints->DeleteBytes(position, count);
            else if (kind == kEditInsert)
                changed = fBreakpoints->InsertBytes(position, count);
            else if (kind == kEditChange)
                changed = fBreakpoints->ChangeBytes(position, count);
            if (changed && link)
                link->RefreshBreakpoints();
        }

        if (position <= 2 && (fCharSetID == kUtf16 || fCharSetID == kUtf8))
            ReadBOMSize();

        if (moves && IsSplitVisible()) {
            REditZyq* shown = fCurrentEditor == GetMainEditor() ? GetSplitEditor() : GetMainEditor();
            shown->UpdateSelection(kind, position, count);
        }

        if (moves)
            CheckColumnResize();
    }

    // The other compared document repaints what the edit changed there.
    if (other && other != this && otherSize > 0) {
        other->SetDirty(true);
        emit other->onInvalidateRange(otherStart, otherStart + otherSize, 1);
    }

    // Navigation history.
    if (link)
        link->UpdateNavigation(this, kind, position, count);
    return result;
}

void TFormEdit::CheckColumnResize()
{
    if (!gConfig || !gConfig->fMinimizeAddressDigits)
        return;
    // The program's clock starts at 0, so a time of 0 cannot stand for "never".
    if (fLastColumnResize.isValid() && Ruint64(fLastColumnResize.elapsed()) < kColumnResizeInterval)
        return;
    fLastColumnResize.start();
    emit onCheckResize();
}

// ---- Analysis, comparison and find results ----

RHistogramResults* TFormEdit::CreateHistogram()
{
    if (!fHistogram)
        if (RDocumentResultFactory* factory = R_GetDocumentResultFactory())
            fHistogram = factory->NewHistogram();
    return fHistogram;
}

void TFormEdit::ClearHistogram()
{
    delete fHistogram;
    fHistogram = nullptr;
}

RChecksumPass* TFormEdit::CreateChecksum()
{
    if (!fChecksum)
        if (RDocumentResultFactory* factory = R_GetDocumentResultFactory())
            fChecksum = factory->NewChecksum();
    return fChecksum;
}

void TFormEdit::ClearChecksum()
{
    delete fChecksum;
    fChecksum = nullptr;
}

RCompareRanges* TFormEdit::CreateCompareRanges()
{
    if (!fCompare)
        if (RDocumentResultFactory* factory = R_GetDocumentResultFactory())
            fCompare = factory->NewCompare();
    return fCompare;
}

void TFormEdit::ClearCompareRanges()
{
    if (!fCompare)
        return;
    for (int slot = 0; slot < 2; ++slot) {
        TFormEdit* other = fCompare->GetDocument(slot);
        if (!other || other == this)
            continue;
        // The slot is emptied too, so that the object never points at a document that has let it go.
        other->fCompare = nullptr;
        fCompare->SetDocument(slot, nullptr);
        emit other->onInvalidateAll(1);
    }
    fCompare->Clear();
    fColorsDirty = true;
}

RFindRanges* TFormEdit::CreateFindRanges()
{
    if (!fFindRanges)
        fFindRanges = new RFindRanges;
    return fFindRanges;
}

void TFormEdit::ClearFindRanges()
{
    delete fFindRanges;
    fFindRanges = nullptr;
    fColorsDirty = true;
}

RFindRanges* TFormEdit::CreateFindCountRanges()
{
    if (!fFindCountRanges) {
        fFindCountRanges = new RFindRanges;
        fFindCountRanges->fCountOnly = 1;
    }
    return fFindCountRanges;
}

void TFormEdit::CopyFindInFilesRanges(RFindRanges* source, int index)
{
    RFindRecord* record = source ? source->GetRecord(index) : nullptr;
    if (!record)
        return;
    RFindRanges* ranges = CreateFindRanges();
    ranges->Clear();
    ranges->CopyRanges(*record);
    ranges->fTextMode = source->fTextMode;
    ranges->BuildFindViews();
    fFindInFilesIndex = index;
    fColorsDirty = true;
    emit onInvalidateAll(1);
}

RDocumentFindThread* TFormEdit::CreateThreadFind()
{
    if (!fThreadFind)
        if (RDocumentFindThreadMaker maker = R_GetDocumentFindThreadMaker())
            fThreadFind = maker(this);
    return fThreadFind;
}

void TFormEdit::SetSymbolTable(int index, RDocumentSymbols* table)
{
    if (index != 0 && index != 1)
        return;
    // The scanner reads the table without the symbol lock: it must be done with it before the table goes.
    if (fSymbolTables[index] && fSymbolTables[index] != table)
        if (RDocumentSymbolsEngine* engine = R_GetDocumentSymbolsEngine())
            engine->StopScan(this, index);
    QWriteLocker lock(fSymbolLock);
    if (fSymbolTables[index] != table)
        delete fSymbolTables[index];
    fSymbolTables[index] = table;
}

RDocumentSymbols* TFormEdit::CreateSymbolTable(int index)
{
    if (fSymbolTables[index])
        return fSymbolTables[index];
    RDocumentSymbolsEngine* engine = R_GetDocumentSymbolsEngine();
    if (!engine || !(index == 1 ? IsFolding() : IsCreatingSymbols()))
        return nullptr;
    SetSymbolTable(index, engine->CreateTable(this));
    return fSymbolTables[index];
}

int TFormEdit::IsFolding()
{
    RDocumentSymbolsEngine* engine = R_GetDocumentSymbolsEngine();
    return engine && HasTextInterface() && fInterface->fSyntaxLines && engine->HasMap(this, 1) ? 1 : 0;
}

int TFormEdit::IsCreatingSymbols()
{
    RDocumentSymbolsEngine* engine = R_GetDocumentSymbolsEngine();
    return engine && engine->HasMap(this, 0) ? 1 : 0;
}

void TFormEdit::ClearFolds()
{
    if (!fSymbolTables[1])
        return;
    if (RDocumentSymbolsEngine* engine = R_GetDocumentSymbolsEngine())
        engine->StopScan(this, 1);
    fSymbolTables[1]->Clear();
}

void TFormEdit::CheckCanGotoDefinition(int& canDefinition, int& canDeclaration) const
{
    canDefinition = 0;
    canDeclaration = 0;
    if (!HasTextInterface())
        return;
    QReadLocker lock(fSymbolLock);
    RDocumentSymbols* symbols = fSymbolTables[0];
    if (!symbols)
        return;
    const Rint64 cursor = GetCursorPos();
    canDefinition = symbols->CanGotoDefinition(cursor, 1) ? 1 : 0;
    canDeclaration = symbols->CanGotoDefinition(cursor, 0) ? 1 : 0;
}

int TFormEdit::GotoDefinition(int mode)
{
    if (!HasTextInterface())
        return 0;
    Rint64 start = 0, length = 0;
    {
        QReadLocker lock(fSymbolLock);
        RDocumentSymbols* symbols = fSymbolTables[0];
        if (!symbols || !symbols->GotoDefinition(mode, GetCursorPos(), &start, &length))
            return 0;
    }
    SetCursor(start + length, 0, -1, REditZyq::kScrollCentred, -1);
    SetSelection(start, length, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
    return 1;
}

// ---- Template, script and disassembly runs ----

RCompile* TFormEdit::CreateDisasmResults()
{
    if (!fDisasm) {
        fDisasm = new RCompile();
        fDisasm->scriptMode = 0;
        fDisasm->targetFile = fFile;
    }
    return fDisasm;
}

void TFormEdit::ClearDisasmResults()
{
    delete fDisasm;
    fDisasm = nullptr;
    fDisasmPanelState = RBookmarksPanelState();
}

RCompile* TFormEdit::CreateTemplate()
{
    // A cached compile stays with the cache; the document takes a compile of its own.
    if (!fTemplate || fTemplate->cached) {
        fTemplate = new RCompile();
        fColorsDirty = true;
    }
    return fTemplate;
}

void TFormEdit::ClearTemplate()
{
    if (!fTemplate)
        return;
    // A search in the rows may still hold this run: it ends before anything is freed.
    fTemplate->StopViewSearch();
    ClearStoredFoundNode();
    if (!fTemplate->cached)
        delete fTemplate;
    fTemplate = nullptr;
    delete fTemplateRanges;
    fTemplateRanges = nullptr;
    fGrid->Attach(this, nullptr, 1);
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->RefreshVariables();
    fColorsDirty = true;
    emit onInvalidateAll(1);
}

void TFormEdit::BuildTemplateRanges()
{
    if (!fTemplate)
        return;
    fTemplate->BuildRangeList(GetTemplateRanges(1));
    fColorsDirty = true;
}

RCompile* TFormEdit::CreateScript()
{
    if (!fScript)
        fScript = new RCompile();
    return fScript;
}

void TFormEdit::ClearScript()
{
    delete fScript;
    fScript = nullptr;
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->RefreshVariables();
}

void TFormEdit::UpdateTemplateResults(int rebuild, QWidget* source)
{
    if (fTemplate)
        fGrid->UpdateTemplateResults(rebuild, source);
}

void TFormEdit::On_UpdateAllTemplateResults(int rebuild, QWidget* source)
{
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->UpdateAllTemplateResults(rebuild, source);
}

// ---- Bookmarks ----

void TFormEdit::LoadStoredBookmarks()
{
    if (!gConfig || !fFile)
        return;
    RBookmark* bookmark = gConfig->MatchBookmark(GetFilename());
    if (!bookmark)
        return;
    bookmark->owner = this;
    const bool onDisk = !bookmark->GetCompile();
    RCompile* compile = gConfig->ReadBookmark(bookmark);
    if (!compile) {
        bookmark->owner = nullptr;
        return;
    }
    // Bookmarks that wore the default colour of their time take the theme's.
    if (onDisk && gTheme)
        bookmark->SetDefaultColor(gTheme->GetBookmarkColor());
    fBookmark = bookmark;
    fBookmarks = compile;
    BuildBookmarkRanges();
    SetDirty(true);
}

void TFormEdit::ReleaseBookmarks()
{
    if (!fBookmark)
        return;
    // Bookmarks of a file that was never saved have no file to come back to.
    if (fFile && fFile->IsNew() && gConfig) {
        gConfig->DeleteBookmark(fBookmark);
        if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
            link->UpdateBookmarkedFiles();
    } else {
        fBookmark->owner = nullptr;
    }
    fBookmark = nullptr;
    fBookmarks = nullptr;
}

RCompile* TFormEdit::CreateBookmarks()
{
    if (fBookmarks)
        return fBookmarks;
    if (!gConfig || !fFile)
        return nullptr;
    fBookmark = gConfig->NewBookmark(GetFilename());
    fBookmark->owner = this;
    fBookmarks = fBookmark->GetCompile();
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->UpdateBookmarkedFiles();
    return fBookmarks;
}

void TFormEdit::BuildBookmarkRanges()
{
    if (!fBookmarks)
        return;
    if (!fBookmarkRanges)
        fBookmarkRanges = new RRangeList();
    fBookmarks->BuildRangeListSimple(fBookmarkRanges);
    fColorsDirty = true;
}

int TFormEdit::HasBookmarks() const
{
    return fBookmarks && fBookmarks->GetNumVariables() > 0 ? 1 : 0;
}

void TFormEdit::UpdateBookmarks(int)
{
    if (!fBookmarks)
        return;
    BuildBookmarkRanges();
    SetDirty(true);
    // An emptied list is not kept in the configuration.
    if (!HasBookmarks())
        ClearBookmarks();
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->RefreshBookmarks();
}

void TFormEdit::ClearBookmarks()
{
    if (!fBookmark)
        return;
    if (gConfig)
        gConfig->DeleteBookmark(fBookmark);
    fBookmark = nullptr;
    fBookmarks = nullptr;
    delete fBookmarkRanges;
    fBookmarkRanges = nullptr;
    fColorsDirty = true;
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->UpdateBookmarkedFiles();
    emit onInvalidateAll(1);
}
