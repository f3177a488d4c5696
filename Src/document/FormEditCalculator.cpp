// Calculator documents: the keypad in the lower panel, running the last block of expressions and appending its
// result line, and copying the last result.

#include "FormEdit.h"
#include "RCalculatorKeypad.h"
#include "RCompile.h"
#include "RDocumentChromeLink.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RLinefeeds.h"
#include "RScrollAreaZyq.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kUndoInsert = 2;
constexpr int kUndoEdit = 3;
constexpr int kResultLineSize = 1024;

} // namespace

void TFormEdit::SetIsCalculator(int on)
{
    if (!on || fCalculatorKeypad)
        return;
    fCalculator = 1;
    QKeySequence shortcut;
    if (RDocumentChromeLink* chrome = R_GetDocumentChromeLink())
        if (QAction* action = chrome->FindAction(QStringLiteral("ActionToolsCalculator")))
            shortcut = action->shortcut();
    fCalculatorKeypad = RCalculatorKeypad::Create(this, shortcut);
    if (fCalculatorKeypad) {
        fCalculatorKeypad->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        vboxLayout->addWidget(fCalculatorKeypad);
        SplitterBottom->setStretchFactor(0, 1);
        SplitterBottom->setStretchFactor(1, 0);
    }
    // The keypad stands where the template results would.
    DockHeader->hide();
    GridAuto->hide();
    ScrollArea->SetCalculator(1);
    ScrollAreaTop->SetCalculator(1);
    ScrollAreaBottom->show();
    ApplyFloatingButtons();
    ApplyInterface(1);
    if (fCalculatorKeypad)
        ResizeTemplatePanel(0);
}

int TFormEdit::SizeCalculatorPanel()
{
    const QList<int> sizes = SplitterBottom->sizes();
    if (sizes.size() < 2)
        return 0;
    const int keypad = fCalculatorKeypad->sizeHint().height();
    ScrollAreaBottom->show();
    if (sizes[1] == keypad)
        return 0;
    const int total = sizes[0] + sizes[1];
    SplitterBottom->setSizes({total > keypad ? total - keypad : std::max(height(), keypad), keypad});
    return 1;
}

bool TFormEdit::IsCalculatorLineAResult(Rint64 line)
{
    RLinefeeds* linefeeds = GetLinefeeds();
    if (!linefeeds || !fFile || line < 0 || line >= linefeeds->GetNumLines())
        return false;
    int linefeedWidth = 0;
    const Rint64 width = linefeeds->GetLineWidth(line, &linefeedWidth);
    if (width - linefeedWidth <= 2)
        return false;
    unsigned char head[3] = {};
    return fFile->ReadBytes(linefeeds->GetLineAddress(line), 3, head, 1) == 3 && std::memcmp(head, "<<<", 3) == 0;
}

void TFormEdit::ExecuteCalculator()
{
    RLinefeeds* linefeeds = GetLinefeeds();
    if (!linefeeds || !fFile || fFile->CheckReadOnly(0))
        return;
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    if (!IsActiveDocument() && link)
        link->SelectFile(this);

    // The block is the run of lines above the trailing empty and result lines, up to the previous result.
    const Rint64 lines = linefeeds->GetNumLines();
    Rint64 first = lines - 1;
    while (first > 0) {
        int linefeedWidth = 0;
        const bool empty = linefeeds->GetLineWidth(first, &linefeedWidth) - linefeedWidth <= 0;
        if (!empty && !IsCalculatorLineAResult(first))
            break;
        --first;
    }
    while (first > 0 && !IsCalculatorLineAResult(first - 1))
        --first;
    first = std::max<Rint64>(first, 0);

    // Old results of the block go, so each run replaces them.
    for (Rint64 line = first; line < lines; ++line) {
        if (!IsCalculatorLineAResult(line))
            continue;
        const Rint64 start = linefeeds->GetLineAddress(line);
        const Rint64 size = fFile->GetSize() - start;
        if (size > 0 && fFile->DeleteBytes(start, size, 1) > 0) {
            SetCursor(fFile->GetSize(), 0, -1, REditZyq::kScrollMinimal, 0);
            SetSelection(fFile->GetSize(), 0, 1, -1, -1000000);
            UpdateMenuEditUndo();
        }
        break;
    }

    if (RDocumentChromeLink* chrome = R_GetDocumentChromeLink())
        chrome->RunCalculator(this, fFileTargetName, first);
}

void TFormEdit::ShowCalculatorResult()
{
    if (!fScript || !fFile)
        return;
    QByteArray line;
    line.reserve(kResultLineSize);
    RLinefeeds* linefeeds = GetLinefeeds();
    const Rint64 size = fFile->GetSize();
    if (linefeeds && size > 0) {
        int linefeedWidth = 0;
        const Rint64 last = linefeeds->GetNumLines() - 1;
        if (linefeeds->GetLineWidth(last, &linefeedWidth) - linefeedWidth > 0) {
            unsigned char bytes[8] = {};
            int count = 0;
            RLinefeeds::GetLinefeedBytesToInsert(linefeeds->GetLinefeedTypeOrDefault(), GetEndian(), bytes, &count);
            line.append(reinterpret_cast<const char*>(bytes), count);
        }
    }
    line.append("<<< ");
    const bool returned = fScript->returnValue != nullptr;
    if (returned)
        line.append(fScript->GetReturnValOutputString(1).toLocal8Bit());
    else
        line.append("Finished (use 'return' to output a result)");
    line.truncate(kResultLineSize - 1);
    line.append('\n');

    SetCursor(size, 0, -1, REditZyq::kScrollMinimal, 0);
    SetSelection(size, 0, 1, -1, -1000000);
    EditorInsertData(reinterpret_cast<const uchar*>(line.constData()), int(line.size()), kUndoInsert, kUndoEdit);
    if (returned) {
        fLastCalculation = fScript->GetReturnValCopyString().toLocal8Bit();
        fHasLastCalculation = true;
    }
}

void TFormEdit::CopyLastCalculation()
{
    if (!fHasLastCalculation)
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromLocal8Bit(fLastCalculation));
}
