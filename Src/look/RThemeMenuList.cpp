#include "RThemeMenuList.h"

#include "RListMenuWriter.h"
#include "RTheme.h"
#include "RThemeCommands.h"

#include <QMenu>
#include <iterator>
#include <type_traits>

void RThemeMenuList::Update(int rebuild)
{
    static_assert(std::extent_v<decltype(Menus::builtIn)> == std::size(RThemeCommands::kBuiltInThemes));
    const QString name = gTheme ? gTheme->fName : QString();
    for (size_t i = 0; i < std::size(fMenus.builtIn); ++i) {
        fMenus.builtIn[i]->setCheckable(true);
        fMenus.builtIn[i]->setChecked(name == QLatin1String(RThemeCommands::kBuiltInThemes[i]));
    }
    if (!gTheme)
        return;
    const QStringList older = gTheme->GetThemeList(0, 0, 1, 0);
    if (rebuild)
        fWriter.FillList(RListMenuWriter::kOlderThemes, fMenus.older, 0, gTheme->GetThemeList(1, 0, 1, 0), -1);
    const QList<QAction*> entries = fMenus.older->actions();
    for (int i = 0; i < entries.size() && i < older.size(); ++i)
        entries[i]->setChecked(name == older[i]);
    const QStringList withCustom = gTheme->GetThemeList(0, 0, 1, 1);
    const bool custom = withCustom.size() > older.size();
    fWriter.SetVisible(fMenus.custom, custom);
    if (custom) {
        fWriter.SetText(fMenus.custom, withCustom.last());
        fMenus.custom->setCheckable(true);
        fMenus.custom->setChecked(name == withCustom.last());
    }
}
