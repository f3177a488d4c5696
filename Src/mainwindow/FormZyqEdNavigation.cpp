#include "FormEdit.h"
#include "FormFileBarList.h"
#include "FormVariables.h"
#include "FormZyqEd.h"
#include "RMessages.h"
#include "RNavigationHistory.h"

#include <QScopedValueRollback>
#include <QToolButton>

// Go Back, Go Forward and the Back button's list. The history itself (what is kept, what combines) is
// RNavigationHistory; here the frame records places, jumps to them and keeps the two commands' states.

namespace {

constexpr int kNavigationJumpBack = -1;
constexpr int kNavigationJumpForward = 1;
constexpr int kNavigationJumpChosen = 0;

// Results rows that were jumped to or selected; their entries remember the row.
bool IsResultsReason(int reason)
{
    return reason == 10 || reason == 11;
}

} // namespace

QPair<bool, bool> TFormZyqEd::NavigationMoves() const
{
    if (!fNavigationHistory)
        return {false, false};
    return {fNavigationHistory->CanGoBack(), fNavigationHistory->CanGoForward()};
}

void TFormZyqEd::RefreshNavigationMenu(QPair<bool, bool> before)
{
    if (NavigationMoves() != before)
        UpdateMenuEdit();
}

void TFormZyqEd::GoInHistory(int direction)
{
    const bool back = direction == kNavigationJumpBack;
    if (!fNavigationHistory || !(back ? fNavigationHistory->CanGoBack() : fNavigationHistory->CanGoForward()))
        return;
    const QPair<bool, bool> before = NavigationMoves();
    const RNavigationHistoryEntry entry = back ? fNavigationHistory->GoBack() : fNavigationHistory->GoForward();
    JumpToNavigationHistory(back ? kNavigationJumpBack : kNavigationJumpForward, entry);
    RefreshNavigationMenu(before);
}

int TFormZyqEd::JumpToNavigationHistory(int direction, const RNavigationHistoryEntry& entry)
{
    // The entry's view is compared, never read: it may be a view closed without being unlinked.
    const QScopedValueRollback<int> jumping(fNavigationJumping, 1);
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
        target = FindEditPtrFromFilename(entry.fileName, 0);
        if (!target) {
            // The history's entry stays without a view: a later jump looks the file up again.
            if (OpenFile(true, entry.fileName) < 0 || !gEdit)
                return 0;
            target = gEdit;
        }
    }
    if (target != gEdit)
        SelectFile(target, 0);

    const Rint64 position = entry.position;
    target->SetCursor(position, 0, -1, REditZyq::kScrollCentred, -1);
    target->SetSelection(position, 0, 1, -1, REditZyq::kNoX, REditZyq::kNoX);

    const int source = IsResultsReason(entry.reason) ? entry.templateView : 0;
    const int acceptLocal = entry.reason == 11 ? 1 : 0;
    if (source == 1)
        target->JumpToTemplateRow(entry.templateRow, position, 1, acceptLocal);
    else if (source == 2 && FormVariables)
        FormVariables->JumpToTemplateRow(entry.templateRow, position, 1, acceptLocal);
    else
        target->FocusEditor();

    if (direction == kNavigationJumpBack)
        R_ShowStatusMessage(QStringLiteral("Jumped back to navigation position."), 0);
    else if (direction == kNavigationJumpForward)
        R_ShowStatusMessage(QStringLiteral("Jumped forward to navigation position."), 0);
    else
        R_ShowStatusMessage(QStringLiteral("Jumped to navigation position."), 0);
    return 1;
}

void TFormZyqEd::On_ButtonGoBack_popup()
{
    ShowNavigationList(qobject_cast<QToolButton*>(sender()));
}

void TFormZyqEd::ShowNavigationList(QToolButton* button)
{
    if (!fNavigationHistory)
        return;
    const int count = fNavigationHistory->GetNumEntries();
    QStringList lines;
    lines.reserve(count);
    for (int i = count - 1; i >= 0; --i)
        lines << fNavigationHistory->ToString(fNavigationHistory->GetEntry(i), true, gEdit);
    const int current = fNavigationHistory->currentIndex;
    const QString currentLine = current >= 0 && current < count ? QString::number(count - 1 - current) : QString();
    TFormFileBarList* list = TFormEdit::CreateFileBarSyntaxPopup(this);
    list->Display(TFormFileBarList::kModeNavigation, gEdit, button, nullptr, currentLine, lines, 0, 0);
}

void TFormZyqEd::On_JumpToNavigationItem_clicked(const QString& value)
{
    static const QString kPrefix = QStringLiteral("Nav:");
    if (!fNavigationHistory || !value.startsWith(kPrefix))
        return;
    bool ok = false;
    const int line = value.mid(kPrefix.size()).toInt(&ok, 10);
    const int count = fNavigationHistory->GetNumEntries();
    if (!ok || line < 0 || line >= count)
        return;
    const QPair<bool, bool> before = NavigationMoves();
    fNavigationHistory->currentIndex = count - line - 1;
    JumpToNavigationHistory(kNavigationJumpChosen, fNavigationHistory->GetCurrent());
    RefreshNavigationMenu(before);
}
