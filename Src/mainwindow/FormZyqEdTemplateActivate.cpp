#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RScript.h"
#include "RTemplate.h"

void TFormZyqEd::ActivateTemplate(const QString& name, int chosen)
{
    RTemplate* record = gConfig ? gConfig->FindTemplate(name) : nullptr;
    if (!record)
        return;
    if (gEdit) {
        gEdit->SetTemplateRunDirect(1);
        // A chosen template replaces the document's syntax colouring.
        gEdit->SetSyntaxID(0, chosen);
        UpdateStatusBarSyntax();
    }
    LoadTemplate(gEdit, record, 1, chosen);
}

void TFormZyqEd::ActivateScript(const QString& name)
{
    if (RScript* record = gConfig ? gConfig->FindScript(name) : nullptr)
        LoadScript(gEdit, record, 1);
}

void TFormZyqEd::AdvancedActivateTemplate(TFormEdit* before, TFormEdit* source, int chosen)
{
    if (!source || !source->IsTemplate())
        return;
    // A source current before stands for the file it runs on.
    TFormEdit* target = before;
    if (before && (before->IsTemplate() || before->IsScript()))
        target =
            before->GetFileTargetName().isEmpty() ? nullptr : FindEditPtrFromFilename(before->GetFileTargetName(), 0);
    ActivateTemplate(target, source, source->GetFilename(), chosen);
}

void TFormZyqEd::AdvancedActivateScript(TFormEdit* before, TFormEdit* source, int chosen)
{
    if (!source || !source->IsScript())
        return;
    TFormEdit* target = before;
    if (before && (before->IsTemplate() || before->IsScript()))
        target =
            before->GetFileTargetName().isEmpty() ? nullptr : FindEditPtrFromFilename(before->GetFileTargetName(), 0);
    ActivateScript(target, source, source->GetFilename(), chosen);
}
