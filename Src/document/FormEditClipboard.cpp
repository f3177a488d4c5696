// Cut, Copy and Paste of a document through the main window's clipboard manager.

#include "FormEdit.h"
#include "RClipboard.h"
#include "RClipboardGeneric.h"
#include "RConfig.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RMessages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const RConfigSettings& Settings()
{
    static const RConfigSettings defaults;
    return gConfig ? static_cast<const RConfigSettings&>(*gConfig) : defaults;
}

RClipboard* Clipboard()
{
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    return link ? link->GetClipboard() : nullptr;
}

// Character-set ids the paste converts between.
constexpr int kAnsiCharSet = 1;
constexpr int kUnicodeCharSet = 4;
constexpr int kUtf8CharSet = 20;

} // namespace

int TFormEdit::EditorCopy(int format)
{
    const Rint64 start = GetSelStart();
    const Rint64 size = GetSelSize();
    if (!fFile || size <= 0) {
        R_ShowStatusMessage(QStringLiteral("No bytes selected."));
        return 0;
    }
    RClipboard* clipboard = Clipboard();
    RFile* target = clipboard ? clipboard->GetCurrentClipboardFile() : nullptr;
    if (!target)
        return -1;
    const int textFlag = IsTextMode() ? 1 : 0;
    const double column = HasColumnSelection() ? GetSelColumnSize() : 0;
    if (format < 0) {
        if (HasColumnSelection()) {
            if (EditorCopyColumns(target) <= 0)
                return -1;
        } else if (fFile->CopyToFile(start, size, target, 1) != size) {
            return -1;
        }
        R_ShowStatusMessage(RFile::OpMessage("Copied", target->GetSize(), 0));
        const int convert = Settings().fCopyAsHexText ? CalculateClipboardAutoConvertFormat() : -1;
        clipboard->PromiseClipboardData(-1, this, fCharSetID, GetEndian(), textFlag, column, convert);
    } else if (HasColumnSelection()) {
        // The rectangle's bytes first, then exported from there onto the slot itself.
        if (EditorCopyColumns(target) <= 0 || ExportToFile(target, 0, target->GetSize(), format, target) != 0)
            return -1;
        R_ShowStatusMessage(RFile::OpMessage("Copied", target->GetSize(), 0));
        clipboard->PromiseClipboardData(format, this, kUtf8CharSet, GetEndian(), textFlag, column, -1);
    } else {
        if (ExportToFile(fFile, start, size, format, target) != 0)
            return -1;
        R_ShowStatusMessage(RFile::OpMessage("Copied", target->GetSize(), 0));
        // Exported text is UTF-8 whatever the document's character set.
        clipboard->PromiseClipboardData(format, this, kUtf8CharSet, GetEndian(), textFlag, 0, -1);
    }
    return 1;
}

void TFormEdit::EditorCut(int undo)
{
    const Rint64 size = GetSelSize();
    if (!fFile || size <= 0) {
        R_ShowStatusMessage(QStringLiteral("No bytes selected."));
        return;
    }
    if (fFile->CheckReadOnly(0) || !fFile->CheckCanDeleteBytes(1))
        return;
    if (EditorCopy(-1) <= 0)
        return;
    EditorDelete(undo, 0);
    R_ShowStatusMessage(RFile::OpMessage("Cut", size, 0));
}

