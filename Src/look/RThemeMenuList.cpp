#include "RThemeMenuList.h"

#include "RListMenuWriter.h"
#include "RTheme.h"

#include <QMenu>

void RThemeMenuList::Update(int rebuild)
{
    const QString name = gTheme ? gTheme->fName : QString();
    for (size_t i = 0; i < fBuiltIn.size(); ++i) {
        fBuiltIn[i]->setCheckable(true);
        fBuiltIn[i]->setChecked(name == QLatin1String(RThemeCommands::kBuiltInThemes[i]));
    }
    if (!gTheme)
        return;
    const QStringList older = gTheme->GetThemeList(0, 0, 1, 0);
    if (rebuild)
        fWriter.FillList(RListMenuWriter::kOlderThemes, fOlder, 0, gTheme->GetThemeList(1, 0, 1, 0), -1);
    const QList<QAction*> entries = fOlder->actions();
    for (int i = 0; i < entries.size() && i < older.size(); ++i)
        entries[i]->setChecked(name == older[i]);
    const QStringList withCustom = gTheme->GetThemeList(0, 0, 1, 1);
    const bool custom = withCustom.size() > older.size();
    fWriter.SetVisible(fCustom, custom);
    if (custom) {
        fWriter.SetText(fCustom, withCustom.last());
        fCustom->setCheckable(true);
        fCustom->setChecked(name == withCustom.last());
    }
}
