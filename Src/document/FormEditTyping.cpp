// Turns the editors' edit requests into changes of the document's file: typed digits and characters, Delete and
// Backspace, Delete Word, Tab, input-method compositions, and blocks of bytes made elsewhere. Every compound edit
// writes its earlier records joined (undo mode 0) and its last one closing the step (1), so one Undo takes it all.

#include "FormEdit.h"
#include "RConfig.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFormatLink.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RMessages.h"
#include "RUndoStack.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <mutex>

namespace {

// Room for one encoded character plus the indentation a new line may carry.
constexpr int kTypedCapacity = 256;
constexpr int kTypedBuffer = kTypedCapacity + 16;

const RConfigSettings& Settings()
{
    static const RConfigSettings defaults;
    return gConfig ? static_cast<const RConfigSettings&>(*gConfig) : defaults;
}

void ShowInserted(Rint64 count, int warn)
{
    const QString text = RFile::OpMessage("Inserted", count, 0);
    if (warn)
        R_ShowStatusWarning(text);
    else
        R_ShowStatusMessage(text);
}

} // namespace

void TFormEdit::SetActiveTemplate(const QString& path, int chosen)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(fActiveTemplateLock);
        changed = fActiveTemplate != path;
        fActiveTemplate = path;
    }
    if (chosen)
        fTemplateChosen = 1;
    // The file bar names the template it runs.
    if (changed)
        ApplyFileBar();
    // A text view without a syntax names its template in the status bar.
    if (QThread::currentThread() == thread() && IsActiveDocument())
        if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
            link->UpdateStatusBarSyntax();
}

void TFormEdit::SetActiveScript(const QString& path, int chosen)
{
    const bool changed = fActiveScript != path;
    fActiveScript = path;
    if (chosen)
        fScriptChosen = 1;
    if (changed)
        ApplyFileBar();
}

QString TFormEdit::GetActiveTemplate() const
{
    std::lock_guard<std::mutex> lock(fActiveTemplateLock);
    return fActiveTemplate;
}

int TFormEdit::CalculateAutoIndentMode() const
{
    const QString name = QFileInfo(GetActiveTemplate()).completeBaseName().toUpper();
    if (name == QLatin1String("CPP") || name == QLatin1String("ZYQ"))
        return 1;
    if (name == QLatin1String("PYTHON"))
        return 2;
    return 0;
}

int TFormEdit::AppendAutoIndent(Ruint64 pos, int subPos, uchar* bytes, int& count)
{
    if (!fInterface || !fInterface->fAutoIndent)
        return 0;
    return fCurrentEditor->CalculateAutoIndent(Rint64(pos), subPos, bytes, CalculateAutoIndentMode(), count,
                                               kTypedCapacity, 0, fInterface->fInsertSpaces ? 0 : 1);
}

uchar TFormEdit::ReadOldByte(Rint64 pos)
{
    // The window is refilled at the next paint; until then it may hold the bytes from before the last edit.
    if (fData && !fDataDirty.load() && pos >= fDataStart && pos < fDataStart + fDataSize)
        return fData[size_t(pos - fDataStart)];
    uchar old = 0;
    fFile->ReadBytes(pos, 1, &old, 1);
    return old;
}

void TFormEdit::TagUndoStep(int type)
{
    {
        std::lock_guard<std::recursive_mutex> lock(fFile->GetByteLock());
        RUndoStack* stack = fFile->GetUndoStack();
        if (!stack)
            return;
        stack->SetUndoType(type);
    }
    // The Undo command names the step by its new type.
    UpdateMenuEditUndo();
}

void TFormEdit::EditorEdit(Ruint64 Pos, int SubPos, QChar c, int Type, int& count, bool& Cancel)
{
    count = 1;
    if (!fFile || !fCurrentEditor)
        return;
    if (fFile->CheckReadOnly(0)) {
        Cancel = true;
        return;
    }
    if (fCurrentEditor->HasColumnSelection()) {
        EditorEditColumns(Pos, SubPos, c, Type, count, Cancel);
        return;
    }
    bool done = false;
    if (fCurrentEditor->GetSelSize() > 0) {
        done = TypeOverSelection(Pos, SubPos, c, Type, count);
    } else {
        const Rint64 pos = Rint64(Pos);
        const Rint64 size = fFile->GetSize();
        bool insert = pos >= size || (GetInsertMode() && SubPos == 0);
        if (!insert && IsTextMode() && fLinefeeds) {
            // Typing over a line break would join lines: the character goes in front of it.
            Rint64 breakStart = 0;
            int breakWidth = 0;
            insert = c.unicode() == 10 || (fLinefeeds->GetEndOfLine(pos, &breakStart, &breakWidth) && breakWidth > 0 &&
                                           pos >= breakStart && pos < breakStart + breakWidth);
        }
        if (insert)
            done = TypeInsert(Pos, c, Type, count);
        else if (IsTextMode())
            done = TypeOverwriteText(Pos, c, count);
        else
            done = TypeOverwriteHex(Pos, SubPos, c, Type, count);
    }
    if (!done)
        Cancel = true;
}

