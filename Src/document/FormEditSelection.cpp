// The document's selection commands: the marks, jumps to the selection's ends, reversing and moving the selection,
// whole words and lines, the saved selection that survives edits, and the status line a selection change shows.

#include "FormEdit.h"
#include "FormSelectBar.h"
#include "RClipboard.h"
#include "RCompile.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RMessages.h"
#include "RUtilNumber.h"
#include "RVariableView.h"
#include "RVariableViewList.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMarkDeletion = 1;
constexpr int kMarkInsertion = 2;

// A mark set on a byte: insertions before it push it on, deletions before it pull it back, and a deletion that
// takes the byte itself clears the mark.
void KeepMarkOnItsByte(Rint64& mark, int kind, Rint64 position, Rint64 size)
{
    if (mark < 0 || position >= mark)
        return;
    if (kind == kMarkInsertion)
        mark += size;
    else if (kind == kMarkDeletion)
        mark = mark < position + size ? -1 : mark - size;
}

} // namespace

void TFormEdit::EditorSelect(int showStatus)
{
    if (!IsActiveDocument() || !fCurrentEditor)
        return;
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    const Rint64 start = GetSelStart();
    const Rint64 size = GetSelSize();
    if (showStatus) {
        QString text;
        if (HasColumnSelection()) {
            text = QString::asprintf("Selected: %lld lines, %d cols", static_cast<long long>(GetNumSelectedLines()),
                                     GetNumSelectedColumns());
        } else if (size > 0 && IsTextMode() && PosToLine(start) != PosToLine(start + size - 1)) {
            text = QString::asprintf("Selected: %lld lines, ", static_cast<long long>(GetNumSelectedLines())) +
                   RFile::OpMessage(nullptr, size, 0);
        } else if (size > 0) {
            text =
                RFile::OpMessage("Selected", size, 0) +
                RFile::RangeMessage(" (Range", LocalToVirtualAddress(start), LocalToVirtualAddress(start + size - 1)) +
                QLatin1Char(')');
        }
        R_ShowStatusMessage(text.left(256));
    }
    if (link) {
        link->UpdateStatusBarPosition();
        link->UpdateStatusBarValue();
        link->UpdateMenuEditCopy();
    }
    if (FormSelectBar && FormSelectBar->isVisible())
        FormSelectBar->UpdateRange();
    // Every selection is offered as the primary selection; the clipboard reads it from here only when asked.
    RClipboard* clipboard = link ? link->GetClipboard() : nullptr;
    if (clipboard && size > 0) {
        const int previous = clipboard->GetCurrentSlot();
        clipboard->SetCurrentSlot(RClipboard::kSelectionSlot);
        clipboard->PromiseClipboardData(-1, this, fCharSetID, GetEndian(), IsTextMode() ? 1 : 0,
                                        HasColumnSelection() ? GetSelColumnSize() : 0, -1);
        clipboard->SetSelectionOwner(this);
        clipboard->SetCurrentSlot(previous);
    }
}

