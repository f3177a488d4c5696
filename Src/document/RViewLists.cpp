#include "RViewLists.h"

#include "FormEdit.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RHighlight.h"
#include "RInterface.h"
#include "RListMenuWriter.h"
#include "RNewFileOptions.h"

#include <QMenu>

namespace {

// Checks the checkable entries of the menu and of the sub-menus its entries open whose text is the name.
void CheckByText(QMenu* menu, const QString& name, bool any)
{
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            CheckByText(sub, name, any);
            continue;
        }
        if (action->isCheckable())
            action->setChecked(any && action->text() == name);
    }
}

// The sets kept on top, then the recent ones (when the configuration lists them), each name after the prefix.
QStringList TopSets(const QString& prefix)
{
    QStringList top;
    for (int i = 0; i < gCharSetList->GetCount(); ++i)
        if (gCharSetList->Get(i)->fKeepOnTop)
            top << prefix + gCharSetList->Get(i)->fName;
    return top;
}

QStringList RecentSets(const QString& prefix)
{
    QStringList recent;
    if (gConfig->fCharSetsRecent)
        for (const QString& name : gConfig->GetRecentCharSetList(0, 4, 0))
            recent << prefix + name;
    return recent;
}

} // namespace

RViewLists::RViewLists(RListMenuWriter& writer, const Menus& menus) : fWriter(writer), fMenus(menus) {}

RViewLists::~RViewLists() = default;

void RViewLists::UpdateCharSets(int rebuild, QMenu* menu, int start)
{
    if (!menu)
        menu = fMenus.charSets;
    TFormEdit* document = gEdit;
    const bool has = document && document->GetInterface();
    fWriter.SetEnabled(menu->menuAction(), has);
    if (rebuild && gConfig) {
        const QStringList top = TopSets(QString());
        fWriter.FillList(RListMenuWriter::kCharSets, menu, start, top, -1);
        fWriter.FillList(RListMenuWriter::kCharSets, menu, start + int(top.size()) + 1, RecentSets(QString()), -1);
        for (int group = 0; group < 3; ++group) {
            QStringList names;
            for (int i = 0; i < gCharSetList->GetCount(); ++i)
                if (gCharSetList->Get(i)->fGroup == group)
                    names << gCharSetList->Get(i)->fName;
            fWriter.FillList(RListMenuWriter::kCharSets, fMenus.charSetGroups[group], 0, names, 8);
        }
    }
    const RCharSet* set = has ? document->GetCharSet() : nullptr;
    const QString current = set ? set->fName : QString();
    // The default entry is a switch, not a set.
    const bool defaultChecked = has && document->GetUseDefaultCharSet();
    CheckByText(menu, current, set != nullptr);
    fWriter.SetEnabled(fMenus.charSetDefault, has);
    fWriter.SetEnabled(fMenus.charSetMore, has);
    fMenus.charSetDefault->setCheckable(true);
    fMenus.charSetDefault->setChecked(defaultChecked);
    fWriter.SetText(fMenus.charSetDefault,
                    QStringLiteral("Use &Default") +
                        (has ? QStringLiteral(" Char Set for '%1'").arg(document->GetInterface()->fName) : QString()));
}

void RViewLists::UpdateConversions(QMenu* menu)
{
    if (!gConfig)
        return;
    static const QString kPrefix = QStringLiteral("Convert to ");
    const QStringList top = TopSets(kPrefix);
    fWriter.FillList(RListMenuWriter::kCharSetConversions, menu, 0, top, -1);
    fWriter.FillList(RListMenuWriter::kCharSetConversions, menu, int(top.size()) + 1, RecentSets(kPrefix), -1);
}

void RViewLists::UpdateProfiles(int rebuild)
{
    const RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    for (QAction* action :
         {fMenus.profiles->menuAction(), fMenus.profileCustom, fMenus.profileEdit, fMenus.profileToggleHex})
        fWriter.SetEnabled(action, profile != nullptr);
    fMenus.profileToggleHex->setCheckable(true);
    fMenus.profileToggleHex->setChecked(profile && profile->IsHexInterface());
    UpdateProfileList(rebuild, fMenus.profiles, 0);
    if (!rebuild || !gConfig)
        return;
    QStringList names;
    for (int i = 0; i < gConfig->fNewFileOptions.GetCount(); ++i)
        names << static_cast<const RNewFileOptions*>(gConfig->fNewFileOptions.Get(i))->fName;
    QMenu* newMenu = NewFileMenu();
    fWriter.FillList(RListMenuWriter::kNewFiles, newMenu, 0, names, 9);
    fMenus.fileNew->clear();
    fMenus.fileNew->addActions(R_ListEntries(newMenu, 0));
}

void RViewLists::UpdateProfileList(int rebuild, QMenu* menu, int start)
{
    const RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (rebuild && gConfig) {
        QStringList names;
        for (int i = 0; i < gConfig->fInterfaces.GetCount(); ++i) {
            const auto* item = static_cast<const RInterface*>(gConfig->fInterfaces.Get(i));
            if (item->fVisible)
                names << item->fName;
        }
        fWriter.FillList(RListMenuWriter::kProfiles, menu, start, names, 2);
    }
    for (QAction* action : R_ListEntries(menu, start)) {
        action->setEnabled(profile != nullptr);
        action->setChecked(profile && action->text() == profile->fName);
    }
}

QMenu* RViewLists::NewFileMenu()
{
    if (!fNewFileMenu) {
        fNewFileMenu = std::make_unique<QMenu>();
        fNewFileMenu->setObjectName(QStringLiteral("MenuNewFileDropDown"));
        fNewFileMenu->addSeparator();
        fNewFileMenu->addAction(fMenus.scriptNew);
        fNewFileMenu->addAction(fMenus.templateNew);
    }
    return fNewFileMenu.get();
}

void RViewLists::UpdateHighlights(int rebuild)
{
    TFormEdit* document = gEdit;
    const RInterface* profile = document ? document->GetInterface() : nullptr;
    const bool has = profile != nullptr;
    for (QAction* action :
         {fMenus.highlights->menuAction(), fMenus.highlightMenu, fMenus.highlightAuto, fMenus.highlightMatchCase,
          fMenus.highlightWholeWord, fMenus.highlightEdit, fMenus.syntaxLines})
        fWriter.SetEnabled(action, has);
    const struct
    {
        QAction* action;
        int on;
    } switches[] = {{fMenus.highlightAuto, has && profile->fAutoHighlight},
                    {fMenus.highlightMatchCase, has && profile->fAutoHighlightMatchCase},
                    {fMenus.highlightWholeWord, has && profile->fAutoHighlightWholeWord},
                    {fMenus.syntaxLines, has && profile->fSyntaxLines}};
    for (const auto& entry : switches) {
        entry.action->setCheckable(true);
        entry.action->setChecked(entry.on != 0);
    }
    if (!gConfig)
        return;
    if (rebuild) {
        QStringList names;
        for (int i = 0; i < gConfig->fHighlights.GetCount(); ++i) {
            const auto* rule = static_cast<const RHighlight*>(gConfig->fHighlights.Get(i));
            if (rule->fVisible)
                names << rule->fName;
        }
        fWriter.FillList(RListMenuWriter::kHighlights, fMenus.highlights, 0, names, 1);
    }
    for (QAction* action : R_ListEntries(fMenus.highlights, 0)) {
        const RHighlight* rule = gConfig->FindHighlight(action->text());
        action->setEnabled(has);
        action->setChecked(has && rule &&
                           (profile->FindHighlight(rule->fID) != -1 || document->FindFileHighlight(rule->fID) != -1));
    }
}
