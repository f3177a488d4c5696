#include "RSelectCommands.h"

#include "FormEdit.h"
#include "REditCommandsHost.h"
#include "REditZyq.h"
#include "RMessages.h"

#include <QApplication>
#include <QTextEdit>

namespace {

// Selects the range with the cursor at cursor; the selection is set again after the move, which would clear it.
void SelectWithCursor(TFormEdit* document, Rint64 start, Rint64 size, Rint64 cursor)
{
    document->SetSelection(start, size, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
    document->SetCursor(cursor, 0, -1, REditZyq::kScrollMinimal, 0);
    document->SetSelection(start, size, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
}

} // namespace

void RSelectCommands::SelectAll()
{
    if (auto* text = qobject_cast<QTextEdit*>(QApplication::focusWidget())) {
        text->selectAll();
        return;
    }
    if (TFormEdit* document = fHost.ActiveDocument()) {
        const Rint64 size = document->GetDataSize();
        SelectWithCursor(document, 0, size, size);
    }
    fHost.ReturnFocus();
}

void RSelectCommands::SelectWord()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        document->SelectByWord();
    fHost.ReturnFocus();
}

void RSelectCommands::SelectLine()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        document->SelectByLine();
    fHost.ReturnFocus();
}

void RSelectCommands::SelectRange()
{
    if (fHost.ActiveDocument())
        fHost.ShowSelectBar();
}

void RSelectCommands::Expand()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!document)
        return;
    const bool syntax = document->GetSyntaxTree() != nullptr;
    if (document->HasHexInterface()) {
        if (!syntax && !document->GetTemplate()) {
            R_ShowStatusWarning(QStringLiteral("A binary template must be run before the selection can be expanded."));
            return;
        }
    } else if (!syntax) {
        R_ShowStatusWarning(QStringLiteral("A syntax using tree-sitter is required to expand selections."));
        return;
    }
    const Rint64 selStart = document->GetSelStart();
    const Rint64 selSize = document->GetSelSize();
    const Rint64 cursor = document->GetCursorPos();
    const Rint64 anchor = selSize > 0 ? selStart : cursor;
    const bool cursorAtStart = selSize > 0 && cursor == selStart;
    const Rint64 fileSize = document->GetDataSize();
    Rint64 newStart = 0;
    Rint64 newSize = 0;
    bool found = syntax ? document->ExpandSelectionBySyntax(anchor, selSize, &newStart, &newSize)
                        : document->ExpandSelectionByTemplate(anchor, selSize, &newStart, &newSize);
    if (!found && anchor == 0 && selSize != fileSize) {
        newStart = 0;
        newSize = fileSize;
    }
    // Neither a failed widening nor one to exactly the whole file is applied: the selection stays.
    if (found && !(newStart == anchor && newSize == selSize) && newSize != fileSize)
        SelectWithCursor(document, newStart, newSize, cursorAtStart ? newStart : newStart + newSize);
    fHost.ReturnFocus();
}

void RSelectCommands::Reverse()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        document->ReverseSelection();
    fHost.ReturnFocus();
}

void RSelectCommands::Mark(int end)
{
    if (TFormEdit* document = fHost.ActiveDocument())
        document->MarkSelection(end);
    fHost.ReturnFocus();
}

void RSelectCommands::GotoMark(int end)
{
    if (TFormEdit* document = fHost.ActiveDocument())
        document->GotoSelection(end);
    fHost.ReturnFocus();
}

void RSelectCommands::Move(int forward)
{
    if (TFormEdit* document = fHost.ActiveDocument())
        document->MoveSelection(forward);
}

void RSelectCommands::ToggleColumnMode()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!document) {
        // The action is checkable: a trigger without a document would leave a check mark behind.
        fHost.SetColumnModeChecked(false);
        return;
    }
    const int on = document->GetColumnMode() ? 0 : 1;
    document->SetColumnMode(on);
    // The selection follows the mode, so that what is copied or typed over is what the mode shows.
    const Rint64 start = document->GetSelStart();
    const Rint64 size = document->GetSelSize();
    if (size > 0) {
        const bool column = document->HasColumnSelection() != 0;
        if (on && !column)
            document->SetSelection(start, size, 1, 1, REditZyq::kNoX, REditZyq::kNoX);
        else if (!on && column)
            document->SetSelection(start, size, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
    }
    fHost.SetColumnModeChecked(on != 0);
    fHost.ReturnFocus();
}
