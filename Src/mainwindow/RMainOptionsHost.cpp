#include "RMainOptionsHost.h"

#include "FormAsk.h"
#include "FormEdit.h"
#include "FormOptions.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RMainGlobals.h"
#include "RStartupFlags.h"
#include "RWorkspaceCommands.h"

void RMainOptionsHost::ClearCustomScaleFactors()
{
    ::ClearCustomScaleFactors();
}

void RMainOptionsHost::CheckValidInterface(TFormEdit* document)
{
    fWindow->MainDocumentNew()->CheckValidInterface(document);
}

void RMainOptionsHost::ApplyTheme(int repaint)
{
    fWindow->ThemeCommands()->ApplyTheme(repaint);
}

void RMainOptionsHost::ApplySyntaxStyles()
{
    fWindow->ApplySyntaxStyles();
}

int RMainOptionsHost::ChangeTheme(const QString& name)
{
    return fWindow->ThemeCommands()->ChangeTheme(name);
}

void RMainOptionsHost::SaveAppWorkspace()
{
    fWindow->WorkspaceCommands()->SaveAppWorkspace();
}

QWidget* RMainOptionsHost::CommandWindow()
{
    return fWindow;
}

void RMainOptionsHost::ApplyHotkeys()
{
    fWindow->ApplyHotkeys();
}

void RMainOptionsHost::ApplyToolbars(int all)
{
    fWindow->ApplyToolbars(all);
}

void RMainOptionsHost::ApplyCustomMenus(int all)
{
    fWindow->ApplyCustomMenus(all);
}

int RMainOptionsHost::AskWithCheckBox(QMessageBox::Icon icon, const QString& text, const QString& checkText, int* check,
                                      const QString& label1, int role1, const QString& label2, int role2)
{
    return TFormAsk::MessageBox(icon, text, checkText, check, label1, role1, label2, role2);
}

void RMainOptionsHost::ShowManageRecoveryDialog(int mode)
{
    fWindow->MainDocumentOpen()->ShowManageRecoveryDialog(mode);
}

QString RMainOptionsHost::GetListFileFilter(int kind)
{
    if (kind == TFormOptions::kListSyntax)
        return RMainDocumentNew::GetSyntaxFilter();
    return kind == TFormOptions::kListScript ? RMainDocumentNew::GetScriptFilter()
                                             : RMainDocumentNew::GetTemplateFilter();
}

void RMainOptionsHost::ShowInstalledRecord(int type, const QString& filename)
{
    fWindow->OptionsCommands()->ShowInstalledRecord(type == 1, filename);
}

void RMainOptionsHost::ShowOptionsPage(int page, const QString& subgroup, const QString& highlighter,
                                       int highlighterFlags)
{
    fWindow->ShowOptions(page, subgroup, highlighter, highlighterFlags);
}

TFormEdit* RMainOptionsHost::ActiveDocument()
{
    return gEdit;
}

QWidget* RMainOptionsHost::DialogParent()
{
    return FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : fWindow;
}

void RMainOptionsHost::SwitchOnHighlight(const QString& name)
{
    fWindow->ViewCommands()->ToggleHighlight(name);
}
