#include "ROptionsCommands.h"

#include "FormEdit.h"
#include "FormFileBarList.h"
#include "FormFindBar.h"
#include "FormHotkeyList.h"
#include "FormOptions.h"
#include "RConfig.h"
#include "RHighlight.h"
#include "RInterface.h"
#include "RMessages.h"
#include "ROptionsCommandsHost.h"

void ROptionsCommands::ShowPage(int page)
{
    fHost.ShowOptionsPage(page, QString(), QString(), 0);
}

void ROptionsCommands::ShowListPage(int page, const QString& subgroup)
{
    if (FormFileBarList)
        FormFileBarList->hide();
    fHost.ShowOptionsPage(page, subgroup, QString(), 0);
}

void ROptionsCommands::EditHighlights()
{
    ShowPage(TFormOptions::kPageHighlights);
}

void ROptionsCommands::EditProfiles()
{
    const TFormEdit* document = fHost.ActiveDocument();
    const RInterface* profile = document ? document->GetInterface() : nullptr;
    ShowListPage(TFormOptions::kPageInterfaces, profile ? profile->fName : QString());
}

void ROptionsCommands::EditTemplates()
{
    ShowListPage(TFormOptions::kPageTemplates, QString());
}

void ROptionsCommands::EditScripts()
{
    ShowListPage(TFormOptions::kPageScripts, QString());
}

void ROptionsCommands::EditSyntaxes()
{
    ShowPage(TFormOptions::kPageSyntax);
}

void ROptionsCommands::EditColors()
{
    ShowPage(TFormOptions::kPageColors);
}

void ROptionsCommands::EditCharSets()
{
    ShowPage(TFormOptions::kPageCharacterSets);
}

void ROptionsCommands::EditToolBars()
{
    ShowPage(TFormOptions::kPageToolbars);
}

void ROptionsCommands::EditMenus()
{
    ShowPage(TFormOptions::kPageMenus);
}

void ROptionsCommands::ShowInstalledRecord(int script, const QString& fileName)
{
    fHost.ShowOptionsPage(script ? TFormOptions::kPageScripts : TFormOptions::kPageTemplates, fileName, QString(), 0);
}

void ROptionsCommands::ShowHotkeyList()
{
    TFormHotkeyList* list = TFormHotkeyList::Instance(fHost.DialogParent());
    list->Setup(gConfig->fHotkeys, 1);
    if (list->exec() == TFormHotkeyList::kResultEdit)
        ShowPage(TFormOptions::kPageKeyboard);
}

void ROptionsCommands::AddHighlightFromFind()
{
    const QString noValue = QStringLiteral("Could not create a highlighter. Please enter a value to find.");
    if (!FormFindBar) {
        R_ShowError(noValue);
        return;
    }
    int possible = 0;
    int flags = 0;
    const QString expression = FormFindBar->BuildRegExForHighlighter(&possible, &flags);
    if (!possible) {
        R_ShowError(QStringLiteral("Cannot generate a highlighter for variable names or values."));
        return;
    }
    if (expression.isEmpty()) {
        R_ShowError(noValue);
        FormFindBar->EditFindValue->setFocus(Qt::OtherFocusReason);
        return;
    }
    const RHighlight* newest = gConfig->FindNewestHighlight();
    const int newestID = newest ? newest->fID : -1;
    fHost.ShowOptionsPage(TFormOptions::kPageHighlights, QString(), expression, flags);
    // The user kept the new rule: it is on in the current document.
    const RHighlight* now = gConfig->FindNewestHighlight();
    if (now && now->fID != newestID)
        fHost.SwitchOnHighlight(now->fName);
}
