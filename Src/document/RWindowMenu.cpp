#include "RWindowMenu.h"

#include "FormEdit.h"
#include "RUtilInterface.h"
#include "RUtilPath.h"
#include "RWindowMenuHost.h"

#include <QAction>
#include <QMenu>

void RWindowMenu::Fill()
{
    QList<QAction*> entries = fMenu->actions();
    const int reset = int(entries.indexOf(fResetDocks));
    if (reset < 0)
        return;
    // The entries of the last opening go: from after the separator that follows Reset Docks to More Windows.
    for (int i = reset + 2; i < entries.size() && entries[i] != fMoreWindows; ++i) {
        fMenu->removeAction(entries[i]);
        entries[i]->deleteLater();
    }
    int number = 0;
    for (TFormEdit* edit = fHost.FirstInOrder(); edit && number < 9; edit = edit->GetNextEdit()) {
        const QString caption = edit->GetCaption();
        const QString shown = R_ConvertAmpersands(R_ShortenFilename(caption, fMenu->font(), -1, 80));
        auto* action = new QAction(QStringLiteral("&%1 ").arg(++number) + shown, fMenu);
        action->setToolTip(caption);
        action->setCheckable(true);
        action->setChecked(edit == gEdit);
        fMenu->insertAction(fMoreWindows, action);
    }
}

void RWindowMenu::Choose(const QAction* action)
{
    if (!action)
        return;
    // Document entries are numbered "&1", "&2", ...
    const QString text = action->text();
    const bool numbered = (!text.isEmpty() && text[0].isDigit()) || (text.size() > 1 && text[1].isDigit());
    if (!numbered)
        return;
    const QString caption = action->toolTip();
    for (TFormEdit* edit : gEditList) {
        if (edit->GetCaption() == caption) {
            fHost.SelectDocument(edit);
            return;
        }
    }
}
