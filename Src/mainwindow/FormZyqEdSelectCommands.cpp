// The Select menu: each command hands the active document one of its selection operations and, for most, gives
// the focus back to it afterwards.

#include "FormEdit.h"
#include "FormSelectBar.h"
#include "FormZyqEd.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RMessages.h"

#include <QApplication>
#include <QTextEdit>

void TFormZyqEd::on_ActionSelectAll_triggered()
{
    // A text panel with the focus selects its own text.
    if (auto* text = qobject_cast<QTextEdit*>(QApplication::focusWidget())) {
        text->selectAll();
        return;
    }
    if (TFormEdit* document = gEdit) {
        const Rint64 size = document->GetDataSize();
        document->SetSelection(0, size, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
        document->SetCursor(size, 0, -1, REditZyq::kScrollMinimal, 0);
        document->SetSelection(0, size, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
    }
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionSelectWord_triggered()
{
    if (gEdit)
        gEdit->SelectByWord();
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionSelectLine_triggered()
{
    if (gEdit)
        gEdit->SelectByLine();
    RestoreFocus(1);
}

TFormSelectBar* TFormZyqEd::AllocateSelectBar()
{
    if (!FormSelectBar) {
        FormSelectBar = new TFormSelectBar(this);
        FormSelectBar->hide();
    }
    return FormSelectBar;
}

void TFormZyqEd::on_ActionSelectRange_triggered()
{
    if (!gEdit)
        return;
    TFormSelectBar* bar = AllocateSelectBar();
    bar->ApplyTheme();
    ShowAppBar(bar);
    bar->Setup();
}

void TFormZyqEd::on_ActionSelectExpand_triggered()
{
    TFormEdit* document = gEdit;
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
    if (found && !(newStart == anchor && newSize == selSize) && newSize != fileSize) {
        document->SetSelection(newStart, newSize, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
        document->SetCursor(cursorAtStart ? newStart : newStart + newSize, 0, -1, REditZyq::kScrollMinimal, 0);
        document->SetSelection(newStart, newSize, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
    }
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionSelectReverse_triggered()
{
    if (gEdit)
        gEdit->ReverseSelection();
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionSelectMarkStart_triggered()
{
    if (gEdit)
        gEdit->MarkSelection(0);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionSelectMarkEnd_triggered()
{
    if (gEdit)
        gEdit->MarkSelection(1);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionSelectGotoStart_triggered()
{
    if (gEdit)
        gEdit->GotoSelection(0);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionSelectGotoEnd_triggered()
{
    if (gEdit)
        gEdit->GotoSelection(1);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionSelectMoveForward_triggered()
{
    if (gEdit)
        gEdit->MoveSelection(1);
}

void TFormZyqEd::on_ActionSelectMoveBack_triggered()
{
    if (gEdit)
        gEdit->MoveSelection(0);
}

void TFormZyqEd::on_ActionViewGotoDefinition_triggered()
{
    if (gEdit)
        gEdit->GotoDefinition(1);
}

void TFormZyqEd::on_ActionViewGotoDeclaration_triggered()
{
    if (gEdit)
        gEdit->GotoDefinition(0);
}
