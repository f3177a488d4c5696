#include "TestDocumentAdapter.h"

#include "RCharSet.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RLinefeeds.h"

#include <algorithm>

TestDocumentAdapter::TestDocumentAdapter(REditZyq* editor, RFile* file, QObject* parent)
    : QObject(parent), fEditor(editor), fFile(file)
{
    editor->SetDocument(this);
    connect(editor, &REditZyq::OnGetHexData, this, &TestDocumentAdapter::EditorGetHexData);
    connect(editor, &REditZyq::OnEdit, this, &TestDocumentAdapter::EditorEdit);
    connect(editor, &REditZyq::OnDelete, this, &TestDocumentAdapter::EditorDelete);
    connect(editor, &REditZyq::OnResize, this, [this] { ++resizes; });
    connect(editor, &REditZyq::OnInputMethodEditInsert, this, &TestDocumentAdapter::EditorInputMethodEditInsert);
    connect(editor, &REditZyq::OnInputMethodEditRemove, this, &TestDocumentAdapter::EditorInputMethodEditRemove);
    editor->SetDataSize(file->GetSize(), 1);
}

TestDocumentAdapter::TestDocumentAdapter(REditZyq* editor, RFile* file, FrameConnects, QObject* parent)
    : QObject(parent), fEditor(editor), fFile(file)
{
    connect(editor, &REditZyq::OnResize, this, [this] { ++resizes; });
}

int TestDocumentAdapter::GetBytesPerChar()
{
    return fEditor->GetCodeUnitSize();
}

QString TestDocumentAdapter::GetFilename()
{
    return fFile->GetName();
}

Rint64 TestDocumentAdapter::PosToLine(Rint64 pos)
{
    return fEditor->PosToLine(pos);
}

Rint64 TestDocumentAdapter::GetDataSize()
{
    return fFile->GetSize();
}

int TestDocumentAdapter::ReadLine(Rint64 line, QString* text, Rint64 byteLimit)
{
    RLinefeeds* index = GetLinefeeds();
    if (!index || !text)
        return -1;
    const int charSet = fEditor->GetCharSet() ? fEditor->GetCharSet()->GetID() : 0;
    return index->ReadLine(line, text, charSet, byteLimit);
}

RLinefeeds* TestDocumentAdapter::GetLinefeeds()
{
    return fEditor->GetTextMode() ? fEditor->GetLinefeeds() : nullptr;
}

void TestDocumentAdapter::EditorGetHexData(Ruint64 pos, int width, uchar* data, RColor* foreColors, RColor* backColors)
{
    ++dataRequests;
    const Rint64 got = std::max<Rint64>(0, fFile->ReadBytes(Rint64(pos), width, data, 1));
    std::fill(data + got, data + width, 0);
    if (foreColors)
        std::fill(foreColors, foreColors + width, -1);
    if (backColors)
        std::fill(backColors, backColors + width, -1);
}

void TestDocumentAdapter::EditorEdit(Ruint64 pos, int subPos, QChar c, int type, int& count, bool& cancel)
{
    if (fFile->CheckReadOnly(-1)) {
        cancel = true;
        return;
    }
    const Rint64 at = Rint64(pos);
    const Rint64 size = fFile->GetSize();
    // A byte's first digit or a character starts a new byte in insert mode; later digits change it.
    const bool insert = at >= size || (fEditor->GetOptions().fInsertMode && subPos == 0);
    unsigned char old = 0;
    if (!insert)
        fFile->ReadBytes(at, 1, &old, 1);
    unsigned char bytes[16] = {};
    int n = 0;
    if (!fEditor->ChangeByte(c, subPos, type, old, bytes, &n) || n <= 0) {
        cancel = true;
        return;
    }
    Rint64 done = 0;
    if (insert) {
        done = fFile->InsertBytes(at, n, bytes, 0, 1);
    } else {
        // A character may reach past the end: what lies inside is overwritten, the rest appended.
        const Rint64 inside = std::min<Rint64>(n, size - at);
        done = fFile->ChangeBytes(at, inside, bytes, 0, 1);
        if (done > 0 && inside < n)
            done = fFile->InsertBytes(size, n - inside, bytes + inside, 0, 1);
    }
    if (done <= 0) {
        cancel = true;
        return;
    }
    count = n;
    SizeChanged();
}

void TestDocumentAdapter::EditorDelete(int undo, int)
{
    // The selection, or else the byte at the cursor.
    Rint64 start = fEditor->GetSelStart();
    Rint64 size = fEditor->GetSelSize();
    if (size <= 0) {
        start = fEditor->GetCursorPos();
        size = 1;
    }
    if (start >= fFile->GetSize())
        return;
    fFile->DeleteBytes(start, std::min(size, fFile->GetSize() - start), undo ? 1 : 0);
    SizeChanged();
}

