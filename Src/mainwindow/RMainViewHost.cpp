#include "RMainViewHost.h"

#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormInput.h"
#include "FormMiniMapOptions.h"
#include "FormSelect.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RConfig.h"
#include "RMainGlobals.h"
#include "RStatusBar.h"
#include "RSyntaxMenuList.h"
#include "RTemplateView.h"
#include "RViewLists.h"

#include <QApplication>

namespace {

constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

TFormEdit* RMainViewHost::ActiveDocument()
{
    return gEdit;
}

QWidget* RMainViewHost::DialogParent()
{
    return fWindow;
}

void RMainViewHost::SaveFocus()
{
    fWindow->SaveFocus();
}

void RMainViewHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
}

void RMainViewHost::UpdateViewMenu(int rebuild)
{
    fWindow->UpdateMenuView(rebuild);
}

void RMainViewHost::UpdateMenuPart(MenuParts part)
{
    // In the order of MenuParts.
    static void (*const kUpdates[])(TFormZyqEd*) = {
        [](TFormZyqEd* window) { window->SyntaxMenuList()->Update(0); },
        [](TFormZyqEd* window) { window->ViewLists()->UpdateHighlights(0); },
        [](TFormZyqEd* window) { window->UpdateMenuFormat(); },
        [](TFormZyqEd* window) { window->UpdateClearActions(); },
    };
    kUpdates[part](fWindow);
}

void RMainViewHost::UpdateCharSetList(int rebuild)
{
    fWindow->ViewLists()->UpdateCharSets(rebuild);
}

void RMainViewHost::UpdateStatus(StatusFields fields)
{
    if (fields == kStatusPosition)
        fWindow->UpdateStatusBarPosition();
    else if (fields == kStatusTabs)
        fWindow->UpdateStatusBarTabs();
    else if (fields == kStatusCharSet)
        fWindow->UpdateStatusBarCharSet();
    else if (fields == kStatusProfile)
        fWindow->UpdateStatusBarInterface();
    else
        fWindow->Status()->UpdateStatusBar();
}

void RMainViewHost::ApplyProfile(RInterface* profile, int invalidate)
{
    fWindow->ViewCommands()->ApplyProfileToDocuments(profile, invalidate);
}

void RMainViewHost::CheckProfile(TFormEdit* document)
{
    fWindow->MainDocumentNew()->CheckValidInterface(document);
}

RInterface* RMainViewHost::FirstProfileOfKind(int kind)
{
    return fWindow->MainDocumentNew()->FindInterfaceByType(kind, -1);
}

void RMainViewHost::HideFloatingFileBar()
{
    fWindow->TemplateCommands()->EnsureFormFileBarHidden();
}

bool RMainViewHost::AskNumber(const QString& title, const QString& prompt, Rint64 initial, Rint64 lowest,
                              Rint64 highest, Rint64* value)
{
    if (!FormInput)
        FormInput = new TFormInput(FormZyqEdWindow, kDialogFlags);
    FormInput->Setup(title, prompt, QString::number(initial), lowest, highest);
    if (FormInput->exec() != QDialog::Accepted)
        return false;
    int error = 0;
    *value = FormInput->GetIntValue(&error, 1);
    return error == 0;
}

TFormSelect* RMainViewHost::StartingAddressDialog()
{
    if (!FormStartingAddress)
        FormStartingAddress = new TFormSelect(TFormSelect::kStartingAddress, FormZyqEdWindow, kDialogFlags);
    return FormStartingAddress;
}

void RMainViewHost::StartingAddressChanged()
{
    fWindow->ApplyStartingAddress();
}

void RMainViewHost::ByteOrderChanged(TFormEdit* document)
{
    fWindow->UpdateStatusBarEndian();
    if (document)
        fWindow->UpdateInspector(document, document->GetEndian());
    if (FormFindBar && FormFindBar->isVisible())
        FormFindBar->RefreshHexBytes();
}

TFormMiniMapOptions* RMainViewHost::MiniMapOptionsDialog()
{
    if (!FormMiniMapOptions)
        FormMiniMapOptions = new TFormMiniMapOptions(FormZyqEdWindow, Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                                          Qt::WindowCloseButtonHint);
    return FormMiniMapOptions;
}

bool RMainViewHost::ResultsGridFocused()
{
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<RTemplateView*>(focus) &&
           (focus->objectName() == QLatin1String("GridAuto") || focus->objectName() == QLatin1String("GridVariables"));
}

void RMainViewHost::ApplyResultsFonts()
{
    if (!gConfig)
        return;
    const QFont font = gConfig->fTemplateResultsFont;
    // The Variables panel's grid first, then each document's.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (RTemplateView* grid : top->findChildren<RTemplateView*>(QStringLiteral("GridVariables")))
            grid->setFont(font);
    for (TFormEdit* document : std::as_const(gEditList))
        for (RTemplateView* grid : document->findChildren<RTemplateView*>(QStringLiteral("GridAuto")))
            grid->setFont(font);
}
