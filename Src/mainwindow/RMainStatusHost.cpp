#include "RMainStatusHost.h"

#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormModified.h"
#include "FormZyqEd.h"
#include "RCharSet.h"
#include "RFile.h"
#include "RListUInt64.h"
#include "RMainGlobals.h"
#include "RRecoveryManager.h"
#include "RResultRelays.h"
#include "RStatusBar.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RToolsCommands.h"
#include "RUtilPath.h"

#include <QAction>
#include <QMenu>
#include <initializer_list>
#include <utility>

namespace {

// On the menu's first opening: the submenu, then each command after a separator.
void FillOnce(QMenu* menu, QMenu* sub, std::initializer_list<QAction*> commands)
{
    if (!menu->isEmpty())
        return;
    menu->addMenu(sub);
    for (QAction* command : commands) {
        menu->addSeparator();
        menu->addAction(command);
    }
}

} // namespace

QMenu* RMainStatusHost::FieldMenu(int field)
{
    using S = RStatusBar;
    using W = TFormZyqEd;
    // The fields that open one of the window's own field menus.
    static constexpr std::pair<int, int> kMenus[] = {{S::kStatusPosition, W::kMenuPosition},
                                                     {S::kStatusValue, W::kMenuValue},
                                                     {S::kStatusSize, W::kMenuSize},
                                                     {S::kStatusOffset, W::kMenuOffset},
                                                     {S::kStatusInterface, W::kMenuInterfaces},
                                                     {S::kStatusCharSet, W::kMenuCharSets},
                                                     {S::kStatusLinefeeds, W::kMenuLinefeeds},
                                                     {S::kStatusRecovery, W::kMenuRecovery}};
    for (const auto& [owner, menu] : kMenus) {
        if (owner == field)
            return fWindow->fStatusMenus[menu];
    }
    if (field == S::kStatusClipboard)
        return fWindow->MenuClipboard;
    return field == S::kStatusTabs ? fWindow->MenuViewTabs : nullptr;
}

void RMainStatusHost::FillFieldMenu(int field, QMenu* menu)
{
    TFormZyqEd* w = fWindow;
    switch (field) {
    case RStatusBar::kStatusPosition:
        FillOnce(menu, w->MenuFilePosition, {w->ActionEditCopyPosition, w->ActionSearchGoto});
        break;
    case RStatusBar::kStatusSize:
        FillOnce(menu, w->MenuFileSize, {w->ActionEditCopySize, w->ActionEditSetFileSize});
        break;
    case RStatusBar::kStatusOffset:
        if (menu->isEmpty()) {
            menu->addAction(w->ActionViewStartingAddress);
            menu->addAction(w->ActionViewClearStartingAddress);
        }
        break;
    case RStatusBar::kStatusValue:
        // A selection's size or the byte's value, whichever the field shows now.
        menu->clear();
        menu->addMenu(gEdit && gEdit->GetSelSize() > 0 ? w->MenuSelectionSize : w->MenuSelectionValue);
        break;
    case RStatusBar::kStatusInterface:
        w->On_StatusBar_InterfacesAboutToShow();
        break;
    case RStatusBar::kStatusCharSet:
        w->On_StatusBar_CharSetsAboutToShow();
        break;
    default:
        break;
    }
}

void RMainStatusHost::FieldClicked(int field)
{
    if (field == RStatusBar::kStatusEndian && gEdit)
        fWindow->on_ActionViewEndianToggle_triggered();
    else if (field == RStatusBar::kStatusInsert)
        fWindow->on_ActionEditInsert_triggered();
    else if (field == RStatusBar::kStatusReload)
        ManageReloading();
}

QString RMainStatusHost::FieldShortcut(int field)
{
    const QAction* action = field == RStatusBar::kStatusEndian   ? fWindow->ActionViewEndianToggle
                            : field == RStatusBar::kStatusInsert ? fWindow->ActionEditInsert
                                                                 : nullptr;
    return action ? action->shortcut().toString(QKeySequence::NativeText) : QString();
}

QString RMainStatusHost::SyntaxName(int id)
{
    const RSyntax* syntax = R_SyntaxList().FindSyntax(id);
    return syntax ? R_RemoveAmpersand(syntax->fName) : QString();
}

int RMainStatusHost::InsertMode(bool hex)
{
    return fWindow->EditCommands()->InsertMode(hex ? 1 : 0);
}

int RMainStatusHost::ClipboardIndex()
{
    return fWindow->EditCommands()->ClipboardIndex();
}

void RMainStatusHost::CursorShown(Rint64 position)
{
    // The Find Results, compare and process grids follow the cursor to the row under it.
    fWindow->ResultRelays()->UpdateOutputFindPosition(position);
    fWindow->ResultRelays()->UpdateOutputComparePosition(position);
    fWindow->ResultRelays()->UpdateOutputProcessPosition(position);
}

void RMainStatusHost::ProfileShown()
{
    if (FormFindBar && FormFindBar->isVisible())
        FormFindBar->CheckIfHideNeeded();
}

QString RMainStatusHost::RecoveryToolTip()
{
    return fWindow->fRecoveryOwner ? fWindow->fRecoveryOwner->GetStatusBarToolTip(gFile) : QString();
}

void RMainStatusHost::ReloadingChanged(bool on)
{
    if (on)
        fWindow->CheckChangeTimer.start(2000);
    else
        fWindow->CheckChangeTimer.stop();
}

int RMainStatusHost::ConvertLinefeeds(int kind)
{
    TFormEdit* document = gEdit;
    RCharSet* set = document ? document->GetCharSet() : nullptr;
    if (!set)
        return 0;
    const int endian = document->GetEndian();
    const int result = fWindow->ToolsCommands()->ConvertFile(document, 0, document->GetDataSize(), set, endian, set,
                                                             endian, kind, 32, -1);
    fWindow->RestoreFocus(1);
    return result;
}

void RMainStatusHost::ManageReloading()
{
    QStringList names;
    RListUInt64 choices;
    RFile::ForEachOpenFile([&](RFile* file) {
        const int mode = file->GetIgnoreChanges();
        if (mode == 1 || mode == 2) {
            names << file->GetName();
            choices.Add(Ruint64(mode));
        }
        return true;
    });
    if (names.isEmpty())
        return;
    TFormModified* dialog = fWindow->AllocateModifiedDialog();
    dialog->Setup(101, names, &choices, QString());
    if (dialog->exec() == 0)
        return;
    RListUInt64 codes;
    dialog->GetStatus(&codes, 1);
    for (int i = 0; i < names.size() && i < codes.GetCount(); ++i) {
        // A file closed while the dialog was open is skipped; a cleared "Always" box makes the file ask again.
        RFile* file = fWindow->FindFilePtr(names[i], RFile::kDocument);
        const Ruint64 code = codes.Get(i);
        if (file && code != TFormModified::kReloadAlways && code != TFormModified::kIgnoreAlways)
            file->SetIgnoreChanges(0);
    }
}