void TestDocumentAdapter::EditorInputMethodEditInsert(Rint64 pos, uchar* data, int count, int undo, bool& cancel)
{
    ++frameCalls[QStringLiteral("EditorInputMethodEditInsert")];
    if (fFile->IsReadOnly() || !fFile->CanInsertBytes() || pos < 0 || pos > fFile->GetSize() || count <= 0 ||
        fFile->InsertBytes(pos, count, data, 0, undo) <= 0) {
        cancel = true;
        return;
    }
    ++inputMethodEdits;
    SizeChanged();
    fEditor->UpdateSelection(2, pos, count);
}

void TestDocumentAdapter::EditorInputMethodEditRemove(Rint64 pos, Rint64 count, int undo, bool& cancel)
{
    ++frameCalls[QStringLiteral("EditorInputMethodEditRemove")];
    if (fFile->IsReadOnly() || !fFile->CanInsertBytes() || pos < 0 || pos >= fFile->GetSize() || count <= 0) {
        cancel = true;
        return;
    }
    const Rint64 removed = fFile->DeleteBytes(pos, count, undo);
    if (removed <= 0) {
        cancel = true;
        return;
    }
    ++inputMethodEdits;
    fEditor->UpdateSelection(1, pos, removed);
    SizeChanged();
}

int TestDocumentAdapter::Undo()
{
    const int done = fFile->Undo();
    SizeChanged();
    return done;
}

int TestDocumentAdapter::Redo()
{
    const int done = fFile->Redo();
    SizeChanged();
    return done;
}

void TestDocumentAdapter::SizeChanged()
{
    fEditor->SetDataSize(fFile->GetSize(), 0);
    fEditor->update();
}

void TestDocumentAdapter::EditorCursorMove()
{
    ++frameCalls[QStringLiteral("EditorCursorMove")];
}

void TestDocumentAdapter::EditorSelect(int)
{
    ++frameCalls[QStringLiteral("EditorSelect")];
}

void TestDocumentAdapter::EditorFocus(Qt::FocusReason)
{
    ++frameCalls[QStringLiteral("EditorFocus")];
}

void TestDocumentAdapter::EditorSynchronize(Rint64, Rint64, int)
{
    ++frameCalls[QStringLiteral("EditorSynchronize")];
}

void TestDocumentAdapter::EditorGetHighlightVariable(Rint64, int, Rint64& start, Rint64& end, int, Rint64& startStruct,
                                                     Rint64& endStruct, RListUInt64*)
{
    // No template: nothing under the mouse.
    ++frameCalls[QStringLiteral("EditorGetHighlightVariable")];
    start = end = startStruct = endStruct = -1;
}

void TestDocumentAdapter::EditorMiddleClick(const QPoint& pt)
{
    ++frameCalls[QStringLiteral("EditorMiddleClick")];
    lastMenuPoint = pt;
}

void TestDocumentAdapter::EditorProcessTab(int)
{
    ++frameCalls[QStringLiteral("EditorProcessTab")];
}

void TestDocumentAdapter::EditorTemplateHint(Rint64, int, QString&)
{
    ++frameCalls[QStringLiteral("EditorTemplateHint")];
}

void TestDocumentAdapter::EditorDebugHint(Rint64, int, Rint64, Rint64, QString&)
{
    ++frameCalls[QStringLiteral("EditorDebugHint")];
}

void TestDocumentAdapter::On_FileBar_customContextMenuRequested(const QPoint& pt)
{
    ++frameCalls[QStringLiteral("On_FileBar_customContextMenuRequested")];
    lastMenuPoint = pt;
}

void TestDocumentAdapter::On_InvalidateRange(qlonglong, qlonglong, int)
{
    ++frameCalls[QStringLiteral("On_InvalidateRange")];
    fEditor->update();
}

void TestDocumentAdapter::On_InvalidateByte(qlonglong, int)
{
    ++frameCalls[QStringLiteral("On_InvalidateByte")];
    fEditor->update();
}

void TestDocumentAdapter::On_HighlightStructChanged(qlonglong, qlonglong)
{
    ++frameCalls[QStringLiteral("On_HighlightStructChanged")];
}

void TestDocumentAdapter::On_MiniMap_customContextMenuRequested(const QPoint& pt)
{
    ++frameCalls[QStringLiteral("On_MiniMap_customContextMenuRequested")];
    lastMenuPoint = pt;
}

void TestDocumentAdapter::On_Ruler_customContextMenuRequested(const QPoint& pt)
{
    ++frameCalls[QStringLiteral("On_Ruler_customContextMenuRequested")];
    lastMenuPoint = pt;
}

void TestDocumentAdapter::On_CalculateMatchingBraces(qlonglong, qint64* start1, qint64* size1, qint64* start2,
                                                     qint64* size2)
{
    // No language: no brace pair.
    ++frameCalls[QStringLiteral("On_CalculateMatchingBraces")];
    *start1 = *start2 = -1;
    *size1 = *size2 = 0;
}

void TestDocumentAdapter::On_PushNavigationHistory(int reason)
{
    ++frameCalls[QStringLiteral("On_PushNavigationHistory")];
    lastNavigationReason = reason;
}
