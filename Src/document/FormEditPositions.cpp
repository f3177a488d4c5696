// Where things are in a document: cursor and selection forwarded to the right editor, lines and rows, sectors,
// virtual addresses, the byte-order mark and scrolling several documents together.

#include "FormEdit.h"
#include "RAddressMap.h"
#include "RCharSet.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RProcess.h"
#include "RScrollAreaZyq.h"
#include "RTableView.h"
#include "RTemplateGrid.h"
#include "RUndoStack.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kUtf16 = 4;
constexpr int kUndoBigEndian = 38;
constexpr int kUndoLittleEndian = 37;

// Sets a flag for the length of a call, so that the echo of our own scroll is not passed on again.
class FlagGuard
{
public:
    explicit FlagGuard(bool& flag) : fFlag(flag), fOld(flag) { fFlag = true; }
    ~FlagGuard() { fFlag = fOld; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& fFlag;
    bool fOld;
};

} // namespace

void TFormEdit::SetCursorQueued(Rint64 position, int subPos, int area, int scroll, int navReason)
{
    emit onSetCursor(position, subPos, area, scroll, navReason);
}

void TFormEdit::SetSelectionQueued(Rint64 start, Rint64 size, int showStatus)
{
    emit onSetSelection(start, size, showStatus);
}

int TFormEdit::GetCursorSubPos() const
{
    return fCurrentEditor ? fCurrentEditor->GetCursorSubPos() : 0;
}

Rint64 TFormEdit::GetIncrementalSearchPos() const
{
    return fCurrentEditor ? fCurrentEditor->GetIncrementalSearchPos() : 0;
}

void TFormEdit::SetIncrementalSearchPos(Rint64 position)
{
    if (fCurrentEditor)
        fCurrentEditor->SetIncrementalSearchPos(position);
}

Rint64 TFormEdit::GetCursorLine() const
{
    return fCurrentEditor ? fCurrentEditor->GetCursorLine() : 0;
}

int TFormEdit::GetCursorSubLine() const
{
    return fCurrentEditor ? fCurrentEditor->GetCursorSubLine() : 0;
}

Rint64 TFormEdit::GetCursorColumn() const
{
    if (!fCurrentEditor)
        return 0;
    Rint64 line = 0;
    int subLine = 0;
    Rint64 column = 0;
    fCurrentEditor->PosToLineCol(fCurrentEditor->GetCursorPos(), 0, line, subLine, column);
    return column;
}

Rint64 TFormEdit::GetScrollX() const
{
    return fCurrentEditor ? fCurrentEditor->GetScrollX() : 0;
}

void TFormEdit::SetScrollX(Rint64 x)
{
    if (fCurrentEditor)
        fCurrentEditor->SetScrollX(x);
}

Rint64 TFormEdit::GetScrollY() const
{
    return fCurrentEditor ? fCurrentEditor->GetTopLine() : 0;
}

void TFormEdit::SetScrollY(Rint64 line)
{
    if (fCurrentEditor)
        fCurrentEditor->SetScrollY(line, 0, 0, 0, 0);
}

void TFormEdit::ShowShadowCursor(int show)
{
    if (fCurrentEditor)
        fCurrentEditor->ShowShadowCursor(show);
}

void TFormEdit::UpdateCursor()
{
    if (fCurrentEditor)
        fCurrentEditor->UpdateCursorAttributes(1);
}

Rint64 TFormEdit::LineToPos(Rint64 line)
{
    return GetMainEditor()->LineToPos(line);
}

Rint64 TFormEdit::GetLineWidth(Rint64 line, int* linefeedBytes)
{
    return GetMainEditor()->GetLineWidth(line, linefeedBytes);
}

Rint64 TFormEdit::PosToStartOfLine(Rint64 pos)
{
    return GetMainEditor()->PosToStartOfLine(pos);
}

Rint64 TFormEdit::PosToEndOfLine(Rint64 pos)
{
    return GetMainEditor()->PosToEndOfLine(pos);
}

