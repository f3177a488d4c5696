// What the file engine and the interpreter ask of a view about positions: cursor, selection, data size,
// byte order and the byte-order mark. Calls from other threads reach the editors through the document's
// queued signals.

#include "FormEdit.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RMainThreadCall.h"
#include "RMiniMap.h"
#include "RScrollAreaZyq.h"

#include <QThread>

namespace {

constexpr int kUtf16 = 4;
constexpr int kUtf8 = 20;

} // namespace

Rint64 TFormEdit::GetCursorPos() const
{
    return fCurrentEditor ? fCurrentEditor->GetCursorPos() : 0;
}

Rint64 TFormEdit::GetSelStart() const
{
    return fCurrentEditor ? fCurrentEditor->GetSelStart() : 0;
}

Rint64 TFormEdit::GetSelSize() const
{
    return fCurrentEditor ? fCurrentEditor->GetSelSize() : 0;
}

void TFormEdit::SetCursor(Rint64 position, int subPos, int area, int scroll, int navReason)
{
    if (QThread::currentThread() != thread()) {
        emit onSetCursor(position, subPos, area, scroll, navReason);
        return;
    }
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    if (navReason != -1 && link)
        link->PushNavigationHistory(this, GetCursorPos(), 0);
    fCurrentEditor->SetCursor(position, subPos, 0, area == -1 ? fCurrentEditor->GetCursorArea() : area, scroll, 1);
    if (navReason != -1 && link)
        link->PushNavigationHistory(this, position, navReason);
}

void TFormEdit::On_SetCursor(qint64 pos, int subPos, int area, int scroll, int navReason)
{
    SetCursor(pos, subPos, area, scroll, navReason);
}

void TFormEdit::SetSelection(Rint64 start, Rint64 size, int scroll, int editor, int)
{
    if (QThread::currentThread() != thread()) {
        emit onSetSelection(start, size, scroll);
        return;
    }
    SetSelection(start, size, scroll, editor, REditZyq::kNoX, REditZyq::kNoX);
}

void TFormEdit::SetSelection(Rint64 start, Rint64 size, int showStatus, int mode, double x1, double x2)
{
    if (IsTextMode() && fBOMSize > 0 && start < fBOMSize) {
        // The end stays; a selection that ended inside the mark becomes empty rather than negative.
        const Rint64 end = start + size;
        start = fBOMSize;
        size = std::max<Rint64>(end - start, 0);
    }
    fCurrentEditor->SetSelection(start, size, showStatus, mode, x1, x2);
}

void TFormEdit::On_SetSelection(qint64 start, qint64 size, int showStatus)
{
    SetSelection(start, size, showStatus, -1, REditZyq::kNoX, REditZyq::kNoX);
}

void TFormEdit::SetDataSize(Rint64 size)
{
    if (GetMainEditor()->GetDataSize() == size)
        return;
    for (RScrollAreaZyq* area : {ScrollArea, ScrollAreaTop}) {
        area->Editor->SetDataSize(size, 0);
        area->MiniMap->SetDataSize(size);
    }
    if (IsActiveDocument())
        if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
            link->UpdateStatusBarSize();
}

void TFormEdit::On_SetDataSize(qint64 size)
{
    SetDataSize(size);
}

void TFormEdit::SetEndian(int endian)
{
    if (!RMainThreadCall::InMainThread()) {
        RMainThreadCall::Run(this, [this, endian] { SetEndian(endian); });
        return;
    }
    if (endian == fEndian)
        return;
    fEndian = endian;
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->UpdateStatusBarEndian();
    if (fInterface && fCharSetID == kUtf16 && fBOMSize == 2)
        CheckUnicodeBOM();
    SetDirty(true);
}

int TFormEdit::GetOperatorEndian() const
{
    return fOperatorEndian == -1 ? fEndian.load() : fOperatorEndian;
}

void TFormEdit::SetOperatorEndian(int endian)
{
    if (fOperatorEndian == -1 && endian == fEndian)
        return;
    fOperatorEndian = endian;
}

void TFormEdit::ReadBOMSize()
{
    int size = 0;
    if (fFile) {
        unsigned char head[3] = {0, 0, 0};
        const Rint64 fileSize = fFile->GetSize();
        if (fCharSetID == kUtf16 && fileSize >= 2 && fFile->ReadBytes(0, 2, head, 1) == 2) {
            if ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF))
                size = 2;
        } else if (fCharSetID == kUtf8 && fileSize >= 3 && fFile->ReadBytes(0, 3, head, 1) == 3) {
            if (head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
                size = 3;
        }
    }
    SetBOMSize(size);
}

void TFormEdit::SetBOMSize(int size)
{
    if (size == fBOMSize)
        return;
    fBOMSize = size;
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->SetBOMSize(size);
    if (IsActiveDocument())
        if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
            link->UpdateStatusBarCharSet();
}

void TFormEdit::CheckCursorOnBOM()
{
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->SetCursor(editor->GetCursorPos(), editor->GetCursorSubPos(), 0, editor->GetCursorArea(),
                          REditZyq::kScrollMinimal, 1);
}