bool TFormEdit::TypeOverSelection(Ruint64 pos, int subPos, QChar c, int type, int& count)
{
    uchar bytes[kTypedBuffer] = {};
    int n = 1;
    // A digit starts from the byte value 0. When no bytes can be made the selection stays as it is.
    if (!fCurrentEditor->ChangeByte(c, 0, type, 0, bytes, &n) || n <= 0)
        return false;
    const int indented = c.unicode() == 10 ? AppendAutoIndent(pos, subPos, bytes, n) : 0;
    const Rint64 start = fCurrentEditor->GetSelStart();
    const Rint64 size = fCurrentEditor->GetSelSize();
    if (size != n) {
        if (!fFile->CheckCanInsertBytes(0) || !fFile->CheckCanDeleteBytes(0))
            return false;
        if (fFile->DeleteBytes(start, size, 0) <= 0)
            return false;
        R_ShowStatusMessage(RFile::OpMessage("Deleted", size, 0));
        fFile->InsertBytes(start, n, bytes, 0, 1);
    } else {
        if (fFile->ChangeBytes(start, n, bytes, 0, 1) <= 0)
            return false;
        R_ClearStatusMessage();
    }
    count = n;
    SetCursor(start, 0, -1, REditZyq::kScrollNone, -1);
    SetSelection(start, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    fCurrentEditor->SetAfterIndent(indented);
    return true;
}

bool TFormEdit::TypeInsert(Ruint64 pos, QChar c, int type, int& count)
{
    if (!fFile->CheckCanInsertBytes(0))
        return false;
    uchar bytes[kTypedBuffer] = {};
    int n = 1;
    if (!fCurrentEditor->ChangeByte(c, 0, type, 0, bytes, &n) || n <= 0)
        return false;
    const int indented = c.unicode() == 10 ? AppendAutoIndent(pos, 0, bytes, n) : 0;
    if (fFile->InsertBytes(Rint64(pos), n, bytes, 0, 1) <= 0)
        return false;
    count = n;
    if (!IsTextMode())
        ShowInserted(n, Settings().fWarnOnInsert);
    fCurrentEditor->SetAfterIndent(indented);
    return true;
}

bool TFormEdit::TypeOverwriteText(Ruint64 upos, QChar c, int& count)
{
    uchar bytes[kTypedBuffer] = {};
    int n = 0;
    if (!fCurrentEditor->CharToBytes(c, bytes, &n) || n <= 0)
        return false;
    const Rint64 pos = Rint64(upos);
    Rint64 start = pos;
    Rint64 length = 0;
    if (!fCurrentEditor->GetCharBounds(pos, start, length) || length <= 0) {
        start = pos;
        length = std::min<Rint64>(std::max(1, fCurrentEditor->GetBytesPerChar()), fFile->GetSize() - pos);
    }
    if (length == n) {
        if (fFile->ChangeBytes(start, n, bytes, 0, 1) <= 0)
            return false;
    } else {
        if (!fFile->CheckCanInsertBytes(0) || !fFile->CheckCanDeleteBytes(0))
            return false;
        if (fFile->DeleteBytes(start, length, 0) <= 0)
            return false;
        fFile->InsertBytes(start, n, bytes, 0, 1);
    }
    count = n;
    R_ClearStatusMessage();
    return true;
}

bool TFormEdit::TypeOverwriteHex(Ruint64 upos, int subPos, QChar c, int type, int& count)
{
    const Rint64 pos = Rint64(upos);
    uchar bytes[kTypedBuffer] = {};
    int n = 1;
    if (!fCurrentEditor->ChangeByte(c, subPos, type, ReadOldByte(pos), bytes, &n) || n <= 0)
        return false;
    const Rint64 size = fFile->GetSize();
    if (pos + n > size) {
        // A character wider than what is left: the file first grows by zero bytes, then all of it is changed.
        if (!fFile->CheckCanInsertBytes(0))
            return false;
        if (fFile->InsertBytes(size, pos + n - size, nullptr, 0, 0) <= 0)
            return false;
    }
    if (fFile->ChangeBytes(pos, n, bytes, 0, 1) <= 0)
        return false;
    count = n;
    R_ClearStatusMessage();
    return true;
}

void TFormEdit::DeleteRange(Rint64 start, Rint64 size, int undo, int showMessage)
{
    SetCursor(start, 0, -1, REditZyq::kScrollNone, -1);
    SetSelection(start, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    const Rint64 deleted = fFile->DeleteBytes(start, size, undo);
    if (showMessage && deleted > 0)
        R_ShowStatusMessage(RFile::OpMessage("Deleted", deleted, 0));
    // Under word wrap the cursor may now sit on another row of its line.
    if (IsTextMode() && fWordWrap && fCurrentEditor)
        fCurrentEditor->UpdateCursorAttributes(1);
}

void TFormEdit::EditorDelete(int undo, int autoIndentActive)
{
    if (!fFile || !fCurrentEditor || fFile->CheckReadOnly(0))
        return;
    const bool text = IsTextMode();
    if (!text && !GetInsertMode() && !Settings().fDeleteInOverwrite) {
        R_ShowStatusWarning(QStringLiteral("Delete not allowed in overwrite mode."));
        return;
    }
    if (!fFile->CheckCanDeleteBytes(0))
        return;
    if (fCurrentEditor->HasColumnSelection()) {
        EditorDeleteColumns(GetSelColumnStart(), GetSelColumnSize(), undo ? 1 : 0, 1);
        return;
    }

    const Rint64 dataSize = fFile->GetSize();
    const Rint64 cursor = fCurrentEditor->GetCursorPos();
    Rint64 start = fCurrentEditor->GetSelStart();
    Rint64 size = fCurrentEditor->GetSelSize();
    if (size <= 0) {
        if (!text) {
            start = cursor;
            size = fCurrentEditor->IsEditingUnicode(-1) ? 2 : 1;
        } else if (autoIndentActive) {
            uchar unused[8];
            int length = 0;
            if (!fCurrentEditor->CalculateAutoIndent(cursor, 0, unused, 0, length, 0, 1, 0) || length <= 0)
                return;
            start = cursor - length;
            size = length;
        } else {
            if (!fCurrentEditor->GetCharBounds(cursor, start, size) || size <= 0) {
                start = cursor;
                size = std::max(1, fCurrentEditor->GetBytesPerChar());
            }
        }
        if (text && fLinefeeds) {
            // A line break goes as a whole, so CR LF is never split.
            Rint64 breakStart = 0;
            int breakWidth = 0;
            if (fLinefeeds->GetEndOfLine(start, &breakStart, &breakWidth) && breakWidth > 0 && start >= breakStart &&
                start < breakStart + breakWidth) {
                start = breakStart;
                size = breakWidth;
            }
        }
    }
    if (start < 0 || start >= dataSize)
        return;
    size = std::min(size, dataSize - start);
    DeleteRange(start, size, undo, !text || size > std::max(1, fCurrentEditor->GetBytesPerChar()));
}

void TFormEdit::EditorDeleteWord(int forward)
{
    if (!fFile || !fCurrentEditor)
        return;
    if (IsTextMode() && !fCurrentEditor->HasColumnSelection() && fCurrentEditor->GetSelSize() <= 0) {
        if (fFile->CheckReadOnly(0) || !fFile->CheckCanDeleteBytes(0))
            return;
        const Rint64 cursor = fCurrentEditor->GetCursorPos();
        const Rint64 boundary = fCurrentEditor->ScanTextLineNextChar(cursor, forward ? 1 : -1);
        const Rint64 start = std::min(cursor, boundary);
        const Rint64 end = std::min(std::max(cursor, boundary), fFile->GetSize());
        if (end > start)
            DeleteRange(start, end - start, 1, 1);
        return;
    }
    EditorDelete(1, 0);
}

void TFormEdit::EditorProcessTab(int backwards)
{
    if (!fFile || !fCurrentEditor)
        return;
    if (IsTextMode()) {
        if (RFormatLink* format = R_GetFormatLink())
            format->Indent(this, backwards, 1);
        return;
    }
    MoveTabFocus(backwards);
}

void TFormEdit::MoveTabFocus(int backwards)
{
    // The ring: split view left and right, main view left and right, template results.
    constexpr int kSlots = 5;
    constexpr int kGrid = 4;
    const bool split = IsSplitVisible();
    const bool right = fInterface ? fInterface->fTypeRight != -1 : GetMainEditor()->GetTypeRight() != -1;
    const bool grid = IsTemplateVisible(1);
    const bool present[kSlots] = {split, split && right, true, right, grid};

    int current = 2;
    if (fGridFocused)
        current = kGrid;
    else
        current = (fCurrentEditor == GetSplitEditor() ? 0 : 2) + (fCurrentEditor->GetCursorArea() == 1 ? 1 : 0);
    int next = current;
    for (int step = 0; step < kSlots; ++step) {
        next = (next + (backwards ? kSlots - 1 : 1)) % kSlots;
        if (present[next])
            break;
    }
    if (next == kGrid) {
        GridAuto->setFocus(Qt::OtherFocusReason);
        fGridFocused = true;
        return;
    }
    REditZyq* editor = next < 2 ? GetSplitEditor() : GetMainEditor();
    editor->setFocus(Qt::OtherFocusReason);
    // The focus event may come later (or never, in an inactive window): the ring moves on from here either way.
    fCurrentEditor = editor;
    fGridFocused = false;
    editor->SetCursor(editor->GetCursorPos(), 0, 0, next % 2, REditZyq::kScrollMinimal, 1);
}

void TFormEdit::EditorInputMethodEditRemove(Rint64 pos, Rint64 size, int undo, bool& Cancel)
{
    if (!fFile)
        return;
    if (fFile->CheckReadOnly(0) || !fFile->CheckCanDeleteBytes(0)) {
        Cancel = true;
        return;
    }
    const Rint64 dataSize = fFile->GetSize();
    if (pos < 0 || pos >= dataSize || size <= 0)
        return;
    if (fFile->DeleteBytes(pos, std::min(size, dataSize - pos), undo) <= 0)
        Cancel = true;
}

void TFormEdit::EditorInputMethodEditInsert(Rint64 pos, uchar* data, int size, int undo, bool& Cancel)
{
    if (!fFile)
        return;
    if (fFile->CheckReadOnly(0) || !fFile->CheckCanInsertBytes(0) || size <= 0 ||
        fFile->InsertBytes(pos, size, data, 0, undo) <= 0)
        Cancel = true;
}

int TFormEdit::EditorInsertData(const uchar* data, int size, int insertUndoType, int overwriteUndoType)
{
    if (!fFile || !fCurrentEditor || !data || size <= 0)
        return -1;
    if (fFile->CheckReadOnly(0))
        return -1;
    const Rint64 selSize = fCurrentEditor->GetSelSize();
    const Rint64 start = selSize > 0 ? fCurrentEditor->GetSelStart() : fCurrentEditor->GetCursorPos();
    const bool fits = start + size <= fFile->GetSize();
    if ((!fFile->CanInsertBytes() || selSize == size) && fits) {
        const Rint64 written = fFile->ChangeBytes(start, size, data, 0, 1);
        return FinishBlockWrite(start, written, selSize > 0, "Overwrote", overwriteUndoType);
    }
    if (!fFile->CheckCanInsertBytes(0))
        return -1;
    if (selSize > 0 && fFile->DeleteBytes(start, selSize, 0) <= 0)
        return -1;
    const Rint64 inserted = fFile->InsertBytes(start, size, data, 0, 1);
    return FinishBlockWrite(start, inserted, selSize > 0, "Inserted", insertUndoType);
}

// After a block went in: the cursor behind it, the block selected when it replaced a selection, the message and
// the undo step's name. The count written, or -1 when nothing was.
int TFormEdit::FinishBlockWrite(Rint64 start, Rint64 written, bool replacedSelection, const char* verb, int undoType)
{
    if (written <= 0)
        return -1;
    SetCursor(start + written, 0, -1, REditZyq::kScrollMinimalAtOnce, -1);
    SetSelection(replacedSelection ? start : start + written, replacedSelection ? written : 0, 0, -1, REditZyq::kNoX,
                 REditZyq::kNoX);
    R_ShowStatusMessage(RFile::OpMessage(verb, written, 0));
    TagUndoStep(undoType);
    return int(written);
}

void TFormEdit::InsertBytes(Rint64 pos, Rint64 size, uchar fill)
{
    if (!fFile || !fCurrentEditor || !fFile->CheckCanInsertBytes(0))
        return;
    const Rint64 inserted = fFile->InsertBytes(pos, size, nullptr, fill, 1);
    if (inserted <= 0)
        return;
    TagUndoStep(7);
    SetCursor(pos, 0, -1, REditZyq::kScrollMinimalAtOnce, -1);
    SetSelection(pos, inserted, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    R_ShowStatusMessage(RFile::OpMessage("Inserted", inserted, 0));
}