void TFormEdit::MarkSelection(int end)
{
    if (!fCurrentEditor)
        return;
    const Rint64 selStart = GetSelStart();
    const Rint64 selSize = GetSelSize();
    if (!end) {
        const Rint64 position = selSize > 0 ? selStart : GetCursorPos();
        fMarkStart = position;
        if (fMarkEnd >= 0 && fMarkEnd > position) {
            SetSelection(position, fMarkEnd - position, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
            SetCursor(position, 0, -1, REditZyq::kScrollMinimal, -1);
            return;
        }
        SetSelection(position, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
        SetCursor(position, 0, -1, REditZyq::kScrollMinimal, -1);
        R_ShowStatusMessage(QStringLiteral("Marked start of selection."));
        return;
    }
    const Rint64 position = selSize > 0 ? selStart + selSize : GetCursorPos();
    fMarkEnd = position;
    if (fMarkStart >= 0 && fMarkStart < position) {
        SetSelection(fMarkStart, position - fMarkStart, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
        SetCursor(position, 0, -1, REditZyq::kScrollMinimal, -1);
        return;
    }
    SetSelection(position, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    SetCursor(position, 0, -1, REditZyq::kScrollMinimal, -1);
    R_ShowStatusMessage(QStringLiteral("Marked end of selection."));
}

void TFormEdit::UpdateMarkSelection(int kind, Rint64 position, Rint64 size)
{
    KeepMarkOnItsByte(fMarkStart, kind, position, size);
    KeepMarkOnItsByte(fMarkEnd, kind, position, size);
}

void TFormEdit::GotoSelection(int end)
{
    if (!fCurrentEditor)
        return;
    const Rint64 selSize = GetSelSize();
    Rint64 target = -1;
    const char* label = nullptr;
    if (selSize > 0) {
        target = end ? GetSelStart() + selSize : GetSelStart();
        label = end ? "end" : "start";
    } else {
        target = end ? fMarkEnd : fMarkStart;
        label = end ? "mark end" : "mark start";
    }
    if (target < 0) {
        R_ShowStatusWarning(QStringLiteral("Could not jump to selection since no selection exists."));
        return;
    }
    if (target > GetDataSize()) {
        R_ShowStatusWarning(QStringLiteral("Byte position out of range."));
        return;
    }
    // Moving the cursor alone would drop the selection in the widget; it is put back as it was.
    const Rint64 selStart = GetSelStart();
    SetCursor(target, 0, -1, REditZyq::kScrollMinimal, -1);
    if (selSize > 0)
        SetSelection(selStart, selSize, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    const Rint64 address = LocalToVirtualAddress(target);
    char text[256];
    R_SPrintfHex(text, sizeof text, "Jumped to selection %s %lld [%llXh]", label, static_cast<long long>(address),
                 static_cast<unsigned long long>(address));
    R_ShowStatusMessage(QString::fromLatin1(text));
}

void TFormEdit::ReverseSelection()
{
    const Rint64 selSize = GetSelSize();
    if (!fCurrentEditor || selSize <= 0) {
        R_ShowStatusMessage(QStringLiteral("No selection has been made. Could not reverse selection."));
        return;
    }
    const Rint64 selStart = GetSelStart();
    const Rint64 target = GetCursorPos() == selStart ? selStart + selSize : selStart;
    SetCursor(target, 0, -1, REditZyq::kScrollMinimal, -1);
    SetSelection(selStart, selSize, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
}

int TFormEdit::MoveSelection(int forward)
{
    const Rint64 size = GetSelSize();
    if (!fCurrentEditor || !fFile || size <= 0) {
        R_ShowStatusMessage(QStringLiteral("Could not move selection since no bytes were selected."));
        return -1;
    }
    const Rint64 start = GetSelStart();
    Rint64 distance = forward ? size : -size;
    if (start + distance < 0)
        distance = -start;
    if (start + distance + size > fFile->GetSize())
        distance = fFile->GetSize() - start - size;
    const Rint64 cursor = GetCursorPos();
    SetCursor(cursor + distance, 0, -1, REditZyq::kScrollMinimal, -1);
    SetSelection(start + distance, size, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
    R_ShowStatusMessage(QString::asprintf("Moved selection to address %lld [%llXh]",
                                          static_cast<long long>(start + distance),
                                          static_cast<unsigned long long>(start + distance)));
    return 0;
}

int TFormEdit::ExpandRangeByLines(Rint64* start, Rint64* size)
{
    const Rint64 oldEnd = *start + *size;
    const Rint64 newStart = PosToStartOfLine(*start);
    Rint64 newEnd = oldEnd;
    if (!(oldEnd > newStart && PosToStartOfLine(oldEnd) == oldEnd))
        newEnd = PosToEndOfLine(oldEnd);
    *start = newStart;
    *size = std::max<Rint64>(newEnd - newStart, 0);
    return 1;
}

void TFormEdit::SelectByWord()
{
    if (fCurrentEditor)
        fCurrentEditor->SelectByWord();
}

void TFormEdit::SelectByLine()
{
    if (fCurrentEditor)
        fCurrentEditor->SelectByLine();
}

Rint64 TFormEdit::GetNumSelectedLines()
{
    const Rint64 size = GetSelSize();
    if (!fCurrentEditor || (size <= 0 && !HasColumnSelection()))
        return 0;
    const Rint64 start = GetSelStart();
    const Rint64 last = HasColumnSelection() ? start + size : start + size - 1;
    if (!HasTextInterface()) {
        const int width = std::max(GetDataWidth(), 1);
        return last / width - start / width + 1;
    }
    return PosToLine(last) - PosToLine(start) + 1;
}

int TFormEdit::HasColumnSelection() const
{
    return fCurrentEditor && fCurrentEditor->HasColumnSelection() ? 1 : 0;
}

double TFormEdit::GetSelColumnStart() const
{
    return fCurrentEditor ? fCurrentEditor->GetColumnLeft() : -1.0;
}

double TFormEdit::GetSelColumnSize() const
{
    return fCurrentEditor ? fCurrentEditor->GetColumnWidth() : -1.0;
}

int TFormEdit::GetNumSelectedColumns() const
{
    const double width = GetSelColumnSize();
    if (width < 0)
        return 0;
    if (!HasTextInterface())
        return int(width);
    const double charWidth = GetCharWidth();
    return charWidth > 0 ? int(std::lround(width / charWidth)) : 0;
}

bool TFormEdit::ExpandSelectionByTemplate(Rint64 start, Rint64 size, Rint64* newStart, Rint64* newSize)
{
    if (!fTemplate || fTemplate->running.load())
        return false;
    RVariableViewList* path = fTemplate->CreateFindViews();
    fTemplate->FindVariableAtPos(start, path);
    const Rint64 end = start + size;
    for (int i = path->GetCount() - 1; i >= 0; --i) {
        const RVariableView* view = path->GetRow(i);
        const Rint64 viewEnd = view->start + view->size;
        if (view->start <= start && viewEnd >= end && (view->start < start || viewEnd > end)) {
            *newStart = view->start;
            *newSize = view->size;
            return true;
        }
    }
    return false;
}

void TFormEdit::SaveSelection()
{
    fSavedSelStart = GetSelStart();
    fSavedSelSize = GetSelSize();
    fSavedCursor = GetCursorPos();
    fSelectionSaved = true;
}

void TFormEdit::RestoreSelection()
{
    if (!fSelectionSaved)
        return;
    SetCursor(fSavedCursor, 0, -1, REditZyq::kScrollMinimal, -1);
    if (fSavedSelSize > 0)
        SetSelection(fSavedSelStart, fSavedSelSize, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    else
        SetSelection(fSavedCursor, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    fSelectionSaved = false;
}

void TFormEdit::UpdateSavedSelection(int kind, Rint64 position, Rint64 size)
{
    if (!fSelectionSaved || size <= 0)
        return;
    Rint64& start = fSavedSelStart;
    Rint64& length = fSavedSelSize;
    if (kind == kMarkDeletion) {
        const Rint64 deletedEnd = position + size;
        if (fSavedCursor > position)
            fSavedCursor = fSavedCursor < deletedEnd ? position : fSavedCursor - size;
        const Rint64 end = start + length;
        if (start >= deletedEnd) {
            start -= size;
        } else if (start > position) {
            // Starts inside the deleted range: only its part after the range stays.
            length = std::max<Rint64>(end - deletedEnd, 0);
            start = position;
        } else if (end > position) {
            length -= std::min(end, deletedEnd) - position;
        }
    } else if (kind == kMarkInsertion) {
        if (fSavedCursor > position)
            fSavedCursor += size;
        if (start > position)
            start += size;
        else if (start + length > position)
            length += size;
    }
}
