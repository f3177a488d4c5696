#include "FormEdit.h"
#include "REditZyq.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RMainThreadCall.h"
#include "RTableView.h"
#include "RTemplateGrid.h"

// The document as the script built-ins see it. They run on the interpreter's thread: the line index guards itself,
// everything the editor widgets know is asked on the main thread.

namespace {

// Runs question on the main thread unless the document goes first; gives what it answered, else fallback.
template <class T, class Question> T AskMainThread(const TFormEdit* document, T fallback, Question question)
{
    T answer = fallback;
    RMainThreadCall::Run(const_cast<TFormEdit*>(document), [&] { answer = question(); });
    return answer;
}

} // namespace

int TFormEdit::GetShownBytesPerLine() const
{
    return AskMainThread(this, 0, [this] { return GetDataWidth(); });
}

QString TFormEdit::GetInterfaceName() const
{
    return AskMainThread(this, QString(), [this] { return fInterface ? fInterface->fName : QString(); });
}

int TFormEdit::GetInterfaceSectorSize() const
{
    return AskMainThread(this, 512,
                         [this] { return fInterface && fInterface->fSectorSize > 0 ? fInterface->fSectorSize : 512; });
}

bool TFormEdit::IsEditorFocused() const
{
    return AskMainThread(this, false, [this] {
        const REditZyq* editor = GetCurrentEditor();
        return editor && editor->hasFocus();
    });
}

int TFormEdit::ExportTemplateResults(const QString& fileName, int xml)
{
    return AskMainThread(this, 0, [this, &fileName, xml] {
        RTableView* view = fGrid ? fGrid->GetView() : nullptr;
        if (!view)
            return 0;
        return xml ? view->ExportXML(fileName) : view->ExportCSV(fileName);
    });
}

bool TFormEdit::HasLineIndex() const
{
    // Line questions follow. While a big file's lines are still counted, the index's last line stands for the bytes
    // not yet counted, and an edit starts the count over: the answer waits for the count.
    return AskMainThread(this, false, [this] {
        if (!IsTextMode() || !fLinefeeds)
            return false;
        WaitForLineCount();
        return true;
    });
}

void TFormEdit::WaitForLineCount() const
{
    if (IsTextMode() && fLinefeeds)
        fLinefeeds->WaitForScan();
}

Rint64 TFormEdit::GetTextNumLines() const
{
    return fLinefeeds ? fLinefeeds->GetNumLines() : -1;
}

Rint64 TFormEdit::GetTextLineAddress(Rint64 line) const
{
    if (!fLinefeeds || line < 0 || line >= fLinefeeds->GetNumLines())
        return -1;
    return fLinefeeds->GetLineAddress(line);
}

Rint64 TFormEdit::GetTextLineWidth(Rint64 line, int* linefeedWidth) const
{
    if (linefeedWidth)
        *linefeedWidth = 0;
    if (!fLinefeeds || line < 0 || line >= fLinefeeds->GetNumLines())
        return -1;
    return fLinefeeds->GetLineWidth(line, linefeedWidth);
}

Rint64 TFormEdit::GetTextLineNumber(Rint64 position) const
{
    return fLinefeeds ? fLinefeeds->GetLineNumber(position) : -1;
}

int TFormEdit::GetTextColumn(Rint64 position) const
{
    return AskMainThread(this, -1, [this, position] {
        if (!IsTextMode() || position < 0 || position > fFile->GetSize())
            return -1;
        Rint64 line = 0;
        int column = -1;
        const_cast<TFormEdit*>(this)->PosToLineCol(position, &line, &column);
        return column;
    });
}

Rint64 TFormEdit::GetTextColumnPosition(Rint64 line, int column) const
{
    return AskMainThread(this, Rint64(-1), [this, line, column] {
        // The layout would answer a line past the end with the last one.
        if (!IsTextMode() || !fLinefeeds || line < 0 || line >= fLinefeeds->GetNumLines() || column < 0)
            return Rint64(-1);
        const int x = int(GetCharWidth() * column + GetSpaceBeforeLine() + 1);
        Rint64 position = -1;
        if (!const_cast<TFormEdit*>(this)->TextPointToPos(x, line, 0, &position))
            return Rint64(-1);
        return position;
    });
}