int TFormEdit::TextPointToPos(int x, Rint64 line, int subLine, Rint64* pos)
{
    Rint64 found = 0;
    const int result = GetMainEditor()->TextPointToPos(x, line, subLine, found);
    if (pos)
        *pos = found;
    return result;
}

Rint64 TFormEdit::GetNumLines()
{
    return GetMainEditor()->GetNumLines();
}

void TFormEdit::PosToLineCol(Rint64 pos, Rint64* line, int* column)
{
    REditZyq* editor = GetMainEditor();
    const Rint64 found = editor->PosToLine(pos);
    if (line)
        *line = found;
    if (column) {
        double x = 0;
        int col = 0;
        editor->TextPosToPoint(pos, found, 0, x, &col);
        *column = col;
    }
}

double TFormEdit::GetCharWidth() const
{
    return GetMainEditor()->GetCharWidth();
}

double TFormEdit::GetSpaceBeforeLine() const
{
    return GetMainEditor()->GetTextLeftMargin();
}

int TFormEdit::GetDataWidth() const
{
    return GetSplitEditor()->GetDataWidth();
}

int TFormEdit::GetGroupBy() const
{
    return GetSplitEditor()->GetGroupBy();
}

int TFormEdit::AddressToString(Rint64 line, Rint64 pos, char* text)
{
    return fCurrentEditor ? fCurrentEditor->AddressToString(line, pos, text) : 0;
}

void TFormEdit::AreaToString(Rint64 pos, int count, int type, int mode, char* out, int room, const RListInt* table)
{
    if (REditZyq* editor = fPrintEditor ? fPrintEditor : fCurrentEditor)
        editor->AreaToString(pos, count, type, mode, out, room, table);
    else if (out && room > 0)
        *out = '\0';
}

void TFormEdit::PrintBegin(QFont* font, int bytesPerLine, int wrapWidth)
{
    // The editor that began ends, even when the focus moves to the other half of a split meanwhile.
    if (!fPrintEditor)
        fPrintEditor = fCurrentEditor;
    if (fPrintEditor)
        fPrintEditor->PrintBegin(font, bytesPerLine, wrapWidth);
}

void TFormEdit::PrintEnd()
{
    if (fPrintEditor)
        fPrintEditor->PrintEnd();
    fPrintEditor = nullptr;
}

void TFormEdit::PrintLine(QPainter* painter, const QRect& rect, Rint64 line, int subLine, Rint64 end)
{
    if (REditZyq* editor = fPrintEditor ? fPrintEditor : fCurrentEditor)
        editor->PrintLine(painter, rect, line, subLine, end);
}

void TFormEdit::SetPrintColorMap(REditZyq::PrintColorMap map)
{
    if (REditZyq* editor = fPrintEditor ? fPrintEditor : fCurrentEditor)
        editor->SetPrintColorMap(std::move(map));
}

int TFormEdit::GetHexRowWidth()
{
    REditZyq* editor = fPrintEditor ? fPrintEditor : fCurrentEditor;
    return editor ? editor->GetHexRowWidth() : 0;
}

int TFormEdit::CalculateLineOffset(int n, Rint64 line, int subLine, Rint64& outLine, int& outSubLine)
{
    if (REditZyq* editor = fPrintEditor ? fPrintEditor : fCurrentEditor)
        return editor->CalculateLineOffset(n, line, subLine, outLine, outSubLine);
    outLine = line + n;
    outSubLine = 0;
    return 0;
}

int TFormEdit::GetDivisionLines() const
{
    return GetSplitEditor()->GetDivisionLines();
}

Rint64 TFormEdit::GetNumRows(int flag)
{
    if (HasTextInterface() && fLinefeeds)
        return fLinefeeds->GetNumRows(flag);
    return GetNumLines();
}

Rint64 TFormEdit::LineToRow(Rint64 line, int subLine)
{
    if (HasTextInterface() && fLinefeeds)
        return fLinefeeds->LineToRow(line, subLine);
    return line;
}

int TFormEdit::RowToLine(Rint64 row, Rint64& line, int& subLine)
{
    if (HasTextInterface() && fLinefeeds)
        return fLinefeeds->RowToLine(row, &line, &subLine);
    line = row;
    subLine = 0;
    return 1;
}

