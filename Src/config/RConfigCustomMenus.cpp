// User menus: the built-in one, its upgrades for older files and their list in the configuration file; also the
// one-time inspector template switch and the theme colour reset that the options read through here.

#include "RAppGlobals.h"
#include "RConfig.h"
#include "RCustomMenu.h"
#include "RMessages.h"
#include "RStandardPaths.h"
#include "RUtilFile.h"

#include <QMessageBox>

namespace {

// Kind prefixes of list-item entries, in the order they are tested.
// Head: name count, three ints, two entry counts.
constexpr int kMinMenuBytes = 24;

QString WithSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// Only a customised first menu has entries of its own to upgrade; an untouched one mirrors the live menu.
RCustomMenu* UpgradableMenu(RCustomMenuList& list)
{
    if (list.empty() || !list.front()->isCustomized)
        return nullptr;
    return list.front().get();
}

} // namespace

void RConfig::ClearCustomMenus(RCustomMenuList& list)
{
    list.clear();
}

void RConfig::CopyCustomMenus(RCustomMenuList& target, const RCustomMenuList& source)
{
    if (&target == &source)
        return;
    RCustomMenuList copies;
    for (const auto& menu : source)
        copies.push_back(menu->Copy());
    target = std::move(copies);
}

void RConfig::CreateDefaultCustomMenus(RCustomMenuList& list)
{
    ClearCustomMenus(list);
    auto menu = std::make_unique<RCustomMenu>();
    menu->name = QLatin1String(RCustomMenu::kEditorMenuName);
    // Null until the main window has made its editor menu; the menu binds again by its name after a read.
    menu->FindMenuPointer();
    list.push_back(std::move(menu));
}

void RConfig::CreateNew100CustomMenus(RCustomMenuList& list)
{
    if (RCustomMenu* menu = UpgradableMenu(list)) {
        const QString jump = QStringLiteral("ActionSearchJumpToTemplateVariable");
        menu->InsertNewAction(QStringLiteral("ActionDebugRunToCursor"), jump, 1);
        menu->InsertNewAction(QStringLiteral("ActionDebugBreakpoint"), jump, 1);
    }
}

void RConfig::CreateNew110CustomMenus(RCustomMenuList& list)
{
    if (RCustomMenu* menu = UpgradableMenu(list)) {
        const QString jump = QStringLiteral("ActionSearchJumpToTemplateVariable");
        menu->InsertNewAction(QStringLiteral("ActionViewRepositoryMenu"), QStringLiteral("ActionEditProperties"), 0);
        menu->InsertNewAction(QStringLiteral("ActionTemplateRunPopup"), jump, 0);
        menu->InsertNewAction(QStringLiteral("ActionTemplateRunOffset"), jump, 0);
        menu->InsertNewAction(QStringLiteral("SeparatorOffset"), jump, 0);
    }
}

void RConfig::CreateNew130CustomMenus(RCustomMenuList& list)
{
    if (RCustomMenu* menu = UpgradableMenu(list)) {
        const QString customize = QStringLiteral("ActionCustomizeEditorMenu");
        menu->InsertNewAction(QStringLiteral("ActionSearchFindClear"), customize, 0);
        menu->InsertNewAction(QStringLiteral("ActionToolsCompareClear"), customize, 0);
    }
}

void RConfig::CreateNew160CustomMenus(RCustomMenuList& list)
{
    if (RCustomMenu* menu = UpgradableMenu(list))
        menu->InsertNewAction(QStringLiteral("ActionViewHighlightClear"), QStringLiteral("ActionCustomizeEditorMenu"),
                              0);
}

void RConfig::RenameCustomMenuActions(RCustomMenuList& list)
{
    for (const auto& menu : list) {
        for (const auto& pair : kRenamedMenuActions) {
            const QString current = QLatin1String(pair[0]);
            const QString old = QLatin1String(pair[1]);
            RCustomMenu::RenameIn(menu->records, old, current);
            RCustomMenu::RenameIn(menu->resetRecords, old, current);
        }
    }
}

void RConfig::SwitchToNewInspectorTemplate(RList&)
{
    const QString newFile = RStandardPaths::GetDataDir(true) + QStringLiteral("Inspector.bt");
    const QString reposCopy = WithSlash(GetTemplateReposDir(1)) + QStringLiteral("Inspector.bt");
    QString current;
    R_ExpandEnv(fInspectorTemplate, &current);
    if (!current.isEmpty() && R_FileExists(current) && !R_CompareFiles(current, newFile)) {
        // Nobody can answer in a run without a window: the user's own template stays.
        if (gNoInterface)
            return;
        const QString text =
            QStringLiteral("This distribution includes a new version of Inspector.bt that adds Opcode definitions. "
                           "Inspector.bt is used to customize the Inspector. Would you like to switch to the new "
                           "version or keep the current version?\r\n\r\n(The new version is stored at '") +
            reposCopy + QStringLiteral("' and the current version will be kept at '") + current + QStringLiteral("')");
        const int role = R_MessageBox(QMessageBox::Warning, text, QStringLiteral("&Switch"), QMessageBox::AcceptRole,
                                      QStringLiteral("&Keep Current"), QMessageBox::RejectRole);
        if (role != QMessageBox::AcceptRole)
            return;
    }
    fInspectorTemplate = QStringLiteral("($TEMPLATE_REPOS_DIR)/Inspector.bt");
    // Installing the built-in file for a custom inspector template waits for the repository.
}

void RConfig::ResetColors(const QList<int>& chosen)
{
    if (fResetColors)
        fResetColors(chosen);
}

void RConfig::RegisterCustomMenuHandlers()
{
    RConfigListHandler menus;
    menus.clear = [this] { ClearCustomMenus(fCustomMenus); };
    menus.count = [this] { return int(fCustomMenus.size()); };
    menus.read = [this](FILE* f, int version) {
        fCustomMenus.push_back(std::make_unique<RCustomMenu>());
        return fCustomMenus.back()->Read(f, version);
    };
    menus.write = [this](FILE* f, int index, int) { return fCustomMenus[size_t(index)]->Write(f); };
    menus.minRecordBytes = kMinMenuBytes;
    fLists[size_t(RConfigList::CustomMenus)] = std::move(menus);

    const auto hook = [this](RConfigHook h, void (*step)(RCustomMenuList&)) {
        fHooks[size_t(h)] = [this, step](int) { step(fCustomMenus); };
    };
    hook(RConfigHook::CreateDefaultCustomMenus, &RConfig::CreateDefaultCustomMenus);
    hook(RConfigHook::CreateNew100CustomMenus, &RConfig::CreateNew100CustomMenus);
    hook(RConfigHook::CreateNew110CustomMenus, &RConfig::CreateNew110CustomMenus);
    hook(RConfigHook::CreateNew130CustomMenus, &RConfig::CreateNew130CustomMenus);
    hook(RConfigHook::CreateNew160CustomMenus, &RConfig::CreateNew160CustomMenus);
    hook(RConfigHook::RenameCustomMenuActions, &RConfig::RenameCustomMenuActions);
    fHooks[size_t(RConfigHook::SwitchToNewInspectorTemplate)] = [this](int) {
        SwitchToNewInspectorTemplate(fTemplates);
    };
}
