#include "RSyntaxMenuList.h"

#include "FormEdit.h"
#include "RConfig.h"
#include "RInterface.h"
#include "RListMenuWriter.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RTemplate.h"
#include "RUtilPath.h"

#include <QMenu>

void RSyntaxMenuList::Update(int rebuild)
{
    TFormEdit* document = gEdit;
    const RInterface* profile = document ? document->GetInterface() : nullptr;
    const bool has = profile != nullptr;
    const bool text = has && !profile->IsHexInterface();
    fWriter.SetEnabled(fMenus.syntax->menuAction(), has);
    fWriter.SetVisible(fMenus.syntax->menuAction(), text);
    fWriter.SetEnabled(fMenus.none, has);
    for (QAction* action : {fMenus.autoIndent, fMenus.matchBraces, fMenus.tree, fMenus.run})
        fWriter.SetEnabled(action, text);
    fMenus.autoIndent->setCheckable(true);
    fMenus.autoIndent->setChecked(text && profile->fAutoIndent);
    fMenus.matchBraces->setCheckable(true);
    fMenus.matchBraces->setChecked(text && profile->fMatchBraces);

    const bool highlighting = !gConfig || gConfig->fSyntaxHighlighting;
    if (rebuild) {
        QStringList recent;
        if (highlighting)
            recent = R_SyntaxList().GetRecentSyntaxList(1, 12);
        fWriter.FillList(RListMenuWriter::kSyntaxes, fMenus.syntax, 2, recent, -1);
        QStringList all;
        if (highlighting)
            for (const RSyntax* syntax : R_SyntaxList().Items())
                if (syntax->fVisible)
                    all << syntax->fName;
        fWriter.FillList(RListMenuWriter::kSyntaxes, fMenus.all, 1, all, 6);
        fMenus.allNone->setVisible(highlighting && all.isEmpty());
        QStringList templates;
        if (gConfig)
            for (int i = 0; i < gConfig->fTemplates.GetCount(); ++i) {
                const auto* item = static_cast<const RTemplate*>(gConfig->fTemplates.Get(i));
                if (item->fShowInMenu && item->fCategory == QLatin1String("Syntax"))
                    templates << item->fName;
            }
        fWriter.FillList(RListMenuWriter::kSyntaxTemplates, fMenus.templates, 1, templates, 4);
        fMenus.templateNone->setVisible(templates.isEmpty());
    }

    const RSyntax* syntax = document ? R_SyntaxList().FindSyntax(document->GetSyntaxID()) : nullptr;
    QString current = syntax ? R_RemoveAmpersand(syntax->fName) : QString();
    bool recentHolds = false;
    for (QAction* action : R_ListEntries(fMenus.syntax, 2)) {
        const bool same = !current.isEmpty() && action->text() == current;
        action->setChecked(same);
        recentHolds = recentHolds || same;
    }
    if (!syntax && document && !document->GetSyntaxTemplate().isEmpty())
        current = R_GetBaseNameNoExt(document->GetSyntaxTemplate()) + QStringLiteral(" (Template)");
    fMenus.current->setCheckable(true);
    fWriter.SetVisible(fMenus.current, !recentHolds && !current.isEmpty());
    if (!current.isEmpty()) {
        fWriter.SetText(fMenus.current, current);
        fMenus.current->setChecked(true);
    }
    fMenus.none->setCheckable(true);
    fMenus.none->setChecked(current.isEmpty());
    for (QAction* action : R_ListEntries(fMenus.all, 1)) {
        const RSyntax* named = R_SyntaxList().FindSyntaxForEntry(action->text());
        action->setEnabled(has);
        action->setChecked(has && named && document->GetSyntaxID() == named->fID);
    }
    for (QAction* action : R_ListEntries(fMenus.templates, 1)) {
        const RTemplate* item = gConfig ? gConfig->FindTemplate(action->toolTip()) : nullptr;
        action->setEnabled(has);
        action->setChecked(has && item && !document->GetSyntaxTemplate().isEmpty() &&
                           document->GetSyntaxTemplate() == item->GetFullFilename());
    }
}