Rint64 TFormEdit::GetSectorSize() const
{
    if (fFile && fFile->GetSectorSize() != 0)
        return fFile->GetSectorSize();
    return fInterface ? fInterface->fSectorSize : 0;
}

Rint64 TFormEdit::GetNumSectors()
{
    const Rint64 fileSectorSize = fFile ? fFile->GetSectorSize() : 0;
    if (fileSectorSize > 0)
        return GetDataSize() / fileSectorSize;
    if (!fInterface || fInterface->fSectorSize <= 0)
        return 0;
    return std::max<Rint64>(GetDataSize() - fInterface->fSectorLinesOffset, 0) / fInterface->fSectorSize;
}

namespace {

// The sector size (a drive's own wins over the profile's) and where sector 0 starts.
void SectorGeometry(RFile* file, const RInterface* profile, Rint64* size, Rint64* first)
{
    *size = file ? file->GetSectorSize() : 0;
    *first = 0;
    if (*size <= 0 && profile) {
        *size = profile->fSectorSize;
        *first = profile->fSectorLinesOffset;
    }
}

} // namespace

Rint64 TFormEdit::GetCursorSector(Rint64* offset)
{
    const Rint64 cursor = GetCursorPos();
    Rint64 size = 0, first = 0;
    SectorGeometry(fFile, fInterface, &size, &first);
    if (size <= 0) {
        // No sectors: everything lies in sector 0.
        if (offset)
            *offset = cursor;
        return 0;
    }
    const Rint64 sector = (cursor - first) / size;
    if (offset)
        *offset = cursor - first - sector * size;
    return sector;
}

void TFormEdit::GotoLine(Rint64 line, int column, int visualColumn, int navReason)
{
    RLinefeeds* linefeeds = GetLinefeeds();
    Rint64 position = 0;
    if (line > 0)
        position = linefeeds ? linefeeds->GetLineAddress(line - 1) : (line - 1) * GetDataWidth();
    if (column > 0) {
        Rint64 found = -1;
        if (visualColumn && linefeeds) {
            const int x = int(GetCharWidth() * (column - 1) + GetSpaceBeforeLine() + 1);
            if (!TextPointToPos(x, line - 1, 0, &found))
                found = -1;
        }
        position = found >= 0 ? found : position + column;
    }
    SetCursor(position, 0, -1, 2, navReason);
    SetSelection(position, 0, 0, -1, 0);
}

void TFormEdit::GotoSector(Rint64 sector, int offset, int navReason)
{
    Rint64 size = 0, first = 0;
    SectorGeometry(fFile, fInterface, &size, &first);
    Rint64 position = first + sector * std::max<Rint64>(size, 0);
    if (offset != -1)
        position += offset;
    SetCursor(position, 0, -1, 2, navReason);
    SetSelection(position, 0, 0, -1, 0);
}

Rint64 TFormEdit::LocalToVirtualAddress(Rint64 address) const
{
    return fFile ? fFile->LocalToVirtualAddress(address) : address;
}

Rint64 TFormEdit::VirtualToLocalAddress(Rint64 address) const
{
    return fFile ? fFile->VirtualToLocalAddress(address) : address;
}

Rint64 TFormEdit::GetVirtualCursorPos() const
{
    return LocalToVirtualAddress(GetCursorPos());
}

Rint64 TFormEdit::GetVirtualSelStart() const
{
    return LocalToVirtualAddress(GetSelStart());
}

Rint64 TFormEdit::GetStartingAddress() const
{
    return fFile ? fFile->GetStartingAddress() : 0;
}

int TFormEdit::SetStartingAddress(Rint64 address, int force)
{
    if (!fFile)
        return 0;
    const int changed = fFile->SetStartingAddress(address);
    if (!changed && !force)
        return 0;
    for (RFileViewBase* view : fFile->GetViews()) {
        auto* document = dynamic_cast<TFormEdit*>(view);
        if (!document)
            continue;
        for (REditZyq* editor : {document->GetMainEditor(), document->GetSplitEditor()})
            editor->SetAddressMap(fFile->GetAddressMap(), 1);
    }
    if (fGrid)
        fGrid->Refresh();
    return 1;
}

