// The focus pair of the window link, the queued focus repairs and the bar shown above the tab groups.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RMainGlobals.h"

#include <QApplication>
#include <QTimer>

void TFormZyqEd::HideAppBar()
{
    // Hidden rather than not visible: a bar counts as showing in its place while its window is hidden.
    if (fAppBar && !fAppBar->isHidden())
        fAppBar->hide();
}

void TFormZyqEd::On_EnsureFileFocused()
{
    auto* edit = qobject_cast<TFormEdit*>(sender());
    if (edit && edit != gEdit && gEditList.contains(edit))
        SelectFile(edit, 0);
    On_EnsureCurrentFileFocused();
}

void TFormZyqEd::On_EnsureCurrentFileFocused()
{
    if (!gEdit)
        return;
    QWidget* holder = gEdit->window();
    if (QWidget* active = QApplication::activeWindow(); active && active != holder)
        holder->activateWindow();
    if (!gEdit->IsFocused())
        gEdit->Focus();
}

void TFormZyqEd::SaveFocus()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        fSavedFocus = nullptr;
        return;
    }
    if (focus->window() == window())
        fSavedFocus = focus;
}

void TFormZyqEd::RestoreFocus(int again)
{
    if (!gEdit)
        return;
    QWidget* holder = gEdit->window();
    if (QWidget* active = QApplication::activeWindow(); active && active != holder)
        holder->activateWindow();
    gEdit->Focus();
    if (again)
        QTimer::singleShot(0, this, &TFormZyqEd::On_EnsureCurrentFileFocused);
}