int TFormEdit::EditorPaste(int format, int undo, const QString& type, Rint64 position, int noOverwrite)
{
    RClipboard* clipboard = Clipboard();
    if (!fFile || !fCurrentEditor || !clipboard || fFile->CheckReadOnly(0))
        return -1;

    // A paste at a given position takes the primary selection.
    const int previousSlot = clipboard->GetCurrentSlot();
    if (position >= 0)
        clipboard->SetCurrentSlot(RClipboard::kSelectionSlot);
    unsigned char* raw = nullptr;
    RFile* source = nullptr;
    Rint64 size = 0;
    int charSet = -1;
    int byteOrder = 0;
    double column = 0;
    QString chosen = type;
    clipboard->ReadClipboardData(&raw, &source, &size, &charSet, &byteOrder, &column, chosen);
    const int readSlot = clipboard->GetCurrentSlot();
    if (position >= 0)
        clipboard->SetCurrentSlot(previousSlot);
    std::unique_ptr<unsigned char, decltype(&std::free)> data(raw, &std::free);
    if (!data && !source) {
        R_ShowStatusWarning(QStringLiteral("No data could be read from the clipboard."));
        return -1;
    }

    // Hex views take the bytes as they are; text views get them in their own character set. The auto-convert
    // format of a copy only shapes what other programs are given: here the bytes come back as they were copied.
    const bool hexProfile = !HasTextInterface();
    // A hex view's column copy holds its rows back to back; a text view takes them as one line per row.
    double width = column;
    if (column >= 1 && !hexProfile && readSlot != RClipboard::kSelectionSlot &&
        chosen == QLatin1String("application/zyqeditor-binary") && !clipboard->GetSlot(readSlot).textFlag) {
        std::vector<unsigned char> rows;
        if (!RClipboardGeneric::ColumnRowsWithBreaks(source, data.get(), size, Rint64(column),
                                                     charSet >= 0 ? charSet : int(fCharSetID), byteOrder, rows))
            return -1;
        auto* lines = static_cast<unsigned char*>(std::malloc(std::max<size_t>(rows.size(), 1)));
        if (!lines) {
            R_ShowStatusWarning(QStringLiteral("Out of memory on clipboard operation."));
            return -1;
        }
        std::memcpy(lines, rows.data(), rows.size());
        data.reset(lines);
        size = Rint64(rows.size());
        source = nullptr;
        width = 0;
    }
    int targetSet = hexProfile ? -1 : GetCharSetID();
    if (format >= 0 && !hexProfile && targetSet == kUnicodeCharSet)
        targetSet = kAnsiCharSet;
    const bool convertSet = targetSet >= 0 && charSet >= 0 &&
                            (charSet != targetSet || (charSet == kUnicodeCharSet && byteOrder != GetEndian()));
    if (format >= 0 || convertSet) {
        Rint64 convertedSize = 0;
        unsigned char* converted =
            clipboard->ClipboardConvertData(-1, source, data.get(), size, format, &convertedSize, charSet, byteOrder,
                                            convertSet ? targetSet : -1, GetEndian(), this);
        // The clipboard has told the user why.
        if (!converted)
            return -1;
        data.reset(converted);
        source = nullptr;
        size = convertedSize;
    }

    const Rint64 selSize = fCurrentEditor->GetSelSize();
    const Rint64 fileSize = fFile->GetSize();
    Rint64 start = 0;
    Rint64 replaced = 0;
    bool overwrite = false;
    if (position >= 0) {
        start = position;
    } else if (selSize > 0) {
        start = fCurrentEditor->GetSelStart();
        replaced = selSize;
        overwrite = true;
    } else {
        start = fCurrentEditor->GetCursorPos();
        overwrite = !GetInsertMode() && !Settings().fAlwaysInsert && !noOverwrite && !IsTextMode();
        if (overwrite)
            replaced = std::min(size, fileSize - start);
    }
    if (!(overwrite && replaced == size) && !fFile->CheckCanInsertBytes(1))
        return -1;
    if (size <= 0) {
        R_ShowStatusMessage(QStringLiteral("No data on clipboard to paste."));
        return 0;
    }

    const bool columnSelection = HasColumnSelection() != 0;
    if (column > 0 || fColumnMode || columnSelection) {
        // Column data, column mode or a rectangle: the rows take the data.
        const double startColumn = columnSelection
                                       ? GetSelColumnStart()
                                       : fCurrentEditor->PosToColumn(start, 0, fCurrentEditor->GetCursorArea());
        if (overwrite && replaced > 0 && columnSelection && IsTextMode())
            EditorDeleteColumns(GetSelColumnStart(), GetSelColumnSize(), 0, 2);
        SetKeepBookmarks(overwrite && replaced == size && !columnSelection ? 1 : 0);
        const int written = EditorPasteColumns(start, size, source, data.get(), startColumn, width, 0, 1);
        SetKeepBookmarks(0);
        return written;
    }

    // An overwrite of the same length leaves the bookmarks where they are.
    SetKeepBookmarks(overwrite && replaced == size ? 1 : 0);
    if (overwrite && replaced > 0 && fFile->DeleteBytes(start, replaced, 0, 1) <= 0) {
        SetKeepBookmarks(0);
        return -1;
    }
    const Rint64 written = source ? fFile->InsertFromFile(start, size, source, undo, 1)
                                  : fFile->InsertBytes(start, size, data.get(), 0, undo, 1);
    SetKeepBookmarks(0);
    if (written <= 0)
        return -1;

    if (position >= 0) {
        // The view's own selection moves over what was inserted in front of it.
        fCurrentEditor->UpdateSelection(kEditInsert, start, written);
    } else {
        SetCursor(start + written, 0, -1, REditZyq::kScrollMinimalAtOnce, -1);
        const bool select = Settings().fSelectAfterPaste && !IsTextMode();
        SetSelection(select ? start : start + written, select ? written : 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    }
    const bool overwroteAtCursor = overwrite && selSize <= 0;
    const QString text = RFile::OpMessage(overwroteAtCursor ? "Overwrote" : "Inserted", written, 0);
    if (!overwroteAtCursor && selSize <= 0 && start < fileSize && Settings().fWarnOnInsert && !IsTextMode())
        R_ShowStatusWarning(text);
    else
        R_ShowStatusMessage(text);
    TagUndoStep(5);
    return int(written > 0x7fffffff ? 0x7fffffff : written);
}