void TFormEdit::BuildAddresMapForProcess(RProcess* process)
{
    if (!fFile)
        return;
    RAddressMap* map = fFile->GetAddressMap();
    if (map)
        map->Clear();
    else if (process)
        map = fFile->MakeAddressMap();
    if (!process)
        return;
    for (int i = 0; i < process->GetNumHeaps(); ++i)
        if (const RProcessHeap* heap = process->GetHeap(i))
            map->AddRange(heap->localStart, Rint64(heap->startAddress));
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->SetAddressMap(map, 0);
}

void TFormEdit::CheckUnicodeBOM()
{
    if (!fFile || fCharSetID != kUtf16 || fBOMSize != 2)
        return;
    RCharSet* set = fCharSet ? fCharSet : RCharSet::LocateCharSet(kUtf16, 0);
    unsigned char wanted[4] = {0, 0, 0, 0};
    if (!set || set->GetBOMBytes(wanted, fEndian) != 2)
        return;
    unsigned char head[2] = {0, 0};
    if (fFile->ReadBytes(0, 2, head, 1) != 2 || std::memcmp(head, wanted, 2) == 0)
        return;
    if (fFile->IsReadOnly())
        return;
    if (fFile->ChangeBytes(0, 2, wanted, 0, 1) != 2)
        return;
    if (RUndoStack* undo = fFile->GetUndoStack())
        undo->SetUndoType(fEndian ? kUndoBigEndian : kUndoLittleEndian);
}

void TFormEdit::CheckAddBOMMark()
{
    if (!fFile)
        return;
    ReadBOMSize();
    const int existing = fBOMSize;
    unsigned char mark[8] = {};
    int markSize = 0;
    RCharSet* set = fCharSet ? fCharSet : (fCharSetID >= 0 ? RCharSet::LocateCharSet(fCharSetID, 0) : nullptr);
    if (fInterface && fInterface->fWriteBOM && set)
        markSize = std::max(set->GetBOMBytes(mark, fEndian), 0);
    if (markSize == existing && existing > 0) {
        unsigned char head[8] = {};
        if (fFile->ReadBytes(0, existing, head, 1) == existing && std::memcmp(head, mark, size_t(existing)) == 0)
            return;
    }
    if (existing == 0 && markSize == 0)
        return;
    // Deleting the old mark and inserting the new one undo as one step.
    if (existing > 0)
        fFile->DeleteBytes(0, existing, markSize > 0 ? 0 : 1);
    if (markSize > 0)
        fFile->InsertBytes(0, markSize, mark, 0, 1);
    ReadBOMSize();
    CheckCursorOnBOM();
}

void TFormEdit::EditorSynchronize(Rint64 scrollX, Rint64 line, int)
{
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    if (!link || !link->GetSynchronizing(0) || fSyncingEditors)
        return;
    link->SynchronizedScroll(qobject_cast<REditZyq*>(sender()), scrollX, line, IsTemplate() || IsScript());
}

void TFormEdit::SynchronizedScroll(REditZyq* source, Rint64 scrollX, Rint64 line, int isCode)
{
    if (!isVisible() || (isCode != 0) != (IsTemplate() || IsScript()))
        return;
    FlagGuard guard(fSyncingEditors);
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()}) {
        if (editor == source || (editor == GetSplitEditor() && !IsSplitVisible()))
            continue;
        if (scrollX != 0)
            editor->ScrollX(scrollX);
        if (line != 0)
            editor->ScrollY(int(line), 0, 0, 1, 1);
    }
}

void TFormEdit::SynchronizedTemplateScroll(QWidget* source, Rint64 dx, Rint64 dy)
{
    if (!isVisible() || source == GridAuto)
        return;
    FlagGuard guard(fSyncingGrid);
    if (dx != 0)
        GridAuto->horizontalScrollBar()->setValue(GridAuto->horizontalScrollBar()->value() + int(dx));
    if (dy != 0)
        GridAuto->verticalScrollBar()->setValue(GridAuto->verticalScrollBar()->value() + int(dy));
}
