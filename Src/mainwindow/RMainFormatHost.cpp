#include "RMainFormatHost.h"

#include "FormAsk.h"
#include "FormBeautify.h"
#include "FormEdit.h"
#include "FormOutput.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RMainGlobals.h"
#include "RSyntaxMenuList.h"

TFormEdit* RMainFormatHost::ActiveDocument()
{
    return gEdit;
}

void RMainFormatHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
}

TFormBeautify* RMainFormatHost::MakeBeautifyDialog()
{
    auto* dialog = new TFormBeautify(FormZyqEdWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                          Qt::WindowCloseButtonHint);
    TFormBeautify::fAsk = [](QMessageBox::Icon icon, const QString& text, const QString& checkText, int* check,
                             const QString& label1, int role1, const QString& label2, int role2) {
        return TFormAsk::MessageBox(icon, text, checkText, check, label1, role1, label2, role2);
    };
    return dialog;
}

void RMainFormatHost::HideFloatingFileBar()
{
    fWindow->TemplateCommands()->EnsureFormFileBarHidden();
}

void RMainFormatHost::SyntaxChanged(int rebuild)
{
    fWindow->SyntaxMenuList()->Update(rebuild);
    fWindow->UpdateStatusBarSyntax();
}

QString RMainFormatHost::SuggestedSyntax()
{
    return fWindow->ActionViewSyntaxCurrent->text();
}

void RMainFormatHost::SelectDocument(TFormEdit* document)
{
    fWindow->SelectFile(document);
}

void RMainFormatHost::OpenDocument(const QString& fileName)
{
    fWindow->MainDocumentOpen()->OpenFile(true, fileName);
}

void RMainFormatHost::ShowInOutput(const QString& title, const QString& fileName)
{
    if (FormOutput)
        FormOutput->PrintFile(title, fileName);
}
