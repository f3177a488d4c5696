#include "RMainChromeLink.h"

#include "FormEdit.h"
#include "FormFileBarList.h"
#include "FormZyqEd.h"
#include "RFormatCommands.h"
#include "RInterface.h"
#include "RNavigationCommands.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RUtilPath.h"
#include "RViewCommands.h"

#include <QAction>

void RMainChromeLink::Install()
{
    R_SetDocumentChromeLink(this);
    // The list's command buttons, by mode, left to right.
    TFormFileBarList::fButtonAction = [this](int mode, int button, int flag) -> QAction* {
        static const char* const kActions[5][6] = {
            {"ActionViewInterfacesToggleHex", "ActionViewWordWrap", "ActionViewEndianToggle",
             "ActionViewInterfacesEdit", nullptr, nullptr},
            {"ActionScriptNew", "ActionScriptOpen", "ActionScriptEdit", "ActionScriptEditList",
             "ActionScriptRepository", nullptr},
            {"ActionTemplateNew", "ActionTemplateOpen", "ActionTemplateEdit", "ActionTemplateEditList",
             "ActionTemplateRepository", "ActionTemplateRunOffset"},
            {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
            {"ActionViewSyntaxEdit", "ActionViewSyntaxRun", "ActionViewSyntaxTree", nullptr, nullptr, nullptr},
        };
        if (mode == 3 && button == 0)
            return FindAction(flag ? QStringLiteral("ActionFileOpenRunScript")
                                   : QStringLiteral("ActionFileOpenRunTemplate"));
        if (mode < 0 || mode > 4 || button < 0 || button > 5 || !kActions[mode][button])
            return nullptr;
        return FindAction(QString::fromLatin1(kActions[mode][button]));
    };
}

void RMainChromeLink::Uninstall()
{
    if (R_GetDocumentChromeLink() == this)
        R_SetDocumentChromeLink(nullptr);
    TFormFileBarList::fButtonAction = nullptr;
}

void RMainChromeLink::ApplyInterface(RInterface* profile)
{
    fWindow->ViewCommands()->ApplyProfileToDocuments(profile, 1);
}

void RMainChromeLink::ResizeAllMiniMaps(RInterface* profile)
{
    for (TFormEdit* document : std::as_const(gEditList))
        if (!profile || document->GetInterface() == profile)
            document->ResizeMiniMaps();
}

void RMainChromeLink::ActivateSyntax(TFormEdit* document, const QString& name, int chosen)
{
    fWindow->FormatCommands()->ActivateSyntax(document, name, chosen);
}

void RMainChromeLink::RefreshSyntax(const QString& fileName)
{
    fWindow->FormatCommands()->RefreshSyntax(fileName);
}

void RMainChromeLink::UpdateAllFloatingFileBars()
{
    fWindow->UpdateAllFloatingFileBars();
}

void RMainChromeLink::JumpToNavigationItem(const QString& value)
{
    fWindow->NavigationCommands()->JumpToItem(value);
}

void RMainChromeLink::EvaluateCalculator(TFormEdit* document)
{
    if (document)
        document->ExecuteCalculator();
}

void RMainChromeLink::RunCalculator(TFormEdit* document, const QString& targetName, Rint64 firstLine)
{
    if (!document)
        return;
    TFormEdit* target = nullptr;
    if (!targetName.isEmpty())
        if (RFile* file = fWindow->FindFilePtr(targetName, 0))
            target = TFormEdit::GetFirstFileView(file);
    // A run of another template or script holds the interpreter thread: the calculation then runs here at once.
    const int queued = fWindow->IsCompileRunning() ? 0 : 1;
    fWindow->RunEngine()->Execute(3, target, document->GetFilename(), 0, QString(), 1, nullptr, queued, 0, -1,
                                  firstLine);
}

int RMainChromeLink::GetRunState()
{
    if (fWindow->IsCompileStopped())
        return 2;
    return fWindow->IsCompileRunning() ? 1 : 0;
}

int RMainChromeLink::IsDebugEnabled() const
{
    return fWindow->IsDebugEnabled();
}

int RMainChromeLink::SaveDocument(TFormEdit* document)
{
    return fWindow->MainSaveClose()->SaveFile(document, RMainSaveClose::kSave, 0, 0);
}

bool RMainChromeLink::CloseDocument(TFormEdit* document)
{
    return fWindow->MainSaveClose()->CloseFile(document, true, true, true) > 0;
}

QString RMainChromeLink::GetSyntaxName(int id) const
{
    const RSyntax* syntax = R_SyntaxList().FindSyntax(id);
    return syntax ? R_RemoveAmpersand(syntax->fName) : QString();
}

QAction* RMainChromeLink::FindAction(const QString& objectName)
{
    return fWindow->findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}
