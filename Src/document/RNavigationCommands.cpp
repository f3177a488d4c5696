#include "RNavigationCommands.h"

#include "FormEdit.h"
#include "FormFileBarList.h"
#include "RMessages.h"
#include "RNavigationCommandsHost.h"

#include <QScopedValueRollback>
#include <QToolButton>

namespace {

// Results rows that were jumped to or selected; their entries remember the row.
bool IsResultsReason(int reason)
{
    return reason == 10 || reason == 11;
}

} // namespace

void RNavigationCommands::RefreshMenu(QPair<bool, bool> before)
{
    if (Moves() != before)
        fHost.UpdateEditMenu();
}

void RNavigationCommands::Go(int direction)
{
    const bool back = direction == kBack;
    if (!(back ? fHistory.CanGoBack() : fHistory.CanGoForward()))
        return;
    const QPair<bool, bool> before = Moves();
    const RNavigationHistoryEntry entry = back ? fHistory.GoBack() : fHistory.GoForward();
    JumpTo(back ? kBack : kForward, entry);
    RefreshMenu(before);
}

int RNavigationCommands::JumpTo(int direction, const RNavigationHistoryEntry& entry)
{
    // The entry's view is compared, never read: it may be a view closed without being unlinked.
    const QScopedValueRollback<int> jumping(fJumping, 1);
    TFormEdit* target = nullptr;
    if (entry.editor) {
        for (TFormEdit* document : std::as_const(gEditList)) {
            if (static_cast<REditDocument*>(document) == entry.editor) {
                target = document;
                break;
            }
        }
    }
    if (!target) {
        if (entry.fileName.isEmpty())
            return 0;
        target = fHost.FindDocument(entry.fileName);
        // The history's entry stays without a view: a later jump looks the file up again.
        if (!target)
            target = fHost.OpenDocument(entry.fileName);
        if (!target)
            return 0;
    }
    if (target != gEdit)
        fHost.SelectDocument(target);

    const Rint64 position = entry.position;
    target->SetCursor(position, 0, -1, REditZyq::kScrollCentred, -1);
    target->SetSelection(position, 0, 1, -1, REditZyq::kNoX, REditZyq::kNoX);

    const int source = IsResultsReason(entry.reason) ? entry.templateView : 0;
    const int acceptLocal = entry.reason == 11 ? 1 : 0;
    if (source == 1)
        target->JumpToTemplateRow(entry.templateRow, position, 1, acceptLocal);
    else if (source != 2 || !fHost.JumpToVariablesRow(entry.templateRow, position, acceptLocal))
        target->FocusEditor();

    if (direction == kBack)
        R_ShowStatusMessage(QStringLiteral("Jumped back to navigation position."), 0);
    else if (direction == kForward)
        R_ShowStatusMessage(QStringLiteral("Jumped forward to navigation position."), 0);
    else
        R_ShowStatusMessage(QStringLiteral("Jumped to navigation position."), 0);
    return 1;
}

void RNavigationCommands::ShowList(QToolButton* button)
{
    const int count = fHistory.GetNumEntries();
    QStringList lines;
    lines.reserve(count);
    for (int i = count - 1; i >= 0; --i)
        lines << fHistory.ToString(fHistory.GetEntry(i), true, gEdit);
    const int current = fHistory.currentIndex;
    const QString currentLine = current >= 0 && current < count ? QString::number(count - 1 - current) : QString();
    TFormFileBarList* list = TFormEdit::CreateFileBarSyntaxPopup(fHost.ListParent());
    list->Display(TFormFileBarList::kModeNavigation, gEdit, button, nullptr, currentLine, lines, 0, 0);
}

void RNavigationCommands::JumpToItem(const QString& value)
{
    static const QString kPrefix = QStringLiteral("Nav:");
    if (!value.startsWith(kPrefix))
        return;
    bool ok = false;
    const int line = value.mid(kPrefix.size()).toInt(&ok, 10);
    const int count = fHistory.GetNumEntries();
    if (!ok || line < 0 || line >= count)
        return;
    const QPair<bool, bool> before = Moves();
    fHistory.currentIndex = count - line - 1;
    JumpTo(kChosen, fHistory.GetCurrent());
    RefreshMenu(before);
}

void RNavigationCommands::Push(TFormEdit* document, Rint64 position, int reason)
{
    if (!document || fJumping)
        return;
    // A results row jumped to or selected: the entry remembers the row and shows it as "name=value".
    const RNavigationCommandsHost::ResultsRow row =
        IsResultsReason(reason) ? fHost.FocusedResultsRow() : RNavigationCommandsHost::ResultsRow();
    const QPair<bool, bool> before = Moves();
    fHistory.Push(document, position, reason, row.row, row.view, row.text);
    RefreshMenu(before);
}

void RNavigationCommands::Update(TFormEdit* document, int type, Rint64 position, Rint64 count)
{
    if (!document)
        return;
    // A deletion can take entries away, and with them the places to go back or forward to.
    const QPair<bool, bool> before = Moves();
    fHistory.UpdateNavigation(document, type, position, count);
    RefreshMenu(before);
}

void RNavigationCommands::Remove(TFormEdit* document)
{
    if (document)
        fHistory.UnlinkNavigationFile(document);
}
